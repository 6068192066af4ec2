// Recording a race's result into the game: the stored result, earnings, classes, honours and the
// statistics of trainers, breeders and owners.
#include "race/result_recording.h"

#include <cstdio>
#include <cstring>

#include "database/rules/big_races.h"
#include "database/entities/broodmare.h"
#include "database/rules/chronicle_census.h"
#include "database/storage/calendar.h"
#include "database/storage/chronicle.h"
#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/entities/race_calendar.h"
#include "database/rules/race_eligibility.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racecourse.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/storage/table_hooks.h"
#include "database/entities/trainer.h"
#include "framework/numbers.h"
#include "race/race_runner.h"
#include "race/race_talks.h"

namespace {

// Fields smaller than this are neither stored nor paid, and leave no trace in any statistic.
constexpr uint32_t kMinRecordedField = 5;
constexpr uint32_t kPaidPlaces = 5;
constexpr uint32_t kClubOwner = 57;
constexpr uint32_t kFullOwners = 58;
constexpr uint32_t kRanches = 98;
constexpr uint32_t kDetailedRanchPersons = 5;


uint16_t RaceCode(const ResultRecorder& r) { return static_cast<uint16_t>(r.conditions->GetRaceCode()); }

// The owner text of the prize-money record's chronicle entry: the alias, else the name with 氏.
void OwnerText(uint32_t owner, char* out, size_t size) {
    if (HasOwnerAlias(owner)) std::snprintf(out, size, "%s", GetOwnerAlias(owner));
    else std::snprintf(out, size, "%s氏", GetOwnerName(owner));
}

}  // namespace

// Keeps only the pointers, so the conditions, source and setup must outlive the recorder, and Init
// must run before any other method.
void ResultRecorder::Init(RaceConditions* c, RunnerSource* s, RaceSetup* r) {
    conditions = c;
    source = s;
    result = r;
}

// Place 0 is the winner. A place past the end is clamped to the last entry, so the finish order is
// never read beyond its bounds.
uint32_t ResultRecorder::RunnerAt(uint32_t place) const {
    return result->finishOrder[place < kMaxRunners ? place : kMaxRunners - 1];
}

uint32_t ResultRecorder::HorseAt(uint32_t place) const { return source->GetHorseId(RunnerAt(place)); }

// Fills one place of the race's stored result, then moves the horse's last-race link on to this
// race. The record must already be cleared, since a missing standard time leaves its byte as the
// clearing set it.
void ResultRecorder::StoreFinisher(uint32_t p, uint32_t standardTime) {
    const uint16_t code = RaceCode(*this);
    const uint32_t r = RunnerAt(p);
    const uint32_t h = HorseAt(p);
    // This season's result, looked up once for all the fields of the place.
    uint8_t* record = WritableResult(code, 0);
    SetResultRunnerIn(record, p, h);
    // The horse's earlier race has to be read here, before SetHorseLastRace below overwrites it;
    // this links the stored results into a chain back through the horse's career.
    SetResultPrevRaceIn(record, p, GetHorseLastRace(h));
    SetResultJockeyIn(record, p, g_RunnerJockeys[r]);
    // Without a standard time the offset would mean nothing: the cleared "no time" byte stays.
    if (standardTime != kNoStandardTime) {
        const uint32_t time = result->finishTimes[p < kMaxRunners ? p : kMaxRunners - 1];
        // The times are unsigned, so a run faster than standard is stored as 0 instead of wrapping
        // round. With a standard of 950, a time of 970 stores 20 and one of 940 stores 0.
        SetResultTimeOffsetIn(record, p, time > standardTime ? time - standardTime : 0);
    }
    SetResultBodyWeightIn(record, p, g_RaceRunners[r].GetBodyWeight());
    SetResultWeightCarriedIn(record, p, g_CarriedWeights[r]);
    SetResultRunningStyleIn(record, p, GetRunStyle(r));
    SetResultHorseNumberIn(record, p, r);
    SetResultPopularityIn(record, p, g_PopularityRanks[r]);
    // The horse keeps the race code with its own age put in, while the result itself was looked up
    // under the plain code.
    uint16_t last = code;
    SetCodeAge(&last, GetHorseAge(h));
    SetHorseLastRace(h, last);
}

