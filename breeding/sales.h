// The young-horse and broodmare sales of the year.
#pragma once

#include <cstdint>
#include <vector>

// The summer young-horse sale (week 30): the sale pool's horses of the home areas, with the foals
// the player puts up.
void RunSummerSale();
// The broodmare sale.
void RunBroodmareSale();
// The sale's remark on one broodmare, asked from her information window while the sale runs.
void RunSingleBroodmareSale(uint32_t mare);
// The December young-horse sale (week 50): the overseas yearlings of the sale pool.
void RunDecemberSale();

// The player's choice of his own young horses (foals in summer, yearlings in December) to put up:
// false when he does not take part after all. At most 40 are put up.
bool ChoosePutUpSummer(const std::vector<uint16_t>& own, std::vector<uint16_t>& putUp);
bool ChoosePutUpDecember(const std::vector<uint16_t>& own, std::vector<uint16_t>& putUp);
// The same under automatic advance: his lowest-scored horses beyond what he may keep.
bool AutoPutUpSummer(const std::vector<uint16_t>& own, std::vector<uint16_t>& putUp);
bool AutoPutUpDecember(const std::vector<uint16_t>& own, std::vector<uint16_t>& putUp);
// The head of an owner's ranked sale list shuffled by the owner's judgement, for n purchases.
void ShuffleSalePicks(uint16_t* list, uint32_t owner, uint32_t n);
