// The race's commentary.
#include "race/race_commentary.h"

void RaceCommentary::Start(RaceView&, uint8_t announcerChoice) {
    // Least form: a silent commentary, ready at the gate at once, the finish already said and its
    // board idle.
    announcer = announcerChoice;
    gateReady = true;
    finishSaid = true;
    spotlightRunner = kNoRunner;
}

void RaceCommentary::Stop() {}

void RaceCommentary::Tick(int) {}

bool RaceCommentary::IsCaptionShown() const { return true; }
