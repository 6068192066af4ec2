// The lobby server on a free loopback port over a fresh SQLite store, serving in its own threads
// until the runner ends, and the game's lobby settings pointed at it with the host's sockets. The
// runner keeps what each request asked, for the tests that watch the client, and can hold a reply
// past the game's wait.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "lobby/lobby_server.h"
#include "platform/host_sockets.h"
#include "platform/null/null_platform.h"
#include "tests/support/test_support.h"
#include "versus/lobby_commands.h"

namespace lobby_test {

// An answer of the lobby with status 200 and `body`, as a scripted peer sends it.
inline std::string Reply200(const std::string& body) {
    return "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + body;
}

// Starts `server` on a free loopback port over `store`; what each request asked goes to `answered`,
// on the serving thread, after the store's work and before the reply is sent.
inline void StartLobby(lobby::LobbyServer& server, const std::string& store,
                       std::function<void(const std::string& asked)> answered = nullptr) {
    lobby::HttpLimits limits;
    limits.threads = 2;
    server.Http().log = [answered](const lobby::HttpService::LogRecord& r) {
        if (answered) answered(r.asked);
    };
    std::string error;
    ASSERT_TRUE(server.Start(store, limits, kDefaultLobbyCodingStep, error)) << error;
}

class LobbyServerRunner {
public:
    // Starts the server over a fresh store and points the game's lobby port at it.
    void Start(plat::null::NullPlatform& platform, const char* name) {
        platform_ = &platform;
        store_ = test_support::MakeTempDir(name) + "/entries.db";
        StartLobby(server_, store_, [this](const std::string& asked) { Answered(asked); });
        plat::Get().sockets = &sockets_;
        UsePort(server_.Port());
        SetLimit("receiveMs", 500);
        SetLimit("connectMs", 500);
        SetPlayer(1);
    }
    ~LobbyServerRunner() {
        if (!platform_) return;
        server_.Stop();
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

    // Every request answered so far as "command:param2,param3,..." (the identifier left out).
    std::vector<std::string> RequestLog() {
        std::lock_guard<std::mutex> hold(lock_);
        return asked_;
    }
    // The reply to the next request of `command` (1-4) waits `ms` after the store has done its work,
    // as a server held on the way would: a game waiting less gives up and never reads it.
    void HoldNextReply(int command, uint32_t ms) {
        std::lock_guard<std::mutex> hold(lock_);
        holdAsked_ = std::to_string(command) + ":";
        holdMs_ = ms;
    }
    // The lobby's entries in upload order.
    std::vector<lobby::StoredEntry> Entries() {
        std::vector<lobby::StoredEntry> entries;
        EXPECT_TRUE(server_.Store().All(entries));
        return entries;
    }
    int Port() const { return server_.Port(); }
    plat::HostSockets& Sockets() { return sockets_; }
    const std::string& Store() const { return store_; }

private:
    void Answered(const std::string& asked) {
        uint32_t ms = 0;
        {
            std::lock_guard<std::mutex> hold(lock_);
            asked_.push_back(asked);
            if (holdMs_ > 0 && asked.compare(0, holdAsked_.size(), holdAsked_) == 0) std::swap(ms, holdMs_);
        }
        if (ms > 0) usleep(static_cast<useconds_t>(ms) * 1000);
    }

    plat::null::NullPlatform* platform_ = nullptr;
    std::string store_;
    lobby::LobbyServer server_;
    std::mutex lock_;
    std::vector<std::string> asked_;
    std::string holdAsked_;
    uint32_t holdMs_ = 0;
    plat::HostSockets sockets_;
};

}  // namespace lobby_test
