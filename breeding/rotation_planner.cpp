// The race-schedule planner: its window, the date header, the edit panel with its commands, rows
// and gap marks, and the trainer's talks over them.
#include "breeding/rotation_planner.h"

#include <iterator>
#include <string>
#include <vector>

#include "breeding/market_view.h"
#include "breeding/rotation_template_list.h"
#include "breeding/rotation_templates.h"
#include "database/storage/calendar.h"
#include "database/storage/display_names.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/text_format.h"
#include "gamekit/buttons.h"
#include "gamekit/draw_helpers.h"
#include "gamekit/gamekit_vocabulary.h"
#include "gamekit/modal.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "info/week_races_screen.h"
#include "media/message_context.h"
#include "media/picture_cache.h"

// Runs one horse's race planner as a modal window: the horse is checked first, then the window
// builds an edit panel, a date header, a template list and a preview, and waits for the modal loop
// to end. The edit panel draws from one schedule, while removals and rests are tried on a second
// copy that replaces the first once the player has agreed. The horse's own record is written when
// the player decides, not while editing. The global panel pointer is set just for the run of the
// week races screen, so that code outside the panel can reach the schedule being edited.
RotationEditPanel* g_RotationPanel = nullptr;

namespace {

// The trainer's words.
constexpr uint32_t kMessageAtPasture = 2008;
constexpr uint32_t kMessageNotInTraining = 2009;
constexpr uint32_t kMessageDropChanges = 2010;
constexpr uint32_t kMessageChangesDropped = 2011;
constexpr uint32_t kMessageNothingPlanned = 2012;
constexpr uint32_t kMessageScheduleTaken = 2013;
constexpr uint32_t kMessageScheduleFull = 2014;
constexpr uint32_t kMessageRestNothingPlanned = 2046;
constexpr uint32_t kMessageRestScheduleFull = 2047;
constexpr uint32_t kMessageRestEverywhere = 2048;
constexpr uint32_t kMessageRestAfterWhich = 2049;
constexpr uint32_t kMessageRestHowLong = 2050;
constexpr uint32_t kMessageRestCutsRaces = 2051;
constexpr uint32_t kMessageRestRacesDropped = 2052;
constexpr uint32_t kMessageRestCutsTrip = 2053;
constexpr uint32_t kMessageRestTripDropped = 2054;
constexpr uint32_t kMessageRestPlanned = 2055;
constexpr uint32_t kMessageRemoveRace = 2056;
constexpr uint32_t kMessageRaceRemoved = 2057;
constexpr uint32_t kMessageRemoveRest = 2058;
constexpr uint32_t kMessageRestRemoved = 2059;

// The first-use explanations.
constexpr uint32_t kExplainPlanner = 15;
constexpr uint32_t kExplainAddRace = 17;
constexpr uint32_t kExplainRest = 18;

// The screen.
constexpr uint16_t kRotationPlannerWindowId = 240;
constexpr uint16_t kWindowFlags = 0x80A8;
constexpr uint16_t kHeaderId = 241;
constexpr uint16_t kHeaderFlags = 0x8080;
constexpr uint16_t kPanelId = 242;
constexpr uint16_t kPanelFlags = 0x8080;
constexpr uint16_t kBackground = 1057;
constexpr uint16_t kWhite = 0x7FFF;
constexpr uint16_t kDateEdge = 3313;
constexpr uint16_t kTurfEdge = 6497;
constexpr uint16_t kDirtEdge = 17696;
// Control ids of the template rows; the template index is the id less this one, so id 273 opens
// the menu of template 3.
constexpr uint16_t kFirstTemplateRow = 270;
constexpr uint16_t kLastTemplateRow = 299;
constexpr int32_t kRowHeight = 24;

// The pictures: the panel's sheet, the gap mark, the one- and two-week marks.
constexpr int32_t kPanelSheet = 1672;
constexpr int32_t kDatePlate = 1632;
constexpr int32_t kGapMark = 794;
constexpr int32_t kOneWeekMark = 5745;
constexpr int32_t kTwoWeekMark = 5746;

// The command buttons, add race to close, and the rows' remove buttons: the resting face, then
// the press (the hover face after it).
struct CommandLook {
    uint16_t command;
    int32_t x;
    int32_t frames[13];
    int32_t hover;
};
// Build makes one button per row, in this order. The table is static, so the frame lists handed to
// the buttons by pointer outlive them. Each list has to end in kFrameListEnd.
const CommandLook kCommandLooks[] = {
    {RotationEditPanel::kCommandAddRace, 162,
     {4489, 4488, 4489, 4490, 4491, 4492, 4493, 4494, 4495, 4496, 4497, 4498, kFrameListEnd}, 4488},
    {RotationEditPanel::kCommandRest, 226,
     {4500, 4499, 4500, 4501, 4502, 4503, 4504, 4505, 4506, 4507, 4508, 4509, kFrameListEnd}, 4499},
    {RotationEditPanel::kCommandDecide, 290,
     {4511, 4510, 4511, 4512, 4513, 4514, 4515, 4516, 4517, 4518, 4519, 4520, kFrameListEnd}, 4510},
    {RotationEditPanel::kCommandClose, 356,
     {4280, 4279, 4280, 4281, 4282, 4283, 4284, 4285, 4286, 4287, 4288, 4289, kFrameListEnd}, 4279},
};
const int32_t kRowButtonFrames[] = {4522, 4523, 4522, kFrameListEnd};
constexpr int32_t kRowButtonHover = 4521;

// The rest lengths of the rest command's menu, in weeks.
const char* const kRestLabels[] = {"１カ月", "２カ月", "３カ月", "６カ月"};
// Runs parallel to kRestLabels: the menu's answer indexes both, so a new length needs a row in
// each. A month is four weeks here, and DrawRow divides by four again to show it.
constexpr uint32_t kRestWeeks[] = {4, 8, 12, 24};

bool RotationPlannerIsRace(uint16_t code) { return IsRaceCodeValid(code) != 0; }
// The mark of an unused entry is ruled out before the special test, so an empty place does not
// count as a rest.
bool RotationPlannerIsRest(uint16_t code) { return code != kRaceCodeNone && IsRaceCodeSpecial(code) != 0; }
// Signed, so that two indices can be subtracted to give a gap in weeks.
int32_t RotationPlannerT(uint16_t code) { return static_cast<int32_t>(GetCodeTimeIndex(code)); }

// The hook is optional; without one the explanation is skipped and the command goes on.
void Explain(uint32_t feature) {
    if (g_MarketView.explainFeature != nullptr) g_MarketView.explainFeature(feature);
}

void SetRaceContext(uint16_t code) { SetMsgRace(GetRaceIndexFromCode(code), 0); }

// Fills in the horse and the trainer for the message texts as well as returning the speaker. Call
// it before a talk even where the horse is already known, since the message context is shared and
// may still hold other names.
uint32_t HorseTrainerSpeaker(uint32_t horse) {
    SetMsgRacehorse(static_cast<uint16_t>(horse), 0);
    const uint32_t trainer = GetHorseTrainer(horse);
    SetMsgTrainer(static_cast<uint16_t>(trainer), 0);
    return TrainerSpeaker(trainer);
}

}  // namespace

