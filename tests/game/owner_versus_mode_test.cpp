// The owner-versus mode played headless over the sample data set: from the title's choice through
// the kind menu, a local registration and the options to the main screen's weeks and the end; a
// cancelled options dialog and a work heap without room for the roster go back to the kind menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/entities/owner.h"
#include "database/entities/racehorse.h"
#include "database/storage/static_objects.h"
#include "database/storage/versus_state.h"
#include "game/start_up.h"
#include "game/title_menu.h"
#include "gamekit/program_entry.h"
#include "tests/game/linked_install.h"
#include "tests/game/program_reset.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/scripted_player.h"
#include "tests/game/versus_script.h"
#include "versus/owner_versus_mode.h"
#include "versus/versus_roster.h"

namespace {

using test_support::PickAnswer;
using test_support::ScriptedDialogue;
using test_support::ScriptedPlayer;
using namespace versus_script;

// The registration window at (124, 116).
constexpr Point kFromGameOwners{124 + 308 + 48, 116 + 292 + 12};
constexpr Point kRegistrationOk{124 + 416 + 28, 116 + 292 + 12};

class OwnerVersusMode : public testing::Test {
protected:
    void SetUp() override {
        if (!linked_install::IsBuilt()) GTEST_SKIP() << "the sample data set is not built";
        ForgetEarlierRun();
        platform_ = &test_support::FreshPlatform(linked_install::LinkedInstall());
        ASSERT_TRUE(InitApplication());
        StartUp();
    }
    void TearDown() override {
        g_OwnerVersusMode = 0;
        ForgetEarlierRun();
    }
    // Two owners of the game are registered and confirmed; the explanations are declined.
    void RegisterTwoOwners(ScriptedPlayer& player) {
        dialogue_.choices.push_back(0);
        dialogue_.picks.push_back(PickAnswer{{0, 1}});
        dialogue_.answers.push_back(true);    // start with these two
        dialogue_.answers.push_back(false);   // no explanation of the options
        player.Click(kFromGameOwners).Click(kRegistrationOk);
    }

