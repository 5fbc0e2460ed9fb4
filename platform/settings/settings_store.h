#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/registry_text.h"

// The settings store: a tree of keys with typed values under the current-user root, kept in a
// per-user SQLite file. Key and value names are compared without regard to ASCII case and keep
// the case they were created with. Another process may read and write the same file at the same
// time; every write happens inside a transaction.
//
// A transaction begins when the first key is opened for writing and ends when the last key
// opened for writing is closed: the closing call commits, or rolls everything back when any
// write inside failed, and reports which. Several writes that must be one all-or-nothing change
// run inside a SettingsTransaction (settings_transaction.h), which says so at the call site.
namespace fen::platform {

using SettingsKey = uintptr_t;

// The predefined handle of the current-user root; it is never closed.
inline constexpr SettingsKey SettingsCurrentUser = 2147483649u;

// Access masks as the callers pass them.
inline constexpr uint32_t SettingsAccessRead = 131097;
inline constexpr uint32_t SettingsAccessWrite = 131078;
inline constexpr uint32_t SettingsAccessAll = 983103;

// Value types; any other number is stored and returned as it is.
inline constexpr uint32_t SettingsTypeText = formats::RegistryTypeText;
inline constexpr uint32_t SettingsTypeNumber = formats::RegistryTypeNumber;

// Longest key name, in UTF-16 units.
inline constexpr uint32_t SettingsMaxKeyName = 255;

enum class SettingsStatus : int32_t {
    Ok = 0,
    NotFound,         // no such key or value, or no store file yet
    NoMoreItems,      // enumeration index past the last subkey
    BufferTooSmall,   // the value or name is larger than the caller's buffer
    InvalidArgument,  // bad handle, empty or overlong name, unpaired surrogate, read-only handle
    Busy,             // another process held the store longer than the busy timeout
    NotAStore,        // the file exists but is not a readable store of ours; it is left untouched
    AccessDenied,     // the file or its folder cannot be opened or written with our permissions
    Failed,           // any other failure of the file or the database
    Damaged,          // a key's values cannot be read whole; the key is left as it is
    TooLarge,         // the change would pass the most the store takes in one row
    DiskFull,         // the disk holding the store is full
};

// Opens an existing key for reading. An empty path opens the parent key again.
SettingsStatus OpenSettingsKey(SettingsKey parent, std::u16string_view path, SettingsKey& key);

// Opens a key, creating it and every missing key on its path. The file is created (mode 0600)
// when it does not exist yet. Access masks with a write bit start or join a transaction.
SettingsStatus CreateSettingsKey(SettingsKey parent, std::u16string_view path, uint32_t access,
                                 SettingsKey& key);

// The name of the subkey at index (0, 1, 2, ...). nameUnits passes in the buffer's capacity in
// units including the terminator and returns the name's length. Asking for index 0 takes a
// fresh list of the subkeys; later indexes read that list, so the order is stable.
SettingsStatus EnumerateSettingsSubkey(SettingsKey key, uint32_t index, char16_t* name,
                                       uint32_t& nameUnits);

// Copies a value into buffer. byteCount passes in the buffer's size and returns the value's
// size; a value larger than the buffer copies nothing and fails with BufferTooSmall. A null
// buffer only asks for the size. type, when given, receives the stored type. A key whose values
// cannot be read whole gives Damaged, whichever value is asked for.
SettingsStatus ReadSettingsValue(SettingsKey key, std::u16string_view name, void* buffer,
                                 uint32_t& byteCount, uint32_t* type = nullptr);

SettingsStatus WriteSettingsValue(SettingsKey key, std::u16string_view name, uint32_t type,
                                  const void* data, uint32_t byteCount);

// Several values of one key, written as WriteSettingsValue writes each, in one statement: the
// values of an entry saved by the thousand cost one round through the database instead of one
// each. The names must differ (without regard to ASCII case). A name that cannot be stored
// refuses the whole change before anything is written.
struct SettingsValueWrite {
    std::u16string_view Name;
    uint32_t Type = 0;
    const void* Data = nullptr;
    uint32_t ByteCount = 0;
};
SettingsStatus WriteSettingsValues(SettingsKey key, std::span<const SettingsValueWrite> values);

SettingsStatus DeleteSettingsValue(SettingsKey key, std::u16string_view name);

// Removes every value of the key, whether they can be read or not. Every other write refuses a
// key whose values cannot be read whole (Damaged), so that nothing is built on broken values;
// this one is how such a key is written again, when the user saves its entry anew.
SettingsStatus DeleteSettingsValues(SettingsKey key);

// Removes the key with its values and every key below it.
SettingsStatus DeleteSettingsKey(SettingsKey parent, std::u16string_view path);

// Closing the last key opened for writing commits the transaction; see the note above.
SettingsStatus CloseSettingsKey(SettingsKey key);

// Spoils the transaction under way, so that its end rolls everything back; nothing without
// one. SettingsTransaction (settings_transaction.h) is the way to use it.
void AbandonSettingsTransaction();

// A copy of a key and everything below it, read in one pass. Names and paths are UTF-8 in
// their stored case; paths are relative to the copied key ("" for the key itself) with "\"
// between names. Keys come in the order they were created, so each comes after its parent;
// a key's values come by name, without regard to ASCII case.
using SettingsValueCopy = formats::RegistryValue;
using SettingsKeyCopy = formats::RegistryKey;
SettingsStatus CopySettingsTree(SettingsKey parent, std::u16string_view path,
                                std::vector<SettingsKeyCopy>& tree);

// The same walk without the copies, for large stores: visit is called once per key, in the
// order above, with views that stay valid until it returns. Everything is read in one pass.
// visit must not call the settings store.
struct SettingsValueView {
    std::string_view Name;
    uint32_t Type = 0;
    std::string_view Data;
};
using SettingsTreeVisitor =
    std::function<void(std::string_view path, std::span<const SettingsValueView> values)>;
// Damage stays with its key: a key whose values cannot be read whole (another program wrote
// its row) is visited with the values that can be read (PackedValues::ForEachReadable) and
// damaged is called with its path just before, and the walk goes on. It then ends with Damaged.
// StreamSettingsTree tells of the damage after the key's values instead.
using SettingsDamageVisitor = std::function<void(std::string_view path)>;
SettingsStatus VisitSettingsTree(SettingsKey parent, std::u16string_view path,
                                 const SettingsTreeVisitor& visit,
                                 const SettingsDamageVisitor& damaged = {});

// The same walk a value at a time, for values too large to copy: visitKey is called for each
// key in the order above, then visitValue for each of its values, with views into the store's
// own row that stay valid until the call returns. Neither may call the settings store.
using SettingsKeyVisitor = std::function<void(std::string_view path)>;
using SettingsValueVisitor = std::function<void(const SettingsValueView& value)>;
SettingsStatus StreamSettingsTree(SettingsKey parent, std::u16string_view path,
                                  const SettingsKeyVisitor& visitKey,
                                  const SettingsValueVisitor& visitValue,
                                  const SettingsDamageVisitor& damaged = {});

// The same as VisitSettingsTree for the key itself and its direct subkeys only, with each
// subkey's name as its path, in the same order, but without the values too large to keep in
// their key's row (over 64 KiB): ReadSettingsValue reads those. Its memory does not grow with the
// number of subkeys: the store is read as it is visited. counted, when given, learns the number of
// subkeys before the first of them is visited, so that the caller can make room for them.
SettingsStatus VisitSettingsSubkeys(SettingsKey parent, std::u16string_view path,
                                    const SettingsTreeVisitor& visit,
                                    const std::function<void(uint64_t)>& counted = {},
                                    const SettingsDamageVisitor& damaged = {});

// Where the store's change counter stood for a key: every key written or deleted takes the
// counter's next number in the same transaction as the write, whichever program writes.
struct SettingsChangeMark {
    // The key's own id: a key deleted and made again has another, and what was read of the
    // old one says nothing about the new one. 0 when the key does not exist.
    int64_t KeyId = 0;
    int64_t Counter = 0;
    bool operator==(const SettingsChangeMark&) const = default;
};
// What changed below a key since `since` was read: written gets each direct subkey written
// since then, with its values as VisitSettingsSubkeys gives them, in the order written;
// deleted the name of each direct subkey deleted since then that no subkey has now. now gets
// the mark the answer belongs to, which the next question passes as `since`. When now's key is
// not since's, or its counter is below since's (another file was put in place), nothing is
// visited: what the caller holds must be read again whole. The same holds when now's counter is
// -1: the file keeps no counter, or no longer keeps the deletions made since `since` (it keeps
// those of its last numbers only). Neither visitor may call the store.
SettingsStatus VisitSettingsSubkeysChangedSince(
    SettingsKey parent, std::u16string_view path, const SettingsChangeMark& since,
    const SettingsTreeVisitor& written, const std::function<void(std::string_view)>& deleted,
    SettingsChangeMark& now);
// The mark of the key as the store holds it now (nothing visited).
SettingsStatus ReadSettingsChangeMark(SettingsKey parent, std::u16string_view path,
                                      SettingsChangeMark& now);

// The file in use: $FENNIMORE_SETTINGS, else $XDG_CONFIG_HOME/fennimore/settings.sqlite3
// (~/.config when XDG_CONFIG_HOME is unset). Looked up afresh for every operation.
std::string SettingsStorePath();

// Whether the file can be read as a store: Ok, NotFound when there is no file yet, or the
// reason it cannot; detail receives a sentence for the user naming the file. Writes nothing.
SettingsStatus CheckSettingsStore(std::string& detail);

const char* SettingsStatusText(SettingsStatus status);

}  // namespace fen::platform
