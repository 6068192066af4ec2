// The stallion comment rules: one row per comment number, in the order of preference, each with
// the priority of its group and the condition it holds on.
#include <cstddef>
#include <utility>

#include "database/entities/broodmare.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/race_master.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/rules/sire_line_shares.h"
#include "framework/strings.h"
#include "framework/text_format.h"
#include "honours/stallion_comments.h"

// Decides which of the numbered comments fit one stallion. Small term functions read the stallion
// in `g_CommentStallion`, and those on its sire, its dam and its pedigree value go through
// `g_CommentListPos`, so both globals must be set, and for the same stallion, before a rule is
// called. The rows of `kRows` combine these terms into conditions. At compile time the rows become
// two arrays indexed by comment number: a table of callable rules and a table of priorities. A
// rule returns 1 and leaves its priority in `g_CommentPriority` when its row holds; otherwise it
// returns 0.
bool IsStallionGreyCoat(uint32_t id) {
    const uint32_t coat = GetStallionCoatColour(id);
    return coat >= 6 && coat <= 8;
}
// White has a code of its own just above the grey range, because some rows want grey alone. A
// white stallion with four straight years in first place, four years at the ranch and 10 grade-one
// progeny wins fails row 88, which asks for Grey(), and meets row 90, which names no coat.
bool IsStallionWhiteCoat(uint32_t id) { return GetStallionCoatColour(id) == 9; }
// The dark codes 4 and 5 lie outside 6 to 9, so no stallion is both Dark() and GreyOrWhite().
// Codes 0 to 3 are neither, and such a stallion is left to the row without a coat term that
// follows the coat rows: with 20 grade-one wins in its first season, coat 2 fails rows 6 and 7 and
// meets row 8, while coat 5 meets both 7 and 8.
bool IsStallionDarkCoat(uint32_t id) {
    const uint32_t coat = GetStallionCoatColour(id);
    return coat == 4 || coat == 5;
}

// Counts how many of five ability traits are at 0, giving 0 to 5. Rows 301 to 303 ask for at least
// two, together with a low win rate and a grade-one win, so the exact set of traits listed here
// decides who gets those comments. Adding a trait to the array would make these rows easier to
// meet.
uint32_t CountStallionZeroTraits(uint32_t id) {
    const uint32_t parts[] = {GetStallionTemper1(id), GetStallionFlexibility2(id), GetStallionGuts1(id),
                              GetStallionGuts2(id), GetStallionTemper2(id)};
    uint32_t zeros = 0;
    // Only an exact 0 counts. Traits of 0, 3, 0, 1 and 2 give 2, which is just enough for the rows
    // that ask for `Zero5() >= 2`.
    for (uint32_t part : parts) zeros += part == 0 ? 1 : 0;
    return zeros;
}

// Stands in the rule table for each row whose condition is null. It has the signature of a real
// rule, so code walking the table can call every entry without testing for null, and it leaves
// `g_CommentPriority` as it was.
int CommentRuleNever() { return 0; }

