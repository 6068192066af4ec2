// The preview of the week's featured race: the designated overseas races, the choice of the
// featured race and horse, the scores and lists it reads, the comment rules and the screen.
#include "season/big_race_preview.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "database/storage/calendar.h"
#include "database/storage/display_names.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/rules/horse_results.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racecourse.h"
#include "database/entities/racehorse.h"
#include "database/entities/stallion.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/font.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"
#include "framework/raster.h"
#include "gamekit/base_window.h"
#include "gamekit/draw_helpers.h"
#include "gamekit/modal.h"
#include "media/message_context.h"
#include "media/message_text.h"

// Picks the week's featured race and horse, chooses a comment on them and shows it on a
// full-screen window. RunBigRacePreview first looks for a designated overseas race with planned
// runners, then for the best home race, and passes the result with the week's graded races to
// OpenBigRacePreview. PickPreviewComment runs the rules, which return a message number and set the
// horses that message names, so it must come before the text is fetched. OnTick then slides the
// comment in, draws the race list and ends the modal loop after a pause. Horse queries for one
// race share g_MatchCode, which ListHorses sets for the length of the query.
const uint16_t DesignatedRaceTable[kDesignatedRaceCount] = {0x9D38, 0x3238, 0xB018, 0xB058,
                                                            0x7438, 0x8198, 0x4498, 0x58F8};

namespace {

// A result place below 18 means the horse was found in that result.
constexpr uint32_t kBigRacePreviewNoPlace = 18;
// Racehorse ids 0-4499 of the find queries, racing horses only.
constexpr uint32_t kDetailedFlags = 0xBC000000u;
// A rule returns this when it has nothing to say, which lets the caller try the next one.
constexpr int32_t kBigRacePreviewNone = 0;
constexpr uint32_t kFast = 65;

constexpr uint16_t kWindowId = 256;
constexpr uint16_t kWindowFlags = 0xA0A0;
constexpr uint32_t kFillColour = 2114;
constexpr uint16_t kPanelId = 512;
constexpr uint16_t kPanelFlags = 0x8080;
// The comment travels from x 800 to 0, so the slide takes ten ticks.
constexpr int32_t kSlideStep = 80;
constexpr uint32_t kShowMilliseconds = 4000;
constexpr uint16_t kShadowColour = 0x0421;
constexpr uint16_t kWhite = 0x7FFF;
// The week's graded races: their rows and the plate under them.
constexpr uint16_t kListPanelId = 513;
constexpr int32_t kListTop = 400;
constexpr int32_t kListStep = 32;
constexpr int32_t kPlateMargin = 16;
constexpr uint16_t kPlateColour = 0x0866;   // a deep navy
constexpr uint16_t kPlateFrame = 0x2150;

// ---- Shared small tests ---------------------------------------------------------------------------

uint16_t g_MatchCode = 0xFFFF;

// The query calls this with a horse alone, so the wanted code comes through g_MatchCode. The
// horse's code is compared without its age part, so the code given to ListHorses must lack it too.
uint32_t NextRaceIsMatch(uint32_t horse) {
    const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(horse));
    return IsRaceCodeSet(next) && StripCodeAge(next) == g_MatchCode ? 1 : 0;
}

uint32_t NextRaceIsThisWeek(uint32_t horse) {
    const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(horse));
    return IsRaceCodeSet(next) && IsRaceCodeThisWeek(next) ? 1 : 0;
}

std::vector<uint16_t> ListHorses(uint32_t flags, FindCallback test, uint16_t code) {
    std::vector<uint16_t> ids(kRacehorseCount + 1);
    g_MatchCode = code;
    const uint32_t n = FindRacehorses(flags, test, ids.data());
    // Reset so that a later query cannot match against the race of this one. A query must not be
    // started from within another one's test, as both would use the same variable.
    g_MatchCode = 0xFFFF;
    ids.resize(n);
    return ids;
}

bool IsFast(uint32_t horse) { return GetHorseSpeed(horse) >= kFast; }
bool IsFilly(uint32_t horse) { return GetHorseSex(horse) == 1; }
// The last argument counts seasons back: 0 is the current season, 1 the one before.
bool WonThisSeason(uint32_t horse, uint16_t code) { return DidHorseWinRace(horse, code, 0) != 0; }
bool WonLastSeason(uint32_t horse, uint16_t code) { return DidHorseWinRace(horse, code, 1) != 0; }
bool RanThisSeason(uint32_t horse, uint16_t code) { return FindResultRunner(code, horse, 0) < kBigRacePreviewNoPlace; }

// Every horse has a speed of at least 65 (when `fast` asks for it) and the speeds lie within s.
bool SpeedsWithin(const uint16_t* horses, uint32_t k, uint32_t s, bool fast) {
    uint32_t low = 0xFFFFFFFFu, high = 0;
    for (uint32_t i = 0; i < k; ++i) {
        const uint32_t speed = GetHorseSpeed(horses[i]);
        if (fast && speed < kFast) return false;
        low = std::min(low, speed);
        high = std::max(high, speed);
    }
    // Speeds 71, 70 and 67 lie within 4, while 71, 70 and 66 do not. Both ends are set because the
    // callers pass two or three horses.
    return high - low <= s;
}

// Stops at the first horse that fails. The list must hold at least k horses, which is why the
// rules test n before they call this.
template <typename Test>
bool AllOf(const uint16_t* horses, uint32_t k, Test test) {
    for (uint32_t i = 0; i < k; ++i) {
        if (!test(horses[i])) return false;
    }
    return true;
}

bool Contains(const uint16_t* horses, uint32_t n, uint32_t horse) {
    return std::find(horses, horses + n, static_cast<uint16_t>(horse)) != horses + n;
}

// Fills message slots 0 and 1, so the list must hold two horses.
void PutFirstTwo(const uint16_t* horses) {
    SetMsgRacehorse(horses[0], 0);
    SetMsgRacehorse(horses[1], 1);
}

// ---- Career walks -----------------------------------------------------------------------------------

