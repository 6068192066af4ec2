#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <cstring>
#include <thread>

#include "platform/host_sockets.h"
#include "tests/support/test_support.h"
#include "tests/versus/lobby_server_runner.h"
#include "versus/lobby_commands.h"

namespace {

LobbyEntry ServerTestEntry(const char* id, uint8_t rating, uint16_t year) {
    LobbyEntry e;
    for (size_t i = 8; i < kOwnerExchangeBytes; ++i) e.bytes[i] = static_cast<uint8_t>(i * 3);
    e.bytes[0] = static_cast<uint8_t>(rating << 5);
    e.bytes[14] = static_cast<uint8_t>(year);
    e.bytes[15] = static_cast<uint8_t>(year >> 8);
    std::memset(e.bytes + kOwnerExchangeBytes, 0, 16);
    std::memcpy(e.bytes + kOwnerExchangeBytes, id, std::strlen(id));
    WriteOwnerCheck(e.bytes, kLobbyEntryBytes);
    return e;
}

// The server on a free loopback port, the game's sockets the host's, pointed at it.
class LobbyServerTest : public testing::Test {
protected:
    void SetUp() override {
        platform_ = &test_support::FreshPlatform();
        lobby_.Start(*platform_, "lobby_server");
    }
    void UsePort(int port) { lobby_.UsePort(port); }
    std::string SetPlayer(uint32_t n) { return lobby_.SetPlayer(n); }
    std::string Raw(const std::string& request) {
        const int h = sockets_.Connect("127.0.0.1", lobby_.Port(), 1000);
        EXPECT_GT(h, 0);
        sockets_.Send(h, request.data(), request.size());
        std::string reply;
        char block[512];
        for (long n; (n = sockets_.Receive(h, block, sizeof block, 5000)) > 0;) reply.append(block, static_cast<size_t>(n));
        sockets_.Close(h);
        return reply;
    }

    plat::null::NullPlatform* platform_ = nullptr;
    lobby_test::LobbyServerRunner lobby_;
    plat::HostSockets& sockets_ = lobby_.Sockets();
};


TEST_F(LobbyServerTest, UploadsQueriesPagesPicksAndTakesResults) {
    // Three players upload; the first twice (the second upload replaces the first).
    std::vector<std::string> ids;
    for (uint32_t n = 1; n <= 3; ++n) {
        const std::string id = SetPlayer(n);
        ids.push_back(id);
        EXPECT_EQ(LobbyUpload(ServerTestEntry(id.c_str(), static_cast<uint8_t>(n - 1), static_cast<uint16_t>(n * 4))), 0);
    }
    SetPlayer(1);
    EXPECT_EQ(LobbyUpload(ServerTestEntry(ids[0].c_str(), 2, 40)), 0);
    EXPECT_EQ(lobby_.Entries().size(), 3u);

    LobbyEntry own;
    uint32_t n1 = 0, n2 = 0, n3 = 9;
    ASSERT_EQ(LobbyQueryEntry(own, n1, n2, n3), 0);
    EXPECT_EQ(std::memcmp(own.bytes, ServerTestEntry(ids[0].c_str(), 2, 40).bytes, kLobbyEntryBytes), 0);
    EXPECT_EQ(n1, 3u);
    EXPECT_EQ(n3, 0u);

    LobbyEntry entries[30];
    uint32_t numbers[30], count = 0;
    ASSERT_EQ(LobbyFetchPage(2, 30, entries, numbers, count, n1, n2), 0);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(n1, 3u);
    // A pick by rating 1 finds the second player only; rating 0 among others finds nobody.
    ASSERT_EQ(LobbyFetchByConditions(2, 0, 1, 7, entries, numbers, count, n1, n2), 0);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(entries[0].bytes + kOwnerExchangeBytes)), ids[1]);
    EXPECT_EQ(LobbyFetchByConditions(2, 0, 0, 7, entries, numbers, count, n1, n2), kLobbyNoMatch);
    ASSERT_EQ(LobbyFetchByConditions(3, 0, 0, 7, entries, numbers, count, n1, n2), 0);
    EXPECT_EQ(count, 2u);

    // The result list carries the token of the last fetch; it is spent by its use. The same list
    // again (its reply lost on the way) is taken and not counted twice; another list is refused.
    EXPECT_EQ(LobbySendList(12, count, entries), 0);
    EXPECT_EQ(LobbySendList(12, count, entries), 0);
    EXPECT_EQ(LobbySendList(13, count, entries), kLobbyBadResult);
    ASSERT_EQ(LobbyQueryEntry(own, n1, n2, n3), 0);
    EXPECT_EQ(n3, 12u);
    EXPECT_EQ(n2, 0u);   // the highest score stands first

    // An identifier the lobby does not know has no entry; the store outlives the server.
    SetPlayer(99);
    EXPECT_EQ(LobbyQueryEntry(own, n1, n2, n3), kLobbyNoEntry);
    lobby::LobbyStore again;
    std::string error;
    std::vector<lobby::StoredEntry> stored;
    ASSERT_TRUE(again.Open(lobby_.Store(), 1, error)) << error;
    ASSERT_TRUE(again.All(stored));
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].score, 12u);
    EXPECT_EQ(stored[0].reports, 1u);
}

