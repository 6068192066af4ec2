// The racing-silks editor.
#include "game/silks_editor.h"

void RunSilksEditor(uint32_t owner, int guided) {
    // Least form: the silks stay plain.
    (void)owner;
    (void)guided;
}