// ---- Opening -------------------------------------------------------------------------------------------

bool CanPlanRaces(uint32_t horse) {
    // The trainer gives the reason for a refusal here, so a caller needs only the answer and
    // should not add a message of its own.
    const uint32_t trainer = HorseTrainerSpeaker(horse);
    if (IsHorseBeforeStable(horse)) {
        GetDialogue().Say(trainer, kMessageNotInTraining);
        return false;
    }
    if (IsHorseAtPasture(horse)) {
        GetDialogue().Say(trainer, kMessageAtPasture);
        return false;
    }
    return true;
}

// Returns 1 when the schedule was taken and 0 for a refused horse or a closed planner. The
// first-use explanation comes before the horse is checked, so a refused horse shows it too.
int RunRotationPlanner(uint32_t horse) {
    Explain(kExplainPlanner);
    if (!CanPlanRaces(horse)) return 0;
    RotationPlannerWindow window(horse);
    {
        // The hold ends with this block, before the modal loop starts; held any longer it would
        // still be in force while the player works in the window.
        ScopedUpdateHold hold;
        window.Build();
        window.Show();
    }
    const int32_t result = RunModal(g_MainWindowId);
    window.Hide();
    // OnDecide sets the modal result to 1; anything else the loop returns is reported as 0.
    return result == 1 ? 1 : 0;
}

