// A running game filled from a seed, and the snapshot of what a save carries.
#include "tests/game/saved_game.h"

#include "database/storage/chronicle.h"
#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"

namespace saved_game {

// Lists the live memory blocks of a running game as pointer and size pairs, so that filling and
// copying walk the same blocks in the same order. FillGame writes through these pointers into the
// game's own storage, and Snapshot copies from them. The chronicle is not in the list and goes
// through a buffer of its own, with StoreChronicle and LoadChronicle.
std::vector<std::pair<uint8_t*, uint32_t>> SavedBlocks() {
    std::vector<std::pair<uint8_t*, uint32_t>> blocks;
    uint32_t count = 0;
    const TableModuleInfo* list = GetTableModuleList(&count);
    for (uint32_t i = 0; i < count; ++i) {
        if (list[i].module) blocks.emplace_back(list[i].module->Data(), list[i].module->BlockBytes());
    }
    blocks.emplace_back(GetGameStateBlock(), kGameStateBytes);
    blocks.emplace_back(g_RaceEntryMem.GetData(), kRaceEntryBytes);
    blocks.emplace_back(g_RaceRightMem.GetData(), kRaceRightBytes);
    blocks.emplace_back(g_JapanRecordDataMem.GetData(), kJapanRecordDataBytes);
    blocks.emplace_back(g_ResultMem.GetData(), kResultBytes);
    blocks.emplace_back(g_FacePictureBlock.GetData(), 17 * 115200);
    return blocks;
}

std::vector<uint8_t> ChronicleBytes() {
    std::vector<uint8_t> bytes(kChronicleBytes);
    StoreChronicle(bytes.data());
    return bytes;
}

std::vector<std::vector<uint8_t>> Snapshot() {
    std::vector<std::vector<uint8_t>> s;
    for (const auto& [data, bytes] : SavedBlocks()) s.emplace_back(data, data + bytes);
    s.push_back(ChronicleBytes());
    return s;
}

void FillGame(uint32_t seed) {
    // One state runs through the blocks and on into the chronicle, so a change in block order or
    // size shifts the bytes after it.
    uint32_t state = seed;
    for (const auto& [data, bytes] : SavedBlocks()) {
        for (uint32_t i = 0; i < bytes; ++i) {
            state = state * 1103515245u + 12345u;
            // The low bits of this generator repeat after short periods, so the top byte is taken:
            // seed 1 gives 1103527590, hence 65.
            data[i] = static_cast<uint8_t>(state >> 24);
        }
    }
    std::vector<uint8_t> chronicle(kChronicleBytes);
    for (uint8_t& b : chronicle) {
        state = state * 1103515245u + 12345u;
        b = static_cast<uint8_t>(state >> 24);
    }
    LoadChronicle(chronicle.data());
    // The description shows the player's name, which stays an ordinary text.
    SetOwnerFamilyName(56, "試験");
    SetOwnerGivenName(56, "太郎");
}

}  // namespace saved_game
