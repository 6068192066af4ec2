// The commentator strip at the bottom of the information windows and the ranch main screen: a
// small character walks in from the left and its speech line is revealed strip by strip behind
// it, one line per walk, cycling through up to nine lines.
#pragma once

#include <cstdint>

#include "gamekit/dialog_window.h"

constexpr uint16_t kCommentatorPanelId = 188;
constexpr int32_t kCommentatorLines = 9;
// A line holds at most 54 bytes (its slot 55 with the terminator); a longer text is refused.
constexpr int32_t kCommentatorLineBytes = 54;
// The character of the season: 1 in winter, else 0.
constexpr int32_t kSeasonCharacter = 4;

// The walk states.
constexpr int32_t kWalkingIn = 0;
constexpr int32_t kWalkingAndTalking = 1;
constexpr int32_t kStanding = 3;
constexpr int32_t kTalkingStanding = 4;

class CommentatorPanel : public DialogWindow {
public:
    ~CommentatorPanel() override;

    // Creates the panel below the screen, rising to (0, 522), with the visible line and the
    // character as its children and the line buffer beside them; character 0-3, or 4 (and any
    // larger value) for the season's.
    void Create(int32_t character);
    // Character 0-3, or for any other value the season's (1 in season 3, else 0).
    void SetCharacter(int32_t character);

    // A text of at most 54 bytes becomes the only line (the walk starts again); a longer one
    // empties line 0 and leaves the rest as it was.
    virtual void SetText(const char* text);
    // Copies a text of at most 54 bytes into line i (0-8); nothing otherwise.
    virtual void SetLine(int32_t i, const char* text);
    // Up to nine lines (more: nothing): the walk starts again with these, a text of 55 bytes or
    // more giving an empty line.
    virtual void SetLines(int32_t count, const char* const* texts);
    // The lines of another entity: SetLines, with the speech line and the character cleared and
    // the panel repainted when it has its image, so the walk starts over at once.
    void ReplaceLines(int32_t count, const char* const* texts);
    // A count below 10 restarts at line 0; any other makes the count 1.
    void SetLineCount(int32_t n);
    // Releases the panel's image and its three children (the window's Hide, before the delete).
    void CloseParts();

    void OnNotify(InputEvent&) override {}
    // The slide step, then every second tick one step of the walk.
    void OnTick(InputEvent& event) override;
    // The strip's picture, then the next line into the buffer (so each repaint moves on a line).
    void Paint() override;

    // Back to the first line with one line and the character at its start (x -136), walking in.
    void ResetText();
    // The character at x -376 with its frame count 0.
    void ResetWalker();
    // The current line into the buffer, and the line index on to the next.
    void ShowNextLine();
    // The next 6 x 16 strip of the buffer into the visible line.
    void RevealStep();

    Widget* line = nullptr;     // 189: the visible speech line
    Widget* buffer = nullptr;   // 190: the line drawn whole, never shown
    Widget* walker = nullptr;   // 191: the character
    char lines[kCommentatorLines][kCommentatorLineBytes + 1] = {};
    int32_t lineCount = 1;
    int32_t lineIndex = 0;
    int32_t reveal = 0;
    int32_t walkerX = -136;
    int32_t walkState = kWalkingIn;
    int32_t frame = 0;
    int32_t standing = 0;
    int32_t ticks = 0;
    int32_t character = 0;
    int32_t textEnd = 0;     // where the text being revealed ends, in the line's pixels
    int32_t talkUntil = 0;   // where the reveal ends while the figure stands

private:
    void ClearWalker();
    void MoveWalker(int32_t x);
    void DrawWalker(int32_t picture);
};
