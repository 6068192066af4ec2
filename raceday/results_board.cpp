// The race day's results board.
#include "raceday/results_board.h"

#include "database/storage/game_state.h"
#include "database/entities/jockey.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/font.h"
#include "framework/raster.h"
#include "framework/text_format.h"
#include "framework/wait.h"
#include "framework/widget.h"
#include "gamekit/base_window.h"
#include "gamekit/draw_helpers.h"
#include "info/dialogue.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "race/race_day_selection.h"
#include "raceday/race_day_drawing.h"

namespace {

// Keeps the day's results on one window, a column per meeting and a row per race. ShowResultsBoard
// must come first: it creates the window and settles in drawAll whether the whole day or only the
// newest race is to be drawn. DrawResultsBoardEntries then takes the list of cells from
// ListResultsBoardEntries and has DrawEntry write them straight onto the window, while Paint
// supplies only the background and the racecourse names. HideResultsBoard ends the cycle with the
// wait the results option asks for.
constexpr uint16_t kBoardId = 245;
constexpr uint16_t kBoardFlags = 0x8000;
constexpr int32_t kBoardX = 40, kBoardY = 56, kBoardW = 720, kBoardH = 528;
constexpr int32_t kBoardPictureKey = 82;
// Columns start at x 0, 224 and 448, so three meetings take 672 of the board's 720 pixels.
constexpr int32_t kBoardColumnWidth = 224;
constexpr uint32_t kMeetingSlots = 3;
constexpr uint32_t kMainRace = 9;
// From this race on a row has a second line, 24 pixels down, for jockey and time. The rows above
// it are only 32 pixels apart and have no room for one.
constexpr uint32_t kFirstRaceWithJockey = 7;
constexpr uint32_t kResultsBoardNoScheduledRace = 2467;
constexpr uint32_t kNameBytes = 26;
constexpr int kSmallHorizontalFont = 2;

// Values of the results option. 0 holds the board for kShortWait frames or until input, 1 puts a
// remark in the board's place, and 2 holds it until a click.
constexpr uint32_t kOptionShortWait = 0;
constexpr uint32_t kOptionRemark = 1;
constexpr uint32_t kOptionClick = 2;
constexpr int kShortWait = 6;

class ResultsBoard : public Widget {
public:
    ~ResultsBoard() override { Widget::Hide(); }
    void OnNotify(InputEvent&) override {}
    void OnTick(InputEvent&) override {}
    void Paint() override;

    // Written by ShowResultsBoard and read by the next DrawResultsBoardEntries. Drawing does not
    // clear it, so the board goes on listing the whole day until ShowResultsBoard is called again
    // while it is up.
    bool drawAll = false;
};

// Built when the program starts and kept to the end: a window destroyed after the display at exit
// would take itself off a screen that is gone.
ResultsBoard& g_ResultsBoard = *new ResultsBoard;

// Showing, drawing and hiding all branch on this test, so its answer has to stay the same from
// ShowResultsBoard to HideResultsBoard. If it turned true in between, hiding would close the
// dialogue and leave the board up.
bool IsBoardOff() { return GetRaceCommentOption() == kOptionRemark || IsAutoAdvanceOn(); }

uint32_t MeetingsToday() { return g_RaceDaySelection.HasThirdMeeting() ? 3 : 2; }

// Fills one cell from the stored result: the winner for each race held, jockey and time from race
// 7 on, second and third for race 9 only. The early returns follow that order, so a new detail
// belongs before the return that cuts off its races.
void DrawEntry(Panel& board, uint32_t slot, uint32_t race) {
    if (slot >= kMeetingSlots || race > kLastRaceNumberOfDay) return;
    // Opening the board late in the day draws many cells in a row, and pumping messages at each
    // one keeps the program responding meanwhile.
    g_App.PumpMessages();
    const RaceDaySelection& s = g_RaceDaySelection;
    // A race the meeting does not hold that day has no row to fill.
    if (GetScheduledRace(slot, s.period, s.week, s.day, race) >= kResultsBoardNoScheduledRace) return;
    const uint16_t code = MakeRaceCode(s.period, s.week, s.day, slot, race, 0);
    const int32_t x = kBoardColumnWidth * static_cast<int32_t>(slot);
    const int32_t y = GetResultsBoardRowY(race);
    // A race that is on the calendar but has an empty result is marked 中止, called off. Without
    // this return the code below would read a winner that is not there.
    if (IsResultEmpty(code, 0)) {
        board.SetTextColor(4, kRaceDayRed, kRaceDayRed);
        board.DrawTextAt(x + 144, y, "中止");
        return;
    }
    auto colourOf = [](uint32_t horse) { return IsPlayerHorse(horse) ? kRaceDayRed : kRaceDayTextColour; };
    const uint32_t winner = GetResultRunner(code, 0, 0);
    if (race == kMainRace) {
        DrawEdgedTextFit(board, x + 56, y, GetHorseName(winner, 0), kNameBytes, kRaceDayWhite, colourOf(winner));
    } else {
        board.SetTextColor(4, colourOf(winner), colourOf(winner));
        board.DrawTextFitAt(x + 56, y, GetHorseName(winner, 0), kNameBytes);
    }
    if (race < kFirstRaceWithJockey) return;
    board.SetTextColor(4, kRaceDayTextColour, kRaceDayTextColour);
    board.DrawTextAt(x + 72, y + 24, GetJockeyFullName(GetResultJockey(code, 0, 0)));
    const int32_t t = GetResultTime(code, 0, 0);
    // A negative time is left blank, as the divisions in FormatResultsBoardTime would carry the
    // minus sign into the text.
    if (t >= 0) {
        char time[16];
        FormatResultsBoardTime(time, t);
        board.DrawTextAt(x + 200, y + 24, time);
    }
    if (race != kMainRace) return;
    // The places stand at y + 48 and y + 64, which is 436 and 452 for the main race's row at 388,
    // clear of the next row at 480. No return may be added between here and SelectDefaultFont, or
    // later text would keep the small font.
    SelectFont(kSmallHorizontalFont);
    const char* const formats[2] = {"２着 %s", "３着 %s"};
    for (uint32_t place = 1; place <= 2; ++place) {
        const uint32_t horse = GetResultRunner(code, place, 0);
        board.SetTextColor(4, colourOf(horse), colourOf(horse));
        board.PrintAt(x + 64, y + 32 + 16 * static_cast<int32_t>(place), formats[place - 1], GetHorseName(horse, 0));
    }
    SelectDefaultFont();
}

void ResultsBoard::Paint() {
    if (GetRaceCommentOption() == kOptionRemark) return;
    ScopedUpdateHold hold;
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], kBoardPictureKey, 0, 0, kRasterCopyNonZero, *this);
    const RaceDaySelection& s = g_RaceDaySelection;
    for (uint32_t slot = 0; slot < MeetingsToday(); ++slot) {
        const int32_t picture = GetRacecourseNamePicture(GetSlotRacecourse(slot, s.period, s.week, 0, 0));
        // A racecourse outside 0-9 gives -1, and its column then stays without a name.
        if (picture >= 0)
            DrawPicture(g_PackPictureCache, picture, kBoardColumnWidth * static_cast<int32_t>(slot) + 139, 8,
                        kRasterCopyNonZero, *this, 1);
    }
}

}  // namespace

