// The big-race report: last week's home big races with the story of each, this week's previews
// with their expected runners, the front page's headlines on them, and the results page's lists.
#include "magazine/big_race_report.h"

#include <algorithm>
#include <vector>

#include "database/queries/find_queries.h"
#include "database/entities/owner.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_entry.h"
#include "database/entities/race_master.h"
#include "database/rules/race_tables.h"
#include "database/entities/race_result.h"
#include "database/rules/horse_results.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "framework/merge_sort.h"
#include "magazine/big_race_lists.h"
#include "magazine/magazine_cards.h"
#include "magazine/magazine_sections.h"
#include "magazine/magazine_window.h"
#include "media/message_context.h"
#include "media/message_text.h"

namespace {

constexpr int32_t kArticlesPage = 3;


// Guards against a race without a result: the winner is then the none id, and without the range
// test a none horse would count as its winner.
bool StoryWonThisSeason(uint32_t horse, uint16_t code) { return horse < kRacehorseNone && RaceWinner(code) == horse; }
// The last argument of the result getters is how many years back to look: 1 here, where RaceWinner
// uses 0.
bool StoryWonLastSeason(uint32_t horse, uint16_t code) {
    return horse < kRacehorseNone && GetResultRunner(code, 0, 1) == horse;
}

// Runner-up's time minus winner's time, this season. Times of 1200 and 1203 give 3, equal times
// give 0.
int32_t StoryMargin(uint16_t code) { return GetResultTime(code, 1, 0) - GetResultTime(code, 0, 0); }

// Message numbers of a headline and the two parts of its article text. An empty {} leaves zeros,
// which BuildRacePreview treats as no headline.
struct Story {
    int32_t title, a, b;
};

// How a row chooses between its stories. The won-X tests read the row's own race code; the two
// crown tests ignore it and use leg codes written into PickResultStory.
enum class StoryTest { None, WonFillyFirst, FillyCrown, WonColtFirst, TripleCrown, StoryWonLastSeason, StoryWonThisSeason, Domestic };

// One result story rule. Two race indexes let a pair such as 2010 and 1590 share a row; a row for
// a single race repeats its index, so the lookup can compare both without a special case.
struct ResultStoryRow {
    uint16_t races[2];
    StoryTest test;
    uint16_t code;   // the race of a won-X test
    Story yes, no, third;
};

// The GI races and their stories; `third` is the crown races' story of a winner with neither leg.
constexpr ResultStoryRow kResultStories[] = {
    {{2272, 2272}, StoryTest::None, 0, {24000, 24039, 24040}, {}, {}},
    {{2273, 2273}, StoryTest::None, 0, {24001, 24045, 24046}, {}, {}},
    {{643, 643}, StoryTest::None, 0, {24002, 24048, 24049}, {}, {}},
    {{742, 742}, StoryTest::WonFillyFirst, 0x3A68, {24003, 24053, 24054}, {24004, 24055, 24056}, {}},
    {{975, 975}, StoryTest::FillyCrown, 0, {24005, 24062, 24063}, {24006, 24064, 24065}, {24007, 24066, 24067}},
    {{654, 654}, StoryTest::None, 0, {24008, 24070, 24071}, {}, {}},
    {{751, 751}, StoryTest::WonColtFirst, 0x3E60, {24009, 24074, 24075}, {24010, 24076, 24077}, {}},
    {{1009, 1009}, StoryTest::TripleCrown, 0, {24011, 24080, 24081}, {24012, 24082, 24083}, {24013, 24084, 24085}},
    {{735, 735}, StoryTest::StoryWonLastSeason, 0x9E60, {24014, 24088, 24089}, {24015, 24090, 24091}, {}},
    {{1108, 1108}, StoryTest::StoryWonThisSeason, 0x3270, {24016, 24098, 24099}, {24017, 24100, 24101}, {}},
    {{762, 762}, StoryTest::StoryWonLastSeason, 0xBA68, {24018, 24105, 24106}, {24019, 24107, 24108}, {}},
    {{1043, 1043}, StoryTest::StoryWonThisSeason, 0x5A60, {24020, 24115, 24116}, {24021, 24117, 24118}, {}},
    {{690, 690}, StoryTest::StoryWonLastSeason, 0xAE60, {24022, 24121, 24122}, {24023, 24123, 24124}, {}},
    {{990, 990}, StoryTest::StoryWonThisSeason, 0x4668, {24024, 24129, 24130}, {24025, 24131, 24132}, {}},
    {{828, 828}, StoryTest::StoryWonLastSeason, 0xCE60, {24026, 24137, 24138}, {24027, 24139, 24140}, {}},
    {{1123, 1123}, StoryTest::StoryWonLastSeason, 0xCE60, {24028, 24145, 24146}, {24029, 24147, 24148}, {}},
    {{1059, 1059}, StoryTest::Domestic, 0, {24030, 24152, 24153}, {24031, 24154, 24155}, {}},
    {{1026, 1026}, StoryTest::None, 0, {24032, 24161, 24162}, {}, {}},
    {{2010, 1590}, StoryTest::Domestic, 0, {24033, 24169, 24170}, {24034, 24171, 24172}, {}},
    {{725, 725}, StoryTest::None, 0, {24038, 24185, 24186}, {}, {}},
};

// Picks the story of a row for winner w, who may be the none id when the race has no result; the
// season tests then fail and the `no` or `third` story is taken.
Story PickResultStory(const ResultStoryRow& row, uint32_t w) {
    switch (row.test) {
        case StoryTest::None: return row.yes;
        case StoryTest::WonFillyFirst:
        case StoryTest::WonColtFirst:
        // These three tests follow the same rule and differ in name alone; the race that counts is
        // row.code.
        case StoryTest::StoryWonThisSeason: return StoryWonThisSeason(w, row.code) ? row.yes : row.no;
        case StoryTest::StoryWonLastSeason: return StoryWonLastSeason(w, row.code) ? row.yes : row.no;
        case StoryTest::Domestic: return IsDomesticId(w) ? row.yes : row.no;
        case StoryTest::FillyCrown:
            // The full crown is tested first, because its winner has also won the earlier legs and
            // would otherwise get the lesser `no` story. The range test keeps a none winner from
            // matching a crown that nobody holds.
            if (w < kRacehorseNone && GetFillyCrownWinner() == w) return row.yes;
            // One earlier leg is enough for `no`; `third` is left for a winner of neither.
            return StoryWonThisSeason(w, 0x5260) || StoryWonThisSeason(w, 0x3A68) ? row.no : row.third;
        case StoryTest::TripleCrown:
            if (w < kRacehorseNone && GetTripleCrownWinner() == w) return row.yes;
            // The same ladder as the fillies' crown, with the other series' first and second legs.
            return StoryWonThisSeason(w, 0x3E60) || StoryWonThisSeason(w, 0x5660) ? row.no : row.third;
    }
    // Reached by no listed test; it gives the function a result should the enum gain a value
    // without a case.
    return row.yes;
}

// A preview story that depends on the race alone. Races 742, 751, 975 and 1009 have no row here,
// because their story depends on who won the earlier legs; SelectGradeOnePreviewStory handles them
// after this table.
struct PreviewStoryRow {
    uint16_t race;
    Story story;
};
constexpr PreviewStoryRow kPreviewStories[] = {
    {2272, {43014, 43058, 43059}}, {2273, {43015, 43060, 43061}}, {643, {43016, 43062, 43063}},
    {654, {43017, 43064, 43065}},  {735, {43018, 43066, 43067}},  {1108, {43019, 43069, 43070}},
    {762, {43020, 43074, 43075}},  {1043, {43021, 43076, 43077}}, {690, {43022, 43078, 43079}},
    {990, {43023, 43080, 43081}},  {828, {43024, 43082, 43083}},  {1123, {43025, 43084, 43085}},
    {1059, {43026, 43088, 43089}}, {1026, {43027, 43091, 43092}}, {2010, {43028, 43093, 43094}},
    {1590, {43028, 43093, 43094}}, {725, {43029, 43103, 43104}},
};

// Featured places from `from` on: the ranked runners from `first` on that are neither horse.
void FeatureOthers(BigRaceBlock& b, int32_t k, int32_t from, uint32_t skipA, uint32_t skipB, int32_t first = 0) {
    const uint16_t* e = b.previewEntrants[k];
    int32_t place = from;
    // Places before `from` belong to the caller and are not touched. With from 2, first 1 and
    // ranking A, B, W, C, skipping W puts B in the last place. If the runners give out, the
    // remaining places become none.
    for (int32_t i = first; i < b.previewEntrantCount[k] && place < 3; ++i)
        if (e[i] != skipA && e[i] != skipB) b.featuredHorses[place++] = e[i];
    while (place < 3) b.featuredHorses[place++] = kRacehorseNone;
}

// Whether the horse is among this preview's ranked runners. The range test comes first, so a none
// winner is never looked up and the narrowing to 16 bits loses nothing.
bool IsRanked(const BigRaceBlock& b, int32_t k, uint32_t horse) {
    return horse < kRacehorseNone &&
           IsIdInList(static_cast<uint32_t>(b.previewEntrantCount[k]), static_cast<uint16_t>(horse), b.previewEntrants[k]);
}

void SetPreviewStory(BigRaceBlock& b, int32_t k, const Story& s) {
    b.previewTitleMsg[k] = s.title, b.previewTextMsgA[k] = s.a, b.previewTextMsgB[k] = s.b;
}

// A crown series' second leg: W won the first leg; it leads the ranking, runs, or does not run.
void PreviewSecondLeg(BigRaceBlock& b, int32_t k, uint16_t firstLeg, const Story (&s)[3]) {
    // A first leg without a result gives the none id, which IsRanked rejects, so the preview falls
    // to the "does not run" story.
    const uint32_t w = RaceWinner(firstLeg);
    // The leader case leaves the featured horses alone: SelectGradeOnePreviewStory has already put
    // the top three there, with this horse first.
    if (IsRanked(b, k, w) && b.previewEntrants[k][0] == w) {
        SetPreviewStory(b, k, s[0]);
    } else if (IsRanked(b, k, w)) {
        SetPreviewStory(b, k, s[1]);
        // The favourite keeps the first place and the first-leg winner moves to the second. The
        // search for the last place starts at rank 1 so that the favourite is not featured twice:
        // ranking A, B, W gives A, W, B.
        b.featuredHorses[1] = static_cast<uint16_t>(w);
        FeatureOthers(b, k, 2, w, w, 1);
    } else {
        SetPreviewStory(b, k, s[2]);
    }
}

// A crown series' third leg: F and S won the first two legs.
void PreviewThirdLeg(BigRaceBlock& b, int32_t k, uint16_t firstLeg, uint16_t secondLeg, const Story (&s)[4]) {
    // The stories of `s` are, in order: one horse won both legs and runs, two winners both run,
    // neither runs, just one of them runs.
    const uint32_t f = RaceWinner(firstLeg), w = RaceWinner(secondLeg);
    const bool fRuns = IsRanked(b, k, f), sRuns = IsRanked(b, k, w);
    // Must come before the test for both running: one horse that won both legs would pass that too
    // and be featured twice. Two legs without a result also compare equal, but then sRuns is
    // false.
    if (f == w && sRuns) {
        SetPreviewStory(b, k, s[0]);
        b.featuredHorses[0] = static_cast<uint16_t>(w);
        FeatureOthers(b, k, 1, w, w);
    } else if (fRuns && sRuns) {
        SetPreviewStory(b, k, s[1]);
        // The second-leg winner is featured ahead of the first-leg winner, whatever their ranking;
        // the last place goes to the best ranked of the others.
        b.featuredHorses[0] = static_cast<uint16_t>(w);
        b.featuredHorses[1] = static_cast<uint16_t>(f);
        FeatureOthers(b, k, 2, w, f);
    } else if (!fRuns && !sRuns) {
        // Neither winner runs, so the top three set by the caller stay as the featured horses.
        SetPreviewStory(b, k, s[2]);
    } else {
        SetPreviewStory(b, k, s[3]);
        // Exactly one of the two runs here, so this names the one that does. It takes the first
        // place even when it is not the favourite.
        const uint32_t one = fRuns ? f : w;
        b.featuredHorses[0] = static_cast<uint16_t>(one);
        FeatureOthers(b, k, 1, one, one);
    }
}

// The GII/GIII story rule of a race: 0-6, or -1 for a race no rule fits.
int32_t GradedStoryRule(uint16_t code) {
    // The rules are tried from special to general and the first match wins, so their order
    // matters. The number returned indexes the seven-row message tables of both
    // SelectGradedResultStory and SelectGradedPreviewStory; a new rule needs a row in each.
    const uint32_t race = GetRaceIndexFromCode(code);
    const bool fillies = GetRaceSexCondition(race) == 2;
    const uint32_t age = GetRaceAgeCondition(race);
    const bool trial = IsTrialRace(race);
    // A trial restricted to fillies gets rule 0 even when its age condition is 1, which would
    // otherwise give rule 1.
    if (fillies && trial) return 0;
    if (age == 1 && trial) return 1;
    // Stands before the grade-two test, so a GII race for fillies in these age classes gets rule
    // 2, not 3.
    if ((age == 2 || age == 3) && fillies) return 2;
    if ((age == 2 || age == 3) && IsGradeTwoRace(race)) return 3;
    // Turf races left over are split by the type part of the race code: type 0 gives 4, other
    // types give 5.
    if (IsTurfRace(race) && GetCodeType(code) == 0) return 4;
    if (IsTurfRace(race)) return 5;
    if (IsDirtRace(race)) return 6;
    return -1;
}

// Fills the two result lists that drive the report. 0x88000000 is circuit bit 31 with grade bit
// 27; 0x86000000 is the same circuit with grade bits 26 and 25. The limits of 2 and 4 are the
// counts the page layout in BuildRacePreview is written for.
void ListLastWeekHomeResults(BigRaceBlock& b) {
    b.majorCount = static_cast<int32_t>(ListLastWeekRaceCodes(0x88000000u, b.majorRaces, 2));
    b.gradedCount = static_cast<int32_t>(ListLastWeekRaceCodes(0x86000000u, b.gradedRaces, 4));
}

// Sort key that favours young horses: with earnings of 1000, a horse aged 3 scores 6000 and one
// aged 6 scores 3000.
uint32_t CareerValue(uint32_t horse) { return (9 - GetHorseAge(horse)) * GetHorseTotalEarnings(horse); }

}  // namespace

