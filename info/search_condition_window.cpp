// The search-condition window and its grade bars.
#include "info/search_condition_window.h"

#include <cstring>

#include "database/storage/display_names.h"
#include "database/entities/racehorse.h"
#include "database/entities/young_horse.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/strings.h"
#include "framework/wait.h"
#include "gamekit/dialog_window.h"
#include "gamekit/draw_helpers.h"
#include "gamekit/edit_field.h"
#include "gamekit/gamekit_vocabulary.h"
#include "gamekit/modal.h"
#include "media/picture_cache.h"
#include "media/sound.h"

namespace {

// Edits a private copy of a horse's search conditions. The record is copied on construction, and
// Show builds the bars, the pixel store and the edit field from the copy. Clicks arrive through
// OnNotify or a bar's own handler. Option rows and text change the copy at once, while the bars
// hold their values until Accept writes them back. Paint saves the bare form's pixels before
// drawing marks and text, so that later changes can erase just their own area. Hide deletes the
// bars, so Accept has to run before it.
constexpr uint16_t kBackgroundColour = 0x0842;
constexpr int32_t kFormPicture = 1677;
constexpr int32_t kSearchConditionMarkPicture = 743;
constexpr int32_t kPressedPicture = 741;
constexpr int32_t kEmptyCell = 795;
constexpr int32_t kFirstFilledCell = 796;
constexpr int32_t kSearchConditionFigureFrame = 35;
constexpr uint32_t kLineBytes = 40;
constexpr Rect kTextArea{239, 423, 322, 50};
constexpr Rect kOkArea{484, 492, 41, 25};
constexpr Rect kCancelArea{534, 492, 71, 25};
constexpr int32_t kBoxWidth = 56, kBoxHeight = 16;
constexpr uint32_t kBoxBytes = kBoxWidth * kBoxHeight * 2;

// A bar's index in kBars plus one is its condition number; ids and screen positions follow another
// order, so condition 3 is the bar with id 247 in the right column.
struct BarPlace {
    uint16_t id;
    int32_t x, y;
    uint32_t cells;
};
// Conditions 1-9.
const BarPlace kBars[9] = {{241, 256, 132, 5}, {242, 256, 156, 5}, {247, 392, 188, 4},
                           {248, 392, 212, 4}, {249, 392, 236, 4}, {243, 256, 188, 4},
                           {244, 256, 212, 4}, {245, 256, 236, 4}, {246, 256, 260, 4}};

// storeOffset is the byte where the row's saved boxes begin in the pixel store. The text area
// comes first with 322 * 50 * 2 = 32200 bytes, then each box takes 1792, so five boxes put the
// next row at 41160. The last row ends at 57288 + 4 * 1792 = 64456, which is kPixelStoreBytes;
// changing a size or box count means recomputing these.
struct OptionRow {
    uint32_t condition;
    int32_t y;
    uint32_t boxes;
    uint32_t storeOffset;
};
// Rows stand in screen order, which is not condition order: condition 12 is above 11.
const OptionRow kRows[SearchConditionWindow::kOptionRowCount] = {
    {10, 292, 5, 32200}, {12, 324, 5, 41160}, {11, 356, 4, 50120}, {13, 388, 4, 57288}};

// The right and bottom edges are outside, so adjoining rectangles never both claim a point.
bool Inside(const Rect& r, Point p) { return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h; }

int32_t BoxX(uint32_t i) { return 256 + 72 * static_cast<int32_t>(i); }

}  // namespace

// Returns 0 for a row out of range, which is no row's condition number.
uint32_t OptionRowCondition(int32_t row) { return row >= 0 && row < 4 ? kRows[row].condition : 0; }
int32_t OptionRowY(int32_t row) { return row >= 0 && row < 4 ? kRows[row].y : 0; }

// ---- Grade bars ----------------------------------------------------------------------------------------

