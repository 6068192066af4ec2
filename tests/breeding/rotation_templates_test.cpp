// The planner's schedule templates on the crafted planning world: which races and rests an
// applied template gives, and the menu's commands answered from a script.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "database/rules/race_plan.h"
#include "breeding/rotation_planner.h"
#include "breeding/rotation_templates.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "tests/season/plan_fixture.h"
#include "tests/support/scripted_dialogue.h"

namespace {

using namespace plan_test;

constexpr uint32_t kTemplateHorse = 1;
// Template() writes this slot and Applied() reads it back through ApplyTemplate; the menu, save,
// rename and delete tests work on it too.
constexpr uint32_t kT = 12;

class RotationTemplates : public PlanWorld {
protected:
    // The base world comes first, then the horse with its owner and extra slot, and the panel last
    // because it is built from that horse. A failed slot allocation ends the set-up and skips the
    // test body.
    void SetUp() override {
        PlanWorld::SetUp();
        SetToday(5, 2);   // week 22
        Racer(kTemplateHorse, 3);
        SetHorseOwner(kTemplateHorse, kPlayerOwner);
        ASSERT_LT(AllocHorseExtraSlot(kTemplateHorse), kExtraSlotCount);
        NumberTemplates();
        panel_.emplace(kTemplateHorse);
    }
    // Template t named "Tt", its entries t × 16 + k.
    static void NumberTemplates() {
        // The values show where an entry came from: slot 3 of T5 holds 5 × 16 + 3 = 83, so a moved
        // template can be told by its contents as well as its name.
        for (uint32_t t = 0; t < kRotationTemplateCount; ++t) {
            SetRotationTemplateName(t, ("T" + std::to_string(t)).c_str());
            for (uint32_t k = 0; k < kRotationTemplateRaces; ++k) SetRotationTemplateRace(t, k, t * 16 + k);
        }
    }
    void TearDown() override {
        // The panel goes before the world it was built on is torn down.
        panel_.reset();
        PlanWorld::TearDown();
    }

    // An open race in a week, with the template's own age.
    uint16_t R(uint32_t race, uint32_t week, uint32_t age, const Race& r = Open()) {
        return Aged(AddRace(race, Code(week), r), age);
    }
    void Template(const std::vector<uint16_t>& codes) {
        for (uint32_t k = 0; k < kRotationTemplateRaces; ++k) {
            // Slots past the given codes are set to kNone, otherwise the numbers from
            // NumberTemplates or a longer earlier case would be applied as well.
            SetRotationTemplateRace(kT, k, k < codes.size() ? codes[k] : kNone);
        }
    }
    std::vector<uint16_t> Applied() {
        // A fresh plan for each call, so the result holds only what the template gave.
        RotationPlan plan;
        ApplyTemplate(plan, kTemplateHorse, kT);
        return {plan.entries, plan.entries + plan.count};
    }
    std::vector<std::string> Names(uint32_t from, uint32_t to) const {
        std::vector<std::string> names;
        // Both ends are included: Names(2, 5) gives four names.
        for (uint32_t t = from; t <= to; ++t) names.emplace_back(GetRotationTemplateName(t));
        return names;
    }

