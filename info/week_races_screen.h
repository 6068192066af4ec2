// The week's races screen: the race programme as plates, one home meeting (four weeks of two days),
// one overseas circuit's four-week period, or the year's regional races; a plate opens the race's
// information, or in pick mode chooses the race.
#pragma once

#include <cstdint>

#include "database/storage/racehorse_ids.h"
#include "framework/memory.h"
#include "gamekit/animated_button_panel.h"
#include "info/race_plates.h"

class PictureButton;
class ScreenButton;

// ---- Meetings and pages --------------------------------------------------------------------------------

constexpr uint32_t kMeetingCount = 36;
constexpr uint32_t kOverseasPages = 26;

// Meeting index (0-35) of a racecourse's meeting of the year and back; the region (meeting type
// 0-2) a meeting belongs to.
uint32_t MeetingIndexOf(uint32_t racecourse, uint32_t ordinal);
void MeetingCourseAndOrdinal(uint32_t meeting, uint32_t* racecourse, uint32_t* ordinal);
uint32_t GetMeetingRegion(uint32_t meeting);
// The neighbouring meeting in calendar order within its region (wrapping) and the meeting in the
// same column of the next or previous region.
uint32_t StepMeeting(uint32_t meeting, bool next);
uint32_t SwitchMeetingRegion(uint32_t meeting, bool next);
// The overseas page beside a page: another period of the circuit, or the same period of the other.
uint32_t StepOverseasPeriod(uint32_t page, bool next);
uint32_t SwitchOverseasCircuit(uint32_t page);

// The cells of a meeting: rows by age condition (2-year-olds, 3-year-olds, 3 and up, 4 and up),
// columns by class (新馬 ... 1600万下, open and graded), each the most races one day gave it.
struct WeekLayout {
    int32_t mergedRow = 0;   // the 3-and-up open races stand in the 4-and-up row
    uint8_t cells[4][6] = {};
    uint8_t totalRows = 0;
    uint8_t openRows = 0;
};
extern WeekLayout g_WeekLayout;

// The vertical room of a meeting's rows: the pixels needed, and when they fit in 472 the spare per
// row and the extra per open row (0 without open rows).
struct MeetingSpace {
    int32_t needed = 0;
    int32_t spare = 0;
    int32_t extra = 0;
    bool fits = false;
};
MeetingSpace MeasureMeetingSpace(uint32_t totalRows, uint32_t openRows);

// ---- The screen -----------------------------------------------------------------------------------------

constexpr uint32_t kPlateCount = 88;

struct WeekPlate {
    Rect rect;
    uint16_t code = 0xFFFF;
};

class WeekRacesScreen : public AnimatedButtonPanel {
public:
    WeekRacesScreen() = default;
    ~WeekRacesScreen() override;

    void Build(uint32_t horse, uint32_t racecourse, uint32_t ordinal, uint32_t mode);
    void Hide() override;
    void OnNotify(InputEvent& event) override;
    void OnTick(InputEvent& event) override;
    void Paint() override;
    int OnLeftButton(InputEvent& event) override;
    int OnRightButton(InputEvent& event) override { return CloseOnRightButton(event); }

    void RepaintView();
    void CountMeetingRaces(uint32_t region, uint32_t period, uint32_t week);
    // The first plate with a set code under a point, or -1.
    int32_t FindPlateAt(Point p) const;
    void AddWeekMarker(int32_t x, int32_t y);
    void BlinkWeekMarkers(uint32_t now);
    void HoverPlate(int32_t plate);

    uint32_t mode = 0;
    uint32_t horse = kRacehorseNone;
    uint32_t view = 0;
    uint32_t meeting = 0, startMeeting = 0;
    uint32_t overseasPage = 0, startOverseasPage = 0;
    uint32_t circuit = 3, period = 0;
    uint16_t regionalCodes[47] = {};
    WeekPlate plates[kPlateCount];
    int32_t hoveredPlate = -1;
    HeapBlock hoverSave;
    bool hoverSaved = false;
    Point markers[2] = {};
    int32_t markerCount = 0;
    bool markersShown = false;
    uint32_t lastToggle = 0;
    uint8_t* pageSave = nullptr;
    uint8_t* tabSave = nullptr;
    uint8_t* markerSave = nullptr;
    Point pageMarker{-1, -1}, tabMarker{-1, -1};
    PictureButton* arrows[5] = {};
    bool arrowsShown = false;
    Widget* closeButton = nullptr;
    RaceEntrantsPopup* popup = nullptr;

private:
    void PaintMeetingView();
    void PaintOverseasView();
    void PaintRegionalView();
    // One race plate of each view, in the view's style.
    void DrawMeetingPlate(const Rect& r, uint32_t race, bool dimmed);
    void DrawOverseasPlate(const Rect& r, uint32_t race, bool dimmed);
    void DrawRegionalPlate(const Rect& r, uint32_t race, bool dimmed);
    void ShowArrows(bool shown);
    void PlaceMarker(Point& at, uint8_t* save, Point to);
    void RecordPlate(const Rect& r, uint16_t code);
    bool Dimmed(uint16_t code) const;
    void DrawWeekLabel(uint32_t weekOfYear, int32_t x, int32_t y);
    void Release();
    PictureButton* pickClose_ = nullptr;
    bool hiding_ = false;
};

// Runs the screen for a horse (kRacehorseNone: nobody) in a mode (0 browse, 1 pick): the chosen race's slot
// code, or 0xFFFF when it was closed.
uint16_t RunWeekRacesScreen(uint32_t horse, uint32_t mode);
