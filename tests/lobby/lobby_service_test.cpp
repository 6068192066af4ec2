// The lobby server program as its clients meet it: framing and paths it must not read, slow clients
// beside a good one, a disk that fills, a kill in the middle of uploads, the import of a text store,
// a result list sent again after its reply was lost (on both databases), two servers over one
// PostgreSQL database, and a server's loops over PostgreSQL keeping the address limit and outliving
// their lost connections.
#include <gtest/gtest.h>

#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <thread>

#include "lobby/lobby_store.h"
#include "lobby/sql_connection.h"
#include "tests/lobby/lobby_process.h"
#include "tests/support/test_support.h"

namespace {

using namespace lobby_test;

std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* e = readdir(dir))
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<lobby::StoredEntry> StoredEntries(const std::string& store) {
    lobby::LobbyStore db;
    std::string error;
    std::vector<lobby::StoredEntry> entries;
    EXPECT_TRUE(db.Open(store, 1, error)) << error;
    EXPECT_TRUE(db.All(entries));
    return entries;
}

bool Accepted(const std::string& reply) {
    const std::vector<std::string> lines = BodyLines(reply);
    return !lines.empty() && lines[0] == "+";
}

// Requests a server must not read, each a sound upload by its length for a player of its own
// (first, first + 1, ...): a transfer coding beside the length, written plainly, with white space
// before its colon or folded onto a continuation line, and paths that are no command of the grammar
// though they decode to one. None is stored; the same upload sent plainly is.
void ExpectFramingAndPathsRefused(int port, uint32_t first) {
    struct Case {
        const char* what;
        const char* command;   // the path after /lobbyweb/script/rzqqv.
        const char* headers;
        const char* status;
    };
    const Case cases[] = {
        {"a coding beside the length", "cmd01", "Transfer-Encoding: chunked\r\n", "400"},
        {"white space before the coding's colon", "cmd01", "Transfer-Encoding : chunked\r\n", "400"},
        {"the coding's value folded", "cmd01", "Transfer-Encoding:\r\n chunked\r\n", "400"},
        {"the coding folded under another header", "cmd01", "X-Pad: a\r\n Transfer-Encoding: chunked\r\n", "400"},
        {"an escaped zero and a query after the command", "cmd01%00?a=b", "", "200"},
        {"a query after the command", "cmd01?a=b", "", "200"},
        {"the command's number escaped", "cmd0%31", "", "200"},
    };
    uint32_t n = first;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string id = PlayerId(n++);
        const std::string body = UploadBody(MakeEntry(id, 0, 1));
        const std::string reply = Exchange(port,
                                           std::string("POST /lobbyweb/script/rzqqv.") + c.command +
                                               " HTTP/1.1\r\nHost: x\r\n" + c.headers + "Content-Length: " +
                                               std::to_string(body.size()) + "\r\n\r\n" + body,
                                           5000);
        EXPECT_EQ(reply.substr(0, 12), std::string("HTTP/1.1 ") + c.status);
        EXPECT_EQ(BodyLines(reply), std::vector<std::string>{"-105"});
        EXPECT_EQ(BodyLines(Post(port, 2, OwnBody(id))), std::vector<std::string>{"-502"});
        EXPECT_TRUE(Accepted(Post(port, 1, body)));
    }
}

// The lobby score of an identifier as its own-entry query tells it (-1 without an answer).
int64_t ScoreOf(int port, const std::string& id) {
    const std::vector<std::string> own = BodyLines(Post(port, 2, OwnBody(id)));
    if (own.empty() || own[0].compare(0, 1, "+") != 0) return -1;
    const size_t score = own[0].find('|', own[0].find('|') + 1) + 1;
    return std::atoll(own[0].c_str() + score);
}

