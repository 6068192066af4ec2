// The young-horse and broodmare sales of the year.
#pragma once

#include <cstdint>
#include <vector>

#include "info/dialogue.h"

// The summer young-horse sale (week 30): the sale pool's horses of the home areas, with the foals
// the player puts up.
void RunSummerSale();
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

// The secretary asks whether the player takes part in a sale; a no she answers with `declined`.
bool AskToTakePartInSale(uint32_t question, uint32_t declined);
// The player marks some of his own horses of a list to put up; the marks stay between rounds
// (`again`). Returns the marked ids in list order, at most `most`.
std::vector<uint16_t> MarkHorsesToPutUp(ListKind kind, std::vector<uint16_t>& list, bool again, uint32_t most,
                                        uint32_t modeWord);
// The sale floor in activity mode `activity` and an auction for each horse picked, until the
// player leaves (a pick of `none` or above) or has no places left.
void RunSaleFloorLoop(uint32_t activity, uint32_t (*screen)(), void (*auction)(uint32_t horse), uint32_t none);
