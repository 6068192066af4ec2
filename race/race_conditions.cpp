// The race set-up record, the shared condition setters, the pace and race-flag derivation, both
// condition implementations, the main-game set-up from the race table and the injured counts.
#include "race/race_conditions.h"

#include "database/storage/calendar.h"
#include "database/storage/display_names.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racecourse.h"
#include "database/entities/racehorse.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "framework/numbers.h"
#include "framework/strings.h"

// Holds the set-up of the race to be run and works out its pace standard, flags and straight
// length. SetUpMainRaceConditions turns a race code into table values, passes them through the
// shared setters and then calls Prepare, which reads what the setters stored. The main-game and
// the custom conditions answer the same questions, the first from the race table and its own
// stored fields, the second mostly with fixed values and the course's area. Prepare therefore has
// to run after the setters, and ShowsRecords gives a current answer only after Prepare.
RaceSetup g_RaceSetup;
MainRaceConditions g_MainRaceConditions;
CustomRaceConditions g_CustomRaceConditions;

namespace {

constexpr uint32_t kCourseCount = 68;
constexpr uint32_t kStraightCourse = 6;      // its short turf courses share one long straight
constexpr uint32_t kStraightOfCourse6 = 658;
constexpr uint32_t kOwnPictureCourse = 50;

// By area (0, other), surface and going.
const uint8_t kBasePace[2][2][4] = {
    {{153, 152, 151, 149}, {146, 147, 148, 147}},
    {{148, 147, 146, 144}, {151, 150, 150, 149}},
};

// Brings every nonzero value to exactly 1.
int Bit(int on) { return on != 0 ? 1 : 0; }

}  // namespace

// ---- Shared setters ------------------------------------------------------------------------------------

const char* RaceConditions::SetName(const char* text) {
    // Reads at most 48 bytes: the text may come from outside and lack its terminator.
    if (text == nullptr) {
        g_RaceName[0] = 0;
    } else {
        // One byte of the field is kept back for the terminator.
        StrCopyN(g_RaceName, text, kRaceNameField - 1);
    }
    return g_RaceName;
}

// Like the setters below, this replaces a value out of range with 0 instead of the nearest limit:
// 16 becomes 0, not 15.
void RaceConditions::SetRaceNumber(uint32_t n) { g_RaceNumber = static_cast<uint8_t>(n <= 15 ? n : 0); }

uint32_t RaceConditions::SetCourse(uint32_t id) {
    g_RaceCourse = static_cast<uint8_t>(id < kCourseCount ? id : 0);
    return g_RaceCourse;
}

void RaceConditions::SetSurface(uint32_t s) { g_RaceSurface = static_cast<uint8_t>(s <= 1 ? s : 0); }

uint32_t RaceConditions::SetWeather(uint32_t w) {
    g_RaceWeather = static_cast<uint8_t>(w <= 4 ? w : 0);
    return g_RaceWeather;
}

void RaceConditions::SetGoing(uint32_t g) { g_RaceGoing = static_cast<uint8_t>(g <= 3 ? g : 0); }

uint32_t RaceConditions::SetDistanceIndex(uint32_t i) {
    g_RaceDistanceIndex = static_cast<uint8_t>(i < kDistanceCount ? i : 0);
    // Read from the stored index, not from the argument, so index and metres agree even when the
    // argument was out of range.
    g_RaceDistance = static_cast<uint16_t>(GetDistanceOfIndex(g_RaceDistanceIndex));
    return g_RaceDistance;
}

void RaceConditions::SetRaceId(uint32_t id) {
    g_RaceId = static_cast<uint16_t>(id);
    // An id outside the race table is still stored, but the race name stays as it was.
    if (id < kRaceCount) SetName(GetRaceName(id));
}

// ---- Derived values ------------------------------------------------------------------------------------

uint32_t RaceConditions::CourseArea() { return CountryToArea(GetRacecourseCountry(g_RaceCourse)); }

uint32_t RaceConditions::TableBasePace() {
    const uint32_t area = CourseArea() == 0 ? 0 : 1;
    // The masks keep both indexes inside the table. Surface 0 with going 0 gives 153 in area 0 and
    // 148 in any other area.
    return kBasePace[area][g_RaceSurface & 1][g_RaceGoing & 3];
}

