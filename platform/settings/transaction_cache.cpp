/*
 * Implements TransactionCache. Every Remember and Find call is gated on Active, which Begin sets
 * and End clears, so what is learned lives only between them. Forget drops what is known but
 * leaves the cache active.
 */
#include "platform/settings/transaction_cache.h"

namespace fen::platform {

void TransactionCache::End() {
    Forget();
    Active = false;
}

void TransactionCache::Forget() {
    Keys.clear();
    PathKey = AbsentKey;
    NewKey = AbsentKey;
    ValuesKey = AbsentKey;
}

const std::string& TransactionCache::Folded(int64_t parent, std::string_view name) {
    // The parent id's raw bytes come first, so the same name under two parents never shares an
    // entry; e.g. parent 1 and "Entry" give the eight bytes of 1 followed by "entry".
    FoldedName.assign(reinterpret_cast<const char*>(&parent), sizeof parent);
    for (const char c : name)
        FoldedName += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return FoldedName;
}

std::optional<int64_t> TransactionCache::FindKey(int64_t parent, std::string_view name) {
    if (!Active) return std::nullopt;
    const auto found = Keys.find(Folded(parent, name));
    if (found == Keys.end()) return std::nullopt;
    return found->second;
}

void TransactionCache::RememberKey(int64_t parent, std::string_view name, int64_t id) {
    if (!Active) return;
    // Clearing everything at the bound keeps the map at no more than MostKnownKeys entries; later
    // look-ups just miss and go to the database.
    if (Keys.size() >= MostKnownKeys) Keys.clear();
    Keys.insert_or_assign(Folded(parent, name), id);
}

std::optional<int64_t> TransactionCache::FindPath(int64_t parent, std::u16string_view path) const {
    if (!Active || PathKey == AbsentKey || PathParent != parent || Path != path)
        return std::nullopt;
    return PathKey;
}

void TransactionCache::RememberPath(int64_t parent, std::u16string_view path, int64_t id) {
    if (!Active) return;
    PathParent = parent;
    Path = path;
    PathKey = id;
}

void TransactionCache::KeyCreated(int64_t id) {
    if (Active) NewKey = id;
}

void TransactionCache::ValuesWritten(int64_t id, std::string_view packed) {
    // Any write ends the key's new, value-less state, even when the values themselves are not
    // kept.
    if (id == NewKey) NewKey = AbsentKey;
    // Outside a transaction or over the bound, earlier values remembered for this key are dropped,
    // so FindValues cannot return bytes the row no longer holds.
    if (!Active || packed.size() > MostKnownValuesBytes) {
        ValuesUnknown(id);
        return;
    }
    ValuesKey = id;
    Values.assign(packed);
}

void TransactionCache::ValuesUnknown(int64_t id) {
    if (id == ValuesKey) ValuesKey = AbsentKey;
}

std::optional<std::string_view> TransactionCache::FindValues(int64_t id) const {
    if (!Active || id == AbsentKey || id != ValuesKey) return std::nullopt;
    return std::string_view(Values);
}

}  // namespace fen::platform
