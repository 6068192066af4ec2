// The crafted planning world with a headless main window, the picture caches and scripted clicks,
// for the season steps that talk to the player.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "database/static_objects.h"
#include "gamekit/frames.h"
#include "media/picture_cache.h"
#include "media/talk_window.h"
#include "tests/gamekit/dialog_fixture.h"
#include "tests/season/plan_fixture.h"

namespace plan_test {

class TalkWorld : public PlanWorld {
protected:
    void SetUp() override {
        PlanWorld::SetUp();
        platform_ = &test_support::StartMainWindow(PictureFolder());
        ASSERT_TRUE(g_ScratchHeap.Init(kScratchHeapBytes));
        pool_.resize(kPicturePoolBytes);
        ASSERT_EQ(g_PackPictureCache.InitPool(pool_.data(), kPicturePoolBytes), 1);
        g_StripPictureCache.Init();
    }
    void TearDown() override {
        CloseTalkWindow();
        ResetMessageWindowState();
        g_PackPictureCache.Term();
        g_StripPictureCache.Term();
        g_ScratchHeap.Release();
        PlanWorld::TearDown();
    }
    // The pictures the screens of the test read.
    virtual const std::string& PictureFolder() { return ui_test::PictureRoot(); }

    // Clicks at (x, y) `at` ms from now. The question's box opens at the pointer: with the pointer
    // at (400, 300) its yes button lies under (400, 300) and its no button under (400, 330).
    void ClickAt(int x, int y, uint64_t at) {
        plat::Event move{plat::EventKind::MouseMove};
        move.x = x;
        move.y = y;
        plat::Event down = move, up = move;
        down.kind = plat::EventKind::LeftDown;
        up.kind = plat::EventKind::LeftUp;
        const uint64_t now = platform_->shared.now;
        platform_->input.Push(move, now + at);
        platform_->input.Push(down, now + at + 1);
        platform_->input.Push(up, now + at + 61);
    }

    plat::null::NullPlatform* platform_ = nullptr;
    std::vector<uint8_t> pool_;
};

}  // namespace plan_test
