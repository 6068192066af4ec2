// The widget tree: ids and child order, showing and hiding, redraws and holds, dispatch of scripted
// clicks and keys, notifications bubbling outwards, press tracking and dragging.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/app.h"
#include "framework/display.h"
#include "framework/modal_flags.h"
#include "framework/raster.h"
#include "framework/screen.h"
#include "framework/widget.h"
#include "tests/support/test_support.h"

namespace {

using plat::Event;
using plat::EventKind;

std::string Hex(uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "%X", v);
    return b;
}

// A window that fills itself with one colour and writes down what happens to it.
class Pane : public Widget {
public:
    Pane(std::vector<std::string>& log, const char* name, uint16_t number, uint16_t flags, int x, int y, int w, int h,
         uint16_t colour = 0x4210)
        : Widget(kMainWindowId, number, flags, x, y, w, h, 0), log_(log), name_(name), colour_(colour) {}
    void Paint() override {
        log_.push_back(name_ + ":paint");
        DrawBox(0, 0, sharedGeom.w, sharedGeom.h, 0, kRasterCopy, colour_);
    }
    void OnNotify(InputEvent& e) override {
        if (e.type == kEventRedrawn)
            log_.push_back(name_ + ":redrawn");
        else if (e.type == kEventLeftButton || e.type == kEventRightButton || e.type == kEventKey)
            log_.push_back(name_ + ":" + Hex(e.code) + "@" + std::to_string(e.pos.x) + "," + std::to_string(e.pos.y));
    }

private:
    std::vector<std::string>& log_;
    std::string name_;
    uint16_t colour_;
};

// A button-like region that tracks a press and records its face changes.
class PressRegion : public HitRegion {
public:
    PressRegion(uint16_t id, int x, int y, int w, int h) : HitRegion(id, x, y, w, h, 0xFFFF) {}
    int OnLeftButton(InputEvent& e) override { return TrackButton(e); }
    void ShowPressed(int pressed) override {
        HitRegion::ShowPressed(pressed);
        faces.push_back(pressed);
    }
    void Redraw() override { ++redraws; }
    std::vector<int> faces;
    int redraws = 0;
};

class WidgetTreeTest : public testing::Test {
protected:
    void SetUp() override {
        p = &test_support::StartMainWindow();
        s = g_App.FindScreen(kMainWindowId);
        g_ModalEndFlag = 0;
    }
    void Drain() {
        while (p->input.Pending()) g_App.PumpMessages();
    }
    // A held left button at (x, y), offered to the screen by one poll, then released.
    int ClickAt(int x, int y, EventKind down = EventKind::LeftDown) {
        Event move{EventKind::MouseMove};
        move.x = x;
        move.y = y;
        Event press = move;
        press.kind = down;
        p->input.Push(move);
        p->input.Push(press);
        Drain();
        InputEvent e;
        int taken = s->PollMouse(e);
        Event release = move;
        release.kind = down == EventKind::LeftDown ? EventKind::LeftUp : EventKind::RightUp;
        p->input.Push(release);
        Drain();
        return taken;
    }
    void PushAt(EventKind kind, int x, int y, uint64_t at) {
        Event e{kind};
        e.x = x;
        e.y = y;
        p->input.Push(e, at);
    }
    plat::null::NullPlatform* p = nullptr;
    Screen* s = nullptr;
    std::vector<std::string> log;
};