uint32_t WonDesignatedRace(uint32_t, uint16_t code, uint32_t place, uint32_t) {
    // Place 0 is the winner in all of these career tests.
    return place == 0 && IsDesignatedRace(code) ? 1 : 0;
}

uint32_t WonWithinYear(uint32_t horse, uint16_t code, uint32_t place, uint32_t) {
    // Weeks until a past race are negative: a race 52 weeks ago still counts as within the year,
    // one 53 weeks ago answers 2 whatever the place was.
    if (GetWeeksUntilHorseRace(code, horse) < -52) return 2;
    return place == 0 ? 1 : 0;
}

uint32_t WonRace(uint32_t, uint16_t, uint32_t place, uint32_t) { return place == 0 ? 1 : 0; }

uint32_t WonGradedRace(uint32_t, uint16_t code, uint32_t place, uint32_t) {
    return place == 0 && IsGradedRace(GetRaceIndexFromCode(code)) ? 1 : 0;
}

bool HasWonWithinYear(uint32_t horse) { return AnyCareerRace(horse, WonWithinYear, -1) != 0; }

// ---- Comment rules ------------------------------------------------------------------------------------

struct RuleContext {
    // May carry the age part, so the rules strip it before they compare it with a fixed code.
    uint16_t code;
    uint32_t race;
    // The featured horse, which need not be the first of the list.
    uint32_t horse;
    // The number of horses in list; 0 for an overseas race, which has no list.
    uint32_t n;
    // Planned runners, highest preview score first. The memory belongs to PickPreviewComment and
    // lasts as long as the rules run.
    const uint16_t* list;
};

// Puts the featured horse in message slot 0 and returns the comment unchanged, so a rule can do
// both in one return. It replaces a horse that PutFirstTwo put there earlier.
int32_t Featured(const RuleContext& c, int32_t comment) {
    SetMsgRacehorse(static_cast<uint16_t>(c.horse), 0);
    return comment;
}

// Goes from the strength of the field to the record of the one horse, and the first rule that
// holds wins. Three top-scored grade-one winners therefore hide whatever the featured horse has
// done itself. Most field rules come in three versions: up to 1600 metres, all fillies, and the
// rest.
int32_t CommentStrongField(const RuleContext& c) {
    if (c.n == 0) return kBigRacePreviewNone;
    const bool sprint = GetRaceDistance(c.race) <= 1600;
    if (c.n >= 3 && AllOf(c.list, 3, IsHorseGradeOneWinner)) {
        return sprint ? 5003 : (AllOf(c.list, 3, IsFilly) ? 5004 : 5005);
    }
    // Speeds of 70, 68 and 66 pass; 70, 68 and 64 fail twice over, with a spread of 6 and one
    // horse under 65.
    if (c.n >= 3 && SpeedsWithin(c.list, 3, 4, true)) return sprint ? 5006 : (AllOf(c.list, 3, IsFilly) ? 5007 : 5008);
    if (c.n >= 2 && SpeedsWithin(c.list, 2, 3, true)) {
        PutFirstTwo(c.list);
        return sprint ? 5009 : (AllOf(c.list, 2, IsFilly) ? 5010 : 5011);
    }
    // Once 3, 4 and more have returned, the rules below deal with 0 to 2 major wins.
    const uint32_t major = GetHorseMajorWins(c.horse);
    if (major == 3) return Featured(c, 5012);
    if (major == 4) return Featured(c, 5013);
    if (major > 4) return Featured(c, 5014);
    if (AnyCareerRace(c.horse, WonDesignatedRace, -1)) return Featured(c, 5015);
    // This stands before the test for a long time without a win, so a filly with a major win in a
    // race whose sex condition is not 2 gets 5016 even if she has not won for a year.
    if (IsFilly(c.horse) && major >= 1 && GetRaceSexCondition(c.race) != 2) return Featured(c, 5016);
    if (major == 0 && CountGradeOneStarts(c.horse) >= 5) return Featured(c, 5018);
    if ((major == 1 || major == 2) && !HasWonWithinYear(c.horse)) return Featured(c, 5017);
    return kBigRacePreviewNone;
}

// Two linked races of one season, a before b. Before a, the other race was last run in the
// previous season; before b, a has already been run in this one. That is why the two halves ask
// about different seasons.
bool IsPair(const RuleContext& c, uint16_t a, uint16_t b) {
    const uint16_t slot = StripCodeAge(c.code);
    return (slot == a && WonLastSeason(c.horse, b)) || (slot == b && WonThisSeason(c.horse, a));
}

// Groups 0 to 3 each serve two races, and the larger numbers are the race index itself. Within a
// group the first match wins, so the speed test is reached by horses that none of the earlier
// lines described.
int32_t PairRule(const RuleContext& c, uint32_t group) {
    const uint32_t h = c.horse;
    switch (group) {
        case 0:
            if (IsPair(c, 0x4668, 0xAE60)) return Featured(c, 5060);
            // In this group the rule is for horses that have not won at grade one; the next line
            // then sees winners alone.
            if (!IsHorseGradeOneWinner(h)) return Featured(c, 5061);
            return IsFast(h) ? Featured(c, 5062) : kBigRacePreviewNone;
        case 1:
            if (IsPair(c, 0x3270, 0x9E60)) return Featured(c, 5075);
            return IsFast(h) ? Featured(c, 5076) : kBigRacePreviewNone;
        case 2:
            if (IsPair(c, 0x5A60, 0xBA68)) return Featured(c, 5077);
            return IsFast(h) ? Featured(c, 5078) : kBigRacePreviewNone;
        case 3:
            if (IsPair(c, 0x1E60, 0xBE40)) return Featured(c, 5079);
            return IsHorseGradedWinner(h) ? Featured(c, 5080) : kBigRacePreviewNone;
        case 828:
            if (WonLastSeason(h, 0xCE60)) return Featured(c, 5069);
            if (!IsHorseGradeOneWinner(h)) return Featured(c, 5070);
            return IsFast(h) ? Featured(c, 5071) : kBigRacePreviewNone;
        case 1026:
            // All three races must have been won in the current season; two of them lead on to the
            // grade-one test.
            if (WonThisSeason(h, 0x3A68) && WonThisSeason(h, 0x5260) && WonThisSeason(h, 0xA668)) {
                return Featured(c, 5072);
            }
            if (IsHorseGradeOneWinner(h)) return Featured(c, 5073);
            return IsFast(h) ? Featured(c, 5074) : kBigRacePreviewNone;
        case 1059:
            // Visitors are asked about first, because the id limit on the next line is meant for
            // the other horses.
            if (IsOverseasId(h)) return Featured(c, 5063);
            if (h >= kRacehorseRegionalFirst) return kBigRacePreviewNone;
            return IsHorseGradeOneWinner(h) ? Featured(c, 5064) : kBigRacePreviewNone;
        case 1123:
            if (WonThisSeason(h, 0x6668)) return Featured(c, 5065);
            if (WonLastSeason(h, 0xCE60)) return Featured(c, 5066);
            // This must stand before the plain grade-one line, which would also take
            // three-year-olds.
            if (GetHorseAge(h) == 3 && IsHorseGradeOneWinner(h)) return Featured(c, 5067);
            return IsHorseGradeOneWinner(h) ? Featured(c, 5068) : kBigRacePreviewNone;
        default: return kBigRacePreviewNone;
    }
}

