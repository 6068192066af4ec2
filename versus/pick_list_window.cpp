// The pick list of the owner-versus start selections.
#include "versus/pick_list_window.h"

#include <vector>

#include "database/entities/broodmare.h"
#include "database/storage/display_names.h"
#include "database/entities/owner.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/stallion.h"
#include "database/entities/young_horse.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/font.h"
#include "framework/layout_check.h"
#include "framework/text_format.h"
#include "gamekit/draw_helpers.h"
#include "gamekit/gamekit_vocabulary.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "media/sound.h"
#include "race/race_sound.h"
#include "versus/versus_common.h"
#include "versus/versus_selections.h"

namespace {

// Acts out a computer-made pick as a cursor walking down a list window, then carries out the
// assignment behind it. The three public picks differ only in the assignment they hand to Pick,
// which finds the item in the list, opens the window, lets AnimateTo move the cursor, makes the
// assignment and redraws the row. The scroll top and the cursor row together give the list
// position (top_ + cursor_). Both are handed back to the caller before Hide clears the cursor, so
// the next pick starts where this one stopped. When the skip key is held at the start, only the
// assignment runs.
constexpr uint16_t kPickListId = 3841;
constexpr int32_t kListBackdrop = 6;
constexpr int32_t kListRowTop = 36;
constexpr int32_t kListRowHeight = 44;
constexpr int32_t kListSmallFont = 2;

Rect ListRowRect(uint32_t row) { return Rect{17, kListRowTop + kListRowHeight * static_cast<int32_t>(row), 418, kListRowHeight}; }

// The mare's figure at a quarter of its size. The scaled copy writes the figure's see-through
// pixels as 0, which the window's composition would show as holes; they take back the ground.
void DrawMareThumbnail(Panel& p, int32_t x, int32_t y, uint32_t mare) {
    constexpr int32_t kW = 32, kH = 40;
    std::vector<uint16_t> ground(kW * kH), figure(kW * kH);
    p.ReadPixels(x, y, kW, kH, ground.data());
    DrawBroodmareFigureScaled(p, x, y, kW, kH, mare);
    p.ReadPixels(x, y, kW, kH, figure.data());
    for (size_t i = 0; i < figure.size(); ++i)
        if (figure[i] == 0) figure[i] = ground[i];
    p.BlitImage(x, y, kW, kH, 0, figure.data(), 1);
}

// Ranch ids 25 to 32, both ends included; a mare standing on one of them is drawn as taken.
bool StandsOnParticipantRanch(uint32_t ranch) { return ranch >= 25 && ranch <= 32; }

// The list passes over the selection panel for a pick and closes after it: what it covers of the
// participants' names comes back.
bool IsPickList(const Widget& w) { return dynamic_cast<const PickListWindow*>(&w) != nullptr; }

}  // namespace


// Pairs the two and marks the mare pregnant. A matings count of 10 or more sets the stallion's
// book-full flag, which DrawRow reads to show him as taken.
void AssignStallionToMare(uint32_t stallion, uint32_t mare) {
    SetBroodmareMate(mare, stallion);
    SetBroodmarePregnancy(mare, 1);
    if (IncStallionMatings(stallion) > 9) SetStallionBookFullFlag(stallion, 1);
}

// The horse's price code is taken from its own value code and its kept ranch from the new owner's
// ranch, so the owner must already have that ranch. DrawRow shows the horse as taken once its
// owner id is below kOwnerCount.
void AssignYoungHorseToOwner(uint32_t youngHorse, uint32_t owner) {
    SetYoungHorseOwner(youngHorse, owner);
    SetYoungHorsePriceCode(youngHorse, GetYoungHorseValueCode(youngHorse));
    SetYoungHorseKeptRanch(youngHorse, GetOwnerRanch(owner));
    MarkVersusDam(GetYoungHorseDam(youngHorse));
}

PickListWindow::~PickListWindow() {
    if (open_) Hide();
}