// ---- The window ----------------------------------------------------------------------------------------

RotationPlannerWindow::RotationPlannerWindow(uint32_t horseId) : horse(static_cast<uint16_t>(horseId)) {}

// After a normal run Hide has already freed the children and nulled the pointers, so this finds
// nothing left. It matters when the window goes away without having been hidden.
RotationPlannerWindow::~RotationPlannerWindow() { ReleaseChildren(); }

// The window owns the four children made here and frees them in ReleaseChildren. Each is built
// before it is added, so the window does not hold a child that has not been created yet.
void RotationPlannerWindow::Build() {
    Create(g_MainWindowId, kRotationPlannerWindowId, kWindowFlags, 0, 0, 800, 600, 0xFFFF);
    blendColour = kBackground;
    editPanel = new RotationEditPanel(horse);
    editPanel->Build();
    AddChild(editPanel);
    dateHeader = new RotationDateHeader();
    dateHeader->Build();
    AddChild(dateHeader);
    templateList = new RotationCandidateList();
    templateList->Build(g_MainWindowId);
    AddChild(templateList);
    preview = new RotationTemplatePreview();
    preview->Build(g_MainWindowId);
    AddChild(preview);
}

void RotationPlannerWindow::ReleaseChildren() {
    // Takes the pointer by reference so that one body serves four child types and can null the
    // member. The child leaves the window's list before it is deleted, which keeps the list free
    // of dangling pointers.
    auto release = [this](auto*& child) {
        if (child == nullptr) return;
        RemoveChild(child);
        child->Hide();
        delete child;
        child = nullptr;
    };
    release(editPanel);
    release(dateHeader);
    release(templateList);
    release(preview);
}

// Hiding also destroys the children, so the window has to be built again before it could be shown
// a second time.
void RotationPlannerWindow::Hide() {
    Widget::Hide();
    ReleaseChildren();
}

void RotationPlannerWindow::Paint() { DrawBox(0, 0, 800, 600, 0, 0, kBackground); }

void RotationPlannerWindow::OnNotify(InputEvent& event) {
    // The right button works as the close command, including the question about unsaved changes.
    if (event.type == kEventRightButton) {
        if (editPanel != nullptr) editPanel->OnClose();
        return;
    }
    if (event.type == kEventLeftButton && event.code >= kFirstTemplateRow && event.code <= kLastTemplateRow) {
        OpenTemplateMenu(event.code - kFirstTemplateRow);
    }
}

void RotationPlannerWindow::OnTick(InputEvent& event) {
    TickChildren(*this, event);
    // The preview follows the highlighted template.
    if (templateList == nullptr || !templateList->TakeHighlightChanged()) return;
    // With no template highlighted the index is negative and the preview keeps what it last
    // showed.
    const int32_t t = templateList->HighlightedTemplate();
    if (t >= 0 && preview != nullptr) preview->ShowTemplate(static_cast<uint32_t>(t));
}

void RotationPlannerWindow::OpenTemplateMenu(uint32_t t) {
    // A menu that reports no change leaves the list and the preview as they are.
    if (editPanel == nullptr || !RunTemplateMenu(*editPanel, t)) return;
    // The chosen row is on screen: its refresh draws every row again, so a move shows the shifted
    // templates too. The preview shows the chosen place as it now is.
    if (templateList != nullptr) templateList->RefreshTemplate(t);
    if (preview != nullptr) preview->ShowTemplate(t);
}

