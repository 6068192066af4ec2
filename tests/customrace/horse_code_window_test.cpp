// The horse-code window on the screen: the horse's line and its code in eight groups, and the copy
// that fills the clipboard and closes it.
#include <gtest/gtest.h>

#include <string>

#include "customrace/horse_code.h"
#include "customrace/versus_file.h"
#include "framework/numbers.h"
#include "info/name_entry.h"
#include "tests/customrace/code_tables.h"
#include "tests/season/talk_screen.h"
#include "tests/support/golden.h"
#include "tests/support/project_data.h"
#include "tests/support/scripted_player.h"

namespace {

class HorseCodeWindowPicture : public testing::Test, protected talk_test::TalkScreen {
protected:
    void SetUp() override {
        StartGameScreen(test_support::ProjectDataRoot("horse-code-window-data"));
        InstallBuiltTables();
    }
    void TearDown() override { StopScreen(); }
};

TEST_F(HorseCodeWindowPicture, TheCodeIsShownAndCopied) {
    CustomHorse horse{};
    horse.runner.SetName("サンプルホース");
    horse.runner.SetAge(4);
    horse.runner.SetSpeed(80);
    horse.runner.SetStamina(50);
    char code[kHorseCodeTextBytes + 1] = {};
    SetRandomSeed(12);   // the code's permutation is drawn
    EncodeHorsePassword(horse, code);
    const std::string line = "サンプルホース ４牡";

    test_support::ScriptedPlayer player(*platform_);
    player.Then([](plat::null::NullPlatform&, uint64_t) { test_support::ExpectPresentedMatchesGolden("horse_code_window"); })
        .Click(Point{208 + 280, 236 + 106})   // copy
        .Key(plat::VK_RETURN);                // the message box
    EXPECT_EQ(RunHorseCodeWindow(line, code), 1);
    EXPECT_EQ(platform_->text.clipboard, BuildClipboardText(line.c_str(), code));
    EXPECT_EQ(player.Remaining(), 0u);

    // A right click closes without copying.
    platform_->text.clipboard.clear();
    test_support::ScriptedPlayer closer(*platform_);
    closer.RightClick(Point{400, 300});
    EXPECT_EQ(RunHorseCodeWindow(line, code), 0);
    EXPECT_TRUE(platform_->text.clipboard.empty());
}

// The entry boxes of a horse code and of a race name show their OK and cancel buttons, and the
// cancel button takes the player out, the typed text given up.
TEST_F(HorseCodeWindowPicture, TheHorseCodeBoxShowsItsButtonsAndCancelsByThem) {
    char code[81] = {};
    test_support::ScriptedPlayer player(*platform_);
    player.Type("アイウ")
        .Then([](plat::null::NullPlatform&, uint64_t) { test_support::ExpectPresentedMatchesGolden("horse_code_entry"); })
        .Click(Point{224 + 266 + 39, 248 + 72 + 12});
    EXPECT_EQ(InputHorseCode(code, 0), 0);
    EXPECT_EQ(code[0], '\0');
    EXPECT_EQ(player.Remaining(), 0u);
}

TEST_F(HorseCodeWindowPicture, TheRaceNameBoxShowsItsButtonsAndCancelsByThem) {
    char name[13] = {};
    test_support::ScriptedPlayer namer(*platform_);
    namer.Type("ハヤテ")
        .Then([](plat::null::NullPlatform&, uint64_t) { test_support::ExpectPresentedMatchesGolden("race_name_entry"); })
        .Click(Point{328 + 72 + 32, 262 + 48 + 9});
    EXPECT_EQ(InputCustomRaceName(name, sizeof name), 0);
    EXPECT_EQ(name[0], '\0');
    EXPECT_EQ(namer.Remaining(), 0u);
}

}  // namespace
