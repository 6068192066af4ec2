// The race result screen.
#include "race/race_result_screen.h"

#include <algorithm>

#include "database/storage/calendar.h"
#include "database/storage/display_names.h"
#include "database/entities/race_master.h"
#include "database/entities/racecourse.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/raster.h"
#include "framework/strings.h"
#include "framework/surface.h"
#include "framework/text_format.h"
#include "framework/wait.h"
#include "gamekit/base_window.h"
#include "gamekit/draw_helpers.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "race/odds_board.h"
#include "race/race_day_backdrop.h"
#include "race/race_runner.h"
#include "race/race_simulator.h"
#include "race/race_sound.h"

namespace {

// Shows the result of a finished race, either as a picture board with the text laid over it or as
// text alone. ShowRaceResult builds the screen, and Init must succeed before Show, since the later
// steps use the conditions it stores. ShowBoard draws times and going, reveals the first five
// places, then shades the board and writes the result text; ShowTextScreen writes the same text
// over a backdrop. Both draw within an update hold and wait for the player after it ends. The race
// itself comes from globals such as g_FinishOrder and g_RaceSetup.
constexpr uint16_t kTextColour = 0x7FFF;
constexpr uint16_t kTextEdge = 0x0421;
constexpr uint16_t kPlayerColour = 0x6800;
constexpr uint16_t kPlayerEdge = 0x7FFF;

// The board's places: five rows of horse numbers with the margins between them.
constexpr uint32_t kBoardRows = 5;
constexpr int32_t kRowTop = 80;
constexpr int32_t kRowStep = 56;
constexpr int32_t kTensX = 77;
constexpr int32_t kUnitsX = 119;
constexpr int32_t kMarginX = 206;
// A margin stands between two rows: with the step of 56, margin 1 is at 118, between row 0 at 80
// and row 1 at 136.
constexpr int32_t kMarginTop = 62;

// The part of the screen the result text covers on the board.
constexpr Rect kTextArea{296, 0, 504, 600};
constexpr Rect kShadedArea{300, 8, 496, 580};
constexpr int kBoardShade = 4;
constexpr int kTextScreenShade = 7;
constexpr int32_t kBoardTextX = 312;
constexpr int32_t kTextScreenX = 164;
// The bytes of a result row before its time or margin column (x + 400).
constexpr uint32_t kTimeColumnBytes = 50;

// The three sounds have separate channels, so starting one does not take the place of another.
constexpr int kGradeOneCrowdChannel = 1;
constexpr int kPayoutCrowdChannel = 2;
constexpr int kRoarChannel = 0;
constexpr int kStandsVolume = 40;
constexpr uint32_t kBigPayout = 1000;   // tenths: a ticket that pays 100 times its stake

// Equals the number of board rows, so that each row has a runner behind it.
constexpr uint32_t kFewestShown = 5;
constexpr int kBlinkPasses = 6;
constexpr int kBlinkWait = 6;
constexpr int kRowWait = 3;

int32_t RowY(uint32_t place) { return kRowTop + kRowStep * static_cast<int32_t>(place); }

}  // namespace

int32_t GetMarginPicture(uint32_t code) {
    switch (code) {
    case 0: return 1541;
    case 1: return 1539;
    case 2: return 1542;
    case 19: return 1540;
    default: break;
    }
    // The pictures of codes 3 to 18 follow one another, 1523 to 1538; code 10 gives 1530. The
    // other known codes do not fit that run and are listed above. A code beyond 19 gets the blink
    // picture.
    if (code >= 3 && code <= 18) return 1520 + static_cast<int32_t>(code);
    return kBoardBlinkMargin;
}

// ---- Seams ------------------------------------------------------------------------------------------

void RaceResultScreen::PutPicture(int32_t picture, int32_t x, int32_t y) {
    DrawPicture(g_PackPictureCache, picture, x, y, kRasterCopy, g_MainWindow, 1);
}