// Players first to first + 2 register; the first fetches and sends his result list while the
// server is held (SIGSTOP), gives up waiting and closes, and the server, released, keeps the list.
// The very same list sent again is answered as kept and adds nothing; another list on the spent
// token is refused; the token of a later fetch takes the same list as a new one.
void ExpectAResultListWhoseReplyWasLostKeptOnce(ServerProcess& server, const std::string& store, uint32_t first) {
    const int port = server.Port();
    const std::string id = PlayerId(first), a = PlayerId(first + 1), b = PlayerId(first + 2);
    for (const std::string& p : {id, a, b}) ASSERT_TRUE(Accepted(Post(port, 1, UploadBody(MakeEntry(p, 0, 1))))) << p;
    const auto fetchToken = [&] {
        const std::vector<std::string> lines = BodyLines(Post(port, 3, FetchBody(id, "0,7,0,2,0,4")));
        EXPECT_FALSE(lines.empty());
        return lines.empty() ? std::string() : lines[0].substr(lines[0].rfind('|') + 1);
    };
    const std::string token = fetchToken();
    server.Signal(SIGSTOP);
    EXPECT_EQ(Post(port, 4, ResultBody(id, 30, a + b + token), 500), "");
    server.Signal(SIGCONT);
    for (const uint64_t end = NowMs() + 5000; ScoreOf(port, id) != 30 && NowMs() < end;) usleep(20000);
    ASSERT_EQ(ScoreOf(port, id), 30);

    struct Case {
        const char* what;
        uint32_t points;
        std::string list;
        const char* reply;
    };
    const Case cases[] = {
        {"the same list again", 30, a + b + token, "+"},
        {"other points", 40, a + b + token, "-504"},
        {"an opponent left out", 30, a + token, "-504"},
        {"the opponents in another order", 30, b + a + token, "-504"},
        {"the same list once more", 30, a + b + token, "+"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> reply = BodyLines(Post(port, 4, ResultBody(id, c.points, c.list)));
        ASSERT_FALSE(reply.empty());
        EXPECT_EQ(reply[0], c.reply);
    }
    const auto kept = [&](uint32_t score, uint32_t reports) {
        for (const lobby::StoredEntry& e : StoredEntries(store))
            if (e.id == id) {
                EXPECT_EQ(e.score, score);
                EXPECT_EQ(e.reports, reports);
            }
    };
    kept(30, 1);
    const std::string later = fetchToken();
    EXPECT_EQ(BodyLines(Post(port, 4, ResultBody(id, 30, a + b + token)))[0], "-504");
    EXPECT_EQ(BodyLines(Post(port, 4, ResultBody(id, 30, a + b + later)))[0], "+");
    kept(60, 2);
}

TEST(LobbyService, AResultListWhoseReplyWasLostIsKeptOnce) {
    const std::string dir = test_support::MakeTempDir("lobby-lost-reply");
    const std::string store = dir + "/entries.db";
    {
        // A store of the earlier layout, whose tokens kept no report.
        std::string error;
        std::unique_ptr<lobby::SqlConnection> old = lobby::OpenSqlite(store, error);
        ASSERT_TRUE(old) << error;
        ASSERT_TRUE(old->Run("CREATE TABLE tokens (id TEXT PRIMARY KEY, token TEXT NOT NULL, expires INTEGER NOT NULL)"))
            << old->Error();
    }
    ServerProcess server;
    std::string error;
    ASSERT_TRUE(server.Start({"0", store}, dir + "/server.log", error)) << error;
    ExpectAResultListWhoseReplyWasLostKeptOnce(server, store, 400);
    EXPECT_EQ(WEXITSTATUS(server.Stop(SIGTERM)), 0);
}

TEST(LobbyService, FramingAndPathsTwoReadersMayTakeApartAreRefused) {
    const std::string dir = test_support::MakeTempDir("lobby-framing");
    ServerProcess server;
    std::string error;
    ASSERT_TRUE(server.Start({"0", dir + "/entries.db"}, dir + "/server.log", error)) << error;
    ExpectFramingAndPathsRefused(server.Port(), 200);
    EXPECT_EQ(WEXITSTATUS(server.Stop(SIGTERM)), 0);
}

TEST(LobbyService, SlowClientsHoldNeitherAGoodClientNorTheirConnections) {
    const std::string dir = test_support::MakeTempDir("lobby-slow");
    ServerProcess server;
    std::string error;
    ASSERT_TRUE(server.Start({"0", dir + "/entries.db"}, dir + "/server.log", error)) << error;
    ASSERT_TRUE(Accepted(Post(server.Port(), 1, UploadBody(MakeEntry(PlayerId(1), 0, 1)))));

    // Sixty clients each begin a request and add a byte to it now and then.
    std::vector<int> slow;
    for (int i = 0; i < 60; ++i) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(server.Port()));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        const char head[] = "POST /lobbyweb/script/rzqqv.cmd02 HTTP/1.0\r\nX-Slow: ";
        send(fd, head, sizeof head - 1, MSG_NOSIGNAL);
        slow.push_back(fd);
    }
    const uint64_t start = NowMs();
    std::atomic<bool> stop{false};
    std::thread trickle([&] {
        while (!stop) {
            for (int fd : slow) send(fd, "x", 1, MSG_NOSIGNAL);
            usleep(200000);
        }
    });
    usleep(300000);
    const uint64_t asked = NowMs();
    const std::vector<std::string> own = BodyLines(Post(server.Port(), 2, OwnBody(PlayerId(1)), 3000));
    EXPECT_LT(NowMs() - asked, 1000u);
    ASSERT_FALSE(own.empty());
    EXPECT_EQ(own[0].compare(0, 7, "+1|0|0|"), 0) << own[0];

    // However often they send, their connections end at the time limit of a request (3 s).
    usleep(static_cast<useconds_t>(std::max<int64_t>(0, 4500 - static_cast<int64_t>(NowMs() - start))) * 1000);
    stop = true;
    trickle.join();
    int ended = 0;
    for (int fd : slow) {
        char c;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 500) == 1 && recv(fd, &c, 1, MSG_DONTWAIT) <= 0) ++ended;
        close(fd);
    }
    EXPECT_EQ(ended, 60);
    EXPECT_EQ(WEXITSTATUS(server.Stop(SIGTERM)), 0);
}

