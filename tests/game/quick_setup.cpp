/*
 * Fills in a new game's player, ranch and secretary with fixed values, asking nothing, and has
 * gtest install that function in g_NewGameSetup before the first test runs.
 */
#include "tests/game/quick_setup.h"

#include <gtest/gtest.h>

#include "database/entities/player_params.h"
#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"

namespace quick_setup {

int QuickNewGameSetup() {
    ResetGameState();
    ClearPlayerCrownNames();
    SetOwnerFamilyName(kPlayerOwner, kFamilyName);
    SetOwnerGivenName(kPlayerOwner, kGivenName);
    SetOwnerFace(kPlayerOwner, 538);
    SetRanchName(kRanchPlayer, kRanchName);
    SetRanchLayout(kRanchPlayer, 0);
    SetPlayerSecretary(0);
    return 1;
}

namespace {

class Install : public testing::Environment {
public:
    void SetUp() override { g_NewGameSetup = QuickNewGameSetup; }
};

// Registered during static initialisation; gtest takes ownership, so nothing here deletes it.
[[maybe_unused]] testing::Environment* const g_Install = testing::AddGlobalTestEnvironment(new Install);

}  // namespace
}  // namespace quick_setup
