// Every game table a test of the game's rules reads, allocated as the program's start-up takes them.
#pragma once

namespace test_support {

// Allocates every table module, the work heap (once per process), the chronicle and the race data
// blocks; a failure is a test failure.
void AllocGameTables();
// Every table module's block filled with zeros (the tables allocated first).
void ClearGameTables();

}  // namespace test_support
