// The jockey tables: detailed records for jockeys 0-239, light records for 240-399 (400 none),
// their accessors, skills and special skills, counters, visiting weeks and rankings.
#pragma once

#include <cstdint>

// Valid ids run from 0 to 399, so a loop written as id < kJockeyCount visits each jockey and stops
// before the "none" value. Because 400 doubles as "none", raising the count also changes what an
// empty jockey reference looks like wherever that number has been stored.
constexpr uint32_t kJockeyCount = 400;         // also the "none" id
// This is the boundary between the two record kinds: id 239 is the last detailed jockey and id 240
// is the first light one.
constexpr uint32_t kJockeyDetailedCount = 240;
// Together with kJockeyDetailedCount this must add up to kJockeyCount (240 + 160 = 400). Counting
// the spare, the light indexes run from 0 to 160, which is 161 records, while a loop over real
// light jockeys stops at 159.
constexpr uint32_t kJockey2Count = 160;        // light records; index 160 is their spare
// The win accessors pass 32-bit values, but the stored field is narrower: 65535 fits and 65536
// does not. Use this limit when working out a total before it is stored.
constexpr uint32_t kJockeyWinsFieldMax = 65535;   // the career wins field holds 16 bits

// ---- Id categories ------------------------------------------------------------------------------
int IsJockeyMainId(uint32_t id);         // 0-239
// This range crosses the record boundary: ids 0-239 are detailed, while 240-299 are rated yet have
// only light records. Passing this test is therefore no proof that a detailed record exists.
int IsJockeyRatedId(uint32_t id);        // 0-299
int IsJockey2Id(uint32_t id);            // 240-399
// This is a fixed range made up of the three groups below, 30 + 30 + 10 = 70 ids. It says what
// kind of id this is, whereas IsJockeyVisiting reports a state that can be switched on and off.
int IsJockeyVisitorId(uint32_t id);      // 300-369
int IsJockeyGroup300Id(uint32_t id);     // 300-329
int IsJockeyGroup330Id(uint32_t id);     // 330-359
int IsJockeyGroup360Id(uint32_t id);     // 360-369
// These 30 ids follow directly after the visitor range and close the table, so 399 is both the
// last regional id and the last valid id.
int IsJockeyRegionalId(uint32_t id);     // 370-399
// Unlike the fixed ranges above, the answer for a given id depends on the current year, so it
// should not be kept across a year change.
int IsJockeyDebutWindowId(uint32_t id);  // this year's four new jockeys
// For example, 240 gives 0, 300 gives 60 and 399 gives 159. A detailed id such as 239 and the
// "none" id 400 both give 160, the spare record, instead of an index that wraps below zero or runs
// past the table.
uint32_t ToJockey2Index(uint32_t id);    // 240-399 -> id - 240, else 160
int IsJockeySlotEmpty(uint32_t id);

// ---- Names ----------------------------------------------------------------------------------------
const char* GetJockeyFamilyName(uint32_t id);
void SetJockeyFamilyName(uint32_t id, const char* text);
const char* GetJockeyGivenName(uint32_t id);
void SetJockeyGivenName(uint32_t id, const char* text);
const char* GetJockeyReadingCode(uint32_t id);
void SetJockeyReadingCode(uint32_t id, const char* code);
// Takes the reading as text, while SetJockeyReadingCode above takes the coded form. Both
// parameters are plain C strings, so the compiler will not notice if one form is passed in place
// of the other.
void SetJockeyReading(uint32_t id, const char* text);
const char* GetJockeyReading(uint32_t id);
int HasJockeyShortNameInitial(uint32_t id);
void SetJockeyShortNameInitial(uint32_t id, uint32_t on);
const char* GetJockeyFullName(uint32_t id);
const char* GetJockeyShortName(uint32_t id);

