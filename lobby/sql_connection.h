// One connection to the lobby's database, SQLite or PostgreSQL, behind the few calls the lobby
// needs: a statement with text parameters ('?' placeholders) and its rows as texts.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lobby {

using SqlRow = std::vector<std::string>;

class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    // Runs one statement; the rows it returns go to `rows` when given. False on any failure, the
    // database's own text in Error().
    bool Run(const std::string& sql, const std::vector<std::string>& params = {},
             std::vector<SqlRow>* rows = nullptr) {
        return Execute(sql, params, rows);
    }
    // The statement that opens a transaction which will write (SQLite takes its write lock at once).
    virtual const char* BeginWrite() const = 0;
    // Runs one statement whose change may be lost with the machine's power, never with the
    // program: committed without waiting for the disk where the database lets a statement choose.
    virtual bool RunUnflushed(const std::string& sql, const std::vector<std::string>& params) {
        return Run(sql, params);
    }
    // True when the database takes one writer at a time (the server's writers then queue in the
    // server rather than in the database's retry sleeps).
    virtual bool OneWriter() const { return false; }
    // The tables, created when missing.
    virtual bool CreateSchema() = 0;
    const std::string& Error() const { return error_; }

protected:
    virtual bool Execute(const std::string& sql, const std::vector<std::string>& params, std::vector<SqlRow>* rows) = 0;
    std::string error_;
};

// A path opens (or creates) an SQLite database in write-ahead mode; a postgresql:// or
// postgres:// address connects to PostgreSQL. Null with `error` set when it cannot.
std::unique_ptr<SqlConnection> OpenSqlConnection(const std::string& store, std::string& error);
bool IsPostgresAddress(const std::string& store);

// A PostgreSQL connection that never blocks its thread on an answer: statements prepared when it
// opens are sent with their parameters, several may be on their way at once (each its own
// transaction), and each one's answer comes to its callback, in the order sent, from OnSocket once
// the socket has been readable. The owner waits for Socket() (and for writability while
// WantsWrite()). A lost connection fails the statements on their way and is made again for the
// next.
class PipelinedPostgres {
public:
    using Done = std::function<void(bool ok, std::vector<SqlRow>& rows)>;
    ~PipelinedPostgres();
    // Connects and prepares `statements` ('?' placeholders), the n-th under the number n.
    static std::unique_ptr<PipelinedPostgres> Open(const std::string& address, std::vector<std::string> statements,
                                                   std::string& error);
    void Send(size_t statement, const std::vector<std::string>& params, Done done);
    void OnSocket();
    int Socket() const;
    bool WantsWrite() const { return wantsWrite_; }
    size_t OnTheirWay() const { return waiting_.size(); }

private:
    PipelinedPostgres() = default;
    bool Connect(std::string& error);
    void Drop();
    struct Waiting {
        Done done;
        bool ok = false;
        std::vector<SqlRow> rows;
    };
    std::string address_;
    std::vector<std::string> statements_;
    struct pg_conn* db_ = nullptr;
    std::deque<Waiting> waiting_;
    bool wantsWrite_ = false;
};

std::unique_ptr<SqlConnection> OpenSqlite(const std::string& path, std::string& error);
std::unique_ptr<SqlConnection> OpenPostgres(const std::string& address, std::string& error);

}  // namespace lobby
