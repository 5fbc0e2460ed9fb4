/*
 * Moves the current user's settings to and from registry text. Export streams a key's tree through
 * StreamSettingsTree into a RegistryTextWriter: one callback per key, one per value, and one per
 * damaged key. The string form collects the sink's pieces. ApplyRegistryChanges runs every change
 * inside one SettingsTransaction. It keeps one key handle open across consecutive changes to the
 * same path, and rolls everything back at the first failure.
 */
#include "platform/settings/registry_transfer.h"

#include "formats/registry_text_writer.h"
#include "formats/unicode_text.h"
#include "platform/settings/settings_transaction.h"

namespace fen::platform {

using formats::RegistryChange;
using formats::Utf16ToUtf8;

// How status maps to the result. Damaged finishes the text and names the damaged keys in error.
// Other errors give their status text. NotFound gives the header alone and Ok. A writer that fails
// to finish gives Failed when it reports no error, and InvalidArgument with its error otherwise.
SettingsStatus ExportRegistryText(std::u16string_view path, const RegistryTextSink& sink,
                                  std::string& error) {
    error.clear();
    std::string top;
    // A path that cannot be converted from UTF-16 is refused before the store is read.
    if (!Utf16ToUtf8(path, top)) {
        error = "the key name is not valid text";
        return SettingsStatus::InvalidArgument;
    }
    // Written as the store is read, each value straight from the store's own row: a large
    // value then sits in memory once, and its text only a piece at a time.
    formats::RegistryTextWriter writer(top, sink);
    // A damaged key is exported with the values that can be read, and named.
    std::string damagedKeys;
    const SettingsStatus status = StreamSettingsTree(
        SettingsCurrentUser, path,
        [&writer](std::string_view keyPath) { writer.BeginKey(keyPath); },
        [&writer](const SettingsValueView& value) {
            writer.AddValue(value.Name, value.Type, value.Data);
        },
        [&damagedKeys, &top](std::string_view keyPath) {
            damagedKeys += damagedKeys.empty() ? "" : ", ";
            damagedKeys += "HKEY_CURRENT_USER\\" + top;
            if (!keyPath.empty()) damagedKeys += "\\" + std::string(keyPath);
        });
    if (status == SettingsStatus::Damaged) {
        // Damaged still finishes the writer, so the values that could be read form a finished
        // text.
        if (!writer.Finish()) {
            error = writer.Error().empty() ? "the text could not be written" : writer.Error();
            return SettingsStatus::Failed;
        }
        error = "the values of " + damagedKeys +
                " could not be read completely; the values that could be read were exported";
        return status;
    }
    if (status != SettingsStatus::Ok && status != SettingsStatus::NotFound) {
        error = SettingsStatusText(status);
        return status;
    }
    if (status == SettingsStatus::NotFound) {
        // A key that does not exist gives the header alone.
        formats::RegistryTextWriter header("", sink);
        header.Finish();
        return SettingsStatus::Ok;
    }
    if (writer.Finish()) return SettingsStatus::Ok;
    if (writer.Error().empty()) {
        error = "the text could not be written";
        return SettingsStatus::Failed;
    }
    error = writer.Error();
    return SettingsStatus::InvalidArgument;
}

// The sink never refuses a piece, so text ends up with everything the writer gave.
SettingsStatus ExportRegistryText(std::u16string_view path, std::string& text, std::string& error) {
    text.clear();
    const SettingsStatus status = ExportRegistryText(
        path,
        [&text](std::string_view piece) {
            text += piece;
            return true;
        },
        error);
    // A store that cannot be read gives the header alone, with the reason in error.
    if (status != SettingsStatus::Ok && status != SettingsStatus::InvalidArgument &&
        status != SettingsStatus::Failed && status != SettingsStatus::Damaged) {
        text.clear();
        formats::FormatRegistryText("", {}, text, error);
        error = SettingsStatusText(status);
    }
    return status;
}

SettingsStatus ApplyRegistryChanges(const std::vector<RegistryChange>& changes,
                                    std::string& error) {
    error.clear();
    // Every change in one transaction.
    SettingsTransaction write(SettingsCurrentUser, u"");
    SettingsStatus status = write.Begun();
    if (status != SettingsStatus::Ok) {
        error = SettingsStatusText(status);
        return status;
    }
    const SettingsKey root = write.Key();
    SettingsKey current = 0;
    std::u16string currentPath;
    bool open = false;
    auto fail = [&error](const std::u16string& path, SettingsStatus failed) {
        std::string name;
        Utf16ToUtf8(path, name);
        error = std::string("HKEY_CURRENT_USER\\") + name + ": " + SettingsStatusText(failed);
        return failed;
    };
    for (const RegistryChange& change : changes) {
        // The first failure stops the loop, and the remaining changes are not applied.
        if (status != SettingsStatus::Ok) break;
        // A deletion may remove the open key or one above it, so it never reuses the handle.
        const bool sameKey =
            open && change.Path == currentPath && change.What != RegistryChange::Kind::DeleteKey;
        if (!sameKey && open) {
            CloseSettingsKey(current);
            open = false;
        }
        switch (change.What) {
            case RegistryChange::Kind::DeleteKey: {
                const SettingsStatus deleted = DeleteSettingsKey(root, change.Path);
                // Deleting a key that does not exist counts as success.
                if (deleted != SettingsStatus::Ok && deleted != SettingsStatus::NotFound) {
                    status = fail(change.Path, deleted);
                }
                break;
            }
            case RegistryChange::Kind::CreateKey:
            case RegistryChange::Kind::SetValue:
            case RegistryChange::Kind::DeleteValue: {
                if (!open) {
                    // The handle from CreateSettingsKey with all access is kept open for the
                    // following changes to this path.
                    const SettingsStatus created =
                        CreateSettingsKey(root, change.Path, SettingsAccessAll, current);
                    if (created != SettingsStatus::Ok) {
                        status = fail(change.Path, created);
                        break;
                    }
                    open = true;
                    currentPath = change.Path;
                }
                SettingsStatus done = SettingsStatus::Ok;
                if (change.What == RegistryChange::Kind::SetValue) {
                    done = WriteSettingsValue(current, change.Name, change.Type, change.Data.data(),
                                              static_cast<uint32_t>(change.Data.size()));
                } else if (change.What == RegistryChange::Kind::DeleteValue) {
                    done = DeleteSettingsValue(current, change.Name);
                    // Deleting a value that is not there counts as success, like a missing key.
                    if (done == SettingsStatus::NotFound) done = SettingsStatus::Ok;
                }
                if (done != SettingsStatus::Ok) status = fail(change.Path, done);
                break;
            }
        }
    }
    // The handle is closed before the transaction ends, whichever way it ends.
    if (open) CloseSettingsKey(current);
    if (status != SettingsStatus::Ok) {
        // Rolls back every change applied so far, so a failed apply leaves the store as it was.
        write.Rollback();
        return status;
    }
    const SettingsStatus committed = write.Commit();
    if (committed != SettingsStatus::Ok) {
        // A failed commit reports its status text without a key path.
        error = SettingsStatusText(committed);
        return committed;
    }
    return SettingsStatus::Ok;
}

}  // namespace fen::platform
