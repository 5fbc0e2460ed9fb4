/*
 * Carries out "publish". It takes the calendar address from the operand or from the one
 * remembered, resolves the login, and turns every store entry into its own iCalendar event. When
 * an address or --calendar is given it finds or makes the calendar, then loads what was published
 * before to that calendar from this store, and hands events and state to CalendarPublisher.
 * Afterwards it keeps the accepted login, remembers a calendar it looked up, prints the counts,
 * and reports changes made on the server and failures. It exits with 0 only when nothing failed
 * and no change was left alone.
 */
#include "cli/publish_command.h"

#include <unistd.h>

#include <ctime>
#include <ostream>

#include "cli/calendar_source.h"
#include "cli/command_line.h"
#include "cli/companion_text.h"
#include "cli/exit_codes.h"
#include "cli/server_options.h"
#include "cli/terminal_message_buffer.h"
#include "data/ics_export.h"
#include "formats/ics_writer.h"
#include "platform/settings/settings_store.h"
#include "sync/calendar_discovery.h"
#include "sync/calendar_publisher.h"
#include "sync/published_state.h"

namespace fen {
namespace {


constexpr std::string_view Usage =
    "publish [URL] [--calendar NAME] [--force] [--user NAME] [--password-stdin] "
    "[--ca-file FILE]";

// Adds the command's own two options to the shared server options. --force is a flag, while
// --calendar is marked true, as in its usage "--calendar NAME".
std::vector<CommandOption> PublishOptions() {
    std::vector<CommandOption> options(std::begin(ServerOptions), std::end(ServerOptions));
    options.push_back({"--force", false});
    options.push_back({"--calendar", true});
    return options;
}

// Fills the four counts into one translated sentence, for example "2 new, 1 changed, 0 deleted, 40
// unchanged".
std::string Counts(const sync::PublishResult& result) {
    return TrFill(FEN_TR("Companion", "%1 new, %2 changed, %3 deleted, %4 unchanged"),
                  {std::to_string(result.Created), std::to_string(result.Updated),
                   std::to_string(result.Deleted), std::to_string(result.Unchanged)});
}

}  // namespace

int RunPublish(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CommandLine line;
    const std::vector<CommandOption> options = PublishOptions();
    if (!line.Parse(args, options)) return UsageError(err, line.Error(), Usage);
    const bool force = line.Has("--force");
    const std::vector<std::string>& operands = line.Operands();
    // At most one operand is allowed. Without one, the calendar remembered from an earlier lookup
    // is used, and when there is none, that is a usage error.
    if (operands.size() > 1) return UsageError(err, Tr(UnexpectedArguments), Usage);
    const bool named = !operands.empty();
    const std::string address = named ? operands[0] : sync::RememberedCalendar();
    if (address.empty()) {
        return UsageError(
            err,
            Tr(FEN_TR("Companion",
                      "no calendar yet: give the address of a calendar on a CalDAV server")),
            Usage);
    }
    if (!sync::IsServerAddress(address)) {
        err << ErrorPrefix
            << TrFill(FEN_TR("Companion",
                             "\"%1\" is not a calendar's address: it must start with https:// or "
                             "http://"),
                      {address})
            << '\n';
        return ExitFailed;
    }
    ServerAccess access;
    std::string problem;
    if (!ResolveServerAccess(address, line, access, problem)) {
        err << ErrorPrefix << problem << '\n';
        return ExitFailed;
    }
    CalendarSource source;
    if (!LoadCalendarSource(source, err)) return ExitFailed;
    std::vector<sync::PublishItem> items;
    // One time(nullptr) reading stamps every event of the run alike.
    for (IcsEntryCalendar& calendar : ExportIcsEach(source.Entries, source.Uids, source.Settings(),
                                                    formats::IcsUtcStamp(std::time(nullptr)))) {
        items.push_back(
            {std::move(calendar.Uid), std::move(calendar.Summary), std::move(calendar.Text)});
    }

    // Kept per calendar and per store: two stores publishing to one calendar never take each
    // other's events for their own.
    // A collection's address ends in "/"; without it the names of its events would be taken
    // relative to the folder above.
    std::string calendar = access.Address.Address;
    if (!calendar.ends_with('/')) calendar += '/';
    // A named address may be the server's or the user's rather than a calendar's: the calendar
    // is found there, or made. The remembered one is the calendar found before.
    const bool find = named || line.Has("--calendar");
    if (find) {
        sync::DavClient finder(calendar, access.Options);
        sync::FoundCalendar found;
        const sync::DavError error = sync::FindCalendar(finder, line.Value("--calendar"), found);
        if (error.Failed()) {
            err << ErrorPrefix << error.Message
                << ServerFailureHint(error.Kind, error.UnknownAuthority, access) << '\n';
            return ExitFailed;
        }
        if (found.Created)
            out << TrFill(FEN_TR("Companion", "Made the calendar \"%1\" at %2."),
                          {found.Name, found.Url})
                << '\n';
        // From here on the found calendar's own address is used, so the published state and the
        // events are keyed by the real calendar and not by the server or user address typed.
        calendar = found.Url;
    }
    sync::PublishedState state;
    if (!state.Load(sync::PublishedState::PathFor(calendar, platform::SettingsStorePath()),
                    calendar, problem)) {
        err << ErrorPrefix << problem << '\n';
        return ExitFailed;
    }

    // A settings file that is not there at all (moved, lost, another FENNIMORE_SETTINGS) reads
    // as an empty store: publishing it would delete every event published before, which may
    // be the last copy of the reminders.
    std::string detail;
    // Applies only when something was published before. With no earlier events, a missing settings
    // file cannot delete anything and publishing goes on.
    if (!state.Events.empty() &&
        platform::CheckSettingsStore(detail) == platform::SettingsStatus::NotFound) {
        err << ErrorPrefix
            << TrCount(FEN_TR_N("Companion",
                                "there is no settings file at %1; the %n events "
                                "published from it to %2 were left as they are."),
                       u"there is no settings file at %1; the %n events published from it to %2 "
                       u"were left as they are.",
                       static_cast<int64_t>(state.Events.size()),
                       {platform::SettingsStorePath(), calendar})
            << '\n';
        return ExitFailed;
    }

    // The progress line is drawn only when standard error is a terminal, so redirected logs get no
    // partial lines.
    const bool terminal = isatty(STDERR_FILENO) != 0;
    sync::DavClient client(calendar, access.Options);
    sync::CalendarPublisher publisher(client, calendar);
    bool lineOpen = false;
    const sync::PublishResult result =
        publisher.Publish(items, state, [&err, &lineOpen, terminal](int32_t done, int32_t total) {
            if (!terminal) return;
            lineOpen = done < total;
            WriteProgressLine(err,
                              TrFill(FEN_TR("Companion", "Publishing: %1 of %2"),
                                     {std::to_string(done), std::to_string(total)}),
                              !lineOpen);
        },
        force);
    // A run that stopped half-way leaves the progress line open.
    if (lineOpen) err << '\n';

    // The login is kept, and the calendar remembered, only once the calendar was found.
    // Remembering happens only for a calendar looked up this run, so runs with the remembered
    // address do not rewrite it.
    if (result.CalendarFound) {
        for (const std::string& warning : KeepAcceptedAccess(access))
            err << ErrorPrefix << warning << '\n';
        if (find &&
            !sync::RememberCalendar(sync::AddressWithUser(calendar, access.Options.User), problem))
            err << ErrorPrefix << problem << '\n';
        out << TrFill(FEN_TR("Companion", "Published to %1: %2."), {calendar, Counts(result)})
            << '\n';
        out.flush();
    }
    // These notes are printed even when the run failed part-way, so the entries already reported
    // as changed on the server are named either way.
    for (const std::string& note : result.ChangedThere)
        err << ErrorPrefix << note << '\n';
    for (const std::string& left : result.LeftAlone)
        err << ErrorPrefix << left << '\n';
    if (result.Conflicts > 0) {
        err << ErrorPrefix
            << Tr(FEN_TR("Companion",
                         "publish --force replaces the events changed on the server "
                         "with the entries' own, and deletes those of deleted entries."))
            << '\n';
    }
    if (!result.Failure.empty()) {
        err << ErrorPrefix << result.Failure
            << ServerFailureHint(result.CalendarFailure, result.UnknownAuthority, access) << '\n';
        return ExitFailed;
    }
    // A change left alone fails the run even when every request succeeded, so a timer sees it. The
    // help text says a later run goes on from there.
    return result.LeftAlone.empty() ? ExitOk : ExitFailed;
}

}  // namespace fen
