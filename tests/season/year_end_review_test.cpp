// The year-end awards and the review screen over the sample world, with a season of results
// written by the test: award points, horse points and championships, the leading people, owners
// and breeders, the chronicle entries and rewards, the review run with and without automatic
// advance, and golden pictures of its pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "database/rules/big_races.h"
#include "database/entities/player_params.h"
#include "database/rules/chronicle_census.h"
#include "database/storage/calendar.h"
#include "database/storage/chronicle.h"
#include "database/rules/database_files.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/jockey.h"
#include "database/entities/owner.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/rules/race_plan.h"
#include "database/entities/race_result.h"
#include "database/rules/horse_results.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/stallion.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "framework/numbers.h"
#include "gamekit/dialog_window.h"
#include "gamekit/talk_window.h"
#include "media/message_context.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "platform/null/null_platform.h"
#include "season/year_end_awards.h"
#include "season/year_end_review.h"
#include "tests/support/golden.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/tools/world_loader.h"

namespace {

constexpr uint32_t kGelding = 2;

// Tests run on a freshly loaded sample world. Load prepares it and picks the runners, a test
// writes a season of results with Ran, and Collected or Decide turns those results into placings
// and awards.
class YearEndReview : public testing::Test {
protected:
    void SetUp() override { Load(); }

    // Kept apart from SetUp so that a test can call TearDown and then Load to get the same
    // starting world a second time. Whatever TearDown frees has to be set up again here.
    void Load() {
        world_loader::LoadWorld(world_loader::WorldFolder());
        // A failed ASSERT inside LoadWorld returns only from LoadWorld, so the failure has to be
        // asked for here before the tables are used.
        if (HasFatalFailure()) return;
        LoadRaceMaster();
        BuildRacePlanTable();
        ASSERT_TRUE(world_loader::OpenWorldMedia());
        g_ScratchHeap.Release();
        ASSERT_TRUE(g_ScratchHeap.Init(kScratchHeapBytes));
        // The pool gets its full size before its address goes to the cache. It must not be resized
        // while the cache is in use, because that could move the bytes.
        pool_.resize(kPicturePoolBytes);
        g_PackPictureCache.Term();
        ASSERT_EQ(g_PackPictureCache.InitPool(pool_.data(), kPicturePoolBytes), 1);
        g_StripPictureCache.Init();
        CloseKeyedArchives();
        OpenKeyedArchives();
        AllocChronicle();
        ResetChronicle();
        ClearStoredResults();
        ResetGameState();         // not part of the database files: the title counts start afresh
        ClearAllHorseExtraSlots();   // nor are the player's horse slots
        SetAutoAdvanceWeeks(0);
        SetYearCounter(4);
        SetPeriodCounter(12);
        SetWeekCounter(3);
        platform_ = plat::null::Current();
        horses_ = Horses();
        ASSERT_GE(horses_.size(), 12u);
    }

    void TearDown() override {
        CloseTalkWindow();
        CloseYearEndPanel();
        CloseKeyedArchives();
        g_MessageScript.CloseMessageScript();
        g_PackPictureCache.Term();
        g_StripPictureCache.Term();
        g_ScratchHeap.Release();
        FreeChronicle();
        ReleaseTableModules();
    }

    // Racing home horses below 2900, as three-year-old colts with popularity 50.
    static std::vector<uint32_t> Horses() {
        std::vector<uint32_t> list;
        for (uint32_t h = 0; h < kRacehorseOverseasFirst && list.size() < 24; ++h) {
            if (IsRacehorseSlotFree(h) || !IsHorseRacing(h)) continue;
            SetHorseAgeCode(h, 1);
            SetHorseSex(h, 0);
            SetHorsePopularity(h, 50);
            ClearHorseLastRace(h);
            list.push_back(h);
        }
        return list;
    }

    // The slot code of a race at the horse's age.
    static uint16_t CodeOf(uint32_t race, uint32_t horse) {
        uint16_t code = GetRaceSlotCodeOf(race);
        SetCodeAge(&code, GetHorseAge(horse));
        return code;
    }

