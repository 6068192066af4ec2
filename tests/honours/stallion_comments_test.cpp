// The stallion comment rules and selector on a small crafted world: the shape of the table, one
// stallion per rule group at its boundaries, the keep rule, the pick among the catch-alls, the
// text fit and the stallions the selector leaves alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "database/entities/ability.h"
#include "database/entities/broodmare.h"
#include "database/entities/horse_names.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/ranch.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "framework/numbers.h"
#include "honours/stallion_comments.h"
#include "media/message_context.h"
#include "tests/database/world11_fixture.h"
#include "tests/support/test_support.h"
#include "tools/message_compiler.h"

namespace {

using test_support::U8;

// ---- The table ---------------------------------------------------------------------------------------

TEST(CommentRuleTable, NeverRulesAreTheSeventyFourListedNumbers) {
    // Both ends of a pair belong to the range, so {165, 171} stands for seven rules. The eighteen
    // ranges add up to 74.
    const std::vector<std::pair<uint32_t, uint32_t>> ranges = {
        {39, 40},   {156, 156}, {165, 171}, {221, 221}, {238, 239}, {255, 255}, {288, 294},
        {306, 309}, {330, 331}, {344, 345}, {347, 347}, {350, 350}, {353, 353}, {423, 450},
        {453, 453}, {461, 462}, {464, 470}, {508, 511}};
    std::set<uint32_t> expected;
    for (auto [first, last] : ranges) {
        for (uint32_t i = first; i <= last; ++i) expected.insert(i);
    }
    // Collected from the table itself by comparing function pointers, so a rule that merely
    // happens to return 0 for some stallion is not counted here.
    std::set<uint32_t> never;
    for (uint32_t i = 0; i < kCommentRuleCount; ++i) {
        if (g_CommentRuleTable[i] == &CommentRuleNever) never.insert(i);
    }
    EXPECT_EQ(never.size(), 74u);
    EXPECT_EQ(never, expected);
}

TEST(CommentRuleTable, PrioritiesNameTheFirstCommentOfConsecutiveGroups) {
    // Rule 150 answers with 149, so the two form one group. The selector's keep rule rests on
    // this: a stallion may hold on to a later comment of its best group.
    EXPECT_EQ(g_CommentRulePriority[150], 149);
    EXPECT_EQ(g_CommentRulePriority[281], 280);
    EXPECT_EQ(g_CommentRulePriority[66], 65);
    EXPECT_EQ(g_CommentRulePriority[75], 74);
    EXPECT_EQ(g_CommentRulePriority[0], 0);
    EXPECT_EQ(g_CommentRulePriority[562], 562);
    EXPECT_EQ(g_CommentRulePriority[572], 570);
    for (uint32_t i = 0; i < kCommentRuleCount; ++i) {
        const int32_t p = g_CommentRulePriority[i];
        ASSERT_GE(p, 0) << i;
        // These two checks stop the test on failure because p is the start index of the loop
        // below, and a negative value would read before the array.
        ASSERT_LE(p, static_cast<int32_t>(i)) << i;
        // A group runs without a gap from its first comment to its last.
        for (int32_t j = p; j <= static_cast<int32_t>(i); ++j) EXPECT_EQ(g_CommentRulePriority[j], p) << i;
    }
    // The reusable comments run from 562 to 572, and both ends are probed from each side. 573 is
    // one past the last rule, so it must be refused as a rule number too.
    EXPECT_EQ(IsReusableCommentRule(561), 0);
    EXPECT_EQ(IsReusableCommentRule(562), 1);
    EXPECT_EQ(IsReusableCommentRule(572), 1);
    EXPECT_EQ(IsReusableCommentRule(573), 0);
    EXPECT_EQ(TestCommentRule(573), 0);
}

TEST(CommentRuleTable, CommentTextsAreInBlocksFortyAndFortyOne) {
    EXPECT_EQ(GetStallionCommentMessage(0), 40000u);
    EXPECT_EQ(GetStallionCommentMessage(572), 40572u);
    EXPECT_EQ(GetStallionCommentMessage(574), 40574u);
    // Block 40 holds the numbers 0 to 574 and block 41 goes on from there: 730 gives 41000 + (730
    // - 575) = 41155. From 731 on there is no text, and the answer is 0xFFFFFFFF.
    EXPECT_EQ(GetStallionCommentMessage(575), 41000u);
    EXPECT_EQ(GetStallionCommentMessage(730), 41155u);
    EXPECT_EQ(GetStallionCommentMessage(731), 0xFFFFFFFFu);
    EXPECT_EQ(GetStallionCommentMessage(kNoComment), 0xFFFFFFFFu);
}

// ---- A crafted world ------------------------------------------------------------------------------

constexpr uint32_t kHomeRanch = 1;
constexpr uint32_t kAbroadRanch = 42;
constexpr uint32_t kNoRanch = 98;

// How many numbers the game generator gave since it stood at `before`.
uint32_t DrawsSince(uint32_t before) {
    // Replays the generator on a copy of the old state until it meets the present one, so counting
    // draws nothing itself. A result of 1000 means the present state was not met within that many
    // steps.
    uint32_t state = before;
    for (uint32_t n = 0; n < 1000; ++n) {
        if (state == GetRandomSeed()) return n;
        state = StepRandomState(state);
    }
    return 1000;
}

// Fixture that builds stallions, mares, names and message texts by hand. FirstRule and Holds open
// and close a comment run of their own, so they must not be called while a test has a run open:
// they would free its arrays.
class StallionComments : public world11::World {
protected:
    void SetUp() override {
        World::SetUp();
        MakeRanch(kHomeRanch, 0);
        MakeRanch(kAbroadRanch, 8);
        ClearCreatedNames();
        // The pick among the catch-alls draws from this generator. A fixed seed makes the forty
        // picks of that test come out the same every time.
        SetRandomSeed(777);
    }
    void TearDown() override {
        // InstallTexts leaves a message file open, so it is closed before the world it was written
        // into is taken down.
        CloseMessageScript();
        World::TearDown();
    }

