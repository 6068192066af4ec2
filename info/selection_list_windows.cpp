// The selection list windows: their frame, rows, highlight, scrolling and closing, and the seven
// kinds with their messages, rows and information windows.
#include "info/selection_list_windows.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "database/entities/broodmare.h"
#include "database/storage/display_names.h"
#include "database/entities/other_persons.h"
#include "database/entities/owner.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/storage/static_objects.h"
#include "database/entities/young_horse.h"
#include "framework/text_format.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/wait.h"
#include "gamekit/buttons.h"
#include "gamekit/gamekit_vocabulary.h"
#include "gamekit/modal.h"
#include "gamekit/scroll_bar.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "info/entity_pickers.h"
#include "media/message_context.h"
#include "media/message_text.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"

namespace {

// Ten rows of 24 pixels from y 44 end at 284. In a 324-pixel window the close button starts at 324
// - 36 = 288, just below them, so a change here or to the row height has to leave that gap.
constexpr int32_t kVisibleRows = 10;
constexpr uint16_t kHeadingInk = 0x7FFF;
constexpr int32_t kHeadingY = 20;
// The close button (戻る) stands where the sorted lists have their 閉じる.
constexpr int32_t kClosePicture = 1070;
constexpr int32_t kClosePressedPicture = 1074;
constexpr uint16_t kOutline = 0x6800;
// The release of the scroll bar's thumb. OnNotify treats it like a moving thumb, so the list ends
// at the position where the thumb was let go.
constexpr uint32_t kScrollThumbReleased = 57353;

}  // namespace

// The id array is borrowed, not copied: rows are read from it at each draw and it is handed on to
// the information window, so it must outlive this window. The count is taken once here, and
// entries added or removed later would not be noticed.
SelectionListWindow::SelectionListWindow(uint16_t* listIds, uint32_t end, int32_t backgroundKey)
    : ids(listIds), count(CountPickerIds(listIds, end)), background(backgroundKey) {}

// Hide has normally released the parts already; Release then finds null pointers and does nothing.
// This covers a window destroyed without Hide.
SelectionListWindow::~SelectionListWindow() { Release(); }

// Takes back what Build created. Each pointer is cleared after its part is gone, which lets Hide
// and the destructor both call this.
void SelectionListWindow::Release() {
    // A part leaves the child list before it dies, so the window never holds a pointer to a freed
    // child. A part that is a Widget goes through its own Delete instead of a plain delete.
    auto drop = [this](HitRegion* part) {
        if (!part) return;
        RemoveChild(part);
        if (Widget* w = part->AsWidget())
            w->Delete(1);
        else
            delete part;
    };
    drop(closeButton);
    drop(rowPanel);
    drop(scrollBar);
    closeButton = nullptr;
    rowPanel = nullptr;
    scrollBar = nullptr;
    // Cleared together with the bar, as UpdateBar relies on this flag alone before it uses the
    // pointer.
    scrollBarAdded = false;
}