uint32_t RaceWinner(uint16_t code) { return GetResultRunner(code, 0, 0); }

uint32_t RankRaceEntrants(uint16_t code, uint16_t runners[18]) {
    // Done before the early return, so a caller may read all 18 places whatever count comes back.
    std::fill(runners, runners + kEntryPlaces, kRacehorseNone);
    const uint32_t slot = GetEntrySlotOfCode(code, 1);
    if (!IsEntrySlotValid(slot)) return 0;
    const uint32_t race = GetRaceIndexFromCode(code);
    const uint32_t entered = GetEntryList(slot, nullptr, nullptr);
    // The smallest of the listed entries, the field size and the array length, so the loop cannot
    // write past runners or keys.
    const uint32_t n = std::min({entered, GetEntrySlotFieldSize(slot), kEntryPlaces});
    uint32_t keys[kEntryPlaces] = {};
    for (uint32_t i = 0; i < n; ++i) {
        runners[i] = static_cast<uint16_t>(GetEntryHorse(slot, i));
        // The expectation is taken for this race's distance, so the same horse can rank
        // differently from one race to another.
        keys[i] = GetRaceExpectation(runners[i], GetRaceDistance(race));
    }
    // Sorts the keys and carries the horse ids along with them; with fewer than two runners there
    // is nothing to order.
    if (n > 1)
        MergeSortArrays<uint32_t, uint16_t, uint32_t>(keys, runners, nullptr, static_cast<int32_t>(n), 0, CompareKeys, 0);
    return n;
}

