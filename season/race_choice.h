// The next-race choice of computer-run horses: the planning context, the horse categories, the two
// calendar searches with their entry test and opening scores, and the two entry operations.
#pragma once

#include <cstdint>

// What the steps' tests and scores read of a candidate's race, read with the candidate.
struct CandidateRace {
    uint32_t distance = 0;       // metres
    bool dirt = false;
    bool feature = false;
    uint8_t venueKind = 0;       // 0 domestic, 1 away, 2 series
    uint8_t ageCondition = 0;
    uint8_t sexCondition = 0;
    uint8_t rightKind = 0;
    uint8_t fieldSize = 0;       // the field of a graded or open race
};
CandidateRace ReadCandidateRace(uint32_t race);

// The race a search is looking at, filled before the entry test and the step's test run.
struct RaceCandidate {
    uint32_t type = 0;        // meeting type: 0-2 home meetings, 3-4 circuits, 5 regional
    uint32_t period = 0;
    uint32_t week = 0;        // week of the period
    uint32_t race = 0xFFFF;   // race master index
    uint16_t code = 0xFFFF;   // race slot code
    uint32_t grade = 0;
    uint32_t age = 0;         // the horse's age at the candidate week
    uint32_t slotIndex = 0;   // the code's slot index, which its age bits do not change
    CandidateRace of;
};

// Everything the tests and scores of one planning pass read. It describes one horse at a time;
// the first-fit flag lasts for the whole pass of that horse.
struct RacePlanContext {
    uint16_t horse = 0;
    bool isPlayerHorse = false;
    uint32_t extraSlot = 36;
    uint32_t age = 0;
    uint32_t sex = 0;
    bool isMale = false;
    bool foreignBred = false;
    uint32_t horseClass = 0;
    uint32_t earnings = 0;           // units of 10,000 yen
    uint16_t lastRace = 0xFFFF;
    uint16_t lastRaceIndex = 0xFFFF;
    uint32_t lastPlace = 18;         // runner slot in the last race, 0 the winner
    uint32_t conditionState = 0;
    uint32_t condition = 0;
    uint32_t distLow = 0;
    uint32_t distHigh = 0;
    uint32_t distPref = 0;
    uint32_t surface = 0;            // 0 turf, 1 all-round, 2 dirt
    uint32_t country = 0;
    uint32_t trainer = 0;
    uint32_t policy = 0;             // the trainer's entry policy 0-3
    uint32_t homeLocation = 0;       // the trainer's stable location
    uint32_t minWeeks = 0;
    uint32_t gap = 0;
    uint32_t window = 0;
    uint32_t period = 0;
    uint32_t weekOfPeriod = 0;
    uint32_t weekOfYear = 0;
    uint32_t category = 0;
    bool firstFitUsed = false;
    uint32_t ownerParamA = 0;        // owner parameters 15 and 16 in the owner-versus mode
    uint32_t ownerParamB = 0;
    // Scratch of the chooser steps that look for one meeting or one group of races.
    uint32_t meetingType = 0;
    uint32_t meetingRun = 0;
    uint32_t specialGroup = 0;
    RaceCandidate candidate;
};

extern RacePlanContext g_RacePlanContext;

// A step's test: 0 rejects the candidate, a positive value is its score.
using RaceTest = uint32_t (*)();

// Search flags of the home-meeting search.
inline constexpr uint32_t kSearchFirstFit = 1;
inline constexpr uint32_t kSearchOwnClass = 2;
inline constexpr uint32_t kSearchMainGraded = 4;
inline constexpr uint32_t kSearchOpenUp = 8;
inline constexpr uint32_t kSearchNewcomer = 16;
// Further flags of the circuit search.
inline constexpr uint32_t kSearchOwnCountry = 0x40;
inline constexpr uint32_t kSearchThreeYearOld = 0x80;
inline constexpr uint32_t kSearchOpenRaces = 0x100;

