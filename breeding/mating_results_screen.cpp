// The mating results screen.
#include "breeding/mating_results_screen.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "database/entities/broodmare.h"
#include "database/storage/display_names.h"
#include "database/entities/stallion.h"
#include "framework/app.h"
#include "framework/display.h"
#include "gamekit/dialog_window.h"
#include "gamekit/gamekit_vocabulary.h"
#include "gamekit/modal.h"
#include "gamekit/screen_buttons.h"
#include "gamekit/scroll_bar.h"
#include "framework/merge_sort.h"
#include "info/entity_pickers.h"
#include "media/picture_archive.h"

namespace {

constexpr int32_t kPictureKey = 72;
constexpr int32_t kCloseButtonIndex = 3;
constexpr int32_t kCloseButtonX = 714;
constexpr uint32_t kCloseCommand = 163;
constexpr uint32_t kThumbReleased = 57353;
constexpr uint32_t kMatingResultsInFoal = 1;
constexpr uint16_t kOtherInk = 23254;
// The rows' area inside the picture, and the scroll bar beside it.
constexpr int32_t kRowsX = 12, kRowsY = 40, kRowsW = 400, kRowsH = 244;
constexpr int32_t kBarX = 416, kBarY = 44, kBarLength = 240;
constexpr int32_t kFirstRowY = 48, kRowStep = 24;

}  // namespace

// Takes a copy of the ids, so sorting leaves the caller's list in its order.
MatingScreen::MatingScreen(uint32_t n, const uint16_t* mares) : count(n), rows(mares, mares + n) {
    // One key per mare: the list is as long as the mares settled, however many the ranch keeps.
    std::vector<uint32_t> keys(count);
    for (uint32_t i = 0; i < count; ++i) keys[i] = GetBroodmareValue(rows[i]);
    // The keys are sorted and the ids moved along with them, so each mare keeps her own value; the
    // third array is not needed here.
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(keys.data(), rows.data(), nullptr, static_cast<int32_t>(count), 0,
                                                  CompareKeys, 0);
}

MatingScreen::~MatingScreen() {
    // Calls the base Hide by name: a window still shown is taken down at once, without the slide
    // of this class's own Hide.
    if (flags & kWidgetShown) Widget::Hide();
    FreeParts();
}

// Each part leaves the child list before it is deleted, so the window holds no pointer to a freed
// child. The pointers are cleared because Hide and the destructor both come here.
void MatingScreen::FreeParts() {
    if (scrollBar) {
        RemoveChild(scrollBar);
        delete scrollBar;
        scrollBar = nullptr;
    }
    background.reset();
    if (closeButton) {
        RemoveChild(closeButton);
        closeButton->Release();
        delete closeButton;
        closeButton = nullptr;
    }
}

void MatingScreen::Build() {
    Create(g_MainWindowId, kMatingScreenId, 0xA080, 0, 0, 800, 600, 0xFFFF);
    // Ten mares fit without a bar; the eleventh brings both the bar and the buffer that scrolling
    // needs.
    if (count > static_cast<uint32_t>(kMatingScreenRows)) {
        scrollBar = new VScrollBar;
        AddChild(scrollBar);
        scrollBar->Place(Rect{originX + kBarX, originY + kBarY, 16, kBarLength});
        scrollBar->SetRange(0, count, kMatingScreenRows, 0);
        scrollBar->SetStyles(3, 3, 3);
        // Without the buffer the rows are drawn over what they leave; the screen still works.
        background.reset(new (std::nothrow) uint16_t[static_cast<size_t>(kRowsW) * kRowsH]);
    }
    closeButton = new ScreenButton(kCloseButtonIndex, kCloseButtonX, 1);
    AddChild(closeButton);
    ShowWindowSliding(*this, 0);
}

void MatingScreen::Hide() {
    // The sliding hide comes back here for the window itself.
    if (sliding_) {
        Widget::Hide();
        return;
    }
    // Bar and buffer go before the slide, the close button only after it, so a repaint on the way
    // out takes the path without a bar.
    if (scrollBar) {
        RemoveChild(scrollBar);
        delete scrollBar;
        scrollBar = nullptr;
        background.reset();
    }
    if (flags & kWidgetShown) {
        sliding_ = true;
        HideWindowSliding(*this, 0);
        sliding_ = false;
    }
    FreeParts();
}

