// The fixed follow-up races: the tables of the top categories keyed by the last race, the least
// planned pick among a few races, and the races that follow a domestic big race or an away
// grade-one race.
#include "season/follow_up_races.h"

#include "database/storage/calendar.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_entry.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/rules/horse_results.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "framework/numbers.h"
#include "season/race_choice.h"
#include "season/race_choosers.h"

namespace {

// Chooses a horse's next race code by fixed rules on the race it last ran. For categories 0 to 6,
// ChooseFollowUpRace reads g_RacePlanContext, which must be filled beforehand, finds the table row
// for the category and last race, walks its alternatives until one passes, and then tests whether
// that race can be reached. The choices after a big race and after an away race take their facts
// as arguments instead and return codes without that reach test. 0xFFFF means no race throughout.
// Chances are drawn during the walk, so the order of tests and alternatives is part of the odds.
constexpr uint16_t kFollowUpNone = 0xFFFF;

// ---- Pick lists -------------------------------------------------------------------------------------

struct PickList {
    // Bounds how far codes is read. Lists of two leave the third entry zero, and that zero must
    // not enter the pick.
    uint8_t count;
    uint16_t codes[3];
};

// The position here is the number passed to Pick(), so inserting a list in the middle would
// redirect the rows that use later numbers. Pick(4), for example, chooses among 0x0A68, 0x0E60 and
// 0x1E48. List 0 is empty and yields no race.
const PickList kPickLists[15] = {
    {0, {}},
    {2, {0x1668, 0x2268}},         {2, {0x1E48, 0x2260}},         {2, {0x3668, 0x3E48}},
    {3, {0x0A68, 0x0E60, 0x1E48}}, {3, {0x2E68, 0x3240, 0x3668}}, {3, {0x9A60, 0xA260, 0xA268}},
    {2, {0x4B98, 0x4BD8}},         {2, {0x6398, 0x6268}},         {2, {0x4798, 0x5268}},
    {2, {0x6B98, 0x6668}},         {2, {0x2660, 0x2E60}},         {2, {0x9660, 0x9A68}},
    {2, {0x2648, 0x2A68}},         {2, {0x8270, 0x9668}},
};

// ---- Rows of the follow-up tables ------------------------------------------------------------------------

// One test of a row alternative. Tests of an alternative run left to right and stop at the first
// that fails, so a chance is drawn only when the tests before it held.
enum class Test : uint8_t {
    PolicyIn,    // value: bit mask of the entry policies 0-3
    BeatenA,
    BeatenB,
    BeatenC,
    PlacedA,
    PlacedB,
    DirtSwitch,
    Male,
    ForeignBred,
    AllRound,
    Chance,      // ChancePercent(value)
    // RollAtMost and RollUnder compare the same draw, so successive alternatives cut one range
    // into bands. In the category 0 row for race 762, a horse that is BeatenA gets 0x6A70 on a
    // roll of 0 to 32, 0x7E60 on 33 to 65 and 0x8660 on 66 to 99.
    RollAtMost,  // the row's one RandomBelow(100) draw
    RollUnder,
    // Both place tests are strict: PlaceAbove with 4 needs a lastPlace of 5 or more, and
    // PlaceBelow with 5 takes 0 to 4.
    PlaceAbove,
    PlaceBelow,
    Location,    // the trainer's stable location
};

// One test with its operand; tests that need no number ignore value.
struct Cond {
    Test test;
    uint8_t value;
    // Flips the finished result. Not() sets value to 0, so it suits only tests that take no
    // number.
    bool negate;
};

// End must stay first: the alternatives a row leaves out are zero-filled, and zero has to read as
// the end of the row.
enum class Out : uint8_t { End, Code, Pick, Cat7, Cat10, None };

// The meaning of value follows out: a race code for Code, an index into kPickLists for Pick, and
// unread for the others. All condCount conditions must hold; with a count of zero the alternative
// passes unconditionally, which is how a row states its fallback.
struct Alt {
    Cond conds[3];
    uint8_t condCount;
    Out out;
    uint16_t value;
};

// The longest rows, such as category 5 with race 2273, use seven, so an End entry still follows
// them. RunRow also stops at the end of the array, so a row of eight would work too.
constexpr uint32_t kMaxAlts = 8;

// Up to three last races share one row. Unused places in races are 0, which FindRow skips.
struct Row {
    uint8_t category;
    uint16_t races[3];
    Alt alts[kMaxAlts];
};

// These builders keep condCount in step with the conditions given. An Alt written by hand with too
// low a count would silently drop conditions.
constexpr Cond Is(Test t, uint8_t v = 0) { return {t, v, false}; }
constexpr Cond Not(Test t) { return {t, 0, true}; }
constexpr Cond Pol(uint8_t mask) { return {Test::PolicyIn, mask, false}; }
constexpr Cond Pct(uint8_t p) { return {Test::Chance, p, false}; }

constexpr Alt Go(uint16_t code) { return {{}, 0, Out::Code, code}; }
constexpr Alt Go(Cond a, uint16_t code) { return {{a}, 1, Out::Code, code}; }
constexpr Alt Go(Cond a, Cond b, uint16_t code) { return {{a, b}, 2, Out::Code, code}; }
constexpr Alt Go(Cond a, Cond b, Cond c, uint16_t code) { return {{a, b, c}, 3, Out::Code, code}; }
constexpr Alt Pick(uint8_t list) { return {{}, 0, Out::Pick, list}; }
constexpr Alt Pick(Cond a, uint8_t list) { return {{a}, 1, Out::Pick, list}; }
constexpr Alt Pick(Cond a, Cond b, uint8_t list) { return {{a, b}, 2, Out::Pick, list}; }
// Hands the decision to a more general chooser instead of naming a code, so value stays 0.
constexpr Alt Run(Out chooser) { return {{}, 0, chooser, 0}; }
constexpr Alt Run(Cond a, Out chooser) { return {{a}, 1, chooser, 0}; }
// States openly that the row gives no race. In the rows that use it, locations 0 and 1 have
// already been served by unconditional fallbacks, so it is reached for other locations.
constexpr Alt Nothing() { return {{}, 0, Out::None, 0}; }

using enum Test;
// Bit n stands for entry policy n, so masks can be combined: 12 has bits 2 and 3 set and covers
// policies 2 and 3.
constexpr uint8_t P0 = 1, P1 = 2, P2 = 4, P23 = 12;

// Alternatives are tried left to right and the first that passes wins, so the specific ones must
// precede the fallback. In the first row, policy 0 gets 0x5A60, policy 1 gets it with a 25 percent
// chance, and what remains gets 0x4E60.
const Row kFollowUpRows[] = {
    // Category 0: older turf horses, short distances.
    {0, {580, 735}, {Go(Pol(P0), 0x5A60), Go(Pol(P1), Pct(25), 0x5A60), Go(0x4E60)}},
    {0, {714}, {Go(0x5A60)}},
    {0, {762}, {Go(Not(BeatenA), 0x9268), Go(Is(RollAtMost, 32), 0x6A70), Go(Is(RollUnder, 66), 0x7E60), Go(0x8660)}},
    {0, {855}, {Go(Pct(25), 0x9268), Go(0x9E60)}},
    {0, {860}, {Go(Is(RollAtMost, 24), 0x9268), Go(Is(RollUnder, 50), 0x8660), Go(0x9E60)}},
    {0, {930}, {Go(0x9E60)}},
    {0, {984}, {Go(Is(BeatenA), Pct(50), 0xCA50), Go(0xBA68)}},
    {0, {1043}, {Go(Is(BeatenA), Is(Male), 0xCA50), Go(Is(BeatenA), 0xCA68), Go(Is(AllRound), Pol(P2), 0x1E60),
                 Go(Is(AllRound), Pol(P1), Pct(50), 0x1E60), Pick(1)}},
    {0, {1076, 2277}, {Pick(1)}},
    {0, {1108}, {Go(Pol(P0), 0xBA68), Go(Pol(P1), Pct(25), 0xBA68), Go(0xAE48)}},
    {0, {1590}, {Go(Is(BeatenA), Pct(50), 0x3E48), Go(0x3270)}},
    {0, {629, 671}, {Go(0x3270)}},
    // Category 1: older turf horses, middle distances.
    {1, {530, 594}, {Pick(Pct(50), 3), Go(0x4E60)}},
    {1, {580, 634}, {Go(Is(BeatenB), Pct(50), 0x4E60), Go(Is(BeatenB), 0x5648), Go(0x5A60)}},
    {1, {714}, {Go(0x5A60)}},
    {1, {739}, {Go(Is(BeatenB), Is(Male), 0x8670), Go(Is(BeatenB), 0x8270), Go(0x6668)}},
    {1, {762}, {Go(Is(BeatenA), Is(Male), 0x8670), Go(Is(BeatenA), 0x8270), Go(0x6668)}},
    {1, {828}, {Go(Is(BeatenA), Is(Male), 0x8670), Go(Is(BeatenA), 0x8270), Go(0xA260)}},
    {1, {911}, {Go(0xA260)}},
    {1, {928}, {Go(Is(BeatenB), 0xA660), Go(0xA260)}},
    {1, {940}, {Go(Is(ForeignBred), Is(BeatenB), 0xBA68), Go(Is(ForeignBred), 0xBE60), Go(Is(BeatenB), Not(Male), 0xB668),
                Go(0xAE60)}},
    {1, {958}, {Go(0xB668)}},
    {1, {990}, {Go(Is(BeatenA), 0xBA68), Go(0xBE60)}},
    {1, {1026}, {Go(Is(BeatenB), 0xCA68), Go(0xCE60)}},
    {1, {1043}, {Go(Not(BeatenB), Is(DirtSwitch), 0x1E60), Go(Not(BeatenB), 0xCE60), Go(Not(Male), 0xCA68),
                 Go(Pct(25), 0x0E60), Pick(2)}},
    {1, {476, 2277}, {Pick(2)}},
    {1, {1059}, {Go(0xCE60)}},
    {1, {1123}, {Go(Is(DirtSwitch), 0x1E60), Pick(Pct(50), 2), Pick(3)}},
    {1, {1590}, {Pick(Pct(75), 3), Go(0x4E60)}},
    // Category 2: older turf horses, long distances.
    {2, {611, 621, 634}, {Go(Not(ForeignBred), 0x4668), Go(Pol(P0), 0x5648), Go(Pol(P1), Pct(50), 0x5648), Go(0x5A60)}},
    {2, {690}, {Go(Is(BeatenA), 0x5648), Go(Pol(P0), 0x6668), Go(Pol(P1), Pct(50), 0x6668), Go(0x5A60)}},
    {2, {739}, {Go(Is(BeatenB), Is(Male), 0x8670), Go(Is(BeatenB), 0x8270), Go(0x6668)}},
    {2, {762}, {Go(Is(BeatenA), Is(Male), 0x8670), Go(Is(BeatenA), 0x8270), Go(0x6668)}},
    {2, {828}, {Go(Is(BeatenA), Is(Male), 0x8670), Go(Is(BeatenA), 0x8270), Pick(6)}},
    {2, {911}, {Pick(6)}},
    {2, {907, 940, 944}, {Go(Is(ForeignBred), 0xBE60), Go(Is(BeatenB), Not(Male), 0xB668), Go(0xAE60)}},
    {2, {958}, {Go(0xB668)}},
    {2, {928}, {Go(Is(BeatenB), 0xA660), Pick(6)}},
    {2, {990}, {Go(Is(BeatenA), 0xCE60), Go(0xBE60)}},
    {2, {1026}, {Pick(Is(BeatenB), 4), Go(0xCE60)}},
    {2, {1059}, {Go(0xCE60)}},
    {2, {1123}, {Pick(Is(PlaceAbove, 4), Pct(50), 4), Pick(5)}},
    {2, {476, 480, 530}, {Pick(5)}},
    // Category 3: older dirt horses, shorter distances.
    {3, {649, 1223, 1230}, {Go(Is(PlacedA), Pct(50), 0x9E60), Go(Pct(50), 0xA398), Go(0x9F98)}},
    {3, {731}, {Go(Is(PlacedA), Pct(50), 0xBE40), Go(Is(PlacedA), 0xBA68), Go(Pct(50), 0xBFD8), Go(0xCA50)}},
    {3, {735}, {Go(Is(PlacedB), 0x5A60), Pick(Pct(75), 7), Go(0x5B98)}},
    {3, {1218}, {Pick(Pct(75), 7), Go(0x5B98)}},
    {3, {762}, {Go(Is(PlacedB), 0x9E60), Go(Pct(75), 0x9F98), Go(0x8798)}},
    {3, {1021}, {Go(0x1E60)}},
    {3, {1221, 1492}, {Go(Is(PlacedA), 0x5A60), Pick(8)}},
    {3, {1222}, {Go(Pct(50), 0x8798), Go(0x9F98)}},
    {3, {1233}, {Go(Pct(50), 0xAE40), Go(0x1240)}},
    {3, {1235}, {Go(Is(PlacedB), 0xB3D8), Go(Pct(50), 0xAE40), Go(0xBFD8)}},
    {3, {1108}, {Go(0xB3D8)}},
    {3, {1575}, {Go(Is(PlacedB), 0x1E60), Go(0x1240)}},
    {3, {1590}, {Go(Is(PlacedA), 0x3270), Go(Pct(25), 0x3398), Pick(7)}},
    {3, {2010}, {Go(Is(PlacedA), Pct(50), 0xCF98), Go(Pct(50), 0x0640), Go(0x1240)}},
    {3, {1043, 1240}, {Go(Pct(50), 0x0640), Go(0x1240)}},
    {3, {2252}, {Go(Is(PlacedA), 0xBE40), Go(Pct(50), 0x0640), Go(0xCA50)}},
    // Category 4: older dirt horses, longer distances.
    {4, {441, 1021}, {Go(0x1E60)}},
    {4, {828, 1224}, {Go(Is(BeatenA), 0x8E50), Go(0x87D8)}},
    {4, {891}, {Go(Is(BeatenB), Pct(50), 0xA3D8), Go(Is(BeatenB), 0xAB98), Go(0xB398)}},
    {4, {1235}, {Go(0xB398)}},
    {4, {1099, 1220}, {Go(Is(BeatenB), Is(Male), 0x7798), Go(Is(BeatenB), 0x6F98), Pick(10)}},
    {4, {1217}, {Pick(10)}},
    {4, {1123, 1243}, {Go(Is(RollUnder, 25), 0x1398), Go(Is(RollUnder, 50), 0x0E68), Go(Is(RollUnder, 75), 0x1240),
                       Go(0x1E60)}},
    {4, {1214}, {Go(Is(BeatenB), 0x2F98), Go(0x1E60)}},
    {4, {1227}, {Go(Is(BeatenB), 0x8E50), Go(0x87D8)}},
    {4, {1228}, {Go(Is(BeatenB), 0x8E50), Go(Pct(50), 0x87D8), Go(0x8270)}},
    {4, {1231}, {Go(Is(BeatenA), 0xA3D8), Go(Pct(50), 0xA398), Go(0xB398)}},
    {4, {1236}, {Go(Is(BeatenB), 0xC398), Go(Pct(50), 0xBE40), Go(0xB398)}},
    {4, {1241}, {Go(Not(BeatenB), 0xCF98), Go(Pct(50), 0x0E68), Go(0x1398)}},
    {4, {1495}, {Go(Is(BeatenB), 0xC398), Go(Pct(50), 0xBE40), Go(0xCF98)}},
    {4, {1590}, {Pick(9)}},
    {4, {2010}, {Go(Is(BeatenA), 0xCF98), Go(0xCE60)}},
    {4, {2251}, {Go(Is(BeatenA), 0xC398), Go(0xBE40)}},
    // Category 5: strong young males.
    {5, {577, 608, 617}, {Go(0x3E60)}},
    {5, {654}, {Go(0x5660)}},
    {5, {751}, {Go(Pol(P2), Is(PlaceAbove, 2), 0x6668), Go(Is(BeatenA), Pct(50), 0x6A60), Pick(12)}},
    {5, {806, 828}, {Pick(12)}},
    {5, {910, 915}, {Go(0xAA68)}},
    {5, {1009}, {Go(Is(PlacedA), Pct(50), 0xBE60), Go(Pol(P2), Is(PlaceBelow, 8), 0xCE60), Go(Pol(P1), Is(PlaceBelow, 5), 0xCE60),
                 Go(Pol(P0), Is(PlaceBelow, 3), 0xCE60), Run(Out::Cat7)}},
    {5, {2273}, {Run(Is(PlaceAbove, 4), Out::Cat10), Go(Is(Location, 0), Pct(25), 0x1660), Pick(Is(Location, 0), 11),
                 Go(Is(Location, 1), Pct(25), 0x1A68), Pick(Is(Location, 1), Pct(60), 11), Go(Is(Location, 1), 0x2E48),
                 Nothing()}},
    {5, {2274}, {Run(Is(PlaceAbove, 2), Out::Cat10), Go(Is(Location, 0), Pct(25), 0x1660), Pick(Is(Location, 0), 11),
                 Go(Is(Location, 1), Pct(25), 0x1A68), Pick(Is(Location, 1), Pct(60), 11), Go(Is(Location, 1), 0x2E48),
                 Nothing()}},
    {5, {512, 2243}, {Pick(11)}},
    // Category 6: strong young females and geldings.
    {6, {490}, {Go(Pol(P0), Is(PlaceBelow, 5), Pct(25), 0x3A68), Pick(13)}},
    {6, {572, 604, 2256}, {Go(0x3A68)}},
    {6, {546}, {Go(Is(BeatenB), Pct(25), 0x2A00), Pick(13)}},
    {6, {643}, {Go(0x5260)}},
    {6, {742}, {Go(Is(BeatenA), Pct(50), 0x6A60), Pick(14)}},
    {6, {806}, {Pick(14)}},
    {6, {918, 928}, {Go(0xA668)}},
    {6, {975}, {Go(Pol(P2), Is(PlaceBelow, 1), 0xBE60), Run(Is(BeatenC), Out::Cat7), Go(0xB668)}},
    {6, {2272}, {Run(Is(PlaceAbove, 4), Out::Cat10), Go(Is(Location, 0), Pct(25), 0x1E40), Pick(Is(Location, 0), Pct(60), 13),
                 Go(Is(Location, 0), 0x2A00), Go(Is(Location, 1), Pct(25), 0x1608), Pick(Is(Location, 1), 13), Nothing()}},
};

// ---- Conditions -------------------------------------------------------------------------------------------

const RacePlanContext& FollowUpCtx() { return g_RacePlanContext; }

// True when the last place is at or beyond the limit for the horse's policy. Only policies 0 and 1
// have a limit; for policies 2 and 3 the result is false whatever the place.
bool PolicyPlace(uint32_t policy0Place, uint32_t policy1Place) {
    const RacePlanContext& c = FollowUpCtx();
    return (c.policy == 0 && c.lastPlace >= policy0Place) || (c.policy == 1 && c.lastPlace >= policy1Place);
}

// A row's one roll, drawn when a test first asks for it.
struct RowState {
    // Kept per walk of a row. Drawing afresh for each roll test would break the bands, because a
    // later limit assumes that the earlier one failed on the same number.
    bool rolled = false;
    uint32_t roll = 0;
    uint32_t Roll() {
        if (!rolled) {
            roll = RandomBelow(100);
            rolled = true;
        }
        return roll;
    }
};

// Evaluates one condition against the planning context. It is not a pure query: Chance draws a
// random number on each call, and the roll tests may draw the row's number, so a condition should
// be evaluated once per walk.
bool Holds(const Cond& k, RowState& row) {
    const RacePlanContext& c = FollowUpCtx();
    bool r = false;
    switch (k.test) {
        // The bound keeps the shift within the four policy bits; a policy of 4 or more matches no
        // mask.
        case PolicyIn: r = c.policy < 4 && ((k.value >> c.policy) & 1) != 0; break;
        case BeatenA: r = IsBeatenA(); break;
        case BeatenB: r = IsBeatenB(); break;
        case BeatenC: r = IsBeatenC(); break;
        case PlacedA: r = IsPlacedA(); break;
        case PlacedB: r = IsPlacedB(); break;
        case DirtSwitch: r = IsDirtSwitch(); break;
        case Male: r = c.isMale; break;
        case ForeignBred: r = c.foreignBred; break;
        case AllRound: r = c.surface == 1; break;
        // Independent of the row's shared roll, so consecutive chances multiply. For a PlacedA
        // horse, the category 3 row for race 2010 gives 0xCF98 in 50, 0x0640 in 25 and 0x1240 in
        // 25 percent of cases.
        case Chance: r = ChancePercent(k.value) != 0; break;
        case RollAtMost: r = row.Roll() <= k.value; break;
        case RollUnder: r = row.Roll() < k.value; break;
        case PlaceAbove: r = c.lastPlace > k.value; break;
        case PlaceBelow: r = c.lastPlace < k.value; break;
        case Location: r = c.homeLocation == k.value; break;
    }
    return k.negate ? !r : r;
}

// Returns the first row that matches, so a second row with the same category and race would never
// be used. The pointer refers to the constant table and stays valid; null means no rule exists.
const Row* FindRow(uint32_t category, uint32_t race) {
    for (const Row& row : kFollowUpRows) {
        if (row.category != category) continue;
        for (uint16_t r : row.races) {
            // The zero test keeps the padding of short race lists from matching a race index of 0.
            if (r != 0 && r == race) return &row;
        }
    }
    return nullptr;
}

// Gives the outcome of the first alternative whose conditions all hold. That outcome is final:
// even when a pick or chooser yields no race, later alternatives are not tried.
uint16_t RunRow(const Row& row) {
    RowState state;
    for (const Alt& alt : row.alts) {
        if (alt.out == Out::End) break;
        bool pass = true;
        // Stops at the first failed condition, so a Pct() placed after a policy or place test
        // draws no random number for horses that fail that test.
        for (uint32_t i = 0; i < alt.condCount && pass; ++i) pass = Holds(alt.conds[i], state);
        if (!pass) continue;
        switch (alt.out) {
            case Out::Code: return alt.value;
            case Out::Pick: return PickLeastPlanned(kPickLists[alt.value].count, kPickLists[alt.value].codes);
            case Out::Cat7: return ChooseRaceForCategory7();
            case Out::Cat10: return ChooseRaceForCategory10();
            // End has already left the loop above; it is listed here so that the switch covers the
            // whole enumeration.
            case Out::None:
            case Out::End: return kFollowUpNone;
        }
    }
    return kFollowUpNone;
}

// The checks of a follow-up race: not this week, open to the horse, within reach of its last race.
bool IsFollowUpReachable(uint16_t code) {
    const RacePlanContext& c = FollowUpCtx();
    if (IsRaceCodeThisWeek(code)) return false;
    // A code earlier in the calendar than today can only be run next year, when the horse is a
    // year older. A horse aged 4 is therefore tested as a 5-year-old for such a race.
    const uint32_t age = c.age + (IsRaceCodeBeforeToday(code) ? 1 : 0);
    // Counts the birthday added above: a 7-year-old can still take a race later this year, but not
    // one that has to wait until next year.
    if (age > 7) return false;
    uint16_t aged = code;
    // Works on a copy, so the caller goes on to return the code without this age.
    SetCodeAge(&aged, age);
    // CheckCandidateEntry takes no arguments and judges the candidate set here, so this call must
    // come first. The candidate remains set after the function returns.
    SetPlanCandidate(aged, age);
    if (CheckCandidateEntry() == 0) return false;
    // Measures to the copy that carries the age, not to the bare code. A gap of 24 weeks passes
    // and one of 25 does not.
    return GetWeeksBetweenCodes(c.lastRace, aged) < 25;
}

// Falls by five points per place: place 0 gives 95, place 1 gives 90, place 18 gives 5. From place
// 19 the comparison returns 0, which also keeps the unsigned subtraction from wrapping.
uint32_t ChanceOfPlace(uint32_t place) { return place * 5 + 5 < 100 ? 100 - (place * 5 + 5) : 0; }

}  // namespace

