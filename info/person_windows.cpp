// The jockey, trainer and ranch information windows: their build and page refresh, the bottom row,
// the commands and the browse over a list.
#include "info/person_windows.h"

#include <initializer_list>

#include "database/storage/game_state.h"
#include "database/entities/jockey.h"
#include "database/entities/ranch.h"
#include "database/entities/trainer.h"
#include "framework/display.h"
#include "framework/raster.h"
#include "gamekit/modal.h"
#include "gamekit/screen_buttons.h"
#include "info/person_panels.h"
#include "media/picture_archive.h"

// A shared base window builds its page from parts that the jockey, trainer and ranch classes
// supply, and thin functions at the end run each class over a list of ids. MakePage has MakePanels
// allocate the portrait, the panels and the rank panel, then creates the bottom buttons and adds
// everything as children. RefreshPage points those same objects at another id, so a page must be
// made before it is refreshed. The flag word, list position and mark counts kept in the window
// base decide which buttons work.
const InfoKindRow kJockeyKind{"jockey",         239,        kJockeyCount, ClosingResults({10}), kJockeyWindowMarking,
                              kPortraitPrevious | kPortraitNext, InfoMarks::Toggle, InfoAction::EveryPage};
// The closing results include kInfoVisit, the value OnCommand stores in g_ModalResult. Marking
// uses bit 4 because bit 3 of this flag word is the visit button.
const InfoKindRow kTrainerKind{"trainer",          245,
                               kTrainerCount,      ClosingResults({kInfoVisit, 10}),
                               kPersonWindowMarking, kPortraitPrevious | kPortraitNext,
                               InfoMarks::Toggle,  InfoAction::None};
const InfoKindRow kRanchKind{"ranch",            250,
                             kRanchCount,        ClosingResults({kInfoVisit, 10}),
                             kPersonWindowMarking, kPortraitPrevious | kPortraitNext,
                             InfoMarks::Toggle,  InfoAction::None};

namespace {

constexpr int32_t kPersonTitleKey = 67;
constexpr uint32_t kChoosingJockeysMode = 7;

}  // namespace

// Takes the base window type and reads just its flag word, mark counts and list position, so a
// window that does not derive from PersonInfoWindow can use it too.
int32_t PeopleWindowMarkButtonMode(const InfoWindowBase& w) {
    return MarkButtonMode(w.flagWord & kPersonWindowMarking, w.markMax, w.markCount, IsListPositionMarked(w.listIndex));
}

// ---- The shared window ------------------------------------------------------------------------------------

PersonInfoWindow::~PersonInfoWindow() {
    // The derived part is already destroyed here, so virtual calls, including ReleaseExtras inside
    // Release, reach this class's own versions. A subclass that allocates extras must free them in
    // its own destructor.
    if (IsShown()) Hide();
    Release();
}

// Places the bottom row from right to left, with x carrying the next free position from button to
// button. The visit pointer stays null for a kind without HasVisit, and the later code has to
// allow for that.
void PersonInfoWindow::MakePage(uint32_t id) {
    const uint32_t flags = flagWord;
    MakePanels(id);
    // The bottom row from the right: the close button, the visit button, the mark button, each
    // standing left of the one before only when that one is in use.
    close = new ScreenButton(kCloseButtonIndex, kCloseButtonX, 1);
    int32_t x = NextBottomButtonX(kCloseButtonX, flags & kPersonWindowClose);
    if (HasVisit()) {
        visit = new ScreenButton(kVisitButtonIndex, x, 1);
        x = NextBottomButtonX(x, flags & kPersonWindowVisit);
    }
    // Starts out unusable; UpdateButtons sets the real mode from MarkMode.
    mark = new ScreenModeButton(x, kMarkModeUnusable);
    x = NextBottomButtonX(x, flags & MarkingBit());
    AddChild(portrait);
    for (size_t i = 0; i < panels.size(); ++i) {
        // Puts the rank panel just before the last panel: with three panels it is added when i is
        // 2, giving first, second, rank, third. An empty panel list would leave the rank panel out
        // of the children.
        if (i + 1 == panels.size()) AddChild(rank);
        AddChild(panels[i]);
    }
    AddChild(close);
    if (visit) AddChild(visit);
    AddChild(mark);
    MakeExtras(x);
}

void PersonInfoWindow::RefreshPage(uint32_t id) {
    // Lives until the function returns, so every change below falls within the hold.
    ScopedUpdateHold hold;
    UpdateButtons();
    portrait->SetPerson(id, Badge());
    for (size_t i = 0; i < panels.size(); ++i) {
        if (i == 0)
            panels[i]->SetId(id);
        else
            panels[i]->SetIdIfChanged(id);
    }
    rank->SetId(id);
    RefreshExtras(id);
    // MakePage creates the close button for every kind, so only the visit button needs a null
    // test.
    close->Release();
    if (visit) visit->Release();
}

void PersonInfoWindow::UpdateButtons() {
    if (mark) mark->SetMode(MarkMode());
    SetBottomButtonActive(close, flagWord & kPersonWindowClose);
    // In the jockey window bit 3 means marking, not visit. The base VisitUsable returns false
    // there, so marking cannot switch on a visit button, and the pointer passed is null.
    SetBottomButtonActive(visit, (flagWord & kPersonWindowVisit) && VisitUsable());
    UpdateExtras();
}

