// What the lobby's tests and its benchmark share: the server program as a child process, a plain
// client of the four commands over loopback, and a throwaway PostgreSQL cluster.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace lobby_test {

uint64_t NowMs();

// The server program with its arguments (flags, PORT, STORE), its stderr into `logPath`.
class ServerProcess {
public:
    ~ServerProcess();
    // Starts it and waits for the line that names its port; `fileBytes` > 0 caps the size of every
    // file it writes (a full disk, seen from the program). False with `error` set.
    bool Start(const std::vector<std::string>& args, const std::string& logPath, std::string& error,
               uint64_t fileBytes = 0);
    int Port() const { return port_; }
    // Sends the signal and waits for the end; the exit status as waitpid tells it.
    int Stop(int signal);
    // Sends the signal and goes on (SIGSTOP and SIGCONT hold and release the server).
    void Signal(int signal) const;
    // The server's resident memory in kB (0 when it cannot be read).
    long ResidentKb() const;

private:
    pid_t pid_ = 0;
    int port_ = 0;
};

// A sound entry of 204 bytes for the identifier, with a rating and a game year.
std::vector<uint8_t> MakeEntry(const std::string& id, uint8_t rating, uint16_t year);
// The form parameter of a text (with its terminator) and of an entry's bytes.
std::string TextParam(const std::string& text);
std::string EntryParam(const std::vector<uint8_t>& entry);
// The identifier of player n: 15 letters and digits.
std::string PlayerId(uint32_t n);

// Posts command 1-4 with the form body and returns the whole reply (head and body); empty when the
// server could not be reached or did not answer within `timeoutMs`.
std::string Post(int port, int command, const std::string& body, int timeoutMs = 5000);
// Sends raw bytes on a new connection and returns all that comes back until the server closes it.
std::string Exchange(int port, const std::string& request, int timeoutMs);
// The reply's body lines.
std::vector<std::string> BodyLines(const std::string& reply);
// Command bodies.
std::string UploadBody(const std::vector<uint8_t>& entry);
std::string OwnBody(const std::string& id);
std::string FetchBody(const std::string& id, const char* q);   // q: "q1,q2,...,q6"
std::string ResultBody(const std::string& id, uint32_t points, const std::string& list);

// A PostgreSQL cluster of its own in a temporary folder, reached on a Unix socket only; run as
// `nobody` when the tests run as root. Stopped and removed with the object.
class PgCluster {
public:
    ~PgCluster() { Stop(); }
    // False with `error` set (`missing` when the machine has no PostgreSQL server programs).
    // `durable`: commits are flushed to the disk (for measurements; tests need no flushes).
    bool Start(std::string& error, bool& missing, bool durable = false);
    void Stop();
    // The postgresql:// address of its database.
    const std::string& Address() const { return address_; }

private:
    std::string folder_;
    std::string address_;
    pid_t pid_ = 0;
};

}  // namespace lobby_test
