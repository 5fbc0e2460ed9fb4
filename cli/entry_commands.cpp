/*
 * Implements the add, edit and delete commands, which change reminder entries in the settings
 * store. Each Run function parses its arguments with CommandLine, gathers them into GivenFields
 * and refuses bad input with UsageError before the store is touched. It then opens a write
 * transaction and loads the store inside it (BeginChange), creates or finds the entry, writes and
 * checks it (WriteGiven, CheckGiven), normalises it, and commits or rolls back (EndChange). Delete
 * may first ask for confirmation outside the transaction, then finds the entry again by its key
 * inside it.
 */
#include "cli/entry_commands.h"

#include <unistd.h>

#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "base/calendar_date.h"
#include "base/wide_string.h"
#include "cli/command_line.h"
#include "cli/companion_text.h"
#include "cli/exit_codes.h"
#include "cli/store_access.h"
#include "cli/terminal_text.h"
#include "data/entry_rules.h"
#include "data/entry_store.h"
#include "data/occurrence_calendar.h"
#include "data/reminder_entry.h"
#include "formats/vcard_reader.h"
#include "platform/language/language.h"
#include "platform/settings/settings_store.h"
#include "platform/settings/settings_transaction.h"

namespace fen {

namespace {

// The first line leaves out the program name; the second line's seven leading spaces are the width
// of "usage: ", so both lines start their command at the same column in English.
constexpr std::string_view AddUsage =
    "add birthday FIRST [LAST] DATE [--card] [--gift]\n"
    "       fennimore-cli add occasion DESCRIPTION DATE [--task TEXT] [--task-days 3|7|10|14]";
// The second line holds only options and is indented as the second line of AddUsage is.
constexpr std::string_view EditUsage =
    "edit KEY-OR-NAME [--first TEXT] [--last TEXT] [--description TEXT] [--date DATE]\n"
    "       [--card|--no-card] [--gift|--no-gift] [--task TEXT|--no-task] [--task-days DAYS]";
constexpr std::string_view DeleteUsage = "delete KEY-OR-NAME [--yes]";

// Shared by add's DATE operand and edit's --date; %1 is the text exactly as the user gave it.
constexpr std::u16string_view NotADate =
    FEN_TR("Companion",
           "\"%1\" is not a date: give YYYY-MM-DD, or --MM-DD (MM-DD) when the year is unknown");

// Converts UTF-16 to UTF-8 by appending to an empty string.
std::string Utf8(std::u16string_view text) {
    std::string out;
    WideString::AppendUtf8(text, out);
    return out;
}

// %1 is the reason and %2 the store's path, giving "nothing was changed: REASON (PATH)".
std::string NothingChanged(std::string_view why) {
    return TrFill(FEN_TR("Companion", "nothing was changed: %1 (%2)"),
                  {why, platform::SettingsStorePath()});
}

// DATE as vCard writes a birthday: "1980-03-10" (or "19800310"), "--03-10" (or "--0310") for
// an unknown year, and "03-10" for the same without its dashes. A day the month lacks in that
// year (29 February 1981) is no date.
std::optional<CalendarDate> ParseDate(const std::string& text) {
    // A five-unit text with a dash at index 2, such as "03-10", gets "--" in front and becomes
    // "--03-10", the vCard form without a year; "1980-03-10", "--0310" or "31.02." pass through
    // unchanged to the vCard parser.
    std::u16string units(WideString::FromUtf8(text).View());
    if (units.size() == 5 && units[2] == u'-') units = u"--" + units;
    return formats::ParseVCardBirthday(units, std::nullopt);
}

// What the command line gives for an entry; absent fields keep what the entry holds.
struct GivenFields {
    std::optional<WideString> FirstName;
    std::optional<WideString> LastName;
    std::optional<WideString> Description;
    std::optional<CalendarDate> Date;
    // Card, Gift and Task each set or clear one schedule flag; empty leaves that flag as the entry
    // has it.
    std::optional<bool> Card;
    std::optional<bool> Gift;
    std::optional<bool> Task;
    std::optional<WideString> TaskText;
    // Becomes the entry's SchedulePeriod; ReadDateAndDays lets only a task period through.
    std::optional<int32_t> TaskDays;
};

// Reads --date and --task-days; false after telling err what is wrong with them.
bool ReadDateAndDays(const CommandLine& line, GivenFields& given, std::ostream& err,
                     std::string_view usage, int& code) {
    // Only a given --date is checked; Value returns the last one when the option was repeated.
    if (line.Has("--date")) {
        const std::string text = line.Value("--date");
        given.Date = ParseDate(text);
        if (!given.Date) {
            code = UsageError(err, TrFill(NotADate, {text}), usage);
            return false;
        }
    }
    if (line.Has("--task-days")) {
        const std::string text = line.Value("--task-days");
        int32_t days = 0;
        // At most two digit characters, so stoi can neither throw nor overflow; "", "+7", "-3", "7
        // " and "100" are refused here, while "07" reads as 7.
        const bool number = text.size() <= 2 && !text.empty() &&
                            text.find_first_not_of("0123456789") == std::string::npos;
        if (number) days = std::stoi(text);
        // Both a text that is no number and a number IsTaskPeriod rejects get the same message,
        // with code set through UsageError.
        if (!number || !IsTaskPeriod(days)) {
            code = UsageError(
                err,
                TrFill(FEN_TR("Companion", "--task-days takes 3, 7, 10 or 14, not \"%1\""), {text}),
                usage);
            return false;
        }
        given.TaskDays = days;
    }
    return true;
}

// The fields given, written into the entry as the editor's OK writes them: texts trimmed,
// nothing cut or normalised yet, so that the checks see what the user gave.
void WriteGiven(const GivenFields& given, ReminderEntry& entry) {
    // The lambda takes its text by value, so trimming leaves GivenFields untouched.
    const auto trimmed = [](WideString text) {
        text.Trim();
        return text;
    };
    if (given.FirstName) entry.FirstName = trimmed(*given.FirstName);
    if (given.LastName) entry.LastName = trimmed(*given.LastName);
    if (given.Description) entry.Description = trimmed(*given.Description);
    if (given.TaskText) entry.TaskText = trimmed(*given.TaskText);
    if (given.Date) {
        entry.DOBDay = given.Date->Day;
        entry.DOBMonth = given.Date->Month;
        entry.DOBYear = given.Date->Year;
    }
    // The flags are edited in a copy: each given option sets its bit when true and clears it when
    // false; with Card false and Gift absent, only the card bit is cleared.
    int32_t flags = entry.ScheduleFlags;
    const auto set = [&flags](int32_t bit, std::optional<bool> wanted) {
        if (wanted) flags = *wanted ? (flags | bit) : (flags & ~bit);
    };
    set(ScheduleCard, given.Card);
    set(ScheduleGift, given.Gift);
    set(ScheduleTask, given.Task);
    entry.ScheduleFlags = flags;
    if (given.TaskDays) entry.SchedulePeriod = *given.TaskDays;
}

// The editors' checks on an entry written by WriteGiven, then the store's: ExitOk when the
// store may take it, else the exit code after saying why.
int CheckGiven(const EntryStore& store, const ReminderEntry& entry, std::ostream& err,
               std::string_view usage) {
    // The task check runs only for occasions and before the store's checks, so a set task flag
    // without text is refused with the editor's own message from the "Message" context.
    const bool birthday = entry.Type == EntryType::Birthday;
    if (!birthday && TaskTextMissing((entry.ScheduleFlags & ScheduleTask) != 0, entry.TaskText))
        return UsageError(err, Utf8(platform::Translate("Message", TaskTextMissingMessage)), usage);
    // Usage problems (missing name, too long a text, a bad year) exit through UsageError with the
    // usage text; a duplicate and an entry without a type exit with ExitFailed and no usage.
    switch (store.CheckEntry(&entry)) {
        case ValidationResult::Ok:
            return ExitOk;
        case ValidationResult::NameMissing:
            return UsageError(
                err,
                birthday ? Tr(FEN_TR("Companion", "a birthday needs a first or a last name"))
                         : Tr(FEN_TR("Companion", "an occasion needs a description")),
                usage);
        case ValidationResult::TextTooLong:
            return UsageError(
                err,
                birthday
                    ? TrFill(
                          FEN_TR("Companion", "a first or a last name holds at most %1 characters"),
                          {std::to_string(MaxTextLength)})
                    : TrFill(FEN_TR("Companion",
                                    "a description or a task text holds at most %1 characters"),
                             {std::to_string(MaxTextLength)}),
                usage);
        case ValidationResult::DateInvalid:
            return UsageError(
                err,
                Tr(FEN_TR("Companion",
                          "the year must be from 1900 to 2099; leave it out (--MM-DD) "
                          "when it is unknown")),
                usage);
        case ValidationResult::Duplicate:
            err << ErrorPrefix << Utf8(platform::Translate("Message", DuplicateMessage(entry.Type)))
                << '\n';
            return ExitFailed;
        // NoType leaves the switch for the shared message below, which also catches any result the
        // switch does not list.
        case ValidationResult::NoType:
            break;
    }
    err << ErrorPrefix << Tr(FEN_TR("Companion", "the entry has no type")) << '\n';
    return ExitFailed;
}

// The entry's key and displayed name, for a message.
std::string Shown(const ReminderEntry& entry) {
    // Key and name each pass through AppendTerminalText for a message, giving for example "#1
    // (Anna)".
    std::string text;
    AppendTerminalText(text, Utf8(entry.EntryKey.View()), TerminalUse::Message);
    text += " (";
    AppendTerminalText(text, Utf8(entry.SortName().View()), TerminalUse::Message);
    return text + ")";
}

// The write transaction every change runs in, with the store read inside it, so that no other
// program's change can fall between what is read and what is written. False after saying why.
bool BeginChange(platform::SettingsTransaction& write, EntryStore& store, std::ostream& err) {
    // A transaction that did not begin is reported with its status text and the store's path.
    const platform::SettingsStatus begun = write.Begun();
    if (begun != platform::SettingsStatus::Ok) {
        err << ErrorPrefix << NothingChanged(platform::SettingsStatusText(begun)) << '\n';
        return false;
    }
    // The store is loaded inside the transaction; a partial read stops the change so that nothing
    // is written from an incomplete view of the entries.
    if (!store.LoadAll()) {
        err << ErrorPrefix
            << TrFill(FEN_TR("Companion", "%1 could not be read completely; nothing was changed"),
                      {platform::SettingsStorePath()})
            << '\n';
        return false;
    }
    return true;
}

bool EndChange(platform::SettingsTransaction& write, bool written, std::ostream& err) {
    // written is false when the store did not save or delete; the transaction is rolled back
    // before saying so.
    if (!written) {
        write.Rollback();
        err << ErrorPrefix
            << TrFill(
                   FEN_TR("Companion",
                          "the settings store did not take the change; nothing was changed (%1)"),
                   {platform::SettingsStorePath()})
            << '\n';
        return false;
    }
    // Commit can still fail, and its status goes into the same message as a failed begin.
    const platform::SettingsStatus committed = write.Commit();
    if (committed == platform::SettingsStatus::Ok) return true;
    err << ErrorPrefix << NothingChanged(platform::SettingsStatusText(committed)) << '\n';
    return false;
}

// The entry with the key (compared as the store compares key names) or, failing that, the
// one whose displayed name (a birthday's names, an occasion's description) is the text
// without regard to case. Nothing, after saying why, when none or several are.
ReminderEntry* FindEntry(EntryStore& store, const std::string& keyOrName, std::ostream& err,
                         int& code) {
    // The wanted text is lowered once; each entry's key and displayed name are lowered for the
    // comparison.
    const WideString wanted = WideString::FromUtf8(keyOrName).ToLower();
    std::vector<ReminderEntry*> named;
    for (int32_t i = 0; i < store.Count(); ++i) {
        ReminderEntry* entry = store.At(i);
        // A key match returns at once, even when earlier entries already matched by name; name
        // matches are gathered over the whole store.
        if (entry->EntryKey.ToLower() == wanted) return entry;
        if (entry->SortName().ToLower() == wanted) named.push_back(entry);
    }
    // One name match is the entry; none exits with ExitFailed, several with ExitUsage after
    // listing their keys, so "anna" with two entries gives "... 2 entries; give one of their keys:
    // #1 #2".
    if (named.size() == 1) return named.front();
    if (named.empty()) {
        err << ErrorPrefix
            << TrFill(FEN_TR("Companion", "no entry has the key or the name \"%1\""), {keyOrName})
            << '\n';
        code = ExitFailed;
        return nullptr;
    }
    // named holds at least two entries here, so English without a catalogue always takes the many
    // form; %1 is the text as given and %n the count.
    err << ErrorPrefix
        << TrCount(FEN_TR_N("Companion", "\"%1\" names %n entries; give one of their keys:"),
                   u"\"%1\" names %n entries; give one of their keys:",
                   static_cast<int64_t>(named.size()), {keyOrName});
    // The keys follow the sentence untranslated, each after a space, and end the line.
    for (const ReminderEntry* entry : named)
        err << ' ' << Utf8(entry->EntryKey.View());
    err << '\n';
    code = ExitUsage;
    return nullptr;
}

int Add(EntryType type, const GivenFields& given, std::ostream& out, std::ostream& err) {
    // Checked before the transaction is opened; its failure message comes from
    // SettingsStoreReadable.
    if (!SettingsStoreReadable(err)) return ExitFailed;
    EntryStore store;
    platform::SettingsTransaction write(platform::SettingsCurrentUser, ApplicationKey);
    if (!BeginChange(write, store, err)) return ExitFailed;
    // The key is allocated inside the transaction, so no other program can take it first.
    ReminderEntry* entry =
        type == EntryType::Birthday ? store.CreateBirthday() : store.CreateOccasion();
    // The checks below run on the new entry before anything is saved; a refusal returns without
    // SaveEntry or Commit.
    WriteGiven(given, *entry);
    if (const int refused = CheckGiven(store, *entry, err, AddUsage); refused != ExitOk)
        return refused;
    // Normalising comes only after the checks, so they saw the text the user gave; the next
    // occurrence is then worked out from the normalised entry.
    entry->Normalise();
    UpdateNextOccurrence(*entry);
    // SaveEntry's result decides in EndChange between commit and rollback.
    if (!EndChange(write, store.SaveEntry(entry), err)) return ExitFailed;
    // Shown runs after the save and shows the key allocated inside the transaction.
    out << TrFill(FEN_TR("Companion", "Added %1."), {Shown(*entry)}) << '\n';
    return ExitOk;
}

}  // namespace

int RunAdd(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // --date is not in this table, so Parse refuses it; the date of a new entry is always an
    // operand.
    constexpr CommandOption Options[] = {
        {"--card", false}, {"--gift", false}, {"--task", true}, {"--task-days", true}};
    CommandLine line;
    if (!line.Parse(args, Options)) return UsageError(err, line.Error(), AddUsage);
    const std::vector<std::string>& operands = line.Operands();
    if (operands.empty())
        return UsageError(err, Tr(FEN_TR("Companion", "say what to add: birthday or occasion")),
                          AddUsage);
    GivenFields given;
    // Stays ExitUsage unless ReadDateAndDays sets it through UsageError.
    int code = ExitUsage;
    // For add this checks only --task-days, since Parse has already refused --date.
    if (!ReadDateAndDays(line, given, err, AddUsage, code)) return code;
    const std::string& what = operands[0];
    std::string dateText;
    EntryType type = EntryType::Birthday;
    if (what == "birthday") {
        // Three operands are "birthday FIRST DATE", four "birthday FIRST LAST DATE"; the date is
        // always the last operand and a missing LAST becomes an empty name.
        if (operands.size() < 3 || operands.size() > 4)
            return UsageError(err, Tr(FEN_TR("Companion", "a birthday takes FIRST [LAST] DATE")),
                              AddUsage);
        // The task options parse for every type, so a birthday refuses them here.
        if (line.Has("--task") || line.Has("--task-days"))
            return UsageError(err, Tr(FEN_TR("Companion", "a task belongs to an occasion")),
                              AddUsage);
        given.FirstName = WideString::FromUtf8(operands[1]);
        given.LastName = WideString::FromUtf8(operands.size() == 4 ? operands[2] : "");
        dateText = operands.back();
        // Card and Gift are always given, so an absent option leaves its flag cleared on the new
        // birthday.
        given.Card = line.Has("--card");
        given.Gift = line.Has("--gift");
    } else if (what == "occasion") {
        if (operands.size() != 3)
            return UsageError(err, Tr(FEN_TR("Companion", "an occasion takes DESCRIPTION DATE")),
                              AddUsage);
        if (line.Has("--card") || line.Has("--gift"))
            return UsageError(err, Tr(FEN_TR("Companion", "cards and gifts belong to a birthday")),
                              AddUsage);
        type = EntryType::Occasion;
        given.Description = WideString::FromUtf8(operands[1]);
        dateText = operands[2];
        // The task flag follows the presence of --task, whose value is the task text; --task-days
        // alone only sets the period.
        given.Task = line.Has("--task");
        if (given.Task) given.TaskText = WideString::FromUtf8(line.Value("--task"));
    } else {
        return UsageError(
            err,
            TrFill(FEN_TR("Companion", "unknown entry type \"%1\"; give birthday or occasion"),
                   {what}),
            AddUsage);
    }
    // The date is parsed after the per-type checks, so a wrong operand count is reported before a
    // bad date.
    given.Date = ParseDate(dateText);
    if (!given.Date) {
        return UsageError(err, TrFill(NotADate, {dateText}), AddUsage);
    }
    return Add(type, given, out, err);
}

int RunEdit(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    constexpr CommandOption Options[] = {
        {"--first", true},   {"--last", true},    {"--description", true}, {"--date", true},
        {"--card", false},   {"--no-card", false}, {"--gift", false},      {"--no-gift", false},
        {"--task", true},    {"--no-task", false}, {"--task-days", true}};
    CommandLine line;
    if (!line.Parse(args, Options)) return UsageError(err, line.Error(), EditUsage);
    if (line.Operands().size() != 1)
        return UsageError(err, Tr(FEN_TR("Companion", "give one KEY-OR-NAME")), EditUsage);
    // Each on/off pair given together is refused before any field is read.
    for (const auto& [on, off] : {std::pair{"--card", "--no-card"}, std::pair{"--gift", "--no-gift"},
                                  std::pair{"--task", "--no-task"}}) {
        if (line.Has(on) && line.Has(off))
            return UsageError(err, TrFill(FEN_TR("Companion", "%1 and %2 contradict"), {on, off}),
                              EditUsage);
    }
    GivenFields given;
    int code = ExitUsage;
    if (!ReadDateAndDays(line, given, err, EditUsage, code)) return code;
    if (line.Has("--first")) given.FirstName = WideString::FromUtf8(line.Value("--first"));
    if (line.Has("--last")) given.LastName = WideString::FromUtf8(line.Value("--last"));
    if (line.Has("--description"))
        given.Description = WideString::FromUtf8(line.Value("--description"));
    // Each flag is given only when one of its pair appears: true for the on option, false for the
    // off one.
    if (line.Has("--card") || line.Has("--no-card")) given.Card = line.Has("--card");
    if (line.Has("--gift") || line.Has("--no-gift")) given.Gift = line.Has("--gift");
    if (line.Has("--task") || line.Has("--no-task")) given.Task = line.Has("--task");
    if (line.Has("--task")) given.TaskText = WideString::FromUtf8(line.Value("--task"));
    // The fields are sorted by the type they belong to; --date belongs to both and appears in
    // neither list.
    const bool birthdayFields = given.FirstName || given.LastName || given.Card || given.Gift;
    const bool occasionFields = given.Description || given.Task || given.TaskDays;
    if (!birthdayFields && !occasionFields && !given.Date)
        return UsageError(err,
                          Tr(FEN_TR("Companion", "nothing to change: give the fields to change")),
                          EditUsage);

    if (!SettingsStoreReadable(err)) return ExitFailed;
    EntryStore store;
    platform::SettingsTransaction write(platform::SettingsCurrentUser, ApplicationKey);
    if (!BeginChange(write, store, err)) return ExitFailed;
    // The entry is looked up inside the transaction; FindEntry sets code to ExitFailed or
    // ExitUsage when it finds none or several.
    ReminderEntry* entry = FindEntry(store, line.Operands()[0], err, code);
    if (!entry) return code;
    const bool birthday = entry->Type == EntryType::Birthday;
    // Fields of the other type can be refused only now, since the entry's type is known only after
    // the lookup.
    if (birthday ? occasionFields : birthdayFields) {
        return UsageError(err,
                          birthday
                              ? TrFill(FEN_TR("Companion",
                                              "%1 is a birthday: --description and the task "
                                              "options are for occasions"),
                                       {Shown(*entry)})
                              : TrFill(FEN_TR("Companion",
                                              "%1 is an occasion: the names, --card and --gift "
                                              "are for birthdays"),
                                       {Shown(*entry)}),
                          EditUsage);
    }
    // From here edit takes the same steps as Add: write, check, normalise, next occurrence, save
    // and commit.
    WriteGiven(given, *entry);
    if (const int refused = CheckGiven(store, *entry, err, EditUsage); refused != ExitOk)
        return refused;
    entry->Normalise();
    UpdateNextOccurrence(*entry);
    if (!EndChange(write, store.SaveEntry(entry), err)) return ExitFailed;
    out << TrFill(FEN_TR("Companion", "Changed %1."), {Shown(*entry)}) << '\n';
    return ExitOk;
}

int RunDelete(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    constexpr CommandOption Options[] = {{"--yes", false}};
    CommandLine line;
    if (!line.Parse(args, Options)) return UsageError(err, line.Error(), DeleteUsage);
    if (line.Operands().size() != 1)
        return UsageError(err, Tr(FEN_TR("Companion", "give one KEY-OR-NAME")), DeleteUsage);
    const bool ask = !line.Has("--yes");
    // Without --yes the question needs a terminal on standard input; otherwise the command is
    // refused before the store is read.
    if (ask && isatty(STDIN_FILENO) == 0) {
        return UsageError(err,
                          Tr(FEN_TR("Companion",
                                    "delete asks before it removes an entry, and "
                                    "standard input is no terminal to ask on; give --yes")),
                          DeleteUsage);
    }
    if (!SettingsStoreReadable(err)) return ExitFailed;
    // Stays ExitFailed unless FindEntry sets it to ExitUsage for a name that matches several
    // entries.
    int code = ExitFailed;
    std::u16string key;
    std::u16string askedName;
    if (ask) {
        // Asked before the store is held for writing: the window may save while the user
        // thinks. The entry is found again by its key inside the change.
        EntryStore store;
        // This read happens outside any transaction and serves only the question; its store goes
        // out of scope after the answer.
        if (!store.LoadAll()) {
            err << ErrorPrefix
                << TrFill(
                       FEN_TR("Companion", "%1 could not be read completely; nothing was deleted"),
                       {platform::SettingsStorePath()})
                << '\n';
            return ExitFailed;
        }
        const ReminderEntry* entry = FindEntry(store, line.Operands()[0], err, code);
        if (!entry) return code;
        // The question's pattern comes from the "Message" context and is filled with the entry's
        // name; it goes to standard error, and [y/N] shows that anything else means no.
        const DeleteQuestionParts question = DeleteQuestionOf(*entry);
        err << Utf8(platform::FillIn(platform::Translate("Message", question.Pattern),
                                     {question.Name.View()}))
            << " [y/N] ";
        // The flush puts the question on the terminal before getline waits for the answer.
        err.flush();
        std::string answer;
        std::getline(std::cin, answer);
        // Only "y", "Y", "yes" and "Yes" exactly confirm; an empty line, end of input or "YES"
        // leaves the entry and exits with ExitFailed.
        if (answer != "y" && answer != "Y" && answer != "yes" && answer != "Yes") {
            err << Tr(FEN_TR("Companion", "Nothing was deleted.")) << '\n';
            return ExitFailed;
        }
        // The key and the asked name are kept for finding the entry again and checking it inside
        // the change.
        key = entry->EntryKey.View();
        askedName = entry->SortName().View();
    }
    EntryStore store;
    platform::SettingsTransaction write(platform::SettingsCurrentUser, ApplicationKey);
    if (!BeginChange(write, store, err)) return ExitFailed;
    // After a question the key is looked up; with --yes the operand is looked up directly inside
    // the transaction, as a key or a name.
    const std::string target = key.empty() ? line.Operands()[0] : Utf8(key);
    const ReminderEntry* entry = FindEntry(store, target, err, code);
    if (!entry) return code;
    // The window may have deleted the entry and given its key to a new one meanwhile.
    if (ask && entry->SortName().View() != askedName) {
        err << ErrorPrefix
            << TrFill(FEN_TR("Companion",
                             "%1 changed while the question was open; nothing was deleted"),
                      {Utf8(key)})
            << '\n';
        return ExitFailed;
    }
    // The text is taken before DeleteEntry, as the entry is not used after it is deleted.
    const std::string shown = Shown(*entry);
    if (!EndChange(write, store.DeleteEntry(entry), err)) return ExitFailed;
    out << TrFill(FEN_TR("Companion", "Deleted %1."), {shown}) << '\n';
    return ExitOk;
}

}  // namespace fen
