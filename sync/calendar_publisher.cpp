#include "sync/calendar_publisher.h"

#include <QUrl>
#include <map>
#include <utility>

#include "sync/multistatus.h"
#include "sync/publish_plan.h"

namespace fen::sync {
namespace {

// How many changes may go unrecorded before the published state is saved: a run cut short
// between two saves finds those events on the server next time and recognises them as its own
// by their content.
constexpr int32_t SaveEvery = 50;

constexpr const char* ListingRequest =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<d:propfind xmlns:d=\"DAV:\"><d:prop><d:resourcetype/><d:getetag/></d:prop></d:propfind>\n";

std::string Quoted(const std::string& title) {
    return "\u201C" + title + "\u201D";
}

std::string DecodedPath(const std::string& url) {
    return QUrl(QString::fromStdString(url)).path(QUrl::FullyDecoded).toStdString();
}

// A refusal of this one event (its content, its name), after which the others may still go:
// CalDAV's preconditions (RFC 4791 5.3.2.1) come as 403 or 409 with an XML body naming them.
bool RefusesOnlyThisEvent(const DavResponse& response) {
    const int status = response.Status;
    if (status == 400 || status == 409 || status == 413 || status == 415 || status == 422)
        return true;
    return status == 403 && response.Body.find(CalDavNamespace) != std::string::npos;
}

class Run {
public:
    Run(DavClient& client, std::string calendarUrl, PublishedState& state, PublishResult& result,
        bool force)
        : Client(client),
          CalendarUrl(std::move(calendarUrl)),
          State(state),
          Result(result),
          Force(force) {}

    // The calendar's members: name inside the calendar → ETag. Fails when the address is not
    // a calendar collection.
    bool List(ServerListing& listing) {
        DavResponse response;
        const DavError error =
            Client.Send({"PROPFIND",
                         CalendarUrl,
                         {{"Depth", "1"}, {"Content-Type", "application/xml; charset=utf-8"}},
                         ListingRequest},
                        response);
        if (error.Failed()) {
            Result.CalendarFailure = error.Kind;
            Result.UnknownAuthority = error.UnknownAuthority;
            return Fail("Could not read the calendar: " + error.Message);
        }
        std::string problem;
        const std::optional<Multistatus> answer = ParseMultistatus(response.Body, problem);
        if (!answer) {
            return Fail("Could not read the calendar: " +
                        MakeDavError(DavFailure::BadXml, Client.ServerName(), 0, problem).Message);
        }
        std::string folder = DecodedPath(CalendarUrl);
        if (!folder.ends_with('/')) folder += '/';
        bool isCalendar = false;
        std::vector<std::string> calendarsBelow;
        for (const DavItem& item : answer->Items) {
            const std::string path = DecodedPath(Client.Resolve(item.Href));
            const DavProperty* type = item.Find(DavNamespace, "resourcetype");
            const bool calendar = type && type->HasChild(CalDavNamespace, "calendar");
            if (path == folder || path + '/' == folder) {
                isCalendar = calendar;
                continue;
            }
            if (item.Status >= 300 || !path.starts_with(folder)) continue;
            if (calendar) calendarsBelow.push_back(Client.Resolve(item.Href));
            const std::string name = path.substr(folder.size());
            if (name.empty() || name.find('/') != std::string::npos) continue;
            listing[name] = item.Text(DavNamespace, "getetag");
        }
        if (!isCalendar) {
            // The address of a user's calendars rather than of one of them: name them.
            std::string found;
            for (const std::string& address : calendarsBelow)
                found += (found.empty() ? " Calendars there: " : ", ") + address;
            return Fail("Could not publish: " + CalendarUrl + " on the server " +
                        Client.ServerName() + " is not a calendar." + found);
        }
        return true;
    }

    bool Create(const PublishStep& step, const PublishItem& item) {
        return Put(step, item, {"If-None-Match", "*"});
    }

    bool Update(const PublishStep& step, const PublishItem& item) {
        // Published before without an ETag: found out from the server, checked by content.
        if (step.IfMatch.empty()) return Recheck(step, &item);
        return Put(step, item, {"If-Match", step.IfMatch});
    }

    bool Delete(const PublishStep& step) {
        if (step.IfMatch.empty()) return Recheck(step, nullptr);
        return Remove(step, step.IfMatch);
    }