void RaceConditions::Prepare(int shown) {
    RaceSetup& s = g_RaceSetup;
    s.basePace = static_cast<uint8_t>(GetBasePace());
    // The term shrinks with distance and never drops below 9: 1600 m gives 7200 / 400 = 18, 2400 m
    // gives 12, and from 2800 m on it is 9. The cast to a signed type matters past 4000 m, where
    // the difference turns negative and would wrap as unsigned.
    const int32_t distanceTerm = MaxInt((12000 - 3 * static_cast<int32_t>(g_RaceDistance)) / 400, 9);
    s.paceStandard = static_cast<uint8_t>(static_cast<int32_t>(s.basePace) + distanceTerm);

    const uint32_t course = g_RaceCourse;
    const uint32_t surface = g_RaceSurface;
    // Two courses run their 1000 m turf sprint on a straight of its own, without the late stretch.
    const bool straightSprint = (course == 6 || course == 29) && g_RaceDistance == 1000 && surface == 0;
    // Built up from zero and stored in one step, so no flag of the previous race survives.
    uint16_t flags = 0;
    if (HasTrackSurfaceFlag0(course, surface)) flags |= kRaceFlagCourse0;
    if (HasTrackSurfaceFlag1(course, surface) && !straightSprint) flags |= kRaceFlagLateStretch;
    if (HasTrackSurfaceFlag2(course, surface)) flags |= kRaceFlagCourse2;
    if (HasTrackLayoutFlag(course)) flags |= kRaceFlagLayout;
    if (HasTrackSurfaceFlag3(course, surface)) flags |= kRaceFlagCourse3;
    // ShowsRecords reads this flag back later, which is why the record fields are filled only
    // after Prepare.
    if (shown != 0) flags |= kRaceFlagShown;
    if (course == kOwnPictureCourse || IsSpecialPictureRace(g_RaceId)) flags |= kRaceFlagOwnPicture;
    g_RaceFlags = flags;

    const uint32_t d = g_RaceDistance;
    // Only the listed turf distances use the fixed 658. Any other, such as 1200 m on the same
    // course, takes its length from the track table.
    const bool sharedStraight = course == kStraightCourse && surface == 0 &&
                                (d == 1000 || d == 1400 || d == 1600 || d == 1800 || d == 2000);
    s.straightLength = static_cast<uint16_t>(sharedStraight ? kStraightOfCourse6 : GetTrackStraightLength(course, surface));

    // Snow does not settle on the courses abroad: it races as rain.
    if (IsAwayRace() && s.weather == 4) SetWeather(2);
}

// ---- Main-game conditions --------------------------------------------------------------------------------

uint32_t MainRaceConditions::GetBasePace() {
    const uint32_t pace = TableBasePace();
    // Classes up to 4 are lowered by class alone, and from class 5 on the age condition decides.
    // From a table pace of 153, a class 8 race with age condition 2 gets 152, a class 5 race with
    // the same condition 151, and a class 8 race for three-year-olds 149.
    const uint32_t c = GetClass();
    if (c <= 2) return pace - 4;
    if (c == 3) return pace - 3;
    if (c == 4) return pace - 2;
    switch (GetRaceAgeCondition(g_RaceId)) {
        case 0: return pace - 3;
        case 2: return pace - (IsGraded() ? 1 : 2);
        default: return pace - 4;
    }
}

