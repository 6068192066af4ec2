// The week's races screen.
#include "info/week_races_screen.h"

#include <algorithm>
#include <memory>

#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/entities/owner.h"
#include "database/entities/race_calendar.h"
#include "database/rules/race_eligibility.h"
#include "database/entities/race_master.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/storage/static_objects.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/raster.h"
#include "framework/wait.h"
#include "gamekit/buttons.h"
#include "gamekit/dialog_window.h"
#include "gamekit/gamekit_vocabulary.h"
#include "gamekit/modal.h"
#include "gamekit/screen_buttons.h"
#include "info/dialogue.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"

// Shows the calendar's races on a full-screen window in three views (a meeting over four weeks, an
// overseas period, a list of regional races) and hands back the race code the player takes.
// RunWeekRacesScreen builds the window, runs it modally and hides it. A change of page or tab ends
// in RepaintView, which forgets the old plates, paints the view and lets it record its plates
// anew; ticks and clicks then find races through those rectangles. g_WeekLayout is shared by the
// counting and the painting of the meeting view and must be filled for the weeks shown before
// plates are placed.
WeekLayout g_WeekLayout;

namespace {

constexpr uint16_t kWeekScreenId = 3840;
constexpr uint16_t kWeekBackground = 2114;
constexpr uint16_t kWeekFrameInk = 0x6800;
constexpr uint32_t kWeekPickClose = 256, kWeekUp = 257, kWeekDown = 258, kWeekLeft = 259, kWeekRight = 260, kWeekCentre = 261;
constexpr int32_t kWeekPageMarkerPicture = 741, kWeekThisWeekMarkerPicture = 754;
constexpr int32_t kWeekPageMarkerW = 44, kWeekPageMarkerH = 32, kWeekThisWeekMarkerW = 88, kWeekThisWeekMarkerH = 17;
constexpr uint32_t kWeekBlinkMs = 600;
// Marks an empty place in the two meeting tables below; it lies outside the meeting indices 0 to
// 35.
constexpr uint8_t kWeekNone = 255;
// Both are heights on the screen: plates start at y 80 and have to end by y 472, where the picture
// behind the page buttons begins. That leaves 392 pixels for the rows of the meeting view.
constexpr int32_t kWeekPlateTop = 80, kWeekPlateRoom = 472;
// Eight to a line, 46 races make six lines; the last starts at y 413 and its plates end at 465,
// still above the button strip at 472.
constexpr uint32_t kWeekRegionalRoom = 46;
constexpr uint32_t kWeekRegionalFlags = 1u << 25;   // meeting type 5 alone

// One row for each region, in the order the left and right arrows walk. StepMeeting searches just
// the row GetMeetingRegion names, so a meeting moved here must be moved there too.
constexpr uint8_t MeetingOrderTable[3][13] = {
    {5, 0, 6, 7, 1, 2, 26, 30, 31, 8, 3, 4, 9},
    {10, 11, 15, 16, 12, 24, 17, 21, 22, 18, 13, 14, 19},
    {20, 23, 29, 32, 33, 34, 35, 27, 28, 25, kWeekNone, kWeekNone, kWeekNone},
};
// Meetings in the same column are neighbours for the up and down arrows. Meetings 23 and 32 fill
// two columns each, and the search takes the first: up from 7 leads to 23, but down from 23 leads
// to 6, not back to 7.
constexpr uint8_t MeetingRegionAlignTable[3][13] = {
    {5, 0, 6, 7, 1, 2, 26, 30, 31, 8, 3, 4, 9},
    {10, 11, 15, 16, 12, 24, 17, 21, 22, 18, 13, 14, 19},
    {kWeekNone, 20, 23, 23, 29, 32, 32, 33, 34, 35, 27, 28, 25},
};
// Indexed by meeting, as offsets from (24, 500): meeting 26 at {264, 0} has its button at (288,
// 500). The buttons are part of the strip's picture, so these places serve for hit tests and for
// the page marker.
constexpr Point g_MeetingButtonPos[36] = {
    {44, 0},  {176, 0}, {220, 0}, {440, 0}, {484, 0}, {0, 0},    {88, 0},   {132, 0},  {396, 0},
    {528, 0}, {0, 20},  {44, 20}, {176, 20}, {440, 20}, {484, 20}, {88, 20}, {132, 20}, {264, 20},
    {396, 20}, {528, 20}, {44, 40}, {308, 20}, {352, 20}, {96, 40}, {220, 20}, {520, 40}, {264, 0},
    {432, 40}, {476, 40}, {176, 40}, {308, 0}, {352, 0}, {256, 40}, {300, 40}, {344, 40}, {388, 40},
};
// Block tops of the overseas view by circuit: age row (2yo, 3yo, 3yo and up) x GIII, GII, GI, then
// the bottom.
constexpr int32_t kWeekOverseasTops[2][10] = {
    {64, 104, 124, 160, 180, 220, 256, 296, 336, 444},
    {64, 84, 104, 140, 180, 200, 272, 312, 352, 388},
};
constexpr int32_t kWeekClassLabels[6] = {4602, 4600, 4594, 5857, 4596, 4601};
// The first index is the mode (0 browse, 1 pick), the second the age row of the layout.
constexpr int32_t kWeekAgeLabels[2][4] = {{5853, 5854, 5855, 5856}, {5847, 5848, 5849, 5850}};
constexpr int32_t kWeekMergedAgeLabel[2] = {5862, 5852};
struct WeekArrowLook {
    uint32_t id;
    Rect rect;
    int32_t browse[2];
    int32_t pick[2];
};
// The cross stands clear above the close button, which takes the screen's corner from y 528.
constexpr WeekArrowLook kWeekArrows[5] = {
    {kWeekUp, {700, 480, 24, 16}, {744, 749}, {768, 773}},
    {kWeekDown, {700, 512, 24, 16}, {745, 750}, {769, 774}},
    {kWeekLeft, {676, 496, 24, 16}, {746, 751}, {770, 775}},
    {kWeekRight, {724, 496, 24, 16}, {747, 752}, {771, 776}},
    {kWeekCentre, {700, 496, 24, 16}, {748, 753}, {772, 777}},
};

Rect WeekMeetingButtonRect(uint32_t meeting) {
    const Point p = g_MeetingButtonPos[std::min<uint32_t>(meeting, 35)];
    return Rect{24 + p.x, 500 + p.y, 44, 20};
}
// The 26 overseas pages lie in two lines of 13, one for each circuit: page 15 is the third button
// of the second line, at (112, 520).
Rect WeekPageButtonRect(uint32_t page) {
    return Rect{24 + 44 * static_cast<int32_t>(page % 13), 500 + 20 * static_cast<int32_t>(page / 13), 44, 20};
}
Rect WeekTabRect(uint32_t v) { return Rect{604, 488 + 24 * static_cast<int32_t>(v), 56, 24}; }

// The title pictures lie in runs by racecourse whose order differs from the meeting indices, so
// each run has its own base: meeting 12 gives 4883 + 2 = 4885.
int32_t GetMeetingTitlePicture(uint32_t m) {
    if (m <= 4) return 4898 + static_cast<int32_t>(m);
    if (m <= 9) return 4891 + static_cast<int32_t>(m - 5);
    if (m <= 14) return 4883 + static_cast<int32_t>(m - 10);
    if (m <= 22) return 4875 + static_cast<int32_t>(m - 15);
    if (m <= 25) return 4854 + static_cast<int32_t>(m - 23);
    if (m <= 28) return 4870 + static_cast<int32_t>(m - 26);
    if (m <= 31) return 4888 + static_cast<int32_t>(m - 29);
    if (m <= 33) return 4873 + static_cast<int32_t>(m - 32);
    return 4896 + static_cast<int32_t>(std::min<uint32_t>(m, 35) - 34);
}

// The pick mode's week labels lie in runs between the meeting titles' pictures, with gaps.
int32_t GetWeekLabelPicture(uint32_t w, bool pick) {
    const int32_t week = static_cast<int32_t>(std::min<uint32_t>(w, 51));
    if (!pick) return 4603 + week;
    // Each later run skips the pictures between it and the one before: weeks 12 and 13 give 4915
    // and 4917, weeks 16 and 17 give 4920 and 4923, weeks 21 and 22 give 4927 and 4929.
    if (week <= 12) return 4903 + week;
    if (week <= 16) return 4904 + week;
    if (week <= 21) return 4906 + week;
    return 4907 + week;
}

// Maps a race's age condition to its row on the plate. In period 9 (and period 10 for region 1)
// row 1 is shown with row 2. Once CountMeetingRaces has merged the rows, row 2 is sent to row 3
// instead, so the answer depends on the layout's current state.
uint32_t AdjustAgeRow(uint32_t row, uint32_t region, uint32_t period) {
    if (!g_WeekLayout.mergedRow) {
        if (row == 1 && ((region == 0 && period == 9) || (region == 1 && (period == 9 || period == 10)))) return 2;
    } else if (row == 2) {
        return 3;
    }
    return row;
}

int32_t GetOverseasTitlePicture(uint32_t period, uint32_t circuit) {
    // Callers may pass the overseas page itself, as the remainder takes off the second circuit's
    // 13: page 15 with circuit 4 gives 4841 + 2 + 16 = 4859.
    return 4841 + static_cast<int32_t>(period % 13) + (circuit == 4 ? 16 : 0);
}

bool IsSpecialOverseasRace(uint32_t race) { return IsRaceIdGroupA(race) || IsRaceId1380(race); }

// Advances both arguments in place. After week 3 of period 12 comes week 0 of period 0, so a
// meeting's four weeks may run across the end of the year.
void WeekNextWeek(uint32_t& p, uint32_t& w) {
    if (++w > 3) {
        w = 0;
        p = (p + 1) % 13;
    }
}

// Keeps the other parts of the code and replaces the age, so that a race listed without a horse
// can be tested and returned for the horse at hand.
uint16_t WeekWithAge(uint16_t code, uint32_t age) {
    return MakeRaceCode(GetCodePeriod(code), GetCodeWeek(code), GetCodeDay(code), GetCodeType(code), GetCodeRaceNumber(code), age);
}

// The meeting type the racecourse runs in a week by the programme (the button map's region when
// it runs none): the races are looked up under it.
uint32_t WeekMeetingTypeAt(uint32_t course, uint32_t period, uint32_t week, uint32_t fallback) {
    // Types are tried from 0 up, so the lowest wins if the racecourse stands under two of them in
    // the same week. The question is asked of the first race of the first day.
    for (uint32_t type = 0; type < 3; ++type)
        if (GetSlotRacecourse(type, period, week, 0, 0) == course) return type;
    return fallback;
}

// Four weeks to a period: period 12, week 3 is week 51, the last one GetWeekLabelPicture has a
// label for.
uint32_t WeekCurrentWeekOfYear() { return GetPeriod() * 4 + GetWeekOfPeriod(); }

void WeekDrawDotted(Panel& panel, int32_t x0, int32_t x1, int32_t y, bool pick) {
    for (int32_t x = x0; x < x1; x += 8) DrawPicture(g_PackPictureCache, pick ? 12 : 10, x, y, kRasterCopyNonZero, panel, 1);
}

}  // namespace

