#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sync/dav_client.h"

namespace fen::sync {

// XML namespaces of the properties we read.
inline constexpr std::string_view DavNamespace = "DAV:";
inline constexpr std::string_view CardDavNamespace = "urn:ietf:params:xml:ns:carddav";
inline constexpr std::string_view CalDavNamespace = "urn:ietf:params:xml:ns:caldav";
inline constexpr std::string_view CalendarServerNamespace = "http://calendarserver.org/ns/";

// One property of a response, from a propstat whose status is 2xx.
struct DavProperty {
    std::string Namespace;
    std::string Name;
    std::string Text;                // the text inside it (address-data, getetag, displayname ...)
    std::vector<std::string> Hrefs;  // DAV:href children (current-user-principal, *-home-set)
    std::vector<std::string> Children;  // elements inside it, at any depth, as "namespace name"
                                        // (resourcetype, supported-report-set's reports ...)

    // True when an element of that name is inside the property (at any depth).
    bool HasChild(std::string_view ns, std::string_view name) const;
};

// One <response> of a multistatus answer.
struct DavItem {
    std::string Href;  // as the server wrote it (percent-encoded path, usually)
    int Status = 200;  // the response's own status (404 marks a removed member in a sync
                       // report); 200 when it has only propstats
    std::vector<DavProperty> Properties;

    const DavProperty* Find(std::string_view ns, std::string_view name) const;
    // The text of a property, or empty when it is not there.
    std::string Text(std::string_view ns, std::string_view name) const;
};

struct Multistatus {
    std::vector<DavItem> Items;
    std::string SyncToken;  // DAV:sync-token of a sync-collection report, else empty
};

// Reads a 207 multistatus body with QXmlStreamReader. Bounded: the caller has already bounded
// the body's size, and element depth beyond 64 or more than MaxItems responses fail. Fails
// (nullopt, with a short reason in problem) for anything that is not well-formed multistatus.
inline constexpr size_t MaxMultistatusItems = 200000;
std::optional<Multistatus> ParseMultistatus(std::string_view body, std::string& problem);

// Sends a request whose answer is a multistatus (PROPFIND, REPORT) with the Depth given and
// reads the answer; an answer that is not multistatus fails as DavFailure::BadXml.
DavError QueryMultistatus(DavClient& client, const std::string& method, const std::string& url,
                          const std::string& depth, const std::string& body, Multistatus& out);

// Text escaped for an XML element or attribute value (&, <, >, ", ').
std::string XmlEscape(std::string_view text);

}  // namespace fen::sync
