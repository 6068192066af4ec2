// The fan votes of the two grand prix: counting, ranking, answers, the election and withdrawals.
#include "season/fan_vote.h"

#include <algorithm>

#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/rules/race_plan.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "database/entities/season_services.h"
#include "database/entities/trainer.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "info/info_windows.h"
#include "media/message_context.h"
#include "season/race_choice.h"
#include "season/vote_invitation_windows.h"

namespace {

// The class value a horse needs to enter the ranked vote. The wider fallback in RankFanVote
// ignores it.
constexpr uint32_t kOpenClass = 6;
// Below this many open-class horses every class takes part.
constexpr uint32_t kOpenClassMinimum = 50;
// FindPlannedRace gives an entry index, and a result of 10 or more is read here as "not in the
// plan".
constexpr uint32_t kPlanEntries = 10;

// The messages of the vote and of the trainer's talk about running.
constexpr uint32_t kMessageVoteOut = 14010;
constexpr uint32_t kMessageTopOfVote = 14011;
constexpr uint32_t kMessageInTopTen = 14012;
constexpr uint32_t kMessageLowerDown = 14013;
constexpr uint32_t kMessageNotShown = 14014;
constexpr uint32_t kMessageTooManyOfOurs = 14015;
constexpr uint32_t kMessageAtPasture = 14016;
constexpr uint32_t kMessageAway = 14017;
constexpr uint32_t kMessageBoundOverseas = 14018;
constexpr uint32_t kMessageTiredOut = 14019;
constexpr uint32_t kMessageAlreadyPlanned = 14020;
constexpr uint32_t kMessageFarAndPoor = 14021;
constexpr uint32_t kMessageAskFarAndPoor = 14022;
constexpr uint32_t kMessageYesIfCondition = 14023;
constexpr uint32_t kMessageNoCondition = 14024;
constexpr uint32_t kMessageAskFar = 14025;
constexpr uint32_t kMessageYesFar = 14026;
constexpr uint32_t kMessageNoKeepPlan = 14027;
constexpr uint32_t kMessageCloseAndPoor = 14028;
constexpr uint32_t kMessageAskCloseAndPoor = 14029;
constexpr uint32_t kMessageAskClose = 14030;
constexpr uint32_t kMessageYes = 14031;
constexpr uint32_t kMessageAskNothingPlanned = 14032;
constexpr uint32_t kMessageNo = 14033;

// Retiring horses are not filtered here. The answers and the final withdrawal pass test
// IsHorseRetiring on their own.
bool IsListedHorse(uint32_t horse) { return !IsRacehorseSlotFree(horse) && !IsHorseRetired(horse); }


// The age field is stripped from both codes, so a horse's next race matches the grand prix code
// whatever age either of them carries.
bool IsSameSlot(uint32_t a, uint16_t b) {
    return StripCodeAge(static_cast<uint16_t>(a)) == StripCodeAge(b);
}

// The code at the age the horse has this season, so that week distances to its plan are right.
uint16_t AtHorseAge(uint16_t code, uint32_t horse) {
    // Writes into the by-value parameter, so the caller's code keeps its own age.
    SetCodeAge(&code, GetHorseAge(horse));
    return code;
}

// The limit depends on the state: a condition of 74 is poor in state 0 but not in state 2, where
// poor starts below 60. In other states no condition counts as poor.
bool IsPoorCondition(uint32_t condition, uint32_t state) {
    return (state == 0 && condition < 75) || (state == 2 && condition < 60);
}

bool HasPlanned(uint32_t horse, uint16_t code) {
    const uint32_t slot = FindHorseExtraSlot(horse);
    return FindPlannedRace(slot, code) < kPlanEntries;
}

// Counts (and with rights given marks) the foreign horses already bound for the race.
uint32_t CountForeignPlanned(uint16_t code, bool giveRights) {
    // The rights are written only when asked for, so RankFanVoteCandidates can count the same
    // horses without touching the election's marks.
    uint32_t n = 0;
    auto visit = [&](uint32_t first, uint32_t end) {
        for (uint32_t horse = first; horse < end; ++horse) {
            if (!IsSameSlot(GetHorseNextRace(horse), code) || !IsRaceCodeValid(static_cast<uint16_t>(GetHorseNextRace(horse))))
                continue;
            if (giveRights) AddRaceRight3(horse);
            ++n;
        }
    };
    visit(kRacehorseOverseasFirst, kRacehorseLightFirst);
    visit(kRacehorseOverseasLightFirst, kRacehorseRegionalFirst);
    return n;
}

// Stands in for the trainer's talk while automatic advance runs. The refusals come first, then a
// race already in the plan is a sure yes, and only after that do condition and the trainer's
// policy decide by chance.
bool AutomaticEntry(uint32_t horse, uint16_t code) {
    if (GetHorsePlace(horse) != 0) return false;
    // Stricter than the talk, which refuses an overseas booking only when the week distance is
    // above -4.
    if (IsOverseasRaceCode(static_cast<uint16_t>(GetHorseNextRace(horse)))) return false;
    if (GetHorseStateCode4(horse) == 2 && GetHorseRestCounter(horse) < 3) return false;
    if (HasPlanned(horse, code)) return true;
    const uint32_t chance = FanVoteEntryChance(GetHorseCondition(horse), GetHorseConditionState(horse),
                                               GetTrainerValue2(GetHorseTrainer(horse)));
    return ChancePercent(chance) != 0;
}

// The talk's results, handed back through the horse's window. OfferFanVoteEntry enters the horse
// only on kAccepted, so any other result counts as a no.
constexpr int32_t kAccepted = 3;
constexpr int32_t kDeclined = 4;

// The trainer's question and his answer to the player's.
int32_t Answer(uint32_t trainer, uint32_t question, uint32_t yesMessage, uint32_t noMessage) {
    Dialogue& d = GetDialogue();
    if (d.Ask(trainer, question)) {
        d.Say(trainer, yesMessage);
        return kAccepted;
    }
    d.Say(trainer, noMessage);
    return kDeclined;
}

// Accepting here also clears the plan of the races of the next five weeks.
int32_t AnswerDropping(uint32_t horse, uint32_t trainer, uint32_t question, uint32_t yesMessage, uint32_t noMessage) {
    const int32_t result = Answer(trainer, question, yesMessage, noMessage);
    // Runs only after a yes, so a refusal leaves the plan as it was. The grand prix itself is
    // inserted later by OfferFanVoteEntry, after this clearing.
    if (result == kAccepted) DropPlannedRacesBefore(FindHorseExtraSlot(horse), 5);
    return result;
}

// The trainer's word that the horse cannot run.
int32_t Declined(uint32_t trainer, uint32_t message) {
    GetDialogue().Say(trainer, message);
    return kDeclined;
}

// Works from hard refusals to questions: place, overseas booking, fatigue, then a race already
// planned, then no valid next race, and last the distance to the next race. Each step returns, so
// the later ones can rely on the earlier ones having failed.
int32_t TalkAboutEntry(uint32_t horse, uint16_t code, uint32_t trainer) {
    const uint32_t place = GetHorsePlace(horse);
    if (place == 1) return Declined(trainer, kMessageAtPasture);
    if (place >= 2) return Declined(trainer, kMessageAway);
    const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(horse));
    const uint16_t grandPrix = AtHorseAge(code, horse);
    const bool nextValid = IsRaceCodeValid(next) != 0;
    const int32_t weeks = nextValid ? GetWeeksBetweenCodes(next, grandPrix) : 0;
    // A distance of -3 still refuses, while -4 lets the talk go on. With no valid next race the
    // distance is a mere 0, so validity is tested first.
    if (nextValid && IsOverseasRaceCode(next) && weeks > -4) return Declined(trainer, kMessageBoundOverseas);
    if (GetHorseStateCode4(horse) == 2 && GetHorseRestCounter(horse) <= 2) return Declined(trainer, kMessageTiredOut);
    // Uses the plain answer, so a yes drops no other planned races.
    if (HasPlanned(horse, code)) return Answer(trainer, kMessageAlreadyPlanned, kMessageYes, kMessageNo);
    if (!nextValid) return AnswerDropping(horse, trainer, kMessageAskNothingPlanned, kMessageYes, kMessageNo);
    // Message slot 1 names the horse's next race. Slot 0 already holds the grand prix, set by
    // FanVoteEntryTalk.
    SetMsgRace(GetRaceIndexFromCode(next), 1);
    const bool poor = IsPoorCondition(GetHorseCondition(horse), GetHorseConditionState(horse));
    const uint32_t apart = static_cast<uint32_t>(weeks < 0 ? -weeks : weeks);
    Dialogue& d = GetDialogue();
    // Three weeks or more apart, in either direction, both races can stand and nothing is dropped.
    // At two weeks or less the questions below go through AnswerDropping, so a yes clears the near
    // plan.
    if (apart >= 3) {
        if (poor) {
            d.Say(trainer, kMessageFarAndPoor);
            return Answer(trainer, kMessageAskFarAndPoor, kMessageYesIfCondition, kMessageNoCondition);
        }
        return Answer(trainer, kMessageAskFar, kMessageYesFar, kMessageNoKeepPlan);
    }
    if (poor) {
        d.Say(trainer, kMessageCloseAndPoor);
        return AnswerDropping(horse, trainer, kMessageAskCloseAndPoor, kMessageYesIfCondition, kMessageNoCondition);
    }
    return AnswerDropping(horse, trainer, kMessageAskClose, kMessageYes, kMessageNoKeepPlan);
}

}  // namespace

