// The lobby's HTTP side on the embedded server library: connections served concurrently by a pool
// of threads, each connection bounded in time (the whole request, however slowly it trickles in)
// and in size, at most so many at once from one address and in all. One request per connection;
// HTTP/1.1's framing rules hold (a request with both a transfer coding and a length is refused).
//
// Two ways to serve: the library's own pool, each request answered by a handler on its thread
// (Start); or each serving thread a loop of its own (StartLoops) whose work answers a request later
// while the thread serves other connections, its own socket (a database connection's) watched
// beside theirs.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct MHD_Daemon;
struct MHD_Connection;

namespace lobby {

struct HttpLimits {
    std::string address = "127.0.0.1";
    int port = 0;                    // 0: any free port (Port() tells which)
    size_t requestBytes = 4096;      // the form body
    int requestMs = 3000;            // from the connection's start to the whole request
    unsigned perAddress = 64;        // connections at once from one client address
    unsigned connections = 1024;     // connections at once in all
    unsigned threads = 4;            // serving threads
};

// The reply body to command 1-4 with its form body; `asked` receives what the request log shows of it.
using HttpCommandHandler = std::function<std::string(int command, const std::string& body, std::string& asked)>;

// A reply that may come later: the reply body and what the request log shows of the request.
// Called once, on the serving thread.
using HttpAnswer = std::function<void(std::string reply, std::string asked)>;

// A serving loop's work: answers command 1-4, at once or later from OnSocket or OnFinished.
class ServingWork {
public:
    virtual ~ServingWork() = default;
    virtual void Handle(int command, const std::string& body, HttpAnswer answer) = 0;
    virtual int Socket() const = 0;   // -1: none
    virtual bool WantsWrite() const = 0;
    virtual void OnSocket() = 0;
    // An event readable when answers made on other threads wait to be given (-1: none), and the
    // call that gives them, on the loop's thread.
    virtual int Finished() const { return -1; }
    virtual void OnFinished() {}
    // Requests handed over and not yet answered (the loop's end waits for them).
    virtual size_t Unanswered() const = 0;
};
using ServingWorkMaker = std::function<std::unique_ptr<ServingWork>(std::string& error)>;

class HttpService {
public:
    HttpService();
    ~HttpService();
    bool Start(const HttpLimits& limits, HttpCommandHandler handler, std::string& error);
    // One loop per serving thread, each with the work `make` gives it.
    bool StartLoops(const HttpLimits& limits, const ServingWorkMaker& make, std::string& error);
    // Stops listening, ends every connection and waits for the serving threads.
    void Stop();
    int Port() const { return port_; }

    // Each request as it is answered: written as one line to stderr unless another log is set.
    struct LogRecord {
        std::string peer;    // the client's address
        std::string asked;   // what the handler made of the request, or "refused ..."
        std::string reply;   // the reply's first line
        long long ms = 0;    // from the head's arrival to the reply
    };
    std::function<void(const LogRecord&)> log;

    // Library callbacks.
    struct Request;
    int OnRequest(MHD_Connection* connection, const char* url, const char* method, const char* version,
                  const char* upload, size_t* uploadSize, void** state);
    void OnCompleted(void** state);
    void OnConnection(MHD_Connection* connection, void** socketState, bool started);
    bool Admit(const void* address, unsigned length);

    struct Loop;

private:
    MHD_Daemon* StartDaemon(unsigned threads, int listenFd, unsigned connections, std::string& error);
    bool Answered(MHD_Connection* connection, Request& request);
    void Reap();
    void Serve(Loop& loop);
    void Log(const LogRecord& record);
    void Release(const std::string& address);

    HttpLimits limits_;
    HttpCommandHandler handler_;
    MHD_Daemon* daemon_ = nullptr;
    int port_ = 0;
    // Open connections: their socket and when they are to be cut off.
    struct Open {
        int socket;
        int64_t deadlineMs;   // on the steady clock
        bool cut;
        std::string address;   // counted against its address by the loops' own limit
    };
    std::mutex openLock_;
    std::condition_variable stopReaper_;
    bool stopping_ = false;
    std::map<MHD_Connection*, Open> open_;
    std::thread reaper_;
    // The loops: the library's per-address limit holds within one loop, so they keep their own.
    std::vector<std::unique_ptr<Loop>> loops_;
    std::atomic<bool> loopsEnding_{false};
    int listenFd_ = -1;
    std::map<std::string, unsigned> perAddress_;
};

}  // namespace lobby
