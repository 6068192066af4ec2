// The follow-up of the player's runners after a race.
#include "raceday/post_race_follow_up.h"

#include <algorithm>

#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/jockey.h"
#include "database/entities/race_calendar.h"
#include "database/rules/race_eligibility.h"
#include "database/entities/race_master.h"
#include "database/rules/race_tables.h"
#include "database/rules/race_plan.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/trainer.h"
#include "framework/numbers.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/message_context.h"
#include "race/race_talks.h"
#include "raceday/payouts.h"
#include "season/race_choice.h"

namespace {

// Handles what a finished race means for the player's runners: reports, series standings, changes
// to their race plans, and settlement of the bets. Init gathers the player's finishing places in
// ascending order, and the later steps walk that list through the stored conditions, runner source
// and result, so it must run first. Races that a horse may no longer enter are dropped before new
// targets are offered, and replanning comes last. The search for a jockey shares a file-wide list
// of horses engaged in the same week, which has to be filled before it is queried.
constexpr uint32_t kFewestFollowedUp = 5;
constexpr uint32_t kFollowUpNoJockey = 400;
constexpr uint32_t kPlayerRanch = 41;
constexpr uint32_t kReturnHomeCost = 1000;   // units of 10,000 yen
constexpr uint32_t kMainSeriesRace = 1379;
constexpr uint32_t kAutumnGateway = 52;
// The walks that prune or compare a horse's later entries start here and leave entry 0 alone.
constexpr uint32_t kPlanFirstLater = 1;

// The secretary's report of a race the player did not watch.
constexpr uint32_t kUnshownPlayerWon = 15036;
constexpr uint32_t kUnshownRunners = 15037;
constexpr uint32_t kUnshownRunner = 15038;
constexpr uint32_t kUnshownJapanRecord = 15039;
constexpr uint32_t kUnshownCourseRecord = 15040;
constexpr uint32_t kUnshownRanchBred = 15041;
// The race right's target race.
constexpr uint32_t kRightEarned = 15042;
constexpr uint32_t kAskRightOverRace = 15043;
constexpr uint32_t kAskRightOverRest = 15044;
constexpr uint32_t kAskRightOverAway = 15045;
constexpr uint32_t kAskRightTarget = 15046;
constexpr uint32_t kRightTaken = 15047;
constexpr uint32_t kRightDeclined = 15048;
constexpr uint32_t kAskRightSooner = 15049;
constexpr uint32_t kRightSooner = 15050;
constexpr uint32_t kRightKept = 15051;
// The plan's clean-up.
constexpr uint32_t kDroppedWithRest = 15052;
constexpr uint32_t kDropped = 15053;
constexpr uint32_t kNextPlanned = 15054;
constexpr uint32_t kNothingPlanned = 15055;
constexpr uint32_t kMustRest = 15056;
// The overseas crowns and the autumn invitation.
constexpr uint32_t kCrownLeg1Won = 15085;
constexpr uint32_t kAskCrownLeg2 = 15086;
constexpr uint32_t kCrownLegTaken = 15087;
constexpr uint32_t kCrownLegDeclined = 15088;
constexpr uint32_t kCrownLeg2Won = 15089;
constexpr uint32_t kAskCrownLeg3 = 15090;
constexpr uint32_t kAutumnInvited = 15091;
constexpr uint32_t kAskAutumn = 15092;
constexpr uint32_t kAutumnWhich = 15093;
constexpr uint32_t kAutumnTurf = 15094;
constexpr uint32_t kAutumnClassic = 15095;
constexpr uint32_t kAutumnDeclined = 15096;
constexpr uint32_t kAskTakeRace = 15097;
constexpr uint32_t kRaceTaken = 15098;
constexpr uint32_t kRaceLeft = 15099;
constexpr uint32_t kInvitationJockey = 15100;
// The series standings.
constexpr uint32_t kMainSeriesLeader = 15104;
constexpr uint32_t kMainSeriesStanding = 15105;
constexpr uint32_t kSeriesLeader = 15106;
constexpr uint32_t kSeriesStanding = 15107;
constexpr uint32_t kNoNextRaceAway = 15108;

// Indexed by leg, in running order: winning entry 0 leads to the offer of entry 1, and winning
// entry 1 to that of entry 2.
constexpr uint16_t kEuropeanLegs[3] = {0x58F8, 0x7438, 0x9D38};
constexpr uint16_t kAmericanLegs[3] = {0x4498, 0x4C58, 0x5818};
const char* const kEuropeanCrownName = "欧州３冠";
const char* const kAmericanCrownName = "米国３冠";
// The codes, races and names of the autumn pair run in parallel and are all indexed by the menu
// choice, so their order must change together.
constexpr uint16_t kAutumnCodes[2] = {0xB058, 0xB018};
constexpr uint16_t kAutumnRaces[2] = {396, 395};
const char* const kAutumnNames[2] = {"ＢＣターフ", "ＢＣクラシック"};

// The standings hold the stored series places and this race's first six.
constexpr uint32_t kStandingsRoom = kSeriesRaceCount * 6 + 6;
// Matches the six spare entries in kStandingsRoom, so each scoring finisher can be appended even
// when none of them is in the stored standings.
constexpr uint32_t kSeriesScoringPlaces = 6;

// The listed horses of ListOtherHorsesInSameSlot, read by IsJockeyFreeForRace.
uint32_t g_SameSlotHorses[kExtraSlotCount] = {};
// Describes the latest ListOtherHorsesInSameSlot call only; the list isn't tied to a horse or
// race, so a query without a fresh call answers for the earlier one.
uint32_t g_SameSlotCount = 0;

bool IsAutoAdvancing() { return IsAutoAdvanceOn() != 0; }

// Works on its own copy of the code, so the constant tables can be passed in and stay without an
// age.
uint16_t WithHorseAge(uint16_t code, uint32_t horse) {
    SetCodeAge(&code, GetHorseAge(horse));
    return code;
}

// An earned race right outside kinds 1-7 counts as none.
uint32_t EarnedRight(uint32_t race, uint32_t place, uint32_t horse) {
    const uint32_t kind = GetEarnedRaceRight(race, place, horse);
    return kind <= 7 ? kind : 0;
}

// A plan's walk removes an entry or moves on, so it ends within twice the entries.
constexpr uint32_t kPlanWalkGuard = 2 * kHorsePlanEntries + 2;

}  // namespace

