// The trial ladder on the custom race screen: the run's horse and race category with the preset
// list and the substitute stock (mode 4), the runner and running style of each level (mode 5), and
// the loop of levels from the race to its result.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

#include "customrace/custom_race_codes.h"
#include "customrace/custom_race_screen.h"
#include "customrace/trial_rules.h"
#include "customrace/trial_windows.h"
#include "database/storage/calendar.h"
#include "database/storage/display_names.h"
#include "database/storage/game_state.h"
#include "database/entities/racecourse.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/font.h"
#include "framework/numbers.h"
#include "framework/text_format.h"
#include "framework/wait.h"
#include "gamekit/buttons.h"
#include "gamekit/draw_helpers.h"
#include "gamekit/modal.h"
#include "gamekit/scroll_bar.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "race/race_conditions.h"

using namespace custom_race_screen;

namespace {

constexpr Rect kPresetListRect{32, 312, 248, 232};
// Starts at x = 32 + 248, directly at the right edge of the preset list.
constexpr Rect kPresetBarRect{280, 344, 16, 168};
constexpr Rect kStockRect{344, 312, 192, 120};
constexpr Rect kRunnerArea{136, 80, 528, 312};
constexpr Rect kRunnerRows{152, 168, 176, 16};
constexpr Point kStyleMarks{384, 356};
// The clickable strip starts four pixels below the top of the drawn marks.
constexpr int32_t kStyleHitY = 360;
constexpr uint16_t kAreaFill = 0x77BD;
constexpr uint16_t kHighlight = 0x6F7B;
constexpr uint16_t kTitleBand = 0x118A;
// The last of the 13 numbers that TrialData::Explained accepts.
constexpr uint32_t kRunnerChoiceExplanation = 12;
constexpr char kSaveFailed[] = "トライアルのデータを保存できませんでした。";
constexpr char kCustomJockeyName[] = "万能君";

// Categories 0-4 are these distances on turf; 5-7 are the first three again on dirt.
const char* const kCategoryLabels[5] = {"短距離", "マイル", "中距離", "クラシック", "長距離"};

uint32_t Speaker(const TrialRun& run) { return SecretarySpeaker(run.speaker); }

// The runner rows of mode 5: the trial horse, then the stock's presets.
uint32_t RunnerRowCount(const TrialRun& run) { return 1 + std::min(run.stockCount, kStockSlots); }

// The row must be below RunnerRowCount, since row - 1 indexes the stock directly.
const char* RunnerRowName(const TrialRun& run, uint32_t row) {
    return row == 0 ? run.horse.runner.DisplayName() : GetPresetName(run.stock[row - 1]);
}

// Closes the gap and keeps the order: taking slot 0 from 3, 7, 9 leaves 7, 9 and an empty slot.
// The copy may overlap because it moves towards the front.
void TakeFromStock(TrialRun& run, uint32_t slot) {
    if (slot >= run.stockCount) return;
    std::copy(run.stock + slot + 1, run.stock + run.stockCount, run.stock + slot);
    run.stock[--run.stockCount] = kEmptyStockSlot;
}

// Appends at the end. An id that is no preset, or a full stock, is ignored without notice, so
// callers that care about room check it first.
void ReturnToStock(TrialRun& run, uint32_t id) {
    if (id < kPresetCount && run.stockCount < kStockSlots) run.stock[run.stockCount++] = static_cast<uint8_t>(id);
}

}  // namespace

// ---- The ladder --------------------------------------------------------------------------------------------

