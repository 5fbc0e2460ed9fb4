/*
 * Keeps the published record as a JSON file under the user's state folder and the remembered
 * calendar address as one line under the config folder. Both locations come from UserFolder, and
 * both writes go through SaveFile, which makes a missing folder owner-only and replaces the file
 * through QSaveFile. Load must run before Save: it sets the path and calendar URL that Save writes
 * back. It also rejects a file of another version, another calendar, or with an event lacking its
 * href.
 */
#include "sync/published_state.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <cstdlib>

namespace fen::sync {
namespace {

// Bumped when the file's meaning changes; a file of another version is not guessed at.
constexpr int FormatVersion = 1;

// A state file stays far below this even for tens of thousands of entries; a larger file is
// not ours.
constexpr qint64 MaxFileSize = 64 << 20;

QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// A value that is not a string gives an empty string, which Load treats as a missing href.
std::string Utf8(const QJsonValue& value) {
    return value.toString().toStdString();
}

// $XDG_STATE_HOME or $XDG_CONFIG_HOME, else its default under HOME; empty without either.
std::string UserFolder(const char* variable, const char* underHome) {
    // Only an absolute path is accepted; an empty or relative variable falls back to HOME, and a
    // relative HOME gives an empty result.
    const char* set = std::getenv(variable);
    if (set && *set == '/') return set;
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return std::string(home) + underHome;
    return {};
}

std::string RememberedCalendarFile() {
    const std::string folder = UserFolder("XDG_CONFIG_HOME", "/.config");
    // Empty when no folder was found; RememberCalendar turns that into an error, while
    // RememberedCalendar fails to open the empty name and returns empty.
    return folder.empty() ? folder : folder + "/fennimore/publish-calendar";
}

// Writes a small file of the user's alone so that a reader sees the old or the new text.
bool SaveFile(const std::string& path, const QByteArray& bytes, std::string& error) {
    const QString folder = QFileInfo(Text(path)).absolutePath();
    // Permissions are set only on a folder made here; a folder that already exists keeps its mode.
    if (!QDir(folder).exists()) {
        if (!QDir().mkpath(folder)) {
            error = "Could not write " + path + ": its folder cannot be made.";
            return false;
        }
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QSaveFile file(Text(path));
    // QSaveFile writes a temporary file beside the old one, flushes it to disk and renames it
    // over the old one only on commit.
    const bool written = file.open(QIODevice::WriteOnly) &&
                         file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) &&
                         file.write(bytes) == bytes.size() && file.commit();
    // An uncommitted QSaveFile discards its temporary file, so any failed step leaves the old file
    // as it was.
    if (!written) {
        error = "Could not write " + path + ": " + file.errorString().toStdString() + ".";
        return false;
    }
    return true;
}

}  // namespace

std::string RememberedCalendar() {
    QFile file(Text(RememberedCalendarFile()));
    if (!file.open(QIODevice::ReadOnly)) return {};
    // Only the first line, at most 64 KiB, is read and trimmed, matching the single line plus
    // newline that RememberCalendar writes.
    return file.readLine(64 * 1024).trimmed().toStdString();
}

bool RememberCalendar(const std::string& address, std::string& error) {
    const std::string path = RememberedCalendarFile();
    if (path.empty()) {
        error = "The calendar's address cannot be kept: neither XDG_CONFIG_HOME nor HOME is set.";
        return false;
    }
    return SaveFile(path, QByteArray::fromStdString(address + "\n"), error);
}

// The NUL byte between URL and path keeps pairs such as ("ab", "c") and ("a", "bc") from hashing
// alike; the hex digest is cut to its first 32 digits for the file name.
std::string PublishedState::PathFor(const std::string& calendarUrl, const std::string& storePath) {
    const std::string folder = UserFolder("XDG_STATE_HOME", "/.local/state");
    if (folder.empty()) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::fromStdString(calendarUrl));
    hash.addData(QByteArray(1, '\0'));
    hash.addData(QByteArray::fromStdString(storePath));
    return folder + "/fennimore/published/" + hash.result().toHex().left(32).toStdString() +
           ".json";
}

bool PublishedState::Load(const std::string& path, const std::string& calendarUrl,
                          std::string& error) {
    // Path and URL are set before any check, so even a missing file leaves Save knowing where to
    // write; clearing Events first means a failed Load never keeps events from an earlier call.
    FilePath = path;
    CalendarUrl = calendarUrl;
    Events.clear();
    QFile file(Text(path));
    // A missing file means nothing was published yet: success with no events.
    if (!file.exists()) return true;
    const std::string damaged =
        "The record of what was published to " + calendarUrl + ", " + path + ", ";
    // The size is checked before reading, so an oversized file is refused without being loaded.
    if (file.size() > MaxFileSize || !file.open(QIODevice::ReadOnly)) {
        error = damaged + "cannot be read.";
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    const QJsonObject root = document.object();
    // A missing version reads as 0 and a missing or non-object "events" fails isObject, so both
    // count as damaged.
    if (parseError.error != QJsonParseError::NoError || !document.isObject() ||
        root.value("version").toInt() != FormatVersion || !root.value("events").isObject()) {
        error = damaged + "is damaged; move it away to publish every entry anew.";
        return false;
    }
    // The URLs are compared exactly, so one differing in any character, e.g. a trailing slash,
    // counts as another calendar.
    if (Utf8(root.value("calendar")) != calendarUrl) {
        error = damaged + "belongs to another calendar.";
        return false;
    }
    const QJsonObject events = root.value("events").toObject();
    for (auto it = events.begin(); it != events.end(); ++it) {
        const QJsonObject event = it.value().toObject();
        PublishedEvent published{Utf8(event.value("href")), Utf8(event.value("etag")),
                                 Utf8(event.value("fingerprint")), Utf8(event.value("title"))};
        // Without an href the event could be neither updated nor deleted, so the whole file is
        // refused and the events read so far are dropped.
        if (published.Href.empty()) {
            error = damaged + "is damaged; move it away to publish every entry anew.";
            Events.clear();
            return false;
        }
        Events.emplace(it.key().toStdString(), std::move(published));
    }
    return true;
}

bool PublishedState::Save(std::string& error) const {
    QJsonObject events;
    for (const auto& [uid, event] : Events) {
        events.insert(Text(uid), QJsonObject{{"href", Text(event.Href)},
                                             {"etag", Text(event.ETag)},
                                             {"fingerprint", Text(event.Fingerprint)},
                                             {"title", Text(event.Title)}});
    }
    const QJsonObject root{
        {"version", FormatVersion}, {"calendar", Text(CalendarUrl)}, {"events", events}};
    return SaveFile(FilePath, QJsonDocument(root).toJson(QJsonDocument::Indented), error);
}

}  // namespace fen::sync
