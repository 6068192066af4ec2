// The automatic-advance progress screen and the weekly turn's calls into it.
#include "game/auto_advance_screen.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/race_result.h"
#include "database/rules/horse_results.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/font.h"
#include "framework/text_output.h"
#include "framework/wait.h"
#include "game/auto_advance.h"
#include "game/main_screen.h"
#include "game/main_screen_panels.h"
#include "gamekit/dialog_window.h"
#include "gamekit/draw_helpers.h"
#include "gamekit/gamekit_vocabulary.h"
#include "media/picture_cache.h"

// Draws the cards and results shown while weeks run unattended, and gives the rest of the game
// plain functions to open, raise, redraw, animate and close them. Refresh is the centre: it picks
// the age group, fills rowCount and rowHorses and draws the lower part, while Paint draws the head
// with the end date and then calls it. ShowAutoAdvanceChanges flips the results on the cards the
// last Refresh placed, so it needs one first. Results come from a career walk whose callback
// writes through g_Walk. The functions at the end, opening aside, do nothing while the screen is
// hidden.
AutoAdvanceScreen g_AutoAdvanceScreen;

namespace {

constexpr uint16_t kBackground = 2114;
constexpr int32_t kBlankIcon = 3932;
constexpr int32_t kFirstIcon = 3933;
constexpr int32_t kCardPicture = 1625;
constexpr int kNameHeight = 12;
constexpr int32_t kClassMarkX = 41;     // on the card, 38 wide: clear of the result icons at x + 80
constexpr uint32_t kPlayerHorseCapacity = 37;
// Indexed by mode, then step. Step 3 is the picture Refresh leaves standing: 3995 in mode 0, 3996
// in mode 1.
const int32_t kStatusPictures[2][4] = {{3994, 3992, 3990, 3995}, {3991, 3992, 3993, 3996}};
// Indexed by the horse's class; 0 and 1 share a picture, and Refresh caps the class at 6 to stay
// within the seven entries.
const int32_t kClassPictures[7] = {740, 740, 738, 735, 5867, 737, 739};
// The main screen's date and funds plate stands at its own place on the progress screen.
constexpr Point kDateAndFundsAt{16, 16};

// The career walk's callback has no state of its own: the walk in progress keeps it here.
struct RecentWalk {
    // Points into the caller's array, so it is set just for the length of one GetRecentPlaces
    // call.
    uint32_t* places = nullptr;
    int view = 0;
} g_Walk;

// Returns 0 for a race it has handled or passed over as too recent, and 2 for an invalid code or a
// race too old for the four slots.
uint32_t NoteRecentRace(uint32_t horse, uint16_t code, uint32_t place, uint32_t) {
    if (!IsRaceCodeValid(code)) return 2;
    const int32_t ago = -GetWeeksUntilHorseRace(code, horse);
    // A race three weeks ago goes to index 2 in view 0 and to index 3 in view 1. This week's race
    // gets -1 in view 0, and the check before the write keeps it out of the array.
    const int32_t index = g_Walk.view == 1 ? ago : ago - 1;
    if (index > 3) return 2;
    if (index >= 0) g_Walk.places[index] = place;
    return 0;
}

// Each value has three consecutive pictures, one per frame: first place in frame 1 is 3934, no
// race in frame 1 is 3988. The cap at 18 ends the range at 3989; a larger value would run on into
// the status pictures.
int32_t IconPicture(uint32_t value, int frame) {
    return kFirstIcon + 3 * static_cast<int32_t>(std::min(value, kNoRaceValue)) + frame;
}

bool IsShown(const Widget& w) { return (w.flags & kWidgetShown) != 0; }

}  // namespace

uint32_t ChooseAutoAdvanceAgeGroup(uint32_t weekOfYear, uint32_t olderCount, uint32_t youngerCount) {
    // If just one group has horses, it is shown in even and odd weeks alike. With both filled,
    // even weeks show the older and odd weeks the younger; with both empty the same alternation
    // holds.
    const bool older = weekOfYear % 2 == 0 ? (olderCount > 0 || youngerCount == 0) : (olderCount > 0 && youngerCount == 0);
    return older ? 5 : 2;
}

void GetRecentPlaces(uint32_t horse, int view, uint32_t places[4]) {
    // The walk writes just the weeks that had a race, so the slots must start as "no race".
    for (int k = 0; k < 4; ++k) places[k] = kNoRaceValue;
    g_Walk.places = places;
    g_Walk.view = view;
    CountCareerRaces(horse, NoteRecentRace, -1);
    g_Walk.places = nullptr;
}

Point ResultIconPosition(int32_t row, int32_t column, int32_t k) {
    // The icon column starts 80 right of the card's x and 5 above its figure: row 1, column 2, k 3
    // gives (408, 357). Refresh and the flip animation both take their places from here, so the
    // flips land exactly on the drawn icons.
    return Point{176 + 116 * column, 139 + 152 * row + 22 * k};
}

