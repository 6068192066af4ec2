/*
 * Runs the lobby client against scripted socket peers, from cutting up a URL to reading whole
 * lists of entries, with no real network. A case sets up a null platform, gives port 80 or 9082 a
 * peer with prepared reply chunks, calls one client function and then looks at the result, the
 * bytes sent and the stored settings. Entries are built sound by one helper and damaged on
 * purpose, since the client must hand out none whose check fails. Settings, sockets and clock all
 * belong to the current platform, so it has to be set up before peers are scripted or the client
 * is called.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "tests/support/test_support.h"
#include "tests/versus/lobby_server_runner.h"
#include "versus/lobby_commands.h"

namespace {

using lobby_test::Reply200;
using plat::null::ScriptedPeer;

// A sound entry: a record with a few bytes set, the identifier at 188, its check stamped.
LobbyEntry ClientTestEntry(const char* id, uint8_t seed) {
    LobbyEntry e;
    for (size_t i = 0; i < kOwnerExchangeBytes; ++i) e.bytes[i] = static_cast<uint8_t>(seed * 7 + i);
    // The 16 identifier bytes are cleared first, so an identifier of up to 15 characters ends in a
    // zero. A longer one would leave no terminator or run past the field.
    std::memset(e.bytes + kOwnerExchangeBytes, 0, 16);
    std::memcpy(e.bytes + kOwnerExchangeBytes, id, std::strlen(id));
    // The check is stamped last because it covers the bytes set above; a byte changed afterwards
    // makes the entry unsound until it is stamped again.
    WriteOwnerCheck(e.bytes, kLobbyEntryBytes);
    return e;
}

// Codes the entry first and escapes the coded text second, so that a separator produced by the
// coding cannot end the field early in a reply line.
std::string ClientEntryField(const LobbyEntry& e) {
    return EscapeReplyField(EncodeLobbyText(e.bytes, kLobbyEntryBytes, 0x5A, kDefaultLobbyCodingStep));
}

plat::null::NullPlatform& LobbyPlatform() {
    plat::null::NullPlatform& p = test_support::FreshPlatform();
    p.settings.values[std::string(kLobbySettingsKey) + "|id1"] = 1;
    p.settings.values[std::string(kLobbySettingsKey) + "|id2"] = 2;
    p.settings.values[std::string(kLobbySettingsKey) + "|id3"] = 3;
    return p;
}

// Gives 0 when no port is stored, which no case expects, so a missing value cannot pass for a kept
// one.
uint32_t StoredPort(plat::null::NullPlatform& p) {
    auto it = p.settings.values.find(std::string(kLobbyPortKey) + "|" + kLobbyPortName);
    return it == p.settings.values.end() ? 0 : it->second;
}

}  // namespace

TEST(LobbyUrl, SplitsAndRefuses) {
    // Without a colon the port is 80, but a colon with no digits gives 0. The scheme may be in
    // capitals, the path keeps its leading slash, and an empty host or a letter after the port
    // digits is refused.
    struct Case {
        const char* url;
        bool ok;
        const char* host;
        int port;
        const char* path;
    } cases[] = {
        {"HTTP://host", true, "host", 80, ""},
        {"http://h:/x", true, "h", 0, "/x"},
        {"http://127.0.0.1:9082/lobbyweb/script/rzqqv.cmd03", true, "127.0.0.1", 9082, "/lobbyweb/script/rzqqv.cmd03"},
        {"http:///x", false, "", 0, ""},
        {"ftp://h", false, "", 0, ""},
        {"http://h:80x", false, "", 0, ""},
        {"http://", false, "", 0, ""},
    };
    for (const Case& c : cases) {
        std::string host, path;
        int port = -1;
        EXPECT_EQ(SplitHttpUrl(c.url, host, path, port), c.ok) << c.url;
        if (!c.ok) continue;
        EXPECT_EQ(host, c.host) << c.url;
        EXPECT_EQ(port, c.port) << c.url;
        EXPECT_EQ(path, c.path) << c.url;
    }
    std::string host, path;
    int port = 0;
    // The longest host taken is 127 characters; one more is refused rather than cut.
    EXPECT_FALSE(SplitHttpUrl("http://" + std::string(128, 'a'), host, path, port));
    EXPECT_TRUE(SplitHttpUrl("http://" + std::string(127, 'a'), host, path, port));
}

TEST(LobbyHttp, SendsTheRequestAndCountsBackToZero) {
    plat::null::NullPlatform& p = LobbyPlatform();
    p.sockets.peers[80].chunks = {Reply200("+\n")};
    std::vector<std::string> lines;
    ASSERT_TRUE(HttpPostOnce("http://h/lobbyweb/script/rzqqv.cmd01", "p_param1=AB", lines, 4, LobbyLimits{}));
    ASSERT_EQ(p.sockets.sent.size(), 1u);
    // The length is that of the body alone: "p_param1=" has 9 characters and "AB" 2, which makes
    // 11.
    EXPECT_EQ(p.sockets.sent[0],
              "POST /lobbyweb/script/rzqqv.cmd01 HTTP/1.0\r\nContent-type: application/x-www-form-urlencoded\r\n"
              "Content-Length: 11\r\n\r\np_param1=AB");
    EXPECT_EQ(lines, std::vector<std::string>{"+"});
    EXPECT_EQ(SocketLayerUsers(), 0);
    EXPECT_EQ(p.sockets.openConnections, 0);
}

TEST(LobbyHttp, SplitsRepliesIntoLines) {
    // A line is cut into pieces of at most 1023 characters: 2500 become 1023, 1023 and 454.
    // Headers are dropped for status 200, even when their blank line is split between chunks; for
    // 404 the rest of the status line and the headers' blank line come through as lines. A last
    // line without a line end still counts.
    struct Case {
        const char* name;
        std::vector<std::string> chunks;
        size_t capacity;
        std::vector<std::string> lines;
    } cases[] = {
        {"long line", {Reply200(std::string(2500, 'x') + "\n")}, 8,
         {std::string(1023, 'x'), std::string(1023, 'x'), std::string(454, 'x')}},
        {"not found", {"HTTP/1.0 404 Not Found\r\n\r\nbody\r\n"}, 8, {" Not Found", "", "body"}},
        {"no status line", {"+1|2\r\nnext"}, 8, {"+1|2", "next"}},
        {"headers in chunks", {"HTTP/1.1 200 OK\r\nX: y\r", "\n\r\n+a\n", "+b"}, 8, {"+a", "+b"}},
        {"capacity", {Reply200("1\n2\n3\n4\n")}, 2, {"1", "2"}},
    };
    for (const Case& c : cases) {
        plat::null::NullPlatform& p = LobbyPlatform();
        p.sockets.peers[80].chunks = c.chunks;
        std::vector<std::string> lines;
        // The call succeeds for the 404 and for the list cut at its capacity too, so a caller has
        // to judge the lines themselves.
        EXPECT_TRUE(HttpPost("http://h/x", "", lines, c.capacity, LobbyLimits{})) << c.name;
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

TEST(LobbyReply, ReadsFieldsAndStatuses) {
    // Without the C escapes the text is a\|b\\c\d|next. An escaped bar or backslash loses its
    // backslash, while \d is no escape and keeps it. Each call moves the pointer past the field it
    // read, and at the end of the text it gives an empty field.
    const char* line = "a\\|b\\\\c\\d|next";
    EXPECT_EQ(ParseReplyField(line, 100), "a|b\\c\\d");
    EXPECT_EQ(ParseReplyField(line, 100), "next");
    EXPECT_EQ(ParseReplyField(line, 100), "");
    struct Case {
        const char* line;
        int status;
    } cases[] = {{"+", 0}, {"-503", -503}, {".", 999}, {"x", -1}, {"", -1}, {"-", -1}, {"-99999999999", -1}};
    for (const Case& c : cases) {
        // The call works on a copy of the pointer, so the failure message can still print the
        // whole line.
        const char* cursor = c.line;
        EXPECT_EQ(ReadLobbyStatus(cursor), c.status) << c.line;
    }
    // Two codings of one value differ by their key and decode alike.
    const uint8_t value[] = "ABCDEFGHIJKLMNO";
    // The size counts the terminator, 15 letters and a zero, which lets the decoded text be
    // compared as a C string below.
    const std::string a = EncodeLobbyText(value, sizeof value, 1, kDefaultLobbyCodingStep);
    const std::string b = EncodeLobbyText(value, sizeof value, 2, kDefaultLobbyCodingStep);
    EXPECT_NE(a, b);
    std::string da, db;
    ASSERT_TRUE(DecodeLobbyText(a, kDefaultLobbyCodingStep, da));
    ASSERT_TRUE(DecodeLobbyText(b, kDefaultLobbyCodingStep, db));
    EXPECT_EQ(da, db);
    EXPECT_EQ(std::string(da.c_str()), "ABCDEFGHIJKLMNO");
}

TEST(LobbyCommands, RefusesSearchValuesOutOfRangeUnsent) {
    plat::null::NullPlatform& p = LobbyPlatform();
    // A good reply stands ready, so a request sent by mistake would succeed and show up instead of
    // failing for lack of a server.
    p.sockets.peers[80].chunks = {Reply200("+0|0|T\n+\n.\n")};
    LobbyEntry entries[31];
    // The count starts at 9 to prove that a refused call still sets it to 0.
    uint32_t numbers[31], count = 9, n1 = 0, n2 = 0;
    EXPECT_EQ(LobbyFetchPage(1, 31, entries, numbers, count, n1, n2), kLobbyBadValue);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(LobbyFetchPage(10000000, 30, entries, numbers, count, n1, n2), kLobbyBadValue);
    EXPECT_EQ(LobbyFetchPage(static_cast<uint32_t>(-1), 30, entries, numbers, count, n1, n2), kLobbyBadValue);
    EXPECT_EQ(LobbyFetchByConditions(4, 0, 0, 7, entries, numbers, count, n1, n2), kLobbyBadValue);
    EXPECT_TRUE(p.sockets.sent.empty());
}

TEST(LobbyCommands, FallsBackToTheOtherPortAndWritesItBack) {
    // When the stored port fails, one other is tried: 80, or 9082 if 80 was the stored one. With
    // 8080 stored and just 9082 answering, 8080 and 80 both fail, so the call gives up and leaves
    // 8080 in the settings.
    struct Case {
        uint32_t stored;
        int answering;
        int result;
        uint32_t written;
    } cases[] = {
        {8080, 80, 0, 80},
        {9082, 80, 0, 80},
        {80, 9082, 0, 9082},
        {8080, 9082, kLobbyNoServer, 8080},
    };
    for (const Case& c : cases) {
        plat::null::NullPlatform& p = LobbyPlatform();
        p.settings.values[std::string(kLobbyPortKey) + "|" + kLobbyPortName] = c.stored;
        p.sockets.peers[c.answering].chunks = {Reply200("+\n")};
        EXPECT_EQ(LobbyUpload(ClientTestEntry("ABCDEFGHIJKLMNO", 1)), c.result) << c.stored;
        EXPECT_EQ(StoredPort(p), c.written) << c.stored;
        EXPECT_EQ(SocketLayerUsers(), 0);
        EXPECT_EQ(p.sockets.openConnections, 0);
    }
}

TEST(LobbyCommands, EndsWithinTheLimitsWhenTheServerFails) {
    struct Case {
        const char* name;
        ScriptedPeer peer;
    } cases[] = {
        {"silent", ScriptedPeer{false, {}, ScriptedPeer::End::Silent, ""}},
        {"endless", ScriptedPeer{false, {"HTTP/1.0 200 OK\r\n\r\n"}, ScriptedPeer::End::Close, std::string(1000, 'z')}},
        {"error", ScriptedPeer{false, {Reply200("+1|2|T\n")}, ScriptedPeer::End::Error, ""}},
        {"refused", ScriptedPeer{true, {}, ScriptedPeer::End::Close, ""}},
    };
    for (const Case& c : cases) {
        plat::null::NullPlatform& p = LobbyPlatform();
        // Both ports get the same failing peer, otherwise the fallback could succeed and hide the
        // failure.
        p.sockets.peers[80] = c.peer;
        p.sockets.peers[9082] = c.peer;
        const uint64_t before = p.clock.NowMs();
        LobbyEntry own;
        uint32_t a = 0, b = 0, d = 0;
        EXPECT_EQ(LobbyQueryEntry(own, a, b, d), kLobbyNoServer) << c.name;
        const LobbyLimits limits = LobbyRequestLimits();
        // The limit is doubled because two ports may be tried, each with its own time to connect
        // and to exchange. The time is read from the platform's clock.
        EXPECT_LE(p.clock.NowMs() - before, 2u * static_cast<uint64_t>(limits.exchangeMs + limits.connectMs)) << c.name;
        EXPECT_EQ(p.sockets.openConnections, 0) << c.name;
        EXPECT_EQ(SocketLayerUsers(), 0) << c.name;
    }
}

TEST(LobbyCommands, ReadsAListAndDropsUnsoundEntries) {
    const LobbyEntry good1 = ClientTestEntry("AAAAAAAAAAAAAAA", 1);
    const LobbyEntry good2 = ClientTestEntry("BBBBBBBBBBBBBBB", 2);
    LobbyEntry broken = good2;
    broken.bytes[50] ^= 1;   // fails its check
    // The identifier fills all 16 bytes with no zero, and the check is stamped anew, so the
    // missing terminator is the one reason left to drop this entry.
    LobbyEntry unended = good2;
    std::memset(unended.bytes + kOwnerExchangeBytes, 'C', 16);
    WriteOwnerCheck(unended.bytes, kLobbyEntryBytes);
    const std::string g1 = ClientEntryField(good1), g2 = ClientEntryField(good2);
    // A list is a status line with two numbers and the token, a second line, entry lines and a
    // closing dot. Entries read before an error line or a missing dot stay counted, so the count
    // can be 1 beside a failing result.
    struct Case {
        const char* name;
        std::string body;
        int result;
        uint32_t count;
    } cases[] = {
        {"whole", "+12|3|TOKEN\nsecond\n+" + g1 + "|40\n+" + g2 + "|41\n.\n", 0, 2},
        {"fewer", "+12|3|TOKEN\n\n+" + g1 + "|40\n.\n", 0, 1},
        {"error line", "+12|3|TOKEN\n\n+" + g1 + "|40\n-503\n", -503, 1},
        {"other character", "+12|3|TOKEN\n\n*\n", -1, 0},
        {"no end line", "+12|3|TOKEN\n\n+" + g1 + "|40\n", kLobbyShortReply, 1},
        {"no line", "", kLobbyShortReply, 0},
        {"status first", "-503\n", -503, 0},
        {"unsound entries", "+12|3|TOKEN\n\n+" + ClientEntryField(broken) + "|1\n+" + ClientEntryField(unended) +
             "|2\n+" + g1 + "x|3\n+" + g1.substr(0, 200) + "|4\n+" + g2 + "|41\n.\n", 0, 1},
    };
    for (const Case& c : cases) {
        plat::null::NullPlatform& p = LobbyPlatform();
        p.sockets.peers[80].chunks = {Reply200(c.body)};
        LobbyEntry entries[5];
        uint32_t numbers[5] = {}, count = 0, n1 = 0, n2 = 0;
        EXPECT_EQ(LobbyFetchPage(1, 5, entries, numbers, count, n1, n2), c.result) << c.name;
        EXPECT_EQ(count, c.count) << c.name;
        for (uint32_t i = 0; i < count; ++i) {
            // The check runs on a copy, so the comparison with good2 below sees the bytes as the
            // client delivered them.
            LobbyEntry copy = entries[i];
            EXPECT_TRUE(VerifyOwnerCheck(copy.bytes, kLobbyEntryBytes)) << c.name;
        }
        if (std::string(c.name) == "whole") {
            EXPECT_EQ(std::memcmp(entries[1].bytes, good2.bytes, kLobbyEntryBytes), 0);
            EXPECT_EQ(numbers[1], 41u);
            EXPECT_EQ(n1, 12u);
            EXPECT_EQ(n2, 3u);
            EXPECT_EQ(LobbyListToken(), "TOKEN");
        }
        if (std::string(c.name) == "unsound entries") {
            // Four unsound entries come before good2, yet its number stands at index 0: a dropped
            // entry uses up no place.
            EXPECT_EQ(numbers[0], 41u);
        }
    }
}

TEST(LobbyCommands, DamagedRepliesKeepOnlySoundEntries) {
    // The fixed seed gives the same damage in each run, so a failing round number can be replayed.
    std::mt19937 random(121);
    const std::string good = "+5|0|TOK\n\n+" + ClientEntryField(ClientTestEntry("AAAAAAAAAAAAAAA", 3)) + "|9\n+" +
                             ClientEntryField(ClientTestEntry("BBBBBBBBBBBBBBB", 4)) + "|8\n.\n";
    const int rounds = test_support::FuzzRounds(150);
    for (int round = 0; round < rounds; ++round) {
        std::string body = good;
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < changes; ++i) body[random() % body.size()] = static_cast<char>(random());
        if (random() % 4 == 0) body.resize(random() % body.size());
        plat::null::NullPlatform& p = LobbyPlatform();
        p.sockets.peers[80].chunks = {Reply200(body)};
        LobbyEntry entries[2];
        uint32_t numbers[2] = {}, count = 0, n1 = 0, n2 = 0;
        // The result is ignored because damage may hit a harmless byte or the status itself; what
        // must hold is the bound on the count and the soundness of the entries kept.
        LobbyFetchPage(1, 2, entries, numbers, count, n1, n2);
        ASSERT_LE(count, 2u);
        for (uint32_t i = 0; i < count; ++i) {
            LobbyEntry copy = entries[i];
            ASSERT_TRUE(VerifyOwnerCheck(copy.bytes, kLobbyEntryBytes)) << round;
            ASSERT_NE(std::memchr(entries[i].bytes + kOwnerExchangeBytes, 0, 16), nullptr) << round;
        }
        EXPECT_LE(LobbyListToken().size(), 16u);
    }
}

TEST(LobbyCommands, JoinsTheListWithinItsBounds) {
    LobbyEntry entries[8];
    for (int i = 0; i < 8; ++i) {
        entries[i] = ClientTestEntry("ABCDEFGHIJKLMNO", static_cast<uint8_t>(i));
        // Sixteen bytes without a terminator are cut at the field's end.
        if (i > 0) std::memset(entries[i].bytes + kOwnerExchangeBytes, static_cast<char>('0' + i), 16);
    }
    // Seven of the eight entries are joined: 15 characters, then six times 16, make 111. The token
    // is cut from 20 to 12 characters, which gives 123.
    const std::string joined = JoinLobbyList(8, entries, std::string(20, 'T'));
    EXPECT_EQ(joined.size(), 123u);
    EXPECT_EQ(joined.substr(0, 31), "ABCDEFGHIJKLMNO" + std::string(16, '1'));
    EXPECT_EQ(joined.find('7'), std::string::npos);
    EXPECT_EQ(joined.substr(111), std::string(12, 'T'));
    EXPECT_EQ(JoinLobbyList(1, entries, "TOK"), "ABCDEFGHIJKLMNOTOK");
}