namespace {

// ---- The terms of the rules, all on the current stallion ---------------------------------------------

uint32_t S() { return g_CommentStallion; }

// The rows for unbeaten leading sires cap this by the length of the lead: at most 12 for five
// years in first place (rows 63 to 69), 11 for four, 10 for three, 9 for two and 8 for one. The
// cap drops by one with each year less, so changing one of these groups alone breaks the series.
uint32_t Stud() { return GetStallionStudYears(S()); }       // 0 in the first season
// Differs from Stud() for a stallion that began its career elsewhere. One with 6 stud years that
// has just arrived has Stud() 6 and AtRanch() 0, so it can meet rows 43 to 48, which welcome a
// newcomer by its progeny's wins, but not the `Stud() == 0` rows. Row 272 compares the two for
// equality to find a stallion that has not moved.
uint32_t AtRanch() { return GetStallionYearsAtRanch(S()); } // 0 after a move or an import
// Rows use 21 as the lower bound for a veteran. Several of these rows have a twin without the age
// term further down, so a younger sire still gets a comment: row 172 wants 21 or more, rows 173
// and 174 the same ranks at any age.
uint32_t Age() { return GetStallionAge(S()); }

// Besides backing Unbeaten() and the win rate, this is used alone in rows 456 to 460, which step
// down from 60 to 50 to 40 starts for a stallion without a grade-one win. A horse with 62 starts
// meets all of them, and the higher threshold stands first.
uint32_t Starts() { return GetStallionStarts(S()); }
// Row 455 tests `Starts() >= 2 * Wins()`, a win rate of at most one half without any division: 44
// starts and 22 wins pass, 44 starts and 23 wins do not.
uint32_t Wins() { return GetStallionWins(S()); }
// A stallion that never ran passes too, since 0 equals 0. That is why each row using this term
// also sets a minimum of starts, 10, 20 or 30. Keep such a minimum in any new row, or unraced
// horses would be praised as undefeated.
bool Unbeaten() { return Starts() == Wins(); }
// Wins per thousand starts at most `perMille`; a stallion that never ran has no rate.
bool WinRateAtMost(uint32_t perMille) {
    // Read once, because it serves both as the guard and as the divisor; the test for 0 must stay
    // in front of the division.
    const uint32_t starts = Starts();
    // The division drops the fraction, and the bound itself passes. 3 wins in 10 starts give 300
    // and meet a limit of 300; 7 wins in 23 starts give 7000 / 23 = 304 and fail it. Multiplying
    // before dividing matters: `Wins() / starts` alone would be 0 for every horse with a defeat.
    return starts != 0 && Wins() * 1000 / starts <= perMille;
}
// The thresholds run downwards within a section, and a high count meets the lower ones as well. A
// first-season sire with 26 wins meets row 5 (25), row 8 (20), row 11 (10), row 17 (7) and row 34
// (5). The order of the rows and their priorities, not the conditions, tells the strongest comment
// apart.
uint32_t G1() { return GetStallionBigWins(S()); }             // grade-one wins of its career
// Used only by rows 47 and 48, which greet a newly arrived stallion whose progeny have at least 5
// graded wins. Rows 45 and 46 come before them and need just one grade-one win.
uint32_t PG() { return GetStallionProgenyGradedWins(S()); }   // graded wins of its progeny
// The main measure for leading sires. The bounds depend on the length of the lead: the lowest is
// 10 for five or four years in first place, 8 for three and 5 for two, so a shorter lead needs
// fewer progeny wins to earn a comment of its own.
uint32_t PG1() { return GetStallionProgenyGradeOneWins(S()); }
// Rows compare this both with minimums and with exact values: for sires of 21 or more, rows 184
// and 185 want exactly 1 and rows 186 to 189 want 0. A sire with 2 sons therefore meets neither
// group, and with 5 it meets row 155.
uint32_t Sons() { return GetStallionSonsAtStud(S()); }

// Its place in the region's sire ranking `year` years before the one just ended: 0 first, 255
// not ranked (which counts as a place below every other).
uint32_t R(uint32_t year) { return GetStallionRankHistory(S(), year); }
// R0() to R4() go backwards in time, so a row reads as a history from the latest year to the
// oldest. Ranks are zero-based, so 0 is first place and `R0() == 1` means second.
uint32_t R0() { return R(0); }
// Comparing with `!= 0` also accepts 255, a year without a rank. A young sire with ranks 0, 255,
// 255, 255, 255 thus counts as leading for the first time in rows 124 to 132, as one climbing from
// 0, 12, 30, 255, 255 does.
uint32_t R1() { return R(1); }
// With R3() and R4() this detects a return to the top. Ranks 0, 3, 0, 8, 255 satisfy `R1() != 0`
// and the alternative `R2() == 0`, so rows 59 and 60 hold from age 21, and rows 61 and 62 from 10
// grade-one progeny wins.
uint32_t R2() { return R(2); }
// Rows 76 to 82 spell out four leading years and add `R4() != 0`, so they stay apart from the
// five-year rows. Rows 83 to 91 leave the fifth year open, and a five-year leader with enough
// progeny wins meets them too.
uint32_t R3() { return R(3); }
// The oldest year looked at. EveryRank() and Top5() stop here as well, so all three must be
// extended together if a longer history is ever wanted.
uint32_t R4() { return R(4); }
// The same test as `EveryRank(0, 0)`: one year at any other place, or one unranked year, is enough
// to fail. The rows that use it also ask for `AtRanch() >= 5`.
bool Top5() { return R0() == 0 && R1() == 0 && R2() == 0 && R3() == 0 && R4() == 0; }
// Each of R0-R4 from lo to hi.
bool EveryRank(uint32_t lo, uint32_t hi) {
    // Covers the same five years as R0() to R4(). The count is written out here and does not
    // follow the number of those functions.
    for (uint32_t year = 0; year < 5; ++year) {
        // Both ends are inclusive, and the value 255 for an unranked year takes part like any
        // other rank. `EveryRank(1, 4)` therefore means second to fifth place in all five years
        // and rejects an unranked one, whereas `EveryRank(119, 255)` accepts places from 120th
        // down as well as years without a rank.
        if (R(year) < lo || R(year) > hi) return false;
    }
    // Reached only when no year fell outside the bounds. For the three low-rank groups, from row
    // 190 on, the ranges contain one another: ranks that all lie at 119 or beyond also pass the
    // lower limits of 99 and 79, which is why the strictest limit comes first.
    return true;
}

// Rows compare this with single race codes, one race to a row. The eleven codes of rows 19 to 29
// return in the same order in rows 227 to 237, where the first-season term is gone, so a code
// changed in one block needs the same change in the other.
uint32_t W0() { return GetStallionMainWin(S(), 0); }
// Read only by rows 266 and 267, which want a particular pair of wins in a particular order: 1123
// then 828, or 751 then 1059. The same two races stored the other way round do not match.
uint32_t W1() { return GetStallionMainWin(S(), 1); }
// Any code from `kRaceCount` upwards means that there is no such race. The bound matters beyond
// single rows: the last two groups of the table are Won() and its exact negation, so together they
// catch every stallion whatever the code is.
bool Won() { return W0() < kRaceCount; }   // it has a notable win
// Used by rows 175 to 177, each for one race code and only when Stud() is exactly 5. In any other
// season these rows are silent, and the stallion is left to the general rows on its progeny.
uint32_t P0() { return GetStallionNotableProgenyRace(S(), 0); }

// The rows go down in steps of 5, from 85 to 60, and split each step by distance. A stallion of
// speed 82 at 1600 fails row 196 (85) and meets row 215 (80), then rows 223 and 262 as well,
// because the lower steps set no upper limit. Rows 471 and 472 are the exception and ask for 50 or
// less.
uint32_t Speed() { return GetStallionSpeed(S()); }
// Besides the five bands below, some rows test this directly: `== 1600` in rows 44, 339 and 500 to
// 502, `<= 1600` in 348 and 535, `>= 2400` in 342. Changing the limits of a band leaves those rows
// as they are.
uint32_t Dist() { return GetStallionDistance(S()); }
// The bands D1() to D5() are disjoint and rise in order, so a stallion meets at most one of them.
// Values strictly between two bands, such as 1300 or 1700, belong to none, and a stallion with one
// is judged only by rows without a band.
bool D1() { return Dist() <= 1200; }
bool D2() { return Dist() >= 1400 && Dist() <= 1600; }
bool D3() { return Dist() >= 1800 && Dist() <= 2000; }
bool D4() { return Dist() >= 2200 && Dist() <= 2400; }
// Open towards longer distances, as D1() is towards shorter ones. Rows 391 and 323 pair it with
// registry factor 2, and rows 319 to 322 pair D1() with factor 1 in the same way.
bool D5() { return Dist() >= 2600; }

// Tested by exact value, so a stallion for both surfaces is not taken for a dirt horse: value 1
// fails `Surface() == 2`. The speed rows from 355 on therefore carry three groups per distance
// band, one for each value.
uint32_t Surface() { return GetStallionSurface(S()); }   // 0 turf, 1 both, 2 dirt
// Only the two ends of the scale are asked for, 0 and 3. A stallion with 1 or 2 fails every row
// with a growth term and is described by its other qualities.
uint32_t Growth() { return GetStallionGrowthType(S()); }  // 0 early to 3 late
// Mostly required at its strongest value, 3, together with `Growth() == 3`; only Late() is content
// with 2. A late developer with persistence 2 thus misses rows such as 212 and 219 but can still
// meet the group from row 477.
uint32_t Persist() { return GetStallionGrowthPersistence(S()); }
uint32_t Temper1() { return GetStallionTemper1(S()); }
// Rows use both ends, with opposite sense: 12, 30 and 500 want 3, while Late() wants at most 1. No
// stallion can meet row 30 and Late() at once, although both describe growth type 3.
uint32_t Temper2() { return GetStallionTemper2(S()); }
// Rows ask for 3, apart from 512 and 513, which combine a value of 0 with FG(). It is a separate
// trait from Health2(), which the rows on early growth from 496 on use.
uint32_t Health1() { return GetStallionHealth1(S()); }
uint32_t Health2() { return GetStallionHealth2(S()); }
uint32_t Flex2() { return GetStallionFlexibility2(S()); }
// A value of 3 rules out FG(), which needs 2 or less, so the rows from 545 to 549 and those from
// 515 to 522 can never fit the same stallion.
uint32_t Guts1() { return GetStallionGuts1(S()); }
// The upper limit on Guts1() is part of the meaning: flexibility 3 with guts 3 does not count. The
// term occurs at many levels, from first-season sires with 7 grade-one wins (row 14) to the plain
// form in row 515, so altering it moves stallions in several sections at once.
bool FG() { return Flex2() == 3 && Guts1() <= 2; }
// Example: growth 3, persistence 2 and temper 1 pass; temper 2 fails, however strong the other two
// are. The group from row 477 to 493 joins this term with the distance bands, and D5() has an
// extra row for dirt ahead of the general ones.
bool Late() { return Growth() == 3 && Persist() >= 2 && Temper2() <= 1; }

// Used by row 535 alone, which wants the value 2 with a distance up to 1600 and at least 10 wins.
// It stands before the plain D2() row, which would fit many of the same stallions.
uint32_t Range() { return GetStallionRangeCode(S()); }
// Only row 550 reads it, to give dirt stallions with the value 0 a comment ahead of rows 551 and
// 552, which any dirt stallion meets.
uint32_t Extra() { return GetStallionExtraFlag(S()); }
// Rows 553 and 554 test the values 2 and 0. Any other value fails both and is left to the rows
// that follow.
uint32_t PictureVariant1() { return GetStallionPictureVariant1(S()); }
// Limits rows 50 to 52, the ones for at least 100 grade-one progeny wins. A leading sire in
// another country with 140 such wins skips them and meets row 53, which wants 65 and names no
// country.
uint32_t Country() { return GetStallionCountry(S()); }   // 0 Japan

// Covers the coat codes 6 to 9. Where a coat row uses this term, the white horses share the
// comment with the greys; where only Grey() stands, they do not.
bool GreyOrWhite() { return IsStallionGreyCoat(S()) || IsStallionWhiteCoat(S()); }
bool Grey() { return IsStallionGreyCoat(S()); }
bool Dark() { return IsStallionDarkCoat(S()); }
// Counts afresh on each call through five getters. The rows place it after the cheaper grade-one
// test, so `&&` skips the count for a stallion without enough wins.
uint32_t Zero5() { return CountStallionZeroTraits(S()); }

// Its sire line has exactly one stallion in the home region.
bool Alone() { return GetSireLineStallionCount(0, GetStallionLine(S())) == 1; }
// Taken by list position, not by stallion number as most terms are, so it depends on
// `g_CommentListPos` being up to date. Rows 317 and 318 use it and want exactly 0, together with a
// sire line that has a single stallion.
int32_t Ped() { return GetCommentPedigreeValue(g_CommentListPos); }

// The sire's values; -1 when no active sire was found, so that every term on them is false.
int32_t SireValue(uint32_t (*get)(uint32_t)) {
    // The index is looked up by list position and checked against `kStallionNone` before it
    // reaches any getter, so a getter is not handed an index that stands for no stallion.
    const uint32_t sire = GetCommentSireIndex(g_CommentListPos);
    // The result is signed so that -1 can mean that there is no sire, apart from a real count of
    // 0. This works because the rows test sire values only with `>`, `>=` or `== 1`. A new row
    // asking for a small value, such as `SireSons() <= 2` or `SireG1() < 5`, would hold without a
    // sire and needs a check of its own.
    return sire < kStallionNone ? static_cast<int32_t>(get(sire)) : -1;
}
// Rows 242 to 246 want 10 or more together with `SireSons() == 1`: a sire with a long career and a
// single son at stud. The rows with more terms come first, down to 245 and 246, which need only
// these two.
int32_t SireStud() { return SireValue(GetStallionStudYears); }
// The bound for the sire's age is 22. In rows 282 to 287 and 407 to 414 it marks the comments for
// an old sire, and the same conditions without it follow later, in rows 295 to 300 and 415 to 422.
int32_t SireAge() { return SireValue(GetStallionAge); }
int32_t SireG1() { return SireValue(GetStallionBigWins); }
// Compared with `>`, unlike most counts: row 240 needs 66 or more and row 241 needs 31 or more, so
// a sire with exactly 65 meets only the second, provided it has the 4 sons.
int32_t SirePG1() { return SireValue(GetStallionProgenyGradeOneWins); }
int32_t SireSons() { return SireValue(GetStallionSonsAtStud); }
// Either side is enough: a sire with 2 grade-one wins and 6 sons qualifies, and so does one with 5
// wins and no son at stud. With no sire found both values are -1 and the result is false.
bool SireStar() { return SireG1() >= 5 || SireSons() >= 6; }

// The found sire is the horse its sire line is named after.
bool Founder() {
    const uint32_t sire = GetCommentSireIndex(g_CommentListPos);
    // Without an active sire there is no registry entry to take a name from, so the answer is
    // false before the lookup below.
    if (sire >= kStallionNone) return false;
    // The comparison is by name, as text, since a sire line is known here by its name and the sire
    // by its registry id. The sire comes from the list position and the line from
    // `g_CommentStallion`, so the two globals must belong together or the names of unrelated
    // horses would be compared.
    return StrCompare(GetRegistryNameForm(GetStallionRegistryId(sire), 0), GetStallionLineName(S())) == 0;
}
// Its dam is a broodmare in breeding worth more than one 億.
bool DamValue() {
    const uint32_t dam = GetCommentDamIndex(g_CommentListPos);
    // The index test comes first and `&&` stops there when no dam was found, so the value is read
    // only for a real broodmare. The comparison is strict, and a dam worth exactly the bound
    // fails. Row 49 is the one that uses it, for a first-season sire whose own sire founded the
    // line.
    return dam < kBroodmareNone && GetBroodmareValue(dam) > kManPerOku;
}

// The pedigree factors of the stallion itself, its sire and its dam (registry horses).
uint32_t Own() { return GetStallionRegistryId(S()); }
// Comes from the stallion's own record and not from GetCommentSireIndex(), so the pedigree-factor
// rows do not depend on the sire being active. The two notions of sire must not be mixed up: this
// is a registry id, the other an index of a stallion.
uint32_t SireHorse() { return GetStallionSireRegistryId(S()); }
// Rows 319 and 323 want the factor in the stallion, its sire and its dam; rows 322 and 324 follow
// with the dam left out. Row 391 is milder and accepts 1 or more in the parents, as long as the
// stallion itself has 2.
uint32_t DamHorse() { return GetStallionDamRegistryId(S()); }

// ---- The table ---------------------------------------------------------------------------------------------

struct CommentRow {
    // Equal to the number of the first row of its group. Rows 562 to 569, for instance, all carry
    // 562 and are variants of one comment. The values never fall from one row to the next, so a
    // row inserted in the middle shifts the numbers, and the priorities, of all the rows after it.
    int32_t priority;
    // A plain function pointer, to which the lambdas of the table convert because they capture
    // nothing. Everything a condition needs must therefore come from the globals, through the
    // terms above.
    bool (*holds)();   // null: never chosen
};
// Keeps a comment number in place without a condition. Such rows cannot simply be deleted, as each
// row's position is its comment number, and they still carry a priority, which
// `g_CommentRulePriority` shows.
constexpr bool (*kNever)() = nullptr;

// Row n is comment n. Every list of terms holds whole; `||` marks the only alternatives.
constexpr CommentRow kRows[] = {
    // Rules 0-49: first-season sires and newly arrived stallions.
    /*   0 */ {0, [] { return Stud() == 0 && Unbeaten() && Starts() >= 30 && G1() >= 10; }},
    /*   1 */ {1, [] { return Stud() == 0 && Unbeaten() && Starts() >= 20 && G1() >= 10; }},
    /*   2 */ {2, [] { return Stud() == 0 && Unbeaten() && Starts() >= 10 && G1() >= 5 && GreyOrWhite(); }},
    /*   3 */ {3, [] { return Stud() == 0 && Unbeaten() && Starts() >= 10 && G1() >= 5 && Dark(); }},
    /*   4 */ {4, [] { return Stud() == 0 && Unbeaten() && Starts() >= 10 && G1() >= 5; }},
    /*   5 */ {5, [] { return Stud() == 0 && G1() >= 25; }},
    /*   6 */ {6, [] { return Stud() == 0 && G1() >= 20 && GreyOrWhite(); }},
    /*   7 */ {7, [] { return Stud() == 0 && G1() >= 20 && Dark(); }},
    /*   8 */ {8, [] { return Stud() == 0 && G1() >= 20; }},
    /*   9 */ {9, [] { return Stud() == 0 && G1() >= 10 && GreyOrWhite(); }},
    /*  10 */ {10, [] { return Stud() == 0 && G1() >= 10 && Dark(); }},
    /*  11 */ {11, [] { return Stud() == 0 && G1() >= 10; }},
    /*  12 */ {12, [] { return Stud() == 0 && G1() >= 7 && Growth() == 3 && Persist() == 3 && Temper2() == 3; }},
    /*  13 */ {13, [] { return Stud() == 0 && G1() >= 7 && Growth() == 3 && Persist() == 3; }},
    /*  14 */ {14, [] { return Stud() == 0 && G1() >= 7 && FG(); }},
    /*  15 */ {15, [] { return Stud() == 0 && G1() >= 7 && Health1() == 3; }},
    /*  16 */ {16, [] { return Stud() == 0 && G1() >= 7 && Surface() == 2; }},
    /*  17 */ {17, [] { return Stud() == 0 && G1() >= 7; }},
    /*  18 */ {17, [] { return Stud() == 0 && G1() >= 7; }},
    /*  19 */ {19, [] { return Stud() == 0 && W0() == 1310; }},
    /*  20 */ {20, [] { return Stud() == 0 && W0() == 1309; }},
    /*  21 */ {21, [] { return Stud() == 0 && W0() == 1307; }},
    /*  22 */ {22, [] { return Stud() == 0 && W0() == 1311; }},
    /*  23 */ {23, [] { return Stud() == 0 && W0() == 52; }},
    /*  24 */ {24, [] { return Stud() == 0 && W0() == 153; }},
    /*  25 */ {25, [] { return Stud() == 0 && W0() == 395; }},
    /*  26 */ {26, [] { return Stud() == 0 && W0() == 93; }},
    /*  27 */ {27, [] { return Stud() == 0 && W0() == 117; }},
    /*  28 */ {28, [] { return Stud() == 0 && W0() == 253; }},
    /*  29 */ {29, [] { return Stud() == 0 && W0() == 396; }},
    /*  30 */ {30, [] { return Stud() == 0 && G1() >= 5 && Growth() == 3 && Persist() == 3 && Temper2() == 3; }},
    /*  31 */ {31, [] { return Stud() == 0 && G1() >= 5 && Growth() == 3 && Persist() == 3; }},
    /*  32 */ {32, [] { return Stud() == 0 && G1() >= 5 && FG(); }},
    /*  33 */ {33, [] { return Stud() == 0 && G1() >= 5 && Health1() == 3; }},
    /*  34 */ {34, [] { return Stud() == 0 && G1() >= 5; }},
    /*  35 */ {34, [] { return Stud() == 0 && G1() >= 5; }},
    /*  36 */ {36, [] { return Stud() == 0 && W0() == 18; }},
    /*  37 */ {37, [] { return Stud() == 0 && W0() == 109; }},
    /*  38 */ {38, [] { return Stud() == 0 && W0() == 1316; }},
    /*  39 */ {39, kNever},
    /*  40 */ {39, kNever},
    /*  41 */ {41, [] { return Stud() == 0 && SireSons() >= 6; }},
    /*  42 */ {41, [] { return Stud() == 0 && SireSons() >= 6; }},
    /*  43 */ {43, [] { return AtRanch() == 0 && PG1() >= 1 && Dist() <= 1400; }},
    /*  44 */ {44, [] { return AtRanch() == 0 && PG1() >= 1 && Dist() == 1600; }},
    /*  45 */ {45, [] { return AtRanch() == 0 && PG1() >= 1; }},
    /*  46 */ {45, [] { return AtRanch() == 0 && PG1() >= 1; }},
    /*  47 */ {47, [] { return AtRanch() == 0 && PG() >= 5; }},
    /*  48 */ {47, [] { return AtRanch() == 0 && PG() >= 5; }},
    /*  49 */ {49, [] { return Stud() == 0 && Founder() && DamValue(); }},

    // Rules 50-153: leading sires.
    /*  50 */ {50, [] { return AtRanch() >= 5 && Top5() && Age() >= 21 && PG1() >= 135 && Country() == 0; }},
    /*  51 */ {51, [] { return AtRanch() >= 5 && Top5() && Age() >= 21 && PG1() >= 100 && Country() == 0; }},
    /*  52 */ {52, [] { return AtRanch() >= 5 && Top5() && Age() >= 21 && PG1() >= 100 && Country() == 0; }},
    /*  53 */ {53, [] { return AtRanch() >= 5 && Top5() && Age() >= 21 && PG1() >= 65; }},
    /*  54 */ {54, [] { return AtRanch() >= 5 && Top5() && Age() >= 21 && PG1() >= 65; }},
    /*  55 */ {55, [] { return AtRanch() >= 5 && Top5() && Age() >= 21 && PG1() >= 30; }},
    /*  56 */ {55, [] { return AtRanch() >= 5 && Top5() && Age() >= 21 && PG1() >= 30; }},
    /*  57 */ {57, [] { return AtRanch() >= 3 && R0() == 0 && R1() == 0 && R2() == 0 && Age() >= 21; }},
    /*  58 */ {57, [] { return AtRanch() >= 3 && R0() == 0 && R1() == 0 && R2() == 0 && Age() >= 21; }},
    /*  59 */ {59, [] { return R0() == 0 && R1() != 0 && (R2() == 0 || R3() == 0 || R4() == 0) && Age() >= 21; }},
    /*  60 */ {59, [] { return R0() == 0 && R1() != 0 && (R2() == 0 || R3() == 0 || R4() == 0) && Age() >= 21; }},
    /*  61 */ {61, [] { return R0() == 0 && R1() != 0 && (R2() == 0 || R3() == 0 || R4() == 0) && PG1() >= 10; }},
    /*  62 */ {61, [] { return R0() == 0 && R1() != 0 && (R2() == 0 || R3() == 0 || R4() == 0) && PG1() >= 10; }},
    /*  63 */ {63, [] { return AtRanch() >= 5 && Top5() && Stud() <= 12 && Unbeaten() && Starts() >= 30; }},
    /*  64 */ {64, [] { return AtRanch() >= 5 && Top5() && Stud() <= 12 && Unbeaten() && Starts() >= 20; }},
    /*  65 */ {65, [] { return AtRanch() >= 5 && Top5() && Stud() <= 12 && Unbeaten() && Starts() >= 10 && GreyOrWhite(); }},
    /*  66 */ {65, [] { return AtRanch() >= 5 && Top5() && Stud() <= 12 && Unbeaten() && Starts() >= 10 && GreyOrWhite(); }},
    /*  67 */ {67, [] { return AtRanch() >= 5 && Top5() && Stud() <= 12 && Unbeaten() && Starts() >= 10 && Dark(); }},
    /*  68 */ {67, [] { return AtRanch() >= 5 && Top5() && Stud() <= 12 && Unbeaten() && Starts() >= 10 && Dark(); }},
    /*  69 */ {69, [] { return AtRanch() >= 5 && Top5() && Stud() <= 12 && Unbeaten() && Starts() >= 10; }},
    /*  70 */ {70, [] { return AtRanch() >= 5 && Top5() && PG1() >= 35; }},
    /*  71 */ {71, [] { return AtRanch() >= 5 && Top5() && PG1() >= 30; }},
    /*  72 */ {72, [] { return AtRanch() >= 5 && Top5() && PG1() >= 20; }},
    /*  73 */ {73, [] { return AtRanch() >= 5 && Top5() && PG1() >= 15; }},
    /*  74 */ {74, [] { return AtRanch() >= 5 && Top5() && PG1() >= 10; }},
    /*  75 */ {74, [] { return AtRanch() >= 5 && Top5() && PG1() >= 10; }},
    /*  76 */ {76, [] { return AtRanch() >= 5 && R0() == 0 && R1() == 0 && R2() == 0 && R3() == 0 && R4() != 0 && Stud() <= 11 && Unbeaten() && Starts() >= 30; }},
    /*  77 */ {77, [] { return AtRanch() >= 5 && R0() == 0 && R1() == 0 && R2() == 0 && R3() == 0 && R4() != 0 && Stud() <= 11 && Unbeaten() && Starts() >= 20; }},
    /*  78 */ {78, [] { return AtRanch() >= 5 && R0() == 0 && R1() == 0 && R2() == 0 && R3() == 0 && R4() != 0 && Stud() <= 11 && Unbeaten() && Starts() >= 10 && GreyOrWhite(); }},
    /*  79 */ {78, [] { return AtRanch() >= 5 && R0() == 0 && R1() == 0 && R2() == 0 && R3() == 0 && R4() != 0 && Stud() <= 11 && Unbeaten() && Starts() >= 10 && GreyOrWhite(); }},
    /*  80 */ {80, [] { return AtRanch() >= 5 && R0() == 0 && R1() == 0 && R2() == 0 && R3() == 0 && R4() != 0 && Stud() <= 11 && Unbeaten() && Starts() >= 10 && Dark(); }},
    /*  81 */ {80, [] { return AtRanch() >= 5 && R0() == 0 && R1() == 0 && R2() == 0 && R3() == 0 && R4() != 0 && Stud() <= 11 && Unbeaten() && Starts() >= 10 && Dark(); }},
    /*  82 */ {82, [] { return AtRanch() >= 5 && R0() == 0 && R1() == 0 && R2() == 0 && R3() == 0 && R4() != 0 && Stud() <= 11 && Unbeaten() && Starts() >= 10; }},
    /*  83 */ {83, [] { return AtRanch() >= 4 && R0() == 0 && R1() == 0 && R2() == 0 && R3() == 0 && PG1() >= 35; }},
    /*  84 */ {84, [] { return AtRanch() >= 4 && R0() == 0 && R1() == 0 && R2() == 0 && R3() == 0 && PG1() >= 30; }},
    /*  85 */ {85, [] { return AtRanch() >= 4 && R0() == 0 && R1() == 0 && R2() == 0 && R3() == 0 && PG1() >= 20; }},
    /*  86 */ {85, [] { return AtRanch() >= 4 && R0() == 0 && R1() == 0 && R2() == 0 && R3() == 0 && PG1() >= 20; }},
    /*  87 */ {87, [] { return AtRanch() >= 4 && R0() == 0 && R1() == 0 && R2() == 0 && R3() == 0 && PG1() >= 15; }},
    /*  88 */ {88, [] { return AtRanch() >= 4 && R0() == 0 && R1() == 0 && R2() == 0 && R3() == 0 && PG1() >= 10 && Grey(); }},
    /*  89 */ {89, [] { return AtRanch() >= 4 && R0() == 0 && R1() == 0 && R2() == 0 && R3() == 0 && PG1() >= 10 && Dark(); }},
    /*  90 */ {90, [] { return AtRanch() >= 4 && R0() == 0 && R1() == 0 && R2() == 0 && R3() == 0 && PG1() >= 10; }},
    /*  91 */ {90, [] { return AtRanch() >= 4 && R0() == 0 && R1() == 0 && R2() == 0 && R3() == 0 && PG1() >= 10; }},
    /*  92 */ {92, [] { return R0() == 0 && R1() == 0 && R2() == 0 && R3() != 0 && R4() != 0 && Stud() <= 10 && Unbeaten() && Starts() >= 30; }},
    /*  93 */ {93, [] { return R0() == 0 && R1() == 0 && R2() == 0 && R3() != 0 && R4() != 0 && Stud() <= 10 && Unbeaten() && Starts() >= 20; }},
    /*  94 */ {94, [] { return R0() == 0 && R1() == 0 && R2() == 0 && R3() != 0 && R4() != 0 && Stud() <= 10 && Unbeaten() && Starts() >= 10 && GreyOrWhite(); }},
    /*  95 */ {94, [] { return R0() == 0 && R1() == 0 && R2() == 0 && R3() != 0 && R4() != 0 && Stud() <= 10 && Unbeaten() && Starts() >= 10 && GreyOrWhite(); }},
    /*  96 */ {96, [] { return R0() == 0 && R1() == 0 && R2() == 0 && R3() != 0 && R4() != 0 && Stud() <= 10 && Unbeaten() && Starts() >= 10 && Dark(); }},
    /*  97 */ {96, [] { return R0() == 0 && R1() == 0 && R2() == 0 && R3() != 0 && R4() != 0 && Stud() <= 10 && Unbeaten() && Starts() >= 10 && Dark(); }},
    /*  98 */ {98, [] { return R0() == 0 && R1() == 0 && R2() == 0 && R3() != 0 && R4() != 0 && Stud() <= 10 && Unbeaten() && Starts() >= 10; }},
    /*  99 */ {99, [] { return AtRanch() >= 3 && R0() == 0 && R1() == 0 && R2() == 0 && PG1() >= 35; }},
    /* 100 */ {100, [] { return AtRanch() >= 3 && R0() == 0 && R1() == 0 && R2() == 0 && PG1() >= 30; }},
    /* 101 */ {101, [] { return AtRanch() >= 3 && R0() == 0 && R1() == 0 && R2() == 0 && PG1() >= 20; }},
    /* 102 */ {102, [] { return AtRanch() >= 3 && R0() == 0 && R1() == 0 && R2() == 0 && PG1() >= 15; }},
    /* 103 */ {103, [] { return AtRanch() >= 3 && R0() == 0 && R1() == 0 && R2() == 0 && PG1() >= 8 && Grey(); }},
    /* 104 */ {104, [] { return AtRanch() >= 3 && R0() == 0 && R1() == 0 && R2() == 0 && PG1() >= 8 && Dark(); }},
    /* 105 */ {105, [] { return AtRanch() >= 3 && R0() == 0 && R1() == 0 && R2() == 0 && PG1() >= 15; }},
    /* 106 */ {105, [] { return AtRanch() >= 3 && R0() == 0 && R1() == 0 && R2() == 0 && PG1() >= 8; }},
    /* 107 */ {105, [] { return AtRanch() >= 3 && R0() == 0 && R1() == 0 && R2() == 0 && PG1() >= 8; }},
    /* 108 */ {108, [] { return R0() == 0 && R1() == 0 && R2() != 0 && R3() != 0 && R4() != 0 && Stud() <= 9 && Unbeaten() && Starts() >= 30; }},
    /* 109 */ {109, [] { return R0() == 0 && R1() == 0 && R2() != 0 && R3() != 0 && R4() != 0 && Stud() <= 9 && Unbeaten() && Starts() >= 20; }},
    /* 110 */ {110, [] { return R0() == 0 && R1() == 0 && R2() != 0 && R3() != 0 && R4() != 0 && Stud() <= 9 && Unbeaten() && Starts() >= 10 && GreyOrWhite(); }},
    /* 111 */ {110, [] { return R0() == 0 && R1() == 0 && R2() != 0 && R3() != 0 && R4() != 0 && Stud() <= 9 && Unbeaten() && Starts() >= 10 && GreyOrWhite(); }},
    /* 112 */ {112, [] { return R0() == 0 && R1() == 0 && R2() != 0 && R3() != 0 && R4() != 0 && Stud() <= 9 && Unbeaten() && Starts() >= 10 && Dark(); }},
    /* 113 */ {112, [] { return R0() == 0 && R1() == 0 && R2() != 0 && R3() != 0 && R4() != 0 && Stud() <= 9 && Unbeaten() && Starts() >= 10 && Dark(); }},
    /* 114 */ {114, [] { return R0() == 0 && R1() == 0 && R2() != 0 && R3() != 0 && R4() != 0 && Stud() <= 9 && Unbeaten() && Starts() >= 10; }},
    /* 115 */ {115, [] { return R0() == 0 && R1() == 0 && PG1() >= 30; }},
    /* 116 */ {116, [] { return R0() == 0 && R1() == 0 && PG1() >= 25; }},
    /* 117 */ {117, [] { return R0() == 0 && R1() == 0 && PG1() >= 15; }},
    /* 118 */ {118, [] { return R0() == 0 && R1() == 0 && PG1() >= 10; }},
    /* 119 */ {119, [] { return R0() == 0 && R1() == 0 && PG1() >= 5 && Grey(); }},
    /* 120 */ {120, [] { return R0() == 0 && R1() == 0 && PG1() >= 5 && Dark(); }},
    /* 121 */ {121, [] { return R0() == 0 && R1() == 0 && PG1() >= 5; }},
    /* 122 */ {121, [] { return R0() == 0 && R1() == 0 && PG1() >= 5; }},
    /* 123 */ {121, [] { return R0() == 0 && R1() == 0 && PG1() >= 5; }},
    /* 124 */ {124, [] { return R0() == 0 && R1() != 0 && R2() != 0 && R3() != 0 && R4() != 0 && Stud() <= 8 && Unbeaten() && Starts() >= 30; }},
    /* 125 */ {125, [] { return R0() == 0 && R1() != 0 && R2() != 0 && R3() != 0 && R4() != 0 && Stud() <= 8 && Unbeaten() && Starts() >= 20; }},
    /* 126 */ {126, [] { return R0() == 0 && R1() != 0 && R2() != 0 && R3() != 0 && R4() != 0 && Stud() <= 8 && Unbeaten() && Starts() >= 10 && GreyOrWhite(); }},
    /* 127 */ {127, [] { return R0() == 0 && R1() != 0 && R2() != 0 && R3() != 0 && R4() != 0 && Stud() <= 8 && Unbeaten() && Starts() >= 10 && Dark(); }},
    /* 128 */ {128, [] { return R0() == 0 && R1() != 0 && R2() != 0 && R3() != 0 && R4() != 0 && Stud() <= 8 && Unbeaten() && Starts() >= 10; }},
    /* 129 */ {129, [] { return R0() == 0 && R1() != 0 && R2() != 0 && R3() != 0 && R4() != 0 && Stud() <= 5; }},
    /* 130 */ {129, [] { return R0() == 0 && R1() != 0 && R2() != 0 && R3() != 0 && R4() != 0 && Stud() <= 5; }},
    /* 131 */ {131, [] { return R0() == 0 && R1() != 0 && R2() != 0 && R3() != 0 && R4() != 0 && Stud() <= 6; }},
    /* 132 */ {131, [] { return R0() == 0 && R1() != 0 && R2() != 0 && R3() != 0 && R4() != 0 && Stud() <= 6; }},
    /* 133 */ {133, [] { return R0() == 1 && R1() > 1 && R2() > 1 && R3() > 1 && R4() > 1 && Stud() <= 5; }},
    /* 134 */ {133, [] { return R0() == 1 && R1() > 1 && R2() > 1 && R3() > 1 && R4() > 1 && Stud() <= 5; }},
    /* 135 */ {135, [] { return R0() == 1 && R1() > 1 && R2() > 1 && R3() > 1 && R4() > 1 && Stud() <= 6; }},
    /* 136 */ {135, [] { return R0() == 1 && R1() > 1 && R2() > 1 && R3() > 1 && R4() > 1 && Stud() <= 6; }},
    /* 137 */ {137, [] { return R0() == 0 && R1() == 1 && R2() == 1 && R3() == 1 && R4() == 1; }},
    /* 138 */ {137, [] { return R0() == 0 && R1() == 1 && R2() == 1 && R3() == 1 && R4() == 1; }},
    /* 139 */ {139, [] { return R0() == 1 && R1() == 1 && R2() == 1 && R3() == 1 && R4() == 1; }},
    /* 140 */ {139, [] { return R0() == 1 && R1() == 1 && R2() == 1 && R3() == 1 && R4() == 1; }},
    /* 141 */ {141, [] { return R0() == 0 && Unbeaten() && Starts() >= 30 && G1() >= 1; }},
    /* 142 */ {142, [] { return R0() == 0 && Unbeaten() && Starts() >= 20; }},
    /* 143 */ {143, [] { return R0() == 0 && G1() >= 10; }},
    /* 144 */ {143, [] { return R0() == 0 && G1() >= 10; }},
    /* 145 */ {145, [] { return R0() == 0 && PG1() >= 30; }},
    /* 146 */ {146, [] { return R0() == 0 && PG1() >= 25; }},
    /* 147 */ {147, [] { return R0() == 0 && PG1() >= 15; }},
    /* 148 */ {148, [] { return R0() == 0 && PG1() >= 10; }},
    /* 149 */ {149, [] { return R0() == 0 && FG() && G1() >= 1; }},
    /* 150 */ {149, [] { return R0() == 0 && FG() && G1() >= 1 && Won(); }},
    /* 151 */ {151, [] { return R0() == 0; }},
    /* 152 */ {151, [] { return R0() == 0; }},
    /* 153 */ {151, [] { return R0() == 0; }},

    // Rules 154-194: sons at stud, progeny, long careers.
    /* 154 */ {154, [] { return Sons() >= 10 && Age() >= 21; }},
    /* 155 */ {155, [] { return Sons() >= 5 && Age() >= 21; }},
    /* 156 */ {156, kNever},
    /* 157 */ {157, [] { return D5() && GetRegistryFactor2(Own()) == 2 && Age() >= 21 && PG1() >= 30; }},
    /* 158 */ {158, [] { return PG1() >= 30; }},
    /* 159 */ {158, [] { return PG1() >= 30; }},
    /* 160 */ {160, [] { return PG1() >= 15; }},
    /* 161 */ {160, [] { return PG1() >= 15; }},
    /* 162 */ {162, [] { return EveryRank(1, 4) && FG() && G1() >= 1 && Won(); }},
    /* 163 */ {163, [] { return EveryRank(1, 4) && FG(); }},
    /* 164 */ {164, [] { return EveryRank(1, 4); }},
    /* 165 */ {165, kNever},
    /* 166 */ {166, kNever},
    /* 167 */ {167, kNever},
    /* 168 */ {168, kNever},
    /* 169 */ {169, kNever},
    /* 170 */ {169, kNever},
    /* 171 */ {171, kNever},
    /* 172 */ {172, [] { return R0() != 0 && (R1() == 0 || R2() == 0 || R3() == 0 || R4() == 0) && Age() >= 21; }},
    /* 173 */ {173, [] { return R0() != 0 && (R1() == 0 || R2() == 0 || R3() == 0 || R4() == 0); }},
    /* 174 */ {173, [] { return R0() != 0 && (R1() == 0 || R2() == 0 || R3() == 0 || R4() == 0); }},
    /* 175 */ {175, [] { return Stud() == 5 && P0() == 751; }},
    /* 176 */ {176, [] { return Stud() == 5 && P0() == 1009; }},
    /* 177 */ {177, [] { return Stud() == 5 && P0() == 654; }},
    /* 178 */ {178, [] { return PG1() >= 1 && Stud() == 4; }},
    /* 179 */ {178, [] { return PG1() >= 1 && Stud() == 4; }},
    /* 180 */ {178, [] { return PG1() >= 1 && Stud() == 4; }},
    /* 181 */ {178, [] { return PG1() >= 1 && Stud() == 4; }},
    /* 182 */ {182, [] { return Sons() >= 3 && PG1() >= 10 && Founder(); }},
    /* 183 */ {182, [] { return Sons() >= 3 && PG1() >= 10 && Founder(); }},
    /* 184 */ {184, [] { return Sons() == 1 && Age() >= 21; }},
    /* 185 */ {184, [] { return Sons() == 1 && Age() >= 21; }},
    /* 186 */ {186, [] { return Sons() == 0 && Age() >= 21 && PG1() >= 10; }},
    /* 187 */ {186, [] { return Sons() == 0 && Age() >= 21 && PG1() >= 10; }},
    /* 188 */ {188, [] { return Sons() == 0 && Age() >= 21; }},
    /* 189 */ {188, [] { return Sons() == 0 && Age() >= 21; }},
    /* 190 */ {190, [] { return AtRanch() >= 5 && Stud() >= 10 && EveryRank(119, 255); }},
    /* 191 */ {191, [] { return AtRanch() >= 5 && Stud() >= 10 && EveryRank(99, 255); }},
    /* 192 */ {191, [] { return AtRanch() >= 5 && Stud() >= 10 && EveryRank(99, 255); }},
    /* 193 */ {193, [] { return AtRanch() >= 5 && Stud() >= 10 && EveryRank(79, 255); }},
    /* 194 */ {193, [] { return AtRanch() >= 5 && Stud() >= 10 && EveryRank(79, 255); }},

    // Rules 195-239: racing ability and racing record.
    /* 195 */ {195, [] { return Speed() >= 85 && D1(); }},
    /* 196 */ {196, [] { return Speed() >= 85 && D2(); }},
    /* 197 */ {197, [] { return Speed() >= 85 && D3(); }},
    /* 198 */ {198, [] { return Speed() >= 85 && D4(); }},
    /* 199 */ {199, [] { return Speed() >= 85 && D5(); }},
    /* 200 */ {200, [] { return Unbeaten() && G1() >= 5 && Starts() >= 30; }},
    /* 201 */ {201, [] { return Unbeaten() && G1() >= 5 && Starts() >= 20; }},
    /* 202 */ {202, [] { return Unbeaten() && G1() >= 5 && Starts() >= 10 && GreyOrWhite(); }},
    /* 203 */ {203, [] { return Unbeaten() && G1() >= 5 && Starts() >= 10 && Dark(); }},
    /* 204 */ {204, [] { return Unbeaten() && G1() >= 5 && Starts() >= 10; }},
    /* 205 */ {205, [] { return G1() >= 25; }},
    /* 206 */ {206, [] { return G1() >= 20 && GreyOrWhite(); }},
    /* 207 */ {207, [] { return G1() >= 20 && Dark(); }},
    /* 208 */ {208, [] { return G1() >= 20; }},
    /* 209 */ {209, [] { return G1() >= 10 && GreyOrWhite(); }},
    /* 210 */ {210, [] { return G1() >= 10 && Dark(); }},
    /* 211 */ {211, [] { return G1() >= 10; }},
    /* 212 */ {212, [] { return Speed() >= 80 && Growth() == 3 && Persist() == 3 && D1(); }},
    /* 213 */ {213, [] { return Speed() >= 80 && Growth() == 3 && Persist() == 3 && D2(); }},
    /* 214 */ {214, [] { return Speed() >= 80 && D1(); }},
    /* 215 */ {215, [] { return Speed() >= 80 && D2(); }},
    /* 216 */ {216, [] { return Speed() >= 80 && D3(); }},
    /* 217 */ {217, [] { return Speed() >= 80 && D4(); }},
    /* 218 */ {218, [] { return Speed() >= 80 && D5(); }},
    /* 219 */ {219, [] { return Speed() >= 75 && Growth() == 3 && Persist() == 3 && D1(); }},
    /* 220 */ {220, [] { return Speed() >= 75 && Growth() == 3 && Persist() == 3 && D2(); }},
    /* 221 */ {221, kNever},
    /* 222 */ {222, [] { return Speed() >= 75 && D1(); }},
    /* 223 */ {223, [] { return Speed() >= 75 && D2(); }},
    /* 224 */ {224, [] { return Speed() >= 75 && D3(); }},
    /* 225 */ {225, [] { return Speed() >= 75 && D4(); }},
    /* 226 */ {226, [] { return Speed() >= 75 && D5(); }},
    /* 227 */ {227, [] { return W0() == 1310; }},
    /* 228 */ {228, [] { return W0() == 1309; }},
    /* 229 */ {229, [] { return W0() == 1307; }},
    /* 230 */ {230, [] { return W0() == 1311; }},
    /* 231 */ {231, [] { return W0() == 52; }},
    /* 232 */ {232, [] { return W0() == 153; }},
    /* 233 */ {233, [] { return W0() == 395; }},
    /* 234 */ {234, [] { return W0() == 93; }},
    /* 235 */ {235, [] { return W0() == 117; }},
    /* 236 */ {236, [] { return W0() == 253; }},
    /* 237 */ {237, [] { return W0() == 396; }},
    /* 238 */ {238, kNever},
    /* 239 */ {239, kNever},

    // Rules 240-300: the sire and the sire line.
    /* 240 */ {240, [] { return SireSons() >= 7 && SirePG1() > 65; }},
    /* 241 */ {241, [] { return SireSons() >= 4 && SirePG1() > 30; }},
    /* 242 */ {242, [] { return SireSons() == 1 && SireStud() >= 10 && SireG1() >= 5 && G1() >= 3; }},
    /* 243 */ {243, [] { return SireSons() == 1 && SireStud() >= 10 && SireG1() >= 5; }},
    /* 244 */ {243, [] { return SireSons() == 1 && SireStud() >= 10 && SireG1() >= 5; }},
    /* 245 */ {245, [] { return SireSons() == 1 && SireStud() >= 10; }},
    /* 246 */ {245, [] { return SireSons() == 1 && SireStud() >= 10; }},
    /* 247 */ {247, [] { return SireG1() >= 5 && SireSons() == 1 && G1() == 0; }},
    /* 248 */ {248, [] { return SireStar() && G1() == 0; }},
    /* 249 */ {248, [] { return SireStar() && G1() == 0; }},
    /* 250 */ {248, [] { return SireStar() && G1() == 0; }},
    /* 251 */ {251, [] { return G1() >= 3 && Alone(); }},
    /* 252 */ {251, [] { return G1() >= 3 && Alone(); }},
    /* 253 */ {251, [] { return G1() >= 3 && Alone(); }},
    /* 254 */ {251, [] { return G1() >= 3 && Alone(); }},
    /* 255 */ {255, kNever},
    /* 256 */ {256, [] { return Speed() >= 70 && D1() && GreyOrWhite(); }},
    /* 257 */ {257, [] { return Speed() >= 70 && D1() && Dark(); }},
    /* 258 */ {258, [] { return Speed() >= 70 && D1() && Surface() == 1; }},
    /* 259 */ {259, [] { return Speed() >= 70 && D1() && Surface() == 2; }},
    /* 260 */ {260, [] { return Speed() >= 70 && D1() && Temper1() == 0; }},
    /* 261 */ {261, [] { return Speed() >= 70 && D1(); }},
    /* 262 */ {262, [] { return Speed() >= 70 && D2(); }},
    /* 263 */ {263, [] { return Speed() >= 70 && D3(); }},
    /* 264 */ {264, [] { return Speed() >= 70 && D4(); }},
    /* 265 */ {265, [] { return Speed() >= 70 && D5(); }},
    /* 266 */ {266, [] { return W0() == 1123 && W1() == 828; }},
    /* 267 */ {267, [] { return W0() == 751 && W1() == 1059; }},
    /* 268 */ {268, [] { return W0() == 398; }},
    /* 269 */ {269, [] { return W0() == 397; }},
    /* 270 */ {270, [] { return W0() == 267; }},
    /* 271 */ {271, [] { return W0() == 284; }},
    /* 272 */ {272, [] { return W0() == 137 && Stud() == AtRanch(); }},
    /* 273 */ {273, [] { return W0() == 1380; }},
    /* 274 */ {274, [] { return W0() == 1347; }},
    /* 275 */ {275, [] { return W0() == 386; }},
    /* 276 */ {276, [] { return W0() == 1379; }},
    /* 277 */ {277, [] { return W0() == 751 && Surface() == 2; }},
    /* 278 */ {278, [] { return W0() == 751 && Health1() == 3; }},
    /* 279 */ {279, [] { return W0() == 751 && G1() == 1; }},
    /* 280 */ {280, [] { return D1() && Guts1() == 3 && Growth() == 3 && G1() >= 3; }},
    /* 281 */ {280, [] { return D5() && Guts1() == 3 && Growth() == 3 && G1() >= 3; }},
    /* 282 */ {282, [] { return G1() >= 3 && Founder() && SireAge() >= 22; }},
    /* 283 */ {282, [] { return G1() >= 3 && Founder() && SireAge() >= 22; }},
    /* 284 */ {284, [] { return G1() >= 3 && SireStar() && SireAge() >= 22; }},
    /* 285 */ {284, [] { return G1() >= 3 && SireStar() && SireAge() >= 22; }},
    /* 286 */ {284, [] { return G1() >= 3 && SireStar() && SireAge() >= 22; }},
    /* 287 */ {284, [] { return G1() >= 3 && SireStar() && SireAge() >= 22; }},
    /* 288 */ {288, kNever},
    /* 289 */ {288, kNever},
    /* 290 */ {290, kNever},
    /* 291 */ {290, kNever},
    /* 292 */ {290, kNever},
    /* 293 */ {290, kNever},
    /* 294 */ {290, kNever},
    /* 295 */ {295, [] { return G1() >= 3 && Founder(); }},
    /* 296 */ {295, [] { return G1() >= 3 && Founder(); }},
    /* 297 */ {295, [] { return G1() >= 3 && Founder(); }},
    /* 298 */ {295, [] { return G1() >= 3 && Founder(); }},
    /* 299 */ {299, [] { return G1() >= 3 && SireStar(); }},
    /* 300 */ {299, [] { return G1() >= 3 && SireStar(); }},

    // Rules 301-353: racing style, lone lines, pedigree factors, big winners.
    /* 301 */ {301, [] { return G1() >= 3 && Zero5() >= 2 && WinRateAtMost(500); }},
    /* 302 */ {302, [] { return G1() >= 1 && Zero5() >= 2 && WinRateAtMost(300); }},
    /* 303 */ {302, [] { return G1() >= 1 && Zero5() >= 2 && WinRateAtMost(300); }},
    /* 304 */ {304, [] { return G1() >= 5 && WinRateAtMost(500); }},
    /* 305 */ {305, [] { return G1() >= 5 && Surface() == 2; }},
    /* 306 */ {306, kNever},
    /* 307 */ {306, kNever},
    /* 308 */ {308, kNever},
    /* 309 */ {308, kNever},
    /* 310 */ {310, [] { return G1() >= 1 && Alone(); }},
    /* 311 */ {310, [] { return G1() >= 1 && Alone() && Won(); }},
    /* 312 */ {310, [] { return G1() >= 1 && Alone() && Won(); }},
    /* 313 */ {310, [] { return G1() >= 1 && Alone() && Won(); }},
    /* 314 */ {310, [] { return G1() >= 1 && Alone(); }},
    /* 315 */ {310, [] { return G1() >= 1 && Alone() && Won(); }},
    /* 316 */ {316, [] { return D1() && Alone(); }},
    /* 317 */ {317, [] { return Ped() == 0 && Alone(); }},
    /* 318 */ {317, [] { return Ped() == 0 && Alone(); }},
    /* 319 */ {319, [] { return Speed() >= 65 && D1() && GetRegistryFactor1(Own()) == 2 && GetRegistryFactor1(SireHorse()) == 2 && GetRegistryFactor1(DamHorse()) == 2; }},
    /* 320 */ {319, [] { return Speed() >= 65 && D1() && GetRegistryFactor1(Own()) == 2 && GetRegistryFactor1(SireHorse()) == 2 && GetRegistryFactor1(DamHorse()) == 2; }},
    /* 321 */ {319, [] { return Speed() >= 65 && D1() && GetRegistryFactor1(Own()) == 2 && GetRegistryFactor1(SireHorse()) == 2 && GetRegistryFactor1(DamHorse()) == 2; }},
    /* 322 */ {322, [] { return Speed() >= 65 && D1() && GetRegistryFactor1(Own()) == 2 && GetRegistryFactor1(SireHorse()) == 2; }},
    /* 323 */ {323, [] { return Speed() >= 65 && D5() && GetRegistryFactor2(Own()) == 2 && GetRegistryFactor2(SireHorse()) == 2 && GetRegistryFactor2(DamHorse()) == 2; }},
    /* 324 */ {324, [] { return Speed() >= 65 && D5() && GetRegistryFactor2(Own()) == 2 && GetRegistryFactor2(SireHorse()) == 2; }},
    /* 325 */ {325, [] { return Speed() >= 65 && D1() && Temper1() == 0; }},
    /* 326 */ {326, [] { return Speed() >= 65 && D1() && Surface() == 2; }},
    /* 327 */ {327, [] { return Speed() >= 65 && D1() && Surface() == 1; }},
    /* 328 */ {327, [] { return Speed() >= 65 && D1() && Surface() == 1; }},
    /* 329 */ {329, [] { return Speed() >= 65 && D1() && Surface() == 0; }},
    /* 330 */ {330, kNever},
    /* 331 */ {330, kNever},
    /* 332 */ {332, [] { return Speed() >= 65 && G1() >= 1 && Won() && D2(); }},
    /* 333 */ {333, [] { return Speed() >= 65 && G1() >= 1 && Won() && D3(); }},
    /* 334 */ {334, [] { return Speed() >= 65 && D4(); }},
    /* 335 */ {335, [] { return Speed() >= 65 && G1() >= 1 && Won() && D5(); }},
    /* 336 */ {336, [] { return G1() >= 8; }},
    /* 337 */ {337, [] { return D1() && G1() >= 5; }},
    /* 338 */ {337, [] { return D1() && G1() >= 5; }},
    /* 339 */ {339, [] { return Dist() == 1600 && G1() >= 5; }},
    /* 340 */ {339, [] { return Dist() == 1600 && G1() >= 5; }},
    /* 341 */ {341, [] { return Surface() == 2 && G1() >= 5; }},
    /* 342 */ {342, [] { return Dist() >= 2400 && G1() >= 3 && Guts1() == 3 && Persist() == 3; }},
    /* 343 */ {343, [] { return D1() && G1() >= 3 && Growth() == 3 && Persist() == 3; }},
    /* 344 */ {344, kNever},
    /* 345 */ {345, kNever},
    /* 346 */ {346, [] { return D4() && G1() >= 3 && Growth() == 3 && Persist() == 3; }},
    /* 347 */ {347, kNever},
    /* 348 */ {348, [] { return Dist() <= 1600 && G1() >= 3 && Growth() == 0; }},
    /* 349 */ {348, [] { return Dist() <= 1600 && G1() >= 3 && Growth() == 0; }},
    /* 350 */ {350, kNever},
    /* 351 */ {351, [] { return Surface() == 2 && G1() >= 3; }},
    /* 352 */ {351, [] { return Surface() == 2 && G1() >= 3; }},
    /* 353 */ {353, kNever},

    // Rules 354-400: speed by distance and surface.
    /* 354 */ {354, [] { return Speed() >= 60 && D1() && Temper1() == 0; }},
    /* 355 */ {355, [] { return Speed() >= 60 && D1() && Surface() == 2; }},
    /* 356 */ {355, [] { return Speed() >= 60 && D1() && Surface() == 2; }},
    /* 357 */ {355, [] { return Speed() >= 60 && D1() && Surface() == 2; }},
    /* 358 */ {358, [] { return Speed() >= 60 && D1() && Surface() == 1; }},
    /* 359 */ {358, [] { return Speed() >= 60 && D1() && Surface() == 1; }},
    /* 360 */ {358, [] { return Speed() >= 60 && D1() && Surface() == 1; }},
    /* 361 */ {361, [] { return Speed() >= 60 && D1() && Surface() == 0; }},
    /* 362 */ {361, [] { return Speed() >= 60 && D1() && Surface() == 0; }},
    /* 363 */ {361, [] { return Speed() >= 60 && D1() && Surface() == 0; }},
    /* 364 */ {364, [] { return Speed() >= 60 && D2() && Surface() == 2; }},
    /* 365 */ {364, [] { return Speed() >= 60 && D2() && Surface() == 2; }},
    /* 366 */ {364, [] { return Speed() >= 60 && D2() && Surface() == 2; }},
    /* 367 */ {367, [] { return Speed() >= 60 && D2() && Surface() == 1; }},
    /* 368 */ {367, [] { return Speed() >= 60 && D2() && Surface() == 1; }},
    /* 369 */ {367, [] { return Speed() >= 60 && D2() && Surface() == 1; }},
    /* 370 */ {370, [] { return Speed() >= 60 && D2() && Surface() == 0; }},
    /* 371 */ {370, [] { return Speed() >= 60 && D2() && Surface() == 0; }},
    /* 372 */ {370, [] { return Speed() >= 60 && D2() && Surface() == 0; }},
    /* 373 */ {373, [] { return Speed() >= 60 && D3() && Surface() == 2; }},
    /* 374 */ {373, [] { return Speed() >= 60 && D3() && Surface() == 2; }},
    /* 375 */ {373, [] { return Speed() >= 60 && D3() && Surface() == 2; }},
    /* 376 */ {376, [] { return Speed() >= 60 && D3() && Surface() == 1; }},
    /* 377 */ {376, [] { return Speed() >= 60 && D3() && Surface() == 1; }},
    /* 378 */ {376, [] { return Speed() >= 60 && D3() && Surface() == 1; }},
    /* 379 */ {379, [] { return Speed() >= 60 && D3() && Surface() == 0; }},
    /* 380 */ {379, [] { return Speed() >= 60 && D3() && Surface() == 0; }},
    /* 381 */ {379, [] { return Speed() >= 60 && D3() && Surface() == 0; }},
    /* 382 */ {382, [] { return Speed() >= 60 && D4() && Surface() == 2; }},
    /* 383 */ {382, [] { return Speed() >= 60 && D4() && Surface() == 2; }},
    /* 384 */ {382, [] { return Speed() >= 60 && D4() && Surface() == 2; }},
    /* 385 */ {385, [] { return Speed() >= 60 && D4() && Surface() == 1; }},
    /* 386 */ {385, [] { return Speed() >= 60 && D4() && Surface() == 1; }},
    /* 387 */ {385, [] { return Speed() >= 60 && D4() && Surface() == 1; }},
    /* 388 */ {388, [] { return Speed() >= 60 && D4() && Surface() == 0; }},
    /* 389 */ {388, [] { return Speed() >= 60 && D4() && Surface() == 0; }},
    /* 390 */ {388, [] { return Speed() >= 60 && D4() && Surface() == 0; }},
    /* 391 */ {391, [] { return Speed() >= 60 && D5() && GetRegistryFactor2(Own()) == 2 && GetRegistryFactor2(SireHorse()) >= 1 && GetRegistryFactor2(DamHorse()) >= 1; }},
    /* 392 */ {392, [] { return Speed() >= 60 && D5() && Surface() == 2; }},
    /* 393 */ {392, [] { return Speed() >= 60 && D5() && Surface() == 2; }},
    /* 394 */ {392, [] { return Speed() >= 60 && D5() && Surface() == 2; }},
    /* 395 */ {395, [] { return Speed() >= 60 && D5() && Surface() == 1; }},
    /* 396 */ {395, [] { return Speed() >= 60 && D5() && Surface() == 1; }},
    /* 397 */ {395, [] { return Speed() >= 60 && D5() && Surface() == 1; }},
    /* 398 */ {398, [] { return Speed() >= 60 && D5() && Surface() == 0; }},
    /* 399 */ {398, [] { return Speed() >= 60 && D5() && Surface() == 0; }},
    /* 400 */ {398, [] { return Speed() >= 60 && D5() && Surface() == 0; }},

    // Rules 401-476: lone lines, sons of great sires, modest racing records, pedigree factors.
    /* 401 */ {401, [] { return Alone(); }},
    /* 402 */ {401, [] { return Alone(); }},
    /* 403 */ {401, [] { return Alone(); }},
    /* 404 */ {401, [] { return Alone(); }},
    /* 405 */ {401, [] { return Alone(); }},
    /* 406 */ {401, [] { return Alone(); }},
    /* 407 */ {407, [] { return G1() >= 1 && Founder() && SireAge() >= 22; }},
    /* 408 */ {407, [] { return G1() >= 1 && Founder() && SireAge() >= 22; }},
    /* 409 */ {407, [] { return G1() >= 1 && Founder() && SireAge() >= 22; }},
    /* 410 */ {410, [] { return G1() >= 1 && SireStar() && SireAge() >= 22; }},
    /* 411 */ {410, [] { return G1() >= 1 && SireStar() && SireAge() >= 22; }},
    /* 412 */ {410, [] { return G1() >= 1 && SireStar() && SireAge() >= 22; }},
    /* 413 */ {410, [] { return G1() >= 1 && SireStar() && SireAge() >= 22; }},
    /* 414 */ {410, [] { return G1() >= 1 && SireStar() && SireAge() >= 22; }},
    /* 415 */ {415, [] { return G1() >= 1 && Founder() && Won(); }},
    /* 416 */ {415, [] { return G1() >= 1 && Founder(); }},
    /* 417 */ {415, [] { return G1() >= 1 && Founder(); }},
    /* 418 */ {415, [] { return G1() >= 1 && Founder(); }},
    /* 419 */ {419, [] { return G1() >= 1 && SireStar() && Won(); }},
    /* 420 */ {419, [] { return G1() >= 1 && SireStar(); }},
    /* 421 */ {419, [] { return G1() >= 1 && SireStar(); }},
    /* 422 */ {419, [] { return G1() >= 1 && SireStar(); }},
    /* 423 */ {423, kNever},
    /* 424 */ {424, kNever},
    /* 425 */ {424, kNever},
    /* 426 */ {424, kNever},
    /* 427 */ {427, kNever},
    /* 428 */ {428, kNever},
    /* 429 */ {428, kNever},
    /* 430 */ {428, kNever},
    /* 431 */ {431, kNever},
    /* 432 */ {431, kNever},
    /* 433 */ {433, kNever},
    /* 434 */ {433, kNever},
    /* 435 */ {435, kNever},
    /* 436 */ {435, kNever},
    /* 437 */ {437, kNever},
    /* 438 */ {437, kNever},
    /* 439 */ {439, kNever},
    /* 440 */ {439, kNever},
    /* 441 */ {441, kNever},
    /* 442 */ {441, kNever},
    /* 443 */ {441, kNever},
    /* 444 */ {441, kNever},
    /* 445 */ {441, kNever},
    /* 446 */ {441, kNever},
    /* 447 */ {447, kNever},
    /* 448 */ {447, kNever},
    /* 449 */ {447, kNever},
    /* 450 */ {447, kNever},
    /* 451 */ {451, [] { return SireStar() && D1(); }},
    /* 452 */ {452, [] { return SireStar() && D2() && Surface() == 0; }},
    /* 453 */ {453, kNever},
    /* 454 */ {454, [] { return SireStar() && D3(); }},
    /* 455 */ {455, [] { return G1() == 0 && Starts() >= 40 && Starts() >= 2 * Wins(); }},
    /* 456 */ {456, [] { return G1() == 0 && Starts() >= 60; }},
    /* 457 */ {457, [] { return G1() == 0 && Starts() >= 50; }},
    /* 458 */ {457, [] { return G1() == 0 && Starts() >= 50; }},
    /* 459 */ {459, [] { return G1() == 0 && Starts() >= 40; }},
    /* 460 */ {459, [] { return G1() == 0 && Starts() >= 40; }},
    /* 461 */ {461, kNever},
    /* 462 */ {461, kNever},
    /* 463 */ {463, [] { return G1() == 0 && Temper1() == 0 && FG(); }},
    /* 464 */ {464, kNever},
    /* 465 */ {464, kNever},
    /* 466 */ {464, kNever},
    /* 467 */ {467, kNever},
    /* 468 */ {467, kNever},
    /* 469 */ {467, kNever},
    /* 470 */ {467, kNever},
    /* 471 */ {471, [] { return Speed() <= 50 && Health1() == 3; }},
    /* 472 */ {471, [] { return Speed() <= 50 && Health1() == 3; }},
    /* 473 */ {473, [] { return FG() && GetRegistryFactor4(SireHorse()) == 2; }},
    /* 474 */ {473, [] { return FG() && GetRegistryFactor4(SireHorse()) == 2; }},
    /* 475 */ {475, [] { return GetRegistryFactor1(SireHorse()) == 2 && GetRegistryFactor2(DamHorse()) == 2; }},
    /* 476 */ {476, [] { return GetRegistryFactor2(SireHorse()) == 2 && GetRegistryFactor1(DamHorse()) == 2; }},

    // Rules 477-572: abilities, distance and surface, and the catch-alls.
    /* 477 */ {477, [] { return Late() && D1(); }},
    /* 478 */ {477, [] { return Late() && D1(); }},
    /* 479 */ {477, [] { return Late() && D1(); }},
    /* 480 */ {477, [] { return Late() && D1(); }},
    /* 481 */ {481, [] { return Late() && D2(); }},
    /* 482 */ {481, [] { return Late() && D2(); }},
    /* 483 */ {481, [] { return Late() && D2(); }},
    /* 484 */ {481, [] { return Late() && D2(); }},
    /* 485 */ {485, [] { return Late() && D3(); }},
    /* 486 */ {485, [] { return Late() && D3(); }},
    /* 487 */ {487, [] { return Late() && D4(); }},
    /* 488 */ {487, [] { return Late() && D4(); }},
    /* 489 */ {489, [] { return D1() && GetRegistryFactor2(SireHorse()) == 2; }},
    /* 490 */ {490, [] { return D5() && Late() && Surface() == 2; }},
    /* 491 */ {491, [] { return D5() && Late(); }},
    /* 492 */ {491, [] { return D5() && Late(); }},
    /* 493 */ {491, [] { return D5() && Late(); }},
    /* 494 */ {494, [] { return Growth() == 0 && G1() >= 1; }},
    /* 495 */ {495, [] { return D1() && Growth() == 0 && Guts1() == 3; }},
    /* 496 */ {496, [] { return D1() && Growth() == 0 && Health2() == 3; }},
    /* 497 */ {497, [] { return Surface() == 2 && Growth() == 3 && Health2() == 3; }},
    /* 498 */ {498, [] { return D2() && Growth() == 0 && Health2() == 3; }},
    /* 499 */ {499, [] { return Dist() >= 1600 && Dist() <= 2000 && FG(); }},
    /* 500 */ {500, [] { return Dist() == 1600 && Temper2() == 3 && Guts1() == 3; }},
    /* 501 */ {501, [] { return Dist() == 1600 && GetRegistryFactor1(SireHorse()) == 2 && Health1() == 3; }},
    /* 502 */ {502, [] { return Dist() == 1600 && GetRegistryFactor1(SireHorse()) == 2; }},
    /* 503 */ {503, [] { return Growth() == 0 && Health2() == 3 && D3(); }},
    /* 504 */ {504, [] { return Growth() == 0 && Health2() == 3 && D4(); }},
    /* 505 */ {505, [] { return Growth() == 0 && Health2() == 3 && D5(); }},
    /* 506 */ {506, [] { return D5() && FG(); }},
    /* 507 */ {506, [] { return D5() && FG(); }},
    /* 508 */ {508, kNever},
    /* 509 */ {508, kNever},
    /* 510 */ {510, kNever},
    /* 511 */ {510, kNever},
    /* 512 */ {512, [] { return FG() && Health1() == 0; }},
    /* 513 */ {512, [] { return FG() && Health1() == 0; }},
    /* 514 */ {514, [] { return G1() == 0; }},
    /* 515 */ {515, [] { return FG(); }},
    /* 516 */ {515, [] { return FG(); }},
    /* 517 */ {515, [] { return FG() && Won(); }},
    /* 518 */ {515, [] { return FG(); }},
    /* 519 */ {515, [] { return FG(); }},
    /* 520 */ {515, [] { return FG(); }},
    /* 521 */ {515, [] { return FG(); }},
    /* 522 */ {515, [] { return FG(); }},
    /* 523 */ {523, [] { return D1() && Surface() == 2 && Health1() == 3; }},
    /* 524 */ {524, [] { return D5() && Surface() == 2 && Health1() == 3; }},
    /* 525 */ {525, [] { return Health1() == 3 && Surface() == 2; }},
    /* 526 */ {525, [] { return Health1() == 3 && Surface() == 2; }},
    /* 527 */ {525, [] { return Health1() == 3 && Surface() == 2; }},
    /* 528 */ {528, [] { return Health1() == 3 && Surface() == 1; }},
    /* 529 */ {528, [] { return Health1() == 3 && Surface() == 1; }},
    /* 530 */ {530, [] { return Health1() == 3 && Surface() == 0; }},
    /* 531 */ {530, [] { return Health1() == 3 && Surface() == 0; }},
    /* 532 */ {532, [] { return D1() && Surface() == 2; }},
    /* 533 */ {533, [] { return D1(); }},
    /* 534 */ {533, [] { return D1(); }},
    /* 535 */ {535, [] { return Dist() <= 1600 && Range() == 2 && Wins() >= 10; }},
    /* 536 */ {536, [] { return D2(); }},
    /* 537 */ {537, [] { return D3() && G1() == 0; }},
    /* 538 */ {538, [] { return D3(); }},
    /* 539 */ {539, [] { return D4(); }},
    /* 540 */ {540, [] { return D5() && Health1() == 3; }},
    /* 541 */ {541, [] { return D5() && Surface() == 2; }},
    /* 542 */ {542, [] { return D5(); }},
    /* 543 */ {542, [] { return D5(); }},
    /* 544 */ {542, [] { return D5(); }},
    /* 545 */ {545, [] { return Guts1() == 3; }},
    /* 546 */ {545, [] { return Guts1() == 3; }},
    /* 547 */ {545, [] { return Guts1() == 3; }},
    /* 548 */ {545, [] { return Guts1() == 3; }},
    /* 549 */ {545, [] { return Guts1() == 3; }},
    /* 550 */ {550, [] { return Surface() == 2 && Extra() == 0; }},
    /* 551 */ {551, [] { return Surface() == 2; }},
    /* 552 */ {551, [] { return Surface() == 2; }},
    /* 553 */ {553, [] { return PictureVariant1() == 2; }},
    /* 554 */ {554, [] { return PictureVariant1() == 0; }},
    /* 555 */ {555, [] { return GetRegistryFactor1(SireHorse()) == 2; }},
    /* 556 */ {555, [] { return GetRegistryFactor1(SireHorse()) == 2; }},
    /* 557 */ {557, [] { return G1() >= 99; }},
    /* 558 */ {557, [] { return G1() >= 99; }},
    /* 559 */ {557, [] { return G1() >= 99; }},
    /* 560 */ {557, [] { return G1() >= 99; }},
    /* 561 */ {557, [] { return G1() >= 99; }},
    // The catch-alls: every stallion meets one of the two groups.
    /* 562 */ {562, [] { return Won(); }},
    /* 563 */ {562, [] { return Won(); }},
    /* 564 */ {562, [] { return Won(); }},
    /* 565 */ {562, [] { return Won(); }},
    /* 566 */ {562, [] { return Won(); }},
    /* 567 */ {562, [] { return Won(); }},
    /* 568 */ {562, [] { return Won(); }},
    /* 569 */ {562, [] { return Won(); }},
    /* 570 */ {570, [] { return !Won(); }},
    /* 571 */ {570, [] { return !Won(); }},
    /* 572 */ {570, [] { return !Won(); }},
};
// Stops the build when a row is added or dropped without changing the count. Both tables are built
// by running an index up to that count, so fewer rows would be read past the end and surplus rows
// would never be used. It does not notice two rows that have changed places; the numbers beside
// the rows are there for that.
static_assert(std::size(kRows) == kCommentRuleCount);

// Rule N: its row's condition, and its priority written when it holds.
template <size_t N>
int StallionCommentRule() {
    // Calls through the pointer without a null test, which relies on MakeRuleTable() not entering
    // this function for a row with a null condition. On failure `g_CommentPriority` keeps its
    // earlier value, so it says something about this rule only after a return of 1.
    if (!kRows[N].holds()) return 0;
    // The priority, not the comment number, is reported, so variants look alike to the caller:
    // rules 105, 106 and 107 all write 105.
    g_CommentPriority = kRows[N].priority;
    return 1;
}

// Expands the pack 0, 1, 2 and so on into one entry per row, in order, so entry n is the rule for
// comment n. A separate instance of StallionCommentRule is made for each number, which lets the
// rules share a signature without parameters.
template <size_t... N>
constexpr std::array<CommentRule, kCommentRuleCount> MakeRuleTable(std::index_sequence<N...>) {
    // The choice is settled for each row while compiling. Row 39, whose condition is null, becomes
    // CommentRuleNever; row 38 becomes the instance that tests for race 1316.
    return {(kRows[N].holds == nullptr ? &CommentRuleNever : &StallionCommentRule<N>)...};
}

// Copies the priorities out of the rows, which are private to this unit, into an array that can be
// read without running a rule. Unlike the rule call it also gives the priority of rows that are
// never chosen.
constexpr std::array<int32_t, kCommentRuleCount> MakePriorities() {
    // The empty braces set every element to 0. Before C++20 a constexpr function may not leave a
    // local variable uninitialised, even if the loop fills it straight afterwards.
    std::array<int32_t, kCommentRuleCount> priorities{};
    for (size_t i = 0; i < kCommentRuleCount; ++i) priorities[i] = kRows[i].priority;
    return priorities;
}

}  // namespace

// Built from constant expressions, so the entries are in place before any start-up code of the
// program runs. Calling an entry is a different matter: it reads the stallion globals and needs
// them set first.
const std::array<CommentRule, kCommentRuleCount> g_CommentRuleTable =
    MakeRuleTable(std::make_index_sequence<kCommentRuleCount>());
// Runs parallel to `g_CommentRuleTable`: the same index means the same comment in both. Both come
// from `kRows`, so a changed row updates the two together, and neither should be edited by hand.
const std::array<int32_t, kCommentRuleCount> g_CommentRulePriority = MakePriorities();
