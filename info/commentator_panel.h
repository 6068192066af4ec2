// The walking news character of the main screen with its nine lines of the week's news.
#pragma once

#include <cstdint>

#include "gamekit/dialog_window.h"

constexpr uint16_t kCommentatorPanelId = 188;

class CommentatorPanel : public DialogWindow {
public:
    // Creates the panel below the screen, sliding up to (0, 522); mode 2 and 3 are the two
    // notable-horse variants, the others the seasons'.
    void Create(int32_t mode);
    void SetCharacter(int32_t character);
    // Copies the nine lines of news, each cut to 54 bytes.
    void SetLines(const char lines[9][55]);
    void Paint() override;
    void CloseParts();

    int32_t mode = 0;
    int32_t character = 0;
    char lines[9][55] = {};
};
