// Screen buttons on a host window: a click on an opaque pixel reaches the host as the table's
// command after the press animation, a transparent pixel lets it through, an inactive button is
// invisible and deaf, the mode button follows its mode, and the pointer lights a button up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "database/storage/static_objects.h"
#include "gamekit/screen_buttons.h"
#include "framework/wait.h"
#include "tests/gamekit/dialog_fixture.h"

namespace {

// Round badges: opaque in the middle, transparent in the corners.
const char kButtonPictures[] =
    "pack 3392 64x72 icon CMD\n"
    "pack 3393 64x72 icon HOT\n"
    "pack 3394-3395 64x72 icon PRESS\n"
    "pack 3412-3415 64x72 icon MODE0\n"
    "pack 3436 64x72 icon MODE1\n"
    "pack 3437-3439 64x72 icon MODE1\n"
    "pack 1671 440x48 panel BAR\n";

const std::string& ButtonPictureRoot() {
    static const std::string root = [] {
        std::string source = test_support::MakeTempDir("screen-button-source");
        std::filesystem::create_directories(source + "/pictures");
        std::ofstream(source + "/pictures/buttons.txt") << kButtonPictures;
        std::string out = test_support::MakeTempDir("screen-button-pictures");
        std::string error;
        if (!tools::WritePictureFiles(source, out, error)) ADD_FAILURE() << error;
        return out;
    }();
    return root;
}

// The screen the buttons stand on: it gives them their ticks and records the commands it gets.
class ButtonHost : public DialogWindow {
public:
    ButtonHost() { Create(1, 0x2000, 0, 0, 800, 600, FixedPositions(0, 0), 0); }
    void Paint() override { DrawBox(0, 0, 800, 600, 0, 0, 0x0C63); }
    void OnTick(InputEvent& event) override { TickChildren(*this, event); }
    void OnNotify(InputEvent& event) override {
        if (event.type != kEventLeftButton) return;
        codes.push_back(event.code);
        WaitForRelease(screenId);   // as every screen does, so that one press is one command
    }
    std::vector<uint32_t> codes;
};

class ScreenButtonTest : public ui_test::UiTest {
public:
    void SetUp() override {
        platform_ = &test_support::StartMainWindow(ButtonPictureRoot());
        screen_ = g_App.FindScreen(kMainWindowId);
        ASSERT_TRUE(g_ScratchHeap.Init(kScratchHeapBytes));
        pool_.resize(kPicturePoolBytes);
        ASSERT_EQ(g_PackPictureCache.InitPool(pool_.data(), kPicturePoolBytes), 1);
    }
    picture_tool::Picture PictureOf(int32_t id) {
        std::vector<picture_tool::PictureSpec> specs;
        std::string error;
        picture_tool::ParsePictureDescription(kButtonPictures, "buttons.txt", specs, error);
        for (const auto& s : specs)
            if (id >= s.first && id <= s.last) return picture_tool::GeneratePicture(s, id);
        return {};
    }
};

TEST_F(ScreenButtonTest, AClickOnAnOpaquePixelDeliversTheTableCommand) {
    ButtonHost host;
    ScreenButton button(1, 100, 0);
    host.AddChild(&button);
    host.Show();
    RunFor(100);
    ASSERT_EQ(button.place.y, 528);
    ClickAt(100 + 32, 528 + 36);
    RunFor(400);
    ASSERT_EQ(host.codes.size(), 1u);
    EXPECT_EQ(host.codes[0], 161u);
    // A corner of the round picture is transparent: the click goes to the host itself.
    ClickAt(100 + 1, 528 + 1);
    RunFor(200);
    ASSERT_EQ(host.codes.size(), 2u);
    EXPECT_EQ(host.codes[1], static_cast<uint32_t>(host.id));
    host.RemoveChild(&button);
    host.Hide();
}

TEST_F(ScreenButtonTest, AnInactiveButtonIsInvisibleAndTakesNoClick) {
    ButtonHost host;
    ScreenButton button(1, 100, 0);
    host.AddChild(&button);
    host.Show();
    button.SetActive(0);
    RunFor(100);
    EXPECT_EQ(Shown(132, 564), 0x0C63) << "the host shows through";
    ClickAt(132, 564);
    RunFor(300);
    ASSERT_EQ(host.codes.size(), 1u);
    EXPECT_EQ(host.codes[0], static_cast<uint32_t>(host.id));
    EXPECT_EQ(button.IsSlidable(), 0);
    host.RemoveChild(&button);
    host.Hide();
}

TEST_F(ScreenButtonTest, TheModeButtonFollowsItsModeAndDelivers261) {
    ButtonHost host;
    ScreenModeButton mode(200, 0);
    host.AddChild(&mode);
    host.Show();
    mode.SlideIn(0);
    RunFor(300);
    ASSERT_EQ(mode.place.y, 528);
    mode.SetMode(3);
    EXPECT_EQ(mode.active, 0);
    EXPECT_EQ(Shown(232, 564), 0x0C63);
    mode.SetMode(1);
    EXPECT_EQ(mode.active, 1);
    EXPECT_EQ(Shown(232, 564), PictureOf(3436).At(32, 36));
    ClickAt(232, 564);
    RunFor(400);
    ASSERT_EQ(host.codes.size(), 1u);
    EXPECT_EQ(host.codes[0], 261u);
    host.RemoveChild(&mode);
    host.Hide();
}

TEST_F(ScreenButtonTest, ThePointerOverAnOpaquePixelLightsTheButtonUp) {
    ButtonHost host;
    ScreenButton button(1, 100, 1);
    host.AddChild(&button);
    host.Show();
    button.SlideIn(0);
    RunFor(300);   // four ticks of 18 pixels
    ASSERT_EQ(button.place.y, 528);
    MoveTo(132, 564);
    RunFor(100);
    EXPECT_EQ(button.hoverState, kScreenButtonHovered);
    EXPECT_EQ(Shown(132, 564), PictureOf(3393).At(32, 36));
    MoveTo(400, 300);
    RunFor(100);
    EXPECT_EQ(button.hoverState, kScreenButtonNormal);
    EXPECT_EQ(Shown(132, 564), PictureOf(3392).At(32, 36));
    host.RemoveChild(&button);
    host.Hide();
}

}  // namespace
