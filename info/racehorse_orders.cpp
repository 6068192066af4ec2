// The trainer's remark on a racehorse and the stable orders of the racehorse window's command ring:
// each a short talk with the horse's trainer that changes the game's tables only on its yes path.
#include "info/racehorse_orders.h"

#include <algorithm>

#include "database/entities/broodmare.h"
#include "database/rules/sire_line_shares.h"
#include "database/storage/calendar.h"
#include "database/storage/display_names.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/jockey.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_entry.h"
#include "database/rules/horse_entries.h"
#include "database/entities/race_result.h"
#include "database/rules/horse_results.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racecourse.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "database/entities/ranch.h"
#include "database/entities/sire_line.h"
#include "database/entities/trainer.h"
#include "database/storage/versus_state.h"
#include "gamekit/modal.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "info/window_hooks.h"
#include "media/message_context.h"

namespace {

// Runs the talks about a racehorse: a remark on its state, and orders for rest, training
// intensity, jockeys and retirement. An order gets its speaker from TrainerOf, turns down what
// cannot be done, asks the player and then writes to the tables. The talk window is closed while a
// menu or list is up and opened again for the answer. Query callbacks cannot be handed extra
// arguments, so g_JockeyFilter and g_CareerJockeys carry data between an order and its callbacks.
constexpr uint32_t kNoRanchPerson = 102;
constexpr uint32_t kNoJockey = kJockeyCount;
constexpr uint32_t kFirstVisitingJockey = 300, kEndVisitingJockey = 370;
constexpr uint32_t kHighAffinity = 10;
constexpr uint32_t kAnyAffiliation = 0x3C100000u;   // affiliations 0-5, visitors while visiting
constexpr uint32_t kHomeFirstTable = 0xB0000000u;   // the first table's affiliations 0 and 1

// ---- The remark --------------------------------------------------------------------------------------------

constexpr uint32_t kVersusOnDam = 12032, kVersusPrice = 60091;
constexpr uint32_t kRemarkAbroadResting = 59108, kRemarkAbroadAway = 59109, kRemarkAway = 59110;
// Both week tables are indexed by the week of the year & 7, so they need eight entries: in week 13
// the index is 5, which picks 59026 here and 59085 for the stable.
constexpr uint32_t kPastureByWeek[8] = {59000, 59004, 59009, 59014, 59020, 59026, 59030, 59034};
constexpr uint32_t kStableByWeek[8] = {59091, 59071, 59075, 59083, 59084, 59085, 59086, 59087};

// The six tests of the retirement remark on a horse below seven, from the grade-one win of this
// year down to the rest.
uint32_t RetirementStanding(uint32_t id, uint32_t first) {
    // The caller passes the first of six consecutive messages, and the first test that holds picks
    // the offset. A strength of 85 starts at 3043, so a horse that has not raced gets 3043 + 3 =
    // 3046; below 80 the messages run from 3037 to 3042. A test added in between would shift the
    // messages after it.
    if (HasWonGradeOneThisYear(id)) return first;
    if (HasWonGradedThisYear(id)) return first + 1;
    if (IsHorseGradedWinner(id)) return first + 2;
    if (GetHorseTotalStarts(id) == 0) return first + 3;
    if (GetHorseSpeed(id) >= 75 && GetHorseClass(id) < 6) return first + 4;
    return first + 5;
}

// Activity mode 1: the trainer's view whether the horse should retire.
uint32_t RetirementRemark(uint32_t id, uint32_t trainer) {
    const bool female = GetHorseSex(id) == 1;
    const bool started = GetHorseTotalStarts(id) > 0;
    if (GetHorseAge(id) == 7) {
        if (!started) return 3025;
        if (IsHorseGradeOneWinner(id)) return female ? 3026 : 3027;
        if (IsHorseGradedWinner(id)) return female ? 3028 : 3029;
        return female ? 3030 : 3031;
    }
    // The limit grows with the trainer's second judgement value: at 5 it is 15, so a reserve of 14
    // is answered here and one of 15 goes on to RetirementStanding.
    if (GetHorseGrowthReserve(id) < 3 * GetTrainerJudgement2(trainer)) {
        if (IsHorseGradedWinner(id)) return 3049;
        if (!started) return 3050;
        return GetHorseSpeed(id) < 75 ? 3052 : 3051;
    }
    return RetirementStanding(id, GetHorseStrength(id) >= 80 ? 3043 : 3037);
}

// Activity mode 2: the ranch manager on what a horse of the year-end lists becomes.
uint32_t YearEndListRemark(uint32_t id) {
    const bool graded = IsHorseGradedWinner(id) != 0;
    if (IsRetiredMare(id)) {
        const uint32_t speed = GetHorseSpeed(id), cls = GetHorseClass(id);
        if (speed < 60) return 3062;
        // Two groups of three messages: speed 65 starts at 3059, and class 2 then gives 3060.
        // Class 6 and up takes the first of a group, the remaining classes the third.
        const uint32_t first = speed >= 70 ? 3056 : 3059;
        return cls >= 6 ? first : cls == 2 ? first + 1 : first + 2;
    }
    if (IsRetiredColt(id)) {
        const uint32_t wins = GetHorseMajorWins(id);
        if (wins >= 5) return 3063;
        if (wins >= 1) return 3064;
        const bool share = GetSireLineShare(0, GetHorseSireLine(id)) > 0;
        return graded ? (share ? 3066 : 3065) : (share ? 3068 : 3067);
    }
    // Reached by a horse that is not retired, or whose sex is neither 0 nor 1.
    return graded ? 3069 : 3070;
}

void TellVersusRemark(uint32_t id, uint32_t trainer) {
    Dialogue& d = GetDialogue();
    const uint32_t speaker = TrainerSpeaker(trainer);
    const uint32_t dam = GetHorseDam(id);
    d.Open(speaker);
    SetMsgStallion(static_cast<uint16_t>(GetHorseSire(id)), 0);
    SetMsgBroodmare(static_cast<uint16_t>(dam), 0);
    SetMsgRace(static_cast<uint16_t>(GetBroodmareBestRace(dam)), 0);
    d.Say(speaker, kVersusOnDam);
    // The registers are filled between the two lines because the price and the speciality mark
    // belong to the second. Functions in g_WindowHooks are called here and in the orders without a
    // test, so they must be in place before a talk begins.
    SetMsgRegister(static_cast<int32_t>(g_WindowHooks.scaleSalePrice(trainer, GetHorseSpeed(id), GetHorsePrice(id))), 0);
    SetMsgRegister(IsHorseTrainerSpeciality(trainer, id) ? 1 : 0, 1);
    d.Say(speaker, kVersusPrice);
    d.Close();
}

void TellEverydayRemark(uint32_t id, uint32_t trainer) {
    const uint32_t place = GetHorsePlace(id);
    const uint32_t ranch = GetHorseKeptRanch(id);
    const uint32_t person = ranch < kRanchCount ? GetRanchPerson(ranch) : kNoRanchPerson;
    const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(id));
    SetMsgTrainer(static_cast<uint16_t>(trainer), 0);
    SetMsgRanchPerson(static_cast<uint16_t>(person), 0);
    // The choice also writes register 0 for the chosen message, so nothing else may use that
    // register between here and Say.
    const uint32_t m = ChooseTrainerRemark(id, trainer, place, next);
    Dialogue& d = GetDialogue();
    const uint32_t trainerSpeaker = TrainerSpeaker(trainer);
    // These two remarks take a country name as an argument, so they need a Say of their own.
    // ChooseTrainerRemark returns them for overseas codes alone, which is why the country can be
    // taken from next.
    if (m == kRemarkAbroadResting || m == kRemarkAbroadAway) {
        SetMsgRace(GetRaceIndexFromCode(next), 0);
        const char* country = GetCountryShortName(
            static_cast<int32_t>(GetRacecourseCountry(GetRaceCodeRacecourse(next))));
        d.Open(trainerSpeaker);
        d.Say(trainerSpeaker, m, country);
        d.Close();
        return;
    }
    // At place 0 the trainer speaks, elsewhere the ranch person. A horse without a ranch has
    // person 102, and person 0 then speaks instead.
    const uint32_t speaker =
        place == 0 ? trainerSpeaker : RanchPersonSpeaker(person == kNoRanchPerson ? 0 : person);
    d.Open(speaker);
    d.Say(speaker, m);
    d.Close();
}

