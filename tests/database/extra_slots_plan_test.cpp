// The player's horse extra slots and young-horse notes: slot finding, history, race-plan spacing,
// the plan's edits and the jockey choice for overseas races.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "database/entities/horse_extra_slots.h"
#include "database/entities/jockey.h"
#include "database/rules/race_plan.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "database/storage/search_conditions.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "database/entities/trainer.h"
#include "database/entities/young_horse.h"
#include "tests/database/world11_fixture.h"

namespace {

using Race = world11::RaceMasterBuilder::Race;

// Splits a running week into period and week as the race codes want it. Type and number keep races
// of one week apart.
uint16_t Code(uint32_t w, uint32_t type = 0, uint32_t number = 9, uint32_t age = 3) {
    return MakeRaceCode(w / 4, w % 4, 1, type, number, age);
}

// Every test starts with horse 5 of the player holding slot_, and an empty plan.
class ExtraSlots : public world11::World {
protected:
    void SetUp() override {
        // The world has to exist before a horse can be made in it, and the horse before it can be
        // given a slot.
        World::SetUp();
        MakeHorse(5, 3, 0, kPlayerOwner);
        slot_ = AllocHorseExtraSlot(5);
        // A fatal failure in SetUp keeps the test body from running with an unusable slot.
        ASSERT_LT(slot_, kExtraSlotCount);
    }
    // A scheduled race at week w; types 3-4 stand at racecourse 30, of region group 1.
    uint16_t AddRace(uint32_t race, uint32_t w, uint32_t type = 0, uint32_t number = 9) {
        Race r;
        r.racecourse = type >= 3 ? 30 : 0;
        races_.SetRace(race, r);
        // Racecourse 30 needs its kind for the gap rules, which ask for the region of a race.
        races_.SetCourseKind(30, 3);
        const uint16_t code = Code(w, type, number);
        races_.Schedule(code, race);
        races_.Install();
        return code;
    }
    // Reads the plan up to the first empty entry, so a gap would cut the list short and show as a
    // failure.
    std::vector<uint16_t> Plan() {
        std::vector<uint16_t> plan;
        for (uint32_t i = 0; i < kHorsePlanEntries; ++i) {
            const uint16_t c = static_cast<uint16_t>(GetPlannedRace(slot_, i));
            if (c == kRaceCodeNone) break;
            // A code carries the age group as well. The plan is compared without it, so expected
            // codes must be stripped too.
            plan.push_back(StripCodeAge(c));
        }
        return plan;
    }
    uint32_t slot_ = kExtraSlotNone;
};

TEST_F(ExtraSlots, SlotsBelongToThePlayersHorses) {
    EXPECT_EQ(FindHorseExtraSlot(5), slot_);
    EXPECT_EQ(AllocHorseExtraSlot(5), slot_) << "a horse keeps its slot";
    // The slot stays taken when the horse is sold. FindHorseExtraSlot asks for the owner as well,
    // FindExtraSlotOfHorse only for the horse.
    SetHorseOwner(5, 12);
    EXPECT_EQ(FindHorseExtraSlot(5), kExtraSlotNone);
    EXPECT_EQ(FindExtraSlotOfHorse(5), slot_);
    EXPECT_EQ(FindExtraSlotOfHorse(kRacehorseNone), kExtraSlotNone) << "free slots hold 10000";
    // 35 horses, which together with horse 5 fill the 36 slots.
    for (uint32_t h = 100; h < 100 + kExtraSlotCount - 1; ++h) ASSERT_LT(AllocHorseExtraSlot(MakeHorse(h, 3, 0)), kExtraSlotCount);
    EXPECT_EQ(AllocHorseExtraSlot(MakeHorse(200, 3, 0)), kExtraSlotNone) << "all 36 taken";
    // Reading through the empty slot index is allowed and gives the empty values: 400 for no
    // jockey, 10000 for no horse.
    EXPECT_EQ(GetPlannedJockey(kExtraSlotNone), 400u);
    EXPECT_EQ(GetExtraSlotHorse(kExtraSlotNone), 10000u);
}

// Week 0 is not stored in the slot but read from the racehorse, so its flag is 1 and cannot be
// cleared; the stored weeks start at 1.
TEST_F(ExtraSlots, HistoryWeeks) {
    SetHorseConditionCode(5, 30);
    SetHorseFatigue(5, 12);
    EXPECT_EQ(GetHorseHistoryCondition(slot_, 0), 30u) << "week 0 is the racehorse record";
    EXPECT_EQ(GetHorseHistoryFlag(slot_, 0), 1u);
    SetHorseHistoryFlag(slot_, 0, 0);
    EXPECT_EQ(GetHorseHistoryFlag(slot_, 0), 1u);
    SetHorseHistoryCondition(slot_, 1, 44);
    SetHorseHistoryFlag(slot_, 1, 1);
    // Week 25 lies outside the history: what is set there reads back as 0.
    SetHorseHistoryCondition(slot_, 25, 10);
    EXPECT_EQ(GetHorseHistoryCondition(slot_, 25), 0u);
    // Moves each week one further back and copies the racehorse's present state into week 1. The
    // old week 1 must be moved before it is overwritten, which the 44 in week 2 proves.
    PushHorseHistory(slot_);
    EXPECT_EQ(GetHorseHistoryCondition(slot_, 2), 44u) << "week 1 moved to week 2";
    EXPECT_EQ(GetHorseHistoryCondition(slot_, 1), 30u);
    EXPECT_EQ(GetHorseHistoryValue(slot_, 1), 12u);
    EXPECT_EQ(GetHorseHistoryFlag(slot_, 1), 1u);
    // The stored weight counts steps of 2 above 370, so a stored 40 means 450.
    EXPECT_EQ(GetHorseHistoryBodyWeight(slot_, 1), GetHorseHistoryWeight(slot_, 1) * 2 + 370);
}

// An insertion does not refuse the new race. When the gap is too short it is the race already
// planned that gives way.
TEST_F(ExtraSlots, InsertionKeepsTheGapsOfTheRegionGroups) {
    struct Case {
        const char* name;
        uint32_t plannedWeek;
        uint32_t plannedType;
        uint32_t newWeek;
        uint32_t newType;
        bool kept;
    };
    // The required gap depends on direction: 2 weeks when returning to group 0 and 4 when leaving
    // it. Each direction is tried one week short and exactly at the limit.
    const Case cases[] = {
        {"same group, one week after", 10, 0, 11, 0, true},
        {"group 0 after another group, 1 week (gap 2)", 10, 3, 11, 0, false},
        {"group 0 after another group, 2 weeks", 9, 3, 11, 0, true},
        {"another group after group 0, 3 weeks (gap 4)", 10, 0, 13, 3, false},
        {"another group after group 0, 4 weeks", 9, 0, 13, 3, true},
    };
    // Every case takes fresh race ids, so no case changes a race that an earlier one scheduled.
    uint32_t race = 600;
    for (const Case& c : cases) {
        const uint16_t planned = AddRace(race++, c.plannedWeek, c.plannedType, 4);
        const uint16_t added = AddRace(race++, c.newWeek, c.newType, 5);
        SetPlannedRace(slot_, 0, planned);
        // Makes sure the starting plan is in place; otherwise a missing race could be mistaken for
        // one that was dropped.
        ASSERT_EQ(Plan(), std::vector<uint16_t>({StripCodeAge(planned)})) << c.name;
        InsertPlannedRace(slot_, added);
        const std::vector<uint16_t> want = c.kept ? std::vector<uint16_t>({StripCodeAge(planned), StripCodeAge(added)})
                                                  : std::vector<uint16_t>({StripCodeAge(added)});
        EXPECT_EQ(Plan(), want) << c.name;
        // Entry 0 is the racehorse's next race and not part of the slot's own entries, so it is
        // emptied separately to give the next case a clean plan.
        SetPlannedRace(slot_, 0, kRaceCodeNone);
        ClearRacePlan(slot_);
    }
}

// The edits run on one plan in sequence, so each step relies on the state the previous one left.
TEST_F(ExtraSlots, PlanEdits) {
    const uint16_t in3 = AddRace(610, 3);
    const uint16_t in10 = AddRace(611, 10);
    const uint16_t in20 = AddRace(612, 20);
    // Inserted out of order on purpose: the plan sorts itself by week.
    InsertPlannedRace(slot_, in10);
    InsertPlannedRace(slot_, in3);
    InsertPlannedRace(slot_, in20);
    EXPECT_EQ(Plan(), std::vector<uint16_t>({StripCodeAge(in3), StripCodeAge(in10), StripCodeAge(in20)}));
    EXPECT_EQ(FindPlannedRace(slot_, in10), 1u);
    // Found by a code without its age group too, so the lookup ignores that field.
    EXPECT_EQ(IsRacePlanned(slot_, StripCodeAge(in20)), 1);

    EXPECT_EQ(RemovePlannedRace(slot_, 0), 1u);
    EXPECT_EQ(StripCodeAge(static_cast<uint16_t>(GetHorseNextRace(5))), StripCodeAge(in10))
        << "entry 1 became the racehorse's next race";
    // Restores the plan of weeks 3, 10 and 20 for the edits below.
    InsertPlannedRace(slot_, in3);

    // The race in week 3 goes, and a rest until week 6 takes entry 0. The two later races follow
    // it in order.
    KeepPlannedRacesAfter(slot_, 6);
    EXPECT_EQ(GetHorseNextRace(5), MakeRestCode(6));
    EXPECT_EQ(StripCodeAge(static_cast<uint16_t>(GetPlannedRace(slot_, 1))), StripCodeAge(in10));
    EXPECT_EQ(StripCodeAge(static_cast<uint16_t>(GetPlannedRace(slot_, 2))), StripCodeAge(in20));
    EXPECT_EQ(GetPlannedRace(slot_, 3), kRaceCodeNone);

    // Drops the rest entry, so the race of week 10 moves up into the racehorse record.
    AdvanceRacePlan(slot_, 0);
    EXPECT_EQ(StripCodeAge(static_cast<uint16_t>(GetHorseNextRace(5))), StripCodeAge(in10));
    // Week 10 is before 15 and goes; week 20 stays and becomes the first entry. With 40 as the
    // limit nothing remains.
    DropPlannedRacesBefore(slot_, 15);
    EXPECT_EQ(Plan(), std::vector<uint16_t>({StripCodeAge(in20)}));
    DropPlannedRacesBefore(slot_, 40);
    EXPECT_EQ(Plan(), std::vector<uint16_t>());
}

TEST_F(ExtraSlots, AdvancingAnEmptyPlanBeforeTheStableChangesNothing) {
    // The precondition of the case, asserted because a horse already in a stable would test
    // something else.
    ASSERT_EQ(IsHorseBeforeStable(5), 1);
    AdvanceRacePlan(slot_, 0);
    EXPECT_EQ(GetHorseNextRace(5), kRaceCodeNone);
    EXPECT_EQ(GetPlannedJockey(slot_), 400u);
}

// Both races stand in the same week abroad, so a jockey planned for one cannot ride the other.
TEST_F(ExtraSlots, OverseasJockeyIsNeverBookedTwiceNorInactive) {
    const uint16_t mine = AddRace(620, 30, 3, 2);
    const uint16_t other = AddRace(621, 30, 3, 3);
    MakeJockey(1, 0);
    SetJockeyRankHistory(1, 0, 1);
    MakeJockey(2, 1);
    SetJockeyRankHistory(2, 0, 2);
    SetJockeyInactive(2, 1);
    MakeHorse(6, 3, 0, kPlayerOwner);
    const uint32_t otherSlot = AllocHorseExtraSlot(6);
    SetPlannedRace(otherSlot, 0, other);
    // The booking of jockey 1 counts only if the other horse really has a race, so that is checked
    // first.
    ASSERT_TRUE(IsRaceCodeValid(static_cast<uint16_t>(GetHorseNextRace(6))));
    SetPlannedJockey(otherSlot, 1);   // the best-ranked jockey rides the other horse that day
    // Jockey 1 is booked and jockey 2 inactive, so neither may be chosen although both have a
    // rank.
    EXPECT_EQ(ChooseRaceJockey(slot_, mine), 400u) << "nobody free: no jockey";
    MakeJockey(3, 0);
    SetJockeyRankHistory(3, 0, 9);
    MakeJockey(4, 1);
    SetJockeyRankHistory(4, 0, 5);
    EXPECT_EQ(ChooseRaceJockey(slot_, mine), 4u) << "the best-ranked free jockey";
    SetHorseJockey(5, 1);
    EXPECT_EQ(ChooseRaceJockey(slot_, mine), 4u) << "the regular jockey is booked elsewhere";
    // Jockey 3 ranks 9th against 5th for jockey 4, yet a free regular jockey goes before any rank.
    SetHorseJockey(5, 3);
    EXPECT_EQ(ChooseRaceJockey(slot_, mine), 3u);
}

// The choice falls through a chain: regular jockey, then the trainer's jockeys, then the rider of
// the last race. Each stage is emptied so that the next one can answer.
TEST_F(ExtraSlots, HomeJockeyChain) {
    const uint16_t race = AddRace(630, 30);
    MakeJockey(7);
    SetHorseJockey(5, 7);
    EXPECT_EQ(ChooseRaceJockey(slot_, race), 7u) << "the regular jockey";
    // 400 is no jockey and takes the regular one out of the chain.
    SetHorseJockey(5, 400);

    MakeTrainer(3);
    SetHorseTrainer(5, 3);
    MakeJockey(10);
    MakeJockey(11);
    SetTrainerJockeyB(3, 0, 10);
    SetTrainerJockeyB(3, 1, 11);
    SetJockeyAffinity(10, 0);
    SetJockeyAffinity(11, 5);
    EXPECT_EQ(ChooseRaceJockey(slot_, race), 11u) << "the trainer's jockey who gets on with the player";
    // With both affinities at 0 the skills decide between the same two jockeys.
    SetJockeyAffinity(11, 0);
    SetJockeyFrontSkill(10, 120);
    EXPECT_EQ(ChooseRaceJockey(slot_, race), 10u) << "the best skills among the trainer's jockeys";
    SetJockeyFrontSkill(10, 0);
    EXPECT_EQ(ChooseRaceJockey(slot_, race), 400u) << "nobody scores";

    // The rider of the last race stays on after a run to form.
    const uint16_t last = Code(20, 0, 9, 3);
    // The rider is found through the horse's last race, so the code set here must be the one under
    // which the result below is stored.
    SetHorseLastRace(5, last);
    SetResultRunner(last, 2, 0, 5);
    MakeJockey(20);
    // Runner, jockey and popularity share the position 2, 0, which makes them one entry of the
    // result.
    SetResultJockey(last, 2, 0, 20);
    SetResultPopularity(last, 2, 0, 4);
    EXPECT_EQ(ChooseRaceJockey(slot_, race), 20u);
    SetJockeyInactive(20, 1);
    EXPECT_EQ(ChooseRaceJockey(slot_, race), 400u) << "never an inactive rider";
    EXPECT_EQ(ChooseRaceJockey(slot_, kRaceCodeNone), 400u);
}

TEST_F(ExtraSlots, YoungHorseNotesAndSearchConditions) {
    MakeYoungHorse(8, 1, 1, 0, kPlayerOwner);
    const uint32_t note = AllocYoungNote(8);
    ASSERT_LT(note, kYoungNoteCount);
    EXPECT_EQ(FindYoungNote(8), note);
    // A young horse that changes hands keeps its note record, but the lookup for the player's
    // horses no longer returns it.
    SetYoungHorseOwner(8, 3);
    EXPECT_EQ(FindYoungNote(8), kYoungNoteNone);
    EXPECT_EQ(FindYoungNoteRaw(8), note);
    // 40 characters is the longest text that fits; one more leaves the stored text as it was.
    const std::string forty(40, 'A');
    SetYoungNoteText(note, forty.c_str());
    EXPECT_EQ(std::string(GetYoungNoteText(note)), forty);
    // The text starts at byte 2 of the record, so a full one has its terminator at byte 42.
    EXPECT_EQ(GetYoungNoteRecord(note)[2 + 40], 0) << "the terminator in the 41st byte";
    SetYoungNoteText(note, (forty + "B").c_str());
    EXPECT_EQ(std::string(GetYoungNoteText(note)), forty) << "a longer name is ignored";
    EXPECT_STREQ(GetYoungNoteText(kYoungNoteNone), "");

    uint8_t record[SearchConditions::kBytes];
    std::memset(record, 0, sizeof record);
    SearchConditions::SetCondition(record, 1, 5);
    SearchConditions::SetCondition(record, 13, 3);
    SearchConditions::SetCondition(record, 3, 5);   // above its range: ignored
    // Five bytes, so the terminator is copied along with the four letters.
    std::memcpy(SearchConditions::Data(record), "memo", 5);
    record[87] = 0x77;
    // Source and target get different last bytes, so the check below can tell a copied byte from a
    // kept one.
    GetExtraSlotCondition(slot_)[87] = 0x11;
    SetExtraSlotCondition(slot_, record);
    // Points into the slot's record, so the checks after the clearing see the new content through
    // the same pointer.
    const uint8_t* stored = GetExtraSlotCondition(slot_);
    EXPECT_EQ(SearchConditions::GetCondition(stored, 1), 5u);
    EXPECT_EQ(SearchConditions::GetCondition(stored, 13), 3u);
    EXPECT_EQ(SearchConditions::GetCondition(stored, 3), 0u);
    EXPECT_STREQ(reinterpret_cast<const char*>(SearchConditions::Data(stored)), "memo");
    EXPECT_EQ(stored[87], 0x11) << "the last byte is not copied";
    GetExtraSlotCondition(slot_)[5] = 0xFC;   // bits 10-15 of the second word, left by an older save
    ClearExtraSlotCondition(slot_);
    // Checked byte by byte, because setting every condition to 0 would leave bits that belong to
    // no condition.
    for (uint32_t i = 0; i < SearchConditions::kHeadBytes; ++i) EXPECT_EQ(stored[i], 0) << "head byte " << i;
    EXPECT_EQ(SearchConditions::Data(stored)[0], 0);
}

}  // namespace
