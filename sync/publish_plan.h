#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Which requests bring a calendar on a server in step with the store, worked out from what the
// store holds, what was published before and what the server lists. Only events this program
// published (those in the published state) are ever changed or deleted.
namespace fen::sync {

// An event as it was last published: its resource's name inside the calendar, the ETag the
// server gave it, the fingerprint of the text that was sent, and its entry's name, so that a
// message about it names the entry even once the entry is deleted (may be empty).
struct PublishedEvent {
    std::string Href;
    std::string ETag;
    std::string Fingerprint;
    std::string Title;
};

// An event the store wants on the server: one per entry.
struct WantedEvent {
    std::string Uid;
    std::string Fingerprint;
};

enum class PublishAction { Create, Update, Delete };

struct PublishStep {
    PublishAction Action = PublishAction::Create;
    std::string Uid;
    std::string Href;
    // The ETag the server must still have for an update or a delete; a create asks for no
    // resource at all (If-None-Match: *).
    std::string IfMatch;
};

struct PublishPlan {
    std::vector<PublishStep> Steps;
    // Published before, deleted here and already gone from the server: dropped from the
    // published state without a request.
    std::vector<std::string> Forget;
    // Unchanged here but changed on the server by someone else: left as they are there.
    std::vector<std::string> ChangedThere;
    int32_t Unchanged = 0;
};

// Keyed by UID.
using PublishedEvents = std::map<std::string, PublishedEvent>;
// The calendar's resources as the server lists them: name inside the calendar → ETag.
using ServerListing = std::map<std::string, std::string>;

// Creates go first in the order of wanted, then updates, then deletes, so that a run cut short
// has published the new entries before anything else. force: events unchanged here that
// someone changed on the server are sent again (with the ETag the server lists) rather than
// kept as they are there.
PublishPlan PlanPublish(std::span<const WantedEvent> wanted, const PublishedEvents& published,
                        const ServerListing& listing, bool force = false);

// The name of an event's resource inside the calendar: the UID itself when it is made of
// letters, digits, "-", "_" and "." only (as the store's UUIDs are), else a hash of it, so
// that no UID can reach outside the calendar or need escaping; always ending in ".ics".
std::string ResourceName(std::string_view uid);

// A fingerprint of what an event says, read with libical: it stays the same when a server
// rewrites the text it stores (Radicale, Xandikos): the folding of lines, the order of
// properties, parameters, alarms and a rule's parts, DTSTAMP, LAST-MODIFIED, CREATED and
// PRODID; any other change gives another fingerprint. Starts with FingerprintPrefix.
inline constexpr std::string_view FingerprintPrefix = "ical:";
inline constexpr std::string_view UnreadFingerprintPrefix = "unread:";
std::string EventFingerprint(std::string_view ics);

// The fingerprint over the text's lines alone, which records of what was published may hold
// (without a prefix): the same when only DTSTAMP, folding or the order of lines changes.
std::string TextFingerprint(std::string_view ics);

// True when ics has the fingerprint kept in a record, whichever of the two it is.
bool SameAsFingerprint(std::string_view fingerprint, std::string_view ics);

}  // namespace fen::sync