    // The horse ran the race this season at `place`, after its last race so far.
    static void Ran(uint32_t race, uint32_t horse, uint32_t place) {
        const uint16_t code = CodeOf(race, horse);
        // The check asks for the race's own code again, not the local copy, whose age part has
        // already been overwritten and may no longer equal 0xFFFF.
        ASSERT_NE(GetRaceSlotCodeOf(race), 0xFFFF) << race;
        SetResultFieldSize(code, 0, 8);
        SetResultRunner(code, place, 0, horse);
        // The link to the previous race is written before the last race is moved on. In the other
        // order the result would name itself as its own previous race. Place 0 is the winner.
        SetResultPrevRace(code, place, 0, GetHorseLastRace(horse));
        SetHorseLastRace(horse, code);
    }

    static GradedRacePlacings Collected() {
        GradedRacePlacings p;
        CollectGradedRacePlacings(p);
        return p;
    }

    // Collects the placings anew on each call, so results added since the last call count.
    // Deciding is not a pure query: it can also raise the player's title counts, so a test that
    // compares counts must read them before the call.
    static YearEndAwards Decide() {
        YearEndAwards a;
        DecideYearEndAwards(Collected(), a);
        return a;
    }

    // Graded races of the calendar by grade and venue kind, in index order.
    static std::vector<uint32_t> GradedRaces(uint32_t grade, uint32_t venue) {
        std::vector<uint32_t> races;
        for (uint32_t r = 0; r < kRaceCount; ++r) {
            if (GetRaceGrade(r) == grade && GetRaceVenueKind(r) == venue && GetRaceSlotCodeOf(r) != 0xFFFF &&
                FindGradedRaceListIndex(r) < kGradedRaceCount) {
                races.push_back(r);
            }
        }
        return races;
    }