// Pays the horse and credits its sire and sire line, then returns the prize so that the caller can
// pass the same sum to the jockey, trainer, breeder and owner. It returns 0 for an unpaid place or
// a race without a prize there, and then changes nothing.
uint32_t ResultRecorder::PayPrize(uint32_t p) {
    if (p >= kPaidPlaces) return 0;
    const uint32_t race = g_RaceId;
    const uint32_t prize = GetRacePrize(race, p);
    if (prize == 0) return 0;
    const uint32_t h = HorseAt(p);
    // Class earnings are a separate sum from the prize. They are added here, before
    // UpdateNewcomerClass runs for the same place, so the class rule sees them.
    const uint32_t extra = GetClassEarningsGain(race, p);
    if (extra != 0) AddHorseClassEarnings(h, extra);
    const uint32_t total = AddHorseTotalEarnings(h, prize);
    const uint32_t sire = GetHorseSire(h);
    switch (conditions->GetMeetingType()) {
    case 0: case 1: case 2: AddStallionEarningsMain(sire, prize); break;
    case 3: AddStallionEarningsType3(sire, prize); break;
    case 4: AddStallionEarningsType4(sire, prize); break;
    case 5: AddStallionEarningsRegional(sire, prize); break;
    default: break;
    }
    if (h <= kLastRecordedLineHorse) {
        const uint32_t area = CountryToArea(GetRacecourseCountry(g_RaceCourse));
        // Areas 0 and 1 keep their own column; every higher value is counted under 2.
        AddSireLinePrize(GetHorseSireLine(h), area < 2 ? area : 2, prize);
    }
    // The new total must beat the record outright, so an equal sum leaves the holder in place.
    // When the holder improves on its own record, only the amount changes and no chronicle entry
    // is made.
    if (total > GetEarningsRecord() && h <= kLastDetailedHorse) {
        const char* name = GetHorseName(h, 0);
        if (std::strcmp(name, GetEarningsRecordHolderName()) != 0) {
            SetEarningsRecordHolder(h);
            char owner[64];
            OwnerText(GetHorseOwner(h), owner, sizeof owner);
            LogChronicle34015(owner, name, IsPlayerHorse(h) ? 1 : 2);
        }
        SetEarningsRecord(total);
    }
    return prize;
}

void ResultRecorder::UpdateNewcomerClass(uint32_t p) {
    const uint32_t h = HorseAt(p);
    // A horse still in class 0 moves to 1 after a class 0 race and to 2 after any other, whatever
    // its place.
    if (GetHorseClass(h) == 0) SetHorseClass(h, conditions->GetClass() == 0 ? 1 : 2);
    // Every domestic finisher then meets the class rule, so a win's class earnings promote at once.
    UpdateHorseClass(h);
}

// Runs once per race, for place 0 only. The rank grows with the race: 0 for an ordinary win, 1 for
// open class, 2 for graded and 3 for grade one; at the end it is offered to the dam.
void ResultRecorder::RecordWinnerHonours() {
    const uint32_t r = RunnerAt(0);
    const uint32_t h = HorseAt(0);
    uint32_t rank = 0;
    if (conditions->IsGraded()) {
        const uint32_t sire = GetHorseSire(h);
        rank = 2;
        IncStallionProgenyGradedWins(sire);
        if (conditions->IsGradeOne()) {
            IncStallionProgenyGradeOneWins(sire);
            rank = 3;
        }
        RecordNotableProgeny(sire, h, g_RaceId);
        // The level is counted from class 5, so class 8 gives level 3. The fields below hold the
        // best level won and are only ever raised.
        const uint32_t level = conditions->GetClass() - 5;
        // Three separate bests are kept: regular races won at age two, regular races won at any
        // other age, and races that are not regular. The last is kept only for horses up to
        // kLastRecordedLineHorse.
        if (conditions->IsRegularRace()) {
            if (g_RaceRunners[r].GetAge() == 2) {
                if (GetHorseGradeWinLevel3(h) < level) SetHorseGradeWinLevel3(h, level);
            } else if (GetHorseGradeWinLevel2(h) < level) {
                SetHorseGradeWinLevel2(h, level);
            }
        } else if (h <= kLastRecordedLineHorse && GetHorseGradeWinLevel1(h) < level) {
            SetHorseGradeWinLevel1(h, level);
        }
        if (conditions->IsGradeOne()) {
            IncHorseMajorWins(h);
            if (conditions->IsAwayRace()) IncHorseTopWins(h);
        }
        SetHorseLastWin(h, conditions->GetRaceCode());
    } else if (conditions->IsOpenClass()) {
        rank = 1;
    }
    if (h <= kLastRecordedLineHorse) {
        // The broodmare rank is the mare's produce grade field.
        const uint32_t dam = GetHorseDam(h);
        // The mare keeps the best rank among her offspring's wins: a graded win (2) leaves a
        // stored 3 alone, but raises a stored 1.
        if (GetBroodmareProduceGrade(dam) < rank) SetBroodmareProduceGrade(dam, rank);
    }
}

