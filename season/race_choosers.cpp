// The race choosers of the horse categories as tables of steps, and the chains written as code
// (the right-holder step and categories 15 and 18).
#include "season/race_choosers.h"

#include <cstddef>

#include "database/storage/calendar.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_entry.h"
#include "database/entities/race_master.h"
#include "database/storage/race_slot_code.h"
#include "database/storage/versus_state.h"
#include "framework/numbers.h"
#include "season/race_choice.h"

namespace {

// Same value as the searches' answer for no race, so RunChain and the choosers can pass a search
// result straight on.
constexpr uint16_t kRaceChoosersNone = 0xFFFF;
// The race that the second race-right list leads to.
constexpr uint16_t kRightList2Race = 0x4A60;

// Read-only view of the shared planning context. The context must describe the horse before a
// chooser runs, since no chooser takes the horse as an argument.
const RacePlanContext& ChooserCtx() { return g_RacePlanContext; }
// The searches refill the candidate before they call a test, so what this returns holds for the
// race being looked at and must not be kept between tests.
const RaceCandidate& Cand() { return g_RacePlanContext.candidate; }

// ---- Candidate properties -----------------------------------------------------------------------
bool Grade(uint32_t g) { return Cand().grade == g; }
// Both ends count: GradeIn(9, 10) accepts 9 and 10.
bool GradeIn(uint32_t lo, uint32_t hi) { return Cand().grade >= lo && Cand().grade <= hi; }
bool Type2() { return Cand().type == 2; }
bool A3() { return Cand().of.ageCondition == 1; }
bool RightsRace() { return Cand().of.rightKind != 0; }
bool FilliesRace() { return Cand().of.sexCondition == 2; }
bool Feature() { return Cand().of.feature; }
bool Turf() { return !Cand().of.dirt; }
bool Dirt() { return Cand().of.dirt; }
bool HomeOrType2() { return IsHomeMeeting() || Type2(); }
// Grade 7 passes at any meeting type, a higher grade at type 2 alone: grade 9 is refused at type 0
// and accepted at type 2.
bool OpenOrGradedAtType2() { return Grade(7) || (Cand().grade > 7 && Type2()); }

// Turns a condition into a RaceTest answer: 0 rejects, otherwise the opening score ranks the race.
// The score is worked out after the condition has passed.
uint32_t Home(bool ok) { return ok ? ScoreRaceOpening() : 0; }
// Adds the distance window for all circuit tests, which is why the tests built on it do not name
// it themselves.
uint32_t Away(bool ok) { return ok && IsInDistanceWindow() ? ScoreCircuitOpening() : 0; }
// Scores that prefer the emptiest race.
uint32_t FewestPlanned() { return ~GetCandidatePlannedRunners(); }
// The result is never 0, so a full race is ranked last instead of being rejected: 0 planned
// runners give 65536, 4 give 65532, and 65535 or more give 1.
uint32_t FewestPlanned16() {
    const uint32_t planned = GetCandidatePlannedRunners();
    return (planned < 0xFFFF ? 0xFFFF - planned : 0) + 1;
}

// ---- Steps ---------------------------------------------------------------------------------------------

enum class Weeks : uint8_t { W, R };

// A gate: chances by entry policy 0-3 (100 passes and 0 fails without a draw), or its versus form
// owner parameter A or B times a factor, drawn every time the gate is reached.
enum class Gate : uint8_t { None, Policy, NotVersus, VersusOnly, NoWinWithinYear, LastPlace };
// Picks which of the context's two owner parameters feeds the chance in the owner-versus mode.
enum class VersusParam : uint8_t { A, B };

// One row of a chooser table. RunChain takes the rows from top to bottom, and a row whose gate
// fails or whose search finds nothing hands over to the next, so the order of rows is the order of
// preference.
struct ChainStep {
    Gate gate;
    // Percent by the trainer's entry policy, read for the gates Policy and NoWinWithinYear outside
    // the versus mode; with other gates it has no effect.
    uint8_t chance[4];
    VersusParam versusParam;
    // Multiplies the owner parameter to give a percent: a parameter of 3 makes 30 with factor 10
    // and 15 with factor 5.
    uint8_t versusFactor;
    // W searches the planning window, R everything after it up to the end of the horizon.
    Weeks weeks;
    // Sum of the kSearch flags, written as numbers in the tables: 5 is first fit plus main graded,
    // 9 first fit plus open up, 3 first fit plus own class. Values such as 0x140 belong to the
    // circuit search, so a row must stay in a table run with the matching search.
    uint16_t flags;
    // A plain function pointer, so a lambda used here cannot capture; whatever it needs has to
    // come from the context.
    RaceTest test;
};

// With chances 25, 50, 100, 0, policy 2 passes and policy 3 fails without a draw, while 0 and 1
// draw. A policy above 3 counts as chance 0, which also keeps the index inside the array.
bool PolicyChance(const ChainStep& s) {
    const uint32_t p = ChooserCtx().policy < 4 ? s.chance[ChooserCtx().policy] : 0;
    if (p >= 100) return true;
    if (p == 0) return false;
    return ChancePercent(p) != 0;
}

// Has no shortcut for 0 or 100 as PolicyChance has: the product goes to ChancePercent whatever its
// value.
bool VersusChance(const ChainStep& s) {
    const uint32_t v = s.versusParam == VersusParam::A ? ChooserCtx().ownerParamA : ChooserCtx().ownerParamB;
    return ChancePercent(v * s.versusFactor) != 0;
}

// In the owner-versus mode the owner parameters take the place of the trainer's policy, so the
// four policy chances are then not looked at.
bool PassesGate(const ChainStep& s) {
    const bool versus = g_OwnerVersusMode != 0;
    switch (s.gate) {
        case Gate::None: return true;
        case Gate::NotVersus: return !versus;
        // The mode is tested first, so outside it the gate fails without using up a draw.
        case Gate::VersusOnly: return versus && VersusChance(s);
        case Gate::Policy: return versus ? VersusChance(s) : PolicyChance(s);
        case Gate::NoWinWithinYear:
            // Asked before the chance, so a horse that won within the year fails without a draw.
            if (HasWonWithinYear()) return false;
            return versus ? VersusChance(s) : PolicyChance(s);
        // Decides without a draw. Places count from 0, so policy 1 needs sixth or worse, policy 0
        // third or worse, and policies 2 and 3 never pass. In the versus mode an owner parameter A
        // of 2 asks for place 6, that is seventh or worse.
        case Gate::LastPlace: {
            const RacePlanContext& c = ChooserCtx();
            if (versus) return c.lastPlace >= c.ownerParamA + 4;
            return (c.policy == 1 && c.lastPlace >= 5) || (c.policy == 0 && c.lastPlace >= 2);
        }
    }
    return false;
}

// The table's length is deduced from the array, so rows can be added or removed without a count to
// keep in step.
template <std::size_t N>
uint16_t RunChain(const ChainStep (&steps)[N], bool circuit) {
    const RacePlanContext& c = ChooserCtx();
    for (const ChainStep& s : steps) {
        if (!PassesGate(s)) continue;
        // With minWeeks 1, gap 2 and window 5 this is 3: a W step starts at week 3 and runs 5
        // weeks, an R step starts at week 8 with no end but the horizon. The two ranges therefore
        // meet without overlapping.
        const int32_t near = static_cast<int32_t>(c.minWeeks + c.gap);
        const int32_t start = s.weeks == Weeks::W ? near : near + static_cast<int32_t>(c.window);
        // The searches read -1 as no limit, which is why the weeks are passed signed.
        const int32_t weeks = s.weeks == Weeks::W ? static_cast<int32_t>(c.window) : -1;
        const uint16_t code = circuit ? SearchCircuitRaces(start, weeks, s.test, s.flags)
                                      : SearchHomeRaces(start, weeks, s.test, s.flags);
        // The first hit ends the chain, so the gates of later rows are not drawn. Moving a row
        // changes both the preference and the number of draws made.
        if (code != kRaceChoosersNone) return code;
    }
    return kRaceChoosersNone;
}

// The gate is None, so the zero chances and the versus values are fillers that PassesGate does not
// read.
constexpr ChainStep Step(Weeks w, uint16_t flags, RaceTest test) {
    return {Gate::None, {0, 0, 0, 0}, VersusParam::A, 0, w, flags, test};
}
// Takes both forms of the gate together: p0 to p3 for the trainer's policy, v and factor for the
// versus mode.
constexpr ChainStep Gated(Gate g, uint8_t p0, uint8_t p1, uint8_t p2, uint8_t p3, VersusParam v, uint8_t factor,
                          Weeks w, uint16_t flags, RaceTest test) {
    return {g, {p0, p1, p2, p3}, v, factor, w, flags, test};
}

using enum Weeks;
using enum VersusParam;

// ---- Domestic chains -----------------------------------------------------------------------------------

const ChainStep kCategory7[] = {
    {Gate::NotVersus, {}, A, 0, W, 4, [] { return Home(Grade(10) && IsSurfaceSuited() && IsInDistanceWindow()); }},
    Gated(Gate::NoWinWithinYear, 100, 50, 0, 0, A, 10, W, 8, [] { return Home(OpenOrGradedAtType2() && IsSurfaceSuited() && IsInDistanceWindow()); }),
    Step(W, 4, [] { return Home(!Type2() && IsSurfaceSuited() && IsInDistanceWindow()); }),
    Step(R, 5, [] { return Home(IsSurfaceSuited() && IsInDistanceWindow()); }),
};

// Shared by the window step and the later-weeks step of category 8, which differ in weeks and in
// the first-fit flag.
const RaceTest kOpenSD = [] { return Home(OpenOrGradedAtType2() && IsSurfaceSuited() && IsInDistanceWindow()); };
// Policy 2 always tries the graded races below grade 10 first and policy 3 never does; outside the
// versus mode policies 0 and 1 draw for it at 25 and 50 percent.
const ChainStep kCategory8[] = {
    Gated(Gate::Policy, 25, 50, 100, 0, A, 10, W, 4, [] { return Home(!Type2() && !Grade(10) && IsSurfaceSuited() && IsInDistanceWindow()); }),
    Step(W, 8, kOpenSD),
    Step(R, 9, kOpenSD),
};

// The ungated steps loosen one demand at a time: first home meetings with surface and distance,
// then any meeting type. Past the window the surface is given up, but the meeting must again be a
// home one.
const ChainStep kCategory9[] = {
    Gated(Gate::Policy, 0, 25, 50, 0, A, 5, W, 4, [] { return Home((Type2() || FilliesRace()) && IsSurfaceSuited() && IsInDistanceWindow()); }),
    Step(W, 2, [] { return Home(IsHomeMeeting() && IsSurfaceSuited() && IsInDistanceWindow()); }),
    Step(W, 2, [] { return Home(IsSurfaceSuited() && IsInDistanceWindow()); }),
    Step(R, 3, [] { return Home(IsHomeMeeting() && IsInDistanceWindow()); }),
};

// Races 725 and 975 come first and are taken whatever their surface or distance. The next steps
// ask for both, then for distance alone; past the window grades 7 and 8 are enough.
const ChainStep kCategory10[] = {
    Step(W, 4, [] { return Home(Cand().race == 725 || Cand().race == 975); }),
    Step(W, 4, [] { return Home(A3() && IsSurfaceSuited() && IsInDistanceWindow()); }),
    Step(W, 4, [] { return Home(A3() && IsInDistanceWindow()); }),
    Step(R, 9, [] { return Home(GradeIn(7, 8) && IsSurfaceSuited() && IsInDistanceWindow()); }),
};

// Narrower than kOpenSD: graded races at type 2 do not pass here.
const RaceTest kOpenOnlySD = [] { return Home(Grade(7) && IsSurfaceSuited() && IsInDistanceWindow()); };
// The two gated rows draw separately, one on owner parameter B and one on A. Under policy 0 both
// are skipped in about 56 of 100 cases (0.75 times 0.75), and the horse falls through to grade 7.
const ChainStep kCategory11[] = {
    Gated(Gate::Policy, 25, 50, 100, 0, B, 10, W, 8, [] { return Home((Grade(10) || RightsRace()) && A3() && IsSurfaceSuited() && IsInDistanceWindow()); }),
    Gated(Gate::Policy, 25, 50, 100, 0, A, 10, W, 4, [] { return Home(A3() && IsSurfaceSuited() && IsInDistanceWindow()); }),
    Step(W, 8, kOpenOnlySD),
    Step(R, 9, kOpenOnlySD),
};

const RaceTest kDistanceOnly = [] { return Home(IsInDistanceWindow()); };
// The first row exists for the versus mode alone, so its policy chances are zeros that are not
// read. The last W step drops the home meeting and the surface so that the window is used up
// before later weeks are tried.
const ChainStep kCategory12[] = {
    Gated(Gate::VersusOnly, 0, 0, 0, 0, B, 10, W, 8, [] { return Home(RightsRace() && A3()); }),
    Gated(Gate::Policy, 0, 25, 50, 0, A, 5, W, 8, [] { return Home(Grade(7) && A3() && IsSurfaceSuited() && IsInDistanceWindow()); }),
    Step(W, 2, [] { return Home(IsHomeMeeting() && IsSurfaceSuited() && IsInDistanceWindow()); }),
    Step(W, 2, kDistanceOnly),
    Step(R, 3, kDistanceOnly),
};

// Accepts whatever the search offers, leaving the choice to the search's own filters and the
// opening score.
const RaceTest kAnyRace = [] { return Home(true); };
// No row here asks for surface or distance. Grade 10 and the wider graded search each have their
// own draw, so the second can still pass after the first has failed.
const ChainStep kCategory13[] = {
    Gated(Gate::Policy, 25, 50, 75, 0, A, 10, W, 4, [] { return Home(Grade(10)); }),
    Gated(Gate::Policy, 25, 50, 75, 0, A, 10, W, 4, kAnyRace),
    Step(W, 8, [] { return Home(Grade(7)); }),
    Step(R, 9, kAnyRace),
};

const ChainStep kCategory14[] = {
    Gated(Gate::Policy, 0, 25, 50, 0, A, 5, W, 8, [] { return Home(HomeOrType2()); }),
    Step(W, 2, [] { return Home(HomeOrType2() && IsSurfaceSuited() && IsInDistanceWindow()); }),
    Step(R, 3, kAnyRace),
};

// Ranks by how few runners are planned instead of by the opening score. The window accepts a field
// under two thirds, later weeks at most 4 planned runners.
const ChainStep kCategory16[] = {
    Step(W, 2, [] { return HomeOrType2() && IsInDistanceWindow() && IsFieldUnderTwoThirds() ? FewestPlanned() : 0u; }),
    Step(R, 3, [] { return HomeOrType2() && IsInDistanceWindow() && GetCandidatePlannedRunners() <= 4 ? FewestPlanned16() : 0u; }),
};

// A horse that passes the LastPlace gate first looks at type 2 or at home races without the
// feature mark; the others start at the feature races. Both then share the same fallbacks, which
// drop the meeting, then the surface.
const ChainStep kCategory17[] = {
    {Gate::LastPlace, {}, A, 0, W, 2, [] { return Home((Type2() || (IsHomeMeeting() && !Feature())) && IsSurfaceSuited() && IsInDistanceWindow()); }},
    Step(W, 2, [] { return Home(Feature() && IsHomeMeeting() && IsSurfaceSuited() && IsInDistanceWindow()); }),
    Step(W, 2, [] { return Home(IsSurfaceSuited() && IsInDistanceWindow()); }),
    Step(W, 2, kDistanceOnly),
    Step(R, 3, kDistanceOnly),
};

// ---- Categories 0-6 ----------------------------------------------------------------------------------

const ChainStep kSearchTop[] = {
    Step(W, 4, [] { return Home(Grade(10) && Turf() && IsInDistanceWindow()); }),
    Step(W, 4, [] { return Home(Grade(9) && Turf() && IsInDistanceWindow()); }),
    Step(R, 5, [] { return Home(GradeIn(9, 10) && Turf() && IsInDistanceWindow()); }),
};

// Grade 10 on dirt is taken at any distance. Turf of grade 9 or 10 inside the window is preferred
// to waiting for a dirt race beyond it.
const ChainStep kSearchDirt[] = {
    Step(W, 4, [] { return Home(Grade(10) && Dirt()); }),
    Step(W, 4, [] { return Home(Dirt() && IsInDistanceWindow()); }),
    Step(W, 4, [] { return Home(GradeIn(9, 10) && Turf() && IsInDistanceWindow()); }),
    Step(R, 5, [] { return Home(Dirt() && IsInDistanceWindow()); }),
};

// The first two steps ignore distance, and the last one ignores surface and age condition, leaving
// distance as its one demand.
const ChainStep kSearchYoung[] = {
    Step(W, 4, [] { return Home(Grade(10) && A3() && Turf()); }),
    Step(W, 8, [] { return Home(RightsRace() && A3() && Turf()); }),
    Step(W, 4, [] { return Home(A3() && IsInDistanceWindow()); }),
    Step(W, 8, [] { return Home(Grade(7) && A3() && IsInDistanceWindow()); }),
    Step(R, 5, kDistanceOnly),
};

// ---- Circuit chains -----------------------------------------------------------------------------------

const RaceTest kGI = [] { return Away(Grade(10)); };
const RaceTest kGIIorGIUnderTwoThirds = [] { return Away(GradeIn(9, 10) && IsFieldUnderTwoThirds()); };
// Has no lower bound: grades 9, 8 and below all pass, and grade 10 alone is shut out.
const RaceTest kNotGIUnderTwoThirds = [] { return Away(!Grade(10) && IsFieldUnderTwoThirds()); };
// Also without a lower bound, so grade 7 passes as well as 8; the tables pair it with the
// open-races flag 0x100.
const RaceTest kUpToGIIINotFull = [] { return Away(Cand().grade <= 8 && IsFieldNotFull()); };
const RaceTest kUpToGIIIUnderTwoThirds = [] { return Away(Cand().grade <= 8 && IsFieldUnderTwoThirds()); };
const RaceTest kGIINotFull = [] { return Away(Grade(9) && IsFieldNotFull()); };

// The same test runs twice, first with the own-country flag 0x40 and then without it, which
// prefers the horse's own country without insisting on it.
const ChainStep kCircuit0[] = {
    Step(W, 0x40, kGI),
    Step(W, 0, kGI),
    Step(W, 0, [] { return Away(Grade(9)); }),
    Step(R, 1, kGIIorGIUnderTwoThirds),
};
// Grade 10 is wanted only while its field is under two thirds; the lower grades inside the window
// are content with a field that is not full.
const ChainStep kCircuit1[] = {
    Step(W, 0, [] { return Away(Grade(10) && IsFieldUnderTwoThirds()); }),
    Step(W, 0x40, kGIINotFull),
    Step(W, 0, kGIINotFull),
    Step(W, 0, [] { return Away(Grade(8) && IsFieldNotFull()); }),
    Step(R, 1, kNotGIUnderTwoThirds),
};
// 0x140 joins open races and own country; the next row drops the country but keeps open races, as
// does the first-fit row 0x101.
const ChainStep kCircuit2[] = {
    Step(W, 0, kGIIorGIUnderTwoThirds),
    Step(W, 0x140, kUpToGIIINotFull),
    Step(W, 0x100, kUpToGIIINotFull),
    Step(R, 0x101, kUpToGIIIUnderTwoThirds),
};
// 0x80 is the three-year-old flag. Those races are tried at grade 10, then 9, before the flag is
// dropped and both grades are taken together.
const ChainStep kCircuit3[] = {
    Step(W, 0x80, [] { return Away(Grade(10) && IsFieldNotFull()); }),
    Step(W, 0x80, kGIINotFull),
    Step(W, 0, [] { return Away(GradeIn(9, 10) && IsFieldNotFull()); }),
    Step(R, 1, kGIIorGIUnderTwoThirds),
};
// The fourth row widens the search twice over, dropping the three-year-old flag and accepting any
// grade but 10, before the later weeks are tried.
const ChainStep kCircuit4[] = {
    Step(W, 0x80, [] { return Away(Grade(10) && IsFieldUnderTwoThirds()); }),
    Step(W, 0x80, kGIINotFull),
    Step(W, 0x80, [] { return Away(Grade(8) && IsFieldNotFull()); }),
    Step(W, 0, [] { return Away(!Grade(10) && IsFieldNotFull()); }),
    Step(R, 1, kNotGIUnderTwoThirds),
};
// Has the same rows as kCircuit2 except that the second asks for three-year-old races (0x180)
// where the other asks for the own country (0x140).
const ChainStep kCircuit5[] = {
    Step(W, 0, kGIIorGIUnderTwoThirds),
    Step(W, 0x180, kUpToGIIINotFull),
    Step(W, 0x100, kUpToGIIINotFull),
    Step(R, 0x101, kUpToGIIIUnderTwoThirds),
};

// ---- Chains written as code -----------------------------------------------------------------------------

uint32_t TestSpecialGroup() { return Home(GetSpecialRaceGroup(Cand().race) == ChooserCtx().specialGroup); }

// A race of the special group within the next eight weeks. In the command phase a race of the
// group in this very week means the horse is already on its way to it: no new race then.
uint16_t SearchRightRace(uint32_t group) {
    // Must be set before either search, because TestSpecialGroup reads the group from the context.
    g_RacePlanContext.specialGroup = group;
    if (GetWeekPhase() == 0 && SearchHomeRaces(0, 1, TestSpecialGroup, kSearchFirstFit) != kRaceChoosersNone) return kRaceChoosersNone;
    // Starts at week 1, so the current week is never chosen here.
    return SearchHomeRaces(1, 8, TestSpecialGroup, kSearchFirstFit);
}

// Category 15 and 18 stay within the meeting run of their last race.
bool IsInLastMeetingRun() {
    RacePlanContext& c = g_RacePlanContext;
    const uint16_t last = c.lastRace;
    // The validity check comes first because the code is taken apart right after it. The age in
    // the code must match the horse's, or a race of another year in the same weeks would pass as
    // the current run.
    if (!IsRaceCodeValid(last) || GetCodeAge(last) != c.age) return false;
    const uint32_t t = GetCodeType(last);
    const uint32_t run = CountEarlierMeetings(t, c.period, c.weekOfPeriod);
    // Equal counts of earlier meetings for today and for the last race's date mean that both lie
    // in the same run.
    if (run != CountEarlierMeetings(t, GetCodePeriod(last), GetCodeWeek(last))) return false;
    c.meetingType = t;
    c.meetingRun = run;
    return true;
}

bool InLastMeeting() {
    const RaceCandidate& k = Cand();
    // Weeks with index 0 or 1 in the schedule are turned away, so a race needs index 2 or more as
    // well as the same type and run.
    return k.type == ChooserCtx().meetingType && GetScheduleWeekIndex(k.type, k.period, k.week) > 1 &&
           CountEarlierMeetings(k.type, k.period, k.week) == ChooserCtx().meetingRun;
}

// Looser than InLastMeeting: it checks neither run nor week index. Category 18 keeps close to the
// run through the short week ranges it searches.
bool OfLastMeetingType() { return Cand().type == ChooserCtx().meetingType; }

}  // namespace

