// The race-schedule planner: the player lays out the next races and pasture rests of one of his
// racehorses with its trainer, and confirms the schedule or drops the changes.
#pragma once

#include <cstdint>

#include "breeding/rotation_plan.h"
#include "gamekit/dialog_window.h"

class RotationCandidateList;
class RotationTemplatePreview;
class SpriteButton;

// The planner for a racehorse: 1 when the player confirmed a schedule (it has been written to the
// horse), else 0. A horse at pasture or not yet in training gets its trainer's word instead.
int RunRotationPlanner(uint32_t horse);
// False, after the trainer's word, for a horse whose races cannot be planned now.
bool CanPlanRaces(uint32_t horse);

// The weeks between entries i and i + 1 of ten schedule entries as a gap mark shows them: 0 for
// none (a race followed by its rest, or no pair of entries).
int32_t GapWeeks(const uint16_t* entries, uint32_t i);
// The number of a gap of that many weeks at (x, y), 4 pixels further right below 11 weeks: marks of
// their own for one and two weeks, else the weeks between in small digits.
void DrawGapWeeks(Panel& panel, int32_t x, int32_t y, int32_t weeks);
// A race's name at (x, y) as the schedule's rows and the template preview write it: outlined in its
// class's colour at 14 pixels, narrowed when longer than 17 bytes (119 pixels), so that the longest
// name ends before a row's class mark and before the preview's next column.
void DrawPlannerRaceName(Panel& panel, int32_t x, int32_t y, uint32_t race);

// The edit panel on the right of the planner: the schedule's rows with a remove button each, the
// gap marks between them and the four commands.
class RotationEditPanel : public Widget {
public:
    static constexpr uint16_t kCommandClose = 256;
    static constexpr uint16_t kCommandDecide = 257;
    static constexpr uint16_t kCommandRest = 258;
    static constexpr uint16_t kCommandAddRace = 259;
    static constexpr uint16_t kCommandFirstRow = 260;

    explicit RotationEditPanel(uint32_t horse);
    ~RotationEditPanel() override;

    // Loads the horse's schedule and builds the panel with its buttons on the planner window.
    void Build();
    void Hide() override;
    void OnNotify(InputEvent& event) override;
    void OnTick(InputEvent& event) override;
    void Paint() override;

    // A row's button shows exactly where the schedule has an entry.
    void RefreshRowButtons();
    // Paints the panel whole again.
    void Repaint();

    void OnClose();
    void OnDecide();
    void OnRest();
    void OnAddRace();
    void OnRemoveEntry(uint32_t row);

    uint32_t horse;
    uint16_t slot;
    bool accepted = false;   // the last proposal was accepted
    bool changed = false;    // the schedule changed since the planner opened
    RotationPlan plan;       // the schedule as last accepted
    RotationPlan working;    // the scratch copy a proposal or an edit is tried on

private:
    // The horse and its trainer in the messages' slots, and the trainer's speaker.
    uint32_t SetTalkContext() const;
    // The index of the race the player picks to rest after, or -1.
    int32_t ChooseRaceForRest(uint32_t speaker) const;
    void DrawRow(uint32_t row);
    void DrawGapMarks();
    void ReleaseButtons();

    SpriteButton* commands_[4] = {};
    SpriteButton* rows_[RotationPlan::kEntries] = {};
};

// The edit panel of the planner while the week's races screen runs from its add-race command;
// null otherwise.
extern RotationEditPanel* g_RotationPanel;

namespace RotationPlanner {
// The trainer's answer to a race proposed for the schedule of the panel g_RotationPanel points to:
// nonzero when the race was accepted into it, 0 when refused or a question was declined.
int ProposeRace(uint16_t code);
}  // namespace RotationPlanner

// The year, month and week above the template list.
class RotationDateHeader : public DialogWindow {
public:
    void Build();
    void Paint() override;
};

// The planner's screen: the edit panel, the date header and (with the templates) the template list
// and preview.
class RotationPlannerWindow : public Widget {
public:
    explicit RotationPlannerWindow(uint32_t horse);
    ~RotationPlannerWindow() override;

    void Build();
    void Hide() override;
    void OnNotify(InputEvent& event) override;
    void OnTick(InputEvent& event) override;
    void Paint() override;

    // The menu of template t (0-29) of the template list.
    void OpenTemplateMenu(uint32_t t);

    uint16_t horse;
    RotationEditPanel* editPanel = nullptr;
    RotationDateHeader* dateHeader = nullptr;
    RotationCandidateList* templateList = nullptr;
    RotationTemplatePreview* preview = nullptr;

private:
    void ReleaseChildren();
};
