/*
 * Turns a WebDAV multistatus answer into Multistatus values and sends the PROPFIND or REPORT
 * requests that produce one. ParseMultistatus checks for the DAV: multistatus root and passes each
 * response element to ReadResponse. ReadResponse passes each propstat to ReadPropstat, and
 * ReadPropstat passes each property element to ReadProperty. All four share one QXmlStreamReader,
 * and each returns with it on the end of its own element, so the caller's readNextStartElement
 * loop goes on with the next sibling. Any error raised along the way, the depth bound included, is
 * acted on only by ParseMultistatus's final hasError check, which then throws the partial result
 * away.
 */
#include "sync/multistatus.h"

#include <QXmlStreamReader>
#include <algorithm>

namespace fen::sync {

namespace {

// Depth is counted from the document root. A property element sits at depth 5 (multistatus,
// response, propstat, prop, property), so it may hold 59 levels of elements inside it.
constexpr int MaxDepth = 64;

// Compares the resolved namespace URI and the local name, so the prefix does not count: d:href
// with xmlns:d="DAV:" and a plain href under xmlns="DAV:" both match.
bool Is(const QXmlStreamReader& xml, std::string_view ns, std::string_view name) {
    return xml.namespaceUri() == QLatin1String(ns.data(), static_cast<qsizetype>(ns.size())) &&
           xml.name() == QLatin1String(name.data(), static_cast<qsizetype>(name.size()));
}

// "HTTP/1.1 404 Not Found" gives 404; anything unreadable 0.
int StatusOf(const QString& line) {
    const QStringList parts = line.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() < 2) return 0;
    bool ok = false;
    // A status word that is not a number, as in "HTTP/1.1 OK", also gives 0. ReadPropstat treats 0
    // as not 2xx and drops that propstat's properties.
    const int status = parts[1].toInt(&ok);
    return ok ? status : 0;
}

// Reads one property element, the reader on its start; leaves it on its end.
DavProperty ReadProperty(QXmlStreamReader& xml, int depth) {
    DavProperty property;
    property.Namespace = xml.namespaceUri().toString().toStdString();
    property.Name = xml.name().toString().toStdString();
    QString text;
    // level counts the elements open inside the property. The end element met at level 0 is the
    // property's own.
    int level = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // With depth 5, this fails at the 60th nested element, which is document depth 65. The
            // raised error also stops the loops of every caller.
            if (++level + depth > MaxDepth) {
                xml.raiseError(QStringLiteral("elements nested too deep"));
                break;
            }
            {
                // Every inner element is recorded, hrefs included, so HasChild finds it at any
                // depth.
                property.Children.push_back(
                    (xml.namespaceUri().toString() + QLatin1Char(' ') + xml.name().toString())
                        .toStdString());
            }
            if (Is(xml, DavNamespace, "href")) {
                property.Hrefs.push_back(xml.readElementText(QXmlStreamReader::IncludeChildElements)
                                             .trimmed()
                                             .toStdString());
                // readElementText has already consumed the href's end element, which the
                // EndElement branch below would otherwise have counted, so the level is taken back
                // here.
                --level;
            }
            continue;
        }
        if (token == QXmlStreamReader::EndElement) {
            if (level == 0) break;
            --level;
            continue;
        }
        // Only text directly inside the property counts. Text within child elements is left out.
        if (token == QXmlStreamReader::Characters && level == 0) text += xml.text();
    }
    property.Text = text.toStdString();
    return property;
}

// A propstat: its properties count only when its status is 2xx.
void ReadPropstat(QXmlStreamReader& xml, DavItem& item) {
    std::vector<DavProperty> properties;
    // A propstat without a status element counts as 200.
    int status = 200;
    while (xml.readNextStartElement()) {
        if (Is(xml, DavNamespace, "prop")) {
            while (xml.readNextStartElement())
                properties.push_back(ReadProperty(xml, 5));
            continue;
        }
        if (Is(xml, DavNamespace, "status")) {
            status = StatusOf(xml.readElementText());
            continue;
        }
        xml.skipCurrentElement();
    }
    // The properties are gathered first because status usually comes after prop, so they can only
    // be kept or dropped once the whole propstat is read.
    if (status < 200 || status >= 300) return;
    for (DavProperty& property : properties)
        item.Properties.push_back(std::move(property));
}