// Votes grow with earnings, placings and popularity, in whole-number steps: earnings 1000, points
// 100 and popularity 50 give (500 + 100) * 50 / 20 = 1500. The result also depends on
// g_CurrentRaceSlot, which must be set to the vote's race before the call.
uint32_t CountFanVotes(uint32_t horse) {
    uint32_t votes = (GetHorseClassEarnings(horse) / 2 + SumHorsePlacePoints(horse)) * GetHorsePopularity(horse) / 20;
    const bool june = IsSameSlot(g_CurrentRaceSlot, kJuneGrandPrix);
    // Each condition that holds takes a fifth off what is left, so they compound: with two of them
    // 1500 votes fall to 1200 and then to 960. The age condition counts only in the June vote.
    const bool scaled[] = {
        GetHorseSurface(horse) == 2,
        GetHorseRange(horse) + GetHorseDistance(horse) < 1800,
        june && GetHorseAge(horse) == 3,
        IsHorseInjuredResting(horse) != 0,
    };
    for (bool s : scaled) {
        if (s) votes = MulDiv(votes, 4, 5);
    }
    return votes;
}

// A horse ruled out here keeps its votes and its rank; MarkFanVoteAnswers only marks it as
// declining.
bool IsUnavailableForFanVote(uint32_t horse) {
    if (GetHorsePlace(horse) != 0) return true;
    const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(horse));
    if (IsRaceCodeValid(next) && IsOtherCircuitCode(next)) return true;
    if (GetHorseRestCounter(horse) >= 3) return true;
    // This limit lies below the 1800 of CountFanVotes: a sum of 1700 costs votes but still leaves
    // the horse available.
    return GetHorseRange(horse) + GetHorseDistance(horse) < 1600;
}

