// The racehorses' weekly step in the stable and at pasture, the report on the horses back from
// pasture, and the rests that start this week.
#include "season/racehorse_weekly.h"

#include <vector>

#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/player_params.h"
#include "database/entities/race_calendar.h"
#include "database/rules/race_plan.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "database/entities/ranch.h"
#include "database/entities/trainer.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "info/info_windows.h"
#include "media/message_context.h"
#include "season/race_choice.h"
#include "season/turn_date.h"
#include "season/weekly_random.h"

namespace {

// Moves the racehorses through one week and decides which of them go to pasture. The weekly pass
// empties the returned list, then gives a horse in its stable the condition, fatigue, weight and
// form step, and a horse at pasture the resting step. A rest that runs out goes through EndRest,
// which collects the player's horses in the returned list that the closing report reads. Two
// further passes send horses to pasture: one for those with a rest reason, one for planned rests
// and long gaps before a race.
constexpr uint32_t kPlayerRanch = 41;
constexpr uint16_t kNoRace = 0xFFFF;
// Racing horses of ids 0-4499, and of ids 0-2899 only.
constexpr uint32_t kDetailedGroups = 0x80000000u;
constexpr uint32_t kDomesticGroup = 0x80000000u | 0x20000000u | 0x10000000u;

constexpr int32_t kInfoRestStarts = 3;
constexpr int32_t kInfoRestRefused = 4;

// The messages of the weekly talks about the player's horses.
constexpr uint32_t kMessageBackRested = 9000;
constexpr uint32_t kMessageBackTired = 9001;
constexpr uint32_t kMessageBackHealed = 9002;
constexpr uint32_t kMessageRunnerCodeC = 9003;
constexpr uint32_t kMessageRunnerCodeA = 9004;
constexpr uint32_t kMessageRunnerCodeB = 9005;
constexpr uint32_t kMessageMustRest = 9006;
constexpr uint32_t kMessageWhyFracture = 9007;
constexpr uint32_t kMessageWhyTendon = 9008;
constexpr uint32_t kMessageWhySickness = 9009;
constexpr uint32_t kMessageWhyKnocks = 9010;
constexpr uint32_t kMessageWhyTiredness = 9011;
constexpr uint32_t kMessageFirstInjuryOutlook = 9012;   // 9012-9017: by the record, and whether it may still grow
constexpr uint32_t kMessageBackSoon = 9018;
constexpr uint32_t kMessageRestUp = 9019;
constexpr uint32_t kMessagePlannedRestQuestion = 9083;
constexpr uint32_t kMessagePlannedRestRefused = 9084;

// Filled by EndRest and sorted by ReportReturnedHorses; entries from g_ReturnedCount on are
// leftovers of earlier weeks.
uint16_t g_Returned[kReturnedHorsesMax];
uint32_t g_ReturnedCount = 0;

// Adds a signed change to the condition, the form or the fatigue through their clamping accessors.
using ChangeFn = uint32_t (*)(uint32_t, uint32_t);
// The accessors take unsigned amounts, so the sign selects which one is called and the size is
// passed positive. A delta of zero calls neither.
void ChangeBy(uint32_t horse, int32_t delta, ChangeFn add, ChangeFn reduce) {
    if (delta > 0) add(horse, static_cast<uint32_t>(delta));
    if (delta < 0) reduce(horse, static_cast<uint32_t>(-delta));
}
void ChangeCondition(uint32_t horse, int32_t delta) { ChangeBy(horse, delta, AddHorseCondition, ReduceHorseCondition); }
void ChangeForm(uint32_t horse, int32_t delta) { ChangeBy(horse, delta, AddHorseForm, ReduceHorseForm); }
void ChangeFatigue(uint32_t horse, int32_t delta) { ChangeBy(horse, delta, AddHorseFatigue, ReduceHorseFatigue); }

// The training intensity: the player's setting, else the full work of every other stable.
int32_t TrainingIntensityOf(uint32_t horse, bool player) {
    // IntensityStep gives 0 for 4, so computer stables and a player's horse without an extra slot
    // get no extra step.
    if (!player) return 4;
    const uint32_t slot = FindHorseExtraSlot(horse);
    return slot < kExtraSlotCount ? static_cast<int32_t>(GetTrainingIntensity(slot)) : 4;
}

// The lighter or harder training's extra step: +1 at intensity 3, -1 at intensity 1 (`sign` -1
// turns it round).
int32_t IntensityStep(int32_t t, int32_t sign) {
    if (t == 3) return sign;
    if (t == 1) return -sign;
    return 0;
}

// Chooses the week's state from the condition `q`, fatigue `f`, present state `s` and conditioning
// skill `l`. StepCondition shows what the states do: 0 falls, 1 holds, 2 rises and 3 is a peak.
// The tests run in order of priority and the first that holds wins, so their order matters.
uint32_t NewConditionState(int32_t l, uint32_t q, uint32_t f, uint32_t s, bool raceThisWeek,
                           bool ranLastWeek) {
    // Better conditioning makes a decline less likely and a recovery more likely. A skill of 10
    // gives 25 percent for `after`, 4 for `plain` and 400 for `recover`, which is divided below
    // into 40 or 20 percent.
    const int32_t after = 75 - 5 * l;
    const int32_t plain = 24 - 2 * l;
    const int32_t recover = (l + 10) * (l + 10);
    // A peak is possible just in the week of the race, from any state; a skill of 10 gives 50
    // percent.
    if (q >= 95 && f < 60 && raceThisWeek && RollChance(l * l / 2)) return 3;
    // Fatigue of 80 or more forces the decline whatever the state; otherwise a holding horse can
    // slip into it, more easily after a race last week.
    if (f >= 80 || (s == 1 && ((ranLastWeek && RollChance(after)) || RollChance(plain)))) return 0;
    // A condition above 100 is left over from a peak. Unless the horse peaks again or declines, it
    // goes to state 1, where StepCondition brings it back to 100.
    if (q > 100 || (s == 2 && ((f >= 60 && ranLastWeek && RollChance(after)) ||
                               (q >= 90 && ((ranLastWeek && RollChance(after)) || RollChance(plain)))))) {
        return 1;
    }
    // With the condition at 65 or less, a horse without fatigue starts rising at once. Fatigue up
    // to 20 needs a roll, and a declining horse has a further roll that does not look at fatigue.
    if (q <= 65 && (f == 0 || (f <= 20 && RollChance(recover / 10)) ||
                    (s == 0 && ((ranLastWeek && RollChance(recover / 10)) || RollChance(recover / 20))))) {
        return 2;
    }
    return s;
}

void StepCondition(uint32_t horse, bool player, uint32_t state, int32_t l, int32_t t, uint32_t q,
                   int32_t weeksToNext) {
    switch (state) {
    case 0:
        ReduceHorseCondition(horse, RollBelow(4) + (q < 80 ? 2 : 1));
        // The sign is turned round: in a decline intensity 3 costs one point more and intensity 1
        // one point less.
        ChangeCondition(horse, IntensityStep(t, -1));
        if (RollChance(l * l / 2)) ReduceHorseCondition(horse, 1);
        break;
    case 1:
        if (q > 100) {
            SetHorseCondition(horse, 100);
        } else {
            ChangeCondition(horse, RollWalk(3));
        }
        break;
    case 2:
        // A horse with no race set has 65535 weeks to go and so drifts here too. The player's
        // intensity 3 overrides the drift and keeps the horse rising.
        if (weeksToNext >= 10 && !(player && t == 3)) {
            // A race far off: the horse only drifts.
            ChangeCondition(horse, RollWalk(4));
        } else if (q >= 80) {
            AddHorseCondition(horse, RollBelow(4));
            ChangeCondition(horse, IntensityStep(t, 1));
        } else {
            const int32_t m = static_cast<int32_t>(GetHorseTemper2(horse));
            const int32_t down = static_cast<int32_t>(RollBelow(2));
            // The draw range shrinks as `m` grows, so a larger `m` raises the floor but not the
            // ceiling. It needs `m` below 5 to stay positive: for 2 the sum is 2, less the small
            // draw, plus RollBelow(3).
            ChangeCondition(horse, m - down + static_cast<int32_t>(RollBelow(5 - m)));
            ChangeCondition(horse, IntensityStep(t, 1));
            if (RollChance(l * l / 2)) ReduceHorseCondition(horse, 1);
        }
        break;
    default:
        // The peak value lies above 100, which is how next week's NewConditionState recognises it.
        SetHorseCondition(horse, 101 + RollBelow(5));
        break;
    }
}

void StepFatigue(uint32_t horse, uint32_t state, int32_t t) {
    // A horse at its peak recovers nothing this week.
    if (state == 3) return;
    const uint32_t rest = state == 0 ? RollBelow(5) + 5 : state == 1 ? RollBelow(5) + 4 : RollBelow(4) + 4;
    ReduceHorseFatigue(horse, rest);
    // Intensity 3 gives back one point of fatigue and intensity 1 takes one more away.
    ChangeFatigue(horse, IntensityStep(t, 1));
}

// The trainer's skills the weekly step of his horses reads.
struct TrainerSkills {
    int32_t conditioning;
    int32_t weightCare;
    int32_t form;
};

TrainerSkills ReadTrainerSkills(uint32_t trainer) {
    return {static_cast<int32_t>(GetTrainerConditioning(trainer)), static_cast<int32_t>(GetTrainerConditioning2(trainer)),
            static_cast<int32_t>(GetTrainerSkillE(trainer))};
}

// Each trainer's skills read once for the weekly step of all racehorses, which changes no trainer.
class TrainerSkillMemo {
public:
    // The returned reference points into the memo. For a trainer number outside the table it
    // points to one shared entry, which the next such call overwrites.
    const TrainerSkills& Get(uint32_t trainer) {
        if (trainer >= kTrainerCount) {
            other_ = ReadTrainerSkills(trainer);
            return other_;
        }
        if (!read_[trainer]) {
            skills_[trainer] = ReadTrainerSkills(trainer);
            read_[trainer] = true;
        }
        return skills_[trainer];
    }

private:
    TrainerSkills skills_[kTrainerCount] = {};
    bool read_[kTrainerCount] = {};
    TrainerSkills other_ = {};
};

// The date the weeks to a horse's races count from; no step of the week moves it.
struct StepDate {
    uint32_t period;
    uint32_t week;
};

StepDate ReadStepDate() { return {GetPeriod(), GetWeekOfPeriod()}; }

// GetWeeksUntilHorseRace with the date and the horse's age already read.
int32_t WeeksToRace(uint16_t code, const StepDate& date, uint32_t age) {
    // 65535 reads as a race far ahead, so a missing code never counts as a race this week, last
    // week or long ago.
    if (!IsRaceCodeSet(code)) return 65535;
    return GetWeeksFromHorseDateToCode(date.period, date.week, age, code);
}

void StepRacehorseCondition(uint32_t horse, bool player, const TrainerSkills& skills, const StepDate& date);

// ApplyWeeklyForm with the weeks since the last race already read.
void ApplyFormStep(uint32_t horse, int32_t e, int32_t weeksToLast) {
    const int32_t g = static_cast<int32_t>(GetHorseForm(horse));
    // The target is a share of the horse's form cap that grows with the skill: `e` of 5 gives 50
    // percent, `e` of 10 gives 75.
    const int32_t k = static_cast<int32_t>(PercentOf(GetHorseFormCap(horse), static_cast<uint32_t>(5 * e + 25)));
    if (g < k) {
        // Below the target the gain is largest when the target is low: with `k` at 40 and `e` at 5
        // it is RollBelow(30) + 3. The draw range stays positive while `k` is below 70.
        AddHorseForm(horse, RollBelow(70 - k) + static_cast<uint32_t>((e + 2) / 2));
    } else if (weeksToLast < -8) {
        ReduceHorseForm(horse, RollBelow(5 - e / 2) + 3);
    } else {
        ChangeForm(horse, RollWalk(3));
    }
}

// Level 1 gives R(n), level 2 R(n) + 1, no facility nothing and no draw.
uint32_t FacilityBonus(uint32_t level, int32_t n) {
    if (level == 0) return 0;
    return RollBelow(n) + (level >= 2 ? 1 : 0);
}

// The ranch manager about a horse, in the talk the week's reports share.
void ManagerReports(uint32_t horse, uint32_t message) {
    // The names must be set before Say, since the message refers to the horse and the manager. The
    // talk stays open, so that several reports share it; ReportReturnedHorses closes it.
    SetMsgRacehorse(static_cast<uint16_t>(horse), 0);
    SetMsgRanchPerson(static_cast<uint16_t>(GetPlayerRanchManager()), 0);
    Dialogue& d = GetDialogue();
    const uint32_t manager = RanchManagerSpeaker();
    d.Open(manager);
    d.Say(manager, message);
}

// Takes the reason as an argument because the stored one is cleared here, while the choice of
// message still needs it.
void EndRest(uint32_t horse, uint32_t reason) {
    SetHorseConditionState(horse, 2);
    SetHorseRestReason(horse, 0);
    SetHorsePlace(horse, 0);
    if (IsPlayerHorse(horse)) {
        if (!IsAutoAdvanceOn()) {
            const uint32_t message = reason != 1                  ? kMessageBackHealed
                                     : GetHorseFatigue(horse) < 10 ? kMessageBackRested
                                                                   : kMessageBackTired;
            ManagerReports(horse, message);
        }
        const uint32_t slot = FindHorseExtraSlot(horse);
        // The finished rest was an entry in the player's race plan, so the plan moves on and the
        // training setting starts again from 0.
        if (slot < kExtraSlotCount) {
            AdvanceRacePlan(slot, 0);
            SetTrainingIntensity(slot, 0);
        }
        if (g_ReturnedCount < kReturnedHorsesMax) g_Returned[g_ReturnedCount++] = static_cast<uint16_t>(horse);
        return;
    }
    const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(horse));
    // A computer horse keeps its next race while that race is this week or later; a race already
    // past is replaced by a new plan.
    if (IsRaceCodeValid(next) &&
        GetWeeksFromHorseDateToCode(static_cast<uint32_t>(g_TurnPeriod), static_cast<uint32_t>(g_TurnWeek),
                                    GetHorseAge(horse), next) >= 0) {
        return;
    }
    PlanNextRace(horse, 0, 0);
}

