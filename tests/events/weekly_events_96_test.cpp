// The weekly events of slots 96-127 over the generated world: when each condition holds and the test
// that stops it, the scenes of the actions read through the scripted dialogue with what they
// change, the title congratulations, the completed ranch that opens an ending, the edited stallion,
// the manager's chains and a year of weekly runs through the whole table.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "database/rules/big_races.h"
#include "database/entities/broodmare.h"
#include "database/rules/sire_line_shares.h"
#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/entities/trainer.h"
#include "database/entities/young_horse.h"
#include "events/endings.h"
#include "events/event_manager.h"
#include "events/weekly_events.h"
#include "framework/numbers.h"
#include "gamekit/talk_speakers.h"
#include "tests/events/weekly_events_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/scripted_player.h"
#include "tests/support/scripted_random.h"

namespace {

using weekly_test::WeeklyAt;

// Stands for "no race" in these tests: it is the starting value of the code searches, the emptied
// last race of a horse and the link that ends a chain of results.
constexpr uint16_t kTailTestNoCode = 0xFFFF;

// Helpers write straight into the one generated world, so the order of calls inside a test
// matters. Ranch 41 is the player's ranch here and ranch 40 is where animals are sent to get them
// out of the way. Most helpers are static because they touch that shared state and no member;
// Keeper and TrainerOf only build the speaker names that the scenes expect.
class TailWeeklyTest : public weekly_test::WeeklyEventsTest {
protected:
    // The base set-up has to run first, since the rest edits the world it leaves. After that the
    // event marks, the notes on young horses and the secretary are put to a known start, so a
    // condition can't hold because of something a test did not arrange.
    void SetUp() override {
        WeeklyEventsTest::SetUp();
        EventManager::Init();
        for (uint32_t slot = 0; slot < kYoungNoteCount; ++slot) ClearYoungNote(slot);
        SetPlayerSecretary(0);
        // Nothing of the world is the player's or kept at his ranch but what a test puts there.
        uint16_t found[kRacehorseNone + 1];
        // One buffer serves the four searches. Each list is filled completely and worked through
        // before the next search overwrites it, so changing an owner or a ranch doesn't disturb
        // the list being walked.
        uint32_t n = FindRacehorsesNoFilter(0, found);
        for (uint32_t i = 0; i < n; ++i)
            if (IsPlayerHorse(found[i])) SetHorseOwner(found[i], 0);
        n = FindYoungHorsesOfRanchNoFilter(0, found, 41);
        for (uint32_t i = 0; i < n; ++i) SetYoungHorseKeptRanch(found[i], 40);
        n = FindStallionsOfRanchNoFilter(0, found, 41);
        for (uint32_t i = 0; i < n; ++i) SetStallionRanch(found[i], 40);
        n = FindBroodmaresOfRanchNoFilter(0, found, 41);
        for (uint32_t i = 0; i < n; ++i) SetBroodmareRanch(found[i], 40);
    }

    // A horse of the player of the age, taken among the free ones the test keeps.
    static uint32_t Mine(uint32_t age, const std::function<bool(uint32_t)>& fits = nullptr) {
        // The stored age code is the age less 2, so Mine(4) writes 2 and Mine(2) writes 0; an age
        // below 2 would wrap around. When no horse fits, the result is handed back unchanged and
        // no age is written.
        const uint32_t h = TakeHorse(0, fits);
        if (h < kRacehorseNone) SetHorseAgeCode(h, age - 2);
        return h;
    }

    // Starts and wins on the record (the rest unplaced).
    static void Record(uint32_t h, uint32_t starts, uint32_t wins) {
        // Both surfaces are emptied first, so calling this again on the same horse replaces its
        // record instead of adding to it. Place 0 holds the wins. The other starts are split over
        // turf and dirt: 10 starts with 4 wins leave 6, which become 3 and 3; 1 start without a
        // win gives 0 on turf and 1 on dirt. The wins must not exceed the starts.
        ClearHorseTurfPlacings(h);
        ClearHorseDirtPlacings(h);
        SetHorseTurfPlacings(h, 0, wins);
        SetHorseTurfPlacings(h, 3, (starts - wins) / 2);
        SetHorseDirtPlacings(h, 3, starts - wins - (starts - wins) / 2);
        // Reads the total back through the game's own count. A failure here leaves this helper
        // alone; the calling test goes on.
        ASSERT_EQ(GetHorseRaceRecord(h, nullptr), starts);
    }

    // The valid home race codes of this season for the age, in calendar order.
    static std::vector<uint16_t> SeasonCodes(uint32_t age) {
        // The week is the outer loop, which is what puts the codes in calendar order. Only day 0
        // and type 0 are tried, so this is a selection of the season's races and not the full
        // list.
        std::vector<uint16_t> codes;
        for (uint32_t week = 0; week < kWeeksPerYear; ++week)
            for (uint32_t number = 0; number < 11; ++number) {
                // A week of the year is split into a period of four weeks and a week within it:
                // week 35 becomes period 8, week 3.
                const uint16_t code = MakeRaceCode(week / 4, week % 4, 0, 0, number, age);
                if (IsRaceCodeValid(code) && !IsOverseasRaceCode(code)) codes.push_back(code);
            }
        return codes;
    }

    // A grade-one race of this week for the horse, with a race run last week as its last race: the
    // calendar goes to such a week.
    static void GradeOneThisWeek(uint32_t h) {
        // Starts at week 1 because each candidate week also needs the week before it for the last
        // race. The age must be set beforehand, since it is part of the race codes.
        for (uint32_t today = 1; today < kWeeksPerYear; ++today) {
            // The calendar is moved before the codes are tried, because the checks below take a
            // race and a horse but no date and so depend on the current week.
            SetPeriodCounter(today / 4);
            SetWeekCounter(today % 4);
            uint16_t last = kTailTestNoCode, next = kTailTestNoCode;
            for (uint32_t type = 0; type < 3; ++type)
                for (uint32_t day = 0; day < 2; ++day)
                    for (uint32_t number = 0; number < 11; ++number) {
                        const uint16_t now = MakeRaceCode(today / 4, today % 4, day, type, number, GetHorseAge(h));
                        const uint16_t before =
                            MakeRaceCode((today - 1) / 4, (today - 1) % 4, day, type, number, GetHorseAge(h));
                        // A later match replaces an earlier one, so the last suitable race of the
                        // search is kept, both for the week before and for this week.
                        if (IsRaceCodeValid(before) && IsHorseRaceLastWeek(before, h)) last = before;
                        if (IsRaceCodeValid(now) && GetWeeksUntilHorseRace(now, h) == 0 &&
                            IsGradeOneRace(GetRaceIndexFromCode(now)))
                            next = now;
                    }
            // A week counts only when it offers both races; otherwise the search moves on with the
            // calendar already changed. On success the calendar stays at the week found, so a
            // caller must not set another date afterwards.
            if (last == kTailTestNoCode || next == kTailTestNoCode) continue;
            SetHorseLastRace(h, last);
            SetHorseNextRace(h, next, 1);
            // Confirms that the stored next race, read back from the horse, still falls in the
            // current week.
            ASSERT_EQ(GetWeeksUntilHorseRace(static_cast<uint16_t>(GetHorseNextRace(h)), h), 0);
            return;
        }
        ADD_FAILURE() << "no grade-one week for age " << GetHorseAge(h);
    }

    // A race of this week as the horse's next race; false when there is none.
    static bool RaceThisWeek(uint32_t h) {
        // Works from the current date and leaves it alone, so the caller sets the week first. The
        // first race that fits is taken, and the horse's next race is untouched when none does.
        const uint32_t today = GetWeekOfYear();
        for (uint32_t type = 0; type < 3; ++type)
            for (uint32_t day = 0; day < 2; ++day)
                for (uint32_t number = 0; number < 11; ++number) {
                    const uint16_t code = MakeRaceCode(today / 4, today % 4, day, type, number, GetHorseAge(h));
                    if (!IsRaceCodeValid(code) || GetWeeksUntilHorseRace(code, h) != 0) continue;
                    SetHorseNextRace(h, code, 1);
                    return true;
                }
        return false;
    }

    // The horse won its last race and the `count` races before it (earlier races of the season);
    // returns the chain, last race first.
    static std::vector<uint16_t> WinningRun(uint32_t h, uint32_t count) {
        // The last race comes from WinLastWeek; the loop then adds further wins and links each
        // race to the one before it through the winner's entry, place 0. A count of 3 therefore
        // gives four codes, the run that the condition of slot 106 is tested with.
        const uint16_t last = WinLastWeek(h, false);
        std::vector<uint16_t> chain{last};
        for (uint16_t code : SeasonCodes(GetHorseAge(h))) {
            // Stops once the chain holds the last race plus the count, for example at four codes
            // for a count of 3.
            if (chain.size() > count) break;
            // Without this the last race could be linked in a second time and the chain would loop
            // back on itself.
            if (code == last) continue;
            // The link is written on the current end of the chain before the new code is pushed,
            // because chain.back() must still be the later race. The codes are taken from the
            // start of the season forwards, so the chain follows the links and not descending
            // dates.
            SetResultPrevRace(chain.back(), 0, 0, code);
            SetResultRunner(code, 0, 0, h);
            chain.push_back(code);
        }
        // Closes the chain explicitly, so a link left in the world from earlier can't lengthen the
        // run.
        SetResultPrevRace(chain.back(), 0, 0, kTailTestNoCode);
        return chain;
    }