// Takes the first table row that names the race and stores its story at index j. A race with no
// row leaves the three message fields as they were.
void SelectGradeOneResultStory(BigRaceBlock& b, int32_t j) {
    const uint16_t code = b.majorRaces[j];
    const uint32_t race = GetRaceIndexFromCode(code);
    for (const ResultStoryRow& row : kResultStories) {
        if (row.races[0] != race && row.races[1] != race) continue;
        const Story s = PickResultStory(row, RaceWinner(code));
        b.majorTitleMsg[j] = s.title, b.majorTextMsgA[j] = s.a, b.majorTextMsgB[j] = s.b;
        return;
    }
}

void SelectGradeOnePreviewStory(BigRaceBlock& b, int32_t k) {
    const uint16_t* e = b.previewEntrants[k];
    // The default is the top three of the ranking, with none for missing runners. It has to be set
    // before the crown helpers run, because in some cases they change one or two places or nothing
    // at all. The ranking must therefore be in the block before this call.
    for (int32_t i = 0; i < 3; ++i) b.featuredHorses[i] = i < b.previewEntrantCount[k] ? e[i] : kRacehorseNone;
    const uint32_t race = GetRaceIndexFromCode(b.previewRaces[k]);
    for (const PreviewStoryRow& row : kPreviewStories) {
        if (row.race != race) continue;
        SetPreviewStory(b, k, row.story);
        return;
    }
    // Second-leg stories in the order PreviewSecondLeg indexes them: the first-leg winner leads
    // the ranking, runs without leading, does not run.
    static constexpr Story kFilly2[3] = {{43000, 43030, 43031}, {43001, 43032, 43033}, {43002, 43034, 43035}};
    static constexpr Story kColt2[3] = {{43007, 43044, 43045}, {43008, 43046, 43047}, {43009, 43048, 43049}};
    // The order follows PreviewThirdLeg's cases, not the message numbers: the third entry is for
    // neither winner running and the fourth for one of them, which is why 43006 stands before
    // 43005.
    static constexpr Story kFilly3[4] = {{43003, 43036, 43037}, {43004, 43038, 43039}, {43006, 43042, 43043}, {43005, 43040, 43041}};
    static constexpr Story kColt3[4] = {{43010, 43050, 43051}, {43011, 43052, 43053}, {43013, 43056, 43057}, {43012, 43054, 43055}};
    // Second legs pass the code of the first leg, third legs pass the codes of both. These codes
    // are the ones the result stories test, so the two must change together.
    switch (race) {
        case 742: PreviewSecondLeg(b, k, 0x3A68, kFilly2); break;
        case 751: PreviewSecondLeg(b, k, 0x3E60, kColt2); break;
        case 975: PreviewThirdLeg(b, k, 0x3A68, 0x5260, kFilly3); break;
        case 1009: PreviewThirdLeg(b, k, 0x3E60, 0x5660, kColt3); break;
        // A race in neither the table nor this switch keeps its featured top three, and its
        // message fields are not written.
        default: break;
    }
}