// ---- Plans ------------------------------------------------------------------------------------------

uint32_t GetPlanEntryWeeks(uint32_t slot, uint32_t entry) {
    // An entry out of range, an empty one, and a rest without a race directly before it all give
    // 0.
    if (entry >= kHorsePlanEntries) return 0;
    uint16_t code = static_cast<uint16_t>(GetPlannedRace(slot, entry));
    if (IsRaceCodeEmpty(code)) return 0;
    // A rest has no date of its own and takes that of the race before it: behind a race five weeks
    // ahead it also reports 5.
    if (IsRaceCodeSpecial(code)) {
        if (entry == 0) return 0;
        code = static_cast<uint16_t>(GetPlannedRace(slot, entry - 1));
        if (!IsRaceCodeSet(code)) return 0;
    }
    return GetWeeksFromDateToCode(GetPeriod(), GetWeekOfPeriod(), code);
}

// Looks at the same entry each time, since a removal brings the next one into its place. Entries
// in the week of the code go too: with the code 6 weeks ahead, entries at 3 and 6 are removed and
// one at 9 ends the walk.
void RemovePlanEntriesBefore(uint32_t slot, uint16_t code) {
    const uint32_t until = GetWeeksUntilCode(code);
    for (uint32_t guard = 0; guard < kPlanWalkGuard; ++guard) {
        if (IsRaceCodeEmpty(static_cast<uint16_t>(GetPlannedRace(slot, kPlanFirstLater)))) return;
        if (GetPlanEntryWeeks(slot, kPlanFirstLater) > until) return;
        RemovePlannedRest(slot, kPlanFirstLater);
    }
}

// Returns the first slot found, or kExtraSlotNone. exceptSlot keeps a horse from being reported as
// its own rival for the race.
uint32_t FindPlayerHorseWithPlannedRace(uint16_t code, uint32_t exceptSlot) {
    for (uint32_t slot = 0; slot < kExtraSlotCount; ++slot) {
        if (slot == exceptSlot || IsExtraSlotFree(slot)) continue;
        if (IsRacePlanned(slot, code)) return slot;
    }
    return kExtraSlotNone;
}

// Returns true when no other horse is engaged, and as a side effect fills the list that
// IsJockeyFreeForRace reads.
bool ListOtherHorsesInSameSlot(uint32_t slot, uint16_t code) {
    g_SameSlotCount = 0;
    for (uint32_t other = 0; other < kExtraSlotCount; ++other) {
        if (other == slot || IsExtraSlotFree(other)) continue;
        for (uint32_t i = 0; i < kHorsePlanEntries; ++i) {
            const uint16_t planned = static_cast<uint16_t>(GetPlannedRace(other, i));
            if (!IsOverseasRaceCode(planned)) continue;
            // A clash is an overseas race in the same week of the year but of another code type;
            // the same type in that week doesn't count.
            if (GetCodeWeekOfYear(planned) == GetCodeWeekOfYear(code) && GetCodeType(planned) != GetCodeType(code)) {
                g_SameSlotHorses[g_SameSlotCount++] = other;
                // One clash is enough. Leaving here lists a horse once at most, which keeps the
                // count within the array of kExtraSlotCount.
                break;
            }
        }
    }
    return g_SameSlotCount == 0;
}

