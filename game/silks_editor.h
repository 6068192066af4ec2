// The racing-silks editor.
#pragma once

#include <cstdint>

// Lets the player (or, guided, the new owner with the guide's help) choose the owner's silks.
void RunSilksEditor(uint32_t owner, int guided);
