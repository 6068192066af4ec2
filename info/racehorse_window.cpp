// The racehorse information window: its build and page refresh, its three views, the commands of
// its buttons and ring, and the browse over a list of racehorses.
#include "info/racehorse_window.h"

#include "database/entities/broodmare.h"
#include "database/storage/game_state.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/racehorse.h"
#include "database/entities/stallion.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/raster.h"
#include "framework/wait.h"
#include "gamekit/dialog_window.h"
#include "gamekit/modal.h"
#include "gamekit/panel_ops.h"
#include "gamekit/screen_buttons.h"
#include "info/pedigree_panels.h"
#include "info/racehorse_history_graph.h"
#include "info/race_option_dialog.h"
#include "info/racehorse_orders.h"
#include "info/racehorse_panels.h"
#include "info/racehorse_race_list.h"
#include "info/window_hooks.h"
#include "media/picture_archive.h"

// Runs the information window of one racehorse, page after page, from a single set of panels.
// MakePage creates the panels of all three views, but only those on show are children of the
// window; the rest wait detached behind their pointers. Refresh puts another horse into all of
// them, and the Show functions swap views by sliding the old panels out, removing them and sliding
// the new ones in. The members view, threeSwitch and commentatorIsChild record what is attached
// and must change together with the children. OnNotify turns button commands into these swaps or
// into orders, then reloads the panels an order affects. Release closes and deletes the whole set.
const InfoKindRow kRacehorseKind{"racehorse",         kRacehorseWindowId,
                                 kRacehorseNone,      ClosingResults({3, 4, 5, 10}),
                                 kHorseWindowMarking, kHorseWindowPrevious | kHorseWindowNext,
                                 InfoMarks::Callbacks, InfoAction::EveryPage};

namespace {

PedigreeIds PedigreeOf(uint32_t horse) {
    return PedigreeIdsOf(GetHorseSireLine(horse), GetHorseSire(horse), GetHorseDam(horse));
}

}  // namespace

HorseButtonRow LayOutHorseButtonRow(uint32_t flags) {
    // The four flags yield five places, taken over in the field order of HorseButtonRow, so the
    // two lists must stay in step.
    const auto x = BottomRowPlaces(flags, {kHorseWindowClose, kHorseWindowRemark, kHorseWindowRing, kHorseWindowNotes});
    return {x[0], x[1], x[2], x[3], x[4]};
}

// Needed after panels are added, since a new child may come to lie over these three. They are
// raised in turn, so the mark ends in front of the ring and the ring in front of the notes button.
void RacehorseInfoWindow::RefreshPanels() {
    for (Widget* w : {static_cast<Widget*>(notes), static_cast<Widget*>(ring), static_cast<Widget*>(mark)})
        if (w && w->owner) BringPanelToFront(*w);
}

// ---- Build and refresh -------------------------------------------------------------------------------------

RacehorseInfoWindow::~RacehorseInfoWindow() {
    if (IsShown()) Hide();
    Release();
}

bool RacehorseInfoWindow::IsPlayersHorse() const {
    // A horse before its stable does not count as the player's, which keeps the ring, the notes
    // and the three-view switch away from it.
    return !beforeStable && entityId < kRacehorseNone && IsPlayerHorse(entityId);
}

bool RacehorseInfoWindow::IsRingOpen() const { return ring && ring->IsOpen(); }

bool RacehorseInfoWindow::Marked() const { return ShownMarked(kHorseWindowMarking); }

void RacehorseInfoWindow::Build(uint32_t id, uint32_t flags, int32_t ancestor, int32_t overlay, uint32_t index,
                                uint32_t newMarkMax, uint32_t newMarkCount) {
    // Another page keeps the ring where it is until the page's state is stored: Refresh runs both.
    if (IsShown())
        Refresh(id, index, newMarkMax, newMarkCount);
    else
        InfoWindowBase::Build(id, flags, ancestor, overlay, index, newMarkMax, newMarkCount);
}

