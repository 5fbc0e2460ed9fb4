#pragma once

#include <cstdint>
#include <string>

// The settings store's file: its marks, its versions and the SQL that makes each. A new version
// adds its number, its SQL and the step from the one before here, and InspectStoreFile
// (store_inspection.cpp) learns to accept it.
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
// A key's packed values, as every version from 2 on writes them and the step from 1 fills them.
inline constexpr const char* WritePackedSql = "UPDATE keys SET packed = ?2 WHERE id = ?1";

// From version 2 to 3.
inline constexpr const char* AddApartValuesSql =
    "CREATE TABLE apart_values(key INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE,"
    " name TEXT NOT NULL COLLATE NOCASE, type INTEGER NOT NULL, data BLOB NOT NULL,"
    " PRIMARY KEY(key, name));"
    "PRAGMA user_version = 3;";

// The change counter, at any version from 2 on. Every key added, written or deleted takes the
// counter's next number in the same transaction as the write, by triggers in the file, so that
// every writer keeps it, copies that do not know it included (they read and write the keys'
// columns as before): a reader that holds what the store held at number N asks only for the
// keys changed since N. A key deleted, or renamed away, leaves its old name and number in
// deleted_keys. Added by the first write transaction that finds it missing; a file without it
// is read whole instead.
inline constexpr const char* ChangeCounterTableSql = "SELECT value FROM change_counter LIMIT 0";
inline constexpr const char* AddChangeCounterSql =
    "ALTER TABLE keys ADD COLUMN changed INTEGER NOT NULL DEFAULT 0;"
    "CREATE INDEX keys_by_change ON keys(changed);"
    "CREATE TABLE change_counter(value INTEGER NOT NULL);"
    "INSERT INTO change_counter VALUES(0);"
    "CREATE TABLE deleted_keys(id INTEGER PRIMARY KEY, parent INTEGER,"
    " name TEXT NOT NULL COLLATE NOCASE, changed INTEGER NOT NULL);"
    "CREATE INDEX deleted_keys_by_change ON deleted_keys(changed);"
    "CREATE TRIGGER key_added AFTER INSERT ON keys BEGIN"
    " UPDATE change_counter SET value = value + 1;"
    " UPDATE keys SET changed = (SELECT value FROM change_counter) WHERE id = NEW.id; END;";
// deleted_keys keeps the deletions of the counter's last DeletionsKept numbers only, so that it
// does not grow with every deletion ever made; change_counter.forgotten is the highest number
// whose deletion was let go. A reader whose mark is below it reads the store whole. A row per
// deletion (not per key id), so that a key renamed and later deleted leaves both of its names.
// Deletions prune it, as they are what makes it grow. Added, with the triggers that keep it,
// after the counter by the same transaction; a file whose counter lacks it gets it then, and
// its triggers are replaced.
inline constexpr int64_t DeletionsKept = 4096;
inline constexpr const char* DeletionFloorSql = "SELECT forgotten FROM change_counter";
inline std::string AddDeletionFloorSql() {
    const std::string kept = std::to_string(DeletionsKept);
    const std::string prune =
        " UPDATE change_counter SET forgotten ="
        "  (SELECT max(changed) FROM deleted_keys WHERE changed <= value - " +
        kept +
        ")"
        "  WHERE EXISTS (SELECT 1 FROM deleted_keys WHERE changed <= value - " +
        kept +
        ");"
        " DELETE FROM deleted_keys"
        "  WHERE changed <= (SELECT value - " +
        kept + " FROM change_counter);";
    return "ALTER TABLE change_counter ADD COLUMN forgotten INTEGER NOT NULL DEFAULT 0;"
           "DROP TRIGGER IF EXISTS key_written;"
           "DROP TRIGGER IF EXISTS key_deleted;"
           "CREATE TRIGGER key_written AFTER UPDATE OF parent, name, packed ON keys BEGIN"
           " UPDATE change_counter SET value = value + 1;"
           " UPDATE keys SET changed = (SELECT value FROM change_counter) WHERE id = NEW.id;"
           " INSERT INTO deleted_keys(parent, name, changed)"
           "  SELECT OLD.parent, OLD.name, value FROM change_counter"
           "  WHERE OLD.parent IS NOT NEW.parent OR OLD.name IS NOT NEW.name; END;"
           "CREATE TRIGGER key_deleted AFTER DELETE ON keys BEGIN"
           " UPDATE change_counter SET value = value + 1;"
           " INSERT INTO deleted_keys(parent, name, changed)"
           "  SELECT OLD.parent, OLD.name, value FROM change_counter;" +
           prune + " END;";
}
inline constexpr const char* ChangeCounterSql = "SELECT value FROM change_counter";
// The direct subkeys of ?1 written since number ?2, in the order written, with their values;
// then those deleted since then whose name no key under ?1 holds now.
inline constexpr const char* ChangedSubkeysSql =
    "SELECT name, packed FROM keys WHERE changed > ?2 AND parent = ?1 AND id > ?1"
    " ORDER BY changed";
inline constexpr const char* DeletedSubkeysSql =
    "SELECT d.name FROM deleted_keys d WHERE d.changed > ?2 AND d.parent = ?1"
    " AND NOT EXISTS (SELECT 1 FROM keys k WHERE k.parent = ?1 AND k.name = d.name)"
    " ORDER BY d.changed";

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
