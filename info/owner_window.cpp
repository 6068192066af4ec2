// The owner information window: its two pages, the tabs, the name command and the browse.
#include "info/owner_window.h"

#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "framework/display.h"
#include "gamekit/buttons.h"
#include "gamekit/dialog_window.h"
#include "gamekit/modal.h"
#include "gamekit/panel_ops.h"
#include "gamekit/screen_buttons.h"
#include "info/owner_panels.h"
#include "info/person_panels.h"
#include "info/window_hooks.h"

// Runs the owner window, which swaps a basic page of several panels for a single profile panel.
// BrowseOwnerInfo hands BrowsePeople this kind row and the window class; MakePanels and MakeExtras
// build the parts, and OnNotify turns clicks on the tabs and the name button into page switches
// and name changes. The member page, 1 for basic and 0 for profile, records which panels are
// attached, and both switches keep the portrait's pageFlag equal to it.
const InfoKindRow kOwnerKind{"owner",           257,
                             kOwnerCount,       ClosingResults({kInfoVisit, 10}),
                             kPersonWindowMarking, kPortraitPrevious | kPortraitNext,
                             InfoMarks::Toggle, InfoAction::EveryPage};

namespace {

constexpr uint16_t kOwnerTabsId = 265;
constexpr int32_t kOwnerTabsPlate = 1754;

// The tabs: pressed down through the first list, back up through the second; the still faces.
const SwitchButtonLook kOwnerTabLooks[2] = {
    {static_cast<uint16_t>(kOwnerBasicPageCommand),
     {3361, 3311, 3312, 3313, 3314, 3315, 3354, kFrameListEnd},
     {3354, 3316, 3317, 3318, 3319, 3320, 3361, kFrameListEnd}, 3371, 3372, {23, 86}},
    {static_cast<uint16_t>(kOwnerProfilePageCommand),
     {3362, 3321, 3322, 3323, 3324, 3325, 3355, kFrameListEnd},
     {3355, 3326, 3327, 3328, 3329, 3330, 3362, kFrameListEnd}, 3373, 3374, {23, 142}},
};

}  // namespace

OwnerPageTabs::OwnerPageTabs() : LatchingSwitchPanel(kOwnerTabsId, kOwnerTabsPlate, kOwnerTabLooks, 2, 0) {}

OwnerInfoWindow::OwnerInfoWindow() : VisitedPersonWindow(kOwnerCount, 257) {}

OwnerInfoWindow::~OwnerInfoWindow() {
    // Hiding comes first, while the profile, tabs and name button still exist. They are released
    // here because this class's members are gone once a base destructor runs.
    if (IsShown()) Hide();
    ReleaseExtras();
}

bool OwnerInfoWindow::VisitUsable() const {
    // The range test leads so that the other lookups see only valid ids. The player, partner
    // owners and owners rated 0 cannot be visited.
    return entityId < kOwnerCount && !IsPlayerOwner(entityId) && !IsPartnerOwner(entityId) &&
           GetOwnerRating(entityId) != 0;
}

void OwnerInfoWindow::MakePanels(uint32_t id) {
    // Two pointers to one object: portrait serves the shared window code, ownerPortrait gives
    // access to pageFlag.
    ownerPortrait = new OwnerPortraitPanel(id, flagWord, Badge());
    portrait = ownerPortrait;
    // The rank panel stands before the last of these, the score.
    panels = {new OwnerNamePanel(id), new OwnerRecordPanel(id), new OwnerSilksPanel(id), new OwnerScorePanel(id)};
    rank = new OwnerRankPanel(id);
    // Only built here; ShowProfilePage attaches it when its tab is pressed.
    profile = new OwnerProfilePanel(id);
    page = 1;
}

void OwnerInfoWindow::MakeExtras(int32_t nextX) {
    nameButton = new ScreenButton(kOwnerNameButtonIndex, nextX, 1);
    tabs = new OwnerPageTabs();
    AddChild(nameButton);
    AddChild(tabs);
    // The portrait's arrows reach down over the tabs' top: the portrait stays in front.
    BringPanelToFront(*portrait);
}

void OwnerInfoWindow::RefreshExtras(uint32_t id) {
    // The profile follows the new id even while it is detached, so a later tab press shows the
    // right owner. There is no null test, so the panels and extras must have been made.
    profile->SetId(id);
    nameButton->Release();
}

void OwnerInfoWindow::UpdateExtras() {
    if (nameButton) nameButton->SetActive((flagWord & kOwnerWindowName) ? 1 : 0);
}