    // A stallion at the home ranch that meets no rule before the distance rules: four years at
    // stud and at its ranch, aged 10, two wins in ten starts and one of them a grade one, 2000 m,
    // speed 50, middling traits, never ranked, no notable win, no sire or dam among the tables.
    // Its registry entry is 100 + id.
    uint32_t Stallion(uint32_t id, uint32_t ranch = kHomeRanch) {
        // The rule test calls this again for every case on the same id. A field that a case
        // changes must therefore be set back here or by MakeStallion, or it leaks into the next
        // case.
        MakeStallion(id, ranch);
        SetStallionRegistryId(id, 100 + id);
        SetStallionAge(id, 10);
        SetStallionStudYears(id, 4);
        SetStallionYearsAtRanch(id, 4);
        SetStallionStarts(id, 10);
        SetStallionWins(id, 2);
        SetStallionBigWins(id, 1);
        // Distance codes go up in steps of 200 m from 1200 m at code 1, so code 5 is 1200 + 4 *
        // 200 = 2000 m.
        SetStallionDistanceCode(id, 5);
        for (auto set : {SetStallionTemper1, SetStallionTemper2, SetStallionHealth1, SetStallionHealth2,
                         SetStallionFlexibility2, SetStallionGuts1, SetStallionGuts2}) {
            set(id, 2);
        }
        SetStallionGrowthType(id, 1);
        SetStallionGrowthPersistence(id, 1);
        SetStallionSurface(id, 0);
        SetStallionCoatColour(id, 0);
        SetStallionCountry(id, 0);
        return id;
    }
    // A broodmare in breeding whose registry entry is 1000 + id.
    uint32_t Mare(uint32_t id) {
        MakeBroodmare(id, kHomeRanch);
        // Mares are numbered from 1000 and stallions from 100, so the small ids used here never
        // share a registry entry. Mare 3 is entry 1003, stallion 9 entry 109.
        SetBroodmareRegistryId(id, 1000 + id);
        return id;
    }
    // A name of its own for a registry entry (created name `slot`).
    static void Name(uint32_t registry, uint32_t slot, const char* text) {
        SetCreatedName(slot, text);
        // The first name word points at the created name. The second is filled with 0xFFFF so that
        // the text of the slot is the whole name.
        SetRegistryNameWord(registry, 0, kCreatedNameFirstId + slot);
        SetRegistryNameWord(registry, 1, 0xFFFF);
    }

