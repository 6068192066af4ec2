// The March and November invitations and the list of the November invitees.
#include "season/invitations.h"

#include <algorithm>
#include <initializer_list>

#include "breeding/player_taste.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/owner.h"
#include "database/entities/owner_params.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/rules/race_plan.h"
#include "database/entities/race_result.h"
#include "database/rules/horse_results.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/trainer.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/message_context.h"
#include "season/fan_vote.h"
#include "season/race_choice.h"
#include "season/vote_invitation_windows.h"

namespace {

// The number of horses from which the March draw of each circuit is made, not the number invited.
constexpr uint32_t kMarchBatch = 20;
constexpr uint32_t kInvitationsOpenClass = 6;

// Half-open id range: `end` is the first id outside it, so {9300, 9350} covers 9300 to 9349.
struct Range {
    uint32_t first, end;
};
constexpr Range kGroupA{kRacehorseOverseasFirst, kRacehorseSecondOverseasFirst};
constexpr Range kGroupB{kRacehorseSecondOverseasFirst, kRacehorseLightFirst};
constexpr Range kSpeedCountry{kRacehorseNeverAwayFirst, kRacehorseRegionalFirst};
constexpr Range kRichCountry{9300, 9350};
constexpr Range kRegional{kRacehorseRegionalFirst, kRacehorseNone};
constexpr Range kForeignLight{kRacehorseOverseasLightFirst, kRacehorseRegionalFirst};

Range RangeOf(CircuitGroup g) { return g == CircuitGroup::A ? kGroupA : kGroupB; }
// Callers test this before they read a runner's record, so a free place or an id of another group
// is dropped first.
bool InIdRange(uint32_t horse, Range r) { return horse >= r.first && horse < r.end; }

// The messages of the invitations' talks.
constexpr uint32_t kMessageInvitationArrives = 14000;
constexpr uint32_t kMessageInvitationQuestion = 14001;
constexpr uint32_t kMessageOwnersHorseInvited = 14006;
constexpr uint32_t kMessageOwnerDeclines = 14007;
constexpr uint32_t kMessageNovemberInvitees = 14008;
constexpr uint32_t kMessagePlayersHorsePlanned = 14009;

// The bound is checked first, so kRacehorseNone never reaches the two record reads. Candidates
// applies this test to every range, so callers' own tests need not repeat it.
bool IsListed(uint32_t horse) {
    return horse < kRacehorseNone && !IsRacehorseSlotFree(horse) && !IsHorseRetired(horse);
}
bool IsInStable(uint32_t horse) { return GetHorsePlace(horse) == 0; }
// The longest distance the horse is taken to manage: its preferred distance plus its range, so
// 1600 with a range of 200 reaches 1800.
uint32_t Reach(uint32_t horse) { return GetHorseRange(horse) + GetHorseDistance(horse); }

using Keep = bool (*)(uint32_t horse);
using Key = uint32_t (*)(uint32_t horse);

// The horses of a range that pass the test, in id order, with their keys sorted highest first when
// a key is given (the sort keeps id order among equals).
std::vector<uint16_t> Candidates(Range r, Keep keep, Key key) {
    std::vector<uint16_t> ids;
    for (uint32_t horse = r.first; horse < r.end; ++horse) {
        if (IsListed(horse) && keep(horse)) ids.push_back(static_cast<uint16_t>(horse));
    }
    if (key != nullptr) {
        // Each key is worked out once before the sort, which matters for ScoreMarchInvitation, as
        // it walks the horse's whole race record. The sort moves the ids along with their keys, so
        // the two arrays must have the same length and order here.
        std::vector<uint32_t> keys(ids.size());
        for (size_t i = 0; i < ids.size(); ++i) keys[i] = key(ids[i]);
        MergeSortArrays<uint32_t, uint16_t, uint32_t>(keys.data(), ids.data(), nullptr,
                                                      static_cast<int32_t>(ids.size()), 0, CompareKeys, 0);
    }
    return ids;
}

void Shuffle(std::vector<uint16_t>& ids) {
    const uint32_t n = static_cast<uint32_t>(ids.size());
    ShuffleUint16(ids.data(), n, n);
}

// Cuts the list to its first entries and then shuffles those, so a caller that takes the front
// gets a random pick among the best. The list must already be in ranked order; a shorter list is
// kept whole.
void Shuffle(std::vector<uint16_t>& ids, size_t first) {
    if (ids.size() > first) ids.resize(first);
    Shuffle(ids);
}

void PlanInto(uint32_t horse, uint16_t code) {
    if (horse < kRacehorseNone) SetHorseNextRace(horse, code, 0);
}
// Grants the race right and plans the race together, so the list of invitees, which reads the
// right, and the horse's plan agree. kRacehorseNone is ignored by both steps.
void InviteTurf(uint32_t horse) {
    if (horse >= kRacehorseNone) return;
    AddRaceRight3(horse);
    PlanInto(horse, kNovemberTurfRace);
}
void InviteDirt(uint32_t horse) {
    if (horse >= kRacehorseNone) return;
    AddRaceRight4(horse);
    PlanInto(horse, kNovemberDirtRace);
}

bool InList(const uint16_t* list, uint32_t size, uint32_t horse) {
    return std::find(list, list + size, static_cast<uint16_t>(horse)) != list + size;
}
uint32_t Filled(const uint16_t* list, uint32_t size) {
    return static_cast<uint32_t>(std::count_if(list, list + size, [](uint16_t h) { return h != kRacehorseNone; }));
}
// Takes the first free place and returns false when the list is full, leaving it unchanged. It
// does not look for duplicates; callers rule those out beforehand.
bool AddToList(uint16_t* list, uint32_t size, uint32_t horse) {
    for (uint32_t i = 0; i < size; ++i) {
        if (list[i] == kRacehorseNone) {
            list[i] = static_cast<uint16_t>(horse);
            return true;
        }
    }
    return false;
}
// Draws one horse at random. The empty check must come first, since there would be no valid index
// to draw.
void AddOneOf(uint16_t* list, uint32_t size, const std::vector<uint16_t>& from) {
    if (from.empty()) return;
    AddToList(list, size, from[RandomBelow(static_cast<uint16_t>(from.size()))]);
}

// Reads the planned race rather than race right 3, so it also holds for a horse that was planned
// for the race without an invitation. The age part of the code is stripped because the constant
// carries none.
bool IsBoundForTurfRace(uint32_t horse) {
    return StripCodeAge(static_cast<uint16_t>(GetHorseNextRace(horse))) == kNovemberTurfRace;
}

// The runners of this season's result that may be picked, split by placed (slots 0-2) and others.
void SplitRunners(uint16_t code, CircuitGroup group, const uint16_t* list, uint32_t size, bool skipTurfBound,
                  uint32_t lastSlot, std::vector<uint16_t>& placed, std::vector<uint16_t>& others) {
    // With no result this season both vectors stay empty, and the callers' draws then add nothing.
    if (IsResultEmpty(code, 0)) return;
    // `lastSlot` is included: 2 reads only the three placed runners, kResultPlaces - 1 reads the
    // whole result.
    for (uint32_t slot = 0; slot <= lastSlot && slot < kResultPlaces; ++slot) {
        const uint32_t horse = GetResultRunner(code, slot, 0);
        if (!InIdRange(horse, RangeOf(group)) || !IsListed(horse) || GetHorseAge(horse) < 3) continue;
        // Leaving out horses already in the list is what keeps a horse that ran in two of the
        // source races from taking two places.
        if (!IsInStable(horse) || InList(list, size, horse)) continue;
        if (skipTurfBound && IsBoundForTurfRace(horse)) continue;
        (slot <= 2 ? placed : others).push_back(static_cast<uint16_t>(horse));
    }
}

void InviteAll(const uint16_t* list, uint32_t size, void (*invite)(uint32_t)) {
    for (uint32_t i = 0; i < size; ++i) {
        if (list[i] != kRacehorseNone) invite(list[i]);
    }
}

// ---- March -----------------------------------------------------------------------------------------

uint32_t g_MarchScore = 0;

struct MarchPoints {
    uint32_t race, win, second;
};
// Race, points for a win, points for second. In the last three races a second place earns nothing,
// though it still counts as a match.
constexpr MarchPoints kMarchPoints[] = {
    {395, 40, 20}, {2010, 30, 15}, {1590, 20, 10}, {1224, 15, 0}, {1243, 10, 0}, {1214, 10, 0},
};
constexpr uint32_t kNoBonusRace = 1214;
constexpr uint32_t kMarchWalkFirstWeek = 8;

// Called for each race of the walk started by ScoreMarchInvitation; it adds to g_MarchScore and
// returns 2 for a race too old to count, 0 for one without points and 1 for a listed race won or
// finished second. `place` counts from 0, so 0 is the winner.
uint32_t AddMarchPoints(uint32_t, uint16_t code, uint32_t place, uint32_t yearsAgo) {
    if (yearsAgo >= 2) return 2;
    // Last season counts only from week index 8, the period times four plus the week: period 1,
    // week 3 gives 7 and is left out, period 2, week 0 gives 8 and counts.
    if (yearsAgo == 1 && GetCodePeriod(code) * 4 + GetCodeWeek(code) < kMarchWalkFirstWeek) return 2;
    if (place > 1) return 0;
    const uint32_t race = GetRaceIndexFromCode(code);
    for (const MarchPoints& p : kMarchPoints) {
        if (p.race != race) continue;
        g_MarchScore += place == 0 ? p.win : p.second;
        // Only a win earns the 5 extra points, and only in a domestic graded dirt race other than
        // kNoBonusRace. A win in race 2010 is thus worth 30, or 35 if that race meets the
        // conditions.
        if (place == 0 && race != kNoBonusRace && IsGradedRace(race) && IsDirtRace(race) && IsDomesticRace(race))
            g_MarchScore += 5;
        return 1;
    }
    return 0;
}

// A score is not required: a graded winner without points remains a candidate and ranks behind
// those with points, in id order.
bool IsMarchCandidate(uint32_t horse) {
    return GetHorseAge(horse) >= 4 && IsHorseGradedWinner(horse) && IsInStable(horse);
}

// Runs as the command of the horse's window that AskMarchInvitation opens. Its 3 for yes comes
// back as the result of Browse there, so the two must keep the same value.
int32_t MarchInvitationTalk(uint32_t horse) {
    SetMsgRacehorse(static_cast<uint16_t>(horse), 0);
    SetMsgRace(GetRaceIndexFromCode(kMarchInvitationRace), 0);
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    d.Open(secretary);
    d.Say(secretary, kMessageInvitationArrives);
    const bool yes = d.Ask(secretary, kMessageInvitationQuestion);
    d.Close();
    return yes ? 3 : 4;
}

// Surface 0 is turf, so this takes all-round and dirt horses. IsLongTurf differs only in the
// surface test, so no horse can pass both and enter the batch twice.
bool IsLongAndNotTurf(uint32_t horse) {
    return GetHorseAge(horse) >= 4 && IsInStable(horse) && Reach(horse) > 1799 && GetHorseSurface(horse) != 0;
}
bool IsLongTurf(uint32_t horse) {
    return GetHorseAge(horse) >= 4 && IsInStable(horse) && Reach(horse) > 1799 && GetHorseSurface(horse) == 0;
}

// Collects up to 20 horses by earnings, then draws `base` to `base` + 2 of them. With 14 horses
// that are not turf horses, the 6 richest turf horses complete the batch; with 20 or more, no turf
// horse gets in.
void InviteMarchBatch(CircuitGroup group, uint32_t base) {
    std::vector<uint16_t> batch = Candidates(RangeOf(group), IsLongAndNotTurf, GetHorseTotalEarnings);
    if (batch.size() >= kMarchBatch) {
        batch.resize(kMarchBatch);
    } else {
        for (uint16_t horse : Candidates(RangeOf(group), IsLongTurf, GetHorseTotalEarnings)) {
            if (batch.size() >= kMarchBatch) break;
            batch.push_back(horse);
        }
    }
    const uint32_t n = RandomBelow(3);
    Shuffle(batch);
    // The batch size is checked as well because both searches together may find fewer horses than
    // are to be invited.
    for (uint32_t i = 0; i < n + base && i < batch.size(); ++i) PlanInto(batch[i], kMarchInvitationRace);
}

// ---- November ----------------------------------------------------------------------------------------

bool IsThreeOrMore(uint32_t horse) { return GetHorseAge(horse) >= 3; }

// An all-round horse, surface 1, passes both this test and IsLongOpenDirt, so the dirt fill has to
// look at the turf invitations itself.
bool IsLongOpenTurf(uint32_t horse) {
    return IsThreeOrMore(horse) && GetHorseClass(horse) == kInvitationsOpenClass && GetHorseSurface(horse) <= 1 &&
           Reach(horse) > 1999;
}
bool IsLongOpenDirt(uint32_t horse) {
    return IsThreeOrMore(horse) && GetHorseClass(horse) == kInvitationsOpenClass && GetHorseSurface(horse) >= 1 &&
           Reach(horse) > 1999;
}

// Fills the list to `target` from the shuffled fill candidates that are not in it yet.
void FillList(uint16_t* list, uint32_t size, uint32_t target, Range group, Keep keep) {
    // `target` is the total wanted, counting the horses already in the list, not the number to
    // add. If the group runs out of candidates the list stays short and its free places are
    // skipped by InviteAll.
    if (Filled(list, size) >= target) return;
    std::vector<uint16_t> fill = Candidates(group, keep, nullptr);
    Shuffle(fill);
    for (uint16_t horse : fill) {
        if (Filled(list, size) >= target) break;
        if (!InList(list, size, horse)) AddToList(list, size, horse);
    }
}

// The GI dirt races of the circuits' first meeting type run this season before this week.
std::vector<uint16_t> RunDirtGradeOnes() {
    // Gathers the codes of the slots first and then keeps those of type 3 that were run before
    // today, so InviteDirtCircuitHorses reads only results of this season's finished races.
    std::vector<uint16_t> codes(kRaceSlotCount + 1);
    const uint32_t n = FindRaceSlotsNoFilter(0, codes.data());
    std::vector<uint16_t> run;
    for (uint32_t i = 0; i < n && i < kRaceSlotCount; ++i) {
        const uint16_t code = codes[i];
        if (GetCodeType(code) != 3 || !IsRaceCodeBeforeToday(code)) continue;
        const uint32_t race = GetRaceIndexFromCode(code);
        if (IsGradeOneRace(race) && IsDirtRace(race)) run.push_back(code);
    }
    return run;
}

}  // namespace