TEST_F(WidgetTreeTest, IdsAndChildOrder) {
    Widget parent(kMainWindowId, 0x123, 0, 0, 0, 100, 100, 7);
    EXPECT_EQ(parent.id, 0xF123);
    EXPECT_EQ(parent.order, 0);
    EXPECT_TRUE(IsWidgetId(parent.id));
    HitRegion a(1, 0, 0, 5, 5, 3), b(2, 0, 0, 5, 5, 3), late(3, 0, 0, 5, 5, 0xFFFF), first(4, 0, 0, 5, 5, 1);
    Widget child(kMainWindowId, 5, kWidgetNoRaise, 0, 0, 10, 10, 0);
    parent.AddChild(&a);
    parent.AddChild(&late);    // 0xFFFF before the widget child...
    parent.AddChild(&child);   // ...stays after it: the widget's order value is 0
    parent.AddChild(&b);       // same order as a: after it
    parent.AddChild(&first);
    std::vector<uint16_t> ids;
    for (HitRegion* c = parent.firstChild; c; c = c->next) ids.push_back(c->id);
    EXPECT_EQ(ids, (std::vector<uint16_t>{0xF005, 4, 1, 2, 3}));
    EXPECT_EQ(parent.lastChild, &late);
    EXPECT_EQ(late.GetRootWidget(), &parent);
    parent.RemoveChild(&b);
    EXPECT_EQ(b.owner, nullptr);
    EXPECT_EQ(a.next, &late);
    // A region deleted while still in the list leaves it.
    {
        HitRegion brief(9, 0, 0, 1, 1, 0xFFFF);
        parent.AddChild(&brief);
    }
    EXPECT_EQ(parent.lastChild, &late);
}

TEST_F(WidgetTreeTest, ReorderedChildWidgetIsComposedOnTop) {
    Widget parent(kMainWindowId, 1, 0, 0, 0, 100, 100, 0);
    Widget x(kMainWindowId, 2, 0, 0, 0, 10, 10, 0), y(kMainWindowId, 3, 0, 0, 0, 10, 10, 0);
    parent.AddChild(&x);
    parent.AddChild(&y);
    EXPECT_EQ(y.region.prev, &x.region);
    parent.ReorderChild(&x, 0);
    EXPECT_EQ(x.region.prev, &y.region);
    EXPECT_EQ(parent.lastChild, &x);
}

TEST_F(WidgetTreeTest, ShowAndHideLifecycle) {
    Pane a(log, "a", 1, 0, 10, 10, 40, 40, 0x7C00);
    a.Show();
    EXPECT_TRUE(a.flags & kWidgetShown);
    EXPECT_TRUE(a.flags & kWidgetActive);
    EXPECT_EQ(s->top, &a);
    EXPECT_EQ(p->window.presented[20 * 800 + 20], 0x7C00);
    a.Hide();
    EXPECT_FALSE(a.flags & kWidgetShown);
    EXPECT_EQ(a.region.pixels, nullptr);
    EXPECT_EQ(s->top, nullptr);
    a.Show();   // lost its pixels: stays hidden until created again
    EXPECT_FALSE(a.flags & kWidgetShown);
    a.Create(kMainWindowId, 1, 0, 10, 10, 40, 40, 0);
    a.Show();
    EXPECT_TRUE(a.flags & kWidgetShown);
    a.Hide();

    Widget never;
    never.Show();
    EXPECT_FALSE(never.flags & kWidgetShown);
    Widget noImage(kMainWindowId, 2, 0, 0, 0, 0, 10, 0);
    noImage.Show();
    EXPECT_FALSE(noImage.flags & kWidgetShown);
    Widget frameOnly(kMainWindowId, 3, kWidgetNoPixels, 0, 0, 0, 10, 0);
    frameOnly.Show();
    EXPECT_TRUE(frameOnly.flags & kWidgetShown);
    frameOnly.Hide();
}

TEST_F(WidgetTreeTest, DeletingAShownWindowTakesItOffTheStack) {
    Pane below(log, "below", 1, 0, 0, 0, 800, 600);
    below.Show();
    Widget* top = new Widget(kMainWindowId, 2, 0, 100, 100, 50, 50, 0);
    top->Show();
    EXPECT_EQ(s->top, top);
    top->Delete(1);
    EXPECT_EQ(s->top, &below);
    EXPECT_EQ(below.Above(), nullptr);
    EXPECT_TRUE(below.flags & kWidgetActive);
}