void RaceResultScreen::PutBoardPicture() {
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], kResultBoardKey, 0, 0, kRasterCopy, g_MainWindow);
}

void RaceResultScreen::PutText(int32_t x, int32_t y, const char* text, uint16_t colour, uint16_t edge) {
    DrawEdgedText(g_MainWindow, x, y, text, colour, edge);
}

int RaceResultScreen::WaitFrames(int n) { return WaitFramesOrInput(n, g_MainWindowId); }

void RaceResultScreen::WaitForPlayer() { WaitForClick(g_MainWindowId); }

// The answer tells whether the image really holds a region. ShowBoard depends on it before it
// copies anything back.
bool RaceResultScreen::CaptureArea(DibImage& image, int32_t x, int32_t y, int32_t w, int32_t h) {
    image.CaptureScreen(Rect{x, y, w, h});
    return image.HasRegion();
}

void RaceResultScreen::StartSound(int channel, int wave, int volume, bool loop) {
    if (loop)
        PlayRaceLoop(channel, wave, volume);
    else
        PlayRaceSound(channel, wave, volume);
}

// ---- The screen ------------------------------------------------------------------------------------

bool RaceResultScreen::Init(RaceConditions& conditions, RunnerSource& source) {
    // Only the addresses are kept, so both objects must outlive the screen. A false answer means
    // the result is not to be shown: fewer than five runners, or a race without kRaceFlagShown.
    conditions_ = &conditions;
    source_ = &source;
    return g_RunnerCount >= kFewestShown && (g_RaceFlags & kRaceFlagShown) != 0;
}

// Custom, trial and irregular races have no board. FormatRaceResultText leaves out the payouts for
// the same races, so payouts appear only over the board.
bool RaceResultScreen::IsTextScreen() {
    return g_RaceMode == kRaceModeCustom || g_RaceMode == kRaceModeTrial || conditions_->IsIrregularRace();
}

// Both the place and the runner found there are clamped, so a place beyond the field still gives a
// usable runner index and not a read outside the arrays.
uint32_t RaceResultScreen::RunnerAt(uint32_t place) const {
    return ClampRunnerIndex(g_FinishOrder[ClampRunnerIndex(place)]);
}

void RaceResultScreen::Show() {
    if (IsTextScreen())
        ShowTextScreen();
    else
        ShowBoard();
}

// The order matters: the board is complete before the lamps confirm it, and the area is captured
// before it is shaded, or the saved picture would contain the text. The sounds are faded after the
// player's click.
void RaceResultScreen::ShowBoard() {
    if (conditions_->IsGradeOne()) StartSound(kGradeOneCrowdChannel, kWaveStands, kStandsVolume, true);
    {
        ScopedUpdateHold hold;
        PutBoardPicture();
        DrawTime(166, 392, g_RaceSetup.finishTimes[0], true);
        // The leader's last 800 m and 600 m, hundredths cut to tenths.
        DrawTime(192, 426, RaceSimulator::LeaderTimeOverLast(800) / 10, false);
        DrawTime(192, 460, RaceSimulator::LeaderTimeOverLast(600) / 10, false);
        if (g_RaceSetup.recordMarks != 0) PutPicture(kBoardRecordMark, 172, 347);
        // g_RaceNumber counts from 0. Races 10 and up start further left, and DrawNumber moves
        // them 3 more: race 10 stands at 42 - 3 = 39.
        DrawNumber(g_RaceNumber < 9 ? 46 : 42, 24, g_RaceNumber + 1u);
        DrawGoing(54, 390, 0);
        DrawGoing(54, 454, 1);
        SetLamps(2);
    }
    // A nose or a head: the photo is looked at while the board blinks.
    const bool photo = g_RaceSetup.margins[1] <= 1;
    if (!photo) {
        RevealBoard(0);
    } else {
        SetLamps(1);
        for (int k = 0; k < kBlinkPasses; ++k) {
            // The passes run 1, 2, 1, 2, 1, 2. The last one blanks the rows, so mode 3 is needed
            // afterwards to show them all.
            RevealBoard(k % 2 == 0 ? 1 : 2);
            WaitFrames(kBlinkWait);
        }
        RevealBoard(3);
    }
    SetLamps(0);
    if (photo) StartSound(kRoarChannel, kWaveRoar, GetCrowdLevel(*conditions_), false);

    DibImage image;
    bool captured = false;
    {
        ScopedUpdateHold hold;
        captured = CaptureArea(image, kTextArea.x, kTextArea.y, kTextArea.w, kTextArea.h);
        Surface16 window;
        window.InitOnWidget(&g_MainWindow);
        window.ShadeRect(kShadedArea.x, kShadedArea.y, kShadedArea.w, kShadedArea.h, 0, kBoardShade);
        FormatRaceResultText(kBoardTextX, 0);
        g_MainWindow.InvalidateRect(kTextArea);
    }
    WaitForPlayer();
    FadeOutRaceSounds(3);
    // The board goes back under the text in the back buffer only; the window shows it at its next
    // redraw. Nothing is copied back from an area that could not be captured.
    if (captured) {
        Surface16 screen;
        screen.InitOnScreen(kTextArea.x, kTextArea.y, kTextArea.w, kTextArea.h);
        image.DrawTo(screen, kTextArea.x, kTextArea.y, kTextArea.w, kTextArea.h, kRasterCopy);
    }
    // Runs whether or not the capture succeeded.
    image.FreeRegion();
}