// The rights are tried in the order 1, 0, 2, and a later one is asked about only if the earlier
// gave no race. A horse with rights 1 and 0 thus still gets a group 0 race when group 1 has none
// within reach.
uint16_t ChooseRightHolderRace() {
    const uint32_t horse = ChooserCtx().horse;
    uint16_t code = kRaceChoosersNone;
    if (HasRaceRight1(horse)) code = SearchRightRace(1);
    if (code == kRaceChoosersNone && HasRaceRight0(horse)) code = SearchRightRace(0);
    if (code == kRaceChoosersNone && HasRaceRight2(horse)) {
        // In the command phase of that race's own week the fixed race is not handed out again, the
        // same rule SearchRightRace keeps for the groups.
        const bool raceWeek = GetWeekPhase() == 0 && GetPeriod() == GetCodePeriod(kRightList2Race) &&
                              GetWeekOfPeriod() == GetCodeWeek(kRightList2Race);
        // This code is returned as it stands, without a search or a candidate test in this
        // function.
        if (!raceWeek) code = kRightList2Race;
    }
    return code;
}

uint16_t ChooseRaceForCategory7() { return RunChain(kCategory7, false); }
uint16_t ChooseRaceForCategory8() { return RunChain(kCategory8, false); }
uint16_t ChooseRaceForCategory9() { return RunChain(kCategory9, false); }
// A race right goes before the category's own table, as in categories 11 and 12; the chain's draws
// are made only when no right leads to a race.
uint16_t ChooseRaceForCategory10() {
    const uint16_t code = ChooseRightHolderRace();
    return code != kRaceChoosersNone ? code : RunChain(kCategory10, false);
}
uint16_t ChooseRaceForCategory11() {
    const uint16_t code = ChooseRightHolderRace();
    return code != kRaceChoosersNone ? code : RunChain(kCategory11, false);
}
uint16_t ChooseRaceForCategory12() {
    const uint16_t code = ChooseRightHolderRace();
    return code != kRaceChoosersNone ? code : RunChain(kCategory12, false);
}
uint16_t ChooseRaceForCategory13() { return RunChain(kCategory13, false); }
uint16_t ChooseRaceForCategory14() { return RunChain(kCategory14, false); }

