// Stallions and broodmares with studbook entries of their own on the crafted world of the database
// tests, for the tests of the books, the stallion choice and the mating passes.
#pragma once

#include <cstdint>

#include "tests/breeding/pairing_fixture.h"

namespace breeding_test {

// Studbook ids: a stallion s stands on entry 1000 + s, a broodmare m on 3000 + m; the dams of
// those with a sire on 6000 + s and 8000 + m.
inline constexpr uint32_t kStallionEntries = 1000;
inline constexpr uint32_t kMareEntries = 3000;
inline constexpr uint32_t kStallionDamEntries = 6000;
inline constexpr uint32_t kMareDamEntries = 8000;
// Lines the fixture names (each its own parent line, kind 0).
inline constexpr uint32_t kLineA = 1;
inline constexpr uint32_t kLineB = 2;
inline constexpr uint32_t kLineC = 3;

class Matings : public Pairing {
protected:
    void SetUp() override;
    void TearDown() override;

    // A stallion of the line at the ranch, health 2 as given. With a sire (a studbook id) he gets a
    // dam of his own too, so that his ancestors can be searched; without one he has none.
    uint32_t Stallion(uint32_t id, uint32_t ranch, uint32_t line = kLineA, uint32_t health2 = 2,
                      uint32_t sire = 20000);
    // A broodmare of the line (her own entry's line) at the ranch, empty and in breeding, age 8.
    uint32_t Mare(uint32_t id, uint32_t ranch, uint32_t line = kLineB, uint32_t sire = 20000);
    // A ranch of the area with the person as its manager (policy, skill 2).
    void RanchWithManager(uint32_t ranch, uint32_t area, uint32_t person, uint32_t policy, uint32_t skill2);
};

}  // namespace breeding_test
