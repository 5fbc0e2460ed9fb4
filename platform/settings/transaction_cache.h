#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace fen::platform {

// What a write transaction learns of the store as it goes, so that it need not ask the database
// again: the keys it found, created or found missing, the last path of several names it
// followed, the key it created last, and the packed values of the key it wrote last. While the
// transaction holds the write lock no other connection can change the keys or their rows, so
// all of it holds until the transaction ends. After that another connection may change
// anything, and a rollback takes back what the transaction did: End forgets it all. Nothing is
// remembered outside a transaction.
class TransactionCache {
public:
    // Key ids start at 1: this one marks a key known not to exist.
    static constexpr int64_t AbsentKey = 0;
    // The keys are forgotten when they grow past this: they serve keys met again soon after (the
    // application key on every save of an import), and a large import would otherwise keep
    // every key it created.
    static constexpr size_t MostKnownKeys = 4096;
    // Packed values up to this size are remembered as written: a save writes "Modified" on the
    // application key every time. Larger ones are read again from their row.
    static constexpr size_t MostKnownValuesBytes = 4096;

    // A write transaction began: what it learns is remembered from now on.
    void Begin() { Active = true; }
    // The transaction ended, committed or rolled back: everything is forgotten, and nothing is
    // remembered until the next one begins.
    void End();
    // Keys were deleted, perhaps with keys below them: everything is forgotten, and the
    // transaction goes on remembering.
    void Forget();

    // The id of the key below parent named name (without regard to ASCII case, as the NOCASE
    // collation compares names); AbsentKey when it is known not to exist; nullopt when unknown.
    std::optional<int64_t> FindKey(int64_t parent, std::string_view name);
    void RememberKey(int64_t parent, std::string_view name, int64_t id);

    // The key at path below parent, as last followed; the path's text must match exactly.
    std::optional<int64_t> FindPath(int64_t parent, std::u16string_view path) const;
    void RememberPath(int64_t parent, std::u16string_view path, int64_t id);

    // The key created last, while it has no values yet: its first write (a new entry's) need not
    // read them.
    void KeyCreated(int64_t id);
    bool IsNewWithoutValues(int64_t id) const { return id != AbsentKey && id == NewKey; }

    // The row of key id now holds packed.
    void ValuesWritten(int64_t id, std::string_view packed);
    // A write of the row of key id failed: what it holds is not known for sure.
    void ValuesUnknown(int64_t id);
    // The packed values of key id as written last in this transaction; nullopt when unknown.
    // The view is valid until the cache next changes.
    std::optional<std::string_view> FindValues(int64_t id) const;

private:
    // The look-up name of a key in Keys: the parent's id and the name folded to lower case in
    // ASCII only, as the NOCASE collation compares names. Kept to save an allocation per look-up.
    const std::string& Folded(int64_t parent, std::string_view name);

    bool Active = false;
    std::unordered_map<std::string, int64_t> Keys;
    std::string FoldedName;
    int64_t PathParent = AbsentKey;
    std::u16string Path;
    int64_t PathKey = AbsentKey;
    int64_t NewKey = AbsentKey;
    int64_t ValuesKey = AbsentKey;
    std::string Values;
};

}  // namespace fen::platform
