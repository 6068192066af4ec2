// The year end's fixtures on the crafted world: the plan world with the player's horses and the
// hall-of-honour records, and the whole driver run headless over the pictures and messages of the
// data set with the player's side answered by a script.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "database/storage/calendar.h"
#include "database/storage/game_state.h"
#include "database/entities/hall_of_honour.h"
#include "database/entities/horse_extra_slots.h"
#include "database/rules/race_plan.h"
#include "database/entities/racehorse.h"
#include "info/dialogue.h"
#include "media/message_context.h"
#include "media/sound.h"
#include "tests/season/plan_fixture.h"
#include "tests/season/talk_screen.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/test_paths.h"
#include "tools/message_compiler.h"

namespace year_end_test {

using namespace plan_test;

class YearEnd : public PlanWorld {
protected:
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

class YearEndFlow : public YearEnd, public talk_test::TalkScreen {
protected:
    void SetUp() override {
        YearEnd::SetUp();
        StartScreen();
        ASSERT_EQ(InitSound(), 1);
        ASSERT_EQ(OpenGameDisc(), 1);
        OpenOurMessages();
        // The activity mode and the music as each line of the transcript is written.
        script_.onLine = [this](const std::string& line) {
            states_.push_back(line + " (mode " + std::to_string(GetActivityMode()) + ", music " +
                              std::to_string(GetPlayingMusic()) + ")");
        };
        SetToday(12, 3, 7);
    }
    void TearDown() override {
        EXPECT_TRUE(script_.AllAnswered());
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
    // The state noted with a line of the transcript, or "" when the line was not written.
    std::string StateAt(const std::string& line) const {
        for (const std::string& s : states_)
            if (s.rfind(line + " (", 0) == 0) return s.substr(line.size() + 1);
        return "";
    }

    test_support::ScriptedDialogue script_;
    ScopedDialogue useScript_{script_};
    std::vector<std::string> states_;
};

}  // namespace year_end_test