// Needs a ListOtherHorsesInSameSlot call for the race in question first. With an empty list each
// jockey counts as free.
bool IsJockeyFreeForRace(uint32_t jockey) {
    for (uint32_t i = 0; i < g_SameSlotCount; ++i) {
        if (GetPlannedJockey(g_SameSlotHorses[i]) == jockey) return false;
    }
    return true;
}

// ---- The follow-up ----------------------------------------------------------------------------------

bool PostRaceFollowUp::Init(RaceConditions* c, RunnerSource* s, RaceSetup* r) {
    conditions = c;
    source = s;
    result = r;
    count = 0;
    firstRunner = kNoRunner;
    firstPlace = 17;
    places[0] = kNoRunner;
    const uint32_t n = GetFieldRunnerCount();
    // Too small a field returns false and ends the follow-up. A field without a player's runner
    // returns true with count 0, because records and a ranch-bred winner are still reported.
    if (n < kFewestFollowedUp) return false;
    if (!source->HasPlayerRunner()) return true;
    // Going through the finish from first to last leaves places in ascending order, so places[0]
    // equals firstPlace and later loops may stop at the first place that doesn't qualify.
    for (uint32_t p = 0; p < n; ++p) {
        const uint32_t runner = ClampRunnerIndex(result->finishOrder[p]);
        if (!g_RaceRunners[runner].IsPlayerOwned()) continue;
        if (count == 0) {
            firstRunner = runner;
            firstPlace = p;
        }
        places[count++] = p;
    }
    return true;
}

// Both the place and the runner index are clamped. The id returned can still be kRacehorseNone or
// above, which callers test before looking the horse up.
uint32_t PostRaceFollowUp::HorseAt(uint32_t place) const {
    return source->GetHorseId(ClampRunnerIndex(result->finishOrder[std::min<uint32_t>(place, kMaxRunners - 1)]));
}

void PostRaceFollowUp::AnnounceUnshownResult() {
    if (IsAutoAdvancing() || (result->flags & kRaceFlagShown) != 0) return;
    Dialogue& d = GetDialogue();
    const uint32_t winner = HorseAt(0);
    SetMsgRacehorse(static_cast<uint16_t>(winner), 0);
    SetMsgRace(static_cast<uint16_t>(g_RaceId), 0);
    const uint8_t marks = result->recordMarks;
    if (count > 0) {
        d.OpenMessageWindow(CurrentSecretarySpeaker());
        if (firstPlace == 0) {
            d.Say(CurrentSecretarySpeaker(), kUnshownPlayerWon);
        } else {
            // Replaces the winner in name slot 0 with the player's best runner, which is why the
            // record messages below set the winner again.
            SetMsgRacehorse(static_cast<uint16_t>(source->GetHorseId(firstRunner)), 0);
            SetMsgRegister(static_cast<int32_t>(firstPlace + 1), 0);
            d.Say(CurrentSecretarySpeaker(), count == 1 ? kUnshownRunner : kUnshownRunners);
        }
        // Mark 1 alone gives the course record, and only with a player's runner in the field. With
        // marks 1 and 2 both set, only the Japan record below is announced.
        if ((marks & 1) != 0 && (marks & 2) == 0) {
            SetMsgRegister(static_cast<int32_t>(count), 0);
            SetMsgRacehorse(static_cast<uint16_t>(winner), 0);
            d.Say(CurrentSecretarySpeaker(), kUnshownCourseRecord);
        }
    }
    if ((marks & 2) != 0) {
        SetMsgRegister(static_cast<int32_t>(count), 0);
        SetMsgRacehorse(static_cast<uint16_t>(winner), 0);
        // Opens the window itself, since without a player's runner nothing above has opened one.
        d.OpenMessageWindow(CurrentSecretarySpeaker());
        d.Say(CurrentSecretarySpeaker(), kUnshownJapanRecord);
    }
    if (winner < kRacehorseNone && GetHorseBirthRanch(winner) == kPlayerRanch) {
        SetMsgRacehorse(static_cast<uint16_t>(winner), 0);
        d.OpenMessageWindow(CurrentSecretarySpeaker());
        d.Say(CurrentSecretarySpeaker(), kUnshownRanchBred, GetHorseSireName(winner), GetHorseDamName(winner));
    }
}

