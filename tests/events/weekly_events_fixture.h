// The weekly events' tests over the generated world: the calendar put on a week, the lines of a
// scripted scene, and a fixture with the player's racehorses and last week's graded wins.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/jockey.h"
#include "database/entities/other_persons.h"
#include "database/entities/owner.h"
#include "database/entities/race_master.h"
#include "database/rules/race_plan.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/entities/trainer.h"
#include "database/entities/young_horse.h"
#include "events/event_manager.h"
#include "gamekit/talk_speakers.h"
#include "database/entities/race_calendar.h"
#include "tests/info/info_world_fixture.h"
#include "tests/support/scripted_dialogue.h"

namespace weekly_test {

// Puts the calendar in week `week` of month `month` of year `year`.
inline void WeeklyAt(uint32_t year, uint32_t month, uint32_t week) {
    uint32_t period = 0, w = 0;
    CalendarToPeriod(month, week, &period, &w);
    SetYearCounter(year);
    SetPeriodCounter(period);
    SetWeekCounter(w);
    ASSERT_EQ(GetCalendarMonth(), month);
    ASSERT_EQ(GetCalendarWeek(), week);
}

// One line said or asked: its speaker and message.
using WeeklySaid = std::pair<int32_t, uint32_t>;

inline std::vector<WeeklySaid> WeeklyTalks(const test_support::ScriptedDialogue& script) {
    std::vector<WeeklySaid> out;
    for (const test_support::TalkRecord& t : script.talks) out.emplace_back(t.speaker, t.message);
    return out;
}

// The message ids of a scene's lines in turn (questions with their answers), without the speakers.
inline std::string WeeklyMessages(const std::vector<std::string>& scene) {
    std::string out;
    for (const std::string& line : scene) {
        const size_t colon = line.find(": ");
        out += (colon == std::string::npos ? line : line.substr(colon + 2)) + "\n";
    }
    return out;
}

class WeeklyEventsTest : public info_test::InfoWindowTest {
protected:
    void SetUp() override {
        InfoWindowTest::SetUp();
        SetAutoAdvanceWeeks(0);
        ClearAllHorseExtraSlots();
        EventManager::ClearTopics();
        WeeklyAt(1, 8, 2);
    }

    // A racehorse of the player kept at his ranch: the first of the detailed table that is free
    // to take (and that the test keeps, where there is one).
    static uint32_t TakeHorse(uint32_t skip = 0, const std::function<bool(uint32_t)>& fits = nullptr) {
        uint16_t found[kRacehorseNone + 1];
        const uint32_t n = FindRacehorsesNoFilter(0xB07C0000u, found);
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t h = found[i];
            if (GetHorseOwner(h) == kPlayerOwner || GetHorseOwner(h) == 37 || GetHorseOwner(h) == 11) continue;
            if (fits && !fits(h)) continue;
            if (skip-- > 0) continue;
            SetHorseOwner(h, kPlayerOwner);
            SetHorseKeptRanch(h, 41);
            EXPECT_LT(AllocHorseExtraSlot(h), kExtraSlotCount);
            return h;
        }
        ADD_FAILURE() << "no free racehorse";
        return kRacehorseNone;
    }

    // A race run last week (a grade-one race when `gradeOne`, else a grade-two or three one) that
    // the horse won: the calendar goes to the first week of the year after such a race, which
    // becomes the horse's last race, with the horse the winner of its stored result.
    static uint16_t WinLastWeek(uint32_t h, bool gradeOne) {
        for (uint32_t today = 1; today < kWeeksPerYear; ++today) {
            SetPeriodCounter(today / 4);
            SetWeekCounter(today % 4);
            for (uint32_t day = 0; day < 2; ++day)
                for (uint32_t type = 0; type < 4; ++type)
                    for (uint32_t number = 0; number < 16; ++number) {
                        const uint16_t code =
                            MakeRaceCode((today - 1) / 4, (today - 1) % 4, day, type, number, GetHorseAge(h));
                        if (!IsRaceCodeValid(code) || IsOverseasRaceCode(code)) continue;
                        const uint16_t race = GetRaceIndexFromCode(code);
                        const bool fits = gradeOne ? IsGradeOneRace(race) != 0
                                                   : (IsGradeTwoRace(race) || IsGradeThreeRace(race));
                        if (!fits || !IsHorseRaceLastWeek(code, h)) continue;
                        SetHorseLastRace(h, code);
                        SetResultRunner(code, 0, 0, h);
                        return code;
                    }
        }
        ADD_FAILURE() << "no graded race for age " << GetHorseAge(h);
        return kRaceCodeNone;
    }

    // A young horse of the world that is not the player's, made one of the age kept and bred at the
    // player's ranch.
    static uint32_t HomeYoung(uint32_t age) {
        uint16_t found[2401];
        const uint32_t n = FindYoungHorsesNoFilter(0, found);
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t y = found[i];
            if (IsPlayerYoungHorse(y) || GetYoungHorseKeptRanch(y) == 41) continue;
            SetYoungHorseAge(y, age);
            SetYoungHorseKeptRanch(y, 41);
            SetYoungHorseRanch(y, 41);
            return y;
        }
        ADD_FAILURE() << "no young horse left";
        return 2400;
    }
    // The same, noted by the player.
    static uint32_t NotedYoung(uint32_t age) {
        const uint32_t y = HomeYoung(age);
        EXPECT_LT(AllocYoungNote(y), kYoungNoteCount);
        return y;
    }
    static void SetWeekly(uint32_t slot, int on) { EventManager::SetHappened(kEventWeekly, slot, on); }

    static void OnlyRatedBy(const std::function<void()>& extra) {
        for (uint32_t t = 0; t < 222; ++t) SetTrainerRating(t, 0);
        for (uint32_t j = 0; j < 400; ++j) SetJockeyAffinity(j, 0);
        for (uint32_t o = 0; o < 238; ++o) SetOwnerRating(o, 0);
        for (uint32_t p = 0; p < 6; ++p) SetSpecialPersonAffinity(p, 0);
        extra();
    }

    // Owner 37 keeps exactly the given number of racehorses, the others going to owner 0.
    static std::vector<uint32_t> Owner37Keeps(uint32_t count) {
        uint16_t found[kRacehorseNone + 1];
        const uint32_t n = FindRacehorsesOfOwner(0x80000u, nullptr, found, 37);
        std::vector<uint32_t> kept;
        for (uint32_t i = 0; i < n; ++i) {
            if (kept.size() < count)
                kept.push_back(found[i]);
            else
                SetHorseOwner(found[i], 0);
        }
        EXPECT_EQ(kept.size(), count);
        return kept;
    }

    std::string Scene() const { return WeeklyMessages(script_.scene); }

    std::string Secretary() const {
        return "secretary " + std::to_string(CurrentSecretarySpeaker() - kFirstSecretarySpeaker);
    }
    std::string Manager() const { return "ranch-person " + std::to_string(GetRanchPerson(41)); }
    // An expected scene with "S" for the secretary and "M" for the manager as speakers.
    std::string Expect(std::string scene) const {
        std::string out;
        size_t start = 0;
        while (start < scene.size()) {
            size_t end = scene.find('\n', start);
            std::string line = scene.substr(start, end - start);
            if (line.rfind("S: ", 0) == 0) line = Secretary() + line.substr(1);
            if (line.rfind("M: ", 0) == 0) line = Manager() + line.substr(1);
            out += line + "\n";
            start = end + 1;
        }
        return out;
    }
};

}  // namespace weekly_test