void AutoAdvanceScreen::Show() {
    if (IsShown(*this)) return;
    Create(g_MainWindowId, kAutoAdvanceScreenId, 0x2080, 0, 0, 800, 600, 0xFFFF);
    ScopedUpdateHold hold;
    Widget::Show();
}

void AutoAdvanceScreen::Hide() {
    if (IsShown(*this)) Widget::Hide();
}

void AutoAdvanceScreen::DrawStatus(int mode, int step) {
    // The masks keep both indices inside the table whatever the caller passes.
    DrawPicture(g_PackPictureCache, kStatusPictures[mode & 1][step & 3], 304, 56, 4, *this, 1);
}

void AutoAdvanceScreen::Paint() {
    ScopedUpdateHold hold;
    DrawBox(0, 0, sharedGeom.w, sharedGeom.h, 0, 0, kBackground);
    DrawPicture(g_PackPictureCache, 0, 224, 18, 4, *this, 1);
    DrawPicture(g_PackPictureCache, 1632, 272, 16, 4, *this, 1);
    // Week numbers count from 0 here. Week 50 with 4 weeks to run gives 54, so week 2 of the next
    // year. The single subtraction is enough as long as the sum stays below 104.
    uint32_t w = GetWeekOfYear() + GetAutoAdvanceWeeks();
    uint32_t year = GetYearMod10000() + 1;
    if (w >= 52) {
        ++year;
        w -= 52;
    }
    uint32_t period = 0, week = 0, month = 0, weekInMonth = 0;
    WeekOfYearToPeriod(w, &period, &week);
    WeekToCalendar(period, week, &month, &weekInMonth);
    SetTextColor(4, kTextInk, 0);
    // Month and week in the month count from 0 in the calendar, hence the + 1 in each of the
    // following prints.
    PrintAt(286, 26, "%4w年目", year);
    PrintAt(382, 26, PlateMonthFormat(month + 1), month + 1);
    PrintAt(430, 26, "%w週", weekInMonth + 1);
    Refresh(0, 0);
}

void AutoAdvanceScreen::Refresh(int mode, int view) {
    ScopedUpdateHold hold;
    // Clears from y = 112 down, so the end date drawn by Paint survives a Refresh called on its
    // own.
    DrawBox(0, 112, 800, 488, 0, 0, kBackground);
    uint16_t horses[kPlayerHorseCapacity] = {};
    // Caps the count used by the loops below at 36, one less than the array holds.
    const uint32_t n = std::min<uint32_t>(FindPlayerHorsesNoFilter(0, horses), kPlayerHorseCapacity - 1);
    uint32_t older = 0, younger = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t age = GetHorseAge(horses[i]);
        older += age >= 5 && age <= 7;
        younger += age >= 2 && age <= 4;
    }
    firstAge = ChooseAutoAdvanceAgeGroup(GetWeekOfYear(), older, younger);
    std::vector<uint32_t> group;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t age = GetHorseAge(horses[i]);
        if (age >= firstAge && age < firstAge + 3) group.push_back(horses[i]);
    }
    // Stable, so horses of one age keep the order the query gave them, which also decides who gets
    // the six cards.
    std::stable_sort(group.begin(), group.end(), [](uint32_t a, uint32_t b) { return GetHorseAge(a) < GetHorseAge(b); });
    std::memset(rowCount, 0, sizeof rowCount);
    for (uint32_t horse : group) {
        // The age filter above keeps this within 0-2: with firstAge 5, a horse aged 6 goes to row
        // 1.
        const uint32_t row = GetHorseAge(horse) - firstAge;
        // A row holds six cards: a seventh horse of one age is left off the screen.
        if (rowCount[row] < kCardsPerRow) rowHorses[row][rowCount[row]++] = horse;
    }
    for (int32_t row = 0; row < kCardRows; ++row) {
        const int32_t labels = firstAge == 2 ? 6148 : 6151;
        DrawPicture(g_PackPictureCache, labels + row, 24, 144 + 152 * row, 4, *this, 1);
    }
    DrawStatus(mode, 3);
    for (int32_t row = 0; row < kCardRows; ++row) {
        const int32_t y = 144 + 152 * row;
        for (uint32_t c = 0; c < rowCount[row]; ++c) {
            const uint32_t horse = rowHorses[row][c];
            const int32_t x = 96 + 116 * static_cast<int32_t>(c);
            DrawPicture(g_PackPictureCache, kCardPicture, x, y - 32, 4, *this, 1);
            const char* name = GetHorseName(horse, 0);
            const int32_t bytes = static_cast<int32_t>(std::strlen(name));
            SetTextColor(4, 0x7FFF, GetHorseSex(horse) == 1 ? 18499 : 3313);
            // The name in full-width letters of the 12-pixel font: nine of them fill the card's
            // 108-pixel name strip, the longest a name can be.
            SelectGothicOfHeight(kNameHeight);
            // Centres the name at 6 pixels a byte: four full-width letters are 8 bytes, 48 pixels
            // wide, and start 30 pixels into the strip.
            DrawTextAt(x + (108 - 6 * bytes) / 2, y - 24, name);
            SelectDefaultFont();
            DrawRacehorseFigureScaled(*this, x + 8, y, 64, 80, horse);
            const uint32_t cls = std::min<uint32_t>(GetHorseClass(horse), 6);
            DrawPicture(g_PackPictureCache, kClassPictures[cls], x + kClassMarkX, y + 64, 4, *this, 1);
            uint32_t places[4];
            GetRecentPlaces(horse, view, places);
            for (int32_t k = 0; k < 4; ++k) {
                const Point p = ResultIconPosition(row, static_cast<int32_t>(c), k);
                // Frame 1 is the resting icon, the one the flip animation also ends on.
                DrawPicture(g_PackPictureCache, IconPicture(places[k], 1), p.x, p.y, 4, *this, 1);
            }
        }
    }
    DrawDateAndFunds(*this, kDateAndFundsAt);
}

