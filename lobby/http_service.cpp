#include "lobby/http_service.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>

#include <cstdio>
#include <cstring>

namespace lobby {

namespace {

using Clock = std::chrono::steady_clock;

int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}
constexpr char kCommandPath[] = "/lobbyweb/script/rzqqv.cmd0";

bool ParseLength(const std::string& text, uint32_t& value) {
    if (text.empty() || text.size() > 9) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    return true;
}

// Headers of one name a request carries (a second length is as suspect as a coding beside one).
struct HeaderCount {
    const char* name;
    unsigned count = 0;
    std::string value;
};

MHD_Result CountHeader(void* cls, MHD_ValueKind, const char* key, const char* value) {
    auto* h = static_cast<HeaderCount*>(cls);
    if (strcasecmp(key, h->name) == 0) {
        ++h->count;
        h->value = value ? value : "";
    }
    return MHD_YES;
}

std::string Peer(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    char text[INET6_ADDRSTRLEN] = "?";
    if (info && info->client_addr) {
        if (info->client_addr->sa_family == AF_INET)
            inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(info->client_addr)->sin_addr, text, sizeof text);
        else if (info->client_addr->sa_family == AF_INET6)
            inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(info->client_addr)->sin6_addr, text, sizeof text);
    }
    return text;
}

MHD_Result Reply(MHD_Connection* connection, unsigned status, const std::string& body) {
    MHD_Response* response =
        MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY);
    if (!response) return MHD_NO;
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, "text/plain");
    // One request per connection: the game's client reads the reply up to the connection's end.
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
    const MHD_Result queued = MHD_queue_response(connection, status, response);
    MHD_destroy_response(response);
    return queued;
}

MHD_Result AccessCallback(void* cls, MHD_Connection* connection, const char* url, const char* method,
                          const char* version, const char* upload, size_t* uploadSize, void** state) {
    return static_cast<HttpService*>(cls)->OnRequest(connection, url, method, version, upload, uploadSize, state)
               ? MHD_YES
               : MHD_NO;
}

void CompletedCallback(void* cls, MHD_Connection*, void** state, MHD_RequestTerminationCode) {
    static_cast<HttpService*>(cls)->OnCompleted(state);
}

void ConnectionCallback(void* cls, MHD_Connection* connection, void** socketState,
                        MHD_ConnectionNotificationCode code) {
    static_cast<HttpService*>(cls)->OnConnection(connection, socketState, code == MHD_CONNECTION_NOTIFY_STARTED);
}

}  // namespace

struct HttpService::Request {
    Clock::time_point start = Clock::now();
    int command = 0;
    std::string body;
    bool refused = false;
};

bool HttpService::Start(const HttpLimits& limits, HttpCommandHandler handler, std::string& error) {
    limits_ = limits;
    handler_ = std::move(handler);
    sockaddr_in v4 = {};
    sockaddr_in6 v6 = {};
    const sockaddr* address = nullptr;
    unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD;
    if (inet_pton(AF_INET, limits.address.c_str(), &v4.sin_addr) == 1) {
        v4.sin_family = AF_INET;
        v4.sin_port = htons(static_cast<uint16_t>(limits.port));
        address = reinterpret_cast<const sockaddr*>(&v4);
    } else if (inet_pton(AF_INET6, limits.address.c_str(), &v6.sin6_addr) == 1) {
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(static_cast<uint16_t>(limits.port));
        address = reinterpret_cast<const sockaddr*>(&v6);
        flags |= MHD_USE_IPv6;
    } else {
        error = "not an address: " + limits.address;
        return false;
    }
    flags |= MHD_is_feature_supported(MHD_FEATURE_EPOLL) == MHD_YES ? MHD_USE_EPOLL : MHD_USE_POLL;
    const unsigned idleSeconds = static_cast<unsigned>((limits.requestMs + 999) / 1000);
    // The head of a request, its parameters and the reply fit this; a longer head is refused.
    const size_t connectionMemory = std::max<size_t>(16384, limits.requestBytes * 2);
    daemon_ = MHD_start_daemon(
        flags, 0, nullptr, nullptr, &AccessCallback, this, MHD_OPTION_SOCK_ADDR, address,
        MHD_OPTION_THREAD_POOL_SIZE, std::max(1u, limits.threads), MHD_OPTION_CONNECTION_LIMIT,
        std::max(1u, limits.connections), MHD_OPTION_PER_IP_CONNECTION_LIMIT, std::max(1u, limits.perAddress),
        MHD_OPTION_CONNECTION_TIMEOUT, idleSeconds, MHD_OPTION_CONNECTION_MEMORY_LIMIT, connectionMemory,
        MHD_OPTION_NOTIFY_COMPLETED, &CompletedCallback, this, MHD_OPTION_NOTIFY_CONNECTION, &ConnectionCallback,
        this, MHD_OPTION_END);
    if (!daemon_) {
        error = "cannot listen on " + limits.address + ":" + std::to_string(limits.port);
        return false;
    }
    const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
    port_ = info ? info->port : limits.port;
    stopping_ = false;
    reaper_ = std::thread([this] { Reap(); });
    return true;
}

