// The race information window: a race's conditions, its candidates or its results.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gamekit/labels.h"
#include "gamekit/scroll_bar.h"
#include "info/info_window.h"
#include "info/race_candidates.h"

class ScreenButton;
class LatchingSwitchPanel;
// The candidates and results page buttons beside the list.
using RaceInfoPagePanel = LatchingSwitchPanel;

// The page shown: 0 the candidates, 1 the results. Kept between windows.
extern uint8_t g_RaceInfoPage;

constexpr int32_t kRaceInfoRows = 14;
constexpr uint32_t kRaceInfoProposeCommand = 165;
constexpr uint32_t kRaceInfoCandidatesCommand = 769;
constexpr uint32_t kRaceInfoResultsCommand = 771;

// What the window opens with for a race code, mode and horse.
struct RaceInfoOpening {
    uint8_t page = 0;
    bool pageButtons = false;
    bool proposal = false;
    bool resultsShown = true;
};
RaceInfoOpening DecideRaceInfoOpening(uint16_t code, int32_t mode, uint32_t horse);

// The first row after a page down (the last page shows whole) and the rows a wheel step moves
// for the system's setting (0: none; a page or 14 and more: a page).
uint32_t RaceInfoPageDown(uint32_t scrollPos, uint32_t count);
uint32_t RaceInfoWheelLines(int32_t setting);
// A time in tenths of a second as "m.ss.t".
void FormatRaceTime(int32_t tenths, char* out, size_t size);

class RaceInfoWindow : public InfoWindowBase {
public:
    RaceInfoWindow();
    ~RaceInfoWindow() override;

    void Build(uint16_t code, int32_t mode, uint32_t horse);
    void Hide() override;
    void OnNotify(InputEvent& event) override;
    void OnTick(InputEvent& event) override;
    void Paint() override;
    int OnWheel(InputEvent& event) override;

    // The page: candidates collected and numbered, or the stored result; its rows drawn.
    void ShowPage();
    void DrawHeader();
    // The race-right line of the header: the race it opens and the place it asks for.
    void DrawRaceRightLine();
    // Collects and numbers the race's candidates: their count.
    uint32_t CollectEntrants() { return CollectRaceCandidates(candidates); }
    void DrawRows();
    void DrawRow(int32_t row);
    // Hover on the row under a point of the window (-1 none).
    void HoverRow(int32_t row);
    int32_t RowAt(Point p) const;
    // The racehorses of the page from the clicked row on, through the dialogue.
    void BrowseListedHorses(int32_t row);
    // The page's horse list (candidates or runners) and its count.
    const uint16_t* PageHorses() const;

    uint16_t code = 0xFFFF;
    uint32_t race = 0;
    int32_t mode = 0;
    uint32_t horse = kRacehorseNone;
    uint32_t count = 0;
    uint32_t scrollPos = 0;
    bool resultsShown = true;
    RaceCandidates candidates;
    uint16_t candidateIds[kCandidatePlaces] = {};
    uint16_t jockeyIds[kCandidatePlaces] = {};
    uint16_t resultHorses[19] = {};
    bool cancelled = false;
    RaceInfoPagePanel* pagePanel = nullptr;
    ScreenButton* closeButton = nullptr;
    ScreenButton* proposeButton = nullptr;
    Widget* list = nullptr;
    VScrollBar scrollBar;
    RowHighlighter highlighter;

private:
    void SetPage(uint8_t page);
    void ScrollTo(uint32_t pos);
    void Release();
    void DrawCandidateRow(uint32_t i, int32_t y);
    void DrawResultRow(uint32_t i, int32_t y);
};

// Opens the window of the race of a slot code modally; mode picks the view (0 and 1 from the
// week's races, the entry screen's 2, a horse's candidates 4 or results 5) and horse the racehorse
// it is opened for (10000 none). True when the window closed with its result 0 (a race proposal
// the trainer took).
bool RunRaceInfoWindow(uint16_t code, int32_t mode, uint32_t horse);
