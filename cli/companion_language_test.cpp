// The companion in the user's language, as the real program on a store of the test's own: the
// texts come from the catalogues, a count picks its plural form, and output for programs keeps
// its English words.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cli/cli_process_test_support.h"
#include "testing/contacts_guards.h"
#include "testing/settings_guard.h"

namespace fen {
namespace {

// The language as a user sets it: LANG alone, with nothing set that would override it.
class LanguageGuard {
public:
    explicit LanguageGuard(const std::string& lang)
        : Language("LANGUAGE", std::nullopt),
          All("LC_ALL", std::nullopt),
          Messages("LC_MESSAGES", std::nullopt),
          Lang("LANG", lang) {}

private:
    platform::EnvironmentGuard Language;
    platform::EnvironmentGuard All;
    platform::EnvironmentGuard Messages;
    platform::EnvironmentGuard Lang;
};

TEST(CompanionLanguageTest, MessagesAndHelpComeInTheUsersLanguage) {
    platform::SettingsGuard settings;
    {
        const LanguageGuard english("C.UTF-8");
        // A birthday and an occasion with one displayed name, so that a name means two entries.
        ASSERT_EQ(RunCli(settings, {"add", "birthday", "Anna", "--03-10"}).Code, 0);
        ASSERT_EQ(RunCli(settings, {"add", "occasion", "Anna", "2000-05-01"}).Code, 0);
    }
    struct Row {
        const char* Name;
        const char* Lang;
        std::vector<std::string> Args;
        int Code;
        const char* Out;  // found in standard output
        const char* Err;  // found in standard error
    };
    const Row rows[] = {
        {"German overview",
         "de_DE.UTF-8",
         {"--help"},
         0,
         "Aufruf: fennimore-cli <Befehl> [Argumente]\n",
         ""},
        {"French overview",
         "fr_FR.UTF-8",
         {"--help"},
         0,
         "usage : fennimore-cli <commande> [arguments]\n",
         ""},
        {"a command's help keeps its usage line",
         "de_DE.UTF-8",
         {"list", "--help"},
         0,
         "Aufruf: fennimore-cli list [--by-name] [--search TEXT] [--format=text|json]\n\nGibt",
         ""},
        {"German unknown command",
         "de_DE.UTF-8",
         {"lst"},
         2,
         "",
         "fennimore-cli: unbekannter Befehl „lst“\n\nAufruf:"},
        {"French date refused, the value put into the sentence",
         "fr_FR.UTF-8",
         {"add", "birthday", "Anna", "31.02."},
         2,
         "",
         "« 31.02. » n’est pas une date"},
        {"German plural",
         "de_DE.UTF-8",
         {"delete", "anna", "--yes"},
         2,
         "",
         "„anna“ passt auf 2 Einträge; geben Sie einen ihrer Schlüssel an: #1 #2\n"},
        {"French plural",
         "fr_FR.UTF-8",
         {"delete", "anna", "--yes"},
         2,
         "",
         "« anna » désigne 2 entrées ; indiquez l’une de leurs clés : #1 #2\n"},
        {"the list's phrases for people", "de_DE.UTF-8", {"list"}, 0, "Geburtstag in ", ""},
        {"settings explained",
         "fr_FR.UTF-8",
         {"settings"},
         0,
         "DisplayPeriod       14   défaut 14   jours à l’avance",
         ""},
        // A script that reads JSON or TSV must not depend on the desktop's language.
        {"JSON stays English",
         "de_DE.UTF-8",
         {"list", "--format=json"},
         0,
         "\"phrase\": \"Birthday in ",
         ""},
        {"a language without a catalogue is English",
         "es_ES.UTF-8",
         {"lst"},
         2,
         "",
         "fennimore-cli: unknown command \"lst\"\n\nusage: fennimore-cli <command> [arguments]\n"},
    };
    for (const Row& row : rows) {
        const LanguageGuard language(row.Lang);
        const Outcome outcome = RunCli(settings, row.Args);
        EXPECT_EQ(outcome.Code, row.Code) << row.Name;
        EXPECT_NE(outcome.Out.find(row.Out), std::string::npos) << row.Name << "\n" << outcome.Out;
        EXPECT_NE(outcome.Err.find(row.Err), std::string::npos) << row.Name << "\n" << outcome.Err;
    }
}

}  // namespace
}  // namespace fen