// Ignores the visit command in a window without a visit button. Otherwise it only sets the modal
// result, and the window is not hidden or released here.
void PersonInfoWindow::OnCommand(uint32_t code) {
    if (code == kVisitCommand && visit) g_ModalResult = kInfoVisit;
}

void PersonInfoWindow::Paint() { PaintFrame(kPersonTitleKey, 118); }

// The portrait's buttons are closed and the rank graph is released before their owners are
// deleted, while those objects can still be called. The null tests cover a window destroyed before
// MakePage ran.
void PersonInfoWindow::Release() {
    ReleaseExtras();
    DeleteOwned(mark);
    if (portrait) portrait->CloseButtons();
    DeleteOwned(portrait);
    if (rank) rank->ReleaseGraph();
    DeleteOwned(rank);
    for (InfoPanel*& p : panels) DeleteOwned(p);
    panels.clear();
    DeleteOwned(close);
    DeleteOwned(visit);
}

// ---- The kinds ----------------------------------------------------------------------------------------------

JockeyInfoWindow::JockeyInfoWindow() : PersonInfoWindow(kJockeyCount, 239) {}

// The id test keeps the none id, kJockeyCount, away from GetJockeyStatus; such a page falls
// through to the mark badge even in mode 7.
uint32_t JockeyInfoWindow::Badge() const {
    // While the player chooses among the year's jockeys the portrait shows their status.
    if (GetActivityMode() == kChoosingJockeysMode && entityId < kJockeyCount) return GetJockeyStatus(entityId);
    return ShownMarked(kJockeyWindowMarking) ? 3 : 4;
}

// Tests bit 3, so it cannot share PeopleWindowMarkButtonMode, which tests bit 4.
int32_t JockeyInfoWindow::MarkMode() const {
    return MarkButtonMode(flagWord & kJockeyWindowMarking, markMax, markCount, IsListPositionMarked(listIndex));
}

void JockeyInfoWindow::MakePanels(uint32_t id) {
    portrait = new JockeyPortraitPanel(id, flagWord, Badge());
    panels = {new JockeyNamePanel(id), new JockeyRecordPanel(id), new JockeySkillPanel(id)};
    rank = new JockeyRankPanel(id);
}

TrainerInfoWindow::TrainerInfoWindow() : VisitedPersonWindow(kTrainerCount, 245) {}

// The range test comes first, so the none id never reaches GetTrainerRating. A rating of 0 only
// makes the button inactive: MakePage reserves its place by the flag bit alone, so the row does
// not shift between pages.
bool TrainerInfoWindow::VisitUsable() const { return entityId < kTrainerCount && GetTrainerRating(entityId) != 0; }

void TrainerInfoWindow::MakePanels(uint32_t id) {
    portrait = new TrainerPortraitPanel(id, flagWord, Badge());
    panels = {new TrainerNamePanel(id), new TrainerStablePanel(id), new TrainerSkillPanel(id)};
    rank = new TrainerRankPanel(id);
}

RanchInfoWindow::RanchInfoWindow() : VisitedPersonWindow(kRanchCount, 250) {}

bool RanchInfoWindow::VisitUsable() const { return entityId < kRanchCount && !IsPlayerRanch(entityId); }

void RanchInfoWindow::MakePanels(uint32_t id) {
    portrait = new RanchPortraitPanel(id, flagWord, Badge());
    // With four panels the rank panel is added between the horse count and the person skill panel.
    // The name panel must stay first because RefreshPage always resets the first one.
    panels = {new RanchNamePanel(id), new RanchSummaryPanel(id), new RanchHorseCountPanel(id),
              new RanchPersonSkillPanel(id)};
    rank = new RanchRankPanel(id);
}

// ---- The browses --------------------------------------------------------------------------------------------

int32_t BrowseJockeyInfo(int32_t count, int32_t* index, uint16_t* ids, uint32_t flags, int32_t ancestorMode,
                         int32_t overlayMode, InfoActionFn action, int32_t markMax, int32_t markCount) {
    return BrowsePeople<JockeyInfoWindow>(kJockeyKind, count, index, ids, flags, ancestorMode, overlayMode, action,
                                          markMax, markCount);
}

int32_t BrowseTrainerInfo(int32_t count, int32_t* index, uint16_t* ids, uint32_t flags, int32_t ancestorMode,
                          int32_t overlayMode, int32_t markMax, int32_t markCount) {
    // There is no action parameter here, matching InfoAction::None in the kind's row; only the
    // jockey browse passes a caller's function on.
    return BrowsePeople<TrainerInfoWindow>(kTrainerKind, count, index, ids, flags, ancestorMode, overlayMode, nullptr,
                                           markMax, markCount);
}

int32_t BrowseRanchInfo(int32_t count, int32_t* index, uint16_t* ids, uint32_t flags, int32_t ancestorMode,
                        int32_t overlayMode, int32_t markMax, int32_t markCount) {
    return BrowsePeople<RanchInfoWindow>(kRanchKind, count, index, ids, flags, ancestorMode, overlayMode, nullptr,
                                         markMax, markCount);
}