void PostRaceFollowUp::ShowSeriesStandings() {
    // The cheap tests first: the series search runs after every race otherwise.
    if (IsAutoAdvancing() || count == 0) return;
    const uint16_t code = static_cast<uint16_t>(conditions->GetRaceCode());
    if (FindSeriesSlot(code) >= kSeriesRaceCount) return;
    // Judged by the player's best place alone: if that earns no points, no standings are shown.
    if (GetSeriesPoints(firstPlace) == 0) return;
    uint16_t horses[kStandingsRoom] = {};
    uint32_t totals[kStandingsRoom] = {};
    // Holds back six entries of room so that this race's scorers can't run past the arrays.
    uint32_t n = std::min(BuildSeriesStandings(horses, totals), kStandingsRoom - kSeriesScoringPlaces);
    const uint32_t finishers = std::min(GetFieldRunnerCount(), kSeriesScoringPlaces);
    for (uint32_t p = 0; p < finishers; ++p) {
        const uint32_t h = HorseAt(p);
        if (h >= kRacehorseNone) continue;
        uint32_t j = 0;
        while (j < n && horses[j] != h) ++j;
        // This race's points go on top of the stored ones: a horse with 12 that earns 5 here
        // stands at 17. A horse not yet listed is appended with this race's points only.
        if (j < n) {
            totals[j] += GetSeriesPoints(p);
        } else if (n < kStandingsRoom) {
            horses[n] = static_cast<uint16_t>(h);
            totals[n] = GetSeriesPoints(p);
            ++n;
        }
    }
    // Must come before the messages, which take entry 0 as the leader and j + 1 as the rank.
    SortSeriesStandings(n, horses, totals);
    Dialogue& d = GetDialogue();
    const bool mainSeries = g_RaceId == kMainSeriesRace;
    for (uint32_t p = 0; p < finishers; ++p) {
        const uint32_t h = HorseAt(p);
        if (h >= kRacehorseNone || !IsPlayerHorse(h)) continue;
        uint32_t j = 0;
        while (j < n && horses[j] != h) ++j;
        if (j >= n) continue;
        SetMsgRacehorse(static_cast<uint16_t>(h), 0);
        SetMsgRacehorse(horses[0], 1);
        SetMsgRace(static_cast<uint16_t>(g_RaceId), 0);
        // Register 0 holds the horse's own total, 1 the leader's and 2 the rank.
        SetMsgRegister(static_cast<int32_t>(totals[j]), 0);
        SetMsgRegister(static_cast<int32_t>(totals[0]), 1);
        SetMsgRegister(static_cast<int32_t>(j + 1), 2);
        d.OpenMessageWindow(CurrentSecretarySpeaker());
        if (j == 0) {
            d.Say(CurrentSecretarySpeaker(), mainSeries ? kMainSeriesLeader : kSeriesLeader);
        } else {
            d.Say(CurrentSecretarySpeaker(), mainSeries ? kMainSeriesStanding : kSeriesStanding);
        }
    }
}

void PostRaceFollowUp::DropIneligiblePlannedRaces(uint32_t place) {
    const uint32_t horse = HorseAt(place);
    const uint32_t slot = FindHorseExtraSlot(horse);
    if (slot >= kExtraSlotCount) return;
    bool removed = false;
    bool withRest = false;
    uint32_t i = kPlanFirstLater;
    for (uint32_t guard = 0; i < kHorsePlanEntries && guard < kPlanWalkGuard; ++guard) {
        const uint16_t code = static_cast<uint16_t>(GetPlannedRace(slot, i));
        if (IsRaceCodeEmpty(code)) break;
        // Only valid race codes are put to the eligibility test, so other entries are stepped
        // over. After a removal the index stays put, because the next entry has moved into this
        // place.
        if (IsRaceCodeValid(code) && GetRaceEligibility(horse, code, 1) == 0) {
            withRest = RemovePlannedRest(slot, i) != 0;
            removed = true;
        } else {
            ++i;
        }
    }
    // Under automatic advance the entries are still removed; only the talk is left out.
    if (!removed || IsAutoAdvancing()) return;
    Dialogue& d = GetDialogue();
    SetMsgRacehorse(static_cast<uint16_t>(horse), 0);
    d.OpenMessageWindow(CurrentSecretarySpeaker());
    d.Say(CurrentSecretarySpeaker(), withRest ? kDroppedWithRest : kDropped);
    const uint16_t next = static_cast<uint16_t>(GetPlannedRace(slot, kPlanFirstLater));
    if (IsRaceCodeValid(next)) {
        SetMsgRace(GetRaceIndexFromCode(next), 0);
        d.Say(CurrentSecretarySpeaker(), kNextPlanned);
    } else {
        d.Say(CurrentSecretarySpeaker(), kNothingPlanned);
    }
}

// Reports the first clashing entry through both the code and its index. Without a clash it returns
// kRaceCodeNone and sets the index to kHorsePlanEntries; entry may be null.
uint16_t PostRaceFollowUp::FindPlanConflict(uint32_t slot, uint16_t code, uint32_t* entry) {
    const uint32_t w = GetWeeksUntilCode(code);
    for (uint32_t i = kPlanFirstLater; i < kHorsePlanEntries; ++i) {
        const uint16_t planned = static_cast<uint16_t>(GetPlannedRace(slot, i));
        if (IsRaceCodeEmpty(planned)) break;
        const uint32_t e = GetPlanEntryWeeks(slot, i);
        bool clash = false;
        if (IsRaceCodeSet(planned)) {
            // A planned overseas race blocks four weeks on either side, a domestic one its own
            // week only. For a race 10 weeks ahead, an overseas entry at 7 clashes (3 to 11) and a
            // domestic one at 7 does not. The low edge stops at 0 so that the unsigned value can't
            // wrap.
            const uint32_t low = e > 4 ? e - 4 : 0;
            clash = e == w || (IsOverseasRaceCode(planned) && low <= w && w <= e + 4);
        } else {
            // The rest's end is exclusive: starting at 5 and lasting 3 weeks it clashes with weeks
            // 5, 6 and 7, while a race in week 8 is free.
            clash = e <= w && w < e + GetRestWeeks(planned);
        }
        if (clash) {
            if (entry != nullptr) *entry = i;
            return planned;
        }
    }
    if (entry != nullptr) *entry = kHorsePlanEntries;
    return kRaceCodeNone;
}