// ---- The date header -----------------------------------------------------------------------------------

void RotationDateHeader::Build() {
    // The second hidden place lies 40 above the top edge, the header's full height, so nothing of
    // it shows there. The first hidden place equals the shown one, so starting at kSlideAtA has
    // the header in place at once.
    DialogPositions at;
    at.hiddenA = Point{16, 16};
    at.shown = Point{16, 16};
    at.hiddenB = Point{16, -40};
    at.stepA = 100;
    at.stepB = 14;
    Create(kHeaderId, kHeaderFlags, 16, 16, 208, 40, at, 0xFFFF);
    slideState = kSlideAtA;
}

void RotationDateHeader::Paint() {
    ScopedUpdateHold hold;
    DrawPicture(g_PackPictureCache, kDatePlate, 0, 0, 4, *this, 1);
    SetTextColor(4, kTextInk, 0);
    // Year, month and week are counted from 0 and shown from 1: month index 11 prints as 12.
    PrintAt(14, 10, "%4w年目", GetYear() + 1);
    PrintAt(110, 10, PlateMonthFormat(GetCalendarMonth() + 1), GetCalendarMonth() + 1);
    PrintAt(158, 10, "%w週", GetCalendarWeek() + 1);
}

// ---- The edit panel ------------------------------------------------------------------------------------

RotationEditPanel::RotationEditPanel(uint32_t horseId)
    : horse(horseId), slot(static_cast<uint16_t>(FindHorseExtraSlot(horseId))) {}

// Also withdraws the global pointer if it still names this panel, so that it cannot outlive the
// panel.
RotationEditPanel::~RotationEditPanel() {
    ReleaseButtons();
    if (g_RotationPanel == this) g_RotationPanel = nullptr;
}

void RotationEditPanel::Build() {
    // Clearing first matters because loading leaves the record untouched for a slot outside 0-35;
    // a horse without such a slot then starts from an empty plan instead of uninitialised entries.
    plan.Clear(true);
    plan.LoadFromHorse(slot);
    working.Clear(true);
    changed = false;
    accepted = false;
    Create(g_MainWindowId, kPanelId, kPanelFlags, 333, 25, 461, 378, 0xFFFF);
    for (size_t i = 0; i < std::size(kCommandLooks); ++i) {
        const CommandLook& look = kCommandLooks[i];
        commands_[i] = new SpriteButton(look.command, Rect{look.x, 314, 64, 64}, Rect{0, 0, 64, 64}, 0xFFFF, 1,
                                        look.frames, look.hover, kButtonHoverByImage);
        AddChild(commands_[i]);
    }
    for (uint32_t i = 0; i < RotationPlan::kEntries; ++i) {
        // All ten buttons exist from the start and RefreshRowButtons decides which are shown. The
        // command code carries the row number, which OnNotify subtracts out again; row 3 sits at y
        // 152.
        rows_[i] = new SpriteButton(static_cast<uint16_t>(kCommandFirstRow + i),
                                    Rect{413, 80 + kRowHeight * static_cast<int32_t>(i), 48, 24}, Rect{0, 0, 48, 24},
                                    0xFFFF, 1, kRowButtonFrames, kRowButtonHover, kButtonHoverByImage);
        AddChild(rows_[i]);
    }
    RefreshRowButtons();
}

// Each pointer is nulled after its delete, so Hide and the destructor can both call this.
void RotationEditPanel::ReleaseButtons() {
    for (SpriteButton*& b : commands_) {
        if (b == nullptr) continue;
        RemoveChild(b);
        delete b;
        b = nullptr;
    }
    for (SpriteButton*& b : rows_) {
        if (b == nullptr) continue;
        RemoveChild(b);
        delete b;
        b = nullptr;
    }
}

// The buttons are gone after this, so the panel needs Build before it can be used again.
void RotationEditPanel::Hide() {
    Widget::Hide();
    g_Display.ReleaseRegion(&region);
    ReleaseButtons();
}