// Lays the window out from its size, starting at the first entry with no row outlined. The window
// is created before the row panel, which needs its screen id, and the message comes after Show,
// when the list is already up.
void SelectionListWindow::Build(int32_t x, int32_t y, int32_t w, int32_t h) {
    frame = Rect{x, y, w, h};
    first = 0;
    highlighted = kNoSelectionRow;
    // The hit area covers just the filled rows: three entries give a height of 72, so a point at y
    // 116 or below belongs to no row. An empty list gives height 0 and can't be hit.
    rowArea = Rect{16, 44, w - 49, 24 * std::min(count, kVisibleRows)};
    Create(g_MainWindowId, 243, 0xA000, x, y, w, h, 240);
    // The panel shares the window's top left corner, so a point has the same coordinates in both.
    // It is 33 pixels narrower, which leaves the right edge to the scroll bar.
    rowPanel = new Widget(screenId, 244, 0x8080, 0, 0, w - 33, h, 241);
    AddChild(rowPanel);
    closeButton = new PictureButton(kSelectionCloseCommand, Rect{w - 88, h - 36, 56, 24}, kClosePicture,
                                    kClosePressedPicture, 0xFFFF, kClosePicture, 1);
    AddChild(closeButton);
    // The bar object exists for short lists too, but becomes a child only when there are more than
    // ten entries; scrollBarAdded records which case holds.
    scrollBar = new VScrollBar();
    if (count > kVisibleRows) {
        AddChild(scrollBar);
        scrollBar->Place(Rect{w - 31, 16, 16, 268});
        // With 25 entries the range is 0 to 25 with a page of 10, matching a last first row of 15
        // in ScrollTo.
        scrollBar->SetRange(0, static_cast<uint32_t>(count), kVisibleRows, 0);
        scrollBar->SetStyles(3, 3, 3);
        scrollBarAdded = true;
    }
    Widget::Show();
    ShowHelp();
}

// The outline is forgotten without restoring its pixels, since the window is leaving the screen
// anyway.
void SelectionListWindow::Hide() {
    RemoveHighlight(false);
    Widget::Hide();
    // The panel's region must be given back while the panel still exists, so this comes before
    // Release deletes it.
    if (rowPanel) g_Display.ReleaseRegion(&rowPanel->region);
    Release();
}

// ---- Drawing ------------------------------------------------------------------------------------------

void SelectionListWindow::Paint() {
    // The background goes onto the window itself, the headings and rows onto the panel over it.
    // That is why a row can be cleared and redrawn without painting the background again.
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], background, 0, 0, 0, *this);
    DrawRows();
}

void SelectionListWindow::DrawRows() {
    if (!rowPanel) return;
    // The rows are drawn anew: the outline goes without its pixels coming back.
    RemoveHighlight(false);
    DrawHeadings();
    // DrawHeadings leaves its own colours set on the panel, so the row colours are set again here,
    // before the first cell is written.
    SetTextColor(4, kTextInk, 0);
    rowPanel->SetTextColor(4, kTextInk, 0);
    // Stops at the last entry when the list is shorter than the view. With 4 entries, rows at y
    // 44, 68, 92 and 116 are drawn.
    for (int32_t i = 0; i < kVisibleRows && first + i < count; ++i) DrawRow(44 + 24 * i, first + i);
}

void SelectionListWindow::DrawHeadings() {
    rowPanel->SetTextColor(4, kHeadingInk, kTextInk);
    // The pointer and count come from SetHeadings, which the kind's constructor calls; without it
    // the count is 0 and no heading is written.
    for (size_t i = 0; i < headingCount_; ++i) rowPanel->DrawTextAt(headings_[i].x, kHeadingY, headings_[i].text);
}

void SelectionListWindow::Cell(int32_t x, int32_t y, const char* text, uint32_t fit) {
    // A null text leaves the cell blank.
    if (!text) return;
    // The limit counts bytes, not characters: 18 bytes hold nine two-byte characters. A fit of 0
    // means no limit, and a text within the limit is written at its normal width.
    if (fit && std::strlen(text) > fit)
        rowPanel->DrawTextFitAt(x, y + 4, text, fit);
    else
        rowPanel->DrawTextAt(x, y + 4, text);
}

// The strip spans the panel's full width. A row kind must call this before writing its cells, or
// the text of the entry that stood there before would show through after a scroll.
void SelectionListWindow::ClearRow(int32_t y) { rowPanel->DrawBox(0, y, frame.w - 33, 24, 0, 0, 0); }

// Shared by the lists of sold or priced horses, so their columns stay the same. The x values
// belong with the heading tables that use 20, 172, 212 and 404; moving a column means changing
// both.
void SelectionListWindow::SaleRow(int32_t y, const char* name, uint32_t age, uint32_t ranch, uint32_t value) {
    ClearRow(y);
    Cell(20, y, name, 18);
    FormatCell(176, y, "%y", age);
    Cell(212, y, GetRanchFullNameHalfWidth(ranch));
    FormatCell(404, y, "%-10k", value);
}