// Makes room for a race by dropping what lies within four weeks of it; the caller inserts the race
// itself afterwards.
void PostRaceFollowUp::ClearPlanAroundRace(uint32_t slot, uint16_t code) {
    const uint32_t type = GetCodeType(code);
    const uint32_t w = GetWeeksUntilCode(code);
    const uint32_t low = w > 4 ? w - 4 : 0;
    const uint32_t high = w + 4;
    uint32_t i = kPlanFirstLater;
    for (uint32_t guard = 0; i < kHorsePlanEntries && guard < kPlanWalkGuard; ++guard) {
        const uint16_t planned = static_cast<uint16_t>(GetPlannedRace(slot, i));
        if (IsRaceCodeEmpty(planned)) break;
        const uint32_t e = GetPlanEntryWeeks(slot, i);
        // Relies on the plan being in date order: nothing behind this entry can fall inside the
        // window.
        if (e > high) break;
        bool drop = false;
        if (IsRaceCodeSet(planned)) {
            // Races of the same code type stay, even inside the window. For a race at week 10 the
            // window runs from 6 to 14, both included.
            drop = GetCodeType(planned) != type && low <= e && e <= high;
        } else {
            const uint32_t r = GetRestWeeks(planned);
            // A rest goes when it reaches across an edge of the window: with edges 6 and 14, one
            // starting at 5 for 3 weeks covers 6 and is dropped.
            drop = (e <= low && low <= e + r) || (e <= high && high <= e + r);
        }
        if (drop) {
            RemovePlannedRest(slot, i);
        } else {
            ++i;
        }
    }
}

void PostRaceFollowUp::OfferRaceRightTarget(uint32_t place) {
    const uint32_t horse = HorseAt(place);
    const uint32_t race = g_RaceId;
    const uint32_t kind = EarnedRight(race, place, horse);
    // Without a right to offer, the horse is replanned at once and no window opens.
    if (kind == 0) {
        ReplanAfterRace(race, horse, place);
        return;
    }
    const uint32_t slot = FindHorseExtraSlot(horse);
    if (slot >= kExtraSlotCount) return;
    const uint16_t target = WithHorseAge(GetRaceRightTargetCode(kind), horse);
    const uint16_t targetRace = GetRaceIndexFromCode(target);
    const uint16_t next = static_cast<uint16_t>(GetPlannedRace(slot, kPlanFirstLater));
    Dialogue& d = GetDialogue();
    SetMsgRace(static_cast<uint16_t>(race), 0);
    SetMsgRace(targetRace, 1);
    SetMsgRegister(static_cast<int32_t>(place + 1), 0);
    SetMsgRacehorse(static_cast<uint16_t>(horse), 0);
    d.OpenMessageWindow(CurrentSecretarySpeaker());
    d.Say(CurrentSecretarySpeaker(), kRightEarned);
    // The earned-right message wanted the target in slot 1 and the race just run in slot 0. From
    // here on the target takes slot 0, leaving slot 1 for a clashing race.
    SetMsgRace(targetRace, 0);
    if (IsRacePlanned(slot, target)) {
        // With the target already next in the plan there is nothing to bring forward, so the
        // announcement is all that is said.
        if (!IsRaceCodeValid(next) || IsSameRaceSlot(next, target)) return;
        if (d.Ask(CurrentSecretarySpeaker(), kAskRightSooner)) {
            d.Say(CurrentSecretarySpeaker(), kRightSooner);
            // This also removes the target itself, as entries of its own week go too, so it has to
            // be inserted again.
            RemovePlanEntriesBefore(slot, target);
            InsertPlannedRace(slot, target);
        } else {
            d.Say(CurrentSecretarySpeaker(), kRightKept);
        }
        return;
    }
    uint32_t entry = kHorsePlanEntries;
    // The kind of clash picks the question: an overseas race, a domestic race named in slot 1, a
    // rest, or the plain question when the plan is free.
    const uint16_t clash = FindPlanConflict(slot, target, &entry);
    uint32_t ask = kAskRightTarget;
    if (IsRaceCodeSet(clash)) {
        if (IsOverseasRaceCode(clash)) {
            ask = kAskRightOverAway;
        } else {
            SetMsgRace(GetRaceIndexFromCode(clash), 1);
            ask = kAskRightOverRace;
        }
    } else if (IsRaceCodeSpecial(clash)) {
        ask = kAskRightOverRest;
    }
    if (d.Ask(CurrentSecretarySpeaker(), ask)) {
        d.Say(CurrentSecretarySpeaker(), kRightTaken);
        // entry is an index into the plan as it was searched, so the removal has to precede the
        // insertion.
        if (!IsRaceCodeEmpty(clash)) RemovePlannedRest(slot, entry);
        InsertPlannedRace(slot, target);
    } else {
        d.Say(CurrentSecretarySpeaker(), kRightDeclined);
    }
}

