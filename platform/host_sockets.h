// The host's TCP sockets over IPv4, every wait bounded by a time limit: the client side the game
// uses for the lobby, and a listener for a server of our own (loopback only).
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace plat {

class HostSockets : public Sockets {
public:
    int Connect(const char* host, int port, int timeoutMs) override;
    long Send(int handle, const void* buf, size_t n) override;
    long Receive(int handle, void* buf, size_t n, int timeoutMs) override;
    void Close(int handle) override;
};

// Milliseconds of the host's monotonic clock, for time limits outside the game's clock.
uint64_t MonotonicMs();

// A listening socket on 127.0.0.1. Port 0 takes a free port, which Port() then tells.
class LoopbackListener {
public:
    LoopbackListener() = default;
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;
    bool Listen(int port);
    int Port() const { return port_; }
    // Waits at most timeoutMs for a connection: a handle usable with HostSockets, or 0.
    int Accept(int timeoutMs);
    void Close();

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace plat
