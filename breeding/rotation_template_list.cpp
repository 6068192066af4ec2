// The planner's template list and template preview.
#include "breeding/rotation_template_list.h"

#include <algorithm>
#include <cstdlib>

#include "breeding/rotation_planner.h"
#include "database/storage/game_state.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/storage/race_slot_code.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/text_format.h"
#include "framework/wait.h"
#include "gamekit/draw_helpers.h"
#include "gamekit/gamekit_vocabulary.h"
#include "gamekit/panel_ops.h"
#include "gamekit/scroll_bar.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"

namespace {

constexpr uint16_t kListId = 243;
constexpr uint16_t kRowPanelId = 244;
constexpr uint16_t kPreviewId = 245;
constexpr uint16_t kPreviewInnerId = 246;
constexpr uint16_t kFlags = 0x8080;
constexpr uint16_t kRotationTemplateListWhite = 0x7FFF;
constexpr uint16_t kEdge = 1057;
constexpr int32_t kRotationTemplateListRowHeight = 24;
constexpr int32_t kRowsTop = 51;
constexpr uint32_t kRotationTemplateListThumbReleased = 57353;

// The row panel's rows (the highlight's area) and the part of them a click chooses from.
constexpr Rect kRowArea{8, kRowsTop, 238, kRotationTemplateListRowHeight * RotationCandidateList::kRows};
// Narrower than the highlight's area by 10 pixels on the left and 16 on the right, so a row can be
// lit at its edges while a click there chooses nothing.
constexpr Rect kClickArea{18, kRowsTop, 212, kRotationTemplateListRowHeight * RotationCandidateList::kRows};

// The pictures: the list's sheet, template 0's number, the preview's months (and weeks) from 1, the
// month and week signs, and the mark between two entries.
constexpr int32_t kListSheet = 1673;
// Template t uses this number plus t, so template 29 has picture 5551.
constexpr int32_t kFirstNumber = 5522;
// The value added must stay at 11 or below: 5689 + 12 would already be 5701, the month sign.
constexpr int32_t kFirstDigit = 5689;
constexpr int32_t kMonthSign = 5701;
constexpr int32_t kWeekSign = 5702;
constexpr int32_t kEntryLink = 20;
constexpr int32_t kPreviewFrameKey = 65;

bool RotationTemplateListIsRace(uint16_t code) { return IsRaceCodeValid(code) != 0; }
// An empty entry is ruled out first, so it counts as neither a rest nor a race.
bool RotationTemplateListIsRest(uint16_t code) { return code != kRaceCodeNone && IsRaceCodeSpecial(code) != 0; }

}  // namespace

// ---- The list ------------------------------------------------------------------------------------------

RotationCandidateList::~RotationCandidateList() { ReleaseParts(); }

// The row panel must exist before the highlighter is attached to it. It sits 48 pixels into the
// list, and the rows are drawn in its coordinates, not the list's.
void RotationCandidateList::Build(WindowId screen) {
    Create(screen, kListId, kFlags, 6, 54, 320, 304, 0xFFFF);
    top = 0;
    rows = new Widget(screen, kRowPanelId, kFlags, 48, 0, 272, 304, 0);
    AddChild(rows);
    scrollBar = new VScrollBar();
    AddChild(scrollBar);
    scrollBar->Place(Rect{296, kRowsTop, 16, kRotationTemplateListRowHeight * kRows});
    scrollBar->SetRange(0, kRotationTemplateCount, kRows, 0);
    scrollBar->SetStyles(3, 3, 3);
    // The saved background is a whole row of the highlight's area (238 × 24), not the narrower
    // click area: a block of 212 × 24 would be overrun by every save.
    highlighter.Attach(rows, Point{kRowArea.w, kRotationTemplateListRowHeight}, kRowArea, kRotationTemplateListRowHeight);
}

// The highlighter goes first because it works on the row panel. The region is released while the
// panel still exists, and each pointer is cleared, so the destructor's call after Hide finds
// nothing left to free.
void RotationCandidateList::ReleaseParts() {
    highlighter.Detach();
    if (scrollBar != nullptr) {
        RemoveChild(scrollBar);
        delete scrollBar;
        scrollBar = nullptr;
    }
    if (rows != nullptr) {
        RemoveChild(rows);
        g_Display.ReleaseRegion(&rows->region);
        delete rows;
        rows = nullptr;
    }
}

// The highlight is detached while the panel is still on the screen. Afterwards the row panel is
// null, which is why DrawRow, Step and OnTick test for it.
void RotationCandidateList::Hide() {
    highlighter.Detach();
    Widget::Hide();
    ReleaseParts();
}

// Turns a row on the screen into a template: with top 5 and row 3 lit it is template 8. Without a
// highlight it is -1.
int32_t RotationCandidateList::HighlightedTemplate() const {
    return highlighter.currentRow < 0 ? -1 : top + highlighter.currentRow;
}

void RotationCandidateList::Paint() {
    ScopedUpdateHold hold;
    Clear();
    DrawPicture(g_PackPictureCache, kListSheet, 48, 0, 4, *this, 1);
    DrawRows();
}

