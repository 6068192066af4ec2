// The crafted world of the versus week tests: the owner-versus mode on, the second period's first
// week, a fixed seed.
#pragma once

#include "database/entities/owner.h"
#include "database/storage/versus_state.h"
#include "framework/numbers.h"
#include "tests/database/world11_fixture.h"

class VersusWorld : public world11::World {
protected:
    void SetUp() override {
        World::SetUp();
        g_OwnerVersusMode = 1;
        SetToday(2, 0);
        SetRandomSeed(127);
    }
    void TearDown() override {
        g_OwnerVersusMode = 0;
        World::TearDown();
    }
};

// A game of `count` participants, owners 40, 41, ..., each on its ranch 25, 26, ... (the owners
// and ranches are the test's to make).
inline void SetVersusParticipants(uint32_t count) {
    g_VersusRanking.Init(1, static_cast<int32_t>(count));
    for (uint32_t k = 0; k < count; ++k) {
        SetOwnerRanch(40 + k, 25 + k);
        g_VersusRanking.entries[k].used = 1;
        g_VersusRanking.entries[k].ownerId = static_cast<int32_t>(40 + k);
    }
}
