// The trophy room's shelf, its places and the completion rates of the won-race set.
#include "honours/trophy_room.h"

#include <cstring>

#include "database/rules/big_races.h"
#include "database/entities/race_master.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/wait.h"
#include "gamekit/dialog_window.h"
#include "gamekit/draw_helpers.h"
#include "gamekit/modal.h"
#include "gamekit/screen_buttons.h"
#include "honours/completion_popup.h"
#include "honours/plaque_detail.h"
#include "info/window_hooks.h"
#include "media/picture_cache.h"

namespace {

constexpr int32_t kShelfPicture = 462;
// A label is drawn at the bottom edge of its place. The lowest places end at 472, so a label still
// has 38 rows before this area ends at 510.
constexpr Rect kTrophyLabelArea{0, 0, 800, 510};
constexpr uint16_t kTrophyLabelInk = 0x7FFF;
constexpr uint16_t kTrophyLabelEdge = 0x0421;

// Items 0-51: the ten titles, then big race slots 0-41.
constexpr Rect kTrophyPlaces[kTrophyItems] = {
    {40, 72, 56, 56},   {96, 72, 64, 56},   {160, 72, 56, 56},  {216, 72, 56, 56},  {288, 72, 48, 56},
    {360, 80, 72, 48},  {440, 80, 80, 48},  {528, 80, 80, 48},  {608, 80, 80, 48},  {688, 80, 80, 48},
    {40, 160, 64, 56},  {104, 152, 56, 64}, {192, 176, 40, 72}, {248, 192, 64, 56}, {336, 160, 56, 56},
    {408, 160, 56, 56}, {488, 176, 64, 72}, {552, 160, 56, 88}, {640, 144, 40, 72}, {688, 160, 72, 56},
    {48, 232, 56, 64},  {120, 224, 32, 72}, {184, 256, 64, 88}, {256, 288, 56, 56}, {344, 216, 48, 80},
    {416, 216, 40, 80}, {480, 280, 64, 64}, {552, 280, 64, 64}, {632, 224, 48, 72}, {680, 224, 40, 72},
    {720, 224, 48, 72}, {48, 312, 40, 72},  {96, 320, 64, 64},  {32, 400, 56, 72},  {88, 400, 48, 72},
    {136, 400, 32, 72}, {176, 376, 40, 64}, {224, 384, 56, 56}, {280, 384, 40, 56}, {336, 312, 32, 72},
    {384, 304, 24, 80}, {416, 320, 48, 64}, {328, 408, 56, 64}, {384, 408, 32, 64}, {416, 400, 56, 72},
    {480, 368, 40, 72}, {520, 368, 48, 72}, {568, 392, 56, 48}, {632, 320, 64, 64}, {704, 312, 48, 72},
    {632, 408, 56, 64}, {696, 392, 64, 80},
};

// The won-race set's entries of each group, as [first, last] runs; entry 663 belongs to neither.
struct EntryRun {
    // Both ends belong to the run, so {0, 20} is 21 entries.
    uint32_t first, last;
};
// The two tables together cover entries 0-662 without a gap or an overlap: 21 + 41 + 72 + 30 = 164
// entries here and 168 + 164 + 167 = 499 in the other. An entry moved out of one table has to go
// into the other, or both rates shift.
constexpr EntryRun kGradeOneRuns[] = {{0, 20}, {189, 229}, {394, 465}, {633, 662}};
constexpr EntryRun kGradedRuns[] = {{21, 188}, {230, 393}, {466, 632}};

// The array is taken by reference so that its length comes from its type, and tables of different
// lengths share the code. Neither table may be empty, since the total is the divisor below.
template <size_t N>
uint32_t CompletionOver(const EntryRun (&runs)[N]) {
    uint32_t total = 0, won = 0;
    for (const EntryRun& r : runs) {
        total += r.last - r.first + 1;
        won += CountRaceBitsWon(r.first, r.last - r.first + 1);
    }
    // Multiplying before the integer division keeps the percentage, and the remainder is dropped.
    // With 163 of 164 won, 16300 / 164 gives 99, so 100 appears only for a complete set.
    const uint32_t rate = won * 100 / total;
    // One win of 499 gives 100 / 499 = 0 and is raised to 1, so 0 always means no win at all.
    return rate == 0 && won > 0 ? 1 : rate;
}

}  // namespace

// ---- Places --------------------------------------------------------------------------------------------

Rect GetTrophyPlace(uint32_t item) { return item < kTrophyItems ? kTrophyPlaces[item] : Rect{0, 0, 0, 0}; }

// Shelf pictures have odd numbers, and the even number just below is the detail picture. Titles
// run from 1989 to 2007. The slots do not follow the picture order: slots 0-20 use 501-541, 21-25
// use 491-499, 26-28 use 543-547 and 29-41 use 465-489. Item 36, for example, is slot 26 and has
// picture 543.
int32_t GetTrophyShelfPicture(uint32_t item) {
    if (item < kTrophyTitles) return 1989 + 2 * static_cast<int32_t>(item);
    if (item >= kTrophyItems) return -1;
    const int32_t slot = static_cast<int32_t>(item - kTrophyTitles);
    if (slot <= 20) return 501 + 2 * slot;
    if (slot <= 25) return 491 + 2 * (slot - 21);
    if (slot <= 28) return 543 + 2 * (slot - 26);
    return 465 + 2 * (slot - 29);
}

int32_t GetTrophyDetailPicture(uint32_t item) {
    // The -1 for an item off the shelf is passed on as it is, not lowered to -2.
    const int32_t shelf = GetTrophyShelfPicture(item);
    return shelf < 0 ? -1 : shelf - 1;
}