// The veterinary look at the fastest of the horses back from pasture: a runner code at 2 may be
// lowered to 1.
void ReportReturnedHorses() {
    if (g_ReturnedCount == 0) return;
    if (g_ReturnedCount >= 2) {
        uint32_t speeds[kReturnedHorsesMax];
        // The keys are copied out first and the ids move with them. GetReturnedHorses therefore
        // lists the horses by speed, not by id, after this report.
        for (uint32_t i = 0; i < g_ReturnedCount; ++i) speeds[i] = GetHorseSpeed(g_Returned[i]);
        MergeSortArrays<uint32_t, uint16_t, uint32_t>(speeds, g_Returned, nullptr, static_cast<int32_t>(g_ReturnedCount),
                                                      0, CompareKeys, 0);
    }
    const uint32_t horse = g_Returned[0];
    // Message per code, in the order C, A, B.
    using Getter = uint32_t (*)(uint32_t);
    using Setter = void (*)(uint32_t, uint32_t);
    struct Code {
        Getter get;
        Setter set;
        uint32_t message;
    };
    const Code codes[3] = {{GetHorseRunnerCodeC, SetHorseRunnerCodeC, kMessageRunnerCodeC},
                           {GetHorseRunnerCodeA, SetHorseRunnerCodeA, kMessageRunnerCodeA},
                           {GetHorseRunnerCodeB, SetHorseRunnerCodeB, kMessageRunnerCodeB}};
    const Code* found[3];
    uint32_t n = 0;
    // Collects the codes standing at 2, so that the later draw picks evenly among just those.
    for (const Code& c : codes) {
        if (c.get(horse) == 2) found[n++] = &c;
    }
    const uint32_t age = GetHorseAge(horse);
    // With n at 0 there is nothing to draw from, so this test must come before RandomBelow.
    if (n > 0 && GetHorseStrength(horse) >= 50 && (age == 2 || age == 3)) {
        const uint16_t last = static_cast<uint16_t>(GetHorseLastRace(horse));
        if (IsRaceCodeValid(last)) {
            const int32_t w = GetWeeksFromHorseDateToCode(static_cast<uint32_t>(g_TurnPeriod),
                                                          static_cast<uint32_t>(g_TurnWeek), age, last);
            if (RollChance(ReturnReportChance(GetRanchFacilityI(kPlayerRanch), w))) {
                const Code* picked = found[RandomBelow(static_cast<uint16_t>(n))];
                // The code is lowered under automatic advance as well; that mode leaves out just
                // the talk.
                picked->set(horse, 1);
                if (!IsAutoAdvanceOn()) ManagerReports(horse, picked->message);
            }
        }
    }
    GetDialogue().Close();
}