// ---- Highlight ----------------------------------------------------------------------------------------

uint16_t SelectionListWindow::RowAtPoint(Point p) const {
    // Testing the area first also keeps the subtraction below from going negative.
    if (!PointInRect(p, rowArea)) return kNoSelectionRow;
    // The result is a row of the view, not an entry of the list: y 100 gives (100 - 44) / 24 = 2,
    // and with first at 5 that is entry 7.
    return static_cast<uint16_t>((p.y - 44) / 24);
}

// Restoring makes sense only while the panel still shows what the pixels were saved from. Callers
// that redraw the rows or hide the window pass false; callers that move pixels or shift the
// outline pass true. Either way the buffer and the row are forgotten.
void SelectionListWindow::RemoveHighlight(bool restore) {
    if (highlighted != kNoSelectionRow && savedPixels && rowPanel && restore) {
        rowPanel->BlitImage(highlightRect.x, highlightRect.y, highlightRect.w, highlightRect.h, 0, savedPixels.get(), 1);
    }
    savedPixels.reset();
    highlighted = kNoSelectionRow;
}

void SelectionListWindow::Highlight(uint16_t row) {
    // The outline is already where it should be. Drawing it again would save pixels that contain
    // the outline itself.
    if (row == highlighted && !(row == kNoSelectionRow && savedPixels)) return;
    ScopedUpdateHold hold;
    RemoveHighlight(true);
    // The row is recorded before the buffer is requested, because opening a row depends on this
    // number and not on the outline being visible.
    highlighted = row;
    if (row == kNoSelectionRow || !rowPanel) return;
    highlightRect = Rect{16, 44 + 24 * row, frame.w - 49, 24};
    // Without the block for the pixels under it the outline is not drawn; the row still opens.
    savedPixels.reset(new (std::nothrow) uint16_t[static_cast<size_t>(highlightRect.w) * 24]);
    if (!savedPixels) return;
    // The pixels are read before the boxes are drawn, so that putting them back removes the
    // outline.
    rowPanel->ReadPixels(highlightRect.x, highlightRect.y, highlightRect.w, highlightRect.h, savedPixels.get());
    rowPanel->DrawBox(highlightRect.x, highlightRect.y, highlightRect.w, highlightRect.h, 1, 0, kOutline);
    // A second box one pixel further in makes the outline two pixels thick.
    rowPanel->DrawBox(highlightRect.x + 1, highlightRect.y + 1, highlightRect.w - 2, highlightRect.h - 2, 1, 0, kOutline);
}

// ---- Input --------------------------------------------------------------------------------------------

void SelectionListWindow::OnTick(InputEvent& event) {
    if (!(flags & kWidgetShown)) return;
    // A pointer that has left the rows gives kNoSelectionRow, which differs from the outlined row
    // and so takes the outline away.
    uint16_t row = RowAtPoint(event.pos);
    if (row != highlighted) Highlight(row);
}

void SelectionListWindow::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    // The click acts where it fell: the highlight is brought there first, as a tap comes before any
    // tick has followed the pointer. The close button's and the bar's clicks fell off the rows (their
    // positions are their own); any other click's position is the window's, the row panel's being
    // the same.
    const bool onRows = event.code != kSelectionCloseCommand &&
                        (event.code < kScrollLineUp || event.code > kScrollPressEnded);
    Highlight(onRows ? RowAtPoint(event.pos) : kNoSelectionRow);
    if (highlighted != kNoSelectionRow) {
        // The button must be up before the information window opens, so that the press that chose
        // the row is finished with. OpenRow then finds the entry through the highlight set above.
        WaitForRelease(screenId);
        OpenRow();
        return;
    }
    switch (event.code) {
    case kSelectionCloseCommand: g_ModalEndFlag = 1; break;
    case kScrollLineUp: ScrollUp(); break;
    case kScrollLineDown: ScrollDown(); break;
    case kScrollThumbMovedV:
    case kScrollThumbReleased:
        // The bar has already changed its own position; the list follows it. ScrollTo does nothing
        // while the thumb stays within the same row.
        if (scrollBar) ScrollTo(static_cast<int32_t>(scrollBar->position));
        break;
    case kScrollPageUp: PageUp(); break;
    case kScrollPageDown: PageDown(); break;
    default: break;
    }
}