    plat::null::NullPlatform* platform_ = nullptr;
    ScriptedDialogue dialogue_;
    ScopedDialogue useScript_{dialogue_};
};

TEST_F(OwnerVersusMode, ALocalGameOfOneYearRunsFiftyTwoWeeksFromTheTitle) {
    // Horses of a participant below 2900 and above it, and another owner's, met in the first week.
    constexpr uint32_t kOurs = 10, kOursLight = 2950, kTheirs = 11;
    std::vector<uint32_t> weeks;
    std::vector<int> modes;
    dialogue_.onLine = [&](const std::string& line) {
        const std::string prefix = "trace versus-week ";
        if (line.compare(0, prefix.size(), prefix) != 0) return;
        if (weeks.empty()) {
            for (uint32_t h : {kOurs, kOursLight, kTheirs}) SetHorseAgeCode(h, 1);
            SetHorseOwner(kOurs, 40);
            SetHorseOwner(kOursLight, 41);
            SetHorseOwner(kTheirs, 3);
        }
        weeks.push_back(static_cast<uint32_t>(std::stoul(line.substr(prefix.size()))));
        modes.push_back(g_OwnerVersusMode);
    };
    // The final standings show their rows half a second apart before OK can be pressed; then the
    // year's best horses.
    dialogue_.onTalk = [&](const test_support::TalkRecord& t) {
        if (t.message == 60120) test_support::PushClick(*platform_, kFinalOk, platform_->clock.NowMs() + 5000);
        if (t.message == 60136) {
            // Then back at the title, which the player leaves.
            const uint64_t now = platform_->clock.NowMs();
            test_support::PushClick(*platform_, kTopHorsesOk, now + 1000);
            test_support::PushClick(*platform_, TitleButtonCentre(kTitleExit), now + 6000);
            test_support::PushClick(*platform_, Point{400, 300}, now + 9000);
        }
    };
    ScriptedPlayer player(*platform_);
    player.Next();   // away with the opening movie
    player.Click(TitleButtonCentre(kTitleOwnerVersus));
    RegisterTwoOwners(player);
    dialogue_.answers.push_back(true);   // start with these settings
    player.Click(kLengthOneYear).Click(kNoWaitForClick).Click(kOptionsOk);
    WatchSelectionsSkipping(player);

    RunTitleLoop();

    EXPECT_EQ(player.Remaining(), 0u);
    ASSERT_EQ(weeks.size(), 52u);
    EXPECT_EQ(weeks.front(), 0u * 52 + 5 * 4 + 2);   // period 5 week 2 of year 0
    EXPECT_EQ(weeks.back(), 1u * 52 + 5 * 4 + 1);    // period 5 week 1 of year 1
    for (int m : modes) EXPECT_EQ(m, 1);
    EXPECT_EQ(g_OwnerVersusMode, 0);
    EXPECT_EQ(g_VersusRanking.count, 2);
    EXPECT_EQ(g_VersusRanking.length, 0);
    EXPECT_EQ(GetHorseAgeCode(kOurs), 2u);
    EXPECT_EQ(GetHorseAgeCode(kOursLight), 1u);
    EXPECT_EQ(GetHorseAgeCode(kTheirs), 1u);
    const std::string scene = dialogue_.Scene();
    EXPECT_NE(scene.find("60035? → yes"), std::string::npos) << scene;
    EXPECT_NE(scene.find("60066? → yes"), std::string::npos) << scene;
    for (const char* said : {"60069", "60073", "60076", "60080", "60089"}) EXPECT_NE(scene.find(said), std::string::npos) << said;
    bool ended = false;
    for (const std::string& l : dialogue_.lines) ended |= l.rfind("trace versus-final", 0) == 0;
    EXPECT_TRUE(ended);
}

TEST_F(OwnerVersusMode, CancelledOptionsGoBackToTheKindMenuWithTheParticipantsCleared) {
    int kindMenus = 0;
    bool installed = false, clearedAgain = false;
    dialogue_.onTalk = [&](const test_support::TalkRecord& t) {
        if (t.message == 60060) installed = !IsOwnerSlotEmpty(40) && !IsOwnerSlotEmpty(41);
        if (t.message == 60014 && ++kindMenus == 2) clearedAgain = IsOwnerSlotEmpty(40) && IsOwnerSlotEmpty(41);
    };
    ScriptedPlayer player(*platform_);
    RegisterTwoOwners(player);
    dialogue_.answers.push_back(true);   // yes, leave the options
    player.Click(kOptionsCancel);
    g_OwnerVersusMode = 1;
    RunOwnerVersusMode();
    EXPECT_EQ(player.Remaining(), 0u);
    EXPECT_TRUE(installed);
    EXPECT_EQ(kindMenus, 2);
    EXPECT_TRUE(clearedAgain);
}

TEST_F(OwnerVersusMode, WithoutRoomForTheRosterTheSetupSaysSoAndAsksAgain) {
    // Take the work heap's room in large blocks until the roster cannot have it.
    std::vector<void*> taken;
    for (void* p; (p = g_WorkHeap.Alloc(kOwnerVersusStateBytes / 2)) != nullptr;) taken.push_back(p);
    dialogue_.choices.push_back(0);   // local play; the next menu is cancelled
    g_OwnerVersusMode = 1;
    RunOwnerVersusMode();
    for (void* p : taken) g_WorkHeap.Free(p);
    const std::string scene = dialogue_.Scene();
    EXPECT_NE(scene.find("60032"), std::string::npos) << scene;
    int menus = 0;
    for (const std::string& l : dialogue_.scene) menus += l.rfind("menu", 0) == 0 ? 1 : 0;
    EXPECT_EQ(menus, 2) << scene;
}

}  // namespace