// The data that lets one rule method serve two parallel series. A field that a leg's method does
// not read is left at 0.
struct CrownSeries {
    // The first message number of the leg; the rules return base plus a small step. The first leg
    // uses steps 0 to 6, so 5019 covers 5019 to 5025 and the next leg starts at 5026.
    int32_t base;
    uint16_t juvenileRace;   // last season's two-year-old race (first leg)
    uint16_t leg1;
    uint16_t leg2;
    uint32_t gradedCount;    // third leg: how many of the first three must be graded winners
    uint32_t spread;         // third leg: the speed spread of the two leg winners
};

constexpr CrownSeries kColtLeg1{5019, 0xC660, 0, 0, 0, 0};
constexpr CrownSeries kFillyLeg1{5039, 0xC268, 0, 0, 0, 0};
constexpr CrownSeries kColtLeg2{5026, 0, 0x3E60, 0, 0, 0};
constexpr CrownSeries kFillyLeg2{5046, 0, 0x3A68, 0, 0, 0};
// The two third legs differ in strictness: here three graded winners and a spread of 3 are asked
// for, in the other series two winners and a spread of 4.
constexpr CrownSeries kColtLeg3{5032, 0, 0x3E60, 0x5660, 3, 3};
constexpr CrownSeries kFillyLeg3{5052, 0, 0x3A68, 0x5260, 2, 4};

// Tries three horses, then two, then the featured one. An unbeaten record is asked for before
// speed at each size of group, so three unbeaten horses give base even when their speeds are far
// apart.
int32_t CommentCrownLeg1(const RuleContext& c, const CrownSeries& s) {
    if (c.n == 0) return kBigRacePreviewNone;
    // Done before the rules because several of them return without setting the names; the
    // single-horse rules overwrite slot 0 through Featured.
    if (c.n >= 2) PutFirstTwo(c.list);
    if (c.n >= 3 && AllOf(c.list, 3, IsHorseUnbeaten)) return s.base;
    if (c.n >= 3 && SpeedsWithin(c.list, 3, 4, true) && AllOf(c.list, 3, IsHorseGradedWinner)) return s.base + 1;
    if (c.n >= 2 && AllOf(c.list, 2, IsHorseUnbeaten)) return s.base + 2;
    if (c.n >= 2 && SpeedsWithin(c.list, 2, 3, true) && AllOf(c.list, 2, IsHorseGradedWinner)) return s.base + 3;
    if (IsHorseUnbeaten(c.horse)) return Featured(c, s.base + 4);
    if (WonLastSeason(c.horse, s.juvenileRace)) return Featured(c, s.base + 5);
    if (IsFast(c.horse)) return Featured(c, s.base + 6);
    return kBigRacePreviewNone;
}

int32_t CommentCrownLeg2(const RuleContext& c, const CrownSeries& s) {
    if (c.n == 0) return kBigRacePreviewNone;
    if (c.n >= 2) PutFirstTwo(c.list);
    // Place 0 of this season's first leg. The range test below covers a result that has no winner
    // to give.
    const uint32_t winner = GetResultRunner(s.leg1, 0, 0);
    // The winner has to be among the planned runners as well; he need not be the featured horse,
    // so he is put in slot 0 by hand.
    if (winner < kRacehorseNone && Contains(c.list, c.n, winner) && IsHorseUnbeaten(winner)) {
        SetMsgRacehorse(static_cast<uint16_t>(winner), 0);
        return s.base;
    }
    const auto inTop = [&](uint32_t k) {
        // The limit is capped by the size of the field: with k of 5 and four runners, places 0 to
        // 3 count.
        return [&, k](uint32_t h) { return FindResultRunner(s.leg1, h, 0) < std::min(k, GetResultFieldSize(s.leg1, 0)); };
    };
    if (c.n >= 3 && SpeedsWithin(c.list, 3, 4, true) && AllOf(c.list, 3, inTop(5))) return s.base + 1;
    if (c.n >= 2 && SpeedsWithin(c.list, 2, 3, true) && AllOf(c.list, 2, inTop(3))) return s.base + 2;
    if (WonThisSeason(c.horse, s.leg1)) return Featured(c, s.base + 3);
    // A fast horse gets step 4 if he ran in the first leg and step 5 if he comes to this one
    // without it.
    if (IsFast(c.horse)) return Featured(c, RanThisSeason(c.horse, s.leg1) ? s.base + 4 : s.base + 5);
    return kBigRacePreviewNone;
}

