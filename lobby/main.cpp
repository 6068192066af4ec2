// rzqqv_lobby_server [--listen ADDRESS] [--per-address N] [--connections N] [--threads N]
//                    PORT STORE [STEP]
// The lobby on ADDRESS:PORT (127.0.0.1 unless given), its entries in STORE: a file path is an SQLite
// database (a store of the earlier text format is imported once), a postgresql:// address a
// PostgreSQL database that several servers may share. It runs until SIGTERM or SIGINT, logging one
// line per request to stderr.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lobby/lobby_server.h"
#include "versus/lobby_wire.h"

namespace {

bool Number(const char* text, long low, long high, long& value) {
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return *text && *end == '\0' && value >= low && value <= high;
}

int Usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s [--listen ADDRESS] [--per-address N] [--connections N] [--threads N] PORT STORE [STEP]\n",
                 program);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    lobby::HttpLimits limits;
    int at = 1;
    for (; at + 1 < argc && std::strncmp(argv[at], "--", 2) == 0; at += 2) {
        const std::string flag = argv[at];
        long n = 0;
        if (flag == "--listen") {
            limits.address = argv[at + 1];
        } else if (flag == "--per-address" && Number(argv[at + 1], 1, 100000, n)) {
            limits.perAddress = static_cast<unsigned>(n);
        } else if (flag == "--connections" && Number(argv[at + 1], 1, 100000, n)) {
            limits.connections = static_cast<unsigned>(n);
        } else if (flag == "--threads" && Number(argv[at + 1], 1, 256, n)) {
            limits.threads = static_cast<unsigned>(n);
        } else {
            return Usage(argv[0]);
        }
    }
    if (argc - at < 2 || argc - at > 3) return Usage(argv[0]);
    long port = 0, step = kDefaultLobbyCodingStep;
    if (!Number(argv[at], 0, 65535, port) || (argc - at == 3 && !Number(argv[at + 2], 0, 255, step))) {
        std::fprintf(stderr, "lobby server: bad port or step\n");
        return 2;
    }
    limits.port = static_cast<int>(port);
    const std::string store = argv[at + 1];

    // The serving threads inherit the mask: the signals that end the server come to sigwait alone.
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGINT);
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    lobby::LobbyServer server;
    std::string error;
    if (!server.Start(store, limits, static_cast<uint8_t>(step), error)) {
        std::fprintf(stderr, "lobby server: %s\n", error.c_str());
        return 1;
    }
    // The store as given, less a password an address may carry.
    std::string shown = store;
    if (lobby::IsPostgresAddress(store)) shown = store.substr(0, store.find("://")) + "://...";
    std::printf("lobby server on %s:%d, entries in %s\n", limits.address.c_str(), server.Port(), shown.c_str());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&ending, &signal);
    server.Stop();
    std::fprintf(stderr, "lobby server: stopped\n");
    return 0;
}
