// The game-state block: the 3,252 bytes of everything about the player and the running game that
// is not an entity table (funds, date, options, weather, counters, accounts, event bits, race
// schedule templates, sale list, explanation flags and the facility order), with its accessors.
#pragma once

#include <cstdint>

#include "database/storage/record_bytes.h"

constexpr uint32_t kGameStateBytes = 3252;

// The bytes of the block.
using GameStateBlock = uint8_t[kGameStateBytes];

namespace game_state {
// The block's storage, named here only for the inline address below; modules read and write it
// through their accessors.
extern GameStateBlock g_Block;
}  // namespace game_state

// The block itself, saved and loaded whole. Other modules that keep their fields inside it (the
// date, the game records, the won races, the player parameters) reach it through this address.
// Inline because the date readers ask for it in every pass over the horse tables.
inline uint8_t* GetGameStateBlock() { return game_state::g_Block; }

// Byte offsets and fields that modules beside this one read and write.
namespace game_state {
constexpr uint16_t kFunds = 0;
constexpr uint16_t kPlayerFinishCounts = 4;
constexpr uint16_t kPartnerFinishCounts = 20;
constexpr uint16_t kOptionWord1 = 36;
constexpr uint16_t kSavedRandomState = 40;
constexpr uint16_t kYearCounter = 48;
constexpr uint16_t kWeather = 52;
constexpr uint16_t kRegisteredName = 79;
constexpr uint16_t kHomePrizeTotal = 96;
constexpr uint16_t kAmericanPrizeTotal = 100;
constexpr uint16_t kEuropeanPrizeTotal = 104;
constexpr uint16_t kMonthItems = 108;
constexpr uint16_t kOptionWord2 = 152;
constexpr uint16_t kHappenedBits = 156;
constexpr uint16_t kEventHorses = 216;
constexpr uint16_t kEventYoungHorses = 226;
constexpr uint16_t kEventStallions = 236;
constexpr uint16_t kEventBroodmares = 246;
constexpr uint16_t kEventOwners = 256;
constexpr uint16_t kEventJockeys = 266;
constexpr uint16_t kEventTrainers = 276;
constexpr uint16_t kEventRanches = 286;
constexpr uint16_t kTemplateCodes = 296;
constexpr uint16_t kTemplateNames = 896;
constexpr uint16_t kPlayerParams = 1706;
constexpr uint16_t kActivityMode = 1753;
constexpr uint16_t kGameRecords = 1756;
constexpr uint16_t kLightestWinnerField = 1794;
constexpr uint16_t kMareSaleList = 2868;
constexpr uint16_t kMareSalePrices = 2888;
constexpr uint16_t kWonRaceBits = 2908;
constexpr uint16_t kBigRaceWinCounts = 2992;
constexpr uint16_t kTitleCounts = 3035;
constexpr uint16_t kTitleFlags = 3042;
constexpr uint16_t kVisitedOwner = 3044;
constexpr uint16_t kOwnerVisitTopic = 3045;
constexpr uint16_t kCrownNames = 3046;
constexpr uint16_t invitingOwner = 3222;
constexpr uint16_t partnerCandidate = 3224;
constexpr uint16_t kExplanationFlags = 3228;
constexpr uint16_t FacilityWorkRecord = 3244;
constexpr uint16_t kNotableAndCheck = 3248;

// The date inside the first option word (the calendar's accessors use these).
constexpr Field kPeriod = BitsOf32(kOptionWord1, 0, 4, 12);
constexpr Field kWeek = BitsOf32(kOptionWord1, 4, 2, 3);
constexpr Field kPhase = BitsOf32(kOptionWord1, 6, 2, 2);

constexpr uint32_t kPlayerParamCount = 47;
}  // namespace game_state

// ---- Block and money ----------------------------------------------------------------------------
// The block's new-game values; ResetGameState (player_params.h) also resets the player's and the
// partner club's owner records when the owner tables are there.
void ResetGameStateBlock();
void LoadGameState(const void* source);
void* SaveGameState(void* destination);