// ---- Conditions on the last run ---------------------------------------------------------------------------

bool IsBeatenA() { return PolicyPlace(5, 8); }
// The strictest of the three limits: policy 0 counts as beaten from place 3 and policy 1 from
// place 5.
bool IsBeatenB() { return PolicyPlace(3, 5); }
// Differs from IsBeatenA for policy 0 only, whose limit is 4 here instead of 5.
bool IsBeatenC() { return PolicyPlace(4, 8); }
// Considers policies 1 and 2 only; with policy 0 or 3 even the best place gives false.
bool IsPlacedA() {
    const RacePlanContext& c = FollowUpCtx();
    return (c.policy == 2 && c.lastPlace < 5) || (c.policy == 1 && c.lastPlace < 9);
}
// Neither wider nor narrower than IsPlacedA: at place 6, policy 2 passes here but not there, while
// policy 1 passes there but not here.
bool IsPlacedB() {
    const RacePlanContext& c = FollowUpCtx();
    return (c.policy == 2 && c.lastPlace < 8) || (c.policy == 1 && c.lastPlace < 5);
}
// Requires policy 2, a place of 5 or more, and the same surface value that the AllRound test looks
// for.
bool IsDirtSwitch() {
    const RacePlanContext& c = FollowUpCtx();
    return c.policy == 2 && c.lastPlace > 4 && c.surface == 1;
}