void HttpService::Stop() {
    if (!daemon_) return;
    {
        std::lock_guard<std::mutex> hold(openLock_);
        stopping_ = true;
    }
    stopReaper_.notify_all();
    reaper_.join();
    MHD_stop_daemon(daemon_);
    daemon_ = nullptr;
}

// The library's own limit is on idleness; a client that sends a byte now and then is cut off here
// when its connection's time is up. The library tells of a connection's end before it closes the
// socket, under the same lock, so the socket shut here is always that connection's.
void HttpService::Reap() {
    std::unique_lock<std::mutex> hold(openLock_);
    while (!stopping_) {
        stopReaper_.wait_for(hold, std::chrono::milliseconds(50));
        const int64_t now = SteadyMs();
        for (auto& [connection, open] : open_) {
            if (open.cut || now < open.deadlineMs) continue;
            shutdown(open.socket, SHUT_RDWR);
            open.cut = true;
        }
    }
}

void HttpService::OnConnection(MHD_Connection* connection, void**, bool started) {
    std::lock_guard<std::mutex> hold(openLock_);
    if (!started) {
        open_.erase(connection);
        return;
    }
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
    if (info) open_[connection] = {info->connect_fd, SteadyMs() + limits_.requestMs, false};
}

int HttpService::OnRequest(MHD_Connection* connection, const char* url, const char* method, const char* version,
                           const char* upload, size_t* uploadSize, void** state) {
    auto* request = static_cast<Request*>(*state);
    if (!request) {
        request = new Request;
        *state = request;
        // The head is whole: the request line and the framing decide whether its body is read.
        HeaderCount length{MHD_HTTP_HEADER_CONTENT_LENGTH}, coding{MHD_HTTP_HEADER_TRANSFER_ENCODING};
        MHD_get_connection_values(connection, MHD_HEADER_KIND, &CountHeader, &length);
        MHD_get_connection_values(connection, MHD_HEADER_KIND, &CountHeader, &coding);
        const size_t prefix = sizeof kCommandPath - 1;
        uint32_t bodyBytes = 0;
        const bool pathOk = std::strncmp(url, kCommandPath, prefix) == 0 && url[prefix] >= '1' && url[prefix] <= '4' &&
                            url[prefix + 1] == '\0';
        const bool framed = coding.count == 0 && length.count == 1 && ParseLength(length.value, bodyBytes) &&
                            bodyBytes <= limits_.requestBytes;
        const bool versionOk = std::strcmp(version, "HTTP/1.0") == 0 || std::strcmp(version, "HTTP/1.1") == 0;
        if (std::strcmp(method, "POST") != 0 || !pathOk || !versionOk || !framed) {
            request->refused = true;
            // A coding beside a length is the framing two readers may take differently: refused
            // as a bad request, never read by either.
            const unsigned status = coding.count > 0 && length.count > 0 ? MHD_HTTP_BAD_REQUEST : MHD_HTTP_OK;
            Log({Peer(connection), std::string("refused ") + method + " " + url, "-105", 0});
            return Reply(connection, status, "-105\n") == MHD_YES;
        }
        request->command = url[prefix] - '0';
        return true;
    }
    if (request->refused) {
        *uploadSize = 0;
        return true;
    }
    if (*uploadSize > 0) {
        if (request->body.size() + *uploadSize <= limits_.requestBytes) request->body.append(upload, *uploadSize);
        *uploadSize = 0;
        return true;
    }
    // The request is whole: its connection is no longer cut off while it is answered.
    {
        std::lock_guard<std::mutex> hold(openLock_);
        auto open = open_.find(connection);
        if (open != open_.end()) open->second.cut = true;
    }
    std::string asked;
    const std::string reply = handler_(request->command, request->body, asked);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - request->start).count();
    Log({Peer(connection), asked, reply.substr(0, std::min<size_t>(reply.find('\n'), 24)), ms});
    return Reply(connection, MHD_HTTP_OK, reply) == MHD_YES;
}

void HttpService::OnCompleted(void** state) {
    delete static_cast<Request*>(*state);
    *state = nullptr;
}

void HttpService::Log(const LogRecord& record) {
    if (log) {
        log(record);
        return;
    }
    std::fprintf(stderr, "%s %s %s %lldms\n", record.peer.c_str(), record.asked.c_str(), record.reply.c_str(),
                 record.ms);
}

}  // namespace lobby