void SelectGradedResultStory(uint16_t code, int32_t* title, int32_t* text) {
    // Title and text message by rule number. A turf race that no earlier rule claims, with code
    // type 0, has rule 4 and so gets 42048 and 42085.
    static constexpr int32_t kStories[7][2] = {{42044, 42061}, {42045, 42068}, {42046, 42073}, {42047, 42077},
                                               {42048, 42085}, {42054, 42105}, {42060, 42134}};
    const int32_t rule = GradedStoryRule(code);
    // Leaves the caller's values in place. BuildRacePreview sets them to -1 beforehand, so such a
    // race gets no headline.
    if (rule < 0) return;
    *title = kStories[rule][0];
    *text = kStories[rule][1];
}

void SelectGradedPreviewStory(uint16_t code, int32_t* title, int32_t* text) {
    // Indexed by the same rule numbers as the result stories: rule 6, the dirt races, gives 44015
    // and 44056.
    static constexpr int32_t kStories[7][2] = {{44000, 44016}, {44001, 44018}, {44002, 44021}, {44003, 44023},
                                               {44004, 44029}, {44010, 44043}, {44015, 44056}};
    const int32_t rule = GradedStoryRule(code);
    if (rule < 0) return;
    *title = kStories[rule][0];
    *text = kStories[rule][1];
}

