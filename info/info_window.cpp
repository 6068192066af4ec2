// The information window family: the shared handlers, the mark and button-row rules, the owned
// children's release and the browse loop over the table of kinds.
#include "info/info_window.h"

#include "database/storage/game_state.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/layout_check.h"
#include "framework/raster.h"
#include "gamekit/buttons.h"
#include "gamekit/dialog_window.h"
#include "gamekit/modal.h"
#include "gamekit/screen_buttons.h"
#include "info/picker_list.h"
#include "media/picture_archive.h"

// Runs the full-screen information windows over a list of ids. RunInfoBrowse builds a page, waits
// for a result and then turns the page, changes a mark, switches the view or leaves. The window's
// handlers do none of this themselves; they put a result code into g_ModalResult for the loop to
// act on. Build opens the window once and refreshes it for later pages. Marks are kept by list
// position in g_ListMarks, which the mark button's state and the loop both read.
int32_t g_CommentatorShown = 1;
int32_t g_PedigreePage = 0;

namespace {

constexpr uint16_t kOverlayColour = 0x0842;
constexpr int32_t kHorseTitleKey = 66;
constexpr uint32_t kArrowLeft = 0x25, kArrowRight = 0x27;

// An information window takes every left click wherever it falls (OnLeftButton): the windows
// under it take none while it is shown, whatever shows of them between its panels.
bool IsInfoWindow(const Widget& w) { return dynamic_cast<const InfoWindowBase*>(&w) != nullptr; }

// Releases a child's image and takes it out of its owner; the caller deletes it.
void Detach(Widget& panel, HitRegion* child) {
    if (!child) return;
    panel.RemoveChild(child);
    if (Widget* w = child->AsWidget()) g_Display.ReleaseRegion(&w->region);
}

}  // namespace

// The order of the tests matters. A limit of one is a plain pick and never offers unmarking, and a
// marked page is tested before a full list so that it can still be unmarked. With a limit of 3 and
// 3 marks, a marked page gives Unmark and an unmarked one Unusable.
int32_t MarkButtonMode(bool markingOn, uint32_t markMax, uint32_t markCount, bool shownMarked) {
    if (!markingOn) return kMarkModeUnusable;
    if (markMax <= 1) return kMarkModePick;
    if (shownMarked) return kMarkModeUnmark;
    if (markCount == markMax) return kMarkModeUnusable;
    return kMarkModeMark;
}

bool IsListPositionMarked(uint32_t index) {
    // The index is unsigned, so a position of -1 turns into a huge number and fails the bound.
    return index < static_cast<uint32_t>(kListMarkCount) && g_ListMarks[index] != 0;
}

std::array<int32_t, 6> BottomRowPlaces(uint32_t flags, std::initializer_list<uint32_t> inUse) {
    std::array<int32_t, 6> x{};
    x[0] = kCloseButtonX;
    size_t i = 0;
    for (uint32_t bit : inUse) {
        // Each place follows from the one before it, so the order of inUse is the order of the
        // row. Six slots hold the close button and five more; further bits are ignored, and slots
        // without a bit stay 0.
        if (i + 1 >= x.size()) break;
        x[i + 1] = NextBottomButtonX(x[i], (flags & bit) != 0);
        ++i;
    }
    return x;
}

void SetBottomButtonActive(ScreenButton* button, bool inUse) {
    if (button) button->SetActive(inUse ? 1 : 0);
}

// ---- The window ---------------------------------------------------------------------------------------

void InfoWindowBase::Build(uint32_t id, uint32_t flags, int32_t ancestor, int32_t overlay, uint32_t index,
                           uint32_t newMarkMax, uint32_t newMarkCount) {
    entityId = id;
    listIndex = index;
    markMax = newMarkMax;
    markCount = newMarkCount;
    // The id, position and mark counts are already stored for the refresh. The flags and modes are
    // taken only when the window opens, so other values passed for a later page have no effect.
    if (IsShown()) {
        RefreshPage(id);
        return;
    }
    ancestorMode = ancestor;
    overlayMode = overlay;
    flagWord = flags;
    CreateWindow(windowId_, overlay);
    MakePage(id);
    UpdateButtons();
    ShowWindowSliding(*this, overlay);
}

void InfoWindowBase::Hide() {
    // Release runs only after a full hide. A nested call, or one on a window not shown, returns
    // false and must not release the children.
    if (HideSliding()) Release();
}

void InfoWindowBase::OnNotify(InputEvent& event) {
    // Frame commands are consumed first, so OnCommand receives only the codes HandleFrameCommand
    // does not know.
    if (event.type != kEventLeftButton || HandleFrameCommand(event.code)) return;
    OnCommand(event.code);
}

