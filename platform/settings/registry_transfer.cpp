#include "platform/settings/registry_transfer.h"

#include "formats/unicode_text.h"
#include "platform/settings/settings_transaction.h"

namespace fen::platform {

using formats::RegistryChange;
using formats::Utf16ToUtf8;

SettingsStatus ExportRegistryText(std::u16string_view path, std::string& text, std::string& error) {
    text.clear();
    error.clear();
    std::vector<SettingsKeyCopy> tree;
    const SettingsStatus status = CopySettingsTree(SettingsCurrentUser, path, tree);
    if (status == SettingsStatus::NotFound) {
        formats::FormatRegistryText("", {}, text, error);
        return SettingsStatus::Ok;
    }
    if (status != SettingsStatus::Ok) {
        formats::FormatRegistryText("", {}, text, error);
        error = SettingsStatusText(status);
        return status;
    }
    std::string top;
    if (!Utf16ToUtf8(path, top)) {
        error = "the key name is not valid text";
        return SettingsStatus::InvalidArgument;
    }
    if (!formats::FormatRegistryText(top, tree, text, error))
        return SettingsStatus::InvalidArgument;
    return SettingsStatus::Ok;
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
                if (deleted != SettingsStatus::Ok && deleted != SettingsStatus::NotFound) {
                    status = fail(change.Path, deleted);
                }
                break;
            }
            case RegistryChange::Kind::CreateKey:
            case RegistryChange::Kind::SetValue:
            case RegistryChange::Kind::DeleteValue: {
                if (!open) {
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
                    if (done == SettingsStatus::NotFound) done = SettingsStatus::Ok;
                }
                if (done != SettingsStatus::Ok) status = fail(change.Path, done);
                break;
            }
        }
    }
    if (open) CloseSettingsKey(current);
    if (status != SettingsStatus::Ok) {
        write.Rollback();
        return status;
    }
    const SettingsStatus committed = write.Commit();
    if (committed != SettingsStatus::Ok) {
        error = SettingsStatusText(committed);
        return committed;
    }
    return SettingsStatus::Ok;
}

}  // namespace fen::platform