void PostRaceFollowUp::OfferNextCrownLeg(uint32_t place) {
    // Only a win in a race the player watched leads to an offer.
    if (place != 0 || (result->flags & kRaceFlagShown) == 0) return;
    const uint32_t race = g_RaceId;
    // Branches off before the checks of age, grade and meeting, which apply only to the crown
    // legs.
    if (race == kAutumnGateway) {
        OfferAutumnInvitation(0);
        return;
    }
    const uint32_t runner = ClampRunnerIndex(result->finishOrder[0]);
    const uint32_t meeting = conditions->GetMeetingType();
    // Meeting type 4 selects the European legs and type 3 the American ones; other types have no
    // crown.
    if (g_RaceRunners[runner].GetAge() != 3 || !conditions->IsGradeOne() || (meeting != 3 && meeting != 4)) return;
    const uint16_t* legs = meeting == 4 ? kEuropeanLegs : kAmericanLegs;
    const char* crown = meeting == 4 ? kEuropeanCrownName : kAmericanCrownName;
    uint32_t offered = 0;
    if (race == GetRaceIndexFromCode(legs[0])) {
        // The value is the index of the leg to offer and also picks the messages. A win in the
        // last leg matches neither test, so nothing is offered.
        offered = 1;
    } else if (race == GetRaceIndexFromCode(legs[1])) {
        offered = 2;
    } else {
        return;
    }
    const uint32_t horse = HorseAt(0);
    const uint32_t slot = FindHorseExtraSlot(horse);
    if (slot >= kExtraSlotCount) return;
    const uint16_t leg = WithHorseAge(legs[offered], horse);
    if (IsRacePlanned(slot, leg)) return;
    Dialogue& d = GetDialogue();
    const uint32_t trainer = GetHorseTrainer(horse);
    const uint32_t speaker = TrainerSpeaker(trainer);
    SetMsgTrainer(static_cast<uint16_t>(trainer), 0);
    SetMsgRacehorse(static_cast<uint16_t>(horse), 0);
    SetMsgRace(static_cast<uint16_t>(race), 0);
    SetMsgRace(GetRaceIndexFromCode(leg), 1);
    d.OpenMessageWindow(speaker);
    d.Prompt(speaker, offered == 1 ? kCrownLeg1Won : kCrownLeg2Won, crown);
    if (!d.Ask(speaker, offered == 1 ? kAskCrownLeg2 : kAskCrownLeg3)) {
        d.Say(speaker, kCrownLegDeclined, crown);
        return;
    }
    // If the player leaves the race with another horse, both plans stay as they are.
    if (!TakeRaceFromOtherHorse(horse, leg)) return;
    SetMsgRace(GetRaceIndexFromCode(leg), 1);
    d.OpenMessageWindow(speaker);
    d.Say(speaker, kCrownLegTaken);
    AnnounceInvitationJockey(runner, leg);
    // Clashing entries are cleared before the leg is inserted, so it goes into a plan that already
    // has room for it.
    ClearPlanAroundRace(slot, leg);
    InsertPlannedRace(slot, leg);
}

