#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "sync/dav_client.h"
#include "sync/published_state.h"

namespace fen::sync {

// One entry's event as it is to be published: its own calendar text (RFC 5545).
struct PublishItem {
    std::string Uid;
    std::string Title;  // the entry's name, for messages
    std::string Text;
};

struct PublishResult {
    // What the server really took in this run.
    int32_t Created = 0;
    int32_t Updated = 0;
    int32_t Deleted = 0;
    int32_t Unchanged = 0;
    // Changes that were not made, one sentence each: an event changed on the server by someone
    // else since it was published, a name taken by an event this program did not publish, an
    // event the server refused.
    std::vector<std::string> LeftAlone;
    // Events unchanged here that someone changed on the server: nothing to send, told so.
    std::vector<std::string> ChangedThere;
    // Events left as someone else changed or made them, which Publish with force replaces.
    int32_t Conflicts = 0;
    // The address named a calendar the server let us read.
    bool CalendarFound = false;
    // Set when the run stopped early: the sentence names the server and what failed. What was
    // done before is in the counts and in the published state.
    std::string Failure;
    // The kind of the failure when the calendar itself could not be read (a refused password,
    // a wrong address), else None.
    DavFailure CalendarFailure = DavFailure::None;
    // The calendar could not be read because no known authority issued the certificate.
    bool UnknownAuthority = false;
};

// Brings one calendar collection on a CalDAV server in step with the entries: each event is a
// resource of its own named after its UID; new ones are sent with If-None-Match: *, changes
// and deletions with If-Match and the ETag they were published with, so that nothing another
// client changed is overwritten or deleted. Only events in the published state (this program
// created them) are ever changed or deleted, and, when the user forces it, events named after
// an entry's UID.
class CalendarPublisher {
public:
    // calendarUrl: the collection's address; client talks to its server.
    CalendarPublisher(DavClient& client, std::string calendarUrl);

    // Called after each request that changed the calendar: done of total.
    using Progress = std::function<void(int32_t done, int32_t total)>;

    // Publishes items and keeps state up to date as it goes: saved every so many changes and at
    // the end, also after a failure, so that a later run goes on from where this one stopped.
    // force: an entry's event that someone else changed on the server, or that holds the
    // entry's name without having been published from here, is replaced with the entry's own,
    // and deleted when the entry was; other events of the calendar are still never touched.
    PublishResult Publish(std::span<const PublishItem> items, PublishedState& state,
                          const Progress& progress = {}, bool force = false);

private:
    DavClient& Client;
    std::string CalendarUrl;
};

}  // namespace fen::sync