// ---- The trainer's talks in the horse's information window ----

void SetTrainerContext(uint32_t horse) {
    const uint32_t trainer = GetHorseTrainer(horse);
    SetMsgTrainer(static_cast<uint16_t>(trainer), 0);
    SetMsgRacehorse(static_cast<uint16_t>(horse), 0);
}

// The horse's information window, opened on the trainer's talk as its command.
int32_t OpenHorseWindow(uint32_t horse, InfoActionFn talk) {
    InfoRequest window;
    window.kind = InfoWindow::Racehorse;
    window.id = horse;
    window.action = talk;
    // StartPlannedRests compares this result with kInfoRestStarts, so the talk's answer has to
    // come back through the window.
    return GetDialogue().Browse(window);
}

int32_t TrainerRestTalk(uint32_t horse) {
    SetTrainerContext(horse);
    SetMsgRegister(RestTalkRegister(GetHorseRestWeeks(horse)), 0);
    const uint32_t speaker = TrainerSpeaker(GetHorseTrainer(horse));
    uint32_t messages[3] = {kMessageMustRest, 0, 0};
    // The first message is preset, so a reason outside 1 to 5 still gets the plain announcement
    // that the horse must rest.
    const uint32_t count = GetRestTalkMessages(horse, GetHorseRestReason(horse), messages) ? 3 : 1;
    Dialogue& d = GetDialogue();
    d.Open(speaker);
    for (uint32_t i = 0; i < count; ++i) d.Say(speaker, messages[i]);
    d.Close();
    return kInfoClosed;
}