// ---- Entry operations -----------------------------------------------------------------------------
// Chooses and stores the horse's next race; returns what SetHorseNextRace answered (0xFFFF for an
// id above 9999, which touches nothing). force = 1 plans close (gap 2, window 5) and skips the
// follow-up races of the top categories.
uint32_t PlanNextRace(uint32_t horse, uint32_t force, uint32_t minWeeks);
// After the horse ran race raceIndex and finished in runner slot place (0 the winner).
void ReplanAfterRace(uint32_t raceIndex, uint32_t horse, uint32_t place);
// Whether the race a valid code names admits the horse by its conditions: its age on the race's
// date (a year on when the week lies before today), its sex and its class.
bool DoesRaceAdmitHorse(uint16_t code, uint32_t horse);
// After the horse's class changed: a next race its new class shuts it out of gives way to the
// next of a player's plan or, for another owner's horse, to a new choice.
void ReplanIfRaceShut(uint32_t horse);
// The choice alone, not stored: a race slot code or 0xFFFF.
uint16_t ChooseDomesticRace(uint32_t horse, uint32_t force, uint32_t minWeeks);
uint16_t ChooseCircuitRace(uint32_t horse, uint32_t minWeeks);

// ---- Context -------------------------------------------------------------------------------------------
void SetUpPlanContext(uint32_t horse, uint32_t force, uint32_t minWeeks);
void SetUpCircuitPlanContext(uint32_t horse, uint32_t minWeeks);
// The gap and window of a domestic horse from its category and the week (context), then the
// horse's place (2 away) and fatigue.
void SetPlanGapAndWindow(uint32_t force, uint32_t place, uint32_t fatigue);
// Domestic categories 0-18 and circuit categories 0-5 of the context's horse.
uint32_t ClassifyPlanCategory();
uint32_t ClassifyCircuitHorse();
// Makes a race slot code the candidate (race, type, date, grade), at the given age.
void SetPlanCandidate(uint16_t code, uint32_t age);

// ---- Searches ------------------------------------------------------------------------------------------
// weeks = -1 runs to the end of the 52-week horizon. The best candidate's code, or 0xFFFF.
uint16_t SearchHomeRaces(int32_t startWeeks, int32_t weeks, RaceTest test, uint32_t flags);
uint16_t SearchCircuitRaces(int32_t startWeeks, int32_t weeks, RaceTest test, uint32_t flags);
// Both searches keep each week's races of the calendar with the bytes they were read from, and
// read a week again when those bytes change. While a scope lives (they nest) a week is compared
// only at its first search: open one around a pass that plans many horses, in which nothing
// changes the calendar or the race master.
class HomeScheduleScope {
public:
    HomeScheduleScope();
    ~HomeScheduleScope();
    HomeScheduleScope(const HomeScheduleScope&) = delete;
    HomeScheduleScope& operator=(const HomeScheduleScope&) = delete;
};

// ---- Entry test, capacity and scores of the candidate ----------------------------------------------
// 0 not allowed, 1 the horse's own class, 2 above its class.
uint32_t CheckCandidateEntry();
uint32_t GetRaceCapacity();
// The runners planned so far for the candidate's race.
uint32_t GetCandidatePlannedRunners();
uint32_t ScoreRaceOpening();
uint32_t ScoreCircuitOpening();

// ---- Surface and distance of a race for a horse's aptitudes --------------------------------------------
// All-round horses (surface 1) suit every race, turf horses (0) turf races, dirt horses (2) dirt.
bool SurfaceSuitsRace(uint32_t surface, uint32_t race);
bool IsRaceDistanceWithin(uint32_t low, uint32_t high, uint32_t race);

// ---- Shared tests --------------------------------------------------------------------------------------
bool IsInDistanceWindow();
bool IsSurfaceSuited();
bool IsHomeMeeting();
bool IsFieldUnderTwoThirds();
bool IsFieldNotFull();
bool HasWonWithinYear();
