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
// server gave it, and the fingerprint of the text that was sent.
struct PublishedEvent {
    std::string Href;
    std::string ETag;
    std::string Fingerprint;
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
// has published the new entries before anything else.
PublishPlan PlanPublish(std::span<const WantedEvent> wanted, const PublishedEvents& published,
                        const ServerListing& listing);

// The name of an event's resource inside the calendar: the UID itself when it is made of
// letters, digits, "-", "_" and "." only (as the store's UUIDs are), else a hash of it, so
// that no UID can reach outside the calendar or need escaping; always ending in ".ics".
std::string ResourceName(std::string_view uid);

// A fingerprint of an event's iCalendar text that stays the same when only its DTSTAMP, the
// folding of its lines or the order of its properties and alarms changes, as servers that
// rewrite what they store do (Radicale does); any other change gives another fingerprint.
std::string EventFingerprint(std::string_view ics);

}  // namespace fen::sync