int32_t TrainerRestQuestion(uint32_t horse) {
    SetTrainerContext(horse);
    SetMsgRace(GetRaceIndexFromCode(static_cast<uint16_t>(GetHorseLastRace(horse))), 0);
    const uint32_t speaker = TrainerSpeaker(GetHorseTrainer(horse));
    Dialogue& d = GetDialogue();
    d.Open(speaker);
    const bool yes = d.Ask(speaker, kMessagePlannedRestQuestion);
    if (!yes) d.Say(speaker, kMessagePlannedRestRefused);
    d.Close();
    return yes ? kInfoRestStarts : kInfoRestRefused;
}

std::vector<uint16_t> FindHorses(uint32_t flags, FindCallback filter, bool playerOnly) {
    // The buffer is sized by the largest id value and then cut to the number found. Callers walk
    // this finished copy, so sending a horse to pasture inside their loops does not disturb the
    // walk.
    std::vector<uint16_t> ids(kRacehorseNone + 1);
    const uint32_t n = playerOnly ? FindPlayerHorses(flags, filter, ids.data()) : FindRacehorses(flags, filter, ids.data());
    ids.resize(n);
    return ids;
}

uint32_t IsInStableWithRestReason(uint32_t id) {
    return !IsHorseAtPasture(id) && GetHorseRestReason(id) != 0 ? 1 : 0;
}

}  // namespace