// Looks for a winner of both earlier legs first, then for a close field, then for a meeting of the
// two leg winners, and last at the featured horse alone.
int32_t CommentCrownLeg3(const RuleContext& c, const CrownSeries& s) {
    if (c.n == 0) return kBigRacePreviewNone;
    if (c.n >= 2) PutFirstTwo(c.list);
    const uint32_t w1 = GetResultRunner(s.leg1, 0, 0);
    const uint32_t w2 = GetResultRunner(s.leg2, 0, 0);
    // Testing w1 against kRacehorseNone keeps two missing winners, which would be equal, from
    // passing as a double winner.
    if (w1 < kRacehorseNone && w1 == w2 && Contains(c.list, c.n, w1)) {
        SetMsgRacehorse(static_cast<uint16_t>(w1), 0);
        return IsHorseUnbeaten(w1) ? s.base : s.base + 1;
    }
    const auto ranBoth = [&](uint32_t h) { return RanThisSeason(h, s.leg1) && RanThisSeason(h, s.leg2); };
    // All three horses must have run in both legs, but just the first gradedCount of them must be
    // graded winners.
    if (c.n >= 3 && SpeedsWithin(c.list, 3, 4, true) && AllOf(c.list, 3, ranBoth) &&
        AllOf(c.list, s.gradedCount, IsHorseGradedWinner)) {
        return s.base + 2;
    }
    // The two leg winners must hold the top two places of the list, in either order. No minimum
    // speed is asked for here, hence the false.
    if (c.n >= 2 && w1 < kRacehorseNone && w2 < kRacehorseNone &&
        ((c.list[0] == w1 && c.list[1] == w2) || (c.list[0] == w2 && c.list[1] == w1)) &&
        SpeedsWithin(c.list, 2, s.spread, false)) {
        return s.base + 3;
    }
    if (WonThisSeason(c.horse, s.leg1) || WonThisSeason(c.horse, s.leg2)) return s.base + 4;
    if (IsFast(c.horse)) {
        return RanThisSeason(c.horse, s.leg1) || RanThisSeason(c.horse, s.leg2) ? s.base + 5 : s.base + 6;
    }
    return kBigRacePreviewNone;
}

int32_t CommentGradeOne(const RuleContext& c) {
    // The general rules come first, and the race's own group is tried when they find nothing.
    const auto strongThen = [&](uint32_t group) {
        const int32_t strong = CommentStrongField(c);
        return strong != kBigRacePreviewNone ? strong : PairRule(c, group);
    };
    switch (c.race) {
        case 643: return CommentCrownLeg1(c, kFillyLeg1);
        case 654: return CommentCrownLeg1(c, kColtLeg1);
        case 742: return CommentCrownLeg2(c, kFillyLeg2);
        case 751: return CommentCrownLeg2(c, kColtLeg2);
        case 975: return CommentCrownLeg3(c, kFillyLeg3);
        case 1009: return CommentCrownLeg3(c, kColtLeg3);
        case 725: return IsFast(c.horse) ? Featured(c, 5059) : kBigRacePreviewNone;
        case 690:
        case 990: return strongThen(0);
        case 735:
        case 1108: return strongThen(1);
        case 762:
        case 1043: return strongThen(2);
        case 1590:
        case 2010: return strongThen(3);
        case 828:
        case 1026:
        case 1059:
        case 1123: return strongThen(c.race);
        case 2273:
            if (IsHorseUnbeaten(c.horse)) return Featured(c, 5081);
            return IsFast(c.horse) ? Featured(c, 5082) : kBigRacePreviewNone;
        case 2272:
            if (IsHorseUnbeaten(c.horse)) return Featured(c, 5083);
            return IsFast(c.horse) ? Featured(c, 5084) : kBigRacePreviewNone;
        default: return kBigRacePreviewNone;
    }
}

int32_t CommentPrepRace(uint32_t h) {
    if (!IsFast(h)) return kBigRacePreviewNone;
    return IsHorseGradeOneWinner(h) ? 5085 : 5086;
}

// Returns base for a grade-one winner and base + 1 for a horse with a speed of 60 or a graded win.
// With base 5087 that is 5087 or 5088, and the other kind of trial continues at 5089.
int32_t CommentTrialRace(uint32_t h, int32_t base) {
    if (IsHorseGradeOneWinner(h)) return base;
    return GetHorseSpeed(h) >= 60 || IsHorseGradedWinner(h) ? base + 1 : kBigRacePreviewNone;
}

int32_t CommentOlderGradedRace(uint32_t h) {
    if (GetHorseSpeed(h) < 60) return kBigRacePreviewNone;
    if (IsHorseGradeTwoWinner(h)) {
        const uint16_t last = static_cast<uint16_t>(GetHorseLastRace(h));
        // A break of 12 weeks or more; 11 weeks is not enough. The code is tested first because a
        // horse may have no last race.
        if (IsRaceCodeSet(last) && GetWeeksUntilHorseRace(last, h) < -11) return 5091;
        if (!HasWonWithinYear(h)) return 5092;
    }
    // A grade-two winner with a recent race and a win within the year also comes down to these
    // lines.
    if (CountCareerRaces(h, WonRace, 3) == 3) return 5093;
    if (CountCareerRaces(h, WonGradedRace, 1) == 1) return 5094;
    if (!IsHorseGradedWinner(h)) return 5095;
    return kBigRacePreviewNone;
}

int32_t CommentJuvenileGradedRace(uint32_t h) {
    if (!IsFast(h)) return kBigRacePreviewNone;
    if (IsHorseGradedWinner(h)) return 5099;
    // The coat is asked before the sire, so a fast horse of coat 7 without a graded win gets 5097
    // whatever his sire is.
    const uint32_t coat = GetHorseCoatColour(h);
    if (coat == 9) return 5096;
    if (coat >= 6 && coat <= 8) return 5097;
    const uint32_t sire = GetHorseSire(h);
    // The range test keeps an unknown sire out of the popularity lookup.
    if (sire < kStallionNone && GetStallionPopularity(sire) < 50) return 5099;
    return 5098;
}

int32_t CommentNewcomerRace(uint32_t h) { return IsFast(h) && GetHorseTotalStarts(h) == 0 ? 5100 : kBigRacePreviewNone; }

