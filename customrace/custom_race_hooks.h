// What the custom race mode asks of the game above it: the save slots it loads its horses from.
#pragma once

struct CustomRaceHooks {
    // Loads the horses and people of save slot 0-3 into memory (no older part file, part A, then
    // parts B to G); 1 on success.
    int (*loadSaveSlot)(int slot) = nullptr;
    // The slot menu: 0-3, or a value above 3 when cancelled.
    int (*chooseSaveSlot)() = nullptr;
};

extern CustomRaceHooks g_CustomRaceHooks;