// No sound is faded here because this way through starts none.
void RaceResultScreen::ShowTextScreen() {
    {
        ScopedUpdateHold hold;
        DrawRaceDayBackdrop(g_MainWindow, *conditions_);
        Surface16 window;
        window.InitOnWidget(&g_MainWindow);
        window.ShadeRect(0, 0, 800, 600, 0, kTextScreenShade);
        FormatRaceResultText(kTextScreenX, 0);
        g_MainWindow.InvalidateRect(Rect{0, 0, 800, 600});
    }
    WaitForPlayer();
}

// ---- The text -----------------------------------------------------------------------------------------

void RaceResultScreen::FormatRaceResultText(int32_t x, int32_t y) {
    const uint32_t n = GetFieldRunnerCount();
    const bool custom = g_RaceMode == kRaceModeCustom || g_RaceMode == kRaceModeTrial;
    const bool plainTitle = g_RaceMode != kRaceModeMain || conditions_->IsIrregularRace();
    char text[160];
    // The block stands in the middle for the field's size.
    y += (360 - 20 * static_cast<int32_t>(n)) / 2;
    // A plain title goes with a text that has no payouts below it, so the block starts 72 lower
    // than the other form.
    if (plainTitle) {
        FormatString(text, "%s", conditions_->GetName());
        y += 144;
    } else {
        FormatString(text, "%s(%s)", conditions_->GetName(), GetRaceClassShortName(g_RaceId));
        y += 72;
    }
    // Draws whatever text holds at the time of the call, so each heading must be formatted just
    // before. A byte counts as 8 pixels: 40 bytes take 320 of the 504 and start at x + 92.
    auto centred = [&](int32_t top) {
        const int32_t length = static_cast<int32_t>(StrLen(text));
        PutText(x + (504 - 8 * length) / 2, top, text, kTextColour, kTextEdge);
    };
    centred(y - 56);
    FormatString(text, "%s競馬場  %s%4dｍ  %s・%s", GetTrackName(g_RaceCourse),
                 GetSurfaceShortName(g_RaceSurface), g_RaceDistance, GetWeatherName(g_RaceWeather),
                 GetGoingName(g_RaceGoing));
    centred(y - 32);

    // Custom and trial rows lack the popularity and are shorter, so they are moved in by 28. The
    // time and margin column stays at x + 400 in either case.
    const int32_t rowX = custom ? x + 28 : x;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t r = RunnerAt(i);
        const int32_t rowY = y + 20 * static_cast<int32_t>(i);
        const bool player = g_RaceRunners[r].IsPlayerOwned() != 0;
        const uint16_t colour = player ? kPlayerColour : kTextColour;
        const uint16_t edge = player ? kPlayerEdge : kTextEdge;
        if (g_RaceMode == kRaceModeMain) {
            FormatString(text, "%y着  %y枠%y番 %y人気 ", i + 1, g_Brackets[r] + 1, r + 1, g_PopularityRanks[r] + 1);
            // The popularity leaves the name less room than a race without it: a name of the
            // runner field's whole 28 bytes would run into the time column, so it keeps the
            // whole characters that end before it.
            const uint32_t used = StrLen(text);
            char name[kRunnerNameBytes + 2];
            // The limit is what remains of the 50 bytes, and never more than 26: with 25 bytes
            // used it is 25. The inner min keeps the unsigned subtraction from wrapping when the
            // front part is longer than the column allows.
            StrCopyN(name, g_RaceRunners[r].DisplayName(), std::min<uint32_t>(26, kTimeColumnBytes - std::min(used, kTimeColumnBytes)));
            FormatString(text + used, sizeof text - used, "%-26s  ", name);
        } else {
            FormatString(text, "%y着  %y枠%y番 %-26s  ", i + 1, g_Brackets[r] + 1, r + 1,
                         g_RaceRunners[r].DisplayName());
        }
        PutText(rowX, rowY, text, colour, edge);
        if (i == 0) {
            const uint32_t t = g_RaceSetup.finishTimes[0];
            // Finish times are in tenths of a second: 1234 gives 2 minutes, 3 seconds and 4
            // tenths. Only the winner has a time; the others show their margin in the same column.
            FormatString(text, " %d分%2d秒%d", t / 600 % 60, t / 10 % 60, t % 10);
        } else {
            FormatString(text, "%9s", GetMarginName(static_cast<int32_t>(g_RaceSetup.margins[i])));
        }
        PutText(x + 400, rowY, text, colour, edge);
    }
    if (g_RaceMode == kRaceModeMain && !conditions_->IsIrregularRace())
        DrawPayouts(x, y + 20 * static_cast<int32_t>(n) + 16);
}

