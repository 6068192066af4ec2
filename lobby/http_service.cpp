#include "lobby/http_service.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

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

// A header name as HTTP/1.1 writes it: a token, nothing else. The library keeps white space before
// a colon in the name, and joins a folded continuation line onto the name before it ("X: a" and
// " Transfer-Encoding: chunked" read as the name "X-Transfer-Encoding: chunked", a folded
// "Transfer-Encoding:" and " chunked" as "Transfer-Encodingchunked"): such a name is no token or
// runs on from one of the framing headers' names, and the request is refused.
bool IsTokenChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c != '\0' && std::strchr("!#$%&'*+-.^_`|~", c) != nullptr);
}

MHD_Result CheckHeaderName(void* cls, MHD_ValueKind, const char* key, const char*) {
    bool& sound = *static_cast<bool*>(cls);
    const size_t n = std::strlen(key);
    bool token = n > 0;
    for (size_t i = 0; i < n; ++i) token = token && IsTokenChar(key[i]);
    const auto runsOn = [&](const char* name) {
        const size_t m = std::strlen(name);
        return n > m && strncasecmp(key, name, m) == 0;
    };
    if (!token || runsOn(MHD_HTTP_HEADER_TRANSFER_ENCODING) || runsOn(MHD_HTTP_HEADER_CONTENT_LENGTH)) sound = false;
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

MHD_Result AdmitCallback(void* cls, const sockaddr* address, socklen_t length) {
    return static_cast<HttpService*>(cls)->Admit(address, length) ? MHD_YES : MHD_NO;
}

// The address bytes a connection is counted under.
std::string AddressKey(const sockaddr* address) {
    if (address->sa_family == AF_INET) {
        const auto& in = reinterpret_cast<const sockaddr_in*>(address)->sin_addr;
        return std::string(reinterpret_cast<const char*>(&in), sizeof in);
    }
    if (address->sa_family == AF_INET6) {
        const auto& in = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
        return std::string(reinterpret_cast<const char*>(&in), sizeof in);
    }
    return "?";
}

// The address a loop admitted on this thread for a connection the library has not yet started
// (when the library gives one up in between, the next admission on the thread releases it).
thread_local std::string tAdmitted;
// The loop this thread serves, if any.
thread_local HttpService::Loop* tServing = nullptr;

void ConnectionCallback(void* cls, MHD_Connection* connection, void** socketState,
                        MHD_ConnectionNotificationCode code) {
    static_cast<HttpService*>(cls)->OnConnection(connection, socketState, code == MHD_CONNECTION_NOTIFY_STARTED);
}

}  // namespace

struct HttpService::Request {
    Clock::time_point start = Clock::now();
    std::string target;   // the request line's target as sent, before the library decodes it
    bool headRead = false;
    int command = 0;
    std::string body;
    bool refused = false;
    bool suspended = false;   // waiting for its answer
    bool answered = false;
    std::string reply, asked;
};

namespace {

// The request's state, made when the library has read its request line.
void* StartRequest(void*, const char* uri, MHD_Connection*) {
    auto* request = new HttpService::Request;
    request->target = uri ? uri : "";
    return request;
}

// The target of a command: exactly the command path and its number, no query, no escapes.
int CommandOfTarget(const std::string& target) {
    const size_t prefix = sizeof kCommandPath - 1;
    if (target.size() != prefix + 1 || target.compare(0, prefix, kCommandPath) != 0) return 0;
    const char n = target[prefix];
    return n >= '1' && n <= '4' ? n - '0' : 0;
}

}  // namespace

struct HttpService::Loop {
    MHD_Daemon* daemon = nullptr;
    std::unique_ptr<ServingWork> work;
    int wake = -1;   // an event that ends the wait when the service stops
    std::thread thread;
};

