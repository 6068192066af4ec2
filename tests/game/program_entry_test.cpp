// The program's start-up, the game's share of the window procedure and the close request, on the
// headless backend: the first code that runs is the game's (game/game_flow.h), over the toolkit's
// start of the application (gamekit/program_entry.h).
#include <gtest/gtest.h>

#include "framework/app.h"
#include "framework/entry.h"
#include "framework/screen.h"
#include "game/game_flow.h"
#include "gamekit/edit_field.h"
#include "gamekit/program_entry.h"
#include "tests/support/test_support.h"

namespace {

using plat::Event;
using plat::EventKind;
using test_support::Key;

TEST(StartupChecks, DisplayRequirements) {
    struct Case {
        int bits, w, h;
        const char8_t* box;   // expected warning text, or null when start-up goes on
    } cases[] = {
        {8, 800, 600, u8"High Color以上のディスプレイドライバを使用してください。"},
        {16, 799, 600, u8"Hoskavel 5 QVを起動するには\n800×600以上の表示能力が必要です。"},
        {16, 800, 599, u8"Hoskavel 5 QVを起動するには\n800×600以上の表示能力が必要です。"},
        {16, 800, 600, nullptr},
        {32, 800, 600, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bpp " << c.w << "x" << c.h);
        auto& p = test_support::FreshPlatform();
        p.window.caps.bitsPerPixel = c.bits;
        p.window.caps.screenWidth = c.w;
        p.window.caps.screenHeight = c.h;
        if (c.box) {
            // A display the game cannot use is a failure of the program, not an orderly end.
            EXPECT_EQ(WinMain(), kExitFatal);
            EXPECT_TRUE(p.LogContains(test_support::U8(u8"box|Hoskavel 5 QV 実行エラー|") + test_support::U8(c.box)));
            EXPECT_FALSE(p.window.Exists());
        } else {
            EXPECT_EQ(InitApplication(), 1);
            EXPECT_FALSE(p.LogContains("box|"));
            EXPECT_EQ(p.window.caption, "Hoskavel 5 QV");
            ASSERT_NE(g_App.FindScreen(kMainWindowId), nullptr);
            int w = 0, h = 0;
            p.window.GetClientSize(w, h);
            EXPECT_EQ(w, 800);
            EXPECT_EQ(h, 600);
            EXPECT_FALSE(p.window.IsShown());   // shown only when the game's start-up asks
        }
    }
}

TEST(StartupChecks, SecondInstanceRefusesAndSaysWhetherTheFirstWasRaised) {
    struct Case {
        bool raised;   // whether the first copy could be asked to the front
        const char8_t* box;
        const char* said;
    } cases[] = {
        {true, u8"Hoskavel 5 QVは同じプレイヤーのデータで既に起動しています。\n起動中のウィンドウをお使いください。",
         "its window was brought to the front"},
        {false, u8"同じプレイヤーのデータを別のHoskavel 5 QVが使用中のため、起動できません。",
         "another copy of the game holds this player's files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        auto& p = test_support::FreshPlatform();
        p.instance.otherRuns = true;
        p.instance.otherRaised = c.raised;
        testing::internal::CaptureStderr();
        EXPECT_EQ(WinMain(), kExitFatal);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(p.LogContains("instance|raise-other"));
        // The player is told in the window's words why nothing else opens.
        EXPECT_TRUE(p.LogContains(test_support::U8(u8"box|Hoskavel 5 QV 実行エラー|") + test_support::U8(c.box)));
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_EQ(said.find(c.raised ? "another copy" : "brought to the front"), std::string::npos) << said;
        EXPECT_FALSE(p.window.Exists());
    }
}

// What a copy that ended while writing the settings left is cleared only by a start that holds the
// player's files alone: without a lock a running copy's write may be under way.
TEST(StartupChecks, OnlyAStartHoldingTheLockClearsTheSettingsLeftovers) {
    const struct {
        bool otherRuns, lockHeld;
        int sweeps;
    } cases[] = {{false, true, 1}, {false, false, 0}, {true, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "other runs " << c.otherRuns << ", lock held " << c.lockHeld);
        auto& p = test_support::FreshPlatform();
        p.instance.otherRuns = c.otherRuns;
        p.instance.lockHeld = c.lockHeld;
        EXPECT_EQ(AcquireInstanceMutex(kProgramTitle), c.otherRuns);
        EXPECT_EQ(p.settings.leftoverSweeps, c.sweeps);
    }
}

TEST(MessagePump, CtrlVIsThePasteCommandOnlyForAnActiveEditField) {
    auto& p = test_support::StartMainWindow();
    Screen* s = g_App.FindScreen(kMainWindowId);
    p.input.SetKeyHeld(plat::VK_CONTROL, true);
    g_EditFieldActive = 0;
    p.input.Push(Key(EventKind::KeyDown, 'V'));
    g_App.PumpMessages();
    EXPECT_FALSE(p.LogContains("text|clipboard-read"));
    EXPECT_EQ(s->keyCount, 0);   // the accelerator took the key
    g_EditFieldActive = 1;
    p.input.Push(Key(EventKind::KeyDown, 'V'));
    g_App.PumpMessages();
    EXPECT_TRUE(p.LogContains("text|clipboard-read"));
    g_EditFieldActive = 0;
    p.input.SetKeyHeld(plat::VK_CONTROL, false);
}

TEST(Shutdown, CloseRequestShutsDownOnceWithTheOrderlyCode) {
    auto& p = test_support::StartMainWindow();
    g_ShuttingDown = 0;
    g_App.closeHandler = OnMainWindowClose;
    p.input.Push(Event{EventKind::CloseRequest});
    try {
        g_App.PumpMessages();
        FAIL() << "the close request must end the program";
    } catch (const plat::ExitRequested& e) {
        EXPECT_EQ(e.code, kExitOrderly);
    }
    EXPECT_EQ(g_ShuttingDown, 1);
    EXPECT_FALSE(p.window.Exists());
    EXPECT_EQ(g_App.FindScreen(kMainWindowId), nullptr);

    // Once the shutdown has begun, the close handler does nothing.
    auto& q = test_support::StartMainWindow();
    g_App.closeHandler = OnMainWindowClose;
    q.input.Push(Event{EventKind::CloseRequest});
    EXPECT_NO_THROW(g_App.PumpMessages());
    EXPECT_TRUE(q.window.Exists());
    g_ShuttingDown = 0;
}

}  // namespace