TEST(LobbyService, AFullDiskNeverAcknowledgesAnUploadItLost) {
    const std::string dir = test_support::MakeTempDir("lobby-full");
    const std::string store = dir + "/entries.db";
    std::set<std::string> acknowledged;
    int refused = 0;
    {
        ServerProcess server;
        std::string error;
        // No file of the server may grow past 160 kB: the log is the one that stays small.
        ASSERT_TRUE(server.Start({"0", store}, "/dev/null", error, 160 * 1024)) << error;
        for (uint32_t n = 1; n <= 60; ++n) {
            const std::vector<std::string> reply =
                BodyLines(Post(server.Port(), 1, UploadBody(MakeEntry(PlayerId(n), 0, 1))));
            ASSERT_FALSE(reply.empty()) << n;
            if (reply[0] == "+")
                acknowledged.insert(PlayerId(n));
            else if (reply[0] == "-199")
                ++refused;
            else
                ADD_FAILURE() << n << ": " << reply[0];
        }
        server.Stop(SIGKILL);
    }
    EXPECT_GT(acknowledged.size(), 0u);
    EXPECT_GT(refused, 0);
    std::set<std::string> kept;
    for (const lobby::StoredEntry& e : StoredEntries(store)) kept.insert(e.id);
    for (const std::string& id : acknowledged) EXPECT_EQ(kept.count(id), 1u) << id;
}

TEST(LobbyService, ATextStoreIsImportedAndAKillLeavesNoTemporaries) {
    const std::string dir = test_support::MakeTempDir("lobby-kill");
    const std::string store = dir + "/entries.txt";
    {
        std::ofstream text(store);
        text << "RZQQV lobby 1\n";
        for (uint32_t n = 1; n <= 2; ++n)
            text << PlayerId(n) << " " << n * 100 << " 1 " << lobby::HexBytes(MakeEntry(PlayerId(n), 1, 3).data(), 204)
                 << "\n";
        std::ofstream(store + ".Ab12Cd") << "a temporary the earlier writer left behind";
    }
    std::string error;
    {
        ServerProcess server;
        ASSERT_TRUE(server.Start({"0", store}, dir + "/server.log", error)) << error;
        std::atomic<bool> stop{false};
        std::atomic<int> sent{0};
        std::thread uploads([&] {
            for (uint32_t n = 10; !stop; ++n, ++sent) Post(server.Port(), 1, UploadBody(MakeEntry(PlayerId(n), 0, 1)), 1000);
        });
        while (sent < 20) usleep(10000);
        server.Stop(SIGKILL);
        stop = true;
        uploads.join();
    }
    ServerProcess again;
    ASSERT_TRUE(again.Start({"0", store}, dir + "/server.log", error)) << error;
    const std::vector<std::string> own = BodyLines(Post(again.Port(), 2, OwnBody(PlayerId(2))));
    ASSERT_FALSE(own.empty());
    EXPECT_EQ(own[0].substr(0, 1), "+");
    EXPECT_NE(own[0].find("|0|200|"), std::string::npos) << own[0];   // first place, its imported score
    EXPECT_EQ(WEXITSTATUS(again.Stop(SIGTERM)), 0);
    const std::vector<std::string> expected = {"entries.txt", "entries.txt.text", "server.log"};
    EXPECT_EQ(FolderNames(dir), expected);
    // The number of entries the lobby tells is kept beside them: it followed the import and every
    // upload that was kept.
    EXPECT_EQ(own[0].substr(1, own[0].find('|') - 1), std::to_string(StoredEntries(store).size())) << own[0];
}

