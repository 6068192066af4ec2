// The game-state block and its accessors: every field at its fixed offset, the new-game reset and
// the milestones that the funds and the win counter write into the chronicle.
#include "database/storage/game_state.h"

#include "database/storage/calendar.h"
#include "database/storage/chronicle.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_hooks.h"
#include "database/storage/table_module.h"
#include "framework/app.h"
#include "framework/numbers.h"
#include "framework/strings.h"
#include "framework/wait.h"

using namespace game_state;

namespace game_state {
// Holds the state of a running game in one flat byte block that is loaded and saved as a whole, so
// every offset and bit position used here is part of the save format. Accessors reach plain
// numbers by offset and packed ones through Field descriptors. Setters with a range check drop a
// bad value silently and keep the old one, while the adding functions limit the sum first and then
// store it. Adding funds or wins can also write chronicle entries, guarded by flags kept in the
// chronicle's own block. The music and sound setters call g_TableHooks, and ResetGameStateBlock
// reaches those hooks too.
GameStateBlock g_Block;
}  // namespace game_state

namespace {

constexpr uint32_t kFundsCap = 9999999;
constexpr uint32_t kFinishCountCap = 99999;
// Close to the top of an unsigned 32-bit number (4,294,967,295) and beyond a signed one, so these
// totals must stay unsigned wherever they are handled.
constexpr uint32_t kPrizeTotalCap = 4000000000u;
constexpr uint32_t kMonthItemCap = 9999999;
constexpr uint32_t kMillionFunds = 1000000;

// One-time chronicle flags that guard the player's milestones.
constexpr uint32_t kChronicleFlagHundredWins = 3;
// These numbers belong to the chronicle's flags 0-15, which live in the chronicle's block and not
// in this one. Loading one block without the other would let a milestone repeat or stay
// unreported.
constexpr uint32_t kChronicleFlagMillion = 7;

// Fields of the first option word.
constexpr Field kBirthMonth = BitsOf32(kOptionWord1, 8, 4, 11);
// Five bits hold 0-31; the real limit depends on the month and is checked in SetPlayerBirthDay.
constexpr Field kBirthDay = BitsOf32(kOptionWord1, 12, 5);
constexpr Field kPartnerPerson = BitsOf32(kOptionWord1, 17, 3, 5);
constexpr Field kSecretary = BitsOf32(kOptionWord1, 20, 2, 2);
constexpr Field kMusic = BitsOf32(kOptionWord1, 22, 1);
constexpr Field kSound = BitsOf32(kOptionWord1, 23, 1);
constexpr Field kEndRequested = BitsOf32(kOptionWord1, 24, 1);
constexpr Field kResume = BitsOf32(kOptionWord1, 25, 1);
// Bit 26 is skipped between kResume and this field, so the positions here are not a running count.
constexpr Field kAnimation = BitsOf32(kOptionWord1, 27, 1);
constexpr Field kBigRacePreview = BitsOf32(kOptionWord1, 28, 1);
constexpr Field kMonthAccounts = BitsOf32(kOptionWord1, 29, 1);
constexpr Field kRaceComment = BitsOf32(kOptionWord1, 30, 2);

// Fields of the second option word.
constexpr Field kWatchA = BitsOf32(kOptionWord2, 0, 2);
constexpr Field kWatchB = BitsOf32(kOptionWord2, 2, 2);
constexpr Field kWorkWeeks = BitsOf32(kOptionWord2, 4, 4);
constexpr Field kUnderWork = BitsOf32(kOptionWord2, 8, 4, 12);
// Six bits could hold 63, but the field is declared with 52. It fills bits 12-17, directly below
// the auto-stop bits.
constexpr Field kAutoWeeks = BitsOf32(kOptionWord2, 12, 6, 52);
constexpr Field kVisitStage = BitsOf32(kOptionWord2, 23, 2);
constexpr Field kWorkNew = BitsOf32(kOptionWord2, 28, 1);
constexpr Field kPlacementPending = BitsOf32(kOptionWord2, 29, 1);
// Valid for i 0-4, which are bits 18-22. An i of 5 would land on bit 23, the low bit of
// kVisitStage.
constexpr Field AutoStopField(uint8_t i) { return BitsOf32(kOptionWord2, static_cast<uint8_t>(18 + i), 1); }
// Valid for i 0-2, which are bits 25-27; the next bit is kWorkNew. The ending accessors check i
// before they come here.
constexpr Field EndingField(uint8_t i) { return BitsOf32(kOptionWord2, static_cast<uint8_t>(25 + i), 1); }

// Fields of the facility-work word.
namespace work {
// The fields of this word fill all 32 bits without a gap, so none can be widened and no new one
// added without moving others and changing the save format.
constexpr Field kind = BitsOf32(FacilityWorkRecord, 0, 4);
constexpr Field stageBefore = BitsOf32(FacilityWorkRecord, 4, 3);
constexpr Field stageAfter = BitsOf32(FacilityWorkRecord, 7, 3);
constexpr Field upgradeBefore = BitsOf32(FacilityWorkRecord, 10, 2);
constexpr Field upgradeAfter = BitsOf32(FacilityWorkRecord, 12, 2);
constexpr Field colourBefore = BitsOf32(FacilityWorkRecord, 14, 4);
constexpr Field colourAfter = BitsOf32(FacilityWorkRecord, 18, 4);
constexpr Field completed = BitsOf32(FacilityWorkRecord, 22, 1);
constexpr Field oneSlot = BitsOf32(FacilityWorkRecord, 23, 1);
constexpr Field slot = BitsOf32(FacilityWorkRecord, 24, 4);
constexpr Field secondSlot = BitsOf32(FacilityWorkRecord, 28, 4);
}  // namespace work

// The notable-horse and check word.
constexpr Field kCheckBroken = BitsOf32(kNotableAndCheck, 15, 1);
// The upper half of a word whose low six bits are the notable-horse flags and whose bit 15 is
// kCheckBroken; code that writes one of them has to leave the others alone.
constexpr Field kCheckValue = BitsOf32(kNotableAndCheck, 16, 16);

uint32_t Get(const Field& f) { return ReadField(g_Block, f); }
// Passes on StoreField's result, but the setters of this file ignore it, so their callers learn
// whether a value was taken only by reading it back.
bool Set(const Field& f, uint32_t value) { return StoreField(g_Block, f, value); }
// Flag setters take any argument and store whether its low 16 bits are set.
void SetFlag(const Field& f, uint32_t on) { WriteField(g_Block, f, (on & 0xFFFF) != 0 ? 1 : 0); }

// These four helpers do no bounds check of their own. Every caller has to limit its index before
// turning it into an offset, or the access would leave the block.
uint32_t ReadU32At(uint16_t offset) { return ReadU32(g_Block + offset); }
void WriteU32At(uint16_t offset, uint32_t v) { WriteU32(g_Block + offset, v); }
uint16_t ReadU16At(uint32_t offset) { return ReadU16(g_Block + offset); }
void WriteU16At(uint32_t offset, uint16_t v) { WriteU16(g_Block + offset, v); }

// A bit of a bit array made of u32 words starting at `base`.
bool GetArrayBit(uint16_t base, uint32_t n) {
    // Bit n sits in word n / 32 at position n % 32: n = 37 reads the word 4 bytes after the base
    // and tests bit 5. The callers limit n.
    return (ReadU32At(static_cast<uint16_t>(base + 4 * (n / 32))) >> (n % 32)) & 1u;
}
// Reads the word, changes one bit and writes the word back, so the other 31 flags in it survive.
void SetArrayBit(uint16_t base, uint32_t n, bool on) {
    uint16_t offset = static_cast<uint16_t>(base + 4 * (n / 32));
    uint32_t word = ReadU32At(offset);
    uint32_t bit = 1u << (n % 32);
    WriteU32At(offset, on ? (word | bit) : (word & ~bit));
}

struct BuiltInTemplate {
    const char* name;
    uint16_t codes[kRotationTemplateRaces];
};

// 0xFFFF fills the unused places at the end of a row. It is also what GetRotationTemplateRace
// returns for a bad index and what a cleared template holds. Names must fit into
// kTemplateNameBytes.
const BuiltInTemplate kBuiltInTemplates[] = {
    {"古馬長距離ＧⅠ路線",
     {0x2E68, 0x4668, 0x6668, 0xD004, 0xA268, 0xAE60, 0xBE60, 0xCE60, 0xFFFF, 0xFFFF}},
    {"古馬中距離ＧⅠ路線",
     {0x3668, 0x5648, 0x6668, 0xD004, 0xA260, 0xAE60, 0xBE60, 0xCE60, 0xFFFF, 0xFFFF}},
    {"古馬マイルＧⅠ路線",
     {0x3E48, 0x4E60, 0x5A60, 0xD008, 0xAE48, 0xBA68, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}},
    {"古馬スプリントＧⅠ路線",
     {0x1668, 0x2268, 0x3270, 0xD008, 0x9268, 0x9E60, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}},
    {"古馬ダートＧⅠ路線",
     {0x1E60, 0x33D8, 0x6B98, 0xD008, 0xA398, 0xBE40, 0xCF98, 0xFFFF, 0xFFFF, 0xFFFF}},
    {"３歳牡馬クラシック路線",
     {0x2660, 0x3E60, 0x5660, 0xD008, 0x9A68, 0xAA68, 0xCE60, 0xFFFF, 0xFFFF, 0xFFFF}},
    {"３歳牝馬クラシック路線",
     {0x2648, 0x3A68, 0x5260, 0xD008, 0x9668, 0xA668, 0xB668, 0xFFFF, 0xFFFF, 0xFFFF}},
    {"欧州３冠路線",
     {0x2660, 0x3E60, 0x58F8, 0x7438, 0x9D38, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}},
    {"米国３冠路線",
     {0x2660, 0x4498, 0x4C58, 0x5818, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}},
};

// The length without terminator; each name takes one byte more, so template names are 27 bytes
// apart and crown names 11.
constexpr uint32_t kTemplateNameBytes = 26;
constexpr uint32_t kCrownNameBytes = 10;

// Shared by the built-in templates and the cleared ones: a null codes pointer empties every race
// place. The index t is not checked here, so callers must keep it below kRotationTemplateCount.
void WriteTemplate(uint32_t t, const char* name, const uint16_t* codes) {
    char* field = reinterpret_cast<char*>(g_Block + kTemplateNames + t * (kTemplateNameBytes + 1));
    // Cleared first because the whole field goes into the save; otherwise the tail of a longer old
    // name would stay behind the new one.
    FillBytes(field, kTemplateNameBytes + 1, 0);
    StrCopyN(field, name, kTemplateNameBytes);
    for (uint32_t k = 0; k < kRotationTemplateRaces; ++k) {
        WriteU16At(kTemplateCodes + (t * kRotationTemplateRaces + k) * 2, codes ? codes[k] : 0xFFFF);
    }
}

// The player parameters' new-game values: 5-7 and 43-46 start at 0, 34-42 at 50, all others 110.
uint8_t DefaultPlayerParam(uint32_t i) {
    // This test has to come before the one for 34, since 43-46 would pass that one as well and
    // start at 50 instead of 0.
    if ((i >= 5 && i <= 7) || i >= 43) return 0;
    if (i >= 34) return 50;
    return 110;
}

// The event subject slots: 5 slots of one kind each, with the kind's none id.
struct SubjectKind {
    uint16_t base;
    // The first number above the valid ids. It is stored to mean an empty slot, because 0 is a
    // real id.
    uint16_t none;
};
// The event accessors pick their row by position: 0 for horses, 5 for jockeys, 7 for ranches.
// Reordering the rows would make them read another kind's slots, and a new kind belongs at the
// end.
constexpr SubjectKind kSubjectKinds[] = {
    {kEventHorses, 10000}, {kEventYoungHorses, 2400}, {kEventStallions, 450},
    {kEventBroodmares, 2310}, {kEventOwners, 238},     {kEventJockeys, 400},
    {kEventTrainers, 222},   {kEventRanches, 98},
};
constexpr uint32_t kSubjectSlots = 5;

// The none id itself is accepted, which is how ClearSubject empties a slot. For jockeys 399 and
// 400 are stored and 401 is dropped, leaving the slot as it was.
void SetSubject(const SubjectKind& kind, uint32_t slot, uint32_t id) {
    if (slot >= kSubjectSlots || id > kind.none) return;
    WriteU16At(kind.base + slot * 2, static_cast<uint16_t>(id));
}
// A bad slot answers with the none id, so it looks empty to the callers instead of looking like
// subject 0.
uint32_t GetSubject(const SubjectKind& kind, uint32_t slot) {
    if (slot >= kSubjectSlots) return kind.none;
    return ReadU16At(kind.base + slot * 2);
}
void ClearSubject(const SubjectKind& kind, uint32_t slot) { SetSubject(kind, slot, kind.none); }

// Weather byte of (region, day); null outside the 9 x 3 grid.
uint8_t* WeatherByte(uint32_t region, uint32_t day) {
    if (region > 8 || day > 2) return nullptr;
    // Three day bytes per region, regions one after another: region 4, day 2 is byte 14 of the
    // grid, and the last one, region 8, day 2, is byte 26.
    return g_Block + kWeather + region * 3 + day;
}

// Each of the owners 48-55 has 22 bytes, two fields of 11: owner 50 with i = 1 starts at 2 * 22 +
// 11 = 55. The caller must have passed IsRegisteredOwnerId first, since an id below 48 would make
// the difference negative.
char* CrownNameField(uint32_t owner, uint32_t i) {
    return reinterpret_cast<char*>(g_Block + kCrownNames + ((owner & 0xFFFF) - 48) * 22 + i * (kCrownNameBytes + 1));
}

}  // namespace