// Fills the ranking from scratch and leaves the current race globals on the vote's race.
// CountFanVotes reads them during the ranking and FanVoteEntryTalk afterwards.
void RankFanVote(uint16_t code, uint32_t alreadyIn, FanVoteRanking& r) {
    const uint32_t field = GetRaceFieldSize(GetRaceIndexFromCode(code));
    r.code = code;
    // The counts are unsigned, so the comparison keeps a full field from wrapping: a field of 18
    // with 20 already in gives 0 places.
    r.places = field > alreadyIn ? field - alreadyIn : 0;
    g_CurrentRaceSlot = code;
    g_CurrentRaceIndex = GetRaceIndexFromCode(code);
    r.ids.clear();
    r.votes.clear();
    for (uint32_t horse = 0; horse < kRacehorseOverseasFirst; ++horse) {
        if (!IsListedHorse(horse) || GetHorseAge(horse) < 3 || GetHorseClass(horse) != kOpenClass) continue;
        r.ids.push_back(static_cast<uint16_t>(horse));
        r.votes.push_back(CountFanVotes(horse));
    }
    if (r.ids.size() < kOpenClassMinimum) {
        // Too few open-class horses for a vote worth the name: every class competes, unranked.
        r.ids.clear();
        for (uint32_t horse = 0; horse < kRacehorseOverseasFirst; ++horse) {
            if (IsListedHorse(horse) && GetHorseAge(horse) >= 3) r.ids.push_back(static_cast<uint16_t>(horse));
        }
        // The sort moves votes and ids together, so both arrays must have the same length even
        // when no votes are counted.
        r.votes.assign(r.ids.size(), 0);
    }
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(r.votes.data(), r.ids.data(), nullptr,
                                                  static_cast<int32_t>(r.votes.size()), 0, CompareKeys, 0);
    // The end mark is added only after the sort, since from here on ids is one longer than votes.
    r.ids.push_back(static_cast<uint16_t>(kRacehorseNone));
    MarkFanVoteAnswers(r);
}

