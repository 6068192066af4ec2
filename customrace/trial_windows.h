// The trial ladder's list windows: the three-tab trial data window (records, substitutes and
// awards), which only shows.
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