uint32_t GetPlayerFunds();
void SetPlayerFunds(uint32_t amount);
uint32_t AddPlayerFunds(uint32_t amount);
uint32_t SubPlayerFunds(uint32_t amount);
uint32_t GetSavedRandomState();
void SetSavedRandomState(uint32_t state);
char* GetPlayerRegisteredName();
void SetPlayerRegisteredName(const char* text);

// ---- Counters and prize totals ------------------------------------------------------------------
uint32_t GetPlayerFinishCount(uint32_t i);
void SetPlayerFinishCount(uint32_t i, uint32_t value);
uint32_t IncPlayerFinishCount(uint32_t i);
uint32_t GetPlayerTotalStarts();
uint32_t GetPlayerCounterB(uint32_t i);
void SetPlayerCounterB(uint32_t i, uint32_t value);
uint32_t IncPlayerCounterB(uint32_t i);
uint32_t GetPlayerTotalA();
void SetPlayerTotalA(uint32_t value);
uint32_t AddPlayerTotalA(uint32_t amount);
uint32_t GetPlayerTotalB();
void SetPlayerTotalB(uint32_t value);
uint32_t AddPlayerTotalB(uint32_t amount);
uint32_t GetPlayerTotalC();
void SetPlayerTotalC(uint32_t value);
uint32_t AddPlayerTotalC(uint32_t amount);

// ---- Monthly account items ----------------------------------------------------------------------
#define RZQQV_DECLARE_MONTH_ITEM(get, set, add, clear) \
    uint32_t get();                                    \
    void set(uint32_t value);                          \
    uint32_t add(uint32_t amount);                     \
    void clear();
RZQQV_DECLARE_MONTH_ITEM(GetMonthExpense6, SetMonthExpense6, AddMonthExpense6, ClearMonthExpense6)
RZQQV_DECLARE_MONTH_ITEM(GetMonthIncome1, SetMonthIncome1, AddMonthIncome1, ClearMonthIncome1)
RZQQV_DECLARE_MONTH_ITEM(GetMonthIncome2, SetMonthIncome2, AddMonthIncome2, ClearMonthIncome2)
RZQQV_DECLARE_MONTH_ITEM(GetMonthIncome3, SetMonthIncome3, AddMonthIncome3, ClearMonthIncome3)
RZQQV_DECLARE_MONTH_ITEM(GetMonthExpense1, SetMonthExpense1, AddMonthExpense1, ClearMonthExpense1)
RZQQV_DECLARE_MONTH_ITEM(GetMonthExpense2, SetMonthExpense2, AddMonthExpense2, ClearMonthExpense2)
RZQQV_DECLARE_MONTH_ITEM(GetMonthExpense3, SetMonthExpense3, AddMonthExpense3, ClearMonthExpense3)
RZQQV_DECLARE_MONTH_ITEM(GetMonthIncome4, SetMonthIncome4, AddMonthIncome4, ClearMonthIncome4)
RZQQV_DECLARE_MONTH_ITEM(GetMonthExpense4, SetMonthExpense4, AddMonthExpense4, ClearMonthExpense4)
RZQQV_DECLARE_MONTH_ITEM(GetMonthExpense5, SetMonthExpense5, AddMonthExpense5, ClearMonthExpense5)
RZQQV_DECLARE_MONTH_ITEM(GetMonthIncome5, SetMonthIncome5, AddMonthIncome5, ClearMonthIncome5)
#undef RZQQV_DECLARE_MONTH_ITEM

