#include "cli/import_contacts_command.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <system_error>

#include "cli/command_line.h"
#include "cli/exit_codes.h"
#include "cli/server_options.h"
#include "cli/terminal_message_buffer.h"
#include "cli/terminal_text.h"
#include "data/contacts_import.h"
#include "data/entry_store.h"
#include "platform/contacts/contacts_service.h"
#include "platform/settings/settings_store.h"
#include "sync/address_book_sync.h"

namespace fen {

namespace {

bool Exists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

constexpr std::string_view Usage =
    "import-contacts [--anniversaries] [--verbose] [PATH | URL [--book NAME] [--user NAME] "
    "[--password-stdin] [--ca-file FILE]]";

// One line per reason a card was passed over, and with names, each card below its reason.
void ReportSkippedCards(const ContactsImportReport& report, bool named, std::ostream& out) {
    constexpr const char* Why[SkippedCardReasons] = {
        "no birthday",
        "a birthday that is no date of the calendar",
        "a birth year before 1900 or after 2999",
        "an anniversary that is no date of the calendar",
        "an anniversary's year before 1900 or after 2999",
        "an anniversary named like an occasion of your own, which is left as it is"};
    for (size_t reason = 0; reason < SkippedCardReasons; ++reason) {
        const int32_t count = report.SkippedCards[reason];
        if (count == 0) continue;
        out << count << (count == 1 ? " card was" : " cards were")
            << " passed over: " << Why[reason] << '\n';
        if (!named) continue;
        for (const SkippedCard& card : report.SkippedCardNames) {
            if (static_cast<size_t>(card.Reason) != reason) continue;
            std::string line = "  ";
            AppendTerminalText(line, card.Name.View());
            out << line << '\n';
        }
    }
}

// Why the log-on will fail, for the terminal only; the window just says that nothing was
// imported. Nothing when a source is there to read.
std::optional<std::string> MissingSource(const std::optional<std::string>& path) {
    if (path) {
        if (platform::IsContactsServerAddress(*path) || Exists(*path)) return std::nullopt;
        return "no such file or folder: " + *path;
    }
    const char* variable = std::getenv("FENNIMORE_CONTACTS");
    if (variable && *variable) {
        if (platform::IsContactsServerAddress(variable) || Exists(variable)) return std::nullopt;
        return std::string("FENNIMORE_CONTACTS names no file or folder: ") + variable;
    }
    return std::nullopt;
}

// The address book on a server, fetched for the import with the command's options. Progress
// goes to a terminal only, on one line.
class ServerReader {
public:
    ServerReader(const CommandLine& line, std::ostream& err) : Line(line), Err(err) {}

    std::optional<platform::ServerContacts> operator()(const std::string& address,
                                                       std::string& problem) {
        ServerAccess access;
        if (!ResolveServerAccess(address, Line, access, problem)) return std::nullopt;
        std::vector<sync::AddressBook> offered;
        sync::AddressBookFetch fetch;
        fetch.Address = access.Address.Address;
        fetch.Options = access.Options;
        fetch.BookName = Line.Value("--book");
        fetch.Choose = [&offered](const std::vector<sync::AddressBook>& books) {
            offered = books;
            return std::optional<std::string>();
        };
        const bool terminal = isatty(STDERR_FILENO) != 0;
        fetch.Progress = [this, terminal](int64_t done, int64_t total) {
            if (!terminal || total == 0) return;
            WriteProgressLine(Err,
                              "Fetching cards: " + std::to_string(done) + " of " +
                                  std::to_string(total),
                              done == total);
        };
        sync::AddressBookCopy copy;
        const sync::DavError error = sync::FetchAddressBook(fetch, copy);
        if (error.Failed()) {
            problem = error.Message;
            if (!offered.empty()) {
                problem = "the server " + error.Server + " has several address books:";
                for (const sync::AddressBook& book : offered)
                    problem += " \"" + book.Name + "\"";
                problem += "; name one with --book NAME";
            } else if (error.Kind == sync::DavFailure::Unauthorized &&
                       !access.Options.User.empty() && !access.PasswordGiven) {
                problem += " The password kept in the secret store was refused; give the new "
                           "one with --password-stdin.";
            } else {
                problem += ServerFailureHint(error.Kind, error.UnknownAuthority, access);
            }
            return std::nullopt;
        }
        Warnings = KeepAcceptedAccess(access);
        Book = "Contacts from the address book \"" + copy.BookName + "\" at " + copy.BookUrl;
        return platform::ServerContacts{
            copy.Folder, sync::AddressWithUser(access.Address.Address, access.Options.User)};
    }

