#include "lobby/lobby_store.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "versus/lobby_wire.h"

namespace lobby {

namespace {

constexpr char kTextStoreMagic[] = "RZQQV lobby 1";

uint32_t RatingOf(const uint8_t* e) { return ReadOwnerField(e, owner_rec::kRating); }
uint32_t YearOf(const uint8_t* e) { return ReadOwnerField(e, owner_rec::kYear); }

// The filter of a pick as SQL over the stored rating and year: q6 0-2 that rating, 3 rating 1 or
// 2, 4 any; or by game year (the record's year plus one) 1-3, 4-6, 7-10, 11 and on, 4 any (an
// unset year, 0xFFFF, only under "any"). The band is a checked number, never outside text.
std::string PickFilter(const FetchQuery& q) {
    if (q.pick == 3) return "";
    if (q.by == 0) {
        if (q.band <= 2) return " AND rating = " + std::to_string(q.band);
        return q.band == 3 ? " AND rating >= 1" : "";
    }
    switch (q.band) {
    case 0: return " AND year <> 65535 AND year + 1 <= 3";
    case 1: return " AND year <> 65535 AND year + 1 BETWEEN 4 AND 6";
    case 2: return " AND year <> 65535 AND year + 1 BETWEEN 7 AND 10";
    case 3: return " AND year <> 65535 AND year + 1 >= 11";
    default: return "";
    }
}

bool ReadEntryRow(const SqlRow& row, StoredEntry& e) {
    // id, score, reports, bytes
    return row.size() >= 4 && ParseDecimal(row[1], e.score) && ParseDecimal(row[2], e.reports) &&
           UnhexBytes(row[3], e.bytes, sizeof e.bytes) && (e.id = row[0], true);
}

}  // namespace

bool ParseDecimal(const std::string& text, uint32_t& value) {
    if (text.empty() || text.size() > 10) return false;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    if (v > 0xFFFFFFFFu) return false;
    value = static_cast<uint32_t>(v);
    return true;
}

// A sound identifier: 15 printable characters without the separators of the reply grammar.
bool IsLobbyId(const std::string& id) {
    if (id.size() != kLobbyIdChars) return false;
    for (char c : id)
        if (c <= ' ' || c > '~' || c == '|' || c == '\\' || c == '&' || c == '=') return false;
    return true;
}

std::string HexBytes(const uint8_t* bytes, size_t n) {
    static const char kDigits[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += kDigits[bytes[i] >> 4];
        s += kDigits[bytes[i] & 15];
    }
    return s;
}

bool UnhexBytes(const std::string& s, uint8_t* out, size_t n) {
    if (s.size() != 2 * n) return false;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    for (size_t i = 0; i < n; ++i) {
        const int hi = digit(s[2 * i]), lo = digit(s[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        out[i] = static_cast<uint8_t>(hi << 4 | lo);
    }
    return true;
}

std::string CarriedLobbyId(const uint8_t* bytes) {
    uint8_t checked[kLobbyEntryBytes];
    std::memcpy(checked, bytes, sizeof checked);
    if (!VerifyOwnerCheck(checked, sizeof checked) || !TextEndsInside(bytes + kOwnerExchangeBytes, 16)) return "";
    const std::string id = reinterpret_cast<const char*>(bytes + kOwnerExchangeBytes);
    return IsLobbyId(id) ? id : "";
}

bool ReadTextStore(const std::string& path, std::vector<StoredEntry>& entries, uint32_t& refused) {
    entries.clear();
    refused = 0;
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line) || line != kTextStoreMagic) return false;
    while (entries.size() < kLobbyMaxEntries && std::getline(in, line)) {
        std::istringstream fields(line);
        StoredEntry e;
        std::string score, reports, hex;
        if (line.size() > 600 || !(fields >> e.id >> score >> reports >> hex) || !IsLobbyId(e.id) ||
            !ParseDecimal(score, e.score) || !ParseDecimal(reports, e.reports) ||
            !UnhexBytes(hex, e.bytes, sizeof e.bytes) || CarriedLobbyId(e.bytes) != e.id) {
            ++refused;
            continue;
        }
        entries.push_back(e);
    }
    return true;
}

// A connection of the pool for the length of one call.
class LobbyStore::Lease {
public:
    // A lease that `writes` holds the server's writer lock too where the database wants it.
    explicit Lease(LobbyStore& store, bool writes = false) : store_(store) {
        if (writes && store_.oneWriter_) writing_ = std::unique_lock<std::mutex>(store_.writer_);
        std::unique_lock<std::mutex> hold(store_.lock_);
        store_.freed_.wait(hold, [&] { return !store_.idle_.empty(); });
        db_ = std::move(store_.idle_.back());
        store_.idle_.pop_back();
    }
    ~Lease() {
        std::lock_guard<std::mutex> hold(store_.lock_);
        store_.idle_.push_back(std::move(db_));
        store_.freed_.notify_one();
    }
    SqlConnection* operator->() { return db_.get(); }
    // Takes the writer lock from here on (a read that ends in a write).
    void WriteFromHere() {
        if (store_.oneWriter_ && !writing_.owns_lock()) writing_ = std::unique_lock<std::mutex>(store_.writer_);
    }
    // Records the database's text and undoes what the transaction did.
    StoreStatus Failed() {
        {
            std::lock_guard<std::mutex> hold(store_.lock_);
            store_.lastError_ = db_->Error();
        }
        db_->Run("ROLLBACK");
        return StoreStatus::kFailed;
    }
    StoreStatus Abandon(StoreStatus status) {
        db_->Run("ROLLBACK");
        return status;
    }
    StoreStatus Commit() { return db_->Run("COMMIT") ? StoreStatus::kOk : Failed(); }
    bool Count(const std::string& sql, const std::vector<std::string>& params, uint32_t& n) {
        std::vector<SqlRow> rows;
        return db_->Run(sql, params, &rows) && rows.size() == 1 && !rows[0].empty() && ParseDecimal(rows[0][0], n);
    }

private:
    LobbyStore& store_;
    std::unique_lock<std::mutex> writing_;
    std::unique_ptr<SqlConnection> db_;
};

bool LobbyStore::Open(const std::string& store, size_t connections, std::string& error) {
    for (size_t i = 0; i < std::max<size_t>(connections, 1); ++i) {
        std::unique_ptr<SqlConnection> db = OpenSqlConnection(store, error);
        if (!db) return false;
        if (i == 0 && !db->CreateSchema()) {
            error = db->Error();
            db->Run("ROLLBACK");
            return false;
        }
        oneWriter_ = db->OneWriter();
        idle_.push_back(std::move(db));
    }
    return true;
}

StoreStatus LobbyStore::Upload(const std::string& id, const uint8_t* bytes) {
    Lease db(*this, true);
    if (!db->Run(db->BeginWrite())) return db.Failed();
    std::vector<SqlRow> known;
    if (!db->Run("SELECT 1 FROM entries WHERE id = ?", {id}, &known)) return db.Failed();
    if (known.empty()) {
        uint32_t count = 0;
        if (!db.Count("SELECT n FROM entry_count", {}, count)) return db.Failed();
        if (count >= kLobbyMaxEntries) return db.Abandon(StoreStatus::kFull);
    }
    // A new upload of an identifier replaces its entry and keeps its score and place. The count
    // grows only with a row this transaction added (another server may add the same identifier
    // between the look-up and the insert).
    const std::string rating = std::to_string(RatingOf(bytes)), year = std::to_string(YearOf(bytes)),
                      hex = HexBytes(bytes, 204);
    std::vector<SqlRow> added;
    if (!db->Run("INSERT INTO entries (id, score, reports, rating, year, bytes) VALUES (?, 0, 0, CAST(? AS BIGINT),"
                 " CAST(? AS BIGINT), ?) ON CONFLICT (id) DO NOTHING RETURNING seq",
                 {id, rating, year, hex}, &added))
        return db.Failed();
    if (added.empty()) {
        if (!db->Run("UPDATE entries SET rating = CAST(? AS BIGINT), year = CAST(? AS BIGINT), bytes = ? WHERE id = ?",
                     {rating, year, hex, id}))
            return db.Failed();
    } else if (!db->Run("UPDATE entry_count SET n = n + 1")) {
        return db.Failed();
    }
    return db.Commit();
}

// The place of an entry: the entries before it in lobby order. Two counts, each a range of the
// lobby-order index (one count over "higher or equal and earlier" reads the whole table).
constexpr char kPlaceOf[] =
    "((SELECT count(*) FROM entries o WHERE o.score > e.score) +"
    " (SELECT count(*) FROM entries o WHERE o.score = e.score AND o.seq < e.seq))";

// Reads are single statements (each sees the database as one moment) outside transactions: a
// transaction would cost PostgreSQL two more round trips.
std::string LobbyStore::OwnStatement() {
    return std::string("SELECT e.id, e.score, e.reports, e.bytes, (SELECT n FROM entry_count), ") + kPlaceOf +
           " FROM entries e WHERE e.id = ?";
}

StoreStatus LobbyStore::OwnFromRows(const std::vector<SqlRow>& rows, uint32_t& total, uint32_t& place,
                                    StoredEntry& entry) {
    if (rows.empty()) return StoreStatus::kNoEntry;
    if (!ReadEntryRow(rows[0], entry) || rows[0].size() < 6 || !ParseDecimal(rows[0][4], total) ||
        !ParseDecimal(rows[0][5], place))
        return StoreStatus::kFailed;
    return StoreStatus::kOk;
}

StoreStatus LobbyStore::Own(const std::string& id, uint32_t& total, uint32_t& place, StoredEntry& entry) {
    Lease db(*this);
    std::vector<SqlRow> rows;
    if (!db->Run(OwnStatement(), {id}, &rows)) return db.Failed();
    return OwnFromRows(rows, total, place, entry);
}

StoreStatus LobbyStore::Fetch(const std::string& id, const FetchQuery& q, const std::string& token, int64_t now,
                              FetchResult& result) {
    Lease db(*this);
    std::vector<SqlRow> own;
    if (!db->Run(std::string("SELECT e.score, ") + kPlaceOf + " FROM entries e WHERE e.id = ?", {id}, &own))
        return db.Failed();
    const std::string ownScore = own.empty() ? "0" : own[0][0];
    result.place = 0;
    if (!own.empty() && !ParseDecimal(own[0][1], result.place)) return StoreStatus::kFailed;
    // The rows carry the count of all that matched before the limit (no rows: nothing to count).
    std::vector<SqlRow> rows;
    const std::string size = std::to_string(q.size);
    if (q.pick == 0) {
        const std::string offset = std::to_string(q.first == 0 ? 0 : q.first - 1);
        // The kept count, not a count of the rows: a window count would read every entry.
        if (!db->Run("SELECT id, score, reports, bytes, (SELECT n FROM entry_count) FROM entries ORDER BY score DESC, seq"
                     " LIMIT CAST(? AS BIGINT) OFFSET CAST(? AS BIGINT)",
                     {size, offset}, &rows))
            return db.Failed();
    } else {
        const char* order = q.pick == 1 ? " ORDER BY abs(score - CAST(? AS BIGINT)), score DESC, seq"
                            : q.pick == 2 ? " ORDER BY score DESC, seq"
                                          : " ORDER BY random()";
        std::vector<std::string> params = {id};
        if (q.pick == 1) params.push_back(ownScore);
        params.push_back(size);
        if (!db->Run("SELECT id, score, reports, bytes, count(*) OVER () FROM entries WHERE id <> ?" + PickFilter(q) +
                         order + " LIMIT CAST(? AS BIGINT)",
                     params, &rows))
            return db.Failed();
    }
    result.entries.clear();
    result.total = 0;
    for (const SqlRow& row : rows) {
        StoredEntry e;
        if (!ReadEntryRow(row, e) || row.size() < 5 || !ParseDecimal(row[4], result.total)) return StoreStatus::kFailed;
        result.entries.push_back(e);
    }
    if (result.entries.empty()) return StoreStatus::kNoMatch;
    if (own.empty()) return StoreStatus::kOk;
    db.WriteFromHere();
    // A token lost with the machine's power costs its owner one result list (-504), so it is not
    // worth a wait for the disk; uploads and results are.
    if (!db->RunUnflushed("INSERT INTO tokens (id, token, expires) VALUES (?, ?, CAST(? AS BIGINT)) ON CONFLICT (id) DO UPDATE"
                 " SET token = excluded.token, expires = excluded.expires, report = NULL",
                 {id, token, std::to_string(now + kLobbyTokenSeconds)}))
        return db.Failed();
    return StoreStatus::kOk;
}

StoreStatus LobbyStore::Report(const std::string& id, uint32_t points, const std::vector<std::string>& opponents,
                               const std::string& token, int64_t now) {
    Lease db(*this, true);
    if (!db->Run(db->BeginWrite())) return db.Failed();
    std::vector<SqlRow> rows;
    if (!db->Run("SELECT 1 FROM entries WHERE id = ?", {id}, &rows)) return db.Failed();
    if (rows.empty()) return db.Abandon(StoreStatus::kNoEntry);
    // The token is spent by keeping the report on it: the points and the opponents, as sent.
    std::string report = std::to_string(points) + "|";
    for (const std::string& other : opponents) report += other;
    rows.clear();
    if (!db->Run("UPDATE tokens SET report = ? WHERE id = ? AND token = ? AND report IS NULL"
                 " AND expires >= CAST(? AS BIGINT) RETURNING id",
                 {report, id, token, std::to_string(now)}, &rows))
        return db.Failed();
    if (rows.empty()) {
        // The same report again on its spent token is one whose acknowledgement the sender never
        // had: it was kept, and is answered so without adding anything. Any other is refused.
        if (!db->Run("SELECT 1 FROM tokens WHERE id = ? AND token = ? AND report = ?", {id, token, report}, &rows))
            return db.Failed();
        return db.Abandon(rows.empty() ? StoreStatus::kBadResult : StoreStatus::kOk);
    }
    for (const std::string& other : opponents) {
        rows.clear();
        if (!db->Run("SELECT 1 FROM entries WHERE id = ?", {other}, &rows)) return db.Failed();
        if (rows.empty()) return db.Abandon(StoreStatus::kBadResult);
    }
    const std::string p = std::to_string(points);
    if (!db->Run("UPDATE entries SET score = CASE WHEN score + CAST(? AS BIGINT) > 2147483647 THEN 2147483647"
                 " ELSE score + CAST(? AS BIGINT) END, reports = reports + 1 WHERE id = ?",
                 {p, p, id}))
        return db.Failed();
    return db.Commit();
}

bool LobbyStore::All(std::vector<StoredEntry>& entries) {
    Lease db(*this);
    std::vector<SqlRow> rows;
    if (!db->Run("SELECT id, score, reports, bytes FROM entries ORDER BY seq", {}, &rows)) return false;
    entries.clear();
    for (const SqlRow& row : rows) {
        StoredEntry e;
        if (!ReadEntryRow(row, e)) return false;
        entries.push_back(e);
    }
    return true;
}

bool LobbyStore::Import(const std::vector<StoredEntry>& entries) {
    Lease db(*this, true);
    if (!db->Run(db->BeginWrite())) return db.Failed(), false;
    for (const StoredEntry& e : entries)
        if (!db->Run("INSERT INTO entries (id, score, reports, rating, year, bytes) VALUES (?, CAST(? AS BIGINT),"
                     " CAST(? AS BIGINT), CAST(? AS BIGINT), CAST(? AS BIGINT), ?) ON CONFLICT (id) DO NOTHING",
                     {e.id, std::to_string(e.score), std::to_string(e.reports), std::to_string(RatingOf(e.bytes)),
                      std::to_string(YearOf(e.bytes)), HexBytes(e.bytes, sizeof e.bytes)}))
            return db.Failed(), false;
    if (!db->Run("UPDATE entry_count SET n = (SELECT count(*) FROM entries)")) return db.Failed(), false;
    return db.Commit() == StoreStatus::kOk;
}

}  // namespace lobby
