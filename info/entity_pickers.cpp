// The picker screens of every kind, their run functions and the show, select-several and
// select-one loops around them.
#include "info/entity_pickers.h"

#include "framework/app.h"
#include "framework/display.h"
#include "framework/screen.h"
#include "gamekit/dialog_window.h"
#include "gamekit/modal.h"
#include "info/broodmare_list_window.h"
#include "info/broodmare_panels.h"
#include "info/info_panels.h"
#include "info/jockey_picker_list.h"
#include "info/owner_panels.h"
#include "info/person_panels.h"
#include "info/people_picker_lists.h"
#include "info/picker_loops.h"
#include "info/young_horse_panels.h"
#include "info/young_horse_picker_list.h"

using namespace picker_loops;

namespace {

// Runs the full-screen pickers, in which a list of entities stands beside panels describing the
// highlighted one. A Build function creates the list first, takes the starting entry from it,
// makes the header and panels for that entry and slides the whole screen in. From then on OnTick
// watches the list's highlight and passes a new entry to the panels. The functions at the end wrap
// one run of a screen in a loop that shows a list, marks several entries through their information
// windows or chooses one. The caller's PickerOptions and id array are shared by the rounds of such
// a loop.
constexpr uint16_t kPickerScreenNumber = 165;
constexpr uint16_t kDarkening = 2114;

// The hall-of-fame profile a row of the hall opens.
int32_t OpenProfile(uint32_t record) {
    InfoRequest r;
    r.kind = InfoWindow::HallOfFameProfile;
    r.id = record;
    r.flags = 9;
    return GetDialogue().Browse(r);
}

}  // namespace

// ---- The screen -----------------------------------------------------------------------------------------

PickerPanel::~PickerPanel() {
    // A screen destroyed without Hide still lets go of what it owns.
    ReleaseChildren(false);
}

// Used by both Hide and the destructor. The pointers are cleared as the children go, so the second
// call finds nothing to delete. With shown false, the header's buttons and the panels' display
// regions are left out of the clean-up.
void PickerPanel::ReleaseChildren(bool shown) {
    if (list) {
        // The child is taken out of the screen's child chain before it is deleted, as OnTick walks
        // that chain and would otherwise meet a dead pointer.
        RemoveChild(list);
        list->ClosePanel();
        list->Delete(1);
        list = nullptr;
    }
    if (header) {
        RemoveChild(header);
        if (shown) header->CloseButtons();
        header->Delete(1);
        header = nullptr;
    }
    for (InfoPanel* p : panels) {
        RemoveChild(p);
        if (shown) g_Display.ReleaseRegion(&p->region);
        p->Delete(1);
    }
    panels.clear();
}

bool PickerPanel::BeginBuild(const PickerOptions& options) {
    // The Build functions return at once on false, before they allocate anything, so a screen
    // already up keeps its present list and panels.
    if (flags & kWidgetShown) return false;
    infoVariant = options.infoVariant;
    style = options.style;
    Create(g_MainWindowId, kPickerScreenNumber, style == 1 ? 0x80A8 : 0x8088, 0, 0, 800, 600, 240);
    if (style == 1) {
        blendColour = kDarkening;
        blendLevel = 0;
    }
    return true;
}

// The children are attached before the slide starts so that they belong to the window while it
// moves. The header may be null, as it is for the hall of fame.
void PickerPanel::FinishBuild() {
    if (header) AddChild(header);
    for (InfoPanel* p : panels) AddChild(p);
    if (list) AddChild(list);
    ShowWindowSliding(*this, style);
}

int32_t PickerPanel::StartPosition(const PickerOptions& options) const {
    // A reopened list may start scrolled, and the panels then describe its top visible row: with
    // first at 12 they start on position 12. This needs the list to exist already, otherwise the
    // answer is 0.
    return (options.flags & kPickerReopen) && list ? list->first : 0;
}

uint32_t PickerPanel::HeaderValueAt(int32_t position) {
    // Gives the mark of the entry, or 0 when there is no list, no mark array or no such position.
    // The jockey screen has its own version that returns a badge instead.
    return list && list->marks && position >= 0 && position < list->count ? list->marks[position] : 0;
}

