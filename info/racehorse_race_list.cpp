// The racehorse window's race list.
#include "info/racehorse_race_list.h"

#include <algorithm>
#include <cstdlib>

#include "database/storage/calendar.h"
#include "database/storage/display_names.h"
#include "database/queries/find_queries.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/jockey.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racecourse.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/raster.h"
#include "framework/strings.h"
#include "framework/text_format.h"
#include "framework/wait.h"
#include "gamekit/draw_helpers.h"
#include "gamekit/gamekit_vocabulary.h"
#include "gamekit/panel_ops.h"
#include "info/horse_display.h"
#include "info/dialogue.h"
#include "media/picture_cache.h"

namespace {

// Turns a horse's plan and career into one array of race codes and shows seven rows of it at a
// time. LoadRows fills the codes and the two counts; row numbers run through the upcoming codes
// straight into the career codes, and first is the row on top. Drawing goes from Paint through
// DrawRows to DrawRow, which picks the upcoming or the result layout. The scroll steps take the
// highlight off, copy or redraw pixels, move the today marker and put the highlight back. Clicks
// use the same row numbers to find the race to open.
constexpr uint16_t kPanelId = 197, kContentId = 198, kMarkerId = 199;
constexpr uint16_t kRacehorseRaceListPartFlags = 0xC080;
constexpr int32_t kListPlate = 1669, kMarkerPicture = 30;
constexpr uint16_t kTurfColour = 3492, kDirtColour = 17696;
// The text line of the seventh row, 60 + 24 * 6 = 204, is where ScrollDown draws the row that
// comes in.
constexpr int32_t kRowHeight = 24, kFirstRowY = 60, kLastRowY = kFirstRowY + kRowHeight * (kRaceListVisibleRows - 1);
constexpr Rect kRowsArea{16, 56, 584, 168};
constexpr Rect kBarRect{600, 28, 16, 196};
// The upcoming code of a horse at pasture, of an empty plan.
constexpr uint16_t kEmptyCode = 0xFFFF;
constexpr uint32_t kJockeyNameBytes = 10;
// As many entries as codes has upcoming places; with more, a full plan would run on into the
// career part.
constexpr uint32_t kPlanEntries = 10;
// Rest reasons from fatigue on are named; below, the weeks left are told.
constexpr uint32_t kNamedRestReason = 2;
// A plan code with this period is a stretch of rest and names no race, so DrawUpcomingRow tests
// for it before it draws race cells.
constexpr uint32_t kRestPeriod = 13;
// Race info window modes of a row: the candidates of a race ahead, the result of a race run.
constexpr int32_t kCandidatesMode = 4, kResultsMode = 5;

// The rows are drawn with what is put into them; zero pixels let the plate show.
class RowsPart : public Widget {
public:
    void Paint() override {}
};

class MarkerPart : public Widget {
public:
    void Paint() override { DrawPicture(g_PackPictureCache, kMarkerPicture, 0, 0, kRasterCopyNonZero, *this, 1); }
};

// The colour is set on each call because the panel keeps the last one; text drawn without this
// helper must set its own first.
void Text(Panel& p, int32_t x, int32_t y, const char* text, uint16_t colour = kTextInk) {
    p.SetTextColor(4, colour, 0);
    p.DrawTextAt(x, y, text);
}

}  // namespace

RacehorseRaceListPanel::RacehorseRaceListPanel(uint32_t horse, int32_t ancestor) : InfoPanel(horse), ancestorMode(ancestor) {
    const Rect shown{72, 304, 632, 240};
    // The second point lies at x 800, the right edge of the screen, so the panel is wholly out of
    // sight there.
    CreatePanel(kPanelId, shown, Point{800, 304});
    auto* rows = new RowsPart;
    rows->Create(g_MainWindowId, kContentId, kRacehorseRaceListPartFlags, 0, 0, 632, 240, 0);
    auto* m = new MarkerPart;
    m->Create(g_MainWindowId, kMarkerId, kRacehorseRaceListPartFlags, 4, -16, 16, 16, 0);
    content = rows;
    marker = m;
    AddChild(content);
    AddChild(marker);
    scrollBar.ConnectVertical();
    // Comes last: it attaches the highlighter to content and may attach the bar, so both must be
    // ready.
    LoadRows();
}