// ---- Block and money ----------------------------------------------------------------------------

void ResetGameStateBlock() {
    // Zeroing comes first, and the later calls set what must not be zero. Doing it afterwards
    // would wipe out the funds, the switches and the none ids.
    FillBytes(g_Block, kGameStateBytes, 0);
    // Set directly and not through AddPlayerFunds, so the starting sum takes no part in the
    // chronicle's milestone check.
    SetPlayerFunds(200000);
    SetVisitedOwner(238);
    SetOwnerVisitTopic(0);
    SetOwnerVisitStage(0);
    // Needed after the zero fill because 0 is a valid id in the subject slots; without it every
    // slot would name subject 0.
    ClearEventSubjects();
    ResetRotationTemplates();
    SetRaceWatchOptionA(0);
    SetRaceWatchOptionB(3);
    // Goes through the setter, so the hook hears of the new state as well; the same holds for
    // sound on the next line.
    SetMusicOn(1);
    SetSoundOn(1);
    SetEndRequested(0);
    SetTurnFlag(0);
    SetAnimationOn(1);
    SetBigRacePreviewOn(1);
    SetMonthAccountsOn(1);
    SetRaceCommentOption(0);
    for (uint32_t i = 0; i < kPlayerParamCount; ++i) g_Block[kPlayerParams + i] = DefaultPlayerParam(i);
    // The lightest-winner record starts at 610 kg, so the first winner always beats it.
    WriteU16At(kLightestWinnerField, 120);
}