uint32_t GetReturnedHorses(const uint16_t** ids) {
    // Hands out the module's own array, not a copy. It holds until the next weekly pass empties
    // the list; `ids` may be null when just the count is wanted.
    if (ids) *ids = g_Returned;
    return g_ReturnedCount;
}

int32_t ReturnReportChance(uint32_t veterinaryLevel, int32_t weeksToLastRace) {
    // The percentage is the square of the level plus one, times a factor for the time since the
    // last race. Level 2 and 30 weeks give 9 * 5 = 45, level 0 still gives 5, and eight weeks or
    // fewer give 0.
    const int32_t o = weeksToLastRace < -25 ? 5 : weeksToLastRace < -12 ? 3 : weeksToLastRace < -8 ? 1 : 0;
    const int32_t i = static_cast<int32_t>(MinUint(veterinaryLevel, 2)) + 1;
    return i * i * o;
}

bool GetRestTalkMessages(uint32_t horse, uint32_t reason, uint32_t messages[3]) {
    // Indexed by the rest reason, whose order differs from the message numbers: reason 1 is 9011,
    // reason 4 is 9007. Entry 0 is a filler, since the range test below rejects reason 0.
    static constexpr uint32_t kWhy[6] = {0, kMessageWhyTiredness, kMessageWhyKnocks, kMessageWhySickness,
                                         kMessageWhyFracture, kMessageWhyTendon};
    if (reason < 1 || reason > 5) return false;
    messages[0] = kMessageMustRest;
    messages[1] = kWhy[reason];
    if (reason == 1) {
        messages[2] = kMessageRestUp;
    } else if (reason <= 3) {
        messages[2] = kMessageBackSoon;
    } else {
        // An injury: what the trainer says about the future depends on the record and on how
        // much the horse can still grow.
        const uint32_t base = kMessageFirstInjuryOutlook + (IsHorseGradeOneWinner(horse) ? 0
                                                            : IsHorseGradedWinner(horse) ? 2
                                                                                         : 4);
        messages[2] = base + (GetHorseGrowthReserve(horse) == 0 ? 1 : 0);
    }
    return true;
}