RacehorseRaceListPanel::~RacehorseRaceListPanel() {
    Close();
    // The bar is a member and not a heap child, so its part is taken down here and not deleted
    // like content and marker.
    DestroyHitRegionPart(scrollBar);
}

void RacehorseRaceListPanel::Close() {
    // The highlighter works on content, so it lets go before content is deleted below.
    highlighter.Detach();
    g_Display.ReleaseRegion(&region);
    heldDirty = Rect{};
    // The pointers are nulled as the children go, so a second call finds nothing to delete; the
    // window calls Close itself and the destructor calls it again.
    for (Widget** w : {&content, &marker}) {
        if (!*w) continue;
        g_Display.ReleaseRegion(&(*w)->region);
        RemoveChild(*w);
        (*w)->Delete(1);
        *w = nullptr;
    }
    DetachScrollBar(*this, scrollBar);
    entityId = kRacehorseNone;
    first = upcoming = career = 0;
}

// The two parts of codes do not touch unless all ten upcoming places are used. With 3 upcoming
// rows, row 5 is career race 2 and is read from codes[12].
uint16_t RacehorseRaceListPanel::RowCode(uint32_t row) const {
    if (row < upcoming) return codes[row];
    if (row - upcoming < career) return codes[kUpcomingRowPlaces + (row - upcoming)];
    return kEmptyCode;
}

void RacehorseRaceListPanel::LoadRows() {
    // Taken before the counts are reset, to tell below whether the previous horse's list was long
    // enough for a bar.
    const uint32_t before = TotalRows();
    const uint32_t horse = entityId;
    upcoming = career = 0;
    first = 0;
    // Without a real horse both counts stay 0, so no row is drawn and RowCode answers kEmptyCode.
    if (horse < kRacehorseNone) {
        const bool atPasture = IsHorseAtPasture(horse) != 0;
        if (IsPlayerHorse(horse)) {
            if (atPasture) {
                // One rest row stands in for the plan. DrawUpcomingRow words it from the horse's
                // own rest data, not from this code.
                codes[upcoming++] = MakeRestCode(0);
            } else {
                const uint32_t slot = FindHorseExtraSlot(horse);
                // Counts from entry 9 down to 0; testing before the decrement keeps the unsigned
                // counter from wrapping. Empty entries are skipped, so the rows have no gaps.
                for (uint32_t e = kPlanEntries; e-- > 0;) {
                    const uint16_t code = static_cast<uint16_t>(GetPlannedRace(slot, e));
                    if (code != kEmptyCode) codes[upcoming++] = code;
                }
                // A player's horse with nothing planned still gets one row, which is drawn as
                // undecided.
                if (upcoming == 0) codes[upcoming++] = kEmptyCode;
            }
        } else {
            codes[upcoming++] = atPasture ? MakeRestCode(0) : static_cast<uint16_t>(GetHorseNextRace(horse));
        }
        uint16_t found[kCareerRowPlaces + 1];
        const uint32_t n = FindCareerRaceCodesNoFilter(0, horse, found);
        // The count found may exceed the places kept; the clamp keeps the copy inside codes.
        career = std::min(n, kCareerRowPlaces);
        std::copy(found, found + career, codes + kUpcomingRowPlaces);
    }
    const uint32_t total = TotalRows();
    // Eight rows or more need the bar. With fewer it is removed if the old list had it or it is
    // still attached.
    if (total > kRaceListVisibleRows)
        AttachScrollBar(*this, scrollBar, kBarRect, total, kRaceListVisibleRows);
    else if (before > kRaceListVisibleRows || IsScrollBarAttached(*this, scrollBar))
        DetachScrollBar(*this, scrollBar);
    AttachHighlighter();
}