// Copies kGameStateBytes unconditionally, so the source must be that long. Values are taken as
// they come, with no range check, and no hook is called for the music and sound switches.
// CopyBytes takes its source first, the reverse of memcpy.
void LoadGameState(const void* source) { CopyBytes(source, g_Block, kGameStateBytes); }

void* SaveGameState(void* destination) {
    CopyBytes(g_Block, destination, kGameStateBytes);
    return destination;
}

uint32_t GetPlayerFunds() { return ReadU32At(kFunds); }

// An amount above the cap is refused, not reduced to it. AddPlayerFunds therefore limits the sum
// before it comes here; otherwise a large gain would be lost entirely.
void SetPlayerFunds(uint32_t amount) {
    if (amount > kFundsCap) return;
    WriteU32At(kFunds, amount);
}

// A sum above the cap stops there: 9,999,000 plus 5,000 gives 9,999,999. The result is the new
// balance, not the amount really added.
uint32_t AddPlayerFunds(uint32_t amount) {
    uint32_t funds = AddWithCap(GetPlayerFunds(), amount, kFundsCap);
    SetPlayerFunds(funds);
    // Strictly above the mark, so exactly 1,000,000 does not count yet. The flag keeps the entry
    // single when the funds later fall and pass the mark again; SetPlayerFunds alone never
    // triggers it.
    if (funds > kMillionFunds && !IsChronicleFlagSet(kChronicleFlagMillion)) {
        LogChronicle34030();
        SetChronicleFlag(kChronicleFlagMillion);
    }
    return funds;
}

// A payment larger than the balance leaves 0 and does not report the shortfall: 300 less 500
// returns 0. A caller that must refuse such a payment has to compare with GetPlayerFunds first.
uint32_t SubPlayerFunds(uint32_t amount) {
    uint32_t funds = SubtractWithFloor(GetPlayerFunds(), amount, 0);
    SetPlayerFunds(funds);
    return funds;
}

uint32_t GetSavedRandomState() { return ReadU32At(kSavedRandomState); }
void SetSavedRandomState(uint32_t state) { WriteU32At(kSavedRandomState, state); }

char* GetPlayerRegisteredName() { return reinterpret_cast<char*>(g_Block + kRegisteredName); }

// A text of more than 16 bytes is refused whole, not cut. The field is cleared before the copy, so
// the text must not be the pointer that GetPlayerRegisteredName returns.
void SetPlayerRegisteredName(const char* text) {
    if (text == nullptr || StrLen(text) > 16) return;
    char* field = GetPlayerRegisteredName();
    FillBytes(field, 17, 0);
    StrCopyN(field, text, 16);
}

// ---- Counters and prize totals ------------------------------------------------------------------

