// The crown-name step of the new-game setup.
#include "game/crown_names.h"

void SetCrownNameBuffers(char* first, char* second) {
    // Least form: the player uses no crown names, so nothing is written.
    (void)first;
    (void)second;
}

void ChooseCrownNames() {
    // Least form: the player uses no crown names.
}