TEST_F(WidgetTreeTest, RedrawPaintsThenChildrenThenNotifies) {
    Pane outer(log, "outer", 1, 0, 0, 0, 200, 200);
    Pane inner(log, "inner", 2, kWidgetNoRaise, 10, 10, 50, 50);
    Pane hollow(log, "hollow", 3, kWidgetNoPixels | kWidgetNoRaise, 100, 100, 50, 50);
    PressRegion button(0x42, 0, 0, 5, 5);
    outer.AddChild(&inner);
    outer.AddChild(&hollow);
    outer.AddChild(&button);
    log.clear();
    outer.Redraw();
    EXPECT_EQ(log, (std::vector<std::string>{"outer:paint", "inner:paint", "inner:redrawn", "hollow:redrawn",
                                              "outer:redrawn"}));
    EXPECT_EQ(button.redraws, 1);
    outer.SetClipRect(Rect{0, 0, 10, 10});
    outer.Redraw();
    EXPECT_EQ(outer.clipRect, nullptr);   // used once, then freed
}

TEST_F(WidgetTreeTest, NestedRedrawHoldsRepaintTheUnionOnce) {
    Widget a(kMainWindowId, 1, 0, 0, 0, 100, 100, 0);
    a.Show();
    int presents = p->window.presentCount;
    EXPECT_EQ(a.HoldRedraw(1), 1u);
    EXPECT_EQ(a.HoldRedraw(1), 2u);
    a.DrawBox(5, 5, 2, 2, 0, kRasterCopy, 0x001F);
    a.DrawBox(50, 60, 2, 2, 0, kRasterCopy, 0x001F);
    EXPECT_EQ(a.HoldRedraw(0), 1u);
    EXPECT_EQ(p->window.presentCount, presents);
    EXPECT_EQ(a.HoldRedraw(0), 0u);
    EXPECT_EQ(p->window.presentCount, presents + 1);
    EXPECT_EQ(p->window.presented[5 * 800 + 5], 0x001F);
    EXPECT_EQ(p->window.presented[61 * 800 + 51], 0x001F);
    EXPECT_EQ(a.HoldRedraw(0), 0u);   // no open hold: nothing
    EXPECT_EQ(p->window.presentCount, presents + 1);
    a.Hide();
}

TEST_F(WidgetTreeTest, ResizeKeepsTheImageOnlyAtTheSameSize) {
    Widget a(kMainWindowId, 1, 0, 0, 0, 10, 10, 0);
    a.DrawBox(0, 0, 10, 10, 0, kRasterCopy, 5);
    a.Resize(10, 10);
    EXPECT_EQ(a.region.pixels[0], 5);
    a.Resize(12, 8);
    EXPECT_EQ(a.region.imageW, 12);
    EXPECT_EQ(a.region.pixels[0], 0);
    EXPECT_TRUE(RectsEqual(a.view, Rect{0, 0, 12, 8}));
    a.Resize(0, 8);
    EXPECT_EQ(a.region.pixels, nullptr);
}

TEST_F(WidgetTreeTest, ClickOnAButtonInAPanelNotifiesInnermostOutwards) {
    Pane dialog(log, "dialog", 0x10, kWidgetNoRaise, 100, 100, 300, 200);
    Pane panel(log, "panel", 0x11, kWidgetNoRaise, 20, 30, 150, 100);
    HitRegion button(0x042, 10, 10, 40, 20, 0xFFFF);
    panel.AddChild(&button);
    dialog.AddChild(&panel);
    dialog.Show();
    log.clear();
    EXPECT_EQ(ClickAt(100 + 20 + 15, 100 + 30 + 12), 1);
    // Both with the button's id; the position stays in the panel's coordinates.
    EXPECT_EQ(log, (std::vector<std::string>{"panel:42@15,12", "dialog:42@15,12"}));
    log.clear();
    EXPECT_EQ(ClickAt(105, 105), 1);   // outside every child: the dialog's own id
    EXPECT_EQ(log, (std::vector<std::string>{"dialog:F010@5,5"}));
    log.clear();
    EXPECT_EQ(ClickAt(100 + 20 + 100, 100 + 30 + 50, EventKind::RightDown), 1);   // in the panel, off the button
    EXPECT_EQ(log, (std::vector<std::string>{"panel:F011@100,50", "dialog:F011@100,50"}));
    dialog.Hide();
}