uint32_t GetPlayerFinishCount(uint32_t i) {
    return i < 4 ? ReadU32At(static_cast<uint16_t>(kPlayerFinishCounts + i * 4)) : 0;
}

void SetPlayerFinishCount(uint32_t i, uint32_t value) {
    if (i >= 4 || value > kFinishCountCap) return;
    WriteU32At(static_cast<uint16_t>(kPlayerFinishCounts + i * 4), value);
}

// Only index 0, the wins, can write to the chronicle. At the cap the count stays at 99,999, which
// is no multiple of 1000, so further wins there add no repeated entries.
uint32_t IncPlayerFinishCount(uint32_t i) {
    if (i >= 4) return 0;
    uint32_t count = AddWithCap(GetPlayerFinishCount(i), 1, kFinishCountCap);
    // Stored before the chronicle calls below, because LogChronicle34004 is handed no count
    // although its entry is about the current one.
    SetPlayerFinishCount(i, count);
    if (i == 0) {
        // The count of 100 could be reached again after SetPlayerFinishCount lowers it, so the
        // flag is needed as well as the comparison.
        if (count == 100 && !IsChronicleFlagSet(kChronicleFlagHundredWins)) {
            LogChronicle34003();
            SetChronicleFlag(kChronicleFlagHundredWins);
        } else if (count >= 1000 && count % 1000 == 0) {
            LogChronicle34004();
        }
    }
    return count;
}

// Adds up the four finish counters, so every start must be counted under exactly one of them. With
// the cap the sum is at most 399,996.
uint32_t GetPlayerTotalStarts() {
    return GetPlayerFinishCount(0) + GetPlayerFinishCount(1) + GetPlayerFinishCount(2) +
           GetPlayerFinishCount(3);
}

uint32_t GetPlayerCounterB(uint32_t i) {
    return i < 4 ? ReadU32At(static_cast<uint16_t>(kPartnerFinishCounts + i * 4)) : 0;
}

void SetPlayerCounterB(uint32_t i, uint32_t value) {
    if (i >= 4 || value > kFinishCountCap) return;
    WriteU32At(static_cast<uint16_t>(kPartnerFinishCounts + i * 4), value);
}

// Works like IncPlayerFinishCount on a second set of four counters, kPartnerFinishCounts, but
// never writes to the chronicle.
uint32_t IncPlayerCounterB(uint32_t i) {
    if (i >= 4) return 0;
    uint32_t count = AddWithCap(GetPlayerCounterB(i), 1, kFinishCountCap);
    SetPlayerCounterB(i, count);
    return count;
}

// Produces a getter, a setter and an adder for the u32 at one offset. The setter drops a value
// above the cap, so the adder limits the sum first and its store is always accepted.
#define RZQQV_DEFINE_PRIZE_TOTAL(get, set, add, Offset)                              \
    uint32_t get() { return ReadU32At(Offset); }                                      \
    void set(uint32_t value) {                                                        \
        if (value <= kPrizeTotalCap) WriteU32At(Offset, value);                       \
    }                                                                                 \
    uint32_t add(uint32_t amount) {                                                   \
        uint32_t total = AddWithCap(get(), amount, kPrizeTotalCap);                   \
        set(total);                                                                   \
        return total;                                                                 \
    }
RZQQV_DEFINE_PRIZE_TOTAL(GetPlayerTotalA, SetPlayerTotalA, AddPlayerTotalA, kHomePrizeTotal)
RZQQV_DEFINE_PRIZE_TOTAL(GetPlayerTotalB, SetPlayerTotalB, AddPlayerTotalB, kAmericanPrizeTotal)
RZQQV_DEFINE_PRIZE_TOTAL(GetPlayerTotalC, SetPlayerTotalC, AddPlayerTotalC, kEuropeanPrizeTotal)
#undef RZQQV_DEFINE_PRIZE_TOTAL

// ---- Monthly account items ----------------------------------------------------------------------

#define RZQQV_DEFINE_MONTH_ITEM(get, set, add, clear, Index)                        \
    uint32_t get() { return ReadU32At(kMonthItems + (Index) * 4); }                  \
    void set(uint32_t value) {                                                       \
        if (value <= kMonthItemCap) WriteU32At(kMonthItems + (Index) * 4, value);    \
    }                                                                                \
    uint32_t add(uint32_t amount) {                                                  \
        uint32_t value = AddWithCap(get(), amount, kMonthItemCap);                   \
        set(value);                                                                  \
        return value;                                                                \
    }                                                                                \
    void clear() { WriteU32At(kMonthItems + (Index) * 4, 0); }
RZQQV_DEFINE_MONTH_ITEM(GetMonthExpense6, SetMonthExpense6, AddMonthExpense6, ClearMonthExpense6, 0)
RZQQV_DEFINE_MONTH_ITEM(GetMonthIncome1, SetMonthIncome1, AddMonthIncome1, ClearMonthIncome1, 1)
RZQQV_DEFINE_MONTH_ITEM(GetMonthIncome2, SetMonthIncome2, AddMonthIncome2, ClearMonthIncome2, 2)
RZQQV_DEFINE_MONTH_ITEM(GetMonthIncome3, SetMonthIncome3, AddMonthIncome3, ClearMonthIncome3, 3)
RZQQV_DEFINE_MONTH_ITEM(GetMonthExpense1, SetMonthExpense1, AddMonthExpense1, ClearMonthExpense1, 4)
RZQQV_DEFINE_MONTH_ITEM(GetMonthExpense2, SetMonthExpense2, AddMonthExpense2, ClearMonthExpense2, 5)
RZQQV_DEFINE_MONTH_ITEM(GetMonthExpense3, SetMonthExpense3, AddMonthExpense3, ClearMonthExpense3, 6)
RZQQV_DEFINE_MONTH_ITEM(GetMonthIncome4, SetMonthIncome4, AddMonthIncome4, ClearMonthIncome4, 7)
RZQQV_DEFINE_MONTH_ITEM(GetMonthExpense4, SetMonthExpense4, AddMonthExpense4, ClearMonthExpense4, 8)
RZQQV_DEFINE_MONTH_ITEM(GetMonthExpense5, SetMonthExpense5, AddMonthExpense5, ClearMonthExpense5, 9)
RZQQV_DEFINE_MONTH_ITEM(GetMonthIncome5, SetMonthIncome5, AddMonthIncome5, ClearMonthIncome5, 10)
#undef RZQQV_DEFINE_MONTH_ITEM