uint32_t MatingScreen::TopRow() const {
    if (!scrollBar) return 0;
    // A bar exists only with more than ten mares, so the subtraction cannot wrap. With 14 mares
    // the last top row is 4, which keeps the page full.
    return std::min(scrollBar->position, count - kMatingScreenRows);
}

void MatingScreen::Paint() {
    DrawBox(0, 0, sharedGeom.w, sharedGeom.h, 0, 0, 0);
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], kPictureKey, originX, originY, 4, *this);
    // Read after the picture and before the rows; any later, and the saved pixels would contain
    // text that each scroll would paint back.
    if (scrollBar && background) ReadPixels(originX + kRowsX, originY + kRowsY, kRowsW, kRowsH, background.get());
    DrawRows();
}

void MatingScreen::DrawRows() {
    ScopedUpdateHold hold;
    // Wipes the previous rows with the saved picture; without this, names scrolled in would be
    // written over the old ones.
    if (scrollBar && background) BlitImage(originX + kRowsX, originY + kRowsY, kRowsW, kRowsH, 0, background.get(), 1);
    const uint32_t top = TopRow();
    // Stops at ten rows or at the end of the list, whichever comes first. The third row, k = 2,
    // lies at 158 + 48 + 48 = 254.
    for (uint32_t k = 0; k < static_cast<uint32_t>(kMatingScreenRows) && top + k < count; ++k) {
        const uint32_t mare = rows[top + k];
        const int32_t y = originY + kFirstRowY + kRowStep * static_cast<int32_t>(k);
        const uint32_t state = GetBroodmarePregnancy(mare);
        SetTextColor(4, state == kMatingResultsInFoal ? kTextInk : kOtherInk, 0);
        DrawTextFitAt(198, y, GetBroodmareName(mare), 18);
        PrintAt(350, y, "%y歳", GetBroodmareAge(mare));
        DrawTextFitAt(390, y, GetStallionName(GetBroodmareMate(mare)), 18);
        DrawTextAt(state == kMatingResultsInFoal ? 550 : 542, y, GetPregnancyStatusName(static_cast<int32_t>(state)));
    }
}

void MatingScreen::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    switch (event.code) {
        // Ends the RunModal loop in ShowMatingScreen, which then hides the screen.
        case kCloseCommand: g_ModalEndFlag = 1; return;
        case kScrollLineUp:
        case kScrollLineDown:
        case kScrollThumbId:
        case kScrollThumbMovedV:
        case kScrollTrackId:
        case kThumbReleased:
        case kScrollPageUp:
        // All scroll events share one answer, because DrawRows takes the top row from the bar's
        // position and not from the event.
        case kScrollPageDown: DrawRows(); return;
        default: TrackMouse(); return;
    }
}

int MatingScreen::OnRightButton(InputEvent& event) { return CloseOnRightButton(event); }

int MatingScreen::OnWheel(InputEvent& event) {
    if (!scrollBar) return 0;
    const int32_t setting = g_App.WheelScrollLines;
    if (setting == 0) return 0;
    const int32_t page = kMatingScreenRows;
    // A setting of -1 is the Windows value for a page per notch; larger settings are also held to
    // one page, so no row is skipped by a single notch.
    const int32_t lines = setting == -1 || setting >= page ? page : std::abs(setting);
    const int32_t steps = std::abs(static_cast<int32_t>(event.wheel));
    const int32_t last = static_cast<int32_t>(count) - page;
    const int32_t at = static_cast<int32_t>(scrollBar->position);
    // With 25 mares, the top at 4 and 3 lines a notch, two notches down give 10, short of the last
    // top row 15; two notches up would give -2 and stop at 0.
    const int32_t to = event.wheel < 0 ? std::min(at + steps * lines, last) : std::max(at - steps * lines, 0);
    if (to == at) return 1;
    // The position is written directly, so the bar and the rows both have to be redrawn by hand.
    scrollBar->position = static_cast<uint32_t>(to);
    scrollBar->Redraw();
    DrawRows();
    return 1;
}

void ShowMatingScreen(uint16_t* mares) {
    const int32_t n = CountPickerIds(mares, kBroodmareNone);
    // An empty list shows no window at all.
    if (n <= 0) return;
    MatingScreen screen(static_cast<uint32_t>(n), mares);
    screen.Build();
    RunModal(g_MainWindowId);
    // Slides the window out while the screen object still exists; the destructor then finds its
    // parts already freed.
    screen.Hide();
}