void RotationCandidateList::DrawRows() {
    for (int32_t r = 0; r < kRows; ++r) DrawRow(r);
}

void RotationCandidateList::DrawRow(int32_t row) {
    if (rows == nullptr) return;
    ScopedUpdateHold hold;
    const int32_t y = kRowsTop + kRotationTemplateListRowHeight * row;
    // The whole strip is filled first, or the old number and name would show under the new ones
    // after a scroll.
    rows->DrawBox(0, y, 272, kRotationTemplateListRowHeight, 0, 0, 0);
    const uint32_t t = static_cast<uint32_t>(top + row);
    DrawPicture(g_PackPictureCache, kFirstNumber + static_cast<int32_t>(t), 8, y + 3, 4, *rows, 1);
    // A name is only ever drawn as text, never used as a format.
    DrawEdgedShadowText(*rows, 40, y + 3, GetRotationTemplateName(t), kRotationTemplateListWhite, kEdge);
}

// Runs a change of the rows with the highlight taken off. The saved background shows the old rows,
// so it must be put back before they change; selecting the row afterwards saves the new picture.
// The highlight keeps its place on the screen, so a different template may then lie under it.
template <typename Change>
void RotationCandidateList::KeepingHighlight(Change change) {
    ScopedUpdateHold hold;
    const int32_t row = highlighter.currentRow;
    highlighter.RestoreBackground();
    change();
    if (row != -1) highlighter.SelectRow(row);
    if (scrollBar != nullptr) {
        // The bar is set from top after each change, so buttons, wheel and thumb all leave it in
        // agreement with the list.
        scrollBar->position = static_cast<uint32_t>(top);
        scrollBar->Redraw();
    }
}

// Targets outside the list are clamped, so a page up near the start lands on 0. If nothing would
// move, nothing is redrawn.
void RotationCandidateList::ScrollTo(int32_t newTop) {
    newTop = std::clamp(newTop, 0, kLastTop);
    if (newTop == top) return;
    KeepingHighlight([&] {
        top = newTop;
        DrawRows();
    });
}

// Scrolls by one row: the rows that stay visible are moved as a block and only the uncovered one
// is drawn. It works for -1 and 1 alone, as the block always moves by a single row. At either end
// it does nothing.
void RotationCandidateList::Step(int32_t delta) {
    const int32_t newTop = top + delta;
    if (newTop < 0 || newTop > kLastTop || rows == nullptr) return;
    KeepingHighlight([&] {
        // Set before DrawRow, which takes the template number from it.
        top = newTop;
        const int32_t shifted = kRotationTemplateListRowHeight * (kRows - 1);
        if (delta < 0) {
            BlitPictureRect(*rows, Rect{0, kRowsTop, 272, shifted}, 0, kRowsTop + kRotationTemplateListRowHeight);
            DrawRow(0);
        } else {
            BlitPictureRect(*rows, Rect{0, kRowsTop + kRotationTemplateListRowHeight, 272, shifted}, 0, kRowsTop);
            DrawRow(kRows - 1);
        }
    });
}

void RotationCandidateList::ScrollUp() { Step(-1); }
void RotationCandidateList::ScrollDown() { Step(1); }

// Redraws the rows only when the template is in view: top is the first visible one and top + kRows
// the first below the list.
void RotationCandidateList::RefreshTemplate(uint32_t t) {
    if (static_cast<int32_t>(t) < top || static_cast<int32_t>(t) >= top + kRows) return;
    KeepingHighlight([&] { DrawRows(); });
}

void RotationCandidateList::OnTick(InputEvent& event) {
    if (rows == nullptr) return;
    // Takes off the list's place, then the row panel's. With the list at (6, 54) and the panel at
    // (48, 0), the point (100, 140) becomes (46, 86), inside row 1, which covers 75 to 98.
    highlighter.TrackPoint(SubtractPoints(SubtractPoints(event.pos, place), rows->place));
}

int RotationCandidateList::OnWheel(InputEvent& event) {
    if (!Widget::OnWheel(event)) return 0;
    const int32_t lines = g_App.WheelScrollLines;
    if (lines == 0) return 0;
    // A setting from 1 to kRows - 1 is used as it is; a negative or larger one scrolls a whole
    // page. At 3 lines a wheel value of -2 moves the list 6 rows down.
    const int32_t perStep = (lines >= 1 && lines < kRows) ? lines : kRows;
    const int32_t steps = std::abs(static_cast<int32_t>(event.wheel)) * perStep;
    ScrollTo(event.wheel < 0 ? std::min(top + steps, kLastTop) : std::max(top - steps, 0));
    return 0;
}

