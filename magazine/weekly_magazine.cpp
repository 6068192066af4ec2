// The week's news lines of the main screen's news panel.
#include "magazine/weekly_magazine.h"

int32_t BuildWeeklyNewsLines(char lines[kNewsLineCount][kNewsLineBytes]) {
    // Least form: no news is written yet.
    for (int32_t i = 0; i < kNewsLineCount; ++i) lines[i][0] = 0;
    return 0;
}
