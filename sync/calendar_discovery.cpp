/*
 * Finds or makes the calendar to publish to. FindCalendar first asks the base address about
 * itself; it takes that address when it is a calendar and no name is asked for, or when the
 * calendar has that name. Otherwise it finds the calendar home through calendar-home-set, falling
 * back to /.well-known/caldav and then the current user principal. It then lists the home's
 * members and matches them by NameOf. When no member matches, it makes the calendar under a path
 * built by PathPart.
 */
#include "sync/calendar_discovery.h"

#include <QCryptographicHash>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <vector>

#include "sync/multistatus.h"

namespace fen::sync {
namespace {

constexpr std::string_view AppleNamespace = "http://apple.com/ns/ical/";

// One body serves every PROPFIND here, so any answer may carry the type, name, principal and home
// at once.
const std::string PropfindBody =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<d:propfind xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:prop>"
    "<d:resourcetype/><d:displayname/><d:current-user-principal/><c:calendar-home-set/>"
    "</d:prop></d:propfind>";

// Only collections whose resourcetype has a CalDAV calendar child count; address books and plain
// folders are skipped.
bool IsCalendar(const DavItem& item) {
    const DavProperty* type = item.Find(DavNamespace, "resourcetype");
    return type && type->HasChild(CalDavNamespace, "calendar");
}

std::string CollectionUrl(const DavClient& client, const std::string& href) {
    std::string url = client.Resolve(href);
    // The trailing slash lets later code append a child, as in homeUrl + part + "/".
    if (!url.ends_with('/')) url += '/';
    return url;
}

// displayname, else the last part of the path.
std::string NameOf(const DavClient& client, const DavItem& item) {
    // A displayname of only whitespace counts as none.
    const std::string shown =
        QString::fromStdString(item.Text(DavNamespace, "displayname")).trimmed().toStdString();
    if (!shown.empty()) return shown;
    // For example, a href ending in "/Work%20Dates/" gives "Work Dates": the path is decoded and
    // empty parts are skipped.
    const QStringList parts = QUrl(QString::fromStdString(client.Resolve(item.Href)))
                                  .path(QUrl::FullyDecoded)
                                  .split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return parts.isEmpty() ? std::string() : parts.last().toStdString();
}

// The first item carrying the property with at least one href wins; the empty string means none
// was found.
std::string FirstHref(const Multistatus& answer, std::string_view ns, std::string_view name) {
    for (const DavItem& item : answer.Items) {
        const DavProperty* property = item.Find(ns, name);
        if (property && !property->Hrefs.empty()) return property->Hrefs.front();
    }
    return {};
}

// The path part a new calendar gets: the name in lower-case letters, digits and "-", or a
// hash of it when nothing of it is left.
std::string PathPart(std::string_view name) {
    std::string part;
    // For example, "My Birthdays!" gives "my-birthdays". Each run of other characters becomes one
    // "-", and none is added at the start. Non-ASCII bytes count as other characters.
    for (const char c : name) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) part += c;
        else if (c >= 'A' && c <= 'Z') part += static_cast<char>(c - 'A' + 'a');
        else if (!part.empty() && part.back() != '-') part += '-';
    }
    while (!part.empty() && part.back() == '-')
        part.pop_back();
    if (!part.empty()) return part;
    // A name with no ASCII letter or digit gets the first 16 hex digits of its SHA-256 instead.
    return QCryptographicHash::hash(QByteArray(name.data(), static_cast<qsizetype>(name.size())),
                                    QCryptographicHash::Sha256)
        .toHex()
        .left(16)
        .toStdString();
}

std::string MakeCalendarBody(std::string_view name) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<c:mkcalendar xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\" "
           "xmlns:a=\"" +
           std::string(AppleNamespace) +
           "\"><d:set><d:prop><d:displayname>" + XmlEscape(name) +
           "</d:displayname><a:calendar-color>" + std::string(DefaultCalendarColour) +
           "</a:calendar-color><c:supported-calendar-component-set><c:comp name=\"VEVENT\"/>"
           "</c:supported-calendar-component-set></d:prop></d:set></c:mkcalendar>";
}

