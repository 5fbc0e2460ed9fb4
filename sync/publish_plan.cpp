#include "sync/publish_plan.h"

#include <libical/ical.h>

#include <QCryptographicHash>
#include <QString>
#include <algorithm>
#include <memory>
#include <vector>

namespace fen::sync {
namespace {

// Long enough for any UUID and short enough for every server's path limits.
constexpr size_t MaxPlainNameLength = 200;

bool IsPlainNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
}

bool IsPlainName(std::string_view uid) {
    // A leading dot would make "." and ".." and hidden files.
    return !uid.empty() && uid.size() <= MaxPlainNameLength && uid.front() != '.' &&
           std::all_of(uid.begin(), uid.end(), IsPlainNameCharacter);
}

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// The content lines of a text, folded lines joined again, line ends of either kind.
std::vector<std::string> Unfolded(std::string_view ics) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < ics.size()) {
        size_t end = ics.find('\n', start);
        if (end == std::string_view::npos) end = ics.size();
        std::string_view line = ics.substr(start, end - start);
        if (line.ends_with('\r')) line.remove_suffix(1);
        start = end + 1;
        if (!lines.empty() && !line.empty() && (line[0] == ' ' || line[0] == '\t')) {
            lines.back().append(line.substr(1));
            continue;
        }
        if (!line.empty()) lines.emplace_back(line);
    }
    return lines;
}

// One component with its properties and sub-components each sorted, so that their order does
// not count; the property names are upper-cased, as they are case-insensitive.
struct Component {
    std::string Begin;
    std::vector<std::string> Lines;
    std::vector<std::string> Children;

    std::string Canonical() {
        std::sort(Lines.begin(), Lines.end());
        std::sort(Children.begin(), Children.end());
        std::string out = Begin + '\n';
        for (const std::string& line : Lines)
            out += line + '\n';
        for (const std::string& child : Children)
            out += child;
        return out + "END\n";
    }
};

std::string CanonicalText(std::string_view ics) {
    std::vector<Component> open(1);
    for (const std::string& line : Unfolded(ics)) {
        const size_t nameEnd = std::min(line.find_first_of(";:"), line.size());
        const std::string name = Upper(line.substr(0, nameEnd));
        const std::string normalised = name + line.substr(nameEnd);
        if (name == "DTSTAMP") continue;
        if (name == "BEGIN") {
            open.push_back({Upper(normalised), {}, {}});
            continue;
        }
        if (name == "END" && open.size() > 1) {
            std::string closed = open.back().Canonical();
            open.pop_back();
            open.back().Children.push_back(std::move(closed));
            continue;
        }
        open.back().Lines.push_back(normalised);
    }
    // Components left open by a damaged text still count, so that it never matches a whole one.
    while (open.size() > 1) {
        std::string closed = "UNCLOSED " + open.back().Canonical();
        open.pop_back();
        open.back().Children.push_back(std::move(closed));
    }
    return open.front().Canonical();
}

std::string Sha256(const std::string& text) {
    return QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

// What a property means, as libical reads it: its name, its parameters sorted (VALUE left
// out: the value's own form tells a date from a date-time) and its value written back by
// libical, which puts a rule's parts in one order of its own whatever order they came in.
std::string CanonicalProperty(icalproperty* property) {
    std::vector<std::string> parameters;
    for (icalparameter* parameter = icalproperty_get_first_parameter(property, ICAL_ANY_PARAMETER);
         parameter; parameter = icalproperty_get_next_parameter(property, ICAL_ANY_PARAMETER)) {
        if (icalparameter_isa(parameter) == ICAL_VALUE_PARAMETER) continue;
        const char* text = icalparameter_as_ical_string(parameter);
        parameters.emplace_back(text ? text : "");
    }
    std::sort(parameters.begin(), parameters.end());
    const char* name = icalproperty_get_property_name(property);
    std::string out = name ? name : "";
    for (const std::string& parameter : parameters)
        out += ';' + parameter;
    const char* value = icalproperty_get_value_as_string(property);
    return out + ':' + (value ? value : "");
}

// Properties a server or another program's copy may set on its own without changing what
// the event says.
bool Incidental(icalproperty_kind kind) {
    return kind == ICAL_DTSTAMP_PROPERTY || kind == ICAL_LASTMODIFIED_PROPERTY ||
           kind == ICAL_CREATED_PROPERTY || kind == ICAL_PRODID_PROPERTY;
}

// One component with its properties and sub-components each sorted, so that their order does
// not count.
std::string CanonicalComponent(icalcomponent* component) {
    std::vector<std::string> lines;
    for (icalproperty* property = icalcomponent_get_first_property(component, ICAL_ANY_PROPERTY);
         property; property = icalcomponent_get_next_property(component, ICAL_ANY_PROPERTY)) {
        if (!Incidental(icalproperty_isa(property))) lines.push_back(CanonicalProperty(property));
    }
    std::sort(lines.begin(), lines.end());
    std::vector<std::string> children;
    for (icalcomponent* child = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT);
         child; child = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT))
        children.push_back(CanonicalComponent(child));
    std::sort(children.begin(), children.end());
    const char* kind = icalcomponent_kind_to_string(icalcomponent_isa(component));
    std::string out = std::string("BEGIN:") + (kind ? kind : "") + '\n';
    for (const std::string& line : lines)
        out += line + '\n';
    for (const std::string& child : children)
        out += child;
    return out + "END\n";
}

