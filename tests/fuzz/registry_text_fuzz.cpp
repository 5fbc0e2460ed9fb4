// Any bytes given to the registry text import must be read without a crash; whatever it
// accepts must go into the store whole, and the store must export as text that imports into
// an empty store and exports again to the same text. The store is a file on a memory file
// system (in $FENNIMORE_FUZZ_STORE_DIR, default /dev/shm, one per process).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/registry_text.h"
#include "formats/unicode_text.h"
#include "platform/settings/registry_transfer.h"
#include "platform/settings/settings_store.h"
#include "tests/fuzz/scratch_store.h"

namespace {

using fen::formats::RegistryChange;
using fen::platform::SettingsCurrentUser;
using fen::platform::SettingsStatus;

// Removes every key and value below the root; the import may write to the root itself.
void EmptyStore() {
    std::vector<fen::platform::SettingsKeyCopy> tree;
    if (fen::platform::CopySettingsTree(SettingsCurrentUser, u"", tree) != SettingsStatus::Ok)
        return;
    fen::platform::SettingsKey root = 0;
    if (fen::platform::CreateSettingsKey(SettingsCurrentUser, u"", fen::platform::SettingsAccessAll,
                                         root) != SettingsStatus::Ok)
        return;
    std::u16string name;
    for (const fen::platform::SettingsKeyCopy& key : tree) {
        if (key.Path.empty()) {
            for (const auto& value : key.Values) {
                if (fen::formats::Utf8ToUtf16(value.Name, name))
                    fen::platform::DeleteSettingsValue(root, name);
            }
            continue;
        }
        if (key.Path.find('\\') != std::string::npos) continue;
        if (fen::formats::Utf8ToUtf16(key.Path, name))
            fen::platform::DeleteSettingsKey(root, name);
    }
    fen::platform::CloseSettingsKey(root);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UseScratchStore();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<RegistryChange> changes;
    std::string error;
    if (!fen::formats::ParseRegistryText(bytes, changes, error)) {
        if (error.empty()) __builtin_trap();  // a refusal always names its reason
        return 0;
    }
    EmptyStore();
    if (fen::platform::ApplyRegistryChanges(changes, error) != SettingsStatus::Ok) return 0;
    std::string first;
    if (fen::platform::ExportRegistryText(u"", first, error) != SettingsStatus::Ok) return 0;
    EmptyStore();
    std::vector<RegistryChange> again;
    if (!fen::formats::ParseRegistryText(first, again, error)) __builtin_trap();
    if (fen::platform::ApplyRegistryChanges(again, error) != SettingsStatus::Ok) __builtin_trap();
    std::string second;
    if (fen::platform::ExportRegistryText(u"", second, error) != SettingsStatus::Ok)
        __builtin_trap();
    if (first != second) __builtin_trap();
    return 0;
}