void RacehorseRaceListPanel::AttachHighlighter() {
    if (!content) return;
    // The highlight area covers filled rows only: 3 rows give a height of 72, so the empty space
    // below does not light up.
    const int32_t rows = std::min<int32_t>(static_cast<int32_t>(TotalRows()), kRaceListVisibleRows);
    highlighter.Detach();
    highlighter.Attach(content, Point{kRowsArea.w, kRowHeight}, Rect{kRowsArea.x, kRowsArea.y, kRowsArea.w, rows * kRowHeight},
                       kRowHeight);
    // The ancestors' view shows the list without a highlight and takes no clicks.
    if (ancestorMode == 1) highlighter.active = 0;
}

void RacehorseRaceListPanel::SetHorse(uint32_t horse) {
    ScopedUpdateHold hold;
    // The id is set before LoadRows, which reads it. The highlight is chosen last, since
    // repainting would draw over it.
    entityId = horse;
    LoadRows();
    if (HasImage()) Redraw();
    if (highlighter.active) highlighter.SelectRow(0);
}

int32_t RacehorseRaceListPanel::MarkerY() const {
    // The marker shows only when a race ahead and a race run are both visible. With first equal to
    // upcoming the border is at the top edge, and the marker goes out of sight.
    if (career == 0 || !(first < upcoming && upcoming < first + kRaceListVisibleRows)) return -16;
    // With upcoming 3 and first 1 this is (3 - 1 + 2) * 24 = 96. The first career row then has its
    // text at 60 + 2 * 24 = 108, so the 16-pixel marker lies across the border above it.
    return static_cast<int32_t>(upcoming - first + 2) * kRowHeight;
}

void RacehorseRaceListPanel::PlaceTodayMarker() {
    if (!marker) return;
    const int32_t y = MarkerY();
    if (marker->place.y != y) marker->MoveResize(4, y, 16, 16);
}

// ---- Drawing ------------------------------------------------------------------------------------------------

void RacehorseRaceListPanel::Paint() {
    ScopedUpdateHold hold;
    DrawPicture(g_PackPictureCache, kListPlate, 0, 0, kRasterCopy, *this, 1);
    char text[32];
    uint32_t month = 0, week = 0;
    WeekToCalendar(GetPeriod(), GetWeekOfPeriod(), &month, &week);
    // Month and week count from 0, so both are raised by one for display.
    FormatString(text, "%w月%w週", static_cast<int32_t>(month + 1), static_cast<int32_t>(week + 1));
    Text(*this, 20, 4, text);
    DrawRows();
}

void RacehorseRaceListPanel::DrawRows() {
    if (!content || !content->HasImage()) return;
    ScopedUpdateHold hold;
    // Zero pixels let the plate through, so this wipes old rows, including those below a list that
    // has become shorter.
    content->DrawBox(0, 0, 632, 240, 0, kRasterCopy, 0);
    const uint32_t total = TotalRows();
    for (uint32_t i = 0; i < static_cast<uint32_t>(kRaceListVisibleRows) && first + i < total; ++i)
        DrawRow(first + i, kFirstRowY + kRowHeight * static_cast<int32_t>(i));
    PlaceTodayMarker();
}

void RacehorseRaceListPanel::RedrawRows() {
    ScopedUpdateHold hold;
    // The row is noted and the old background put back before drawing; put back afterwards, it
    // would cover the fresh text.
    const int32_t row = highlighter.currentRow;
    highlighter.RestoreBackground();
    DrawRows();
    if (row != -1 && highlighter.active) highlighter.SelectRow(row);
}

void RacehorseRaceListPanel::DrawRow(uint32_t row, int32_t y) {
    if (row < upcoming)
        DrawUpcomingRow(codes[row], y);
    else if (row - upcoming < career)
        DrawResultRow(codes[kUpcomingRowPlaces + (row - upcoming)], y);
}

