// The young horses of racing age that become racehorses at the year end: their trainers, their
// names, and the horse templates of the rival owners that one of them may take over.
#pragma once

#include <cstdint>

// Turns the young horses of racing age into racehorses and the foals into yearlings.
void PromoteYoungHorsesToRacehorses();
// Makes the racehorse of a young horse with its trainer and clears the young horse. A young horse
// kept outside the three ranges, or whose range has no free id (or, the player's, no free extra
// slot), stays as it is.
void CreateRacehorseFromYoungHorse(uint32_t youngHorse, uint32_t trainer);
// True when one of the owner's templates fits the young horse; the pair is remembered.
bool MatchOwnerHorseTemplate(uint32_t youngHorse, uint32_t owner);
// The speed of a young horse that takes over a template: 65 when both are below 65, else the higher.
uint32_t TemplateTakeOverSpeed(uint32_t speed, uint32_t templateSpeed);
// Whether a speed lies in the band a template's speed admits.
bool IsTemplateSpeedAdmitted(uint32_t speed, uint32_t templateSpeed);
// The trainer of first..last with the smallest load this year (the lowest id on equal loads).
uint32_t LeastLoadedTrainer(uint32_t first, uint32_t last);
// The owner's first (which 0) or second trainer when he may take the young horse, else 222.
uint32_t TryOwnerTrainer(uint32_t owner, uint32_t youngHorse, uint32_t location, uint32_t which);
uint32_t ChooseFallbackTrainer(uint32_t owner, uint32_t youngHorse);
// Names a racehorse with the generator; only while a name-usage check is built.
void AssignGeneratedName(uint32_t racehorse);
// Adds the text of a generated name to the running name-usage check, so later names differ.
void ReserveNamePair(const uint16_t* pair);

// The base body-weight code of a new racehorse (kg = code x 2 + 370) from its young horse's fields
// and the draw RandomBelow(11).
uint32_t ComputeBaseWeightCode(uint32_t pictureVariant1, uint32_t draw, uint32_t speed, uint32_t stamina,
                               uint32_t surface, uint32_t flexibility2, uint32_t health1, uint32_t extraFlag,
                               uint32_t flag3, uint32_t flag4);
// The trait code a base weight gives (0 when the weight leaves it as cleared).
uint32_t TraitCodeForWeight(uint32_t baseWeightCode, uint32_t health1, uint32_t flexibility1, uint32_t extraFlag,
                            uint32_t flag3, uint32_t flag4);
// How many young horses an owner of a kind (0-3) places with his own trainers in a year.
inline uint32_t OwnerTrainerPlaces(uint32_t kind) { return 4 * kind + 9; }