void PostRaceFollowUp::OfferAutumnInvitation(uint32_t place) {
    const uint32_t horse = HorseAt(place);
    const uint32_t slot = FindHorseExtraSlot(horse);
    if (slot >= kExtraSlotCount) return;
    // Having either of the two races planned already rules out the invitation.
    for (uint16_t code : kAutumnCodes) {
        if (IsRacePlanned(slot, WithHorseAge(code, horse))) return;
    }
    Dialogue& d = GetDialogue();
    const uint32_t trainer = GetHorseTrainer(horse);
    const uint32_t speaker = TrainerSpeaker(trainer);
    SetMsgTrainer(static_cast<uint16_t>(trainer), 0);
    SetMsgRacehorse(static_cast<uint16_t>(horse), 0);
    SetMsgRace(static_cast<uint16_t>(g_RaceId), 0);
    SetMsgRace(kAutumnRaces[0], 1);
    SetMsgRace(kAutumnRaces[1], 2);
    // The win counts use registers 1 and 2 to match the race names set in slots 1 and 2.
    SetMsgRegister(static_cast<int32_t>(CountWinsOfRace(horse, kAutumnRaces[0])), 1);
    SetMsgRegister(static_cast<int32_t>(CountWinsOfRace(horse, kAutumnRaces[1])), 2);
    d.OpenMessageWindow(speaker);
    d.Say(speaker, kAutumnInvited);
    // Stays -1 when the question is answered with no, so that answer and a menu result other than
    // 0 or 1 end in the same refusal below.
    int32_t choice = -1;
    if (d.Ask(speaker, kAskAutumn)) {
        d.Prompt(speaker, kAutumnWhich);
        MenuRequest menu;
        menu.count = 2;
        menu.labels = kAutumnNames;
        choice = d.Menu(menu);
    }
    if (choice != 0 && choice != 1) {
        d.OpenMessageWindow(speaker);
        d.Say(speaker, kAutumnDeclined);
        d.CloseMessageWindow();
        return;
    }
    const uint16_t code = WithHorseAge(kAutumnCodes[choice], horse);
    if (TakeRaceFromOtherHorse(horse, code)) {
        SetMsgRace(kAutumnRaces[0], 1);
        SetMsgRace(kAutumnRaces[1], 2);
        d.OpenMessageWindow(speaker);
        d.Say(speaker, choice == 0 ? kAutumnTurf : kAutumnClassic);
        AnnounceInvitationJockey(ClampRunnerIndex(result->finishOrder[std::min<uint32_t>(place, kMaxRunners - 1)]),
                                 code);
        ClearPlanAroundRace(slot, code);
        InsertPlannedRace(slot, code);
    }
    d.CloseMessageWindow();
}

// True means the caller may insert the race, either because no other horse of the player holds it
// or because the player gave it up there. Only the other horse's plan is changed here.
bool PostRaceFollowUp::TakeRaceFromOtherHorse(uint32_t horse, uint16_t code) {
    const uint32_t other = FindPlayerHorseWithPlannedRace(code, FindHorseExtraSlot(horse));
    if (other >= kExtraSlotCount) return true;
    Dialogue& d = GetDialogue();
    SetMsgRace(GetRaceIndexFromCode(code), 0);
    SetMsgRacehorse(static_cast<uint16_t>(horse), 0);
    SetMsgRacehorse(static_cast<uint16_t>(GetExtraSlotHorse(other)), 1);
    const uint32_t speaker = TrainerSpeaker(GetHorseTrainer(horse));
    d.OpenMessageWindow(speaker);
    if (!d.Ask(speaker, kAskTakeRace)) {
        d.Say(speaker, kRaceLeft);
        return false;
    }
    RemovePlannedRest(other, FindPlannedRace(other, code));
    d.Say(speaker, kRaceTaken);
    return true;
}

// Chooses at random among free jockeys, preferring those with an affinity of 30 or more; one at 29
// is picked only if nobody reaches 30. Reads the same-slot list, so that must be filled first.
// Returns kFollowUpNoJockey when nobody is free.
uint32_t PostRaceFollowUp::PickFreeJockey() {
    uint16_t found[kJockeyCount + 1] = {};
    const uint32_t n = std::min<uint32_t>(FindJockeys(0xB0000000u, nullptr, found), kJockeyCount);
    uint16_t liked[kJockeyCount] = {};
    uint16_t free[kJockeyCount] = {};
    uint32_t likedCount = 0;
    uint32_t freeCount = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t j = found[i];
        if (j >= kJockeyCount || !IsJockeyFreeForRace(j)) continue;
        free[freeCount++] = static_cast<uint16_t>(j);
        if (GetJockeyAffinity(j) > 29) liked[likedCount++] = static_cast<uint16_t>(j);
    }
    if (likedCount > 0) return liked[RandomBelow(static_cast<uint16_t>(likedCount))];
    if (freeCount > 0) return free[RandomBelow(static_cast<uint16_t>(freeCount))];
    return kFollowUpNoJockey;
}

