#include "sync/publish_plan.h"

#include <QCryptographicHash>
#include <QString>
#include <algorithm>

namespace fen::sync {
namespace {

// Long enough for any UUID and short enough for every server's path limits.
constexpr size_t MaxPlainNameLength = 200;

bool IsPlainNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '-' || c == '_' || c == '.';
}

bool IsPlainName(std::string_view uid) {
    // A leading dot would make "." and ".." and hidden files.
    return !uid.empty() && uid.size() <= MaxPlainNameLength && uid.front() != '.' &&
           std::all_of(uid.begin(), uid.end(), IsPlainNameCharacter);
}

}  // namespace

std::string ResourceName(std::string_view uid) {
    if (IsPlainName(uid)) return std::string(uid) + ".ics";
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray(uid.data(), static_cast<qsizetype>(uid.size())),
                                 QCryptographicHash::Sha256);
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
        if (there->second != was.ETag) plan.ChangedThere.push_back(event.Uid);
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