// Gives the short name from the race table, not the name that SetRaceId copied into g_RaceName.
const char* MainRaceConditions::GetName() { return GetRaceShortName(g_RaceId); }
uint32_t MainRaceConditions::GetClass() { return class_; }
uint32_t MainRaceConditions::GetGrade() { return GetRaceGrade(g_RaceId); }
uint32_t MainRaceConditions::GetMeetingType() { return meetingType_; }
uint32_t MainRaceConditions::GetVenueKind() { return GetRaceVenueKind(g_RaceId); }
uint32_t MainRaceConditions::GetDay() { return IsRegularRace() ? GetCodeDay(code_) : 0; }
// Meeting types 0 to 2 and 5 count as central, while 3 and 4 are the away races.
int MainRaceConditions::IsCentralRace() { return Bit(IsRegularRace() || IsType5Race()); }
int MainRaceConditions::IsNorthAmericanRace() { return Bit(meetingType_ == 3); }
int MainRaceConditions::IsRegularRace() { return Bit(meetingType_ < 3); }
int MainRaceConditions::IsIrregularRace() { return Bit(!IsRegularRace()); }
int MainRaceConditions::IsAwayRace() { return Bit(meetingType_ == 3 || meetingType_ == 4); }
int MainRaceConditions::IsType5Race() { return Bit(meetingType_ == 5); }
int MainRaceConditions::IsClassicRace() { return Bit(GetSpecialRaceGroup(g_RaceId) <= 1); }
int MainRaceConditions::IsGradeOne() { return Bit(class_ == 8); }
int MainRaceConditions::IsGradeTwo() { return Bit(class_ == 7); }
int MainRaceConditions::IsGraded() { return Bit(class_ > 5); }
int MainRaceConditions::IsOpenClass() { return Bit(class_ > 4); }
int MainRaceConditions::HasClassLabel() {
    const uint32_t grade = GetGrade();
    // True for grades 3, 5 and everything above 5, which leaves out 4 and 0 to 2.
    return Bit(grade > 5 || grade == 3 || grade == 5);
}
int MainRaceConditions::IsForTwoYearOlds() { return Bit(GetRaceAgeCondition(g_RaceId) == 0); }
int MainRaceConditions::IsForThreeYearOlds() { return Bit(GetRaceAgeCondition(g_RaceId) == 1); }
uint32_t MainRaceConditions::GetRaceCode() { return code_; }
uint32_t MainRaceConditions::GetReserved() { return 0; }
int MainRaceConditions::ShowsRecords() { return Bit((g_RaceFlags & kRaceFlagShown) != 0 && IsRegularRace()); }
// Points into this object's own buffer, so the text changes with the next set-up.
const char* MainRaceConditions::GetJapanRecordHolder() { return japanRecordHolder_; }
const char* MainRaceConditions::GetCourseRecordHolder() { return courseRecordHolder_; }
uint32_t MainRaceConditions::GetJapanRecordTime() { return japanRecordTime_; }
uint32_t MainRaceConditions::GetCourseRecordTime() { return courseRecordTime_; }

void SetUpMainRaceConditions(uint16_t code, int shown) {
    MainRaceConditions& c = g_MainRaceConditions;
    if (!IsRaceCodeValid(code)) {
        // Keeping the previous race here would let the next steps build, run and record it a
        // second time under its old code.
        c.code_ = kNoRaceCode;
        // With no runners and no valid code, nothing of the earlier race can be taken for a new
        // one, although its class, course and distance are still stored.
        g_RunnerCount = 0;
        return;
    }
    c.code_ = code;
    const uint32_t race = GetRaceIndexFromCode(code);
    const uint32_t course = GetRaceCodeRacecourse(code);
    const uint32_t surface = GetRaceSurface(race);
    const uint32_t day = GetWeekPhase();

    c.SetRaceId(race);
    // The same race in the same year always gets the same seed. Race 100 in year 5 gives 100 +
    // 61725 = 61825.
    g_RaceSeed = race + 12345u * GetYearMod10000();
    // Class and meeting type must be stored before Prepare, because GetBasePace and IsAwayRace
    // read them there.
    c.class_ = static_cast<uint8_t>(GetRaceClass(race));

    c.SetCourse(course);
    c.SetRaceNumber(GetCodeRaceNumber(code));
    c.meetingType_ = static_cast<uint8_t>(GetCodeType(code));
    c.SetSurface(surface);
    c.SetDistanceIndex(GetRaceDistanceIndex(race));
    c.SetWeather(GetRacecourseWeather(course, day));
    c.SetGoing(GetRacecourseGoing(course, day, surface));

    g_RaceMode = kRaceModeMain;
    c.Prepare(shown);

    // Cleared for each race, because the block below is skipped when records are not shown and the
    // previous race's holders would remain.
    c.japanRecordHolder_[0] = 0;
    c.courseRecordHolder_[0] = 0;
    c.japanRecordTime_ = 0;
    c.courseRecordTime_ = 0;
    if (c.ShowsRecords()) {
        const uint32_t metres = g_RaceDistance;
        const uint32_t dirt = g_RaceSurface == 1 ? 1 : 0;
        const uint32_t national = GetRecordTimeIndex(0, metres, dirt);
        StrCopyN(c.japanRecordHolder_, GetRecordHolderName(national), kRecordHolderField - 1);
        c.japanRecordTime_ = static_cast<uint16_t>(GetRecordTime(national));
        const uint32_t local = GetCourseRecordIndex(g_RaceCourse, metres, dirt);
        if (IsRecordOpen(local)) {
            // A course record not yet set is marked by the highest 16-bit time with an empty
            // holder, which keeps it apart from 0, the value when no records are shown.
            c.courseRecordTime_ = 0xFFFF;
        } else {
            StrCopyN(c.courseRecordHolder_, GetRecordHolderName(local), kRecordHolderField - 1);
            c.courseRecordTime_ = static_cast<uint16_t>(GetRecordTime(local));
        }
    }
}

