// The hook table of database/ and the answers its entries give while nobody installed them.
#include "database/storage/table_hooks.h"

namespace {

constexpr uint16_t kNoRace = 0xFFFF;

const char* NoText(uint32_t) { return ""; }
void NoSwitch(int) {}
void SayNothing(const char*) {}
void NoScreen() {}
uint32_t NoRaceChosen(uint32_t, uint32_t, uint32_t) { return kNoRace; }
void NoReplan(uint32_t, uint32_t, uint32_t) {}

constexpr TableHooks kUnanswered = {NoText, NoSwitch, NoSwitch, SayNothing, NoScreen, NoRaceChosen, NoReplan};

}  // namespace

TableHooks g_TableHooks = kUnanswered;

void ResetTableHooks() { g_TableHooks = kUnanswered; }