// Integer division makes one unit of 4.5 weeks, rounded down: 4 weeks give 0, 9 weeks give 2 and
// 45 give 10.
int32_t RestTalkRegister(uint32_t restWeeks) { return static_cast<int32_t>(restWeeks * 10 / 45); }

void UpdateRacehorseCondition(uint32_t horse) {
    // Runs the same step as the weekly pass for a single horse, reading the skills and the date
    // afresh.
    StepRacehorseCondition(horse, IsPlayerHorse(horse) != 0, ReadTrainerSkills(GetHorseTrainer(horse)), ReadStepDate());
}

namespace {

void StepRacehorseCondition(uint32_t horse, bool player, const TrainerSkills& skills, const StepDate& date) {
    const int32_t l = skills.conditioning;
    const int32_t v = skills.weightCare;
    const int32_t e = skills.form;
    const int32_t t = TrainingIntensityOf(horse, player);
    // Condition and fatigue are read before any change, so the choice of state and the step that
    // follows work from the same values.
    const uint32_t q = GetHorseCondition(horse);
    const uint32_t f = GetHorseFatigue(horse);
    const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(horse));
    const uint16_t last = static_cast<uint16_t>(GetHorseLastRace(horse));
    // The week's steps change neither the horse's age nor its races, so the weeks to them are
    // read once.
    const uint32_t age = GetHorseAge(horse);
    const int32_t weeksToNext = WeeksToRace(next, date, age);
    const int32_t weeksToLast = WeeksToRace(last, date, age);
    const bool raceThisWeek = weeksToNext == 0;
    const bool ranLastWeek = weeksToLast == -1;

    const uint32_t state = NewConditionState(l, q, f, GetHorseConditionState(horse), raceThisWeek, ranLastWeek);
    SetHorseConditionState(horse, state);
    StepCondition(horse, player, state, l, t, q, weeksToNext);
    // A horse that ran last week recovers no fatigue this week; the training intensity does not
    // touch it either.
    if (!ranLastWeek) StepFatigue(horse, state, t);
    ApplyWeeklyWeight(horse, v, t, raceThisWeek || weeksToNext == 1);
    ApplyFormStep(horse, e, weeksToLast);
}

}  // namespace

