// The talks of the racehorses' weekly step over the sample world, with the messages and pictures
// of the data set: the ranch manager greets a player's horse back from pasture (as it looks), the
// trainer explains a rest and asks about a planned one (as a script answers).
#include <gtest/gtest.h>

#include <string>

#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/race_master.h"
#include "database/rules/race_plan.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "framework/screen.h"
#include "gamekit/dialog_window.h"
#include "gamekit/talk_speakers.h"
#include "gamekit/talk_window.h"
#include "media/message_context.h"
#include "media/picture_cache.h"
#include "platform/null/null_platform.h"
#include "season/racehorse_weekly.h"
#include "season/turn_date.h"
#include "tests/support/golden.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/tools/world_loader.h"

namespace {

// Each test gets a newly loaded sample world and a simulated platform with its own clock and input
// queue. The talks then run in one of two ways: in the real talk window, fed by queued clicks and
// checked by picture, or through a ScriptedDialogue that supplies the answers and records a
// transcript.
class RacehorseTalk : public testing::Test {
protected:
    void SetUp() override {
        world_loader::LoadWorld(world_loader::WorldFolder());
        // A failed ASSERT inside LoadWorld only leaves LoadWorld itself, so SetUp has to look for
        // the failure and stop here.
        if (HasFatalFailure()) return;
        LoadRaceMaster();
        ASSERT_TRUE(world_loader::OpenWorldMedia());
        ASSERT_TRUE(g_ScratchHeap.Init(kScratchHeapBytes));
        // The picture cache works in this buffer, so it is a member and must not be resized
        // between InitPool and the Term in TearDown.
        pool_.resize(kPicturePoolBytes);
        ASSERT_EQ(g_PackPictureCache.InitPool(pool_.data(), kPicturePoolBytes), 1);
        g_StripPictureCache.Init();
        backdrop_.CreatePanelWindow(0, 0, 800, 600, 1, 2, 1, kMainWindowId);
        SetAutoAdvanceWeeks(0);
        ClearAllHorseExtraSlots();   // the extra slots are not part of the database files
        g_TurnPeriod = 0;
        g_TurnWeek = 0;
        platform_ = plat::null::Current();
    }
    // GoogleTest calls this even when SetUp stopped at a failed ASSERT.
    void TearDown() override {
        CloseTalkWindow();
        backdrop_.Hide();
        g_MessageScript.CloseMessageScript();
        g_PackPictureCache.Term();
        g_StripPictureCache.Term();
        g_ScratchHeap.Release();
        ReleaseTableModules();
    }

    // The first racing horse of the world, made the player's.
    static uint32_t PlayerHorse() {
        uint16_t ids[kRacehorseNone + 1];
        const uint32_t n = FindRacehorses(0x80000000u | 0x20000000u | 0x10000000u, nullptr, ids);
        // This is an EXPECT because the ASSERT macros need a function that returns void.
        EXPECT_GT(n, 0u);
        const uint32_t horse = ids[0];
        SetHorseOwner(horse, kPlayerOwner);
        AllocHorseExtraSlot(horse);
        SetHorseInTraining(horse, 1);
        return horse;
    }

    uint64_t Now() const { return platform_->shared.now; }
    // Scripted input `at` ms from now, at the middle of the screen.
    void PushAt(plat::EventKind kind, uint64_t at, int key = 0) {
        plat::Event e{kind};
        e.x = 400;
        e.y = 300;
        e.key = key;
        platform_->input.Push(e, Now() + at);
    }
    // Move, press and release follow in time order: ClickAt(5000) queues them 5000, 5001 and 5060
    // ms from now, so the button is held for 59 ms.
    void ClickAt(uint64_t at) {
        PushAt(plat::EventKind::MouseMove, at);
        PushAt(plat::EventKind::LeftDown, at + 1);
        PushAt(plat::EventKind::LeftUp, at + 60);
    }

