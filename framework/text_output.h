// Program-wide state of the panel text output: narrow glyphs, the text style, the escape colours
// and the panel that formatted output goes to.
#pragma once

#include <cstdint>

class Panel;

// Exactly 1: full-width katakana, the long vowel mark and full-width digits are drawn narrow.
extern int32_t NarrowGlyphs;
// 1 the default; 2 for small text (alternate 12-pixel narrow katakana, 12-pixel glyphs thickened).
// Every panel construction and attachment puts it back to 1.
extern int32_t g_TextStyle;
// Colours of the C escape. Nothing fills them, so every entry is black.
extern uint16_t g_EscapeColours[16];

class TextWriter {
public:
    // The panel that Panel::Print's output reaches.
    static void SetTarget(Panel* panel);
    static Panel* GetTarget();
};