// Sorts the race into one kind by age condition, month, race right and grade, and asks that kind's
// rule. The order of the branches matters: a race that earns a right is handled as a trial before
// its grade is looked at, and in the preparation months the first branch takes races that would
// fit a later one.
int32_t CommentOtherRace(const RuleContext& c) {
    const uint32_t age = GetRaceAgeCondition(c.race);
    const uint32_t grade = GetRaceGrade(c.race);
    const uint32_t month = GetCalendarMonth();
    const bool prepMonths = (month >= 1 && month <= 3) || month == 8 || month == 9;
    const uint32_t right = GetRaceRightKind(c.race);
    int32_t comment = kBigRacePreviewNone;
    // A grade 9 race with age condition 3 comes here in March but not in May, when its right or
    // its grade decides.
    if ((age == 2 || (grade == 9 && age == 3)) && prepMonths) {
        comment = CommentPrepRace(c.horse);
        if (comment == kBigRacePreviewNone) comment = CommentOlderGradedRace(c.horse);
    } else if (right >= 1 && right <= 3) {
        // A trial whose winner earns a race right of kinds 1-3, then one of kinds 4-6.
        comment = CommentTrialRace(c.horse, 5087);
    } else if (right >= 4 && right <= 6) {
        comment = CommentTrialRace(c.horse, 5089);
    } else if (grade > 7 && (age == 2 || age == 3)) {
        comment = CommentOlderGradedRace(c.horse);
    } else if (grade > 7 && (age == 0 || age == 1)) {
        comment = CommentJuvenileGradedRace(c.horse);
    } else if (grade == 0) {
        comment = CommentNewcomerRace(c.horse);
    }
    // The horse's name is set in one place here, which is why the rules above return plain
    // numbers.
    return comment != kBigRacePreviewNone ? Featured(c, comment) : kBigRacePreviewNone;
}

// ---- Comment lines ----------------------------------------------------------------------------------

// Copies one line of at most kPreviewLineBytes bytes, never splitting a double-byte character.
void CopyLine(const char* from, uint32_t bytes, char* out) {
    uint32_t n = 0;
    while (n < bytes) {
        const uint8_t b = static_cast<uint8_t>(from[n]);
        // The lead byte ranges of Shift-JIS.
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        // A lead byte that is the last of the line counts as one, so nothing beyond the line is
        // read.
        const uint32_t width = lead && n + 1 < bytes ? 2 : 1;
        // When one byte of room is left and the next character needs two, the line ends a byte
        // short. The output needs kPreviewLineBytes + 1 bytes for the closing zero.
        if (n + width > kPreviewLineBytes) break;
        n += width;
    }
    std::memcpy(out, from, n);
    out[n] = '\0';
}

// Counts bytes, not characters, as a double-byte character is two columns wide. Twenty bytes of 16
// pixels are 320 wide and start at x 240.
int32_t CentredX(const char* text, int32_t bytePixels) {
    return (800 - bytePixels * static_cast<int32_t>(std::strlen(text))) / 2;
}

}  // namespace

// ---- Designated races ---------------------------------------------------------------------------------

bool IsDesignatedRace(uint16_t code) {
    if (!IsRaceCodeSet(code)) return false;
    // The table holds codes without an age part.
    const uint16_t slot = StripCodeAge(code);
    return std::find(std::begin(DesignatedRaceTable), std::end(DesignatedRaceTable), slot) !=
           std::end(DesignatedRaceTable);
}

// The order of the table decides when several of its races fall in this week, and a race without
// planned runners is passed over. On false both outputs stay untouched.
bool FindDesignatedRaceFavourite(uint16_t* code, uint16_t* horse) {
    for (const uint16_t race : DesignatedRaceTable) {
        if (!IsRaceCodeThisWeek(race)) continue;
        const std::vector<uint16_t> planned = ListHorses(kFindDetailedHome, NextRaceIsMatch, race);
        if (planned.empty()) continue;
        // The stable sort by speed, highest first, puts the first of the fastest on top.
        uint16_t best = planned[0];
        for (const uint16_t h : planned) {
            if (GetHorseSpeed(h) > GetHorseSpeed(best)) best = h;
        }
        *code = race;
        *horse = best;
        return true;
    }
    return false;
}

// ---- Scores and lists ---------------------------------------------------------------------------------

uint32_t GetPreviewScore(uint32_t horse, uint32_t race) {
    // Horses from this id on are not scored; a score of 0 cannot win in FindWeekFeatureRace.
    if (horse >= kRacehorseRegionalFirst) return 0;
    const bool visitor = IsOverseasId(horse);
    // Visitors are scored for race 1059 alone.
    if (visitor && race != 1059) return 0;
    uint32_t score = 0;
    const uint32_t earnings = GetHorseCurrentClassEarnings(horse);
    // Both scales end at 200 points, but visitors below kRacehorseLightFirst reach it at half the
    // earnings: 6000 is worth 120 to them and 60 to the others.
    score += visitor && horse < kRacehorseLightFirst ? std::min(earnings, 10000u) / 50 : std::min(earnings, 20000u) / 100;

    const uint16_t last = static_cast<uint16_t>(GetHorseLastRace(horse));
    if (IsRaceCodeSet(last)) {
        const uint32_t age = GetHorseAge(horse);
        const uint32_t codeAge = GetCodeAge(last);
        // The difference in age tells how many seasons back the last race was: age 5 and a code
        // age of 4 look in season 1. The first test keeps the unsigned difference from wrapping.
        if (codeAge <= age && age - codeAge < kResultSeasons) {
            const uint32_t place = FindResultRunner(last, horse, age - codeAge);
            if (place < 5) {
                const uint32_t lastRace = GetRaceIndexFromCode(last);
                const uint32_t prize = std::min(GetRacePrize(lastRace, 0), 10000u);
                // The first five places score. A win in a race with a prize of 10000 gives 10000 *
                // 5 / 500 = 100 points, or 200 if it was an away race; fifth place gives a fifth
                // of that.
                score += MulDiv(prize, 5 - place, IsAwayRace(lastRace) ? 250 : 500);
            }
        }
    }

    // Speed weighs most: 70 is worth 350 points.
    score += GetHorsePopularity(horse) + 5 * GetHorseSpeed(horse);
    const uint32_t strength2 = 2 * GetHorseStrength(horse);
    // Strength counts above 40: a value of 45 adds 3 * (90 - 80) = 30. The test also keeps the
    // unsigned difference from wrapping.
    if (strength2 > 80) score += 3 * (strength2 - 80);

    const int32_t d = static_cast<int32_t>(GetRaceDistance(race));
    const int32_t p = static_cast<int32_t>(GetHorseDistance(horse));
    const int32_t w = static_cast<int32_t>(GetHorseRange(horse));
    const int32_t low = std::max(p - w, 0);
    // For a best distance of 2000 and a range of 200, a race of 2000 gives 100 points and one from
    // 1800 to 2200 gives 80. Outside that a point is lost for every 5 metres, so 2400 gives 40 and
    // 2600 nothing.
    if (d == p) {
        score += 100;
    } else if (d >= low && d <= p + w) {
        score += 80;
    } else if (d > p + w) {
        score += static_cast<uint32_t>(std::max(80 - (d - p - w) / 5, 0));
    } else {
        score += static_cast<uint32_t>(std::max(80 - (low - d) / 5, 0));
    }

    const uint32_t surface = GetHorseSurface(horse);
    const bool turf = IsTurfRace(race) != 0;
    // Surface 1 gets 18 points on either kind of track. Surface 0 gets 30 on turf, a higher value
    // gets 30 off turf, and a mismatch adds nothing.
    if (surface == 1) {
        score += 18;
    } else if ((surface == 0) == turf) {
        score += 30;
    }
    return score;
}