    // A stallion of the world moved to the player's ranch: new at stud, a winner, of the sire line
    // (through its own registry entry) with a sire and a dam of the lines given (kSireLineNone: as
    // they are).
    static uint32_t HomeStallionOf(uint32_t line, uint32_t sireLine, uint32_t damLine, uint32_t skip = 0) {
        // Stallions already at ranch 41 are passed over, so a second call brings home a different
        // one. The skip value counts down only on stallions that meet the other tests; at 0 the
        // comparison fails and that stallion is taken.
        for (uint32_t s = 0; s < kStallionNone; ++s) {
            if (IsStallionSlotFree(s) || IsStallionRetired(s) || GetStallionRanch(s) == 41) continue;
            const uint32_t sire = GetStallionSireRegistryId(s), dam = GetStallionDamRegistryId(s);
            if (sire >= kRegistryNone || dam >= kRegistryNone || skip-- > 0) continue;
            SetStallionRanch(s, 41);
            SetStallionStudYears(s, 0);
            SetStallionBigWins(s, 2);
            SetRegistryLine(GetStallionRegistryId(s), line);
            if (sireLine < kSireLineNone) SetRegistryLine(sire, sireLine);
            if (damLine < kSireLineNone) SetRegistryLine(dam, damLine);
            return s;
        }
        ADD_FAILURE() << "no stallion";
        return kStallionNone;
    }

    // A broodmare of the home areas whose best race is the fillies' crown, kept at the player's
    // ranch; the other crown mares lose their crown.
    static uint32_t CrownMare(uint32_t age, uint32_t foals) {
        uint16_t found[kBroodmareNone + 1];
        // The search runs to its end even after a mare is chosen, because the mares found later
        // must lose the crown too. The chosen mare has no young horse yet, so the daughters a test
        // adds are her only ones among the young horses.
        const uint32_t n = FindBroodmares(0x80000000u, nullptr, found);
        uint32_t mare = kBroodmareNone;
        uint16_t young[kYoungHorseNone + 1];
        const uint32_t youngCount = FindYoungHorsesNoFilter(0, young);
        for (uint32_t i = 0; i < n; ++i) {
            if (GetBroodmareBestRace(found[i]) == 1308) SetBroodmareBestRace(found[i], 0);
            bool hasYoung = false;
            for (uint32_t j = 0; j < youngCount && !hasYoung; ++j) hasYoung = GetYoungHorseDam(young[j]) == found[i];
            if (mare == kBroodmareNone && !hasYoung) mare = found[i];
        }
        // The crown is given after the loop, which would otherwise have taken it from her again.
        SetBroodmareBestRace(mare, 1308);
        SetBroodmareRanch(mare, 41);
        SetBroodmareAge(mare, age);
        SetBroodmareFoalCount(mare, foals);
        EXPECT_EQ(GetBroodmareAge(mare), age);
        return mare;
    }
    // Another home-area mare takes the crown too.
    static uint32_t SecondCrownMare(uint32_t first) {
        // Must be called after CrownMare, which strips the crown from the mares it finds. It
        // exists to break the rule that the chain wants a single crown mare.
        uint16_t found[kBroodmareNone + 1];
        const uint32_t n = FindBroodmares(0x80000000u, nullptr, found);
        for (uint32_t i = 0; i < n; ++i)
            if (found[i] != first) {
                SetBroodmareBestRace(found[i], 1308);
                return found[i];
            }
        return kBroodmareNone;
    }
    // Sex 1 marks a filly; the test of slot 116 sets 0 to make the same foal stop counting. Each
    // call uses another young horse, so calling it twice for a mare gives her two daughters.
    static uint32_t Daughter(uint32_t age, uint32_t mare, uint32_t speed) {
        const uint32_t y = HomeYoung(age);
        SetYoungHorseSex(y, 1);
        SetYoungHorseDam(y, mare);
        SetYoungHorseSpeed(y, speed);
        return y;
    }
    // The crown mare's daughter racing for the player.
    static uint32_t RacingDaughter(uint32_t age, uint32_t mare) {
        // The dam is a link to the broodmare, so the mare must exist first. Calling this twice
        // makes two racing daughters, which is how the conditions that want exactly one are
        // stopped.
        const uint32_t f = Mine(age);
        SetHorseSex(f, 1);
        SetHorseDam(f, mare);
        return f;
    }

    // The chains depend on who manages ranch 41: the tests use person 3 for the crown mare, person
    // 1 for slots 122 to 124 and person 0 for slots 125 to 127.
    static void Manager(uint32_t person) { SetRanchPerson(41, person); }
    static void Story(uint32_t flag, int on) { EventManager::SetHappened(kEventStoryFlags, flag, on); }

