// The trial ladder's windows and the level's result: the three-tab trial data window (records,
// substitutes and awards), which only shows, and the result window with the choices after it.
#pragma once

#include <cstdint>
#include <string>

#include "customrace/trial_data.h"
#include "framework/widget.h"

class VScrollBar;

inline constexpr uint32_t kTrialDataTabs = 3;

// The rows of a tab of the data window: 0 records, 1 presets, 2 awards.
uint32_t TrialDataRowCount(const TrialData& data, uint32_t tab);
std::string TrialDataRow(const TrialData& data, uint32_t tab, uint32_t row);

// Command 183 of mode 4: the window over the data until the player closes it; nothing changes.
void RunTrialDataWindow(const TrialData& data);

// What a level's race left for the result.
struct TrialOutcome {
    uint32_t place = 0;          // the trial runner's finishing slot, 0 the winner
    uint32_t rivalPlace = 0;
    bool bySubstitute = false;
    bool overseas = false;       // the racecourse lies outside the home area
};

// The first-time hint a stored result brings (its explanation bit), or -1; marks the phoenix met
// or beaten alongside a hint as the ladder does.
int32_t PickTrialHint(TrialData& data, const TrialRun& run, const TrialOutcome& outcome);
// Stores the run (in progress or ended), its awards and saves the file; the player is told when
// the file cannot be written.
void StoreTrialRun(TrialData& data, TrialRun& run, bool inProgress, bool bySubstitute);
// The level's result: hints, the result window, the points, an awarded substitute and the choice
// to go on, pause or stop. True when the ladder goes on to the next level.
bool RunTrialResultWindow(TrialData& data, TrialRun& run, const TrialOutcome& outcome);

// The ladder's first explanation, once: the menu of message 35045 answered by 35047-35050 until
// the player closes it, then 35051; the file keeps that it was given.
void ExplainTrialOnce(TrialData& data, uint32_t speaker);

// The preset list beside the trial horse's choice: every preset that has a level, by name or by
// level, with a mark per preset. Its clicks go through to the screen, which asks for the row.
class CustomRaceListWindow : public Widget {
public:
    static constexpr int32_t kVisibleRows = 7;
    static constexpr int32_t kRowTop = 32;
    static constexpr int32_t kRowPitch = 24;

    using Widget::Widget;

    // Copies the preset levels and lists the presets that have one, marks cleared.
    void Fill(const uint32_t* levels);
    // Lists the presets with a level again in the current order; marks of unlisted presets go.
    void Rebuild();
    // 0 by name, 1 by level (largest first, by name among equal levels).
    void SortBy(uint32_t order);
    uint32_t Order() const { return order_; }
    void ClearMarks();
    bool Marked(uint32_t row) const;
    bool AnyMarked() const;
    uint32_t MarkedCount() const;
    void ToggleRow(uint32_t row);
    // The preset listed in a row, kNoPreset beyond the list.
    uint32_t PresetAt(uint32_t row) const;
    uint32_t Count() const { return count_; }
    uint32_t Level(uint32_t id) const { return id < kPresetCount ? levels_[id] : 0; }
    // A preset entering the stock loses a level, one leaving it gets it back (at most 50).
    void LowerLevel(uint32_t id);
    void RaiseLevel(uint32_t id);
    // The list row under a point given in the window's own coordinates, -1 for none.
    int32_t RowAt(Point local) const;
    int32_t FirstRow() const { return first_; }
    void ScrollTo(int32_t row);
    void DrawRows();

    int OnLeftButton(InputEvent&) override { return 0; }
    int OnRightButton(InputEvent&) override { return 0; }
    int OnWheel(InputEvent& event) override;

    // The bar that follows the first row; the screen owns it.
    VScrollBar* bar = nullptr;

private:
    uint8_t marks_[kPresetCount] = {};
    uint32_t count_ = 0;
    int32_t first_ = 0;
    uint16_t ids_[kPresetCount] = {};
    uint32_t levels_[kPresetCount] = {};
    uint32_t order_ = 0;
};