uint16_t ChooseRaceForCategory15() {
    uint16_t code = kRaceChoosersNone;
    // Three passes over weeks 1 to 3 give up first the surface, then the distance; the field under
    // two thirds is required in all of them.
    if (IsInLastMeetingRun()) {
        code = SearchHomeRaces(1, 3, [] { return Home(InLastMeeting() && IsFieldUnderTwoThirds() && IsSurfaceSuited() && IsInDistanceWindow()); }, kSearchNewcomer);
        if (code == kRaceChoosersNone) code = SearchHomeRaces(1, 3, [] { return Home(InLastMeeting() && IsFieldUnderTwoThirds() && IsInDistanceWindow()); }, kSearchNewcomer);
        if (code == kRaceChoosersNone) code = SearchHomeRaces(1, 3, [] { return Home(InLastMeeting() && IsFieldUnderTwoThirds()); }, kSearchNewcomer);
    }
    // Reached both when the horse is outside the run and when the run has no fitting race. It
    // takes grade 1 from week 2 to the end of the horizon and does not use the context's gap or
    // window.
    if (code == kRaceChoosersNone) {
        code = SearchHomeRaces(2, -1, [] { return Home(Grade(1) && HomeOrType2()); }, kSearchFirstFit | kSearchOwnClass);
    }
    return code;
}