void PostRaceFollowUp::AnnounceInvitationJockey(uint32_t runner, uint16_t code) {
    const uint32_t horse = source->GetHorseId(ClampRunnerIndex(runner));
    const uint32_t trainer = GetHorseTrainer(horse);
    uint32_t j = GetHorseJockey(horse);
    // A horse without a jockey of its own falls back on the one who rode it in this race.
    if (j >= kFollowUpNoJockey) j = g_RunnerJockeys[ClampRunnerIndex(runner)];
    const uint32_t slot = FindHorseExtraSlot(horse);
    // The order of the two tests matters: the first fills the list that the second reads. With no
    // other horse engaged the first is true and the rider stays.
    if (!ListOtherHorsesInSameSlot(slot, code) && !IsJockeyFreeForRace(j)) {
        uint16_t stable[2] = {};
        uint32_t n = 0;
        for (uint32_t k = 0; k < 2; ++k) {
            // Replacements are tried in order: one of up to two free stable jockeys at random,
            // then the trainer's other jockey, then anyone free. The result is only named in the
            // message; no plan or horse is changed by it.
            const uint32_t candidate = GetTrainerJockeyB(trainer, k);
            if (candidate < kFollowUpNoJockey && IsJockeyFreeForRace(candidate)) stable[n++] = static_cast<uint16_t>(candidate);
        }
        uint32_t other = kFollowUpNoJockey;
        if (n > 0) {
            other = stable[RandomBelow(static_cast<uint16_t>(n))];
        } else if (GetTrainerJockey(trainer) < kFollowUpNoJockey && IsJockeyFreeForRace(GetTrainerJockey(trainer))) {
            other = GetTrainerJockey(trainer);
        } else {
            other = PickFreeJockey();
        }
        // With nobody free the horse's own rider is named after all.
        if (other < kFollowUpNoJockey) j = other;
    }
    SetMsgJockey(static_cast<uint16_t>(j), 0);
    SetMsgTrainer(static_cast<uint16_t>(trainer), 0);
    const uint32_t speaker = TrainerSpeaker(trainer);
    GetDialogue().OpenMessageWindow(speaker);
    GetDialogue().Say(speaker, kInvitationJockey);
}

void PostRaceFollowUp::RunRunnerFollowUps() {
    if (count == 0) return;
    const uint32_t race = g_RaceId;
    const bool automatic = IsAutoAdvancing();
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t p = places[k];
        // Only a winner, or a runner-up in a graded race, has the plan checked. Places ascend, so
        // the first one that fails ends the loop.
        if (p != 0 && !(p == 1 && conditions->IsGraded())) break;
        DropIneligiblePlannedRaces(p);
    }
    const bool irregular = conditions->IsIrregularRace() != 0;
    // Each race takes one path, crown legs for irregular races and race rights otherwise. Both ask
    // questions, so automatic advance skips them.
    if (!automatic && (irregular || GetRaceRightKind(race) != 0)) {
        for (uint32_t k = 0; k < count; ++k) {
            if (irregular) {
                OfferNextCrownLeg(places[k]);
            } else {
                OfferRaceRightTarget(places[k]);
            }
        }
    }
    Dialogue& d = GetDialogue();
    const bool away = conditions->IsAwayRace() != 0;
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t p = places[k];
        const uint32_t runner = ClampRunnerIndex(result->finishOrder[p]);
        const uint32_t horse = HorseAt(p);
        if (g_RaceRunners[runner].GetWeakFlag() != 0 || GetHorseRestReason(horse) == 0) continue;
        // Automatic advance drops only the message; the return home and its cost below still
        // apply.
        if (!automatic) {
            SetMsgRacehorse(static_cast<uint16_t>(horse), 0);
            SetMsgRegister(static_cast<int32_t>(p + 1), 0);
            d.OpenMessageWindow(CurrentSecretarySpeaker());
            d.Say(CurrentSecretarySpeaker(), kMustRest);
        }
        if (away) {
            SetHorsePlace(horse, 0);
            // Charged for each horse sent home: 1000 units are 10,000,000 yen.
            AddMonthExpense6(kReturnHomeCost);
        }
    }
    const uint16_t code = static_cast<uint16_t>(conditions->GetRaceCode());
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t p = places[k];
        const uint32_t horse = HorseAt(p);
        // Replans only a horse whose next race is still the one just run, so one already moved on
        // by an earlier step isn't replanned here.
        if (!IsSameRaceSlot(static_cast<uint16_t>(GetHorseNextRace(horse)), code)) continue;
        ReplanAfterRace(race, horse, p);
        // The next race is read again because the replanning above may have set one; the trainer
        // speaks only if there is still none.
        if (away && !automatic && !IsRaceCodeValid(static_cast<uint16_t>(GetHorseNextRace(horse)))) {
            const uint32_t trainer = GetHorseTrainer(horse);
            const uint32_t speaker = TrainerSpeaker(trainer);
            SetMsgTrainer(static_cast<uint16_t>(trainer), 0);
            SetMsgRacehorse(static_cast<uint16_t>(horse), 0);
            d.OpenMessageWindow(speaker);
            d.Say(speaker, kNoNextRaceAway);
        }
    }
}

void ProcessMainGameRaceTitles() {
    PostRaceFollowUp follow;
    // A field of fewer than five ends the whole step here, the payout window included.
    if (!follow.Init(&g_MainRaceConditions, &g_MainRunnerSource, &g_RaceSetup)) return;
    follow.AnnounceUnshownResult();
    follow.ShowSeriesStandings();
    follow.RunRunnerFollowUps();
    // Runs even without a player's runner, as bets don't depend on one. The lambda captures
    // nothing, which lets it convert to the plain function pointer that is expected.
    RunPayoutWindow([](uint32_t speaker) { GetDialogue().OpenMessageWindow(speaker); });
    // Several steps above leave their message window open, so it is closed once here for all of
    // them.
    GetDialogue().CloseMessageWindow();
}
