// What a birth works on: the two parents as the inheritance reads them, the values of the new foal
// while it is made, and the effects a pairing's pedigree adds up.
#pragma once

#include <cstdint>

// One parent of a foal (or of a previewed pairing).
struct ParentInfo {
    uint16_t id = 0;           // the stallion id of the sire, the broodmare id of the dam
    uint16_t abilityId = 0;
    uint16_t registryId = 0;
    uint32_t coat = 0;
    // The seven pedigree factors of the registry entry, in the order the factor sums weigh them.
    uint32_t factor1 = 0;
    uint32_t factor2 = 0;
    uint32_t factor5 = 0;
    uint32_t factor4 = 0;
    uint32_t factor3 = 0;
    uint32_t factorFlag = 0;
    uint32_t factor6 = 0;
    uint32_t weight = 1;       // 1 + the factor total of the parent's side of the pedigree
};

// The unpacked values of one new foal; every step of the birth and of the pedigree effects keeps
// each value inside its range.
struct FoalSheet {
    uint16_t youngHorseId = 0;
    uint16_t abilityId = 0;
    uint32_t speed = 0;              // 0-100
    uint32_t stamina = 0;            // 0-100
    uint32_t health2 = 0;            // the eight trait parts, 0-3 each
    uint32_t temper1 = 0;
    uint32_t health1 = 0;
    uint32_t flexibility1 = 0;
    uint32_t flexibility2 = 0;
    uint32_t guts1 = 0;
    uint32_t guts2 = 0;
    uint32_t temper2 = 0;
    uint32_t surface = 0;            // 0 turf, 1 both, 2 dirt
    uint32_t growthReserve = 0;      // 0-100
    uint32_t growthType = 0;         // 0-3
    uint32_t growthPersistence = 0;  // 0-3
    uint32_t coat = 0;               // 0-9
    uint32_t faceMark = 0;           // 0-20
    uint32_t legMarks = 0;           // bit n: leg n
    uint32_t pictureVariant1 = 0;    // 0-2
    uint32_t popularity = 0;         // 0-100
    uint32_t runnerCodeC = 0;        // 0 or 2
    uint32_t runnerCodeA = 0;        // 0 or 2
    uint32_t extraFlag = 0;
    uint32_t flag3 = 0;
    uint32_t flag4 = 0;
    uint32_t runnerCodeB = 0;        // 0 or 2
    uint32_t pictureVariant2 = 0;    // 0-2
    uint32_t lineVariety = 0;        // the great-grandparents' line test, kept on the sheet only
    uint32_t ancestorPattern = 0;    // 0-3
};

// The effects a pairing's pedigree adds up. At a birth speed and stamina only collect the nominal
// bonuses; in the mating preview they start as the foal's expected speed and stamina.
struct MatingEffects {
    uint32_t inbreeding = 0;   // 0-7
    uint32_t speed = 0;        // 0-100
    uint32_t stamina = 0;      // 0-100
    uint32_t soundness = 5;    // 0-100
    uint32_t potential = 5;    // 0-100
};

// Coat colours of the ability records.
enum CoatColour : uint32_t {
    kCoatBay = 0,          // 鹿毛
    kCoatDarkBay = 1,      // 黒鹿毛
    kCoatChestnut = 2,     // 栗毛
    kCoatDarkChestnut = 3, // 栃栗毛
    kCoatBrown = 4,        // 青鹿毛
    kCoatBlack = 5,        // 青毛
    kCoatGreyDark = 6,     // 芦毛黒
    kCoatGreyMid = 7,      // 芦毛灰
    kCoatGreyLight = 8,    // 芦毛白
    kCoatWhite = 9,        // 白毛
};
