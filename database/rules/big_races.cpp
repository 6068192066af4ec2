// Big races, won-race bits, titles and the all-won tests, all kept in the game-state block and the
// player owner's record.
#include "database/rules/big_races.h"

#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/entities/race_master.h"
#include "database/storage/record_bytes.h"
#include "database/storage/table_module.h"

namespace {

// The position in this table is the slot number that picks a win counter, in the player owner's
// record for 0-20 and in the game-state block for 21-42. Moving or inserting an entry would attach
// the stored counts to other races. The final 0 is a real entry, so race index 0 is found in slot
// 42.
constexpr uint16_t kBigRaces[kBigRaceSlots] = {
    1590, 735, 643, 654, 690, 725, 742, 751, 762, 828, 1108,   // 0-10
    975, 1009, 990, 1026, 1043, 2010, 1059, 2272, 2273, 1123,  // 11-20
    93, 117, 1347, 137, 52, 153, 1380, 1379, 253, 267, 284,     // 21-31
    1316, 386, 395, 396, 398, 397, 399, 2009, 1304, 1303, 0,    // 32-42
};
constexpr uint32_t kOwnerCountedSlots = 21;   // slots 0-20 live in the player owner's record

// Indexes 0-6 have a counter behind them (GetTitleCount); 7-9 have none and answer 0 there.
const char* const kTitleNames[kTitleCount] = {
    "３冠", "牝馬３冠", "欧州３冠", "米国３冠", "エミレーツＷＲＳＣ",
    "優秀馬主賞", "優秀生産者賞", "国内ＧⅠ全制覇", "海外ＧⅠ全制覇", "全重賞制覇",
};


// The slot is added as it is, without taking 21 off: slot 21 lies at byte 2992 and slot 42 at byte
// 3013. A slot below 21 would reach bytes in front of these counters, so callers turn to the
// owner's record first.
uint8_t* BigRaceWinByte(uint32_t slot) { return GetGameStateBlock() + 2971 + slot; }   // slots 21-42
uint8_t* TitleCountByte(uint32_t title) { return GetGameStateBlock() + game_state::kTitleCounts + title; }

bool GetTitleFlag(uint32_t bit) { return (GetGameStateBlock()[game_state::kTitleFlags] >> bit) & 1; }
// Changes a single bit and leaves the others of the shared byte alone; a nonzero flag sets it.
void SetTitleFlag(uint32_t bit, uint32_t flag) {
    uint8_t& b = GetGameStateBlock()[game_state::kTitleFlags];
    b = static_cast<uint8_t>(flag ? (b | (1u << bit)) : (b & ~(1u << bit)));
}

// A start and a length, not an end: {21, 168} covers bits 21-188.
struct Range {
    uint16_t first;
    uint16_t count;
};
// The nine ranges join without a gap or overlap over bits 0-662, grade by grade: home, away, then
// regional. When one length changes, every later start must move with it.
constexpr Range kHomeOne = {0, 21}, kHomeTwo = {197, 33}, kHomeThree = {402, 64};
constexpr Range kAwayOne = {21, 168}, kAwayTwo = {230, 164}, kAwayThree = {466, 167};
constexpr Range kRegionalOne = {189, 8}, kRegionalTwo = {394, 8}, kRegionalThree = {633, 30};

uint32_t CountWon(const Range& r) { return CountRaceBitsWon(r.first, r.count); }
int AllWon(const Range& r) { return AreRaceBitsAllWon(r.first, r.count); }

}  // namespace

// Compares the low 16 bits only, so anything in the upper half of the word is ignored. The result
// for no match, 43, fails the bounds checks of the functions that take a slot.
uint32_t FindBigRaceSlot(uint32_t race) {
    const uint32_t low = race & 0xFFFF;
    for (uint32_t slot = 0; slot < kBigRaceSlots; ++slot) {
        if (kBigRaces[slot] == low) return slot;
    }
    return kBigRaceSlots;
}
int IsBigRace(uint32_t race) { return FindBigRaceSlot(race) < kBigRaceSlots ? 1 : 0; }
uint32_t GetBigRace(uint32_t slot) { return slot < kBigRaceSlots ? kBigRaces[slot] : 0xFFFF; }
const char* GetTitleName(uint32_t title) { return title < kTitleCount ? kTitleNames[title] : g_EmptyText; }

int IsRaceBitWon(uint32_t bit) {
    if (bit >= kWonRaceBits) return 0;
    // Bit 40, for example, is bit 8 of the second word, 4 bytes into the array.
    return (ReadU32(GetGameStateBlock() + game_state::kWonRaceBits + 4 * (bit / 32)) >> (bit % 32)) & 1;
}
void SetRaceBitWon(uint32_t bit, uint32_t flag) {
    if (bit >= kWonRaceBits) return;
    uint8_t* word = GetGameStateBlock() + game_state::kWonRaceBits + 4 * (bit / 32);
    uint32_t v = ReadU32(word);
    v = flag ? (v | (1u << (bit % 32))) : (v & ~(1u << (bit % 32)));
    WriteU32(word, v);
}
// The won bits are numbered by place in the graded list, not by race index, so the index has to be
// translated before it reaches IsRaceBitWon or SetRaceBitWon.
int HasPlayerWonRace(uint32_t race) {
    return race < kRaceCount ? IsRaceBitWon(FindGradedRaceListIndex(race)) : 0;
}
void SetPlayerWonRace(uint32_t race, uint32_t flag) {
    if (race < kRaceCount) SetRaceBitWon(FindGradedRaceListIndex(race), flag);
}
uint32_t CountRaceBitsWon(uint32_t first, uint32_t count) {
    uint32_t n = 0;
    for (uint32_t b = first; b < first + count; ++b) n += static_cast<uint32_t>(IsRaceBitWon(b));
    return n;
}
// Stops at the first race not won. An empty range answers 1, and a range that runs past bit 663
// answers 0, because bits out of range read as not won.
int AreRaceBitsAllWon(uint32_t first, uint32_t count) {
    for (uint32_t b = first; b < first + count; ++b) {
        if (!IsRaceBitWon(b)) return 0;
    }
    return 1;
}

