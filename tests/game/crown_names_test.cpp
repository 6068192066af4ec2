// The crown-name step, played headless through the real talk window, menus, name entry and
// questions: what it stores for owner 56 and what it leaves in the setup's two buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "database/entities/owner.h"
#include "database/entities/racehorse.h"
#include "game/crown_names.h"
#include "gamekit/talk_speakers.h"
#include "gamekit/talk_window.h"
#include "gamekit/text_input_dialog.h"
#include "media/message_context.h"
#include "media/message_script.h"
#include "tests/game/crown_names_script.h"
#include "tests/game/new_game_choice_screen.h"
#include "tests/support/golden.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/scripted_player.h"

namespace {

using setup_script::CrownNameMenuRow;
using test_support::ScriptedPlayer;

class CrownNames : public setup_test::NewGameChoiceScreen {
protected:
    // Runs the step in the guide's talk window with the player's script, as the profile pages do;
    // the buffers start with leftovers of an earlier pass.
    void Run(const std::function<void(ScriptedPlayer&)>& script) {
        std::strcpy(first, "ゴミ");
        std::strcpy(second, "ノコリ");
        SetCrownNameBuffers(first, second);
        ScriptedPlayer player(*platform_);
        script(player);
        OpenTalkWindow(SpecialSpeaker(0), nullptr, g_MainWindowId);
        Play(player, ChooseCrownNames);
        CloseTalkWindow();
        SetCrownNameBuffers(nullptr, nullptr);
    }
    // An entry: the text, then Return.
    static void Enter(ScriptedPlayer& player, const char* name) { player.Type(name).Yes(); }

