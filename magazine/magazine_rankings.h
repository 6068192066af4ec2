// The magazine's rankings: each section of the data record is a query of the database whose
// callback keys every candidate, a stable largest-first sort, a cut and shared ranks. Computed on
// first use in an opening (the window's section bits) and kept until the magazine closes.
#pragma once

#include <cstdint>

#include "database/storage/racehorse_ids.h"
#include "magazine/magazine_data.h"

// The leading horses of ranked sires, owners, breeders, jockeys or trainers: the home racehorses
// by age-weighted earnings, largest first, each given to its sire, owner, breeder, regular jockey
// or trainer; `single` takes one horse each (sires), `horses` two. Unfilled slots are kRacehorseNone.
enum class LeaderKind { Sire, Owner, Breeder, Jockey, Trainer };
uint32_t LeaderOf(LeaderKind kind, uint32_t horse);
void FillLeadingHorses(LeaderKind kind, uint32_t count, const uint16_t* ranked, uint16_t (*horses)[2],
                       uint16_t* single);

// One builder per section; each returns at once when its section is computed already. A section
// whose key array or id list the heaps cannot give stays empty and is marked computed.
void BuildOpenHorseList(MagazineData& data);
void BuildColtList(MagazineData& data);
void BuildFillyList(MagazineData& data);
void BuildTwoYearOldList(MagazineData& data);
void BuildPrizeTopTen(MagazineData& data, uint32_t section);   // sections 7-10
void BuildSireRanking(MagazineData& data);
void BuildOwnerRanking(MagazineData& data);
void BuildBreederRanking(MagazineData& data);
void BuildJockeyRanking(MagazineData& data);
void BuildTrainerRanking(MagazineData& data);

// The 0-based tie rank of an owner or jockey among all of them, -1 when not listed. Neither
// touches the data record.
int32_t OwnerRankOf(uint32_t owner);
int32_t JockeyRankOf(uint32_t jockey);

// Sire-line shares of a region (0 Japan, 1 America, 2 Europe) and of the world (block 3). The
// region's share table must be filled (ComputeSireLineShares) around the call.
void ComputeLineShares(MagazineData& data, uint32_t region);
void ComputeWorldLineShares(MagazineData& data);
void ComputeLineRootFlags(MagazineData& data);
void RankLineShares(MagazineData& data, uint32_t block);
void SumWorldLineShares(MagazineData& data);
// Whether some line is proven with this one as its pair.
bool IsLineListed(uint32_t line);
// The width in pixels of a share bar (per mille; 400 and above is the full 80).
int32_t LineShareBarWidth(uint32_t share);

// The week windows of the three age lists.
bool IsColtListOpen();
bool IsFillyListOpen();
bool IsTwoYearOldListOpen();