// A store of the earlier text format is imported once, with what the service would take of it: an
// entry whose owner check fails or whose bytes carry another identifier than its line's is left
// out and counted in the log. A store cut right after its head starts the server with no entries.
TEST(LobbyService, ATextStoreImportTakesWhatTheServiceWouldTake) {
    const auto line = [](const std::string& id, const std::vector<uint8_t>& entry) {
        return id + " 100 1 " + lobby::HexBytes(entry.data(), entry.size()) + "\n";
    };
    std::vector<uint8_t> damaged = MakeEntry(PlayerId(2), 0, 1);
    damaged[3] ^= 0x10;
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> kept;
        const char* logged;
    };
    const Case cases[] = {
        {"a sound entry, a damaged one and another's",
         "RZQQV lobby 1\n" + line(PlayerId(1), MakeEntry(PlayerId(1), 0, 1)) + line(PlayerId(2), damaged) +
             line(PlayerId(3), MakeEntry(PlayerId(4), 0, 1)),
         {PlayerId(1)}, "1 entries imported from the text store, 2 refused"},
        {"a store cut right after its head", "RZQQV lobby 1", {}, "0 entries imported from the text store, 0 refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = test_support::MakeTempDir("lobby-import");
        const std::string store = dir + "/entries.txt";
        std::ofstream(store, std::ios::binary) << c.text;
        ServerProcess server;
        std::string error;
        ASSERT_TRUE(server.Start({"0", store}, dir + "/server.log", error)) << error;
        EXPECT_EQ(WEXITSTATUS(server.Stop(SIGTERM)), 0);
        std::ifstream log(dir + "/server.log");
        const std::string logText((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        EXPECT_NE(logText.find(c.logged), std::string::npos) << logText;
        std::vector<std::string> kept;
        for (const lobby::StoredEntry& e : StoredEntries(store)) kept.push_back(e.id);
        EXPECT_EQ(kept, c.kept);
    }
}

// One throwaway cluster for the tests over PostgreSQL; each uses players of its own.
class LobbyOnPostgres : public testing::Test {
protected:
    static void SetUpTestSuite() {
        cluster_ = new PgCluster;
        started_ = cluster_->Start(startError_, missing_);
    }
    static void TearDownTestSuite() {
        delete cluster_;
        cluster_ = nullptr;
    }
    void SetUp() override {
        if (started_) return;
        if (missing_) GTEST_SKIP() << startError_;
        FAIL() << startError_;
    }
    static PgCluster* cluster_;
    static bool started_, missing_;
    static std::string startError_;
};
PgCluster* LobbyOnPostgres::cluster_ = nullptr;
bool LobbyOnPostgres::started_ = false;
bool LobbyOnPostgres::missing_ = false;
std::string LobbyOnPostgres::startError_;

int OpenIdle(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    return fd;
}

TEST_F(LobbyOnPostgres, TwoServersOnOnePostgresDatabaseServeOneLobby) {
    PgCluster& cluster = *cluster_;
    std::string error;
    const std::string dir = test_support::MakeTempDir("lobby-pg");
    ServerProcess a, b;
    ASSERT_TRUE(a.Start({"0", cluster.Address()}, dir + "/a.log", error)) << error;
    ASSERT_TRUE(b.Start({"0", cluster.Address()}, dir + "/b.log", error)) << error;
    for (uint32_t n = 1; n <= 3; ++n)
        ASSERT_TRUE(Accepted(Post(a.Port(), 1, UploadBody(MakeEntry(PlayerId(n), 1, 5))))) << n;
    // Player 1 fetches through b and reports through a: the token is the database's, not a server's.
    const std::vector<std::string> fetched = BodyLines(Post(b.Port(), 3, FetchBody(PlayerId(1), "0,7,0,2,0,4")));
    ASSERT_EQ(fetched.size(), 5u);
    EXPECT_EQ(fetched[0].compare(0, 5, "+2|0|"), 0) << fetched[0];
    const std::string token = fetched[0].substr(5);
    ASSERT_TRUE(Accepted(Post(a.Port(), 4, ResultBody(PlayerId(1), 40, PlayerId(2) + PlayerId(3) + token))));
    EXPECT_EQ(BodyLines(Post(b.Port(), 4, ResultBody(PlayerId(1), 40, token)))[0], "-504");   // spent
    // Bytes that are no text to the database name no opponent and no token: -504, not a store
    // failure, and the live token is left for the sound list.
    const std::vector<std::string> again = BodyLines(Post(b.Port(), 3, FetchBody(PlayerId(1), "0,7,0,2,0,4")));
    ASSERT_FALSE(again.empty());
    const std::string live = again[0].substr(again[0].rfind('|') + 1);
    const std::string notText = "Player\x80\xff" + std::string(7, '1');
    for (const std::string& list : {notText + live, PlayerId(2) + "\x80" + live.substr(1)})
        EXPECT_EQ(BodyLines(Post(a.Port(), 4, ResultBody(PlayerId(1), 1, list)))[0], "-504");
    ASSERT_TRUE(Accepted(Post(a.Port(), 4, ResultBody(PlayerId(1), 0, live))));
    const std::vector<std::string> own = BodyLines(Post(b.Port(), 2, OwnBody(PlayerId(1))));
    ASSERT_FALSE(own.empty());
    EXPECT_EQ(own[0].compare(0, 8, "+3|0|40|"), 0) << own[0];
    EXPECT_EQ(WEXITSTATUS(a.Stop(SIGTERM)), 0);
    EXPECT_EQ(WEXITSTATUS(b.Stop(SIGTERM)), 0);
}

TEST_F(LobbyOnPostgres, AResultListWhoseReplyWasLostIsKeptOnce) {
    const std::string dir = test_support::MakeTempDir("lobby-pg-lost-reply");
    ServerProcess server;
    std::string error;
    ASSERT_TRUE(server.Start({"0", cluster_->Address()}, dir + "/server.log", error)) << error;
    ExpectAResultListWhoseReplyWasLostKeptOnce(server, cluster_->Address(), 400);
    EXPECT_EQ(WEXITSTATUS(server.Stop(SIGTERM)), 0);
}

TEST_F(LobbyOnPostgres, FramingAndPathsTwoReadersMayTakeApartAreRefused) {
    const std::string dir = test_support::MakeTempDir("lobby-pg-framing");
    ServerProcess server;
    std::string error;
    ASSERT_TRUE(server.Start({"0", cluster_->Address()}, dir + "/server.log", error)) << error;
    ExpectFramingAndPathsRefused(server.Port(), 300);
    EXPECT_EQ(WEXITSTATUS(server.Stop(SIGTERM)), 0);
}

// The serving loops (two of them) share the limit of connections from one address (each loop alone
// would let in its own share), and go on answering, their own queries and the transactions handed
// to the transaction threads, after the database ended every connection.
TEST_F(LobbyOnPostgres, ServingLoopsShareTheAddressLimitAndOutliveLostConnections) {
    const std::string dir = test_support::MakeTempDir("lobby-pg-loops");
    ServerProcess server;
    std::string error;
    ASSERT_TRUE(server.Start({"--threads", "4", "--per-address", "2", "0", cluster_->Address()}, dir + "/server.log",
                             error))
        << error;
    const std::string unknown = OwnBody(PlayerId(90));
    const int idle[2] = {OpenIdle(server.Port()), OpenIdle(server.Port())};
    usleep(500000);
    EXPECT_EQ(Post(server.Port(), 2, unknown, 2000), "");   // a third is closed unanswered
    close(idle[0]);
    close(idle[1]);
    usleep(500000);
    // Each ended connection gave its place back.
    for (int i = 0; i < 6; ++i) {
        const std::vector<std::string> lines = BodyLines(Post(server.Port(), 2, unknown));
        ASSERT_FALSE(lines.empty()) << i;
        EXPECT_EQ(lines[0], "-502");
    }

    // The database ends every other connection: a statement on its way may fail, once for each
    // connection (two loops', four transaction threads'), and the connection is made again.
    std::unique_ptr<lobby::SqlConnection> admin = lobby::OpenPostgres(cluster_->Address(), error);
    ASSERT_TRUE(admin) << error;
    ASSERT_TRUE(admin->Run("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE pid <> pg_backend_pid()"
                           " AND backend_type = 'client backend'"))
        << admin->Error();
    int failed = 0;
    for (int i = 0; i < 16; ++i) {
        const bool upload = i % 2 == 1;
        const std::vector<std::string> lines = BodyLines(
            upload ? Post(server.Port(), 1, UploadBody(MakeEntry(PlayerId(91), 0, 1))) : Post(server.Port(), 2, unknown));
        ASSERT_FALSE(lines.empty()) << i;
        if (lines[0] == "-199")
            ++failed;
        else
            EXPECT_EQ(lines[0], upload ? "+" : "-502") << i;
    }
    EXPECT_LE(failed, 6);
    const std::vector<std::string> own = BodyLines(Post(server.Port(), 2, OwnBody(PlayerId(91))));
    ASSERT_FALSE(own.empty());
    EXPECT_EQ(own[0].substr(0, 1), "+") << own[0];   // the upload was kept
    EXPECT_EQ(WEXITSTATUS(server.Stop(SIGTERM)), 0);
}

}  // namespace
