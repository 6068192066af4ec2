// The headless screen of the season's talk tests: the main window over the test pictures, the
// picture caches the talk window draws from, and clicks scripted at times from now.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "database/entities/player_params.h"
#include "database/storage/game_state.h"
#include "database/storage/static_objects.h"
#include "framework/app.h"
#include "gamekit/frames.h"
#include "gamekit/modal.h"
#include "gamekit/talk_window.h"
#include "media/message_context.h"
#include "media/picture_cache.h"
#include "tests/gamekit/dialog_fixture.h"
#include "tests/support/game_tables.h"
#include "tests/support/test_support.h"

namespace talk_test {

class TalkScreen {
protected:
    void StartScreen(const std::string& pictures = ui_test::PictureRoot()) {
        platform_ = &test_support::StartMainWindow(pictures);
        ASSERT_TRUE(g_ScratchHeap.Init(kScratchHeapBytes));
        pool_.resize(kPicturePoolBytes);
        ASSERT_EQ(g_PackPictureCache.InitPool(pool_.data(), kPicturePoolBytes), 1);
        g_StripPictureCache.Init();
    }
    // The screen with the message script open, the game's tables allocated and all zero, the game
    // state reset and no modal run pending: where the game's screen tests start.
    void StartGameScreen(const std::string& pictures) {
        StartScreen(pictures);
        g_MessageScript.CloseMessageScript();
        ASSERT_EQ(g_MessageScript.OpenMessageScript(32768), 1);
        test_support::AllocGameTables();
        test_support::ClearGameTables();
        ResetGameState();
        g_ModalEndFlag = 0;
        g_ModalResult = -1;
    }
    void StopScreen() {
        CloseTalkWindow();
        ResetMessageWindowState();
        g_PackPictureCache.Term();
        g_StripPictureCache.Term();
        g_ScratchHeap.Release();
    }
    // Lets the program run (messages, polls and ticks) for `ms` of virtual time.
    void RunFor(uint64_t ms) {
        const uint64_t end = platform_->shared.now + ms;
        while (platform_->shared.now < end) {
            const bool pumped = g_App.PumpMessages();
            if (g_App.PollScreens() && !pumped) platform_->clock.Idle();
        }
    }
    // Clicks at (x, y) `at` ms from now. A question's box opens at the pointer: with the pointer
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

}  // namespace talk_test