void CustomRaceScreen::RunTrialLadder() {
    // The ladder clears and refills the shared entrant table for its own races, so the player's
    // field is copied here and put back after the loop.
    const auto kept = std::make_unique<EntrantTable>(g_CustomHorses);
    ResetTrialRun(trialRun);
    LoadTrialData(trialData);
    // A kept run whose horse code no longer decodes cannot be raced: the player starts a new one.
    if (!LoadTrialRun(trialData, trialRun)) trialData.SetInProgress(false);
    trialRun.endFlag = 0;
    while (trialRun.endFlag == 0) {
        ClearEntrantTable(g_CustomHorses);
        // Taken from the player again each time round, replacing the number that LoadTrialRun read
        // from the file.
        trialRun.speaker = GetPlayerSecretary();
        if (!trialData.InProgress()) {
            // The explanation talks over the mode's bare scene: its topics' menu would stand over
            // the mode buttons, and the screen hidden would leave nothing below the talk.
            {
                // Holds screen updates while the children go and the bare scene is drawn, and ends
                // with this block, before the talk starts.
                ScopedUpdateHold hold;
                ReleaseChildren();
                Redraw();
            }
            ExplainTrialOnce(trialData, Speaker(trialRun));
            Hide();
            Draw(kTrialSelect);
            const int32_t result = RunModal(g_MainWindowId);
            Hide();
            // Leaves by way of the end of the loop, so the entrant table is still restored.
            if (result == -1) break;
            // A new run: its horse and category, from the first level with nothing scored.
            trialRun.horse = g_CustomHorses.horses[0];
            // The stock and preset levels are deliberately not among the values reset: the player
            // has just arranged them in mode 4.
            trialRun.level = 0;
            trialRun.score = 0;
            trialRun.substituteUses = 0;
            trialRun.lastPlace = 0;
        }
        // Returning from here does not end the ladder: unless endFlag is set, the loop goes round
        // and, with no run in progress, offers the selection again.
        RunTrialLevels();
    }
    g_CustomHorses = *kept;
}

void CustomRaceScreen::RunTrialLevels() {
    for (;;) {
        // The previous pass left a full race field in the table, so each level starts again from
        // the trial horse alone.
        ClearEntrantTable(g_CustomHorses);
        g_CustomHorses.horses[0] = trialRun.horse;
        g_CustomHorses.count = 1;
        BuildTrialRace(trialRun);
        // Needs the level to be set already, as the level decides whether the running style is
        // locked.
        StartRunnerChoice();
        // A kept run goes on with the menu still shown.
        Hide();
        Draw(kTrialRunner);
        if (!trialData.Explained(kRunnerChoiceExplanation)) {
            GetDialogue().Say(Speaker(trialRun), kMessageRunnerChoice);
            // Marked and saved at once, so the explanation does not return even if the run is
            // abandoned; a failed save is reported but does not stop the run.
            trialData.SetExplained(kRunnerChoiceExplanation, true);
            if (!SaveTrialData(trialData)) GetDialogue().SayText(Speaker(trialRun), kSaveFailed);
        }
        // Mode 5 is left only by going on (or by the program closing).
        while (RunModal(g_MainWindowId) != kNext && g_App.quitting == 0) {
        }
        Hide();
        if (g_App.quitting != 0) {
            // Ends the outer loop in RunTrialLadder as well, which would otherwise open another
            // window while the program closes.
            trialRun.endFlag = 1;
            return;
        }
        const bool bySubstitute = trialRun.runnerChoice == 2;
        // The order matters: the preset horses go into the table first, then the field is set up
        // from it, and only then can the race run.
        BuildPresetHorseTable(trialRun, g_CustomHorses);
        SetUpTrialField(trialRun, g_CustomHorses);
        PlayRace(false);

        TrialOutcome outcome;
        // Finishing places are looked up by post; the minimum keeps the index inside the array.
        outcome.place = g_FinishPlace[std::min<uint32_t>(trialRun.post, kMaxRunners - 1)];
        outcome.rivalPlace = g_FinishPlace[std::min<uint32_t>(trialRun.rivalPost, kMaxRunners - 1)];
        outcome.bySubstitute = bySubstitute;
        // Area 0 counts as home, and every other area as overseas.
        outcome.overseas = CountryToArea(GetRacecourseCountry(g_RaceCourse)) != 0;
        Draw(kTrialResult);
        const bool goesOn = RunTrialResultWindow(trialData, trialRun, outcome);
        Hide();
        // The result window works on the level just raced; the step to the next comes only after
        // it has returned true and the last level has been ruled out.
        const uint32_t cleared = trialRun.level;
        if (!goesOn || cleared >= kTrialLastLevel) return;
        trialRun.level = cleared + 1;
    }
}

