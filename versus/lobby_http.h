// One HTTP/1.0 POST per lobby request over the platform's sockets, its reply read into lines.
// Every wait is bounded: the connection, each receive and the whole exchange have time limits and
// the reply a byte limit, so a request never freezes the game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct LobbyLimits {
    int connectMs = 5000;
    int receiveMs = 10000;
    int exchangeMs = 20000;
    uint32_t replyBytes = 64 * 1024;
};

// Splits "http://host[:port][/path]" (scheme in any case): host of 1-127 characters, port 80
// without ':' (a ':' without digits gives 0), the path empty or from '/', at most 2047 characters.
bool SplitHttpUrl(const std::string& url, std::string& host, std::string& path, int& port);

// The connection of one request; closed when it goes.
class SocketConnection {
public:
    SocketConnection() = default;
    virtual ~SocketConnection() { Close(); }
    SocketConnection(const SocketConnection&) = delete;
    SocketConnection& operator=(const SocketConnection&) = delete;
    bool Connect(const std::string& host, int port, int timeoutMs);
    bool SendAll(const std::string& bytes);
    long Receive(char* buffer, size_t size, int timeoutMs);
    virtual void Close();

protected:
    int handle_ = 0;
};

// Splits the reply stream into lines of at most 1023 characters, skips a 200 status line and the
// headers, and keeps at most `capacity` body lines.
class HttpResponseReader : public SocketConnection {
public:
    explicit HttpResponseReader(size_t capacity) : capacity_(capacity) {}
    void Feed(const char* bytes, size_t n);
    void Flush();
    // Connects, sends the request and reads until the server closes: true on a whole exchange.
    bool Post(const std::string& host, int port, const std::string& path, const std::string& body,
              const LobbyLimits& limits);
    // After the request went out: reads the reply until the server closes (true), a receive fails,
    // a time limit passes or the reply outgrows its byte limit (false).
    bool Exchange(const LobbyLimits& limits, uint64_t start);

    std::vector<std::string> lines;

private:
    void OnLine();
    void AddLine(const std::string& line);
    size_t capacity_;
    std::string line_;
    int state_ = 0;
};

// The request bytes of a form POST.
std::string FormatHttpPost(const std::string& path, const std::string& body);

// Posts `body` to `url`; true when the request went out and the reply was read to its end, the
// body lines then in `lines` (at most `capacity`).
bool HttpPost(const std::string& url, const std::string& body, std::vector<std::string>& lines, size_t capacity,
              const LobbyLimits& limits);
// HttpPost with the socket layer taken for the request and given back after it.
bool HttpPostOnce(const std::string& url, const std::string& body, std::vector<std::string>& lines,
                  size_t capacity, const LobbyLimits& limits);

// Users of the socket layer at this moment (0 between requests).
int SocketLayerUsers();
