// The preview of the week's featured race.
#include "season/big_race_preview.h"

#include "game/main_screen.h"

void RunBigRacePreview() {
    // Least form: no preview is shown; the weekly turn's display hold is released.
    ReleaseMainScreenUpdates();
}