// ---- Counters and money ------------------------------------------------------------------------------
uint32_t GetJockeyWins(uint32_t id);
void SetJockeyWins(uint32_t id, uint32_t value);
uint32_t AddJockeyWin(uint32_t id);
uint32_t GetJockeyGradedWins(uint32_t id);
void SetJockeyGradedWins(uint32_t id, uint32_t value);
uint32_t AddJockeyGradedWin(uint32_t id);
uint32_t GetJockeyEarnings(uint32_t id);
void SetJockeyEarnings(uint32_t id, uint32_t value);
uint32_t AddJockeyEarnings(uint32_t id, uint32_t amount);
uint32_t GetJockeyPlacings(uint32_t id, uint32_t index);
void SetJockeyPlacings(uint32_t id, uint32_t index, uint32_t value);
uint32_t AddJockeyPlacing(uint32_t id, uint32_t index);
void SetJockeyLastYearPlacings(uint32_t id, uint32_t index, uint32_t value);
void SaveJockeyPlacings(uint32_t id);
uint32_t GetJockeyRides(uint32_t id);
// The scale is thousandths, not percent: 25 wins in 200 rides is 125, meaning 12.5%. Divide by 10
// for a percentage.
uint32_t GetJockeyWinRate(uint32_t id);    // per mille

// ---- Person ---------------------------------------------------------------------------------------------
uint32_t GetJockeyFace(uint32_t id);
void SetJockeyFace(uint32_t id, uint32_t face);
uint32_t GetJockeyAffinity(uint32_t id);
void SetJockeyAffinity(uint32_t id, uint32_t value);
uint32_t AddJockeyAffinity(uint32_t id, uint32_t amount);
uint32_t SubJockeyAffinity(uint32_t id, uint32_t amount);
int IsJockeyFemale(uint32_t id);
void SetJockeyFemale(uint32_t id, uint32_t on);
uint32_t GetJockeyAgeCode(uint32_t id);
// Expects the age code, not the number of years that GetJockeyAge returns. Read the current code
// with GetJockeyAgeCode when copying it from one jockey to another.
void SetJockeyAgeCode(uint32_t id, uint32_t code);
uint32_t IncJockeyAge(uint32_t id);
uint32_t GetJockeyAge(uint32_t id);
uint32_t GetJockeyAffiliation(uint32_t id);
// The argument is a location, which is a different set of values from JockeyRegion. Both travel as
// uint32_t, so mixing up this setter and SetJockeyRegion still compiles.
void SetJockeyAffiliation(uint32_t id, uint32_t location);
uint32_t GetJockeyRidingRegion(uint32_t id, uint32_t day);
// The region here is held per day, in contrast to the single base region of SetJockeyRegion. The
// day comes before the region, and swapping the two still compiles.
void SetJockeyRidingRegion(uint32_t id, uint32_t day, uint32_t region);
int IsJockeyInactive(uint32_t id);
void SetJockeyInactive(uint32_t id, uint32_t on);
int IsJockeyVisiting(uint32_t id);
void SetJockeyVisiting(uint32_t id, uint32_t on);
int GetJockeyWinMilestone(uint32_t id);
void SetJockeyWinMilestone(uint32_t id, uint32_t on);
void ClearJockeyWinMilestone(uint32_t id);
// The regions a jockey is based in: 関東, 関西, ローカル, 米国, 欧州, 香港, オセアニア, 地方, 未定.
enum JockeyRegion : uint32_t {
    // Values count up from 0 (Kanto) to 8 (undecided). The region accessors exchange them as plain
    // uint32_t, so inserting or reordering an entry shifts the meaning of numbers already stored;
    // zero reads as Kanto, not as undecided.
    kJockeyRegionKanto, kJockeyRegionKansai, kJockeyRegionLocal, kJockeyRegionAmerica, kJockeyRegionEurope,
    kJockeyRegionHongKong, kJockeyRegionOceania, kJockeyRegionRegional, kJockeyRegionUndecided,
};
// A jockey's standing after the year end: フリー, 引退, 新人.
enum JockeyStatus : uint32_t { kJockeyStatusFreelance, kJockeyStatusRetired, kJockeyStatusRookie };
uint32_t GetJockeyRegion(uint32_t id);
void SetJockeyRegion(uint32_t id, uint32_t region);
uint32_t GetJockeyStatus(uint32_t id);
void SetJockeyStatus(uint32_t id, uint32_t status);
const char* GetJockeyStatusName(uint32_t id);
void SetJockeyByte47(uint32_t id, uint32_t value);

