/*
 * Builds broken copies of a key's packed values and reads or writes a key's packed blob directly
 * through SQLite, so that tests can plant damage as another program would. DamageCases splits the
 * good bytes at the value boundaries PackedValues::ForEach reports, then reorders, repeats, cuts
 * or alters those pieces. ReadPackedValues and WritePackedValues each open a connection of their
 * own and close it before returning.
 */
#include "testing/damaged_values.h"

#include <sqlite3.h>

#include "platform/settings/packed_values.h"

namespace fen::platform {

std::vector<DamagedValues> DamageCases(std::string_view good) {
    // Where each value starts, and where the last one ends.
    std::vector<size_t> starts;
    // at becomes the offset just past each value's data, which is where the next value starts.
    size_t at = 0;
    PackedValues::ForEach(good, [&](const SettingsValueView& value) {
        starts.push_back(at);
        at = static_cast<size_t>(value.Data.data() + value.Data.size() - good.data());
    });
    // With two values, starts holds 0, the second value's start and the end; the
    // at-least-two-values rule keeps starts[2] in range.
    starts.push_back(good.size());
    const std::string whole(good);
    const std::string first = whole.substr(0, starts[1]);
    const std::string second = whole.substr(starts[1], starts[2] - starts[1]);
    // rest is empty when good holds exactly two values.
    const std::string rest = whole.substr(starts[2]);
    // The first value's data length is its third number; every name here is short, so the
    // first two numbers are a byte each.
    std::string runOn = whole;
    // Setting the high bit of byte 2 marks the first data length as continuing into the next byte,
    // so it reads on into the data.
    runOn[2] = static_cast<char>(static_cast<unsigned char>(runOn[2]) | 0x80);
    return {
        {"a length past the end", whole + std::string("\x01\x01\x64Zab", 6)},
        {"a name twice", first + first + second + rest},
        {"names out of order", second + first + rest},
        {"cut short", whole.substr(0, whole.size() - 3)},
        {"a type of more than 32 bits", whole + std::string("\x01\xff\xff\xff\xff\x7f\x00~", 8)},
        {"a flipped bit inside a length", runOn},
    };
}

std::string ReadPackedValues(const std::string& path, const std::string& name) {
    std::string packed;
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    // The read-only open fails on a missing file instead of creating one; any failure, or no
    // matching row, returns an empty string.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT packed FROM keys WHERE name = ?1", -1, &statement,
                           nullptr) == SQLITE_OK) {
        sqlite3_bind_text(statement, 1, name.data(), static_cast<int>(name.size()),
                          SQLITE_TRANSIENT);
        if (sqlite3_step(statement) == SQLITE_ROW) {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, 0));
            // A zero-length blob can come back as a null pointer, which is read as an empty value.
            packed.assign(bytes ? bytes : "",
                          static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
        }
    }
    // Both calls accept null, so this cleanup runs on every path, including a failed open that
    // still returned a handle.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return packed;
}

void WritePackedValues(const std::string& path, const std::string& name, std::string_view packed) {
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    // sqlite3_open creates the file when it is missing; an UPDATE for a name no row has changes
    // nothing, and nothing is reported either way.
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "UPDATE keys SET packed = ?2 WHERE name = ?1", -1, &statement,
                           nullptr) == SQLITE_OK) {
        sqlite3_bind_text(statement, 1, name.data(), static_cast<int>(name.size()),
                          SQLITE_TRANSIENT);
        // Bound as a blob, so zero bytes inside the packed values are kept.
        sqlite3_bind_blob(statement, 2, packed.data(), static_cast<int>(packed.size()),
                          SQLITE_TRANSIENT);
        sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

}  // namespace fen::platform
