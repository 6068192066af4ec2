// The weekly checks that mark notable horses.
#include "season/notable_horse_checks.h"

void RunNotableHorseChecks() {
    // Least form: no horse is marked.
}