    // The name is built from the person at the ranch at the moment of the call, so it has to be
    // asked for after the test has settled who that is.
    std::string Keeper(uint32_t ranch) const { return "ranch-person " + std::to_string(GetRanchPerson(ranch)); }
    std::string TrainerOf(uint32_t h) const { return "trainer " + std::to_string(GetHorseTrainer(h)); }
};

// ---- Conditions ------------------------------------------------------------------------------------------

TEST_F(TailWeeklyTest, EachConditionHoldsAndItsFirstTestStopsIt) {
    // A case first makes the condition hold and then changes one thing that must stop it. The
    // draws are the random numbers handed out in order, kept apart for the two halves because a
    // condition that fails early draws fewer of them. The cases run in order on one world, and
    // several rely on what an earlier one left behind.
    struct Case {
        uint32_t slot;
        std::function<void()> hold;
        std::function<void()> stop;
        std::vector<uint16_t> holdDraws;
        std::vector<uint16_t> stopDraws;
    };
    // These are captured by reference, because the table is built before any of its functions
    // runs. One case can fill in a horse and a later case can change that same horse.
    uint32_t nervous = 0, unbroken = 0, fresh = 0, runner = 0, spa = 0, champion = 0, son = 0, supple = 0;
    uint32_t streaker = 0, veteran = 0, bloomer = 0, mare = 0, second = 0, filly = 0;
    const std::vector<Case> cases = {
        {96,
         [&] {
             // The first draw is the chance and the second picks among the yearlings that fit, so
             // the holding half needs two. The stopping half gets one: the chance is still drawn,
             // but there is nobody left to pick.
             WeeklyAt(1, 9, 0);
             nervous = HomeYoung(1);
             SetYoungHorseTemper1(nervous, 1);
             SetRanchFacilityI(41, 1);
             SetRanchFacilityH(41, 1);
         },
         [] { WeeklyAt(1, 8, 0); }, {0, 0}, {0}},
        {96, [] { WeeklyAt(1, 9, 0); }, [] { SetRanchFacilityI(41, 2); }, {0, 0}, {0}},
        {97,
         [&] {
             // The horse is two years old, out of training and without a last or a next race. The
             // second case for this slot shows that a runner code of 1 instead of 2 is enough to
             // stop it.
             WeeklyAt(1, 1, 0);
             SetRanchFacilityC(41, 1);
             unbroken = Mine(2);
             SetHorseInTraining(unbroken, 0);
             ClearHorseNextRace(unbroken);
             SetHorseLastRace(unbroken, kTailTestNoCode);
             SetHorseRunnerCodeC(unbroken, 2);
         },
         [] { WeeklyAt(1, 3, 0); }, {0, 0}, {0}},
        {97, [] { WeeklyAt(1, 1, 0); }, [&] { SetHorseRunnerCodeC(unbroken, 1); }, {0, 0}, {0}},
        {98,
         [&] {
             // The trainer's stored rank is the edge: 49 holds and 48 does not. Marking topic 10
             // stops the event as well; the topics are cleared before each case, which is why the
             // second case for this slot needs no preparation of its own.
             fresh = Mine(4, [](uint32_t h) { return GetHorseTemper1(h) == 0 && GetHorseTrainer(h) < 222; });
             Record(fresh, 1, 0);
             SetHorseRestReason(fresh, 0);
             SetHorseFatigue(fresh, 50);
             ClearHorseNextRace(fresh);
             SetTrainerRankHistory(GetHorseTrainer(fresh), 0, 49);
         },
         [] { EventManager::MarkTopicUsed(10); }, {0, 0}, {0}},
        {98, nullptr, [&] { SetTrainerRankHistory(GetHorseTrainer(fresh), 0, 48); }, {0, 0}, {0}},
        {99,
         [&] {
             // Fatigue 30 still passes and 31 does not.
             runner = Mine(4, [](uint32_t h) { return GetHorseTrainer(h) < 222; });
             Record(runner, 5, 1);
             SetHorseRestReason(runner, 0);
             SetHorseTemper2(runner, 3);
             SetHorseCondition(runner, 80);
             SetHorseFatigue(runner, 30);
             SetTrainerRankHistory(GetHorseTrainer(runner), 0, 29);
             // Comes last because it moves the calendar and needs the horse's age.
             GradeOneThisWeek(runner);
         },
         [] { EventManager::MarkTopicUsed(10); }, {0, 0}, {0}},
        {99, nullptr, [&] { SetHorseFatigue(runner, 31); }, {0, 0}, {0}},
        {100,
         [&] {
             // Ten weeks of rest hold and nine stop it. The chance draw is 9 here instead of 0,
             // and it still lets the event through.
             SetRanchFacilityJ(41, 1);
             spa = Mine(4);
             SetHorseRestReason(spa, 1);
             SetHorseGrowthReserve(spa, 0);
             SetHorseStrength(spa, 95);
             SetHorseRestWeeks(spa, 10);
         },
         [] { SetRanchFacilityJ(41, 0); }, {9, 0}, {9}},
        {100, [] { SetRanchFacilityJ(41, 1); }, [&] { SetHorseRestWeeks(spa, 9); }, {9, 0}, {9}},
        {101, nullptr, nullptr, {}, {}},
        {102,
         [&] {
             // The edges are a skill of 8 against 7 and 4 major wins against 3. The pair of lines
             // must be proven but not yet marked as compatible, since making it compatible is what
             // the action does.
             SetRanchPersonSkill3(GetRanchPerson(41), 8);
             champion = TakeHorse();
             SetHorseGradeWinLevel2(champion, 3);
             SetHorseMajorWins(champion, 4);
             WinLastWeek(champion, true);
             const uint32_t s = GetStallionLine(GetHorseSire(champion)), d = GetBroodmareLine(GetHorseDam(champion));
             SetSireLinePairProven(s, d, 1);
             SetSireLinePairCompatible(s, d, 0);
         },
         [] { SetRanchPersonSkill3(GetRanchPerson(41), 7); }, {0}, {}},
        {102, [] { SetRanchPersonSkill3(GetRanchPerson(41), 8); }, [&] { SetHorseMajorWins(champion, 3); }, {0}, {}},
        {103,
         [&] {
             // Continues with the champion of slot 102, whose win last week and manager's skill of
             // 8 still stand. The major wins go to 0 so that the sire's 20 graded wins by his
             // progeny decide; 19 are too few.
             SetStallionProgenyGradedWins(GetHorseSire(champion), 20);
             SetHorseMajorWins(champion, 0);
         },
         [&] { SetStallionProgenyGradedWins(GetHorseSire(champion), 19); }, {0}, {}},
        {104, nullptr, nullptr, {}, {}},
        {105,
         [&] {
             // The date is exact to the week: one week later the event is stopped. Both
             // flexibility values must be 3, and lowering one of them to 2 is enough to fail.
             WeeklyAt(1, 8, 0);
             supple = HomeYoung(1);
             SetYoungHorseSpeed(supple, 70);
             SetYoungHorseFlexibility1(supple, 3);
             SetYoungHorseFlexibility2(supple, 3);
         },
         [] { WeeklyAt(1, 8, 1); }, {}, {}},
        {105, [] { WeeklyAt(1, 8, 0); }, [&] { SetYoungHorseFlexibility2(supple, 2); }, {}, {}},
        {106,
         [&] {
             // Speed 65 is the lowest that passes here, 64 fails. The record has 4 wins in 10
             // starts, matching the four races that WinningRun links; a fifth win on the record
             // stops the event although the run itself is unchanged.
             streaker = Mine(4);
             SetHorseSpeed(streaker, 65);
             SetHorsePlace(streaker, 0);
             Record(streaker, 10, 4);
             WinningRun(streaker, 3);
         },
         [&] { SetHorseSpeed(streaker, 64); }, {}, {}},
        {106, [&] { SetHorseSpeed(streaker, 65); }, [&] { Record(streaker, 10, 5); }, {}, {}},
        {107,
         [&] {
             // The event belongs to the 99 starts, with the hundredth still to come: a record of
             // 100 stops it.
             veteran = Mine(7);
             Record(veteran, 99, 5);
             SetHorsePlace(veteran, 0);
             SetHorseGradeWinLevel2(veteran, 1);
             SetHorseMajorWins(veteran, 0);
             SetHorseClass(veteran, 6);
             const uint16_t last = WinLastWeek(veteran, false);
             const std::vector<uint16_t> season = SeasonCodes(7);
             // The next race must differ from the one just won, so the season's last code is used
             // unless that is the race won, and then the first.
             SetHorseNextRace(veteran, season.back() != last ? season.back() : season.front(), 1);
         },
         [&] { Record(veteran, 100, 5); }, {}, {}},
        {108,
         [&] {
             // A form cap of 9 holds and 10 stops it.
             bloomer = NotedYoung(1);
             SetYoungHorseSpeed(bloomer, 65);
             SetYoungHorseTemper1(bloomer, 0);
             SetYoungHorseTemper2(bloomer, 3);
             SetYoungHorseFormCap(bloomer, 9);
         },
         [&] { SetYoungHorseFormCap(bloomer, 10); }, {}, {}},
        {111,
         [] {
             // The title count can only be raised here, so the case that needs a count of 2 has to
             // come after the one that needs 1. The rank is stored from zero, which makes 9 the
             // tenth place.
             WeeklyAt(1, 0, 0);
             while (GetTitleCount(5) < 1) IncTitleCount(5);
             SetOwnerRankHistory(56, 0, 9);
         },
         [] { WeeklyAt(1, 0, 1); }, {}, {}},
        {111, [] { WeeklyAt(1, 0, 0); }, [] { IncTitleCount(5); }, {}, {}},
        {112,
         [] {
             // Rank 9 holds and 10 does not, so the event reaches down to the tenth place.
             WeeklyAt(1, 0, 0);
             while (GetTitleCount(6) < 1) IncTitleCount(6);
             SetRanchRankHistory(41, 0, 9);
         },
         [] { SetRanchRankHistory(41, 0, 10); }, {}, {}},
        {114, [] { WeeklyAt(0, 2, 0); }, [] { WeeklyAt(0, 2, 1); }, {}, {}},
        {115, [] { SetRanchFacilityF(41, 1); Story(22, 1); }, [] { SetRanchFacilityF(41, 0); }, {}, {}},
        {115, [] { SetRanchFacilityF(41, 1); }, [] { Story(22, 0); }, {}, {}},
        // The crown mare's chain, for ranch person 3.
        {117,
         [&] {
             // The three cases for this slot build on one another: the date, then the mare's age
             // of 9 against 10, then a second crown mare, each put right again by the next case
             // that needs it.
             Manager(3);
             WeeklyAt(1, 5, 1);
             mare = CrownMare(9, 1);
             filly = Daughter(0, mare, 60);
         },
         [] { WeeklyAt(1, 5, 2); }, {}, {}},
        {117, [] { WeeklyAt(1, 5, 1); }, [&] { SetBroodmareAge(mare, 10); }, {}, {}},
        {117, [&] { SetBroodmareAge(mare, 9); }, [&] { second = SecondCrownMare(mare); }, {}, {}},
        {116, [&] { SetWeekly(117, 1); SetBroodmareBestRace(second, 0); },
         [] { SetWeekly(117, 0); }, {}, {}},
        {116, [&] { SetWeekly(117, 1); SetBroodmareBestRace(second, 0); }, [&] { SetYoungHorseSex(filly, 0); }, {}, {}},
        {118,
         [&] {
             // The mark on slot 117 is still set from the case above and is cleared by the
             // stopping half. The yearling is a new daughter with speed 70, the previous foal
             // having been turned into a colt; speed 60 is too low.
             WeeklyAt(1, 7, 4);
             SetBroodmareAge(mare, 10);
             SetBroodmareFoalCount(mare, 2);
             filly = Daughter(1, mare, 70);
         },
         [] { SetWeekly(117, 0); }, {}, {}},
        {118, [] { SetWeekly(117, 1); }, [&] { SetYoungHorseSpeed(filly, 60); }, {}, {}},
        {119,
         [&] {
             // The race is looked for after the date is set, because RaceThisWeek searches the
             // current week. In the second case another two-year-old daughter stops the event.
             SetWeekly(118, 1);
             SetBroodmareAge(mare, 11);
             filly = RacingDaughter(2, mare);
             WeeklyAt(1, 6, 1);
             ASSERT_TRUE(RaceThisWeek(filly));
         },
         [] { SetWeekly(118, 0); }, {}, {}},
        {119, [] { SetWeekly(118, 1); }, [&] { RacingDaughter(2, mare); }, {}, {}},
        {120,
         [&] {
             // The filly must have won both stored races and be entered for race 975. The second
             // case replaces one winner with 10000, which stands for no horse in these tests.
             SetWeekly(119, 1);
             WeeklyAt(1, 9, 2);
             SetBroodmareAge(mare, 12);
             filly = RacingDaughter(3, mare);
             SetResultRunner(0x3A68, 0, 0, filly);
             SetResultRunner(0x5260, 0, 0, filly);
             SetHorseNextRace(filly, GetRaceSlotCodeOf(975), 1);
         },
         [] { SetWeekly(119, 0); }, {}, {}},
        // A race without a stored result was not won.
        {120, [] { SetWeekly(119, 1); }, [] { SetResultRunner(0x5260, 0, 0, 10000); }, {}, {}},
        {121,
         [&] {
             // Puts back the win that the case above removed and adds the third one. A second
             // three-year-old daughter then stops the event, as for slot 119.
             SetWeekly(120, 1);
             WeeklyAt(1, 9, 3);
             SetResultRunner(0x5260, 0, 0, filly);
             SetResultRunner(0xA668, 0, 0, filly);
         },
         [&] { RacingDaughter(3, mare); }, {}, {}},
        {122,
         [&] {
             // The line all but gone from the world: its stallions and horses of another line,
             // its prizes forgotten; the player's son below is what is left of it.
             for (uint32_t r = 0; r < kRegistryNone; ++r)
                 if (GetRegistryLine(r) == 12) SetRegistryLine(r, 13);
             // The order matters: the line is emptied from the registry and its prizes first, and
             // only then is the son's sire entered under it. Done the other way round, the
             // clearing would wipe out the son's line too. The share is checked below to be at
             // most 1 before the condition is asked.
             for (uint32_t region = 0; region < 3; ++region) SetSireLinePrize(12, region, 0);
             Manager(1);
             son = Mine(4);
             SetHorseSex(son, 0);
             SetHorseGradeWinLevel2(son, 3);
             SetHorseBirthRanch(son, 41);
             SetRegistryLine(GetStallionRegistryId(GetHorseSire(son)), 12);
             ASSERT_TRUE(IsHorseGradeOneWinner(son));
             ASSERT_LE(ComputeSireLineShareNow(12, 0), 1u);
         },
         [] { Manager(2); }, {}, {}},
        {122, [] { Manager(1); }, [&] { SetHorseBirthRanch(son, 40); }, {}, {}},
        {123,
         [] {
             SetWeekly(122, 1);
             HomeStallionOf(12, kSireLineNone, kSireLineNone);
         },
         [] { HomeStallionOf(12, kSireLineNone, kSireLineNone, 1); }, {}, {}},
        {124,
         [] {
             uint16_t home[kStallionNone + 1];
             const uint32_t n = FindStallionsOfRanchNoFilter(0, home, 41);
             for (uint32_t i = 0; i < n; ++i) SetStallionRanch(home[i], 40);
             SetWeekly(123, 1);
             HomeStallionOf(30, 12, kSireLineNone);
         },
         [] { SetWeekly(123, 0); }, {}, {}},
        {125,
         [&] {
             // The sire's line must be 22 and the dam's 17. Sex 2 passes here while sex 1, a
             // filly, does not.
             Manager(0);
             son = Mine(4);
             SetHorseSex(son, 2);
             SetHorseGradeWinLevel2(son, 3);
             SetHorseBirthRanch(son, 41);
             SetRegistryLine(GetStallionRegistryId(GetHorseSire(son)), 22);
             SetRegistryLine(GetBroodmareRegistryId(GetHorseDam(son)), 17);
         },
         [&] { SetHorseSex(son, 1); }, {}, {}},
        {126,
         [] {
             // Clears the home stallions for the same reason as slot 124. The stallion brought
             // home stays for slot 127, whose case prepares nothing but the manager and the mark
             // on slot 126.
             uint16_t home[kStallionNone + 1];
             const uint32_t n = FindStallionsOfRanchNoFilter(0, home, 41);
             for (uint32_t i = 0; i < n; ++i) SetStallionRanch(home[i], 40);
             SetWeekly(125, 1);
             HomeStallionOf(40, 22, 17);
         },
         [] { Manager(1); }, {}, {}},
        {127, [] { Manager(0); SetWeekly(126, 1); }, [] { HomeStallionOf(41, 22, 17, 1); }, {}, {}},
    };
    // The order of the table can't be changed freely, because facilities, marks, dates and horses
    // carry over from case to case.
    for (const Case& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot));
        EventManager::ClearTopics();
        if (c.hold) c.hold();
        {
            // The block ends this set of draws before the stopping half installs its own, so
            // unused or missing numbers can't leak between the two.
            test_support::ScriptedRandom draws(c.holdDraws);
            EXPECT_EQ(kWeeklyEventConditions[c.slot](), 1);
        }
        // Slots 101 and 104 have neither function: they hold with no preparation and nothing is
        // tried against them.
        if (!c.stop) continue;
        c.stop();
        test_support::ScriptedRandom draws(c.stopDraws);
        EXPECT_EQ(kWeeklyEventConditions[c.slot](), 0);
    }
}

