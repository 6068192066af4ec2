// The conditions of the race being prepared: the one race set-up record, its race flags, the
// conditions interface with its main-game and custom implementations, and the injured-horse counts.
#pragma once

#include <cstdint>

#include "race/race_runner.h"

inline constexpr uint32_t kRaceNameField = 49;          // 48 bytes of text and the terminating zero
inline constexpr uint32_t kRecordHolderField = 29;      // 28 bytes and the terminating zero
inline constexpr uint16_t kNoRaceCode = 0xFFFF;
inline constexpr uint32_t kNoRecordTime = 0xFFFFFFFF;   // what the custom conditions report
inline constexpr uint32_t kMaxInjuredComputerHorses = 70;
inline constexpr uint32_t kMaxInjuredPlayerHorses = 20;

// Race flags (g_RaceFlags), all derived again by RaceConditions::Prepare.
inline constexpr uint16_t kRaceFlagCourse0 = 0x0002;     // selects which runner flag costs speed
inline constexpr uint16_t kRaceFlagLateStretch = 0x0004; // the final stretch starts 80 m earlier
inline constexpr uint16_t kRaceFlagCourse2 = 0x0008;
inline constexpr uint16_t kRaceFlagLayout = 0x0010;      // the runner's ability flag costs speed
inline constexpr uint16_t kRaceFlagCourse3 = 0x0020;
inline constexpr uint16_t kRaceFlagShown = 0x0040;       // the race is shown in the race view
inline constexpr uint16_t kRaceFlagOwnPicture = 0x0080;  // scenery of a race with its own picture

// Race modes.
inline constexpr uint8_t kRaceModeMain = 0;
inline constexpr uint8_t kRaceModeCustom = 1;   // custom races and replays
inline constexpr uint8_t kRaceModeTrial = 2;

// The race in hand, from its set-up until the next set-up: the result screen, the recording and
// the newspaper read it after the race. Lives in memory only.
struct RaceSetup {
    uint8_t injuredPlayerHorses = 0;     // 0-20
    uint8_t injuredComputerHorses = 0;   // 0-70
    uint16_t distance = 0;               // metres
    uint8_t distanceIndex = 0;           // 0-27
    uint8_t raceNumber = 0;              // 0-15
    uint8_t going = 0;                   // 0-3, firm to heavy
    uint8_t weather = 0;                 // 0-4: fine, cloudy, rain, rain, snow
    uint8_t surface = 0;                 // 0 turf, 1 dirt
    uint8_t racecourse = 0;              // 0-67
    char name[kRaceNameField] = {};
    uint16_t raceId = 0;                 // race table index
    uint32_t seed = 0;
    uint8_t raceMode = 0;
    uint8_t paceStandard = 0;
    uint8_t basePace = 0;
    uint16_t straightLength = 0;         // metres
    uint16_t flags = 0;
    uint32_t paceIndex = 0;
    uint8_t finishOrder[kMaxRunners] = {};     // runner index at each place
    uint8_t finishPlace[kMaxRunners] = {};     // place of each runner
    uint32_t finishTimes[kMaxRunners] = {};    // tenths of a second, by place
    uint32_t margins[kMaxRunners] = {};        // margin code of each place to the one before
    uint8_t recordMarks = 0;                   // bit 0 course record, bit 1 national record
};

extern RaceSetup g_RaceSetup;

// The names the engine reads the race by.
inline uint16_t& g_RaceDistance = g_RaceSetup.distance;
inline uint8_t& g_RaceDistanceIndex = g_RaceSetup.distanceIndex;
inline uint8_t& g_RaceNumber = g_RaceSetup.raceNumber;
inline uint8_t& g_RaceGoing = g_RaceSetup.going;
inline uint8_t& g_RaceWeather = g_RaceSetup.weather;
inline uint8_t& g_RaceSurface = g_RaceSetup.surface;
inline uint8_t& g_RaceCourse = g_RaceSetup.racecourse;
inline char (&g_RaceName)[kRaceNameField] = g_RaceSetup.name;
inline uint16_t& g_RaceId = g_RaceSetup.raceId;
inline uint32_t& g_RaceSeed = g_RaceSetup.seed;
inline uint8_t& g_RaceMode = g_RaceSetup.raceMode;
inline uint16_t& g_RaceFlags = g_RaceSetup.flags;
inline uint8_t (&g_FinishOrder)[kMaxRunners] = g_RaceSetup.finishOrder;
inline uint8_t (&g_FinishPlace)[kMaxRunners] = g_RaceSetup.finishPlace;

// What the engine asks about a race. The shared setters write g_RaceSetup; the virtual
// operations answer either from the race table or from g_RaceSetup alone.
class RaceConditions {
public:
    virtual ~RaceConditions() = default;