void RacehorseRaceListPanel::DrawRaceCells(uint16_t code, int32_t y) {
    Panel& p = *content;
    const uint32_t race = GetRaceIndexFromCode(code);
    uint32_t month = 0, week = 0;
    WeekToCalendar(GetCodePeriod(code), GetCodeWeek(code), &month, &week);
    char text[64];
    // The year is worked out from the current year, the age in the code and the horse's age now,
    // because the code holds an age and not a year.
    FormatString(text, "%02d %y %y", static_cast<int32_t>(RaceListYear(GetYearMod10000(), GetCodeAge(code), GetHorseAge(entityId))),
                 static_cast<int32_t>(month + 1), static_cast<int32_t>(week + 1));
    Text(p, 20, y, text);
    const uint32_t type = GetCodeType(code);
    const uint32_t course = GetRaceCodeRacecourse(code);
    // Types up to 2 have a weekday, a track and a race number. The others show dashes for day and
    // number, and the track name only for type 5, otherwise the country.
    if (type <= 2) {
        Text(p, 92, y, GetWeekdayName(static_cast<int32_t>(GetCodeDay(code))));
        Text(p, 116, y, GetTrackName(course));
        FormatString(text, "%y", static_cast<int32_t>(GetCodeRaceNumber(code) + 1));
        Text(p, 172, y, text);
    } else {
        Text(p, 92, y, "－");
        Text(p, 116, y, type == 5 ? GetTrackName(course) : GetCountryShortName(static_cast<int32_t>(GetRacecourseCountry(course))));
        Text(p, 172, y, "－");
    }
    const uint16_t colour = GetRaceClassColour(race);
    // Set directly because DrawTextFitAt is called without the Text helper.
    p.SetTextColor(4, colour, 0);
    p.DrawTextFitAt(196, y, GetRaceName(race), 14);
    Text(p, 316, y, GetRaceClassShortName(race), colour);
    // The one-letter surface mark (芝, ダ): the column holds the mark and four digits.
    FormatString(text, "%s%4d", GetSurfaceShortName(IsTurfRace(race) ? 0 : 1), static_cast<int32_t>(GetRaceDistance(race)));
    Text(p, 404, y, text, IsTurfRace(race) ? kTurfColour : kDirtColour);
}

void RacehorseRaceListPanel::DrawUpcomingRow(uint16_t code, int32_t y) {
    Panel& p = *content;
    // Clears this row's strip alone. After a scroll copy the strip still holds the pixels of
    // another row.
    p.DrawBox(0, y - 1, 632, kRowHeight, 0, kRasterCopy, 0);
    const uint32_t horse = entityId;
    char text[64];
    // The order of these cases matters: the horse's own state and the empty and rest codes are
    // dealt with first, so that only a race code gets as far as DrawRaceCells.
    if (IsHorseBeforeStable(horse)) {
        Text(p, 212, y, "入  厩  前");
        return;
    }
    if (code == kEmptyCode) {
        Text(p, 212, y, "未     定");
        return;
    }
    if (IsHorseAtPasture(horse)) {
        const uint32_t reason = GetHorseRestReason(horse);
        char wording[32];
        if (reason >= kNamedRestReason)
            FormatString(wording, "放牧  %s", GetInjuryName(static_cast<int32_t>(reason)));
        else
            FormatRestWeeks(GetHorseRestWeeks(horse), wording);
        Text(p, 204, y, wording);
        return;
    }
    if (GetCodePeriod(code) == kRestPeriod) {
        char wording[32];
        FormatRestWeeks(GetRestWeeks(code), wording);
        Text(p, 204, y, wording);
        return;
    }
    DrawRaceCells(code, y);
    Text(p, 356, y, "－");
    Text(p, 380, y, "－");
    Text(p, 460, y, "-.--.-");
    // The planned jockey stands beside the race he is booked for: the horse's next race.
    const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(horse));
    const uint32_t slot = FindHorseExtraSlot(horse);
    // Jockey numbers below 400 are real, and 400 stands for none. The booking belongs to the next
    // race only, so other planned races show dashes.
    const uint32_t jockey = IsPlayerHorse(horse) && IsRaceCodeValid(next) && IsSameRaceSlot(code, next) ? GetPlannedJockey(slot) : 400;
    if (jockey < 400) {
        StrCopyN(text, GetJockeyFullName(jockey), kJockeyNameBytes);
        Text(p, 516, y, text);
    } else {
        Text(p, 516, y, "－－－－－");
    }
}

