// The preview of the week's featured race.
#pragma once

// Shows the preview unless automatic advance is on or the preview option is off; releases the
// weekly turn's display hold in every case.
void RunBigRacePreview();