// Call after every change to plan. It sets flags and draws nothing itself, which is why the
// commands follow it with Repaint.
void RotationEditPanel::RefreshRowButtons() {
    for (uint32_t i = 0; i < RotationPlan::kEntries; ++i) {
        if (rows_[i] == nullptr) continue;
        const uint16_t e = plan.GetEntry(i);
        if (RotationPlannerIsRace(e) || RotationPlannerIsRest(e)) {
            rows_[i]->flags |= kButtonShown;
        } else {
            rows_[i]->flags &= static_cast<uint8_t>(~kButtonShown);
        }
    }
}

void RotationEditPanel::Repaint() {
    ScopedUpdateHold hold;
    // Wipes the whole panel first, so that a schedule that got shorter leaves no old rows behind.
    // The hold covers both the wipe and the redraw.
    DrawBox(0, 0, sharedGeom.w, sharedGeom.h, 0, 0, 0);
    Redraw();
}

void RotationEditPanel::OnTick(InputEvent& event) {
    // The buttons' hover faces follow the pointer.
    AnimateChildButtons(*this, event);
}

void RotationEditPanel::OnNotify(InputEvent& event) {
    // Right clicks are left to the window, which turns them into a close.
    if (event.type != kEventLeftButton) return;
    switch (event.code) {
        case kCommandClose: OnClose(); return;
        case kCommandDecide: OnDecide(); return;
        case kCommandRest: OnRest(); return;
        case kCommandAddRace: OnAddRace(); return;
        default: break;
    }
    if (event.code >= kCommandFirstRow && event.code < kCommandFirstRow + RotationPlan::kEntries) {
        OnRemoveEntry(event.code - kCommandFirstRow);
    }
}

uint32_t RotationEditPanel::SetTalkContext() const { return HorseTrainerSpeaker(horse); }

// ---- Commands --------------------------------------------------------------------------------------------

void RotationEditPanel::OnClose() {
    // An unchanged plan closes without a word from the trainer.
    if (!changed) {
        g_ModalEndFlag = 1;
        return;
    }
    Dialogue& d = GetDialogue();
    const uint32_t trainer = SetTalkContext();
    d.Open(trainer);
    // Answering no ends just the talk; the planner stays open with the edits intact.
    if (d.Ask(trainer, kMessageDropChanges)) {
        d.Say(trainer, kMessageChangesDropped);
        g_ModalEndFlag = 1;
    }
    d.Close();
}

void RotationEditPanel::OnDecide() {
    const uint32_t trainer = SetTalkContext();
    // An old horse may go without races in December: his career ends with the year.
    const bool lastYear = GetHorseAge(horse) >= 7 && GetCalendarMonth() >= 11;
    // Month index 11 is December. A seven-year-old may hand in an empty schedule then; a
    // six-year-old, or the same horse in November, is sent back to plan something.
    if (plan.Count() == 0 && !lastYear) {
        GetDialogue().Say(trainer, kMessageNothingPlanned);
        return;
    }
    GetDialogue().Say(trainer, kMessageScheduleTaken);
    // Stores the plan whether or not anything was changed. It has to come before the modal result
    // is set, as that result tells the caller the schedule was taken.
    plan.StoreToHorse(horse);
    g_ModalResult = 1;
}

void RotationEditPanel::OnAddRace() {
    Explain(kExplainAddRace);
    // Checked before the week races screen opens, so the player does not pick a race that has no
    // place to go.
    if (plan.IsFull()) {
        GetDialogue().Say(SetTalkContext(), kMessageScheduleFull);
        return;
    }
    // Cleared for each run, so that the test after the screen returns speaks of this visit alone
    // and not of an earlier accepted race.
    accepted = false;
    g_RotationPanel = this;
    RunWeekRacesScreen(horse, 0);
    // Withdrawn as soon as the screen returns, so no later code takes the panel to be waiting for
    // a race.
    g_RotationPanel = nullptr;
    if (accepted) {
        RefreshRowButtons();
        Repaint();
    }
}

