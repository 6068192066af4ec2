// The race-result history screen and its list.
#include "honours/race_history.h"

#include <algorithm>
#include <cstdlib>

#include "database/rules/big_races.h"
#include "database/storage/calendar.h"
#include "database/storage/display_names.h"
#include "database/queries/find_queries.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racecourse.h"
#include "database/storage/static_objects.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/font.h"
#include "framework/text_format.h"
#include "gamekit/dialog_window.h"
#include "gamekit/modal.h"
#include "gamekit/scroll_bar.h"
#include "honours/round_buttons.h"
#include "info/chronicle_viewer.h"
#include "media/picture_cache.h"

namespace {

// Lists the plan races a query finds, eighteen rows at a time, in a modal screen with a scrollable
// list. RunHistory fills a code buffer and the screen passes it to the list, which keeps only the
// pointer, so the buffer must outlive both windows. The list's top is the index of its first
// visible row; scrolling changes it and DrawRow reads it. Arrow steps shift the pixels already
// drawn and add the new rows, while thumb, page and wheel moves redraw the whole page.
constexpr uint16_t kHistoryScreenNumber = 240;
constexpr uint16_t kHistoryListNumber = 241;
constexpr uint32_t kHistoryThumbReleased = 57353;
constexpr int32_t kWonMarkPicture = 1065;
constexpr Rect kHistoryPageArea{0, 40, 616, 524};
// The band of the eighteen rows (each from its mark 4 pixels above the text to the next row), moved
// by the arrow steps; the close button lies below it and the bar right of it.
constexpr Rect kHistoryRowBand{0, 68, 603, 432};
constexpr int32_t kHistoryRowStep = 24;
// Room for every entry of the race plan and the query's end mark.
constexpr uint32_t kHistoryCodeRoom = kRacePlanEntries + 1;

// Row 0 has its text at 72 and row 17 at 480. With marks 4 pixels higher, the 18 rows of 24 pixels
// fill the band from 68 to 500 exactly, which ShiftRows relies on.
int32_t HistoryRowY(int32_t row) { return 72 + kHistoryRowStep * row; }

void RunHistory(uint32_t query, uint32_t kind) {
    auto* codes = static_cast<uint16_t*>(g_WorkHeap.Alloc(kHistoryCodeRoom * 2));
    if (!codes) return;
    // The cap keeps the count within the plan's entries, so the extra place for the end mark is
    // never listed as a race.
    const uint32_t count = std::min(FindPlanRaces(query, nullptr, codes), kRacePlanEntries);
    {
        // The inner block destroys the screen before the codes are freed, because the list reads
        // them whenever it draws.
        RaceHistoryScreen screen;
        screen.Open(codes, count, kind);
        RunModal(g_MainWindowId);
        screen.Close();
    }
    g_WorkHeap.Free(codes);
}

}  // namespace

void FormatHistoryConditions(char* out, size_t size, uint32_t race) {
    const char* age = GetRaceAgeConditionShortName(race);
    // Only conditions 1 and 2 add a sign after the age; any other value leaves the age text alone.
    switch (GetRaceSexCondition(race)) {
        case 1: FormatString(out, size, "%s牡", age); break;
        case 2: FormatString(out, size, "%s牝", age); break;
        default: FormatString(out, size, "%s", age); break;
    }
}

// ---- The list ------------------------------------------------------------------------------------------

RaceHistoryList::~RaceHistoryList() { Close(); }

void RaceHistoryList::Open(const uint16_t* newCodes, uint32_t newCount, uint32_t newKind) {
    if (flags & kWidgetShown) return;
    codes = newCodes;
    // A null array counts as empty, so DrawRow returns before it would read a code.
    count = newCodes ? newCount : 0;
    kind = newKind;
    top = 0;
    Create(g_MainWindowId, kHistoryListNumber, 0x2080, 84, 24, 640, 588, 0xFFFF);
    closeButton = honours::MakeRoundButton(kHistoryCloseCommand, 520, 503, honours::kCloseButtonFrames);
    AddChild(closeButton);
    // With 18 entries or fewer there is no bar and scrollBar stays null, which is why the
    // scrolling code tests it.
    if (count > static_cast<uint32_t>(kHistoryRows)) {
        scrollBar = new VScrollBar;
        AddChild(scrollBar);
        scrollBar->Place(Rect{604, 40, 16, 460});
        scrollBar->SetRange(0, count, kHistoryRows, 0);
        scrollBar->SetStyles(3, 3, 3);
    }
    Show();
}

void RaceHistoryList::Close() {
    if (flags & kWidgetShown) Widget::Hide();
    FreeParts();
}

void RaceHistoryList::FreeParts() {
    honours::DropButton(*this, closeButton);
    if (scrollBar) {
        RemoveChild(scrollBar);
        delete scrollBar;
        scrollBar = nullptr;
    }
}