int SelectionListWindow::OnRightButton(InputEvent&) {
    {
        ScopedUpdateHold hold;
        // The inner block ends the update hold, with the outline gone, before the modal loop is
        // told to end.
        RemoveHighlight(true);
    }
    g_ModalEndFlag = 1;
    return 1;
}

int SelectionListWindow::OnWheel(InputEvent& event) {
    if (count < kVisibleRows) return 0;
    if (!Widget::OnWheel(event)) return 0;
    int32_t lines = g_App.WheelScrollLines;
    if (lines == 0) return 0;
    // The system setting -1 means a page per notch, and ten or more lines are also cut to a page
    // of ten.
    int32_t per = (lines == -1 || lines >= 10) ? 10 : lines;
    int32_t step = std::abs(static_cast<int32_t>(event.wheel)) * per;
    // A negative wheel moves towards the end. With 25 entries, first at 13 and 3 lines, one notch
    // asks for 16 and gets 15, the last position that fills the view. At exactly ten entries both
    // limits are 0 and the list stays put.
    int32_t to = event.wheel < 0 ? std::min(first + step, count - kVisibleRows) : std::max(first - step, 0);
    if (to == first) return 0;
    ScopedUpdateHold hold;
    first = to;
    DrawRows();
    UpdateBar();
    return 0;
}

// ---- Scrolling ----------------------------------------------------------------------------------------

void SelectionListWindow::UpdateBar() {
    if (!scrollBarAdded) return;
    scrollBar->position = static_cast<uint32_t>(first);
    scrollBar->Redraw();
}

// Moves one row without redrawing the view: nine rows are shifted down as pixels and the top one
// is drawn anew. The outline must go first, or it would be shifted along with the pixels and stay
// behind.
void SelectionListWindow::ScrollUp() {
    if (first <= 0 || !rowPanel) return;
    ScopedUpdateHold hold;
    RemoveHighlight(true);
    --first;
    rowPanel->MoveArea(0, 44, frame.w - 33, 24 * 9, 0, 24);
    DrawRow(44, first);
    UpdateBar();
}

// The mirror of ScrollUp. With 12 entries, first goes from 1 to 2 and then stops, as 2 + 10
// reaches the count.
void SelectionListWindow::ScrollDown() {
    if (first + kVisibleRows >= count || !rowPanel) return;
    ScopedUpdateHold hold;
    RemoveHighlight(true);
    ++first;
    // The area begins at the second row, y 68, so moving it up by 24 overwrites the first row and
    // leaves the headings alone. The tenth row, at y 260, is then free for the new entry.
    rowPanel->MoveArea(0, 68, frame.w - 33, 24 * 9, 0, -24);
    DrawRow(44 + 24 * 9, first + 9);
    UpdateBar();
}

void SelectionListWindow::PageUp() { ScrollTo(std::max(first - kVisibleRows, 0)); }
// A page near the end is shortened to keep the view full: with 25 entries, first goes from 12 to
// 15, not to 22.
void SelectionListWindow::PageDown() { ScrollTo(std::max(0, std::min(first + kVisibleRows, count - kVisibleRows))); }