void ListOwnerTopHorses(BigRaceBlock& b, uint16_t code) {
    // Cleared first, so that the early returns below leave two none horses and not those of an
    // earlier call.
    b.ownerTopHorses[0] = b.ownerTopHorses[1] = kRacehorseNone;
    const uint32_t winner = RaceWinner(code);
    if (winner >= kRacehorseNone) return;
    const uint32_t owner = GetHorseOwner(winner);
    // An owner from this limit on has no profile on the page, so no horses are listed.
    if (owner >= kMainOwnerLimit) return;
    std::vector<uint16_t> horses(kRacehorseCount + 1);
    // The count is capped, and the keys below are sized by the capped value.
    const uint32_t n =
        std::min<uint32_t>(FindRacehorsesOfOwnerNoFilter(kFindDetailedHome, horses.data(), owner), kRacehorseOverseasFirst);
    std::vector<uint32_t> keys(n);
    for (uint32_t i = 0; i < n; ++i) keys[i] = CareerValue(horses[i]);
    if (n > 1)
        MergeSortArrays<uint32_t, uint16_t, uint32_t>(keys.data(), horses.data(), nullptr, static_cast<int32_t>(n), 0,
                                                      CompareKeys, 0);
    // An owner with a single horse fills one place and leaves the second as none.
    for (uint32_t i = 0; i < std::min<uint32_t>(n, 2); ++i) b.ownerTopHorses[i] = horses[i];
}