ConditionGradeBar::ConditionGradeBar(uint16_t id, int32_t x, int32_t y, uint32_t cellCount, uint32_t start)
    : cells(cellCount), value(start <= cellCount ? start : 0) {
    Create(g_MainWindowId, id, 0x8080, x, y, 80, 16, 0xFFFF);
}

// Each filled position has its own picture, 796 for the first cell and 797 for the second, while
// empty cells share one.
void ConditionGradeBar::Paint() {
    for (uint32_t i = 0; i < cells; ++i) {
        const int32_t picture = i < value ? kFirstFilledCell + static_cast<int32_t>(i) : kEmptyCell;
        DrawPicture(g_PackPictureCache, picture, 16 * static_cast<int32_t>(i), 0, 4, *this, 1);
    }
}

void ConditionGradeBar::ClickCell(uint32_t cell) {
    if (cell >= cells) return;
    // Only the first cell can clear the bar, and only from 1: at value 3 a click on it gives 1,
    // and a second click gives 0. Clicking the third cell gives 3 even when the value is 3
    // already.
    value = cell == 0 ? (value == 1 ? 0 : 1) : cell + 1;
    ScopedUpdateHold hold;
    Paint();
}

int ConditionGradeBar::OnLeftButton(InputEvent& event) {
    if (!HitTest(event)) return 0;
    const Rect r = GetWindowRect();
    const int32_t dx = event.pos.x - r.x;
    // The widget is 80 wide whatever its cell count, so on a 4-cell bar a click at 64 or beyond is
    // taken but changes nothing.
    if (dx >= 0 && dx < 16 * static_cast<int32_t>(cells)) ClickCell(static_cast<uint32_t>(dx / 16));
    return 1;
}

// ---- The window ----------------------------------------------------------------------------------------

SearchConditionWindow::SearchConditionWindow(const uint8_t* record, uint32_t horseId) : horse(horseId) {
    // Without a record the working copy stays all zero. The caller's bytes are never written here,
    // so the result has to be read from `working`.
    if (record) std::memcpy(working, record, SearchConditions::kBytes);
    // The text is edited in place: it must end inside its 81 bytes whatever the record held.
    SearchConditions::Data(working)[SearchConditions::kDataBytes - 1] = 0;
}

SearchConditionWindow::~SearchConditionWindow() { DeleteBars(); }

// Runs from both Hide and the destructor; clearing each pointer makes the second run harmless. A
// bar leaves the child list before it is deleted, so the window keeps no dangling child.
void SearchConditionWindow::DeleteBars() {
    for (ConditionGradeBar*& bar : bars) {
        if (!bar) continue;
        RemoveChild(bar);
        delete bar;
        bar = nullptr;
    }
    pixelStore.Free();
    hasPixelStore = false;
}

void SearchConditionWindow::Show() {
    // Starting the edit field shows the dialog, which comes back here for the window itself.
    if (building_) {
        Widget::Show();
        return;
    }
    if (flags & kWidgetShown) return;
    CreateInRect(240, 0x80A8, Rect{0, 0, 800, 600}, FixedPositions(0, 0), 0xFFFF);
    // Only the ground mixes with the screen below; the form's plate, marks and words cover it.
    blendColour = kBackgroundColour;
    for (int32_t i = 0; i < 9; ++i) {
        bars[i] = new ConditionGradeBar(kBars[i].id, kBars[i].x, kBars[i].y, kBars[i].cells,
                                        SearchConditions::GetCondition(working, static_cast<uint32_t>(i + 1)));
        AddChild(bars[i]);
    }
    // Without the store the window repaints its background where it would restore pixels.
    hasPixelStore = pixelStore.bAlloc(kPixelStoreBytes) != 0;
    char* text = reinterpret_cast<char*>(SearchConditions::Data(working));
    building_ = true;
    // The bars and the pixel store must be ready by now, because this call re-enters Show and the
    // window can then paint. The field writes into `working` itself, so Accept has no text to
    // copy.
    StartEdit(text, static_cast<int32_t>(SearchConditions::kDataBytes), kLineBytes, 24, 240, 424, 0, 0);
    building_ = false;
}