// ---- Custom conditions ---------------------------------------------------------------------------------

uint32_t CustomRaceConditions::GetBasePace() { return TableBasePace(); }
// A custom race has no table entry, so its name is whatever SetName stored.
const char* CustomRaceConditions::GetName() { return g_RaceName; }
uint32_t CustomRaceConditions::GetClass() { return 9; }
uint32_t CustomRaceConditions::GetGrade() { return 11; }
// Lies outside the types 0 to 5 that the main-game conditions test for.
uint32_t CustomRaceConditions::GetMeetingType() { return 6; }
uint32_t CustomRaceConditions::GetVenueKind() { return 3; }
uint32_t CustomRaceConditions::GetDay() { return 0; }
int CustomRaceConditions::IsCentralRace() { return Bit(CourseArea() == 0); }
// Area 1 only. A course in a higher area counts as away but as neither central nor North American.
int CustomRaceConditions::IsNorthAmericanRace() { return Bit(CourseArea() == 1); }
int CustomRaceConditions::IsRegularRace() { return 0; }
// Also 0, so for a custom race regular and irregular are not opposites as they are in the main
// game. Code that needs to tell them apart cannot negate one to get the other.
int CustomRaceConditions::IsIrregularRace() { return 0; }
int CustomRaceConditions::IsAwayRace() { return Bit(CourseArea() != 0); }
int CustomRaceConditions::IsType5Race() { return 0; }
int CustomRaceConditions::IsClassicRace() { return 0; }
int CustomRaceConditions::IsGradeOne() { return 0; }
int CustomRaceConditions::IsGradeTwo() { return 0; }
int CustomRaceConditions::IsGraded() { return 0; }
// Open but not graded, so the two answers must be asked separately.
int CustomRaceConditions::IsOpenClass() { return 1; }
int CustomRaceConditions::HasClassLabel() { return 0; }
int CustomRaceConditions::IsForTwoYearOlds() { return 0; }
int CustomRaceConditions::IsForThreeYearOlds() { return 0; }
uint32_t CustomRaceConditions::GetRaceCode() { return kNoRaceCode; }
uint32_t CustomRaceConditions::GetReserved() { return 0; }
int CustomRaceConditions::ShowsRecords() { return 0; }
const char* CustomRaceConditions::GetJapanRecordHolder() { return g_EmptyText; }
const char* CustomRaceConditions::GetCourseRecordHolder() { return g_EmptyText; }
uint32_t CustomRaceConditions::GetJapanRecordTime() { return kNoRecordTime; }
uint32_t CustomRaceConditions::GetCourseRecordTime() { return kNoRecordTime; }

// ---- Injured horses --------------------------------------------------------------------------------------

void CountInjuredHorses() {
    uint32_t computer = 0;
    // Counting stops one above the limit, since any further horse would not change the stored
    // number. A stored count equal to the limit therefore means that many or more.
    for (uint32_t id = 0; id < kRacehorseOverseasFirst && computer <= kMaxInjuredComputerHorses; ++id) {
        // The player's horses are left out here and counted through their slots below.
        if (IsHorseInjuredResting(id) && !IsPlayerHorse(id)) ++computer;
    }
    uint32_t player = 0;
    for (uint32_t slot = 0; slot < kExtraSlotCount && player <= kMaxInjuredPlayerHorses; ++slot) {
        // The free test has to come first: only an occupied slot is asked for its horse.
        if (!IsExtraSlotFree(slot) && IsHorseInjuredResting(GetExtraSlotHorse(slot))) ++player;
    }
    // Cuts off the one extra that the loop may have counted before the value goes into its byte.
    g_RaceSetup.injuredComputerHorses = static_cast<uint8_t>(MinUint(computer, kMaxInjuredComputerHorses));
    g_RaceSetup.injuredPlayerHorses = static_cast<uint8_t>(MinUint(player, kMaxInjuredPlayerHorses));
}
