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

const InfoKindRow kBroodmareKind{"broodmare",          kBroodmareWindowId,
                                 kBroodmareNoneId,     ClosingResults({5, 8, 10}),
                                 kMareWindowMarking,   kMareWindowPrevious | kMareWindowNext,
                                 InfoMarks::Callbacks, InfoAction::OncePerOneEntry};

namespace {

// The weekly event after which a purchase is negotiated with the ranch.
constexpr int kNegotiationEventCategory = 1;
constexpr uint32_t kNegotiationEventSlot = 12;

void BroodmareSetActive(ScreenButton* b, bool on) {
    if (b) b->SetActive(on ? 1 : 0);
}

}  // namespace

BroodmareInfoWindow::~BroodmareInfoWindow() {
    if (IsShown()) Hide();
    Release();
}

bool BroodmareInfoWindow::Marked() const {
    return (flagWord & kMareWindowMarking) && markMax > 1 && IsListPositionMarked(listIndex);
}

void BroodmareInfoWindow::Build(uint32_t id, uint32_t flags, int32_t ancestor, int32_t overlay, uint32_t index,
                                uint32_t newMarkMax, uint32_t newMarkCount) {
    entityId = id;
    listIndex = index;
    markMax = newMarkMax;
    markCount = newMarkCount;
    if (IsShown()) {
        Refresh(id);
        return;
    }
    ancestorMode = ancestor;
    overlayMode = overlay;
    flagWord = flags;
    CreateWindow(kBroodmareWindowId, overlay);
    header = new BroodmareHeaderPanel(id, flags | kMareWindowValue, Marked() ? 1 : 0);
    name = new BroodmareNamePanel(id);
    pregnancy = new BroodmarePregnancyPanel(id);
    aptitude = new BroodmareAptitudePanel(id, 124);
    record = new BroodmareRecordPanel(id);
    pedigree = new PedigreePanel(GetBroodmareLine(id), GetBroodmareSireRegistryId(id), GetBroodmareDamRegistryId(id),
                                 ancestorMode);
    // The bottom row from the right; a button stands left of the one before only when that one is
    // in use.
    close = new ScreenButton(kCloseButtonIndex, kCloseButtonX, 1);
    int32_t x = NextBottomButtonX(kCloseButtonX, flags & kMareWindowClose);
    remark = new ScreenButton(kRemarkButtonIndex, x, 1);
    x = NextBottomButtonX(x, flags & kMareWindowRemark);
    mark = new ScreenModeButton(x, kMarkModeUnusable);
    x = NextBottomButtonX(x, flags & kMareWindowMarking);
    choose = new ScreenButton(kActionButtonIndex, x, 1);
    offspring = new BroodmareOffspringPanel(id);
    bar = new ScreenButtonBar();
    for (Widget* w : std::initializer_list<Widget*>{header, name, pregnancy, aptitude, record, pedigree, close, remark,
                                                     mark, choose})
        AddChild(w);
    commentatorIsChild = g_CommentatorShown != 0;
    AddChild(commentatorIsChild ? static_cast<Widget*>(offspring) : static_cast<Widget*>(bar));
    UpdateButtons();
    ShowWindowSliding(*this, overlay);
}

void BroodmareInfoWindow::Refresh(uint32_t id) {
    ScopedUpdateHold hold;
    UpdateButtons();
    header->SetMare(id, Marked() ? 1 : 0);
    for (InfoPanel* p : std::initializer_list<InfoPanel*>{name, pregnancy, aptitude, record}) p->SetId(id);
    offspring->SetMare(id);
    pedigree->SetHorses(GetBroodmareLine(id), GetBroodmareSireRegistryId(id), GetBroodmareDamRegistryId(id));
    for (ScreenButton* b : {close, remark, choose}) b->Release();
}