void SearchConditionWindow::Hide() {
    EditField::Hide(this);
    if (flags & kWidgetShown) Widget::Hide();
    DeleteBars();
}

// Must run after the form is drawn and before any mark or text; otherwise restoring a box would
// bring back an old mark.
void SearchConditionWindow::KeepBackground() {
    if (!hasPixelStore) return;
    ReadPixels(kTextArea.x, kTextArea.y, kTextArea.w, kTextArea.h, reinterpret_cast<uint16_t*>(pixelStore.GetPtr(0)));
    for (const OptionRow& row : kRows) {
        for (uint32_t i = 0; i < row.boxes; ++i) {
            uint16_t* box = reinterpret_cast<uint16_t*>(pixelStore.GetPtr(row.storeOffset + i * kBoxBytes));
            ReadPixels(BoxX(i), row.y, kBoxWidth, kBoxHeight, box);
        }
    }
}

void SearchConditionWindow::RestoreArea(uint32_t offset, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (hasPixelStore) {
        BlitImage(x, y, w, h, 0, reinterpret_cast<const uint16_t*>(pixelStore.GetPtr(offset)), 1);
        return;
    }
    // Narrowing the view confines the full form picture to the damaged area, and the old view must
    // return for later drawing. `offset` plays no part on this path.
    const Rect saved = view;
    view = Rect{x, y, w, h};
    DrawBox(x, y, w, h, 0, 0, kBackgroundColour);
    DrawPicture(g_PackPictureCache, kFormPicture, 180, 80, 4, *this, 1);
    view = saved;
}

void SearchConditionWindow::DrawOptionMarks() {
    for (const OptionRow& row : kRows) {
        // The stored value is the zero-based box index: 2 puts the mark at x = 256 + 144 = 400.
        const uint32_t v = SearchConditions::GetCondition(working, row.condition);
        DrawPicture(g_PackPictureCache, kSearchConditionMarkPicture, BoxX(v), row.y, 4, *this, 1);
    }
}

void SearchConditionWindow::Paint() {
    DrawBox(0, 0, sharedGeom.w, sharedGeom.h, 0, 0, kBackgroundColour);
    DrawPicture(g_PackPictureCache, kFormPicture, 180, 80, 4, *this, 1);
    // The order matters: the form's clean pixels are saved here, before the marks and text cover
    // them.
    KeepBackground();
    DrawOptionMarks();
    SetTextColor(4, kTextInk, 0);
    DrawHeader();
    DrawEntry();
}

void SearchConditionWindow::DrawEntry() {
    if (!(flags & kWidgetShown)) return;
    // Clears the old text first, since a shorter entry would leave its tail on screen.
    RestoreArea(0, kTextArea.x, kTextArea.y, kTextArea.w, kTextArea.h);
    const char* text = reinterpret_cast<const char*>(SearchConditions::Data(working));
    char line[kLineBytes + 1];
    SetTextColor(4, kTextInk, 0);
    StrCopyN(line, text, kLineBytes);
    DrawTextAt(240, 424, line);
    // The second line starts at byte 40: a 55-byte text shows 40 bytes above and 15 below.
    if (std::strlen(text) > kLineBytes) {
        StrCopyN(line, text + kLineBytes, kLineBytes);
        DrawTextAt(240, 448, line);
    }
}

void SearchConditionWindow::ChooseOption(int32_t row, uint32_t k) {
    if (row < 0 || row >= kOptionRowCount || k >= kRows[row].boxes) return;
    const OptionRow& r = kRows[row];
    const uint32_t v = SearchConditions::GetCondition(working, r.condition);
    if (k == v) return;
    PlaySoundEffect(kClickSound, 0);
    ScopedUpdateHold hold;
    EditField::HideCaretOnly();
    // Erases the mark at the old value, so it has to come before SetCondition. For row 1 at value
    // 3 it restores from 41160 + 3 * 1792 = 46536 to x = 472.
    RestoreArea(r.storeOffset + v * kBoxBytes, BoxX(v), r.y, kBoxWidth, kBoxHeight);
    DrawPicture(g_PackPictureCache, kSearchConditionMarkPicture, BoxX(k), r.y, 4, *this, 1);
    SearchConditions::SetCondition(working, r.condition, k);
    EditField::ShowCaret();
}

