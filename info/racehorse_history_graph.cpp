// The racehorse window's history graph.
#include "info/racehorse_history_graph.h"

#include <algorithm>

#include "database/storage/calendar.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/raster.h"
#include "framework/strings.h"
#include "framework/text_format.h"
#include "framework/wait.h"
#include "gamekit/gamekit_vocabulary.h"
#include "media/message_text.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "media/sound.h"

// Draws 25 weeks of a player horse's condition, fatigue and body weight as line graphs, with marks
// for its races. LoadHistory turns the stored weekly values and the chain of past results into
// graph points and marker codes, and painting reads just those. The sheet and month axis go onto
// the panel, while lines, marks and next-race text go onto a child surface that DrawData clears
// and refills. A legend click flips one of these switches and goes through SetHorse, which loads
// the data again before redrawing.
int32_t g_HistoryConditionShown = 1;
int32_t g_HistoryFatigueShown = 1;
int32_t g_HistoryWeightShown = 1;

namespace {

constexpr uint16_t kRacehorseHistoryGraphPanelId = 203, kSurfaceId = 204;
constexpr int32_t kSheetKey = 64, kMonthMark = 33, kRaceMark = 32, kLegendMark = 743;
constexpr uint32_t kNoPlanMessage = 2007;
constexpr int32_t kLegendX = 584, kLegendW = 58, kLegendH = 16;
// A damaged chain of stored races stops here: no career is longer.
constexpr uint32_t kLongestCareer = 312;

// One line of the graph: its switch, its legend row.
struct Series {
    LineGraph RacehorseHistoryGraph::*graph;
    int32_t* shown;
    int32_t legendY;
    int32_t scale;
    uint16_t colour;
};
// The constructor, LoadHistory, DrawData and OnNotify all loop over this table, so a further line
// needs a graph member, a switch and a row here. Rows are drawn in table order, so weight lies on
// top where lines cross.
const Series kSeries[3] = {
    {&RacehorseHistoryGraph::condition, &g_HistoryConditionShown, 136, 5, 6521},
    {&RacehorseHistoryGraph::fatigue, &g_HistoryFatigueShown, 160, 2, 3492},
    {&RacehorseHistoryGraph::weight, &g_HistoryWeightShown, 184, 3, 0x6800},
};

class SurfacePart : public Widget {
public:
    // The surface shows what DrawData last put there; a repaint of the part itself has nothing to
    // add.
    void Paint() override {}
};

}  // namespace

RacehorseHistoryGraph::RacehorseHistoryGraph(uint32_t horse) : InfoPanel(horse) {
    const Rect shown{8, 216, 664, 332};
    CreatePanel(kRacehorseHistoryGraphPanelId, shown, Point{800, 216});
    auto* s = new SurfacePart;
    s->Create(g_MainWindowId, kSurfaceId, 0xC080, 0, 0, 664, 332, 0);
    surface = s;
    AddChild(surface);
    // Graphs and markers are reset here too, because LoadHistory is skipped for a horse that is
    // not the player's and painting still reads them.
    for (const Series& series : kSeries) (this->*series.graph).Init(kHistoryPoints, series.scale, series.colour);
    std::fill(std::begin(markers), std::end(markers), kRaceCodeNone);
    if (horse < kRacehorseNone && IsPlayerHorse(horse)) LoadHistory();
}

RacehorseHistoryGraph::~RacehorseHistoryGraph() { Close(); }

void RacehorseHistoryGraph::Close() {
    g_Display.ReleaseRegion(&region);
    heldDirty = Rect{};
    // The destructor calls Close again after an earlier Close; the null surface ends that second
    // call here.
    if (!surface) return;
    g_Display.ReleaseRegion(&surface->region);
    RemoveChild(surface);
    surface->Delete(1);
    surface = nullptr;
}

bool RacehorseHistoryGraph::SetHorse(uint32_t horse) {
    if (horse >= kRacehorseNone || !IsPlayerHorse(horse)) return false;
    ScopedUpdateHold hold;
    entityId = horse;
    LoadHistory();
    if (HasImage()) Redraw();
    return true;
}

