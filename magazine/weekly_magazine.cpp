// The weekly magazine and the week's news lines.
#include "magazine/weekly_magazine.h"

int32_t BuildWeeklyNewsLines(char lines[kNewsLineCount][kNewsLineBytes]) {
    // Least form: no news is written yet.
    for (int32_t i = 0; i < kNewsLineCount; ++i) lines[i][0] = 0;
    return 0;
}

void RunMagazine() {
    // Least form: the magazine is not built yet.
}
