// The broodmare information window: its build and page refresh, the commentator and the button bar
// at the bottom, the commands of its buttons and the browse over a list of broodmares.
#include "info/broodmare_window.h"

#include "database/entities/broodmare.h"
#include "framework/display.h"
#include "gamekit/modal.h"
#include "gamekit/panel_ops.h"
#include "gamekit/screen_buttons.h"
#include "info/broodmare_commands.h"
#include "info/broodmare_panels.h"
#include "info/pedigree_panels.h"
#include "info/racehorse_window.h"
#include "info/window_hooks.h"

// Presents one broodmare, chosen by id, as a page of panels with a row of buttons at the bottom.
// MakePage creates the parts, RefreshPage points the same parts at another id, and Release
// destroys them. The flag word decides which bottom buttons are active, and the offspring
// commentator and the button bar take turns as the bottom strip. Button commands arrive in
// OnCommand, which reports the outcome through g_ModalResult. The two free functions at the end
// hand the window type and this kind row to the shared browse templates.
const InfoKindRow kBroodmareKind{"broodmare",          kBroodmareWindowId,
                                 kBroodmareNoneId,     ClosingResults({5, 8, 10}),
                                 kMareWindowMarking,   kMareWindowPrevious | kMareWindowNext,
                                 InfoMarks::Callbacks, InfoAction::OncePerOneEntry};

namespace {

// The weekly event after which a purchase is negotiated with the ranch.
constexpr int kNegotiationEventCategory = 1;
constexpr uint32_t kNegotiationEventSlot = 12;

}  // namespace

BroodmareInfoWindow::~BroodmareInfoWindow() {
    // Hiding comes first, while the panels still exist. Release has to be called here because,
    // once this destructor has finished, a virtual call from the base no longer reaches this
    // class's override.
    if (IsShown()) Hide();
    Release();
}

void BroodmareInfoWindow::MakePage(uint32_t id) {
    // The value flag is added whatever the caller's flag word holds, and the header receives its
    // flags only here; RefreshPage passes just the id and the mark.
    header = new BroodmareHeaderPanel(id, flagWord | kMareWindowValue, ShownMarked(kMareWindowMarking) ? 1 : 0);
    name = new BroodmareNamePanel(id);
    pregnancy = new BroodmarePregnancyPanel(id);
    aptitude = new BroodmareAptitudePanel(id, 124);
    record = new BroodmareRecordPanel(id);
    // ancestorMode is fixed at this point, since the later SetHorses call carries no mode.
    pedigree = new PedigreePanel(GetBroodmareLine(id), GetBroodmareSireRegistryId(id), GetBroodmareDamRegistryId(id),
                                 ancestorMode);
    const auto x = BottomRowPlaces(flagWord, {kMareWindowClose, kMareWindowRemark, kMareWindowMarking});
    close = new ScreenButton(kCloseButtonIndex, x[0], 1);
    remark = new ScreenButton(kRemarkButtonIndex, x[1], 1);
    // The button starts unusable; UpdateButtons gives it the mode that fits the current mark.
    mark = new ScreenModeButton(x[2], kMarkModeUnusable);
    choose = new ScreenButton(kActionButtonIndex, x[3], 1);
    offspring = new BroodmareOffspringPanel(id);
    bar = new ScreenButtonBar();
    for (Widget* w : std::initializer_list<Widget*>{header, name, pregnancy, aptitude, record, pedigree, close, remark,
                                                     mark, choose})
        AddChild(w);
    // Both strips exist from here on, but only one is added as a child, and this field records
    // which.
    commentatorIsChild = g_CommentatorShown != 0;
    AddChild(commentatorIsChild ? static_cast<Widget*>(offspring) : static_cast<Widget*>(bar));
}