void RaceHistoryList::ClearPage() {
    DrawBox(kHistoryPageArea.x, kHistoryPageArea.y, kHistoryPageArea.w, kHistoryPageArea.h, 0, 0, 0);
}

void RaceHistoryList::DrawRow(int32_t row) {
    const uint32_t index = top + static_cast<uint32_t>(row);
    // Must stand before the read of codes. Rows past the end draw nothing, so the rest of a short
    // page stays cleared.
    if (row < 0 || row >= kHistoryRows || index >= count) return;
    const uint16_t code = codes[index];
    const uint32_t race = GetRaceIndexFromCode(code);
    const int32_t y = HistoryRowY(row);
    const bool won = HasPlayerWonRace(race) != 0;
    if (won) DrawPicture(g_PackPictureCache, kWonMarkPicture, 16, y - 4, 4, *this, 1);
    SetTextColor(4, won ? kHistoryWonInk : kHistoryInk, 0);
    DrawTextFitAt(52, y, GetRaceName(race), 14);
    DrawTextAt(260, y, GetRaceClassFullName(race));
    uint32_t month = 0, weekInMonth = 0;
    WeekToCalendar(GetCodePeriod(code), GetCodeWeek(code), &month, &weekInMonth);
    // Month and week come back counted from 0, so 0 and 0 print as month 1, week 1.
    PrintAt(308, y, "%y月%y週", month + 1, weekInMonth + 1);
    char text[64];
    FormatHistoryConditions(text, sizeof text, race);
    DrawTextAt(388, y, text);
    // The surface's one-letter mark: "ダート" and four digits would run into the venue.
    PrintAt(452, y, "%s%u", GetSurfaceShortName(static_cast<int32_t>(GetRaceSurface(race))), GetRaceDistance(race));
    const uint32_t course = GetRaceRacecourse(race);
    // Domestic and series races name the track; the others name the country of their racecourse.
    if (IsDomesticRace(race) || IsSeriesRace(race))
        DrawTextAt(516, y, GetTrackName(course));
    else
        DrawTextAt(516, y, GetCountryShortName(static_cast<int32_t>(GetRacecourseCountry(course))));
}

void RaceHistoryList::Paint() {
    SelectDefaultFont();
    ClearPage();
    for (int32_t row = 0; row < kHistoryRows; ++row) DrawRow(row);
    SaveButtonBackgrounds(*this);
}

void RaceHistoryList::FollowBar() {
    if (!scrollBar) return;
    // Carries top to the bar after the list has moved; for thumb events OnNotify goes the other
    // way and reads the bar's position.
    scrollBar->position = top;
    scrollBar->Redraw();
}

void RaceHistoryList::MoveTo(uint32_t newTop) {
    // Callers may pass a top beyond the end, as paging down does; it is cut to the last one. An
    // unchanged top then skips the redraw.
    newTop = std::min(newTop, LastTop());
    if (newTop == top) return;
    ScopedUpdateHold hold;
    top = newTop;
    ClearPage();
    for (int32_t row = 0; row < kHistoryRows; ++row) DrawRow(row);
    FollowBar();
    if (closeButton) closeButton->Redraw();
}

// Moves the drawn rows down for positive rows and up for negative, leaving the uncovered strip
// cleared for the caller to fill. With rows 3, moved is 72 and keep 360: the 360 lines from y 68
// go to y 140. With -3 the lines from y 140 go to y 68. False means no buffer could be had and
// nothing was changed, so the caller must redraw the page.
bool RaceHistoryList::ShiftRows(int32_t rows) {
    const int32_t moved = kHistoryRowStep * std::abs(rows);
    const int32_t keep = kHistoryRowBand.h - moved;
    const Rect& band = kHistoryRowBand;
    // A shift by all 18 rows keeps nothing, so clearing the band is enough.
    if (keep <= 0) {
        DrawBox(band.x, band.y, band.w, band.h, 0, 0, 0);
        return true;
    }
    auto* buffer = static_cast<uint16_t*>(g_WorkHeap.Alloc(static_cast<uint32_t>(band.w * keep) * 2));
    if (!buffer) return false;
    ReadPixels(band.x, rows > 0 ? band.y : band.y + moved, band.w, keep, buffer);
    // The clearing has to fall between the read and the blit, or it would wipe the rows being
    // kept.
    DrawBox(band.x, band.y, band.w, band.h, 0, 0, 0);
    BlitImage(band.x, rows > 0 ? band.y + moved : band.y, band.w, keep, 0, buffer, 1);
    g_WorkHeap.Free(buffer);
    return true;
}

