// The trophy room: on one shelf, a plaque for each title the player has earned and a cup for each
// big race he has won. Pointing at a place names it, a click on an earned one opens its detail, and
// a button opens the completion rates of the season's graded races.
#pragma once

#include <cstdint>

#include "framework/geometry.h"
#include "framework/widget.h"
#include "honours/honours_windows.h"

// Items 0-9 are the titles, items 10-51 big race slots 0-41.
inline constexpr uint32_t kTrophyItems = 52;
inline constexpr uint32_t kTrophyTitles = 10;
inline constexpr uint32_t kTrophyNone = 0xFFFF;
inline constexpr uint32_t kTrophyCloseCommand = 163;
inline constexpr uint32_t kTrophyRatesCommand = 167;

// The place of an item on the shelf (screen coordinates); an empty rectangle outside 0-51.
Rect GetTrophyPlace(uint32_t item);
// The picture of an item on the shelf, and the larger one of its detail (the shelf picture − 1).
int32_t GetTrophyShelfPicture(uint32_t item);
int32_t GetTrophyDetailPicture(uint32_t item);
// The title's or the race's name.
const char* GetTrophyName(uint32_t item);
// Whether the player has earned the item: a title counted at least once or held, a race won.
bool IsTrophyEarned(uint32_t item);
// The first item, in item order, whose place holds the point; kTrophyNone when none.
uint32_t HitTestTrophyRoom(Point at);
// The left edge of a name label under a place: its centre less 4 pixels a byte, brought into
// 0-800 in steps of 4.
int32_t TrophyLabelLeft(const Rect& place, uint32_t nameBytes);

// The share (0-100) of the grade-one and of the other graded entries of the won-race set that the
// player has won; 1 for any win that would round down to 0.
uint32_t GetGradeOneCompletion();
uint32_t GetGradedCompletion();

// The shelf with the earned places, under its panel.
class TrophyRoomScreen : public honours::ShelfScreen {
public:
    // Creates and shows the screen and its panel.
    void Open();
    void Paint() override;
    // The shelf and the picture of every earned place.
    void DrawTrophyRoom();
};

// The see-through panel over the shelf: the labels, the close and rates buttons and the clicks.
class TrophyRoomPanel : public honours::ShelfPanel {
public:
    void Open();
    void OnNotify(InputEvent& event) override;
    // Every place is named, earned or not.
    void HoverAt(Point at) override;
    void OnTrophyRoomHover(Point at);
    // Opens the detail of the earned item under the point once the buttons are up.
    void OpenTrophyDetail(Point at);

    uint32_t gradeOneRate = 0;
    uint32_t gradedRate = 0;
};

// Shows the room until it is closed.
void RunTrophyRoom();
