// The sire and dam of the breeding tests.
#include "tests/breeding/pairing_fixture.h"

#include <gtest/gtest.h>

#include "breeding/foal_inheritance.h"
#include "database/entities/ability.h"
#include "database/entities/broodmare.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"

namespace breeding_test {

// The checks are EXPECTs, so one run reports each value that differs; the caller's SCOPED_TRACE
// tells which case it was.
void ExpectEffects(const MatingEffects& e, const Effects& want) {
    EXPECT_EQ(e.inbreeding, want.inbreeding);
    EXPECT_EQ(e.speed, want.speed);
    EXPECT_EQ(e.stamina, want.stamina);
    EXPECT_EQ(e.soundness, want.soundness);
    EXPECT_EQ(e.potential, want.potential);
}

void Pairing::SetUp() {
    World::SetUp();
    // Tests start with no line related to another and add the parents they need through MakeLine.
    for (uint32_t line = 0; line < kSireLineNone; ++line) SetSireLineParent(line, kSireLineNone);
}

// Returns the id so that calls can nest, as in MakeEntry(100, MakeEntry(201), MakeEntry(203)). An
// existing entry is cleared first, so factors must be set after it.
uint32_t Pairing::MakeEntry(uint32_t id, uint32_t sire, uint32_t dam, uint32_t line) {
    ClearRegistryEntry(id);
    SetRegistrySire(id, sire);
    SetRegistryDam(id, dam);
    SetRegistryLine(id, line);
    SetRegistrySignedFactor(id, 1);
    return id;
}

// Overwrites all eight values: arguments left out put factors 3 to 6 and the flag back to 0 and
// the signed factor to 1.
void Pairing::SetFactors(uint32_t id, uint32_t f1, uint32_t f2, uint32_t f3, uint32_t f4, uint32_t f5, uint32_t f6,
                         uint32_t flag, uint32_t sign) {
    SetRegistryFactor1(id, f1);
    SetRegistryFactor2(id, f2);
    SetRegistryFactor3(id, f3);
    SetRegistryFactor4(id, f4);
    SetRegistryFactor5(id, f5);
    SetRegistryFactor6(id, f6);
    SetRegistryFactorFlag(id, flag);
    SetRegistrySignedFactor(id, sign);
}

void Pairing::MakeLine(uint32_t line, uint32_t parent, uint32_t kind) {
    SetSireLineName(line, "ライン");
    SetSireLineParent(line, parent);
    SetSireLineKind(line, kind);
}

// Both entries start without parents or line. A test may rebuild them later under the same ids,
// since the horses refer to them by id.
void Pairing::MakeParents(uint32_t ranch) {
    MakeEntry(kSireEntry);
    MakeEntry(kDamEntry);
    MakeStallion(stallion_, ranch);
    SetStallionRegistryId(stallion_, kSireEntry);
    SetStallionStamina(stallion_, 50);
    MakeBroodmare(mare_, ranch);
    SetBroodmareRegistryId(mare_, kDamEntry);
    SetAbilityStamina(GetBroodmareAbilityId(mare_), 50);
}

// The parents are read from the tables at the time of the call, so later table changes do not
// reach the returned copy. The weight is set after the fill so that the caller's value stands.
ParentInfo Pairing::Sire(uint32_t weight) const {
    ParentInfo sire, dam;
    FillMatingParents(&sire, &dam, stallion_, mare_);
    sire.weight = weight;
    return sire;
}

ParentInfo Pairing::Dam(uint32_t weight) const {
    ParentInfo sire, dam;
    FillMatingParents(&sire, &dam, stallion_, mare_);
    dam.weight = weight;
    return dam;
}

}  // namespace breeding_test