// The group numbers in these names do not follow the ranges: 3 and 5 are home, 2, 4 and 9 away, 6
// to 8 regional.
uint32_t CountDomesticGradeOnesWon() { return CountWon(kHomeOne); }
uint32_t CountRaceBitsWonGroup3() { return CountWon(kHomeTwo); }
uint32_t CountRaceBitsWonGroup5() { return CountWon(kHomeThree); }
uint32_t CountRaceBitsWonGroup2() { return CountWon(kAwayOne); }
uint32_t CountRaceBitsWonGroup4() { return CountWon(kAwayTwo); }
uint32_t CountRaceBitsWonGroup9() { return CountWon(kAwayThree); }
uint32_t CountRaceBitsWonGroup6() { return CountWon(kRegionalOne); }
uint32_t CountRaceBitsWonGroup7() { return CountWon(kRegionalTwo); }
uint32_t CountRaceBitsWonGroup8() { return CountWon(kRegionalThree); }
// The ranges do not overlap, so no race is counted twice and the total is at most 663.
uint32_t CountAllRacesWon() {
    return CountDomesticGradeOnesWon() + CountRaceBitsWonGroup3() + CountRaceBitsWonGroup5() +
           CountRaceBitsWonGroup2() + CountRaceBitsWonGroup4() + CountRaceBitsWonGroup9() +
           CountRaceBitsWonGroup6() + CountRaceBitsWonGroup7() + CountRaceBitsWonGroup8();
}
int AreHomeGradeOnesAllWon() { return AllWon(kHomeOne); }
int AreHomeGradeTwosAllWon() { return AllWon(kHomeTwo); }
int AreHomeGradeThreesAllWon() { return AllWon(kHomeThree); }
int AreAwayGradeOnesAllWon() { return AllWon(kAwayOne); }
int AreAwayGradeTwosAllWon() { return AllWon(kAwayTwo); }
int AreAwayGradeThreesAllWon() { return AllWon(kAwayThree); }
int AreRegionalGradeOnesAllWon() { return AllWon(kRegionalOne); }
int AreRegionalGradeTwosAllWon() { return AllWon(kRegionalTwo); }
int AreRegionalGradeThreesAllWon() { return AllWon(kRegionalThree); }

const AllWonTest kAllWonTests[9] = {
    AreHomeGradeOnesAllWon,     AreHomeGradeTwosAllWon,     AreHomeGradeThreesAllWon,
    AreAwayGradeOnesAllWon,     AreAwayGradeTwosAllWon,     AreAwayGradeThreesAllWon,
    AreRegionalGradeOnesAllWon, AreRegionalGradeTwosAllWon, AreRegionalGradeThreesAllWon,
};

uint32_t GetPlayerBigRaceWins(uint32_t slot) {
    if (slot >= kBigRaceSlots) return 0;
    if (slot < kOwnerCountedSlots) return GetOwnerBigRaceWins(kOwnerPlayer, slot);
    return *BigRaceWinByte(slot);
}
// Returns the count after the win, or 0 for a bad slot. The byte counters stop at 255 instead of
// wrapping to 0.
uint32_t IncPlayerBigRaceWins(uint32_t slot) {
    if (slot >= kBigRaceSlots) return 0;
    if (slot < kOwnerCountedSlots) return AddOwnerBigRaceWin(kOwnerPlayer, slot);
    uint8_t* b = BigRaceWinByte(slot);
    if (*b < 255) ++*b;
    return *b;
}
uint32_t GetTitleCount(uint32_t title) { return title < 7 ? *TitleCountByte(title) : 0; }
uint32_t IncTitleCount(uint32_t title) {
    if (title >= 7) return 0;
    uint8_t* b = TitleCountByte(title);
    if (*b < 255) ++*b;
    return *b;
}
int HasAllDomesticGradeOnes() { return GetTitleFlag(0) ? 1 : 0; }
void SetAllDomesticGradeOnes(uint32_t flag) { SetTitleFlag(0, flag); }
int HasAllOverseasGradeOnes() { return GetTitleFlag(1) ? 1 : 0; }
void SetAllOverseasGradeOnes(uint32_t flag) { SetTitleFlag(1, flag); }
int HasAllGradedRaces() { return GetTitleFlag(2) ? 1 : 0; }
void SetAllGradedRaces(uint32_t flag) { SetTitleFlag(2, flag); }