void SelectionListWindow::ScrollTo(int32_t row) {
    // The inner max keeps the upper bound at 0 for lists shorter than the view; std::clamp must
    // not be given an upper bound below its lower one.
    row = std::clamp(row, 0, std::max(0, count - kVisibleRows));
    if (row == first) return;
    ScopedUpdateHold hold;
    first = row;
    DrawRows();
    UpdateBar();
}

// ---- The kinds -----------------------------------------------------------------------------------------

namespace {

// The secretary's word on each list.
constexpr uint32_t kHelpPensionedStallions = 3078;
constexpr uint32_t kHelpNewStudStallions = 3087;
constexpr uint32_t kHelpUnboughtStallions = 3143;
constexpr uint32_t kHelpRetiredMares = 3071;
constexpr uint32_t kHelpOwnYoungHorses = 3125;
constexpr uint32_t kHelpYoungHorses = 12198;
constexpr uint32_t kHelpSoldStallions = 3189;
constexpr uint32_t kHelpSoldStallionsNoRanch = 3199;
constexpr uint32_t kHelpSoldBroodmares = 3176;
constexpr uint32_t kHelpBroodmares = 12188;

// The headings of each kind's columns, at the columns' own x.
constexpr SelectionHeading kFeeHeadings[] = {
    {20, "種牡馬名"}, {172, "年齢"}, {220, "種付料"}, {284, "父"}, {436, "系統"},
};
constexpr SelectionHeading kStandingFeeHeadings[] = {
    {20, "種牡馬名"}, {172, "年齢"}, {212, "繋養牧場"}, {388, "種付料"}, {452, "父"}, {604, "系統"},
};
constexpr SelectionHeading kMareValueHeadings[] = {
    {20, "繁殖牝馬名"}, {172, "評価額"}, {276, "系統"}, {444, "実績"},
};
constexpr SelectionHeading kRetiringHeadings[] = {
    {20, "馬名"}, {172, "性齢"}, {212, "クラス"}, {284, "父"}, {444, "引退後"},
};
constexpr SelectionHeading kYoungHorseHeadings[] = {
    {20, "馬名"}, {172, "性齢"}, {212, "馬主"}, {404, "価格"},
};
constexpr SelectionHeading kSoldStallionHeadings[] = {
    {20, "種牡馬名"}, {172, "年齢"}, {212, "繋養牧場"}, {404, "売却額"},
};
constexpr SelectionHeading kSoldMareHeadings[] = {
    {20, "繁殖牝馬名"}, {172, "年齢"}, {212, "繋養牧場"}, {404, "売却額"},
};
constexpr SelectionHeading kSaleMareHeadings[] = {
    {20, "繁殖牝馬名"}, {172, "年齢"}, {212, "繋養牧場"}, {404, "価格"},
};

// The row's information window over the whole list, at the row's entry; its result is not used.
void OpenInfo(InfoWindow kind, int32_t count, int32_t entry, uint16_t* ids, uint32_t modeWord) {
    // A local copy, so that whatever position Browse leaves there is dropped and the list stays at
    // its own scroll position.
    int32_t position = entry;
    InfoRequest r;
    r.kind = kind;
    r.ids = ids;
    r.count = count;
    r.position = &position;
    r.flags = modeWord;
    r.variant = 1;
    r.style = 1;
    GetDialogue().Browse(r);
}

// A list whose row opens the kind's information window over the whole list with the mode word.
class InfoSelectionWindow : public SelectionListWindow {
public:
    InfoSelectionWindow(uint16_t* list, uint32_t end, int32_t background, InfoWindow kind, uint32_t modeWord)
        : SelectionListWindow(list, end, background), kind_(kind), modeWord_(modeWord) {}
    // The whole list is passed along with the chosen entry, not just the one id, so the
    // information window has the neighbouring entries too.
    void OpenRow() override { OpenInfo(kind_, count, HighlightedEntry(), ids, modeWord_); }

protected:
    // A stallion row's start: the row cleared, the name and the age.
    void StallionNameAndAge(int32_t y, uint32_t id) {
        ClearRow(y);
        Cell(20, y, GetStallionName(id), 18);
        FormatCell(180, y, "%y", GetStallionAge(id));
    }

private:
    InfoWindow kind_;
    uint32_t modeWord_;
};

// The lists of sales on background 71, each entry with its value (0 without values).
class SoldListWindow : public InfoSelectionWindow {
public:
    // The values are borrowed like the ids and run parallel to them: values[i] belongs to ids[i].
    SoldListWindow(uint16_t* list, uint32_t end, InfoWindow kind, uint32_t modeWord, const uint32_t* values)
        : InfoSelectionWindow(list, end, 71, kind, modeWord), values_(values) {}

protected:
    // The index is the entry's place in the list, not its row in the view. Without a value array
    // the amount is 0.
    uint32_t ValueAt(int32_t index) const { return values_ ? values_[index] : 0u; }

private:
    const uint32_t* values_;
};

class StallionFeeListWindow : public InfoSelectionWindow {
public:
    explicit StallionFeeListWindow(uint16_t* list) : InfoSelectionWindow(list, 450, 75, InfoWindow::Stallion, 15) {
        SetHeadings(kFeeHeadings);
    }
    void ShowHelp() override { GetDialogue().Say(CurrentSecretarySpeaker(), kHelpPensionedStallions); }
    void DrawRow(int32_t y, int32_t index) override {
        const uint32_t id = ids[index];
        StallionNameAndAge(y, id);
        // The MoneyText temporary lives until the end of this statement, so its text is still
        // there while the cell is formatted.
        FormatCell(220, y, "%s", MoneyText(GetStallionStudFee(id), {.width = 6}).text);
        Cell(284, y, GetRegistryName(GetStallionSireRegistryId(id)), 18);
        Cell(436, y, GetSireLineName(GetStallionLine(id)), 18);
    }
};

// Like the fee list, with a ranch column added; fee, sire and line move right by 168 pixels, from
// 220, 284 and 436 to 388, 452 and 604. The imported flag changes the message and nothing else.
class StallionFeeListWindow2 : public InfoSelectionWindow {
public:
    StallionFeeListWindow2(uint16_t* list, int32_t imported)
        : InfoSelectionWindow(list, 450, 76, InfoWindow::Stallion, 15), imported_(imported) {
        SetHeadings(kStandingFeeHeadings);
    }
    void ShowHelp() override { GetDialogue().Say(CurrentSecretarySpeaker(), imported_ ? kHelpUnboughtStallions : kHelpNewStudStallions); }
    void DrawRow(int32_t y, int32_t index) override {
        const uint32_t id = ids[index];
        StallionNameAndAge(y, id);
        Cell(212, y, GetRanchFullNameHalfWidth(GetStallionRanch(id)));
        FormatCell(388, y, "%s", MoneyText(GetStallionStudFee(id), {.width = 6}).text);
        Cell(452, y, GetRegistryName(GetStallionSireRegistryId(id)), 18);
        Cell(604, y, GetSireLineName(GetStallionLine(id)), 18);
    }

private:
    int32_t imported_;
};

class BroodmareValueListWindow : public InfoSelectionWindow {
public:
    explicit BroodmareValueListWindow(uint16_t* list) : InfoSelectionWindow(list, 2310, 74, InfoWindow::Broodmare, 271) {
        SetHeadings(kMareValueHeadings);
    }
    void ShowHelp() override { GetDialogue().Say(CurrentSecretarySpeaker(), kHelpRetiredMares); }
    void DrawRow(int32_t y, int32_t index) override {
        static const char* const kStanding[] = {" なし", " ＯＰ", " 重賞", " ＧⅠ"};
        uint32_t id = ids[index];
        ClearRow(y);
        Cell(20, y, GetBroodmareName(id), 18);
        FormatCell(172, y, "%-10k", GetBroodmareValue(id));
        Cell(276, y, GetSireLineName(GetBroodmareLine(id)), 18);
        // The mask keeps the index within the four texts whatever the grade holds.
        Cell(444, y, kStanding[GetBroodmareProduceGrade(id) & 3]);
    }
};

class RacehorseAgeListWindow : public InfoSelectionWindow {
public:
    explicit RacehorseAgeListWindow(uint16_t* list) : InfoSelectionWindow(list, kRacehorseNone, 73, InfoWindow::Racehorse, 95) {
        SetHeadings(kRetiringHeadings);
    }
    // The message is chosen as the argument is evaluated, so the horse it names is in its slot
    // before Say runs.
    void ShowHelp() override { GetDialogue().Say(CurrentSecretarySpeaker(), ChooseRetirementMessage(ids, count)); }
    void DrawRow(int32_t y, int32_t index) override {
        uint32_t id = ids[index];
        ClearRow(y);
        Cell(20, y, GetHorseName(id, 0), 18);
        FormatCell(172, y, "%y%s", GetHorseAge(id), GetHorseSexName(id));
        Cell(212, y, GetRaceClassName(static_cast<int32_t>(GetHorseClass(id))));
        uint32_t sire = GetHorseSire(id);
        // A sire number from 450 up is no stallion entry, so the cell stays blank instead of
        // looking up a name.
        Cell(284, y, sire < 450 ? GetStallionName(sire) : "", 18);
        Cell(444, y, GetRetirementText(id));
    }
};

class YoungHorseListWindow : public InfoSelectionWindow {
public:
    YoungHorseListWindow(uint16_t* list, int32_t own) : InfoSelectionWindow(list, 2400, 71, InfoWindow::YoungHorse, 1031), own_(own) {
        SetHeadings(kYoungHorseHeadings);
    }
    void ShowHelp() override { GetDialogue().Say(CurrentSecretarySpeaker(), own_ ? kHelpOwnYoungHorses : kHelpYoungHorses); }
    void DrawRow(int32_t y, int32_t index) override {
        uint32_t id = ids[index];
        ClearRow(y);
        Cell(20, y, GetYoungHorseDisplayName(id), 18);
        FormatCell(172, y, "%s%s", GetYoungHorseAgeText(id), GetSexName(static_cast<int32_t>(GetYoungHorseSex(id))));
        uint32_t owner = GetYoungHorseOwner(id);
        // An owner number outside the table leaves the column empty.
        if (owner < kOwnerCount) Cell(212, y, GetOwnerDisplayName(owner));
        FormatCell(404, y, "%-10k", GetYoungHorsePrice(id));
    }

private:
    int32_t own_;
};

// The stallions and the broodmares sold with a value each.
class StallionOwnerListWindow : public SoldListWindow {
public:
    StallionOwnerListWindow(uint16_t* list, const uint32_t* values)
        : SoldListWindow(list, 450, InfoWindow::Stallion, 7, values) {
        SetHeadings(kSoldStallionHeadings);
    }
    void ShowHelp() override {
        // The first stallion is made available to the message before it is spoken. An empty list
        // has no first entry, hence the test.
        if (count > 0) SetMsgStallion(ids[0], 0);
        GetDialogue().Say(CurrentSecretarySpeaker(), GetPlayerRanchFactor() ? kHelpSoldStallions : kHelpSoldStallionsNoRanch);
    }
    void DrawRow(int32_t y, int32_t index) override {
        uint32_t id = ids[index];
        SaleRow(y, GetStallionName(id), GetStallionAge(id), GetStallionRanch(id), ValueAt(index));
    }
};

class BroodmareAgeListWindow : public SoldListWindow {
public:
    BroodmareAgeListWindow(uint16_t* list, const uint32_t* values, int32_t sold)
        : SoldListWindow(list, 2310, InfoWindow::Broodmare, 263, values), sold_(sold) {
        // The flag chooses the last column's heading, sale amount or price, and the message. The
        // rows are drawn the same way in both cases.
        if (sold_)
            SetHeadings(kSoldMareHeadings);
        else
            SetHeadings(kSaleMareHeadings);
    }
    void ShowHelp() override { GetDialogue().Say(CurrentSecretarySpeaker(), sold_ ? kHelpSoldBroodmares : kHelpBroodmares); }
    void DrawRow(int32_t y, int32_t index) override {
        uint32_t id = ids[index];
        SaleRow(y, GetBroodmareName(id), GetBroodmareAge(id), GetBroodmareRanch(id), ValueAt(index));
    }

private:
    int32_t sold_;
};

// RunModal returns once the close button or a right click has set the end flag. Hide has to be
// called here: the destructor frees the parts but does not take the window off the screen.
void RunSelection(SelectionListWindow& window, const Rect& r) {
    window.Build(r.x, r.y, r.w, r.h);
    RunModal(g_MainWindowId);
    window.Hide();
}

bool GoesToStud(uint32_t horse) { return IsHorseRetired(horse) && GetHorseSex(horse) == 0; }

}  // namespace

