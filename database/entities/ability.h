// The ability table: one 12-byte record per living horse (speed, stamina, distance, the eight
// trait parts, surface, growth, looks, country and the ranch where it stays).
#pragma once

#include <cstdint>

#include "database/storage/database_vocabulary.h"

// ---- Speed and stamina ----------------------------------------------------------------------
inline uint32_t GetAbilitySpeed(uint32_t id);
void SetAbilitySpeed(uint32_t id, uint32_t value);
uint32_t AddAbilitySpeed(uint32_t id, uint32_t amount);      // cap 100; 1 for a bad id
uint32_t ReduceAbilitySpeed(uint32_t id, uint32_t amount);   // floor 1; 1 for a bad id
inline uint32_t GetAbilityStamina(uint32_t id);
void SetAbilityStamina(uint32_t id, uint32_t value);
uint32_t AddAbilityStamina(uint32_t id, uint32_t amount);    // cap 100
uint32_t ReduceAbilityStamina(uint32_t id, uint32_t amount); // floor 0

// ---- Distance -------------------------------------------------------------------------------
inline uint32_t GetAbilityDistanceCode(uint32_t id);
void SetAbilityDistanceCode(uint32_t id, uint32_t code);
inline uint32_t GetAbilityDistance(uint32_t id);        // metres: (code + 5) x 200
inline uint32_t GetAbilityRangeCode(uint32_t id);
void SetAbilityRangeCode(uint32_t id, uint32_t code);
inline uint32_t GetAbilityRange(uint32_t id);           // metres: code x 200
uint32_t GetAbilityDistanceCategory(uint32_t id);
// Derives the preferred distance and the range from stamina and the two flexibility parts.
void RecomputeAbilityDistance(uint32_t id);

// ---- Trait parts (0-3 each) -------------------------------------------------------------------
inline uint32_t GetAbilityTemper1(uint32_t id);
void SetAbilityTemper1(uint32_t id, uint32_t value);
inline uint32_t GetAbilityHealth1(uint32_t id);
void SetAbilityHealth1(uint32_t id, uint32_t value);
inline uint32_t GetAbilityFlexibility1(uint32_t id);
void SetAbilityFlexibility1(uint32_t id, uint32_t value);
inline uint32_t GetAbilityFlexibility2(uint32_t id);
void SetAbilityFlexibility2(uint32_t id, uint32_t value);
inline uint32_t GetAbilityGuts1(uint32_t id);
void SetAbilityGuts1(uint32_t id, uint32_t value);
inline uint32_t GetAbilityTemper2(uint32_t id);
void SetAbilityTemper2(uint32_t id, uint32_t value);
inline uint32_t GetAbilityHealth2(uint32_t id);
void SetAbilityHealth2(uint32_t id, uint32_t value);
inline uint32_t GetAbilityGuts2(uint32_t id);
void SetAbilityGuts2(uint32_t id, uint32_t value);
// A trait as the player sees it: the sum of its two parts (0-6).
inline uint32_t TraitPart(uint32_t part1, uint32_t part2) { return part1 + part2; }

// ---- Surface, ranch, looks, country, growth, extra flag -------------------------------------------
inline uint32_t GetAbilitySurface(uint32_t id);         // 0 turf, 1 both, 2 dirt
void SetAbilitySurface(uint32_t id, uint32_t value);
inline uint32_t GetAbilityRanch(uint32_t id);           // 98 none
void SetAbilityRanch(uint32_t id, uint32_t ranch);
inline uint32_t GetAbilityCoatColour(uint32_t id);
void SetAbilityCoatColour(uint32_t id, uint32_t value);
inline uint32_t GetAbilityFaceMark(uint32_t id);
void SetAbilityFaceMark(uint32_t id, uint32_t value);
inline uint32_t GetAbilityLegMark(uint32_t id, uint32_t leg);
void SetAbilityLegMark(uint32_t id, uint32_t leg, uint32_t on);
inline uint32_t GetAbilityCountry(uint32_t id);
void SetAbilityCountry(uint32_t id, uint32_t value);
inline uint32_t GetAbilityGrowthType(uint32_t id);
void SetAbilityGrowthType(uint32_t id, uint32_t value);
inline uint32_t GetAbilityGrowthPersistence(uint32_t id);
void SetAbilityGrowthPersistence(uint32_t id, uint32_t value);
inline uint32_t GetAbilityExtraFlag(uint32_t id);
void SetAbilityExtraFlag(uint32_t id, uint32_t on);

// ---- Slots ----------------------------------------------------------------------------------------
void ClearAbilityEntry(uint32_t id);
inline int IsAbilitySlotFree(uint32_t id);   // speed 0; a bad id reads speed 1 and is never free
uint32_t FindFreeAbilityId();         // 15160 when the table is full

// The getters declared inline above, defined with the record's layout.
#include "database/entities/ability_fields.h"