void RacehorseInfoWindow::MakePage(uint32_t id) {
    const uint32_t flags = flagWord;
    const HorseButtonRow row = LayOutHorseButtonRow(flags);
    header = new RacehorseHeaderPanel(id, flags, Marked() ? 1 : 0);
    name = new RacehorseNamePanel(id);
    record = new RacehorseRecordPanel(id);
    connections = new RacehorseConnectionsPanel(id);
    // One state goes to four panels; each has its own way of showing a horse that has no stable
    // yet.
    header->atPasture = name->provisional = record->alwaysClass = connections->beforeStable = beforeStable;
    close = new ScreenButton(kCloseButtonIndex, row.close, 1);
    remark = new ScreenButton(kRemarkButtonIndex, row.remark, 1);
    ring = new RacehorseCommandRing(id, flags, row.ringPlace);
    notes = new ScreenButton(kNotesButtonIndex, row.notes, 1);
    mark = new ScreenModeButton(row.mark, kMarkModeUnusable);
    for (Widget* w : std::initializer_list<Widget*>{header, name, record, connections, close, remark, ring, notes, mark})
        AddChild(w);
    // Both switches are made at once, though only one is attached, so that Refresh can exchange
    // them when the next horse has another kind of owner.
    twoSwitch = new RacehorseViewSwitch(id, view);
    threeSwitchPanel = new RacehorseThreeViewSwitch(id, view);
    threeSwitch = IsPlayersHorse() ? 1 : 0;
    AddChild(threeSwitch ? static_cast<Widget*>(threeSwitchPanel) : static_cast<Widget*>(twoSwitch));
    commentator = new RacehorseCommentatorPanel(id, beforeStable);
    bar = new ScreenButtonBar();
    // The commentator and the button bar share one place. The bar gets it only in the pedigree
    // view, and only while the player has the commentator turned off.
    commentatorIsChild = g_CommentatorShown || view != kPedigreeView;
    AddChild(commentatorIsChild ? static_cast<Widget*>(commentator) : static_cast<Widget*>(bar));
    const PedigreeIds p = PedigreeOf(id);
    // The pedigree and the history graph are made but not attached; ShowPedigreeView and
    // ShowHistoryView add them when asked.
    pedigree = new LargePedigreePanel(p.line, p.sire, p.dam, ancestorMode, 0);
    history = new RacehorseHistoryGraph(id);
    raceList = new RacehorseRaceListPanel(id, ancestorMode);
    AddChild(raceList);
}

void RacehorseInfoWindow::UpdateButtons() {
    const bool players = IsPlayersHorse();
    if (mark) mark->SetMode(MarkModeBy(kHorseWindowMarking));
    SetBottomButtonActive(remark, flagWord & kHorseWindowRemark);
    SetBottomButtonActive(close, flagWord & kHorseWindowClose);
    // Notes and the ring need the player's own horse besides their flag, so this must run again
    // whenever entityId changes.
    SetBottomButtonActive(notes, (flagWord & kHorseWindowNotes) && players);
    if (ring) ring->SetEnabled((flagWord & kHorseWindowRing) && players);
}

void RacehorseInfoWindow::Refresh(uint32_t id, uint32_t index, uint32_t newMarkMax, uint32_t newMarkCount) {
    const bool animate = !overlayMode && IsAnimationOn();
    // Without animation, screen updates are held until the matching call at the end, so the steps
    // between do not show.
    if (!animate) g_Display.HoldUpdates(0);
    RingToRest();
    // Set before IsPlayersHorse is asked, because that reads entityId. Marked also looks at the
    // page state stored here.
    entityId = id;
    listIndex = index;
    markMax = newMarkMax;
    markCount = newMarkCount;
    const bool players = IsPlayersHorse();
    // The switch of the other kind of owner leaves first, and with it a history graph the new
    // horse cannot have.
    if (players && !threeSwitch) twoSwitch->SlideAway(0);
    // The graph has to go only when it is on show; in the other two views the exchange of the
    // switches is enough.
    const bool historyLeaves = !players && threeSwitch && view == kHistoryView;
    if (!players && threeSwitch) {
        threeSwitchPanel->SlideAway(0);
        if (historyLeaves) history->SlideAway(0);
    }
    // The leaving panels finish their slide while they still show the old horse; the new data goes
    // in after that.
    RunPanelSlides(*this, animate);
    {
        ScopedUpdateHold hold;
        header->SetHorse(id, Marked() ? 1 : 0);
        for (InfoPanel* panel : std::initializer_list<InfoPanel*>{name, record, connections}) panel->SetId(id);
        const PedigreeIds p = PedigreeOf(id);
        // Detached panels get the new horse too, so a later change of view needs no reload.
        pedigree->SetHorses(p.line, p.sire, p.dam);
        history->SetHorse(id);
        raceList->SetHorse(id);
        for (ScreenButton* b : {notes, remark, close}) b->Release();
        UpdateButtons();
        commentator->FillLines(id);
        if (ring->enabled && ring->slideState == kSlideAtB) {
            // A ring never shown (the first pages were other owners' horses) stands at rest at once.
            ring->MoveBy(SubtractPoints(ring->shownPos, ring->place));
            ring->slideState = ring->targetState = kSlideShown;
            ring->stepsLeft = 0;
        }
    }
    if (players && !threeSwitch) {
        RemovePanel(twoSwitch);
        // The switch's button index is the view number, so the view in use is the one shown
        // pressed.
        threeSwitchPanel->Select(view);
        AddChild(threeSwitchPanel);
        threeSwitchPanel->SlideIn(0);
        threeSwitch = 1;
    } else if (!players && threeSwitch) {
        RemovePanel(threeSwitchPanel);
        AddChild(twoSwitch);
        threeSwitch = 0;
        // The two-button switch has no history button, so the page falls back to the race list
        // with the connections.
        if (historyLeaves) {
            RemovePanel(history);
            AddChild(raceList);
            AddChild(connections);
            raceList->RedrawRows();
            raceList->SlideIn(0);
            connections->SlideIn(0);
            // The bar belongs to the pedigree view alone, so the commentator takes its place here.
            if (!commentatorIsChild) {
                RemovePanel(bar);
                BringCommentator();
            }
            // Must come before the Select below, which would otherwise ask the two-button switch
            // for view 2.
            view = kRaceListView;
        }
        twoSwitch->Select(view);
        twoSwitch->SlideIn(0);
    }
    RunPanelSlides(*this, animate);
    RefreshPanels();
    if (!animate) g_Display.HoldUpdates(1);
}

