// The weekly race entry as the player sees it, headless: the registration panel with the
// secretary's words, and the trainer's word on a runner that did not get in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/race_entry.h"
#include "database/entities/race_master.h"
#include "database/rules/race_plan.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/storage/static_objects.h"
#include "framework/app.h"
#include "gamekit/frames.h"
#include "gamekit/talk_speakers.h"
#include "gamekit/talk_window.h"
#include "media/message_context.h"
#include "media/message_text.h"
#include "media/picture_cache.h"
#include "season/weekly_race_entry.h"
#include "tests/season/season_screen.h"
#include "tests/support/golden.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/test_support.h"
#include "tools/message_compiler.h"
#include "tools/picture_generator.h"

namespace {

using namespace plan_test;

using EntryTalk = SeasonScreenWorld;

TEST_F(EntryTalk, TheSecretaryTalksOverTheRegistrationPanel) {
    FramedPanel backdrop;
    backdrop.CreatePanelWindow(0, 0, 800, 600, 1, 0, 1, kMainWindowId);
    RaceEntryProgressPanel panel;
    panel.Prepare();
    EXPECT_FALSE(panel.flags & kWidgetShown);
    panel.Show();
    OpenTalkWindow(CurrentSecretarySpeaker(), nullptr, g_MainWindowId);
    ShowTalkText(GetMessageText(9052), 1, 0);
    test_support::ExpectPresentedMatchesGolden("race_entry_registration");
    CloseTalkWindow();
    panel.Hide();
    backdrop.Hide();
}

TEST_F(EntryTalk, ARefusedRunnerOfThePlayerHearsFromHisTrainer) {
    Race small = Open();
    const uint16_t code = AddRace(50, MakeRaceCode(4, 1, 0, 0, 5, 2), small);   // field of 12
    const uint16_t later = AddRace(51, MakeRaceCode(6, 0, 0, 0, 5, 2));
    for (uint32_t h = 9400; h < 9412; ++h) {
        MakeHorse(h, 4, 0);
        SetHorseNextRace(h, Aged(code, 4), 1);
    }
    Racer(1, 4);
    SetHorseOwner(1, kPlayerOwner);
    const uint32_t slot = AllocHorseExtraSlot(1);
    SetHorseNextRace(1, Aged(code, 4), 1);
    SetPlannedRace(slot, 1, Aged(later, 4));
    test_support::ScriptedDialogue script;
    ScopedDialogue use(script);
    // The entry screen opens with the secretary's words and is closed with the right button.
    platform_->input.SetCursor(400, 300);
    for (uint64_t at = 1000; at <= 9000; at += 4000) {
        plat::Event right{plat::EventKind::RightDown};
        right.x = 400;
        right.y = 300;
        platform_->input.Push(right, platform_->shared.now + at);
        right.kind = plat::EventKind::RightUp;
        platform_->input.Push(right, platform_->shared.now + at + 60);
    }
    RunWeeklyRaceEntry();
    const uint32_t entrySlot = GetEntrySlotOfCode(code, 1);
    EXPECT_EQ(FindEntryPlace(entrySlot, 1), GetEntrySlotFieldSize(entrySlot));
    EXPECT_EQ(Slot(GetHorseNextRace(1)), Slot(later));
    // The screen's opening talk (the runner may not get a start), the registration's word, then the
    // trainer on the refused runner.
    EXPECT_EQ(script.Transcript(), "open secretary 0\nsay 9020\nsay 9022\nsay 9027\nclose\nopen secretary 0\nprompt 9052\n"
                                   "open trainer " + std::to_string(GetHorseTrainer(1)) + "\nsay 9053\nclose\n");
    SetMsgRacehorse(1, 0);
    SetMsgRegister(50, 0);
    EXPECT_NE(std::string(GetMessageText(9053)).find(GetRaceName(50)), std::string::npos);
}

}  // namespace