TEST_F(WidgetTreeTest, ModalWindowShieldsTheWindowsBelow) {
    Pane back(log, "back", 1, kWidgetNoRaise, 0, 0, 800, 600);
    Pane modal(log, "modal", 2, kWidgetNoRaise | kWidgetModal, 300, 200, 100, 100);
    back.Show();
    modal.Show();
    log.clear();
    EXPECT_EQ(ClickAt(10, 10), 0);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(ClickAt(310, 210), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"modal:F002@10,10"}));
    modal.Hide();
    back.Hide();
}

// A press belongs to the window that took it: when that window closes while the press is still
// held, the window below never gets it; the next press does. A press that no window took yet goes
// to the window under it when it is read.
TEST_F(WidgetTreeTest, APressTakenByAClosingWindowNeverReachesTheWindowBelow) {
    Pane back(log, "back", 1, kWidgetNoRaise, 0, 0, 800, 600);
    Pane top(log, "top", 2, kWidgetNoRaise, 300, 200, 100, 100);
    Pane again(log, "again", 3, kWidgetNoRaise, 300, 200, 100, 100);
    back.Show();
    auto press = [&](int x, int y) {
        PushAt(EventKind::MouseMove, x, y, 0);
        PushAt(EventKind::LeftDown, x, y, 0);
        Drain();
    };
    auto poll = [&] {
        InputEvent e;
        return s->PollMouse(e);
    };
    // Gone before the poll: the press went down while it closed and reaches the window below.
    top.Show();
    log.clear();
    press(310, 210);
    top.Hide();
    EXPECT_EQ(poll(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"back:F001@310,210"}));
    // Taken by a window, which then closes while the button is held.
    again.Show();
    PushAt(EventKind::LeftUp, 310, 210, 0);
    Drain();
    log.clear();
    press(310, 210);
    EXPECT_EQ(poll(), 1);
    again.Hide();
    EXPECT_EQ(poll(), 0);
    EXPECT_EQ(poll(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"again:F003@10,10"}));
    PushAt(EventKind::LeftUp, 310, 210, 0);
    Drain();
    log.clear();
    EXPECT_EQ(ClickAt(310, 210), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"back:F001@310,210"}));
    back.Hide();
}

TEST_F(WidgetTreeTest, KeysGoToTheTopWindowAndItsLastChildWidget) {
    Pane top(log, "top", 1, kWidgetNoRaise, 0, 0, 200, 200);
    Pane a(log, "a", 2, kWidgetNoRaise, 0, 0, 10, 10);
    Pane b(log, "b", 3, kWidgetNoRaise, 20, 0, 10, 10);
    Pane bb(log, "bb", 4, kWidgetNoRaise, 0, 0, 5, 5);
    b.AddChild(&bb);
    top.AddChild(&a);
    top.AddChild(&b);
    InputEvent e;
    e.type = kEventKey;
    e.code = 'Q';
    EXPECT_EQ(bb.OnKey(e), 1);   // without children a widget still takes the key
    top.Show();
    log.clear();
    s->QueueKey('Q');
    InputEvent polled;
    EXPECT_EQ(s->PollKey(polled), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"bb:51@-1,-1", "b:51@-1,-1", "top:51@-1,-1"}));
    top.Hide();
}

TEST_F(WidgetTreeTest, ClickOnAChildNeverRaisesTheChildOnTheStack) {
    // Neither the child nor its window carry 0x8000: the click may raise the window, never the
    // child, whose links belong to the window's child list.
    Pane low(log, "low", 1, 0, 0, 0, 800, 600);
    Pane window(log, "window", 2, 0, 100, 100, 200, 200);
    Pane child(log, "child", 3, 0, 10, 10, 50, 50);
    Pane sibling(log, "sibling", 4, 0, 100, 100, 50, 50);
    window.AddChild(&sibling);
    window.AddChild(&child);
    low.Show();
    window.Show();
    log.clear();
    EXPECT_EQ(ClickAt(115, 115), 1);
    EXPECT_EQ(s->top, &window);
    EXPECT_EQ(window.Below(), &low);
    EXPECT_EQ(low.Above(), &window);
    EXPECT_EQ(low.Below(), nullptr);
    EXPECT_EQ(child.owner, &window);
    EXPECT_EQ(child.prev, &sibling);
    EXPECT_EQ(window.lastChild, &child);
    EXPECT_EQ(log, (std::vector<std::string>{"child:F003@5,5", "window:F003@5,5"}));
    // The window below, clicked where it shows, comes to the front; with 0x8000 it would not.
    EXPECT_EQ(ClickAt(500, 500), 1);
    EXPECT_EQ(s->top, &low);
    EXPECT_EQ(low.Below(), &window);
    window.flags |= kWidgetNoRaise;
    EXPECT_EQ(ClickAt(150, 150), 1);   // uncovered part of the window... but low is on top now
    EXPECT_EQ(s->top, &low);
    window.Hide();
    low.Hide();
}

