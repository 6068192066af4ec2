// The lobby server of tools/ on a free loopback port, answering in a thread of its own until the
// runner ends, and the game's lobby settings pointed at it with the host's sockets.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/host_sockets.h"
#include "platform/null/null_platform.h"
#include "tests/support/test_support.h"
#include "tools/lobby_server.h"
#include "versus/lobby_commands.h"

namespace lobby_test {

class LobbyServerRunner {
public:
    // Starts the server over a fresh store and points the game's lobby port at it.
    void Start(plat::null::NullPlatform& platform, const char* name) {
        platform_ = &platform;
        store_ = test_support::MakeTempDir(name) + "/entries.txt";
        ASSERT_TRUE(listener_.Listen(0));
        server_ = std::make_unique<LobbyServer>(store_, kDefaultLobbyCodingStep, 7);
        thread_ = std::thread([this] {
            while (!stop_) server_->ServeOne(listener_, 50);
        });
        plat::Get().sockets = &sockets_;
        UsePort(listener_.Port());
        SetLimit("receiveMs", 500);
        SetLimit("connectMs", 500);
        SetPlayer(1);
    }
    ~LobbyServerRunner() {
        if (!thread_.joinable()) return;
        stop_ = true;
        thread_.join();
        plat::Get().sockets = &platform_->sockets;
    }
    void UsePort(int port) {
        platform_->settings.values[std::string(kLobbyPortKey) + "|" + kLobbyPortName] = static_cast<uint32_t>(port);
    }
    void SetLimit(const char* name, uint32_t value) {
        platform_->settings.values[std::string(kLobbySettingsKey) + "|" + name] = value;
    }
    // Each player has an identifier of its own.
    std::string SetPlayer(uint32_t n) {
        SetLimit("id1", n);
        SetLimit("id2", n * 31);
        SetLimit("id3", n * 977);
        return PlayerLobbyId();
    }

    LobbyServer& Server() { return *server_; }
    plat::LoopbackListener& Listener() { return listener_; }
    plat::HostSockets& Sockets() { return sockets_; }
    const std::string& Store() const { return store_; }

private:
    plat::null::NullPlatform* platform_ = nullptr;
    std::string store_;
    plat::LoopbackListener listener_;
    std::unique_ptr<LobbyServer> server_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    plat::HostSockets sockets_;
};

}  // namespace lobby_test