uint16_t ChooseRaceForCategory16() { return RunChain(kCategory16, false); }
uint16_t ChooseRaceForCategory17() { return RunChain(kCategory17, false); }

uint16_t ChooseRaceForCategory18() {
    // There is no fallback as in category 15: outside the run the horse gets no race.
    if (!IsInLastMeetingRun()) return kRaceChoosersNone;
    const RaceTest few = [] {
        return OfLastMeetingType() && GetCandidatePlannedRunners() <= 4 ? FewestPlanned16() : 0u;
    };
    const RaceTest any = [] { return OfLastMeetingType() ? FewestPlanned16() : 0u; };
    const RacePlanContext& c = ChooserCtx();
    // The start depends on the schedule week of the last race. If the horse is planned in that
    // same week and the weeks follow one another, index 0 plus 2 and index 1 plus 1 both aim at
    // index 2.
    switch (GetScheduleWeekIndex(c.meetingType, GetCodePeriod(c.lastRace), GetCodeWeek(c.lastRace))) {
        case 0: {
            const uint16_t code = SearchHomeRaces(2, 1, few, kSearchNewcomer);
            // Looks at the same week again and one more, now without the limit of 4 planned
            // runners; the emptiest race still scores highest.
            return code != kRaceChoosersNone ? code : SearchHomeRaces(2, 2, any, kSearchNewcomer);
        }
        case 1: {
            const uint16_t code = SearchHomeRaces(1, 1, few, kSearchNewcomer);
            return code != kRaceChoosersNone ? code : SearchHomeRaces(1, 2, any, kSearchNewcomer);
        }
        // One week and one try: if no race has 4 or fewer planned runners, the answer is 0xFFFF.
        case 2: return SearchHomeRaces(1, 1, few, kSearchNewcomer | kSearchFirstFit);
        default: return kRaceChoosersNone;
    }
}