    const std::vector<std::string>& KeepWarnings() const { return Warnings; }
    // Which address book the contacts came from; empty when none was read.
    const std::string& BookUsed() const { return Book; }

private:
    const CommandLine& Line;
    std::ostream& Err;
    std::vector<std::string> Warnings;
    std::string Book;
};

// The import reads whole files into large buffers and frees them before it builds the entries.
// Handed back to the system, that memory would be faulted in again page by page for the
// entries, and a page fault is dear; kept in the heap, it is reused. The process is short.
void KeepFreedMemory() {
    constexpr int LargestHeapBlock = 256 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, LargestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
}

std::vector<CommandOption> ImportOptions() {
    std::vector<CommandOption> options(std::begin(ServerOptions), std::end(ServerOptions));
    options.push_back({"--book", true});
    options.push_back({"--verbose", false});
    options.push_back({"--anniversaries", false});
    return options;
}

}  // namespace

int RunImportContacts(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    KeepFreedMemory();
    CommandLine line;
    const std::vector<CommandOption> options = ImportOptions();
    if (!line.Parse(args, options)) return UsageError(err, line.Error(), Usage);
    const std::vector<std::string>& operands = line.Operands();
    if (operands.size() > 1 || (operands.size() == 1 && operands[0].empty())) {
        err << "usage: fennimore-cli " << Usage << '\n';
        return ExitUsage;
    }
    std::string detail;
    const platform::SettingsStatus status = platform::CheckSettingsStore(detail);
    if (status != platform::SettingsStatus::Ok && status != platform::SettingsStatus::NotFound) {
        err << ErrorPrefix << detail << '\n';
        return ExitFailed;
    }

    const std::optional<std::string> path =
        operands.empty() ? std::nullopt : std::optional<std::string>(operands[0]);
    // Nothing was imported because nothing was read: the reason alone says it.
    if (const std::optional<std::string> problem = MissingSource(path)) {
        err << ErrorPrefix << *problem << '\n';
        return ExitFailed;
    }
    // The terminal has no dialog: without PATH, $FENNIMORE_CONTACTS or a remembered choice
    // the log-on asks, and this asker only notes that nobody named a source.
    bool asked = false;
    platform::SetContactsSourceAsker([&asked] {
        asked = true;
        return std::optional<std::string>();
    });
    platform::SetContactsSourceForProcess(path);
    ServerReader reader(line, err);
    platform::SetContactsServerReader(std::ref(reader));

    // Not loaded first: the import reads what the store holds itself, inside its transaction,
    // and a load before it would read the whole store twice.
    EntryStore store;
    ContactsImportReport report;
    const bool verbose = line.Has("--verbose");
    const bool anniversaries = line.Has("--anniversaries");
    const int32_t count = ImportContacts(store, &report, verbose, anniversaries);
    platform::SetContactsSourceAsker({});
    platform::SetContactsSourceForProcess(std::nullopt);
    platform::SetContactsServerReader({});

    if (const std::string problem = platform::ContactsLogOnProblem(); !problem.empty()) {
        err << ErrorPrefix << problem << '\n';
        return ExitFailed;
    }
    for (const std::string& warning : reader.KeepWarnings())
        err << ErrorPrefix << warning << '\n';
    if (!reader.BookUsed().empty()) err << reader.BookUsed() << ".\n";

    if (asked) {
        err << ErrorPrefix
            << "no contacts source: give a vCard file or folder as PATH, or an address book's "
               "server address as URL, or set FENNIMORE_CONTACTS\n";
        return ExitFailed;
    }
    out << ImportedContactsMessage(count).ToUtf8() << '\n';
    if (anniversaries) out << ImportedAnniversariesMessage(report.Anniversaries).ToUtf8() << '\n';
    ReportSkippedCards(report, verbose, out);
    for (const platform::SkippedContactsFile& file : report.SkippedFiles)
        err << ErrorPrefix << file.Path << " was not read: " << file.Reason << '\n';
    if (report.Unsaved > 0) {
        err << ErrorPrefix << report.Unsaved
            << (report.Unsaved == 1 ? " contact" : " contacts") << " could not be saved to "
            << platform::SettingsStorePath() << ": " << platform::SettingsStatusText(report.Refusal)
            << '\n';
    }
    return report.Unsaved > 0 || !report.SkippedFiles.empty() ? ExitFailed : ExitOk;
}

}  // namespace fen
