// The trainer's checks of a race the player proposes for a horse's schedule: the refusals with
// their reasons, the questions that may clear clashing entries, and the word on an accepted race.
#include "breeding/rotation_planner.h"

#include <vector>

#include "breeding/rotation_checks.h"

#include "database/storage/calendar.h"
#include "database/rules/carried_weight.h"
#include "database/queries/find_queries.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/rules/horse_results.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/message_context.h"

namespace {

// The trainer's words.
constexpr uint32_t kMessageSameWeek = 2015;
constexpr uint32_t kMessageAlreadyPlanned = 2016;
constexpr uint32_t kMessageInsideRest = 2017;
constexpr uint32_t kMessageNotInMarch = 2018;
constexpr uint32_t kMessageFieldFull = 2019;
constexpr uint32_t kMessageStillResting = 2020;
constexpr uint32_t kMessageNoTimeToTravel = 2021;
constexpr uint32_t kMessageClashAfter = 2022;
constexpr uint32_t kMessageClashNear = 2023;
constexpr uint32_t kMessageNoWinForAbroad = 2024;
constexpr uint32_t kMessageNoGradedWinForAbroad = 2026;
constexpr uint32_t kMessageStableMateAbroad = 2027;
constexpr uint32_t kMessageClassTooLowForRegional = 2028;
constexpr uint32_t kMessageStableMateRegional = 2029;
constexpr uint32_t kMessageBringHome = 2030;
constexpr uint32_t kMessageBroughtHome = 2031;
constexpr uint32_t kMessageNotReady = 2032;
constexpr uint32_t kMessageAboveClass = 2033;
constexpr uint32_t kMessageHeavyWeight = 2034;
constexpr uint32_t kMessageHeavyHandicap = 2035;
constexpr uint32_t kMessageDebutMeeting = 2036;
constexpr uint32_t kMessageDebutAfterOpen = 2037;
constexpr uint32_t kMessageOpenBeforeDebut = 2038;
constexpr uint32_t kMessageAccepted = 2039;
// Said in addition to the word of acceptance; this one never refuses the race.
constexpr uint32_t kRotationProposalMessageTooClose = 2040;
constexpr uint32_t kMessageAbroadWeekAfter = 2041;
constexpr uint32_t kMessageAbroadSoonAfter = 2042;
constexpr uint32_t kMessageAbroadFirstTime = 2043;
constexpr uint32_t kMessageAbroadNoWinYet = 2044;
constexpr uint32_t kMessageAbroadAgain = 2045;

// The tests let a weight below this pass, so 59 goes through in silence and exactly 60 brings the
// question.
constexpr uint32_t kHeavyKilograms = 60;
constexpr uint32_t kHandicapRule = 2;
constexpr uint32_t kSpecialWeightRule = 3;
constexpr int32_t kPlaceHome = 0;
constexpr int32_t kPlaceAway = 2;

bool RotationProposalIsRace(uint16_t code) { return IsRaceCodeValid(code) != 0; }
int32_t RotationProposalT(uint16_t code) { return static_cast<int32_t>(GetCodeTimeIndex(code)); }

// The race whose field the handicap check lists (one query at a time, on the main thread).
uint16_t g_QueryRaceCode = kRaceCodeNone;

// A racehorse whose next race is the race's slot.
uint32_t IsNextRaceInSlot(uint32_t horse) {
    // The age is stripped from both codes because horses of different ages can meet in one race;
    // with it left in, they would be missed from the field.
    const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(horse));
    return RotationProposalIsRace(next) && StripCodeAge(next) == StripCodeAge(g_QueryRaceCode) ? 1 : 0;
}

// Running totals that CountAbroad adds to for each career race. They carry over between counts, so
// CheckOverseasRace sets both to zero before it starts one.
uint32_t g_CareerAbroad = 0;
uint32_t g_CareerAbroadWins = 0;
// Places count from 0 here, so place 0 is a win. Races that are not overseas leave both totals
// alone.
uint32_t CountAbroad(uint32_t, uint16_t code, uint32_t place, uint32_t) {
    if (!IsOverseasRaceCode(code)) return 0;
    ++g_CareerAbroad;
    if (place == 0) ++g_CareerAbroadWins;
    return 1;
}

// One proposal from first check to answer. All trial changes go to the panel's working copy, and
// the plan is written only at the end of Run, so a question may remove entries before the outcome
// is known.
class ProposalCheck {
public:
    // The trainer's speaker is not set here but at the start of Run, so Refuse and Ask must not be
    // used before that.
    ProposalCheck(RotationEditPanel& panel, uint16_t code)
        : p_(panel), code_(code), race_(GetRaceIndexFromCode(code)), horse_(panel.horse), d_(GetDialogue()) {}