void RacehorseRaceListPanel::DrawResultRow(uint16_t code, int32_t y) {
    Panel& p = *content;
    const uint32_t horse = entityId;
    const uint32_t age = GetHorseAge(horse), codeAge = GetCodeAge(code);
    // Years between the race and now: a horse aged 5 with a code of age 3 gives 2. The test keeps
    // the unsigned subtraction from wrapping.
    const uint32_t back = age >= codeAge ? age - codeAge : 0;
    const uint32_t place = FindResultRunner(code, horse, back);
    p.DrawBox(0, y - 1, 632, kRowHeight, 0, kRasterCopy, 0);
    DrawRaceCells(code, y);
    // A race whose stored result no longer holds the horse shows its cells alone.
    if (place >= kResultPlaces) return;
    char text[32];
    FormatString(text, "%y", static_cast<int32_t>(GetResultPopularity(code, place, back) + 1));
    Text(p, 356, y, text);
    DrawTintedIcon(p, 380, y, GetResultGoing(code, back), place);
    uint8_t time[3] = {};
    const int32_t tenths = GetResultTime(code, place, back);
    // A negative time is shown as zero, since the cast to unsigned would make it huge.
    SplitRaceTime(static_cast<uint32_t>(tenths < 0 ? 0 : tenths), time);
    FormatString(text, "%d.%02d.%d", time[0], time[1], time[2]);
    Text(p, 460, y, text);
    const uint32_t jockey = GetResultJockey(code, place, back);
    if (jockey < 400) {
        StrCopyN(text, GetJockeyFullName(jockey), kJockeyNameBytes);
        Text(p, 516, y, text);
    }
}

// ---- Scrolling ----------------------------------------------------------------------------------------------

template <typename Step>
void RacehorseRaceListPanel::KeepHighlight(Step step) {
    // The hold covers the whole step, so the bare, the shifted and the highlighted rows appear as
    // one change. The highlight must be off while pixels are copied, or its colours would move
    // with the row.
    ScopedUpdateHold hold;
    const int32_t row = highlighter.currentRow;
    highlighter.RestoreBackground();
    step();
    if (row != -1 && highlighter.active) highlighter.SelectRow(row);
}

void RacehorseRaceListPanel::ShowFirst(uint32_t row) {
    // The wheel and the arrow steps change first without touching the bar, so its position is set
    // from here.
    scrollBar.position = row;
    if (IsScrollBarAttached(*this, scrollBar)) scrollBar.Redraw();
}

void RacehorseRaceListPanel::ScrollUp() {
    if (first == 0 || !content) return;
    KeepHighlight([&] {
        --first;
        // Six rows, 144 pixels from y 59, move down to y 83. The top row is then free for the race
        // that comes in, and only that one is drawn.
        BlitPictureRect(*content, Rect{0, kFirstRowY - 1, 632, kRowHeight * 6}, 0, kFirstRowY - 1 + kRowHeight);
        DrawRow(first, kFirstRowY);
        PlaceTodayMarker();
    });
    ShowFirst(first);
}

void RacehorseRaceListPanel::ScrollDown() {
    if (first + kRaceListVisibleRows >= TotalRows() || !content) return;
    KeepHighlight([&] {
        BlitPictureRect(*content, Rect{0, kFirstRowY - 1 + kRowHeight, 632, kRowHeight * 6}, 0, kFirstRowY - 1);
        ++first;
        // After the step the last visible row is first + 6, drawn in the strip the copy left
        // behind.
        DrawRow(first + kRaceListVisibleRows - 1, kLastRowY);
        PlaceTodayMarker();
    });
    ShowFirst(first);
}