// ---- Riding skills --------------------------------------------------------------------------------------
uint32_t GetJockeyFrontSkill(uint32_t id);
void SetJockeyFrontSkill(uint32_t id, uint32_t value);
uint32_t AddJockeyFrontSkill(uint32_t id, uint32_t amount);
uint32_t ReduceJockeyFrontSkill(uint32_t id, uint32_t amount);
uint32_t GetJockeyStalkSkill(uint32_t id);
void SetJockeyStalkSkill(uint32_t id, uint32_t value);
uint32_t AddJockeyStalkSkill(uint32_t id, uint32_t amount);
uint32_t ReduceJockeyStalkSkill(uint32_t id, uint32_t amount);
uint32_t GetJockeyDeepCloseSkill(uint32_t id);
void SetJockeyDeepCloseSkill(uint32_t id, uint32_t value);
uint32_t AddJockeyDeepCloseSkill(uint32_t id, uint32_t amount);
uint32_t ReduceJockeyDeepCloseSkill(uint32_t id, uint32_t amount);
uint32_t GetJockeySkillTotal(uint32_t id);
uint32_t GetJockeyFrontSkillGrade(uint32_t id);
uint32_t GetJockeyStalkSkillGrade(uint32_t id);
uint32_t GetJockeyDeepCloseSkillGrade(uint32_t id);
const char* GetJockeyFrontSkillMark(uint32_t id);
const char* GetJockeyStalkSkillMark(uint32_t id);
const char* GetJockeyDeepCloseSkillMark(uint32_t id);

uint32_t GetJockeyFrontTalent(uint32_t id);
void SetJockeyFrontTalent(uint32_t id, uint32_t value);
uint32_t GetJockeyStalkTalent(uint32_t id);
void SetJockeyStalkTalent(uint32_t id, uint32_t value);
uint32_t GetJockeyDeepCloseTalent(uint32_t id);
void SetJockeyDeepCloseTalent(uint32_t id, uint32_t value);
uint32_t GetJockeyGrowthTalent(uint32_t id);
void SetJockeyGrowthTalent(uint32_t id, uint32_t value);

// ---- Special skills 1-12 --------------------------------------------------------------------------------
// Progress 0-200 (200 = acquired) of the detailed jockeys, the acquired test for every jockey,
// the aptitude flags of the detailed jockeys and the light jockeys' flags by light index.
#define RZQQV_DECLARE_JOCKEY_SKILL(get, set, add, has)   \
    uint32_t get(uint32_t id);                            \
    void set(uint32_t id, uint32_t value);                \
    uint32_t add(uint32_t id, uint32_t amount);           \
    int has(uint32_t id);
// Each macro body ends its last declaration with a semicolon, which is why the uses below carry
// none. An aptitude is an on/off flag kept apart from the progress value, so setting one is not
// the same as granting the skill.
#define RZQQV_DECLARE_JOCKEY_APTITUDE(get, set)          \
    uint32_t get(uint32_t id);                            \
    void set(uint32_t id, uint32_t on);
// These functions take a light index, not a jockey id: jockey 300 is index 60. Convert with
// ToJockey2Index first, since both are uint32_t and a raw id would compile but name another
// record.
#define RZQQV_DECLARE_JOCKEY2_SKILL(has, set)            \
    int has(uint32_t index);                              \
    void set(uint32_t index, uint32_t on);