void ApplyWeeklyWeight(uint32_t horse, int32_t v, int32_t t, bool raceSoon) {
    const int32_t w = static_cast<int32_t>(GetHorseWeight(horse));
    const int32_t b = static_cast<int32_t>(GetHorseBaseWeight(horse));
    // The step aims at the base weight when a race is near and above it otherwise: a skill of 10
    // adds 4, a weaker one more. With base 470 and weight 480 and no race soon, d is -10 + 4 = -6,
    // just inside the limit of six.
    int32_t d = b - w;
    if (!raceSoon) d += 24 - 2 * v;
    d = MaxInt(-6, MinInt(6, d));
    // Added after the clamp, so the week's final step can go beyond six. A better skill narrows
    // the wandering.
    d += RollWalk(13 - v);
    d += IntensityStep(t, -1);
    // Half of `d` is applied, so a step of 1 or -1 changes nothing. A step that would pass 30 from
    // the base weight by this measure is dropped whole, not shortened.
    if (d >= 1 && w + d / 2 <= b + 30) AddHorseWeightCode(horse, static_cast<uint32_t>(d / 2));
    if (d < 0 && w - (-d) / 2 >= b - 30) ReduceHorseWeightCode(horse, static_cast<uint32_t>((-d) / 2));
}

void ApplyWeeklyForm(uint32_t horse, int32_t e, uint16_t last) {
    ApplyFormStep(horse, e, GetWeeksUntilHorseRace(last, horse));
}

void UpdateRestingRacehorse(uint32_t horse) {
    const uint32_t ranch = GetHorseKeptRanch(horse);
    const uint32_t slope = GetRanchFacilityC(ranch);
    const uint32_t track = GetRanchFacilityD(ranch);
    const uint32_t stabling = GetRanchFacilityG(ranch);
    const uint32_t vet = GetRanchFacilityI(ranch);

    // Pasture trades fitness for recovery: fatigue falls by at least 9 plus the horse's own value,
    // while condition and form drop below. The ranch's facilities add to the recovery or give back
    // part of the loss.
    ReduceHorseFatigue(horse, GetHorseGuts2(horse) + RollBelow(3) + 9);
    ReduceHorseFatigue(horse, FacilityBonus(stabling, 3));

    ReduceHorseCondition(horse, RollBelow(3) + 6);
    AddHorseCondition(horse, FacilityBonus(track, 2));

    const int32_t w = static_cast<int32_t>(GetHorseWeight(horse));
    const int32_t b = static_cast<int32_t>(GetHorseBaseWeight(horse));
    // A horse below its base weight gains fastest, one up to 16 above it gains a little, and a
    // heavier one just wanders.
    const int32_t d = w < b ? static_cast<int32_t>(RollBelow(5)) + 4 : w > b + 16 ? RollWalk(4) : static_cast<int32_t>(RollBelow(3)) + 2;
    // The gain is rounded up to an even number, 3 becoming 4, and the result is capped at 24 above
    // base. A horse already heavier than that is set down to the cap when the step is positive.
    if (d > 0) SetHorseWeight(horse, static_cast<uint32_t>(MinInt(w + (d + 1) / 2 * 2, b + 24)));
    if (d < 0) ReduceHorseWeightCode(horse, static_cast<uint32_t>((-d + 1) / 2));

    const int32_t up = static_cast<int32_t>(RollBelow(5));
    // The loss is 8 plus the roll, less the horse's own value: a roll of 0 and a value of 2 lose
    // 6.
    ChangeForm(horse, -(up - static_cast<int32_t>(GetHorseTemper2(horse)) + 8));
    AddHorseForm(horse, FacilityBonus(slope, 3));

    DecHorseRestWeeks(horse);
    const uint32_t reason = GetHorseRestReason(horse);
    // Reason 1, which StartPlannedRests gives, gets no early return and runs its full count. For
    // the others level 1 gives 10 percent and level 2 or more gives 20, rolled separately for the
    // two facilities.
    if (reason != 1) {
        // Good stabling and a veterinary facility bring an injured or tired horse back sooner:
        // each may take one more week off the count.
        if (stabling != 0 && RollChance(10 * static_cast<int32_t>(MinUint(stabling, 2)))) DecHorseRestWeeks(horse);
        if (vet != 0 && RollChance(10 * static_cast<int32_t>(MinUint(vet, 2)))) DecHorseRestWeeks(horse);
    }
    if (GetHorseRestWeeks(horse) > 0) return;
    // The reason was read beforehand because EndRest clears it on the horse.
    EndRest(horse, reason);
}