void PickerPanel::ShowEntry(int32_t position) {
    if (!list) return;
    // The id is asked of the list by position, so it fits the order the list shows at this moment.
    uint32_t id = list->IdAt(position);
    if (header) header->SetMarked(id, HeaderValueAt(position));
    for (size_t i = 0; i < panels.size(); ++i) {
        // onlyOnChange runs parallel to panels and is indexed without a check, so whoever fills
        // panels must give it the same length.
        if (onlyOnChange[i])
            panels[i]->SetIdIfChanged(id);
        else
            panels[i]->SetId(id);
    }
}

void PickerPanel::SetPanels(MarkedInfoPanel* headerPanel, std::vector<InfoPanel*> further, std::vector<bool> lazy) {
    header = headerPanel;
    panels = std::move(further);
    onlyOnChange = std::move(lazy);
    // Evens out the two lengths: three panels with a lazy list of {true} end up with {true, false,
    // false}, and surplus entries are cut off. The panels handed over here belong to the screen,
    // which deletes them in ReleaseChildren.
    onlyOnChange.resize(panels.size(), false);
}

void PickerPanel::Paint() { DrawBox(0, 0, 800, 600, 0, 0, style == 1 ? kDarkening : 0); }

void PickerPanel::OnTick(InputEvent& event) {
    // Each child reads the pointer in its own coordinates.
    Screen* screen = GetScreen();
    for (HitRegion* c = firstChild; c;) {
        // The next child is fetched before the tick, so the walk can go on even if the tick takes
        // the current child out of the chain.
        HitRegion* next = c->next;
        if (Widget* w = c->AsWidget()) {
            w->UpdateOrigin();
            // A fresh copy for each child keeps the position set for one from reaching the next or
            // the caller's event.
            InputEvent tick = event;
            if (screen) tick.pos = screen->GetCursorPos();
            w->OnTick(tick);
        }
        c = next;
    }
    UpdateOrigin();
    if (!list || !list->highlighter.TakeChanged()) return;
    int32_t row = list->highlighter.currentRow;
    // Without a highlighted row the panels keep the entry they showed last.
    if (row < 0) return;
    // Rows count from the top of the visible part, so row 3 of a list scrolled to 12 is position
    // 15. The test that follows drops blank rows below the end of a short list.
    int32_t position = list->first + row;
    if (position < list->count) ShowEntry(position);
}

int PickerPanel::OnLeftButton(InputEvent& event) {
    // A click during a slide is reported as handled and dropped, so it cannot choose an entry on a
    // screen that is still moving.
    if (IsAnyPanelSliding(*this)) return 1;
    return Widget::OnLeftButton(event);
}

// A right click anywhere on the screen goes to the list, which thus decides what it means. With no
// list it counts as handled.
int PickerPanel::OnRightButton(InputEvent& event) { return list ? list->OnRightButton(event) : 1; }

void PickerPanel::Hide() {
    // The sliding hide ends with the widget's own Hide, which lands here again.
    if (hiding_) {
        Widget::Hide();
        return;
    }
    // Tells the Hide call made by the slide to hide the window only. Without it that inner call
    // would start another slide.
    hiding_ = true;
    HideWindowSliding(*this, style);
    hiding_ = false;
    // The children go after the slide, so the window leaves the screen complete.
    ReleaseChildren(true);
    // Emptied along with panels to keep the two the same length.
    onlyOnChange.clear();
}

// ---- The kinds' screens -----------------------------------------------------------------------------------

void BroodmarePickerPanel::Build(uint16_t* ids, const PickerOptions& o, int32_t count, int32_t columnSet,
                                 PickerRowColourFn rowColour) {
    if (!BeginBuild(o)) return;
    // The list has to come first: StartPosition, IdAt and HeaderValueAt all read it, and the
    // panels are constructed with the id it gives.
    list = new BroodmareListWindow(o.flags, ids, count, o.maxMarks, o.sortColumn, columnSet, rowColour);
    int32_t start = StartPosition(o);
    uint32_t id = list->IdAt(start);
    header = new BroodmareHeaderPanel(id, 0, HeaderValueAt(start));
    panels = {new BroodmareNamePanel(id), new BroodmareAptitudePanel(id, 64), new BroodmareValuePanel(id, 164, 148),
              new BroodmareLinePanel(id)};
    // All false means that the panels get SetId whenever the highlight moves, even to an entry
    // with the same id.
    onlyOnChange.assign(panels.size(), false);
    FinishBuild();
}