// A two-year-old, or a three-year-old up to March: the remarks of a horse before its debut season.
bool IsBeforeDebutSeason(uint32_t id) {
    const uint32_t age = GetHorseAge(id);
    return age == 2 || (age == 3 && GetCalendarMonth() <= 2);
}

// ---- Talk helpers ------------------------------------------------------------------------------------------

uint32_t TrainerOf(uint32_t id) {
    // Besides finding the speaker, this names the horse and trainer for the messages that follow,
    // so an order calls it before its first line.
    const uint32_t trainer = GetHorseTrainer(id);
    SetMsgRacehorse(static_cast<uint16_t>(id), 0);
    SetMsgTrainer(static_cast<uint16_t>(trainer), 0);
    return TrainerSpeaker(trainer);
}

// A line that ends the talk: shown, the window closed, nothing changed.
int32_t SayAndClose(uint32_t speaker, uint32_t message) {
    Dialogue& d = GetDialogue();
    d.Say(speaker, message);
    d.Close();
    return 0;
}

int32_t Choose(const char* const* labels, int32_t count) {
    MenuRequest menu;
    menu.count = count;
    menu.labels = labels;
    return GetDialogue().Menu(menu);
}

// ---- The jockey filters ------------------------------------------------------------------------------------

// The work values of the filtered jockey queries, set before each query.
struct JockeyFilterWork {
    uint16_t code = kRaceCodeNone;
    uint16_t region = 0, dayIndex = 0;
    uint16_t current = kNoJockey;
    uint16_t horse = kRacehorseNone;
    uint16_t tested = kNoJockey;
};
// FindJockeys hands its callback a jockey id and nothing else, so the race, current jockey and
// horse reach the filters through this record. It serves one query at a time: call SetJockeyFilter
// before the query, or the filters test against the previous change.
JockeyFilterWork g_JockeyFilter;