bool InfoWindowBase::HandleFrameCommand(uint32_t code) {
    switch (code) {
    case kCloseCommand: g_ModalResult = kInfoLeft; return true;
    case kPreviousCommand: g_ModalResult = kInfoPrevious; return true;
    case kNextCommand: g_ModalResult = kInfoNext; return true;
    case kMarkCommand: g_ModalResult = kInfoMarked; return true;
    case kShowBarCommand: ShowButtonBar(); return true;
    case kShowCommentatorCommand: ShowCommentator(); return true;
    default: return false;
    }
}

void InfoWindowBase::Paint() { PaintFrame(kHorseTitleKey, 8); }

void InfoWindowBase::PaintFrame(int32_t titleKey, int32_t titleX) {
    ScopedUpdateHold hold;
    DrawBox(0, 0, 800, 600, 0, kRasterCopy, overlayMode ? kOverlayColour : 0);
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], titleKey, titleX, 8, kRasterCopyNonZero, *this);
}

bool InfoWindowBase::ShownMarked(uint32_t markingBit) const {
    // With a limit of one the page is never shown as marked, even if its position carries a mark.
    return (flagWord & markingBit) && markMax > 1 && IsListPositionMarked(listIndex);
}

int32_t InfoWindowBase::MarkModeBy(uint32_t markingBit) const {
    return MarkButtonMode(flagWord & markingBit, markMax, markCount, IsListPositionMarked(listIndex));
}

void InfoWindowBase::SlideBarIn(DialogWindow* commentator, DialogWindow* bar) {
    // The swap happens once: the flag is cleared at the end, so a second call does nothing.
    if (!commentatorIsChild) return;
    SlidePanelOut(*this, commentator);
    SlidePanelIn(*this, bar);
    commentatorIsChild = false;
}

int InfoWindowBase::OnLeftButton(InputEvent& event) {
    Widget::OnLeftButton(event);
    return 1;
}

int InfoWindowBase::OnRightButton(InputEvent&) {
    g_ModalResult = kInfoLeft;
    return 1;
}

// The arrows work even when the paging buttons are absent. With a single entry the loop's modulo
// brings the index back to 0 and the same page returns.
int InfoWindowBase::OnKey(InputEvent& event) {
    if (event.code == kArrowLeft) g_ModalResult = kInfoPrevious;
    if (event.code == kArrowRight) g_ModalResult = kInfoNext;
    return 1;
}

void InfoWindowBase::StepAside(bool aside) {
    if (!IsShown()) return;
    const int animate = !overlayMode && IsAnimationOn() ? 1 : 0;
    if (!animate) g_Display.HoldUpdates(0);
    if (aside) {
        // Without an overlay the background is blanked before the panels leave. On the way back,
        // Paint restores it before they slide in.
        if (!overlayMode) DrawBox(0, 0, 800, 600, 0, kRasterCopy, 0);
        SlideOutPanels(*this, 1, animate);
    } else {
        Paint();
        SlideInPanels(*this, 1, animate);
    }
    if (!animate) g_Display.HoldUpdates(1);
}

bool InfoWindowBase::HideSliding() {
    // Hide can be entered again while HideWindowSliding runs. The inner call then does the plain
    // hide, and the outer one returns true so that the release happens once.
    if (hiding_) {
        Widget::Hide();
        return false;
    }
    if (!IsShown()) return false;
    hiding_ = true;
    if (!overlayMode) DrawBox(0, 0, 800, 600, 0, kRasterCopy, 0);
    HideWindowSliding(*this, overlayMode);
    hiding_ = false;
    return true;
}

void InfoWindowBase::CreateWindow(uint16_t windowId, int32_t overlay) {
    if (layout_check::On()) layout_check::AddWindowAnswers(nullptr, IsInfoWindow);
    Widget::Create(g_MainWindowId, windowId, overlay ? 0x80A8 : 0x8088, 0, 0, 800, 600, 0);
    if (overlay) {
        blendColour = kOverlayColour;
        blendLevel = 0;
    }
}

void InfoWindowBase::DeleteChildWidget(Widget* child) {
    // A child that belongs to another owner is not detached here, but it is deleted all the same.
    // The pointer must not be null.
    if (child->owner == this) Detach(*this, child);
    child->Delete(1);
}

void CloseHeaderPanelButtons(Widget& panel, Button*& previous, Button*& next, Button*& own) {
    g_Display.ReleaseRegion(&panel.region);
    panel.heldDirty = Rect{};
    // The pointers are taken by reference and cleared after the delete, so a second call finds
    // nothing to free.
    for (Button** b : {&previous, &next, &own}) {
        if (!*b) continue;
        Detach(panel, *b);
        delete *b;
        *b = nullptr;
    }
}