TEST_F(WidgetTreeTest, PressTrackingFollowsThePointer) {
    Pane dialog(log, "dialog", 1, kWidgetNoRaise, 0, 0, 400, 300);
    PressRegion button(0x77, 50, 50, 40, 20);
    dialog.AddChild(&button);
    dialog.Show();
    auto press = [&](bool releaseInside) {
        button.faces.clear();
        Event move{EventKind::MouseMove};
        move.x = 60;
        move.y = 60;
        p->input.Push(move);
        Event down = move;
        down.kind = EventKind::LeftDown;
        p->input.Push(down);
        Drain();
        uint64_t t = p->shared.now;
        PushAt(EventKind::MouseMove, 200, 200, t + 5);   // off: shown released
        PushAt(EventKind::MouseMove, 65, 55, t + 10);    // back on: pressed
        if (!releaseInside) PushAt(EventKind::MouseMove, 10, 10, t + 15);
        PushAt(EventKind::LeftUp, 0, 0, t + 20);
        InputEvent e;
        e.pos = Point{60, 60};
        e.code = 0xFFFF;
        dialog.UpdateOrigin();
        int taken = button.OnLeftButton(e);
        return std::make_pair(taken, e.code);
    };
    auto off = press(false);
    EXPECT_EQ(off.first, 0);
    EXPECT_EQ(button.faces, (std::vector<int>{1, 0, 1, 0}));
    auto on = press(true);
    EXPECT_EQ(on.first, 1);
    EXPECT_EQ(on.second, 0x77u);
    EXPECT_EQ(button.faces, (std::vector<int>{1, 0, 1, 0}));   // released face drawn after the release
    // A press whose button is already up when it is handled is not taken.
    button.faces.clear();
    InputEvent late;
    late.pos = Point{60, 60};
    EXPECT_EQ(button.OnLeftButton(late), 0);
    EXPECT_TRUE(button.faces.empty());
    dialog.Hide();
}

// A tap (a touch pad, xdotool's click): the press and its release arrive in the same instant, after
// any number of other messages, so that the polls' one message a query splits them anywhere: before
// the poll reads the press, between the poll and the button's first look, or while a tick looks at
// the button. Every tap is one click on the button.
TEST_F(WidgetTreeTest, ATapIsAClickWhereverItsPressAndReleaseFallAmongThePolls) {
    // The window below looks at the button at every tick, as a hover help does.
    struct Watcher : Pane {
        using Pane::Pane;
        void OnTick(InputEvent&) override { GetScreen()->IsLeftPressHeld(); }
    } below(log, "below", 2, kWidgetNoRaise, 0, 0, 800, 600);
    Pane dialog(log, "dialog", 1, kWidgetNoRaise, 0, 0, 400, 300);
    PressRegion button(0x77, 50, 50, 40, 20);
    dialog.AddChild(&button);
    below.Show();
    dialog.Show();
    for (int moves = 0; moves < 4; ++moves) {
        for (int beforeTick = 0; beforeTick < 2; ++beforeTick) {
            SCOPED_TRACE(testing::Message() << moves << " moves before the tap, tick due " << beforeTick);
            log.clear();
            button.faces.clear();
            p->input.SetCursor(60, 55);
            if (beforeTick) p->shared.now += 50;   // the next poll that finds no input ticks
            for (int i = 0; i < moves; ++i) PushAt(EventKind::MouseMove, 60 + i, 55, p->shared.now);
            PushAt(EventKind::LeftDown, 0, 0, p->shared.now);
            PushAt(EventKind::LeftUp, 0, 0, p->shared.now);
            for (int i = 0; i < 12; ++i) g_App.PollScreens();
            EXPECT_EQ(p->input.Pending(), 0u);
            std::vector<std::string> clicks;
            for (const std::string& line : log)
                if (line.rfind("dialog:77", 0) == 0) clicks.push_back(line);
            EXPECT_EQ(clicks.size(), 1u);
            EXPECT_EQ(button.faces, (std::vector<int>{1, 0}));
        }
    }
    dialog.Hide();
    below.Hide();
}

