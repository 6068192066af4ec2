// The computer owners' matings in the first week of May: every broodmare in breeding that the
// player does not keep is covered for the coming season, the books fill, the player earns the fees
// of his stallions, and the secretary may tell of a rival's matings. PairComputerBroodmares, the
// weekly turn's step, is declared with the year's other steps in breeding_year.h.
#pragma once

#include <cstdint>

// The domestic mares: up to 100 owned ones by their owners' taste (group 0), then a random sample
// (group 1) and the rest by value (groups 2-4), served by the policies of their group.
void PairOwnedBroodmares();
// The group of the mare at a position of the domestic list when the first `top` are served by
// taste: 0 below top, then 1, 2, 3 and 4 from top + 100, 300 and 500.
uint32_t DomesticMatingGroup(uint32_t position, uint32_t top);
// The overseas mares, at most 250 in each of the two quota groups (area 7, areas 8-12).
void PairOverseasBroodmares();
// Chooses the mare's stallion by her group (0: the owner's taste; 1-4: the group's two policies;
// then the fallbacks) among the first `count` candidates, and books him.
void ChooseAndBookStallion(uint32_t mare, uint32_t group, uint32_t count, const uint16_t* candidates,
                           const uint16_t* mareSide);
// Covers the mare with the stallion for a computer owner (450: by none, on the spare book entry);
// the player earns the fee of his own stallion covering another's mare.
void BookComputerMating(uint32_t mare, uint32_t stallion);
// The secretary tells of a rival breeder who sent four mares or more to one stallion.
void AnnounceRivalMating();
// The secretary's words on the owner's choice of the stallion; nothing when none fits.
void AnnounceRivalStallion(uint32_t stallion, uint32_t owner);
// The message the secretary would say of them (0: none fits).
uint32_t RivalMatingMessage(uint32_t stallion, uint32_t owner);