void YoungHorsePickerPanel::Build(uint16_t* ids, const PickerOptions& o, int32_t count, int32_t columnSet,
                                  PickerRowColourFn rowColour) {
    if (!BeginBuild(o)) return;
    list = new YoungHorsePickerList(o.flags, ids, count, o.maxMarks, o.sortColumn, columnSet, rowColour);
    int32_t start = StartPosition(o);
    uint32_t id = list->IdAt(start);
    header = new YoungHorseHeaderPanel(id);
    // This header takes its mark value through a field after construction, where the other kinds
    // pass it to the constructor.
    header->second = HeaderValueAt(start);
    panels = {new YoungHorseNamePanel(id), new YoungHorseOriginPanel(id, 52), new YoungHorseValuePanel(id),
              new YoungHorseLinesPanel(id)};
    onlyOnChange.assign(panels.size(), false);
    FinishBuild();
}

void HallOfFamePickerPanel::Build(uint16_t* ids, const PickerOptions& o, int32_t count) {
    if (!BeginBuild(o)) return;
    // There is no header and there are no panels here, so a moved highlight changes nothing beside
    // the list. Details come from the profile window that ShowHallOfFameList opens.
    list = new HallOfFamePickerList(o.flags, ids, count, o.maxMarks, o.sortColumn);
    FinishBuild();
}

void JockeyPickerPanel::Build(uint16_t* ids, const PickerOptions& o, int32_t count, int32_t columnSet,
                              PickerRowColourFn rowColour) {
    if (!BeginBuild(o)) return;
    list = new JockeyPickerList(o.flags, ids, count, o.maxMarks, o.sortColumn, columnSet, rowColour);
    // The jockey screen starts on the first entry even when the list reopens scrolled.
    uint32_t id = list->IdAt(0);
    header = new JockeyPortraitPanel(id, 0, HeaderValueAt(0));
    panels = {new JockeyNamePanel(id), new JockeyRecordPanel(id)};
    // The name panel is refreshed at each new highlight, the record panel only when the id
    // differs. The order must match that of panels above.
    onlyOnChange = {false, true};
    FinishBuild();
}

uint32_t JockeyPickerPanel::HeaderValueAt(int32_t position) {
    // The cast relies on Build having put a JockeyPickerList into list. Before the list exists the
    // badge value is 4.
    return list ? static_cast<JockeyPickerList*>(list)->BadgeAt(position) : 4;
}

void OwnerPickerPanel::Build(uint16_t* ids, const PickerOptions& o, int32_t count, PickerRowColourFn rowColour) {
    if (!BeginBuild(o)) return;
    list = new OwnerPickerList(o.flags, ids, count, o.maxMarks, o.sortColumn, rowColour);
    int32_t start = StartPosition(o);
    uint32_t id = list->IdAt(start);
    header = new OwnerPortraitPanel(id, 0, HeaderValueAt(start));
    panels = {new OwnerNamePanel(id), new OwnerRecordPanel(id), new OwnerScorePanel(id)};
    // All three owner panels are refreshed at each new highlight, unlike those of the ranch and
    // trainer screens.
    onlyOnChange.assign(panels.size(), false);
    FinishBuild();
}

void RanchPickerPanel::Build(uint16_t* ids, const PickerOptions& o, int32_t count, PickerRowColourFn rowColour) {
    if (!BeginBuild(o)) return;
    list = new RanchPickerList(o.flags, ids, count, o.maxMarks, o.sortColumn, rowColour);
    int32_t start = StartPosition(o);
    uint32_t id = list->IdAt(start);
    header = new RanchPortraitPanel(id, 0, HeaderValueAt(start));
    panels = {new RanchNamePanel(id), new RanchSummaryPanel(id), new RanchHorseCountPanel(id)};
    // The name follows each highlight, while the summary and the horse count are set again only
    // for a different ranch.
    onlyOnChange = {false, true, true};
    FinishBuild();
}

void TrainerPickerPanel::Build(uint16_t* ids, const PickerOptions& o, int32_t count, PickerRowColourFn rowColour) {
    if (!BeginBuild(o)) return;
    list = new TrainerPickerList(o.flags, ids, count, o.maxMarks, o.sortColumn, rowColour);
    int32_t start = StartPosition(o);
    uint32_t id = list->IdAt(start);
    // As in the other Build functions, the mark shown in the header is that of the starting entry,
    // which on a reopened list need not be the first.
    header = new TrainerPortraitPanel(id, 0, HeaderValueAt(start));
    panels = {new TrainerNamePanel(id), new TrainerStablePanel(id)};
    onlyOnChange = {false, true};
    FinishBuild();
}

