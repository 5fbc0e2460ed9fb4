#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings/settings_store.h"

namespace fen::platform {

// Values too large to keep in their key's packed row, each in a row of its own, so that a small
// write beside a large value does not copy it: the key's row is rewritten, the large value's
// row is not. Only a store of version 3 has their table (store_schema.h); a store is raised to
// it when it must first keep a value apart. A name is either in its key's packed row or here,
// never both. Returns SQLite's result codes; views stay valid until the next call.
class ApartValues {
public:
    // Values larger than this are kept apart.
    static constexpr size_t LargeValueBytes = 64 * 1024;

    explicit ApartValues(sqlite3* db) : Db(db) {}
    ~ApartValues();
    ApartValues(const ApartValues&) = delete;
    ApartValues& operator=(const ApartValues&) = delete;

    // The names of the key's values kept apart, in their stored case.
    int Names(int64_t key, std::vector<std::string>& names);
    // The value named name (without regard to ASCII case): SQLITE_ROW with value, SQLITE_DONE
    // when there is none.
    int Find(int64_t key, std::string_view name, SettingsValueView& value);
    // Writes the value, keeping a stored name's case.
    int Write(int64_t key, std::string_view name, uint32_t type, std::string_view data);
    // Removes the value named name; removed tells whether there was one.
    int Remove(int64_t key, std::string_view name, bool& removed);
    // Removes every value of the key.
    int RemoveAll(int64_t key);

    // Every value kept apart, by key id and then by name as the NOCASE collation orders them:
    // Start, then Next until it gives anything but SQLITE_ROW.
    int Start();
    int Next(int64_t& key, SettingsValueView& value);
    // Lets go of the read under way, so that it holds no lock.
    void Reset();

private:
    sqlite3_stmt* Prepared(sqlite3_stmt*& statement, const char* sql);

    sqlite3* Db;
    sqlite3_stmt* NamesStatement = nullptr;
    sqlite3_stmt* FindStatement = nullptr;
    sqlite3_stmt* WriteStatement = nullptr;
    sqlite3_stmt* RemoveStatement = nullptr;
    sqlite3_stmt* RemoveAllStatement = nullptr;
    sqlite3_stmt* AllStatement = nullptr;
    // The statement whose row the last view points into.
    sqlite3_stmt* Reading = nullptr;
};

}  // namespace fen::platform
