// The player's ranch at the start of a game: the town on the map, the layout, the name with its
// suffix and reading, the land paid for, and the screens on which the town and layout are chosen.
#pragma once

#include <cstdint>

#include "framework/geometry.h"
#include "framework/widget.h"

constexpr int32_t kRanchTownCount = 7;
// The layouts a new ranch may take (0-7) of the scene layouts.
constexpr int32_t kRanchLayoutChoices = 8;
// The suffixes offered: "牧場" (stored as suffix 1) and "ファーム" (suffix 2).
constexpr int32_t kRanchSuffixChoices = 2;
// The reading keeps this many bytes: four full-width katakana.
constexpr uint32_t kRanchReadingKeptBytes = 8;

// The price of the land in a town (万), 0 outside 0-6.
uint32_t GetTownLandPrice(int32_t town);
// Points in the location screen's own coordinates. The town whose button holds the point, the
// first in town order where buttons overlap; -1 for none.
int32_t FindTownButtonAt(Point at);
// The town the hover zone under the point describes; -1 for none.
int32_t FindTownHoverZoneAt(Point at);
// The layout whose thumbnail holds the point (layout screen coordinates); -1 for none.
int32_t FindLayoutThumbnailAt(Point at);

// What the player chose for the ranch.
struct PlayerRanchChoices {
    int32_t town = 0;          // 0-6
    int32_t layout = 0;        // 0-7
    const char* name = "";     // full-width, at most 12 bytes
    int32_t suffix = 0;        // the menu row: 0 "牧場", 1 "ファーム"
    const char* reading = "";  // full-width katakana; only its first four are kept
};

// Founds ranch 41 for the choices: layout and its facility slots, name, reading, suffix, the
// chronicle entry, the area, the land paid for and booked as a month expense, no facilities yet
// and the first facility work under way.
void FoundPlayerRanch(const PlayerRanchChoices& choices);

// Asks for the town, the layout and the name, with the secretary and the uncle, and founds ranch
// 41 for owner 56.
void SetUpPlayerRanch();

// ---- The screens ------------------------------------------------------------------------------------

// The transparent overlay of a choice screen: what changes is drawn here, clicks and the pointer's
// moves come here (in its own coordinates), and a right click does nothing.
class ChoiceOverlay : public Widget {
public:
    void OnNotify(InputEvent& event) override;
    void OnTick(InputEvent& event) override;
    int OnRightButton(InputEvent& event) override { return SwallowEvent(event); }

    virtual void OnClick(Point at) = 0;
    virtual void OnHover(Point at) = 0;
};

// A modal choice screen: its fixed picture, with an overlay it owns and deletes when hidden.
class OverlaidScreen : public Widget {
public:
    ~OverlaidScreen() override;
    void Hide() override;
    // Shows, runs and hides the screen; the modal result.
    int32_t Run();

    ChoiceOverlay* overlay = nullptr;

protected:
    void ShowWith(const Rect& rect, ChoiceOverlay* content);
};

// The overlay of the location screen: the hovered or clicked town's texts and picture, and the
// marker of the town clicked.
class RanchLocationPanel : public ChoiceOverlay {
public:
    ~RanchLocationPanel() override;
    void Show() override;
    void Hide() override;
    void Paint() override;
    void OnClick(Point at) override;
    void OnHover(Point at) override;

    // Clears the text area, makes the town current and draws its texts and picture.
    void ShowTown(int32_t town);

    int32_t currentTown = 0;
    // 632 x 472 zero pixels from the work sub-heap; without it the area is cleared by a fill.
    uint16_t* clearingBuffer = nullptr;

private:
    void ClearTextArea();
    void FreeBuffer();
};

class RanchLocationScreen : public OverlaidScreen {
public:
    void Show() override;
    void Paint() override;
};

// The overlay of the layout screen: the large view of the current layout and the red frame
// around its thumbnail.
class RanchLayoutPanel : public ChoiceOverlay {
public:
    ~RanchLayoutPanel() override;
    void Show() override;
    void Hide() override;
    void Paint() override;
    void OnClick(Point at) override;
    void OnHover(Point at) override;

    // Makes the layout current: its large view, and the frame moved to its thumbnail.
    void SelectLayout(int32_t layout);

    int32_t currentLayout = 0;
    // The large views once drawn (400 x 300 each, from the work sub-heap; null when none was had).
    uint16_t* views[kRanchLayoutChoices] = {};
    bool viewLoaded[kRanchLayoutChoices] = {};
    uint16_t zeroBlock[84 * 64] = {};
    uint16_t frameImage[84 * 64] = {};
    bool frameCaptured = false;

private:
    void DrawLargeView();
    void FreeBuffers();
};

class RanchLayoutScreen : public OverlaidScreen {
public:
    void Show() override;
    void Paint() override;
};

// Each shows its screen, runs it and hides it; the result is the town or layout chosen.
int32_t RunRanchLocationScreen();
int32_t RunRanchLayoutScreen();