// ---- Meetings and pages --------------------------------------------------------------------------------

uint32_t MeetingIndexOf(uint32_t racecourse, uint32_t ordinal) {
    // Base 10 is racecourse 0's and also takes numbers without a case. The ordinal must stay
    // within the racecourse's run: racecourse 7 has 32 and 33, so an ordinal of 2 would land on
    // 34, which belongs to racecourse 2.
    uint32_t base = 10;
    switch (racecourse) {
        case 4: base = 0; break;
        case 5: base = 5; break;
        case 8: base = 15; break;
        case 1: base = 20; break;
        case 3: base = 23; break;
        case 9: base = 26; break;
        case 6: base = 29; break;
        case 7: base = 32; break;
        case 2: base = 34; break;
        default: break;
    }
    return std::min<uint32_t>(base + ordinal, kMeetingCount - 1);
}

// The inverse of MeetingIndexOf, whose bases are the first numbers of these spans; change the two
// together. Meeting 24 gives racecourse 3, ordinal 1. An index outside the spans gives racecourse
// 5, ordinal 0, which is meeting 5.
void MeetingCourseAndOrdinal(uint32_t m, uint32_t* course, uint32_t* ordinal) {
    struct Span {
        uint32_t first, last, course;
    };
    static constexpr Span kSpans[] = {{0, 4, 4}, {5, 9, 5}, {10, 14, 0}, {15, 19, 8}, {20, 22, 1},
                                      {23, 25, 3}, {26, 28, 9}, {29, 31, 6}, {32, 33, 7}, {34, 35, 2}};
    *course = 5;
    *ordinal = 0;
    for (const Span& s : kSpans) {
        if (m < s.first || m > s.last) continue;
        *course = s.course;
        *ordinal = m - s.first;
        return;
    }
}