// A beaten horse brings a draw below 2, which may be nothing. A win brings 5 plus a draw below 4
// in grade one, 3 plus a draw below 2 in other graded races, and a flat 1 elsewhere.
uint32_t ResultRecorder::DrawRapportGain(uint32_t p) {
    if (p != 0) return RandomBelow(2);
    if (conditions->IsGradeOne()) return RandomBelow(4) + 5u;
    if (conditions->IsGraded()) return RandomBelow(2) + 3u;
    return 1;
}

// The finish count and earnings go to the trainer of every finisher, but the rating moves only for
// a detailed trainer with a player's horse. Here g is the place capped at 3, as RecordRaceResults
// works it out.
void ResultRecorder::UpdateTrainerAfterRace(uint32_t p, uint32_t g, uint32_t prize) {
    const uint32_t h = HorseAt(p);
    const uint32_t t = GetHorseTrainer(h);
    IncTrainerFinishes(t, g);
    if (prize != 0) AddTrainerEarnings(t, prize);
    if (!IsPlayerHorse(h) || !IsTrainerDetailed(t)) return;
    const uint32_t v = DrawRapportGain(p);
    if (v != 0) AddTrainerRating(t, v * (conditions->IsAwayRace() ? 2 : 1));
}

void ResultRecorder::UpdateBreederAfterRace(uint32_t p, uint32_t prize) {
    const uint32_t h = HorseAt(p);
    const uint32_t b = GetHorseBirthRanch(h);
    if (prize != 0 && b < kRanches) AddRanchPrize(b, prize);
    if (p != 0 || !IsPlayerHorse(h)) return;
    // Only a win by the player's horse gets this far. The gain is fixed, not drawn, and an away
    // race doubles it: a grade one win away gives 10, to the ranch and to its detailed person
    // alike.
    uint32_t v = conditions->IsGradeOne() ? 5 : conditions->IsGraded() ? 3 : 1;
    if (conditions->IsAwayRace()) v *= 2;
    AddRanchRelation(b, v);
    const uint32_t person = GetRanchPerson(b);
    if (person < kDetailedRanchPersons) AddRanchPersonBond(person, v);
}

// Win counts, big races and reputation are kept only for owners below kFullOwners, while prize
// money is added for every owner. The part after the kPlayerOwner check handles the player's own
// counters and funds.
void ResultRecorder::UpdateOwnerAfterRace(uint32_t p, uint32_t g, uint32_t prize) {
    const uint32_t h = HorseAt(p);
    const uint32_t o = GetHorseOwner(h);
    if (o < kFullOwners && p == 0) {
        if (conditions->IsGradeOne()) {
            AddOwnerGradedWin(o);
            if (conditions->IsAwayRace()) AddOwnerTopGradeWin(o);
            // A slot of kBigRaceSlots or more means the race is not a big one. The player's big
            // wins count wherever they are run, other owners' only in domestic races.
            const uint32_t s = FindBigRaceSlot(g_RaceId);
            if (s < kBigRaceSlots) {
                if (o == kPlayerOwner) IncPlayerBigRaceWins(s);
                else if (IsDomesticRace(g_RaceId)) AddOwnerBigRaceWin(o, s);
            }
        }
        const uint32_t n = AddOwnerWin(o);
        // The milestone is set when the count returned by AddOwnerWin is a multiple of 100, such
        // as 100 or 200.
        if (n % 100 == 0) SetOwnerWinMilestone(o, 1);
        if (conditions->IsGraded()) {
            const bool central = conditions->IsCentralRace() != 0;
            const uint32_t v = conditions->IsGradeOne() ? (central ? 150 : 200) : (central ? 50 : 75);
            AddOwnerReputationChecked(o, v);
        }
    }
    if (prize != 0) AddOwnerEarnings(o, prize);
    if (o == kClubOwner) IncPlayerCounterB(g);
    if (o != kPlayerOwner) return;
    IncPlayerFinishCount(g);
    if (prize == 0) return;
    // The player is paid 80 percent of the prize, so 1000 adds 800 to the funds. The owner
    // earnings above and the totals below take the full 1000.
    AddPlayerFunds(PercentOf(prize, 80));
    if (conditions->IsCentralRace()) {
        AddPlayerTotalA(prize);
    } else {
        const uint32_t kind = GetRacecourseKind(g_RaceCourse);
        if (kind == 3) AddPlayerTotalB(prize);
        else if (kind == 4) AddPlayerTotalC(prize);
    }
}

