// The news character's panel.
#include "info/commentator_panel.h"

#include <cstring>

void CommentatorPanel::Create(int32_t newMode) {
    mode = newMode;
    DialogPositions p;
    p.hiddenA = Point{0, 522};
    p.shown = Point{0, 522};
    p.hiddenB = Point{0, 600};
    p.stepA = 100;
    p.stepB = 19;
    p.raise = 1;
    DialogWindow::Create(kCommentatorPanelId, 0x8080, 0, 600, 504, 98, p, 109);
}

void CommentatorPanel::SetCharacter(int32_t newCharacter) { character = newCharacter >= 0 && newCharacter <= 9 ? newCharacter : 0; }

void CommentatorPanel::SetLines(const char newLines[9][55]) {
    for (int i = 0; i < 9; ++i) {
        std::memcpy(lines[i], newLines[i], 54);
        lines[i][54] = 0;
    }
}

void CommentatorPanel::Paint() {
    // Least form: the character and its news are not drawn yet; the panel stays see-through.
    Clear();
}

void CommentatorPanel::CloseParts() {}