// Every component that begins also ends: libical reads a text cut short as if it were whole.
bool Closed(std::string_view ics) {
    int32_t open = 0;
    for (const std::string& line : Unfolded(ics)) {
        const std::string name = Upper(line.substr(0, std::min(line.find(':'), line.size())));
        if (name == "BEGIN") ++open;
        if (name == "END" && --open < 0) return false;
    }
    return open == 0;
}

}  // namespace

std::string EventFingerprint(std::string_view ics) {
    const std::string text(ics);
    if (!Closed(ics)) return std::string(UnreadFingerprintPrefix) + Sha256(text);
    const std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)> root(
        icalparser_parse_string(text.c_str()), &icalcomponent_free);
    // Text libical cannot read at all never matches an event it can.
    if (!root) return std::string(UnreadFingerprintPrefix) + Sha256(text);
    return std::string(FingerprintPrefix) + Sha256(CanonicalComponent(root.get()));
}

std::string TextFingerprint(std::string_view ics) {
    return Sha256(CanonicalText(ics));
}

bool SameAsFingerprint(std::string_view fingerprint, std::string_view ics) {
    if (fingerprint.starts_with(FingerprintPrefix)) return fingerprint == EventFingerprint(ics);
    return fingerprint == TextFingerprint(ics);
}

std::string ResourceName(std::string_view uid) {
    if (IsPlainName(uid)) return std::string(uid) + ".ics";
    const QByteArray digest = QCryptographicHash::hash(
        QByteArray(uid.data(), static_cast<qsizetype>(uid.size())), QCryptographicHash::Sha256);
    return digest.toHex().toStdString() + ".ics";
}

PublishPlan PlanPublish(std::span<const WantedEvent> wanted, const PublishedEvents& published,
                        const ServerListing& listing, bool force) {
    PublishPlan plan;
    std::vector<PublishStep> updates;
    std::map<std::string, bool> stillWanted;
    for (const WantedEvent& event : wanted) {
        stillWanted[event.Uid] = true;
        const auto before = published.find(event.Uid);
        if (before == published.end()) {
            plan.Steps.push_back({PublishAction::Create, event.Uid, ResourceName(event.Uid), {}});
            continue;
        }
        const PublishedEvent& was = before->second;
        const auto there = listing.find(was.Href);
        // Gone from the server: the calendar follows the store, so it is published again.
        if (there == listing.end()) {
            plan.Steps.push_back({PublishAction::Create, event.Uid, was.Href, {}});
            continue;
        }
        if (was.Fingerprint != event.Fingerprint) {
            // Sent with the ETag of what was published: the server refuses it when someone
            // changed the event since, and nothing of theirs is overwritten.
            updates.push_back({PublishAction::Update, event.Uid, was.Href, was.ETag});
            continue;
        }
        // Published without an ETag, it cannot be told whether someone changed it.
        const bool changedThere = !was.ETag.empty() && there->second != was.ETag;
        if (changedThere && force) {
            updates.push_back({PublishAction::Update, event.Uid, was.Href, there->second});
            continue;
        }
        if (changedThere) plan.ChangedThere.push_back(event.Uid);
        ++plan.Unchanged;
    }
    plan.Steps.insert(plan.Steps.end(), updates.begin(), updates.end());
    for (const auto& [uid, was] : published) {
        if (stillWanted.contains(uid)) continue;
        if (!listing.contains(was.Href)) {
            plan.Forget.push_back(uid);
            continue;
        }
        plan.Steps.push_back({PublishAction::Delete, uid, was.Href, was.ETag});
    }
    return plan;
}

}  // namespace fen::sync