// Counts the ties in one pass and finds the drawn one in a second, so no buffer is needed. With
// planned counts 5, 3 and 3, fewest is 3 and ties is 2; a draw of 0 gives the second code and a
// draw of 1 the third.
uint16_t PickLeastPlanned(uint32_t count, const uint16_t* list) {
    if (list == nullptr || count == 0) return kFollowUpNone;
    // The fewest planned, and how many codes share that count; they keep their list order.
    uint32_t fewest = 0xFFFFFFFFu;
    uint32_t ties = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t n = GetPlannedRunnerCount(list[i]);
        if (n < fewest) {
            fewest = n;
            ties = 1;
        } else if (n == fewest) {
            ++ties;
        }
    }
    // A non-empty list leaves at least one tie, so the bound is never zero. The number is drawn
    // even when a single code leads.
    uint32_t pick = RandomBelow(static_cast<uint16_t>(ties));
    for (uint32_t i = 0; i < count; ++i) {
        // Codes that are not tied are skipped without lowering pick, so pick counts through the
        // tied ones alone.
        if (GetPlannedRunnerCount(list[i]) != fewest) continue;
        if (pick == 0) return list[i];
        --pick;
    }
    return kFollowUpNone;
}

// Runs the table for the context horse. The row gets one attempt: if its code fails the final
// checks, no other alternative is tried and the caller receives 0xFFFF.
uint16_t ChooseFollowUpRace() {
    const RacePlanContext& c = FollowUpCtx();
    if (c.category > 6 || !IsRaceCodeValid(c.lastRace)) return kFollowUpNone;
    const Row* row = FindRow(c.category, c.lastRaceIndex);
    if (row == nullptr) return kFollowUpNone;
    const uint16_t code = RunRow(*row);
    // Codes from the general choosers pass through these checks as well. Validity is tested first,
    // so the reach check sets no plan candidate for an invalid code.
    return IsRaceCodeValid(code) && IsFollowUpReachable(code) ? code : kFollowUpNone;
}

