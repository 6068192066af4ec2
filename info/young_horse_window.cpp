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

// Builds and runs the window for one young horse at a time. The shared browse code works from this
// row of settings; MakePage creates the panels and buttons, RefreshPage points the same objects at
// another horse, and Release deletes them. Button commands arrive in OnCommand, which ends the
// window by setting g_ModalResult. The commentator and the button bar take turns at the bottom:
// both exist all the time, but a new page adds only one of them as a child.
const InfoKindRow kYoungHorseKind{"young horse",       kYoungHorseWindowId,
                                  kYoungHorseNoneId,   ClosingResults({5, 10}),
                                  kYoungWindowMarking, kYoungWindowPrevious | kYoungWindowNext,
                                  InfoMarks::Callbacks, InfoAction::OncePerOneEntry};

namespace {

// The command numbers in the header are these indexes plus 160: 6 goes with 166 and 13 with 173.
// Change them together.
constexpr int32_t kYoungNoteButtonIndex = 6;
constexpr int32_t kYoungNamingButtonIndex = 13;

// MakePage and RefreshPage both take the three ids from here, so a new page and a refreshed one
// show the same pedigree.
PedigreeIds YoungPedigreeOf(uint32_t id) {
    return PedigreeIdsOf(GetYoungHorseSireLine(id), GetYoungHorseSire(id), GetYoungHorseDam(id));
}

}  // namespace

YoungHorseInfoWindow::~YoungHorseInfoWindow() {
    // Hiding comes first, while the panels still exist. Release has to be called here because the
    // base destructor can no longer reach this class's version.
    if (IsShown()) Hide();
    Release();
}

bool YoungHorseInfoWindow::IsPlayers() const {
    // The range test guards the ownership lookup when no horse is set.
    return entityId < kYoungHorseNoneId && IsPlayerYoungHorse(entityId);
}

void YoungHorseInfoWindow::MakePage(uint32_t id) {
    // The value flag is added for the header alone; the window's own flagWord stays as the caller
    // gave it.
    header = new YoungHorseHeaderPanel(id, flagWord | kYoungWindowValue, ShownMarked(kYoungWindowMarking) ? 1 : 0);
    name = new YoungHorseNamePanel(id);
    origin = new YoungHorseOriginPanel(id, 92);
    const PedigreeIds p = YoungPedigreeOf(id);
    pedigree = new LargePedigreePanel(p.line, p.sire, p.dam, ancestorMode);
    commentator = new YoungHorseCommentatorPanel(id);
    bar = new ScreenButtonBar();
    // The places come back in the order of the flags listed, so naming takes x[2] and note x[3].
    // The mark button takes x[5], after the five listed.
    const auto x = BottomRowPlaces(
        flagWord, {kYoungWindowClose, kYoungWindowRemark, kYoungWindowNaming, kYoungWindowNote, kYoungWindowStable});
    close = new ScreenButton(kCloseButtonIndex, x[0], 1);
    remark = new ScreenButton(kRemarkButtonIndex, x[1], 1);
    naming = new ScreenButton(kYoungNamingButtonIndex, x[2], 1);
    note = new ScreenButton(kYoungNoteButtonIndex, x[3], 1);
    stable = new ScreenButton(kActionButtonIndex, x[4], 1);
    mark = new ScreenModeButton(x[5], kMarkModeUnusable);
    // The pedigree reaches under the header's lower edge: it goes first, so the header's buttons
    // stand over it.
    for (Widget* w : std::initializer_list<Widget*>{pedigree, header, name, origin, close, remark, naming, note, stable,
                                                     mark})
        AddChild(w);
    // Remembers which of the two was added. The other has no parent yet, which is why Release
    // deletes both by name.
    commentatorIsChild = g_CommentatorShown != 0;
    AddChild(commentatorIsChild ? static_cast<Widget*>(commentator) : static_cast<Widget*>(bar));
}