    plat::null::NullPlatform* platform_ = nullptr;
    std::vector<uint8_t> pool_;
    FramedPanel backdrop_;
};

TEST_F(RacehorseTalk, TheRanchManagerGreetsAHorseBackFromPasture) {
    const uint32_t horse = PlayerHorse();
    SetHorseFatigue(horse, 0);
    SendHorseToPasture(horse, 1, 1);
    // The click is queued before the update because the talk runs inside that call, and the test
    // has no chance to add input until it returns.
    ClickAt(5000);
    UpdateRestingRacehorse(horse);
    // An empty queue shows that the talk lasted long enough to take the whole click.
    EXPECT_EQ(platform_->input.Pending(), 0u);
    EXPECT_FALSE(IsHorseAtPasture(horse));
    ASSERT_TRUE(g_TalkWindow.IsOpen());
    EXPECT_EQ(g_TalkWindow.speaker, RanchManagerSpeaker());
    test_support::ExpectPresentedMatchesGolden("weekly_pasture_return_talk");
    const uint16_t* ids = nullptr;
    const uint32_t returned = GetReturnedHorses(&ids);
    // Stops an empty list here, since returned - 1 would wrap around to a huge unsigned index.
    ASSERT_GE(returned, 1u);
    EXPECT_EQ(ids[returned - 1], horse);
}

TEST_F(RacehorseTalk, TheTrainerExplainsARestBeforeTheHorseLeaves) {
    const uint32_t horse = PlayerHorse();
    SetHorseRestReason(horse, 2);
    SetHorseRestWeeks(horse, 9);
    test_support::ScriptedDialogue script;
    // Declared after the script, so it is destroyed first and the dialogue never outlives its use.
    ScopedDialogue use(script);
    script.infos = {{.runAction = true}};
    ClearInvalidRacePlans();
    // The horse's window opens on the trainer's three texts.
    EXPECT_EQ(script.Transcript(), "open trainer " + std::to_string(GetHorseTrainer(horse)) +
                                       "\nsay 9006\nsay 9010\nsay 9018\nclose\ninfo racehorse " +
                                       std::to_string(horse) + " → 5\n");
    // The slots still hold the horse and its trainer after the talk, which shows whom the messages
    // were filled in for.
    EXPECT_EQ(g_MessageScript.GetSlot(MsgSlotKind::Racehorse, 0), horse);
    EXPECT_EQ(g_MessageScript.GetSlot(MsgSlotKind::Trainer, 0), GetHorseTrainer(horse));
    EXPECT_TRUE(IsHorseAtPasture(horse));
    // Leaving for pasture keeps the weeks and the reason that were set beforehand.
    EXPECT_EQ(GetHorseRestWeeks(horse), 9u);
    EXPECT_EQ(GetHorseRestReason(horse), 2u);
}

TEST_F(RacehorseTalk, ThePlayerAnswersTheTrainersQuestionAboutAPlannedRest) {
    struct Case {
        const char* what;
        bool rests;
    };
    // The world is not reloaded between the cases, so place, plan and next race are set again for
    // each; the script is new each time, which keeps the transcripts apart.
    for (const Case& c : {Case{"yes", true}, Case{"no", false}}) {
        const uint32_t horse = PlayerHorse();
        const uint32_t slot = FindHorseExtraSlot(horse);
        SetHorsePlace(horse, 0);
        ClearRacePlan(slot);
        // A rest is planned as a code in the same fields as a race, here in both the plan's first
        // entry and the next race. Its 5 comes back as the rest weeks once the player says yes.
        SetPlannedRace(slot, 0, MakeRestCode(5));
        SetHorseNextRace(horse, MakeRestCode(5), 0);
        test_support::ScriptedDialogue script;
        ScopedDialogue use(script);
        script.infos = {{.runAction = true}};
        script.answers = {c.rests};
        StartPlannedRests();
        // A no has the trainer's reply.
        EXPECT_EQ(script.Transcript(), "open trainer " + std::to_string(GetHorseTrainer(horse)) + "\nask 9083 → " +
                                           (c.rests ? "yes\n" : "no\nsay 9084\n") + "close\ninfo racehorse " +
                                           std::to_string(horse) + (c.rests ? " → 3\n" : " → 4\n"))
            << c.what;
        EXPECT_EQ(IsHorseAtPasture(horse) != 0, c.rests) << c.what;
        if (c.rests) {
            EXPECT_EQ(GetHorseRestWeeks(horse), 5u);
        } else {
            // After a no the rest must be gone from the next race; whether a real race takes its
            // place is not checked.
            EXPECT_FALSE(IsRaceCodeSpecial(static_cast<uint16_t>(GetHorseNextRace(horse)))) << c.what;
        }
    }
}

}  // namespace