// Context for the headline of a home big race: the winner in horse slot 0 and the winning margin
// in register 0.
void SetShortResultContext(uint16_t code) {
    SetMsgRacehorse(static_cast<uint16_t>(RaceWinner(code)), 0);
    SetMsgRegister(StoryMargin(code), 0);
}

void SetGradedResultContext(uint16_t code) {
    const uint32_t race = GetRaceIndexFromCode(code);
    const uint32_t winner = RaceWinner(code);
    SetMsgRace(static_cast<uint16_t>(race), 0);
    SetMsgRacehorse(static_cast<uint16_t>(winner), 0);
    // Race slot 1 holds the race that this one is a trial for, or 0xFFFF when it awards no right.
    SetMsgRace(static_cast<uint16_t>(GetRaceTrialTarget(race)), 1);
    SetMsgRegister(StoryMargin(code), 0);
    SetMsgRegister(static_cast<int32_t>(CountGradedWins(winner)), 1);
}

void SetFullResultContext(uint16_t code) {
    const uint32_t race = GetRaceIndexFromCode(code);
    // Horse, jockey, trainer, owner and sire share one slot number, the finishing place from 0 to
    // 2.
    for (uint32_t i = 0; i < 3; ++i) {
        const uint32_t h = GetResultRunner(code, i, 0);
        SetMsgRacehorse(static_cast<uint16_t>(h), i);
        SetMsgJockey(static_cast<uint16_t>(GetResultJockey(code, i, 0)), i);
        // An unfilled place has no horse whose trainer, owner or sire could be looked up.
        if (h >= kRacehorseNone) continue;
        SetMsgTrainer(static_cast<uint16_t>(GetHorseTrainer(h)), i);
        SetMsgOwner(static_cast<uint16_t>(GetHorseOwner(h)), i);
        SetMsgStallion(static_cast<uint16_t>(GetHorseSire(h)), i);
    }
    const uint32_t winner = RaceWinner(code);
    SetMsgRace(static_cast<uint16_t>(race), 0);
    // Without a winner the code becomes 0xFFFF. The validity test on the following line also
    // covers a winner with no next race, so the index is taken from valid codes only.
    const uint16_t next = winner < kRacehorseNone ? static_cast<uint16_t>(GetHorseNextRace(winner)) : 0xFFFF;
    SetMsgRace(IsRaceCodeValid(next) ? GetRaceIndexFromCode(next) : 0xFFFF, 1);
    SetMsgRace(static_cast<uint16_t>(GetRaceTrialTarget(race)), 2);
    if (winner < kRacehorseNone) SetMsgRanch(static_cast<uint16_t>(GetHorseBirthRanch(winner)), 0);
    int32_t wins = 0;
    // Register 0 changes meaning with the race. For a GI with a winner it is the owner's graded
    // wins, or 0 for an owner without a full record; for other dirt races it is the winner's dirt
    // graded wins, and otherwise the winner's graded wins. A GI on dirt takes the owner's count,
    // since it is tested first.
    if (winner < kRacehorseNone && IsGradeOneRace(race)) {
        const uint32_t owner = GetHorseOwner(winner);
        wins = owner < kMainOwnerLimit ? static_cast<int32_t>(GetOwnerGradedWins(owner)) : 0;
    } else if (IsDirtRace(race)) {
        wins = static_cast<int32_t>(CountDirtGradedWins(winner));
    } else {
        wins = static_cast<int32_t>(CountGradedWins(winner));
    }
    SetMsgRegister(wins, 0);
    // Popularity is stored from 0, so the favourite's 0 is told as 1. Register 1 is the winner's
    // and register 2 the runner-up's.
    SetMsgRegister(static_cast<int32_t>(GetResultPopularity(code, 0, 0) + 1), 1);
    SetMsgRegister(static_cast<int32_t>(GetResultPopularity(code, 1, 0) + 1), 2);
    SetMsgRegister(StoryMargin(code), 3);
    SetMsgRegister(static_cast<int32_t>(GetResultRunningStyle(code, 0, 0)), 4);
}