TEST_F(TailWeeklyTest, TheChanceEventsDrawFirstEveryWeekAndPickAtRandom) {
    // August: no event, but the draw of the chance is made.
    WeeklyAt(1, 8, 0);
    {
        // The single bound of 1000 proves that the chance is drawn even in a week when the date
        // rules the event out. Moving the date test ahead of the draw would change the random
        // sequence of the following events.
        test_support::ScriptedRandom draws({0});
        EXPECT_EQ(WeeklyEventCond096(), 0);
        EXPECT_EQ(draws.Bounds(), std::vector<uint16_t>{1000});
    }
    // Two nervous yearlings: the second drawn.
    WeeklyAt(1, 10, 0);
    SetRanchFacilityH(41, 1);
    const uint32_t a = HomeYoung(1), b = HomeYoung(1);
    SetYoungHorseTemper1(a, 1);
    SetYoungHorseTemper1(b, 1);
    // The first number passes the chance, the second picks index 1 of the two yearlings.
    test_support::ScriptedRandom draws({0, 1});
    ASSERT_EQ(WeeklyEventCond096(), 1);
    EXPECT_EQ(draws.Bounds(), (std::vector<uint16_t>{1000, 2}));
    // The candidates are gathered in rising order, so index 1 is the higher of the two numbers.
    // The condition leaves its choice in this shared slot, and the action reads it from there.
    EXPECT_EQ(EventManager::slot[5], std::max(a, b));
}

// ---- The chance events' actions --------------------------------------------------------------------------

