// Bringing the game up once per run: the table modules and the large blocks, the custom glyphs,
// the picture stores, the message script and the fonts.
#pragma once

#include <cstdint>

#include "database/storage/static_objects.h"   // the sizes of the large blocks
#include "media/custom_glyphs.h"       // the glyph file the start-up loads

// The size of the message script's buffer.
constexpr uint32_t kMessageScriptBufferBytes = 32768;

// Every module and window the game needs, in dependency order; ends the program through a fatal
// exit when memory or a needed file is missing.
void StartUp();
// The table modules in their fixed order, then the six large blocks.
void InitModules();