// ---- Mode 4: the horse, the category and the stock -------------------------------------------------------

void CustomRaceScreen::BuildTrialSelect() {
    // Has to come first: the number of candidates sets the scroll bar's range below.
    FindCandidates();
    listPanel_ = new CustomRaceRows(screenId, 4081, 0xA080, kCandidateRect.x, kCandidateRect.y, kCandidateRect.w,
                                    kRowPitch * kTrialVisibleRows, 241);
    AddChild(listPanel_);
    stockPanel_ = new CustomRaceRows(screenId, 4084, 0xA080, kStockRect.x, kStockRect.y, kStockRect.w, kStockRect.h, 241);
    AddChild(stockPanel_);
    presetList = new CustomRaceListWindow(screenId, 4085, 0xA080, kPresetListRect.x, kPresetListRect.y,
                                          kPresetListRect.w, kPresetListRect.h, 241);
    AddChild(presetList);
    struct Look {
        uint16_t code;
        Rect rect;
        int32_t normal;
    };
    const Look looks[] = {
        {9, {33, 44, 172, 24}, 1287},         {10, {211, 44, 42, 24}, 1289},        {11, {259, 44, 74, 24}, 1291},
        {12, {339, 44, 44, 24}, 1293},        {kAddMarked, {432, 72, 88, 48}, 1201},
        {kExport, {24, 560, 128, 32}, 1215},  {kShowCode, {152, 560, 128, 32}, 1217},
        {kImport, {280, 560, 128, 32}, 1225}, {kEnterCodes, {408, 560, 128, 32}, 1227},
        {kBack, {656, 560, 128, 32}, 1249},   {kNext, {536, 560, 120, 32}, 1229},
    };
    // The pressed picture of each button directly follows its normal one, as 1288 follows 1287.
    for (const Look& l : looks) AddPicture(l.code, l.rect, l.normal, l.normal + 1);
    AddText(kSurfaceFirst, Rect{552, 120, 56, 24}, "芝");
    AddText(kSurfaceFirst + 1, Rect{612, 120, 72, 24}, "ダート");
    const Rect categoryRects[5] = {{552, 152, 76, 24}, {632, 152, 76, 24}, {712, 152, 76, 24}, {552, 180, 96, 24},
                                   {652, 180, 76, 24}};
    // The five buttons have consecutive codes, so code - kCategoryFirst is the distance number in
    // the refresh and command code.
    for (uint16_t c = 0; c < 5; ++c) AddText(static_cast<uint16_t>(kCategoryFirst + c), categoryRects[c], kCategoryLabels[c]);
    AddText(kShowTrialData, Rect{552, 224, 152, 28}, "トライアル記録");
    AddText(kSortPresetsByName, Rect{32, 284, 72, 24}, "名前順");
    AddText(kSortPresetsByLevel, Rect{108, 284, 88, 24}, "レベル順");
    AddText(kAddPresets, Rect{344, 440, 104, 28}, "連れて行く");
    AddText(kRemoveStock, Rect{452, 440, 84, 28}, "外す");
    scrollBar_ = new VScrollBar();
    AddChild(scrollBar_);
    scrollBar_->Place(Rect{400, 40, 16, 24 + kRowPitch * kTrialVisibleRows});
    // At least 1, so the bar does not get an empty range when there are no candidates.
    scrollBar_->SetRange(0, std::max<uint32_t>(candidateCount, 1), kTrialVisibleRows, static_cast<uint32_t>(firstRow));
    scrollBar_->SetStyles(3, 3, 3);
    presetBar_ = new VScrollBar();
    AddChild(presetBar_);
    presetBar_->Place(kPresetBarRect);
    presetBar_->SetStyles(3, 3, 3);
    // Connected before Fill, so the list already has its bar when it receives its rows.
    presetList->bar = presetBar_;
    presetList->Fill(trialRun.presetLevels);
    // Marks belong to slot numbers, not to presets, so those left from an earlier visit would
    // point at other substitutes.
    std::fill(std::begin(stockMarks), std::end(stockMarks), uint8_t{0});
    RefreshSelectButtons();
    RefreshTrialButtons();
}