    // Saves the published state when enough changes are unrecorded, or when final.
    bool Save(bool final) {
        if (Unsaved == 0 || (!final && Unsaved < SaveEvery)) return true;
        std::string error;
        if (!State.Save(error)) {
            return Fail(error +
                        " Events published now are recognised by their content next "
                        "time.");
        }
        Unsaved = 0;
        return true;
    }

    void Forget(const std::string& uid) {
        State.Events.erase(uid);
        ++Unsaved;
    }

    // A record whose fingerprint is of the older kind (over the text's lines) takes this run's
    // fingerprint when the entry's event is the same, so that it is not sent again for that.
    void Refingerprint(const PublishItem& item) {
        const auto known = State.Events.find(item.Uid);
        if (known == State.Events.end()) return;
        PublishedEvent& event = known->second;
        const std::string now = EventFingerprint(item.Text);
        const bool renamed = event.Title != item.Title;
        if (event.Fingerprint.starts_with(FingerprintPrefix) && !renamed) return;
        if (!event.Fingerprint.starts_with(FingerprintPrefix) &&
            SameAsFingerprint(event.Fingerprint, item.Text))
            event.Fingerprint = now;
        event.Title = item.Title;
        ++Unsaved;
    }

private:
    // A member's address: resolved against the calendar, whatever base the client has.
    std::string Url(const std::string& href) const {
        return Client.Resolve(QUrl(QString::fromStdString(CalendarUrl))
                                  .resolved(QUrl(QString::fromStdString(href)))
                                  .toString(QUrl::FullyEncoded)
                                  .toStdString());
    }

    bool Fail(std::string sentence) {
        if (Result.Failure.empty()) Result.Failure = std::move(sentence);
        return false;
    }

    void Record(const PublishStep& step, const std::string& etag, const std::string& fingerprint,
                const std::string& title) {
        State.Events[step.Uid] = {step.Href, etag, fingerprint, title};
        ++Unsaved;
    }

    // The entry's name for messages: the one being published, else the one it was published
    // under, else the event's name inside the calendar.
    std::string TitleOf(const PublishStep& step, const PublishItem* item) const {
        if (item) return Quoted(item->Title);
        const auto known = State.Events.find(step.Uid);
        if (known != State.Events.end() && !known->second.Title.empty())
            return Quoted(known->second.Title);
        return "The event " + step.Href;
    }

    bool Put(const PublishStep& step, const PublishItem& item, DavHeader condition,
             bool retried = false) {
        DavResponse response;
        const DavError error =
            Client.Send({"PUT",
                         Url(step.Href),
                         {std::move(condition), {"Content-Type", "text/calendar; charset=utf-8"}},
                         item.Text},
                        response);
        const std::string fingerprint = EventFingerprint(item.Text);
        if (!error.Failed()) {
            const bool existed = State.Events.contains(step.Uid) &&
                                 (step.Action == PublishAction::Update || retried);
            Record(step, response.Header("ETag"), fingerprint, item.Title);
            ++(existed ? Result.Updated : Result.Created);
            return true;
        }
        // Gone from the server since the listing: published anew.
        if (response.Status == 404 && step.Action == PublishAction::Update && !retried)
            return Put(step, item, {"If-None-Match", "*"}, true);
        if (response.Status == 412 && !retried) return Recheck(step, &item);
        if (response.Status == 412) {
            Result.LeftAlone.push_back(Quoted(item.Title) +
                                       " was changed on the server while it was being published; "
                                       "it was not overwritten.");
            return true;
        }
        if (RefusesOnlyThisEvent(response)) {
            Result.LeftAlone.push_back(Quoted(item.Title) + " was refused: " + error.Message);
            return true;
        }
        return Fail("Could not publish " + Quoted(item.Title) + ": " + error.Message);
    }

    bool Remove(const PublishStep& step, const std::string& etag, bool retried = false) {
        DavResponse response;
        const DavError error =
            Client.Send({"DELETE", Url(step.Href), {{"If-Match", etag}}, {}}, response);
        if (!error.Failed() || response.Status == 404) {
            if (!error.Failed()) ++Result.Deleted;
            Forget(step.Uid);
            return true;
        }
        if (response.Status == 412 && !retried) return Recheck(step, nullptr);
        if (response.Status == 412) {
            Result.LeftAlone.push_back(TitleOf(step, nullptr) +
                                       " was changed on the server while it was being deleted; "
                                       "it was not deleted although its entry was.");
            return true;
        }
        return Fail("Could not delete the event of the deleted entry " + TitleOf(step, nullptr) +
                    ": " + error.Message);
    }