TEST_F(WidgetTreeTest, DraggingMovesTheWindowInsideTheScreen) {
    Pane back(log, "back", 1, kWidgetNoRaise, 0, 0, 800, 600, 0x0010);
    Pane box(log, "box", 2, kWidgetNoRaise, 100, 100, 200, 100, 0x7C00);
    back.Show();
    box.Show();
    Event move{EventKind::MouseMove};
    move.x = 150;
    move.y = 120;
    p->input.Push(move);
    Event down = move;
    down.kind = EventKind::LeftDown;
    p->input.Push(down);
    Drain();
    uint64_t t = p->shared.now;
    PushAt(EventKind::MouseMove, 170, 130, t + 5);
    PushAt(EventKind::MouseMove, 790, 590, t + 10);   // would pass the corner: clamped
    PushAt(EventKind::LeftUp, 0, 0, t + 15);
    box.TrackMouse();
    EXPECT_EQ(box.place.x, 600);
    EXPECT_EQ(box.place.y, 500);
    EXPECT_EQ(p->window.presented[550 * 800 + 700], 0x7C00);
    EXPECT_EQ(p->window.presented[150 * 800 + 150], 0x0010);   // the old place shows the back again
    box.Hide();
    back.Hide();
}

TEST_F(WidgetTreeTest, MoveByRepaintsOldAndNewPlaces) {
    Pane back(log, "back", 1, kWidgetNoRaise, 0, 0, 800, 600, 0x0010);
    Pane box(log, "box", 2, kWidgetNoRaise, 10, 10, 20, 20, 0x7C00);
    back.Show();
    box.Show();
    int presents = p->window.presentCount;
    box.MoveBy(Point{100, 0});
    EXPECT_EQ(p->window.presentCount, presents + 1);
    EXPECT_EQ(p->window.presented[15 * 800 + 15], 0x0010);
    EXPECT_EQ(p->window.presented[15 * 800 + 115], 0x7C00);
    box.DarkenTree(3);
    EXPECT_EQ(p->window.presented[15 * 800 + 115], DarkenPixel(0x7C00, 3));
    box.Hide();
    back.Hide();
}

TEST_F(WidgetTreeTest, StandardSlotBodies) {
    InputEvent e;
    EXPECT_EQ(SwallowEvent(e), 1);
    EXPECT_EQ(RefuseEvent(e), 0);
    EXPECT_EQ(ReturnZeroBody(), 0);
    EXPECT_EQ(CloseOnRightButton(e), 1);
    EXPECT_EQ(g_ModalEndFlag, 1);
    g_ModalEndFlag = 0;
    Widget w(kMainWindowId, 1, 0, 0, 0, 10, 10, 0);
    EXPECT_EQ(CloseOnRightButtonIfAllowed(&w, e), 1);
    EXPECT_EQ(g_ModalEndFlag, 0);
    w.flags |= kWidgetActive;
    CloseOnRightButtonIfAllowed(&w, e);
    EXPECT_EQ(g_ModalEndFlag, 1);

    Widget holder(kMainWindowId, 2, 0, 0, 0, 100, 100, 0);
    Widget* content = new Widget(kMainWindowId, 3, 0, 10, 10, 20, 20, 0);
    holder.Show();
    content->Show();
    int presents = p->window.presentCount;
    HideAndDeleteContent(&holder, content);
    EXPECT_EQ(content, nullptr);
    EXPECT_FALSE(holder.flags & kWidgetShown);
    EXPECT_EQ(s->top, nullptr);
    EXPECT_EQ(p->window.presentCount, presents + 1);   // one hold: one copy to the window
}

}  // namespace
