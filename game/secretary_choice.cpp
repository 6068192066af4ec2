// The secretary choice.
#include "game/secretary_choice.h"

#include "database/game_state.h"

void ChooseSecretary() {
    // Least form: the first secretary, without asking.
    SetPlayerSecretary(0);
}
