// A sire and a dam on the crafted world of the database tests, with their studbook entries, for the
// tests of the births and the pedigree effects.
#pragma once

#include <cstdint>

#include "breeding/foal_sheet.h"
#include "tests/database/world11_fixture.h"

namespace breeding_test {

// Registry ids the fixture uses: the sire, the dam, and a pool for the ancestors a test builds.
inline constexpr uint32_t kSireEntry = 100;
inline constexpr uint32_t kDamEntry = 101;

// The five values of an effect record, in its order, and their check.
struct Effects {
    uint32_t inbreeding, speed, stamina, soundness, potential;
};
void ExpectEffects(const MatingEffects& e, const Effects& want);

class Pairing : public world11::World {
protected:
    void SetUp() override;

    // A studbook entry with its parents (20000 for none) and its sire line (100 for none).
    static uint32_t MakeEntry(uint32_t id, uint32_t sire = 20000, uint32_t dam = 20000, uint32_t line = 100);
    // The six 2-bit factors, the flag and the signed factor of an entry.
    static void SetFactors(uint32_t id, uint32_t f1, uint32_t f2, uint32_t f3 = 0, uint32_t f4 = 0, uint32_t f5 = 0,
                           uint32_t f6 = 0, uint32_t flag = 0, uint32_t sign = 1);
    // A named sire line with its parent line (100 for none) and kind.
    static void MakeLine(uint32_t line, uint32_t parent, uint32_t kind);

    // Stallion 0 on entry 100 and broodmare 0 on entry 101 at `ranch`, both of speed and stamina 50.
    void MakeParents(uint32_t ranch);
    // The two parents as the inheritance reads them, weighted as given.
    ParentInfo Sire(uint32_t weight = 1) const;
    ParentInfo Dam(uint32_t weight = 1) const;

    uint32_t stallion_ = 0;
    uint32_t mare_ = 0;
};

}  // namespace breeding_test