void RacehorseInfoWindow::RemovePanel(DialogWindow* panel) {
    // Null and detached panels are let through without effect, so callers need not check first.
    if (!panel || panel->owner != this) return;
    // The window's black lets the screen below show through, so the picture is made again from
    // what is shown, without the panel's last pixels.
    ScopedUpdateHold hold;
    RemoveChild(panel);
    g_Display.ClearBackBuffer();
    g_Display.RepaintArea(Rect{0, 0, 800, 600});
}

// ---- Views -------------------------------------------------------------------------------------------------

template <typename Change>
void RacehorseInfoWindow::ChangeView(Change change) {
    // The change gets the animation choice and runs its own slides. Without animation the hold
    // covers all of it, including the raising of the front panels, so only the final picture
    // appears.
    const bool animated = IsAnimationOn() && !overlayMode;
    if (!animated) g_Display.HoldUpdates(0);
    change(animated);
    RefreshPanels();
    if (!animated) g_Display.HoldUpdates(1);
}

void RacehorseInfoWindow::LeaveView(bool animated, DialogWindow* alsoLeaving) {
    // Up to three panels leave together: the race list takes the connections with it, and the
    // caller may add the bar or the commentator. Unused places stay null.
    DialogWindow* leaving[3] = {};
    if (view == kPedigreeView) leaving[0] = pedigree;
    if (view == kRaceListView) leaving[0] = raceList, leaving[1] = connections;
    if (view == kHistoryView) leaving[0] = history;
    leaving[2] = alsoLeaving;
    for (DialogWindow* panel : leaving)
        if (panel) panel->SlideAway(0);
    RunPanelSlides(*this, animated);
    // Removed only after the slides have run; removed earlier, the panels would vanish in place.
    for (DialogWindow* panel : leaving) RemovePanel(panel);
}

void RacehorseInfoWindow::BringCommentator() {
    AddChild(commentator);
    // The lines are written anew for the current horse each time. The slide is only started here,
    // and the caller runs it.
    commentator->FillLines(entityId);
    commentator->SlideIn(0);
    commentatorIsChild = true;
}

void RacehorseInfoWindow::ShowPedigreeView() {
    if (view == kPedigreeView) return;
    ChangeView([&](bool animated) {
        // Unless the player keeps the commentator, the pedigree view has the button bar.
        const bool barComes = !g_CommentatorShown && commentatorIsChild;
        // LeaveView picks the panels by the old view, so view is changed only at the end of the
        // step.
        LeaveView(animated, barComes ? commentator : nullptr);
        AddChild(pedigree);
        // Drawn before the slide starts, so the panel comes in with its current contents.
        pedigree->Redraw();
        pedigree->SlideIn(0);
        if (barComes) {
            commentatorIsChild = false;
            AddChild(bar);
            bar->SlideIn(0);
        }
        RunPanelSlides(*this, animated);
        view = kPedigreeView;
    });
}

