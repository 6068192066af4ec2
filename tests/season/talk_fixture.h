// The crafted planning world with a headless main window, the picture caches and scripted clicks,
// for the season steps that talk to the player.
#pragma once

#include <string>

#include "tests/season/plan_fixture.h"
#include "tests/season/talk_screen.h"

namespace plan_test {

class TalkWorld : public PlanWorld, protected talk_test::TalkScreen {
protected:
    void SetUp() override {
        PlanWorld::SetUp();
        StartScreen(PictureFolder());
    }
    void TearDown() override {
        StopScreen();
        PlanWorld::TearDown();
    }
    // The pictures the screens of the test read.
    virtual const std::string& PictureFolder() { return ui_test::PictureRoot(); }
};

}  // namespace plan_test