DavItem ReadResponse(QXmlStreamReader& xml) {
    DavItem item;
    // Unknown children are skipped whole, so an href or status after them is still found. Status
    // stays 200 when there is none.
    while (xml.readNextStartElement()) {
        if (Is(xml, DavNamespace, "href")) {
            item.Href = xml.readElementText().trimmed().toStdString();
            continue;
        }
        if (Is(xml, DavNamespace, "status")) {
            item.Status = StatusOf(xml.readElementText());
            continue;
        }
        if (Is(xml, DavNamespace, "propstat")) {
            ReadPropstat(xml, item);
            continue;
        }
        xml.skipCurrentElement();
    }
    return item;
}

}  // namespace

bool DavProperty::HasChild(std::string_view ns, std::string_view name) const {
    // Builds the same "namespace name" form that ReadProperty stores and looks for an exact match.
    const std::string wanted = std::string(ns) + " " + std::string(name);
    return std::find(Children.begin(), Children.end(), wanted) != Children.end();
}

const DavProperty* DavItem::Find(std::string_view ns, std::string_view name) const {
    // When a name appears more than once, for example in two 2xx propstats, the first one wins.
    for (const DavProperty& property : Properties) {
        if (property.Namespace == ns && property.Name == name) return &property;
    }
    return nullptr;
}

std::string DavItem::Text(std::string_view ns, std::string_view name) const {
    const DavProperty* property = Find(ns, name);
    // A property that is present but empty gives the same empty string as a missing one; only Find
    // tells them apart.
    return property ? property->Text : std::string();
}

std::optional<Multistatus> ParseMultistatus(std::string_view body, std::string& problem) {
    QXmlStreamReader xml(QByteArray(body.data(), static_cast<qsizetype>(body.size())));
    // Entities beyond XML's own are never expanded, so no answer can grow in memory.
    xml.setNamespaceProcessing(true);
    Multistatus result;
    // An HTML page fails here with the fixed reason, because it has no reader error, only the
    // wrong root.
    if (!xml.readNextStartElement() || !Is(xml, DavNamespace, "multistatus")) {
        problem = xml.hasError() ? xml.errorString().toStdString() : "no multistatus element";
        return std::nullopt;
    }
    while (xml.readNextStartElement()) {
        if (Is(xml, DavNamespace, "response")) {
            // The check comes before adding, so at most MaxMultistatusItems items are kept, and
            // one more response fails the whole parse.
            if (result.Items.size() >= MaxMultistatusItems) {
                problem = "too many responses";
                return std::nullopt;
            }
            result.Items.push_back(ReadResponse(xml));
            continue;
        }
        if (Is(xml, DavNamespace, "sync-token")) {
            result.SyncToken = xml.readElementText().trimmed().toStdString();
            continue;
        }
        xml.skipCurrentElement();
    }
    // Whatever follows the root must still be well-formed.
    while (!xml.atEnd() && !xml.hasError())
        xml.readNext();
    // problem is set on every failing path and left untouched on success.
    if (xml.hasError()) {
        problem = xml.errorString().toStdString() + " at line " + std::to_string(xml.lineNumber());
        return std::nullopt;
    }
    return result;
}

std::string XmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Works per character, so text that is already escaped is escaped again: "&amp;" becomes
    // "&amp;amp;".
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

DavError QueryMultistatus(DavClient& client, const std::string& method, const std::string& url,
                          const std::string& depth, const std::string& body, Multistatus& out) {
    DavRequest request{
        method, url, {{"Depth", depth}, {"Content-Type", "application/xml; charset=utf-8"}}, body};
    DavResponse response;
    // A failure from Send is returned exactly as Send gave it, and out is left unchanged.
    if (DavError error = client.Send(request, response); error.Failed()) return error;
    std::string problem;
    std::optional<Multistatus> parsed = ParseMultistatus(response.Body, problem);
    // A 2xx answer whose body is not multistatus, such as a 200 with an HTML page, becomes BadXml
    // with status 0 and the parser's reason as detail; out stays unchanged.
    if (!parsed) return MakeDavError(DavFailure::BadXml, client.ServerName(), 0, problem);
    out = std::move(*parsed);
    return {};
}

}  // namespace fen::sync