const char* GetRetirementText(uint32_t horse) {
    // Retirement to breeding is decided first, by sex. Only the remaining horses are compared by
    // name with the two grey champions, and those that match neither become riding horses. The
    // texts are literals, so the caller frees nothing.
    if (IsHorseRetired(horse)) return GetHorseSex(horse) == 0 ? " 種牡馬" : "繁殖牝馬";
    const char* name = GetHorseName(horse, 0);
    for (uint32_t i = 0; i < 2; ++i)
        if (std::strcmp(name, GetGreyChampionName(i)) == 0) return " 誘導馬";
    return "　乗馬";
}

uint32_t ChooseRetirementMessage(const uint16_t* ids, int32_t count) {
    int32_t studs = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (!GoesToStud(ids[i])) continue;
        // The count is still 0 just for the first stud horse, so later ones are counted without
        // replacing it in the message.
        if (studs++ == 0) SetMsgRacehorse(ids[i], 0);
    }
    return studs == 0 ? 3055 : studs == 1 ? 3053 : 3054;
}

void ShowStallionFeeListWindow(uint16_t* ids) {
    StallionFeeListWindow w(ids);
    // Centred on the 800 by 600 screen: 84 + 632 + 84 = 800 and 138 + 324 + 138 = 600. The other
    // lists keep the same height and centre their own widths.
    RunSelection(w, Rect{84, 138, 632, 324});
}
void ShowStallionFeeListWindow2(uint16_t* ids, int32_t flag) {
    StallionFeeListWindow2 w(ids, flag);
    RunSelection(w, Rect{0, 138, 800, 324});
}
void ShowBroodmareValueListWindow(uint16_t* ids) {
    BroodmareValueListWindow w(ids);
    RunSelection(w, Rect{136, 138, 528, 324});
}
void ShowRacehorseAgeListWindow(uint16_t* ids) {
    RacehorseAgeListWindow w(ids);
    RunSelection(w, Rect{124, 138, 552, 324});
}
void ShowYoungHorseListWindow(uint16_t* ids, int32_t flag) {
    YoungHorseListWindow w(ids, flag);
    RunSelection(w, Rect{136, 138, 528, 324});
}
void ShowStallionOwnerListWindow(uint16_t* ids, const uint32_t* values) {
    // The values must be in the order of the ids; a null pointer shows every amount as 0.
    StallionOwnerListWindow w(ids, values);
    RunSelection(w, Rect{136, 138, 528, 324});
}
void ShowBroodmareAgeListWindow(uint16_t* ids, const uint32_t* values, int32_t flag) {
    BroodmareAgeListWindow w(ids, values, flag);
    RunSelection(w, Rect{136, 138, 528, 324});
}