void SearchConditionWindow::Accept() {
    DrawPicture(g_PackPictureCache, kPressedPicture, 482, 484, 4, *this, 1);
    PlaySoundEffect(kClickSound, 0);
    WaitForRelease(screenId);
    WaitFrames(30);
    // Only the bars need copying; the option rows and the text are in `working` already.
    for (uint32_t i = 0; i < 9; ++i) {
        if (bars[i]) SearchConditions::SetCondition(working, i + 1, bars[i]->value);
    }
    g_ModalResult = 0;
}

// Option and text edits stay in `working` after a cancel, so the caller must drop the copy; the
// bar values are never written to it.
void SearchConditionWindow::Cancel() {
    DrawPicture(g_PackPictureCache, kPressedPicture, 546, 484, 4, *this, 1);
    PlaySoundEffect(kClickSound, 0);
    WaitForRelease(screenId);
    WaitFrames(30);
    g_ModalEndFlag = 1;
}

// The right button cancels wherever it is pressed. A left click tries accept, cancel and the
// option boxes in turn, and only one that hits none of them goes on to OnDrag for the text field.
void SearchConditionWindow::OnNotify(InputEvent& event) {
    if (event.type == kEventRightButton) {
        Cancel();
        return;
    }
    if (event.type != kEventLeftButton) return;
    const Point p = event.pos;
    if (Inside(kOkArea, p)) {
        Accept();
        return;
    }
    if (Inside(kCancelArea, p)) {
        Cancel();
        return;
    }
    for (int32_t row = 0; row < kOptionRowCount; ++row) {
        for (uint32_t i = 0; i < kRows[row].boxes; ++i) {
            if (Inside(Rect{BoxX(i), kRows[row].y, kBoxWidth, kBoxHeight}, p)) {
                ChooseOption(row, i);
                return;
            }
        }
    }
    OnDrag(event);
}

// The caret is hidden while the click is handled, because the handlers may redraw the pixels
// beneath it.
int SearchConditionWindow::OnLeftButton(InputEvent& event) {
    EditField::HideCaretOnly();
    const int taken = Widget::OnLeftButton(event);
    EditField::ShowCaret();
    return taken;
}

// Cancelling by the right button is done in OnNotify, not here.
int SearchConditionWindow::OnRightButton(InputEvent& event) { return SwallowEvent(event); }

// ---- Headers -------------------------------------------------------------------------------------------

void RacehorseConditionWindow::DrawHeader() {
    DrawRacehorseFigure(*this, 472, 124, horse);
    DrawPicture(g_PackPictureCache, kSearchConditionFigureFrame, 472, 124, 4, *this, 1);
    DrawTextAt(196, 100, GetHorseName(horse, 0));
    PrintAt(476, 100, "%s歳%s", GetDigitName(static_cast<int32_t>(GetHorseAge(horse))),
            GetSexName(static_cast<int32_t>(GetHorseSex(horse))));
    DrawTextAt(532, 100, GetCoatColourShortName(static_cast<int32_t>(GetHorseCoatColour(horse))));
}

void YoungHorseConditionWindow::DrawHeader() {
    DrawYoungHorseFigure(*this, 472, 124, horse);
    DrawPicture(g_PackPictureCache, kSearchConditionFigureFrame, 472, 124, 4, *this, 1);
    DrawTextAt(196, 100, GetYoungHorseDisplayName(horse));
    PrintAt(476, 100, "%s歳%s", GetDigitName(static_cast<int32_t>(GetYoungHorseAge(horse))),
            GetSexName(static_cast<int32_t>(GetYoungHorseSex(horse))));
    DrawTextAt(532, 100, GetCoatColourShortName(static_cast<int32_t>(GetYoungHorseCoatColour(horse))));
}