void ClosePairedLists(Widget& panel, HitRegion*& first, HitRegion*& second) {
    g_Display.ReleaseRegion(&panel.region);
    panel.heldDirty = Rect{};
    for (HitRegion** c : {&first, &second}) {
        if (!*c) continue;
        Detach(panel, *c);
        // A widget must go through its own Delete; a plain hit region is deleted directly.
        if (Widget* w = (*c)->AsWidget())
            w->Delete(1);
        else
            delete *c;
        *c = nullptr;
    }
}

// ---- The browse loop --------------------------------------------------------------------------------------

namespace {

bool IsClosing(const InfoKindRow& kind, int32_t result) {
    // closingResults holds one bit per result: result 5 tests the bit 1 << 5 = 32. The range test
    // keeps the shift valid, so negative results and those from 32 up never close.
    return result >= 0 && result < 32 && (kind.closingResults & (1u << result)) != 0;
}

// Result 2 with more than one mark allowed: the shown position's mark goes or comes.
void ToggleMark(const InfoKindRow& kind, const InfoBrowseArgs& a, uint32_t index, uint32_t id, int32_t& markCount) {
    if (index >= static_cast<uint32_t>(kListMarkCount)) return;
    const bool callbacks = kind.marks == InfoMarks::Callbacks;
    // Unmarking cannot be refused: the mark is cleared first and the callback is told afterwards.
    // Marking asks the callback first, and a refusal leaves both mark and count unchanged.
    if (g_ListMarks[index]) {
        g_ListMarks[index] = 0;
        if (callbacks && a.unmarkFn) a.unmarkFn(id);
        --markCount;
        return;
    }
    if (callbacks && a.markFn && !a.markFn(id)) return;
    g_ListMarks[index] = 1;
    ++markCount;
}

}  // namespace

int32_t RunInfoBrowse(const InfoKindRow& kind, InfoBrowseView& view, InfoBrowseArgs a) {
    int32_t result = kInfoLeft;
    // Unusable arguments return kInfoLeft before a page is built or the action is called.
    if (!a.index || !a.ids || a.count <= 0 || *a.index < 0 || *a.index >= a.count) return result;
    const uint32_t count = static_cast<uint32_t>(a.count);
    uint32_t index = static_cast<uint32_t>(*a.index);
    InfoPageState page{a.flags, a.ancestorMode, a.overlayMode, 0, 0, 0};
    // A single entry has nothing to page to, so the paging bits are taken out of the page's copy
    // of the flags.
    if (count <= 1) page.flags &= ~kind.pagingBits;
    int32_t markCount = a.markCount;
    bool firstPage = true;
    for (;;) {
        const uint32_t id = a.ids[index];
        // An id at or over the bound ends the browse with the last result, kInfoLeft if no page
        // was shown. The caller's index is not updated on this path.
        if (id >= kind.idBound) {
            if (view.IsBuilt()) view.HidePage();
            return result;
        }
        page.index = index;
        // Negative counts become 0, since as unsigned numbers they would be huge.
        page.markMax = static_cast<uint32_t>(a.markMax < 0 ? 0 : a.markMax);
        page.markCount = static_cast<uint32_t>(markCount < 0 ? 0 : markCount);
        view.BuildPage(id, page);
        // A OncePerOneEntry action runs on each page of a longer list, but with a single entry
        // only on the first, so a page that comes back goes to the ordinary wait.
        const bool runAction = a.action && (kind.action == InfoAction::EveryPage ||
                                            (kind.action == InfoAction::OncePerOneEntry && (count > 1 || firstPage)));
        firstPage = false;
        if (runAction) {
            SlideInPanels(view.PageWindow(), 1, 1);
            result = a.action(id);
            // The action's return value is used as the page's result, except 6, which hands the
            // page over to the ordinary wait.
            if (result == 6) result = RunModal(g_MainWindowId);
        } else {
            result = RunModal(g_MainWindowId);
        }
        switch (result) {
        // Adding count first keeps the unsigned index from going below zero: from index 0 of 5, (0
        // + 5 - 1) % 5 = 4, the last entry.
        case kInfoPrevious: index = (index + count - 1) % count; continue;
        case kInfoNext: index = (index + 1) % count; continue;
        case kInfoMarked:
            if (a.markMax <= 1) {
                // A pick: the caller's check may refuse it, and the page stays.
                const bool callbacks = kind.marks == InfoMarks::Callbacks;
                // A refusal goes round the loop and builds the same page again. An accepted pick
                // leaves g_ListMarks alone; the caller learns of it from the result and the index.
                if (callbacks && a.markFn && !a.markFn(id)) continue;
                break;
            }
            ToggleMark(kind, a, index, id, markCount);
            continue;
        case kInfoSwitchView:
            view.SwitchView();
            continue;
        default:
            // A result that does not close this kind of window shows the same page again; one that
            // does has its position stored for the caller below.
            if (!IsClosing(kind, result)) continue;
            break;
        }
        *a.index = static_cast<int32_t>(index);
        if (view.IsBuilt()) view.HidePage();
        return result;
    }
}