    test_support::ScriptedDialogue script_;
    // Declared after script_ because it is built from it, and therefore destroyed before it.
    ScopedDialogue useScript_{script_};
    std::optional<RotationEditPanel> panel_;
};

TEST_F(RotationTemplates, ATemplateGivesTheRacesOfTheNextYear) {
    Race forTwoYearOlds = Open();
    forTwoYearOlds.ageCondition = 0;
    // Today is week 22, so weeks 30 and 40 are still ahead this year, while week 10 has passed and
    // falls in the next, when a horse of three is four.
    const uint16_t r30 = R(50, 30, 2), r40 = R(51, 40, 2), r10 = R(52, 10, 3), r25 = R(53, 25, 3);
    const uint16_t young = R(54, 34, 2, forTwoYearOlds);
    // In the window case week 25 follows week 30, so it can only mean next year's, which is too
    // far ahead; the pass stops there and week 40 is lost too, though it would fit. A race the
    // horse may not enter is merely skipped: the rest behind it goes, but week 40 is still placed.
    struct Case {
        const char* name;
        uint32_t age;
        std::vector<uint16_t> entries;
        std::vector<uint16_t> applied;
    } cases[] = {
        {"in date order, the passed week next year", 3, {r30, MakeRestCode(4), r40, r10},
         {Aged(r30, 3), MakeRestCode(4), Aged(r40, 3), Aged(r10, 4)}},
        {"a first entry that is no race", 3, {MakeRestCode(4), r30}, {}},
        {"the window ends the pass", 3, {r30, r25, r40}, {Aged(r30, 3)}},
        {"a rest only behind a race placed", 3, {r30, young, MakeRestCode(8), r40}, {Aged(r30, 3), Aged(r40, 3)}},
        {"a passed week comes round next year", 3, {Aged(r10, 2), Aged(r30, 2)}, {Aged(r10, 4)}},
        {"but not for a horse of seven", 7, {Aged(r10, 2), Aged(r30, 2)}, {}},
    };
    for (const Case& c : cases) {
        Racer(kTemplateHorse, c.age);
        Template(c.entries);
        EXPECT_EQ(Applied(), c.applied) << c.name;
    }
}

TEST_F(RotationTemplates, LoadingAsksTheTrainerWithTheNameAsItIs) {
    const uint16_t r30 = R(50, 30, 2);
    Template({r30});
    SetRotationTemplateName(kT, "%s%d");
    script_.choices = {0};
    script_.answers = {false};
    RunTemplateMenu(*panel_, kT);   // a name of format directives is no format
    EXPECT_EQ(panel_->plan.count, 0u);

    // Drops the first run's lines, since the whole transcript is compared below.
    script_.Forget();
    script_.choices = {0};
    script_.answers = {true};
    RunTemplateMenu(*panel_, kT);
    EXPECT_EQ(script_.Transcript(), "menu -1,-1 導入 保存 入れ替え 名前変更 削除 → 0\nopen trainer 0\nask 2062 → yes\nclose\n");
    EXPECT_EQ(std::vector<uint16_t>(panel_->plan.entries, panel_->plan.entries + panel_->plan.count),
              (std::vector<uint16_t>{Aged(r30, 3)}));
    EXPECT_TRUE(panel_->changed);
}

TEST_F(RotationTemplates, MovingShiftsTheTemplatesBetween) {
    struct Case {
        uint32_t from, to;
        std::vector<std::string> names;
    } cases[] = {{5, 2, {"T5", "T2", "T3", "T4"}}, {2, 5, {"T3", "T4", "T5", "T2"}}};
    for (const Case& c : cases) {
        // Numbered afresh, because the previous case left the templates in another order.
        NumberTemplates();
        // The scripted choice is the target slot. Moving 5 to 2 pushes T2 to T4 one slot up;
        // moving 2 to 5 pulls T3 to T5 one slot down.
        script_.choices = {static_cast<int32_t>(c.to)};
        EXPECT_TRUE(MoveTemplate(c.from));
        EXPECT_EQ(Names(2, 5), c.names);
        // The entries must travel with the name: after moving 5 to 2, slot 2 holds 83 at index 3.
        EXPECT_EQ(GetRotationTemplateRace(c.to, 3), c.from * 16 + 3);
        EXPECT_EQ(Names(1, 1), (std::vector<std::string>{"T1"}));
        EXPECT_EQ(Names(6, 6), (std::vector<std::string>{"T6"}));
    }
    NumberTemplates();
    // The moves above used up their choices, so the menu finds none left and the order must stay.
    EXPECT_FALSE(MoveTemplate(5));   // a cancelled menu
    EXPECT_EQ(Names(2, 5), (std::vector<std::string>{"T2", "T3", "T4", "T5"}));
}

TEST_F(RotationTemplates, SavingRenamingAndDeleting) {
    panel_->plan.entries[panel_->plan.count++] = R(50, 30, 3);
    script_.answers = {true};
    // The first name entry is not accepted; the second becomes the template's name.
    script_.entries = {std::string(), std::string("春の目標")};
    EXPECT_TRUE(SaveTemplate(panel_->plan, kTemplateHorse, kT));
    EXPECT_EQ(Names(kT, kT), (std::vector<std::string>{"春の目標"}));
    EXPECT_EQ(GetRotationTemplateRace(kT, 0), R(50, 30, 3));
    // NumberTemplates had left 12 × 16 + 1 = 193 here, so saving a plan of one race must also
    // clear the slots behind it.
    EXPECT_EQ(GetRotationTemplateRace(kT, 1), kNone);
    EXPECT_EQ(script_.Count("say 2064"), 1u);

    script_.Forget();
    // An entry without a value is a cancelled one: the rename reports false and the old name
    // stays.
    script_.entries = {std::nullopt};
    EXPECT_FALSE(RenameTemplate(kT));
    EXPECT_EQ(Names(kT, kT), (std::vector<std::string>{"春の目標"}));
    script_.entries = {std::string("秋の目標")};
    EXPECT_TRUE(RenameTemplate(kT));
    EXPECT_EQ(Names(kT, kT), (std::vector<std::string>{"秋の目標"}));

    script_.answers = {false};
    EXPECT_FALSE(DeleteTemplate(kT));
    script_.answers = {true};
    EXPECT_TRUE(DeleteTemplate(kT));
    EXPECT_EQ(Names(kT, kT), (std::vector<std::string>{"未登録"}));
    for (uint32_t k = 0; k < kRotationTemplateRaces; ++k) EXPECT_EQ(GetRotationTemplateRace(kT, k), kNone) << k;
}

}  // namespace