// Prints the payouts of each bet and remembers the highest one for the crowd sound. RunnerAt gives
// the first three, who exist because Init asks for at least five runners.
void RaceResultScreen::DrawPayouts(int32_t x, int32_t y) {
    const OddsBoard& odds = g_OddsBoard;
    const uint32_t n = GetFieldRunnerCount();
    const uint32_t first = RunnerAt(0), second = RunnerAt(1), third = RunnerAt(2);
    uint32_t highest = 0;
    char text[128];
    // Text must be formatted before the call; the payout is passed only to be compared.
    auto put = [&](int32_t px, int32_t py, uint32_t payout) {
        highest = std::max(highest, payout);
        PutText(px, py, text, kTextColour, kTextEdge);
    };
    // A pair is written smaller runner index first.
    auto pair = [](uint32_t a, uint32_t b, uint32_t& low, uint32_t& high) {
        low = std::min(a, b);
        high = std::max(a, b);
    };

    uint32_t payout = odds.WinOdds(first);
    // Odds are in tenths, and the 0 printed after the number turns them into yen for a 100 yen
    // ticket: odds of 35, which is 3.5 times the stake, read 350.
    FormatString(text, "単勝　%s　%5d0円", GetCircledNumberText(first), payout);
    put(x + 32, y, payout);
    PutText(x + 32, y + 24, "複勝", kTextColour, kTextEdge);
    // With fewer than 8 runners only the first two places pay.
    const uint32_t places = n < 8 ? 2 : 3;
    for (uint32_t k = 0; k < places; ++k) {
        payout = odds.PlacePayoutOdds(k);
        FormatString(text, "%s　%5d0円", GetCircledNumberText(RunnerAt(k)), payout);
        put(x + 80, y + 24 + 20 * static_cast<int32_t>(k), payout);
    }
    uint32_t low = 0, high = 0;
    // Brackets are stored from 0 and printed from 1. The first two may share a bracket, and then
    // both numbers are the same.
    pair(g_Brackets[first], g_Brackets[second], low, high);
    payout = odds.BracketOdds(low, high);
    FormatString(text, "枠連　%w－%w　%5d0円", low + 1, high + 1, payout);
    put(x + 240, y, payout);
    // Quinella and wide are printed from 9 runners on. The wide index follows the pairs: 0 is
    // first and second, 1 first and third, 2 second and third. The first wide line reuses the low
    // and high of the quinella.
    if (n >= 9) {
        pair(first, second, low, high);
        payout = odds.QuinellaOdds(low, high);
        FormatString(text, "馬連　%s－%s　%5d0円", GetCircledNumberText(low), GetCircledNumberText(high), payout);
        put(x + 240, y + 24, payout);
        payout = odds.WidePayoutOdds(0);
        FormatString(text, "ワイド%s－%s　%5d0円", GetCircledNumberText(low), GetCircledNumberText(high), payout);
        put(x + 240, y + 48, payout);
        pair(first, third, low, high);
        payout = odds.WidePayoutOdds(1);
        FormatString(text, "%s－%s　%5d0円", GetCircledNumberText(low), GetCircledNumberText(high), payout);
        put(x + 288, y + 68, payout);
        pair(second, third, low, high);
        payout = odds.WidePayoutOdds(2);
        FormatString(text, "%s－%s　%5d0円", GetCircledNumberText(low), GetCircledNumberText(high), payout);
        put(x + 288, y + 88, payout);
    }
    // A big payout below grade one brings the stands in; a grade one has them from the start.
    if (highest >= kBigPayout && !conditions_->IsGradeOne())
        StartSound(kPayoutCrowdChannel, kWaveStands, kStandsVolume, true);
}