void RotationEditPanel::OnRemoveEntry(uint32_t row) {
    // Rows past the used entries have no visible button, but the index is still checked before
    // anything is read or removed.
    if (row >= plan.Count()) return;
    working.CopyFrom(plan);
    const uint16_t entry = plan.GetEntry(row);
    const bool rest = RotationPlannerIsRest(entry);
    Dialogue& d = GetDialogue();
    const uint32_t trainer = SetTalkContext();
    // A rest has no race name of its own, so the question names the race it follows: for a rest in
    // row 3, the race in row 2.
    SetRaceContext(rest && row > 0 ? plan.GetEntry(row - 1) : entry);
    d.Open(trainer);
    const bool yes = d.Ask(trainer, rest ? kMessageRemoveRest : kMessageRemoveRace);
    if (yes) d.Say(trainer, rest ? kMessageRestRemoved : kMessageRaceRemoved);
    d.Close();
    if (!yes) return;
    // May take out more than the clicked row. With a race in row 0 and its rest in row 1, removing
    // the race leaves the rest at the head, and that goes too. Hence every row button is refreshed
    // afterwards, not just this one.
    working.RemoveAt(row);
    plan.CopyFrom(working);
    changed = true;
    RefreshRowButtons();
    Repaint();
}

// Returns the entry index of the chosen race, or -1 when none can be offered or the player backs
// out. The trainer has then already given the reason, if there is one.
int32_t RotationEditPanel::ChooseRaceForRest(uint32_t trainer) const {
    Dialogue& d = GetDialogue();
    const uint32_t count = plan.Count();
    if (count == 0) {
        d.Say(trainer, kMessageRestNothingPlanned);
        return -1;
    }
    // A rest takes up an entry of its own, so a full schedule cannot hold another.
    if (plan.IsFull()) {
        d.Say(trainer, kMessageRestScheduleFull);
        return -1;
    }
    // A race that is not in the last place and has no rest behind it yet.
    std::vector<int32_t> candidates;
    std::vector<std::string> names;
    // The bound stops at entry 8, because a rest must fit behind the race and the body reads entry
    // j + 1.
    for (uint32_t j = 0; j + 1 < RotationPlan::kEntries && j < count; ++j) {
        if (!RotationPlannerIsRace(plan.GetEntry(j)) || RotationPlannerIsRest(plan.GetEntry(j + 1))) continue;
        candidates.push_back(static_cast<int32_t>(j));
        names.emplace_back(GetRaceName(GetRaceIndexFromCode(plan.GetEntry(j))));
    }
    if (candidates.empty()) {
        d.Say(trainer, kMessageRestEverywhere);
        return -1;
    }
    d.Say(trainer, kMessageRestAfterWhich);
    std::vector<const char*> labels;
    // Pointers are taken only once the list of names is complete. Adding a string later could move
    // the others and leave the labels pointing at freed text.
    for (const std::string& n : names) labels.push_back(n.c_str());
    MenuRequest menu;
    menu.count = static_cast<int32_t>(labels.size());
    menu.labels = labels.data();
    menu.visibleRows = 10;
    const int32_t chosen = d.Menu(menu);
    if (chosen < 0 || chosen >= menu.count) return -1;
    // Turns the menu row back into an entry index, as the two differ once races are skipped: with
    // race, rest, race the menu has one row, and row 0 means entry 2.
    return candidates[static_cast<size_t>(chosen)];
}