// Scroll bar events move the list and end here. A click on a name is turned into a command by
// rewriting the event's code, for whoever handles the event next.
void RotationCandidateList::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    switch (event.code) {
        case kScrollLineUp: ScrollUp(); return;
        case kScrollLineDown: ScrollDown(); return;
        case kScrollPageUp: ScrollTo(top - kRows); return;
        case kScrollPageDown: ScrollTo(top + kRows); return;
        case kScrollThumbMovedV:
        case kRotationTemplateListThumbReleased:
            // The bar's position is already the new one at this point, so the list follows it.
            if (scrollBar != nullptr) ScrollTo(static_cast<int32_t>(scrollBar->position));
            return;
        default: break;
    }
    if (rows == nullptr || event.code != rows->id) return;
    // A click on a name: the position is the row panel's after the dispatch. The highlight is
    // brought under it first, so the template chosen is the one clicked even before a tick.
    if (!PointInRect(event.pos, kClickArea)) return;
    highlighter.TrackPoint(event.pos);
    WaitForRelease(screenId);
    const int32_t t = HighlightedTemplate();
    if (t < 0 || t >= static_cast<int32_t>(kRotationTemplateCount)) return;
    // Template 7 leaves as kFirstTemplateCommand + 7. A click that chose nothing returned earlier,
    // with the row panel's id still in the code.
    event.code = static_cast<uint16_t>(kFirstTemplateCommand + t);
}

// ---- The preview ---------------------------------------------------------------------------------------

RotationTemplatePreview::~RotationTemplatePreview() { ReleaseInner(); }

// The inner panel covers the whole preview and carries the template, so another one can be shown
// without drawing the frame again.
void RotationTemplatePreview::Build(WindowId screen) {
    Create(screen, kPreviewId, kFlags, 11, 406, 776, 184, 0xFFFF);
    inner = new Widget(screen, kPreviewInnerId, kFlags, 0, 0, 776, 184, 0);
    AddChild(inner);
}

// The region is released before the panel that holds it is deleted. With the pointer cleared, a
// second call returns at once and ShowTemplate draws nothing.
void RotationTemplatePreview::ReleaseInner() {
    if (inner == nullptr) return;
    RemoveChild(inner);
    g_Display.ReleaseRegion(&inner->region);
    delete inner;
    inner = nullptr;
}

void RotationTemplatePreview::Hide() {
    Widget::Hide();
    ReleaseInner();
}

void RotationTemplatePreview::Paint() {
    ScopedUpdateHold hold;
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], kPreviewFrameKey, 0, 0, 0, *this);
    // A repaint goes back to template 0, whichever was shown before.
    ShowTemplate(0);
}

// A number past the last template leaves the one on show, and the record of it, unchanged.
void RotationTemplatePreview::ShowTemplate(uint32_t t) {
    if (inner == nullptr || t >= kRotationTemplateCount) return;
    ScopedUpdateHold hold;
    shown = static_cast<int32_t>(t);
    Widget& w = *inner;
    w.DrawBox(0, 0, 776, 184, 0, 0, 0);
    w.SetTextColor(4, kTextInk, 0);
    uint16_t entries[kRotationTemplateRaces];
    // All the entries are fetched before any is drawn, because the gap marks look one entry ahead
    // and GapWeeks needs them as an array.
    for (uint32_t c = 0; c < kRotationTemplateRaces; ++c) {
        entries[c] = static_cast<uint16_t>(GetRotationTemplateRace(t, c));
    }
    char text[64];
    for (uint32_t c = 0; c < kRotationTemplateRaces; ++c) {
        const uint16_t e = entries[c];
        // Five entries to a line: entry 7 is in column 2 of the second line, at x 288 and y 64.
        const int32_t x = static_cast<int32_t>(c % 5) * 144, y = static_cast<int32_t>(c / 5) * 64;
        if (RotationTemplateListIsRest(e)) {
            // A month counts as four weeks, so a rest of 12 weeks reads as 3; the division drops
            // any remainder.
            FormatString(text, sizeof text, "放牧：%yカ月", GetRestWeeks(e) / 4);
            DrawEdgedShadowText(w, x + 32, y + 72, text, kRotationTemplateListWhite, kEdge);
        } else if (RotationTemplateListIsRace(e)) {
            uint16_t race = 0;
            uint32_t month = 0, week = 0;
            DecodeRaceCodeCalendar(e, &race, &month, &week);
            DrawPicture(g_PackPictureCache, kFirstDigit + static_cast<int32_t>(month), x + 46, y + 47, 4, w, 1);
            DrawPicture(g_PackPictureCache, kMonthSign, x + 65, y + 47, 4, w, 1);
            DrawPicture(g_PackPictureCache, kFirstDigit + static_cast<int32_t>(week), x + 82, y + 47, 4, w, 1);
            DrawPicture(g_PackPictureCache, kWeekSign, x + 101, y + 47, 4, w, 1);
            // The date is drawn in any case, but the name only for a race number within the table.
            if (race < kRaceCount) {
                DrawPlannerRaceName(w, x + 32, y + 72, race);
            }
        }
        // The mark belongs to the pair c and c + 1, so the last entry has none, and the first test
        // keeps the look ahead inside the array. For entry 4 it lands at x 722, at the end of the
        // first line.
        if (c + 1 < kRotationTemplateRaces && entries[c + 1] != kRaceCodeNone) {
            DrawPicture(g_PackPictureCache, kEntryLink, x + 146, y + 49, 4, w, 1);
            DrawGapWeeks(w, x + 150, y + 52, GapWeeks(entries, c));
        }
    }
}
