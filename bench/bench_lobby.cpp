// The lobby server under load on loopback: requests a second and latency percentiles with 8 and
// 200 clients sending good commands, alone and beside 60 slow clients trickling bytes, over SQLite
// and over PostgreSQL (a throwaway cluster), each beside the same HTTP library serving a fixed
// reply with the same limits and threads in the same run. Then the server's memory after 1,000 and
// after 101,000 good requests. Not Google Benchmark: the clients are threads of their own.
//
// bench_lobby [SECONDS [THREADS]]   (seconds per measurement, 2 by default; serving threads, 4)
// LOBBY_STORE=sqlite or postgresql measures that store alone, QUICK=own or QUICK=mix that load with
// 8 clients alone; either leaves out the memory measurement.
//
// The machine's load moves while it runs, so the lobby and the fixed reply take turns in six short
// slices of each measurement; the ratio is given over the whole and as the range of the slices'.
// The PostgreSQL cluster flushes its commits as a kept database does. The own-entry queries are held
// to the goal of half the fixed reply's rate; the game's mix is shown for scale.
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/ratio_reporter.h"
#include "bench/scratch_folder.h"
#include "lobby/http_service.h"
#include "tests/lobby/lobby_process.h"

namespace {

using namespace lobby_test;

unsigned kThreads = 4;
std::vector<std::string> ServerFlags() {
    return {"--threads", std::to_string(kThreads), "--per-address", "1000", "--connections", "2000"};
}

// A child process serving the fixed reply "+" with the lobby's limits; its port comes on a pipe.
pid_t StartFixedReply(int& port) {
    int out[2];
    if (pipe(out) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        sigset_t ending;
        sigemptyset(&ending);
        sigaddset(&ending, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &ending, nullptr);
        lobby::HttpLimits limits;
        limits.threads = kThreads;
        limits.perAddress = 1000;
        limits.connections = 2000;
        lobby::HttpService service;
        service.log = [](const lobby::HttpService::LogRecord&) {};
        std::string error;
        if (!service.Start(limits, [](int, const std::string&, std::string& asked) { asked = "fixed"; return std::string("+\n"); }, error))
            _exit(1);
        const int p = service.Port();
        if (write(out[1], &p, sizeof p) != sizeof p) _exit(1);
        int signal = 0;
        sigwait(&ending, &signal);
        service.Stop();
        _exit(0);
    }
    close(out[1]);
    if (read(out[0], &port, sizeof port) != sizeof port) port = 0;
    close(out[0]);
    return pid;
}

// One client's requests: either the query of its own entry alone (command 2, a good command that
// reads), or the cycle of the four commands as the game sends them: its own entry, a fetch, the
// result list with the fetch's token, another fetch, and every fourth cycle an upload of its entry.
struct Client {
    std::string id;
    bool mix = true;
    uint32_t round = 0;
    std::string token;
    std::string Next(int& command) {
        if (!mix) {
            command = 2;
            return OwnBody(id);
        }
        const uint32_t step = round++ % 4;
        if (step == 0) {
            command = round % 16 == 1 ? 1 : 2;
            return command == 1 ? UploadBody(MakeEntry(id, 1, 5)) : OwnBody(id);
        }
        if (step == 1 || step == 3 || token.empty()) {
            command = 3;
            return FetchBody(id, "0,7,0,2,0,4");
        }
        command = 4;
        return ResultBody(id, 10, token);
    }
    void Saw(int command, const std::string& reply) {
        if (command != 3) return;
        const std::vector<std::string> lines = BodyLines(reply);
        const size_t bar = lines.empty() ? std::string::npos : lines[0].rfind('|');
        token = bar == std::string::npos ? "" : lines[0].substr(bar + 1);
    }
};

struct Measured {
    double perSecond = 0;
    uint64_t p50 = 0, p90 = 0, p99 = 0, max = 0;   // microseconds
    uint64_t failed = 0;
};

// 60 connections that each send a byte of a request head every 200 ms; a connection the server
// ends is opened again.
class SlowClients {
public:
    SlowClients(int port, bool on) : port_(port) {
        if (on) thread_ = std::thread([this] { Run(); });
    }
    ~SlowClients() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }

private:
    int Open() {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port_));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            close(fd);
            return -1;
        }
        const char head[] = "POST /lobbyweb/script/rzqqv.cmd02 HTTP/1.0\r\nX-Slow: ";
        send(fd, head, sizeof head - 1, MSG_NOSIGNAL);
        return fd;
    }
    void Run() {
        std::vector<int> fds(60, -1);
        while (!stop_) {
            for (int& fd : fds) {
                if (fd < 0 || send(fd, "x", 1, MSG_NOSIGNAL) != 1) {
                    if (fd >= 0) close(fd);
                    fd = Open();
                }
            }
            usleep(200000);
        }
        for (int fd : fds)
            if (fd >= 0) close(fd);
    }
    int port_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Requests of `clients` clients for `seconds`: their latencies (microseconds) are added to `all`;
