// The year end's fixtures on the crafted world: the plan world with the player's horses and the
// hall-of-honour records, and the whole driver run headless over the pictures and messages of the
// data set with the lists and windows of the year end scripted.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "database/calendar.h"
#include "database/game_state.h"
#include "database/hall_of_honour.h"
#include "database/horse_extra_slots.h"
#include "database/racehorse.h"
#include "gamekit/talk_window.h"
#include "media/message_context.h"
#include "media/sound.h"
#include "season/year_end_lists.h"
#include "season/year_end_windows.h"
#include "tests/season/plan_fixture.h"
#include "tests/season/talk_screen.h"
#include "tools/message_compiler.h"

namespace year_end_test {

using namespace plan_test;

class YearEnd : public PlanWorld {
protected:
    void TearDown() override {
        g_YearEndWindows = YearEndWindows{};
        PlanWorld::TearDown();
    }
    uint32_t PlayerHorse(uint32_t id, uint32_t age, uint32_t sex = 0) {
        MakeHorse(id, age, sex, kPlayerOwner);
        EXPECT_LT(AllocHorseExtraSlot(id), kExtraSlotCount);
        return id;
    }
    // A record in use taken from a horse of its own.
    void Honour(uint32_t index, uint32_t horse) {
        MakeHorse(horse, 5, 0);
        ClearHonourRecord(index);
        SnapshotHonouredHorse(index, horse);
        ClearRacehorse(horse);
    }
};

struct Observed {
    int lists = 0;
    int picks = 0;
    int profiles = 0;
    uint32_t modeWhileListed = 99;
    int musicWhileListed = -2;
    int32_t optionsOfSecondPass = 0;
    int jockeyLists = 0;
    int ownerLists = 0;
    std::vector<uint16_t> retiringListed;   // the ids the racehorse list of the year end was given
    uint32_t modeWhileRetiringListed = 99;
};
inline Observed g_Seen;

class YearEndFlow : public YearEnd, public talk_test::TalkScreen {
protected:
    void SetUp() override {
        YearEnd::SetUp();
        StartScreen();
        ASSERT_EQ(InitSound(), 1);
        ASSERT_EQ(OpenGameDisc(), 1);
        OpenOurMessages();
        g_Seen = Observed{};
        g_YearEndWindows.browseRacehorses = [](uint16_t*, uint32_t, int32_t options, int32_t) -> int32_t {
            if (++g_Seen.lists == 2) g_Seen.optionsOfSecondPass = options;
            g_Seen.modeWhileListed = GetActivityMode();
            g_Seen.musicWhileListed = GetPlayingMusic();
            return 1;
        };
        g_YearEndWindows.isMarked = [](int32_t position) { return position == 0 ? 1 : 0; };
        g_YearEndWindows.selectHallOfFameHorse = []() -> uint32_t { return ++g_Seen.picks, 30; };
        g_YearEndWindows.hallOfFameProfile = [](uint32_t, uint32_t) -> int32_t { return ++g_Seen.profiles, 0; };
        g_YearEndWindows.browseJockeys = [](uint16_t*, InfoActionFn) { ++g_Seen.jockeyLists; };
        g_YearEndWindows.browseOwners = [](uint16_t*, InfoActionFn) { ++g_Seen.ownerLists; };
        g_YearEndListWindows = {[](uint16_t*) {}, [](uint16_t*) {},
                                [](uint16_t* ids) {
                                    for (uint32_t i = 0; ids[i] < kRacehorseNone; ++i) g_Seen.retiringListed.push_back(ids[i]);
                                    g_Seen.modeWhileRetiringListed = GetActivityMode();
                                },
                                [](uint16_t*, int32_t) {}};
        SetToday(12, 3, 7);
    }
    void TearDown() override {
        g_YearEndListWindows = DefaultYearEndListWindows();
        TermSound();
        g_MessageScript.CloseMessageScript();
        StopScreen();
        YearEnd::TearDown();
    }
    // The message database of data/messages, installed beside the pictures.
    void OpenOurMessages() {
        std::map<uint32_t, message_tool::Bytes> compiled;
        message_tool::Bytes file;
        std::string error;
        ASSERT_TRUE(message_tool::CompileMessageFolder(std::string(RZQQV_SOURCE_DIR) + "/data/messages", compiled, error))
            << error;
        ASSERT_TRUE(message_tool::BuildMessageDatabase(compiled, file, error)) << error;
        std::ofstream out(ui_test::PictureRoot() + "/RZQDATAA.RZQ", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        out.close();
        ASSERT_EQ(g_MessageScript.OpenMessageScript(32768), 1);
    }

};

}  // namespace year_end_test
