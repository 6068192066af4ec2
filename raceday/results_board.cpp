// The race day's results board.
#include "raceday/results_board.h"

#include <cstdint>

#include "database/calendar.h"
#include "database/game_state.h"
#include "database/race_result.h"
#include "database/race_slot_code.h"
#include "database/racehorse.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/font.h"
#include "framework/wait.h"
#include "framework/widget.h"
#include "gamekit/base_window.h"
#include "info/dialogue.h"
#include "race/race_day_selection.h"
#include "raceday/race_day_drawing.h"

namespace {

constexpr uint16_t kBoardId = 245;
constexpr uint16_t kBoardFlags = 0x8000;
constexpr int32_t kBoardX = 40, kBoardY = 56, kBoardW = 720, kBoardH = 528;
constexpr uint32_t kOptionRemark = 1;
constexpr uint32_t kOptionClick = 2;
constexpr uint32_t kOptionShortWait = 0;
constexpr int kShortWaitTenths = 6;
constexpr uint16_t kBoardGround = 0x739B;

// Least form: plain text lines in a plain window; the board's pictures and layout come with the
// results board itself.
class ResultsBoard : public Widget {
public:
    ~ResultsBoard() override { Hide(); }
    void Paint() override;
};

ResultsBoard g_ResultsBoard;

bool IsBoardOff() { return GetRaceCommentOption() == kOptionRemark || IsAutoAdvanceOn(); }

void DrawEntry(Panel& panel, uint32_t slot, uint32_t number) {
    const RaceDaySelection& s = g_RaceDaySelection;
    const uint16_t code = MakeRaceCode(s.period, s.week, s.day, slot, number, 0);
    const int32_t x = 16 + 232 * static_cast<int32_t>(slot);
    const int32_t y = 16 + 44 * static_cast<int32_t>(number);
    panel.SetTextColor(4, kRaceDayTextColour, kRaceDayTextColour);
    panel.PrintAt(x, y, "%dR", static_cast<int32_t>(number + 1));
    if (IsResultEmpty(code, 0)) {
        panel.SetTextColor(4, kRaceDayRed, kRaceDayRed);
        panel.PrintAt(x + 40, y, "中止");
        return;
    }
    const uint32_t winner = GetResultRunner(code, 0, 0);
    const uint16_t colour = IsPlayerHorse(winner) ? kRaceDayRed : kRaceDayTextColour;
    panel.SetTextColor(4, colour, colour);
    panel.DrawTextFitAt(x + 40, y, GetHorseName(winner, 0), 22);
    const int32_t t = GetResultTime(code, 0, 0);
    if (t >= 0) {
        panel.SetTextColor(4, kRaceDayTextColour, kRaceDayTextColour);
        panel.PrintAt(x + 88, y + 20, "%d.%02d.%d", t / 600 % 60, t / 10 % 60, t % 10);
    }
}

void ResultsBoard::Paint() {
    g_Display.HoldUpdates(0);
    DrawBox(0, 0, kBoardW, kBoardH, 0, 0, kBoardGround);
    DrawBox(0, 0, kBoardW, kBoardH, 1, 0, kRaceDayTextColour);
    SelectDefaultFont();
    const RaceDaySelection& s = g_RaceDaySelection;
    const uint32_t meetings = s.HasThirdMeeting() ? 3 : 2;
    const uint32_t venue = s.GetVenueSlot(), race = s.GetRaceNumber();
    for (uint32_t number = 0; number <= race && number <= kLastRaceNumberOfDay; ++number) {
        for (uint32_t slot = 0; slot < meetings; ++slot) {
            if (number == race && slot > venue) continue;
            DrawEntry(*this, slot, number);
        }
    }
    g_Display.HoldUpdates(1);
}

}  // namespace

void ShowResultsBoard() {
    if (IsBoardOff() || (g_ResultsBoard.flags & kWidgetShown) != 0) return;
    g_Display.HoldUpdates(0);
    g_ResultsBoard.Create(g_MainWindowId, kBoardId, kBoardFlags, kBoardX, kBoardY, kBoardW, kBoardH, 0);
    g_ResultsBoard.Show();
    g_Display.HoldUpdates(1);
}

void DrawResultsBoardEntries() {
    if (IsBoardOff() || (g_ResultsBoard.flags & kWidgetShown) == 0) return;
    g_ResultsBoard.Paint();
}

void HideResultsBoard() {
    if (IsBoardOff()) {
        GetDialogue().Close();
        return;
    }
    if ((g_ResultsBoard.flags & kWidgetShown) == 0) return;
    const uint32_t option = GetRaceCommentOption();
    if (option == kOptionClick) WaitForClick(g_MainWindowId);
    if (option == kOptionShortWait) WaitFramesOrInput(kShortWaitTenths, g_MainWindowId);
    g_ResultsBoard.Hide();
}
