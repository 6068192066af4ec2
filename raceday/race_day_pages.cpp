// The race-day pages.
#include "raceday/race_day_pages.h"

RaceDayPage* g_CurrentRaceDayPage = nullptr;

void RaceDayPage::Show() {
    // Least form: the pages are not drawn yet; the page only counts as shown.
    shown_ = true;
}

void RaceDayPage::Hide() {
    // Least form: nothing is on screen to take down.
    shown_ = false;
}

int32_t RaceDayPage::Run() {
    // Least form: no page to choose on, so every watched race runs unseen.
    return kPageRunUnseen;
}

void RedrawRaceDayHeader() {
    // Least form: the day header comes with the race-day pages.
}

void RedrawRaceDayHeaderAfterRace() {
    // Least form: the day header comes with the race-day pages.
}

void DrawRaceDayBackdrop(Panel&) {
    // Least form: the base window stays as it is.
}
