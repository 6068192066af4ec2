// Stand-ins for the entries of the tables' hook table that a higher layer answers in the program,
// for the tests of the layers below it: they remember what the tables and the race engine asked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database/storage/table_hooks.h"

namespace test_support {

// One re-planning the race engine asked for after a race.
struct ReplanAsk {
    uint32_t race, horse, place;
    bool operator==(const ReplanAsk&) const = default;
};

// For its lifetime, stands in for every entry that no layer of the test binary answers (the
// entries a layer of the binary installed stay as they are), then puts the hooks back.
class TableHookStandIns {
public:
    TableHookStandIns();
    ~TableHookStandIns();
    TableHookStandIns(const TableHookStandIns&) = delete;
    TableHookStandIns& operator=(const TableHookStandIns&) = delete;

    // The last state the music and sound switches were told (-1 before the first).
    int MusicOn() const;
    int WavesOn() const;
    // What the tables told the player, oldest first.
    const std::vector<std::string>& Told() const;
    void ForgetTold();
    // The re-plannings asked after races, oldest first.
    const std::vector<ReplanAsk>& ReplanAsks() const;

private:
    TableHooks saved_;
};

}  // namespace test_support