// Derives the state of the text buttons from the run, the lists and their marks; call it after
// changing any of these. Category 6, for example, is dirt with distance 1, so the dirt button and
// the second distance show pressed.
void CustomRaceScreen::RefreshTrialButtons() {
    const bool dirt = trialRun.category >= 5;
    const uint32_t distance = dirt ? trialRun.category - 5 : trialRun.category;
    bool stockMarked = false;
    for (uint32_t s = 0; s < trialRun.stockCount; ++s) stockMarked = stockMarked || stockMarks[s] != 0;
    for (uint32_t i = 0; i < buttonCount_; ++i) {
        auto* b = dynamic_cast<TextButton*>(buttons_[i]);
        // Picture buttons share the array but fail the cast and are left alone.
        if (b == nullptr) continue;
        const uint16_t code = b->id;
        int on = 1, pressed = 0;
        if (code == kSurfaceFirst || code == kSurfaceFirst + 1) {
            pressed = (code == kSurfaceFirst + 1) == dirt;
        } else if (code >= kCategoryFirst && code < kCategoryFirst + 5) {
            // Dirt has only three distances, so the last two buttons are disabled there.
            on = !dirt || code < kCategoryFirst + 3;
            pressed = static_cast<uint32_t>(code - kCategoryFirst) == distance;
        } else if (code == kAddPresets) {
            on = presetList != nullptr && presetList->AnyMarked();
        } else if (code == kRemoveStock) {
            on = stockMarked;
        } else if (code == kSortPresetsByName || code == kSortPresetsByLevel) {
            // Relies on the two sort codes being consecutive, in the same order as the list's
            // order numbers.
            pressed = presetList != nullptr && presetList->Order() == static_cast<uint32_t>(code - kSortPresetsByName);
        }
        b->SetEnabled(on);
        b->ShowPressed(pressed);
        b->Redraw();
    }
}

// Row s sits at kRowPitch * s, the same spacing OnTrialSelectCommand uses to turn a click into a
// slot.
void CustomRaceScreen::DrawStockRows() {
    if (stockPanel_ == nullptr) return;
    ScopedUpdateHold hold;
    Panel& p = *stockPanel_;
    p.Clear();
    p.DrawBox(0, 0, kStockRect.w, kStockRect.h, 0, 0, kAreaFill);
    p.SetTextColor(4, kInk, 0);
    for (uint32_t s = 0; s < trialRun.stockCount && s < kStockSlots; ++s) {
        const int32_t y = kRowPitch * static_cast<int32_t>(s);
        if (stockMarks[s]) p.DrawBox(0, y, kStockRect.w, 20, 0, 0, kMarkFill);
        p.PrintAt(8, y + 2, "%-20s", GetPresetName(trialRun.stock[s]));
    }
}

void CustomRaceScreen::AddTrialHorse() {
    // Looks for the first marked candidate; further marks are ignored and then cleared. With no
    // mark the table keeps the horse it has.
    uint32_t r = 0;
    while (r < candidateCount && marks[r] == 0) ++r;
    if (r >= candidateCount) return;
    // The ladder runs one horse: a new choice replaces the one before.
    ClearEntrantTable(g_CustomHorses);
    AddEntrantFromGame(g_CustomHorses, candidates[r]);
    std::fill(marks, marks + candidateCount, uint8_t{0});
    DrawCandidateRows();
}