    char first[kCrownNameBufferBytes] = {};
    char second[kCrownNameBufferBytes] = {};
};

struct Stored {
    uint32_t use0, use1, mode, count;
    std::string first, second;
};

Stored ReadBack(const char* first, const char* second) {
    return Stored{GetOwnerCrownNameUse(kPlayerOwner, 0), GetOwnerCrownNameUse(kPlayerOwner, 1),
                  GetOwnerCrownNameMode(kPlayerOwner), GetOwnerCrownNameCount(kPlayerOwner), first, second};
}

TEST_F(CrownNames, NoneOrOneNameLeavesTheSecondUnused) {
    struct Case {
        const char* what;
        std::function<void(ScriptedPlayer&)> script;
        Stored want;
    };
    const Case cases[] = {
        {"none, after a no to the question",
         [](ScriptedPlayer& p) {
             p.Click(CrownNameMenuRow(0)).No();
             setup_script::AnswerNoCrownNames(p);
         },
         {0, 0, 0, 0, "", ""}},
        {"one before the name",
         [](ScriptedPlayer& p) {
             p.Click(CrownNameMenuRow(1));
             Enter(p, "アオバ");
             p.Click(CrownNameMenuRow(0)).Yes();
         },
         {1, 0, 0, 1, "アオバ", ""}},
        // The preview of "特に指定しない" reads "両方" (the golden picture); a no asks the whole
        // entry again.
        {"one in either place, the first preview refused",
         [](ScriptedPlayer& p) {
             p.Click(CrownNameMenuRow(1));
             Enter(p, "アイ");
             p.Click(CrownNameMenuRow(1)).No();
             Enter(p, "カキクケコ");
             p.Click(CrownNameMenuRow(2));
             p.Then([](plat::null::NullPlatform&, uint64_t) {
                 test_support::ExpectPresentedMatchesGolden("game_crown_name_preview");
             });
             p.Yes();
         },
         {3, 0, 0, 1, "カキクケコ", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A way of dividing two names left from an earlier pass does not survive one name or none.
        SetOwnerCrownNameMode(kPlayerOwner, 2);
        SetOwnerCrownNameUse(kPlayerOwner, 1, 2);
        Run(c.script);
        const Stored got = ReadBack(first, second);
        EXPECT_EQ(got.use0, c.want.use0);
        EXPECT_EQ(got.use1, c.want.use1);
        EXPECT_EQ(got.mode, c.want.mode);
        EXPECT_EQ(got.count, c.want.count);
        EXPECT_EQ(got.first, c.want.first);
        EXPECT_EQ(got.second, c.want.second);
        EXPECT_EQ(GetOwnerCrownNameWord(kPlayerOwner, 1), 0xFFFFu);
        EXPECT_EQ(GetOwnerCrownNameWord(kPlayerOwner, 0), c.want.count == 1 ? 15000u : 0xFFFFu);
    }
}

TEST_F(CrownNames, TheSameNameInTheSamePlaceIsRefusedAndOnlyTheSecondAskedAgain) {
    bool refusalWaited = false, secondAskedAgain = false;
    Run([&](ScriptedPlayer& p) {
        p.Click(CrownNameMenuRow(2));
        // "牡牝", no, then "牡牝" again and yes.
        p.Click(CrownNameMenuRow(1)).No();
        p.Click(CrownNameMenuRow(1)).Yes();
        // The first name, refused at its preview, then entered again.
        Enter(p, "アイ");
        p.Click(CrownNameMenuRow(0)).No();
        Enter(p, "アオバ");
        p.Click(CrownNameMenuRow(0)).Yes();
        // The second: the same name before the horse name as well.
        Enter(p, "アオバ");
        p.Click(CrownNameMenuRow(0)).Yes();
        p.Then([&](plat::null::NullPlatform&, uint64_t) { refusalWaited = GetActiveInputDialog() == nullptr; });
        p.Next();
        p.Then([&](plat::null::NullPlatform&, uint64_t) {
            secondAskedAgain = GetActiveInputDialog() != nullptr && g_MessageScript.GetRegister(0) == 1 &&
                               g_MessageScript.GetRegister(1) == 1;
        });
        // The same name after the horse name is accepted.
        Enter(p, "アオバ");
        p.Click(CrownNameMenuRow(1)).Yes();
    });
    EXPECT_TRUE(refusalWaited);
    EXPECT_TRUE(secondAskedAgain);
    const Stored got = ReadBack(first, second);
    EXPECT_EQ(got.use0, 1u);
    EXPECT_EQ(got.use1, 2u);
    EXPECT_EQ(got.mode, 1u);
    EXPECT_EQ(got.count, 2u);
    EXPECT_EQ(got.first, "アオバ");
    EXPECT_EQ(got.second, "アオバ");
    EXPECT_EQ(GetOwnerCrownNameWord(kPlayerOwner, 0), 15000u);
    EXPECT_EQ(GetOwnerCrownNameWord(kPlayerOwner, 1), 15001u);
}

// The partner club's names through the same step, answered by a script: they are stored for owner
// 57, whose two names are divided in two ways only.
TEST_F(CrownNames, TheClubsNamesAreStoredForThePartnerClub) {
    struct Stored57 {
        uint32_t use0, use1, count;
    };
    auto readBack = [] {
        return Stored57{GetOwnerCrownNameUse(kOwnerPartner, 0), GetOwnerCrownNameUse(kOwnerPartner, 1),
                        GetOwnerCrownNameCount(kOwnerPartner)};
    };
    char clubFirst[kCrownNameBufferBytes] = {};
    char clubSecond[kCrownNameBufferBytes] = {};
    {
        // One name, after the horse's name.
        test_support::ScriptedDialogue script;
        ScopedDialogue use(script);
        script.choices = {1, 1};
        script.entries = {std::string("ホシ")};
        script.answers = {true};
        script.Open(SpecialSpeaker(0), kNoWindow);
        ChooseClubCrownNames("クラブの馬に冠名を使用しますか？", clubFirst, clubSecond);
        EXPECT_TRUE(script.AllAnswered()) << script.Scene();
        const Stored57 got = readBack();
        EXPECT_EQ(got.use0, 2u);
        EXPECT_EQ(got.use1, 0u);
        EXPECT_EQ(got.count, 1u);
        EXPECT_STREQ(clubFirst, "ホシ");
        EXPECT_STREQ(clubSecond, "");
        EXPECT_EQ(script.scene.front(), "special 0: 「クラブの馬に冠名を使用しますか？」") << script.Scene();
    }
    {
        // Two names: the same name in the same place is refused, in another place kept.
        test_support::ScriptedDialogue script;
        ScopedDialogue use(script);
        script.choices = {2, 1, 0, 0, 1};
        script.entries = {std::string("アオバ"), std::string("アオバ"), std::string("アオバ")};
        script.answers = {true, true, true, true};
        script.Open(SpecialSpeaker(0), kNoWindow);
        ChooseClubCrownNames("クラブの馬に冠名を使用しますか？", clubFirst, clubSecond);
        EXPECT_TRUE(script.AllAnswered()) << script.Scene();
        EXPECT_EQ(script.Count("say 7049"), 1u) << script.Transcript();
        EXPECT_EQ(script.Count("menu -1,120 なし 牡牝 →"), 1u) << script.Transcript();
        const Stored57 got = readBack();
        EXPECT_EQ(got.use0, 1u);
        EXPECT_EQ(got.use1, 2u);
        EXPECT_EQ(got.count, 2u);
        EXPECT_EQ(GetOwnerCrownNameMode(kOwnerPartner), 1u);
        EXPECT_STREQ(clubFirst, "アオバ");
        EXPECT_STREQ(clubSecond, "アオバ");
    }
    // The player's own settings are untouched.
    EXPECT_EQ(GetOwnerCrownNameCount(kPlayerOwner), 0u);
}

}  // namespace