// ---- First option word ----------------------------------------------------------------------------
uint32_t GetPlayerBirthMonth();
void SetPlayerBirthMonth(uint32_t month);
uint32_t GetPlayerBirthDay();
void SetPlayerBirthDay(uint32_t day);
uint32_t GetPartnerPersonId();
void SetPartnerPersonId(uint32_t person);
uint32_t GetPlayerSecretary();
void SetPlayerSecretary(uint32_t secretary);
int IsMusicOn();
void SetMusicOn(uint32_t on);
int IsSoundOn();
void SetSoundOn(uint32_t on);
int IsEndRequested();
void SetEndRequested(uint32_t on);
int GetTurnFlag();
void SetTurnFlag(uint32_t on);
int IsAnimationOn();
void SetAnimationOn(uint32_t on);
int IsBigRacePreviewOn();
void SetBigRacePreviewOn(uint32_t on);
int IsMonthAccountsOn();
void SetMonthAccountsOn(uint32_t on);
uint32_t GetRaceCommentOption();
void SetRaceCommentOption(uint32_t option);

// ---- Weather and going (region 0-8, race-day index 0-2, surface 0 turf, 1 dirt) ---------------
uint32_t GetRegionWeather(uint32_t region, uint32_t day);
void SetRegionWeather(uint32_t region, uint32_t day, uint32_t weather);
uint32_t GetRegionTurfGoing(uint32_t region, uint32_t day);
uint32_t GetRegionDirtGoing(uint32_t region, uint32_t day);
void SetRegionTurfGoing(uint32_t region, uint32_t day, uint32_t going);
void SetRegionDirtGoing(uint32_t region, uint32_t day, uint32_t going);
uint32_t GetRegionGoing(uint32_t region, uint32_t day, uint32_t surface);
void SetRegionGoing(uint32_t region, uint32_t day, uint32_t surface, uint32_t going);

// ---- Second option word ---------------------------------------------------------------------------
uint32_t GetRaceWatchOptionA();
void SetRaceWatchOptionA(uint32_t option);
uint32_t GetRaceWatchOptionB();
void SetRaceWatchOptionB(uint32_t option);
uint32_t GetFacilityWorkWeeks();
void SetFacilityWorkWeeks(uint32_t weeks);
uint32_t DecFacilityWorkWeeks();
uint32_t GetFacilityUnderWork();
void SetFacilityUnderWork(uint32_t kind);
int IsFacilityWorkNew();
void SetFacilityWorkNew(uint32_t on);
int IsFacilityPlacementPending();
void SetFacilityPlacementPending(uint32_t on);
int IsFacilityUnderWork(uint32_t kind);
uint32_t GetAutoAdvanceWeeks();
void SetAutoAdvanceWeeks(uint32_t weeks);
uint32_t CountDownAutoAdvance();
int IsAutoAdvanceOn();
void StopAutoAdvance();
int GetAutoStop1();
int GetAutoStop2();
int GetAutoStop3();
int GetAutoStop4();
int GetAutoStop5();
void SetAutoStop1(uint32_t on);
void SetAutoStop2(uint32_t on);
void SetAutoStop3(uint32_t on);
void SetAutoStop4(uint32_t on);
void SetAutoStop5(uint32_t on);
uint32_t GetOwnerVisitStage();
void SetOwnerVisitStage(uint32_t stage);
uint32_t IncOwnerVisitStage();
int IsEndingSeen(uint32_t i);
void SetEndingSeen(uint32_t i, uint32_t on);
// All three endings reached.
bool AreAllEndingsSeen();
uint32_t GetVisitedOwner();
void SetVisitedOwner(uint32_t owner);
uint32_t GetOwnerVisitTopic();
void SetOwnerVisitTopic(uint32_t topic);