void BroodmareInfoWindow::UpdateButtons() {
    if (mark)
        mark->SetMode(MarkButtonMode(flagWord & kMareWindowMarking, markMax, markCount, IsListPositionMarked(listIndex)));
    BroodmareSetActive(close, flagWord & kMareWindowClose);
    BroodmareSetActive(remark, flagWord & kMareWindowRemark);
    BroodmareSetActive(choose, flagWord & kMareWindowChoose);
}

void BroodmareInfoWindow::ShowButtonBar() {
    if (!commentatorIsChild) return;
    SlidePanelOut(*this, offspring);
    SlidePanelIn(*this, bar);
    commentatorIsChild = false;
}

void BroodmareInfoWindow::ShowCommentator() {
    if (commentatorIsChild) return;
    SlidePanelOut(*this, bar);
    offspring->SetMare(entityId);
    SlidePanelIn(*this, offspring);
    commentatorIsChild = true;
}

void BroodmareInfoWindow::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    const uint32_t id = entityId;
    switch (event.code) {
    case kRemarkCommand: BroodmareRemark(id); break;
    case kCloseCommand: g_ModalResult = kInfoLeft; break;
    case kActionCommand: g_ModalResult = kInfoTaken; break;
    case kPreviousCommand: g_ModalResult = kInfoPrevious; break;
    case kNextCommand: g_ModalResult = kInfoNext; break;
    case kMarkCommand: g_ModalResult = kInfoMarked; break;
    case kShowBarCommand: ShowButtonBar(); break;
    case kShowCommentatorCommand: ShowCommentator(); break;
    case kSellMareCommand:
        if (SellBroodmareAction(id)) g_ModalResult = kInfoClosed;
        break;
    case kBuyMareCommand: {
        const bool negotiated = g_WindowHooks.isEventHappened(kNegotiationEventCategory, kNegotiationEventSlot) != 0;
        if (negotiated ? NegotiateBroodmareAction(id) : BuyBroodmareAction(id)) g_ModalResult = kInfoClosed;
        break;
    }
    default: break;
    }
}

void BroodmareInfoWindow::Paint() { PaintHorseInfoWindow(*this, overlayMode); }

void BroodmareInfoWindow::Release() {
    if (header) header->CloseButtons();
    if (offspring) offspring->CloseParts();
    DeleteOwned(header);
    DeleteOwned(name);
    DeleteOwned(pregnancy);
    DeleteOwned(aptitude);
    DeleteOwned(record);
    DeleteOwned(offspring);
    DeleteOwned(bar);
    DeleteOwned(pedigree);
    DeleteOwned(close);
    DeleteOwned(remark);
    DeleteOwned(choose);
    DeleteOwned(mark);
    commentatorIsChild = false;
}

void BroodmareInfoWindow::Hide() {
    if (HideSliding()) Release();
}

// ---- The browse ---------------------------------------------------------------------------------------------

int32_t BrowseBroodmareInfo(int32_t count, int32_t* index, uint16_t* ids, uint32_t flags, int32_t ancestorMode,
                            int32_t overlayMode, InfoActionFn action, int32_t markMax, int32_t markCount,
                            InfoCheckFn markFn, InfoUnmarkFn unmarkFn) {
    SingleWindowView<BroodmareInfoWindow> view;
    return RunInfoBrowse(kBroodmareKind, view,
                         {.count = count, .index = index, .ids = ids, .flags = flags, .ancestorMode = ancestorMode,
                          .overlayMode = overlayMode, .action = action, .markMax = markMax, .markCount = markCount,
                          .markFn = markFn, .unmarkFn = unmarkFn});
}

int32_t ShowBroodmareInfo(uint32_t mare, uint32_t flags, int32_t ancestorMode, int32_t overlayMode,
                          InfoActionFn action, InfoCheckFn markFn) {
    uint16_t ids[1] = {static_cast<uint16_t>(mare < kBroodmareNoneId ? mare : kBroodmareNoneId)};
    int32_t index = 0;
    return BrowseBroodmareInfo(1, &index, ids, flags, ancestorMode, overlayMode, action, 1, 0, markFn, nullptr);
}