// ---- First option word ----------------------------------------------------------------------------

uint32_t GetPlayerBirthMonth() { return Get(kBirthMonth); }
// Months count from 0 to 11. Set the month before the day: the day is checked against the stored
// month, and a later change of month does not check the day again.
void SetPlayerBirthMonth(uint32_t month) { Set(kBirthMonth, month); }
uint32_t GetPlayerBirthDay() { return Get(kBirthDay); }

void SetPlayerBirthDay(uint32_t day) {
    uint32_t month = GetPlayerBirthMonth();
    if (month >= 12 || day > GetLastDayOfMonth(month)) return;
    Set(kBirthDay, day);
}

uint32_t GetPartnerPersonId() { return Get(kPartnerPerson); }
void SetPartnerPersonId(uint32_t person) { Set(kPartnerPerson, person); }
uint32_t GetPlayerSecretary() { return Get(kSecretary); }
void SetPlayerSecretary(uint32_t secretary) { Set(kSecretary, secretary); }

int IsMusicOn() { return static_cast<int>(Get(kMusic)); }
// The hook is called on every call, even when the setting stays the same. It receives the value
// read back from the block, so it sees a plain 0 or 1 whatever argument came in.
void SetMusicOn(uint32_t on) {
    SetFlag(kMusic, on);
    g_TableHooks.musicSwitched(IsMusicOn());
}

int IsSoundOn() { return static_cast<int>(Get(kSound)); }
void SetSoundOn(uint32_t on) {
    SetFlag(kSound, on);
    g_TableHooks.wavesSwitched(IsSoundOn());
}

int IsEndRequested() { return static_cast<int>(Get(kEndRequested)); }
void SetEndRequested(uint32_t on) { SetFlag(kEndRequested, on); }
int GetTurnFlag() { return static_cast<int>(Get(kResume)); }
void SetTurnFlag(uint32_t on) { SetFlag(kResume, on); }
int IsAnimationOn() { return static_cast<int>(Get(kAnimation)); }
void SetAnimationOn(uint32_t on) { SetFlag(kAnimation, on); }
int IsBigRacePreviewOn() { return static_cast<int>(Get(kBigRacePreview)); }
void SetBigRacePreviewOn(uint32_t on) { SetFlag(kBigRacePreview, on); }
int IsMonthAccountsOn() { return static_cast<int>(Get(kMonthAccounts)); }
void SetMonthAccountsOn(uint32_t on) { SetFlag(kMonthAccounts, on); }
uint32_t GetRaceCommentOption() { return Get(kRaceComment); }
void SetRaceCommentOption(uint32_t option) { Set(kRaceComment, option); }

// ---- Weather and going ------------------------------------------------------------------------------

uint32_t GetRegionWeather(uint32_t region, uint32_t day) {
    const uint8_t* b = WeatherByte(region, day);
    return b ? GetBits8(*b, 0x07) : 0;
}

void SetRegionWeather(uint32_t region, uint32_t day, uint32_t weather) {
    uint8_t* b = WeatherByte(region, day);
    // Three bits could hold up to 7, but only 0-4 have a weather name, so higher values leave the
    // byte alone.
    if (!b || weather > 4) return;
    SetBits8(b, static_cast<uint8_t>(weather), 0x07);
}

namespace {

// Regions 6-8 keep a going only for race-day index 1.
uint32_t GetGoingBits(uint32_t region, uint32_t day, uint8_t mask) {
    const uint8_t* b = WeatherByte(region, day);
    if (!b || (region > 5 && day != 1)) return 0;
    return GetBits8(*b, mask);
}

// Limits the going to 0-3 but accepts every region and day of the grid. For regions 6-8 a value
// stored under day 0 or 2 is not seen by GetGoingBits, which answers 0 there.
void SetGoingBits(uint32_t region, uint32_t day, uint32_t going, uint8_t mask) {
    uint8_t* b = WeatherByte(region, day);
    if (!b || going > 3) return;
    SetBits8(b, static_cast<uint8_t>(going), mask);
}

// One byte holds a whole region day: weather in bits 0-2, turf in bits 4-5, dirt in bits 6-7.
// Since each setter writes through its own mask, the three can be set in any order.
constexpr uint8_t kTurfMask = 0x30;
constexpr uint8_t kDirtMask = 0xC0;

}  // namespace

uint32_t GetRegionTurfGoing(uint32_t region, uint32_t day) { return GetGoingBits(region, day, kTurfMask); }
uint32_t GetRegionDirtGoing(uint32_t region, uint32_t day) { return GetGoingBits(region, day, kDirtMask); }
void SetRegionTurfGoing(uint32_t region, uint32_t day, uint32_t going) {
    SetGoingBits(region, day, going, kTurfMask);
}
void SetRegionDirtGoing(uint32_t region, uint32_t day, uint32_t going) {
    SetGoingBits(region, day, going, kDirtMask);
}

// Surface 0 is turf and 1 is dirt. Any other surface gives 0, which is also the code of the best
// going, so the result does not reveal a bad argument.
uint32_t GetRegionGoing(uint32_t region, uint32_t day, uint32_t surface) {
    if (surface == 0) return GetRegionTurfGoing(region, day);
    if (surface == 1) return GetRegionDirtGoing(region, day);
    return 0;
}

void SetRegionGoing(uint32_t region, uint32_t day, uint32_t surface, uint32_t going) {
    if (surface == 0) {
        SetRegionTurfGoing(region, day, going);
    } else if (surface == 1) {
        SetRegionDirtGoing(region, day, going);
    }
}

// ---- Second option word ---------------------------------------------------------------------------