    // The first rule, in table order from `from`, that holds for stallion `id` in a run over the
    // tables; 573 for none, 574 when the stallion is not listed.
    static uint32_t FirstRule(uint32_t id, uint32_t from = 0) {
        const uint32_t n = BeginCommentRun();
        // Starts at 574 and drops to 573 once the stallion is met in the list, which keeps "not
        // listed" apart from "listed, but no rule holds".
        uint32_t found = kCommentRuleCount + 1;
        for (uint32_t p = 0; p < n; ++p) {
            if (g_CommentStallions[p] != id) continue;
            // TestCommentRule takes only a rule number and learns from these globals which
            // stallion it judges. Position and id must name the same stallion.
            g_CommentListPos = p;
            g_CommentStallion = static_cast<uint16_t>(id);
            found = kCommentRuleCount;
            for (uint32_t i = from; i < kCommentRuleCount; ++i) {
                // Priorities are 0 or more, so -1 shows whether the rule wrote one. A rule that
                // holds must leave its group's first number here, and one that does not hold must
                // leave it untouched.
                g_CommentPriority = -1;
                if (TestCommentRule(i)) {
                    EXPECT_EQ(g_CommentPriority, g_CommentRulePriority[i]) << "rule " << i;
                    found = i;
                    break;
                }
                EXPECT_EQ(g_CommentPriority, -1) << "rule " << i << " wrote a priority but did not hold";
            }
        }
        EndCommentRun();
        return found;
    }
    // Starting the scan at the rule itself skips earlier rules that also hold. If the rule fails,
    // the scan runs on and returns a higher number, which compares unequal. The rule must be below
    // 573, since 573 is also the answer for "none".
    static bool Holds(uint32_t id, uint32_t rule) { return FirstRule(id, rule) == rule; }