uint16_t ChooseRaceAfterBigRace(uint32_t raceIndex, uint32_t horse, uint32_t place) {
    // When the chance fails or the race is not one of these three, control falls through to the
    // rules below instead of returning.
    if (IsOverseasId(horse)) {
        if (ChancePercent(ChanceOfPlace(place))) {
            if (raceIndex == 714) return 0x5A60;
            if (raceIndex == 739) return 0x6668;
            if (raceIndex == 1108) return 0xBA68;
        }
    }
    // The range test must stay first, since it keeps an id outside the racehorse table from
    // reaching the lookups by horse.
    if (horse >= kRacehorseCount || !IsForeignBredHorse(horse)) return kFollowUpNone;
    const bool yearZero = GetYear() == 0;
    const bool male = GetHorseSex(horse) == 0;
    const auto wonLastSeason = [&](uint16_t code) { return DidHorseWinRace(horse, code, 1) != 0; };
    const bool gradeOne = IsHorseLevel2GradeOne(horse) != 0;
    // Each group answers with one fixed code or none. The answer is not tested for age, entry
    // conditions or distance in weeks here.
    switch (raceIndex) {
        // The conditional operator binds more loosely than || and &&, so in these cases the whole
        // expression before the question mark decides.
        case 457: case 704: return place == 0 || wonLastSeason(0xC268) ? 0x5260 : kFollowUpNone;
        case 572: case 601: case 2256:
            return !yearZero && (place == 0 || wonLastSeason(0xC268)) ? 0x3A68 : kFollowUpNone;
        case 577: case 608: case 624: return place == 0 || wonLastSeason(0xC660) ? 0x3E60 : kFollowUpNone;
        case 611: case 621: case 634: return place == 0 || gradeOne ? 0x4668 : kFollowUpNone;
        // Accepts the first two places, where the neighbouring groups mostly ask for place 0, but
        // gives nothing in year 0.
        case 643: return !yearZero && (place <= 1 || wonLastSeason(0xC268)) ? 0x5260 : kFollowUpNone;
        case 654: case 725: return male && (place <= 1 || wonLastSeason(0xC660)) ? 0x5660 : kFollowUpNone;
        case 907: case 940: case 944: return place == 0 || gradeOne ? 0xAE60 : kFollowUpNone;
        case 910: case 915:
            return male && (place == 0 || DidHorseFinishTopTwo(horse, 0x3E60, 0) || DidHorseFinishTopTwo(horse, 0x5660, 0))
                       ? 0xAA68
                       : kFollowUpNone;
        case 2164: case 2295: return male && (place == 0 || wonLastSeason(0xC660)) ? 0x5660 : kFollowUpNone;
        default: return kFollowUpNone;
    }
}

// Looks the race up in two parallel arrays and then lets the place decide by chance. Race 253 at
// place 2 leads to 0x4C58 in 85 percent of cases.
uint16_t ChooseRaceAfterAwayGI(uint32_t raceIndex, uint32_t place) {
    // Entry i here belongs to entry i of kCodes, so both arrays must be changed together, along
    // with the loop bound of 8.
    static const uint16_t kRaces[8] = {253, 267, 75, 74, 85, 86, 12, 11};
    static const uint16_t kCodes[8] = {0x4C58, 0x5818, 0x5838, 0x58F8, 0x6D38, 0x64B8, 0x5978, 0x54F8};
    for (uint32_t i = 0; i < 8; ++i) {
        // A known race settles the answer at once, even when the chance fails.
        if (kRaces[i] == raceIndex) return ChancePercent(ChanceOfPlace(place)) ? kCodes[i] : kFollowUpNone;
    }
    return kFollowUpNone;
}