uint32_t GetRaceWatchOptionA() { return Get(kWatchA); }
void SetRaceWatchOptionA(uint32_t option) { Set(kWatchA, option); }
uint32_t GetRaceWatchOptionB() { return Get(kWatchB); }
void SetRaceWatchOptionB(uint32_t option) { Set(kWatchB, option); }
uint32_t GetFacilityWorkWeeks() { return Get(kWorkWeeks); }
void SetFacilityWorkWeeks(uint32_t weeks) { Set(kWorkWeeks, weeks); }

// Stays at 0 once it is there, so extra calls do no harm. It returns the weeks left after the
// step, and 0 does not by itself clear the kind under work.
uint32_t DecFacilityWorkWeeks() {
    uint32_t weeks = SubtractWithFloor(GetFacilityWorkWeeks(), 1, 0);
    SetFacilityWorkWeeks(weeks);
    return weeks;
}

uint32_t GetFacilityUnderWork() { return Get(kUnderWork); }
void SetFacilityUnderWork(uint32_t kind) { Set(kUnderWork, kind); }
int IsFacilityWorkNew() { return static_cast<int>(Get(kWorkNew)); }
void SetFacilityWorkNew(uint32_t on) { SetFlag(kWorkNew, on); }
int IsFacilityPlacementPending() { return static_cast<int>(Get(kPlacementPending)); }
void SetFacilityPlacementPending(uint32_t on) { SetFlag(kPlacementPending, on); }

// The order of the tests matters: the opening weeks answer for kinds 1 and 2 before the stored
// work is looked at, and work still marked new counts as not under way even if the kind matches.
int IsFacilityUnderWork(uint32_t kind) {
    // The starting facilities of a new ranch are still being built in its first weeks.
    if ((kind == 1 || kind == 2) && GetYear() == 0 && GetWeekOfYear() < 3) return 1;
    if (IsFacilityWorkNew()) return 0;
    // Kind 2 shares the work of kind 1: with 1 stored, both questions are answered yes. Other
    // kinds are compared as they are.
    uint32_t wanted = kind == 2 ? 1 : kind;
    return GetFacilityUnderWork() == wanted ? 1 : 0;
}

uint32_t GetAutoAdvanceWeeks() { return Get(kAutoWeeks); }
void SetAutoAdvanceWeeks(uint32_t weeks) { Set(kAutoWeeks, weeks); }

// Reaching 0 makes IsAutoAdvanceOn false, but unlike StopAutoAdvance this neither closes the
// progress screen nor waits for the mouse.
uint32_t CountDownAutoAdvance() {
    uint32_t weeks = SubtractWithFloor(GetAutoAdvanceWeeks(), 1, 0);
    SetAutoAdvanceWeeks(weeks);
    return weeks;
}

int IsAutoAdvanceOn() { return GetAutoAdvanceWeeks() != 0 ? 1 : 0; }

// Ends the run at once, whatever number of weeks is left. It can hold the caller up, because it
// returns only after WaitForRelease does.
void StopAutoAdvance() {
    // A stopped run must not leave the progress screen over the main screen.
    g_TableHooks.closeAutoAdvanceScreen();
    SetAutoAdvanceWeeks(0);
    // The click that stopped the advance must not reach the screen that opens next.
    WaitForRelease(g_MainWindowId);
}

// The names count from 1 and the bits from 0: stop 1 is bit 18 and stop 5 is bit 22.
int GetAutoStop1() { return static_cast<int>(Get(AutoStopField(0))); }
int GetAutoStop2() { return static_cast<int>(Get(AutoStopField(1))); }
int GetAutoStop3() { return static_cast<int>(Get(AutoStopField(2))); }
int GetAutoStop4() { return static_cast<int>(Get(AutoStopField(3))); }
int GetAutoStop5() { return static_cast<int>(Get(AutoStopField(4))); }
void SetAutoStop1(uint32_t on) { SetFlag(AutoStopField(0), on); }
void SetAutoStop2(uint32_t on) { SetFlag(AutoStopField(1), on); }
void SetAutoStop3(uint32_t on) { SetFlag(AutoStopField(2), on); }
void SetAutoStop4(uint32_t on) { SetFlag(AutoStopField(3), on); }
void SetAutoStop5(uint32_t on) { SetFlag(AutoStopField(4), on); }

uint32_t GetOwnerVisitStage() { return Get(kVisitStage); }
void SetOwnerVisitStage(uint32_t stage) { Set(kVisitStage, stage); }

uint32_t IncOwnerVisitStage() {
    // The cap of 3 is the most the two-bit field can hold; at stage 3 further calls change
    // nothing.
    uint32_t stage = AddWithCap(GetOwnerVisitStage(), 1, 3);
    SetOwnerVisitStage(stage);
    return stage;
}

int IsEndingSeen(uint32_t i) {
    // An ending number without a bit counts as seen, so a caller looking for an unseen ending
    // never picks it. SetEndingSeen ignores such numbers.
    if (i > 2) return 1;
    return static_cast<int>(Get(EndingField(static_cast<uint8_t>(i))));
}

void SetEndingSeen(uint32_t i, uint32_t on) {
    if (i > 2) return;
    SetFlag(EndingField(static_cast<uint8_t>(i)), on);
}

bool AreAllEndingsSeen() { return IsEndingSeen(0) && IsEndingSeen(1) && IsEndingSeen(2); }

uint32_t GetVisitedOwner() { return g_Block[kVisitedOwner]; }
// 238 is accepted as well, the none id that a new game starts with. The largest value still fits
// the single byte of the field.
void SetVisitedOwner(uint32_t owner) {
    if (owner <= 238) g_Block[kVisitedOwner] = static_cast<uint8_t>(owner);
}
uint32_t GetOwnerVisitTopic() { return g_Block[kOwnerVisitTopic]; }
void SetOwnerVisitTopic(uint32_t topic) {
    if (topic <= 17) g_Block[kOwnerVisitTopic] = static_cast<uint8_t>(topic);
}

