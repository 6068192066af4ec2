// The owner-versus race week: running, showing and recording the week's races.
#include "versus/versus_race_week.h"

#include "database/storage/calendar.h"
#include "database/storage/display_names.h"
#include "database/entities/jockey.h"
#include "database/entities/owner.h"
#include "database/entities/owner_params.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_entry.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racecourse.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "database/storage/versus_state.h"
#include "framework/numbers.h"
#include "race/race_conditions.h"
#include "race/race_runner.h"
#include "race/race_simulator.h"
#include "race/result_recording.h"
#include "race/runner_source.h"
#include "season/race_choice.h"
#include "season/weekly_housekeeping.h"
#include "versus/compact_race_view.h"
#include "versus/versus_common.h"
#include "versus/owner_versus_screen.h"
#include "versus/versus_fields.h"
#include "versus/versus_season.h"

namespace {

// Runs one race of the owner-versus week from its code to its booked result. RunVersusRace sets up
// the conditions and the field, decides whether the race is shown, runs it, records it and hands
// the finishing order to the screen. The steps share the globals of the race in hand, so their
// order matters: the field needs the conditions, and recording needs the finished race. Recording
// books participants' horses in full, while other runners only have their race plans cleared.
constexpr uint32_t kMinVersusField = 5;
constexpr uint32_t kPrizeCap = 999999;
constexpr uint32_t kFinishCap = 999;
constexpr uint32_t kGradeOneCap = 99;

// Returns a pointer into g_VersusRanking.entries, so callers can change the entry through it or
// work out its slot. An owner who is not a participant gives null, which callers must test.
VersusRankingEntry* EntryOfOwner(uint32_t owner) {
    for (int32_t i = 0; i < g_VersusRanking.count && i < static_cast<int32_t>(kVersusParticipants); ++i) {
        VersusRankingEntry& e = g_VersusRanking.entries[i];
        if (e.used != 0 && static_cast<uint32_t>(e.ownerId) == owner) return &e;
    }
    return nullptr;
}

// A negative total counts as 0 before adding. Cast directly, -1 would become 4294967295 and land
// on the cap; this way -1 raised by 1 gives 1.
void RaiseCapped(int32_t* value, uint32_t amount, uint32_t cap) {
    *value = static_cast<int32_t>(AddWithCap(static_cast<uint32_t>(MaxInt(*value, 0)), amount, cap));
}


// Covers the winner of a race of class 6 or higher, whoever owns it; lower classes return before
// anything is written. Levels are only ever raised.
void UpdateVersusWinnerHonours(ResultRecorder& rec) {
    RaceConditions& c = *rec.conditions;
    if (c.GetClass() < 6) return;
    // Class 6 gives level 1, class 7 level 2 and class 8 level 3.
    const uint32_t level = c.GetClass() - 5;
    const uint32_t h = rec.HorseAt(0);
    const uint32_t type = c.GetMeetingType();
    if (type <= 2) {
        // g_RaceRunners is indexed by runner, not by finishing place, hence RunnerAt(0) for the
        // winner.
        if (g_RaceRunners[rec.RunnerAt(0)].GetAge() == 2) {
            if (GetHorseGradeWinLevel3(h) < level) SetHorseGradeWinLevel3(h, level);
        } else if (GetHorseGradeWinLevel2(h) < level) {
            SetHorseGradeWinLevel2(h, level);
        }
    } else if (h < kRacehorseLightFirst && GetHorseGradeWinLevel1(h) < level) {
        SetHorseGradeWinLevel1(h, level);
    }
    if (c.GetClass() == 8) {
        IncHorseMajorWins(h);
        // A class 8 win at meeting type 3 or 4 counts in both tallies.
        if (type == 3 || type == 4) IncHorseTopWins(h);
    }
    SetHorseLastWin(h, c.GetRaceCode());
}

void BookParticipantFinish(ResultRecorder& rec, uint32_t place, uint32_t horse, OwnerVersusScreen& screen) {
    const uint32_t race = g_RaceId;
    uint32_t prize = 0;
    // Places count from 0, so the first five finishers earn money. Sixth place is 4 + 1 = 5: its
    // prize stays 0, but the finish is still logged and counted.
    if (place <= 4) {
        prize = GetRacePrize(race, place);
        AddHorseTotalEarnings(horse, prize);
        const uint32_t extra = GetClassEarningsGain(race, place);
        if (extra != 0) AddHorseClassEarnings(horse, extra);
    }
    VersusLogLine line;
    line.horse = GetHorseName(horse, 0);
    line.race = GetRaceName(race);
    line.course = GetTrackName(g_RaceCourse);
    line.distance = static_cast<int32_t>(g_RaceDistance);
    line.fieldSize = static_cast<int32_t>(g_RunnerCount);
    line.surface = GetSurfaceShortName(g_RaceSurface);
    const uint16_t code = static_cast<uint16_t>(rec.conditions->GetRaceCode());
    // Popularity and jockey are read back from the stored result, so StoreFinisher must already
    // have run for this place, as RecordVersusRaceResult does just before.
    line.popularity = static_cast<int32_t>(GetResultPopularity(code, place, 0));
    const uint32_t jockey = GetResultJockey(code, place, 0);
    if (jockey < kJockeyCount) line.jockey = GetJockeyFamilyName(jockey);
    line.owner = GetOwnerFamilyName(GetHorseOwner(horse));
    line.place = static_cast<int32_t>(place);
    line.prize = static_cast<int32_t>(prize);
    line.month = GetCalendarMonth();
    line.week = GetCalendarWeek();
    screen.LogResult(line);
    // A domestic horse still in class 0 leaves it by running, whatever its place: to 2 if the race
    // has a nonzero class, otherwise to 1. UpdateHorseClass then works from that value.
    if (IsDomesticId(horse) && GetHorseClass(horse) == 0) {
        SetHorseClass(horse, rec.conditions->GetClass() != 0 ? 2 : 1);
        UpdateHorseClass(horse);
    }
    if (g_RaceSurface != 0) {
        IncHorseDirtPlacings(horse, MinUint(place, 3));
    } else {
        IncHorseTurfPlacings(horse, MinUint(place, 3));
    }
    CountParticipantPlace(GetHorseOwner(horse), place, prize, place == 0 && rec.conditions->GetClass() == 8);
    if (GetRaceRightKind(race) != 0) AwardEarnedRaceRight(race, place, horse);
    // Comes last, so that retiring or replanning sees the earnings, class and placings as this
    // race left them.
    RetireOrReplanVersusHorse(horse, race, place);
}

}  // namespace