void SetJockeyFilter(uint16_t code, uint32_t current, uint32_t horse) {
    g_JockeyFilter.code = code;
    g_JockeyFilter.region = static_cast<uint16_t>(GetCodeRegion(code));
    g_JockeyFilter.dayIndex = static_cast<uint16_t>(GetCodeDayIndex(code));
    g_JockeyFilter.current = static_cast<uint16_t>(current);
    g_JockeyFilter.horse = static_cast<uint16_t>(horse);
}

bool IsJockeyInEntry(uint32_t slot, uint32_t jockey) {
    if (!IsEntrySlotValid(slot)) return false;
    uint16_t horses[kEntryPlaces + 1], jockeys[kEntryPlaces + 1];
    const uint32_t n = std::min<uint32_t>(GetEntryList(slot, horses, jockeys), kEntryPlaces);
    return std::find(jockeys, jockeys + n, jockey) != jockeys + n;
}

uint32_t IsEntryJockeyCandidate(uint32_t jockey) {
    const uint32_t region = GetJockeyRidingRegion(jockey, g_JockeyFilter.dayIndex);
    if (region != 8 && region != g_JockeyFilter.region) return 0;
    // The current jockey already stands in the entry through this very horse, so he is let through
    // before the test that would turn him away. He still has to pass the region test above.
    if (jockey == g_JockeyFilter.current) return 1;
    return IsJockeyInEntry(GetEntrySlotOfCode(g_JockeyFilter.code, 1), jockey) ? 0 : 1;
}

