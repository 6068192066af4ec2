// The race's commentary: the caller's and the announcer's lines on the caption board while a shown
// race plays, and the camera hints it gives the race view.
#pragma once

#include <cstdint>

#include "race/caption_board.h"
#include "race/runner_source.h"

class RaceView;

class RaceCommentary {
public:
    // Starts the commentary of a shown race for the view with its announcer (0-2, 3 none): the
    // caption board at the bottom of the view, with the commentary text read.
    void Start(RaceView& view, uint8_t announcer);
    // Releases the caption board's image.
    void Stop();
    // The situation tests of one frame; `rate` is the chance scale of the remarks.
    void Tick(int rate);
    // True when the caption board has shown its whole caption.
    bool IsCaptionShown() const;

    CaptionBoard board;
    bool gateReady = false;       // the gate may open
    bool finishSaid = false;      // the finish line has been said
    uint8_t spotlightRunner = kNoRunner;   // the runner the commentary is talking about
    uint8_t announcer = 3;
};