void RacehorseInfoWindow::ShowHistoryView() {
    if (view == kHistoryView) return;
    ChangeView([&](bool animated) {
        // The bar can be on show only in the pedigree view; between the other two views the
        // commentator stays where it is.
        const bool barLeaves = view == kPedigreeView && !commentatorIsChild;
        LeaveView(animated, barLeaves ? bar : nullptr);
        AddChild(history);
        history->Redraw();
        history->SlideIn(0);
        if (barLeaves) BringCommentator();
        RunPanelSlides(*this, animated);
        view = kHistoryView;
    });
}

void RacehorseInfoWindow::ShowRaceListView() {
    if (view == kRaceListView) return;
    ChangeView([&](bool animated) {
        const bool barLeaves = view == kPedigreeView && !commentatorIsChild;
        LeaveView(animated, barLeaves ? bar : nullptr);
        AddChild(raceList);
        AddChild(connections);
        raceList->Redraw();
        // Redraw makes the plate and RedrawRows the rows, which are kept in a separate child
        // image.
        raceList->RedrawRows();
        connections->Redraw();
        raceList->SlideIn(0);
        connections->SlideIn(0);
        if (barLeaves) BringCommentator();
        RunPanelSlides(*this, animated);
        view = kRaceListView;
    });
}

void RacehorseInfoWindow::ShowButtonBar() {
    // Does nothing when the bar is already there, so repeated commands do no harm.
    if (!commentatorIsChild) return;
    commentator->SlideAway(0);
    // Two runs, one after the other: the commentator has left before the bar comes into the same
    // place.
    RunPanelSlides(*this, 1);
    RemovePanel(commentator);
    AddChild(bar);
    bar->SlideIn(0);
    RunPanelSlides(*this, 1);
    // Cleared once the bar is in, so the flag again agrees with the children.
    commentatorIsChild = false;
    RefreshPanels();
}

void RacehorseInfoWindow::ShowCommentator() {
    if (commentatorIsChild) return;
    bar->SlideAway(0);
    RunPanelSlides(*this, 1);
    RemovePanel(bar);
    // This also sets commentatorIsChild, so the flag is not touched here.
    BringCommentator();
    RunPanelSlides(*this, 1);
    RefreshPanels();
}

// ---- Commands ----------------------------------------------------------------------------------------------

void RacehorseInfoWindow::RingToRest() {
    // Does nothing unless the ring is open, so commands can call it first without asking. The
    // slide has run to its end before the command goes on.
    if (!IsRingOpen()) return;
    ring->SlideIn(0);
    RunPanelSlides(*this, 1);
}

void RacehorseInfoWindow::ToggleRing() {
    // A disabled ring ignores the toggle, and so does one still on the move, as it is neither open
    // nor at rest. The slide is only started here.
    if (!ring || !ring->enabled) return;
    if (ring->IsOpen()) {
        ring->SlideIn(0);
    } else if (ring->IsAtRest()) {
        // The open ring reaches down over the buttons beside its handle, which a click may have
        // brought before it: it rises in front of them.
        BringPanelToFront(*ring);
        ring->SlideOut(0);
    }
}