// ---- March -----------------------------------------------------------------------------------------

uint32_t ScoreMarchInvitation(uint32_t horse) {
    // The callback adds to this shared total, so it must be cleared for each horse or the points
    // of the one before would carry over.
    g_MarchScore = 0;
    // The walk is bounded and ends at a code that is no race, so damaged results cannot run on.
    CountCareerRaces(horse, AddMarchPoints, -1);
    return g_MarchScore;
}

// Setting 2 accepts and setting 0 declines whatever the horse; otherwise its speed must be at
// least five times the judgement. Speed 70 with judgement 14 gives 50 and accepts, with judgement
// 15 it gives 46 and declines. The judgement of 0 is turned away before the division.
bool AcceptsMarchInvitation(uint32_t setting, uint32_t policy, uint32_t speed, uint32_t judgement) {
    if (setting == 2) return true;
    if (setting == 0 || policy == 0 || judgement == 0) return false;
    return speed * 10 / judgement >= 50;
}

bool AskMarchInvitation(uint32_t horse) {
    // While the game runs by itself no window may wait for an answer, so the standing answer
    // decides. The player's taste learns only from an answer he gives himself, further down.
    if (IsAutoAdvanceOn()) {
        const uint32_t trainer = GetHorseTrainer(horse);
        return AcceptsMarchInvitation(GetOwnerSetting13(kPlayerOwner), GetTrainerValue2(trainer), GetHorseSpeed(horse),
                                      GetTrainerJudgement2(trainer));
    }
    // The horse's window opens on the invitation, whose talk is its command.
    InfoRequest window;
    window.kind = InfoWindow::Racehorse;
    window.id = horse;
    window.action = MarchInvitationTalk;
    const bool yes = GetDialogue().Browse(window) == 3;
    LearnPlayerParam44(yes ? 1 : 0);
    return yes;
}

