// What the births tell the player, on a crafted world shown through the project's own pictures and
// messages: the chronicle's notes, the ranch manager's lessons, and the birth scene with the list of
// the foals, answered from a script (and once on the real windows for its picture).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "breeding/birth_reports.h"
#include "database/entities/broodmare.h"
#include "database/rules/chronicle_census.h"
#include "database/storage/chronicle.h"
#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/storage/static_objects.h"
#include "database/entities/young_horse.h"
#include "framework/app.h"
#include "framework/text_format.h"
#include "gamekit/frames.h"
#include "gamekit/talk_speakers.h"
#include "gamekit/talk_window.h"
#include "media/message_context.h"
#include "media/message_text.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "media/sound.h"
#include "tests/database/world11_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/project_data.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/scripted_player.h"
#include "tests/support/scripted_random.h"
#include "tests/support/test_support.h"

namespace {

using test_support::ScriptedDialogue;
using test_support::ScriptedRandom;

// Checks what a birth leaves behind: chronicle entries, experience for the ranch manager, a rise
// in the dams' popularity and the scene shown to the player. SetUp starts the null platform with
// the project's pictures, messages and sound, then makes the player's ranch with its manager and a
// second ranch. Foal adds a foal with its own dam, and a test calls one of the report functions
// under scripted random draws, which must be listed in the order the code asks for them. Results
// are read from the shared database, the list g_YoungHorseIdList and the dialogue script.
constexpr uint32_t kOtherRanch = 3;
constexpr uint32_t kManager = 2;

class BirthReports : public world11::World {
protected:
    void SetUp() override {
        World::SetUp();
        platform_ = &test_support::StartMainWindow(test_support::ProjectDataRoot());
        // A failed ASSERT here leaves SetUp at once; GoogleTest then skips the test body but still
        // runs TearDown, which therefore has to cope with a half-built fixture.
        ASSERT_TRUE(g_ScratchHeap.Init(kScratchHeapBytes));
        pool_.resize(kPicturePoolBytes);
        ASSERT_EQ(g_PackPictureCache.InitPool(pool_.data(), kPicturePoolBytes), 1);
        g_StripPictureCache.Init();
        OpenKeyedArchives();
        g_MessageScript.CloseMessageScript();
        ASSERT_EQ(g_MessageScript.OpenMessageScript(32768), 1);
        ASSERT_EQ(InitSound(), 1);
        ASSERT_EQ(OpenGameDisc(), 1);
        AllocChronicle();
        // A newly allocated chronicle holds whatever the heap held before, so it is emptied before
        // entries are counted.
        ResetChronicle();
        SetAutoAdvanceWeeks(0);
        MakeRanch(kRanchPlayer, 0);
        SetRanchName(kRanchPlayer, "ホープ");
        SetRanchPerson(kRanchPlayer, kManager);
        MakeRanch(kOtherRanch, 1);
    }
    void TearDown() override {
        EndSound();
        CloseTalkWindow();
        ResetMessageWindowState();
        g_MessageScript.CloseMessageScript();
        // The cache works in the memory of pool_, so it is closed here, while that member still
        // exists.
        g_PackPictureCache.Term();
        g_StripPictureCache.Term();
        CloseKeyedArchives();
        g_ScratchHeap.Release();
        World::TearDown();
    }

    // A foal of the year at a ranch, out of its own mare of popularity 90.
    uint32_t Foal(uint32_t id, uint32_t ranch, uint32_t owner, uint32_t speed = 50) {
        MakeYoungHorse(id, ranch, 0, 0, owner);
        SetYoungHorseRanch(id, ranch);
        SetYoungHorseSpeed(id, speed);
        SetYoungHorseStamina(id, 40);
        SetYoungHorsePopularity(id, 45);
        // The dam takes the foal's id, so GetBroodmarePopularity(n) in the tests is the dam of
        // foal n. The popularities 45 and 90 give the draws for the manager a range of 3 and 6
        // after division by 15.
        MakeBroodmare(id, ranch);
        SetBroodmarePopularity(id, 90);
        SetYoungHorseDam(id, id);
        return id;
    }

    static std::string Entry(uint32_t index) { return ChronicleEntry::GetText(GetChronicleEntry(index)); }
    // Builds the text the chronicle should hold from the message and the ranch's name, so the
    // tests depend on message numbers and not on wording.
    static std::string Expected(uint32_t message) {
        char text[256];
        FormatString(text, sizeof text, GetMessageText(message), GetRanchFullNameHalfWidth(kRanchPlayer));
        return text;
    }
    static std::vector<uint32_t> Experience(uint32_t person) {
        return {GetRanchPersonExp1(person), GetRanchPersonExp2(person), GetRanchPersonExp3(person),
                GetRanchPersonExp4(person)};
    }