uint32_t GetMeetingRegion(uint32_t m) {
    if ((m >= 10 && m <= 19) || m == 21 || m == 22 || m == 24) return 1;
    if (m == 20 || m == 23 || m == 25 || (m >= 27 && m <= 29) || (m >= 32 && m <= 35)) return 2;
    return 0;
}

// Walks the region's row as a ring. The third region has 10 meetings, so its ring is shorter and
// the empty places at the row's end are not reached: next after 25 is 20, as next after 9 is 5 in
// the first region.
uint32_t StepMeeting(uint32_t meeting, bool next) {
    const uint32_t r = GetMeetingRegion(meeting);
    const uint32_t m = r == 2 ? 10 : 13;
    uint32_t i = 13;
    for (uint32_t k = 0; k < 13; ++k)
        if (MeetingOrderTable[r][k] == meeting) i = k;
    const uint8_t to = MeetingOrderTable[r][next ? (i + 1) % m : (i + m - 1) % m];
    return to == kWeekNone ? 5 : to;
}

uint32_t SwitchMeetingRegion(uint32_t meeting, bool next) {
    const uint32_t r = GetMeetingRegion(meeting);
    uint32_t i = 0;
    for (uint32_t k = 0; k < 13; ++k)
        if (MeetingRegionAlignTable[r][k] == meeting) {
            i = k;
            break;
        }
    // Two rows forward is one row back in a ring of three, which keeps the sum from going below
    // zero.
    const uint32_t step = next ? 1 : 2;
    uint32_t row = (r + step) % 3;
    // An empty place is passed over in the same direction: down from 10 finds nothing in the third
    // row's first column and goes on to 5 in the first.
    if (MeetingRegionAlignTable[row][i] == kWeekNone) row = (row + step) % 3;
    return MeetingRegionAlignTable[row][i] == kWeekNone ? meeting : MeetingRegionAlignTable[row][i];
}

// Each circuit's 13 pages form a ring of their own, so 12 is followed by 0 and 25 by 13; changing
// the circuit is left to SwitchOverseasCircuit, which keeps the period.
uint32_t StepOverseasPeriod(uint32_t page, bool next) {
    if (next) return page == 12 ? 0 : page == 25 ? 13 : page + 1;
    return page == 0 ? 12 : page == 13 ? 25 : page - 1;
}

uint32_t SwitchOverseasCircuit(uint32_t page) { return page < 13 ? page + 13 : page - 13; }

// Shares out the height left under the rows. With 11 rows, 2 of them open, 80 + 220 + 32 = 332 is
// needed and 140 is left: each row gets 12 more, and the remaining 8 go to the open rows, 4 each.
// Nine rows of 32 and two of 52 then fill the 392 pixels exactly. With no rows, or too many, fits
// keeps its default.
MeetingSpace MeasureMeetingSpace(uint32_t totalRows, uint32_t openRows) {
    MeetingSpace s;
    s.needed = 80 + 20 * static_cast<int32_t>(totalRows) + 16 * static_cast<int32_t>(openRows);
    if (totalRows == 0 || s.needed > kWeekPlateRoom) return s;
    const int32_t room = kWeekPlateRoom - s.needed;
    s.spare = room / static_cast<int32_t>(totalRows);
    // Without open rows the remainder has nowhere to go: no extra.
    const int32_t rest = room % static_cast<int32_t>(totalRows);
    s.extra = openRows == 0 ? 0 : (rest + static_cast<int32_t>(openRows) - 1) / static_cast<int32_t>(openRows);
    s.fits = true;
    return s;
}

// ---- Building and closing -------------------------------------------------------------------------------

WeekRacesScreen::~WeekRacesScreen() { Release(); }

// A screenMode of 2 or more counts as 0, browsing; 1 is picking a race. A horse number of
// kRacehorseNone or above means no horse: plates are then never dimmed and their codes carry age
// 0. The opening meeting is also kept in startMeeting, for the centre arrow to return to.
void WeekRacesScreen::Build(uint32_t forHorse, uint32_t racecourse, uint32_t ordinal, uint32_t screenMode) {
    mode = screenMode >= 2 ? 0 : screenMode;
    horse = forHorse;
    meeting = startMeeting = MeetingIndexOf(racecourse, ordinal);
    view = 0;
    hoveredPlate = -1;
    markerCount = 0;
    // Room for the pixels under the markers at two bytes a pixel, 2816 bytes for a 44 x 32 one.
    // The screen owns these buffers until Release, and the drawing code tests them for null before
    // use.
    pageSave = static_cast<uint8_t*>(g_WorkHeap.Alloc(kWeekPageMarkerW * kWeekPageMarkerH * 2));
    tabSave = static_cast<uint8_t*>(g_WorkHeap.Alloc(kWeekPageMarkerW * kWeekPageMarkerH * 2));
    markerSave = static_cast<uint8_t*>(g_WorkHeap.Alloc(kWeekThisWeekMarkerW * kWeekThisWeekMarkerH * 2));
    uint32_t p = 0, w = 0;
    CalendarToPeriod(GetCalendarMonth(), GetCalendarWeek(), &p, &w);
    // Pages 0 to 12 are circuit 3's periods, so the overseas view starts at the current period of
    // that circuit.
    overseasPage = startOverseasPage = std::min<uint32_t>(p, 12);
    circuit = 3;
    std::fill(std::begin(regionalCodes), std::end(regionalCodes), 0xFFFF);
    // The regional list is fetched once here, and each painting of that view reads the same array.
    // Filling it beforehand gives the entries the search leaves untouched a defined value.
    FindRaceSlotsBounded(kWeekRegionalFlags, nullptr, regionalCodes, kWeekRegionalRoom);

    Create(g_MainWindowId, kWeekScreenId, 0xA0A8, 0, 0, 800, 600, 0);
    blendColour = kWeekBackground;
    const bool pick = mode == 1;
    for (int32_t i = 0; i < 5; ++i) {
        const WeekArrowLook& a = kWeekArrows[i];
        const int32_t* pics = pick ? a.pick : a.browse;
        arrows[i] = new PictureButton(static_cast<uint16_t>(a.id), a.rect, pics[0], pics[1], 0, pics[0]);
    }
    ShowArrows(true);
    if (pick) {
        // The pick mode has a close button of another type, kept in pickClose_ and deleted
        // directly; closeButton stays null, so Release handles exactly one of the two.
        closeButton = nullptr;
        auto* b = new PictureButton(static_cast<uint16_t>(kWeekPickClose), Rect{656, 560, 128, 32}, 1249, 1250, 0, 1249);
        AddChild(b);
        pickClose_ = b;
    } else {
        auto* b = new ScreenButton(horse < kRacehorseNone ? 4 : 3, 714, 1);
        AddChild(b);
        closeButton = b;
    }
    popup = new RaceEntrantsPopup;
    popup->Create();
    AddChild(popup);
    ShowWindowSliding(*this, 0);
}

