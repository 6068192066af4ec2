// The title screen with its seven buttons, the title loop that lives on it between games, and the
// start of a new or loaded game.
#pragma once

#include <cstdint>

#include "framework/widget.h"

constexpr int kTitleButtonCount = 7;
constexpr uint16_t kTitleMenuId = 240;
constexpr uint16_t kFirstTitleButtonId = 241;
constexpr int32_t kTitleButtonWidth = 168;
constexpr int32_t kTitleButtonHeight = 52;

// The choices of the title menu (the buttons' indexes).
enum TitleChoice : int {
    kTitleNewGame = 0,
    kTitleLoad,
    kTitleExit,
    kTitleCustomRace,
    kTitleOwnerVersus,
    kTitleStallionEditor,
    kTitleNameEditor,
};

// Keyed pictures of the title archive: the closing picture and the title background.
constexpr int32_t kClosingPictureKey = 0;
constexpr int32_t kTitlePictureKey = 20;
// The effect a title button plays when it is pressed, and the frames it then stays pressed.
constexpr int kTitlePressFrames = 5;

// Where a title button stands and its pack pictures by state (normal, hover, pressed).
struct TitleButtonLook {
    int32_t x, y;
    int32_t pictures[3];
};
const TitleButtonLook& GetTitleButtonLook(int index);

// One button of the title menu. It lights up and takes clicks only over its own opaque pixels, so
// its rounded corners belong to the background.
class TitleButton : public Widget {
public:
    static constexpr int kNormal = 0, kHover = 1, kPressed = 2;

    TitleButton(WindowId screen, int index);

    void OnTick(InputEvent& event) override;
    void Paint() override;
    int OnLeftButton(InputEvent& event) override;

    int index = 0;
    int state = kNormal;

private:
    // True when (x, y) of the button lies on a pixel it has drawn.
    bool IsOpaqueAt(int32_t x, int32_t y) const;
};

// The title screen: the background and the seven buttons; a pressed button ends its modal run
// with the button's index.
class TitleMenu : public Widget {
public:
    TitleMenu() = default;
    ~TitleMenu() override;

    void Show() override;
    void Hide() override;
    void OnNotify(InputEvent& event) override;
    void OnTick(InputEvent& event) override;
    void Paint() override;

    TitleButton* buttons[kTitleButtonCount] = {};

private:
    void DeleteButtons();
};

// The title screen until the player chooses to exit; returns then.
void RunTitleLoop();
// Shows the title menu modally and returns the chosen index 0-6.
int RunTitleMenu();
// Loads the working start data and runs the setup: 1 when a new game was set up, 0 when the data
// could not be loaded or the player backed out.
int StartNewGame();
// Resets the player's owner, the partner club and the player's ranch, runs the setup screens and
// places an edited stallion; 1 when the setup finished, 0 when it was cancelled.
int SetUpNewGame();
// Prepares a game that was just set up or loaded for the main loop.
void StartGameSession();