// The four names are spelled out in full so that a text search finds them. The last function is
// the one to use for an arbitrary jockey: progress of 199 is not yet acquired and 200 is, while
// light jockeys have a plain flag and no progress.
RZQQV_DECLARE_JOCKEY_SKILL(GetJockeySpecialSkill01, SetJockeySpecialSkill01, AddJockeySpecialSkill01, HasJockeySpecialSkill01)
RZQQV_DECLARE_JOCKEY_SKILL(GetJockeySpecialSkill02, SetJockeySpecialSkill02, AddJockeySpecialSkill02, HasJockeySpecialSkill02)
RZQQV_DECLARE_JOCKEY_SKILL(GetJockeySpecialSkill03, SetJockeySpecialSkill03, AddJockeySpecialSkill03, HasJockeySpecialSkill03)
RZQQV_DECLARE_JOCKEY_SKILL(GetJockeySpecialSkill04, SetJockeySpecialSkill04, AddJockeySpecialSkill04, HasJockeySpecialSkill04)
RZQQV_DECLARE_JOCKEY_SKILL(GetJockeySpecialSkill05, SetJockeySpecialSkill05, AddJockeySpecialSkill05, HasJockeySpecialSkill05)
RZQQV_DECLARE_JOCKEY_SKILL(GetJockeySpecialSkill06, SetJockeySpecialSkill06, AddJockeySpecialSkill06, HasJockeySpecialSkill06)
RZQQV_DECLARE_JOCKEY_SKILL(GetJockeySpecialSkill07, SetJockeySpecialSkill07, AddJockeySpecialSkill07, HasJockeySpecialSkill07)
RZQQV_DECLARE_JOCKEY_SKILL(GetJockeySpecialSkill08, SetJockeySpecialSkill08, AddJockeySpecialSkill08, HasJockeySpecialSkill08)
RZQQV_DECLARE_JOCKEY_SKILL(GetJockeySpecialSkill09, SetJockeySpecialSkill09, AddJockeySpecialSkill09, HasJockeySpecialSkill09)
RZQQV_DECLARE_JOCKEY_SKILL(GetJockeySpecialSkill10, SetJockeySpecialSkill10, AddJockeySpecialSkill10, HasJockeySpecialSkill10)
RZQQV_DECLARE_JOCKEY_SKILL(GetJockeySpecialSkill11, SetJockeySpecialSkill11, AddJockeySpecialSkill11, HasJockeySpecialSkill11)
RZQQV_DECLARE_JOCKEY_SKILL(GetJockeySpecialSkill12, SetJockeySpecialSkill12, AddJockeySpecialSkill12, HasJockeySpecialSkill12)
RZQQV_DECLARE_JOCKEY_APTITUDE(GetJockeySkillAptitude01, SetJockeySkillAptitude01)
RZQQV_DECLARE_JOCKEY_APTITUDE(GetJockeySkillAptitude02, SetJockeySkillAptitude02)
RZQQV_DECLARE_JOCKEY_APTITUDE(GetJockeySkillAptitude03, SetJockeySkillAptitude03)
RZQQV_DECLARE_JOCKEY_APTITUDE(GetJockeySkillAptitude04, SetJockeySkillAptitude04)
RZQQV_DECLARE_JOCKEY_APTITUDE(GetJockeySkillAptitude05, SetJockeySkillAptitude05)
RZQQV_DECLARE_JOCKEY_APTITUDE(GetJockeySkillAptitude06, SetJockeySkillAptitude06)
RZQQV_DECLARE_JOCKEY_APTITUDE(GetJockeySkillAptitude07, SetJockeySkillAptitude07)
RZQQV_DECLARE_JOCKEY_APTITUDE(GetJockeySkillAptitude08, SetJockeySkillAptitude08)
RZQQV_DECLARE_JOCKEY_APTITUDE(GetJockeySkillAptitude09, SetJockeySkillAptitude09)
RZQQV_DECLARE_JOCKEY_APTITUDE(GetJockeySkillAptitude10, SetJockeySkillAptitude10)
RZQQV_DECLARE_JOCKEY_APTITUDE(GetJockeySkillAptitude11, SetJockeySkillAptitude11)
RZQQV_DECLARE_JOCKEY_APTITUDE(GetJockeySkillAptitude12, SetJockeySkillAptitude12)
RZQQV_DECLARE_JOCKEY2_SKILL(HasJockey2SpecialSkill01, SetJockey2SpecialSkill01)
RZQQV_DECLARE_JOCKEY2_SKILL(HasJockey2SpecialSkill02, SetJockey2SpecialSkill02)
RZQQV_DECLARE_JOCKEY2_SKILL(HasJockey2SpecialSkill03, SetJockey2SpecialSkill03)
RZQQV_DECLARE_JOCKEY2_SKILL(HasJockey2SpecialSkill04, SetJockey2SpecialSkill04)
RZQQV_DECLARE_JOCKEY2_SKILL(HasJockey2SpecialSkill05, SetJockey2SpecialSkill05)
RZQQV_DECLARE_JOCKEY2_SKILL(HasJockey2SpecialSkill06, SetJockey2SpecialSkill06)
RZQQV_DECLARE_JOCKEY2_SKILL(HasJockey2SpecialSkill07, SetJockey2SpecialSkill07)
RZQQV_DECLARE_JOCKEY2_SKILL(HasJockey2SpecialSkill08, SetJockey2SpecialSkill08)
RZQQV_DECLARE_JOCKEY2_SKILL(HasJockey2SpecialSkill09, SetJockey2SpecialSkill09)
RZQQV_DECLARE_JOCKEY2_SKILL(HasJockey2SpecialSkill10, SetJockey2SpecialSkill10)
RZQQV_DECLARE_JOCKEY2_SKILL(HasJockey2SpecialSkill11, SetJockey2SpecialSkill11)
RZQQV_DECLARE_JOCKEY2_SKILL(HasJockey2SpecialSkill12, SetJockey2SpecialSkill12)
#undef RZQQV_DECLARE_JOCKEY_SKILL
#undef RZQQV_DECLARE_JOCKEY_APTITUDE
#undef RZQQV_DECLARE_JOCKEY2_SKILL