TEST_F(LobbyServerTest, RefusesMalformedAndOversizedRequests) {
    const std::string id = SetPlayer(5);
    LobbyEntry bad = ServerTestEntry(id.c_str(), 0, 1);
    bad.bytes[3] ^= 0x10;
    EXPECT_EQ(LobbyUpload(bad), kLobbyBadEntry);
    const std::string head = "POST /lobbyweb/script/rzqqv.cmd02 HTTP/1.0\r\nContent-Length: ";
    const char* requests[] = {
        "GET / HTTP/1.0\r\n\r\n",
        "POST /lobbyweb/script/rzqqv.cmd09 HTTP/1.0\r\nContent-Length: 0\r\n\r\n",
        "POST /lobbyweb/script/rzqqv.cmd02 HTTP/1.0\r\nContent-Length: 5\r\n\r\np_par",
        "POST /lobbyweb/script/rzqqv.cmd02 HTTP/1.0\r\nContent-Length: 13\r\n\r\np_param2=ABCD",
        "POST /lobbyweb/script/rzqqv.cmd02 HTTP/1.0\r\nContent-Length: 12\r\n\r\np_param1=!!!",
    };
    for (const char* request : requests) {
        const std::string reply = Raw(request);
        EXPECT_NE(reply.find("\r\n\r\n-105\n"), std::string::npos) << request;
    }
    // A request past the size limit is answered with the refusal at once.
    const std::string big = head + "9000\r\n\r\n" + std::string(9000, 'A');
    EXPECT_NE(Raw(big).find("-105"), std::string::npos);
    // A request that never ends is cut off at the time limit.
    const uint64_t start = plat::MonotonicMs();
    EXPECT_EQ(Raw(head + "100\r\n\r\np_param1="), "");
    EXPECT_LT(plat::MonotonicMs() - start, 4500u);
    // A transfer coding beside a length is refused, whatever body either would frame: here a sound
    // upload by its length.
    const std::string upload = "p_param1=" + EncodeLobbyText(ServerTestEntry(id.c_str(), 0, 1).bytes, kLobbyEntryBytes, 9,
                                                             kDefaultLobbyCodingStep);
    const std::string smuggled = "POST /lobbyweb/script/rzqqv.cmd01 HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n"
                                 "Content-Length: " + std::to_string(upload.size()) + "\r\n\r\n" + upload;
    EXPECT_EQ(Raw(smuggled).compare(0, 12, "HTTP/1.1 400"), 0);
    EXPECT_TRUE(lobby_.Entries().empty());
    // The same upload on its own is taken (the request above was refused for its framing alone).
    const std::string plain = "POST /lobbyweb/script/rzqqv.cmd01 HTTP/1.0\r\nContent-Length: " +
                              std::to_string(upload.size()) + "\r\n\r\n" + upload;
    EXPECT_NE(Raw(plain).find("\r\n\r\n+\n"), std::string::npos);
    EXPECT_EQ(lobby_.Entries().size(), 1u);
}

TEST_F(LobbyServerTest, FailingServersEndWithinTheLimits) {
    LobbyEntry own;
    uint32_t a = 0, b = 0, c = 0;
    // A port where nothing listens (either of the two).
    plat::LoopbackListener closed;
    ASSERT_TRUE(closed.Listen(0));
    const int closedPort = closed.Port();
    closed.Close();
    UsePort(closedPort);
    uint64_t start = plat::MonotonicMs();
    EXPECT_EQ(LobbyQueryEntry(own, a, b, c), kLobbyNoServer);
    EXPECT_LT(plat::MonotonicMs() - start, 3000u);

    // A server that takes the connection and never answers.
    plat::LoopbackListener silent;
    ASSERT_TRUE(silent.Listen(0));
    UsePort(silent.Port());
    start = plat::MonotonicMs();
    EXPECT_EQ(LobbyQueryEntry(own, a, b, c), kLobbyNoServer);
    EXPECT_LT(plat::MonotonicMs() - start, 3000u);

    // A server that sends without end.
    plat::LoopbackListener flood;
    ASSERT_TRUE(flood.Listen(0));
    std::atomic<bool> done{false};
    std::thread sender([&] {
        plat::HostSockets s;
        const int h = flood.Accept(5000);
        const std::string chunk(4096, 'z');
        while (h > 0 && !done && s.Send(h, chunk.data(), chunk.size()) > 0) {
        }
        if (h > 0) s.Close(h);
    });
    UsePort(flood.Port());
    start = plat::MonotonicMs();
    EXPECT_EQ(LobbyQueryEntry(own, a, b, c), kLobbyNoServer);
    done = true;
    sender.join();
    EXPECT_LT(plat::MonotonicMs() - start, 8000u);
    EXPECT_EQ(SocketLayerUsers(), 0);
}

}  // namespace
