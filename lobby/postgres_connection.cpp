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

// A result's rows as texts, added to `rows`.
void AppendRows(const PGresult* result, std::vector<SqlRow>& rows) {
    for (int r = 0; r < PQntuples(result); ++r) {
        SqlRow row;
        for (int c = 0; c < PQnfields(result); ++c) row.emplace_back(PQgetvalue(result, r, c));
        rows.push_back(std::move(row));
    }
}

// The connection's last error text without its line ends.
std::string ErrorText(const PGconn* db) {
    std::string text = PQerrorMessage(db);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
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
            error_ = ErrorText(db_);
            PQclear(result);
            return false;
        }
        if (rows) AppendRows(result, *rows);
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
                   " expires BIGINT NOT NULL, report TEXT)") &&
               Run("ALTER TABLE tokens ADD COLUMN IF NOT EXISTS report TEXT") &&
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

namespace {

PGconn* Connected(const std::string& address, std::string& error) {
    PGconn* db = PQconnectdb(address.c_str());
    if (PQstatus(db) != CONNECTION_OK) {
        error = db ? ErrorText(db) : "out of memory";
        PQfinish(db);
        return nullptr;
    }
    PQsetNoticeProcessor(db, [](void*, const char*) {}, nullptr);
    return db;
}

}  // namespace

std::unique_ptr<SqlConnection> OpenPostgres(const std::string& address, std::string& error) {
    PGconn* db = Connected(address, error);
    return db ? std::make_unique<PostgresConnection>(db) : nullptr;
}

PipelinedPostgres::~PipelinedPostgres() { Drop(); }

std::unique_ptr<PipelinedPostgres> PipelinedPostgres::Open(const std::string& address,
                                                           std::vector<std::string> statements, std::string& error) {
    std::unique_ptr<PipelinedPostgres> pg(new PipelinedPostgres);
    pg->address_ = address;
    pg->statements_ = std::move(statements);
    if (!pg->Connect(error)) return nullptr;
    return pg;
}

bool PipelinedPostgres::Connect(std::string& error) {
    db_ = Connected(address_, error);
    if (!db_) return false;
    // The statements read by a unique key: the one plan made once serves every identifier, and
    // the backend no longer plans each execution anew (half its time per statement).
    PQclear(PQexec(db_, "SET plan_cache_mode = force_generic_plan"));
    for (size_t n = 0; n < statements_.size(); ++n) {
        const std::string sql = Numbered(statements_[n]);
        PGresult* made = PQprepare(db_, std::to_string(n).c_str(), sql.c_str(), 0, nullptr);
        const bool ok = PQresultStatus(made) == PGRES_COMMAND_OK;
        PQclear(made);
        if (!ok) {
            error = PQerrorMessage(db_);
            Drop();
            return false;
        }
    }
    if (PQsetnonblocking(db_, 1) != 0 || PQenterPipelineMode(db_) != 1) {
        error = PQerrorMessage(db_);
        Drop();
        return false;
    }
    return true;
}

int PipelinedPostgres::Socket() const { return db_ ? PQsocket(db_) : -1; }

// The statements on their way fail; the connection is closed (its socket no longer watched) and
// made again for the next statement.
void PipelinedPostgres::Drop() {
    PQfinish(db_);
    db_ = nullptr;
    wantsWrite_ = false;
    std::deque<Waiting> failed;
    failed.swap(waiting_);
    for (Waiting& w : failed) {
        w.rows.clear();
        w.done(false, w.rows);
    }
}

void PipelinedPostgres::Send(size_t statement, const std::vector<std::string>& params, Done done) {
    std::string error;
    std::vector<const char*> values;
    for (const std::string& p : params) values.push_back(p.c_str());
    // Each statement with its own sync: a failure ends that statement alone.
    if ((!db_ && !Connect(error)) ||
        PQsendQueryPrepared(db_, std::to_string(statement).c_str(), static_cast<int>(values.size()), values.data(),
                            nullptr, nullptr, 0) != 1 ||
        PQpipelineSync(db_) != 1) {
        Drop();
        std::vector<SqlRow> none;
        done(false, none);
        return;
    }
    waiting_.push_back({std::move(done)});
    const int flushed = PQflush(db_);
    wantsWrite_ = flushed == 1;
    if (flushed < 0) Drop();
}

void PipelinedPostgres::OnSocket() {
    if (!db_) return;
    const int flushed = PQflush(db_);
    wantsWrite_ = flushed == 1;
    if (flushed < 0 || PQconsumeInput(db_) != 1) {
        Drop();
        return;
    }
    // Each statement's answer: its result, the end of its results (null), then its sync. Two
    // nulls in a row: nothing more has come yet.
    int nulls = 0;
    while (!waiting_.empty() && !PQisBusy(db_)) {
        Waiting& front = waiting_.front();
        PGresult* result = PQgetResult(db_);
        if (!result) {
            if (++nulls == 2) break;
            continue;
        }
        nulls = 0;
        const ExecStatusType status = PQresultStatus(result);
        if (status == PGRES_PIPELINE_SYNC) {
            PQclear(result);
            Waiting answered = std::move(front);
            waiting_.pop_front();
            answered.done(answered.ok, answered.rows);
            continue;
        }
        front.ok = status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK;
        if (front.ok) AppendRows(result, front.rows);
        PQclear(result);
    }
    if (PQstatus(db_) != CONNECTION_OK) Drop();
}

}  // namespace lobby