// ---- Facility-work word (the facility order of the player's ranch) ------------------------------
// Every setter ignores a value that does not fit its field.
uint32_t GetFacilityWorkKind();
void SetFacilityWorkKind(uint32_t value);
uint32_t GetFacilityWorkField2();
void SetFacilityWorkField2(uint32_t value);
uint32_t GetFacilityWorkField3();
void SetFacilityWorkField3(uint32_t value);
uint32_t GetFacilityWorkField4();
void SetFacilityWorkField4(uint32_t value);
uint32_t GetFacilityWorkField5();
void SetFacilityWorkField5(uint32_t value);
uint32_t GetFacilityWorkField6();
void SetFacilityWorkField6(uint32_t value);
uint32_t GetFacilityWorkLevel();
void SetFacilityWorkLevel(uint32_t value);
uint32_t GetFacilityWorkFlag();
void SetFacilityWorkFlag(uint32_t value);
int IsFacilityWorkOneSlot();
void SetFacilityWorkOneSlot(uint32_t value);
uint32_t GetFacilityWorkSlot();
void SetFacilityWorkSlot(uint32_t value);
uint32_t GetFacilityWorkSlot2();
void SetFacilityWorkSlot2(uint32_t value);
void ClearFacilityWork();

// ---- Event bits, subjects and flags ---------------------------------------------------------------
void SetHappenedFlag(uint32_t n, uint32_t on);
int IsHappened(uint32_t n);
void SetEventHorse(uint32_t slot, uint32_t id);
uint32_t GetEventHorse(uint32_t slot);
int IsEventHorseEmpty(uint32_t slot);
void ClearEventHorse(uint32_t slot);
void SetEventJockey(uint32_t slot, uint32_t id);
uint32_t GetEventJockey(uint32_t slot);
int IsEventJockeyEmpty(uint32_t slot);
void ClearEventJockey(uint32_t slot);
void SetEventRanch(uint32_t slot, uint32_t id);
uint32_t GetEventRanch(uint32_t slot);
int IsEventRanchEmpty(uint32_t slot);
void ClearEventRanch(uint32_t slot);
void ClearEventSubjects();
// The special person chosen to found the partner club with (0-5); 7 for none, and so is anything
// else a save holds there.
uint32_t GetPartnerCandidate();
void SetPartnerCandidate(uint32_t person);
// The owner whose invitation an owner visit keeps (0-237); 239 for none, and so is anything else.
uint32_t GetInvitingOwner();
void SetInvitingOwner(uint32_t owner);
int IsExplanationShown(uint32_t k);
void SetExplanationShown(uint32_t k);
int GetNotableHorseFlag(uint32_t i);
void SetNotableHorseFlag(uint32_t i, uint32_t on);
void ClearNotableHorseFlags();
// The integrity mark of the player's owner-parameter row: the stored check value (bits 16-31 of
// the word) and the broken bit (bit 15), which nothing but a reset or a load clears.
uint32_t GetParamCheckValue();
int IsParamCheckBroken();
void StoreParamCheckValue(uint16_t value);
void MarkParamCheckBroken();
uint32_t SetActivityMode(uint32_t mode);
uint32_t GetActivityMode();

// ---- Crown names of the registered owners and race-schedule templates ---------------------------
int IsRegisteredOwnerId(uint32_t id);    // 48-55, the owners whose crown names the block keeps
void SetRegisteredOwnerText(uint32_t owner, uint32_t i, const char* text);
const char* GetRegisteredOwnerText(uint32_t owner, uint32_t i);
void ClearRegisteredOwnerText(uint32_t owner, uint32_t i);
constexpr uint32_t kRotationTemplateCount = 30;
constexpr uint32_t kRotationTemplateRaces = 10;
const char* GetRotationTemplateName(uint32_t t);
void SetRotationTemplateName(uint32_t t, const char* text);
uint32_t GetRotationTemplateRace(uint32_t t, uint32_t k);
void SetRotationTemplateRace(uint32_t t, uint32_t k, uint32_t code);
void ResetRotationTemplates();
void ClearRotationTemplate(uint32_t t);

// ---- Broodmare sale list --------------------------------------------------------------------------
uint32_t GetMareSaleEntry(uint32_t i);
void SetMareSaleEntry(uint32_t i, uint32_t id);
uint32_t GetMareSalePrice(uint32_t i);
void SetMareSalePrice(uint32_t i, uint32_t price);