void InviteTopDirtHorse() {
    // Best score first over the domestic horses, player's and others' together; equal scores keep
    // id order.
    const std::vector<uint16_t> ranked = Candidates({0, kRacehorseOverseasFirst}, IsMarchCandidate, ScoreMarchInvitation);
    uint32_t invitee = kRacehorseNone;
    // The player is asked only when his horse ranks first. The order of the tests matters: the
    // question comes last, so it is not put for a horse that is retiring.
    if (!ranked.empty() && IsPlayerHorse(ranked[0]) && !IsHorseRetiring(ranked[0]) && AskMarchInvitation(ranked[0])) {
        invitee = ranked[0];
    } else {
        // Reached when the first horse is not the player's, when it is retiring or when the player
        // declined. The player's other horses are passed over, so he gets at most one question.
        for (uint16_t horse : ranked) {
            if (!IsHorseRetiring(horse) && !IsPlayerHorse(horse)) {
                invitee = horse;
                break;
            }
        }
    }
    HomeScheduleScope pass;   // the withdrawn horses are planned again in one pass
    // Everyone but the invitee loses the race, even when nobody was invited: `invitee` is then
    // kRacehorseNone, which matches no horse, so this loop must run before the return below.
    for (uint32_t horse = 0; horse < kRacehorseOverseasFirst; ++horse) {
        if (IsListed(horse) && !IsHorseRetiring(horse) && horse != invitee)
            WithdrawFromRace(horse, kMarchInvitationRace);
    }
    if (invitee == kRacehorseNone) return;
    if (IsPlayerHorse(invitee)) {
        // A player's horse keeps its plans in its extra slot, so the race is inserted there
        // instead of being set as the next race by PlanInto.
        InsertPlannedRace(FindHorseExtraSlot(invitee), kMarchInvitationRace);
        return;
    }
    const uint32_t owner = GetHorseOwner(invitee);
    const bool talk = !IsAutoAdvanceOn();
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    if (talk) {
        SetMsgRacehorse(static_cast<uint16_t>(invitee), 0);
        SetMsgOwner(static_cast<uint16_t>(owner), 0);
        SetMsgRace(GetRaceIndexFromCode(kMarchInvitationRace), 0);
        d.Open(secretary);
        d.Say(secretary, kMessageOwnersHorseInvited);
        d.Close();
    }
    // Only owners below kOwnerDetailedCount are asked for the setting; horses of other owners
    // simply accept. A refusal ends the invitation: it does not pass to the next horse in the
    // ranking.
    if (owner < kOwnerDetailedCount && GetOwnerSetting13(owner) == 0) {
        if (talk) {
            d.Open(secretary);
            d.Say(secretary, kMessageOwnerDeclines);
            d.Close();
        }
        return;
    }
    PlanInto(invitee, kMarchInvitationRace);
}

