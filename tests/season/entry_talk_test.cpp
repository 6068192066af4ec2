// The weekly race entry as the player sees it, headless: the registration panel with the
// secretary's words, and the trainer's word on a runner that did not get in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/game_state.h"
#include "database/horse_extra_slots.h"
#include "database/race_entry.h"
#include "database/race_master.h"
#include "database/race_slot_code.h"
#include "database/racehorse.h"
#include "database/static_objects.h"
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
    // The trainer's word waits for a click.
    platform_->input.SetCursor(400, 300);
    // The entry screen opens with the secretary's words and is closed with the right button.
    for (uint64_t at = 3000; at <= 23000; at += 4000) {
        plat::Event right{plat::EventKind::RightDown};
        right.x = 400;
        right.y = 300;
        platform_->input.Push(right, platform_->shared.now + at);
        right.kind = plat::EventKind::RightUp;
        platform_->input.Push(right, platform_->shared.now + at + 60);
    }
    for (uint64_t at = 2000; at <= 24000; at += 2000) {
        for (plat::EventKind kind : {plat::EventKind::LeftDown, plat::EventKind::LeftUp}) {
            plat::Event e{kind};
            e.x = 400;
            e.y = 300;
            platform_->input.Push(e, platform_->shared.now + at + (kind == plat::EventKind::LeftUp ? 60 : 0));
        }
    }
    RunWeeklyRaceEntry();
    EXPECT_LT(platform_->input.Pending(), 36u);
    const uint32_t entrySlot = GetEntrySlotOfCode(code, 1);
    EXPECT_EQ(FindEntryPlace(entrySlot, 1), GetEntrySlotFieldSize(entrySlot));
    EXPECT_EQ(Slot(GetHorseNextRace(1)), Slot(later));
    EXPECT_FALSE(g_TalkWindow.IsOpen());
    SetMsgRacehorse(1, 0);
    SetMsgRegister(50, 0);
    EXPECT_NE(std::string(GetMessageText(9053)).find(GetRaceName(50)), std::string::npos);
}

}  // namespace
