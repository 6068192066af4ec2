/*
 * Posts one request over the platform's sockets and turns the reply into body lines. HttpPostOnce
 * holds the socket layer around HttpPost, which splits the URL and runs a reader through
 * connecting, sending and Exchange. Exchange feeds each received block to a line splitter, whose
 * state skips the status line and headers of a 200 reply. The reader closes its socket when
 * destroyed, so failure paths simply return, and lines gathered before a failure still reach
 * HttpPost's caller.
 */
#include "versus/lobby_http.h"

#include <algorithm>
#include <cctype>

#include "framework/ascii_format.h"
#include "platform/platform.h"

namespace {

int g_SocketLayerUsers = 0;

// The count stays raised only on success, so a true result needs one UnloadSocketLayer and a false
// one none.
bool LoadSocketLayer() {
    ++g_SocketLayerUsers;
    if (plat::Get().sockets) return true;
    --g_SocketLayerUsers;
    return false;
}
void UnloadSocketLayer() {
    if (g_SocketLayerUsers > 0) --g_SocketLayerUsers;
}

constexpr size_t kLineChars = 1023;
constexpr size_t kMaxHostChars = 127;
constexpr size_t kMaxPathChars = 2047;

// "HTTP/" digits "." digits blanks status: true and the status when the line has that form; `rest`
// is where reading stopped.
bool ReadStatusLine(const std::string& line, int& status, size_t& rest) {
    status = -1;
    // Starts behind "HTTP/", which OnLine has already matched; the line therefore has at least
    // five characters.
    size_t i = 5;
    auto digits = [&]() {
        const size_t from = i;
        while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) ++i;
        return i > from;
    };
    if (!digits()) {
        rest = i;
        return false;
    }
    if (i >= line.size() || line[i] != '.') {
        rest = i;
        return false;
    }
    ++i;
    if (!digits()) {
        rest = i;
        return false;
    }
    while (i < line.size() && line[i] == ' ') ++i;
    int value = 0;
    const size_t from = i;
    // Six digits at most keep the value within an int; a seven-digit status yields its first six
    // and so cannot pass for 200.
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])) && i - from < 6)
        value = value * 10 + (line[i++] - '0');
    rest = i;
    if (i == from) return false;
    status = value;
    return true;
}

}  // namespace

int SocketLayerUsers() { return g_SocketLayerUsers; }