void PickListWindow::Open(uint32_t top, uint32_t cursor) {
    top_ = top;
    // Cleared first, because SetCursor returns at once when asked for the row it already holds.
    cursor_ = kNoCursor;
    frame_.Drop();
    if (layout_check::On()) layout_check::AddWindowAnswers(IsPickList, nullptr);
    {
        ScopedUpdateHold hold;
        Create(g_MainWindowId, kPickListId, selection_look::kWindowFlags, 166, 54, 468, 492, 260);
        open_ = true;
        Show();
        SetCursor(cursor);
    }
}

void PickListWindow::Hide() {
    frame_.Drop();
    // The row is lost here, so Pick copies top_ and cursor_ out before it hides the window.
    cursor_ = kNoCursor;
    Widget::Hide();
    open_ = false;
}

void PickListWindow::Paint() {
    Clear();
    DrawPictureByKey(g_KeyedArchives[kTitleArchive], kListBackdrop, 0, 0, 0, *this);
    DrawHeader();
    for (uint32_t r = 0; r < kRows && top_ + r < count_; ++r) DrawRow(r);
    // The paint covered the frame: draw it again over the fresh rows.
    const uint32_t cursor = cursor_;
    frame_.Drop();
    // With the old row still in cursor_, SetCursor would take the call for no change and leave the
    // list without its frame.
    cursor_ = kNoCursor;
    if (cursor != kNoCursor) SetCursor(cursor);
}

// Rows count from the top of the window, not of the list. Any row of 10 or more means no cursor,
// and kNone then goes to the frame in place of a row number.
void PickListWindow::SetCursor(uint32_t row) {
    if (row == cursor_) return;
    cursor_ = row < kRows ? row : kNoCursor;
    ScopedUpdateHold hold;
    frame_.Place(*this, cursor_ == kNoCursor ? HighlightFrame::kNone : static_cast<int32_t>(cursor_), ListRowRect(cursor_));
}

void PickListWindow::DrawHeader() {
    static const int32_t kHeaders[3] = {5778, 5779, 5780};
    int32_t picture = kHeaders[static_cast<uint32_t>(kind_)];
    // The young horses have a header for each kind, 5780 to 5782; a kind above 2 falls back to
    // 5780.
    if (kind_ == PickListKind::YoungHorses) picture += static_cast<int32_t>(youngKind_ < 3 ? youngKind_ : 0);
    DrawPicture(g_PackPictureCache, picture, 118, 0, 4, *this, 1);
}

// The row is relative to top_: with top_ at 3, row 9 shows entry 12. Rows past the end of the list
// stay blank.
void PickListWindow::DrawRow(uint32_t row) {
    const uint32_t index = top_ + row;
    if (index >= count_) return;
    const uint32_t id = list_[index];
    const int32_t y = kListRowTop + kListRowHeight * static_cast<int32_t>(row);
    const char* name = "";
    const char* sire = "";
    const char* line = "";
    const char* ageFormat = "牝%2d";
    const char* priceLabel = "評価額";
    uint32_t age = 0;
    uint32_t price = 0;
    bool taken = false;
    switch (kind_) {
        case PickListKind::Broodmares:
            DrawMareThumbnail(*this, 18, y + 2, id);
            taken = StandsOnParticipantRanch(GetBroodmareRanch(id));
            name = GetBroodmareName(id);
            age = GetBroodmareAge(id);
            price = GetBroodmareValue(id);
            sire = GetBroodmareSireName(id);
            line = GetBroodmareLineName(id);
            break;
        case PickListKind::Stallions:
            taken = GetStallionBookFullFlag(id) != 0;
            name = GetStallionName(id);
            ageFormat = "牡%2d";
            priceLabel = "種付料";
            age = GetStallionAge(id);
            price = GetStallionStudFee(id);
            sire = GetRegistryName(GetStallionSireRegistryId(id));
            line = GetStallionLineName(id);
            break;
        case PickListKind::YoungHorses: {
            taken = GetYoungHorseOwner(id) < kOwnerCount;
            name = GetYoungHorseDisplayName(id);
            age = GetYoungHorseAge(id);
            price = GetYoungHorseValue(id);
            const uint32_t s = GetYoungHorseSire(id);
            // A sire id outside the stallion table leaves both the sire and the line blank.
            sire = s < kStallionNone ? GetStallionName(s) : "";
            line = s < kStallionNone ? GetStallionLineName(s) : "";
            break;
        }
    }
    SetTextColor(4, taken ? selection_look::kTakenInk : kTextInk, 0);
    DrawTextAt(58, y + 6, name);
    SelectFont(kListSmallFont);
    if (kind_ == PickListKind::YoungHorses)
        PrintAt(306, y + 10, "%s%w", GetSexName(static_cast<int32_t>(GetYoungHorseSex(id))), static_cast<int32_t>(age));
    else
        PrintAt(306, y + 10, ageFormat, static_cast<int32_t>(age));
    PrintAt(338, y + 10, "%s %s", priceLabel, MoneyText(price, {.width = 8}).text);
    PrintAt(58, y + 26, "父 %s", sire);
    PrintAt(246, y + 26, "%s系", line);
    // The small font would otherwise carry over to the name of the next row.
    SelectDefaultFont();
}

