// Start-up checks, the application object and its message pump, on the headless backend.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "framework/app.h"
#include "framework/entry.h"
#include "framework/file.h"
#include "framework/screen.h"
#include "tests/support/test_support.h"

namespace {

using plat::Event;
using plat::EventKind;
using test_support::Key;

// Start-up checks run against a fresh headless platform, and the pump tests against a newly
// started main window. A pump test pushes events into the platform's input queue, calls
// g_App.PumpMessages about once per event, and reads the result from the Screen or the platform
// window. Held keys are platform state apart from the events, so a test sets them before it pumps.
// The application object and the event hook are global and outlive a test, which is why statics
// are reset at the start and the hook is removed at the end.
TEST(StartupChecks, ColourDepthGrades) {
    auto& p = test_support::FreshPlatform();
    p.window.caps.bitsPerPixel = 16;
    EXPECT_EQ(CheckColourDepth(16), 1);
    p.window.caps.bitsPerPixel = 24;
    EXPECT_EQ(CheckColourDepth(16), 2);
    p.window.caps.bitsPerPixel = 15;
    EXPECT_EQ(CheckColourDepth(16), 0);
}

TEST(StartupChecks, ReportErrorCutsOnACharacterBoundary) {
    auto& p = test_support::FreshPlatform();
    // The kana takes more than one byte, so the text passes 127 bytes in the middle of it. The
    // expected message keeps the 126 letters and drops the kana whole instead of leaving half a
    // character.
    std::string longText(126, 'a');
    longText += "あ";   // would straddle the 127-byte limit
    ReportError("%s", longText.c_str());
    ASSERT_FALSE(p.shared.log.empty());
    EXPECT_EQ(p.shared.log.back(), test_support::U8(u8"box|Hoskavel 5 QV 実行エラー|") + std::string(126, 'a'));
}

// Both keys are queued before the first call, so a pump that drained the queue would show a count
// of 2 at once.
TEST(MessagePump, HandlesAtMostOneEventPerCall) {
    auto& p = test_support::StartMainWindow();
    Screen* s = g_App.FindScreen(kMainWindowId);
    p.input.Push(Key(EventKind::KeyDown, 'A'));
    p.input.Push(Key(EventKind::KeyDown, 'B'));
    EXPECT_TRUE(g_App.PumpMessages());
    EXPECT_EQ(s->keyCount, 1);
    EXPECT_TRUE(g_App.PumpMessages());
    EXPECT_EQ(s->keyCount, 2);
    EXPECT_FALSE(g_App.PumpMessages());   // nothing pending: returns at once
}

// Neither the direct pump nor the file open and read may take the queued key when they run off the
// main thread.
TEST(MessagePump, AReadOnAnotherThreadHandlesNoMessage) {
    auto& p = test_support::StartMainWindow();
    Screen* s = g_App.FindScreen(kMainWindowId);
    test_support::WriteFileBytes(p.files.Root() + "/READ.BIN", std::vector<uint8_t>(16, 7));
    p.input.Push(Key(EventKind::KeyDown, 'A'));
    // Starts as true so that the false expected below can only come from the call on the other
    // thread.
    bool pumped = true;
    uint32_t got = 0;
    std::thread other([&] {
        pumped = g_App.PumpMessages();
        File file;
        uint8_t bytes[16];
        if (file.Open("READ.BIN", File::kReadOnly)) got = file.Read(bytes, sizeof bytes);
    });
    // The thread writes pumped and got by reference; joining first makes them safe to read here.
    other.join();
    EXPECT_FALSE(pumped);
    EXPECT_EQ(got, 16u);
    EXPECT_EQ(s->keyCount, 0) << "the key waits for the main thread";
    // The same key is now handled, which shows that the other thread left it in the queue and did
    // not drop it.
    EXPECT_TRUE(g_App.PumpMessages());
    EXPECT_EQ(s->keyCount, 1);
}

TEST(MessagePump, WaitFramesOnTheVirtualClock) {
    auto& p = test_support::StartMainWindow();
    // The times match frames * 1000 / 60 in whole milliseconds: one frame is 16.67, cut to 16, and
    // three are exactly 50.
    for (auto [frames, ms] : {std::pair{0, 0}, {1, 16}, {3, 50}, {60, 1000}}) {
        uint64_t start = p.clock.NowMs();
        uint64_t end = g_App.WaitFrames(frames);
        EXPECT_EQ(end - start, static_cast<uint64_t>(ms)) << frames << " frames";
    }
}

TEST(MessagePump, ModifiersAndTheKeyRing) {
    auto& p = test_support::StartMainWindow();
    Screen* s = g_App.FindScreen(kMainWindowId);
    struct Case {
        std::vector<int> held;
        int key;
        // The queued code is the key plus modifier bits: 0x100 for Shift, and 0x600 for Control
        // and Alt together. A modifier pressed alone queues nothing.
        int queued;   // 0: nothing queued
    } cases[] = {
        {{}, plat::VK_SHIFT, 0},
        {{}, plat::VK_CONTROL, 0},
        {{}, plat::VK_MENU, 0},
        {{plat::VK_SHIFT}, 'A', 'A' + 0x100},
        {{plat::VK_CONTROL, plat::VK_MENU}, 'X', 'X' + 0x600},
        {{}, plat::VK_RETURN, plat::VK_RETURN},
    };
    for (const Case& c : cases) {
        // Emptying the ring and releasing all three modifiers keeps one case from leaking into the
        // next.
        s->FlushInput();
        for (int vk : {plat::VK_SHIFT, plat::VK_CONTROL, plat::VK_MENU}) p.input.SetKeyHeld(vk, false);
        for (int vk : c.held) p.input.SetKeyHeld(vk, true);
        p.input.Push(Key(EventKind::KeyDown, c.key));
        g_App.PumpMessages();
        // Zero doubles as the expected value when nothing is queued, so a failed dequeue must
        // leave the variable untouched.
        uint16_t code = 0;
        EXPECT_EQ(s->DequeueKey(code), c.queued != 0) << c.key;
        EXPECT_EQ(code, c.queued);
        for (int vk : c.held) p.input.SetKeyHeld(vk, false);
    }
}

TEST(MessagePump, AltEnterSwitchesFullScreenWhenTheKeyComesUp) {
    auto& p = test_support::StartMainWindow();
    Screen* s = g_App.FindScreen(kMainWindowId);
    p.input.SetKeyHeld(plat::VK_MENU, true);
    // Key down only queues Return with the Alt bit, 0x400; the mode must not change until the key
    // comes up.
    p.input.Push(Key(EventKind::KeyDown, plat::VK_RETURN, true));
    g_App.PumpMessages();
    uint16_t code = 0;
    ASSERT_TRUE(s->DequeueKey(code));
    EXPECT_EQ(code, plat::VK_RETURN + 0x400);
    EXPECT_EQ(s->fullScreen, 0);
    p.input.Push(Key(EventKind::KeyUp, plat::VK_RETURN, true));
    g_App.PumpMessages();
    EXPECT_EQ(s->fullScreen, 1);
    EXPECT_TRUE(p.window.fullScreen);
    // A second key-up with no key-down between switches back, so the release alone drives the
    // toggle.
    p.input.Push(Key(EventKind::KeyUp, plat::VK_RETURN, true));
    g_App.PumpMessages();
    EXPECT_EQ(s->fullScreen, 0);
    EXPECT_FALSE(p.window.fullScreen);
    // Enter alone toggles nothing.
    p.input.SetKeyHeld(plat::VK_MENU, false);
    p.input.Push(Key(EventKind::KeyUp, plat::VK_RETURN, false));
    g_App.PumpMessages();
    EXPECT_EQ(s->fullScreen, 0);
    // A mode switch that fails leaves the window as it was.
    p.window.fullScreenWorks = false;
    p.input.Push(Key(EventKind::KeyUp, plat::VK_RETURN, true));
    g_App.PumpMessages();
    EXPECT_EQ(s->fullScreen, 0);
}

TEST(MessagePump, WheelSetup) {
    auto& p = test_support::StartMainWindow();
    EXPECT_EQ(g_App.WheelScrollLines, 3);   // the desktop tells nothing: 3 lines a notch
    p.input.systemWheelLines = 5;
    // The new system value is not seen until this event is pumped; further down SetupWheel reads
    // it directly.
    p.input.Push(Event{EventKind::WheelSettingChanged});
    g_App.PumpMessages();
    EXPECT_EQ(g_App.WheelScrollLines, 5);
    p.input.systemWheelLines = 0;
    g_App.SetupWheel();
    // Zero from the system is kept as a real setting and not replaced by the default of 3.
    EXPECT_EQ(g_App.WheelScrollLines, 0);
    // A wheel message stores its signed delta in the screen.
    Event wheel{EventKind::Wheel};
    // Two notches of 120 towards the user; the screen keeps the raw signed value, not a number of
    // lines.
    wheel.delta = -240;
    p.input.Push(wheel);
    g_App.PumpMessages();
    Screen* s = g_App.FindScreen(kMainWindowId);
    EXPECT_EQ(s->wheelDelta, -240);
    EXPECT_EQ(s->wheelPending, 1);
}

TEST(MessagePump, TheInstalledHookSeesEveryEventBeforeTheScreen) {
    auto& p = test_support::StartMainWindow();
    static std::vector<int> seen;
    // The hook lambda captures nothing, so its results go into statics, which keep their values if
    // the test is repeated and are therefore reset first.
    static int keysBefore;
    seen.clear();
    keysBefore = -1;
    SetWindowEventHook([](WindowId, const Event& ev) {
        seen.push_back(static_cast<int>(ev.kind));
        // Reading the count inside the hook gives the order: 0 means the screen has not yet
        // counted this key.
        if (ev.kind == EventKind::KeyDown) keysBefore = g_App.FindScreen(kMainWindowId)->keyCount;
    });
    p.input.Push(Key(EventKind::KeyDown, 'A'));
    // Control is down while both events are pumped, yet only V turns into a command; A still
    // arrives as a key.
    p.input.SetKeyHeld(plat::VK_CONTROL, true);
    p.input.Push(Key(EventKind::KeyDown, 'V'));
    g_App.PumpMessages();
    g_App.PumpMessages();
    p.input.SetKeyHeld(plat::VK_CONTROL, false);
    SetWindowEventHook(nullptr);
    // The paste accelerator reaches the hook as a command; the key before it as itself, first.
    EXPECT_EQ(seen, (std::vector<int>{static_cast<int>(EventKind::KeyDown), static_cast<int>(EventKind::Command)}));
    EXPECT_EQ(keysBefore, 0);
    // Only A was counted, so the paste command did not also reach the screen as a key.
    EXPECT_EQ(g_App.FindScreen(kMainWindowId)->keyCount, 1);
}

TEST(Shutdown, CloseRequestWhileTheHandlerRunsIsIgnored) {
    auto& p = test_support::StartMainWindow();
    static int calls;
    calls = 0;
    g_App.closeHandler = [] {
        ++calls;
        // A second request arriving inside the handler finds no handler.
        plat::null::Current()->input.Push(Event{EventKind::CloseRequest});
        // The nested pump handles the second request while the first handler is still running; if
        // the handler were still installed, it would call itself again and calls would pass 1.
        g_App.PumpMessages();
    };
    p.input.Push(Event{EventKind::CloseRequest});
    g_App.PumpMessages();
    EXPECT_EQ(calls, 1);
    EXPECT_NE(g_App.closeHandler, nullptr);   // restored afterwards
}

}  // namespace
