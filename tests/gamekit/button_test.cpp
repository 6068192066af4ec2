// Buttons: press tracking in and out, right clicks, disabled buttons, captions, repeat and latching
// presses, and the sprite buttons' hit test, animation, frame lists and saved backgrounds.
#include <vector>

#include "gamekit/buttons.h"
#include "gamekit/dialog_window.h"
#include "gamekit/labels.h"
#include "framework/raster.h"
#include "tests/gamekit/dialog_fixture.h"

namespace {

constexpr uint16_t kHostFill = 0x0C63;

struct Note {
    int32_t type;
    uint32_t code;
    uint64_t at;
};

// A modal window at (100, 100) that records every notification it receives.
class Host : public DialogWindow {
public:
    explicit Host(plat::null::NullPlatform* p) : platform_(p) {
        Create(0x50, 0xA000, 100, 100, 400, 300, FixedPositions(100, 100), 0);
    }
    void Paint() override {
        DrawBox(0, 0, 400, 300, 0, kRasterCopy, kHostFill);
        SaveButtonBackgrounds(*this);
    }
    void OnNotify(InputEvent& e) override {
        if (e.type != kEventTick && e.type != kEventRedrawn && e.type != kEventActivated &&
            e.type != kEventDeactivated)
            notes.push_back({e.type, e.code, platform_->shared.now});
    }
    uint16_t Pixel(int x, int y) const {
        return *ImagePixel(region.pixels, region.imageW, region.imageH, region.rowDirection, x, y);
    }
    int Count(const Rect& r, uint16_t colour) const {
        int n = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) n += Pixel(x, y) == colour;
        return n;
    }
    std::vector<uint32_t> Codes(int32_t type) const {
        std::vector<uint32_t> out;
        for (const Note& n : notes)
            if (n.type == type) out.push_back(n.code);
        return out;
    }
    std::vector<Note> notes;

private:
    plat::null::NullPlatform* platform_;
};

class ButtonTest : public ui_test::UiTest {
public:
    // Button down at (x, y) after `at` ms, then the pointer's later moves, then the release.
    void Press(int x, int y, uint64_t at, std::vector<std::pair<Point, uint64_t>> moves, uint64_t upAt) {
        uint64_t now = Now();
        plat::Event e{plat::EventKind::MouseMove};
        e.x = x;
        e.y = y;
        platform_->input.Push(e, now + at);
        e.kind = plat::EventKind::LeftDown;
        platform_->input.Push(e, now + at);
        Point last{x, y};
        for (auto& [p, t] : moves) {
            plat::Event m{plat::EventKind::MouseMove};
            m.x = p.x;
            m.y = p.y;
            platform_->input.Push(m, now + t);
            last = p;
        }
        plat::Event up{plat::EventKind::LeftUp};
        up.x = last.x;
        up.y = last.y;
        platform_->input.Push(up, now + upAt);
    }
};

TEST_F(ButtonTest, APressCountsOnlyWhenReleasedOverTheButton) {
    Host host(platform_);
    PictureButton button(0x21, Rect{40, 10, 56, 24}, 1068, 1072, 0xFFFF);
    host.AddChild(&button);
    host.Show();
    Press(150, 115, 20, {{Point{450, 350}, 60}}, 100);                        // out, released out
    Press(150, 115, 200, {{Point{450, 350}, 240}, {Point{152, 118}, 280}}, 320);   // out and back in
    RunFor(500);
    std::vector<uint32_t> clicks = host.Codes(kEventLeftButton);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0], host.id);   // the first press ended outside: no command
    EXPECT_EQ(clicks[1], 0x21u);
    // A right click over a plain button is taken with its id.
    ClickAt(150, 115, 20, 40, true);
    RunFor(100);
    std::vector<uint32_t> right = host.Codes(kEventRightButton);   // one event per poll while held
    ASSERT_FALSE(right.empty());
    for (uint32_t code : right) EXPECT_EQ(code, 0x21u);
    // Disabled: the press goes to the window; the face is the normal one when none was given.
    button.SetEnabled(0);
    EXPECT_EQ(button.disabledPicture, 1068);
    ClickAt(150, 115);
    RunFor(150);
    EXPECT_EQ(host.Codes(kEventLeftButton).back(), host.id);
    host.RemoveChild(&button);
    host.Hide();
}

