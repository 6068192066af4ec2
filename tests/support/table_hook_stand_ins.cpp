// The stand-ins of the tables' hooks and what they remember.
#include "tests/support/table_hook_stand_ins.h"

namespace test_support {

namespace {

int g_MusicOn = -1;
int g_WavesOn = -1;
std::vector<std::string> g_Told;
std::vector<ReplanAsk> g_ReplanAsks;

// The entries as they are before any layer answers them.
TableHooks Unanswered() {
    const TableHooks installed = g_TableHooks;
    ResetTableHooks();
    const TableHooks unanswered = g_TableHooks;
    g_TableHooks = installed;
    return unanswered;
}

// The stand-in takes the entry's place only where nobody answers it.
template <typename Fn>
void StandIn(Fn& entry, Fn unanswered, Fn standIn) {
    if (entry == unanswered) entry = standIn;
}

}  // namespace

TableHookStandIns::TableHookStandIns() : saved_(g_TableHooks) {
    g_MusicOn = -1;
    g_WavesOn = -1;
    g_Told.clear();
    g_ReplanAsks.clear();
    const TableHooks none = Unanswered();
    StandIn(g_TableHooks.musicSwitched, none.musicSwitched, +[](int on) { g_MusicOn = on; });
    StandIn(g_TableHooks.wavesSwitched, none.wavesSwitched, +[](int on) { g_WavesOn = on; });
    StandIn(g_TableHooks.tellPlayer, none.tellPlayer, +[](const char* text) { g_Told.emplace_back(text); });
    StandIn(g_TableHooks.replanAfterRace, none.replanAfterRace, +[](uint32_t race, uint32_t horse, uint32_t place) {
        g_ReplanAsks.push_back({race, horse, place});
    });
}

TableHookStandIns::~TableHookStandIns() { g_TableHooks = saved_; }

int TableHookStandIns::MusicOn() const { return g_MusicOn; }
int TableHookStandIns::WavesOn() const { return g_WavesOn; }
const std::vector<std::string>& TableHookStandIns::Told() const { return g_Told; }
void TableHookStandIns::ForgetTold() { g_Told.clear(); }
const std::vector<ReplanAsk>& TableHookStandIns::ReplanAsks() const { return g_ReplanAsks; }

}  // namespace test_support