// ---- Board drawing ------------------------------------------------------------------------------------

void RaceResultScreen::DrawTime(int32_t x, int32_t y, uint32_t tenths, bool withMinutes) {
    // A digit outside 0-9 (no race runs ten minutes) would name another picture.
    auto digit = [](uint32_t value) { return kBoardTimeDigit + static_cast<int32_t>(value % 10); };
    // The minute takes 26 pixels, so a time drawn with minutes at 166 has its seconds at 192, in
    // line with the two times below it. Without minutes the value has to stay below 600 tenths,
    // since only the seconds within the minute are drawn.
    if (withMinutes) {
        PutPicture(digit(tenths / 600 % 60), x, y);
        x += 26;
    }
    const uint32_t seconds = tenths / 10 % 60;
    PutPicture(digit(seconds / 10), x, y);
    PutPicture(digit(seconds % 10), x + 24, y);
    PutPicture(digit(tenths % 10), x + 50, y);
}

void RaceResultScreen::DrawMargin(int32_t x, int32_t y, uint32_t code) {
    ScopedUpdateHold hold;
    const bool blink = code == kBlinkMarginCode;
    // While blinking, the two side pictures are replaced by blanks so that no part of the old
    // margin stays visible.
    PutPicture(blink ? kBoardMarginBlankSide : kBoardMarginAbove, x - 32, y - 4);
    PutPicture(blink ? kBoardMarginBlankSide : kBoardMarginBelow, x - 32, y + 18);
    PutPicture(GetMarginPicture(code), x, y);
}

void RaceResultScreen::DrawNumber(int32_t x, int32_t y, uint32_t n) {
    // Pictures exist for 0 to 11, where 10 and 11 serve the race number; larger values draw the
    // blank.
    if (n > 11) {
        PutPicture(kBoardBlankNumber, x, y);
        return;
    }
    // The two-digit pictures stand a little to the left.
    PutPicture(kBoardNumberPicture + static_cast<int32_t>(n), n >= 10 ? x - 3 : x, y);
}

