#include "cli/import_contacts_command.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <system_error>

#include "cli/command_line.h"
#include "data/contacts_import.h"
#include "data/entry_store.h"
#include "platform/contacts/contacts_service.h"
#include "platform/settings/settings_store.h"

namespace fen {

namespace {

bool Exists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

// Why the log-on will fail, for the terminal only; the window just says that nothing was
// imported. Nothing when a source is there to read.
std::optional<std::string> MissingSource(const std::optional<std::string>& path) {
    if (path) {
        if (Exists(*path)) return std::nullopt;
        return "no such file or folder: " + *path;
    }
    const char* variable = std::getenv("FENNIMORE_CONTACTS");
    if (variable && *variable) {
        if (Exists(variable)) return std::nullopt;
        return std::string("FENNIMORE_CONTACTS names no file or folder: ") + variable;
    }
    return std::nullopt;
}

}  // namespace

int RunImportContacts(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() > 1 || (args.size() == 1 && (args[0].empty() || args[0][0] == '-'))) {
        err << "usage: fennimore-cli import-contacts [PATH]\n";
        return 2;
    }
    std::string detail;
    const platform::SettingsStatus status = platform::CheckSettingsStore(detail);
    if (status != platform::SettingsStatus::Ok && status != platform::SettingsStatus::NotFound) {
        err << ErrorPrefix << detail << '\n';
        return 1;
    }

    const std::optional<std::string> path =
        args.empty() ? std::nullopt : std::optional<std::string>(args[0]);
    // Nothing was imported because nothing was read: the reason alone says it.
    if (const std::optional<std::string> problem = MissingSource(path)) {
        err << ErrorPrefix << *problem << '\n';
        return 1;
    }
    // The terminal has no dialog: without PATH, $FENNIMORE_CONTACTS or a remembered choice
    // the log-on asks, and this asker only notes that nobody named a source.
    bool asked = false;
    platform::SetContactsSourceAsker([&asked] {
        asked = true;
        return std::optional<std::string>();
    });
    platform::SetContactsSourceForProcess(path);

    // Not loaded first: the import reads what the store holds itself, inside its transaction,
    // and a load before it would read the whole store twice.
    EntryStore store;
    ContactsImportReport report;
    const int32_t count = ImportContacts(store, &report);
    platform::SetContactsSourceAsker({});
    platform::SetContactsSourceForProcess(std::nullopt);

    if (asked) {
        err << ErrorPrefix
            << "no contacts source: give a vCard file or folder as PATH, or set "
               "FENNIMORE_CONTACTS\n";
        return 1;
    }
    out << ImportedContactsMessage(count).ToUtf8() << '\n';
    for (const platform::SkippedContactsFile& file : report.SkippedFiles)
        err << ErrorPrefix << file.Path << " was not read: " << file.Reason << '\n';
    if (report.Unsaved > 0) {
        err << ErrorPrefix << report.Unsaved
            << (report.Unsaved == 1 ? " contact" : " contacts") << " could not be saved to "
            << platform::SettingsStorePath() << ": " << platform::SettingsStatusText(report.Refusal)
            << '\n';
    }
    return report.Unsaved > 0 || !report.SkippedFiles.empty() ? 1 : 0;
}

}  // namespace fen
