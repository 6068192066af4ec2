// rzqqv_lobby_server PORT STORE [STEP]: the lobby for play at one machine, on 127.0.0.1:PORT, its
// entries kept in the file STORE. It runs until it is stopped.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "tools/lobby_server.h"
#include "versus/lobby_wire.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s PORT STORE [STEP]\n", argv[0]);
        return 2;
    }
    const long port = std::strtol(argv[1], nullptr, 10);
    const long step = argc == 4 ? std::strtol(argv[3], nullptr, 10) : kDefaultLobbyCodingStep;
    if (port <= 0 || port > 65535 || step < 0 || step > 255) {
        std::fprintf(stderr, "lobby server: bad port or step\n");
        return 2;
    }
    plat::LoopbackListener listener;
    if (!listener.Listen(static_cast<int>(port))) {
        std::fprintf(stderr, "lobby server: cannot listen on 127.0.0.1:%ld\n", port);
        return 1;
    }
    LobbyServer server(argv[2], static_cast<uint8_t>(step), std::random_device{}());
    std::printf("lobby server on 127.0.0.1:%d, entries in %s\n", listener.Port(), argv[2]);
    std::fflush(stdout);
    for (;;) server.ServeOne(listener, 60000);
}