MHD_Daemon* HttpService::StartDaemon(unsigned threads, int listenFd, unsigned connections, std::string& error) {
    sockaddr_in v4 = {};
    sockaddr_in6 v6 = {};
    const sockaddr* address = nullptr;
    unsigned flags = threads > 0 ? MHD_USE_INTERNAL_POLLING_THREAD : MHD_ALLOW_SUSPEND_RESUME;
    if (inet_pton(AF_INET, limits_.address.c_str(), &v4.sin_addr) == 1) {
        v4.sin_family = AF_INET;
        v4.sin_port = htons(static_cast<uint16_t>(limits_.port));
        address = reinterpret_cast<const sockaddr*>(&v4);
    } else if (inet_pton(AF_INET6, limits_.address.c_str(), &v6.sin6_addr) == 1) {
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(static_cast<uint16_t>(limits_.port));
        address = reinterpret_cast<const sockaddr*>(&v6);
        flags |= MHD_USE_IPv6;
    } else {
        error = "not an address: " + limits_.address;
        return nullptr;
    }
    flags |= MHD_is_feature_supported(MHD_FEATURE_EPOLL) == MHD_YES ? MHD_USE_EPOLL : MHD_USE_POLL;
    const unsigned idleSeconds = static_cast<unsigned>((limits_.requestMs + 999) / 1000);
    // The head of a request, its parameters and the reply fit this; a longer head is refused.
    const size_t connectionMemory = std::max<size_t>(16384, limits_.requestBytes * 2);
    // The pool: its threads and the library's per-address limit; a loop: the socket the first loop
    // listens on, and the loops' own per-address limit.
    std::vector<MHD_OptionItem> mode;
    if (threads > 0) {
        mode.push_back({MHD_OPTION_THREAD_POOL_SIZE, static_cast<intptr_t>(threads), nullptr});
        mode.push_back({MHD_OPTION_PER_IP_CONNECTION_LIMIT, static_cast<intptr_t>(std::max(1u, limits_.perAddress)), nullptr});
    }
    if (listenFd >= 0) mode.push_back({MHD_OPTION_LISTEN_SOCKET, listenFd, nullptr});
    mode.push_back({MHD_OPTION_END, 0, nullptr});
    MHD_Daemon* daemon = MHD_start_daemon(
        flags, 0, threads > 0 ? nullptr : &AdmitCallback, this, &AccessCallback, this, MHD_OPTION_SOCK_ADDR, address,
        MHD_OPTION_CONNECTION_LIMIT, std::max(1u, connections), MHD_OPTION_CONNECTION_TIMEOUT, idleSeconds,
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, connectionMemory, MHD_OPTION_NOTIFY_COMPLETED, &CompletedCallback, this,
        MHD_OPTION_NOTIFY_CONNECTION, &ConnectionCallback, this, MHD_OPTION_URI_LOG_CALLBACK, &StartRequest, this,
        MHD_OPTION_ARRAY, mode.data(), MHD_OPTION_END);
    if (!daemon) {
        error = "cannot listen on " + limits_.address + ":" + std::to_string(limits_.port);
        return nullptr;
    }
    const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon, MHD_DAEMON_INFO_BIND_PORT);
    port_ = info ? info->port : limits_.port;
    return daemon;
}

HttpService::HttpService() = default;
HttpService::~HttpService() { Stop(); }

bool HttpService::Start(const HttpLimits& limits, HttpCommandHandler handler, std::string& error) {
    limits_ = limits;
    handler_ = std::move(handler);
    daemon_ = StartDaemon(std::max(1u, limits.threads), -1, limits.connections, error);
    if (!daemon_) return false;
    stopping_ = false;
    reaper_ = std::thread([this] { Reap(); });
    return true;
}

bool HttpService::StartLoops(const HttpLimits& limits, const ServingWorkMaker& make, std::string& error) {
    limits_ = limits;
    stopping_ = false;
    loopsEnding_ = false;
    const unsigned n = std::max(1u, limits.threads);
    for (unsigned i = 0; i < n; ++i) {
        auto loop = std::make_unique<Loop>();
        // The limit on connections in all is shared among the loops as the library shares it
        // among its pool's threads.
        const unsigned connections = std::max(1u, limits.connections / n + (i < limits.connections % n ? 1 : 0));
        loop->daemon = StartDaemon(0, listenFd_, connections, error);
        loop->wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        loop->work = loop->daemon && loop->wake >= 0 ? make(error) : nullptr;
        if (i == 0 && loop->daemon) {
            const MHD_DaemonInfo* info = MHD_get_daemon_info(loop->daemon, MHD_DAEMON_INFO_LISTEN_FD);
            listenFd_ = info ? info->listen_fd : -1;
        }
        loops_.push_back(std::move(loop));
        if (!loops_.back()->work || listenFd_ < 0) {
            if (error.empty()) error = "cannot start a serving thread";
            Stop();
            return false;
        }
    }
    for (auto& loop : loops_) loop->thread = std::thread([this, l = loop.get()] { Serve(*l); });
    reaper_ = std::thread([this] { Reap(); });
    return true;
}