// Codes 1-3, 4-6 and 7 each stand for one of three rights; any other code awards nothing. The
// check before each add keeps a right the horse already holds from being added again.
void AwardEarnedRaceRight(uint32_t race, uint32_t place, uint32_t horse) {
    const uint32_t e = GetEarnedRaceRight(race, place, horse);
    if (e >= 1 && e <= 3) {
        if (!HasRaceRight0(horse)) AddRaceRight0(horse);
    } else if (e >= 4 && e <= 6) {
        if (!HasRaceRight1(horse)) AddRaceRight1(horse);
    } else if (e == 7) {
        if (!HasRaceRight2(horse)) AddRaceRight2(horse);
    }
}

void RecordRaceResults(ResultRecorder& rec) {
    const uint16_t code = RaceCode(rec);
    // Clearing comes before the field size check, so a race with too few runners leaves an empty
    // result and not an older one under the same code.
    ClearResult(code, 0);
    if (g_RunnerCount < kMinRecordedField) return;
    SetResultFieldSize(code, 0, g_RunnerCount);
    SetResultGoing(code, 0, g_RaceGoing);
    SetResultWeather(code, 0, g_RaceWeather);
    SetResultExtraValue(code, 0, rec.result->margins[1]);
    uint8_t split[3];
    const uint32_t standardTime = GetStandardTime(g_RaceCourse, g_RaceSurface, g_RaceDistanceIndex, split);
    rec.RecordWinnerHonours();
    const uint32_t race = g_RaceId;
    const uint32_t kind = GetRaceRightKind(race);
    const uint32_t runners = g_RunnerCount < kMaxRunners ? g_RunnerCount : kMaxRunners;
    for (uint32_t p = 0; p < runners; ++p) {
        const uint32_t r = rec.RunnerAt(p);
        const uint32_t h = rec.HorseAt(p);
        // Finish counters have four columns: places 0, 1 and 2 have their own, and everything from
        // place 3 down shares column 3.
        const uint32_t g = p < 3 ? p : 3;
        rec.StoreFinisher(p, standardTime);
        // The order within a place matters: StoreFinisher needs no prize, but the class update
        // relies on the earnings paid here, and the jockey, trainer, breeder and owner updates
        // take the returned sum.
        const uint32_t prize = p < kPaidPlaces ? rec.PayPrize(p) : 0;
        if (IsDomesticId(h)) rec.UpdateNewcomerClass(p);
        if (!IsPlayerHorse(h)) rec.UpdateRegularJockey(p);
        rec.UpdateHorseAfterRace(p, g);
        if (kind != 0) AwardEarnedRaceRight(race, p, h);
        rec.UpdateJockeyAfterRace(p, g, prize);
        rec.UpdateTrainerAfterRace(p, g, prize);
        rec.UpdateBreederAfterRace(p, prize);
        rec.UpdateOwnerAfterRace(p, g, prize);
        // The player's horses are re-planned by the follow-up after the race day.
        if (!g_RaceRunners[r].IsPlayerOwned()) g_TableHooks.replanAfterRace(race, h, p);
    }
    rec.ApplyInjuriesAndPopularity();
    rec.UpdateGameRecords();
    rec.RecordPlayerAchievements();
}

// Recording comes first, so the talks start with the result, earnings and honours already updated.
// The recorder is local but works on the global race state.
void ProcessRaceResults() {
    ResultRecorder recorder;
    recorder.Init(&g_MainRaceConditions, &g_MainRunnerSource, &g_RaceSetup);
    RecordRaceResults(recorder);
    ShowWinnerTalk(recorder);
    ShowRunnerTalks(recorder);
}