// A tap whose release comes in the same instant as its press (a touch pad, a fast finger), after
// any number of pointer moves: every kind of button takes it as one click, also under a window
// whose hover help looks at the button at every tick.
TEST_F(ButtonTest, AClickReleasedInTheInstantOfItsPressStillCounts) {
    struct HelpedHost : Host {
        using Host::Host;
        void OnTick(InputEvent& e) override {
            Host::OnTick(e);
            help.OnMouseMove(e.pos);
        }
        HoverHelp help;
    } host(platform_);
    host.help.AddHotRect(0, 0, 400, 300, "help", -1, 0);
    ASSERT_EQ(host.help.Attach(&host), 1);
    PictureButton picture(0x21, Rect{40, 10, 56, 24}, 1068, 1072, 0xFFFF);
    LatchingPictureButton latching(0x23, Rect{40, 60, 56, 24}, 1068, 1072, 0xFFFF);
    RepeatButton repeat(0x22, Rect{40, 110, 56, 24}, 1068, 1072, 0xFFFF);
    host.AddChild(&picture);
    host.AddChild(&latching);
    host.AddChild(&repeat);
    host.Show();
    // The taps come between two ticks, or with one (the tick's help looks at the button then).
    for (uint64_t after : {40u, 50u}) {
        for (int moves = 0; moves < 4; ++moves) {
            SCOPED_TRACE(testing::Message() << moves << " moves before each tap, " << after << " ms after the last");
            host.notes.clear();
            latching.ReleaseLatch();
            for (int y : {115, 165, 215}) {
                for (int i = 0; i < moves; ++i) MoveTo(150 + i, y, after);
                plat::Event e{plat::EventKind::MouseMove};
                e.x = 150;
                e.y = y;
                for (plat::EventKind kind : {plat::EventKind::MouseMove, plat::EventKind::LeftDown, plat::EventKind::LeftUp}) {
                    e.kind = kind;
                    platform_->input.Push(e, Now() + after);
                }
                RunFor(200);
            }
            EXPECT_EQ(host.Codes(kEventLeftButton), (std::vector<uint32_t>{0x21u, 0x23u, 0x22u}));
            EXPECT_FALSE(picture.IsPressed());   // and the face is up again
            EXPECT_TRUE(latching.IsPressed());
            EXPECT_FALSE(repeat.IsPressed());
        }
    }
    host.RemoveChild(&repeat);
    host.RemoveChild(&latching);
    host.RemoveChild(&picture);
    host.help.Detach();
    host.Hide();
}

TEST_F(ButtonTest, CaptionsAreCentredDitheredOrDrawnFromTheLeftEdge) {
    Host host(platform_);
    host.Show();
    TextButton enabled(1, Rect{10, 10, 120, 24}, "Retire", 0xFFFF);
    TextButton disabled(2, Rect{10, 50, 120, 24}, "Retire", 0xFFFF);
    TextButton wide(3, Rect{10, 90, 40, 24}, "ABCDEFGHIJ", 0xFFFF);
    disabled.SetEnabled(0);
    for (TextButton* b : {&enabled, &disabled, &wide}) host.AddChild(b);
    host.Redraw();
    int solid = host.Count(Rect{10, 10, 120, 24}, 0x0421);
    int greyed = host.Count(Rect{10, 50, 120, 24}, 0x0421);
    EXPECT_GT(solid, 20);
    EXPECT_GT(greyed, 0);
    EXPECT_LT(greyed, solid * 3 / 4);
    EXPECT_GT(host.Count(Rect{10, 90, 8, 24}, 0x0421), 0);   // from x = 0 of the button
    // The shared caption drawing leaves a caption wider than its box out.
    host.DrawBox(200, 90, 40, 24, 0, kRasterCopy, kHostFill);
    DrawCentredCaption(host, 200, 90, 40, 24, "ABCDEFGHIJ", 0, 0x0421);
    EXPECT_EQ(host.Count(Rect{200, 90, 40, 24}, 0x0421), 0);
    for (TextButton* b : {&enabled, &disabled, &wide}) host.RemoveChild(b);
    host.Hide();
}

TEST_F(ButtonTest, ARepeatButtonFiresWhileHeldEvenOffTheButton) {
    Host host(platform_);
    RepeatButton button(0x22, Rect{40, 60, 56, 24}, 1068, 1072, 0xFFFF);
    host.AddChild(&button);
    host.Show();
    // Off the button (and the window) from 300 ms, back over the button for the last command, so
    // that the release is reported to the window.
    Press(150, 170, 20, {{Point{600, 500}, 300}, {Point{150, 170}, 650}}, 720);
    RunFor(900);
    std::vector<uint64_t> times;
    for (const Note& n : host.notes)
        if (n.type == kEventLeftButton && n.code == 0x22) times.push_back(n.at);
    ASSERT_GE(times.size(), 5u);
    EXPECT_EQ(times[1] - times[0], 500u);
    for (size_t i = 2; i < times.size(); ++i) EXPECT_EQ(times[i] - times[i - 1], 50u) << i;
    EXPECT_LE(times.size(), 6u);
    EXPECT_EQ(host.notes.back().code, kScrollReleaseCode);
    EXPECT_EQ(host.notes.back().type, kEventNone);
    EXPECT_EQ(button.repeatCount, 0);
    host.RemoveChild(&button);
    host.Hide();
}

