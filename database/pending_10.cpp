// STAND-INS, to be removed as their owners land: least forms of the find queries and of the
// season cycle's current race slot that the people, ranch and owner tables call, so that they
// link and can be tested. Each gives an empty result or the field's default.
#include <cstdint>

// ---- Find queries: empty lists, ended with the table's "none" id --------------------------------
uint32_t FindRacehorsesOfRanch(uint32_t flags, uint32_t (*callback)(uint32_t), uint16_t* out,
                               uint32_t ranch) {
    if (out) out[0] = 10000;
    return 0;
}

uint32_t FindStallionsOfRanchNoFilter(uint32_t flags, uint16_t* out, uint32_t ranch) {
    if (out) out[0] = 450;
    return 0;
}

uint32_t FindBroodmaresOfRanchNoFilter(uint32_t flags, uint16_t* out, uint32_t ranch) {
    if (out) out[0] = 2310;
    return 0;
}

// ---- Season cycle: the race slot being processed (none) -----------------------------------------
uint16_t g_CurrentRaceSlot = 0xFFFF;