void CustomRaceScreen::AddMarkedPresets() {
    if (presetList == nullptr) return;
    // Marked rows are collected before anything changes, because lowering levels and rebuilding
    // the list could move the rows the marks refer to.
    uint32_t taken[kPresetCount];
    uint32_t takenCount = 0, leftOver = 0;
    for (uint32_t r = 0; r < presetList->Count(); ++r) {
        if (!presetList->Marked(r)) continue;
        // Counts the presets already picked in this pass as well: with 3 in the stock and 4
        // marked, 2 are taken and 2 left over.
        if (trialRun.stockCount + takenCount < kStockSlots) taken[takenCount++] = presetList->PresetAt(r);
        else ++leftOver;
    }
    for (uint32_t i = 0; i < takenCount; ++i) {
        const uint32_t id = taken[i];
        ReturnToStock(trialRun, id);
        // Taking a preset along costs it a level. The list holds the working value, which is
        // copied to the run so that the two stay equal.
        presetList->LowerLevel(id);
        trialRun.presetLevels[id] = presetList->Level(id);
    }
    presetList->ClearMarks();
    presetList->Rebuild();
    if (leftOver > 0) GetDialogue().Say(Speaker(trialRun), kMessageLeftOver, leftOver);
}

void CustomRaceScreen::RemoveMarkedStock() {
    // Goes from the last slot to the first: taking one out moves the later ones down, and the
    // slots still to be visited keep matching their marks.
    for (uint32_t s = trialRun.stockCount; s-- > 0;) {
        if (stockMarks[s] == 0) continue;
        const uint32_t id = trialRun.stock[s];
        TakeFromStock(trialRun, s);
        if (presetList != nullptr) {
            // Gives back the level that AddMarkedPresets took.
            presetList->RaiseLevel(id);
            trialRun.presetLevels[id] = presetList->Level(id);
        }
    }
    std::fill(std::begin(stockMarks), std::end(stockMarks), uint8_t{0});
    if (presetList != nullptr) presetList->Rebuild();
}

void CustomRaceScreen::OnTrialSelectCommand(uint32_t code, Point at) {
    if (std::find(std::begin(kScrollCodes), std::end(kScrollCodes), code) != std::end(kScrollCodes)) {
        // Both lists follow their own bar; the one not moved stays where it is.
        if (presetList != nullptr && presetBar_ != nullptr) {
            presetList->ScrollTo(static_cast<int32_t>(presetBar_->position));
            presetList->DrawRows();
        }
        // Passed on so that the shared handler can move the candidate list too.
        OnSelectNotify(code, at);
        return;
    }
    // Clicks on the two lists are recognised by position, before the code is looked at; the
    // subtraction below turns the point into list coordinates.
    if (presetList != nullptr && PointInRect(at, kPresetListRect)) {
        const int32_t row = presetList->RowAt(Point{at.x - kPresetListRect.x, at.y - kPresetListRect.y});
        if (row < 0) return;
        // Waits for the button to come up, so that holding it does not toggle the row repeatedly.
        WaitForRelease(g_MainWindowId);
        presetList->ToggleRow(static_cast<uint32_t>(row));
        presetList->DrawRows();
        RefreshTrialButtons();
        return;
    }
    if (PointInRect(at, kStockRect)) {
        const uint32_t s = static_cast<uint32_t>((at.y - kStockRect.y) / kRowPitch);
        // A click on the empty part below the last substitute does nothing.
        if (s >= trialRun.stockCount) return;
        WaitForRelease(g_MainWindowId);
        stockMarks[s] ^= 1;
        DrawStockRows();
        RefreshTrialButtons();
        return;
    }
    const uint32_t c = trialRun.category;
    switch (code) {
        // Keeps the distance when the surface changes: dirt 6 becomes turf 1.
        case kSurfaceFirst: trialRun.category = c >= 5 ? c - 5 : c; break;
        // The two longest turf distances have no dirt counterpart and fall back to category 5, the
        // shortest; turf 1 becomes dirt 6.
        case kSurfaceFirst + 1: trialRun.category = c >= 5 ? c : (c >= 3 ? 5 : c + 5); break;
        case kShowTrialData: RunTrialDataWindow(trialData); break;
        case kSortPresetsByName:
        case kSortPresetsByLevel: presetList->SortBy(code - kSortPresetsByName); break;
        case kAddPresets: AddMarkedPresets(); break;
        case kRemoveStock: RemoveMarkedStock(); break;
        default:
            if (code >= kCategoryFirst && code < kCategoryFirst + 5) {
                trialRun.category = (code - kCategoryFirst) + (c >= 5 ? 5 : 0);
                if (trialRun.category > 7) return;
                break;
            }
            // Codes this mode does not handle go to the shared selection handler, which makes the
            // usual refresh below unnecessary.
            OnSelectNotify(code, at);
            return;
    }
    ScopedUpdateHold hold;
    RefreshTrialButtons();
    Redraw();
}