void WeekRacesScreen::ShowArrows(bool shown) {
    // Without this test a second call with the same value would add the arrows as children twice
    // or remove ones that are not there; the painting of each view calls this whatever was shown
    // before.
    if (shown == arrowsShown) return;
    for (PictureButton* b : arrows) {
        if (!b) continue;
        if (shown)
            AddChild(b);
        else
            RemoveChild(b);
    }
    arrowsShown = shown;
}

// Runs from Hide and again from the destructor. Each step tests its pointer and clears it
// afterwards, so the second pass finds nothing to do.
void WeekRacesScreen::Release() {
    if (hoverSave.GetData()) hoverSave.Free();
    hoverSaved = false;
    if (popup) {
        g_Display.ReleaseRegion(&popup->region);
        RemoveChild(popup);
        popup->Delete(1);
        popup = nullptr;
    }
    if (closeButton) {
        g_Display.ReleaseRegion(&closeButton->region);
        RemoveChild(closeButton);
        closeButton->Delete(1);
        closeButton = nullptr;
    }
    if (pickClose_) {
        RemoveChild(pickClose_);
        delete pickClose_;
        pickClose_ = nullptr;
    }
    // The arrows leave the list of children before they are deleted, so the window is not left
    // holding dead buttons.
    ShowArrows(false);
    for (PictureButton*& b : arrows) {
        delete b;
        b = nullptr;
    }
    for (uint8_t** save : {&pageSave, &tabSave, &markerSave}) {
        if (*save) g_WorkHeap.Free(*save);
        *save = nullptr;
    }
}

void WeekRacesScreen::Hide() {
    if (HideSlidingOnce(*this, hiding_)) return;
    Release();
}

// ---- Painting -----------------------------------------------------------------------------------------------

void WeekRacesScreen::Paint() {
    DrawBox(0, 0, 800, 600, 0, kRasterCopy, kWeekBackground);
    RepaintView();
}

// Takes the first free slot; once the slots are full, further races are dropped and cannot be
// hovered or clicked. RepaintView empties the slots first, so the views record in drawing order
// from the start.
void WeekRacesScreen::RecordPlate(const Rect& r, uint16_t code) {
    for (WeekPlate& p : plates) {
        if (IsRaceCodeSet(p.code)) continue;
        p.rect = r;
        p.code = code;
        return;
    }
}

bool WeekRacesScreen::Dimmed(uint16_t code) const {
    // Without a horse nothing is dimmed and the entry rules are not asked.
    return horse < kRacehorseNone && IsRaceEntryAllowed(code, horse, 0) == 0;
}

void WeekRacesScreen::DrawWeekLabel(uint32_t weekOfYear, int32_t x, int32_t y) {
    DrawPicture(g_PackPictureCache, GetWeekLabelPicture(weekOfYear, mode == 1), x, y, kRasterCopyNonZero, *this, 1);
}

// Moves a marker and keeps the pixels under it. The old place is restored before the new one is
// read; the other way round, the buffer would be overwritten and, where the places overlap, the
// old marker saved as background. A negative x means no marker stands yet.
void WeekRacesScreen::PlaceMarker(Point& at, uint8_t* save, Point to) {
    auto* pixels = reinterpret_cast<uint16_t*>(save);
    if (pixels && at.x >= 0) BlitImage(at.x, at.y, kWeekPageMarkerW, kWeekPageMarkerH, kRasterCopyNonZero, pixels, 1);
    at = to;
    if (pixels) ReadPixels(to.x, to.y, kWeekPageMarkerW, kWeekPageMarkerH, pixels);
    DrawPicture(g_PackPictureCache, kWeekPageMarkerPicture, to.x, to.y, kRasterCopyNonZero, *this, 1);
}

void WeekRacesScreen::RepaintView() {
    ScopedUpdateHold hold;
    for (WeekPlate& p : plates) p = WeekPlate{};
    // The view is about to be painted over, so the frame's saved pixels are thrown away rather
    // than put back.
    if (hoveredPlate >= 0) {
        hoverSaved = false;
        hoverSave.Free();
        hoveredPlate = -1;
    }
    markerCount = 0;
    markersShown = false;
    // Both markers are forgotten for the same reason: pixels saved from the previous page must not
    // be blitted onto the new one.
    pageMarker = tabMarker = Point{-1, -1};
    if (view == 0)
        PaintMeetingView();
    else if (view == 1)
        PaintOverseasView();
    else
        PaintRegionalView();
    // The markers come after the view because PlaceMarker saves what is on the screen at that
    // moment. The regional view has no pages and gets a tab marker alone.
    if (view == 0) {
        const Rect b = WeekMeetingButtonRect(meeting);
        PlaceMarker(pageMarker, pageSave, Point{b.x, b.y - 4});
    } else if (view == 1) {
        const Rect b = WeekPageButtonRect(overseasPage);
        PlaceMarker(pageMarker, pageSave, Point{b.x, b.y - 4});
    }
    const Rect t = WeekTabRect(view);
    PlaceMarker(tabMarker, tabSave, Point{t.x + 3, t.y - 3});
    // The views paint over the area of the arrows and the pick mode's close button, so these are
    // drawn again on top.
    for (PictureButton* b : arrows)
        if (b && arrowsShown) b->Redraw();
    if (pickClose_) pickClose_->Redraw();
}