    plat::null::NullPlatform* platform_ = nullptr;
    std::vector<uint8_t> pool_;
};

TEST_F(BirthReports, TheChronicleNotesTheFirstFoalOnceAndEveryWhiteOne) {
    struct Birth {
        uint32_t ranch, coat;
    };
    // The owner is the player in all five births, so the ranch decides: the white foal elsewhere
    // leaves no note. The bay is the first at the player's ranch and gives 34021, the two whites
    // give 34020 each, and the grey gives nothing: three entries.
    const Birth births[] = {{kOtherRanch, kCoatWhite}, {kRanchPlayer, kCoatBay}, {kRanchPlayer, kCoatWhite},
                            {kRanchPlayer, kCoatWhite}, {kRanchPlayer, kCoatGreyLight}};
    for (uint32_t i = 0; i < 5; ++i) {
        Foal(i, births[i].ranch, kOwnerPlayer);
        FoalSheet sheet;
        sheet.youngHorseId = static_cast<uint16_t>(i);
        sheet.coat = births[i].coat;
        ReportPlayerRanchBirth(sheet);
    }
    ASSERT_EQ(CountChronicleEntries(), 3u);
    EXPECT_EQ(Entry(0), Expected(34021));
    EXPECT_EQ(Entry(1), Expected(34020));
    EXPECT_EQ(Entry(2), Expected(34020));
    EXPECT_TRUE(IsChronicleFlagSet(14));
    // If both messages gave the same text, the three comparisons above could not tell a first foal
    // from a white one.
    EXPECT_NE(Expected(34021), Expected(34020));
}

TEST_F(BirthReports, TheManagerLearnsFromThePlayersFoalsBySpeed) {
    // Flags C 1, B 0, A 0, D 1: the experiences go 3, 2, 1, 4; the result is in the order 1-4.
    SetRanchPersonFlagC(kManager, 1);
    SetRanchPersonFlagD(kManager, 1);
    MakeRanch(45, 9);   // an Irish stud ranch
    struct Case {
        const char* what;
        uint32_t speed;
        std::vector<uint16_t> draws;
        std::vector<uint32_t> gained;   // experience 1, 2, 3, 4
    };
    // Draws are used in the order of flags C, B, A, D. At speed 59 the draw 49 is under 50 and
    // gives experience 3, 20 is not under 20 and gives no experience 2, 19 gives experience 1, and
    // 50 misses for experience 4: {1, 0, 1, 0}. Speed 72 needs no draw; flag C of 1 makes
    // experience 3 rise by 2.
    const Case cases[] = {
        {"speed 72: each its flag + 1", 72, {}, {1, 1, 2, 2}},
        {"speed 65: each a coin", 65, {1, 0, 1, 1}, {1, 0, 1, 1}},
        {"speed 59: 50 or 20 percent by the flag", 59, {49, 20, 19, 50}, {1, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one world and reuse ids 0 to 3, so the foals of the previous row are
        // removed first.
        for (uint32_t id = 0; id < 4; ++id) ClearYoungHorse(id);
        Foal(0, kRanchPlayer, kOwnerPlayer, c.speed);
        // Not taught by: a computer foal, a yearling of the player's, a foal of his abroad.
        Foal(1, kRanchPlayer, 3, 80);
        Foal(2, kRanchPlayer, kOwnerPlayer, 80);
        SetYoungHorseAge(2, 1);
        Foal(3, 45, kOwnerPlayer, 80);
        const std::vector<uint32_t> before = Experience(kManager);
        {
            ScriptedRandom random(c.draws);
            TrainManagerOnPlayerFoals();
        }
        const std::vector<uint32_t> after = Experience(kManager);
        for (uint32_t k = 0; k < 4; ++k) EXPECT_EQ(after[k] - before[k], c.gained[k]) << "experience " << k + 1;
        // The list ends with kYoungHorseNone. Foal 0 alone stands before it, so the other three
        // were left out when the list was made, not merely given no points.
        EXPECT_EQ(g_YoungHorseIdList[0], 0u);
        EXPECT_EQ(g_YoungHorseIdList[1], kYoungHorseNone);
    }
}

TEST_F(BirthReports, ARanchWithoutItsPersonLearnsNothing) {
    // kRanchPersonCount marks a ranch without a person. The foal's speed of 72 would earn points
    // without any draw, so a missing check for the person could not hide behind an unlucky number.
    SetRanchPerson(kRanchPlayer, kRanchPersonCount);
    Foal(0, kRanchPlayer, kOwnerPlayer, 72);
    const std::vector<uint32_t> before = Experience(0);
    {
        ScriptedRandom random{0};   // the dam's popularity: no draw for a person who is not there
        TrainManagerOnPlayerFoals();
        SetAutoAdvanceWeeks(4);
        ReportPlayerFoals();
    }
    EXPECT_EQ(Experience(0), before);
    EXPECT_EQ(GetBroodmarePopularity(0), 90u);
}

TEST_F(BirthReports, TheBirthSceneAnnouncesTheFoalsAndOpensTheirList) {
    // Two foals at the player's ranch (one a computer owner's), one elsewhere.
    Foal(0, kRanchPlayer, kOwnerPlayer);
    Foal(1, kOtherRanch, kOwnerPlayer);
    Foal(2, kRanchPlayer, 3);
    // One below the top, so that her draw of 2 would take her to 101 and shows the cap at 100.
    SetBroodmarePopularity(2, 99);
    const std::vector<uint32_t> before = Experience(kManager);
    ScriptedDialogue script;
    // Picks are rows of the list, not foal ids. Foal 1 was born elsewhere, so row 1 is foal 2 and
    // row 0 is foal 0. The first info answer, 2, leads back to the list; kInfoClosed ends the
    // scene.
    script.picks = {{{1}}, {{0}}};
    script.infos = {{2}, {kInfoClosed}};
    {
        ScopedDialogue talk(script);
        // Per foal: experience 3 by R(45 / 15), experience 2 by R(90 / 15), the dam's popularity R(3).
        ScriptedRandom random{2, 5, 1, 0, 1, 2};
        ReportPlayerFoals();
    }
    EXPECT_EQ(script.Transcript(),
              "say 1014\n"
              "pick young-horse 2 → 1\n"
              "info young-horse 2 → 2\n"
              "pick young-horse 2 again → 1\n"
              "info young-horse 0 → 5\n");
    ASSERT_EQ(script.talks.size(), 1u);
    EXPECT_EQ(script.talks[0].speaker, RanchPersonSpeaker(kManager));
    EXPECT_TRUE(script.AllAnswered());
    EXPECT_EQ(GetPlayingMusic(), 7);
    EXPECT_TRUE(platform_->LogContains("cd|play|9|"));
    EXPECT_EQ(g_YoungHorseIdList[0], 0u);
    EXPECT_EQ(g_YoungHorseIdList[1], 2u);
    EXPECT_EQ(g_YoungHorseIdList[2], kYoungHorseNone);
    const std::vector<uint32_t> after = Experience(kManager);
    // Foal 0 uses the draws 2, 5, 1 and foal 2 the draws 0, 1, 2. Experience 3 gains 2 + 0 and
    // experience 2 gains 5 + 1, so here the computer owner's foal teaches the manager as well,
    // unlike in TrainManagerOnPlayerFoals.
    EXPECT_EQ(after[2] - before[2], 2u);
    EXPECT_EQ(after[1] - before[1], 6u);
    EXPECT_EQ(GetBroodmarePopularity(0), 91u);
    EXPECT_EQ(GetBroodmarePopularity(1), 90u);
    EXPECT_EQ(GetBroodmarePopularity(2), 100u) << "at most 100";
}

TEST_F(BirthReports, UnderAutomaticAdvanceThereIsNoScene) {
    Foal(0, kRanchPlayer, kOwnerPlayer);
    SetAutoAdvanceWeeks(4);
    ScriptedDialogue script;
    {
        ScopedDialogue talk(script);
        // The draws are still used without a scene: 1 and 1 go to the manager's experience, and
        // the last one lifts the dam from 90 to 92.
        ScriptedRandom random{1, 1, 2};
        ReportPlayerFoals();
    }
    EXPECT_EQ(script.Transcript(), "");
    EXPECT_NE(GetPlayingMusic(), 7);
    EXPECT_EQ(GetBroodmarePopularity(0), 92u) << "the dams' popularity rises all the same";
}

TEST_F(BirthReports, TheBirthSceneOnScreen) {
    SetRanchPersonFamilyName(kManager, "牧野");
    SetRanchPersonGivenName(kManager, "健一");
    Foal(0, kRanchPlayer, kOwnerPlayer);
    ScriptedDialogue script;
    // Talks go to the real talk window while the list is still answered by the script. That is why
    // the transcript below holds the pick but no "say" line, and why the list, with no pick
    // queued, is simply closed.
    test_support::TalksOnScreen screen(script);
    ScopedDialogue talk(screen);
    test_support::ScriptedPlayer player(*platform_);
    // The picture is compared while the talk is still on screen, and only then does the player
    // move on; the steps must be queued before ReportPlayerFoals, which returns when the scene is
    // over.
    player.Then([](plat::null::NullPlatform&, uint64_t) { test_support::ExpectPresentedMatchesGolden("birth_scene"); })
        .Next();
    ReportPlayerFoals();
    EXPECT_EQ(player.Remaining(), 0u);
    EXPECT_EQ(script.Transcript(), "pick young-horse 1 → closed\n");
    EXPECT_FALSE(g_TalkWindow.IsOpen());
}

}  // namespace