    int Run();

private:
    // Puts this horse, its trainer and the race in message slot 0. Some checks overwrite that slot
    // with another horse or race to name it, so the slot must be filled again before a later
    // message speaks of this one.
    void SetContext() {
        SetMsgRacehorse(static_cast<uint16_t>(horse_), 0);
        SetMsgTrainer(static_cast<uint16_t>(GetHorseTrainer(horse_)), 0);
        SetMsgRace(race_, 0);
    }
    // The result is false so that a check can give its reason and fail in a single return
    // statement.
    bool Refuse(uint32_t message) {
        d_.Say(trainer_, message);
        return false;
    }
    bool Ask(uint32_t message) { return d_.Ask(trainer_, message); }
    uint32_t WeeksAway() const { return GetWeeksUntilCode(code_); }
    bool CheckRaceForSchedule();
    bool CheckOverseasRace(bool* tooClose);
    bool CheckRegionalRace();
    bool CheckHomeRace();
    bool ConfirmRestOverlap();
    bool CheckHandicap();

    RotationEditPanel& p_;
    uint16_t code_;
    uint16_t race_;
    uint32_t horse_;
    Dialogue& d_;
    uint32_t trainer_ = 0;
};

// Resets the working copy from the plan, runs the general checks, then those for the race's type,
// and only then takes the working copy over as the plan. Either way out closes the dialogue.
int ProposalCheck::Run() {
    trainer_ = TrainerSpeaker(GetHorseTrainer(horse_));
    SetContext();
    // Cleared before any check, so a refusal cannot leave the acceptance of an earlier proposal
    // standing.
    p_.accepted = false;
    p_.working.CopyFrom(p_.plan);
    // The race is for the horse's age, or next year's when its week has passed.
    SetCodeAge(&code_, GetHorseAge(horse_) + (IsRaceCodeBeforeToday(code_) ? 1 : 0));
    d_.Open(trainer_);
    bool pass = CheckRaceForSchedule();
    bool tooClose = false;
    const uint32_t type = GetCodeType(code_);
    if (pass) {
        // Types 3 and 4 are the overseas races and type 5 the regional ones; every other type is
        // checked as a home race.
        if (type == 3 || type == 4) {
            pass = CheckOverseasRace(&tooClose);
        } else if (type == 5) {
            pass = CheckRegionalRace();
        } else {
            pass = CheckHomeRace();
        }
    }
    if (!pass) {
        // Every removal a question made on the way is undone.
        p_.working.CopyFrom(p_.plan);
        d_.Close();
        return 0;
    }
    // CheckOverseasRace has already added its race and had the trainer comment on it. Without this
    // test an overseas race would go into the schedule twice.
    if (type != 3 && type != 4) {
        tooClose = p_.working.Add(code_);
        d_.Say(trainer_, kMessageAccepted);
    }
    if (tooClose) d_.Say(trainer_, kRotationProposalMessageTooClose);
    p_.plan.CopyFrom(p_.working);
    p_.changed = true;
    p_.accepted = true;
    d_.Close();
    return 1;
}