// Works out how many plate rows each age and class cell needs. Races are counted day by day and
// the cell keeps the largest count of the eight days: two races on one day and three on another
// give 3 rows, so that each day's plates fit the same block.
void WeekRacesScreen::CountMeetingRaces(uint32_t region, uint32_t firstPeriod, uint32_t firstWeek) {
    // The reset has to come first: AdjustAgeRow reads mergedRow during the count, and a value left
    // from the last meeting would send row 2 to row 3 before the merge is decided.
    g_WeekLayout = WeekLayout{};
    uint32_t p = firstPeriod, w = firstWeek;
    for (int32_t k = 0; k < 4; ++k, WeekNextWeek(p, w)) {
        for (uint32_t d = 0; d < 2; ++d) {
            uint8_t day[4][6] = {};
            for (uint32_t n = 0; n < 11; ++n) {
                const uint32_t race = GetScheduledRace(region, p, w, d, n);
                if (race >= kRaceCount) continue;
                const uint32_t row = AdjustAgeRow(std::min<uint32_t>(GetRaceAgeCondition(race), 3), region, p);
                const uint32_t column = std::min<uint32_t>(GetRaceClass(race), 5);
                ++day[row][column];
            }
            for (int32_t r = 0; r < 4; ++r)
                for (int32_t c = 0; c < 6; ++c) g_WeekLayout.cells[r][c] = std::max(g_WeekLayout.cells[r][c], day[r][c]);
        }
    }
    WeekLayout& l = g_WeekLayout;
    // When the third age row holds nothing but column 5 races, it is folded into the fourth. The
    // counts are added, not compared, as one day may have races of both: 2 and 3 make 5 rows. From
    // then on AdjustAgeRow sends row 2 races to row 3, where the painting looks for their block.
    if (l.cells[2][5] > 0 && l.cells[2][0] == 0 && l.cells[2][1] == 0 && l.cells[2][2] == 0 && l.cells[2][3] == 0 &&
        l.cells[2][4] == 0) {
        l.mergedRow = 1;
        l.cells[3][5] = static_cast<uint8_t>(l.cells[3][5] + l.cells[2][5]);
        l.cells[2][5] = 0;
    }
    uint32_t total = 0, open = 0;
    for (int32_t r = 0; r < 4; ++r) {
        for (int32_t c = 0; c < 6; ++c) total += l.cells[r][c];
        open += l.cells[r][5];
    }
    l.totalRows = static_cast<uint8_t>(std::min<uint32_t>(total, 255));
    l.openRows = static_cast<uint8_t>(std::min<uint32_t>(open, 255));
}

void WeekRacesScreen::DrawMeetingPlate(const Rect& r, uint32_t race, bool dimmed) {
    DrawRacePlate(*this, PlateStyle::Meeting, r, race, dimmed);
}
void WeekRacesScreen::DrawOverseasPlate(const Rect& r, uint32_t race, bool dimmed) {
    DrawRacePlate(*this, PlateStyle::Overseas, r, race, dimmed);
}
void WeekRacesScreen::DrawRegionalPlate(const Rect& r, uint32_t race, bool dimmed) {
    DrawRacePlate(*this, PlateStyle::Regional, r, race, dimmed);
}

