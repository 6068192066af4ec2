// The season's awards: the graded race placings, award points, the championship horses, the
// leading people, owners, breeders and sire, their chronicle entries, title counts and rewards.
#pragma once

#include <cstdint>

#include "database/entities/race_master.h"
#include "database/storage/racehorse_ids.h"

// The award fields and the "none" id of each field's space.
enum YearEndAwardField : uint32_t {
    kAwardHorseOfTheYear = 0,
    kAwardTwoYearOldColt,
    kAwardTwoYearOldFilly,
    kAwardThreeYearOldColt,
    kAwardThreeYearOldFilly,
    kAwardOlderColt,
    kAwardOlderFilly,
    kAwardSprinter,
    kAwardDirtHorse,
    kAwardJockeyWins,
    kAwardJockeyPrize,
    kAwardJockeyRate,
    kAwardTrainerWins,
    kAwardTrainerPrize,
    kAwardTrainerRate,
    kAwardLeadingSire,
    kAwardBestOwner,
    kAwardBestBreeder,
    kYearEndAwardFields
};

inline constexpr uint16_t kNoAwardJockey = 400;
inline constexpr uint16_t kNoAwardTrainer = 222;
inline constexpr uint16_t kNoAwardStallion = 450;
inline constexpr uint16_t kNoAwardOwner = 238;
inline constexpr uint16_t kNoAwardRanch = 98;

struct YearEndAwards {
    uint16_t fields[kYearEndAwardFields] = {};
};

// The winner and the second of each graded race of the season, by racehorse id.
using GradedRaceWinners = uint16_t[kGradedRaceCount];
using GradedRaceSeconds = uint16_t[kGradedRaceCount];

// The first two of each graded race of the season, in graded-list order; `count` races were read.
struct GradedRacePlacings {
    GradedRaceWinners winners = {};
    GradedRaceSeconds seconds = {};
    uint16_t races[kGradedRaceCount] = {};   // the race index of each entry
    uint32_t count = 0;
};

void CollectGradedRacePlacings(GradedRacePlacings& placings);

// The award points of one race of the race table.
uint32_t GetAwardRacePoints(uint32_t race);

// The points behind the horse awards, by racehorse id.
struct AwardPoints {
    uint32_t raw[kRacehorseCount] = {};
    uint32_t final[kRacehorseCount] = {};
};
// The sort key of an award candidate: final points above, popularity (0-100) in the low byte.
uint32_t AwardSortKey(uint32_t finalPoints, uint32_t popularity);
// Raw and final points of every horse, and the candidates (raw points not 0) sorted by final
// points, then popularity, then id; returns the number of candidates written to `sorted`
// (capacity 10001).
uint32_t RankAwardHorses(const GradedRacePlacings& placings, AwardPoints& points, uint16_t* sorted);

// Fills every award (the placings must be collected) and writes the owner and breeder entries of
// the chronicle with their title counts.
void DecideYearEndAwards(const GradedRacePlacings& placings, YearEndAwards& awards);
void LogYearEndAwards(const YearEndAwards& awards);
void GrantYearEndRewards(const YearEndAwards& awards);

// Positions of a ranking by key, shared by equal keys (1st, 1st, 3rd): `ids` and `keys` are sorted
// descending together; positions[id] is written for ids below `idLimit`.
void SortAndPlace(uint16_t* ids, uint32_t* keys, uint32_t n, uint32_t* positions, uint32_t idLimit);

// The owners of the year by prize money (ids: 239 entries, positions: 238); returns the count.
uint32_t RankOwnersByEarnings(uint16_t* ids, uint32_t* positions);

// Whose graded wins CountGradedWinsFor counts.
enum class GradedWinsOf { Owner, Ranch, Sire };

// Up to two horses with the race of their first graded win this season; empty entries hold horse
// kRacehorseNone and race 0xFFFF.
struct GradedWinNotes {
    uint16_t horses[2] = {kRacehorseNone, kRacehorseNone};
    uint16_t races[2] = {0xFFFF, 0xFFFF};
};

// The season's graded races won by the owner's, the ranch's or the sire's horses; for an owner or
// a ranch also the first two horses by the calendar order of their first graded win.
uint32_t CountGradedWinsFor(const GradedRacePlacings& placings, GradedWinsOf kind, uint32_t id,
                            GradedWinNotes* notes);