TEST_F(TailWeeklyTest, TheChanceEventsTellChangeTheirHorseAndUseTheTopic) {
    const uint32_t manager = GetRanchPerson(41);
    const std::string m = "M: ";
    // Builds the line that the scripted dialogue records when an information page is opened and
    // closed.
    auto info = [](const char* kind, uint32_t id) {
        return std::string("info ") + kind + " " + std::to_string(id) + " → " + std::to_string(kInfoClosed) + "\n";
    };
    const uint32_t y = HomeYoung(1);
    // A trainer of the detailed part: only those keep a rating and a conditioning skill.
    const uint32_t h = Mine(4, [](uint32_t x) { return GetHorseTrainer(x) < kTrainerDetailedCount; });
    // Taken once, because several cases change this trainer's values and check them afterwards.
    const uint32_t t = GetHorseTrainer(h);
    const std::string tr = TrainerOf(h) + ": ";
    struct Case {
        uint32_t slot;
        std::function<void()> setup;
        std::vector<uint16_t> draws;
        std::string scene;
        std::function<void()> after;
    };
    const std::vector<Case> cases = {
        {96,
         [&] {
             // Temper falls from 1 to 0 and the form cap by 5, from 40 to 35. Strength starts at
             // only 3 to show that the loss stops at 0 and doesn't wrap.
             EventManager::slot[5] = static_cast<uint16_t>(y);
             SetYoungHorseTemper1(y, 1);
             SetYoungHorseFormCap(y, 40);
             SetYoungHorseStrength(y, 3);
         },
         {5, 4}, m + "36077\n" + info("young-horse", y) + m + "36078\n" + m + "36079\n",
         [&] {
             EXPECT_EQ(GetYoungHorseTemper1(y), 0u);
             EXPECT_EQ(GetYoungHorseFormCap(y), 35u);
             EXPECT_EQ(GetYoungHorseStrength(y), 0u);
         }},
        {97,
         [&] {
             // The horse set here also serves slots 98, 99, 106 and 107, which don't set it again.
             // A form cap of 97 ends at 100, the top of the scale.
             EventManager::slot[0] = static_cast<uint16_t>(h);
             SetHorseRunnerCodeC(h, 2);
             SetHorseFormCap(h, 97);
             SetRanchPersonExp4(manager, 0);
         },
         {}, m + "36080\n" + info("racehorse", h) + m + "36081\n",
         [&] {
             EXPECT_EQ(GetHorseRunnerCodeC(h), 1u);
             EXPECT_EQ(GetHorseFormCap(h), 100u);
             EXPECT_EQ(GetRanchPersonExp4(manager), 5u);
         }},
        {98, [&] { SetHorseFatigue(h, 97); }, {}, tr + "36082\n" + info("racehorse", h) + tr + "36083\n",
         [&] { EXPECT_EQ(GetHorseFatigue(h), 100u); }},
        {99,
         [&] {
             // With a conditioning skill of 4 the condition rises by 8, from 60 to 68, and the
             // form cap by 5.
             SetHorseCondition(h, 60);
             SetTrainerConditioning(t, 4);
             SetHorseFormCap(h, 50);
         },
         {}, tr + "36084\n" + info("racehorse", h) + tr + "36085\n",
         [&] {
             EXPECT_EQ(GetHorseCondition(h), 68u);
             EXPECT_EQ(GetHorseFormCap(h), 55u);
         }},
        {106,
         [&] {
             // The trainer's rating of 97 is chosen to run into the limit of 100, while condition
             // and strength each show the plain gain of 5.
             SetHorseCondition(h, 89);
             SetHorseConditionState(h, 0);
             SetTrainerRating(t, 97);
             SetHorseStrength(h, 50);
         },
         {}, tr + "36093\n" + info("racehorse", h) + tr + "36094\n",
         [&] {
             EXPECT_EQ(GetHorseCondition(h), 94u);
             EXPECT_EQ(GetHorseConditionState(h), 3u);
             EXPECT_EQ(GetTrainerRating(t), 100u);
             EXPECT_EQ(GetHorseStrength(h), 55u);
         }},
        {107,
         [&] {
             // Popularity goes from 85 to 100 and the trainer's rating from 10 to 15; the two
             // values set to 0 both end at 3.
             SetHorsePopularity(h, 85);
             SetHorseHealth2(h, 0);
             SetHorseGrowthPersistence(h, 0);
             SetTrainerRating(t, 10);
         },
         {}, tr + "36095\n" + info("racehorse", h) + tr + "36096\n",
         [&] {
             EXPECT_EQ(GetHorsePopularity(h), 100u);
             EXPECT_EQ(GetHorseHealth2(h), 3u);
             EXPECT_EQ(GetHorseGrowthPersistence(h), 3u);
             EXPECT_EQ(GetTrainerRating(t), 15u);
         }},
        {108, [&] { EventManager::slot[5] = static_cast<uint16_t>(y); SetYoungHorseFormCap(y, 95); }, {},
         m + "36097\n" + info("young-horse", y) + m + "36098\n", [&] { EXPECT_EQ(GetYoungHorseFormCap(y), 100u); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot));
        EventManager::ClearTopics();
        c.setup();
        script_.Forget();
        {
            ScopedDialogue use(script_);
            test_support::ScriptedRandom draws(c.draws);
            // The result is 0 even though the scene was played, so these events are not used up
            // and can return. What holds them back within the week is topic 10, checked below.
            EXPECT_EQ(kWeeklyEventActions[c.slot](), 0);
        }
        EXPECT_EQ(script_.Scene(), Expect(c.scene));
        EXPECT_TRUE(EventManager::IsTopicUsed(10));
        c.after();
    }
    // Under automatic advance they stay pending without a word.
    SetAutoAdvanceWeeks(2);
    script_.Forget();
    for (uint32_t slot : {96u, 97u, 98u, 99u, 100u, 102u, 103u, 105u, 106u, 107u, 108u, 109u, 110u})
        EXPECT_EQ(kWeeklyEventActions[slot](), 0) << slot;
    EXPECT_TRUE(script_.lines.empty()) << script_.Transcript();
}

TEST_F(TailWeeklyTest, TheHotSpringRaisesTheReserveOnlyWhereItStaysWithinTheScale) {
    const uint32_t h = Mine(5);
    EventManager::slot[0] = static_cast<uint16_t>(h);
    struct Case {
        uint16_t reserveDraw, strengthDraw;
        uint32_t reserve, strength;
    };
    // A draw of 0 adds 3 to the reserve and lands exactly on 100. The larger draws would pass 100,
    // and then the reserve stays at 97 instead of being cut to the limit. Strength gains 3 plus
    // its draw: 90 with a draw of 2 becomes 95.
    for (const Case& c : {Case{0, 0, 100, 93}, Case{1, 2, 97, 95}, Case{2, 1, 97, 94}}) {
        SCOPED_TRACE(c.reserveDraw);
        // The three values are written anew on each round, since the action has changed them in
        // the round before.
        SetHorseGrowthReserve(h, 97);
        SetHorseFatigue(h, 3);
        SetHorseStrength(h, 90);
        ScopedDialogue use(script_);
        test_support::ScriptedRandom draws({c.reserveDraw, c.strengthDraw});
        EXPECT_EQ(WeeklyEventAction100(), 0);
        EXPECT_EQ(GetHorseGrowthReserve(h), c.reserve);
        EXPECT_EQ(GetHorseFatigue(h), 0u);
        EXPECT_EQ(GetHorseStrength(h), c.strength);
    }
}

TEST_F(TailWeeklyTest, AProvenCrossTurnsOutAMatchBothWays) {
    // A cross of two different known lines.
    const uint32_t h = TakeHorse(0, [](uint32_t x) {
        // The two lines must differ, otherwise the two directions of the pair would be one entry
        // and the check both ways would prove nothing.
        const uint32_t sire = GetStallionLine(GetHorseSire(x)), dam = GetBroodmareLine(GetHorseDam(x));
        return sire < kSireLineNone && dam < kSireLineNone && sire != dam;
    });
    const uint32_t s = GetStallionLine(GetHorseSire(h)), d = GetBroodmareLine(GetHorseDam(h));
    ASSERT_LT(s, kSireLineNone);
    ASSERT_LT(d, kSireLineNone);
    ASSERT_NE(s, d);
    // Both directions are cleared first, so the marks found afterwards can only come from the
    // action.
    SetSireLinePairCompatible(s, d, 0);
    SetSireLinePairCompatible(d, s, 0);
    SetHorseMajorWins(h, 5);
    const uint16_t code = WinLastWeek(h, true);
    EventManager::slot[0] = static_cast<uint16_t>(h);
    const uint32_t manager = GetRanchPerson(41);
    SetRanchPersonExp2(manager, 0);
    ScopedDialogue use(script_);
    std::string said;
    // Keeps the text that was spoken as well as its number, so that the name of the race just won
    // can be looked for in it.
    script_.onTalk = [&](const test_support::TalkRecord& t) { said = t.text; };
    EXPECT_EQ(WeeklyEventAction102(), 0);
    EXPECT_EQ(script_.Scene(), Expect("M: 36090\n"));
    EXPECT_NE(said.find(GetRaceName(GetRaceIndexFromCode(code))), std::string::npos) << said;
    EXPECT_TRUE(IsSireLinePairCompatible(s, d));
    EXPECT_TRUE(IsSireLinePairCompatible(d, s));
    EXPECT_EQ(GetRanchPersonExp2(manager), 5u);
    EXPECT_TRUE(EventManager::IsTopicUsed(10));
}

TEST_F(TailWeeklyTest, FourWinsInARowNeedTheWholeRunWithStoredResults) {
    const uint32_t h = Mine(4);
    SetHorseSpeed(h, 70);
    SetHorsePlace(h, 0);
    Record(h, 12, 4);
    std::vector<uint16_t> run = WinningRun(h, 3);
    ASSERT_EQ(run.size(), 4u);
    ASSERT_EQ(WeeklyEventCond106(), 1);
    EXPECT_EQ(EventManager::slot[0], h);
    // The third race back lost, or no stored race before the second: no event.
    SetResultRunner(run[3], 0, 0, h + 1);
    // The horse is put second in that race, so it still ran there and only the win is missing.
    SetResultRunner(run[3], 1, 0, h);
    EXPECT_EQ(WeeklyEventCond106(), 0);
    // Restoring the win and asking again shows that the lost race was the cause, before the next
    // obstacle is tried.
    SetResultRunner(run[3], 0, 0, h);
    ASSERT_EQ(WeeklyEventCond106(), 1);
    // The fourth win is still stored, but the chain now ends one race before it and can't reach
    // it.
    SetResultPrevRace(run[2], 0, 0, kTailTestNoCode);
    EXPECT_EQ(WeeklyEventCond106(), 0);
}