void CountParticipantPlace(uint32_t owner, uint32_t place, uint32_t prize, bool gradeOneWin) {
    VersusRankingEntry* e = EntryOfOwner(owner);
    if (e == nullptr) return;
    RaiseCapped(&e->prize, prize, kPrizeCap);
    // Slots 0 to 2 hold the first three places and slot 3 all the rest: a horse finishing sixth
    // has place 5 and adds to finishes[3].
    RaiseCapped(&e->finishes[MinUint(place, 3)], 1, kFinishCap);
    if (gradeOneWin) RaiseCapped(&e->gradeOneWins, 1, kGradeOneCap);
}

void RetireOrReplanVersusHorse(uint32_t horse, uint32_t race, uint32_t place) {
    uint32_t pastPeak = 0;
    const uint32_t strength = GetGrowthStrength(horse, &pastPeak);
    // An owner setting of 3 gives a limit of 70: past its peak, a horse of strength 65 retires and
    // one of 70 runs on. A setting of 0 gives 40, the lowest strength, so no horse retires here.
    if (pastPeak != 0 && strength < 10 * GetOwnerSetting11(GetHorseOwner(horse)) + 40) {
        SetHorseRetireState(horse, 1);
    } else {
        ReplanAfterRace(race, horse, place);
    }
}

uint32_t IsVersusRaceShown() {
    if (g_VersusRanking.raceDisplay == 0) return 0;
    const uint32_t grade = GetRaceGrade(g_RaceId);
    // Filter 1 lets through grades from 8 up, filter 2 only grade 10, and 0 has no grade limit. A
    // race that passes must still have a runner of a watched participant, so the field has to be
    // built before this is called.
    if (g_VersusRanking.displayFilter == 1 && grade < 8) return 0;
    if (g_VersusRanking.displayFilter == 2 && grade != 10) return 0;
    for (uint32_t r = 0; r < GetFieldRunnerCount(); ++r) {
        const VersusRankingEntry* e = EntryOfOwner(GetHorseOwner(g_MainRunnerSource.GetHorseId(r)));
        if (e != nullptr && e->watched != 0) return 1;
    }
    return 0;
}