void RotationEditPanel::OnRest() {
    Explain(kExplainRest);
    // Every step below changes this copy alone, so backing out at any question leaves the shown
    // schedule as it was.
    working.CopyFrom(plan);
    Dialogue& d = GetDialogue();
    const uint32_t trainer = SetTalkContext();
    const int32_t at = ChooseRaceForRest(trainer);
    if (at < 0) return;
    d.Say(trainer, kMessageRestHowLong);
    MenuRequest menu;
    menu.count = static_cast<int32_t>(std::size(kRestLabels));
    menu.labels = kRestLabels;
    const int32_t length = d.Menu(menu);
    if (length < 0 || length >= menu.count) return;
    const uint32_t weeks = kRestWeeks[length];
    const int32_t w = static_cast<int32_t>(weeks);

    // Read before any removal. The calls that change the schedule then find the race by its code
    // and do not depend on positions.
    const uint16_t race = working.GetEntry(static_cast<uint32_t>(at));
    SetRaceContext(race);
    d.Open(trainer);
    // The bound is one week longer than the rest, because a rest counts from the week after its
    // race: 5 for a rest of 4 weeks. The removal below must use the same bound, or it would drop
    // other races than the question was about.
    if (working.IsNextWithin(static_cast<uint32_t>(at), w + 1)) {
        if (!d.Ask(trainer, kMessageRestCutsRaces)) {
            d.Close();
            return;
        }
        d.Say(trainer, kMessageRestRacesDropped);
        working.RemoveRacesAfter(race, w + 1);
    }
    // Overseas races get a bound two weeks longer, 7 for a rest of 4 weeks. The test comes after
    // the first removal, so the player is asked just about trips that are still planned.
    if (working.HasOverseasRaceAfter(race, w + 3)) {
        if (!d.Ask(trainer, kMessageRestCutsTrip)) {
            // Saying no here gives up the whole rest, including the races the player had just
            // agreed to drop, since those were removed from the working copy only.
            d.Close();
            return;
        }
        d.Say(trainer, kMessageRestTripDropped);
        working.RemoveOverseasRacesAfter(race, w + 3);
    }
    d.Say(trainer, kMessageRestPlanned);
    // The rest goes in after the races in its way are out, so it stands directly behind its race
    // with the remaining entries after it.
    working.AddRestAfter(race, weeks);
    d.Close();
    plan.CopyFrom(working);
    changed = true;
    RefreshRowButtons();
    Repaint();
}

// ---- Drawing ---------------------------------------------------------------------------------------------

void RotationEditPanel::Paint() {
    ScopedUpdateHold hold;
    Clear();
    DrawPicture(g_PackPictureCache, kPanelSheet, 88, 0, 4, *this, 1);
    DrawEdgedShadowText(*this, 116, 14, GetHorseName(horse, 0), kWhite, kBackground);
    for (uint32_t i = 0; i < plan.Count(); ++i) DrawRow(i);
    DrawGapMarks();
    // Comes last, so that the backgrounds kept for the buttons already contain the sheet, the rows
    // and the gap marks.
    SaveButtonBackgrounds(*this);
}

void RotationEditPanel::DrawRow(uint32_t row) {
    const uint16_t e = plan.GetEntry(row);
    // Two pixels below the top of the row's remove button, so text and button line up; both must
    // move together if the row height or start changes.
    const int32_t y = 82 + kRowHeight * static_cast<int32_t>(row);
    char text[64];
    if (RotationPlannerIsRest(e)) {
        // Rest lengths are kept in weeks and shown in months of four weeks, so 24 weeks reads as
        // 6.
        FormatString(text, sizeof text, "放牧：%yカ月", GetRestWeeks(e) / 4);
        DrawEdgedShadowText(*this, 174, y, text, kWhite, kBackground);
        return;
    }
    if (!RotationPlannerIsRace(e)) return;
    uint32_t month = 0, week = 0;
    // Month and week come back counted from 0, hence the + 1 where they are printed.
    WeekToCalendar(GetCodePeriod(e), GetCodeWeek(e), &month, &week);
    FormatString(text, sizeof text, "%y", month + 1);
    DrawEdgedShadowText(*this, 112, y, text, kWhite, kDateEdge);
    FormatString(text, sizeof text, "%y", week + 1);
    DrawEdgedShadowText(*this, 138, y, text, kWhite, kDateEdge);
    const uint32_t race = GetRaceIndexFromCode(e);
    // A code whose race is outside the race table shows its date alone; the name, class and
    // distance lookups below need a valid index.
    if (race >= kRaceCount) return;
    DrawPlannerRaceName(*this, 166, y, race);
    DrawEdgedShadowText(*this, 294, y, GetRaceClassShortName(race), kWhite, GetRaceClassColour(race));
    // The surface as its one-letter mark, so that the distance stays clear of the row's button.
    FormatString(text, sizeof text, "%s%4d", GetSurfaceShortName(static_cast<int32_t>(GetRaceSurface(race))),
                 GetRaceDistance(race));
    DrawEdgedShadowText(*this, 346, y, text, kWhite, IsTurfRace(race) ? kTurfEdge : kDirtEdge);
}