void OwnerInfoWindow::ReleaseExtras() {
    DeleteOwned(profile);
    if (tabs) tabs->Close();
    DeleteOwned(tabs);
    DeleteOwned(nameButton);
    // Cleared without a delete, being only a second pointer to the portrait.
    ownerPortrait = nullptr;
}

void OwnerInfoWindow::ForEachBasicPanel(void (*fn)(OwnerInfoWindow&, DialogWindow*)) {
    // Starts at 1 because the name panel, at index 0, stays on both pages. The rank panel is kept
    // outside the list and so is added by hand. Since fn is a plain function pointer, the lambdas
    // cannot capture and get the window as an argument.
    for (size_t i = 1; i < panels.size(); ++i) fn(*this, panels[i]);
    fn(*this, rank);
}

void OwnerInfoWindow::ShowProfilePage() {
    // Returns before updates are held, so a repeated tab press cannot leave the HoldUpdates pair
    // unbalanced.
    if (page == 0 || !profile) return;
    const bool animated = !overlayMode && IsAnimationOn();
    if (!animated) g_Display.HoldUpdates(0);
    ForEachBasicPanel([](OwnerInfoWindow&, DialogWindow* p) { p->SlideAway(0); });
    // The slide out has to finish before the panels are detached in the next step.
    RunPanelSlides(*this, animated);
    ForEachBasicPanel([](OwnerInfoWindow& w, DialogWindow* p) { w.RemoveChild(p); });
    AddChild(profile);
    profile->Redraw();
    profile->SlideIn(0);
    RunPanelSlides(*this, animated);
    page = 0;
    // Set before the redraw, so the portrait is painted for the new page.
    ownerPortrait->pageFlag = 0;
    ownerPortrait->Redraw();
    if (!animated) g_Display.HoldUpdates(1);
}

void OwnerInfoWindow::ShowBasicPage() {
    if (page == 1 || !profile) return;
    const bool animated = !overlayMode && IsAnimationOn();
    if (!animated) g_Display.HoldUpdates(0);
    profile->SlideAway(0);
    RunPanelSlides(*this, animated);
    RemoveChild(profile);
    // Each panel is attached, redrawn and given its slide first; the single RunPanelSlides call
    // after the loop then covers them all.
    ForEachBasicPanel([](OwnerInfoWindow& w, DialogWindow* p) {
        w.AddChild(p);
        p->Redraw();
        p->SlideIn(0);
    });
    RunPanelSlides(*this, animated);
    page = 1;
    ownerPortrait->pageFlag = 1;
    ownerPortrait->Redraw();
    if (!animated) g_Display.HoldUpdates(1);
}

void OwnerInfoWindow::OnNotify(InputEvent& event) {
    // Other event types stop here and do not reach the base class; left-button codes not handled
    // below do.
    if (event.type != kEventLeftButton) return;
    switch (event.code) {
    case kOwnerNameCommand: {
        if (!nameButton) return;
        g_WindowHooks.runNameChangeMenu(entityId);
        // The changed names show at once on the name, record and silks panels.
        ScopedUpdateHold hold;
        // Relies on the order in MakePanels, where the first three are name, record and silks.
        // Setting the same id again refreshes them; the score shows no name and is left alone.
        for (size_t i = 0; i < 3 && i < panels.size(); ++i) panels[i]->SetId(entityId);
        return;
    }
    case kOwnerBasicPageCommand: ShowBasicPage(); return;
    case kOwnerProfilePageCommand: ShowProfilePage(); return;
    default: PersonInfoWindow::OnNotify(event); return;
    }
}

// ---- The browses ------------------------------------------------------------------------------------------

int32_t BrowseOwnerInfo(int32_t count, int32_t* index, uint16_t* ids, uint32_t flags, int32_t ancestorMode,
                        int32_t overlayMode, InfoActionFn action, int32_t markMax, int32_t markCount) {
    return BrowsePeople<OwnerInfoWindow>(kOwnerKind, count, index, ids, flags, ancestorMode, overlayMode, action,
                                         markMax, markCount);
}

int32_t ShowOwnerInfo(uint32_t owner, uint32_t flags, int32_t ancestorMode, int32_t overlayMode,
                      InfoActionFn action) {
    // A list of one owner, with the id narrowed to 16 bits. The array and index are locals, so
    // they are valid only until the browse returns.
    uint16_t ids[1] = {static_cast<uint16_t>(owner)};
    int32_t index = 0;
    return BrowseOwnerInfo(1, &index, ids, flags, ancestorMode, overlayMode, action, 0, 0);
}