// returns the seconds spent.
double Load(int port, int clients, bool slow, bool mix, double seconds, uint64_t firstId, std::vector<uint64_t>& all,
            uint64_t& failed) {
    SlowClients trickle(port, slow);
    if (slow) usleep(300000);
    std::mutex lock;
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    const uint64_t start = NowMs();
    for (int c = 0; c < clients; ++c) {
        const uint64_t n = firstId + static_cast<uint64_t>(c % 8);
        threads.emplace_back([&, n] {
            Client client{PlayerId(static_cast<uint32_t>(n)), mix};
            std::vector<uint64_t> mine;
            uint64_t bad = 0;
            while (!stop) {
                int command = 0;
                const std::string body = client.Next(command);
                timespec t0{}, t1{};
                clock_gettime(CLOCK_MONOTONIC, &t0);
                const std::string reply = Post(port, command, body, 10000);
                clock_gettime(CLOCK_MONOTONIC, &t1);
                if (reply.find("\r\n\r\n") == std::string::npos) ++bad;
                client.Saw(command, reply);
                mine.push_back(static_cast<uint64_t>((t1.tv_sec - t0.tv_sec) * 1000000 + (t1.tv_nsec - t0.tv_nsec) / 1000));
            }
            std::lock_guard<std::mutex> hold(lock);
            all.insert(all.end(), mine.begin(), mine.end());
            failed += bad;
        });
    }
    usleep(static_cast<useconds_t>(seconds * 1e6));
    stop = true;
    for (std::thread& t : threads) t.join();
    return static_cast<double>(NowMs() - start) / 1000.0;
}

Measured Summary(std::vector<uint64_t>& all, double spent, uint64_t failed) {
    Measured m;
    std::sort(all.begin(), all.end());
    if (all.empty()) return m;
    m.perSecond = static_cast<double>(all.size()) / spent;
    auto at = [&](double q) { return all[std::min(all.size() - 1, static_cast<size_t>(q * static_cast<double>(all.size())))]; };
    m.p50 = at(0.5);
    m.p90 = at(0.9);
    m.p99 = at(0.99);
    m.max = all.back();
    m.failed = failed;
    return m;
}

void Print(const char* what, const Measured& m) {
    std::printf("  %-30s %8.0f req/s  p50 %6.2f  p90 %6.2f  p99 %7.2f  max %7.2f ms  failed %llu\n", what, m.perSecond,
                static_cast<double>(m.p50) / 1000, static_cast<double>(m.p90) / 1000, static_cast<double>(m.p99) / 1000,
                static_cast<double>(m.max) / 1000, static_cast<unsigned long long>(m.failed));
    std::fflush(stdout);
}

// Registers eight owners for the clients.
bool Register(int port, uint64_t firstId) {
    for (uint64_t n = firstId; n < firstId + 8; ++n) {
        const std::vector<std::string> lines =
            BodyLines(Post(port, 1, UploadBody(MakeEntry(PlayerId(static_cast<uint32_t>(n)), 1, 5))));
        if (lines.empty() || lines[0] != "+") return false;
    }
    return true;
}