// Walks down the ranking and lets the first available horses accept, as many as there are places.
// With 2 places and the first of four horses unavailable, the answers are declined, accepts,
// accepts, undecided. Needs r.places and the sorted ids.
void MarkFanVoteAnswers(FanVoteRanking& r) {
    r.answers.assign(r.Count(), kFanVoteUndecided);
    uint32_t available = 0;
    for (uint32_t i = 0; i < r.Count(); ++i) {
        const uint32_t horse = r.ids[i];
        // Retiring horses and the player's stay undecided and use up no place here. The player's
        // horses are asked only during the election.
        if (IsHorseRetiring(horse) || IsPlayerHorse(horse)) continue;
        if (IsUnavailableForFanVote(horse)) {
            r.answers[i] = kFanVoteDeclined;
            continue;
        }
        ++available;
        if (available <= r.places) r.answers[i] = kFanVoteAccepts;
    }
}

uint32_t FanVoteEntryChance(uint32_t c, uint32_t state, uint32_t policy) {
    // Poor means a condition below 75, so the unsigned subtractions below cannot wrap. An unknown
    // policy falls through to the second switch and ends at 0.
    if (IsPoorCondition(c, state)) {
        switch (policy) {
            case 2: return std::min(100u, c);
            case 0: return std::min(100u, 150 - c);
            case 1: return std::min(100u, 120 - c);
            default: break;
        }
    }
    // Twice the margin above the policy's threshold, capped at 100: a condition of 80 gives 60 for
    // policy 2, 20 for policy 0 and 40 for policy 1. The comparisons keep the unsigned differences
    // from wrapping at or below the threshold.
    switch (policy) {
        case 2: return c > 50 ? std::min(2 * c - 100, 100u) : 0;
        case 0: return std::min(2 * (c > 70 ? c - 70 : 0), 100u);
        case 1: return std::min(2 * (c > 60 ? c - 60 : 0), 100u);
        default: return 0;
    }
}

// Serves as the action of the horse's window and receives nothing but the horse, so it takes the
// race from g_CurrentRaceSlot. RankFanVote must have run for the same vote before.
int32_t FanVoteEntryTalk(uint32_t horse) {
    const uint16_t code = g_CurrentRaceSlot;
    const uint32_t trainer = GetHorseTrainer(horse);
    SetMsgRace(GetRaceIndexFromCode(code), 0);
    SetMsgRacehorse(static_cast<uint16_t>(horse), 0);
    SetMsgTrainer(static_cast<uint16_t>(trainer), 0);
    Dialogue& d = GetDialogue();
    const uint32_t speaker = TrainerSpeaker(trainer);
    // A talk that is already running is used as it is; a new one is opened only when there is
    // none.
    if (!d.IsTalking()) d.Open(speaker);
    const int32_t result = TalkAboutEntry(horse, code, speaker);
    d.Close();
    return result;
}

bool OfferFanVoteEntry(uint32_t horse, uint16_t code, uint32_t answer, uint32_t playerElected) {
    if (!IsPlayerHorse(horse)) {
        // An undecided horse passes, so horses ranked below the first acceptances move up when
        // others drop out.
        if (answer == kFanVoteDeclined) return false;
        const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(horse));
        const bool earlierGradeOne = IsRaceCodeValid(next) && IsGradeOneRace(GetRaceIndexFromCode(next)) &&
                                     StripCodeAge(next) < StripCodeAge(code);
        // A horse bound for a grade one race earlier in the season keeps that as its next race,
        // yet still counts as elected and takes a place.
        if (!earlierGradeOne) SetHorseNextRace(horse, code, 0);
        return true;
    }
    // Tested before asking, so once the player's limit is reached his further horses are passed
    // over without a talk.
    if (playerElected >= kFanVotePlayerMax) return false;
    const uint32_t slot = FindHorseExtraSlot(horse);
    if (!IsAutoAdvanceOn()) {
        // The horse's window opens on the trainer's talk, which is its command.
        InfoRequest window;
        window.kind = InfoWindow::Racehorse;
        window.id = horse;
        window.action = FanVoteEntryTalk;
        if (GetDialogue().Browse(window) != kAccepted) return false;
        InsertPlannedRace(slot, code);
        return true;
    }
    if (!AutomaticEntry(horse, code)) return false;
    // The trainer's yes must reach the plan, or the elected horse would never run.
    if (FindPlannedRace(slot, code) >= kPlanEntries) InsertPlannedRace(slot, code);
    return true;
}

