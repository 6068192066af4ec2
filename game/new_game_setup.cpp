// The new-game setup.
#include "game/new_game_setup.h"

#include "database/game_state.h"
#include "database/owner.h"
#include "database/racehorse.h"
#include "game/crown_names.h"
#include "game/edited_data_choices.h"
#include "game/face_choice.h"
#include "game/player_ranch_setup.h"
#include "game/secretary_choice.h"
#include "game/silks_editor.h"

NewGameSetupFunction g_NewGameSetup = RunNewGameSetup;

int RunNewGameSetup() {
    // Least form: no conversation; the steps run in their order with nobody asked.
    ResetGameState();
    ClearPlayerCrownNames();
    ChooseOwnerFace();
    RunSilksEditor(kPlayerOwner, 1);
    ChooseEditedStallions();
    AskEditedNameUse();
    ChooseSecretary();
    SetUpPlayerRanch();
    PlaceEditedStallion();
    return 1;
}