    plat::null::NullPlatform* platform_ = nullptr;
    std::vector<uint8_t> pool_;
    std::vector<uint32_t> horses_;
};

TEST_F(YearEndReview, AwardPointsOfRaces) {
    EXPECT_EQ(GetAwardRacePoints(1059), 120u);
    EXPECT_EQ(GetAwardRacePoints(1123), 110u);
    struct Case {
        uint32_t grade, venue, points;
        const char* what;
    };
    const Case cases[] = {
        {10, 0, 0, "a domestic grade one without its own points"},
        {10, 1, 10, "an away grade one without its own points"},
        {10, 2, 10, "a series grade one"},
        {9, 0, 10, "a domestic grade two"},
        {9, 1, 0, "an away grade two"},
        {8, 2, 5, "a series grade three"},
    };
    uint32_t checked = 0;
    // Races the search below must pass over, so that the race it finds is scored by its grade and
    // venue kind alone. 1059 and 1123, checked above with 120 and 110 points, are among them.
    const std::vector<uint32_t> named = {1059, 1123, 751, 690, 990, 828, 1009, 654, 735, 762, 1043, 1108, 1026, 742,
                                         975, 2010, 1590, 643, 725, 52, 93, 117, 153, 253, 395, 396, 1316, 36, 43,
                                         74, 75, 89, 113, 121, 251, 267, 284, 370, 397, 398, 399, 2009};
    for (const Case& c : cases) {
        // kRaceCount stands for "not found". The loop ends at the first race that fits, because
        // its condition tests this value too.
        uint32_t race = kRaceCount;
        for (uint32_t r = 0; r < kRaceCount && race == kRaceCount; ++r) {
            if (GetRaceGrade(r) == c.grade && GetRaceVenueKind(r) == c.venue &&
                std::find(named.begin(), named.end(), r) == named.end()) {
                race = r;
            }
        }
        if (race == kRaceCount) continue;   // the sample programme has no such race
        ++checked;
        EXPECT_EQ(GetAwardRacePoints(race), c.points) << c.what << " (" << race << ")";
    }
    // Missing kinds are skipped above, so this keeps the test from passing with hardly anything
    // checked: at most one of the six cases may be absent.
    EXPECT_GE(checked, 5u);
}

// Follows the points from raw to final to sort key. Three wins give 250 raw points, the crown adds
// half for 375, and the key is 375 * 256 + 90 = 96090, so points come first and popularity only
// separates equal points.
TEST_F(YearEndReview, HorsePointsCrownAndStreak) {
    const uint32_t colt = horses_[0];
    for (uint32_t race : {654u, 751u, 1009u}) Ran(race, colt, 0);
    SetHorsePopularity(colt, 90);
    static AwardPoints points;
    static uint16_t sorted[10001];
    uint32_t n = RankAwardHorses(Collected(), points, sorted);
    EXPECT_EQ(points.raw[colt], 250u);
    ASSERT_EQ(GetTripleCrownWinner(), colt) << "the three races are the crown";
    EXPECT_EQ(points.final[colt], 375u);
    EXPECT_EQ(AwardSortKey(points.final[colt], GetHorsePopularity(colt)), 96090u);
    ASSERT_GE(n, 1u);
    EXPECT_EQ(sorted[0], colt);

    // A second place in 1123 adds a quarter of 110.
    Ran(1123, colt, 1);
    // A quarter of 110 is 27.5, cut to 27, and 250 + 27 = 277. The same tables are passed again,
    // so the result also shows that a call does not add to the points of the call before.
    RankAwardHorses(Collected(), points, sorted);
    EXPECT_EQ(points.raw[colt], 277u);

    // A streak of exactly five wins this season adds 20 %; four after a defeat add nothing.
    const std::vector<uint32_t> g3 = GradedRaces(8, 0);
    ASSERT_GE(g3.size(), 10u);
    // The first horse wins races 0 to 4 of the list. The second takes races 5 to 9, loses the
    // first of them and wins the other four. The ranges must not overlap, or one horse would
    // replace the other as a race's winner; hence the ten races asked for above.
    for (const auto& [horse, first, defeated] : {std::tuple{horses_[1], 0u, false}, std::tuple{horses_[2], 5u, true}}) {
        uint32_t raw = 0;
        for (uint32_t k = 0; k < 5; ++k) {
            const uint32_t race = g3[first + k];
            const bool lost = defeated && k == 0;
            Ran(race, horse, lost ? 1 : 0);
            raw += lost ? GetAwardRacePoints(race) / 4 : GetAwardRacePoints(race);
        }
        RankAwardHorses(Collected(), points, sorted);
        ASSERT_GT(raw, 0u);
        EXPECT_EQ(points.raw[horse], raw);
        EXPECT_EQ(points.final[horse], defeated ? raw : raw + PercentOf(raw, 20)) << "defeated " << defeated;
    }
}

// The gelding and the two-year-old win the races with the most points, 120 and 110, yet the title
// must go to one of the two horses with 90. Those two are equal on points, so popularity decides,
// and at equal popularity the lower horse number.
TEST_F(YearEndReview, HorseOfTheYearCandidates) {
    const std::vector<uint32_t> g1 = GradedRaces(10, 0);
    ASSERT_GE(g1.size(), 4u);
    // Two 90-point races, the best of the table (1059) and a grade one worth nothing.
    const uint32_t gelding = horses_[3], young = horses_[4], a = horses_[5], b = horses_[6], nothing = horses_[7];
    Ran(1059, gelding, 0);
    SetHorseSex(gelding, kGelding);
    Ran(1123, young, 0);
    // The age is lowered only after the run, so the result stays filed under the three-year-old
    // code while the horse itself now counts as two.
    SetHorseAgeCode(young, 0);
    Ran(690, a, 0);
    Ran(990, b, 0);
    uint32_t pointless = kRaceCount;
    for (uint32_t r : g1) {
        if (GetAwardRacePoints(r) == 0) pointless = r;
    }
    ASSERT_LT(pointless, kRaceCount);
    Ran(pointless, nothing, 0);
    // Even the highest popularity used here must not bring a horse without raw points into the
    // ranking.
    SetHorsePopularity(nothing, 100);

    struct Case {
        uint32_t popularityA, popularityB, expected;
    };
    for (const Case& c : {Case{50, 60, b}, Case{60, 50, a}, Case{55, 55, std::min(a, b)}}) {
        SetHorsePopularity(a, c.popularityA);
        SetHorsePopularity(b, c.popularityB);
        const YearEndAwards awards = Decide();
        EXPECT_EQ(awards.fields[kAwardHorseOfTheYear], c.expected) << c.popularityA << " " << c.popularityB;
        EXPECT_NE(awards.fields[kAwardThreeYearOldColt], gelding);
    }
    static AwardPoints points;
    static uint16_t sorted[10001];
    const uint32_t n = RankAwardHorses(Collected(), points, sorted);
    EXPECT_EQ(std::count(sorted, sorted + n, nothing), 0) << "no raw points, no candidate";
}

TEST_F(YearEndReview, LeadingPeopleAndTheOwnersRanking) {
    uint16_t ids[3] = {3, 4, 5};
    uint32_t keys[3] = {5000, 3000, 5000};
    uint32_t positions[238];
    // Positions are indexed by id, not by rank. Ids 3 and 5 tie on 5000 and share position 0, and
    // id 4 then gets 2, not 1, because two are ahead of it.
    SortAndPlace(ids, keys, 3, positions, 238);
    EXPECT_EQ(positions[3], 0u);
    EXPECT_EQ(positions[5], 0u);
    EXPECT_EQ(positions[4], 2u);
    EXPECT_EQ(positions[6], 0xFFFFFFFFu) << "unlisted";

    // The player tenth (position 9) makes the chronicle and title count 5; eleventh does not.
    SetOwnerFamilyName(kPlayerOwner, "牧野");
    SetOwnerAffiliation(kPlayerOwner, 0);
    uint16_t owners[239];
    const uint32_t n = FindOwnersNoFilter(kFindDetailedHome, owners);
    ASSERT_GE(n, 12u);
    for (const auto& [ahead, counted] : {std::pair{9u, true}, std::pair{10u, false}}) {
        uint32_t placed = 0;
        for (uint32_t k = 0; k < n; ++k) {
            const uint32_t o = owners[k];
            // The counter moves only for owners other than the player, so exactly `ahead` of them
            // earn 1000 against the player's 500 and the rest earn nothing. With 9 ahead the
            // player is at position 9, with 10 at position 10.
            SetOwnerEarnings(o, o == kPlayerOwner ? 500 : placed++ < ahead ? 1000 : 0);
        }
        const uint32_t titles = GetTitleCount(5);
        Decide();
        EXPECT_EQ(GetTitleCount(5), titles + (counted ? 1 : 0)) << ahead;
    }

    // Win rates: 139 rides never take the award, 140 do.
    uint16_t jockeys[401];
    const uint32_t m = FindJockeysNoFilter(kFindDetailedHome, jockeys);
    ASSERT_GE(m, 2u);
    // All placings are cleared first, so the two jockeys set up below are the only ones with rides
    // and no one from the sample world can take the award.
    for (uint32_t k = 0; k < m; ++k) {
        for (uint32_t i = 0; i < 4; ++i) SetJockeyPlacings(jockeys[k], i, 0);
    }
    const uint32_t perfect = jockeys[0], half = jockeys[1];
    // 139 wins from 139 rides is a perfect rate but one ride short, so the award goes to 70 wins
    // from 140. One second place then brings the first jockey to 140 rides, and 139 wins from 140
    // beats one half.
    SetJockeyPlacings(perfect, 0, 139);
    SetJockeyPlacings(half, 0, 70);
    SetJockeyPlacings(half, 3, 70);
    EXPECT_EQ(Decide().fields[kAwardJockeyRate], half);
    SetJockeyPlacings(perfect, 1, 1);
    EXPECT_EQ(Decide().fields[kAwardJockeyRate], perfect);

    // 200 wins make the chronicle, 199 do not.
    YearEndAwards awards;
    // Every other award is set to 0xFFFF, so the number of chronicle entries can move only through
    // the jockey's wins.
    for (uint16_t& f : awards.fields) f = 0xFFFF;
    awards.fields[kAwardJockeyWins] = static_cast<uint16_t>(perfect);
    for (const auto& [wins, logged] : {std::pair{199u, 0u}, std::pair{200u, 1u}}) {
        SetJockeyPlacings(perfect, 0, wins);
        const uint32_t entries = CountChronicleEntries();
        LogYearEndAwards(awards);
        EXPECT_EQ(CountChronicleEntries(), entries + logged) << wins;
    }

    // Skill rewards: 4 % of what is left below 300, capped at 200.
    SetJockeyFrontSkill(perfect, 100);
    SetJockeyStalkSkill(perfect, 190);
    SetJockeyDeepCloseSkill(perfect, 200);
    GrantYearEndRewards(awards);
    EXPECT_EQ(GetJockeyFrontSkill(perfect), 108u);
    EXPECT_EQ(GetJockeyStalkSkill(perfect), 194u);
    EXPECT_EQ(GetJockeyDeepCloseSkill(perfect), 200u);
}

TEST_F(YearEndReview, TitleCardLines) {
    // The start moves up by 32 from one to two but by 48 from two to three, so the values do not
    // follow a single fixed step.
    EXPECT_EQ(TitleCardFirstLine(1), 164);
    EXPECT_EQ(TitleCardFirstLine(2), 132);
    EXPECT_EQ(TitleCardFirstLine(3), 84);
}

// The season every review below decides: the player owns the horse of the year, a rival owner
// stands beside him, and the secretary is chosen by lot.
class ReviewSeason : public YearEndReview {
protected:
    void SetUp() override {
        YearEndReview::SetUp();
        if (HasFatalFailure()) return;
        Season();
    }