// Ranks count from zero, so rank 9 is tenth place and still gets the top ten message.
// AnnounceFanVote passes kRacehorseNone when no horse of the player is among the shown ranks.
uint32_t FanVoteRankMessage(uint32_t rank) {
    if (rank == 0) return kMessageTopOfVote;
    if (rank < 10) return kMessageInTopTen;
    if (rank < kFanVoteShownRanks) return kMessageLowerDown;
    return kMessageNotShown;
}

uint16_t LatestGradedWin(uint32_t horse) {
    // Stays 0xFFFF when the horse has no graded win to list.
    uint16_t win = 0xFFFF;
    ListHorseGradedWins(horse, 1, &win, nullptr, nullptr, nullptr, 0);
    return win;
}

void AnnounceFanVote(const FanVoteRanking& r) {
    SetMsgRace(GetRaceIndexFromCode(r.code), 0);
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    d.Open(secretary);
    d.Say(secretary, kMessageVoteOut);
    const uint32_t shown = std::min(r.Count(), kFanVoteShownRanks);
    uint32_t best = kRacehorseNone;
    // Stops at the first hit, which is the player's best placed horse because the ids are in rank
    // order.
    for (uint32_t i = 0; i < shown && best == kRacehorseNone; ++i) {
        if (IsPlayerHorse(r.ids[i])) best = i;
    }
    if (best != kRacehorseNone) {
        SetMsgRacehorse(r.ids[best], 0);
        SetMsgRegister(static_cast<int32_t>(best + 1), 0);
    }
    d.Say(secretary, FanVoteRankMessage(best));
    // Estimates how many of the player's horses would be in if everyone who has not declined ran,
    // going down the shown ranks until the places are used up. Nobody is asked at this point, and
    // the count only decides whether the warning is given.
    uint32_t mine = 0, taken = 0;
    for (uint32_t i = 0; i < shown && taken < r.places; ++i) {
        if (r.answers[i] == kFanVoteDeclined) continue;
        ++taken;
        if (IsPlayerHorse(r.ids[i])) ++mine;
    }
    if (mine > kFanVotePlayerMax) {
        SetMsgRegister(static_cast<int32_t>(mine), 0);
        d.Say(secretary, kMessageTooManyOfOurs);
    }
    d.Close();
}

// The player's horses lose the race from their plan, the others only if it is their very next
// race. A horse not bound for the race is left alone, so the election may call this for every
// horse it did not elect.
void WithdrawFromRace(uint32_t horse, uint16_t code) {
    if (IsPlayerHorse(horse)) {
        const uint32_t slot = FindHorseExtraSlot(horse);
        const uint32_t entry = FindPlannedRace(slot, code);
        if (entry >= kPlanEntries) return;
        RemovePlannedRace(slot, entry);
        // A rest that led up to the race goes with it.
        if (IsRaceCodeSpecial(static_cast<uint16_t>(GetPlannedRace(slot, entry)))) RemovePlannedRace(slot, entry);
        const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(horse));
        // The plan moves on only when the horse is left with neither a race nor a special entry as
        // its next one.
        if (!IsRaceCodeValid(next) && !IsRaceCodeSpecial(next)) AdvanceRacePlan(slot, 1);
        return;
    }
    const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(horse));
    if (IsRaceCodeValid(next) && IsSameSlot(next, code)) PlanNextRace(horse, 1, 0);
}

void RunFanVoteJune() {
    // Must come before the count: CountForeignPlanned marks the foreign runners while the
    // arguments are evaluated, and clearing later would wipe those marks.
    ClearRaceRights3();
    RunFanVote(kJuneGrandPrix, CountForeignPlanned(kJuneGrandPrix, true));
}

void RunFanVoteDecember() {
    // Rights left from an earlier vote would make the withdrawal pass skip horses that were not
    // elected this time.
    ClearRaceRights3();
    RunFanVote(kDecemberGrandPrix, CountForeignPlanned(kDecemberGrandPrix, true));
}