// Whether the jockey is planned for another of the player's horses whose next race is in the week
// of the change at another meeting type.
bool RidesOtherPlayerHorseThatWeek(uint32_t jockey) {
    uint16_t mine[kExtraSlotCount + 1];
    const uint16_t code = g_JockeyFilter.code;
    const uint32_t n = std::min<uint32_t>(FindPlayerHorsesNoFilter(0, mine), kExtraSlotCount);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t h = mine[i];
        if (h == g_JockeyFilter.horse) continue;
        const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(h));
        // A clash needs the same period, the same week and a different meeting type. Another ride
        // that week at the same type of meeting does not count.
        if (!IsRaceCodeValid(next) || GetCodePeriod(next) != GetCodePeriod(code) ||
            GetCodeWeek(next) != GetCodeWeek(code) || GetCodeType(next) == GetCodeType(code))
            continue;
        const uint32_t slot = FindHorseExtraSlot(h);
        if (slot < kExtraSlotCount && GetPlannedJockey(slot) == jockey) return true;
    }
    return false;
}

uint32_t HasHighAffinity(uint32_t jockey) { return GetJockeyAffinity(jockey) >= kHighAffinity ? 1 : 0; }

uint32_t IsFreeHighAffinityJockey(uint32_t jockey) {
    g_JockeyFilter.tested = static_cast<uint16_t>(jockey);
    return HasHighAffinity(jockey) && !RidesOtherPlayerHorseThatWeek(jockey) ? 1 : 0;
}

uint32_t IsPlannedJockeyCandidate(uint32_t jockey) {
    // Abroad, ids from 300 up are refused, and the others need an affinity of at least 10 and no
    // clash that week.
    if (IsOverseasRaceCode(g_JockeyFilter.code)) return jockey < kFirstVisitingJockey ? IsFreeHighAffinityJockey(jockey) : 0;
    // At home a visitor now here (ids 300 to 369) must also be here in the week of the race. The
    // rest pass, with no affinity or clash test.
    if (jockey >= kFirstVisitingJockey && jockey < kEndVisitingJockey && IsJockeyVisiting(jockey))
        return IsJockeyVisitWeekOfRace(jockey, g_JockeyFilter.code) ? 1 : 0;
    return 1;
}

// The player's pick from the candidates the filter lets through; kNoJockey for none.
uint32_t PickCandidateJockey(FindCallback filter) {
    uint16_t ids[kJockeyCount + 1];
    FindJockeys(kAnyAffiliation, filter, ids);
    PickRequest pick(ListKind::Jockey, PickMode::Select, ids);
    pick.options.flags = kPickerClose;
    return GetDialogue().PickOne(pick);
}

int32_t ChangeEntryJockey(uint32_t id, uint32_t speaker, uint16_t code) {
    Dialogue& d = GetDialogue();
    const uint32_t cur = GetHorseEntryJockey(id);
    SetMsgJockey(static_cast<uint16_t>(cur), 0);
    SetMsgRace(GetRaceIndexFromCode(code), 0);
    d.Open(speaker);
    if (IsOverseasRaceCode(code)) return SayAndClose(speaker, 2089);
    if (!d.Ask(speaker, 2088)) {
        d.Close();
        return 0;
    }
    d.Say(speaker, 2090);
    d.Close();
    SetJockeyFilter(code, cur, id);
    const uint32_t picked = PickCandidateJockey(IsEntryJockeyCandidate);
    d.Open(speaker);
    if (picked >= kNoJockey) return SayAndClose(speaker, 2091);
    if (picked == cur) {
        SayAndClose(speaker, 2097);
        return 1;
    }
    SetMsgJockey(static_cast<uint16_t>(picked), 0);
    d.Say(speaker, 2092);
    const uint32_t entry = GetEntrySlotOfCode(code, 1);
    if (IsEntrySlotValid(entry)) {
        const uint32_t at = FindEntryPlace(entry, id);
        if (at < kEntryPlaces) SetEntryJockey(entry, at, picked);
    }
    // Entry and plan both store the jockey, so both are written; changing one alone would leave
    // them naming different riders. ChangeJockey has already made sure the slot exists.
    SetPlannedJockey(FindHorseExtraSlot(id), picked);
    d.Close();
    return 1;
}