uint16_t ChooseCircuitRace0() { return RunChain(kCircuit0, true); }
uint16_t ChooseCircuitRace1() { return RunChain(kCircuit1, true); }
uint16_t ChooseCircuitRace2() { return RunChain(kCircuit2, true); }
uint16_t ChooseCircuitRace3() { return RunChain(kCircuit3, true); }
uint16_t ChooseCircuitRace4() { return RunChain(kCircuit4, true); }
uint16_t ChooseCircuitRace5() { return RunChain(kCircuit5, true); }

// Serves the top categories: 0 to 2 use kSearchTop, 3 and 4 kSearchDirt, and the rest
// kSearchYoung. Categories 7 to 18 have their own choosers in DomesticChooserTable.
uint16_t SearchByCategory() {
    const uint32_t k = ChooserCtx().category;
    if (k <= 2) return RunChain(kSearchTop, false);
    if (k <= 4) return RunChain(kSearchDirt, false);
    return RunChain(kSearchYoung, false);
}

// Entry 0 belongs to category 7 and entry 11 to category 18, so the index is the category minus 7
// and the order must not change.
const RaceChooser DomesticChooserTable[kDomesticChooserCount] = {
    ChooseRaceForCategory7,  ChooseRaceForCategory8,  ChooseRaceForCategory9,  ChooseRaceForCategory10,
    ChooseRaceForCategory11, ChooseRaceForCategory12, ChooseRaceForCategory13, ChooseRaceForCategory14,
    ChooseRaceForCategory15, ChooseRaceForCategory16, ChooseRaceForCategory17, ChooseRaceForCategory18,
};

// Indexed by the circuit category itself, 0 to 5, with no offset.
const RaceChooser CircuitChooserTable[kCircuitChooserCount] = {
    ChooseCircuitRace0, ChooseCircuitRace1, ChooseCircuitRace2, ChooseCircuitRace3, ChooseCircuitRace4, ChooseCircuitRace5,
};