    // The server refused a condition (or none was known): what it holds now decides. The event
    // as this program wants it is taken as published; the event as this program last published
    // it is sent again with its present ETag; anything else is someone else's and is left alone.
    bool Recheck(const PublishStep& step, const PublishItem* item) {
        DavResponse response;
        const DavError error = Client.Send({"GET", Url(step.Href), {}, {}}, response);
        const auto before = State.Events.find(step.Uid);
        const bool ours = before != State.Events.end();
        if (response.Status == 404) {
            if (!item) {
                Forget(step.Uid);
                return true;
            }
            return Put(step, *item, {"If-None-Match", "*"}, true);
        }
        if (error.Failed())
            return Fail("Could not read back the event of " + TitleOf(step, item) + ": " +
                        error.Message);
        const std::string etag = response.Header("ETag");
        const std::string there = EventFingerprint(response.Body);
        if (item && there == EventFingerprint(item->Text) && !etag.empty()) {
            Record(step, etag, there, item->Title);
            ++Result.Unchanged;
            return true;
        }
        // As this program last published it, or replaced on the user's word.
        const bool asPublished = ours && SameAsFingerprint(before->second.Fingerprint, response.Body);
        if ((asPublished || Force) && !etag.empty()) {
            if (item) return Put(step, *item, {"If-Match", etag}, true);
            return Remove(step, etag, true);
        }
        const std::string title = TitleOf(step, item);
        ++Result.Conflicts;
        if (!ours) {
            Result.LeftAlone.push_back(title +
                                       ": the calendar holds another event under the name " +
                                       step.Href + " that was not published from here.");
        } else if (item) {
            Result.LeftAlone.push_back(title +
                                       " was changed on the server by someone else; it "
                                       "was not overwritten.");
        } else {
            Result.LeftAlone.push_back(title +
                                       " was changed on the server by someone else; it "
                                       "was not deleted although its entry was.");
        }
        return true;
    }

    DavClient& Client;
    std::string CalendarUrl;
    PublishedState& State;
    PublishResult& Result;
    bool Force = false;
    int32_t Unsaved = 0;
};

}  // namespace

CalendarPublisher::CalendarPublisher(DavClient& client, std::string calendarUrl)
    : Client(client), CalendarUrl(std::move(calendarUrl)) {
    if (!CalendarUrl.ends_with('/')) CalendarUrl += '/';
}

PublishResult CalendarPublisher::Publish(std::span<const PublishItem> items, PublishedState& state,
                                         const Progress& progress, bool force) {
    PublishResult result;
    Run run(Client, CalendarUrl, state, result, force);
    ServerListing listing;
    if (!run.List(listing)) return result;
    result.CalendarFound = true;

    std::vector<WantedEvent> wanted;
    std::map<std::string, const PublishItem*> byUid;
    for (const PublishItem& item : items) {
        run.Refingerprint(item);
        wanted.push_back({item.Uid, EventFingerprint(item.Text)});
        byUid[item.Uid] = &item;
    }
    const PublishPlan plan = PlanPublish(wanted, state.Events, listing, force);
    result.Unchanged = plan.Unchanged;
    for (const std::string& uid : plan.ChangedThere) {
        ++result.Conflicts;
        result.ChangedThere.push_back(
            Quoted(byUid.at(uid)->Title) +
            " was changed on the server by someone else; it was kept so.");
    }
    for (const std::string& uid : plan.Forget)
        run.Forget(uid);

    const auto total = static_cast<int32_t>(plan.Steps.size());
    for (int32_t done = 0; done < total; ++done) {
        const PublishStep& step = plan.Steps[static_cast<size_t>(done)];
        bool going = false;
        switch (step.Action) {
            case PublishAction::Create:
                going = run.Create(step, *byUid.at(step.Uid));
                break;
            case PublishAction::Update:
                going = run.Update(step, *byUid.at(step.Uid));
                break;
            case PublishAction::Delete:
                going = run.Delete(step);
                break;
        }
        if (!going || !run.Save(false)) break;
        if (progress) progress(done + 1, total);
    }
    // Also after a failure: what the server took is recorded.
    run.Save(true);
    return result;
}

}  // namespace fen::sync