int32_t ChangePlannedJockey(uint32_t id, uint32_t speaker, uint16_t code) {
    Dialogue& d = GetDialogue();
    const uint32_t slot = FindHorseExtraSlot(id);
    const uint32_t planned = GetPlannedJockey(slot);
    SetMsgJockey(static_cast<uint16_t>(planned), 0);
    SetMsgRace(GetRaceIndexFromCode(code), 0);
    SetJockeyFilter(code, planned, id);
    d.Open(speaker);
    if (IsOverseasRaceCode(code)) {
        // Three weeks or less before an overseas race the jockey is fixed; at four weeks the
        // change is still open.
        if (GetWeeksUntilCode(code) <= 3) return SayAndClose(speaker, 2089);
        uint16_t ids[kJockeyCount + 1];
        // Two counts tell two refusals apart: nobody has an affinity of 10 or more, or some do but
        // all of them ride another of the player's horses that week. Just the counts matter, so
        // ids is reused. The second count reads g_JockeyFilter, set above.
        if (FindJockeys(kHomeFirstTable, HasHighAffinity, ids) == 0) return SayAndClose(speaker, 2093);
        if (FindJockeys(kHomeFirstTable, IsFreeHighAffinityJockey, ids) == 0) return SayAndClose(speaker, 2094);
    }
    if (!d.Ask(speaker, 2095)) {
        d.Close();
        return 0;
    }
    d.Say(speaker, 2096);
    d.Close();
    const uint32_t picked = PickCandidateJockey(IsPlannedJockeyCandidate);
    d.Open(speaker);
    if (picked >= kNoJockey || picked == planned) return SayAndClose(speaker, 2097);
    SetMsgJockey(static_cast<uint16_t>(picked), 0);
    d.Say(speaker, 2098);
    SetPlannedJockey(slot, picked);
    d.Close();
    return 1;
}

// ---- The regular jockey ------------------------------------------------------------------------------------

// The jockeys of the horse's career, ended by kNoJockey.
struct CareerJockeys {
    uint16_t ids[kJockeyCount + 1];
    uint32_t count = 0;
};
CareerJockeys g_CareerJockeys;

void AddCareerJockey(uint32_t jockey) {
    CareerJockeys& w = g_CareerJockeys;
    // Ids out of range and jockeys who are inactive or not rated are passed over, so they are not
    // offered later. With the duplicate test below, the list holds at most kJockeyCount entries,
    // which leaves room for the end mark behind the newest.
    if (jockey >= kJockeyCount || IsJockeyInactive(jockey) || !IsJockeyRatedId(jockey)) return;
    if (std::find(w.ids, w.ids + w.count, jockey) != w.ids + w.count) return;
    w.ids[w.count++] = static_cast<uint16_t>(jockey);
    w.ids[w.count] = kNoJockey;
}

uint32_t CollectCareerJockey(uint32_t, uint16_t code, uint32_t place, uint32_t yearsAgo) {
    // Runs for its effect on g_CareerJockeys; ChooseRegularJockey does not read the list of codes
    // that the query fills.
    AddCareerJockey(GetResultJockey(code, place, yearsAgo));
    return 0;
}

}  // namespace

// ---- The remark ----------------------------------------------------------------------------------------------

int IsRetiredMare(uint32_t id) { return GetHorseSex(id) == 1 && IsHorseRetired(id) ? 1 : 0; }
int IsRetiredColt(uint32_t id) { return GetHorseSex(id) == 0 && IsHorseRetired(id) ? 1 : 0; }

