// The stallions and broodmares of the mating tests.
#include "tests/breeding/mating_fixture.h"

#include "breeding/stallion_book.h"
#include "breeding/stallion_choice.h"
#include "database/entities/ability.h"
#include "database/entities/broodmare.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/rules/sire_line_shares.h"

namespace breeding_test {

// The lines come after the base set-up because Pairing::SetUp sets the parent of each sire line to
// none, which would wipe the parents given here.
void Matings::SetUp() {
    Pairing::SetUp();
    for (uint32_t line : {kLineA, kLineB, kLineC}) MakeLine(line, line, 0);
    ClearStallionBooks();
    TakeMatingCaches();
}

void Matings::TearDown() {
    TakeMatingCaches();
    ClearStallionBooks();
    ClearSireLineShares();
    Pairing::TearDown();
}

uint32_t Matings::Stallion(uint32_t id, uint32_t ranch, uint32_t line, uint32_t health2, uint32_t sire) {
    MakeStallion(id, ranch);
    // 20000 stands for no parent. With sire 501, stallion 4 gets entry 6004 as his dam. The sire's
    // own entry is not made here, so the test must make it.
    const uint32_t dam = sire < 20000 ? MakeEntry(kStallionDamEntries + id) : 20000;
    SetStallionRegistryId(id, MakeEntry(kStallionEntries + id, sire, dam, line));
    // MakeEntry clears the entry before it fills it, so the sex has to follow it.
    SetRegistrySex(kStallionEntries + id, 0);
    SetStallionHealth2(id, health2);
    SetStallionStamina(id, 50);
    return id;
}

uint32_t Matings::Mare(uint32_t id, uint32_t ranch, uint32_t line, uint32_t sire) {
    MakeBroodmare(id, ranch);
    // A second call for the same mare clears her dam's entry again, so ancestors behind the dam
    // must be added after this method.
    const uint32_t dam = sire < 20000 ? MakeEntry(kMareDamEntries + id) : 20000;
    SetBroodmareRegistryId(id, MakeEntry(kMareEntries + id, sire, dam, line));
    SetRegistrySex(kMareEntries + id, 1);
    SetAbilityStamina(GetBroodmareAbilityId(id), 50);
    SetBroodmareAge(id, 8);
    return id;
}

// Policy and skill belong to the person, so one person given to two ranches carries the values of
// the last call.
void Matings::RanchWithManager(uint32_t ranch, uint32_t area, uint32_t person, uint32_t policy, uint32_t skill2) {
    MakeRanch(ranch, area);
    SetRanchPerson(ranch, person);
    SetRanchPersonPolicy(person, policy);
    SetRanchPersonSkill2(person, skill2);
}

}  // namespace breeding_test
