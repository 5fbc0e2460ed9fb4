#pragma once

#include <cstdint>

// The settings store's file: its marks, its versions and the SQL that makes each. A new version
// adds its number, its SQL and the step from the one before here, and Inspect in
// settings_store.cpp learns to accept it.
namespace fen::platform::store_schema {

// "FENN" in the SQLite header marks a file as ours; user_version is the schema's version.
inline constexpr int32_t ApplicationId = 0x46454E4E;

// Version 1 kept a row per value; its files are brought up to date (to version 2) when opened.
inline constexpr int32_t RowPerValueVersion = 1;
// Version 2 keeps a key's values packed in its own row (PackedValues), so that reading many keys
// with their values costs one row each: stepping a row is most of the cost of reading the store.
// New files are made at this version, which every copy of the program since reads.
inline constexpr int32_t PackedVersion = 2;
// Version 3 adds a table for values too large to keep in their key's row (ApartValues). A store
// is raised to it only when it must first keep a value apart, so that a store without one stays
// readable by the copies that know version 2 only.
inline constexpr int32_t ApartVersion = 3;

inline constexpr const char* CreatePackedSql =
    "CREATE TABLE keys(id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " parent INTEGER REFERENCES keys(id) ON DELETE CASCADE,"
    " name TEXT NOT NULL COLLATE NOCASE, packed BLOB NOT NULL DEFAULT x'');"
    "CREATE UNIQUE INDEX keys_by_parent ON keys(parent, name);"
    "INSERT INTO keys(id, parent, name)"
    " VALUES(1, NULL, 'HKEY_CURRENT_USER');";

// From version 1 to 2: the column first, then each key's value rows packed into it, then this.
inline constexpr const char* AddPackedColumnSql =
    "ALTER TABLE keys ADD COLUMN packed BLOB NOT NULL DEFAULT x''";
inline constexpr const char* DropValueRowsSql = "DROP TABLE vals";

// From version 2 to 3.
inline constexpr const char* AddApartValuesSql =
    "CREATE TABLE apart_values(key INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE,"
    " name TEXT NOT NULL COLLATE NOCASE, type INTEGER NOT NULL, data BLOB NOT NULL,"
    " PRIMARY KEY(key, name));"
    "PRAGMA user_version = 3;";

// Statements that read every column each version's operations use: a file with our marks whose
// tables are gone or altered is damaged, not empty.
inline constexpr const char* RowPerValueTablesSql[] = {
    "SELECT id, parent, name FROM keys LIMIT 0", "SELECT key, name, type, data FROM vals LIMIT 0"};
inline constexpr const char* PackedTablesSql[] = {
    "SELECT id, parent, name, packed FROM keys LIMIT 0"};
inline constexpr const char* ApartTablesSql[] = {
    "SELECT id, parent, name, packed FROM keys LIMIT 0",
    "SELECT key, name, type, data FROM apart_values LIMIT 0"};

}  // namespace fen::platform::store_schema