void RotationEditPanel::DrawGapMarks() {
    // Ten entries have nine gaps between them, and the bound keeps i + 1 inside the record.
    for (uint32_t i = 0; i + 1 < RotationPlan::kEntries; ++i) {
        const uint16_t a = plan.GetEntry(i), b = plan.GetEntry(i + 1);
        // Used entries stand together at the front, so the first gap with an unused side ends the
        // drawing.
        if (!(RotationPlannerIsRace(a) || RotationPlannerIsRest(a)) || !(RotationPlannerIsRace(b) || RotationPlannerIsRest(b))) break;
        // Places the mark between two rows: for the first gap y is 95, with the row texts at 82
        // and 106.
        const int32_t y = 95 + kRowHeight * static_cast<int32_t>(i);
        DrawPicture(g_PackPictureCache, kGapMark, 70, y - 8, 4, *this, 1);
        // The mark before this is drawn for every gap; the number stays away when GapWeeks gives
        // 0.
        DrawGapWeeks(*this, 74, y, GapWeeks(plan.entries, i));
    }
}

void DrawPlannerRaceName(Panel& panel, int32_t x, int32_t y, uint32_t race) {
    constexpr int kHeight = 14;
    constexpr uint32_t kFitBytes = 17;
    DrawEdgedTextSized(panel, x, y, GetRaceName(race), kHeight, kWhite, GetRaceClassColour(race), kFitBytes);
}

// Works on a bare entry array, which must hold all ten entries, so it can serve schedules other
// than the panel's. A result of 0 means that there is no number to show.
int32_t GapWeeks(const uint16_t* entries, uint32_t i) {
    if (i + 1 >= RotationPlan::kEntries) return 0;
    const uint16_t a = entries[i], b = entries[i + 1];
    if (RotationPlannerIsRace(a) && RotationPlannerIsRace(b)) return RotationPlannerT(b) - RotationPlannerT(a);
    // A rest has no date of its own, so its end is reckoned from the race before it; a rest in
    // entry 0 has none and falls through to 0. A race in week 10 of the year with a rest of 8
    // weeks gives an end of 18, which is passed on as month 4 and week 2, both from 0. The
    // remainder carries an end past the last week into the new year.
    if (RotationPlannerIsRest(a) && RotationPlannerIsRace(b) && i > 0) {
        // From the week the rest ends to the next race.
        const uint32_t end = (GetCodeWeekOfYear(entries[i - 1]) + GetRestWeeks(a)) % kWeeksPerYear;
        return static_cast<int32_t>(GetWeeksFromDateToCode(end / 4, end % 4, b));
    }
    return 0;   // a race followed by its rest has no number
}

void DrawGapWeeks(Panel& panel, int32_t x, int32_t y, int32_t weeks) {
    // Up to 10 weeks the printed number has one digit, as it is one less than the gap, and moves
    // right to sit in the middle; 11 weeks prints as 10 and keeps its place.
    if (weeks < 11) x += 4;
    if (weeks == 1) {
        // Takes back the shift above, as this picture starts at the original x.
        DrawPicture(g_PackPictureCache, kOneWeekMark, x - 4, y, 4, panel, 1);
    } else if (weeks == 2) {
        DrawPicture(g_PackPictureCache, kTwoWeekMark, x, y, 4, panel, 1);
    } else if (weeks > 2) {
        char text[16];
        // Prints the weeks lying between the two entries rather than the distance: races 5 weeks
        // apart show 4. A gap of 0 or less draws nothing.
        FormatString(text, sizeof text, "%d", weeks - 1);
        DrawSmallDigits(panel, x, y, text);
    }
}