void WeekRacesScreen::PaintMeetingView() {
    const bool pick = mode == 1;
    DrawBox(0, 300, 800, 300, 0, kRasterCopy, kWeekBackground);
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], pick ? 58 : 45, 0, 0, kRasterCopyNonZero, *this);
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], pick ? 55 : 52, 0, 472, kRasterCopyNonZero, *this);
    ShowArrows(true);
    if (!pick) DrawWeekLabel(WeekCurrentWeekOfYear(), 32, 21);
    uint32_t course = 0, ordinal = 0, p = 0, w = 0;
    MeetingCourseAndOrdinal(meeting, &course, &ordinal);
    // A meeting the schedule table does not know is shown from the first week of the year.
    if (!WeekFromScheduleTable(course, ordinal, 0, &p, &w)) p = w = 0;
    const uint32_t region = WeekMeetingTypeAt(course, p, w, GetMeetingRegion(meeting));
    // The period and week go in by value, so the count walks the same four weeks the drawing loop
    // below starts from.
    CountMeetingRaces(region, p, w);
    DrawPicture(g_PackPictureCache, GetMeetingTitlePicture(meeting), 359, 15, kRasterCopyNonZero, *this, 1);
    const MeetingSpace space = MeasureMeetingSpace(g_WeekLayout.totalRows, g_WeekLayout.openRows);
    // If the rows do not fit, the page keeps its title and pictures but has no plates, and so
    // nothing to click but buttons and tabs.
    if (!space.fits) return;

    // The blocks: every non-empty cell in row-major order, with its start below the plate top.
    int32_t blockStart[4][6];
    int32_t blockEnd[4][6];
    int32_t at = 0;
    int32_t lastRow = -1, groupStart = 0;
    // Centres an age label on its group: a group from 0 to 96 has its middle at 80 + 48, and the
    // picture starts 20 above that, at y 108.
    auto ageLabel = [&](int32_t row, int32_t from, int32_t to) {
        const int32_t picture = row == 3 && g_WeekLayout.mergedRow ? kWeekMergedAgeLabel[pick ? 1 : 0] : kWeekAgeLabels[pick ? 1 : 0][row];
        DrawPicture(g_PackPictureCache, picture, 16, kWeekPlateTop + from + (to - from) / 2 - 20, kRasterCopyNonZero, *this, 1);
    };
    for (int32_t r = 0; r < 4; ++r) {
        for (int32_t c = 0; c < 6; ++c) {
            blockStart[r][c] = blockEnd[r][c] = -1;
            const int32_t n = g_WeekLayout.cells[r][c];
            if (n == 0) continue;
            if (at > 0) WeekDrawDotted(*this, 40, 784, kWeekPlateTop + at, pick);
            // A new age row closes the previous group, whose height is known just now; its label
            // is therefore drawn one step late.
            if (r != lastRow) {
                if (lastRow >= 0) {
                    WeekDrawDotted(*this, 16, 40, kWeekPlateTop + at, pick);
                    ageLabel(lastRow, groupStart, at);
                }
                lastRow = r;
                groupStart = at;
            }
            // The block's height is its rows times the row height: with spare 12 and extra 4,
            // three ordinary rows take 96 pixels and two open ones 104. The plate loop below uses
            // the same two row heights, so they must change together.
            const int32_t h = n * (c == 5 ? 36 + space.spare + space.extra : 20 + space.spare);
            blockStart[r][c] = at;
            blockEnd[r][c] = at + h;
            DrawPicture(g_PackPictureCache, kWeekClassLabels[c], 45, kWeekPlateTop + at + h / 2 - 8, kRasterCopyNonZero, *this, 1);
            at += h;
        }
    }
    // The last group has no following row to close it, so its label is drawn here.
    if (lastRow >= 0) ageLabel(lastRow, groupStart, at);

    const uint32_t age = horse < kRacehorseNone ? GetHorseAge(horse) : 0;
    const uint32_t thisWeek = WeekCurrentWeekOfYear();
    for (int32_t k = 0; k < 4; ++k, WeekNextWeek(p, w)) {
        // A week is 176 wide and a day 88: the second day of the third week starts at 80 + 352 +
        // 88 = 520.
        const int32_t x0 = 80 + 176 * k;
        DrawWeekLabel(p * 4 + w, x0 + 64, 45);
        if (!pick && p * 4 + w == thisWeek) AddWeekMarker(x0 + 47, 45);
        for (uint32_t d = 0; d < 2; ++d) {
            uint8_t placed[4][6] = {};
            const int32_t x = x0 + 88 * static_cast<int32_t>(d);
            for (uint32_t n = 0; n < 11; ++n) {
                const uint32_t race = GetScheduledRace(region, p, w, d, n);
                // An empty race number is skipped and the rest of the day still read; the overseas
                // view stops at its first empty one.
                if (race >= kRaceCount) continue;
                const uint32_t row = AdjustAgeRow(std::min<uint32_t>(GetRaceAgeCondition(race), 3), region, p);
                const uint32_t column = IsOpenClassRace(race) ? 5 : std::min<uint32_t>(GetRaceClass(race), 5);
                // A cell without a block has no place on the page, and a start of -1 must not
                // reach the arithmetic below.
                if (blockStart[row][column] < 0) continue;
                const int32_t h = (column == 5 ? 36 + space.extra : 20) + space.spare;
                // The counter places the day's races of one cell under each other, the first at
                // the block's top and the next one row height lower. It starts again at zero for
                // each day.
                const int32_t y = kWeekPlateTop + blockStart[row][column] + h * placed[row][column]++;
                const uint16_t code = MakeRaceCode(p, w, d, region, n, age);
                const Rect r{x, y, 88, h};
                DrawMeetingPlate(r, race, Dimmed(code));
                RecordPlate(r, code);
            }
        }
    }
}

void WeekRacesScreen::PaintOverseasView() {
    const bool pick = mode == 1;
    DrawBox(0, 480, 800, 120, 0, kRasterCopy, kWeekBackground);
    if (overseasPage < kOverseasPages) {
        // The page number holds both circuit and period: page 15 is circuit 4, period 2.
        const uint32_t newCircuit = 3 + overseasPage / 13;
        // The two tables end at different heights, 444 and 388, so the lower half is cleared when
        // the circuit changes; otherwise lines of the longer table could stay under the shorter
        // one.
        if (newCircuit != circuit) DrawBox(0, 300, 800, 300, 0, kRasterCopy, kWeekBackground);
        circuit = newCircuit;
        period = overseasPage % 13;
    }
    const int32_t key = circuit == 4 ? (pick ? 14 : 18) : (pick ? 15 : 19);
    DrawPictureByKey(g_KeyedArchives[kTitleArchive], key, 0, 0, kRasterCopyNonZero, *this);
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], pick ? 56 : 53, 0, 472, kRasterCopyNonZero, *this);
    ShowArrows(true);
    const int32_t* tops = kWeekOverseasTops[circuit == 4 ? 1 : 0];
    const int32_t bottom = tops[9];
    DrawLine(40, 64, 784, 64, 0xFFFF, kRasterCopy, kTextInk);
    for (int32_t i = 1; i < 10; ++i) DrawLine(40, tops[i], 784, tops[i], 0xFFFF, kRasterCopy, kTextInk);
    DrawLine(40, 64, 40, bottom, 0xFFFF, kRasterCopy, kTextInk);
    DrawLine(16, bottom, 784, bottom, 0xFFFF, kRasterCopy, kTextInk);
    if (!pick) DrawWeekLabel(WeekCurrentWeekOfYear(), 32, 21);
    DrawPicture(g_PackPictureCache, GetOverseasTitlePicture(overseasPage, circuit), 359, 15, kRasterCopyNonZero, *this, 1);
    const uint32_t age = horse < kRacehorseNone ? GetHorseAge(horse) : 0;
    const uint32_t thisWeek = WeekCurrentWeekOfYear();
    for (uint32_t w = 0; w < 4; ++w) {
        const int32_t x0 = 80 + 176 * static_cast<int32_t>(w);
        DrawWeekLabel(period * 4 + w, x0 + 64, 45);
        if (!pick && period * 4 + w == thisWeek) AddWeekMarker(x0 + 47, 45);
        DrawLine(x0, 48, x0, 64, 0xFFFF, kRasterCopy, kTextInk);
        DrawLine(x0, 64, x0, bottom, 0xFFFF, kRasterCopy, kTextInk);
        DrawLine(x0 + 88, 64, x0 + 88, bottom, 0xFFFF, kRasterCopy, kTextInk);
        uint8_t placed[3][3] = {};
        for (uint32_t j = 0; j < 14; ++j) {
            const uint32_t race = GetScheduledRace(circuit, period, w, 0, j);
            if (race >= kRaceCount) break;
            const uint32_t grade = GetRaceClass(race);
            // Classes 6 to 8 become the three grade rows within an age row; others are left out.
            // With circuit 3, a class 8 race of age condition 3 has row 2 and v 2, so it starts at
            // tops[8] = 336.
            if (grade < 6 || grade > 8) continue;
            const uint32_t row = std::min<uint32_t>(GetRaceAgeCondition(race), 2);
            const uint32_t v = grade - 6;
            const uint16_t code = MakeRaceCode(period, w, 0, circuit, j, age);
            // The special races do not follow the table of tops: they stand at a fixed height, 396
            // for class 7 and 436 otherwise.
            const int32_t top = IsSpecialOverseasRace(race) ? (grade == 7 ? 396 : 436) : tops[row * 3 + v];
            const int32_t c = placed[row][v]++;
            const int32_t h = grade == 8 ? 36 : 20;
            // Plates of one cell go two to a line, left then right: the fourth (c = 3) stands in
            // the right half, one plate height down. The added 1 keeps a plate off the grid lines.
            const Rect r{x0 + 88 * (c % 2) + 1, top + h * (c / 2) + 1, 88, h};
            DrawOverseasPlate(r, race, Dimmed(code));
            RecordPlate(r, code);
        }
    }
}