// ---- Facility-work word ----------------------------------------------------------------------------

uint32_t GetFacilityWorkKind() { return Get(work::kind); }
void SetFacilityWorkKind(uint32_t value) { Set(work::kind, value); }
// The numbered names hide pairs: 2 and 3 are the stage before and after the work, 4 and 5 the
// upgrade, 6 and Level the colour. Set both halves of a pair for a consistent record.
uint32_t GetFacilityWorkField2() { return Get(work::stageBefore); }
void SetFacilityWorkField2(uint32_t value) { Set(work::stageBefore, value); }
uint32_t GetFacilityWorkField3() { return Get(work::stageAfter); }
void SetFacilityWorkField3(uint32_t value) { Set(work::stageAfter, value); }
uint32_t GetFacilityWorkField4() { return Get(work::upgradeBefore); }
void SetFacilityWorkField4(uint32_t value) { Set(work::upgradeBefore, value); }
uint32_t GetFacilityWorkField5() { return Get(work::upgradeAfter); }
void SetFacilityWorkField5(uint32_t value) { Set(work::upgradeAfter, value); }
uint32_t GetFacilityWorkField6() { return Get(work::colourBefore); }
void SetFacilityWorkField6(uint32_t value) { Set(work::colourBefore, value); }
uint32_t GetFacilityWorkLevel() { return Get(work::colourAfter); }
void SetFacilityWorkLevel(uint32_t value) { Set(work::colourAfter, value); }
uint32_t GetFacilityWorkFlag() { return Get(work::completed); }
void SetFacilityWorkFlag(uint32_t value) { Set(work::completed, value); }
int IsFacilityWorkOneSlot() { return static_cast<int>(Get(work::oneSlot)); }
void SetFacilityWorkOneSlot(uint32_t value) { Set(work::oneSlot, value); }
uint32_t GetFacilityWorkSlot() { return Get(work::slot); }
void SetFacilityWorkSlot(uint32_t value) { Set(work::slot, value); }
uint32_t GetFacilityWorkSlot2() { return Get(work::secondSlot); }
void SetFacilityWorkSlot2(uint32_t value) { Set(work::secondSlot, value); }
// One write clears all fields of the word, including the completed mark and both slots. The weeks
// left and the kind under work are in the second option word and stay as they are.
void ClearFacilityWork() { WriteU32At(FacilityWorkRecord, 0); }

// ---- Event bits, subjects and flags ---------------------------------------------------------------

void SetHappenedFlag(uint32_t n, uint32_t on) {
    if (n >= 480) return;
    // Only the low 16 bits of the argument decide, as in SetFlag: 0x10000 counts as off.
    SetArrayBit(kHappenedBits, n, (on & 0xFFFF) != 0);
}

int IsHappened(uint32_t n) { return n < 480 && GetArrayBit(kHappenedBits, n) ? 1 : 0; }

void SetEventHorse(uint32_t slot, uint32_t id) { SetSubject(kSubjectKinds[0], slot, id); }
uint32_t GetEventHorse(uint32_t slot) { return GetSubject(kSubjectKinds[0], slot); }
// A bad slot reads as 10000 and so counts as empty too; the jockey and ranch tests below behave
// the same way.
int IsEventHorseEmpty(uint32_t slot) { return GetEventHorse(slot) > 9999 ? 1 : 0; }
void ClearEventHorse(uint32_t slot) { ClearSubject(kSubjectKinds[0], slot); }
void SetEventJockey(uint32_t slot, uint32_t id) { SetSubject(kSubjectKinds[5], slot, id); }
uint32_t GetEventJockey(uint32_t slot) { return GetSubject(kSubjectKinds[5], slot); }
int IsEventJockeyEmpty(uint32_t slot) { return GetEventJockey(slot) >= 400 ? 1 : 0; }
void ClearEventJockey(uint32_t slot) { ClearSubject(kSubjectKinds[5], slot); }
void SetEventRanch(uint32_t slot, uint32_t id) { SetSubject(kSubjectKinds[7], slot, id); }
uint32_t GetEventRanch(uint32_t slot) { return GetSubject(kSubjectKinds[7], slot); }
int IsEventRanchEmpty(uint32_t slot) { return GetEventRanch(slot) > 97 ? 1 : 0; }
void ClearEventRanch(uint32_t slot) { ClearSubject(kSubjectKinds[7], slot); }

void ClearEventSubjects() {
    for (const SubjectKind& kind : kSubjectKinds) {
        for (uint32_t slot = 0; slot < kSubjectSlots; ++slot) ClearSubject(kind, slot);
    }
    // These two have their own none values, 239 and 7, and are not part of kSubjectKinds. The
    // owner slots of the events use 238, so the two kinds of "no owner" must not be compared with
    // each other.
    WriteU16At(invitingOwner, 239);
    WriteU16At(partnerCandidate, 7);
}

uint32_t GetPartnerCandidate() {
    const uint32_t person = ReadU16At(partnerCandidate);
    // Checked on reading too, because LoadGameState takes the block unchecked: whatever lies
    // outside 0-5 comes back as 7, so callers have one none value to test for.
    return person < 6 ? person : 7;
}
void SetPartnerCandidate(uint32_t person) { WriteU16At(partnerCandidate, static_cast<uint16_t>(person < 6 ? person : 7)); }
uint32_t GetInvitingOwner() {
    const uint32_t owner = ReadU16At(invitingOwner);
    return owner < 238 ? owner : 239;
}
void SetInvitingOwner(uint32_t owner) { WriteU16At(invitingOwner, static_cast<uint16_t>(owner < 238 ? owner : 239)); }

int IsExplanationShown(uint32_t k) {
    // An explanation number the block has no bit for counts as shown, so it never opens.
    if (k > 127) return 1;
    return GetArrayBit(kExplanationFlags, k) ? 1 : 0;
}

// Works in one direction only: no accessor here takes a single mark back, and they all go when the
// block is reset.
void SetExplanationShown(uint32_t k) {
    if (k > 127) return;
    SetArrayBit(kExplanationFlags, k, true);
}