// Six to eight horses of this group are planned, against five to seven of the other.
void InviteCircuitHorsesB() { InviteMarchBatch(CircuitGroup::B, 6); }
void InviteCircuitHorsesA() { InviteMarchBatch(CircuitGroup::A, 5); }

void InviteMarchRace() {
    InviteTopDirtHorse();
    InviteCircuitHorsesB();
    InviteCircuitHorsesA();
}

// ---- November ----------------------------------------------------------------------------------------

void InviteSpeedHorses() {
    // One draw sets both numbers: two horses from the ten fastest, or one from the five fastest.
    const bool two = ChancePercent(25) != 0;
    std::vector<uint16_t> ids = Candidates(kSpeedCountry, IsThreeOrMore, GetHorseSpeed);
    Shuffle(ids, two ? 10 : 5);
    for (size_t i = 0; i < ids.size() && i < (two ? 2u : 1u); ++i) InviteTurf(ids[i]);
}

void InviteRichHorse() {
    if (!ChancePercent(25)) return;
    const std::vector<uint16_t> ids = Candidates(kRichCountry, IsThreeOrMore, GetHorseTotalEarnings);
    if (ids.empty()) return;
    // Picks one of the two highest earners; the minimum keeps the index inside a list that holds a
    // single horse.
    InviteTurf(ids[RandomBelow(static_cast<uint16_t>(std::min<size_t>(ids.size(), 2)))]);
}