// The distance cases do not overlap: 1600 suits case 2, 2400 suits case 3, and anything longer
// suits case 4 if the growth type is not 0. A distance from 1601 to 1799 suits none of the three,
// and an unknown speciality suits no horse.
int IsHorseTrainerSpeciality(uint32_t trainer, uint32_t id) {
    switch (GetTrainerSpeciality(trainer)) {
        case 0: return GetHorseFlexibility2(id) > 1 && GetHorseGuts1(id) > 1;
        case 1: return GetHorseSex(id) == 1;
        case 2: return GetHorseDistance(id) <= 1600;
        case 3: return GetHorseDistance(id) >= 1800 && GetHorseDistance(id) <= 2400;
        case 4: return GetHorseDistance(id) > 2400 && GetHorseGrowthType(id) != 0;
        case 5: return GetHorseGrowthType(id) == 0 && GetHorseExtraFlag(id) == 0;
        case 6: return GetHorseHealth2(id) >= 2 && GetHorseGuts2(id) >= 2;
        default: return 0;
    }
}

// The first test that holds decides, so their order matters: abroad or away, then raced and in the
// stable, then not yet raced, then at pasture. Within the stable a race this week beats last
// week's race, which beats one two weeks off.
uint32_t ChooseTrainerRemark(uint32_t id, uint32_t trainer, uint32_t place, uint32_t nextRace) {
    const uint32_t rank = GetTrainerRankHistory(trainer, 0) / 10;
    // The bonus shrinks as the rank value grows: a history value of 34 gives rank 3 and adds 7.
    // The test against 10 keeps the unsigned subtraction from wrapping.
    SetMsgRegister(static_cast<int32_t>(GetTrainerJudgement2(trainer) + (rank < 10 ? 10 - rank : 0)), 0);
    const uint16_t next = static_cast<uint16_t>(nextRace);
    const uint32_t resting = GetHorseRestCounter(id), state = GetHorseStateCode4(id);
    const bool abroad = IsOverseasRaceCode(next) != 0;
    if (resting != 0 && state == 1 && abroad) return kRemarkAbroadResting;
    if (place == 2 && resting == 0 && state == 0 && abroad) return kRemarkAbroadAway;
    if ((place == 2 && !abroad) || (resting != 0 && state == 2)) return kRemarkAway;
    const uint32_t w = GetWeekOfYear() & 7;
    const bool started = GetHorseTotalStarts(id) > 0;
    if (started && place == 0) {
        if (IsHorseRaceThisWeek(next, id)) return 59062;
        if (IsHorseRaceLastWeek(static_cast<uint16_t>(GetHorseLastRace(id)), id)) return 59069;
        if (GetWeeksUntilHorseRace(next, id) == 2) return 59070;
        return kStableByWeek[w];
    }
    if (!started && place == 1 && IsHorseBeforeStable(id) && IsBeforeDebutSeason(id)) return kPastureByWeek[w];
    if (!started && place == 0) return IsBeforeDebutSeason(id) ? 59044 + w : 59092;
    if (place == 1) {
        if (GetHorseRestReason(id) != 1) return 59102;
        SetMsgRegister(static_cast<int32_t>(GetHorseRestWeeks(id)), 0);
        return 59098;
    }
    return 59092;
}

void TellTrainerRemark(uint32_t id) {
    const uint32_t trainer = GetHorseTrainer(id);
    SetMsgRacehorse(static_cast<uint16_t>(id), 0);
    if (g_OwnerVersusMode) return TellVersusRemark(id, trainer);
    const uint32_t mode = GetActivityMode();
    if (mode == 1) {
        SetMsgTrainer(static_cast<uint16_t>(trainer), 0);
        GetDialogue().Say(TrainerSpeaker(trainer), RetirementRemark(id, trainer));
        return;
    }
    if (mode == 2) {
        GetDialogue().Say(RanchManagerSpeaker(), YearEndListRemark(id));
        return;
    }
    TellEverydayRemark(id, trainer);
}

// ---- The orders ----------------------------------------------------------------------------------------------