    // Separate from SetUp so that the same season can be written again after a second Load. It
    // expects the untouched horses that Load has just picked.
    void Season() {
        const uint32_t star = horses_[0];
        for (uint32_t race : {654u, 751u, 1009u}) Ran(race, star, 0);
        SetHorseOwner(star, kPlayerOwner);
        AllocHorseExtraSlot(star);
        SetHorseOwner(horses_[1], 40);
        Ran(1123, horses_[1], 0);
        SetHorseSex(horses_[2], 1);
        Ran(690, horses_[2], 0);
        SetOwnerFamilyName(40, "北条");
        SetOwnerGivenName(40, "時宗");
        SetOwnerAffiliation(40, 0);
        SetOwnerFamilyName(kPlayerOwner, "牧野");
        SetOwnerGivenName(kPlayerOwner, "大地");
        SetOwnerAffiliation(kPlayerOwner, 0);
        SetOwnerEarnings(40, 3200);
        SetOwnerEarnings(kPlayerOwner, 4800);
        SetPlayerSecretary(2);
        // The two-year-old colts' championship race has its winner; the fillies' has none.
        SetHorseAgeCode(horses_[3], 0);
        // The race is looked up from its slot code. The age code is set on the line before because
        // Ran files the result under the horse's age at that moment.
        Ran(GetRaceIndexFromCode(0xC660), horses_[3], 0);
        // The leading sire: the star's sire, standing at a ranch.
        uint16_t stallions[451];
        ASSERT_GT(FindStallionsNoFilter(0x80000000u, stallions), 0u);
        SetHorseSire(star, stallions[0]);
        SetHorseSire(horses_[3], stallions[0]);
        SetStallionEarningsMain(stallions[0], 52000);
        // A few people with a season behind them.
        uint16_t jockeys[401];
        const uint32_t m = FindJockeysNoFilter(kFindDetailedHome, jockeys);
        // Wins fall over the three jockeys, 120, 90 and 60, while earnings rise, 90000, 160000 and
        // 230000. Among these three, the leader by wins is thus not the leader by money.
        for (uint32_t k = 0; k < m && k < 3; ++k) {
            const uint32_t j = jockeys[k];
            SetJockeyPlacings(j, 0, 120 - 30 * k);
            SetJockeyPlacings(j, 1, 80);
            SetJockeyPlacings(j, 3, 300 + 100 * k);
            SetJockeyEarnings(j, 90000 + 70000 * k);
        }
    }