// The flat refusals come first, so the player is not asked to give up entries for a race that one
// of them would turn down anyway. The questions after them remove entries from the working copy
// only; a later no is undone by Run.
bool ProposalCheck::CheckRaceForSchedule() {
    RotationPlan& w = p_.working;
    if (w.ContainsRace(code_)) return Refuse(kMessageAlreadyPlanned);
    if (IsOverseasRaceCode(code_)) {
        if (!HasWinsForRaceAbroad(horse_, code_)) {
            return Refuse(GetRaceAgeCondition(race_) == 0 ? kMessageNoWinForAbroad : kMessageNoGradedWinForAbroad);
        }
        // A result of kRacehorseNone or above means that no other horse was found. One that is
        // found takes over message slot 0, so the refusal names it instead of the proposed horse.
        const uint32_t other = FindPlayerHorsePlanning(code_, horse_);
        if (other < kRacehorseNone) {
            SetMsgRacehorse(static_cast<uint16_t>(other), 0);
            return Refuse(kMessageStableMateAbroad);
        }
    }
    if (IsRegionalRaceCode(code_)) {
        if (GetHorseClass(horse_) < 6) return Refuse(kMessageClassTooLowForRegional);
        const uint32_t other = FindPlayerHorsePlanning(code_, horse_);
        if (other < kRacehorseNone) {
            SetMsgRacehorse(static_cast<uint16_t>(other), 0);
            return Refuse(kMessageStableMateRegional);
        }
    }
    // The limit applies only to a race one week away: with three of the player's horses running
    // the check passes, with four it refuses.
    if (WeeksAway() == 1 && CountPlayerHorsesRunningSoon(code_) >= 4) {
        return Refuse(kMessageFieldFull);
    }
    // Within three weeks a horse at home cannot take an overseas race, nor a horse away any other
    // race. A place that is neither of the two constants passes.
    if (WeeksAway() <= 3) {
        const bool abroad = IsOverseasRaceCode(code_) != 0;
        if ((w.place == kPlaceHome && abroad) || (w.place == kPlaceAway && !abroad)) {
            return Refuse(kMessageNoTimeToTravel);
        }
    }
    // With a counter of 4, a race 3 weeks away is refused and one 4 weeks away passes. The test
    // for at least 1 must come before the cast, which would turn a negative counter into a huge
    // number of weeks.
    if (w.restCounter >= 1 && WeeksAway() < static_cast<uint32_t>(w.restCounter)) {
        SetMsgRegister(w.restCounter, 0);
        return Refuse(kMessageStillResting);
    }
    if (IsRaceClosedThisMonth(code_)) return Refuse(kMessageNotInMarch);
    // An empty schedule has nothing to clash with, so all the questions below are skipped.
    if (w.Count() == 0) return true;
    // The offset is zero or negative when the race falls in the same week as the first entry or
    // later. A positive one means the race would come before the whole schedule, and then only
    // clashes after it are looked for.
    if (w.OffsetOf(0, code_) <= 0) {
        if (w.HasCircuitClashNear(code_)) {
            if (!Ask(kMessageClashNear)) return false;
            w.RemoveCircuitClashesNear(code_);
        }
        if (w.HasRestConflict(code_)) {
            if (!Ask(kMessageInsideRest)) return false;
            w.RemoveRestConflicts(code_);
        }
    } else if (w.HasCircuitClashAfter(code_)) {
        if (!Ask(kMessageClashAfter)) return false;
        w.RemoveCircuitClashesAfter(code_);
    }
    // Looked up after the removals above, so an entry the player has already given up is not asked
    // about again.
    const uint16_t same = w.FindSameWeekEntry(code_, nullptr);
    if (RotationProposalIsRace(same)) {
        // Slot 0 names the clashing race for the question and gets the proposed race back once
        // that entry is removed.
        SetMsgRace(GetRaceIndexFromCode(same), 0);
        if (!Ask(kMessageSameWeek)) return false;
        w.RemoveRace(same);
        SetMsgRace(race_, 0);
    }
    return ConfirmRestOverlap();
}

// Asks about a rest that still covers the race's week and removes it on a yes. An index that is
// negative or past the last entry means there is none, and the check passes without a question.
bool ProposalCheck::ConfirmRestOverlap() {
    const int32_t r = p_.working.FindRestCovering(code_);
    if (r < 0 || static_cast<uint32_t>(r) >= p_.working.Count()) return true;
    if (!Ask(kMessageInsideRest)) return false;
    p_.working.RemoveAt(static_cast<uint32_t>(r));
    return true;
}

// Works out the weight this horse would carry among the horses now heading for the race. Fewer
// than four others pass without a calculation: three give true at once, while four make a field of
// five that is weighed.
bool ProposalCheck::CheckHandicap() {
    // The field: every other racehorse whose next race is this one, then this horse once.
    g_QueryRaceCode = code_;
    // The search is given no buffer size, so there is a place for each number up to and including
    // kRacehorseNone.
    std::vector<uint16_t> field(kRacehorseNone + 1);
    const uint32_t n = FindRacehorses(0, IsNextRaceInSlot, field.data());
    std::vector<uint16_t> others;
    for (uint32_t i = 0; i < n; ++i) {
        // This horse may already be among those found. Leaving it out here and adding it after the
        // count keeps it in the field exactly once.
        if (field[i] != horse_) others.push_back(field[i]);
    }
    if (others.size() < 4) return true;
    others.push_back(static_cast<uint16_t>(horse_));
    const uint32_t weight =
        ComputeCarriedWeight(0, code_, horse_, others.data(), static_cast<uint32_t>(others.size()));
    if (weight < kHeavyKilograms) return true;
    SetMsgRegister(static_cast<int32_t>(weight), 0);
    return Ask(kMessageHeavyHandicap);
}