void PickFromResult(uint16_t code, CircuitGroup group, uint16_t* list, uint32_t size) {
    std::vector<uint16_t> placed, others;
    // The runners are split once before either draw. That is sound because `placed` and `others`
    // share no horse, so the first pick cannot come up again in the second.
    SplitRunners(code, group, list, size, false, kResultPlaces - 1, placed, others);
    AddOneOf(list, size, placed);
    AddOneOf(list, size, others);
}

void PickPlacedFromResult(uint16_t code, CircuitGroup group, uint16_t* list, uint32_t size) {
    std::vector<uint16_t> placed, others;
    SplitRunners(code, group, list, size, false, 2, placed, others);
    AddOneOf(list, size, placed);
}

// Each of the two results gives at most one placed and one other runner, which together can fill
// the four places. The fill supplies what is missing, for instance three horses when the first
// race gave one and the second has no result.
void InviteCircuitB() {
    uint16_t list[4] = {kRacehorseNone, kRacehorseNone, kRacehorseNone, kRacehorseNone};
    PickFromResult(0x9D38, CircuitGroup::B, list, 4);
    PickFromResult(0x7438, CircuitGroup::B, list, 4);
    FillList(list, 4, 4, kGroupB, IsLongOpenTurf);
    InviteAll(list, 4, InviteTurf);
}

