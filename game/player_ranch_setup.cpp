// The player's ranch set-up.
#include "game/player_ranch_setup.h"

#include "database/ranch.h"

void SetUpPlayerRanch() {
    // Least form: a fixed name and the first layout, without asking.
    SetRanchName(kRanchPlayer, "あおば");
    SetRanchLayout(kRanchPlayer, 0);
}
