// The race days of the main game.
#include "race/race_day_selection.h"

namespace RaceDaySelection {

uint32_t GetCourse() {
    // Least form: no race day chooses a racecourse yet.
    return 68;
}

}  // namespace RaceDaySelection