void SetPreviewContext(const BigRaceBlock& b, int32_t k) {
    // With no runners the none id stands in for the favourite, and the win count below becomes 0
    // without a lookup.
    const uint16_t first = b.previewEntrantCount[k] > 0 ? b.previewEntrants[k][0] : kRacehorseNone;
    const uint32_t race = GetRaceIndexFromCode(b.previewRaces[k]);
    SetMsgRacehorse(first, 0);
    SetMsgRace(static_cast<uint16_t>(race), 0);
    SetMsgRace(static_cast<uint16_t>(GetRaceTrialTarget(race)), 1);
    SetMsgRegister(first < kRacehorseNone ? static_cast<int32_t>(CountGradedWins(first)) : 0, 0);
}

// Builds the articles-page data once, until the section is marked computed. It lists last week's
// results and picks their stories, then walks down the page with y adding up article heights, so
// that each headline knows where its article starts. The previews follow below the results, so
// their positions depend on the final y of the first half.
void BuildRacePreview(MagazineData& data) {
    if (IsSectionComputed(kSectionRacePreview)) return;
    BigRaceBlock& b = data.bigRaces;
    // -1 means no story. It is set in advance because the graded selectors write nothing when no
    // rule fits.
    for (int32_t j = 0; j < 4; ++j) b.gradedTitleMsg[j] = b.gradedTextMsg[j] = -1;
    b.ownerTopHorses[0] = b.ownerTopHorses[1] = kRacehorseNone;
    ListLastWeekHomeResults(b);
    for (int32_t j = 0; j < b.majorCount; ++j) SelectGradeOneResultStory(b, j);
    // The owner profile belongs to the first big race alone, even when there are two.
    if (b.majorCount >= 1) ListOwnerTopHorses(b, b.majorRaces[0]);
    for (int32_t j = 0; j < b.gradedCount; ++j) SelectGradedResultStory(b.gradedRaces[j], &b.gradedTitleMsg[j], &b.gradedTextMsg[j]);

    // A story message of 0 or -1 names no story: it sets no headline.
    auto headline = [&](int32_t index, int32_t message, int32_t scroll) {
        if (message > 0) SetContentsHeadline(data, index, kArticlesPage, GetMessageText(static_cast<uint32_t>(message)), scroll);
    };
    bool mainOwner = false;
    if (b.majorCount >= 1) {
        const uint32_t winner = RaceWinner(b.majorRaces[0]);
        // Must agree with the test in ListOwnerTopHorses: the profile takes up room exactly when
        // that function lists an owner's horses.
        mainOwner = winner < kRacehorseNone && GetHorseOwner(winner) < kMainOwnerLimit;
    }
    const int32_t ownerHeight = mainOwner ? kOwnerProfileHeight : 0;
    int32_t y = 0;
    if (b.majorCount == 2) {
        // The context is set before the headline call, because the message text is fetched inside
        // it.
        SetShortResultContext(b.majorRaces[0]);
        headline(0, b.majorTitleMsg[0], 0);
        // Two horse profiles, with the owner's profile between them if there is one. With a main
        // owner and one graded race this is 520 + 352 + 520 + 160 = 1552.
        y = kHorseProfileHeight + ownerHeight + kHorseProfileHeight;
        if (b.gradedCount == 2) y += kResultPairHeight;
        else if (b.gradedCount == 1) y += kResultBoxHeight;
    } else if (b.majorCount == 1) {
        SetShortResultContext(b.majorRaces[0]);
        headline(0, b.majorTitleMsg[0], 0);
        y = kHorseProfileHeight + ownerHeight;
        if (b.gradedCount > 0) {
            SetGradedResultContext(b.gradedRaces[0]);
            // The first graded race gets a full article right below the profiles. With a main
            // owner it starts at 520 + 352 = 872; two graded races then bring y to 872 + 352 + 160
            // = 1384.
            headline(3, b.gradedTitleMsg[0], y);
            y += kRaceArticleHeight;
            if (b.gradedCount == 3) y += kResultPairHeight;
            else if (b.gradedCount == 2) y += kResultBoxHeight;
        }
    } else {
        if (b.gradedCount > 0) {
            SetGradedResultContext(b.gradedRaces[0]);
            headline(3, b.gradedTitleMsg[0], 0);
        }
        // Up to three graded races get a full article each, but four become two articles and a
        // pair box: three take 1056 and four take 704 + 268 = 972.
        y = b.gradedCount == 4 ? 2 * kRaceArticleHeight + kResultPairHeight : kRaceArticleHeight * b.gradedCount;
    }

    b.previewCount = static_cast<int32_t>(ListThisWeekBigRaces(b.previewRaces));
    for (int32_t k = 0; k < b.previewCount; ++k) {
        // The ranking comes before the story selection, which reads the entrants to choose the
        // featured horses.
        b.previewEntrantCount[k] = static_cast<int32_t>(RankRaceEntrants(b.previewRaces[k], b.previewEntrants[k]));
        if (IsGradeOneRace(GetRaceIndexFromCode(b.previewRaces[k]))) {
            SelectGradeOnePreviewStory(b, k);
            SetMsgRacehorse(b.featuredHorses[0], 0);
            // The first GI preview to set this headline keeps it; a later one still adds its
            // height to y.
            if (!data.headlineValid[2]) headline(2, b.previewTitleMsg[k], y);
            y += kGradeOnePreviewHeight;
        } else {
            SelectGradedPreviewStory(b.previewRaces[k], &b.previewTitleMsg[k], &b.previewTextMsgA[k]);
            SetPreviewContext(b, k);
            const bool last = k == b.previewCount - 1;
            // The last preview's scroll position is pulled up by 140, but not when y is 140 or
            // less: 872 becomes 732, while 0 stays 0.
            if (!data.headlineValid[5]) headline(5, b.previewTitleMsg[k], last && y > 140 ? y - 140 : y);
            y += kRacePreviewHeight;
        }
    }
    SetSectionComputed(kSectionRacePreview);
}

