// The custom race's jockey list.
#include "info/jockey_value_list.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "database/entities/jockey.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/modal_flags.h"
#include "framework/wait.h"
#include "gamekit/buttons.h"
#include "gamekit/modal.h"
#include "media/picture_cache.h"

namespace {

// Runs a modal list from which one jockey of the caller's id array is picked. RunJockeyValueList
// builds and shows the dialog and waits in RunModal; the mouse handlers end that wait by setting
// g_ModalResult to a row or -1, then g_ModalEndFlag. Sorting rewrites the caller's array in place,
// so the returned row counts in the array as it stands afterwards. Painting and click handling
// both start from firstRow, which stays within the range ScrollTo allows.
constexpr uint16_t kListWindowId = 3851;
constexpr int32_t kFramePicture = 1838;
constexpr Point kFrame{232, 160};
// The 24 in the height is the row pitch and must change together with kListPitch, or the click
// area no longer covers the painted rows.
constexpr Rect kListRows{248, 192, 302, 24 * ValueListDialog::kRows};
constexpr Rect kListBar{552, 192, 16, 24 * ValueListDialog::kRows - 8};
constexpr int32_t kListPitch = 24;
constexpr uint16_t kListInk = 0x0421;
constexpr uint16_t kListHighlight = 0x6F7B;

// The column heads sort, right of the frame's title; a name is 18 bytes wide and each mark sits
// 48 pixels after the last.
struct SortHead {
    uint16_t command;
    Rect rect;
    const char* caption;
};
const SortHead kSortHeads[4] = {
    {ValueListDialog::kSortByName, {320, 166, 80, 22}, "騎手名"},
    {ValueListDialog::kSortByFront, {408, 166, 40, 22}, "先行"},
    {ValueListDialog::kSortByStalk, {456, 166, 40, 22}, "差し"},
    {ValueListDialog::kSortByDeepClose, {504, 166, 40, 22}, "追込"},
};

uint32_t SkillGrade(uint16_t command, uint32_t id) {
    switch (command) {
        case ValueListDialog::kSortByFront: return GetJockeyFrontSkillGrade(id);
        case ValueListDialog::kSortByStalk: return GetJockeyStalkSkillGrade(id);
        // Sort has already checked the command's range and handled the name apart, so only
        // kSortByDeepClose arrives here.
        default: return GetJockeyDeepCloseSkillGrade(id);
    }
}

}  // namespace

ValueListDialog::~ValueListDialog() { Release(); }

// The id pointer is kept, not the ids, so the caller's array must stay alive and writable as long
// as the dialog is in use.
void ValueListDialog::Build(uint16_t* ids, int32_t count) {
    ids_ = ids;
    count_ = std::max(count, 0);
    highlighted = -1;
    firstRow = 0;
    Create(g_MainWindowId, kListWindowId, 0xA080, 0, 0, 800, 600, 250);
    for (uint32_t i = 0; i < 4; ++i) {
        sorts_[i] = new TextButton(kSortHeads[i].command, kSortHeads[i].rect, kSortHeads[i].caption, 0xFFFF);
        AddChild(sorts_[i]);
    }
    cancel_ = new PictureButton(kCancel, Rect{504, 446, 56, 24}, 1323, 1324, 0xFFFF);
    AddChild(cancel_);
    // A list that fits gets no bar; barAttached_ then keeps the scrolling, wheel and release code
    // away from it.
    if (count_ > kRows) {
        AttachScrollBar(*this, scrollBar_, kListBar, static_cast<uint32_t>(count_), kRows);
        barAttached_ = true;
    }
}

// Runs from Hide and again from the destructor. Nulled pointers and the cleared flag make the
// second run do nothing.
void ValueListDialog::Release() {
    auto release = [this](auto*& child) {
        if (child == nullptr) return;
        RemoveChild(child);
        delete child;
        child = nullptr;
    };
    for (TextButton*& b : sorts_) release(b);
    release(cancel_);
    if (barAttached_) DetachScrollBar(*this, scrollBar_);
    barAttached_ = false;
}

void ValueListDialog::Hide() {
    Widget::Hide();
    Release();
}

void ValueListDialog::Paint() {
    // The screen below shows around the frame.
    Clear();
    DrawPicture(g_PackPictureCache, kFramePicture, kFrame.x, kFrame.y, 4, *this, 1);
    for (int32_t i = 0; i < kRows; ++i) {
        const int32_t row = firstRow + i;
        if (row >= count_) break;
        const uint32_t id = ids_[row];
        const int32_t y = kListRows.y + kListPitch * i;
        // Drawn before the text, which would otherwise be covered.
        if (row == highlighted) DrawBox(kListRows.x, y, kListRows.w, 16, 0, 0, kListHighlight);
        SetTextColor(4, kListInk, 0);
        PrintAt(kListRows.x, y, "%-18s　 %s　　%s　　%s", GetJockeyFullName(id), GetJockeyFrontSkillMark(id),
                GetJockeyStalkSkillMark(id), GetJockeyDeepCloseSkillMark(id));
    }
}