void HttpService::Stop() {
    if (!daemon_ && loops_.empty()) return;
    {
        std::lock_guard<std::mutex> hold(openLock_);
        stopping_ = true;
    }
    stopReaper_.notify_all();
    if (reaper_.joinable()) reaper_.join();
    if (daemon_) MHD_stop_daemon(daemon_);
    daemon_ = nullptr;
    loopsEnding_ = true;
    for (auto& loop : loops_) {
        if (loop->wake >= 0 && eventfd_write(loop->wake, 1) != 0) std::fprintf(stderr, "lobby: cannot wake a loop\n");
    }
    for (auto& loop : loops_) {
        if (loop->thread.joinable()) loop->thread.join();
        // Requests still without their answer get a failure now (the library must not stop with
        // a connection suspended), and the loop's last round sends it.
        loop->work.reset();
        if (loop->daemon) {
            MHD_quiesce_daemon(loop->daemon);
            MHD_run(loop->daemon);
            MHD_stop_daemon(loop->daemon);
        }
        if (loop->wake >= 0) close(loop->wake);
    }
    loops_.clear();
    if (listenFd_ >= 0) close(listenFd_);
    listenFd_ = -1;
}

// A serving loop: the library's connections and the work's socket in one wait, until the service
// stops; then no new connections, and the requests handed over are answered first (for at most 5 s).
void HttpService::Serve(Loop& loop) {
    tServing = &loop;
    const MHD_DaemonInfo* info = MHD_get_daemon_info(loop.daemon, MHD_DAEMON_INFO_EPOLL_FD);
    const int served = info ? info->epoll_fd : -1;
    int64_t quiescedAt = -1;
    for (;;) {
        const int socket = loop.work->Socket();
        pollfd wait[4] = {{served, POLLIN, 0},
                          {loop.wake, POLLIN, 0},
                          {loop.work->Finished(), POLLIN, 0},
                          {socket, static_cast<short>(POLLIN | (loop.work->WantsWrite() ? POLLOUT : 0)), 0}};
        MHD_UNSIGNED_LONG_LONG libraryMs = 0;
        int timeout = MHD_get_timeout(loop.daemon, &libraryMs) == MHD_YES
                          ? static_cast<int>(std::min<MHD_UNSIGNED_LONG_LONG>(libraryMs, 1000))
                          : 1000;
        if (quiescedAt >= 0) timeout = std::min(timeout, 20);
        poll(wait, socket >= 0 ? 4 : 3, timeout);   // a negative descriptor is passed over
        if (socket >= 0 && wait[3].revents != 0) loop.work->OnSocket();
        if (wait[2].revents != 0) loop.work->OnFinished();
        if (wait[1].revents != 0) {
            eventfd_t ignored;
            eventfd_read(loop.wake, &ignored);
        }
        if (loopsEnding_ && quiescedAt < 0) {
            MHD_quiesce_daemon(loop.daemon);
            quiescedAt = SteadyMs();
        }
        MHD_run(loop.daemon);
        if (quiescedAt >= 0) {
            const MHD_DaemonInfo* open = MHD_get_daemon_info(loop.daemon, MHD_DAEMON_INFO_CURRENT_CONNECTIONS);
            const int64_t waited = SteadyMs() - quiescedAt;
            // Answered replies get a moment to be sent before the connections are closed.
            if ((loop.work->Unanswered() == 0 && (waited > 200 || (open && open->num_connections == 0))) ||
                waited > 5000)
                break;
        }
    }
    tServing = nullptr;
}

