// The custom race screen's commands that carry horses and races in files and on the clipboard,
// and its trial ladder and replays.
#pragma once

#include <cstdint>

#include "customrace/custom_horse.h"

// Writes the candidate to a versus file.
void ExportVersusFile(uint32_t horseId);
// Shows the candidate's horse code and copies it to the clipboard.
void ShowVersusHorseCode(uint32_t horseId);
// Adds the horses of versus files to the entrants.
void ImportVersusFiles(EntrantTable& table);
// Adds horses from horse codes the player types.
void EnterHorseCodes(EntrantTable& table);
// The trial ladder and the replay of a race from a replay file.
void RunTrialLadder();
void RunReplayFile();