// ---- The rivalries -----------------------------------------------------------------------------------------

TEST_F(TailWeeklyTest, ARivalOfBothSpringRacesMeetsThePlayersHorseAgain) {
    // The rival is the first three-year-old of the search that doesn't belong to the player; 10000
    // is returned when there is none, and the check below stops the test in that case.
    const uint32_t g = Mine(3), a = [] {
        uint16_t found[kRacehorseNone + 1];
        const uint32_t n = FindRacehorsesNoFilter(0xB07C0000u, found);
        for (uint32_t i = 0; i < n; ++i)
            if (!IsPlayerHorse(found[i]) && GetHorseAge(found[i]) == 3) return static_cast<uint32_t>(found[i]);
        return 10000u;
    }();
    ASSERT_LT(a, 10000u);
    const std::vector<uint16_t> season = SeasonCodes(3);
    for (uint32_t h : {a, g}) {
        // The two horses get different last races, the first and second codes of the season, and
        // each wins its own, so neither overwrites the other's result.
        SetHorseLastRace(h, season[h == a ? 0 : 1]);
        SetResultRunner(season[h == a ? 0 : 1], 0, 0, h);
    }
    auto meet = [](uint16_t code, uint32_t winner, uint32_t second) {
        SetResultRunner(code, 0, 0, winner);
        SetResultRunner(code, 1, 0, second);
    };
    struct Case {
        uint32_t slot, month, week, race;
        uint16_t first, second;
        uint32_t message;
    };
    for (const Case& c : {Case{109, 9, 3, 1009, 0x3E60, 0x5660, 36099}, Case{110, 9, 2, 975, 0x5260, 0x3A68, 36101}}) {
        SCOPED_TRACE(c.slot);
        WeeklyAt(1, c.month, c.week);
        meet(c.first, a, g);
        meet(c.second, a, g);
        for (uint32_t h : {a, g}) {
            // Both horses are entered for the same race, so that they meet again this week.
            SetHorseNextRace(h, GetRaceSlotCodeOf(c.race), 1);
            ASSERT_EQ(GetRaceIndexFromCode(static_cast<uint16_t>(GetHorseNextRace(h))), c.race);
        }
        EventManager::ClearTopics();
        ASSERT_EQ(kWeeklyEventConditions[c.slot](), 1);
        // The player's horse goes to slot 0 and the rival to slot 1, whatever their order in the
        // results.
        EXPECT_EQ(EventManager::slot[0], g);
        EXPECT_EQ(EventManager::slot[1], a);
        // The player's horse as the winner of both: no event; a race without a stored result never
        // has the same winner.
        meet(c.first, g, a);
        // Swaps the winner of both races. The rival then finishes behind the player's horse twice
        // and has nothing to avenge him for.
        meet(c.second, g, a);
        EXPECT_EQ(kWeeklyEventConditions[c.slot](), 0);
        meet(c.first, 10000, 10000);
        meet(c.second, 10000, 10000);
        EXPECT_EQ(kWeeklyEventConditions[c.slot](), 0);
        meet(c.first, a, g);
        meet(c.second, a, g);

        // Each value gains 5 except the form, which is lifted from 10 to the new form cap: the cap
        // goes from 60 to 65 and the form becomes 65 with it.
        SetHorseCondition(g, 70);
        SetHorseFormCap(g, 60);
        SetHorseForm(g, 10);
        SetHorseStrength(g, 40);
        script_.Forget();
        ScopedDialogue use(script_);
        EXPECT_EQ(kWeeklyEventActions[c.slot](), 0);
        const std::string tr = TrainerOf(g) + ": ";
        EXPECT_EQ(script_.Scene(), tr + std::to_string(c.message) + "\ninfo racehorse " + std::to_string(g) + " → " +
                                       std::to_string(kInfoClosed) + "\n" + tr + std::to_string(c.message + 1) + "\n");
        EXPECT_EQ(GetHorseCondition(g), 75u);
        EXPECT_EQ(GetHorseFormCap(g), 65u);
        EXPECT_EQ(GetHorseForm(g), 65u);
        EXPECT_EQ(GetHorseStrength(g), 45u);
        EXPECT_TRUE(EventManager::IsTopicUsed(10));
    }
}

// ---- Titles and the completed ranch --------------------------------------------------------------------

TEST_F(TailWeeklyTest, TheFirstTitleIsCongratulatedWithThePlace) {
    WeeklyAt(2, 0, 0);
    while (GetTitleCount(5) < 1) IncTitleCount(5);
    // The stored rank counts from zero, so 3 must be spoken as fourth place. The check below takes
    // the digit in full or half width.
    SetOwnerRankHistory(56, 0, 3);
    ASSERT_EQ(WeeklyEventCond111(), 1);
    ScopedDialogue use(script_);
    std::vector<std::string> said;
    script_.onTalk = [&](const test_support::TalkRecord& t) { said.push_back(t.text); };
    // The result 1 marks the event as used, unlike the chance events, which give 0.
    EXPECT_EQ(WeeklyEventAction111(), 1);
    EXPECT_EQ(script_.Scene(), Expect("S: 45318\nS: 45319\n"));
    ASSERT_FALSE(said.empty());
    EXPECT_TRUE(said[0].find("４位") != std::string::npos || said[0].find("4位") != std::string::npos) << said[0];
    // Under automatic advance the congratulations are used up without a word.
    SetAutoAdvanceWeeks(1);
    script_.Forget();
    EXPECT_EQ(WeeklyEventAction112(), 1);
    EXPECT_TRUE(script_.lines.empty());
}

TEST_F(TailWeeklyTest, ACompletedRanchWithSixUpgradedSitesOpensTheEnding) {
    SetRanchFacilityA(41, 2);
    SetRanchFacilityB(41, 2);
    for (auto set : {SetRanchFacilityC, SetRanchFacilityD, SetRanchFacilityE, SetRanchFacilityF, SetRanchFacilityG,
                     SetRanchFacilityH, SetRanchFacilityI, SetRanchFacilityJ})
        set(41, 2);
    // Six of the eleven sites are in state 1, counted as upgraded, and the other five in state 2.
    // The number has to be exact: a seventh upgraded site stops the event, and so does one
    // facility of the ten below 2.
    for (uint32_t slot = 0; slot < 11; ++slot) SetRanchSlotState(41, slot, slot < 6 ? 1 : 2);
    ASSERT_EQ(WeeklyEventCond113(), 1);
    SetRanchSlotState(41, 6, 1);
    EXPECT_EQ(WeeklyEventCond113(), 0);   // seven upgraded
    SetRanchSlotState(41, 6, 2);
    SetRanchFacilityB(41, 1);
    EXPECT_EQ(WeeklyEventCond113(), 0);   // nine complete
    SetRanchFacilityB(41, 2);

    // The flag is set in one week's run; weekly event 2 starts the ending in the next.
    for (uint32_t slot = 7; slot <= 14; ++slot) SetWeekly(slot, 1);
    SetAutoAdvanceWeeks(52);
    WeeklyAt(2, 5, 0);
    std::vector<uint32_t> runs;
    static std::vector<uint32_t>* seen = nullptr;
    // The observer captures nothing, so it reaches the local list through this static pointer.
    seen = &runs;
    g_EventActionObserver = [](int category, uint32_t slot, int) {
        if (category == kEventWeekly && (slot == 2 || slot == 113)) seen->push_back(slot);
    };
    ScopedDialogue use(script_);
    EventManager::RunAll(kEventWeekly, 0);
    EXPECT_TRUE(EventManager::IsHappened(kEventStoryFlags, 18));
    EXPECT_EQ(runs, std::vector<uint32_t>{113});
    WeeklyAt(2, 5, 1);
    // The topics of the first week are cleared before the second run, as the year test does
    // between its weeks.
    EventManager::ClearTopics();
    EventManager::RunAll(kEventWeekly, 0);
    // Taken off before the test ends, because the observer writes to a list that lives only as
    // long as this test.
    g_EventActionObserver = nullptr;
    EXPECT_EQ(runs, (std::vector<uint32_t>{113, 2}));
}

// ---- The edited stallion ---------------------------------------------------------------------------------