void RecordVersusRaceResult(OwnerVersusScreen& screen) {
    ResultRecorder rec;
    rec.Init(&g_MainRaceConditions, &g_MainRunnerSource, &g_RaceSetup);
    const uint16_t code = g_MainRaceConditions.GetRaceCode();
    // Cleared before the field size is checked, so a race with four runners or fewer leaves an
    // empty result and not an older one; nothing is booked for its horses.
    ClearResult(code, 0);
    if (g_RunnerCount < kMinVersusField) return;
    SetResultFieldSize(code, 0, g_RunnerCount);
    SetResultGoing(code, 0, g_RaceGoing);
    SetResultWeather(code, 0, g_RaceWeather);
    SetResultExtraValue(code, 0, g_RaceSetup.margins[1]);
    uint8_t split[3];
    const uint32_t standardTime = GetStandardTime(g_RaceCourse, g_RaceSurface, g_RaceDistanceIndex, split);
    // Done before the loop, so the winner's new honours are in place when its next race is
    // planned.
    UpdateVersusWinnerHonours(rec);
    const uint32_t runners = GetFieldRunnerCount();
    for (uint32_t p = 0; p < runners; ++p) {
        const uint32_t h = rec.HorseAt(p);
        rec.StoreFinisher(p, standardTime);
        if (IsVersusOwnedHorse(h)) {
            BookParticipantFinish(rec, p, h, screen);
        } else {
            // A runner no participant owns keeps no last race and no next one, so it carries no
            // plan over from this race.
            SetHorseLastRace(h, kRaceCodeNone);
            ClearHorseNextRace(h);
        }
    }
}

// The runners' name and jockey pointers point into this object's own strings. It must outlive
// every use of the lines, and a copy would still point into the original.
void VersusCardNames::Fill(const uint32_t* runnerAt, uint32_t count) {
    for (uint32_t k = 0; k < count && k < kMaxRunners; ++k) {
        const uint32_t r = ClampRunnerIndex(runnerAt[k]);
        const uint32_t horse = g_MainRunnerSource.GetHorseId(r);
        names[k] = GetHorseName(horse, 0);
        const uint32_t jockey = g_RunnerJockeys[r];
        jockeys[k] = jockey < kJockeyCount ? GetJockeyShortName(jockey) : "";
        VersusCardRunner& line = runners[k];
        // Resets the whole line, so margins have to be set after Fill, as RunVersusRace does.
        line = VersusCardRunner();
        line.name = names[k].c_str();
        line.jockey = jockeys[k].c_str();
        line.frameColour = g_Brackets[r];
        line.weight = g_CarriedWeights[r];
        const VersusRankingEntry* e = IsVersusOwnedHorse(horse) ? EntryOfOwner(GetHorseOwner(horse)) : nullptr;
        // The distance from the first entry is the participant's slot: the third entry gives 2.
        // Other runners get -1.
        line.slot = e != nullptr ? static_cast<int32_t>(e - g_VersusRanking.entries) : -1;
    }
}

VersusRaceTitle VersusRaceTitleOfRace() {
    VersusRaceTitle title;
    title.name = GetRaceName(g_RaceId);
    title.className = GetRaceGradeName(static_cast<int32_t>(g_MainRaceConditions.GetClass()));
    title.course = GetTrackName(g_RaceCourse);
    title.distance = static_cast<int32_t>(g_RaceDistance);
    title.surface = GetSurfaceShortName(g_RaceSurface);
    title.going = GetGoingName(static_cast<int32_t>(g_RaceGoing));
    return title;
}

void RunVersusRace(uint16_t code, OwnerVersusScreen& screen) {
    SetUpMainRaceConditions(code, 0);
    // A racecourse no course matches: no course-bound event or view applies.
    g_MainRaceConditions.SetChosenCourse(68);
    g_MainRunnerSource.BuildField(g_MainRaceConditions);
    ApplyRaceDayCondition(g_MainRunnerSource, g_MainRaceConditions);
    // Settled once, before the race, so the card, the display and the call after the race all go
    // by the same answer.
    const bool shown = IsVersusRaceShown() != 0;
    const VersusRaceTitle title = VersusRaceTitleOfRace();
    const uint32_t runners = GetFieldRunnerCount();
    if (shown) {
        uint32_t posts[kMaxRunners];
        // The card lists runners in post order, so line k is simply runner k.
        for (uint32_t r = 0; r < runners; ++r) posts[r] = r;
        VersusCardNames card;
        card.Fill(posts, runners);
        screen.ShowRaceCard(title, card.runners, static_cast<int32_t>(runners));
        screen.ClearRaceArea();
    }
    // Called for hidden races too, since the finishing order is needed for the records either way.
    RunCompactRaceDisplay(shown);
    RecordVersusRaceResult(screen);
    uint32_t finishers[kMaxRunners];
    for (uint32_t p = 0; p < runners; ++p) finishers[p] = g_FinishOrder[p];
    VersusCardNames order;
    order.Fill(finishers, runners);
    for (uint32_t p = 0; p < runners; ++p) order.runners[p].margin = g_RaceSetup.margins[p];
    screen.AfterRace(title, order.runners, static_cast<int32_t>(runners), shown);
}
