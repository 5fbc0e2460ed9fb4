// fennimore-cli: the terminal companion. Each subcommand is one row of the table below and one
// source file; the table gives its usage and help text.

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "cli/entry_commands.h"
#include "cli/exit_codes.h"
#include "cli/import_contacts_command.h"
#include "cli/publish_command.h"
#include "cli/settings_command.h"
#include "cli/store_commands.h"
#include "cli/terminal_message_buffer.h"
#include "cli/upcoming_command.h"

namespace fen {
namespace {

#ifndef FENNIMORE_VERSION
#error "FENNIMORE_VERSION is set by the build"
#endif

using CommandFunction = int (*)(const std::vector<std::string>& args, std::ostream& out,
                                std::ostream& err);

// One row of the command table: the name is matched against the first argument, and the three
// texts feed the two help screens. PrintCommandHelp adds nothing after Details, so every Details
// text must end with its own line feed.
struct Subcommand {
    // Compared exactly and with case by FindSubcommand, so "List" is an unknown command. Two rows
    // with one name would leave the later one unreachable, because the search stops at the first
    // match.
    std::string_view Name;
    std::string_view Usage;    // after "fennimore-cli "
    std::string_view Summary;  // one line for the overview
    std::string_view Details;  // the rest of the subcommand's --help
    // Receives only the arguments after the command name, with standard output and the redirected
    // standard error. Main returns its result unchanged, so it becomes the process's exit code.
    CommandFunction Run;
};

// Main dispatches through this table alone, and PrintOverview lists the rows in this order. A new
// subcommand therefore needs just a row here with its usage, summary, help text and function. The
// help texts are written verbatim, and their line breaks keep each line under 90 columns.
const Subcommand Subcommands[] = {
    {"list", "list [--by-name] [--search TEXT] [--format=text|json]",
     "the reminder list, one entry per line",
     "Prints one line per entry in the list's order, By Priority (soonest first) or, with\n"
     "--by-name, By Name. Fields are separated by one TAB: key, type, name, date, days\n"
     "phrase, marks (card, gift, task joined by \",\"; \"-\" when none). Inside a field a\n"
     "backslash is written \\\\, a TAB \\t, a line feed \\n and a carriage return \\r;\n"
     "other control characters, DEL and bidirectional controls as \\xHH or \\uHHHH, so that\n"
     "no name can steer the terminal. --search TEXT lists only the entries whose displayed\n"
     "name holds TEXT, without regard to case.\n"
     "--format=json writes a JSON array with one object per entry (version 2 in the manual\n"
     "page): \"key\", \"type\" (\"birthday\" or \"occasion\"), \"name\", \"date\"\n"
     "(\"1980-03-10\", or \"--03-10\" when the year is unknown), \"year\" (null when unknown),\n"
     "\"date_text\" (as the window shows the date) and \"phrase\", \"days\" (days to go),\n"
     "\"years\" (age or years at the next occurrence, null when the year is unknown),\n"
     "\"card\", \"gift\" and \"task\" (true or false).\n",
     RunList},
    {"add", "add birthday|occasion NAME... DATE [OPTION...]", "a new birthday or occasion",
     "  fennimore-cli add birthday FIRST [LAST] DATE [--card] [--gift]\n"
     "  fennimore-cli add occasion DESCRIPTION DATE [--task TEXT] [--task-days 3|7|10|14]\n"
     "\n"
     "Adds an entry as the program's New Birthday and New Occasion do, with their checks:\n"
     "a birthday needs a first or a last name, an occasion a description; names,\n"
     "descriptions and task texts hold at most 30 characters; a task needs its text; a\n"
     "second birthday of the same name or occasion of the same description is refused\n"
     "with the program's message. Use \"\" for a name left empty. DATE is 1980-03-10, or\n"
     "--03-10 (03-10) when the year is unknown; years run from 1900 to 2099. --card and\n"
     "--gift ask for the card and gift reminders; --task TEXT schedules the occasion's task\n"
     "--task-days (3, 7, 10 or 14; 7 when not given) days before. Prints the new key.\n"
     "Exits with 1 when the store refused the entry or could not take it, 2 when an\n"
     "argument breaks a rule above.\n",
     RunAdd},
    {"edit", "edit KEY-OR-NAME OPTION...", "changes the fields given of one entry",
     "Options: --first TEXT, --last TEXT, --description TEXT, --date DATE, --card or\n"
     "--no-card, --gift or --no-gift, --task TEXT or --no-task, --task-days 3|7|10|14.\n"
     "\n"
     "Changes the entry with the key (\"#12\", as list prints it) or the displayed name\n"
     "(compared without regard to case). Only the fields given change; the rest keep what\n"
     "the store holds at that moment, even when the program changed them since, because the\n"
     "entry is read and written in one transaction. The checks of add apply. A name that\n"
     "several entries have is refused with their keys (exit 2). --no-task keeps the task's\n"
     "text and days, as the program's editor does.\n",
     RunEdit},
    {"delete", "delete KEY-OR-NAME [--yes]", "removes one entry",
     "Removes the entry with the key or the displayed name, as edit finds it. Asks first\n"
     "when standard input is a terminal; --yes removes without asking. Without --yes and\n"
     "without a terminal nothing is removed (exit 2). Exits with 1 when no entry has the\n"
     "key or name or the answer was not yes.\n",
     RunDelete},
    {"export", "export [FILE]", "the application key as registry text",
     "Writes the application key with every entry in the registry text format (UTF-8) to\n"
     "FILE, replacing it only once the whole text is written, or to standard output when\n"
     "FILE is absent or \"-\".\n",
     RunExport},
    {"import", "import FILE", "registry text into the settings store",
     "Reads registry text (UTF-8, or UTF-16LE with a byte order mark) from FILE, or from\n"
     "standard input when FILE is \"-\", and stores all of it in one step: when any line\n"
     "is wrong or the store cannot take the change, nothing is imported. Only a regular\n"
     "file (or standard input) of at most 1 GB is read. An entry never replaces another:\n"
     "when its key holds an entry of another type or name, it is stored under a free key;\n"
     "when the store holds the same entry (type and name), that entry is updated. Says how\n"
     "many entries were added, updated and renumbered.\n",
     RunImport},
    {"restore", "restore FILE", "make the settings store equal to a backup",
     "Reads registry text as import does and makes the application key equal to it:\n"
     "entries not in FILE are removed. First the store as it is is exported to a new file\n"
     "in $XDG_STATE_HOME/fennimore/backups/ (~/.local/state/fennimore/backups/), named by\n"
     "date and time and readable by you alone; the command says where. When the backup\n"
     "cannot be written or the store cannot take the change, nothing is restored.\n",
     RunRestore},
    {"import-contacts",
     "import-contacts [--anniversaries] [--verbose] [PATH | URL [--book NAME] [--user NAME] "
     "[--password-stdin] [--ca-file FILE]]",
     "birthdays from vCard contacts or a CardDAV address book into the store",
     "Reads the contacts of a vCard file or of a folder searched for .vcf files, or of an\n"
     "address book on a CardDAV server (an https:// address; http:// only to this computer):\n"
     "PATH or URL, else $FENNIMORE_CONTACTS, else the source chosen last time (PATH or URL is\n"
     "remembered). Each new birthday becomes an entry; one named like an existing birthday\n"
     "gives it its date. Prints the count message the program shows, then how many cards\n"
     "were passed over for each reason (no birthday, a birthday that is no date, a birth\n"
     "year before 1900 or after 2999), one line each; --verbose names those cards. A\n"
     "folder without a .vcf file is an error and is not remembered. Files that are not\n"
     "regular files or are larger than 64 MB are not read. Exits with 1 when a file was not\n"
     "read, the server failed or the store did not take every contact, and says why.\n"
     "\n"
     "--anniversaries also makes each contact's anniversary (ANNIVERSARY, X-ANNIVERSARY,\n"
     "X-EVOLUTION-ANNIVERSARY, X-KADDRESSBOOK-X-ANNIVERSARY, or an X-ABDATE that Apple\n"
     "labels an anniversary) a yearly occasion named after the contact (its first 30\n"
     "characters), without a task, and says how many were new. A later import gives such an\n"
     "occasion the contact's new date and adds no second one; an occasion of your own with\n"
     "that name is left as it is. A date without a year gives an occasion without a start\n"
     "year.\n"
     "\n"
     "A server is found from its address (its /.well-known/carddav, the user's principal and\n"
     "address book home); with several address books, --book NAME picks one (the choice is\n"
     "kept). The address book used is named on standard error; a calendar's address is\n"
     "refused. A later import fetches only the cards that changed. The user name comes from\n"
     "--user or the address (https://NAME@host/); the password from the first line of\n"
     "standard input with --password-stdin, else the desktop's secret store, else it is asked\n"
     "without echo. A password the server accepted is kept in the secret store, never in a\n"
     "file; a secret store that does not answer within 5 s is not waited for again. --ca-file\n"
     "FILE trusts the certificate authorities of a PEM file besides the system's and those of\n"
     "$SSL_CERT_FILE and $SSL_CERT_DIR; a copy of it is kept for the server, so later runs need\n"
     "it no more. Basic and Digest logins are answered. $FENNIMORE_DAV_TIMEOUT sets the time\n"
     "allowed for one request, in seconds.\n",
     RunImportContacts},
    {"upcoming", "upcoming [--format=text|tsv|json] [--notify[=each]]",
     "what is coming up today, with card, gift and task reminders",
     "Prints the entries whose days to go are at most DisplayPeriod, soonest first, with\n"
     "their days phrase (or, when none is that close and AlwaysDisplayNext is on, the next\n"
     "ones), then \"Card reminder\" and \"Gift reminder\" lines for birthdays within\n"
     "CardReminderPeriod and GiftReminderPeriod and \"Task\" lines for occasions within\n"
     "their task period. Prints nothing when nothing is due. --format=tsv writes TAB-\n"
     "separated fields: kind, key, name, days to go, days phrase, task text. --format=json\n"
     "writes a JSON array with one object per item: \"kind\", \"key\", \"name\", \"date\" and\n"
     "\"year\" (as list gives them), \"phrase\" (text), \"days\" (days to go) and \"task\" (the\n"
     "task's text, null but for tasks).\n"
     "--notify sends one desktop notification instead that sums up the items not shown yet\n"
     "today (kept in $XDG_STATE_HOME/fennimore/notified): the first ones, then \"and N\n"
     "more\". Clicking it opens the window or brings it forward; a process of its own waits\n"
     "for the click until the notification closes or the day ends. --notify=each sends one\n"
     "notification per item. Fails when there is no notification service.\n",
     RunUpcoming},
    {"export-ics", "export-ics [FILE]", "every entry as a yearly event of an iCalendar file",
     "Writes every entry as a yearly all-day event (iCalendar, RFC 5545) with alarms at the\n"
     "card, gift and task lead times, to FILE, replacing it only once the whole file is\n"
     "written, or to standard output when FILE is absent or \"-\". Each event keeps one\n"
     "identity (UID) for its entry across exports, unique to this store and never given to\n"
     "another entry.\n",
     RunExportIcs},
    {"publish",
     "publish [URL] [--calendar NAME] [--force] [--user NAME] [--password-stdin] "
     "[--ca-file FILE]",
     "keeps a calendar on a CalDAV server in step with the store",
     "Brings a calendar on a CalDAV server in step with the store: one event per entry,\n"
     "exactly as export-ics writes it, each a resource of its own named after its UID.\n"
     "URL is a calendar's address, or the server's or the user's: the user's calendars are\n"
     "found there (/.well-known/caldav, the user's principal and calendar home) and the one\n"
     "named \"Birthdays\" is used, made with a colour when there is none; --calendar NAME\n"
     "uses (or makes) the calendar of that name instead. Without URL, the calendar published\n"
     "to last time. Only what changed since the last run is sent; new events only where\n"
     "none is, changes and deletions only where the event is still as it was published, so\n"
     "a change made by someone else is reported by the entry's name, never overwritten.\n"
     "Events are compared by what they say, however the server rewrote them. --force\n"
     "replaces the events of entries that someone changed on the server with the entries'\n"
     "own, and deletes those of deleted entries. Events of entries deleted here are deleted\n"
     "there; events of other programs are never touched. What was published is kept in\n"
     "$XDG_STATE_HOME/fennimore/published/. The user name comes from --user or the address\n"
     "(https://NAME@host/...); the password from the first line of standard input with\n"
     "--password-stdin, else the desktop's secret store, else it is asked on the terminal,\n"
     "and kept in the secret store once the server took it. --ca-file trusts the certificate\n"
     "authorities of a PEM file besides the system's and those of $SSL_CERT_FILE and\n"
     "$SSL_CERT_DIR; a copy of it is kept for the server, so the timer's runs need no\n"
     "options. Prints how many events were new, changed, deleted and unchanged. Exits with\n"
     "1 when the calendar could not be brought in step or a change was left alone; a later\n"
     "run goes on from there.\n",
     RunPublish},
    {"settings", "settings [NAME VALUE]", "the display and reminder values, shown or changed",
     "Without arguments, shows the four values with their defaults: DisplayPeriod (14),\n"
     "CardReminderPeriod (7), GiftReminderPeriod (7), days from 0 to 365, and\n"
     "AlwaysDisplayNext (on or off). With NAME and VALUE, stores that one value; names\n"
     "are compared without regard to case.\n",
     RunSettings},
};

// Both spellings count wherever help is looked for: as the first argument, and anywhere among a
// command's arguments.
bool IsHelp(std::string_view arg) {
    return arg == "--help" || arg == "-h";
}

// Takes its stream so that the same text serves two cases. It goes to standard output when help is
// asked for. It goes to standard error after "no command given" or an unknown command, so a usage
// mistake never lands in piped output.
void PrintOverview(std::ostream& out) {
    out << "usage: fennimore-cli <command> [arguments]\n"
           "\n"
           "The terminal companion of Fennimore, on the same settings store as the program\n"
           "($FENNIMORE_SETTINGS, else $XDG_CONFIG_HOME/fennimore/settings.sqlite3).\n"
           "\n"
           "options: --help, --version\n"
           "\n"
           "commands:\n";
    // Each row gives two lines, the usage indented by two spaces and the summary by six. The
    // "list" row, for example, prints "  list [--by-name] [--search TEXT] [--format=text|json]"
    // and then "      the reminder list, one entry per line".
    for (const Subcommand& command : Subcommands) {
        out << "  " << command.Usage << "\n      " << command.Summary << '\n';
    }
    out << "\n\"fennimore-cli <command> --help\" describes one command. Options take their value\n"
           "as \"--opt value\" or \"--opt=value\". Exit codes: 0 done, 1 failed, 2 wrong "
           "arguments.\n";
}

// Prints "usage: fennimore-cli " with the row's Usage, a blank line, then Details as it stands.
// The result is the same whether it was reached by "help list", "--help list" or "list --help".
void PrintCommandHelp(const Subcommand& command, std::ostream& out) {
    out << "usage: fennimore-cli " << command.Usage << "\n\n" << command.Details;
}

// Linear search over the table in order, with the first exact match winning. It returns nullptr
// when no row matches; Main treats that as an unknown command, while the help path falls back to
// the overview.
const Subcommand* FindSubcommand(std::string_view name) {
    for (const Subcommand& command : Subcommands) {
        if (command.Name == name) return &command;
    }
    return nullptr;
}

// args excludes the program's own name. The checks run in a fixed order: no argument, --version,
// the help forms, the command lookup, and finally a --help or -h among the command's own
// arguments. Only after all of these is the command run.
int Main(const std::vector<std::string>& args) {
    // Calling with no arguments at all is a usage error. It prints an error line, a blank line and
    // the overview on standard error, and returns ExitUsage, which the overview describes as exit
    // code 2.
    if (args.empty()) {
        std::cerr << ErrorPrefix << "no command given\n\n";
        PrintOverview(std::cerr);
        return ExitUsage;
    }
    // --version is recognised only as the first argument; "list --version" is passed on to the
    // list command. The version is joined to the text at compile time, so FENNIMORE_VERSION must
    // expand to a string literal, and the #error above stops the build when it is undefined.
    if (args[0] == "--version") {
        std::cout << "fennimore-cli " FENNIMORE_VERSION "\n";
        return ExitOk;
    }
    // "help", "--help" and "-h" in first place all mean help. When the second argument names a
    // command, that command's help is printed. An unknown or missing second argument prints the
    // overview instead, still with ExitOk, and arguments past the second are ignored: "help list
    // extra" prints list's help.
    if (IsHelp(args[0]) || args[0] == "help") {
        if (args.size() > 1) {
            if (const Subcommand* command = FindSubcommand(args[1])) {
                PrintCommandHelp(*command, std::cout);
                return ExitOk;
            }
        }
        PrintOverview(std::cout);
        return ExitOk;
    }
    // Any first argument that is neither --version nor a help form must name a command. This
    // includes stray options such as "--format=json".
    const Subcommand* command = FindSubcommand(args[0]);
    if (!command) {
        std::cerr << ErrorPrefix << "unknown command \"" << args[0] << "\"\n\n";
        PrintOverview(std::cerr);
        return ExitUsage;
    }
    // The command name is dropped, so each Run parses only its own options and operands and sees
    // "#12" rather than "edit" in first place for "edit #12 --card".
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    // A help flag anywhere after the command wins over parsing, even after other options, before
    // operands are checked, or where it would be an option's value. "add birthday --help" prints
    // add's help with ExitOk instead of a usage error, and so does "list --search -h".
    for (const std::string& arg : rest) {
        if (IsHelp(arg)) {
            PrintCommandHelp(*command, std::cout);
            return ExitOk;
        }
    }
    return command->Run(rest, std::cout, std::cerr);
}

}  // namespace
}  // namespace fen

// Runs Main with standard error passed through a TerminalMessageBuffer. It restores the original
// buffer before returning, because the local buffer is destroyed when main ends.
int main(int argc, char** argv) {
    // Unties the C++ standard streams from C stdio so that they buffer on their own. Output
    // written through printf and through std::cout is then no longer kept in order relative to
    // each other.
    std::ios::sync_with_stdio(false);
    // The wrapper is built on the original standard-error buffer. Installing it makes every write
    // to std::cerr in this process, including those from the commands, pass through it. rdbuf
    // returns the buffer it replaces, which is kept for restoring.
    fen::TerminalMessageBuffer messages(std::cerr.rdbuf());
    std::streambuf* const standardError = std::cerr.rdbuf(&messages);
    // argv + 1 skips the program name. A bare "fennimore-cli" (argc of 1) gives an empty vector
    // and so the "no command given" path.
    const int code = fen::Main(std::vector<std::string>(argv + 1, argv + argc));
    // The flush moves whatever the wrapper still holds to the real buffer before it is unhooked.
    // Restoring the original buffer before messages goes out of scope means std::cerr never refers
    // to a destroyed buffer when the streams are flushed at program exit.
    std::cerr.flush();
    std::cerr.rdbuf(standardError);
    return code;
}