// Fills out with the race's planned runners, highest preview score first, and closes it with
// kRacehorseNone, which the returned count leaves out. The array must have kPlannedRunnerCapacity
// places.
uint32_t ListPlannedRunners(uint16_t code, uint16_t* out) {
    const std::vector<uint16_t> planned = ListHorses(kDetailedFlags, NextRaceIsMatch, StripCodeAge(code));
    // One place is kept for the closing entry. Horses over the limit are dropped in query order,
    // before any score is known.
    const uint32_t n = std::min<uint32_t>(static_cast<uint32_t>(planned.size()), kPlannedRunnerCapacity - 1);
    const uint32_t race = GetRaceIndexFromCode(code);
    std::vector<uint32_t> scores(n);
    for (uint32_t i = 0; i < n; ++i) {
        out[i] = planned[i];
        scores[i] = GetPreviewScore(planned[i], race);
    }
    // Sorts the scores and moves the horses along with them.
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(scores.data(), out, nullptr, static_cast<int32_t>(n), 0,
                                                  CompareKeys, 1);
    out[n] = static_cast<uint16_t>(kRacehorseNone);
    return n;
}

namespace {

// The meeting types of the week's home meetings: 0 and 1, and 2 when it races this week.
uint32_t ConsideredTypes(uint32_t* types) {
    types[0] = 0;
    types[1] = 1;
    return HasScheduledRaces(2, GetPeriod(), GetWeekOfPeriod()) ? 3 : 2;
}

}  // namespace

// Looks at race number 9 of each meeting on both days, so there are at most six races. The array
// must hold kPreviewListMax codes.
uint32_t ListWeekGradedRaces(uint16_t* out) {
    uint32_t types[3];
    const uint32_t typeCount = ConsideredTypes(types);
    const uint32_t period = GetPeriod(), week = GetWeekOfPeriod();
    uint16_t codes[kPreviewListMax];
    uint16_t races[kPreviewListMax];
    uint32_t keys[kPreviewListMax];
    uint32_t n = 0;
    for (uint32_t day = 0; day < 2; ++day) {
        for (uint32_t t = 0; t < typeCount && n < kPreviewListMax; ++t) {
            const uint16_t race = GetScheduledRace(types[t], period, week, day, 9);
            if (race == 0xFFFF || !IsGradedRace(race)) continue;
            // A race the calendar holds on both days of a meeting is one race: it is listed once,
            // on its first day.
            if (std::find(races, races + n, race) != races + n) continue;
            races[n] = race;
            codes[n] = MakeRaceCode(period, week, day, types[t], 9, 2);
            // The grade decides, and among equal grades the lower meeting type gets the larger
            // key: types 0, 1 and 2 add 3, 2 and 1.
            keys[n] = GetRaceGrade(race) * 65536 + (3 - GetCodeType(codes[n]));
            ++n;
        }
    }
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(keys, codes, nullptr, static_cast<int32_t>(n), 0, CompareKeys, 1);
    std::copy(codes, codes + n, out);
    return n;
}