const char* GetTrophyName(uint32_t item) {
    if (item < kTrophyTitles) return GetTitleName(item);
    if (item >= kTrophyItems) return "";
    return GetRaceName(GetBigRace(item - kTrophyTitles));
}

// Titles 0-6 have a stored count, while 7-9 are worked out from the won races at each call. The
// range test has to stay ahead of the last line, which turns the item into a big race slot.
bool IsTrophyEarned(uint32_t item) {
    if (item < 7) return GetTitleCount(item) > 0;
    if (item == 7) return HasAllDomesticGradeOnes() != 0;
    if (item == 8) return HasAllOverseasGradeOnes() != 0;
    if (item == 9) return HasAllGradedRaces() != 0;
    if (item >= kTrophyItems) return false;
    return HasPlayerWonRace(GetBigRace(item - kTrophyTitles)) != 0;
}

uint32_t HitTestTrophyRoom(Point at) {
    for (uint32_t item = 0; item < kTrophyItems; ++item)
        if (PointInRect(at, kTrophyPlaces[item])) return item;
    return kTrophyNone;
}

// A byte counts as 8 pixels of width, so half the name is 4 pixels a byte. For the place at x 40,
// 56 wide, a name of 20 bytes starts at 40 + 28 - 80 = -12, and three steps of 4 bring it to 0.
int32_t TrophyLabelLeft(const Rect& place, uint32_t nameBytes) {
    int32_t x = place.x + place.w / 2 - 4 * static_cast<int32_t>(nameBytes);
    while (x > 800) x -= 4;
    while (x < 0) x += 4;
    return x;
}

uint32_t GetGradeOneCompletion() { return CompletionOver(kGradeOneRuns); }
uint32_t GetGradedCompletion() { return CompletionOver(kGradedRuns); }

// ---- The shelf screen ----------------------------------------------------------------------------------

void TrophyRoomScreen::Open() {
    // Opening a shown screen again would create a second panel and lose the pointer to the first.
    if (flags & kWidgetShown) return;
    ScopedUpdateHold hold;
    OpenScreen();
    auto* room = new TrophyRoomPanel;
    panel = room;
    room->Open();
}

void TrophyRoomScreen::Paint() { DrawTrophyRoom(); }

void TrophyRoomScreen::DrawTrophyRoom() {
    ScopedUpdateHold hold;
    // The shelf goes down first because the earned pictures are drawn on top of it. An unearned
    // place simply keeps the bare shelf.
    DrawPicture(g_PackPictureCache, kShelfPicture, 0, 0, 4, *this, 1);
    for (uint32_t item = 0; item < kTrophyItems; ++item) {
        if (!IsTrophyEarned(item)) continue;
        DrawPicture(g_PackPictureCache, GetTrophyShelfPicture(item), kTrophyPlaces[item].x, kTrophyPlaces[item].y, 4,
                    *this, 1);
    }
}

// ---- The panel over it ---------------------------------------------------------------------------------

void TrophyRoomPanel::Open() {
    if (flags & kWidgetShown) return;
    // Both rates are taken once here and kept for the popup, which does not count again.
    gradeOneRate = GetGradeOneCompletion();
    gradedRate = GetGradedCompletion();
    OpenPanel(kTrophyLabelArea, 7, 638);
}

void TrophyRoomPanel::HoverAt(Point at) { OnTrophyRoomHover(at); }

void TrophyRoomPanel::OnTrophyRoomHover(Point at) {
    const uint32_t item = HitTestTrophyRoom(at);
    // Pointer movement inside one place stops here, so the label is redrawn only when the item
    // changes.
    if (item == hovered) return;
    ScopedUpdateHold hold;
    hovered = item;
    // The old label goes before the test for no place, so moving off the places leaves none
    // behind.
    ClearLabels();
    if (item == kTrophyNone) return;
    const char* name = GetTrophyName(item);
    const Rect& place = kTrophyPlaces[item];
    const int32_t x = TrophyLabelLeft(place, static_cast<uint32_t>(std::strlen(name)));
    const int32_t y = place.y + place.h;
    if (item < kTrophyTitles)
        DrawEdgedShadowText(*this, x, y, name, kTrophyLabelInk, kTrophyLabelEdge);
    else
        DrawEdgedTextSized(*this, x, y, name, 14, kTrophyLabelInk, kTrophyLabelEdge);
}

void TrophyRoomPanel::OpenTrophyDetail(Point at) {
    const uint32_t item = HitTestTrophyRoom(at);
    // The item is settled from the click point before the wait, so moving the pointer while the
    // button is held does not change it. The wait keeps the same press from reaching the detail
    // window.
    WaitForRelease(g_MainWindowId);
    if (item != kTrophyNone && IsTrophyEarned(item)) RunPlaqueDetail(item);
}

void TrophyRoomPanel::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    if (event.code == kTrophyCloseCommand) {
        // Ends the RunModal loop in RunTrophyRoom, which then closes the screen.
        g_ModalEndFlag = 1;
        return;
    }
    if (event.code == kTrophyRatesCommand) {
        // The explanation comes before the popup, and the labels are cleared between the two so
        // that none shows beneath it.
        g_WindowHooks.explainCompletionRates();
        ClearLabels();
        RunCompletionRatePopup(gradeOneRate, gradedRate);
        // The button lies below every place: its click opens no detail, wherever the pointer
        // went while the popup was up.
        ClearLabels();
        WaitForRelease(g_MainWindowId);
        return;
    }
    ClearLabels();
    // A click on the panel itself: the dispatch made its point the panel's own, and the panel
    // covers the window.
    OpenTrophyDetail(event.pos);
}

void RunTrophyRoom() {
    // The screen lives on this stack frame, so it has to be closed after the modal loop ends and
    // before the function returns.
    TrophyRoomScreen screen;
    screen.Open();
    RunModal(g_MainWindowId);
    screen.Close();
}