    // The message database of the platform's folder holds exactly these texts (message notation).
    static void InstallTexts(const std::map<uint32_t, std::string>& texts) {
        // Each call replaces the whole database, so texts from an earlier call are gone. A test
        // that wants to keep a text too long has to list it again.
        std::map<uint32_t, message_tool::Bytes> compiled;
        std::string error;
        for (const auto& [id, body] : texts) {
            // A failed ASSERT returns from this helper only. The failure is recorded, but the
            // calling test goes on with the texts it had.
            ASSERT_TRUE(message_tool::CompileMessage(body, compiled[id], error)) << id << ": " << error;
        }
        message_tool::Bytes file;
        ASSERT_TRUE(message_tool::BuildMessageDatabase(compiled, file, error)) << error;
        test_support::WriteFileBytes(plat::null::Current()->files.Root() + "/" + MessageScript::kFileName, file);
        // The script may still be open from an earlier call, so it is closed first and the open
        // below reads the file just written.
        CloseMessageScript();
        ASSERT_EQ(OpenMessageScript(32768), 1);
    }
};

// ---- The rules -------------------------------------------------------------------------------------------

TEST_F(StallionComments, EachRuleGroupAtItsBoundaries) {
    constexpr uint32_t kS = 5;     // the stallion judged
    constexpr uint32_t kSire = 9;  // an active stallion whose registry entry is the judged one's sire
    struct Case {
        const char* name;
        std::function<void()> set;
        uint32_t first;
    };
    auto firstSeason = [] { SetStallionStudYears(kS, 0); };
    auto unbeaten = [](uint32_t starts) {
        SetStallionStarts(kS, starts);
        SetStallionWins(kS, starts);
    };
    // Year 0 is the present one and ranks count from 0, so {1, 2, 2, 2, 2} is second now and third
    // in the four years before. The vector must hold five entries, as r[y] is not checked.
    auto ranks = [](std::vector<uint32_t> r) {
        for (uint32_t y = 0; y < 5; ++y) SetStallionRankHistory(kS, y, r[y]);
    };
    // Links the judged stallion to its sire through the registry and then sets figures on the
    // sire's own stallion record. The rule has to find its way from entry 109 back to stallion 9.
    auto sire = [](uint32_t sons, uint32_t progenyGradeOnes) {
        SetRegistrySire(100 + kS, 100 + kSire);
        SetStallionSonsAtStud(kSire, sons);
        SetStallionProgenyGradeOneWins(kSire, progenyGradeOnes);
    };
    auto line = [](uint32_t registry, uint32_t l) { SetRegistryLine(registry, l); };
    // Each case names the lowest rule number that holds, not every rule that does. Neighbouring
    // cases differ in one value to fix a limit: unbeaten in 30 gives rule 0, and 29 falls through
    // to rule 1.
    const Case cases[] = {
        {"nothing of note: the distance band", [] {}, 538},
        {"first season, unbeaten in 30, ten grade ones", [&] { firstSeason(); unbeaten(30); SetStallionBigWins(kS, 10); }, 0},
        {"first season, unbeaten in 29, ten grade ones", [&] { firstSeason(); unbeaten(29); SetStallionBigWins(kS, 10); }, 1},
        {"first season, 25 grade ones", [&] { firstSeason(); SetStallionBigWins(kS, 25); }, 5},
        {"first season, 20 grade ones, grey", [&] { firstSeason(); SetStallionBigWins(kS, 20); SetStallionCoatColour(kS, 6); }, 6},
        {"first season, 20 grade ones, white", [&] { firstSeason(); SetStallionBigWins(kS, 20); SetStallionCoatColour(kS, 9); }, 6},
        {"first season, 20 grade ones, dark", [&] { firstSeason(); SetStallionBigWins(kS, 20); SetStallionCoatColour(kS, 5); }, 7},
        {"first season, 20 grade ones, bay", [&] { firstSeason(); SetStallionBigWins(kS, 20); SetStallionCoatColour(kS, 3); }, 8},
        {"first season, seven grade ones", [&] { firstSeason(); SetStallionBigWins(kS, 7); }, 17},
        {"first season, the triple crown", [&] { firstSeason(); SetStallionMainWin(kS, 0, 1307); }, 21},
        {"just moved, a grade-one progeny, 1200 m", [] { SetStallionYearsAtRanch(kS, 0); SetStallionProgenyGradeOneWins(kS, 1); SetStallionDistanceCode(kS, 1); }, 43},
        {"just moved, a grade-one progeny, 1400 m", [] { SetStallionYearsAtRanch(kS, 0); SetStallionProgenyGradeOneWins(kS, 1); SetStallionDistanceCode(kS, 2); }, 43},
        {"just moved, a grade-one progeny, 1600 m", [] { SetStallionYearsAtRanch(kS, 0); SetStallionProgenyGradeOneWins(kS, 1); SetStallionDistanceCode(kS, 3); }, 44},
        {"just moved, a grade-one progeny, 1800 m", [] { SetStallionYearsAtRanch(kS, 0); SetStallionProgenyGradeOneWins(kS, 1); SetStallionDistanceCode(kS, 4); }, 45},
        {"leading five years, old, 135 grade-one progeny wins, home-bred",
         [&] { SetStallionYearsAtRanch(kS, 5); ranks({0, 0, 0, 0, 0}); SetStallionAge(kS, 21); SetStallionProgenyGradeOneWins(kS, 135); }, 50},
        {"the same with 134", [&] { SetStallionYearsAtRanch(kS, 5); ranks({0, 0, 0, 0, 0}); SetStallionAge(kS, 21); SetStallionProgenyGradeOneWins(kS, 134); }, 51},
        {"the same, bred abroad",
         [&] { SetStallionYearsAtRanch(kS, 5); ranks({0, 0, 0, 0, 0}); SetStallionAge(kS, 21); SetStallionProgenyGradeOneWins(kS, 135); SetStallionCountry(kS, 1); }, 53},
        {"back on top, old", [&] { ranks({0, 3, 0, 9, 9}); SetStallionAge(kS, 21); }, 59},
        {"first for the first time, five years at stud", [&] { ranks({0, 3, 3, 3, 3}); SetStallionStudYears(kS, 5); }, 129},
        {"second for the first time, four years at stud", [&] { ranks({1, 2, 2, 2, 2}); }, 133},
        {"second five years running", [&] { ranks({1, 1, 1, 1, 1}); }, 139},
        {"second to fifth every year", [&] { ranks({1, 2, 3, 4, 4}); SetStallionStudYears(kS, 7); }, 164},
        {"long at stud, never ranked", [] { SetStallionYearsAtRanch(kS, 5); SetStallionStudYears(kS, 10); SetStallionAge(kS, 15); }, 190},
        {"long at stud, ranked 100 every year", [&] { SetStallionYearsAtRanch(kS, 5); SetStallionStudYears(kS, 10); ranks({100, 100, 100, 100, 100}); }, 191},
        {"long at stud, ranked 80 every year", [&] { SetStallionYearsAtRanch(kS, 5); SetStallionStudYears(kS, 10); ranks({80, 80, 80, 80, 80}); }, 193},
        {"long at stud, ranked 78 every year", [&] { SetStallionYearsAtRanch(kS, 5); SetStallionStudYears(kS, 10); ranks({78, 78, 78, 78, 78}); }, 538},
        {"son of a sire of seven sons and 66 grade-one winners", [&] { sire(7, 66); }, 240},
        {"son of a sire of seven sons and 65", [&] { sire(7, 65); }, 241},
        {"the same sire retired", [&] { sire(7, 66); SetStallionState(kSire, 1); }, 538},
        {"three grade ones, alone in its line", [&] { SetStallionBigWins(kS, 3); line(100 + kS, 7); }, 251},
        {"three grade ones, two in its line", [&] { SetStallionBigWins(kS, 3); line(100 + kS, 7); line(100 + kSire, 7); }, 538},
        {"a sprinter, it and both parents carry the speed factor",
         [&] {
             SetStallionSpeed(kS, 65);
             SetStallionDistanceCode(kS, 1);
             // Only the link to the sire is wanted here. With no sons and no grade-one progeny,
             // the rules about a successful sire stay out of the way.
             sire(0, 0);
             // No broodmare is made for entry 1003, so the factor of the dam has to come from the
             // registry and not from a broodmare record.
             SetRegistryDam(100 + kS, 1000 + 3);
             for (uint32_t r : {100 + kS, 100 + kSire, 1000u + 3}) SetRegistryFactor1(r, 2);
         }, 319},
        {"three grade ones, two weak traits, half its starts won", [] { SetStallionBigWins(kS, 3); SetStallionWins(kS, 5); SetStallionTemper1(kS, 0); SetStallionFlexibility2(kS, 0); }, 301},
        {"the same without a start", [] { SetStallionBigWins(kS, 3); SetStallionStarts(kS, 0); SetStallionWins(kS, 0); SetStallionTemper1(kS, 0); SetStallionFlexibility2(kS, 0); }, 538},
        {"no grade one", [] { SetStallionBigWins(kS, 0); }, 514},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stallion(kS);
        Stallion(kSire);
        SetStallionComment(kSire, 600);
        // Lines, factors and parents live in the registry, which Stallion() does not reset beyond
        // the entry number. Without this loop and the two lines after it, one case would pass its
        // pedigree on to the next.
        for (uint32_t r : {100 + kS, 100 + kSire, 1000u + 3}) {
            SetRegistryLine(r, kSireLineNone);
            SetRegistryFactor1(r, 0);
        }
        SetRegistrySire(100 + kS, kRegistryNone);
        SetRegistryDam(100 + kS, kRegistryNone);
        SetSireLineName(7, "テスト");
        // Runs last, because the defaults above would overwrite whatever the case sets.
        c.set();
        EXPECT_EQ(FirstRule(kS), c.first);
    }
}

TEST_F(StallionComments, UnrankedCountsAsBelowEveryPlace) {
    // 255 in the rank bytes satisfies R0 != 0, R0 > 1 and R >= 119 alike.
    Stallion(5);
    SetStallionYearsAtRanch(5, 5);
    SetStallionStudYears(5, 10);
    SetStallionAge(5, 15);
    EXPECT_EQ(FirstRule(5), 190u);
    // Rank 1 is second place. The four years before are 255, which must count as worse than second
    // for the "second for the first time" rule to hold.
    SetStallionRankHistory(5, 0, 1);
    for (uint32_t y = 1; y < 5; ++y) SetStallionRankHistory(5, y, 255);
    SetStallionStudYears(5, 5);
    EXPECT_EQ(FirstRule(5), 133u) << "second now, never ranked before";
}

TEST_F(StallionComments, FourteenHundredMetresIsNoSprintDistance) {
    Stallion(5);
    SetStallionYearsAtRanch(5, 0);
    SetStallionProgenyGradeOneWins(5, 1);
    SetStallionDistanceCode(5, 2);
    // A speed this high rules out lack of speed as the reason why the sprint rules below fail.
    // Only the distance is left.
    SetStallionSpeed(5, 99);
    // Rule 43 takes 1200 m and 1400 m together, whereas the rules below put 1400 m with the mile.
    // The bands therefore differ between rule groups and must not be merged.
    EXPECT_EQ(FirstRule(5), 43u);
    // FirstRule would stop at 43 for this stallion, so the later rules are asked one at a time
    // through Holds.
    for (uint32_t sprint : {195u, 214u, 222u, 261u, 533u}) EXPECT_FALSE(Holds(5, sprint)) << sprint;
    for (uint32_t mile : {196u, 215u, 223u, 262u, 536u}) EXPECT_TRUE(Holds(5, mile)) << mile;
}

TEST_F(StallionComments, FounderAndDamAreReadOnlyThroughFoundIndexes) {
    // Stallion 5 in its first season: its sire 9 is the horse its line is named after, its dam a
    // valuable broodmare in breeding.
    Stallion(5);
    Stallion(9);
    SetStallionStudYears(5, 0);
    SetRegistrySire(105, 109);
    SetRegistryDam(105, 1003);
    Mare(3);
    // The code counts in hundreds: 101 is 10100, just above the limit, and 100 is exactly 10000,
    // which is not enough.
    SetBroodmareValueCode(3, 101);
    Name(109, 0, "アイウエ");
    SetSireLineName(7, "アイウエ");
    SetRegistryLine(105, 7);
    SetRegistryLine(109, 7);
    EXPECT_EQ(FirstRule(5), 49u);

    // From here each step breaks one condition of rule 49 and puts it back before the next, so
    // that a failure has a single cause.
    SetBroodmareValueCode(3, 100);
    EXPECT_FALSE(Holds(5, 49)) << "a dam worth 10000 is not valuable";
    SetBroodmareValueCode(3, 101);
    SetBroodmareBreedingState(3, 2);
    EXPECT_FALSE(Holds(5, 49)) << "a dam out of breeding is not found";
    SetBroodmareBreedingState(3, 0);
    // A beginning of the sire's name, so a comparison that stops at the shorter text would wrongly
    // pass.
    SetSireLineName(7, "アイウ");
    EXPECT_FALSE(Holds(5, 49)) << "the line is named after another horse";
    SetSireLineName(7, "アイウエ");
    // The comment run lists stallions of the home ranch only, but the sire is looked up among all
    // active ones. Moving it abroad must change nothing, while retiring it must.
    SetStallionRanch(9, kAbroadRanch);
    EXPECT_TRUE(Holds(5, 49)) << "an active sire abroad is found";
    SetStallionState(9, 1);
    EXPECT_FALSE(Holds(5, 49)) << "a retired sire is not";
}

// ---- The selector -------------------------------------------------------------------------------------

// Two stallions that meet rules 17 and 18 (first season, seven grade-one wins) and nothing before.
class KeepRule : public StallionComments {
protected:
    void SetUp() override {
        StallionComments::SetUp();
        for (uint32_t id : {5u, 6u}) {
            Stallion(id);
            SetStallionStudYears(id, 0);
            SetStallionBigWins(id, 7);
        }
    }
};

TEST_F(KeepRule, AFirstSeasonPairTakesTheTableInIdOrder) {
    // Both now meet rules 0 and 1. An ordinary comment is given once in a run, so stallion 5 takes
    // 0 and stallion 6 has to move on to 1.
    for (uint32_t id : {5u, 6u}) {
        SetStallionBigWins(id, 10);
        SetStallionStarts(id, 30);
        SetStallionWins(id, 30);
    }
    SelectComments();
    EXPECT_EQ(GetStallionComment(5), 0u);
    EXPECT_EQ(GetStallionComment(6), 1u);
}

TEST_F(KeepRule, APresentCommentOfTheBestGroupStaysAndLeavesTheFirstFree) {
    // 17 and 18 are one group, and 18 is kept although 17 comes first and is free. Without the
    // keep rule stallion 5 would take 17 and leave 18 to stallion 6.
    SetStallionComment(5, 18);
    SelectComments();
    EXPECT_EQ(GetStallionComment(5), 18u);
    EXPECT_EQ(GetStallionComment(6), 17u) << "17 stayed free for the next stallion";
}

TEST_F(KeepRule, AnOrdinaryCommentGivenEarlierInTheRunIsNotKept) {
    // Text 17 names the stallion: it fits the short name of 6 but not the long one of 5, which
    // therefore receives 18. Stallion 6 holds 18 from last year and would keep it as the first of
    // its group; as 5 has it now, 6 receives 17.
    InstallTexts({{40017, "{stallion0.name}" + std::string(30, 'a')}});
    // Nine two-byte characters make 18 + 30 = 48 bytes, over the limit of 45. The three characters
    // of the other name make 6 + 30 = 36, which fits.
    Name(105, 0, "アイウエオカキクケ");
    Name(106, 1, "アイウ");
    SetStallionComment(6, 18);
    SelectComments();
    EXPECT_EQ(GetStallionComment(5), 18u);
    EXPECT_EQ(GetStallionComment(6), 17u);
}

TEST_F(StallionComments, TheCatchAllsAreKeptOrPickedAmongTheTextsThatFit) {
    Stallion(5);
    const uint32_t n = BeginCommentRun();
    ASSERT_EQ(n, 1u);
    // Chooses for list position 0 with a given present comment. The marks are written afresh on
    // every call, so one pick does not influence the next.
    auto choose = [](uint32_t present) {
        // Every ordinary comment has gone to an earlier stallion of the run.
        for (uint32_t i = 0; i < kCommentRuleCount; ++i) g_CommentUsed[i] = i < kFirstReusableComment ? 1 : 0;
        SetStallionComment(5, present);
        ChooseStallionComment(0);
        return GetStallionComment(5);
    };
    // One byte over the 45 that a line may have.
    const std::string tooLong(46, 'a');

    SetStallionMainWin(5, 0, 0);   // a notable win: race 0
    EXPECT_EQ(choose(565), 565u) << "562 fits: 565 is of the best group and stays";
    EXPECT_EQ(g_CommentUsed[565], 1u);
    // With 562 too long, the present 565 is no longer simply kept but goes into the draw with the
    // others. 565 to 569 are absent from this database and still get picked, so a missing text
    // counts as fitting.
    InstallTexts({{40562, tooLong}, {40563, tooLong}, {40564, tooLong}});
    std::set<uint32_t> picked;
    // Forty draws make it very unlikely that one of five equally likely texts is missed: (4/5)^40
    // is about 0.00013.
    for (int k = 0; k < 40; ++k) picked.insert(choose(565));
    EXPECT_EQ(picked, (std::set<uint32_t>{565, 566, 567, 568, 569})) << "one of the texts that fit";

    SetStallionMainWin(5, 0, 0xFFFF);   // no notable win
    // Without a notable win 570 to 572 are left, and two of them are too long. That leaves 572 as
    // the sole candidate.
    InstallTexts({{40570, tooLong}, {40571, tooLong}});
    uint32_t before = GetRandomSeed();
    EXPECT_EQ(choose(kNoComment), 572u);
    EXPECT_EQ(DrawsSince(before), 0u) << "one candidate: nothing drawn";
    InstallTexts({{40570, tooLong}});
    before = GetRandomSeed();
    // Kept in a variable because each call of choose draws again. Calling it inside both checks
    // would upset the count of draws below.
    const uint32_t got = choose(kNoComment);
    EXPECT_TRUE(got == 571 || got == 572) << got;
    EXPECT_EQ(DrawsSince(before), 1u);

    // No text that holds fits: the comment stays and nothing is marked.
    InstallTexts({{40570, tooLong}, {40571, tooLong}, {40572, tooLong}});
    before = GetRandomSeed();
    EXPECT_EQ(choose(300), 300u);
    // Checks the reusable marks only, since choose itself marks all the ordinary ones as used.
    for (uint32_t i = kFirstReusableComment; i < kCommentRuleCount; ++i) EXPECT_EQ(g_CommentUsed[i], 0u) << i;
    EXPECT_EQ(DrawsSince(before), 0u);
    EndCommentRun();
}

TEST_F(StallionComments, TextFitCountsBytesOfTheFirstTwoLines) {
    Stallion(5);
    BeginCommentRun();
    g_CommentListPos = 0;
    // No rule is tested here, so the stallion is set by hand. The name in the texts below is taken
    // from it.
    g_CommentStallion = 5;
    const std::string a45(45, 'a'), a46(46, 'a'), a44(44, 'a');
    // Three bytes in UTF-8, yet it must count as two: 43 + 2 = 45 fits, where 43 + 3 would not.
    // The fit is measured on the compiled text, not on the source notation.
    const std::string wide = U8(u8"ア");
    struct Case {
        const char* name;
        std::string text;
        bool fits;
    };
    const Case cases[] = {
        {"first line of 45", a45, true},
        {"first line of 46", a46, false},
        {"44 and a two-byte character", a44 + wide, false},
        {"43 and a two-byte character", std::string(43, 'a') + wide, true},
        {"second line of 45", "a\\n" + a45, true},
        {"second line of 46", "a\\n" + a46, false},
        {"a long third line", "a\\nb\\n" + std::string(200, 'c'), true},
        {"an empty text", "", true},
        {"the name makes 46", "{stallion0.name}" + std::string(38, 'a'), false},
        {"the name makes 45", "{stallion0.name}" + std::string(37, 'a'), true},
    };
    // Four characters of two bytes, so the name adds 8: with 38 letters the line has 46 bytes,
    // with 37 it has 45.
    Name(105, 0, "アイウエ");
    std::map<uint32_t, std::string> texts;
    // Case k becomes the text of comment k, since comment texts begin at 40000. That is why the
    // case index can be passed to CommentTextFits directly.
    for (uint32_t k = 0; k < std::size(cases); ++k) texts[40000 + k] = cases[k].text;
    InstallTexts(texts);
    for (uint32_t k = 0; k < std::size(cases); ++k) EXPECT_EQ(CommentTextFits(k), cases[k].fits ? 1 : 0) << cases[k].name;
    EXPECT_EQ(CommentTextFits(573), 0);
    EndCommentRun();
}

TEST_F(StallionComments, StallionsNotListedAndFixedCommentsAreLeftAlone) {
    Stallion(1);                  // listed, no comment: receives one
    Stallion(2, kAbroadRanch);    // abroad
    Stallion(3);                  // retired
    SetStallionState(3, 1);
    Stallion(4, kNoRanch);        // without a ranch
    Stallion(7);                  // a fixed comment
    // Gives the three an ordinary comment. If the selector took one of them up, its comment would
    // be replaced by a rule that holds, and the check at the end would show it.
    for (uint32_t id : {2u, 3u, 4u}) SetStallionComment(id, 300);
    SetStallionComment(7, 600);

    const uint32_t n = BeginCommentRun();
    // Only stallions 1 and 7 are listed: being abroad, retired or without a ranch keeps the others
    // out. A fixed comment does not, so stallion 7 is passed over later, when its turn to choose
    // comes.
    ASSERT_EQ(n, 2u);
    EXPECT_EQ(g_CommentStallions[0], 1u);
    EXPECT_EQ(g_CommentStallions[1], 7u);
    EXPECT_EQ(g_CommentStallions[2], kStallionNone);
    // The argument is a position in the list, not a stallion id: 0 is stallion 1, and 1 is
    // stallion 7.
    ChooseStallionComment(0);
    EXPECT_EQ(GetStallionComment(1), 538u);
    // A copy of the marks before stallion 7 is handled. A fixed comment must neither change nor
    // use up a comment that another stallion could receive.
    const std::vector<uint32_t> used(g_CommentUsed, g_CommentUsed + kCommentRuleCount);
    ChooseStallionComment(1);
    EXPECT_EQ(GetStallionComment(7), 600u);
    EXPECT_EQ(std::vector<uint32_t>(g_CommentUsed, g_CommentUsed + kCommentRuleCount), used);
    EndCommentRun();

    // SelectComments does a whole run by itself, so the run above had to be ended first.
    SelectComments();
    for (uint32_t id : {2u, 3u, 4u}) EXPECT_EQ(GetStallionComment(id), 300u) << id;
    EXPECT_EQ(GetStallionComment(7), 600u);
    // The lookups must answer "none" once the run is over instead of reading arrays that no longer
    // exist.
    EXPECT_EQ(GetCommentSireIndex(0), kCommentSireNone) << "the arrays are freed after the run";
    EXPECT_EQ(GetCommentDamIndex(0), kCommentDamNone);
}

}  // namespace
