/*
 * Runs versus weeks from the filling of the races to the booked results, and checks the rules that
 * book places and retire horses. AdvanceVersusWeek fills the races that have planned horses, then
 * RunVersusRaceWeek runs them and leaves the race in hand for the card to read. Places go into the
 * ranking entry whose ownerId matches the horse's owner, so the fixture ties owners 40 and 41 to
 * entries 0 and 1. The random seed is set before the week advances, because the results have to
 * repeat from it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/storage/calendar.h"
#include "database/entities/horse_names.h"
#include "database/entities/jockey.h"
#include "database/entities/owner_params.h"
#include "database/entities/race_entry.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/storage/versus_state.h"
#include "framework/numbers.h"
#include "race/runner_source.h"
#include "tests/versus/versus_world.h"
#include "versus/owner_versus_screen.h"
#include "versus/versus_race_week.h"
#include "versus/versus_fields.h"
#include "versus/versus_season.h"

namespace {

class VersusRaceWeekTest : public VersusWorld {
protected:
    void SetUp() override {
        VersusWorld::SetUp();
        // The two arguments are the kind of play and the number of participants. The owners are
        // entered after it, since Init resets the ranking.
        g_VersusRanking.Init(1, 2);
        g_VersusRanking.entries[0].used = 1;
        g_VersusRanking.entries[0].ownerId = 40;
        g_VersusRanking.entries[1].used = 1;
        g_VersusRanking.entries[1].ownerId = 41;
    }
};

TEST_F(VersusRaceWeekTest, PlacesCountInTheOwnersEntryWithCaps) {
    VersusRankingEntry& e = g_VersusRanking.entries[0];
    // Places count from 0, so 5 is the sixth; places beyond the third share the last counter.
    CountParticipantPlace(40, 5, 0, false);   // sixth: the fourth count only
    EXPECT_EQ(e.finishes[3], 1);
    EXPECT_EQ(e.finishes[0] + e.finishes[1] + e.finishes[2], 0);
    EXPECT_EQ(e.prize, 0);
    CountParticipantPlace(40, 0, 1500, true);
    EXPECT_EQ(e.finishes[0], 1);
    EXPECT_EQ(e.prize, 1500);
    EXPECT_EQ(e.gradeOneWins, 1);

    e.prize = 999990;
    e.finishes[3] = 999;
    e.gradeOneWins = 99;
    // 999990 + 100 would be 1000090 and is held at 999999, while the place count stays at 999. The
    // next call tries the cap of 99 grade-one wins with no prize.
    CountParticipantPlace(40, 9, 100, false);
    CountParticipantPlace(40, 0, 0, true);
    EXPECT_EQ(e.prize, 999999);
    EXPECT_EQ(e.finishes[3], 999);
    EXPECT_EQ(e.gradeOneWins, 99);
    EXPECT_EQ(g_VersusRanking.entries[1].finishes[3], 0);   // another participant is untouched
}

TEST_F(VersusRaceWeekTest, WeakHorsePastItsPeakRetires) {
    struct Case {
        uint32_t setting, retired;
    } cases[] = {
        {2, 1},   // strength 55 below 60
        {1, 0},   // 55 is not below 50
    };
    for (const Case& c : cases) {
        // Made anew for each case, so that a retirement in the first does not carry over into the
        // second.
        MakeHorse(10, 4, 0, 40);
        SetHorseGrowthType(10, 0);
        uint32_t period = 0, week = 0;
        CalendarToPeriod(9, 0, &period, &week);   // age 4 in October: 20 months past the peak
        SetToday(period, week);
        uint32_t past = 0;
        // 20 months past the peak at 2.5 each take 50 from 105. The value lies between the two
        // limits, 50 and 60, so the owner's setting alone decides.
        ASSERT_EQ(GetGrowthStrength(10, &past), 55u);
        SetOwnerSetting11(40, c.setting);
        RetireOrReplanVersusHorse(10, 5, 3);
        EXPECT_EQ(GetHorseRetireState(10) != 0, c.retired != 0) << c.setting;
    }
}

// One week from the filling to the booking.
TEST_F(VersusRaceWeekTest, WeekRunsItsRaceAndBooksTheParticipant) {
    races_.SetRace(5, {.grade = 10, .fieldSizeCode = 3});
    const uint16_t code = MakeRaceCode(2, 0, 0, 0, 9, 2);
    races_.Schedule(code, 5);
    races_.Install();
    auto runWeek = [&](uint32_t seed, uint16_t* order) {
        MakeHorse(10, 4, 0, 40);
        SetHorseSpeed(10, 70);
        for (uint32_t id = 100; id < 130; ++id) {
            MakeHorse(id, 4, 0);
            // Speeds 65 to 69 suit the race, and thirty such horses are more than the 17 places
            // left beside horse 10.
            SetHorseSpeed(id, 65 + id % 5);
        }
        g_VersusRanking.entries[0].finishes[0] = g_VersusRanking.entries[0].finishes[1] = 0;
        g_VersusRanking.entries[0].finishes[2] = g_VersusRanking.entries[0].finishes[3] = 0;
        SetHorseNextRace(10, code, 1);
        SetRandomSeed(seed);
        OwnerVersusScreen screen;
        // Has to come before the race is run: it gives the planned race its fillers.
        EXPECT_TRUE(AdvanceVersusWeek());
        RunVersusRaceWeek(screen);
        for (uint32_t p = 0; p < 18; ++p) order[p] = static_cast<uint16_t>(GetResultRunner(code, p, 0));
    };
    uint16_t first[18] = {};
    runWeek(11, first);
    // order is read for 18 places whatever the field, so the loop below makes sense with a full
    // field only.
    ASSERT_EQ(GetResultFieldSize(code, 0), 18u);
    const VersusRankingEntry& e = g_VersusRanking.entries[0];
    // One horse in one race adds exactly one place, whichever of the four counters it falls into.
    EXPECT_EQ(e.finishes[0] + e.finishes[1] + e.finishes[2] + e.finishes[3], 1);
    for (uint32_t p = 0; p < 18; ++p) {
        // Fillers run without the race being booked as their last one; that is kept for the
        // participant's horse.
        if (first[p] != 10) { EXPECT_EQ(GetHorseLastRace(first[p]), kRaceCodeNone) << first[p]; }
    }
    EXPECT_TRUE(IsSameRaceSlot(static_cast<uint16_t>(GetHorseLastRace(10)), code));
}

// The card of a full field, filled from the race in hand: every runner by its own name (beyond
// the few buffers the name getters go round), its bracket, weight carried and jockey, and the
// participant's mark on the participant's horse only.
TEST_F(VersusRaceWeekTest, CardCarriesEveryRunnersLineOfAFullField) {
    static const char* const kNames[kMaxRunners] = {
        "アオバ", "イブキ", "ウララ", "エイカ", "オトメ", "カスミ", "キララ", "クルミ", "ケヤキ",
        "コハク", "サクラ", "シズク", "スミレ", "セツナ", "ソヨカ", "タマモ", "チドリ", "ツバサ"};
    races_.SetRace(5, {.grade = 10, .fieldSizeCode = 3});
    const uint16_t code = MakeRaceCode(2, 0, 0, 0, 9, 2);
    races_.Schedule(code, 5);
    races_.Install();
    MakeHorse(10, 4, 0, 40);
    SetHorseSpeed(10, 70);
    for (uint32_t id = 100; id < 130; ++id) {
        MakeHorse(id, 4, 0);
        SetHorseSpeed(id, 65 + id % 5);
    }
    SetHorseNextRace(10, code, 1);
    SetRandomSeed(11);
    OwnerVersusScreen screen;
    ASSERT_TRUE(AdvanceVersusWeek());
    RunVersusRaceWeek(screen);
    ASSERT_EQ(GetFieldRunnerCount(), kMaxRunners);
    uint32_t posts[kMaxRunners];
    for (uint32_t r = 0; r < kMaxRunners; ++r) {
        posts[r] = r;
        const uint32_t horse = g_MainRunnerSource.GetHorseId(r);
        if (horse == 10) continue;
        // Names are given after the race, when it is known which horse stands at which post. The
        // first name word points at the created name and the second is set to 0xFFFF, so the full
        // name is kNames[r] alone.
        SetCreatedName(r, kNames[r]);
        SetHorseNameWord(horse, 0, kCreatedNameFirstId + r);
        SetHorseNameWord(horse, 1, 0xFFFF);
    }
    // This world has no jockeys to book: each runner gets one of its own, named by its post.
    for (uint32_t r = 0; r < kMaxRunners; ++r) {
        g_RunnerJockeys[r] = static_cast<uint16_t>(r);
        // Taken in reverse order, so with 18 names no runner shares its own with its jockey, and a
        // mix-up of the two fields would show.
        SetJockeyFamilyName(r, kNames[kMaxRunners - 1 - r]);
    }
    VersusCardNames card;
    card.Fill(posts, kMaxRunners);
    int32_t marked = 0;
    for (uint32_t r = 0; r < kMaxRunners; ++r) {
        const VersusCardRunner& line = card.runners[r];
        const uint32_t horse = g_MainRunnerSource.GetHorseId(r);
        if (horse != 10) {
            EXPECT_STREQ(line.name, kNames[r]) << r;
        }
        EXPECT_EQ(line.frameColour, g_Brackets[r]) << r;
        EXPECT_GT(line.weight, 40) << r;
        EXPECT_EQ(std::string(line.jockey), GetJockeyShortName(r)) << r;
        // Two empty strings would pass the comparison above, so the name must also have content.
        EXPECT_STRNE(line.jockey, "") << r;
        // The mark is the participant's index in the ranking, 0 for owner 40, and -1 for a horse
        // of nobody.
        EXPECT_EQ(line.slot, horse == 10 ? 0 : -1) << r;
        marked += line.slot >= 0 ? 1 : 0;
    }
    EXPECT_EQ(marked, 1);
    // Eighteen runners fill all eight brackets, from the first to the last.
    EXPECT_EQ(card.runners[0].frameColour, 0u);
    EXPECT_EQ(card.runners[kMaxRunners - 1].frameColour, 7u);
    const VersusRaceTitle title = VersusRaceTitleOfRace();
    EXPECT_STRNE(title.className, "");
    EXPECT_STRNE(title.going, "");
}

// Ten weeks with a race each and three participants' horses: the digest of every week's entries
// and results comes out the same from the same seed and world.
TEST_F(VersusRaceWeekTest, TenWeeksRepeatFromTheSameSeed) {
    std::vector<uint16_t> codes;
    for (uint32_t w = 0; w < 10; ++w) {
        // Four weeks make a period: w = 9 gives period 4, week 1.
        const uint16_t code = MakeRaceCode(2 + w / 4, w % 4, 0, 0, 9, 2);
        races_.SetRace(20 + w, {.grade = 10, .fieldSizeCode = 3});
        races_.Schedule(code, 20 + w);
        codes.push_back(code);
    }
    races_.Install();
    auto season = [&]() {
        SetToday(2, 0);
        for (uint32_t k = 0; k < 3; ++k) {
            MakeHorse(10 + k, 4, 0, 40 + k % 2);
            SetHorseSpeed(10 + k, 68 + k);
        }
        for (uint32_t id = 100; id < 160; ++id) {
            MakeHorse(id, 4, 0);
            SetHorseSpeed(id, 64 + id % 7);
        }
        SetRandomSeed(2024);
        uint64_t digest = 1469598103934665603ull;
        // Multiplying after each xor makes the digest depend on the order of the values as well as
        // on the values. The unsigned product wraps, which is well defined.
        auto mix = [&digest](uint32_t v) { digest = (digest ^ v) * 1099511628211ull; };
        OwnerVersusScreen screen;
        for (uint32_t w = 0; w < 10; ++w) {
            SetToday(2 + w / 4, w % 4);
            // Each horse is planned again every week, as each week has a race code of its own.
            for (uint32_t k = 0; k < 3; ++k) SetHorseNextRace(10 + k, codes[w], 1);
            mix(AdvanceVersusWeek() ? 1 : 0);
            uint16_t horses[kEntryPlaces + 1];
            // The entries are read between filling and running, so the digest covers the chosen
            // fillers as well as the finishing order.
            const uint32_t n = GetEntryList(GetEntrySlotOfCode(codes[w], 1), horses, nullptr);
            for (uint32_t i = 0; i < n; ++i) mix(horses[i]);
            RunVersusRaceWeek(screen);
            for (uint32_t p = 0; p < GetResultFieldSize(codes[w], 0); ++p) mix(GetResultRunner(codes[w], p, 0));
        }
        return digest;
    };
    const uint64_t first = season();
    // Guards against two seasons that agree because nothing was run.
    EXPECT_GT(GetResultFieldSize(codes[9], 0), 0u);
    // The second season remakes the horses, date and seed. Ranking totals carry over from the
    // first, but they are not part of the digest.
    EXPECT_EQ(season(), first);
}

}  // namespace