// Fills the results page once: up to 6 regional and 30 overseas races of last week, and the
// leaders of the series standings.
void BuildResultsLists(MagazineData& data) {
    if (IsSectionComputed(kSectionResultsLists)) return;
    ResultsBlock& r = data.results;
    r.resultCount = static_cast<int32_t>(ListLastWeekRegionalRaces(r.resultRaces, 6));
    r.seriesRaceCount = static_cast<int32_t>(ListLastWeekOverseasRaces(r.seriesRaces, 30));
    // Cleared before the test below, so a week without overseas races shows empty standings.
    r.standingsCount = 0;
    for (uint16_t& h : r.standingsHorses) h = kRacehorseNone;
    if (r.seriesRaceCount > 0) {
        std::vector<uint16_t> horses(kRacehorseCount + 1, kRacehorseNone);
        // Read below in step with the horses: points[i] belongs to horses[i].
        std::vector<uint32_t> points(kRacehorseNone + 1, 0);
        const uint32_t n = BuildSeriesStandings(horses.data(), points.data());
        // At most five leaders are kept; with fewer, the remaining places stay none from the
        // clearing above.
        r.standingsCount = static_cast<int32_t>(std::min<uint32_t>(n, 5));
        for (int32_t i = 0; i < r.standingsCount; ++i) {
            r.standingsHorses[i] = horses[static_cast<size_t>(i)];
            r.standingsPoints[i] = static_cast<int32_t>(points[static_cast<size_t>(i)]);
        }
    }
    SetSectionComputed(kSectionResultsLists);
}