// Each turn moves one row, or scrolls one entry once the cursor stands on the edge row. From top 0
// and row 9 to entry 12 it scrolls three times and ends at top 3, row 9. The skip key is tested
// before arrival, so holding it on the target still returns 1.
int PickListWindow::AnimateTo(uint32_t index) {
    while (!IsSkipKeyDown()) {
        if (cursor_ == kNoCursor) SetCursor(0);
        const uint32_t at = top_ + cursor_;
        if (at == index) return 0;
        if (at < index) {
            if (cursor_ == kRows - 1) {
                ++top_;
                Redraw();
            } else {
                SetCursor(cursor_ + 1);
            }
        } else if (cursor_ == 0) {
            // Cannot wrap below zero: the cursor is on row 0 and its entry lies beyond index, so
            // top_ is at least 1.
            --top_;
            Redraw();
        } else {
            SetCursor(cursor_ - 1);
        }
        WaitOrSkip(selection_look::kStepMs);
    }
    return 1;
}

// Gives the first match, or count_ when the item is not listed, which Pick takes as a reason not
// to open the window.
uint32_t PickListWindow::IndexOf(uint32_t item) const {
    for (uint32_t i = 0; i < count_; ++i)
        if (list_[i] == item) return i;
    return count_;
}

template <typename Assign>
void PickListWindow::Pick(uint32_t item, uint32_t& top, uint32_t& cursor, Assign assign) {
    const uint32_t index = IndexOf(item);
    bool arrived = false;
    if (!IsSkipKeyDown() && index < count_) {
        Open(top, cursor);
        arrived = AnimateTo(index) == 0;
    }
    // Runs after the walk, so the entry keeps its free colour until the cursor reaches it, and
    // runs just the same when no window was opened.
    assign();
    if (open_) {
        if (arrived) {
            // The taken entry changes colour on its row.
            frame_.Drop();
            const uint32_t row = cursor_;
            cursor_ = kNoCursor;
            Redraw();
            SetCursor(row);
            PlaySoundEffect(kClickSound, 0);
            WaitOrSkip(selection_look::kPickShownMs);
        }
        // Also done after a skipped walk, which hands on the position it had reached. Without a
        // window the caller's values stay as they were.
        top = top_;
        cursor = cursor_;
        Hide();
    }
}

void PickListWindow::PickBroodmare(uint32_t mare, uint32_t ranch, uint32_t& top, uint32_t& cursor) {
    Pick(mare, top, cursor, [&] { SetBroodmareRanch(mare, ranch); });
}

void PickListWindow::PickStallion(uint32_t stallion, uint32_t mare, uint32_t& top, uint32_t& cursor) {
    Pick(stallion, top, cursor, [&] { AssignStallionToMare(stallion, mare); });
}

void PickListWindow::PickYoungHorse(uint32_t youngHorse, uint32_t owner, uint32_t& top, uint32_t& cursor) {
    Pick(youngHorse, top, cursor, [&] { AssignYoungHorseToOwner(youngHorse, owner); });
}
