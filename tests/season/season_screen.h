// The crafted planning world shown through the project's own pictures and messages: the main
// window, the picture caches and the message database, for the season's screens and talks.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "database/storage/game_state.h"
#include "database/entities/horse_names.h"
#include "database/entities/racehorse.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "framework/app.h"
#include "gamekit/frames.h"
#include "gamekit/talk_window.h"
#include "media/message_context.h"
#include "media/message_text.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "tests/season/plan_fixture.h"
#include "tests/support/project_data.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_support.h"
#include "tools/message_compiler.h"
#include "tools/name_dictionary_writer.h"
#include "tools/picture_generator.h"

namespace plan_test {

// The project's pictures and messages, written once per run.
inline const std::string& SeasonDataRoot() {
    static const std::string root = [] {
        const std::string& out = test_support::ProjectDataRoot("season-screen-data");
        std::string error;
        const std::string names = std::string(RZQQV_SOURCE_DIR) + "/data/names";
        if (!tools::WriteNameDictionary(names, out + "/RZQDATA3.RZQ", error)) ADD_FAILURE() << error;
        return out;
    }();
    return root;
}

class SeasonScreenWorld : public PlanWorld {
protected:
    void SetUp() override {
        PlanWorld::SetUp();
        platform_ = &test_support::StartMainWindow(SeasonDataRoot());
        ASSERT_TRUE(g_ScratchHeap.Init(kScratchHeapBytes));
        pool_.resize(kPicturePoolBytes);
        ASSERT_EQ(g_PackPictureCache.InitPool(pool_.data(), kPicturePoolBytes), 1);
        g_StripPictureCache.Init();
        OpenKeyedArchives();
        g_MessageScript.CloseMessageScript();
        ASSERT_EQ(g_MessageScript.OpenMessageScript(32768), 1);
        SetToday(4, 1);
        SetAutoAdvanceWeeks(0);
    }
    void TearDown() override {
        FreeNameDictionary();
        CloseTalkWindow();
        ResetMessageWindowState();
        g_MessageScript.CloseMessageScript();
        g_PackPictureCache.Term();
        g_StripPictureCache.Term();
        CloseKeyedArchives();
        g_ScratchHeap.Release();
        PlanWorld::TearDown();
    }

    uint64_t Now() const { return platform_->shared.now; }
    // Pumps the screens for ms of the virtual clock.
    void RunFor(uint64_t ms) {
        const uint64_t end = Now() + ms;
        while (Now() < end) {
            const bool pumped = g_App.PumpMessages();
            if (g_App.PollScreens() && !pumped) platform_->clock.Idle();
        }
    }
    void Click(int x, int y, uint64_t at, bool right = false) {
        plat::Event move{plat::EventKind::MouseMove};
        move.x = x;
        move.y = y;
        plat::Event down = move, up = move;
        down.kind = right ? plat::EventKind::RightDown : plat::EventKind::LeftDown;
        up.kind = right ? plat::EventKind::RightUp : plat::EventKind::LeftUp;
        platform_->input.Push(move, Now() + at);
        platform_->input.Push(down, Now() + at + 1);
        platform_->input.Push(up, Now() + at + 61);
    }
    // One wheel notch toward the player with the pointer at (x, y), and the screens pumped.
    void WheelDown(int x, int y) {
        plat::Event move{plat::EventKind::MouseMove};
        move.x = x;
        move.y = y;
        platform_->input.Push(move, Now() + 5);
        plat::Event wheel{plat::EventKind::Wheel};
        wheel.delta = -120;
        platform_->input.Push(wheel, Now() + 10);
        RunFor(100);
    }
    // A click every second for n seconds at a place where talks take it; what is left is dropped
    // by DropInput.
    void KeepClicking(int n) {
        platform_->input.SetCursor(400, 300);
        for (int i = 1; i <= n; ++i) Click(400, 300, 1000 * static_cast<uint64_t>(i));
    }
    void DropInput() { platform_->input.Clear(); }
    // Gives the horses names from the project's dictionary, a different pair of words each.
    void NameHorses(const std::vector<uint32_t>& horses) {
        LoadNameDictionary();
        uint32_t word = 11;
        for (uint32_t h : horses) {
            SetHorseNameWord(h, 0, word);
            SetHorseNameWord(h, 1, word + 40);
            word += 3;
        }
    }

    plat::null::NullPlatform* platform_ = nullptr;
    std::vector<uint8_t> pool_;
};

}  // namespace plan_test