void WeekRacesScreen::PaintRegionalView() {
    const bool pick = mode == 1;
    DrawBox(0, 480, 800, 120, 0, kRasterCopy, kWeekBackground);
    // This view has one page, so the arrows are taken away; the other two views bring them back
    // when they paint.
    ShowArrows(false);
    DrawBox(0, 300, 800, 300, 0, kRasterCopy, kWeekBackground);
    DrawPictureByKey(g_KeyedArchives[kTitleArchive], pick ? 13 : 17, 0, 0, kRasterCopyNonZero, *this);
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], pick ? 54 : 51, 0, 472, kRasterCopyNonZero, *this);
    if (!pick) DrawWeekLabel(WeekCurrentWeekOfYear(), 32, 21);
    const uint32_t thisWeek = WeekCurrentWeekOfYear();
    for (uint32_t i = 0; i < kWeekRegionalRoom; ++i) {
        const uint16_t listed = regionalCodes[i];
        if (!IsRaceCodeValid(listed)) continue;
        // Eight places to a line, 96 apart, with 70 between lines: entry 10 stands at (208, 133).
        // The place comes from the index, so an entry skipped as invalid leaves a gap.
        const int32_t x = 16 + 96 * static_cast<int32_t>(i % 8), y = 63 + 70 * static_cast<int32_t>(i / 8);
        // The list was fetched without an age; the plate's code carries the horse's, since it is
        // used for the entry test and as the screen's result.
        const uint16_t code = WeekWithAge(listed, horse < kRacehorseNone ? GetHorseAge(horse) : 0);
        RecordPlate(Rect{x, y, 96, 52}, code);
        const uint32_t week = GetCodeWeekOfYear(listed);
        DrawWeekLabel(week, x + 21, y - 19);
        if (!pick && week == thisWeek) AddWeekMarker(x + 4, y - 19);
        DrawRegionalPlate(Rect{x + 1, y, 96, 52}, GetRaceIndexFromCode(listed), Dimmed(code));
    }
}

// ---- Week markers and hovering -----------------------------------------------------------------------------

void WeekRacesScreen::AddWeekMarker(int32_t x, int32_t y) {
    // The marker list has room for two; further places in the same week, as the regional view may
    // have, get none.
    if (markerCount >= 2) return;
    // One patch is saved, at the first marker, and blinking puts it back at both, so the places
    // need the same background. Callers draw the week's label first: the patch then includes it,
    // and the label shows while the marker is off.
    if (markerCount == 0 && markerSave) ReadPixels(x, y, kWeekThisWeekMarkerW, kWeekThisWeekMarkerH, reinterpret_cast<uint16_t*>(markerSave));
    markers[markerCount++] = Point{x, y};
    DrawPicture(g_PackPictureCache, kWeekThisWeekMarkerPicture, x, y + 1, kRasterCopyNonZero, *this, 1);
    markersShown = true;
}

void WeekRacesScreen::BlinkWeekMarkers(uint32_t now) {
    // Toggles when more than 600 ms have passed since the last change, and does nothing on a page
    // without this week on it.
    if (markerCount == 0 || now - lastToggle <= kWeekBlinkMs) return;
    ScopedUpdateHold hold;
    markersShown = !markersShown;
    for (int32_t i = 0; i < markerCount; ++i) {
        if (markersShown)
            DrawPicture(g_PackPictureCache, kWeekThisWeekMarkerPicture, markers[i].x, markers[i].y + 1, kRasterCopyNonZero, *this, 1);
        else if (markerSave)
            BlitImage(markers[i].x, markers[i].y, kWeekThisWeekMarkerW, kWeekThisWeekMarkerH, kRasterCopyNonZero,
                      reinterpret_cast<const uint16_t*>(markerSave), 1);
    }
    lastToggle = now;
}

// Slots are searched in the order they were recorded, so the first wins where two rectangles touch
// or overlap; -1 means no race under the point.
int32_t WeekRacesScreen::FindPlateAt(Point p) const {
    for (uint32_t i = 0; i < kPlateCount; ++i)
        if (IsRaceCodeSet(plates[i].code) && PointInRect(p, plates[i].rect)) return static_cast<int32_t>(i);
    return -1;
}