void Throughput(const char* backend, const std::string& store, int fixedPort, double seconds) {
    ServerProcess server;
    std::string error;
    std::vector<std::string> args = ServerFlags();
    args.push_back("0");
    args.push_back(store);
    if (!server.Start(args, "/dev/null", error)) {
        std::printf("%s: %s\n", backend, error.c_str());
        return;
    }
    if (!Register(server.Port(), 1000)) {
        std::printf("%s: cannot register\n", backend);
        return;
    }
    // QUICK=own or QUICK=mix: that kind of load alone, 8 clients (for comparing changes).
    const char* quick = std::getenv("QUICK");
    for (bool mix : {false, true}) {
        if (quick && mix != (std::string(quick) == "mix")) continue;
        std::printf("%s, %s (server: %u threads)\n", backend, mix ? "the game's mix of the four commands" : "own-entry queries",
                    kThreads);
        for (int clients : {8, 200}) {
            for (bool slow : {false, true}) {
                if (quick && (clients != 8 || slow)) continue;
                constexpr int kSlices = 6;
                std::vector<uint64_t> lobbyTimes, fixedTimes;
                uint64_t lobbyFailed = 0, fixedFailed = 0;
                double lobbySpent = 0, fixedSpent = 0, low = 1e9, high = 0;
                for (int slice = 0; slice < kSlices; ++slice) {
                    const size_t l0 = lobbyTimes.size(), f0 = fixedTimes.size();
                    const double l = Load(server.Port(), clients, slow, mix, seconds / kSlices, 1000, lobbyTimes, lobbyFailed);
                    const double f = Load(fixedPort, clients, slow, mix, seconds / kSlices, 1000, fixedTimes, fixedFailed);
                    lobbySpent += l;
                    fixedSpent += f;
                    const double ratio = static_cast<double>(lobbyTimes.size() - l0) / l /
                                         std::max(1.0, static_cast<double>(fixedTimes.size() - f0) / f);
                    low = std::min(low, ratio);
                    high = std::max(high, ratio);
                }
                const Measured lobby = Summary(lobbyTimes, lobbySpent, lobbyFailed);
                const Measured fixed = Summary(fixedTimes, fixedSpent, fixedFailed);
                char label[96];
                std::snprintf(label, sizeof label, "%d clients%s, lobby", clients, slow ? " + 60 slow" : "");
                Print(label, lobby);
                std::snprintf(label, sizeof label, "%d clients%s, fixed", clients, slow ? " + 60 slow" : "");
                Print(label, fixed);
                std::printf("  %-30s %8.2f  (slices %.2f-%.2f)\n", "lobby / fixed reply",
                            fixed.perSecond > 0 ? lobby.perSecond / fixed.perSecond : 0.0, low, high);
                std::snprintf(label, sizeof label, "%s, %s, %d clients%s, lobby / fixed reply", backend,
                              mix ? "the game's mix" : "own-entry queries", clients, slow ? " + 60 slow" : "");
                ReportRatio(label, fixed.perSecond > 0 ? lobby.perSecond / fixed.perSecond : 0.0,
                            mix ? RatioGoal{} : RatioGoal{0, 0.5});
            }
        }
    }
    server.Stop(SIGTERM);
}

// The server's resident memory after 1,000 and after 101,000 good requests of 8 clients.
bool Memory(const std::string& store) {
    ServerProcess server;
    std::string error;
    std::vector<std::string> args = ServerFlags();
    args.push_back("0");
    args.push_back(store);
    if (!server.Start(args, "/dev/null", error) || !Register(server.Port(), 1000)) {
        std::printf("memory: cannot start (%s)\n", error.c_str());
        return false;
    }
    std::atomic<uint64_t> done{0};
    auto run = [&](uint64_t total) {
        std::vector<std::thread> threads;
        const uint64_t target = done + total;
        for (uint32_t c = 0; c < 8; ++c)
            threads.emplace_back([&, c] {
                Client client{PlayerId(1000 + c)};
                while (done++ < target) {
                    int command = 0;
                    const std::string body = client.Next(command);
                    client.Saw(command, Post(server.Port(), command, body, 10000));
                }
            });
        for (std::thread& t : threads) t.join();
        done = target;
    };
    run(1000);
    const long after1k = server.ResidentKb();
    run(100000);
    const long after101k = server.ResidentKb();
    server.Stop(SIGTERM);
    const bool within = after101k - after1k <= 1024;
    std::printf("memory (SQLite): %ld kB after 1,000 requests, %ld kB after 101,000: %+ld kB (%s 1 MB)\n", after1k,
                after101k, after101k - after1k, within ? "within" : "NOT within");
    return within;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
    if (argc > 2) kThreads = static_cast<unsigned>(std::max(1, std::min(256, std::atoi(argv[2]))));
    signal(SIGPIPE, SIG_IGN);
    int fixedPort = 0;
    const pid_t fixed = StartFixedReply(fixedPort);
    if (fixed <= 0 || fixedPort <= 0) {
        std::fprintf(stderr, "cannot start the fixed-reply server\n");
        return 1;
    }
    const std::string folder = ScratchFolder("lobby").string();
    // LOBBY_STORE=sqlite or LOBBY_STORE=postgresql: that store alone.
    const char* only = std::getenv("LOBBY_STORE");
    const bool quick = std::getenv("QUICK") != nullptr;
    if (!only || std::string(only) == "sqlite") Throughput("SQLite", folder + "/entries.db", fixedPort, seconds);
    if (!only || std::string(only) == "postgresql") {
        PgCluster cluster;
        std::string error;
        bool missing = false;
        if (cluster.Start(error, missing, true))
            Throughput("PostgreSQL", cluster.Address(), fixedPort, seconds);
        else
            std::printf("PostgreSQL: %s\n", error.c_str());
    }
    const bool memoryOk = quick || only || Memory(folder + "/memory.db");
    kill(fixed, SIGTERM);
    waitpid(fixed, nullptr, 0);
    return memoryOk ? 0 : 1;
}