    virtual uint32_t GetBasePace() = 0;                  // slot 0
    virtual const char* GetName() = 0;
    virtual uint32_t GetClass() = 0;
    virtual uint32_t GetGrade() = 0;
    virtual uint32_t GetMeetingType() = 0;
    virtual uint32_t GetVenueKind() = 0;                 // slot 5
    virtual uint32_t GetDay() = 0;
    virtual int IsCentralRace() = 0;
    virtual int IsNorthAmericanRace() = 0;
    virtual int IsRegularRace() = 0;
    virtual int IsIrregularRace() = 0;                   // slot 10
    virtual int IsAwayRace() = 0;
    virtual int IsType5Race() = 0;
    virtual int IsClassicRace() = 0;
    virtual int IsGradeOne() = 0;
    virtual int IsGradeTwo() = 0;                        // slot 15
    virtual int IsGraded() = 0;
    virtual int IsOpenClass() = 0;
    virtual int HasClassLabel() = 0;
    virtual int IsForTwoYearOlds() = 0;
    virtual int IsForThreeYearOlds() = 0;                // slot 20
    virtual uint32_t GetRaceCode() = 0;
    virtual uint32_t GetReserved() = 0;
    virtual int ShowsRecords() = 0;
    virtual const char* GetJapanRecordHolder() = 0;
    virtual const char* GetCourseRecordHolder() = 0;     // slot 25
    virtual uint32_t GetJapanRecordTime() = 0;
    virtual uint32_t GetCourseRecordTime() = 0;

    // ---- Shared setters (a value outside its range stores 0) ----
    // At most 48 bytes, a double-byte character never split; the text is read no further.
    const char* SetName(const char* text);
    void SetRaceNumber(uint32_t n);
    uint32_t SetCourse(uint32_t id);
    void SetSurface(uint32_t s);
    uint32_t SetWeather(uint32_t w);
    void SetGoing(uint32_t g);
    // Stores the index and its distance; returns the distance in metres.
    uint32_t SetDistanceIndex(uint32_t i);
    // Race table ids also bring their name.
    void SetRaceId(uint32_t id);

    // Derives the pace values, the race flags and the straight; every set-up calls it last.
    void Prepare(int shown);

protected:
    // The base pace of the racecourse's area, the surface and the going.
    static uint32_t TableBasePace();
    static uint32_t CourseArea();
};

// The conditions of a race of the game's race table in the current week.
class MainRaceConditions : public RaceConditions {
public:
    uint32_t GetBasePace() override;
    const char* GetName() override;
    uint32_t GetClass() override;
    uint32_t GetGrade() override;
    uint32_t GetMeetingType() override;
    uint32_t GetVenueKind() override;
    uint32_t GetDay() override;
    int IsCentralRace() override;
    int IsNorthAmericanRace() override;
    int IsRegularRace() override;
    int IsIrregularRace() override;
    int IsAwayRace() override;
    int IsType5Race() override;
    int IsClassicRace() override;
    int IsGradeOne() override;
    int IsGradeTwo() override;
    int IsGraded() override;
    int IsOpenClass() override;
    int HasClassLabel() override;
    int IsForTwoYearOlds() override;
    int IsForThreeYearOlds() override;
    uint32_t GetRaceCode() override;
    uint32_t GetReserved() override;
    int ShowsRecords() override;
    const char* GetJapanRecordHolder() override;
    const char* GetCourseRecordHolder() override;
    uint32_t GetJapanRecordTime() override;
    uint32_t GetCourseRecordTime() override;

    // The racecourse chosen on the race-day screen (the event conditions read it).
    uint32_t GetChosenCourse() const { return chosenCourse_; }
    void SetChosenCourse(uint32_t course) { chosenCourse_ = static_cast<uint8_t>(course); }

private:
    friend void SetUpMainRaceConditions(uint16_t code, int shown);

    uint16_t code_ = kNoRaceCode;
    uint8_t chosenCourse_ = 0;
    uint8_t meetingType_ = 0;
    uint8_t class_ = 0;
    uint16_t japanRecordTime_ = 0;
    uint16_t courseRecordTime_ = 0;
    char japanRecordHolder_[kRecordHolderField] = {};
    char courseRecordHolder_[kRecordHolderField] = {};
};

// The conditions of custom races, replays and trial races: everything comes from g_RaceSetup.
class CustomRaceConditions : public RaceConditions {
public:
    uint32_t GetBasePace() override;
    const char* GetName() override;
    uint32_t GetClass() override;
    uint32_t GetGrade() override;
    uint32_t GetMeetingType() override;
    uint32_t GetVenueKind() override;
    uint32_t GetDay() override;
    int IsCentralRace() override;
    int IsNorthAmericanRace() override;
    int IsRegularRace() override;
    int IsIrregularRace() override;
    int IsAwayRace() override;
    int IsType5Race() override;
    int IsClassicRace() override;
    int IsGradeOne() override;
    int IsGradeTwo() override;
    int IsGraded() override;
    int IsOpenClass() override;
    int HasClassLabel() override;
    int IsForTwoYearOlds() override;
    int IsForThreeYearOlds() override;
    uint32_t GetRaceCode() override;
    uint32_t GetReserved() override;
    int ShowsRecords() override;
    const char* GetJapanRecordHolder() override;
    const char* GetCourseRecordHolder() override;
    uint32_t GetJapanRecordTime() override;
    uint32_t GetCourseRecordTime() override;
};

extern MainRaceConditions g_MainRaceConditions;
extern CustomRaceConditions g_CustomRaceConditions;

// Loads g_MainRaceConditions for a race of the current week. An invalid code stores race code
// 0xFFFF and an empty field, so that nothing of an earlier race is built, run or recorded again.
void SetUpMainRaceConditions(uint16_t code, int shown);

// Counts the injured resting horses of the computer owners (0-70) and of the player (0-20) into
// g_RaceSetup; the fading-runner pick depends on them.
void CountInjuredHorses();
