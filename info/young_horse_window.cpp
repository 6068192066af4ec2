// The young-horse information window: its build and page refresh, the commentator and the button
// bar at the bottom, the commands of its buttons and the browse over a list of young horses.
#include "info/young_horse_window.h"

#include "database/entities/broodmare.h"
#include "database/rules/owner_evaluation.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/stallion.h"
#include "database/entities/young_horse.h"
#include "framework/display.h"
#include "gamekit/modal.h"
#include "gamekit/panel_ops.h"
#include "gamekit/screen_buttons.h"
#include "info/pedigree_panels.h"
#include "info/racehorse_window.h"
#include "info/window_hooks.h"
#include "info/young_horse_commands.h"
#include "info/young_horse_panels.h"

const InfoKindRow kYoungHorseKind{"young horse",       kYoungHorseWindowId,
                                  kYoungHorseNoneId,   ClosingResults({5, 10}),
                                  kYoungWindowMarking, kYoungWindowPrevious | kYoungWindowNext,
                                  InfoMarks::Callbacks, InfoAction::OncePerOneEntry};

namespace {

constexpr int32_t kYoungNoteButtonIndex = 6;
constexpr int32_t kYoungNamingButtonIndex = 13;

void SetYoungActive(ScreenButton* b, bool on) {
    if (b) b->SetActive(on ? 1 : 0);
}

struct YoungPedigree {
    uint32_t line, sire, dam;
};
YoungPedigree YoungPedigreeOf(uint32_t id) {
    const uint32_t sire = GetYoungHorseSire(id), dam = GetYoungHorseDam(id);
    return {GetYoungHorseSireLine(id), sire < kStallionNone ? GetStallionRegistryId(sire) : kRegistryNone,
            dam < kBroodmareNone ? GetBroodmareRegistryId(dam) : kRegistryNone};
}

}  // namespace

YoungHorseInfoWindow::~YoungHorseInfoWindow() {
    if (IsShown()) Hide();
    Release();
}

bool YoungHorseInfoWindow::Marked() const {
    return (flagWord & kYoungWindowMarking) && markMax > 1 && IsListPositionMarked(listIndex);
}

bool YoungHorseInfoWindow::IsPlayers() const {
    return entityId < kYoungHorseNoneId && IsPlayerYoungHorse(entityId);
}

void YoungHorseInfoWindow::Build(uint32_t id, uint32_t flags, int32_t ancestor, int32_t overlay, uint32_t index,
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
    CreateWindow(kYoungHorseWindowId, overlay);
    header = new YoungHorseHeaderPanel(id, flags | kYoungWindowValue, Marked() ? 1 : 0);
    name = new YoungHorseNamePanel(id);
    origin = new YoungHorseOriginPanel(id, 92);
    const YoungPedigree p = YoungPedigreeOf(id);
    pedigree = new LargePedigreePanel(p.line, p.sire, p.dam, ancestorMode);
    commentator = new YoungHorseCommentatorPanel(id);
    bar = new ScreenButtonBar();
    // The bottom row from the right; a button stands left of the one before only when that one is
    // in use.
    close = new ScreenButton(kCloseButtonIndex, kCloseButtonX, 1);
    int32_t x = NextBottomButtonX(kCloseButtonX, flags & kYoungWindowClose);
    remark = new ScreenButton(kRemarkButtonIndex, x, 1);
    x = NextBottomButtonX(x, flags & kYoungWindowRemark);
    naming = new ScreenButton(kYoungNamingButtonIndex, x, 1);
    x = NextBottomButtonX(x, flags & kYoungWindowNaming);
    note = new ScreenButton(kYoungNoteButtonIndex, x, 1);
    x = NextBottomButtonX(x, flags & kYoungWindowNote);
    stable = new ScreenButton(kActionButtonIndex, x, 1);
    x = NextBottomButtonX(x, flags & kYoungWindowStable);
    mark = new ScreenModeButton(x, kMarkModeUnusable);
    // The pedigree reaches under the header's lower edge: it goes first, so the header's buttons
    // stand over it.
    for (Widget* w : std::initializer_list<Widget*>{pedigree, header, name, origin, close, remark, naming, note, stable,
                                                     mark})
        AddChild(w);
    commentatorIsChild = g_CommentatorShown != 0;
    AddChild(commentatorIsChild ? static_cast<Widget*>(commentator) : static_cast<Widget*>(bar));
    UpdateButtons();
    ShowWindowSliding(*this, overlay);
}

void YoungHorseInfoWindow::Refresh(uint32_t id) {
    ScopedUpdateHold hold;
    UpdateButtons();
    header->SetHorse(id, Marked() ? 1 : 0);
    name->SetId(id);
    origin->SetId(id);
    const YoungPedigree p = YoungPedigreeOf(id);
    pedigree->SetHorses(p.line, p.sire, p.dam);
    for (ScreenButton* b : {close, remark, naming, note, stable}) b->Release();
    commentator->SetHorse(id);
}