// Keeps the NotFound kind for callers but replaces the default message with the given sentence.
DavError Refusal(const DavClient& client, const std::string& sentence) {
    DavError error = MakeDavError(DavFailure::NotFound, client.ServerName());
    error.Message = sentence;
    return error;
}

}  // namespace

DavError FindCalendar(DavClient& client, std::string_view name, FoundCalendar& found) {
    // Reset first, so every failure leaves found empty.
    found = {};
    const std::string wanted(name.empty() ? DefaultCalendarName : name);
    Multistatus start;
    const DavError startError = QueryMultistatus(client, "PROPFIND", client.Base(), "0",
                                                 PropfindBody, start);
    // A base that is missing, forbidden or failing on the server does not end the search;
    // discovery goes on through /.well-known. Any other failure is returned at once.
    if (!startError.Failed()) {
        for (const DavItem& item : start.Items) {
            if (!IsCalendar(item)) continue;
            // The address as the user gave it: the record of what was published is kept by it.
            if (name.empty() || NameOf(client, item) == wanted) {
                // The base is used rather than item.Href, so later runs key their records to the
                // address the user gave.
                found = {CollectionUrl(client, client.Base()), NameOf(client, item), false};
                return {};
            }
        }
    } else if (startError.Kind != DavFailure::NotFound &&
               startError.Kind != DavFailure::Forbidden &&
               startError.Kind != DavFailure::ServerError) {
        return startError;
    }
    // When the first query failed, start is empty and both hrefs are empty too.
    std::string home = FirstHref(start, CalDavNamespace, "calendar-home-set");
    std::string principal = FirstHref(start, DavNamespace, "current-user-principal");
    if (home.empty() && principal.empty()) {
        Multistatus known;
        const DavError error =
            QueryMultistatus(client, "PROPFIND", "/.well-known/caldav", "0", PropfindBody, known);
        // When both queries fail, the error for the user's own address is the one reported.
        if (error.Failed()) return startError.Failed() ? startError : error;
        home = FirstHref(known, CalDavNamespace, "calendar-home-set");
        principal = FirstHref(known, DavNamespace, "current-user-principal");
    }
    // The principal is asked only when no home is known yet.
    if (home.empty() && !principal.empty()) {
        Multistatus answer;
        if (DavError error = QueryMultistatus(client, "PROPFIND", principal, "0", PropfindBody,
                                              answer);
            error.Failed())
            return error;
        home = FirstHref(answer, CalDavNamespace, "calendar-home-set");
    }
    if (home.empty()) {
        return Refusal(client, "The server " + client.ServerName() + " shows no calendars for "
                               "this user at " + client.Base() +
                               ": give the address of a calendar.");
    }
    const std::string homeUrl = CollectionUrl(client, home);
    Multistatus members;
    if (DavError error = QueryMultistatus(client, "PROPFIND", homeUrl, "1", PropfindBody, members);
        error.Failed())
        return error;
    for (const DavItem& item : members.Items) {
        // The name must match exactly; with no name asked for, wanted is DefaultCalendarName.
        if (IsCalendar(item) && NameOf(client, item) == wanted) {
            found = {CollectionUrl(client, item.Href), wanted, false};
            return {};
        }
    }
    // For example, "Birthdays" is made at homeUrl + "birthdays/".
    const std::string url = homeUrl + PathPart(wanted) + "/";
    DavResponse response;
    if (DavError error = client.Send({"MKCALENDAR",
                                      url,
                                      {{"Content-Type", "application/xml; charset=utf-8"}},
                                      MakeCalendarBody(wanted)},
                                     response);
        error.Failed()) {
        // The error keeps its kind; only the message gains the calendar's name and address.
        error.Message = "The calendar \"" + wanted + "\" could not be made at " + url + ": " +
                        error.Message;
        return error;
    }
    // Created tells the caller that this call made the calendar.
    found = {url, wanted, true};
    return {};
}

}  // namespace fen::sync