void WeekRacesScreen::HoverPlate(int32_t plate) {
    if (plate == hoveredPlate) return;
    ScopedUpdateHold hold;
    // The old frame is taken away before the new place is read, so that a neighbouring plate's
    // saved pixels do not contain it. hoverSaved is false if the buffer could not be had, and then
    // there is nothing to restore.
    if (hoveredPlate >= 0 && hoverSaved) {
        const Rect& r = plates[hoveredPlate].rect;
        BlitImage(r.x, r.y, r.w, r.h, kRasterCopy, reinterpret_cast<const uint16_t*>(hoverSave.GetData()), 1);
    }
    hoverSave.Free();
    hoverSaved = false;
    // Set even if no frame can be drawn below, so the next tick over the same plate does not try
    // again.
    hoveredPlate = plate;
    if (plate < 0) return;
    const Rect& r = plates[plate].rect;
    // Without the pixels under it a frame could never be taken away again: none is drawn.
    if (!hoverSave.bAlloc(static_cast<uint32_t>(r.w * r.h * 2))) return;
    ReadPixels(r.x, r.y, r.w, r.h, reinterpret_cast<uint16_t*>(hoverSave.GetData()));
    hoverSaved = true;
    DrawBox(r.x, r.y, r.w, r.h, 1, kRasterCopy, kWeekFrameInk);
    DrawBox(r.x + 1, r.y + 1, r.w - 2, r.h - 2, 1, kRasterCopy, kWeekFrameInk);
}

void WeekRacesScreen::OnTick(InputEvent& event) {
    TickChildren(*this, event);
    BlinkWeekMarkers(event.time);
    const int32_t plate = FindPlateAt(event.pos);
    // This compares with the plate of the last tick, so it has to run before HoverPlate updates
    // it; the popup is then told just of changes. In the pick mode it is not shown on hovering.
    if (plate != hoveredPlate && mode == 0 && popup) {
        if (plate >= 0) {
            const Rect& r = plates[plate].rect;
            popup->ShowFor(r.x + r.w, r.y + r.h, plates[plate].code, false);
        } else {
            popup->ShowFor(800, 600, 0xFFFF, true);
        }
    }
    HoverPlate(plate);
}

// ---- Clicks -----------------------------------------------------------------------------------------------------

int WeekRacesScreen::OnLeftButton(InputEvent& event) {
    const int inside = Widget::OnLeftButton(event);
    // A click outside the window closes the screen.
    if (!inside) g_ModalEndFlag = 1;
    return inside;
}

void WeekRacesScreen::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    // Whatever was clicked, the popup is sent away first, so it does not stay over the page or
    // window that follows.
    if (popup) popup->ShowFor(800, 600, 0xFFFF, true);
    const uint32_t command = event.code;
    // A click on the screen itself comes with its place on the screen.
    const Point at = event.pos;
    const bool onScreen = command == id;
    const int32_t plate = onScreen ? FindPlateAt(at) : -1;
    if (plate >= 0) {
        WaitForRelease(screenId);
        const uint16_t code = plates[plate].code;
        // The hover frame is removed before the race's window opens or the pick is returned.
        HoverPlate(-1);
        // In the pick mode the click itself is the choice. While browsing it opens the race's
        // window, and the code becomes the result just when Browse returns 1 and a horse was
        // given.
        if (mode == 1) {
            g_ModalResult = code;
            return;
        }
        InfoRequest r;
        r.kind = InfoWindow::Race;
        r.id = code;
        r.flags = horse < kRacehorseNone ? 1 : 0;
        r.horse = horse;
        if (GetDialogue().Browse(r) == 1 && horse < kRacehorseNone) g_ModalResult = code;
        return;
    }
    if (onScreen) {
        // The meeting and overseas views have page buttons in the strip's picture; the regional
        // view has none, so its clicks go straight to the tabs.
        if (view < 2) {
            for (uint32_t i = 0; i < (view == 0 ? kMeetingCount : kOverseasPages); ++i) {
                if (!PointInRect(at, view == 0 ? WeekMeetingButtonRect(i) : WeekPageButtonRect(i))) continue;
                uint32_t& current = view == 0 ? meeting : overseasPage;
                // A click on the page already shown is swallowed without a repaint.
                if (i == current) return;
                current = i;
                RepaintView();
                return;
            }
        }
        for (uint32_t v = 0; v < 3; ++v) {
            if (!PointInRect(at, WeekTabRect(v))) continue;
            if (v == view) return;
            view = v;
            ScopedUpdateHold hold;
            // Another tab clears the whole screen, since the views' pictures and tables differ in
            // extent; paging within a view leaves that to the view's own painting.
            DrawBox(0, 0, 800, 600, 0, kRasterCopy, kWeekBackground);
            RepaintView();
            return;
        }
        return;
    }
    switch (command) {
        case 163:
        case 164:
        case kWeekPickClose: g_ModalEndFlag = 1; return;
        case kWeekUp:
        // Up and down change the region or circuit, left and right the meeting or period within
        // it. The comparison with the second command of each pair gives the direction.
        case kWeekDown:
            if (view == 0) meeting = SwitchMeetingRegion(meeting, command == kWeekDown);
            if (view == 1) overseasPage = SwitchOverseasCircuit(overseasPage);
            break;
        case kWeekLeft:
        case kWeekRight:
            if (view == 0) meeting = StepMeeting(meeting, command == kWeekRight);
            if (view == 1) overseasPage = StepOverseasPeriod(overseasPage, command == kWeekRight);
            break;
        case kWeekCentre:
            // Both start pages are restored, whichever view is open, so the other one is also back
            // at its beginning when its tab is next chosen.
            meeting = startMeeting;
            overseasPage = startOverseasPage;
            break;
        default: return;
    }
    RepaintView();
}

uint16_t RunWeekRacesScreen(uint32_t horse, uint32_t mode) {
    uint32_t type = 0, period = 0, week = 0;
    // Browsing opens at the current week, under type 1 or 0 by the player's affiliation. The pick
    // mode keeps the zeros and so opens at the first meeting of type 0 in the calendar.
    if (mode != 1) {
        type = GetOwnerAffiliation(kPlayerOwner) != 0 ? 1 : 0;
        period = GetPeriod();
        week = GetWeekOfPeriod();
    }
    const uint32_t racecourse = GetSlotRacecourse(type, period, week, 0, 0);
    const uint32_t ordinal = CountEarlierMeetings(type, period, week);
    auto screen = std::make_unique<WeekRacesScreen>();
    screen->Build(horse, racecourse, ordinal, mode);
    const int32_t result = RunModal(g_MainWindowId);
    // Hide runs while the screen still exists; the unique_ptr deletes it on return, and the
    // destructor's Release covers the case in which Hide returned early.
    screen->Hide();
    // Race codes are 16 bits wide, so the upper half of the modal result is cut off.
    return static_cast<uint16_t>(result & 0xFFFF);
}
