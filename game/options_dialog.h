// The options dialog: the eight settings of the game state that the player may change (music,
// sound effects, window animation, big-race preview, monthly statement, race comments and the two
// race-viewing choices). Every click takes effect at once; cancel puts back what was found.
#pragma once

#include <cstdint>

#include "framework/widget.h"
#include "gamekit/animated_button_panel.h"

class SpriteButton;

constexpr int32_t kOptionCellCount = 21;
constexpr uint32_t kOptionKeepCommand = 256;
constexpr uint32_t kOptionCancelCommand = 257;

// The eight settings in row order; the five switches are 0 or 1.
struct OptionValues {
    uint32_t values[8] = {};
};
OptionValues ReadOptionValues();

// The cell of click index 0-20 (68 x 16, in the dialog's own coordinates).
Rect OptionCellRect(int32_t index);

class OptionsDialog : public AnimatedButtonPanel {
public:
    OptionsDialog() = default;
    ~OptionsDialog() override;

    void Show() override;
    void Hide() override;
    void OnNotify(InputEvent& event) override;
    void Paint() override;
    int OnRightButton(InputEvent& event) override;

    // Carries out a click on the cell under (x, y) of the dialog; nothing outside the cells.
    void OnItemClick(Point at);
    // Writes the opening values back and brings the music in line with them.
    void RestoreOptions();

    OptionValues opening;
    OptionValues working;
    SpriteButton* keepButton = nullptr;
    SpriteButton* cancelButton = nullptr;

private:
    void DrawFace();
    void DeleteButtons();
};

// Shows the dialog over a dimmed screen and returns when it is closed.
void RunOptionsDialog();