void RacehorseHistoryGraph::LoadHistory() {
    const uint32_t horse = entityId;
    const uint32_t slot = FindHorseExtraSlot(horse);
    // This puts the base weight at 40 on the graph: with a base of 460 the offset is 420, and a
    // week at 472 is plotted at 52.
    const int32_t offset = static_cast<int32_t>(GetHorseBaseWeight(horse)) - 40;
    std::fill(std::begin(markers), std::end(markers), kRaceCodeNone);
    for (const Series& series : kSeries) (this->*series.graph).Init(kHistoryPoints, series.scale, series.colour);
    for (uint32_t i = 0; i < static_cast<uint32_t>(kHistoryPoints); ++i) {
        // The weeks before the horse came to the player have no history: those points stay empty.
        if (i > 0 && GetHorseHistoryFlag(slot, i) == 0) break;
        // i counts weeks back while points run from old to new, so i = 0 fills point 24 and i = 24
        // fills point 0.
        const int32_t point = kHistoryPoints - 1 - static_cast<int32_t>(i);
        weight.SetPoint(point, static_cast<int32_t>(GetHorseHistoryBodyWeight(slot, i)) - offset);
        fatigue.SetPoint(point, static_cast<int32_t>(GetHorseHistoryValue(slot, i)) + 3);
        condition.SetPoint(point, std::max<int32_t>(static_cast<int32_t>(GetHorseHistoryCondition(slot, i)), 2));
    }
    // The weeks the horse ran, walking back through its stored results. A loaded save may link the
    // results in a circle, or to a week ahead: the walk is bounded and keeps only weeks 0-24 back.
    const uint32_t age = GetHorseAge(horse);
    // Dates are compared in weeks by the horse's age, 52 to a year. At age 4, period 2, week 1,
    // now is 217; a race at age 3, period 12, week 3 is 207, so back is 10 and the race lands in
    // marker 14.
    const int32_t now = static_cast<int32_t>(age * 52 + GetPeriod() * 4 + GetWeekOfPeriod());
    uint16_t code = static_cast<uint16_t>(GetHorseLastRace(horse));
    for (uint32_t visited = 0; IsRaceCodeValid(code) && visited < kLongestCareer; ++visited) {
        const uint32_t codeAge = GetCodeAge(code);
        const int32_t back = now - static_cast<int32_t>(codeAge * 52 + GetCodePeriod(code) * 4 + GetCodeWeek(code));
        if (back > kHistoryPoints - 1) break;
        if (back >= 0) markers[kHistoryPoints - 1 - back] = code;
        // A code from a later age would make the unsigned yearsAgo wrap round, so the walk ends
        // before the subtraction.
        if (codeAge > age) break;
        const uint32_t yearsAgo = age - codeAge;
        const uint32_t place = FindResultRunner(code, horse, yearsAgo);
        // Without the horse's own place in this result there is no previous race to follow.
        if (place >= kResultPlaces) break;
        code = static_cast<uint16_t>(GetResultPrevRace(code, place, yearsAgo));
    }
}

void RacehorseHistoryGraph::Paint() {
    ScopedUpdateHold hold;
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], kSheetKey, 0, 0, kRasterCopy, *this);
    DrawMonthAxis();
    DrawData();
}

void RacehorseHistoryGraph::DrawMonthAxis() {
    uint32_t w = GetPeriod() * 4 + GetWeekOfPeriod();
    int32_t x = 497;
    char text[16];
    SetTextColor(4, kTextInk, 0);
    for (int32_t k = 0; k < kHistoryPoints - 1; ++k) {
        uint32_t month = 0, week = 0;
        WeekToCalendar(w / 4, w % 4, &month, &week);
        if (week == 0) {
            DrawPicture(g_PackPictureCache, kMonthMark, x, 36, kRasterCopyNonZero, *this, 1);
            FormatString(text, "%2d月", static_cast<int32_t>(month + 1));
            DrawTextAt(x - 16, 293, text);
        }
        // Adding 51 modulo 52 steps one week back without going below zero: week 0 becomes 51.
        w = (w + 51) % 52;
        x -= kHistoryGraphStep;
    }
}

void RacehorseHistoryGraph::DrawData() {
    if (!surface || !surface->HasImage()) return;
    Widget& s = *surface;
    ScopedUpdateHold hold;
    s.DrawBox(0, 0, 664, 332, 0, kRasterCopy, 0);
    s.SetTextColor(4, kTextInk, 0);
    const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(entityId));
    if (IsRaceCodeValid(next)) {
        char text[32];
        const uint32_t weeks = GetWeeksUntilCode(next);
        if (weeks == 0)
            StrCopy(text, "今週");
        else
            FormatString(text, "%d週後", static_cast<int32_t>(weeks));
        s.DrawTextAt(20, 4, text);
        const char* name = GetRaceName(GetRaceIndexFromCode(next));
        const uint32_t bytes = std::min<uint32_t>(StrLen(name), 14);
        s.DrawTextFitAt(84, 4, name, 14);
        // The name takes up to 14 columns of 8 pixels and this text follows it directly: a 10-byte
        // name puts it at x 164, one of 14 bytes or more at 196.
        s.DrawTextAt(84 + 8 * static_cast<int32_t>(bytes), 4, "出走予定");
    } else {
        s.DrawTextAt(20, 4, GetMessageText(kNoPlanMessage));
    }
    for (int32_t i = 1; i < kHistoryPoints; ++i)
        if (IsRaceCodeValid(markers[i]))
            DrawPicture(g_PackPictureCache, kRaceMark, MarkerX(i), 32, kRasterCopyNonZero, s, 1);
    for (const Series& series : kSeries) {
        // A line switched off loses its legend mark as well; OnNotify tests the legend rectangle
        // whatever the switch, so a click there brings both back.
        if (!*series.shown) continue;
        DrawPicture(g_PackPictureCache, kLegendMark, kLegendX, series.legendY, kRasterCopyNonZero, s, 1);
        DrawLineGraph(s, kHistoryGraphArea, kHistoryGraphStep, this->*series.graph);
    }
}

void RacehorseHistoryGraph::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    for (const Series& series : kSeries) {
        if (!PointInRect(event.pos, Rect{kLegendX, series.legendY, kLegendW, kLegendH})) continue;
        *series.shown = *series.shown ? 0 : 1;
        PlaySoundEffect(kClickSound, 0);
        WaitForRelease(screenId);
        SetHorse(entityId);
        return;
    }
}