void RaceHistoryList::ScrollUp(uint32_t n) {
    if (top == 0) return;
    // Limited by the rows above and by one page: with top 2 and n 5, k is 2.
    const uint32_t k = std::min({n, top, static_cast<uint32_t>(kHistoryRows)});
    ScopedUpdateHold hold;
    // top changes before any drawing, since DrawRow finds its entry through it.
    top -= k;
    FollowBar();
    if (ShiftRows(static_cast<int32_t>(k))) {
        for (int32_t row = 0; row < static_cast<int32_t>(k); ++row) DrawRow(row);
    } else {
        ClearPage();
        for (int32_t row = 0; row < kHistoryRows; ++row) DrawRow(row);
    }
    if (closeButton) closeButton->Redraw();
}

void RaceHistoryList::ScrollDown(uint32_t n) {
    // Also protects the unsigned subtraction below from wrapping. With count 50, top 30 and n 5,
    // 50 - 30 - 18 leaves 2, so k is 2 and only rows 16 and 17 are drawn anew.
    if (top + kHistoryRows >= count) return;
    const uint32_t k = std::min({n, count - top - kHistoryRows, static_cast<uint32_t>(kHistoryRows)});
    ScopedUpdateHold hold;
    top += k;
    FollowBar();
    if (ShiftRows(-static_cast<int32_t>(k))) {
        for (int32_t row = kHistoryRows - static_cast<int32_t>(k); row < kHistoryRows; ++row) DrawRow(row);
    } else {
        ClearPage();
        for (int32_t row = 0; row < kHistoryRows; ++row) DrawRow(row);
    }
    if (closeButton) closeButton->Redraw();
}

void RaceHistoryList::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    switch (event.code) {
        case kHistoryCloseCommand: g_ModalEndFlag = 1; return;
        case kScrollLineUp:
        case kScrollLineDown: {
            // Speeds up while the arrow is held: a repeat count of 0 or 1 moves one row, 6 moves
            // four. Without a bar the step is one row.
            const uint32_t steps = (scrollBar ? scrollBar->heldRepeatCount : 0) / 2 + 1;
            if (event.code == kScrollLineUp)
                ScrollUp(steps);
            else
                ScrollDown(steps);
            // The code is overwritten once handled, so that later readers of this event no longer
            // see a scroll command.
            event.code = 0xFFFF;
            return;
        }
        case kScrollThumbMovedV:
        case kHistoryThumbReleased:
            if (scrollBar) MoveTo(scrollBar->position);
            return;
        case kScrollPageUp:
            // The test is needed because top is unsigned: 5 - 18 would wrap to a huge value, and
            // MoveTo would jump to the end instead of the start.
            MoveTo(top > static_cast<uint32_t>(kHistoryRows) ? top - kHistoryRows : 0);
            event.code = 0xFFFF;
            return;
        case kScrollPageDown:
            MoveTo(top + kHistoryRows);
            event.code = 0xFFFF;
            return;
        default: return;
    }
}

int RaceHistoryList::OnWheel(InputEvent& event) {
    if (count <= static_cast<uint32_t>(kHistoryRows) - 1 || !Widget::OnWheel(event)) return 0;
    const int32_t lines = g_App.WheelScrollLines;
    // With a setting of zero lines the wheel counts as handled but moves nothing.
    if (lines == 0) return 1;
    // Only the size of the wheel value counts here; its sign picks the direction below. A value of
    // -1 with 3 lines moves three rows down.
    const uint32_t steps = static_cast<uint32_t>(std::abs(static_cast<int32_t>(event.wheel)) * std::abs(lines));
    MoveTo(event.wheel < 0 ? top + steps : (top > steps ? top - steps : 0));
    return 1;
}

// ---- The screen ----------------------------------------------------------------------------------------

RaceHistoryScreen::~RaceHistoryScreen() { Close(); }

void RaceHistoryScreen::Open(const uint16_t* codes, uint32_t count, uint32_t newKind) {
    if (flags & kWidgetShown) return;
    kind = newKind;
    Create(g_MainWindowId, kHistoryScreenNumber, 0x2088, 0, 0, 724, 600, 0xFFFF);
    // One hold spans showing the screen and opening its list, and ends when the function returns.
    ScopedUpdateHold hold;
    Show();
    list = new RaceHistoryList;
    list->Open(codes, count, kind);
}

void RaceHistoryScreen::Close() { HideScreenAndList(*this, list); }

void RaceHistoryScreen::Paint() {
    DrawPicture(g_PackPictureCache, 1746, 80, 16, 4, *this, 1);
    DrawPicture(g_PackPictureCache, kind == 1 ? 185 : 186, 312, 32, 4, *this, 1);
}

// The query selects the races; the kind selects the screen's title picture, 185 for 1 and 186
// otherwise.
void RunGradeOneHistory() { RunHistory(kHistoryGradeOneQuery, 1); }
void RunGradedHistory() { RunHistory(kHistoryGradedQuery, 0); }
