// The command-phase events (category 2): what the story owners, the new group owners, owners the
// player has not met, trainers, jockeys and the ranch manager come to say while the player is at the
// ranch main screen. The main screen offers the first event whose condition holds and plays it when
// the player presses the event button.
#pragma once

#include <cstdint>

#include "events/event_manager.h"

inline constexpr uint32_t kCommandEventCount = 66;
extern const EventFunction kCommandEventConditions[kCommandEventCount];
extern const EventFunction kCommandEventActions[kCommandEventCount];

// The seven fixed races (the main race of one Sunday each) whose winners the owners talk about.
inline constexpr uint16_t FixedRaceCodes[7] = {0x3A68, 0x3E60, 0x4668, 0x5260, 0x5660, 0xAE60, 0xAA68};
// On the week after one of the fixed races: 1 and its winner in this season's result; else 0.
int GetFixedRaceWinner(uint32_t* racehorse);

// ---- Shared by the two halves of the table --------------------------------------------------------------

// The horse's last race was run last week and the horse won it (with `valid`, the code is tested
// first); in the first week of a year `lastSeasonAtNewYear` reads last season's results.
bool CommandHorseWonLastWeek(uint32_t horse, bool valid, bool lastSeasonAtNewYear, uint16_t* code);
// The horse's planned race is a valid code run this week.
bool CommandHorseRacesThisWeek(uint32_t horse, uint16_t* code);
// The horse's planned race is an overseas grade-one race run this week.
bool CommandHorseRacesOverseasGradeOne(uint32_t horse, uint16_t* code);
// Of n horses with their race codes, the one whose race comes first in the calendar (the first of
// equals); n must be above 0.
uint32_t CommandEarliestRaceHorse(const uint16_t* horses, const uint16_t* codes, uint32_t n);

// Of the first n horses of the list, those that `keep` passes (it gives the code of the race it
// found); the one whose race comes first in the calendar goes to `out`. False when none passes. The
// list is overwritten.
bool CommandPickEarliest(uint16_t* horses, uint32_t n, bool (*keep)(uint32_t horse, uint16_t* code), uint16_t* out);

// Small steps both halves take.
uint16_t& CommandSlot(uint32_t n);
bool IsCommandTopicFree(uint32_t topic);
void RepaintCommandStatus();

// Music for a scene: the tune playing before comes back when the scene ends.
class CommandSceneMusic {
public:
    explicit CommandSceneMusic(int tune);
    ~CommandSceneMusic();
    CommandSceneMusic(const CommandSceneMusic&) = delete;
    CommandSceneMusic& operator=(const CommandSceneMusic&) = delete;

private:
    int previous_;
};

// Callbacks of the queries (ids in, 1 for a pass).
uint32_t IsRacehorseDarkCoat(uint32_t horse);
uint32_t IsRacehorseChestnut(uint32_t horse);
uint32_t IsGreyYearlingOffer(uint32_t young);
uint32_t IsDarkYearlingOffer(uint32_t young);
uint32_t IsChestnutYearlingOffer(uint32_t young);
uint32_t HasRanchFacilityAOneOrTwo(uint32_t ranch);
uint32_t IsBroodmareAtMost15(uint32_t mare);
uint32_t IsOwner58YoungHorse(uint32_t young);
uint32_t IsPlayerOverseasBredYoungHorse(uint32_t young);
uint32_t IsDomesticAuctionBuy(uint32_t young);
uint32_t IsOverseasBredYoungHorse(uint32_t young);
uint32_t IsTwoYearOldLevel3Winner(uint32_t horse);
uint32_t RunsDomesticGradeOneThisWeek(uint32_t horse);
uint32_t IsUnmetTopTenJockey(uint32_t jockey);
uint32_t IsWetTalkStrongRunner(uint32_t horse);
uint32_t IsWetTalkMidRunner(uint32_t horse);
uint32_t IsYearlingSpeedAtLeast60(uint32_t young);
uint32_t HasNoTrainerRating(uint32_t trainer);
uint32_t IsHomeFoalTemper3(uint32_t young);
uint32_t IsHomeFoalTemper0(uint32_t young);
uint32_t IsYearlingGuts3(uint32_t young);