// Two horses at most from the first result and one placed runner from the second match the three
// places.
void InviteCircuitA() {
    uint16_t list[3] = {kRacehorseNone, kRacehorseNone, kRacehorseNone};
    PickFromResult(0xB058, CircuitGroup::A, list, 3);
    PickPlacedFromResult(0x8198, CircuitGroup::A, list, 3);
    FillList(list, 3, 3, kGroupA, IsLongOpenTurf);
    InviteAll(list, 3, InviteTurf);
}

void InviteRegionalHorses() {
    const uint32_t n = ChancePercent(25) ? 2 : 1;
    std::vector<uint16_t> ids = Candidates(kRegional, IsThreeOrMore, GetHorseTotalEarnings);
    // The pool is twice the number invited: one of the two highest earners, or two of the top
    // four.
    Shuffle(ids, 2 * n);
    for (uint32_t i = 0; i < n && i < ids.size(); ++i) InviteDirt(ids[i]);
}

// Works in three steps: runners of one result, then winners of this season's finished dirt races,
// then a fill if fewer than four were found. The turf invitations must be done before, since
// horses bound for that race are skipped. The six places suffice for the largest case, three
// horses from each of the first two steps.
void InviteDirtCircuitHorses() {
    constexpr uint32_t kSize = 6;
    uint16_t list[kSize] = {kRacehorseNone, kRacehorseNone, kRacehorseNone, kRacehorseNone, kRacehorseNone, kRacehorseNone};
    if (!IsResultEmpty(0xB018, 0)) {
        std::vector<uint16_t> placed, others;
        // `skipTurfBound` is set here, unlike in the turf picks, so a horse just invited to the
        // turf race is not planned over.
        SplitRunners(0xB018, CircuitGroup::A, list, kSize, true, kResultPlaces - 1, placed, others);
        AddOneOf(list, kSize, placed);
        const uint32_t more = ChancePercent(25) ? 2 : 1;
        Shuffle(others);
        for (uint32_t i = 0; i < more && i < others.size(); ++i) AddToList(list, kSize, others[i]);
    }
    std::vector<uint16_t> winners;
    for (uint16_t code : RunDirtGradeOnes()) {
        const uint32_t horse = GetResultRunner(code, 0, 0);
        if (!InIdRange(horse, kGroupA) || !IsListed(horse) || GetHorseAge(horse) < 3 || !IsInStable(horse)) continue;
        if (InList(list, kSize, horse) || IsBoundForTurfRace(horse)) continue;
        // A horse that won several of these races enters once, so its chance in the shuffle is no
        // greater than that of a single winner.
        if (std::find(winners.begin(), winners.end(), horse) == winners.end()) winners.push_back(static_cast<uint16_t>(horse));
    }
    const uint32_t take = ChancePercent(25) ? 3 : 2;
    Shuffle(winners);
    uint32_t added = 0;
    for (uint16_t horse : winners) {
        if (added >= take) break;
        if (!InList(list, kSize, horse) && AddToList(list, kSize, horse)) ++added;
    }
    // Done before the fill so that the rights are already set: the fill recognises these horses by
    // HasRaceRight4 and not by the list.
    InviteAll(list, kSize, InviteDirt);
    const uint32_t invited = Filled(list, kSize);
    if (invited >= 4) return;
    // Brings the total to four or five: with two invited, two or three more are sought. The return
    // above keeps the unsigned subtraction from going below zero.
    const uint32_t more = RandomBelow(2) + 4 - invited;
    std::vector<uint16_t> fill = Candidates(kGroupA, IsLongOpenDirt, nullptr);
    Shuffle(fill);
    uint32_t count = 0;
    for (uint16_t horse : fill) {
        if (count >= more) break;
        // A horse already invited to either race keeps its one place in the lists.
        if (HasRaceRight4(horse) || HasRaceRight3(horse)) continue;
        InviteDirt(horse);
        ++count;
    }
}