// Gathers candidate races, finds the best-scored horse planned for each, and returns the race
// whose horse scores highest. If nobody is planned for any candidate it still returns true, with
// kRacehorseNone as the horse; false means there was no candidate.
bool FindWeekFeatureRace(uint16_t* code, uint16_t* horse) {
    uint32_t types[3];
    const uint32_t typeCount = ConsideredTypes(types);
    const uint32_t period = GetPeriod(), week = GetWeekOfPeriod();
    struct Candidate {
        uint16_t code;
        uint16_t race;
    };
    std::vector<Candidate> candidates;
    uint32_t topGrade = 0;
    bool any = false;
    for (uint32_t day = 0; day < 2; ++day) {
        for (uint32_t t = 0; t < typeCount; ++t) {
            const uint16_t race = GetScheduledRace(types[t], period, week, day, 9);
            if (race == 0xFFFF) continue;
            const uint32_t grade = GetRaceGrade(race);
            if (any && grade < topGrade) continue;
            // A higher grade throws out what was collected and an equal one is added: grades 5, 7
            // and 7 leave the last two.
            if (!any || grade > topGrade) candidates.clear();
            any = true;
            topGrade = grade;
            candidates.push_back({MakeRaceCode(period, week, day, types[t], 9, 2), race});
        }
    }
    // When the top race is not above grade 8, from week 23 on, grade 0 races join in. They do not
    // replace the others; the scores decide between them.
    if (topGrade <= 8 && GetWeekOfYear() >= 23) {
        for (uint32_t day = 0; day < 2; ++day) {
            for (uint32_t t = 0; t < typeCount; ++t) {
                if (GetScheduleWeekIndex(types[t], period, week) > 1) continue;
                for (uint32_t number = 1; number <= 5; ++number) {
                    const uint16_t race = GetScheduledRace(types[t], period, week, day, number);
                    if (race == 0xFFFF || GetRaceGrade(race) != 0) continue;
                    const uint16_t c = MakeScheduledRaceCode(types[t], period, week, day, number);
                    if (!IsRaceCodeValid(c)) continue;
                    candidates.push_back({StripCodeAge(c), race});
                }
            }
        }
    }
    if (candidates.empty()) return false;

    const uint32_t n = static_cast<uint32_t>(candidates.size());
    std::vector<uint32_t> best(n, 0);
    std::vector<uint16_t> bestHorse(n, static_cast<uint16_t>(kRacehorseNone));
    for (const uint16_t h : ListHorses(kDetailedFlags, NextRaceIsThisWeek, 0xFFFF)) {
        // Stripped of its age part, the horse's code has the form of the candidates' codes.
        const uint16_t next = StripCodeAge(static_cast<uint16_t>(GetHorseNextRace(h)));
        for (uint32_t i = 0; i < n; ++i) {
            if (candidates[i].code != next) continue;
            const uint32_t score = GetPreviewScore(h, candidates[i].race);
            // Starting from 0, a horse needs at least one point, and the first of equals is kept.
            if (score > best[i]) {
                best[i] = score;
                bestHorse[i] = h;
            }
            // A horse has one next race, so the other candidates need no look.
            break;
        }
    }
    // Positions sorted by their best score, highest first; equal scores keep the order found.
    std::vector<uint16_t> order(n);
    for (uint32_t i = 0; i < n; ++i) order[i] = static_cast<uint16_t>(i);
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(best.data(), order.data(), nullptr, static_cast<int32_t>(n), 0,
                                                  CompareKeys, 1);
    *code = candidates[order[0]].code;
    *horse = bestHorse[order[0]];
    return true;
}

// ---- Comment choice -------------------------------------------------------------------------------------

int32_t PickPreviewComment(BigRacePreviewWindow& window) {
    int32_t comment = kBigRacePreviewNone;
    // Without a race or a horse no rule is run, and the remark for the week is used at the end.
    if (IsRaceCodeValid(window.raceCode) && window.horse < kRacehorseNone) {
        RuleContext c{window.raceCode, window.raceIndex, window.horse, 0, nullptr};
        if (IsOverseasRaceCode(window.raceCode)) {
            const uint16_t slot = StripCodeAge(window.raceCode);
            comment = Featured(c, slot == 0x9D38 ? 5000 : slot == 0x3238 ? 5001 : 5002);
        } else {
            std::vector<uint16_t> list(kPlannedRunnerCapacity);
            // The vector outlives the rule calls below, which read it through c.list; the pointer
            // must not be kept beyond this block.
            c.n = ListPlannedRunners(window.raceCode, list.data());
            c.list = list.data();
            comment = IsGradeOneRace(window.raceIndex) ? CommentGradeOne(c) : CommentOtherRace(c);
        }
    }
    // The remark for the week stands in when no rule spoke: a week value of 10 gives message 5111.
    if (comment == kBigRacePreviewNone) comment = static_cast<int32_t>(5101 + GetWeekOfYear());
    window.commentId = comment;
    return comment;
}

// ---- The comment panel ------------------------------------------------------------------------------------

PreviewCommentPanel::PreviewCommentPanel(const char* text) {
    // A null text is treated as one empty line.
    const char* at = text != nullptr ? text : "";
    while (true) {
        const char* end = std::strchr(at, '\n');
        const uint32_t bytes = end != nullptr ? static_cast<uint32_t>(end - at) : static_cast<uint32_t>(std::strlen(at));
        // Two lines are kept, but lineCount goes on counting, so a text of three lines leaves it
        // at 3. Whoever reads lines must limit the index, as Paint does.
        if (lineCount < 2) CopyLine(at, bytes, lines[lineCount]);
        ++lineCount;
        if (end == nullptr) break;
        at = end + 1;
    }
}

void PreviewCommentPanel::Paint() {
    Clear();
    SelectFont(4);
    for (int32_t i = 0; i < std::min(lineCount, 2); ++i) {
        const int32_t x = CentredX(lines[i], 16);
        const int32_t y = 40 * i;
        // The shadow is drawn first, two pixels down and right, so that the white text covers it.
        SetTextColor(kRasterCopyNonZero, kShadowColour, 0);
        DrawTextAt(x + 2, y + 2, lines[i]);
        SetTextColor(kRasterCopyNonZero, kWhite, 0);
        DrawTextAt(x, y, lines[i]);
    }
    SelectDefaultFont();
}

// ---- The window ------------------------------------------------------------------------------------------

BigRacePreviewWindow::~BigRacePreviewWindow() { Hide(); }

void BigRacePreviewWindow::Hide() {
    Widget::Hide();
    // Each panel leaves the child list and gives up its region while it still exists; reset then
    // deletes it. The empty pointers let the destructor call Hide again after RunBigRacePreview
    // has done so.
    if (commentPanel) {
        RemoveChild(commentPanel.get());
        g_Display.ReleaseRegion(&commentPanel->region);
        commentPanel.reset();
    }
    if (listPanel) {
        RemoveChild(listPanel.get());
        g_Display.ReleaseRegion(&listPanel->region);
        listPanel.reset();
    }
}

void BigRacePreviewWindow::Paint() { DrawBox(0, 0, 800, 600, 0, kRasterCopy, kFillColour); }