// Ranks the horses, shows the vote unless automatic advance runs, then offers the places from the
// top down until they are gone. Everyone without a right is then taken out of the race. The caller
// must have cleared the old rights and marked the foreign runners counted in `alreadyIn`.
void RunFanVote(uint16_t code, uint32_t alreadyIn) {
    FanVoteRanking r;
    RankFanVote(code, alreadyIn, r);
    if (!IsAutoAdvanceOn()) {
        ShowFanVoteWindow(r);
    }
    uint32_t places = r.places;
    uint32_t playerElected = 0;
    // The first rank to withdraw. Without places that is the whole ranking; if the ranking runs
    // out before the places do, it stays at the end and the first loop below withdraws nobody.
    uint32_t stop = places == 0 ? 0 : r.Count();
    for (uint32_t i = 0; i < r.Count() && places > 0; ++i) {
        const uint32_t horse = r.ids[i];
        if (!OfferFanVoteEntry(horse, code, r.answers[i], playerElected)) continue;
        if (IsPlayerHorse(horse)) ++playerElected;
        // The right is the lasting record of the election: the withdrawal pass below and the final
        // table of RankFanVoteCandidates both read it.
        AddRaceRight3(horse);
        // If the last place goes to index 5, withdrawals start at index 6.
        if (--places == 0) stop = i + 1;
    }
    // The withdrawn horses are planned again in one pass (withdrawing writes horses and plans,
    // never the calendar or the race master).
    HomeScheduleScope pass;
    for (uint32_t i = stop; i < r.Count(); ++i) WithdrawFromRace(r.ids[i], code);
    // Catches those the ranking loop missed: horses passed over above the cut and horses that were
    // never ranked, such as those of lower classes.
    for (uint32_t horse = 0; horse < kRacehorseOverseasFirst; ++horse) {
        if (!IsListedHorse(horse) || IsHorseRetiring(horse) || HasRaceRight3(horse)) continue;
        WithdrawFromRace(horse, code);
    }
}

// Builds the top ten and top three for display. The interim table shows 60 percent of the votes
// and the expected answers; the final one shows the full votes and who was elected, so it must be
// built after the election has set the rights.
void RankFanVoteCandidates(uint16_t code, FanVoteTop& out, bool final) {
    const bool grandPrix = IsSameSlot(code, kJuneGrandPrix) || IsSameSlot(code, kDecemberGrandPrix);
    FanVoteRanking r;
    // Counts without giving rights. For a race other than the two grand prix nobody is taken as
    // already in.
    RankFanVote(code, grandPrix ? CountForeignPlanned(code, false) : 0, r);
    for (uint32_t i = 0; i < 10; ++i) {
        if (i >= r.Count()) {
            out.top10Ids[i] = static_cast<uint16_t>(kRacehorseNone);
            out.top10Votes[i] = 0;
            out.top10Flags[i] = 0;
            out.top10Wins[i] = 0;
            continue;
        }
        const uint32_t horse = r.ids[i];
        out.top10Ids[i] = static_cast<uint16_t>(horse);
        if (final) {
            r.answers[i] = HasRaceRight3(horse) ? 1 : 0;
            out.top10Votes[i] = r.votes[i];
        } else {
            out.top10Votes[i] = MulDiv(r.votes[i], 60, 100);
        }
        out.top10Flags[i] = r.answers[i];
        out.top10Wins[i] = LatestGradedWin(horse);
    }
    uint32_t n = 0;
    const uint32_t shown = std::min(r.Count(), kFanVoteShownRanks);
    for (uint32_t i = 0; i < shown && n < 3; ++i) {
        // In the final table the top three skips horses that do not run: with the second horse
        // out, the ranks stored are 0, 2 and 3.
        if (final && r.answers[i] != kFanVoteAccepts) continue;
        out.top3Ids[n] = r.ids[i];
        // The final scale differs from the top ten: 1500 votes become 15000 here and stay 1500
        // there. The interim figure is 900 in both.
        out.top3Votes[n] = final ? r.votes[i] * 10 : MulDiv(r.votes[i], 60, 100);
        out.top3Ranks[n] = i;
        ++n;
    }
    // An unused place also has rank 0, the rank of the winner, so only the id tells it apart.
    for (; n < 3; ++n) {
        out.top3Ids[n] = static_cast<uint16_t>(kRacehorseNone);
        out.top3Votes[n] = 0;
        out.top3Ranks[n] = 0;
    }
}
