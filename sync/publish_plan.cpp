#include "sync/publish_plan.h"

#include <QCryptographicHash>
#include <QString>
#include <algorithm>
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

}  // namespace

std::string EventFingerprint(std::string_view ics) {
    const std::string canonical = CanonicalText(ics);
    return QCryptographicHash::hash(QByteArray::fromStdString(canonical),
                                    QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

std::string ResourceName(std::string_view uid) {
    if (IsPlainName(uid)) return std::string(uid) + ".ics";
    const QByteArray digest = QCryptographicHash::hash(
        QByteArray(uid.data(), static_cast<qsizetype>(uid.size())), QCryptographicHash::Sha256);
    return digest.toHex().toStdString() + ".ics";
}

PublishPlan PlanPublish(std::span<const WantedEvent> wanted, const PublishedEvents& published,
                        const ServerListing& listing) {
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
        if (!was.ETag.empty() && there->second != was.ETag) plan.ChangedThere.push_back(event.Uid);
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
