// The trial ladder's windows and the level's result: the three-tab trial data window (records,
// substitutes and awards), which only shows, and the result window with the choices after it.
#pragma once

#include <cstdint>
#include <string>

#include "customrace/trial_data.h"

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
bool RunTrialResult(TrialData& data, TrialRun& run, const TrialOutcome& outcome);

// The ladder's first explanation, once: the menu of message 35045 answered by 35047-35050 until
// the player closes it, then 35051; the file keeps that it was given.
void ExplainTrialOnce(TrialData& data, int32_t speaker);
