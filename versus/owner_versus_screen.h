// The screen an owner-versus game is watched on: the standings panels on the left, today's date
// and the last week's at the top, the race area on the right (race cards, the compact race
// display, finishing orders) and the log of the participants' results at the bottom.
//
// Three layers make the picture: the main window's own surface (the race area's tiles and every
// frame of the race display), this widget (its backdrop) and the drawing child on top (all texts
// and pictures). Both widgets leave their zero pixels to the layer below, so clearing a child area
// opens the view onto the race area.
#pragma once

#include <cstdint>

#include "framework/widget.h"

// What a race card, a finishing order and a log line show of one race and runner, filled by the
// race week from its race set-up and results.
struct VersusRaceTitle {
    const char* name = "";
    const char* className = "";
    const char* course = "";
    const char* surface = "";      // the surface's short name
    int32_t distance = 0;
    const char* going = "";
};

struct VersusCardRunner {
    const char* name = "";
    uint32_t frameColour = 0;      // 0-7
    int32_t slot = -1;             // the participant slot, -1 for another owner's horse
    int32_t weight = 0;
    const char* jockey = "";       // at most 6 bytes are shown
    uint32_t margin = 0;           // the margin code 0-19 behind the previous place
};

struct VersusLogLine {
    uint32_t month = 0;            // calendar month and week of the race
    uint32_t week = 0;
    const char* course = "";       // at most 4 bytes are shown
    const char* race = "";
    const char* surface = "";
    int32_t distance = 0;
    const char* horse = "";
    int32_t fieldSize = 0;
    int32_t popularity = 0;        // 0 the favourite
    int32_t place = 0;             // 0 the winner
    const char* jockey = "";
    const char* owner = "";
    int32_t prize = 0;
};

// The margin text of a margin code (an empty text outside 0-19).
const char* VersusMarginText(uint32_t code);
// Where runner `i` of a race card or finishing order of `count` runners stands.
Point VersusCardPlace(int32_t i, int32_t count);
Point VersusResultPlace(int32_t i, int32_t count);

class OwnerVersusScreen : public Widget {
public:
    ~OwnerVersusScreen() override;
    void Show() override;
    void Hide() override;
    void Paint() override;

    void DrawDate();
    void DrawStandingPanel(int32_t position, uint16_t nameColour, uint32_t hiddenOwner, uint32_t hiddenPlate);
    void DrawAllStandings();
    void HighlightStanding(int32_t position);
    void Refresh(int flag);
    void ClearRaceArea();
    void DrawRaceTitle(const VersusRaceTitle& title);
    void ShowRaceCard(const VersusRaceTitle& title, const VersusCardRunner* runners, int32_t count);
    void ShowResultCard(const VersusRaceTitle& title, const VersusCardRunner* order, int32_t count);
    void AfterRace(const VersusRaceTitle& title, const VersusCardRunner* order, int32_t count, bool shown);
    void LogResult(const VersusLogLine& line);

    // The drawing child (null while the screen is not shown).
    Widget* Child() const { return child_; }

private:
    void Release();
    // A cleared race area with the race's title: the child to draw the card on, or null.
    Widget* BeginCard(const VersusRaceTitle& title);

    Widget* child_ = nullptr;
};

// The race area's tiles on the main window's own surface.
void DrawVersusRaceArea();
