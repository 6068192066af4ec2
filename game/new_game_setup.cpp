// The new-game setup.
#include "game/new_game_setup.h"

#include "database/game_state.h"
#include "database/owner.h"
#include "database/racehorse.h"
#include "database/ranch.h"

int RunNewGameSetup() {
    // Least form: no conversation; the player gets a fixed name, ranch and secretary, which is
    // also what the tests start a game with.
    ResetGameState();
    ClearPlayerCrownNames();
    SetOwnerFamilyName(kPlayerOwner, kSetupFamilyName);
    SetOwnerGivenName(kPlayerOwner, kSetupGivenName);
    SetRanchName(kRanchPlayer, kSetupRanchName);
    SetRanchLayout(kRanchPlayer, 0);
    SetPlayerSecretary(0);
    return 1;
}
