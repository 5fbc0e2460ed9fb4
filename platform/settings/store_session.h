#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/settings/apart_values.h"
#include "platform/settings/key_values_draft.h"
#include "platform/settings/settings_store.h"
#include "platform/settings/store_inspection.h"
#include "platform/settings/transaction_cache.h"

// The settings store's connection to its file and the write transaction on it: opening the file
// (creating it for a write, bringing an earlier layout up to date), the prepared statements,
// beginning, committing and rolling back, and the writes held back until the commit. Every use
// holds Lock().
namespace fen::platform::store_session {

// One connection per process, opened when the first key opens and closed with the last, so
// every open-work-close of the callers is short and a changed path is picked up at once.
struct Session {
    sqlite3* Db = nullptr;
    StoreFileState State = StoreFileState::Missing;
    std::unordered_map<const char*, sqlite3_stmt*> Statements;
    int OpenKeys = 0;
    int WriteDepth = 0;
    bool InTransaction = false;
    SettingsStatus TransactionFailure = SettingsStatus::Ok;
    // What the write transaction under way learned of the keys and their rows.
    TransactionCache Cache;
    // The values of the key written last inside the write transaction, with the writes not
    // yet in its row: the row is written once, when another key is written, before a walk or
    // a deletion reads or removes rows, and at the commit.
    KeyValuesDraft Draft;
    // The names of the drafted key's values kept apart (ApartValues), in their stored case.
    std::vector<std::string> DraftApart;
    // Whether the file has the table of values kept apart (version 3), and its statements.
    bool HasApart = false;
    std::unique_ptr<ApartValues> Apart;
    // The packed values a draft makes, kept between writes so that a large import does not
    // allocate them anew for every entry.
    std::string Packed;
};

std::mutex& Lock();
Session& TheSession();
// Why the file could not be opened, a sentence for the user naming it.
std::string& LastProblem();

// The statement for sql, prepared once per connection and reset for this use.
sqlite3_stmt* Statement(Session& session, const char* sql);

// Every call and every open key holds the session; the last release closes the file.
SettingsStatus Acquire(Session& session, bool forWrite);
void Release(Session& session);

// Holds the session for the length of one call.
class SessionScope {
public:
    SessionScope(Session& session, bool forWrite)
        : Held(session), Status(Acquire(session, forWrite)) {}
    ~SessionScope() {
        if (Status == SettingsStatus::Ok) Release(Held);
    }
    SessionScope(const SessionScope&) = delete;
    SessionScope& operator=(const SessionScope&) = delete;
    SettingsStatus Result() const { return Status; }

private:
    Session& Held;
    SettingsStatus Status;
};

// Spoils the write transaction under way, so that its end rolls everything back.
void MarkFailed(Session& session, SettingsStatus status);
// A write refused before it reached the database still spoils the transaction it belongs to,
// so that part of a change is never committed as if it were all of it.
SettingsStatus Refuse(Session& session, SettingsStatus status);

// Learns whether the file has the table of values kept apart: another process may have added
// it since the connection opened, or a rollback taken it away.
SettingsStatus RefreshApart(Session& session);

// Whether the file has the tables and columns the statement reads.
bool Compiles(sqlite3* db, const char* sql);
// Whether the file has the change counter (store_schema.h).
bool HasChangeCounter(sqlite3* db);

// Begins the write transaction, or joins the one under way; a file that is not a store yet
// becomes one inside it.
SettingsStatus BeginTransaction(Session& session);
// Commits the transaction, writing the drafted key's row first, or rolls it back when any
// write inside failed, and says which.
SettingsStatus EndTransaction(Session& session);

// Lets go of the drafted key without writing it.
void DropDraft(Session& session);
// Writes the row of the key the draft holds when the draft changed it, and lets go of it.
SettingsStatus FlushDraft(Session& session);
// Writes a key's packed values; a blob over the length limit is refused as TooLarge.
SettingsStatus WritePacked(Session& session, int64_t keyId, const std::string& packed);

}  // namespace fen::platform::store_session
