// The crafted world of the versus week tests: the owner-versus mode on, the second period's first
// week, a fixed seed.
#pragma once

#include "database/versus_state.h"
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