void BigRacePreviewWindow::DrawRaceList() {
    if (listDrawn) return;
    // Set before the count is tested, so that OnTick goes on to its pause when there is no graded
    // race to list.
    listDrawn = true;
    if (listCount <= 0) return;
    listPanel = std::make_unique<PreviewRaceListPanel>();
    PreviewRaceListPanel& list = *listPanel;
    int32_t widest = 0;
    for (int32_t i = 0; i < listCount; ++i) {
        const uint32_t race = GetRaceIndexFromCode(raceList[i]);
        std::snprintf(list.lines[i], sizeof list.lines[i], "%s:%s(%s)", GetTrackName(GetRaceRacecourse(race)),
                      GetRaceName(race), GetRaceGradeShortName(static_cast<int32_t>(GetRaceClass(race))));
        list.edges[i] = GetRaceClassColour(race);
        widest = std::max(widest, 12 * static_cast<int32_t>(std::strlen(list.lines[i])));
    }
    list.lineCount = listCount;
    // The longest line sets the width at 12 pixels a byte: 40 bytes give 480 + 32 = 512, placed at
    // x 144. The screen's 800 is the limit.
    const int32_t w = std::min(widest + 2 * kPlateMargin, 800);
    const int32_t h = kListStep * listCount + kPlateMargin;
    list.Create(g_MainWindowId, kListPanelId, kPanelFlags, (800 - w) / 2, kListTop - kPlateMargin / 2, w, h, 0xFFFF);
    AddChild(&list);
    list.Redraw();
}

void PreviewRaceListPanel::Paint() {
    const int32_t w = sharedGeom.w, h = sharedGeom.h;
    DrawBox(0, 0, w, h, 0, kRasterCopy, kPlateFrame);
    // The smaller box inside leaves a frame of two pixels.
    DrawBox(2, 2, w - 4, h - 4, 0, kRasterCopy, kPlateColour);
    SelectFont(9);
    for (int32_t i = 0; i < lineCount; ++i) {
        const int32_t x = (w - 12 * static_cast<int32_t>(std::strlen(lines[i]))) / 2;
        DrawEdgedText(*this, x, kPlateMargin / 2 + kListStep * i, lines[i], kWhite, edges[i]);
    }
    SelectDefaultFont();
}

namespace {

void MovePanelTo(BigRacePreviewWindow& w, int32_t x) {
    PreviewCommentPanel& panel = *w.commentPanel;
    // MoveBy takes a distance, so the wanted x is turned into one: from 800 to 720 it is -80.
    panel.MoveBy(Point{x - panel.place.x, 0});
}

}  // namespace

// Does one step a tick while listTime is -1: slide the comment, then draw the list, then note the
// time. After that it waits until the pause is over and ends the modal loop.
void BigRacePreviewWindow::OnTick(InputEvent& event) {
    if (!commentPanel) return;
    if (listTime == -1) {
        if (commentPanel->place.x != 0) {
            MovePanelTo(*this, std::max(commentPanel->place.x - kSlideStep, 0));
        } else if (!listDrawn) {
            DrawRaceList();
        } else {
            listTime = static_cast<int32_t>(event.time);
        }
        return;
    }
    // The unsigned difference stays right when the clock wraps round.
    if (event.time - static_cast<uint32_t>(listTime) > kShowMilliseconds) g_ModalEndFlag = 1;
}

void BigRacePreviewWindow::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton && event.type != kEventRightButton) return;
    // A click finishes what the ticks had not yet done before it ends the loop.
    if (commentPanel && commentPanel->place.x != 0) MovePanelTo(*this, 0);
    DrawRaceList();
    g_ModalEndFlag = 1;
}

void OpenBigRacePreview(BigRacePreviewWindow& window, uint16_t code, uint16_t horse, const uint16_t* list,
                        int32_t count) {
    window.raceCode = code;
    window.raceIndex = GetRaceIndexFromCode(code);
    window.horse = horse;
    // The count is limited before the copy, as raceList has kPreviewListMax places.
    window.listCount = std::clamp<int32_t>(count, 0, static_cast<int32_t>(kPreviewListMax));
    std::copy(list, list + window.listCount, window.raceList);
    window.listDrawn = false;
    window.listTime = -1;
    // Reads the race and horse set above, and sets commentId and the horses the message names, so
    // it must come before GetMessageText.
    PickPreviewComment(window);
    window.Create(g_MainWindowId, kWindowId, kWindowFlags, 0, 0, 800, 600, 0xFFFF);
    char text[512];
    std::snprintf(text, sizeof text, "%s", GetMessageText(static_cast<uint32_t>(window.commentId)));
    window.commentPanel = std::make_unique<PreviewCommentPanel>(text);
    PreviewCommentPanel& panel = *window.commentPanel;
    // The panel starts just off the right edge. One line of text is placed 40 pixels lower than
    // two.
    panel.Create(g_MainWindowId, kPanelId, kPanelFlags, 800, panel.lineCount > 1 ? 200 : 240, 800, 80, 0xFFFF);
    window.AddChild(&panel);
    window.Show();
    window.Redraw();
}

void RunBigRacePreview() {
    if (IsAutoAdvanceOn() || !IsBigRacePreviewOn()) {
        // The held screen updates must be released on this path too, although no window opens.
        ReleaseMainScreenUpdates();
        return;
    }
    uint16_t code = 0xFFFF;
    uint16_t horse = static_cast<uint16_t>(kRacehorseNone);
    if (!FindDesignatedRaceFavourite(&code, &horse) && !FindWeekFeatureRace(&code, &horse)) {
        // With neither race the preview still opens; these values lead to the remark for the week.
        code = 0xFFFF;
        horse = static_cast<uint16_t>(kRacehorseNone);
    }
    uint16_t list[kPreviewListMax];
    const uint32_t count = ListWeekGradedRaces(list);
    BigRacePreviewWindow window;
    OpenBigRacePreview(window, code, horse, list, static_cast<int32_t>(count));
    // Released after the window has been drawn, so the preview is in place when updates resume.
    ReleaseMainScreenUpdates();
    RunModal(g_MainWindowId);
    window.Hide();
}