    struct Outcome {
        std::vector<uint8_t> horses, people, state, chronicle;
    };
    // Copies the state into plain bytes, so that two runs can be compared after the world has been
    // torn down and reloaded. The buffers get their full size first, because the store functions
    // write straight into them.
    static Outcome Capture() {
        Outcome o{std::vector<uint8_t>(kHorseDatabaseBytes), std::vector<uint8_t>(kPeopleDatabaseBytes),
                  std::vector<uint8_t>(GetGameStateBlock(), GetGameStateBlock() + kGameStateBytes),
                  std::vector<uint8_t>(kChronicleBytes)};
        StoreHorseDatabase(o.horses.data());
        StorePeopleDatabase(o.people.data());
        StoreChronicle(o.chronicle.data());
        return o;
    }

    // One click a second, for the pages of the review or for its texts.
    void AnswerReview(uint32_t clicks) {
        for (uint32_t i = 1; i <= clicks; ++i) {
            const uint64_t at = platform_->shared.now + 1000 * i;
            for (plat::EventKind kind : {plat::EventKind::MouseMove, plat::EventKind::LeftDown, plat::EventKind::LeftUp}) {
                plat::Event e{kind};
                e.x = 400;
                e.y = 300;
                platform_->input.Push(e, at + (kind == plat::EventKind::LeftUp ? 60 : kind == plat::EventKind::LeftDown ? 1 : 0));
            }
        }
    }
};

TEST_F(ReviewSeason, ShownOrNotTheYearEndsTheSame) {
    SetRandomSeed(5);
    SetAutoAdvanceWeeks(3);
    RunYearEndReview();
    // Put back to 0 before the snapshot, as in the shown run, so that the setting itself cannot
    // appear as a difference.
    SetAutoAdvanceWeeks(0);
    const Outcome automatic = Capture();
    EXPECT_GT(CountChronicleEntries(), 0u);

    // The world is rebuilt in place, and the seed is set again just before the second run, so both
    // runs start from the same world, season and random numbers.
    TearDown();
    Load();
    Season();
    SetRandomSeed(5);
    // The talk is the script's; each of the nine pages waits for its click.
    test_support::ScriptedDialogue script;
    // The review is announced over its first title card, not over an empty panel.
    script.onTalk = [](const test_support::TalkRecord& t) {
        if (t.message == 3000) test_support::ExpectPresentedMatchesGolden("year_end_opening");
    };
    ScopedDialogue use(script);
    AnswerReview(9);
    RunYearEndReview();
    // A click left over would mean that fewer than nine pages waited for one.
    EXPECT_EQ(platform_->input.Pending(), 0u);
    std::string talk = "open secretary 0\nsay 3000\n";
    for (const char* lines : {"3001 3002", "3003 3002", "3004 3002", "3006 3007", "3008 3007", "3009 3007",
                              "3010 3007", "3011 3012", "3013 3014"}) {
        // Each entry is two four-digit message numbers with a space between: "3001 3002" becomes
        // "say 3001" and "say 3002". There is one pair for each page, and message 3005 follows the
        // third pair.
        const std::string pair(lines);
        talk += "say " + pair.substr(0, 4) + "\nsay " + pair.substr(5) + "\n";
        if (pair == "3004 3002") talk += "say 3005\n";
    }
    EXPECT_EQ(script.Transcript(), talk + "say 3015\nsay 3016\nclose\n");
    const Outcome shown = Capture();
    for (const auto& [a, b, what] : {std::tuple{&shown.horses, &automatic.horses, "horses"},
                                     std::tuple{&shown.people, &automatic.people, "people"},
                                     std::tuple{&shown.state, &automatic.state, "game state"},
                                     std::tuple{&shown.chronicle, &automatic.chronicle, "chronicle"}}) {
        // Only the first range has an end given, which is enough because Capture sizes both sides
        // from the same constants. The first difference gives the byte offset for the message.
        const auto diff = std::mismatch(a->begin(), a->end(), b->begin());
        EXPECT_TRUE(diff.first == a->end()) << what << " differ at byte " << (diff.first - a->begin());
    }
}

TEST_F(ReviewSeason, PagesMatchTheirGoldenPictures) {
    const GradedRacePlacings placings = Collected();
    YearEndAwards awards;
    DecideYearEndAwards(placings, awards);
    // The filly award is emptied by hand, so the page of the two-year-olds is pictured with one
    // winner and one award without a winner.
    awards.fields[kAwardTwoYearOldFilly] = kRacehorseNone;
    OpenYearEndPanel();
    struct Case {
        uint32_t page;
        const char* golden;
    };
    for (const Case& c : {Case{0, "year_end_jockeys"}, Case{3, "year_end_two_year_olds"}, Case{7, "year_end_leading_sire"}}) {
        ShowRankingPage(c.page, awards, placings);
        test_support::ExpectPresentedMatchesGolden(c.golden);
    }
    platform_->input.SetCursor(400, 300);
    // The click is queued before the comparison is called, since the test cannot push input while
    // that call is running. The picture is taken after it returns, so the comparison must still be
    // on the screen then.
    AnswerReview(1);
    OpenTalkWindow(968, nullptr, kMainWindowId);
    EXPECT_TRUE(ShowRivalOwnerComparison());
    test_support::ExpectPresentedMatchesGolden("year_end_rivals");
}

}  // namespace
