#include <libpq-fe.h>

#include <map>

#include "lobby/sql_connection.h"

namespace lobby {

namespace {

// '?' placeholders become $1, $2, ... (the lobby's statements hold no '?' in their texts).
std::string Numbered(const std::string& sql) {
    std::string out;
    int n = 0;
    for (char c : sql) {
        if (c != '?') {
            out += c;
            continue;
        }
        out += '$';
        out += std::to_string(++n);
    }
    return out;
}

class PostgresConnection : public SqlConnection {
public:
    explicit PostgresConnection(PGconn* db) : db_(db) {}
    ~PostgresConnection() override { PQfinish(db_); }

    bool Execute(const std::string& sql, const std::vector<std::string>& params, std::vector<SqlRow>* rows) override {
        // A connection the database dropped is made again before the statement; never inside a
        // transaction, which ended with the connection.
        if (PQstatus(db_) != CONNECTION_OK) {
            PQreset(db_);
            prepared_.clear();
        }
        std::vector<const char*> values;
        for (const std::string& p : params) values.push_back(p.c_str());
        // Statements with parameters are prepared once per connection (parsed and planned once).
        PGresult* result = nullptr;
        if (params.empty()) {
            result = PQexec(db_, sql.c_str());
        } else {
            auto known = prepared_.find(sql);
            if (known == prepared_.end()) {
                const std::string name = "lobby" + std::to_string(prepared_.size());
                PGresult* made = PQprepare(db_, name.c_str(), Numbered(sql).c_str(), static_cast<int>(params.size()), nullptr);
                const bool ok = PQresultStatus(made) == PGRES_COMMAND_OK;
                PQclear(made);
                if (!ok) {
                    error_ = PQerrorMessage(db_);
                    return false;
                }
                known = prepared_.emplace(sql, name).first;
            }
            result = PQexecPrepared(db_, known->second.c_str(), static_cast<int>(values.size()), values.data(), nullptr,
                                    nullptr, 0);
        }
        const ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            error_ = PQerrorMessage(db_);
            while (!error_.empty() && error_.back() == '\n') error_.pop_back();
            PQclear(result);
            return false;
        }
        if (rows) {
            for (int r = 0; r < PQntuples(result); ++r) {
                SqlRow row;
                for (int c = 0; c < PQnfields(result); ++c) row.emplace_back(PQgetvalue(result, r, c));
                rows->push_back(std::move(row));
            }
        }
        PQclear(result);
        return true;
    }
    const char* BeginWrite() const override { return "BEGIN"; }
    // The statement with its values written in as literals, in a transaction that commits without
    // waiting for the disk, sent as one query: one round trip, as a statement alone costs.
    bool RunUnflushed(const std::string& sql, const std::vector<std::string>& params) override {
        std::string text = "BEGIN; SET LOCAL synchronous_commit TO off; ";
        size_t next = 0;
        for (char c : sql) {
            if (c != '?' || next == params.size()) {
                text += c;
                continue;
            }
            char* literal = PQescapeLiteral(db_, params[next].data(), params[next].size());
            if (!literal) {
                error_ = PQerrorMessage(db_);
                return false;
            }
            text += literal;
            PQfreemem(literal);
            ++next;
        }
        // A failed statement leaves the transaction open and aborted; the caller's ROLLBACK ends it.
        return Run(text + "; COMMIT");
    }
    bool CreateSchema() override {
        // Several servers may start at once: the first creates the tables, the others wait for it.
        return Run("BEGIN") && Run("SELECT pg_advisory_xact_lock(7215301)") &&
               Run("CREATE TABLE IF NOT EXISTS entries (seq BIGSERIAL PRIMARY KEY, id TEXT NOT NULL UNIQUE,"
                   " score BIGINT NOT NULL, reports BIGINT NOT NULL, rating INTEGER NOT NULL,"
                   " year INTEGER NOT NULL, bytes TEXT NOT NULL)") &&
               Run("CREATE INDEX IF NOT EXISTS entries_order ON entries (score DESC, seq)") &&
               Run("CREATE TABLE IF NOT EXISTS tokens (id TEXT PRIMARY KEY, token TEXT NOT NULL,"
                   " expires BIGINT NOT NULL)") &&
               Run("CREATE TABLE IF NOT EXISTS entry_count (one INTEGER PRIMARY KEY CHECK (one = 1),"
                   " n BIGINT NOT NULL)") &&
               Run("INSERT INTO entry_count (one, n) SELECT 1, count(*) FROM entries ON CONFLICT (one) DO NOTHING") &&
               Run("COMMIT");
    }

private:
    PGconn* db_;
    std::map<std::string, std::string> prepared_;   // statement, its name on the connection
};

}  // namespace

std::unique_ptr<SqlConnection> OpenPostgres(const std::string& address, std::string& error) {
    PGconn* db = PQconnectdb(address.c_str());
    if (PQstatus(db) != CONNECTION_OK) {
        error = db ? PQerrorMessage(db) : "out of memory";
        while (!error.empty() && error.back() == '\n') error.pop_back();
        PQfinish(db);
        return nullptr;
    }
    PQsetNoticeProcessor(db, [](void*, const char*) {}, nullptr);
    return std::make_unique<PostgresConnection>(db);
}

}  // namespace lobby