// Only the handicap question can fail this check, and it comes before the race is added. After
// that the trainer's remark is chosen, and the race stays in whatever he says.
bool ProposalCheck::CheckOverseasRace(bool* tooClose) {
    if (GetRaceWeightKind(race_) == kHandicapRule && !CheckHandicap()) return false;
    *tooClose = p_.working.Add(code_);
    const uint16_t prev = p_.working.PreviousOverseasRace(code_);
    // The difference is negative when the earlier overseas race lies before this one: time indexes
    // 100 and 101 give -1. With no earlier race it is 0, which the branches below read as no
    // recent trip.
    const int32_t d = RotationProposalIsRace(prev) ? RotationProposalT(prev) - RotationProposalT(code_) : 0;
    uint32_t text = 0;
    if (d == -1) {
        SetMsgRace(GetRaceIndexFromCode(prev), 1);
        text = kMessageAbroadWeekAfter;
    } else if (d == -3 || d == -2) {
        SetMsgRace(GetRaceIndexFromCode(prev), 1);
        text = kMessageAbroadSoonAfter;
    } else {
        g_CareerAbroad = 0;
        g_CareerAbroadWins = 0;
        CountCareerRaces(horse_, CountAbroad, -1);
        // A horse with no career race abroad but an overseas race five steps earlier in the
        // schedule has a d of -5, so this is not its first time; with no wins counted it gets the
        // next remark.
        if (d >= 0 && g_CareerAbroad == 0) {
            text = kMessageAbroadFirstTime;
        } else if (g_CareerAbroadWins == 0) {
            text = kMessageAbroadNoWinYet;
        } else {
            text = p_.working.place == kPlaceAway ? kMessageAbroadSoonAfter : kMessageAbroadAgain;
        }
    }
    d_.Say(trainer_, text);
    return true;
}

// Passes on every path. The homecoming question is put only when the race would come at or before
// the first entry, and the answer decides just whether the reply follows.
bool ProposalCheck::CheckRegionalRace() {
    if (RotationProposalIsRace(p_.working.GetEntry(0)) && p_.working.OffsetOf(0, code_) < 0) return true;
    if (p_.working.place == kPlaceAway && Ask(kMessageBringHome)) d_.Say(trainer_, kMessageBroughtHome);
    return true;
}

// Travel and condition matter only when the race would be the horse's next one; class, weight and
// debut order are checked for each home race. A no to the homecoming question does not stop the
// race, but a no to the others does.
bool ProposalCheck::CheckHomeRace() {
    RotationPlan& w = p_.working;
    if (!RotationProposalIsRace(w.GetEntry(0)) || w.OffsetOf(0, code_) >= 0) {
        // The race becomes the horse's next one.
        if (w.place == kPlaceAway && Ask(kMessageBringHome)) d_.Say(trainer_, kMessageBroughtHome);
        if (GetWeeksFromDateToCode(GetPeriod(), GetWeekOfPeriod(), code_) <= 3 &&
            GetHorseConditionCode(horse_) <= 10 && !Ask(kMessageNotReady)) {
            return false;
        }
    }
    if (IsRaceAboveHorseClass(horse_, race_) && !Ask(kMessageAboveClass)) return false;
    const uint32_t rule = GetRaceWeightKind(race_);
    // A special weight is worked out from the horse and race alone, so no field is passed. A
    // handicap depends on the other runners and goes through CheckHandicap.
    if (rule == kSpecialWeightRule) {
        const uint32_t weight = ComputeCarriedWeight(0, code_, horse_, nullptr, 0);
        if (weight >= kHeavyKilograms) {
            SetMsgRegister(static_cast<int32_t>(weight), 0);
            if (!Ask(kMessageHeavyWeight)) return false;
        }
    } else if (rule == kHandicapRule && !CheckHandicap()) {
        return false;
    }
    if (w.IsDebutMeetingMismatch(code_)) {
        // Refills slot 0 with this horse, its trainer and the race before the refusal speaks of
        // them.
        SetContext();
        return Refuse(kMessageDebutMeeting);
    }
    // The two refusals mirror each other: the first looks at entries before the proposed race, the
    // second at entries after it.
    if (w.HasOpenRaceBefore(code_)) return Refuse(kMessageDebutAfterOpen);
    if (w.HasDebutRaceAfter(code_)) return Refuse(kMessageOpenBeforeDebut);
    return true;
}

}  // namespace

// With no panel set, or a code that is not a race, the answer is 0 before any dialogue opens.
int RotationPlanner::ProposeRace(uint16_t code) {
    RotationEditPanel* panel = g_RotationPanel;
    if (panel == nullptr || !RotationProposalIsRace(code)) return 0;
    return ProposalCheck(*panel, code).Run();
}