bool SplitHttpUrl(const std::string& url, std::string& host, std::string& path, int& port) {
    host.clear();
    path.clear();
    port = 0;
    static const char kScheme[] = "http://";
    // Seven characters of scheme and at least one of host; this also keeps the comparison below
    // inside the string.
    if (url.size() < 8) return false;
    for (size_t i = 0; i < 7; ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
    size_t i = 7;
    while (i < url.size() && url[i] != ':' && url[i] != '/') ++i;
    if (i == 7 || i - 7 > kMaxHostChars) return false;
    host = url.substr(7, i - 7);
    port = 80;
    if (i < url.size() && url[i] == ':') {
        ++i;
        uint32_t value = 0;
        while (i < url.size() && std::isdigit(static_cast<unsigned char>(url[i]))) {
            // Capped at every digit, so the largest intermediate value is 655369 and no digit
            // string can wrap round to a valid port.
            value = std::min<uint32_t>(value * 10 + static_cast<uint32_t>(url[i] - '0'), 0x10000);
            ++i;
        }
        // A port past 65535 names no port: the connection is refused.
        port = static_cast<int>(value);
    }
    if (i < url.size() && url[i] != '/') return false;
    if (url.size() - i > kMaxPathChars) return false;
    path = url.substr(i);
    return true;
}

bool SocketConnection::Connect(const std::string& host, int port, int timeoutMs) {
    // Gives back an earlier handle before a new one overwrites it.
    Close();
    plat::Sockets* sockets = plat::Get().sockets;
    if (!sockets || port <= 0 || port > 65535) return false;
    handle_ = sockets->Connect(host.c_str(), port, timeoutMs);
    return handle_ > 0;
}

bool SocketConnection::SendAll(const std::string& bytes) {
    plat::Sockets* sockets = plat::Get().sockets;
    if (!sockets || handle_ <= 0) return false;
    size_t sent = 0;
    while (sent < bytes.size()) {
        const long n = sockets->Send(handle_, bytes.data() + sent, bytes.size() - sent);
        // Send may take only part of the bytes, hence the loop; 0 counts as failure, since it
        // would otherwise repeat without progress.
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

long SocketConnection::Receive(char* buffer, size_t size, int timeoutMs) {
    plat::Sockets* sockets = plat::Get().sockets;
    if (!sockets || handle_ <= 0) return -1;
    return sockets->Receive(handle_, buffer, size, timeoutMs);
}

void SocketConnection::Close() {
    if (handle_ > 0) {
        if (plat::Sockets* sockets = plat::Get().sockets) sockets->Close(handle_);
    }
    // With the handle at 0 a second Close, such as the destructor's, does nothing.
    handle_ = 0;
}

void HttpResponseReader::Feed(const char* bytes, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        // Tested before the byte is added: 1024 characters without a newline come out as a line of
        // 1023 and one of 1.
        if (line_.size() >= kLineChars) OnLine();
        if (bytes[i] == '\n') {
            // The unfinished line is kept between calls, so a "\r\n" split over two blocks is
            // still removed whole.
            if (!line_.empty() && line_.back() == '\r') line_.pop_back();
            OnLine();
        } else {
            line_ += bytes[i];
        }
    }
}

// The last line may end with the connection instead of a newline and would be lost without this.
void HttpResponseReader::Flush() {
    if (!line_.empty()) OnLine();
}

void HttpResponseReader::OnLine() {
    std::string line;
    line.swap(line_);
    // State 0 waits for the first line, 1 skips headers, and 2 keeps everything as body.
    switch (state_) {
    case 0: {
        state_ = 2;
        if (line.compare(0, 5, "HTTP/") != 0) {
            AddLine(line);
            return;
        }
        int status = 0;
        size_t rest = 0;
        // "HTTP/1.0 200 OK": the reason phrase is no part of the status.
        if (ReadStatusLine(line, status, rest) && status == 200) {
            state_ = 1;
            return;
        }
        // "HTTP/1.0 404 Not Found" leaves " Not Found" as the first line, which ReadLobbyStatus
        // rejects for its leading blank. The headers after it are kept as lines too.
        AddLine(line.substr(std::min(rest, line.size())));
        return;
    }
    case 1:
        if (line.empty()) state_ = 2;
        return;
    default:
        AddLine(line);
    }
}

void HttpResponseReader::AddLine(const std::string& line) {
    // Lines past the capacity are dropped while reading goes on, so the exchange still ends with
    // the server's close.
    if (lines.size() < capacity_) lines.push_back(line);
}

std::string FormatHttpPost(const std::string& path, const std::string& body) {
    // The length goes out as a 32-bit number and the texts as NUL-terminated ones: a body too long
    // for it, or a text with a NUL inside, makes no request rather than a wrong one.
    if (body.size() > 0x7FFFFFFF || path.find('\0') != std::string::npos || body.find('\0') != std::string::npos)
        return std::string();
    // The fixed lines and the length's digits take less than the 100 bytes beyond path and body.
    std::string request(path.size() + body.size() + 100, '\0');
    const int32_t n = FormatAscii(request.data(), request.size(),
                                  "POST %s HTTP/1.0\r\nContent-type: application/x-www-form-urlencoded\r\n"
                                  "Content-Length: %d\r\n\r\n%s",
                                  path.c_str(), static_cast<int32_t>(body.size()), body.c_str());
    request.resize(static_cast<size_t>(n));
    return request;
}

bool HttpResponseReader::Post(const std::string& host, int port, const std::string& path, const std::string& body,
                              const LobbyLimits& limits) {
    plat::Clock* clock = plat::Get().clock;
    // Taken before connecting, so the time for connecting and sending counts towards the exchange
    // limit.
    const uint64_t start = clock ? clock->NowMs() : 0;
    const std::string request = FormatHttpPost(path, body);
    if (request.empty() || !Connect(host, port, limits.connectMs)) return false;
    if (!SendAll(request)) return false;
    return Exchange(limits, start);
}

bool HttpResponseReader::Exchange(const LobbyLimits& limits, uint64_t start) {
    plat::Clock* clock = plat::Get().clock;
    lines.clear();
    uint64_t received = 0;
    char block[1024];
    for (;;) {
        const uint64_t spent = clock ? clock->NowMs() - start : 0;
        if (spent >= static_cast<uint64_t>(limits.exchangeMs)) return false;
        // The wait shrinks to what is left of the exchange: with the default limits, 15000 ms
        // spent leaves 5000 instead of 10000. Without a clock `spent` stays 0 and each wait is the
        // full receive limit.
        const int wait = static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(limits.receiveMs),
                                                              static_cast<uint64_t>(limits.exchangeMs) - spent));
        const long n = Receive(block, sizeof block, wait);
        if (n < 0) return false;
        // The server's close marks the end of the reply; no length header is read.
        if (n == 0) {
            Flush();
            return true;
        }
        received += static_cast<uint64_t>(n);
        // Tested before Feed, so the block that passes the limit adds no lines.
        if (received > limits.replyBytes) return false;
        Feed(block, static_cast<size_t>(n));
    }
}

bool HttpPost(const std::string& url, const std::string& body, std::vector<std::string>& lines, size_t capacity,
              const LobbyLimits& limits) {
    lines.clear();
    std::string host, path;
    int port = 0;
    if (!SplitHttpUrl(url, host, path, port)) return false;
    HttpResponseReader reader(capacity);
    const bool ok = reader.Post(host, port, path, body, limits);
    lines = std::move(reader.lines);
    return ok;
}

bool HttpPostOnce(const std::string& url, const std::string& body, std::vector<std::string>& lines,
                  size_t capacity, const LobbyLimits& limits) {
    lines.clear();
    if (!LoadSocketLayer()) return false;
    const bool ok = HttpPost(url, body, lines, capacity, limits);
    // HttpPost's reader is gone by now, so its socket was closed before the layer is given back.
    UnloadSocketLayer();
    return ok;
}
