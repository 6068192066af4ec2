// The custom race screen's file, clipboard, trial and replay commands.
#include "customrace/versus_commands.h"

void ExportVersusFile(uint32_t) {
    // Least form: no versus file is written yet.
}

void ShowVersusHorseCode(uint32_t) {
    // Least form: no code is shown yet.
}

void ImportVersusFiles(EntrantTable&) {
    // Least form: no versus file is read yet.
}

void EnterHorseCodes(EntrantTable&) {
    // Least form: no code is taken yet.
}

void RunTrialLadder() {
    // Least form: the trial ladder is not built yet.
}

void RunReplayFile() {
    // Least form: no replay file is read yet.
}
