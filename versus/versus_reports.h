// The owner-versus windows over the lobby and the standings: the internet setup, the quarter-end
// standings and best horses, and the final ranking with the result upload.
#pragma once

#include <cstdint>

// The internet participant setup: nonzero when the participants were registered.
int RunInternetVersusSetup();

class VersusStandingsWindow {
public:
    void Run();
};

class VersusTopHorsesWindow {
public:
    void Run(bool final);
};

class VersusFinalWindow {
public:
    // pass 0: the standings; pass 1 (internet play): the points and the result upload.
    void Run(int32_t pass);
};