int GetNotableHorseFlag(uint32_t i) {
    if (i > 5) return 0;
    return static_cast<int>(Get(BitsOf32(kNotableAndCheck, static_cast<uint8_t>(i), 1)));
}

void SetNotableHorseFlag(uint32_t i, uint32_t on) {
    if (i > 5) return;
    SetFlag(BitsOf32(kNotableAndCheck, static_cast<uint8_t>(i), 1), on);
}

// Clears the six flags as one field six bits wide instead of zeroing the word, which would also
// lose the check value and the broken mark above them.
void ClearNotableHorseFlags() { WriteField(g_Block, BitsOf32(kNotableAndCheck, 0, 6), 0); }

uint32_t GetParamCheckValue() { return Get(kCheckValue); }
int IsParamCheckBroken() { return static_cast<int>(Get(kCheckBroken)); }
void StoreParamCheckValue(uint16_t value) { Set(kCheckValue, value); }
void MarkParamCheckBroken() { WriteField(g_Block, kCheckBroken, 1); }

// Returns the mode asked for even when it was refused: 12 comes back as 12 while the block keeps
// its old mode. GetActivityMode tells which one is in force.
uint32_t SetActivityMode(uint32_t mode) {
    if (mode <= 11) g_Block[kActivityMode] = static_cast<uint8_t>(mode);
    return mode;
}

uint32_t GetActivityMode() { return g_Block[kActivityMode]; }

// ---- Crown names and race-schedule templates ---------------------------------------------------

int IsRegisteredOwnerId(uint32_t id) { return (id & 0xFFFF) >= 48 && (id & 0xFFFF) <= 55; }

// Unlike the player's name, a longer text is not refused; the copy is just limited to 10 bytes.
// Owners outside 48-55 and a third text are ignored.
void SetRegisteredOwnerText(uint32_t owner, uint32_t i, const char* text) {
    if (!IsRegisteredOwnerId(owner) || i > 1 || text == nullptr) return;
    StrCopyN(CrownNameField(owner, i), text, kCrownNameBytes);
}

// For a registered owner the result points into the block, so its content changes with the next
// set, clear or load. Copy it if it has to last longer.
const char* GetRegisteredOwnerText(uint32_t owner, uint32_t i) {
    if (!IsRegisteredOwnerId(owner) || i > 1) return g_EmptyText;
    return CrownNameField(owner, i);
}

void ClearRegisteredOwnerText(uint32_t owner, uint32_t i) {
    if (!IsRegisteredOwnerId(owner) || i > 1) return;
    FillBytes(CrownNameField(owner, i), kCrownNameBytes + 1, 0);
}

const char* GetRotationTemplateName(uint32_t t) {
    if (t >= kRotationTemplateCount) return g_EmptyText;
    return reinterpret_cast<const char*>(g_Block + kTemplateNames + t * (kTemplateNameBytes + 1));
}

// Only the name changes; the race codes of the template stay. A name over 26 bytes is refused and
// the old one kept.
void SetRotationTemplateName(uint32_t t, const char* text) {
    if (t >= kRotationTemplateCount || text == nullptr || StrLen(text) > kTemplateNameBytes) return;
    char* field = reinterpret_cast<char*>(g_Block + kTemplateNames + t * (kTemplateNameBytes + 1));
    StrCopyN(field, text, kTemplateNameBytes);
}

uint32_t GetRotationTemplateRace(uint32_t t, uint32_t k) {
    if (t >= kRotationTemplateCount || k >= kRotationTemplateRaces) return 0xFFFF;
    return ReadU16At(kTemplateCodes + (t * kRotationTemplateRaces + k) * 2);
}

// The code is cut to 16 bits and otherwise stored as given, with no test that it names a race.
// Storing 0xFFFF empties the place.
void SetRotationTemplateRace(uint32_t t, uint32_t k, uint32_t code) {
    if (t >= kRotationTemplateCount || k >= kRotationTemplateRaces) return;
    WriteU16At(kTemplateCodes + (t * kRotationTemplateRaces + k) * 2, static_cast<uint16_t>(code));
}

void ResetRotationTemplates() {
    // Taken from the table itself, so a template added there is picked up here; the remaining
    // templates are cleared as unregistered.
    uint32_t builtIn = sizeof kBuiltInTemplates / sizeof kBuiltInTemplates[0];
    for (uint32_t t = 0; t < kRotationTemplateCount; ++t) {
        if (t < builtIn) {
            WriteTemplate(t, kBuiltInTemplates[t].name, kBuiltInTemplates[t].codes);
        } else {
            ClearRotationTemplate(t);
        }
    }
}

// A cleared template does not have an empty name: it gets the text "未登録" and loses all its race
// codes. Test the codes, not the name's length, to find a free one.
void ClearRotationTemplate(uint32_t t) {
    if (t >= kRotationTemplateCount) return;
    WriteTemplate(t, "未登録", nullptr);
}

// ---- Broodmare sale list --------------------------------------------------------------------------

uint32_t GetMareSaleEntry(uint32_t i) { return i < 10 ? ReadU16At(kMareSaleList + i * 2) : 2310; }

// 2310 is accepted along with the real ids 0-2309. It is the none value, the same that reading a
// place beyond the tenth gives, so storing it empties the place.
void SetMareSaleEntry(uint32_t i, uint32_t id) {
    if (i >= 10 || id > 2310) return;
    WriteU16At(kMareSaleList + i * 2, static_cast<uint16_t>(id));
}

uint32_t GetMareSalePrice(uint32_t i) { return i < 10 ? ReadU16At(kMareSalePrices + i * 2) * 100u : 0; }

// Prices are kept in hundreds to fit 16 bits: the limit of 999,900 is stored as 9999. The
// remainder is lost, so 123,456 is stored as 1234 and reads back as 123,400.
void SetMareSalePrice(uint32_t i, uint32_t price) {
    if (i >= 10 || price > 999900) return;
    WriteU16At(kMareSalePrices + i * 2, static_cast<uint16_t>(price / 100));
}