int32_t OrderRest(uint32_t id) {
    g_WindowHooks.explainFeature(23);
    Dialogue& d = GetDialogue();
    const uint32_t speaker = TrainerOf(id);
    d.Open(speaker);
    if (IsHorseBeforeStable(id)) return SayAndClose(speaker, 2076);
    if (GetHorsePlace(id) == 1) {
        SetMsgRanch(static_cast<uint16_t>(GetHorseKeptRanch(id)), 0);
        return SayAndClose(speaker, 2085);
    }
    if (GetHorsePlace(id) == 2) return SayAndClose(speaker, 2077);
    d.Say(speaker, 2079);
    d.Close();
    static const char* const kLengths[4] = {"１カ月", "２カ月", "３カ月", "６カ月"};
    static constexpr uint32_t kWeeks[4] = {4, 8, 12, 24};
    const int32_t choice = Choose(kLengths, 4);
    if (choice < 0 || choice > 3) return 0;
    const uint32_t t = kWeeks[choice];
    // The year wraps at 52 weeks: a rest of 24 weeks ordered in week 40 gives 64 % 52 = 12, which
    // is period 3, week 0.
    const uint32_t back = (GetWeekOfYear() + t) % 52;
    uint32_t month = 0, week = 0;
    WeekToCalendar(back / 4, back % 4, &month, &week);
    d.Open(speaker);
    if (g_WindowHooks.hasPlannedRaceWithin(id, t)) {
        SetMsgRegister(static_cast<int32_t>(month + 1), 0);
        SetMsgRegister(static_cast<int32_t>(week + 1), 1);
        if (!d.Ask(speaker, 2080)) return SayAndClose(speaker, 2082);
    }
    // Register 0 now takes the months of rest, 24 / 4 = 6, and overwrites the return month. That
    // is why month and week are set again after the yes.
    SetMsgRegister(static_cast<int32_t>(t / 4), 0);
    if (!d.Ask(speaker, 2081)) return SayAndClose(speaker, 2082);
    SetMsgRegister(static_cast<int32_t>(month + 1), 0);
    SetMsgRegister(static_cast<int32_t>(week + 1), 1);
    d.Say(speaker, 2083);
    d.Close();
    // Both changes wait for the last yes and use the same span t, so the races taken out are those
    // the player was asked about.
    g_WindowHooks.removePlannedRacesWithin(id, t);
    SendHorseToPasture(id, 1, t);
    return 1;
}

int32_t OrderTrainingIntensity(uint32_t id) {
    g_WindowHooks.explainFeature(24);
    Dialogue& d = GetDialogue();
    const uint32_t speaker = TrainerOf(id);
    const uint32_t slot = FindHorseExtraSlot(id);
    const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(id));
    d.Open(speaker);
    // The intensity is stored in the horse's extra slot, so without one there is nothing to set.
    if (!IsRaceCodeValid(next) || slot >= kExtraSlotCount) return SayAndClose(speaker, 2067);
    if (GetHorsePlace(id) == 1) return SayAndClose(speaker, 2068);
    SetMsgRace(GetRaceIndexFromCode(next), 0);
    d.Say(speaker, 2070);
    SetMsgRegister(static_cast<int32_t>(GetHorseCondition(id)), 0);
    d.Say(speaker, 2071, GetTrainingIntensityText(slot));
    d.Close();
    const char* names[4];
    // The menu position is stored as the level, 0 to 3, so the names must be listed in level
    // order.
    for (int32_t i = 0; i < 4; ++i) names[i] = GetTrainingIntensityName(i);
    const int32_t choice = Choose(names, 4);
    if (choice < 0 || choice > 3) return 0;
    d.Open(speaker);
    d.Say(speaker, 2075, GetTrainingIntensityName(choice));
    d.Close();
    SetTrainingIntensity(slot, static_cast<uint32_t>(choice));
    return 0;
}