void RacehorseInfoWindow::OnNotify(InputEvent& event) {
    // Clicks are dropped while a panel slides, because the swaps rely on settled children.
    // Commands shared by the information windows are handled first and end here.
    if (event.type != kEventLeftButton || IsAnyPanelSliding(*this) || HandleFrameCommand(event.code)) return;
    const uint32_t id = entityId;
    switch (event.code) {
    case 0xF000u | kRacehorseWindowId: SlideInPanels(*this, 0, 0); break;
    case 0xF000u | 202u:
    case kRingToggleCommand: ToggleRing(); break;
    case kRemarkCommand:
        RingToRest();
        TellTrainerRemark(id);
        break;
    case kNotesCommand:
        RingToRest();
        g_WindowHooks.editHorseNotes(id, 1);
        break;
    case kPedigreeViewCommand: ShowPedigreeView(); break;
    case kHistoryViewCommand: ShowHistoryView(); break;
    case kRaceListViewCommand: ShowRaceListView(); break;
    case kRingRestCommand: RingToRest(); break;
    case kPlanCommand:
        RingToRest();
        // The panels are reloaded only if the planner reports a change; both the list and the
        // graph are filled again.
        if (g_WindowHooks.runRotationPlanner(id)) {
            ScopedUpdateHold hold;
            raceList->SetHorse(id);
            history->SetHorse(id);
        }
        break;
    case kRestOrderCommand:
        RingToRest();
        // An accepted rest order changes the horse's place and its races ahead, so the header is
        // reloaded with the list.
        if (OrderRest(id)) {
            ScopedUpdateHold hold;
            header->SetHorse(id, Marked() ? 1 : 0);
            raceList->SetHorse(id);
        }
        break;
    case kTrainingCommand:
        RingToRest();
        OrderTrainingIntensity(id);
        break;
    case kRaceOptionsCommand:
        RingToRest();
        RunRaceOptionDialog(id);
        break;
    case kJockeyChangeCommand:
        RingToRest();
        // The booked jockey stands in the list's upcoming row, so only the list needs loading
        // again.
        if (ChangeJockey(id)) {
            ScopedUpdateHold hold;
            raceList->SetHorse(id);
        }
        RingToRest();
        break;
    case kRegularJockeyCommand:
    case kRegularJockeyCommand2:
        RingToRest();
        // The regular jockey is shown only among the connections.
        if (ChooseRegularJockey(id)) connections->SetId(id);
        break;
    case kRetireCommand:
    case kRetireCommand2:
        RingToRest();
        // A retired horse has no page to return to, so the window ends with kInfoClosed.
        if (RetireRacehorse(id)) g_ModalResult = kInfoClosed;
        break;
    default: break;
    }
}

int RacehorseInfoWindow::OnRightButton(InputEvent& event) {
    // With the ring open, a right click only puts it back to rest; a second click is needed to
    // leave the window.
    if (IsRingOpen()) {
        ring->SlideIn(0);
        RunPanelSlides(*this, 1);
        // Waits until the button is up, so that the same press is not taken as the click that
        // leaves.
        WaitForRelease(screenId);
        return 1;
    }
    if (!Widget::OnRightButton(event)) return 0;
    if (!IsRingOpen()) g_ModalResult = kInfoLeft;
    return 1;
}

// ---- Hide --------------------------------------------------------------------------------------------------

void RacehorseInfoWindow::Release() {
    // Panels with parts of their own close them before deletion. The null tests let this run on a
    // window whose page was never made.
    if (header) header->CloseButtons();
    if (ring) ring->Close();
    if (commentator) commentator->CloseParts();
    if (raceList) raceList->Close();
    if (history) history->Close();
    if (twoSwitch) twoSwitch->Close();
    if (threeSwitchPanel) threeSwitchPanel->Close();
    // Deletes attached and detached panels alike, since those of the hidden views have no owner to
    // delete them.
    DeleteOwned(header);
    DeleteOwned(name);
    DeleteOwned(record);
    DeleteOwned(ring);
    DeleteOwned(bar);
    DeleteOwned(commentator);
    DeleteOwned(connections);
    DeleteOwned(pedigree);
    DeleteOwned(history);
    DeleteOwned(raceList);
    DeleteOwned(mark);
    DeleteOwned(remark);
    DeleteOwned(close);
    DeleteOwned(notes);
    DeleteOwned(twoSwitch);
    DeleteOwned(threeSwitchPanel);
    // Both flags are reset with the panels, so they do not describe children that are gone.
    commentatorIsChild = false;
    threeSwitch = 0;
}

// ---- The browse ---------------------------------------------------------------------------------------------

int32_t BrowseRacehorseInfo(int32_t count, int32_t* index, uint16_t* ids, uint32_t flags, int32_t ancestorMode,
                            int32_t overlayMode, InfoActionFn action, int32_t markMax, int32_t markCount,
                            InfoCheckFn check, InfoUnmarkFn unmark) {
    // The paging loop is shared by the information windows; the kind row gives it this window's
    // flags and closing results, and the class supplies the page.
    return BrowseInfoWindows<RacehorseInfoWindow>(kRacehorseKind, count, index, ids, flags, ancestorMode, overlayMode,
                                                  action, markMax, markCount, check, unmark);
}

int32_t ShowRacehorseInfo(uint32_t horse, uint32_t flags, int32_t ancestorMode, int32_t overlayMode,
                          InfoActionFn action) {
    // Shows a single horse under the same kind row, without a list to page through.
    return ShowInfoWindow<RacehorseInfoWindow>(kRacehorseKind, horse, flags, ancestorMode, overlayMode, action);
}