// The order is part of the rules. Each race's old rights are cleared before its new invitees are
// entered, and the turf field is settled before the dirt field, which leaves out the horses taken.
// The list is shown last, when both are complete.
void InviteNovemberRaces() {
    ClearRaceRights3();
    InviteSpeedHorses();
    InviteRichHorse();
    InviteCircuitB();
    InviteCircuitA();
    ClearRaceRights4();
    InviteRegionalHorses();
    InviteDirtCircuitHorses();
    if (!IsAutoAdvanceOn()) ShowInvitationList();
}

// ---- The list ------------------------------------------------------------------------------------------

std::vector<uint16_t> ListInvitedHorses(uint32_t right) {
    // Any value other than 3 is read as right 4.
    auto holds = [right](uint32_t horse) { return right == 3 ? HasRaceRight3(horse) != 0 : HasRaceRight4(horse) != 0; };
    // One block ordered by the name words, the first then the second, smallest first; foreign
    // horses and then regional ones are two blocks.
    auto block = [&](std::initializer_list<Range> ranges, std::vector<uint16_t>& out) {
        std::vector<uint16_t> ids;
        std::vector<uint32_t> keys;
        for (const Range& r : ranges) {
            for (uint32_t horse = r.first; horse < r.end; ++horse) {
                if (!IsListed(horse) || GetHorseAge(horse) < 3 || !holds(horse)) continue;
                ids.push_back(static_cast<uint16_t>(horse));
                // The first word fills the upper 16 bits and the second the lower, so one
                // comparison orders by both: words 5 and 9 give 0x00050009, which sorts before
                // 0x00060000 for 6 and 0.
                keys.push_back((GetHorseNameWord(horse, 0) & 0xFFFF) << 16 | (GetHorseNameWord(horse, 1) & 0xFFFF));
            }
        }
        MergeSortArrays<uint32_t, uint16_t, uint32_t>(keys.data(), ids.data(), nullptr,
                                                      static_cast<int32_t>(ids.size()), 1, CompareKeys, 0);
        out.insert(out.end(), ids.begin(), ids.end());
    };
    std::vector<uint16_t> all;
    block({kGroupA, kGroupB, kForeignLight}, all);
    // Regional horses are invited only to the dirt race, so the turf list has no block for them.
    if (right != 3) block({kRegional}, all);
    return all;
}

// Sets both race names first, in places 0 and 1, because the messages that follow are spoken with
// them.
void TalkAboutInvitations() {
    SetMsgRace(GetRaceIndexFromCode(kNovemberTurfRace), 0);
    SetMsgRace(GetRaceIndexFromCode(kNovemberDirtRace), 1);
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    d.Open(secretary);
    d.Say(secretary, kMessageNovemberInvitees);
    std::vector<uint16_t> mine(kRacehorseCount + 1);
    const uint32_t n = FindPlayerHorsesNoFilter(0, mine.data());
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t slot = FindHorseExtraSlot(mine[i]);
        // An answer below 10 is taken as the place of the race among the horse's plans. One horse
        // with either race is enough: the line is said once and the loop ends.
        if (FindPlannedRace(slot, kNovemberTurfRace) < 10 || FindPlannedRace(slot, kNovemberDirtRace) < 10) {
            d.Say(secretary, kMessagePlayersHorsePlanned);
            break;
        }
    }
    d.Close();
}
