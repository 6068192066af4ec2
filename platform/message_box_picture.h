// The message box as both backends see it: its picture (caption, icon, the words wrapped, the
// buttons), drawn with the game's own glyphs, and which answer a key or a click gives.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace plat {

struct MessageBoxPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;   // width * height * 3 bytes, rows top to bottom
    struct Button {
        int x = 0, y = 0, w = 0, h = 0;
        int answer = BoxOk;
    };
    std::vector<Button> buttons;   // left to right
    int enterAnswer = BoxOk;       // Enter: OK or はい
    int escapeAnswer = BoxOk;      // Escape or closing the box: キャンセル or いいえ, OK for a lone OK
};

// Draws the box for Shift-JIS texts. The words break at their
// line breaks and wherever a line grows too wide; a text beyond the box's last line is left out.
MessageBoxPicture DrawMessageBox(const char* text, const char* caption, BoxIcon icon, BoxButtons buttons);

// The caption the box shows: the given one, or "エラー" where none is given.
const char* MessageBoxCaption(const char* caption);

// Writes the box's words to stderr as "caption: text" in UTF-8, so a log keeps them.
void EchoMessageBox(const char* text, const char* caption);

// The answer of the button under (x, y), or 0 where there is none.
int MessageBoxAnswerAt(const MessageBoxPicture& box, int x, int y);

}  // namespace plat