class EditedStallionTest : public TailWeeklyTest {
protected:
    // Removes the edited mark from the stallions in use before giving it to one, so exactly one
    // carries it. He is then moved to the first ranch other than 41 that lies in the same area and
    // has a person numbered up to 101.
    void SetUp() override {
        TailWeeklyTest::SetUp();
        WeeklyAt(0, 2, 0);
        // One edited stallion, standing at a ranch of the player's area.
        for (uint32_t s = 0; s < kStallionNone; ++s)
            if (!IsStallionSlotFree(s)) SetStallionEdited(s, 0);
        stallion_ = HomeStallion();
        ASSERT_LT(stallion_, kStallionNone);
        for (uint32_t r = 0; r < kRanchCount && ranch_ == kRanchCount; ++r)
            if (r != 41 && GetRanchArea(r) == GetRanchArea(41) && GetRanchPerson(r) <= 101) ranch_ = r;
        ASSERT_LT(ranch_, kRanchCount);
        SetStallionRanch(stallion_, ranch_);
        SetStallionEdited(stallion_, 1);
        SetStallionState(stallion_, 0);
        // A known start, so that the gain of 5 by the visit, from 20 to 25, can be seen and a
        // closed offer can be shown to change nothing.
        SetRanchRelation(ranch_, 20);
    }
    uint32_t stallion_ = kStallionNone;
    uint32_t ranch_ = kRanchCount;
};

TEST_F(EditedStallionTest, WithoutTheStoryFlagTheOfferIsClosedQuietly) {
    ScopedDialogue use(script_);
    EXPECT_EQ(WeeklyEventAction114(), 1);
    EXPECT_TRUE(script_.lines.empty());
    // The follow-up in slot 115 is marked as done, so the move can't come after an offer that was
    // not made.
    EXPECT_TRUE(EventManager::IsHappened(kEventWeekly, 115));
    // The flag set but the edited stallion gone: the same.
    SetWeekly(115, 0);
    Story(22, 1);
    SetStallionEdited(stallion_, 0);
    EXPECT_EQ(WeeklyEventAction114(), 1);
    EXPECT_TRUE(script_.lines.empty());
    EXPECT_TRUE(EventManager::IsHappened(kEventWeekly, 115));
    EXPECT_EQ(GetRanchRelation(ranch_), 20u);
}

TEST_F(EditedStallionTest, TheUncleTellsOfItAndThePlayerSeesItAtItsRanch) {
    Story(22, 1);
    SetFacilityUnderWork(0);
    // Played under automatic advance too.
    SetAutoAdvanceWeeks(3);
    ScopedDialogue use(script_);
    EXPECT_EQ(WeeklyEventAction114(), 1);
    const std::string k = Keeper(ranch_) + ": ", u = "uncle: ";
    EXPECT_EQ(script_.Scene(),
              Expect("S: 7279\n" + u + "7280\nS: 7281\n" + u + "7282\nS: 7284\n" + k + "7285\nS: 7286\n" + k +
                     "7287\ninfo stallion " + std::to_string(stallion_) + " → " + std::to_string(kInfoClosed) + "\n" +
                     k + "7288\n" + u + "7289\n" + k + "7290\nS: 7291\n" + k + "7292\nS: 7293\n" + u + "7294\n" + k +
                     "7295\nS: 7296\n" + k + "7297\nS: 7298\n"));
    EXPECT_EQ(GetRanchRelation(ranch_), 25u);
    // After a played visit slot 115 stays open, in contrast to the closed offer, and the move can
    // follow later.
    EXPECT_FALSE(EventManager::IsHappened(kEventWeekly, 115));
}

TEST_F(EditedStallionTest, ItMovesToThePlayersRanchOnceTheBarnStands) {
    Story(22, 1);
    // Any value but 0 would do: it shows that the years at the ranch start again after the move.
    SetStallionYearsAtRanch(stallion_, 4);
    SetRanchFacilityF(41, 1);
    ASSERT_EQ(WeeklyEventCond115(), 1);
    ScopedDialogue use(script_);
    EXPECT_EQ(WeeklyEventAction115(), 1);
    const std::string k = Keeper(ranch_) + ": ", u = "uncle: ";
    EXPECT_EQ(script_.Scene(), Expect(u + "49033\nS: 49034\n" + u + "49035\nS: 49036\n" + k + "49037\n" + u + "49038\n" +
                                      k + "49039\nS: 49040\n" + k + "49041\nS: 49042\n"));
    EXPECT_EQ(GetStallionRanch(stallion_), 41u);
    EXPECT_EQ(GetStallionYearsAtRanch(stallion_), 0u);
}

TEST_F(EditedStallionTest, APensionedOrSecondEditedStallionNeverMoves) {
    Story(22, 1);
    ScopedDialogue use(script_);
    // State 1 is the pensioned stallion. The action gives 1 and says nothing, so the event is used
    // up without a move.
    SetStallionState(stallion_, 1);
    EXPECT_EQ(WeeklyEventAction115(), 1);
    SetStallionState(stallion_, 0);
    uint32_t other = kStallionNone;
    for (uint32_t s = 0; s < kStallionNone && other == kStallionNone; ++s)
        if (!IsStallionSlotFree(s) && s != stallion_ && !IsStallionRetired(s)) other = s;
    // With two edited stallions the event is again used up without a word and the first one stays
    // where he is.
    SetStallionEdited(other, 1);
    EXPECT_EQ(WeeklyEventAction115(), 1);
    EXPECT_TRUE(script_.lines.empty());
    EXPECT_EQ(GetStallionRanch(stallion_), ranch_);
    // Under automatic advance it waits.
    SetStallionEdited(other, 0);
    // The mark is taken from the second stallion first, so that automatic advance is the only
    // thing left in the way. The result is then 0: the event stays open and the move is only put
    // off.
    SetAutoAdvanceWeeks(1);
    EXPECT_EQ(WeeklyEventAction115(), 0);
    EXPECT_EQ(GetStallionRanch(stallion_), ranch_);
}

// ---- The manager's chains ----------------------------------------------------------------------------------

TEST_F(TailWeeklyTest, TheCrownMaresFoalIsRaisedToTheChainsSpeed) {
    Manager(3);
    const uint32_t mare = CrownMare(8, 1);
    struct Case {
        uint32_t before, after;
    };
    // The speed gains 5 but is not carried past 77 and ends no lower than 70; a foal already above
    // 77 keeps its speed. So 74 becomes 77, 66 becomes 71, 40 becomes 70 and 80 stays 80.
    for (const Case& c : {Case{74, 77}, Case{66, 71}, Case{65, 70}, Case{80, 80}, Case{72, 77}, Case{40, 70}}) {
        SCOPED_TRACE(c.before);
        const uint32_t y = Daughter(0, mare, c.before);
        EventManager::slot[4] = static_cast<uint16_t>(mare);
        EventManager::slot[5] = static_cast<uint16_t>(y);
        script_.Forget();
        ScopedDialogue use(script_);
        EXPECT_EQ(WeeklyEventAction117(), 1);
        EXPECT_EQ(GetYoungHorseSpeed(y), c.after);
    }
    // The record is emptied in each round, so this is the scene of the last foal alone.
    EXPECT_EQ(script_.Scene(), Expect("M: 63000\nM: 63001\nM: 63002\nM: 63003\nM: 63004\nM: 63005\nM: 63006\nM: 63007\n"
                                      "M: 63008\nM: 63009\n"));
}

