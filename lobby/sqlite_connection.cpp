/*
 * Runs the lobby's statements on one SQLite handle and chooses between SQLite and PostgreSQL by
 * how the store text begins. Opening a path sets the busy wait first, then write-ahead mode and
 * full sync, and hands out the connection only when both took. After that a statement goes through
 * Run to Execute, which prepares its text on first use, binds the values, steps through the rows
 * and resets it for the next call. The handle is opened without SQLite's own mutex, so two threads
 * must not use one connection at the same time.
 */
#include <sqlite3.h>

#include <map>

#include "lobby/sql_connection.h"

namespace lobby {

namespace {

class SqliteConnection : public SqlConnection {
public:
    explicit SqliteConnection(sqlite3* db) : db_(db) {}
    // The connection owns the handle. Statements are finalized first, since sqlite3_close_v2 keeps
    // a handle alive until its last statement is gone.
    ~SqliteConnection() override {
        for (auto& [sql, statement] : prepared_) sqlite3_finalize(statement);
        sqlite3_close_v2(db_);
    }

    bool Execute(const std::string& sql, const std::vector<std::string>& params, std::vector<SqlRow>* rows) override {
        // The lobby has a few dozen statements: each is prepared once per connection and kept.
        sqlite3_stmt*& statement = prepared_[sql];
        // `statement` refers to the map's own slot, so a successful prepare stores itself there. A
        // failed one takes the slot out again, and the reference must not be used after that.
        if (!statement &&
            sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) {
            prepared_.erase(sql);
            error_ = sqlite3_errmsg(db_);
            return false;
        }
        // SQLite counts placeholders from 1, so params[0] goes to the first '?'. SQLITE_TRANSIENT
        // makes SQLite copy each text. A value too many fails the call; a placeholder without a
        // value stays NULL.
        for (size_t i = 0; i < params.size(); ++i)
            if (sqlite3_bind_text(statement, static_cast<int>(i + 1), params[i].data(), static_cast<int>(params[i].size()),
                                  SQLITE_TRANSIENT) != SQLITE_OK)
                return Fail(statement);
        for (;;) {
            const int step = sqlite3_step(statement);
            if (step == SQLITE_DONE) break;
            // Rows added before a failing step stay in `rows`, so the return value decides whether
            // they count.
            if (step != SQLITE_ROW) return Fail(statement);
            // Without `rows` the loop still steps to the end, so the statement is carried out in
            // full.
            if (!rows) continue;
            SqlRow row;
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                const unsigned char* text = sqlite3_column_text(statement, c);
                // A NULL column becomes an empty string; callers cannot tell the two apart.
                row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            }
            rows->push_back(std::move(row));
        }
        // A stepped statement refuses new bindings until it is reset, and this one stays in the
        // map for the next call.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return true;
    }
    // A plain BEGIN that reads first can be refused when it turns to writing, without the busy
    // wait helping; taking the lock here puts the wait at the start.
    const char* BeginWrite() const override { return "BEGIN IMMEDIATE"; }
    // In write-ahead mode NORMAL leaves out the sync at each commit. SQLite refuses to change this
    // setting inside a transaction, so call this with none open. FULL is put back whether or not
    // the statement ran, so that later commits reach the disk again.
    bool RunUnflushed(const std::string& sql, const std::vector<std::string>& params) override {
        const bool ran = Run("PRAGMA synchronous=NORMAL") && Run(sql, params);
        const std::string error = error_;
        if (!Run("PRAGMA synchronous=FULL")) return false;
        error_ = error;
        return ran;
    }
    bool OneWriter() const override { return true; }
    bool CreateSchema() override {
        // The chain stops at the first failure. The count row is filled only once: a store with 40
        // entries and no row gets (1, 40), and at later starts the key conflict leaves the kept n
        // alone.
        return Run("CREATE TABLE IF NOT EXISTS entries (seq INTEGER PRIMARY KEY, id TEXT NOT NULL UNIQUE,"
                   " score INTEGER NOT NULL, reports INTEGER NOT NULL, rating INTEGER NOT NULL,"
                   " year INTEGER NOT NULL, bytes TEXT NOT NULL)") &&
               Run("CREATE INDEX IF NOT EXISTS entries_order ON entries (score DESC, seq)") &&
               Run("CREATE TABLE IF NOT EXISTS tokens (id TEXT PRIMARY KEY, token TEXT NOT NULL,"
                   " expires INTEGER NOT NULL, report TEXT)") &&
               Run("BEGIN IMMEDIATE") && AddTokenReport() &&
               Run("CREATE TABLE IF NOT EXISTS entry_count (one INTEGER PRIMARY KEY CHECK (one = 1),"
                   " n INTEGER NOT NULL)") &&
               Run("INSERT OR IGNORE INTO entry_count (one, n) SELECT 1, count(*) FROM entries") && Run("COMMIT");
    }

private:
    // A store made before tokens kept their report gets the column (in the writer's transaction,
    // so two servers starting on one file do not both add it).
    bool AddTokenReport() {
        // SQLite's ADD COLUMN has no IF NOT EXISTS, so the table is asked first. A tokens table
        // just created already has the column and gives one row, which skips the ALTER.
        std::vector<SqlRow> columns;
        if (!Run("SELECT 1 FROM pragma_table_info('tokens') WHERE name = 'report'", {}, &columns)) return false;
        return !columns.empty() || Run("ALTER TABLE tokens ADD COLUMN report TEXT");
    }
    bool Fail(sqlite3_stmt* statement) {
        // The text is read before the reset, as later calls on the handle may replace it.
        error_ = sqlite3_errmsg(db_);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return false;
    }
    sqlite3* db_;
    std::map<std::string, sqlite3_stmt*> prepared_;
};

}  // namespace

std::unique_ptr<SqlConnection> OpenSqlite(const std::string& path, std::string& error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open normally still yields a handle, which carries the error text and has to be
        // closed; it is null only when memory ran out, and closing null does nothing.
        error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 10000);
    auto connection = std::make_unique<SqliteConnection>(db);
    // Write-ahead mode lets readers run beside the writer; a commit is on the disk when it returns.
    std::vector<SqlRow> mode;
    if (!connection->Run("PRAGMA journal_mode=WAL", {}, &mode) || mode.empty() || mode[0][0] != "wal" ||
        !connection->Run("PRAGMA synchronous=FULL")) {
        error = mode.empty() ? connection->Error() : "cannot use write-ahead mode (" + mode[0][0] + ")";
        return nullptr;
    }
    return connection;
}

bool IsPostgresAddress(const std::string& store) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // any other text is taken as a file path.
    return store.rfind("postgresql://", 0) == 0 || store.rfind("postgres://", 0) == 0;
}

std::unique_ptr<SqlConnection> OpenSqlConnection(const std::string& store, std::string& error) {
    return IsPostgresAddress(store) ? OpenPostgres(store, error) : OpenSqlite(store, error);
}

}  // namespace lobby