void RacehorseRaceListPanel::ScrollTo(uint32_t row) {
    const uint32_t total = TotalRows();
    // The last top row that still fills the view: 20 rows give 13, and a list of seven or fewer
    // gives 0.
    const uint32_t last = total > kRaceListVisibleRows ? total - kRaceListVisibleRows : 0;
    row = std::min(row, last);
    if (row == first) return;
    KeepHighlight([&] {
        first = row;
        DrawRows();
    });
}

void RacehorseRaceListPanel::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    switch (event.code) {
    case kScrollLineUp: ScrollUp(); break;
    case kScrollLineDown: ScrollDown(); break;
    case kScrollPageUp:
        // Compared before subtracting, so a page up near the top stops at 0 and does not wrap.
        ScrollTo(first > static_cast<uint32_t>(kRaceListVisibleRows) ? first - kRaceListVisibleRows : 0);
        ShowFirst(first);
        break;
    case kScrollPageDown:
        ScrollTo(first + kRaceListVisibleRows);
        ShowFirst(first);
        break;
    case kScrollThumbMovedV:
    case 57353:
        // The bar has already moved here and the rows follow it, so ShowFirst is not needed.
        ScrollTo(scrollBar.position);
        break;
    default: ClickRow(event); break;
    }
}

void RacehorseRaceListPanel::ClickRow(InputEvent& event) {
    if (ancestorMode == 1 || !content) return;
    const int32_t row = highlighter.ClickedRow(event.pos);
    const int32_t shown = std::min<int32_t>(kRaceListVisibleRows, static_cast<int32_t>(TotalRows()));
    // Clicks beside the rows or below the last filled one are ignored.
    if (row < 0 || row >= shown) return;
    WaitForRelease(screenId);
    const uint32_t r = first + static_cast<uint32_t>(row);
    const uint16_t code = RowCode(r);
    // Undecided and rest rows hold no race to open.
    if (!IsRaceCodeValid(code)) return;
    InfoRequest info;
    info.kind = InfoWindow::Race;
    info.id = code;
    info.flags = static_cast<uint32_t>(r < upcoming ? kCandidatesMode : kResultsMode);
    info.horse = entityId;
    GetDialogue().Browse(info);
}

void RacehorseRaceListPanel::OnTick(InputEvent& event) {
    SlideStep(event);
    // Rows are not tracked while the panel slides, as its place changes from tick to tick.
    if (!content || !highlighter.active || slideState == kSlideMoving) return;
    const Rect r = GetWindowRect();
    highlighter.TrackPoint(Point{event.pos.x - r.x, event.pos.y - r.y});
}

int RacehorseRaceListPanel::OnWheel(InputEvent& event) {
    if (TotalRows() <= 6) return 0;
    if (!Widget::OnWheel(event)) return 0;
    const int32_t setting = g_App.WheelScrollLines;
    if (setting <= 0) return 0;
    // A setting above 6 counts as one full page of seven rows.
    const int32_t lines = setting <= 6 ? setting : 7;
    const int32_t n = std::abs(static_cast<int32_t>(event.wheel)) * lines;
    const int32_t total = static_cast<int32_t>(TotalRows());
    const int32_t at = static_cast<int32_t>(first);
    // A negative wheel value goes down the list. With 20 rows, first 10, wheel -2 and 3 lines a
    // notch, 10 + 6 is cut to 13.
    const int32_t to = event.wheel < 0 ? std::min(at + n, total - kRaceListVisibleRows) : std::max(at - n, 0);
    // At either end the turn is still reported as handled, though nothing moves.
    if (to < 0 || to == at) return 1;
    ScrollTo(static_cast<uint32_t>(to));
    ShowFirst(first);
    return 1;
}