// ---- The calls of the main screen, the main loop and the weekly turn -----------------------------------

void OpenAutoAdvanceScreen() { g_AutoAdvanceScreen.Show(); }

void RaiseAutoAdvanceScreen() {
    if (!IsShown(g_AutoAdvanceScreen)) return;
    g_App.BringWidgetToFront(g_AutoAdvanceScreen.GetScreenId(), &g_AutoAdvanceScreen);
    // The window stack decides who gets the input, the display's image list what lies above on
    // the screen: the main screen and the base window, made anew every week, are linked after
    // the progress screen and would cover it from the second week on. Linking its image again
    // puts it above them.
    g_AutoAdvanceScreen.ResetOrder();
}

void RefreshAutoAdvanceScreen() {
    if (IsShown(g_AutoAdvanceScreen)) g_AutoAdvanceScreen.Refresh(0, 0);
}

// Redraws the plate alone, leaving the cards and the age group as they are.
void RefreshAutoAdvanceFunds() {
    if (!IsShown(g_AutoAdvanceScreen)) return;
    ScopedUpdateHold hold;
    DrawDateAndFunds(g_AutoAdvanceScreen, kDateAndFundsAt);
}

void CloseAutoAdvanceScreen() { g_AutoAdvanceScreen.Hide(); }

void AnimateAutoAdvanceGauges() {
    if (!IsShown(g_AutoAdvanceScreen)) return;
    // Starts from the mode 1 status picture; the steps below then run through mode 0 and end on
    // 3995, the one Refresh(0, 0) draws.
    g_AutoAdvanceScreen.Refresh(1, 0);
    for (int step = 0; step < 4; ++step) {
        {
            ScopedUpdateHold hold;
            g_AutoAdvanceScreen.DrawStatus(0, step);
        }
        // The hold ends with the braces above, before the wait, so that each step can be seen for
        // its ten frames.
        WaitFrames(10);
    }
}

// Flips each result from view 0 to view 1. A horse that won last week and came third now goes from
// {0, 18, 18, 18} to {2, 0, 18, 18}.
void ShowAutoAdvanceChanges() {
    AutoAdvanceScreen& s = g_AutoAdvanceScreen;
    if (!IsShown(s)) return;
    // Slots past rowCount stay unset; the drawing loops below use the same bounds and so don't
    // read them.
    uint32_t before[kCardRows][kCardsPerRow][4];
    uint32_t after[kCardRows][kCardsPerRow][4];
    for (int32_t row = 0; row < kCardRows; ++row) {
        for (uint32_t c = 0; c < s.rowCount[row]; ++c) {
            GetRecentPlaces(s.rowHorses[row][c], 0, before[row][c]);
            GetRecentPlaces(s.rowHorses[row][c], 1, after[row][c]);
        }
    }
    for (int step = 0; step < 4; ++step) {
        {
            ScopedUpdateHold hold;
            s.DrawStatus(1, step);
            for (int32_t row = 0; row < kCardRows; ++row) {
                for (uint32_t c = 0; c < s.rowCount[row]; ++c) {
                    for (int32_t k = 0; k < 4; ++k) {
                        const Point p = ResultIconPosition(row, static_cast<int32_t>(c), k);
                        // The old result in frame 2, the blank icon, then the new result in frames
                        // 0 and 1. A win replaced by a third place shows 3935, 3932, 3939 and
                        // 3940.
                        const int32_t picture = step == 0   ? IconPicture(before[row][c][k], 2)
                                                : step == 1 ? kBlankIcon
                                                            : IconPicture(after[row][c][k], step == 2 ? 0 : 1);
                        DrawPicture(g_PackPictureCache, picture, p.x, p.y, 4, s, 1);
                    }
                }
            }
        }
        WaitFrames(10);
    }
}
