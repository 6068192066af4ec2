// The lobby's HTTP side on the embedded server library: connections served concurrently by a pool
// of threads, each connection bounded in time (the whole request, however slowly it trickles in)
// and in size, at most so many at once from one address and in all. One request per connection;
// HTTP/1.1's framing rules hold (a request with both a transfer coding and a length is refused).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <condition_variable>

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

class HttpService {
public:
    ~HttpService() { Stop(); }
    bool Start(const HttpLimits& limits, HttpCommandHandler handler, std::string& error);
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

private:
    void Reap();
    void Log(const LogRecord& record);

    HttpLimits limits_;
    HttpCommandHandler handler_;
    MHD_Daemon* daemon_ = nullptr;
    int port_ = 0;
    // Open connections: their socket and when they are to be cut off.
    struct Open {
        int socket;
        int64_t deadlineMs;   // on the steady clock
        bool cut;
    };
    std::mutex openLock_;
    std::condition_variable stopReaper_;
    bool stopping_ = false;
    std::map<MHD_Connection*, Open> open_;
    std::thread reaper_;
};

}  // namespace lobby