void BroodmareInfoWindow::RefreshPage(uint32_t id) {
    ScopedUpdateHold hold;
    UpdateButtons();
    header->SetMare(id, ShownMarked(kMareWindowMarking) ? 1 : 0);
    for (InfoPanel* p : std::initializer_list<InfoPanel*>{name, pregnancy, aptitude, record}) p->SetId(id);
    // The lines are refilled even while the button bar is the strip on show, so the commentator
    // does not keep the previous mare's offspring.
    offspring->FillLines(id);
    pedigree->SetHorses(GetBroodmareLine(id), GetBroodmareSireRegistryId(id), GetBroodmareDamRegistryId(id));
    for (ScreenButton* b : {close, remark, choose}) b->Release();
}

void BroodmareInfoWindow::UpdateButtons() {
    if (mark) mark->SetMode(MarkModeBy(kMareWindowMarking));
    // Each masked bit counts as true when nonzero: flag word 0x041 activates close and choose and
    // leaves remark inactive.
    SetBottomButtonActive(close, flagWord & kMareWindowClose);
    SetBottomButtonActive(remark, flagWord & kMareWindowRemark);
    SetBottomButtonActive(choose, flagWord & kMareWindowChoose);
}

void BroodmareInfoWindow::ShowButtonBar() { SlideBarIn(offspring, bar); }

void BroodmareInfoWindow::ShowCommentator() {
    // The callback reads entityId when it runs, so the lines belong to the mare then on the page.
    SlideCommentatorIn(bar, offspring, [&] { offspring->FillLines(entityId); });
}

void BroodmareInfoWindow::OnCommand(uint32_t code) {
    const uint32_t id = entityId;
    switch (code) {
    case kRemarkCommand: BroodmareRemark(id); break;
    case kActionCommand: g_ModalResult = kInfoTaken; break;
    case kSellMareCommand:
        // A false return leaves g_ModalResult untouched; only a completed sale reports the window
        // as closed.
        if (SellBroodmareAction(id)) g_ModalResult = kInfoClosed;
        break;
    case kBuyMareCommand: {
        // The event is looked up on every purchase command, so the choice between negotiating and
        // buying outright follows the game's state at that moment.
        const bool negotiated = g_WindowHooks.isEventHappened(kNegotiationEventCategory, kNegotiationEventSlot) != 0;
        if (negotiated ? NegotiateBroodmareAction(id) : BuyBroodmareAction(id)) g_ModalResult = kInfoClosed;
        break;
    }
    default: break;
    }
}

void BroodmareInfoWindow::Release() {
    // Both calls use the panels and so must precede the deletions. The pointers start as null,
    // which lets a window whose page was never made pass these tests.
    if (header) header->CloseButtons();
    if (offspring) offspring->CloseParts();
    DeleteOwned(header);
    DeleteOwned(name);
    DeleteOwned(pregnancy);
    DeleteOwned(aptitude);
    DeleteOwned(record);
    // The strip and the bar are both deleted here, whichever of them is currently the child.
    DeleteOwned(offspring);
    DeleteOwned(bar);
    DeleteOwned(pedigree);
    DeleteOwned(close);
    DeleteOwned(remark);
    DeleteOwned(choose);
    DeleteOwned(mark);
    commentatorIsChild = false;
}

// ---- The browse ---------------------------------------------------------------------------------------------

int32_t BrowseBroodmareInfo(int32_t count, int32_t* index, uint16_t* ids, uint32_t flags, int32_t ancestorMode,
                            int32_t overlayMode, InfoActionFn action, int32_t markMax, int32_t markCount,
                            InfoCheckFn markFn, InfoUnmarkFn unmarkFn) {
    return BrowseInfoWindows<BroodmareInfoWindow>(kBroodmareKind, count, index, ids, flags, ancestorMode, overlayMode,
                                                  action, markMax, markCount, markFn, unmarkFn);
}

int32_t ShowBroodmareInfo(uint32_t mare, uint32_t flags, int32_t ancestorMode, int32_t overlayMode,
                          InfoActionFn action, InfoCheckFn markFn) {
    return ShowInfoWindow<BroodmareInfoWindow>(kBroodmareKind, mare, flags, ancestorMode, overlayMode, action, 1, markFn);
}