// ---- Run functions ------------------------------------------------------------------------------------------


int32_t RunBroodmarePicker(uint16_t* ids, const PickerOptions& o, int32_t count, int32_t columnSet,
                           PickerRowColourFn rowColour) {
    // The arguments mirror those of BroodmarePickerPanel::Build, and the other run functions
    // follow their own panels in the same way. A parameter added to a Build function has to be
    // added to its run function too.
    return RunPicker<BroodmarePickerPanel>(ids, o, count, columnSet, rowColour);
}
int32_t RunYoungHorsePicker(uint16_t* ids, const PickerOptions& o, int32_t count, int32_t columnSet,
                            PickerRowColourFn rowColour) {
    return RunPicker<YoungHorsePickerPanel>(ids, o, count, columnSet, rowColour);
}
int32_t RunHallOfFamePicker(uint16_t* ids, const PickerOptions& o, int32_t count) {
    // This screen has neither column sets nor row colours, so its run function is the shortest.
    return RunPicker<HallOfFamePickerPanel>(ids, o, count);
}
int32_t RunJockeyPicker(uint16_t* ids, const PickerOptions& o, int32_t count, int32_t columnSet,
                        PickerRowColourFn rowColour) {
    return RunPicker<JockeyPickerPanel>(ids, o, count, columnSet, rowColour);
}
int32_t RunOwnerPicker(uint16_t* ids, const PickerOptions& o, int32_t count, PickerRowColourFn rowColour) {
    return RunPicker<OwnerPickerPanel>(ids, o, count, rowColour);
}
int32_t RunRanchPicker(uint16_t* ids, const PickerOptions& o, int32_t count, PickerRowColourFn rowColour) {
    return RunPicker<RanchPickerPanel>(ids, o, count, rowColour);
}
int32_t RunTrainerPicker(uint16_t* ids, const PickerOptions& o, int32_t count, PickerRowColourFn rowColour) {
    return RunPicker<TrainerPickerPanel>(ids, o, count, rowColour);
}

// ---- Entry functions ----------------------------------------------------------------------------------------

namespace {

// A horse kind's lists with column sets and row colours, picked through its information window
// (the mark bit of the mode word, the kind's window and its flags).
struct HorseListKind {
    uint32_t end;
    uint32_t markBit;
    InfoWindow window;
    uint32_t infoFlags;
    // One signature for both horse kinds lets the three helpers below work from the table alone. A
    // kind whose run function takes no column set does not fit in here.
    int32_t (*run)(uint16_t*, const PickerOptions&, int32_t, int32_t, PickerRowColourFn);
};
const HorseListKind kBroodmareListKind{kBroodmareListEnd, 0x80, InfoWindow::Broodmare, 0x107, RunBroodmarePicker};
const HorseListKind kYoungHorseListKind{kYoungHorseListEnd, 0x100, InfoWindow::YoungHorse, 0x407,
                                        RunYoungHorsePicker};

int32_t ShowHorseList(const HorseListKind& k, uint16_t* ids, PickerOptions* o, int32_t columnSet,
                      PickerRowColourFn rowColour) {
    // The options are read through the pointer at the moment of the call, so a run sees changes
    // made to them after the closure was created.
    return ShowList(ids, k.end, [&](int32_t count) { return k.run(ids, *o, count, columnSet, rowColour); });
}

int32_t SelectHorses(const HorseListKind& k, uint16_t* ids, uint32_t modeWord, PickerOptions* o, int32_t columnSet,
                     PickerRowColourFn rowColour, InfoCheckFn check, InfoUnmarkFn unmark) {
    // The braces give the window, its flags, the command, the check and the unmark callback in
    // that order. Horses have no command and pass null, while the people lists further down pass a
    // command or nothing and leave the last two at their defaults.
    return SelectThroughInfo(ids, k.end, modeWord, o, k.markBit, {k.window, k.infoFlags, nullptr, check, unmark},
                             [&](int32_t count) { return k.run(ids, *o, count, columnSet, rowColour); });
}

uint32_t SelectOneHorse(const HorseListKind& k, uint16_t* ids, uint32_t modeWord, PickerOptions* o,
                        int32_t columnSet, PickerRowColourFn rowColour, InfoCheckFn check, InfoUnmarkFn unmark) {
    // Choosing one is the several-marks selection run inside SelectOne, so the check and unmark
    // callbacks take part here as well.
    return SelectOne(ids, k.end, *o,
                     [&] { return SelectHorses(k, ids, modeWord, o, columnSet, rowColour, check, unmark); });
}

}  // namespace