// ---- Mode 5: the runner and its running style ---------------------------------------------------------------

void CustomRaceScreen::StartRunnerChoice() {
    // Every level opens with the trial horse chosen, so going on at once runs it in its own style
    // unless the level locks another.
    trialRun.runnerChoice = 1;
    runnerRow = 0;
    trialRun.runningStyle = std::min<uint32_t>(trialRun.horse.runner.GetRunningStyle(), 3);
    const uint32_t level = trialRun.level;
    // Level 14 is always locked. From level 20 to kTrialLastAwardLevel the lock comes when the
    // draw is 0-19 out of 100; on other levels no number is drawn.
    styleLocked = level == 14 || (level >= 20 && level <= kTrialLastAwardLevel && RandomBelow(100) < 20);
    if (styleLocked) {
        // A locked level makes the horse run against its habit: leaders wait, waiters lead.
        const uint32_t flip = RandomBelow(2);
        // Styles 0 and 1 become 2 or 3, and 2 and 3 become 0 or 1; with style 1 and a flip of 0
        // the horse runs in style 2.
        trialRun.runningStyle = trialRun.runningStyle >= 2 ? flip : 2 + flip;
    }
}

void CustomRaceScreen::BuildTrialRunner() {
    AddText(kConfirmRunner, Rect{kRunnerArea.x + 208, kRunnerArea.y + 104, 88, 48}, "決定");
    AddText(kWithdrawRunner, Rect{kRunnerArea.x + 223, kRunnerArea.y + 160, 88, 48}, "取消");
    AddPicture(kNext, Rect{656, 560, 128, 32}, 1229, 1230);
}

void CustomRaceScreen::PaintTrialRunner() {
    const Rect& a = kRunnerArea;
    DrawBox(a.x, a.y, a.w, a.h, 0, 0, kAreaFill);
    DrawBox(a.x + 12, 96, a.w - 24, 28, 0, 0, kTitleBand);
    char text[96];
    // Levels count from 0 inside the run and from 1 on the screen.
    FormatString(text, "トライアルレース　レベル%y", trialRun.level + 1);
    DrawEdgedShadowText(*this, 296, 104, text, 0x7FFF, 0);
    SetTextColor(4, kInk, 0);
    char course[48];
    FormatString(course, "%s競馬場", GetTrackName(g_RaceCourse));
    FormatString(text, "%-30s %s %4dｍ %s・%s", course, GetSurfaceName(g_RaceSurface), g_RaceDistance,
                 GetWeatherName(g_RaceWeather), GetGoingName(g_RaceGoing));
    DrawTextAt(184, 128, text);
    for (uint32_t row = 0; row < RunnerRowCount(trialRun); ++row) {
        const int32_t y = kRunnerRows.y + kRowPitch * static_cast<int32_t>(row);
        // The highlight shows the row under consideration; the runner actually chosen is the name
        // in the box below, and the two differ until ConfirmRunner.
        if (row == runnerRow) DrawBox(kRunnerRows.x, y, kRunnerRows.w, kRunnerRows.h, 0, 0, kHighlight);
        SetTextColor(4, row == 0 ? kRed : kInk, 0);
        DrawTextAt(kRunnerRows.x + 4, y, RunnerRowName(trialRun, row));
    }
    SetTextColor(4, kInk, 0);
    // After a withdrawal runnerChoice is 0 and the name is left blank.
    const char* chosen = trialRun.runnerChoice == 1   ? trialRun.horse.runner.DisplayName()
                         : trialRun.runnerChoice == 2 ? GetPresetName(trialRun.substitute)
                                                      : "";
    DrawBox(488, 232, 144, 24, 0, 0, 0x7FFF);
    // Eight pixels a byte in the list font.
    const int32_t width = static_cast<int32_t>(std::strlen(chosen)) * 8;
    // Centres the name in the 144-pixel box: 10 bytes are 80 pixels wide and start 32 pixels in. A
    // name wider than the box starts at its left edge.
    DrawTextAt(488 + std::max(0, (144 - width) / 2), 236, chosen);
    DrawTextAt(224, 356, chosen);
    for (uint32_t s = 0; s < 4; ++s) {
        // The chosen style shows its own picture, 1171 to 1174; the other positions share picture
        // 1175.
        const int32_t picture = s == trialRun.runningStyle ? 1171 + static_cast<int32_t>(s) : 1175;
        DrawPicture(g_PackPictureCache, picture, kStyleMarks.x + 16 * static_cast<int32_t>(s), kStyleMarks.y, 4, *this, 1);
    }
    // A locked style: the marks are covered and cannot be clicked.
    if (styleLocked) DrawPicture(g_PackPictureCache, 356, kStyleMarks.x - 8, kStyleMarks.y - 4, 4, *this, 1);
    DrawTextAt(456, 356, kCustomJockeyName);
    DrawPicture(g_PackPictureCache, 1167, 544, 356, 4, *this, 1);
}