void UpdateRacehorsesWeekly() {
    // Must come first: EndRest appends to this list, and last week's horses would otherwise be
    // reported again.
    g_ReturnedCount = 0;
    TrainerSkillMemo trainers;
    const StepDate date = ReadStepDate();
    // The horses back from pasture are planned in one pass: the week's steps write horses only.
    HomeScheduleScope pass;
    for (uint16_t horse : FindHorses(kDetailedGroups, nullptr, false)) {
        // Nothing in a horse's step changes its owner.
        const bool player = IsPlayerHorse(horse) != 0;
        if (player) {
            const uint32_t slot = FindHorseExtraSlot(horse);
            // Pushed before the step, so the history receives the horse's values as they stood at
            // the start of this week.
            if (slot < kExtraSlotCount) PushHorseHistory(slot);
        }
        // A horse takes one branch a week, so one whose rest ends now has its first stable step
        // next week. One at pasture that has not yet entered a stable takes neither.
        if (!IsHorseAtPasture(horse)) {
            StepRacehorseCondition(horse, player, trainers.Get(GetHorseTrainer(horse)), date);
        } else if (!IsHorseBeforeStable(horse)) {
            UpdateRestingRacehorse(horse);
        }
    }
    // Runs after the loop because it needs the complete list to find the fastest horse.
    ReportReturnedHorses();
}

void ClearInvalidRacePlans() {
    for (uint16_t horse : FindHorses(kDomesticGroup, IsInStableWithRestReason, false)) {
        const bool player = IsPlayerHorse(horse) != 0;
        // The talk comes first because it reads the rest reason and weeks that the steps below
        // clear or use up.
        if (player && !IsAutoAdvanceOn()) OpenHorseWindow(horse, TrainerRestTalk);
        const uint32_t reason = GetHorseRestReason(horse);
        const uint32_t weeks = GetHorseRestWeeks(horse);
        // Reason 1 is dropped and the horse stays in its stable with its race plan intact.
        if (reason == 1) {
            SetHorseRestReason(horse, 0);
            continue;
        }
        if (player) {
            const uint32_t slot = FindHorseExtraSlot(horse);
            if (slot < kExtraSlotCount) ClearRacePlan(slot);
        }
        // A horse leaving for another reason loses its next race too, so that EndRest plans a new
        // one for a computer horse.
        SetHorseNextRace(horse, kNoRace, 0);
        SendHorseToPasture(horse, reason, weeks);
    }
}

void StartPlannedRests() {
    for (uint16_t horse : FindHorses(0, nullptr, true)) {
        const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(horse));
        if (IsHorseAtPasture(horse) || !IsRaceCodeSpecial(next)) continue;
        // Under automatic advance the planned rest starts without a question.
        const int32_t result = IsAutoAdvanceOn() ? kInfoRestStarts : OpenHorseWindow(horse, TrainerRestQuestion);
        if (result == kInfoRestStarts) {
            // The special code in the next-race field carries the length of the rest.
            SendHorseToPasture(horse, 1, GetRestWeeks(next));
            continue;
        }
        const uint32_t slot = FindHorseExtraSlot(horse);
        // When the player refuses, the plan moves past the rest entry and the horse stays in its
        // stable.
        if (slot < kExtraSlotCount) AdvanceRacePlan(slot, 1);
    }
    // Computer stables give their lesser horses a break before a race that is far off. Sending a
    // horse to pasture does not move the calendar: the date the weeks count from is read once.
    const StepDate date = ReadStepDate();
    for (uint16_t horse : FindHorses(kDomesticGroup, nullptr, false)) {
        if (IsPlayerHorse(horse) || IsHorseAtPasture(horse)) continue;
        const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(horse));
        if (!IsRaceCodeValid(next)) continue;
        const uint32_t weeks = GetWeeksFromDateToCode(date.period, date.week, next);
        if (weeks <= 10) continue;
        // Fills the shared plan context for this horse; the category tested next is read from it,
        // so the call must come first.
        SetUpPlanContext(horse, 0, 0);
        // The rest ends six weeks before the race: a race 14 weeks away gives 8 weeks at pasture.
        // The test for more than 10 weeks makes the shortest such rest 5 weeks.
        if (g_RacePlanContext.category <= 6) SendHorseToPasture(horse, 1, weeks - 6);
    }
}
