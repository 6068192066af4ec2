// The lobby's entries and tokens in its database, reached through a small pool of connections.
// Every change is one transaction; a call reports success only once its transaction committed.
// Nothing is kept in memory between calls, so any number of servers may share one database.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "lobby/sql_connection.h"

namespace lobby {

constexpr size_t kLobbyIdChars = 15;
constexpr size_t kLobbyTokenChars = 16;
constexpr size_t kLobbyMaxEntries = 100000;
// How long the token of a fetch may be spent: a result list comes at the end of the player's run of
// versus races, which may take days of play.
constexpr int64_t kLobbyTokenSeconds = 14 * 24 * 3600;

struct StoredEntry {
    std::string id;
    uint8_t bytes[204] = {};
    uint32_t score = 0;
    uint32_t reports = 0;
};

enum class StoreStatus { kOk, kNoEntry, kNoMatch, kBadResult, kFull, kFailed };

// A fetch's choice: q4 0 a page from place `first` (1-based), else a pick by `pick` (1 nearest
// score, 2 highest, 3 random) filtered by rating (`by` 0) or game year (`by` 1) band `band`.
struct FetchQuery {
    uint32_t first = 0, size = 0, pick = 0, by = 0, band = 0;
};
struct FetchResult {
    uint32_t total = 0, place = 0;
    std::vector<StoredEntry> entries;
};

class LobbyStore {
public:
    // Opens `connections` connections to `store` and creates its tables; false with `error` set.
    bool Open(const std::string& store, size_t connections, std::string& error);

    StoreStatus Upload(const std::string& id, const uint8_t* bytes);
    StoreStatus Own(const std::string& id, uint32_t& total, uint32_t& place, StoredEntry& entry);
    // The same query as one statement of the identifier alone, and its answer read from its rows
    // (for a connection that answers later).
    static std::string OwnStatement();
    static StoreStatus OwnFromRows(const std::vector<SqlRow>& rows, uint32_t& total, uint32_t& place,
                                   StoredEntry& entry);
    // Issues `token` to a registered asker (kept with its expiry; an asker without an entry can
    // never report, so nothing is kept for it).
    StoreStatus Fetch(const std::string& id, const FetchQuery& q, const std::string& token, int64_t now,
                      FetchResult& result);
    // Adds the points once the token is the asker's live one and every opponent is registered;
    // the token is spent in the same transaction and keeps the report. The very same report on the
    // spent token (its reply lost on the way) is kOk again and changes nothing.
    StoreStatus Report(const std::string& id, uint32_t points, const std::vector<std::string>& opponents,
                       const std::string& token, int64_t now);
    // Every entry in lobby order (for the tests and the import).
    bool All(std::vector<StoredEntry>& entries);
    // The entries, as read from a store of the earlier text format, added in one transaction.
    bool Import(const std::vector<StoredEntry>& entries);
    const std::string& LastError() const { return lastError_; }

private:
    class Lease;
    std::mutex lock_;
    std::mutex writer_;   // for a database of one writer at a time
    bool oneWriter_ = false;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<SqlConnection>> idle_;
    std::string lastError_;
};

// Reads a store file of the earlier text format ("RZQQV lobby 1" and one line per entry); false
// when the file is not one. A line that is no entry the service would take (the owner check fails,
// or the bytes carry another identifier than the line's) is left out and counted in `refused`.
bool ReadTextStore(const std::string& path, std::vector<StoredEntry>& entries, uint32_t& refused);
// The identifier an entry's 204 bytes carry when the service takes them: the owner check holds and
// the text after the owner's record is a sound identifier ending inside its field; empty if not.
std::string CarriedLobbyId(const uint8_t* bytes);

std::string HexBytes(const uint8_t* bytes, size_t n);
bool UnhexBytes(const std::string& s, uint8_t* out, size_t n);
bool ParseDecimal(const std::string& text, uint32_t& value);
bool IsLobbyId(const std::string& id);

}  // namespace lobby