// Slot 36's condition is the weekly event 49's (the first February's week 3).
int CommandEventCond000();
int CommandEventAction000();
int CommandEventCond001();
int CommandEventAction001();
int CommandEventCond002();
int CommandEventAction002();
int CommandEventCond003();
int CommandEventAction003();
int CommandEventCond004();
int CommandEventAction004();
int CommandEventCond005();
int CommandEventAction005();
int CommandEventCond006();
int CommandEventAction006();
int CommandEventCond007();
int CommandEventAction007();
int CommandEventCond008();
int CommandEventAction008();
int CommandEventCond009();
int CommandEventAction009();
int CommandEventCond010();
int CommandEventAction010();
int CommandEventCond011();
int CommandEventAction011();
int CommandEventCond012();
int CommandEventAction012();
int CommandEventCond013();
int CommandEventAction013();
int CommandEventCond014();
int CommandEventAction014();
int CommandEventCond015();
int CommandEventAction015();
int CommandEventCond016();
int CommandEventAction016();
int CommandEventCond017();
int CommandEventAction017();
int CommandEventCond018();
int CommandEventAction018();
int CommandEventCond019();
int CommandEventAction019();
int CommandEventCond020();
int CommandEventAction020();
int CommandEventCond021();
int CommandEventAction021();
int CommandEventCond022();
int CommandEventAction022();
int CommandEventCond023();
int CommandEventAction023();
int CommandEventCond024();
int CommandEventAction024();
int CommandEventCond025();
int CommandEventAction025();
int CommandEventCond026();
int CommandEventAction026();
int CommandEventCond027();
int CommandEventAction027();
int CommandEventCond028();
int CommandEventAction028();
int CommandEventCond029();
int CommandEventAction029();
int CommandEventCond030();
int CommandEventAction030();
int CommandEventCond031();
int CommandEventAction031();
int CommandEventCond032();
int CommandEventAction032();
int CommandEventCond033();
int CommandEventAction033();
int CommandEventCond034();
int CommandEventAction034();
int CommandEventCond035();
int CommandEventAction035();
int CommandEventCond037();
int CommandEventAction037();
int CommandEventCond038();
int CommandEventAction038();
int CommandEventCond039();
int CommandEventAction039();
int CommandEventCond040();
int CommandEventAction040();
int CommandEventCond041();
int CommandEventAction041();
int CommandEventCond042();
int CommandEventAction042();
int CommandEventCond043();
int CommandEventAction043();
int CommandEventCond044();
int CommandEventAction044();
int CommandEventCond045();
int CommandEventAction045();
int CommandEventCond046();
int CommandEventAction046();
int CommandEventCond047();
int CommandEventAction047();
int CommandEventCond048();
int CommandEventAction048();
int CommandEventCond049();
int CommandEventAction049();
int CommandEventCond050();
int CommandEventAction050();
int CommandEventCond051();
int CommandEventAction051();
int CommandEventCond052();
int CommandEventAction052();
int CommandEventCond053();
int CommandEventAction053();
int CommandEventCond054();
int CommandEventAction054();
int CommandEventCond055();
int CommandEventAction055();
int CommandEventCond056();
int CommandEventAction056();
int CommandEventCond057();
int CommandEventAction057();
int CommandEventCond058();
int CommandEventAction058();
int CommandEventCond059();
int CommandEventAction059();
int CommandEventCond060();
int CommandEventAction060();
int CommandEventCond061();
int CommandEventAction061();
int CommandEventCond062();
int CommandEventAction062();
int CommandEventCond063();
int CommandEventAction063();
int CommandEventCond064();
int CommandEventAction064();
int CommandEventCond065();
int CommandEventAction065();
int CommandEventAction036();
