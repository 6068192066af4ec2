// Polling the main window's screen: event order, rings, mouse state, the window stack, waits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/app.h"
#include "framework/screen.h"
#include "framework/wait.h"
#include "framework/widget.h"
#include "tests/support/test_support.h"

namespace {

using plat::Event;
using plat::EventKind;

// A window that takes every event it is offered and writes down what it saw.
class Probe : public Widget {
public:
    Probe(std::vector<std::string>& log, const char* name, uint16_t flags, int x, int y, int w, int h)
        : Widget(kMainWindowId, nextId++, flags, x, y, w, h, 0), log_(log), name_(name) {}
    int OnLeftButton(InputEvent& e) override { return Take("L", e); }
    int OnRightButton(InputEvent& e) override { return Take("R", e); }
    int OnWheel(InputEvent& e) override { return Take("W" + std::to_string(e.wheel), e); }
    int OnKey(InputEvent& e) override { return Take("K" + std::to_string(e.code), e); }
    void OnTick(InputEvent&) override { log_.push_back(name_ + ":T"); }
    void OnNotify(InputEvent& e) override {
        if (e.type == kEventActivated) log_.push_back(name_ + ":on");
        if (e.type == kEventDeactivated) log_.push_back(name_ + ":off");
    }
    bool takes = true;

private:
    int Take(const std::string& what, InputEvent& e) {
        log_.push_back(name_ + ":" + what);
        return takes ? 1 : 0;
    }
    std::vector<std::string>& log_;
    std::string name_;
    static inline uint16_t nextId = 1;
};

class ScreenTest : public testing::Test {
protected:
    void SetUp() override {
        p = &test_support::StartMainWindow();
        s = g_App.FindScreen(kMainWindowId);
        p->input.SetCursor(100, 100);
    }
    int Poll() {
        InputEvent e;
        g_App.PumpMessages();
        return s->Poll(e) ? e.type : 0;
    }
    void Press(EventKind kind) {
        Event e{kind};
        e.x = 100;
        e.y = 100;
        p->input.Push(e);
        g_App.PumpMessages();
    }
    plat::null::NullPlatform* p = nullptr;
    Screen* s = nullptr;
    std::vector<std::string> log;
};

TEST_F(ScreenTest, MouseBeforeKeyBeforeTickOneEventPerPoll) {
    Probe w(log, "a", 0, 0, 0, 800, 600);
    w.Show();
    log.clear();
    EXPECT_EQ(Poll(), kEventTick);          // the first poll ticks at once
    s->QueueKey('Q');
    Press(EventKind::LeftDown);
    EXPECT_EQ(Poll(), kEventLeftButton);    // a held button wins every poll...
    EXPECT_EQ(Poll(), kEventLeftButton);
    Press(EventKind::LeftUp);
    EXPECT_EQ(Poll(), kEventKey);           // ...then the key...
    EXPECT_EQ(Poll(), 0);                   // ...then nothing until the next tick is due
    p->clock.Idle();
    p->shared.now += 48;
    EXPECT_EQ(Poll(), 0);
    p->shared.now += 1;
    EXPECT_EQ(Poll(), kEventTick);
    EXPECT_EQ(log, (std::vector<std::string>{"a:T", "a:L", "a:L", "a:K81", "a:T"}));
}

TEST_F(ScreenTest, AClickQuickerThanThePollsIsSeenOnce) {
    Probe w(log, "a", 0, 0, 0, 800, 600);
    w.Show();
    EXPECT_EQ(Poll(), kEventTick);
    // Press and release arrive between two polls: the next poll sees the press, the one after
    // sees the release.
    Press(EventKind::LeftDown);
    Press(EventKind::LeftUp);
    EXPECT_EQ(Poll(), kEventLeftButton);
    EXPECT_EQ(Poll(), 0);
    Press(EventKind::RightDown);
    Press(EventKind::RightUp);
    EXPECT_EQ(s->IsRightButtonDown(), 1);
    EXPECT_EQ(s->IsRightButtonDown(), 0);
    // A press a poll has seen is released at once.
    Press(EventKind::LeftDown);
    EXPECT_EQ(s->IsLeftButtonDown(), 1);
    Press(EventKind::LeftUp);
    EXPECT_EQ(s->IsLeftButtonDown(), 0);
}

TEST_F(ScreenTest, KeyRingKeepsSixteenAndDropsTheRest) {
    for (int i = 0; i < 17; ++i) s->QueueKey(static_cast<uint16_t>('A' + i));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(s->GetKey(), 'A' + i);
    EXPECT_EQ(s->GetKey(), 0);
}

TEST_F(ScreenTest, CursorOutsideTheWindowOrInactiveReadsMinusOne) {
    p->input.SetCursor(799, 599);
    EXPECT_EQ(s->GetClientCursorPos().x, 799);
    Press(EventKind::LeftDown);
    p->input.SetCursor(800, 10);
    EXPECT_EQ(s->GetClientCursorPos().x, -1);
    EXPECT_EQ(s->IsLeftButtonDown(), 0);   // leaving the window forgets the held button
    p->input.SetCursor(10, 10);
    s->OnActivateApp(0);
    EXPECT_EQ(s->GetClientCursorPos().y, -1);
    s->OnActivateApp(1);
    EXPECT_EQ(s->GetClientCursorPos().y, 10);
}

TEST_F(ScreenTest, WheelStepsAndModalWindowsStopMouseAndKeys) {
    Probe below(log, "below", 0, 0, 0, 800, 600);
    Probe modal(log, "modal", kWidgetModal, 0, 0, 400, 300);
    Probe top(log, "top", 0, 500, 400, 100, 100);
    below.Show();
    modal.Show();
    top.Show();
    Poll();   // the first poll's tick
    log.clear();
    top.takes = modal.takes = false;
    Event wheel{EventKind::Wheel};
    wheel.delta = 360;
    p->input.Push(wheel);
    g_App.PumpMessages();
    EXPECT_EQ(Poll(), 0);   // nobody took it, and nothing below the modal window saw it
    EXPECT_EQ(log, (std::vector<std::string>{"top:W3", "modal:W3"}));
    log.clear();
    wheel.delta = -119;
    p->input.Push(wheel);
    g_App.PumpMessages();
    Poll();
    EXPECT_EQ(log, (std::vector<std::string>{"top:W0", "modal:W0"}));
    log.clear();
    // Ticks pass the modal window.
    p->shared.now += 100;
    Poll();
    EXPECT_EQ(log, (std::vector<std::string>{"top:T", "modal:T", "below:T"}));
}

TEST_F(ScreenTest, StaysOnTopWindowsKeepTheirPlace) {
    Probe base(log, "base", 0, 0, 0, 800, 600);
    Probe pinned(log, "pin", kWidgetStaysOnTop, 0, 0, 100, 100);
    Probe later(log, "later", 0, 0, 0, 200, 200);
    base.Show();
    pinned.Show();
    log.clear();
    later.Show();
    EXPECT_EQ(s->top, &pinned);                  // still active
    EXPECT_EQ(pinned.Below(), &later);           // the new window sits right under the run
    EXPECT_EQ(later.Below(), &base);
    EXPECT_TRUE(log.empty());                    // not activated, nothing sent
    later.Hide();
    EXPECT_EQ(pinned.Below(), &base);
    pinned.Hide();
    EXPECT_EQ(s->top, &base);
    EXPECT_NE(base.flags & kWidgetActive, 0);
    base.Hide();
    EXPECT_EQ(s->top, nullptr);
}

TEST_F(ScreenTest, BringToFrontReordersTheStackAndIgnoresChildren) {
    Probe a(log, "a", 0, 0, 0, 300, 300);
    Probe b(log, "b", 0, 100, 100, 300, 300);
    a.Show();
    b.Show();
    log.clear();
    s->BringToFront(&a);
    EXPECT_EQ(s->top, &a);
    EXPECT_EQ(a.Below(), &b);
    EXPECT_EQ(log, (std::vector<std::string>{"b:off", "a:on"}));
    Probe child(log, "child", 0, 0, 0, 10, 10);
    a.AddChild(&child);
    s->BringToFront(&child);   // a child is no window of the stack: nothing changes
    EXPECT_EQ(s->top, &a);
    EXPECT_EQ(a.Below(), &b);
    a.RemoveChild(&child);
    a.Hide();
    b.Hide();
}

TEST_F(ScreenTest, WaitingHelpers) {
    uint64_t start = p->clock.NowMs();
    WaitFrames(60);
    EXPECT_EQ(p->clock.NowMs() - start, 960u);

    start = p->clock.NowMs();
    EXPECT_EQ(WaitFramesOrInput(5, kMainWindowId), 0);
    EXPECT_EQ(p->clock.NowMs() - start, 480u);

    // A click held during the wait ends it on release, and is gone afterwards.
    start = p->clock.NowMs();
    Event down{EventKind::LeftDown};
    down.x = down.y = 100;
    Event up = down;
    up.kind = EventKind::LeftUp;
    p->input.Push(down, start + 100);
    p->input.Push(up, start + 200);
    EXPECT_EQ(WaitFramesOrInput(5, kMainWindowId), 1);
    EXPECT_LT(p->clock.NowMs() - start, 480u);
    EXPECT_EQ(s->leftHeld, 0);
    EXPECT_EQ(s->keyCount, 0);

    // A press that arrives during the key check ends this wait on its release (it is not lost),
    // and is gone afterwards, so it never reaches what follows the wait.
    Event move{EventKind::MouseMove};
    move.x = move.y = 100;
    p->input.Push(move);
    p->input.Push(move);
    p->input.Push(down);
    p->input.Push(up, p->clock.NowMs() + 20);
    EXPECT_EQ(ConsumeClickOrKey(kMainWindowId), 1);
    EXPECT_EQ(s->leftHeld, 0);
    EXPECT_EQ(ConsumeClickOrKey(kMainWindowId), 0);

    s->QueueKey('A');
    s->QueueKey('B');
    EXPECT_EQ(WaitForReleaseAndKeys(kMainWindowId), 0);
    EXPECT_EQ(s->keyCount, 0);
    DrainMessages();   // nothing pending: returns at once
}

}  // namespace