// The loops' per-address limit, counted from admission to the connection's end.
bool HttpService::Admit(const void* address, unsigned) {
    const std::string key = AddressKey(static_cast<const sockaddr*>(address));
    std::lock_guard<std::mutex> hold(openLock_);
    if (!tAdmitted.empty()) Release(tAdmitted);
    tAdmitted.clear();
    unsigned& n = perAddress_[key];
    if (n >= std::max(1u, limits_.perAddress)) return false;
    ++n;
    tAdmitted = key;
    return true;
}

// Under openLock_.
void HttpService::Release(const std::string& address) {
    auto counted = perAddress_.find(address);
    if (counted == perAddress_.end()) return;
    if (--counted->second == 0) perAddress_.erase(counted);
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
        auto open = open_.find(connection);
        if (open == open_.end()) return;
        if (!open->second.address.empty()) Release(open->second.address);
        open_.erase(open);
        return;
    }
    std::string address;
    address.swap(tAdmitted);
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
    if (info)
        open_[connection] = {info->connect_fd, SteadyMs() + limits_.requestMs, false, std::move(address)};
    else if (!address.empty())
        Release(address);
}

int HttpService::OnRequest(MHD_Connection* connection, const char*, const char* method, const char* version,
                           const char* upload, size_t* uploadSize, void** state) {
    auto* request = static_cast<Request*>(*state);
    if (!request) {   // the library made no state at the request line
        request = new Request;
        *state = request;
    }
    if (!request->headRead) {
        request->headRead = true;
        // The head is whole: the request line and the framing decide whether its body is read.
        HeaderCount length{MHD_HTTP_HEADER_CONTENT_LENGTH}, coding{MHD_HTTP_HEADER_TRANSFER_ENCODING};
        MHD_get_connection_values(connection, MHD_HEADER_KIND, &CountHeader, &length);
        MHD_get_connection_values(connection, MHD_HEADER_KIND, &CountHeader, &coding);
        bool namesSound = true;
        MHD_get_connection_values(connection, MHD_HEADER_KIND, &CheckHeaderName, &namesSound);
        const int command = CommandOfTarget(request->target);
        uint32_t bodyBytes = 0;
        const bool framed = namesSound && coding.count == 0 && length.count == 1 && ParseLength(length.value, bodyBytes) &&
                            bodyBytes <= limits_.requestBytes;
        const bool versionOk = std::strcmp(version, "HTTP/1.0") == 0 || std::strcmp(version, "HTTP/1.1") == 0;
        if (std::strcmp(method, "POST") != 0 || command == 0 || !versionOk || !framed) {
            request->refused = true;
            // A coding beside a length, a header name with white space before its colon or a folded
            // line are the framing two readers may take differently: refused as a bad request,
            // never read by either.
            const bool badFraming = !namesSound || (coding.count > 0 && length.count > 0);
            Log({Peer(connection), std::string("refused ") + method + " " + request->target, "-105", 0});
            return Reply(connection, badFraming ? MHD_HTTP_BAD_REQUEST : MHD_HTTP_OK, "-105\n") == MHD_YES;
        }
        request->command = command;
        return true;
    }
    if (request->refused) {
        *uploadSize = 0;
        return true;
    }
    if (request->answered) return Answered(connection, *request);   // resumed with its answer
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
    if (!tServing) {
        request->reply = handler_(request->command, request->body, request->asked);
        return Answered(connection, *request);
    }
    tServing->work->Handle(request->command, request->body, [request, connection](std::string reply, std::string asked) {
        request->reply = std::move(reply);
        request->asked = std::move(asked);
        request->answered = true;
        if (request->suspended) MHD_resume_connection(connection);
    });
    if (request->answered) return Answered(connection, *request);
    // The loop serves other connections until the answer comes.
    request->suspended = true;
    MHD_suspend_connection(connection);
    return true;
}

bool HttpService::Answered(MHD_Connection* connection, Request& request) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - request.start).count();
    Log({Peer(connection), request.asked, request.reply.substr(0, std::min<size_t>(request.reply.find('\n'), 24)), ms});
    return Reply(connection, MHD_HTTP_OK, request.reply) == MHD_YES;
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