void RaceResultScreen::SetLamps(int state) {
    ScopedUpdateHold hold;
    const int32_t lamps[3][3] = {{kBoardLampFirstLit, kBoardLampUnlit, kBoardLampUnlit},
                                 {kBoardLampUnlit, kBoardLampSecondLit, kBoardLampUnlit},
                                 {kBoardLampUnlit, kBoardLampUnlit, kBoardLampUnlit}};
    // State 0 lights the first lamp with the confirmed label, 1 the second with the photo label,
    // and 2 leaves all dark and draws no label. Both labels share one place, so the confirmed one
    // covers the photo one.
    const int s = std::clamp(state, 0, 2);
    for (int i = 0; i < 3; ++i) PutPicture(lamps[s][i], 194 + 26 * i, 20);
    if (s == 0) PutPicture(kBoardConfirmedLabel, 214, 48);
    if (s == 1) PutPicture(kBoardPhotoLabel, 214, 48);
}

void RaceResultScreen::DrawBoardRow(int32_t y, uint32_t place) {
    ScopedUpdateHold hold;
    if (place >= kBlankBoardPlace) {
        DrawNumber(kTensX, y, kBlankBoardPlace);
        DrawNumber(kUnitsX, y, kBlankBoardPlace);
        return;
    }
    const uint32_t number = RunnerAt(place) + 1;
    // The tens are 1 for any number from 10 to 19: runner 12 is drawn as 1 and 2. Below 10 the
    // tens place is not touched and keeps what the board shows there.
    if (number >= 10) DrawNumber(kTensX, y, 1);
    DrawNumber(kUnitsX, y, number % 10);
}

void RaceResultScreen::RevealBoard(int mode) {
    if (mode == 0) {
        // The rows appear one after another, so no hold may span this loop. The margins follow
        // together under one.
        for (uint32_t i = 0; i < kBoardRows; ++i) {
            DrawBoardRow(RowY(i), i);
            WaitFrames(kRowWait);
        }
        ScopedUpdateHold hold;
        for (uint32_t i = 1; i < kBoardRows; ++i)
            DrawMargin(kMarginX, kMarginTop + kRowStep * static_cast<int32_t>(i), g_RaceSetup.margins[i]);
        return;
    }
    ScopedUpdateHold hold;
    const uint32_t level = RaceSimulator::CountLevelAtFinish();
    for (uint32_t i = 0; i < kBoardRows; ++i) {
        const int32_t marginY = kMarginTop + kRowStep * static_cast<int32_t>(i);
        // Runners level at the finish are left blank in the showing pass, so their numbers stay
        // hidden until mode 3. The rows behind them blink in turn with mode 2.
        if (mode == 1 && i < level) continue;
        if (mode == 2) {
            DrawBoardRow(RowY(i), kBlankBoardPlace);
            if (i >= 1) DrawMargin(kMarginX, marginY, kBlinkMarginCode);
            continue;
        }
        DrawBoardRow(RowY(i), i);
        if (i >= 1) DrawMargin(kMarginX, marginY, g_RaceSetup.margins[i]);
    }
}

void RaceResultScreen::DrawGoing(int32_t x, int32_t y, uint32_t surface) {
    // The going is read for the course and the current week phase, once for each surface, and not
    // from the race's own g_RaceGoing. The cap of 3 keeps the picture within the four of the
    // series.
    const uint32_t going = std::min<uint32_t>(GetRacecourseGoing(g_RaceCourse, GetWeekPhase(), surface), 3);
    PutPicture(kBoardGoing + static_cast<int32_t>(going), x, y);
}

void ShowRaceResult(RaceConditions& conditions, RunnerSource& source) {
    RaceResultScreen screen;
    // A refused result returns before the base window is shown, so the display is left as it was.
    if (!screen.Init(conditions, source)) return;
    ShowBaseWindow();
    screen.Show();
}