TEST_F(TailWeeklyTest, TheChainsTalkAndLeaveTheirMarks) {
    Manager(3);
    const uint32_t mare = CrownMare(10, 2);
    const uint32_t y = Daughter(1, mare, 75);
    const uint32_t f = RacingDaughter(3, mare);
    const uint32_t manager = 3;
    SetRanchPersonExp4(manager, 0);
    struct Case {
        uint32_t slot;
        std::function<void()> setup;
        std::string scene;
        std::function<void()> after;
    };
    // The filly put into slot 0 for 119 is used by 120 and 121 as well. Temper starts at 3 and
    // must stay there, which shows the top of its scale. The closing step 116 has no scene; it
    // marks slots 118 to 121, so the rest of the chain is ended.
    const std::vector<Case> cases = {
        {118, [&] { EventManager::slot[5] = static_cast<uint16_t>(y); SetYoungHorseHealth2(y, 1); },
         "M: 63010\nM: 63011\nM: 63012\nM: 63013\nS: 63014\n", [&] { EXPECT_EQ(GetYoungHorseHealth2(y), 2u); }},
        {119, [&] { EventManager::slot[0] = static_cast<uint16_t>(f); SetHorseTemper2(f, 3); },
         "M: 63015\nM: 63016\nM: 63017\nM: 63018\nM: 63019\nM: 63020\nS: 63021\n",
         [&] { EXPECT_EQ(GetHorseTemper2(f), 3u); }},
        {120, [&] { SetHorseGuts2(f, 0); }, "M: 63022\nM: 63023\nM: 63024\nS: 63025\n",
         [&] { EXPECT_EQ(GetHorseGuts2(f), 1u); }},
        {121, nullptr, "M: 63026\nM: 63027\nM: 63028\nM: 63029\nS: 63030\n",
         [&] {
             EXPECT_EQ(GetRanchPersonExp4(manager), 1u);
             EXPECT_TRUE(EventManager::IsHappened(kEventWeekly, 116));
         }},
        {116, nullptr, "",
         [] {
             for (uint32_t slot = 118; slot <= 121; ++slot) EXPECT_TRUE(EventManager::IsHappened(kEventWeekly, slot));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        if (c.setup) c.setup();
        script_.Forget();
        ScopedDialogue use(script_);
        EXPECT_EQ(kWeeklyEventActions[c.slot](), 1);
        EXPECT_EQ(script_.Scene(), Expect(c.scene));
        c.after();
    }
}

TEST_F(TailWeeklyTest, TheCrownDaughterRacesNeitherInAprilNorInMay) {
    Manager(3);
    const uint32_t mare = CrownMare(11, 1);
    SetWeekly(118, 1);
    const uint32_t f = RacingDaughter(2, mare);
    struct Case {
        uint32_t month, week;
        // Expected result of the condition for that date: it stays 0 up to the first week of month
        // 5 and becomes 1 from the second.
        int expected;
    };
    for (const Case& c : {Case{3, 1, 0}, Case{4, 2, 0}, Case{5, 0, 0}, Case{5, 1, 1}, Case{6, 0, 1}}) {
        SCOPED_TRACE(c.month * 10 + c.week);
        WeeklyAt(1, c.month, c.week);
        ASSERT_TRUE(RaceThisWeek(f));
        EXPECT_EQ(WeeklyEventCond119(), c.expected);
    }
    // Raced in the week after: no event.
    WeeklyAt(1, 6, 0);
    ASSERT_TRUE(RaceThisWeek(f));
    // The race is chosen with the calendar one week ahead and the date is then set back, so the
    // entry stands but lies in the coming week. A race that isn't run this week does not count.
    WeeklyAt(1, 5, 3);
    EXPECT_EQ(WeeklyEventCond119(), 0);
}

TEST_F(TailWeeklyTest, ThePersonTwosRanchHasNoneOfTheChains) {
    Manager(2);
    // Clears the marks, then sets the one before each step, so that a missing earlier step can't
    // be what keeps a condition at 0. What remains to stop them is the person at the ranch.
    for (uint32_t slot = 116; slot <= 127; ++slot) SetWeekly(slot, 0);
    for (uint32_t slot : {117u, 118u, 119u, 120u, 121u, 122u, 123u, 124u, 125u, 126u, 127u}) SetWeekly(slot - 1, 1);
    WeeklyAt(1, 5, 1);
    CrownMare(8, 1);
    for (uint32_t slot = 116; slot <= 127; ++slot) EXPECT_EQ(kWeeklyEventConditions[slot](), 0) << slot;
}

TEST_F(TailWeeklyTest, TheLineChainsTellOfTheirHorseOrStallion) {
    const uint32_t h = Mine(4);
    const uint32_t s = HomeStallionOf(12, kSireLineNone, kSireLineNone);
    EventManager::slot[0] = static_cast<uint16_t>(h);
    EventManager::slot[3] = static_cast<uint16_t>(s);
    struct Case {
        uint32_t slot, manager, first, last, experience;
    };
    // The manager speaks the messages from the first up to the one before the last, and the last
    // is spoken by S: slot 122 gives 63031 to 63040 and then 63041. Only the closing steps of the
    // two chains, 124 and 127, add to the manager's experience.
    for (const Case& c : {Case{122, 1, 63031, 63041, 0}, Case{123, 1, 63042, 63048, 0}, Case{124, 1, 63049, 63055, 1},
                          Case{125, 0, 63056, 63066, 0}, Case{126, 0, 63067, 63073, 0}, Case{127, 0, 63074, 63080, 1}}) {
        SCOPED_TRACE(c.slot);
        Manager(c.manager);
        SetRanchPersonExp4(c.manager, 0);
        std::string scene;
        for (uint32_t m = c.first; m < c.last; ++m) scene += "M: " + std::to_string(m) + "\n";
        scene += "S: " + std::to_string(c.last) + "\n";
        script_.Forget();
        ScopedDialogue use(script_);
        EXPECT_EQ(kWeeklyEventActions[c.slot](), 1);
        EXPECT_EQ(script_.Scene(), Expect(scene));
        EXPECT_EQ(GetRanchPersonExp4(c.manager), c.experience);
    }
    // Under automatic advance every story waits for a week the player sees.
    SetAutoAdvanceWeeks(1);
    script_.Forget();
    for (uint32_t slot = 117; slot <= 127; ++slot) EXPECT_EQ(kWeeklyEventActions[slot](), 0) << slot;
    EXPECT_TRUE(script_.lines.empty());
}

// ---- On screen ---------------------------------------------------------------------------------------------

TEST_F(TailWeeklyTest, ASuppleYearlingOnScreen) {
    const uint32_t y = HomeYoung(1);
    EventManager::slot[5] = static_cast<uint16_t>(y);
    // Draws the talks on the screen while script_ goes on recording them, so the picture can be
    // compared.
    test_support::TalksOnScreen screen(script_);
    ScopedDialogue use(screen);
    test_support::ScriptedPlayer player(*platform_);
    // Over the picture of the yearling at play.
    player.Next().Next().Next().Then([](plat::null::NullPlatform&, uint64_t) {
        test_support::ExpectPresentedMatchesGolden("weekly_supple_yearling");
    });
    // Four more presses finish the scene. The check at the end that none are left fixes its
    // length: a shorter scene would leave presses over.
    for (int i = 0; i < 4; ++i) player.Next();
    EXPECT_EQ(WeeklyEventAction105(), 0);
    EXPECT_EQ(player.Remaining(), 0u);
}

// ---- A year of the whole table -------------------------------------------------------------------------------

std::vector<std::pair<uint32_t, uint32_t>> g_TailRuns;   // week, slot of the actions 96-127 run
// The week is global, like the list of runs, because the observer has no captures and can't see
// the loop's variables.
uint32_t g_TailWeek = 0;

TEST_F(TailWeeklyTest, AYearOfTheWholeTableIsTheSameFromOneSeed) {
    // Puts back the event marks, the calendar and the random seed for each run but not the horses,
    // so the second year starts from the world the first one left. Equal runs therefore also show
    // that the first year left nothing behind that changes which actions run.
    auto year = [this](std::vector<std::pair<uint32_t, uint32_t>>& runs, uint32_t seed) {
        EventManager::Init();
        for (uint32_t slot = 0; slot < 128; ++slot) SetWeekly(slot, 0);
        // Slots 7 to 14 and 114 count as already done, so they take no part in the year.
        for (uint32_t slot = 7; slot <= 14; ++slot) SetWeekly(slot, 1);
        SetWeekly(114, 1);
        SetYearCounter(1);
        ScopedRandomSeed seeded(seed);
        g_TailRuns.clear();
        g_EventActionObserver = [](int category, uint32_t slot, int) {
            if (category == kEventWeekly && slot >= 96) g_TailRuns.emplace_back(g_TailWeek, slot);
        };
        // Automatic advance covers the 52 weeks, so no scene may wait for the player; the empty
        // scene is checked at the end of the run.
        SetAutoAdvanceWeeks(52);
        script_.Forget();
        ScopedDialogue use(script_);
        for (g_TailWeek = 0; g_TailWeek < 52; ++g_TailWeek) {
            SetPeriodCounter(g_TailWeek / 4);
            SetWeekCounter(g_TailWeek % 4);
            // Topics last for one week. Without this a topic used in the first weeks would hold
            // back events for the rest of the year.
            EventManager::ClearTopics();
            EventManager::RunAll(kEventWeekly, 0);
        }
        g_EventActionObserver = nullptr;
        SetAutoAdvanceWeeks(0);
        EXPECT_TRUE(script_.scene.empty()) << script_.Scene();
        runs = g_TailRuns;
    };
    // A supple yearling at the ranch for the scene of week 35.
    const uint32_t y = HomeYoung(1);
    // Speed and both flexibility values satisfy slot 105 for the whole year, so the date alone
    // decides when it runs.
    SetYoungHorseSpeed(y, 80);
    SetYoungHorseFlexibility1(y, 3);
    SetYoungHorseFlexibility2(y, 3);
    SetRanchFacilityJ(41, 1);
    std::vector<std::pair<uint32_t, uint32_t>> first, second;
    year(first, 77);
    year(second, 77);
    EXPECT_EQ(first, second);
    // One list of weeks for each of the 128 weekly slots. Comparing whole lists checks that the
    // action ran in the expected week and also that it did not run again.
    std::vector<uint32_t> weeksOf[128];
    for (const auto& [week, slot] : first) weeksOf[slot].push_back(week);
    EXPECT_EQ(weeksOf[101], std::vector<uint32_t>{0});
    EXPECT_EQ(weeksOf[104], std::vector<uint32_t>{0});
    EXPECT_EQ(weeksOf[105], std::vector<uint32_t>{35});
}

}  // namespace
