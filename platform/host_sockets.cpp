/*
 * Makes outgoing IPv4 TCP connections with time limits and accepts incoming ones on the loopback
 * address. Connecting and accepting both give a handle to a non-blocking socket, which sending,
 * receiving and closing turn back into its descriptor. Waiting is done in poll rather than in the
 * socket calls, so one helper applies the time limits. The listener keeps its own descriptor and
 * port, apart from the handles it gives out.
 */
#include "platform/host_sockets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <time.h>

#include <cerrno>
#include <cstring>

namespace plat {

namespace {

// Handles are the descriptors plus one, so that 0 stays "none".
int ToHandle(int fd) { return fd + 1; }
// Handle 0 becomes -1, which the callers' check for a negative descriptor refuses.
int ToFd(int handle) { return handle - 1; }

// A negative timeout polls once without waiting. An error or hang-up on the socket also counts as
// ready, so the caller's next socket call has to tell the outcome. A signal restarts the wait with
// the full timeout.
bool WaitFor(int fd, short events, int timeoutMs) {
    pollfd p{fd, events, 0};
    for (;;) {
        const int r = poll(&p, 1, timeoutMs < 0 ? 0 : timeoutMs);
        if (r < 0 && errno == EINTR) continue;
        return r > 0;
    }
}

// A dotted address is taken as it is, without a resolver query; for a name, the first IPv4 result
// is used.
bool ResolveIpv4(const char* host, in_addr& out) {
    if (!host || !*host) return false;
    if (inet_pton(AF_INET, host, &out) == 1) return true;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0 || !found) return false;
    out = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
    return true;
}

}  // namespace

// Whole milliseconds, rounded down: 2 s and 3,999,999 ns give 2003.
uint64_t MonotonicMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<uint64_t>(t.tv_sec) * 1000 + static_cast<uint64_t>(t.tv_nsec) / 1000000;
}

int HostSockets::Connect(const char* host, int port, int timeoutMs) {
    if (port < 0 || port > 65535) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (!ResolveIpv4(host, address.sin_addr)) return 0;
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    const int flags = fcntl(fd, F_GETFL, 0);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    int r = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    if (r != 0 && errno == EINPROGRESS) {
        int error = 0;
        socklen_t len = sizeof error;
        // A failed connection also ends the wait, so only SO_ERROR tells success from refusal.
        if (WaitFor(fd, POLLOUT, timeoutMs) && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0)
            r = 0;
    }
    if (r != 0) {
        close(fd);
        return 0;
    }
    return ToHandle(fd);
}

// Returns n once everything is handed to the kernel, else -1, even if part has already gone out.
long HostSockets::Send(int handle, const void* buf, size_t n) {
    const int fd = ToFd(handle);
    if (fd < 0) return -1;
    const char* p = static_cast<const char*>(buf);
    size_t sent = 0;
    while (sent < n) {
        // Without MSG_NOSIGNAL, a closed peer would raise SIGPIPE and by default end the process.
        const ssize_t r = send(fd, p + sent, n - sent, MSG_NOSIGNAL);
        if (r > 0) {
            sent += static_cast<size_t>(r);
            continue;
        }
        if (r < 0 && errno == EINTR) continue;
        // The socket does not block: a full send buffer waits a little, and a peer that reads
        // nothing for that long is given up.
        if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(fd, POLLOUT, 5000)) continue;
        return -1;
    }
    return static_cast<long>(sent);
}

// Returns what one recv gives, possibly fewer than n bytes; 0 means the peer has closed its side,
// -1 a timeout or error.
long HostSockets::Receive(int handle, void* buf, size_t n, int timeoutMs) {
    const int fd = ToFd(handle);
    if (fd < 0) return -1;
    for (;;) {
        if (!WaitFor(fd, POLLIN, timeoutMs)) return -1;
        const ssize_t r = recv(fd, buf, n, 0);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return -1;
        return static_cast<long>(r);
    }
}

void HostSockets::Close(int handle) {
    const int fd = ToFd(handle);
    if (fd >= 0) close(fd);
}

LoopbackListener::~LoopbackListener() { Close(); }

bool LoopbackListener::Listen(int port) {
    Close();
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof address;
    // With port 0 the system picks a free one, which getsockname reads back for port_.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 16) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &len) != 0) {
        close(fd);
        return false;
    }
    fd_ = fd;
    port_ = ntohs(address.sin_port);
    return true;
}

int LoopbackListener::Accept(int timeoutMs) {
    if (fd_ < 0 || !WaitFor(fd_, POLLIN, timeoutMs)) return 0;
    // On Linux an accepted socket doesn't inherit non-blocking mode, so it is asked for here.
    const int fd = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    return fd < 0 ? 0 : ToHandle(fd);
}

void LoopbackListener::Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    port_ = 0;
}

}  // namespace plat