// The same by skill number n (1-12); 0 / nothing for another n.
uint32_t GetJockeySpecialSkill(uint32_t id, uint32_t n);
// Skill numbers start at 1, so a loop runs from n = 1 to n <= 12. With n = 0 or 13 the setters
// change nothing and the getters return 0, which looks the same as no progress or a flag that is
// off.
void SetJockeySpecialSkill(uint32_t id, uint32_t n, uint32_t value);
uint32_t AddJockeySpecialSkill(uint32_t id, uint32_t n, uint32_t amount);
int HasJockeySpecialSkill(uint32_t id, uint32_t n);
uint32_t GetJockeySkillAptitude(uint32_t id, uint32_t n);
void SetJockeySkillAptitude(uint32_t id, uint32_t n, uint32_t on);
// The first argument changes meaning here: the functions above take a jockey id, this pair takes
// the light index.
int HasJockey2SpecialSkill(uint32_t index, uint32_t n);
void SetJockey2SpecialSkill(uint32_t index, uint32_t n, uint32_t on);

// ---- Ranking history (detailed record; light ids reach the spare record) --------------------------------
uint32_t GetJockeyRankHistory(uint32_t id, uint32_t index);
// History is kept per jockey only for detailed ids. Light ids share one spare record, so a place
// written for id 250 is what id 260 would then read at the same position.
void SetJockeyRankHistory(uint32_t id, uint32_t index, uint32_t place);
void ClearJockeyRankHistory(uint32_t id);
void PushJockeyRankHistory(uint32_t id, uint32_t place);

// ---- Whole jockeys and queries ----------------------------------------------------------------------------
void ClearJockey(uint32_t id);
uint32_t FindJockeyStable(uint32_t id);
int IsJockeyVisitWeek(uint32_t id, uint32_t period, uint32_t week);
int IsJockeyVisitWeekOfRace(uint32_t id, uint32_t code);
const char* GetJockeyCurrentTrack(uint32_t id);
// The result is the number of jockeys ahead, so add 1 to get a place: 0 ahead means first and 2
// ahead means third.
uint32_t CountJockeysWithMoreWins(uint32_t id);
uint32_t CountJockeysWithMoreGradedWins(uint32_t id);

// ---- Light records by light index (0-159; larger indexes reach the spare record 160) --------------
const char* GetJockey2FamilyName(uint32_t index);
void SetJockey2FamilyName(uint32_t index, const char* text);
const char* GetJockey2GivenName(uint32_t index);
void SetJockey2GivenName(uint32_t index, const char* text);
const char* GetJockey2ReadingCode(uint32_t index);
// The light list pairs this text setter with a getter that returns the reading code, so do not
// expect the same string back.
void SetJockey2Reading(uint32_t index, const char* text);
uint32_t GetJockey2Face(uint32_t index);
void SetJockey2Face(uint32_t index, uint32_t face);
uint32_t GetJockey2Affiliation(uint32_t index);
void SetJockey2Affiliation(uint32_t index, uint32_t location);
int IsJockey2Visiting(uint32_t index);
void SetJockey2Visiting(uint32_t index, uint32_t on);
uint32_t GetJockey2Region(uint32_t index);
// Takes the same JockeyRegion values as SetJockeyRegion but addresses the jockey by light index:
// index 10 here is id 250 there. An index above 159 lands in the spare record and reaches no real
// jockey.
void SetJockey2Region(uint32_t index, uint32_t region);