int32_t ChangeJockey(uint32_t id) {
    g_WindowHooks.explainFeature(26);
    const uint32_t speaker = TrainerOf(id);
    const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(id));
    if (GetHorsePlace(id) == 1) return SayAndClose(speaker, 2087);
    // Both functions below use the extra slot without testing it again, so this check has to stay
    // ahead of them.
    if (!IsRaceCodeValid(next) || FindHorseExtraSlot(id) >= kExtraSlotCount) return SayAndClose(speaker, 2086);
    // A race this week has an entry to change besides the plan; for a later one the plan alone is
    // changed.
    return IsRaceCodeThisWeek(next) ? ChangeEntryJockey(id, speaker, next) : ChangePlannedJockey(id, speaker, next);
}

int32_t ChooseRegularJockey(uint32_t id) {
    g_WindowHooks.explainFeature(27);
    Dialogue& d = GetDialogue();
    const uint32_t speaker = TrainerOf(id);
    const uint32_t cur = GetHorseJockey(id);
    d.Open(speaker);
    CareerJockeys& w = g_CareerJockeys;
    w.count = 0;
    // The record outlives the call, so it is emptied first; the end mark keeps the list well
    // formed even if the walk adds nobody.
    w.ids[0] = kNoJockey;
    static uint16_t codes[313];
    FindCareerRaceCodes(0, id, CollectCareerJockey, codes);
    if (w.count == 0) return SayAndClose(speaker, 2127);
    if (w.count == 1 && w.ids[0] == cur) {
        SetMsgJockey(static_cast<uint16_t>(cur), 0);
        return SayAndClose(speaker, 2129);
    }
    d.Say(speaker, 2130);
    if (cur < kNoJockey) {
        SetMsgJockey(static_cast<uint16_t>(cur), 0);
        d.Say(speaker, 2131);
    } else {
        d.Say(speaker, 2128);
    }
    d.Say(speaker, 2132);
    d.Close();
    for (;;) {
        uint16_t list[kJockeyCount + 1];
        std::copy(w.ids, w.ids + w.count + 1, list);
        PickRequest pick(ListKind::Jockey, PickMode::Show, list);
        pick.options.flags = kPickerClose;
        const uint32_t picked = d.PickOne(pick);
        d.Open(speaker);
        // Leaving the list without a pick, or a yes below, ends the loop; a no closes the talk and
        // shows the list again.
        if (picked >= kNoJockey) return SayAndClose(speaker, 2133);
        SetMsgJockey(static_cast<uint16_t>(picked), 0);
        if (d.Ask(speaker, 2134)) {
            d.Say(speaker, 2135);
            d.Close();
            SetHorseJockey(id, picked);
            return 1;
        }
        d.Close();
    }
}

int32_t RetireRacehorse(uint32_t id) {
    g_WindowHooks.explainFeature(28);
    Dialogue& d = GetDialogue();
    const uint32_t speaker = TrainerOf(id);
    d.Open(speaker);
    if (GetHorseAge(id) == 2) return SayAndClose(speaker, 2136);
    // These lines are advice: at most one is said, and the question follows in any case. A horse
    // that has raced and has a reserve between 1 and 39 hears none of them.
    if (GetHorseRaceRecord(id, nullptr) == 0) {
        d.Say(speaker, 2137);
    } else if (GetHorseGrowthReserve(id) > 39) {
        d.Say(speaker, 2138);
    } else if (GetHorseGrowthReserve(id) == 0 && GetHorseStrength(id) < 60) {
        d.Say(speaker, 2139);
    }
    if (!d.Ask(speaker, 2142)) {
        d.Close();
        return 0;
    }
    d.Say(speaker, 2144);
    // The next race is read before the plan is cleared below. A horse entered this week is also
    // taken out of the entry, or it would stay in the field after retiring.
    const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(id));
    if (IsRaceCodeValid(next) && IsRaceCodeThisWeek(next)) {
        const uint32_t entry = GetEntrySlotOfCode(next, 1);
        if (IsEntrySlotValid(entry)) RemoveEntry(entry, id);
    }
    SetHorseRetireState(id, 1);
    const uint32_t slot = FindHorseExtraSlot(id);
    if (slot < kExtraSlotCount) ClearRacePlan(slot);
    g_ModalResult = kInfoClosed;
    d.Close();
    return 1;
}
