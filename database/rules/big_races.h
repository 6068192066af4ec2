// The player's racing achievements: the 43 big races with his wins in each, the graded races he
// has won, his title counts and the three titles for winning every race of a kind.
#pragma once

#include <cstdint>

inline constexpr uint32_t kBigRaceSlots = 43;
inline constexpr uint32_t kWonRaceBits = 664;    // graded-list indexes 0-663 (663: not graded)
inline constexpr uint32_t kTitleCount = 10;

uint32_t FindBigRaceSlot(uint32_t race);   // 43 when the race is no big race
int IsBigRace(uint32_t race);
uint32_t GetBigRace(uint32_t slot);        // 0xFFFF above 42
const char* GetTitleName(uint32_t title);  // the empty text above 9

int IsRaceBitWon(uint32_t bit);
void SetRaceBitWon(uint32_t bit, uint32_t flag);
int HasPlayerWonRace(uint32_t race);
void SetPlayerWonRace(uint32_t race, uint32_t flag);
uint32_t CountRaceBitsWon(uint32_t first, uint32_t count);
int AreRaceBitsAllWon(uint32_t first, uint32_t count);

// The nine ranges of the graded list: home, away and regional races of grades one to three.
uint32_t CountDomesticGradeOnesWon();
uint32_t CountRaceBitsWonGroup3();
uint32_t CountRaceBitsWonGroup5();
uint32_t CountRaceBitsWonGroup2();
uint32_t CountRaceBitsWonGroup4();
uint32_t CountRaceBitsWonGroup9();
uint32_t CountRaceBitsWonGroup6();
uint32_t CountRaceBitsWonGroup7();
uint32_t CountRaceBitsWonGroup8();
uint32_t CountAllRacesWon();
int AreHomeGradeOnesAllWon();
int AreHomeGradeTwosAllWon();
int AreHomeGradeThreesAllWon();
int AreAwayGradeOnesAllWon();
int AreAwayGradeTwosAllWon();
int AreAwayGradeThreesAllWon();
int AreRegionalGradeOnesAllWon();
int AreRegionalGradeTwosAllWon();
int AreRegionalGradeThreesAllWon();
// The nine all-won tests by meeting group x 3 + grade (home, away, regional; grade one to three).
using AllWonTest = int (*)();
extern const AllWonTest kAllWonTests[9];

uint32_t GetPlayerBigRaceWins(uint32_t slot);
uint32_t IncPlayerBigRaceWins(uint32_t slot);
uint32_t GetTitleCount(uint32_t title);
uint32_t IncTitleCount(uint32_t title);
int HasAllDomesticGradeOnes();
void SetAllDomesticGradeOnes(uint32_t flag);
int HasAllOverseasGradeOnes();
void SetAllOverseasGradeOnes(uint32_t flag);
int HasAllGradedRaces();
void SetAllGradedRaces(uint32_t flag);