void CustomRaceScreen::ConfirmRunner() {
    if (runnerRow >= RunnerRowCount(trialRun)) return;
    // Replacing a runner needs the player's consent; after WithdrawRunner there is none to replace
    // and no question is asked.
    if (trialRun.runnerChoice != 0 && !GetDialogue().Ask(Speaker(trialRun), kMessageChangeRunner)) return;
    // Read before the stock changes, since taking the preset out moves another into its slot.
    const uint32_t picked = runnerRow == 0 ? kNoPreset : trialRun.stock[runnerRow - 1];
    // Taking the new substitute out first leaves a free slot for the one that comes back. With 3,
    // 7 in the stock and 9 running, picking 3 leaves 7, 9.
    if (runnerRow > 0) TakeFromStock(trialRun, runnerRow - 1);
    if (trialRun.runnerChoice == 2) ReturnToStock(trialRun, trialRun.substitute);
    trialRun.runnerChoice = picked == kNoPreset ? 1 : 2;
    if (picked != kNoPreset) trialRun.substitute = picked;
    // The stock rows may have moved, so the highlight returns to the trial horse, whose row is
    // fixed.
    runnerRow = 0;
}

void CustomRaceScreen::WithdrawRunner() {
    // Only a substitute goes back to the stock. Setting the choice to 0 afterwards keeps a second
    // withdrawal from returning the same preset twice.
    if (trialRun.runnerChoice == 2) ReturnToStock(trialRun, trialRun.substitute);
    trialRun.runnerChoice = 0;
}

void CustomRaceScreen::OnTrialRunnerCommand(uint32_t code, Point at) {
    // Spans the full row pitch, gaps included, so the test below uses the remainder to reject
    // clicks that land between two rows.
    const Rect rows{kRunnerRows.x, kRunnerRows.y, kRunnerRows.w, kRowPitch * static_cast<int32_t>(RunnerRowCount(trialRun))};
    const Rect marks{kStyleMarks.x, kStyleHitY, 64, 16};
    if (PointInRect(at, rows) && (at.y - rows.y) % kRowPitch < kRunnerRows.h) {
        WaitForRelease(g_MainWindowId);
        // Moves the highlight only; the runner changes when the choice is confirmed.
        runnerRow = static_cast<uint32_t>((at.y - rows.y) / kRowPitch);
    } else if (PointInRect(at, marks)) {
        WaitForRelease(g_MainWindowId);
        if (styleLocked) return;
        // The strip is four cells of 16 pixels: a click 35 pixels in gives 35 / 16 = style 2.
        trialRun.runningStyle = static_cast<uint32_t>((at.x - marks.x) / 16);
    } else if (code == kConfirmRunner) {
        ConfirmRunner();
    } else if (code == kWithdrawRunner) {
        WithdrawRunner();
    } else {
        // Nothing has changed for other codes, so the redraw is skipped.
        return;
    }
    Redraw();
}
