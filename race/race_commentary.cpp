// The race's commentary.
#include "race/race_commentary.h"

#include "race/race_view.h"

void RaceCommentary::Start(RaceView& view, uint8_t announcerChoice) {
    announcer = announcerChoice;
    spotlightRunner = kNoRunner;
    board.Start(*view.conditions, *view.source, 206, 442, 288, 120, announcerChoice);
    // Until the commentary decides what to say, the gate is ready at once and the finish counts as
    // said.
    gateReady = true;
    finishSaid = true;
}

void RaceCommentary::Stop() { board.ReleaseBackdrop(); }

void RaceCommentary::Tick(int) {
    // Least form: the commentary says nothing, the close finish's event included; its board stays
    // idle.
}

bool RaceCommentary::IsCaptionShown() const { return !board.IsBusy(); }