// With three jockeys more than kRows this is 3; a short list gives 0, so the clamp in ScrollTo
// never gets an upper bound below its lower one.
int32_t ValueListDialog::LastFirstRow() const { return std::max(0, count_ - kRows); }

void ValueListDialog::ScrollTo(int32_t row) {
    row = std::clamp(row, 0, LastFirstRow());
    // The bar is brought into line before the early return below, so it is corrected even when the
    // rows do not move.
    if (barAttached_ && scrollBar_.position != static_cast<uint32_t>(row)) {
        scrollBar_.position = static_cast<uint32_t>(row);
        scrollBar_.Redraw();
    }
    if (row == firstRow) return;
    firstRow = row;
    Redraw();
}

// The range check relies on the four sort commands being consecutive, with the name first and deep
// close last.
void ValueListDialog::Sort(uint16_t command) {
    if (command < kSortByName || command > kSortByDeepClose || count_ == 0) return;
    std::vector<uint16_t> sorted(ids_, ids_ + count_);
    if (command == kSortByName) {
        // The name readings, 33 bytes each, in byte order.
        std::vector<std::string> keys(static_cast<size_t>(count_));
        for (int32_t i = 0; i < count_; ++i) keys[i] = std::string(GetJockeyReading(ids_[i])).substr(0, 33);
        // Positions are sorted instead of ids, so each key stays paired with the id it was read
        // from.
        std::vector<int32_t> order(static_cast<size_t>(count_));
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
            return std::lexicographical_compare(keys[a].begin(), keys[a].end(), keys[b].begin(), keys[b].end(),
                                                [](char x, char y) {
                                                    // Where char is signed, a byte such as 0x82 would
                                                    // compare as negative and come before 0x41; the
                                                    // casts keep true byte order.
                                                    return static_cast<uint8_t>(x) < static_cast<uint8_t>(y);
                                                });
        });
        for (int32_t i = 0; i < count_; ++i) sorted[i] = ids_[order[i]];
    } else {
        // Higher grades come first. The sort is stable, so sorting by name and then by a grade
        // leaves equal grades in name order.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [command](uint16_t a, uint16_t b) { return SkillGrade(command, a) > SkillGrade(command, b); });
    }
    // The new order goes back into the caller's array. The highlight is dropped because its row
    // may now hold another jockey.
    std::copy(sorted.begin(), sorted.end(), ids_);
    highlighted = -1;
    firstRow = -1;   // always redrawn
    ScrollTo(0);
}

void ValueListDialog::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    if (event.code == kCancel) {
        g_ModalResult = -1;
        g_ModalEndFlag = 1;
        return;
    }
    if (event.code >= kSortByName && event.code <= kSortByDeepClose) {
        Sort(static_cast<uint16_t>(event.code));
        return;
    }
    if (event.code >= kScrollLineUp && event.code <= kScrollPageDown) {
        // Here the bar leads and the rows follow: its position is read back and becomes the first
        // row.
        if (barAttached_) ScrollTo(static_cast<int32_t>(scrollBar_.position));
        return;
    }
    // A click on the window itself, not on one of its buttons.
    if (event.code != HitRegion::id || !PointInRect(event.pos, kListRows)) return;
    // With firstRow 5, a click at y 250 is 58 pixels below the top; 58 / 24 gives 2, so row 7 is
    // chosen.
    const int32_t row = firstRow + (event.pos.y - kListRows.y) / kListPitch;
    if (row >= count_) return;   // below the last jockey: nothing
    highlighted = row;
    Redraw();
    // The loop is told to end only once the button is up, after the chosen row has been marked for
    // redrawing.
    WaitForRelease(g_MainWindowId);
    g_ModalResult = row;
    g_ModalEndFlag = 1;
}

// Leaves with -1 like the cancel button, wherever the click falls.
int ValueListDialog::OnRightButton(InputEvent&) {
    WaitForRelease(g_MainWindowId);
    g_ModalResult = -1;
    g_ModalEndFlag = 1;
    return 1;
}

int ValueListDialog::OnWheel(InputEvent& event) {
    if (!barAttached_) return 1;
    // The sum may overshoot either end; ScrollTo clamps it and moves the bar along.
    ScrollTo(firstRow + WheelScrollRows(static_cast<int32_t>(event.wheel), kRows));
    return 1;
}

int32_t RunJockeyValueList(uint16_t* ids, int32_t count) {
    if (ids == nullptr || count <= 0) return -1;
    ValueListDialog list;
    {
        // The hold covers only building and showing; its scope closes before the modal loop
        // starts.
        ScopedUpdateHold hold;
        list.Build(ids, count);
        list.Show();
    }
    const int32_t result = RunModal(g_MainWindowId);
    list.Hide();
    // A result that is not a row of the list becomes -1, so callers need to test for just one
    // failure value.
    return result >= 0 && result < count ? result : -1;
}