void YoungHorseInfoWindow::RefreshPage(uint32_t id) {
    ScopedUpdateHold hold;
    // UpdateButtons tests entityId, not the id passed in, so entityId must already hold the new
    // horse when this runs.
    UpdateButtons();
    header->SetHorse(id, ShownMarked(kYoungWindowMarking) ? 1 : 0);
    name->SetId(id);
    origin->SetId(id);
    const PedigreeIds p = YoungPedigreeOf(id);
    pedigree->SetHorses(p.line, p.sire, p.dam);
    // This is each button's own Release, not the window's: the objects stay in use on the next
    // page.
    for (ScreenButton* b : {close, remark, naming, note, stable}) b->Release();
    // The line is changed even while the bar is showing, so the commentator already matches the
    // horse when it slides back in.
    commentator->SetHorse(id);
}

void YoungHorseInfoWindow::UpdateButtons() {
    // Close and remark depend on their flags alone; note, naming and stable also need the horse to
    // be the player's. With flags 0x280 on another's horse, both note and naming stay inactive.
    const bool players = IsPlayers();
    if (mark) mark->SetMode(MarkModeBy(kYoungWindowMarking));
    SetBottomButtonActive(close, flagWord & kYoungWindowClose);
    SetBottomButtonActive(remark, flagWord & kYoungWindowRemark);
    SetBottomButtonActive(note, (flagWord & kYoungWindowNote) && players);
    SetBottomButtonActive(naming, (flagWord & kYoungWindowNaming) && players);
    SetBottomButtonActive(stable, (flagWord & kYoungWindowStable) && players);
}

void YoungHorseInfoWindow::ShowButtonBar() { SlideBarIn(commentator, bar); }

void YoungHorseInfoWindow::ShowCommentator() {
    // The callback reads entityId when it runs, so the line fits the horse on the page at that
    // moment.
    SlideCommentatorIn(bar, commentator, [&] { commentator->SetHorse(entityId); });
}

void YoungHorseInfoWindow::OnCommand(uint32_t code) {
    const uint32_t id = entityId;
    // A sale, purchase or offer closes the window only if its function returns true; otherwise the
    // page stays as it was. Reserving a stable closes it in any case. Remark and note leave it
    // open, and a successful naming redraws just the name strip.
    switch (code) {
    case kRemarkCommand: ShowYoungHorseRemark(id); break;
    case kActionCommand:
        g_WindowHooks.reserveStableForYoungHorse(id);
        g_ModalResult = kInfoClosed;
        break;
    case kYoungNoteCommand: EditYoungHorseNote(id); break;
    case kYoungNamingCommand:
        if (NameYoungHorse(id)) name->SetId(id);
        break;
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
    // Leaving this way gives kInfoLeft, which the caller can tell from the kInfoClosed of a
    // finished command.
    if (flagWord & kYoungWindowClose) g_ModalResult = kInfoLeft;
    return 1;
}

void YoungHorseInfoWindow::Release() {
    // The header's buttons and the commentator's parts are closed while their owners are still
    // alive. The null tests let this run before any page has been made.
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

// ---- The browse ---------------------------------------------------------------------------------------------

int32_t BrowseYoungHorseInfo(int32_t count, int32_t* index, uint16_t* ids, uint32_t flags, int32_t ancestorMode,
                             int32_t overlayMode, InfoActionFn action, int32_t markMax, int32_t markCount,
                             InfoCheckFn markFn, InfoUnmarkFn unmarkFn) {
    // Everything special to young horses reaches the shared loop through the window type and the
    // kind row.
    return BrowseInfoWindows<YoungHorseInfoWindow>(kYoungHorseKind, count, index, ids, flags, ancestorMode,
                                                   overlayMode, action, markMax, markCount, markFn, unmarkFn);
}

int32_t ShowYoungHorseInfo(uint32_t horse, uint32_t flags, int32_t ancestorMode, int32_t overlayMode,
                           InfoActionFn action, InfoCheckFn markFn) {
    // Takes a single horse instead of a list with an index, so there is no mark count or unmark
    // callback to pass on.
    return ShowInfoWindow<YoungHorseInfoWindow>(kYoungHorseKind, horse, flags, ancestorMode, overlayMode, action, 1,
                                                markFn);
}