int32_t ShowBroodmareList(uint16_t* ids, PickerOptions* o, int32_t columnSet, PickerRowColourFn rowColour) {
    return ShowHorseList(kBroodmareListKind, ids, o, columnSet, rowColour);
}

int32_t SelectBroodmares(uint16_t* ids, uint32_t modeWord, PickerOptions* o, int32_t columnSet,
                         PickerRowColourFn rowColour, InfoCheckFn check, InfoUnmarkFn unmark) {
    return SelectHorses(kBroodmareListKind, ids, modeWord, o, columnSet, rowColour, check, unmark);
}

uint32_t SelectBroodmare(uint16_t* ids, uint32_t modeWord, PickerOptions* o, int32_t columnSet,
                         PickerRowColourFn rowColour, InfoCheckFn check, InfoUnmarkFn unmark) {
    return SelectOneHorse(kBroodmareListKind, ids, modeWord, o, columnSet, rowColour, check, unmark);
}

int32_t ShowYoungHorseList(uint16_t* ids, PickerOptions* o, int32_t columnSet, PickerRowColourFn rowColour) {
    return ShowHorseList(kYoungHorseListKind, ids, o, columnSet, rowColour);
}

int32_t SelectYoungHorses(uint16_t* ids, uint32_t modeWord, PickerOptions* o, int32_t columnSet,
                          PickerRowColourFn rowColour, InfoCheckFn check, InfoUnmarkFn unmark) {
    return SelectHorses(kYoungHorseListKind, ids, modeWord, o, columnSet, rowColour, check, unmark);
}

uint32_t SelectYoungHorse(uint16_t* ids, uint32_t modeWord, PickerOptions* o, int32_t columnSet,
                          PickerRowColourFn rowColour, InfoCheckFn check, InfoUnmarkFn unmark) {
    return SelectOneHorse(kYoungHorseListKind, ids, modeWord, o, columnSet, rowColour, check, unmark);
}

// Loops between the list and the profile windows. A chosen row opens its profile; if the player
// takes that horse, its row is marked and the loop ends, otherwise the list comes up again. With
// five records and no earlier marks, taking the one in row 2 sets g_ListMarks[2] and returns 1.
int32_t ShowHallOfFameList(uint16_t* ids, PickerOptions* o) {
    int32_t count = CountPickerIds(ids, kHallOfFameListEnd);
    // The confirm button stays even for a single choice.
    if (!(o->flags & kPickerBack)) o->flags |= kPickerConfirm;
    for (;;) {
        int32_t result = RunHallOfFamePicker(ids, *o, count);
        if (result == -1) return -1;
        // Cancelling is not the same as closing: it returns the number of marks, which can be 0,
        // and not -1.
        if (result == kListCancelled) return CountListMarks(count);
        // The range test comes first because the result indexes both the id array and the marks.
        if (result >= 0 && result < count && OpenProfile(ids[result]) == kInfoTaken) {
            g_ListMarks[result] = 1;
            return CountListMarks(count);
        }
        // The next run gets the same options, so the list opens as a reopened one and not as a new
        // one.
        o->flags |= kPickerReopen;
    }
}

uint32_t SelectHallOfFameHorse(uint16_t* ids, PickerOptions* o) {
    // ShowHallOfFameList returns at the first horse taken, so a call adds no more than one mark
    // for SelectOne to find.
    return SelectOne(ids, kHallOfFameListEnd, *o, [&] { return ShowHallOfFameList(ids, o); });
}

int32_t ShowJockeyList(uint16_t* ids, PickerOptions* o, int32_t columnSet, PickerRowColourFn rowColour) {
    // Jockeys go to ShowList directly and not through a HorseListKind, since their selection takes
    // a command in place of the check and unmark callbacks.
    return ShowList(ids, kJockeyListEnd,
                    [&](int32_t count) { return RunJockeyPicker(ids, *o, count, columnSet, rowColour); });
}

