// The owner-versus season between the options and the final screens.
#include "versus/versus_season.h"

void StartVersusBreeding() {
    // Least form: no broodmares, matings or foals are handed out yet.
}

void RunVersusYoungHorseSelections() {
    // Least form: no young horses are handed out yet.
}

void PromoteVersusYearlings() {
    // Least form: no yearling becomes a participant's racehorse yet.
}

void ShowVersusStables() {
    // Least form: the stables are not shown yet.
}

bool AdvanceVersusWeek() {
    // Least form: no races are filled yet, so the participants never run.
    return false;
}

void RunVersusRaceWeek(OwnerVersusScreen&) {
    // Least form: no race week is run yet.
}