TEST_F(ButtonTest, ALatchingButtonStaysDownUntilItsRowLetsGo) {
    Host host(platform_);
    LatchingPictureButton button(0x23, Rect{40, 10, 56, 24}, 1068, 1072, 0xFFFF);
    host.AddChild(&button);
    host.Show();
    ClickAt(150, 115);
    RunFor(150);
    EXPECT_EQ(host.Codes(kEventLeftButton).back(), 0x23u);
    EXPECT_TRUE(button.IsPressed());
    ClickAt(150, 115);
    RunFor(150);
    EXPECT_EQ(host.Codes(kEventLeftButton).back(), host.id);   // already down: not taken
    button.ReleaseLatch();
    EXPECT_FALSE(button.IsPressed());
    host.RemoveChild(&button);
    host.Hide();
}

TEST_F(ButtonTest, ASpriteButtonTakesOnlyClicksOnItsOpaqueHitArea) {
    static const int32_t frames[] = {3768, 3696, 3697, 3698, -1};
    Host host(platform_);
    SpriteButton button(256, Rect{200, 100, 64, 28}, Rect{0, 0, 40, 28}, 0xFFFF, 0, frames, 3810,
                        kButtonHoverByImage);
    host.AddChild(&button);
    host.Show();
    ASSERT_NE(host.Pixel(210, 110), kHostFill);   // the resting face is drawn
    host.DrawBox(205, 105, 4, 4, 0, kRasterCopy, 0);   // a see-through spot

    struct Case {
        const char* what;
        Point at;
        bool taken;
    };
    auto click = [&](Point p) {
        size_t before = host.notes.size();
        ClickAt(100 + p.x, 100 + p.y);
        RunFor(450);
        for (size_t i = before; i < host.notes.size(); ++i)
            if (host.notes[i].code == 256) return true;
        return false;
    };
    EXPECT_FALSE(click(Point{206, 106})) << "transparent pixel";
    EXPECT_FALSE(click(Point{250, 110})) << "outside the hit rectangle";
    button.frame = 1;
    EXPECT_FALSE(click(Point{215, 115})) << "while animating";
    button.frame = -1;
    {
        Widget cover(kMainWindowId, 9, 0x8000, 340, 150, 100, 60, 0);   // over the button's corner
        cover.Show();
        EXPECT_FALSE(click(Point{215, 115})) << "covered";
        cover.Hide();
    }
    uint64_t start = Now();
    EXPECT_TRUE(click(Point{215, 115}));
    EXPECT_EQ(button.frame, -1);   // the whole animation ran before the command
    bool late = false;
    for (const Note& n : host.notes)
        if (n.code == 256 && n.at >= start + 20 + 150) late = true;
    EXPECT_TRUE(late);
    host.RemoveChild(&button);
    host.Hide();
}

TEST_F(ButtonTest, FrameListsWithoutRestingFaceShowTheLastFrameWhenPressed) {
    static const int32_t frames[] = {kNoRestingFace, 3696, 3697, -1};
    Host host(platform_);
    SpriteButton button(256, Rect{200, 100, 64, 28}, Rect{0, 0, 64, 28}, 0xFFFF, 0, frames, -1, kButtonHoverByImage);
    host.AddChild(&button);
    host.Show();
    EXPECT_EQ(host.Pixel(230, 110), kHostFill);   // no resting face: the background shows
    button.DrawFace(1);
    uint16_t pressed = host.Pixel(230, 110);
    EXPECT_NE(pressed, kHostFill);
    host.DrawBox(0, 0, 64, 28, 0, kRasterCopy, kHostFill);
    DrawPictureAt(3697, 0, 0, kRasterCopyNonZero, host, 1);
    EXPECT_EQ(host.Pixel(30, 10), pressed);
    // Stepping the animation restores the saved background between frames.
    button.Start();
    button.StepAnimation();
    EXPECT_EQ(button.frame, 1);
    button.StepAnimation();
    button.StepAnimation();
    EXPECT_EQ(button.frame, -1);
    host.RemoveChild(&button);
    host.Hide();
}

}  // namespace