int32_t SelectJockeys(uint16_t* ids, uint32_t modeWord, PickerOptions* o, int32_t columnSet,
                      PickerRowColourFn rowColour, InfoActionFn commandFn) {
    // 0x08 is the mark bit looked for in modeWord for jockeys; owners and trainers both use 0x10,
    // so a mode word has meaning only together with its list.
    return SelectThroughInfo(ids, kJockeyListEnd, modeWord, o, 0x08, {InfoWindow::Jockey, 0x007, commandFn},
                             [&](int32_t count) { return RunJockeyPicker(ids, *o, count, columnSet, rowColour); });
}

uint32_t SelectJockey(uint16_t* ids, uint32_t modeWord, PickerOptions* o, int32_t columnSet,
                      PickerRowColourFn rowColour, InfoActionFn commandFn) {
    return SelectOne(ids, kJockeyListEnd, *o,
                     [&] { return SelectJockeys(ids, modeWord, o, columnSet, rowColour, commandFn); });
}

int32_t PickOneJockey(uint16_t* ids, uint32_t modeWord, PickerOptions* o, int32_t columnSet,
                      PickerRowColourFn rowColour, InfoActionFn commandFn) {
    // The flags are replaced and not added to, so a kPickerReopen left from an earlier run is lost
    // and the list starts at its top.
    o->flags = kPickerBack;
    o->maxMarks = 1;
    // Hands back the result of SelectJockeys as it is, whereas SelectJockey passes it through
    // SelectOne.
    return SelectJockeys(ids, modeWord, o, columnSet, rowColour, commandFn);
}

int32_t ShowOwnerList(uint16_t* ids, PickerOptions* o, PickerRowColourFn rowColour) {
    return ShowList(ids, kOwnerListEnd, [&](int32_t count) { return RunOwnerPicker(ids, *o, count, rowColour); });
}

int32_t SelectOwners(uint16_t* ids, uint32_t modeWord, PickerOptions* o, PickerRowColourFn rowColour,
                     InfoActionFn commandFn) {
    return SelectThroughInfo(ids, kOwnerListEnd, modeWord, o, 0x10, {InfoWindow::Owner, 0x007, commandFn},
                             [&](int32_t count) { return RunOwnerPicker(ids, *o, count, rowColour); });
}

int32_t PickOneOwner(uint16_t* ids, uint32_t modeWord, PickerOptions* o, PickerRowColourFn rowColour,
                     InfoActionFn commandFn) {
    // As with PickOneJockey, the caller's flags and mark limit are overwritten and stay so after
    // the return.
    o->flags = kPickerBack;
    o->maxMarks = 1;
    return SelectOwners(ids, modeWord, o, rowColour, commandFn);
}

int32_t ShowRanchList(uint16_t* ids, PickerOptions* o, PickerRowColourFn rowColour) {
    return ShowList(ids, kRanchListEnd, [&](int32_t count) { return RunRanchPicker(ids, *o, count, rowColour); });
}

int32_t ShowTrainerList(uint16_t* ids, PickerOptions* o, PickerRowColourFn rowColour) {
    return ShowList(ids, kTrainerListEnd, [&](int32_t count) { return RunTrainerPicker(ids, *o, count, rowColour); });
}

int32_t SelectTrainers(uint16_t* ids, uint32_t modeWord, PickerOptions* o, PickerRowColourFn rowColour) {
    // Only the window and its flags are given, so trainers are marked without a command, a check
    // or an unmark callback.
    return SelectThroughInfo(ids, kTrainerListEnd, modeWord, o, 0x10, {InfoWindow::Trainer, 0x007},
                             [&](int32_t count) { return RunTrainerPicker(ids, *o, count, rowColour); });
}

uint32_t SelectTrainer(uint16_t* ids, uint32_t modeWord, PickerOptions* o, PickerRowColourFn rowColour) {
    // The end value of the trainer list goes to SelectOne as well as to the inner loop, and the
    // two must agree on where the ids stop.
    return SelectOne(ids, kTrainerListEnd, *o, [&] { return SelectTrainers(ids, modeWord, o, rowColour); });
}