void YoungHorseInfoWindow::UpdateButtons() {
    const bool players = IsPlayers();
    if (mark)
        mark->SetMode(MarkButtonMode(flagWord & kYoungWindowMarking, markMax, markCount, IsListPositionMarked(listIndex)));
    SetYoungActive(close, flagWord & kYoungWindowClose);
    SetYoungActive(remark, flagWord & kYoungWindowRemark);
    SetYoungActive(note, (flagWord & kYoungWindowNote) && players);
    SetYoungActive(naming, (flagWord & kYoungWindowNaming) && players);
    SetYoungActive(stable, (flagWord & kYoungWindowStable) && players);
}

void YoungHorseInfoWindow::ShowButtonBar() {
    if (!commentatorIsChild) return;
    SlidePanelOut(*this, commentator);
    SlidePanelIn(*this, bar);
    commentatorIsChild = false;
}

void YoungHorseInfoWindow::ShowCommentator() {
    if (commentatorIsChild) return;
    SlidePanelOut(*this, bar);
    commentator->SetHorse(entityId);
    SlidePanelIn(*this, commentator);
    commentatorIsChild = true;
}

void YoungHorseInfoWindow::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    const uint32_t id = entityId;
    switch (event.code) {
    case kRemarkCommand: ShowYoungHorseRemark(id); break;
    case kCloseCommand: g_ModalResult = kInfoLeft; break;
    case kActionCommand:
        g_WindowHooks.reserveStableForYoungHorse(id);
        g_ModalResult = kInfoClosed;
        break;
    case kYoungNoteCommand: EditYoungHorseNote(id); break;
    case kYoungNamingCommand:
        if (NameYoungHorse(id)) name->SetId(id);
        break;
    case kPreviousCommand: g_ModalResult = kInfoPrevious; break;
    case kNextCommand: g_ModalResult = kInfoNext; break;
    case kMarkCommand: g_ModalResult = kInfoMarked; break;
    case kShowBarCommand: ShowButtonBar(); break;
    case kShowCommentatorCommand: ShowCommentator(); break;
    case kSellYoungHorseCommand:
        if (SellYoungHorseToOwner(id)) g_ModalResult = kInfoClosed;
        break;
    case kBuyYoungHorseCommand:
        if (BuyYoungHorseFromRanch(id)) g_ModalResult = kInfoClosed;
        break;
    case kOfferYoungHorseCommand:
        if (OfferToBuyYoungHorse(id)) g_ModalResult = kInfoClosed;
        break;
    default: break;
    }
}

int YoungHorseInfoWindow::OnRightButton(InputEvent&) {
    if (flagWord & kYoungWindowClose) g_ModalResult = kInfoLeft;
    return 1;
}

void YoungHorseInfoWindow::Paint() { PaintHorseInfoWindow(*this, overlayMode); }

void YoungHorseInfoWindow::Release() {
    if (header) header->CloseButtons();
    if (commentator) commentator->CloseParts();
    DeleteOwned(header);
    DeleteOwned(pedigree);
    DeleteOwned(name);
    DeleteOwned(origin);
    DeleteOwned(commentator);
    DeleteOwned(bar);
    DeleteOwned(close);
    DeleteOwned(remark);
    DeleteOwned(naming);
    DeleteOwned(note);
    DeleteOwned(stable);
    DeleteOwned(mark);
    commentatorIsChild = false;
}

void YoungHorseInfoWindow::Hide() {
    if (HideSliding()) Release();
}

// ---- The browse ---------------------------------------------------------------------------------------------

int32_t BrowseYoungHorseInfo(int32_t count, int32_t* index, uint16_t* ids, uint32_t flags, int32_t ancestorMode,
                             int32_t overlayMode, InfoActionFn action, int32_t markMax, int32_t markCount,
                             InfoCheckFn markFn, InfoUnmarkFn unmarkFn) {
    SingleWindowView<YoungHorseInfoWindow> view;
    return RunInfoBrowse(kYoungHorseKind, view,
                         {.count = count, .index = index, .ids = ids, .flags = flags, .ancestorMode = ancestorMode,
                          .overlayMode = overlayMode, .action = action, .markMax = markMax, .markCount = markCount,
                          .markFn = markFn, .unmarkFn = unmarkFn});
}

int32_t ShowYoungHorseInfo(uint32_t horse, uint32_t flags, int32_t ancestorMode, int32_t overlayMode,
                           InfoActionFn action, InfoCheckFn markFn) {
    uint16_t ids[1] = {static_cast<uint16_t>(horse < kYoungHorseNoneId ? horse : kYoungHorseNoneId)};
    int32_t index = 0;
    return BrowseYoungHorseInfo(1, &index, ids, flags, ancestorMode, overlayMode, action, 1, 0, markFn, nullptr);
}