// Rows 0-6 step by 32 from 48 to 240, rows 7 and 8 stand at 272 and 328, the main race at 388 and
// race 10 at 480. The wider gaps hold the extra lines DrawEntry writes there.
int32_t GetResultsBoardRowY(uint32_t race) {
    if (race <= 6) return 48 + 32 * static_cast<int32_t>(race);
    if (race <= 8) return 56 * static_cast<int32_t>(race) - 120;
    return race == kMainRace ? 388 : 480;
}

// Minutes wrap at 60, so a time that is not negative takes at most seven characters and fits the
// buffer. For example, 598 gives "0.59.8".
void FormatResultsBoardTime(char* out, int32_t tenths) {
    FormatString(out, 16, "%d.%02d.%d", tenths / 600 % 60, tenths / 10 % 60, tenths % 10);
}

int32_t GetRacecourseNamePicture(uint32_t racecourse) {
    static const int32_t kPictures[10] = {5681, 5683, 5685, 5684, 5679, 5680, 5687, 5686, 5682, 5688};
    return racecourse < 10 ? kPictures[racecourse] : -1;
}

// With drawAll, three meetings, slot 1 and race 2 selected, this lists races 0 and 1 of all three
// slots, then race 2 of slot 0, then the selected race: eight entries. Without drawAll it is the
// selected race alone.
std::vector<ResultsBoardEntry> ListResultsBoardEntries(bool drawAll, uint32_t meetings, uint32_t venueSlot,
                                                       uint32_t raceNumber) {
    std::vector<ResultsBoardEntry> entries;
    if (drawAll) {
        for (uint32_t race = 0; race <= raceNumber && race <= kLastRaceNumberOfDay; ++race) {
            for (uint32_t slot = 0; slot < meetings && slot < kMeetingSlots; ++slot) {
                // In the selected race's own row only the slots before the selected one are
                // listed. The selected one is added after the loops, so it does not appear twice.
                if (race == raceNumber && slot >= venueSlot) continue;
                entries.push_back({slot, race});
            }
        }
    }
    // The selected race comes last, whatever was drawn before.
    entries.push_back({venueSlot, raceNumber});
    return entries;
}

void ShowResultsBoard() {
    if (IsBoardOff()) return;
    if (IsResultsBoardShown()) {
        // The earlier results are already on the board, so the next drawing pass has only the
        // selected race to add.
        g_ResultsBoard.drawAll = false;
        return;
    }
    g_ResultsBoard.drawAll = true;
    ScopedUpdateHold hold;
    g_ResultsBoard.Create(g_MainWindowId, kBoardId, kBoardFlags, kBoardX, kBoardY, kBoardW, kBoardH, 0);
    g_ResultsBoard.Show();
}

void DrawResultsBoardEntries() {
    if (IsBoardOff()) return;
    const RaceDaySelection& s = g_RaceDaySelection;
    ScopedUpdateHold hold;
    for (const ResultsBoardEntry& e :
         ListResultsBoardEntries(g_ResultsBoard.drawAll, MeetingsToday(), s.GetVenueSlot(), s.GetRaceNumber()))
        DrawEntry(g_ResultsBoard, e.slot, e.race);
}

void HideResultsBoard() {
    if (IsBoardOff()) {
        // The secretary's remark stood in for the board.
        GetDialogue().Close();
        return;
    }
    // A board that is not up is not waited for.
    if (!IsResultsBoardShown()) return;
    // An option other than 0 or 2 passes both waits and hides the board at once.
    const uint32_t option = GetRaceCommentOption();
    if (option == kOptionClick) WaitForClick(g_MainWindowId);
    if (option == kOptionShortWait) WaitFramesOrInput(kShortWait, g_MainWindowId);
    g_ResultsBoard.Hide();
}

bool IsResultsBoardShown() { return (g_ResultsBoard.flags & kWidgetShown) != 0; }
