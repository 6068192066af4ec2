// The shared soundness checks of a loaded world.
#include "tests/support/world_checks.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "database/entities/ability.h"
#include "database/entities/broodmare.h"
#include "database/queries/find_queries.h"
#include "database/entities/horse_names.h"
#include "database/entities/jockey.h"
#include "database/entities/owner.h"
#include "database/entities/pedigree_profile.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/player_params.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/entities/trainer.h"
#include "database/entities/young_horse.h"

namespace world_checks {

void ExpectSoundReferences(const Allowances& allow) {
    // One count per ability record. The loops over racehorses, stallions, broodmares and young
    // horses raise it through takeAbility, and the loop over the ability table judges it, so that
    // loop must come after all four.
    std::vector<int> abilityOwners(kAbilityCount, 0);
    // The ASSERT leaves only this lambda: an id out of range is reported and not used as an index,
    // and the caller goes on with its other checks. The count is raised before it is compared, so
    // the second holder of a record is the one reported.
    auto takeAbility = [&](uint32_t ability, const std::string& who) {
        ASSERT_LT(ability, kAbilityCount) << who;
        EXPECT_FALSE(IsAbilitySlotFree(ability)) << who;
        EXPECT_EQ(++abilityOwners[ability], 1) << who << " shares its ability record";
    };
    // A ranch counts as in use by its name alone; the range test comes first, so a none id is not
    // looked up.
    auto ranchInUse = [](uint32_t ranch) { return ranch < kRanchCount && GetRanchName(ranch)[0] != 0; };
    for (uint32_t id = 0; id < kRacehorseCount; ++id) {
        if (IsRacehorseSlotFree(id)) continue;
        std::string who = "racehorse " + std::to_string(id);
        takeAbility(GetHorseAbilityId(id), who);
        EXPECT_TRUE(!IsStallionSlotFree(GetHorseSire(id)) || allow.removedParents) << who;
        // Ids below kRacehorseLightFirst refer to a broodmare record. From there on the dam is
        // known by name only, so the name must not be empty.
        if (id < kRacehorseLightFirst) {
            EXPECT_TRUE(!IsBroodmareSlotFree(GetHorseDam(id)) || allow.removedParents) << who;
        } else {
            EXPECT_NE(GetHorseDamName(id)[0], 0) << who;
        }
        // kOwnerCount, one past the last owner, stands for no owner. It passes only with the
        // allowance, and any other empty owner slot fails even then. The trainer check below works
        // the same way with kTrainerCount.
        EXPECT_TRUE(!IsOwnerSlotEmpty(GetHorseOwner(id)) || (allow.unsoldPromoted && GetHorseOwner(id) == kOwnerCount))
            << who;
        const uint32_t trainer = GetHorseTrainer(id);
        EXPECT_TRUE(!IsTrainerSlotEmpty(trainer) || (allow.trainerNoneAbroad && trainer == kTrainerCount)) << who;
        uint32_t jockey = GetHorseJockey(id);
        // Unlike owner and trainer, a missing jockey needs no allowance.
        EXPECT_TRUE(jockey == kJockeyCount || !IsJockeySlotEmpty(jockey)) << who;
        EXPECT_TRUE(ranchInUse(GetHorseBirthRanch(id))) << who;
        EXPECT_NE(GetHorseName(id, 0)[0], 0) << who;
    }
    // Each horse at stud has a registry entry of its own.
    std::vector<int> registryHolders(kRegistryNone, 0);
    // Works as takeAbility does, for registry entries. Stallions and broodmares share the counts,
    // so an entry held by one of each is caught as well.
    auto takeRegistry = [&](uint32_t reg, const std::string& who) {
        ASSERT_LT(reg, kRegistryNone) << who;
        EXPECT_FALSE(IsRegistrySlotFree(reg)) << who;
        EXPECT_EQ(++registryHolders[reg], 1) << who << " shares its registry entry";
    };
    for (uint32_t id = 0; id < kStallionNone; ++id) {
        if (IsStallionSlotFree(id)) continue;
        std::string who = "stallion " + std::to_string(id);
        takeAbility(GetStallionAbilityId(id), who);
        uint32_t reg = GetStallionRegistryId(id);
        takeRegistry(reg, who);
        EXPECT_FALSE(IsRegistrySlotFree(reg)) << who;
        // Registry sex 0 is the male and 1 the female; the broodmare loop and the parent checks
        // further down rely on the same values.
        EXPECT_EQ(GetRegistrySex(reg), 0u) << who;
        EXPECT_TRUE(ranchInUse(GetStallionRanch(id))) << who;
        // Four generations behind every stallion of a new world, three after the studbook's pruning.
        uint16_t list[kDeepAncestorList];
        // Three generations are 2 + 4 + 8 = 14 ancestors, the count expected with the last
        // argument 0; with 1 the whole kDeepAncestorList must be filled. A wrong count ends the
        // whole function here, because the entry read next would not be dependable.
        ASSERT_EQ(BuildAncestorList(GetRegistrySire(reg), GetRegistryDam(reg), list, allow.prunedStudbook ? 0 : 1),
                  allow.prunedStudbook ? 14u : kDeepAncestorList)
            << who;
        // A full list may still hold none ids, so one entry, 6 of the shorter list or 14 of the
        // longer, must be a real registry id.
        EXPECT_LT(list[allow.prunedStudbook ? 6 : 14], kRegistryNone) << who;
    }
    for (uint32_t id = 0; id < kBroodmareNone; ++id) {
        if (IsBroodmareSlotFree(id)) continue;
        std::string who = "broodmare " + std::to_string(id);
        takeAbility(GetBroodmareAbilityId(id), who);
        takeRegistry(GetBroodmareRegistryId(id), who);
        EXPECT_EQ(GetRegistrySex(GetBroodmareRegistryId(id)), 1u) << who;
        EXPECT_TRUE(ranchInUse(GetBroodmareRanch(id))) << who;
        // kStallionNone is a mare without a mate. Any other mate must be a stallion record in use.
        uint32_t mate = GetBroodmareMate(id);
        EXPECT_TRUE(mate == kStallionNone || !IsStallionSlotFree(mate)) << who;
    }
    for (uint32_t id = 0; id < kYoungHorseNone; ++id) {
        if (IsYoungHorseSlotFree(id)) continue;
        std::string who = "young horse " + std::to_string(id);
        takeAbility(GetYoungHorseAbilityId(id), who);
        // The parents of a young horse get no allowance: removedParents excuses racehorses only,
        // so stock with young horses must still be there after a year end.
        EXPECT_FALSE(IsStallionSlotFree(GetYoungHorseSire(id))) << who;
        EXPECT_FALSE(IsBroodmareSlotFree(GetYoungHorseDam(id))) << who;
        EXPECT_TRUE(ranchInUse(GetYoungHorseRanch(id))) << who;
        uint32_t owner = GetYoungHorseOwner(id);
        EXPECT_TRUE(owner == kOwnerCount || !IsOwnerSlotEmpty(owner)) << who;
    }
    // The other direction of takeAbility: a record in use that no loop claimed still counts 0
    // here. One claimed twice fails here as well.
    for (uint32_t id = 0; id < kAbilityCount; ++id) {
        if (!IsAbilitySlotFree(id)) {
            EXPECT_EQ(abilityOwners[id], 1) << "ability " << id << " belongs to nobody";
        }
    }
    for (uint32_t id = 0; id < kRegistryNone; ++id) {
        if (IsRegistrySlotFree(id)) continue;
        std::string who = "registry " + std::to_string(id);
        // An unknown parent is stored as kRegistryNone and ends the pedigree there. Any other
        // parent must be an entry in use.
        for (uint32_t parent : {GetRegistrySire(id), GetRegistryDam(id)}) {
            EXPECT_TRUE(parent == kRegistryNone || !IsRegistrySlotFree(parent)) << who;
        }
        // The none test stands first so that the sex is read only for a parent that exists.
        EXPECT_TRUE(GetRegistrySire(id) == kRegistryNone || GetRegistrySex(GetRegistrySire(id)) == 0) << who;
        EXPECT_TRUE(GetRegistryDam(id) == kRegistryNone || GetRegistrySex(GetRegistryDam(id)) == 1) << who;
        uint32_t line = GetRegistryLine(id);
        EXPECT_TRUE(line == kSireLineNone || !IsSireLineFree(line)) << who;
        uint32_t profile = GetRegistryProfileId(id);
        EXPECT_TRUE(profile == kPedigreeProfileNone || !IsPedigreeProfileFree(profile)) << who;
    }
    for (uint32_t line = 0; line < kSireLineNone; ++line) {
        if (!IsSireLineFree(line)) {
            // No none id is excepted here, unlike the registry parents: the parent of each line in
            // use must itself be a line in use.
            EXPECT_FALSE(IsSireLineFree(GetSireLineParent(line))) << "line " << line;
        }
    }
    for (uint32_t id = 0; id < kOwnerCount; ++id) {
        // kOwnerHolding is left out of both the trainer and the ranch check.
        if (IsOwnerSlotEmpty(id) || id == kOwnerHolding) continue;
        // A new game's player has no trainer until he sends a horse to one.
        if (id != kOwnerPlayer) {
            EXPECT_FALSE(IsTrainerSlotEmpty(GetOwnerTrainer(id, 0))) << "owner " << id;
        }
        uint32_t ranch = GetOwnerRanch(id);
        EXPECT_TRUE(ranch == kRanchCount || ranchInUse(ranch)) << "owner " << id;
    }
    // A ranch person manages one ranch at most: he is titled after it in every talk.
    std::map<uint32_t, uint32_t> managed;
    for (uint32_t ranch = 0; ranch < kRanchCount; ++ranch) {
        const uint32_t person = GetRanchPerson(ranch);
        // A person id at or past kRanchPersonCount means no manager, and several ranches may be
        // without one.
        if (!ranchInUse(ranch) || person >= kRanchPersonCount) continue;
        // emplace keeps the first ranch when the person is already there, so the message can name
        // both ranches.
        auto [it, fresh] = managed.emplace(person, ranch);
        EXPECT_TRUE(fresh) << "ranch person " << person << " manages ranches " << it->second << " and " << ranch;
    }
}

void ExpectUniqueNames(bool prunedStudbook) {
    // Maps each name to its first holder. Racehorses, the dams known by name only and the studbook
    // all go into this one map, so a racehorse named like a studbook entry fails too.
    std::map<std::string, std::string> names;
    auto take = [&](const char* text, const std::string& who) {
        ASSERT_NE(text[0], 0) << who;
        auto [it, fresh] = names.emplace(text, who);
        EXPECT_TRUE(fresh) << who << " is named like " << it->second;
    };
    // The Latin forms a foreign-named horse shows are as unique as the katakana ones.
    std::map<std::string, std::string> latinNames;
    // Has no check for an empty text of its own, yet two empty Latin forms clash like any two
    // equal names.
    auto takeLatin = [&](const char* text, const std::string& who) {
        auto [it, fresh] = latinNames.emplace(text, who);
        EXPECT_TRUE(fresh) << who << " is named in Latin like " << it->second;
    };
    for (uint32_t id = 0; id < kRacehorseCount; ++id) {
        if (IsRacehorseSlotFree(id)) continue;
        take(GetHorseName(id, 0), "racehorse " + std::to_string(id));
        takeLatin(GetHorseName(id, 1), "racehorse " + std::to_string(id));
        if (id >= kRacehorseLightFirst) take(GetHorseDamName(id), "dam of " + std::to_string(id));
    }
    // Filled with GetRegistryName, the form the chart cells are looked up by, not with the two
    // name forms checked above.
    std::set<std::string> studbook;
    for (uint32_t id = 0; id < kRegistryNone; ++id) {
        if (IsRegistrySlotFree(id)) continue;
        take(GetRegistryNameForm(id, 0), "registry " + std::to_string(id));
        takeLatin(GetRegistryNameForm(id, 1), "registry " + std::to_string(id));
        studbook.insert(GetRegistryName(id));
    }
    uint32_t cells = 0;
    for (uint32_t c = 0; c < kSireTreeCharts; ++c) {
        for (uint32_t r = 0; r < kSireTreeRows; ++r) {
            for (uint32_t col = 0; col < kSireTreeColumns; ++col) {
                const char* name = GetSireTreeCellName(c, r, col);
                // A cell without a name is an unused place on the chart and is not counted.
                if (!name[0]) continue;
                ++cells;
                // The charts keep the names of ancestors the studbook has since let go.
                EXPECT_TRUE(prunedStudbook || studbook.count(name)) << "chart " << c << " row " << r << " column " << col;
            }
        }
    }
    // Empty charts would pass the loop above without a single comparison; this keeps that from
    // counting as success.
    EXPECT_GT(cells, 100u);
    // Every stallion at stud stands on a chart, under its sire where the sire is there too.
    uint32_t placed = 0, atStud = 0;
    std::set<std::string> onCharts;
    for (uint32_t c = 0; c < kSireTreeCharts; ++c) {
        for (uint32_t r = 0; r < kSireTreeRows; ++r) {
            for (uint32_t col = 0; col < kSireTreeColumns; ++col) onCharts.insert(GetSireTreeCellName(c, r, col));
        }
    }
    for (uint32_t id = 0; id < kStallionNone; ++id) {
        // Retired stallions still hold a record but are not expected on the charts, so they are
        // left out of both counts.
        if (IsStallionSlotFree(id) || IsStallionRetired(id)) continue;
        ++atStud;
        placed += onCharts.count(GetStallionName(id)) ? 1 : 0;
    }
    // Eight in ten are enough, rounded down: with 45 at stud, 45 * 8 / 10 = 36 must be found. Only
    // the name is looked up, not the place on the chart.
    EXPECT_GE(placed, atStud * 8 / 10);
}

void ExpectPeopleAndNamesSettled() {
    // The range test lets the none id kJockeyCount through as not inactive, so a horse or stable
    // without a jockey passes.
    auto inactive = [](uint32_t j) { return j < kJockeyCount && IsJockeyInactive(j); };
    for (uint32_t id = 0; id < kRacehorseCount; ++id) {
        // Only horses with retire state 0 are held to this; one that is leaving may still name a
        // jockey who has retired.
        if (IsRacehorseSlotFree(id) || GetHorseRetireState(id) != 0) continue;
        EXPECT_FALSE(inactive(GetHorseJockey(id))) << "racehorse " << id;
    }
    for (uint32_t t = 0; t < kTrainerDetailedCount; ++t) {
        // Only stable locations 0 and 1 are checked; a trainer with a higher location may still
        // name an inactive jockey.
        if (IsTrainerSlotEmpty(t) || GetTrainerStableLocation(t) > 1) continue;
        EXPECT_FALSE(inactive(GetTrainerJockey(t))) << "trainer " << t;
        EXPECT_FALSE(inactive(GetTrainerJockeyB(t, 0)) || inactive(GetTrainerJockeyB(t, 1))) << "trainer " << t;
    }
    // Name words outside the created range pass unchecked. Inside it the word minus
    // kCreatedNameFirstId is the slot, and a first byte of 0 marks a slot that was emptied while
    // somebody still held the word.
    auto filled = [](uint32_t word, const std::string& who) {
        if (word < kCreatedNameFirstId || word > kCreatedNameLastId) return;
        uint8_t code[kCreatedNameBytes + 1];
        GetCreatedNameCode(word - kCreatedNameFirstId, code);
        EXPECT_NE(code[0], 0) << who << " holds the emptied created name " << word;
    };
    for (uint32_t id = 0; id < kRacehorseCount; ++id) {
        // Retiring horses are included here, unlike in the jockey loop: their names are still
        // shown while the record is in use.
        if (IsRacehorseSlotFree(id)) continue;
        const std::string who = "racehorse " + std::to_string(id);
        for (uint32_t k = 0; k < 2; ++k) filled(GetHorseNameWord(id, k), who);
        if (id >= kRacehorseLightFirst) {
            // The dam's name words of these horses lie in a second table with its own index, so
            // the id is converted first.
            for (uint32_t k = 0; k < 2; ++k) filled(GetHorse2DamNameWord(ToRacehorse2Index(id), k), who + " (dam)");
        }
    }
    for (uint32_t m = 0; m < kBroodmareNone; ++m) {
        if (IsBroodmareSlotFree(m)) continue;
        for (uint32_t k = 0; k < 2; ++k) filled(GetBroodmareNameWord(m, k), "broodmare " + std::to_string(m));
    }
    for (uint32_t o = 0; o < kOwnerCount; ++o) {
        // Owners are picked by having a name, not by IsOwnerSlotEmpty as in ExpectSoundReferences.
        if (GetOwnerName(o)[0] == 0) continue;
        for (uint32_t k = 0; k < 2; ++k) filled(GetOwnerCrownNameWord(o, k), "owner " + std::to_string(o));
    }
}

void ExpectBreedingStockSettled() {
    // Only the returned counts matter here: exactly as many as there are places is fine, one more
    // fails.
    EXPECT_LE(FindPlayerRanchBroodmares(nullptr), GetPlayerBroodmareCapacity());
    EXPECT_LE(FindPlayerRanchStallions(nullptr), GetPlayerStallionCapacity());
    for (uint32_t m = 0; m < kBroodmareNone; ++m) {
        // A mare out of breeding may stay in the import pool, and so may a retired stallion below.
        if (IsBroodmareSlotFree(m) || IsBroodmareOutOfBreeding(m)) continue;
        EXPECT_NE(GetBroodmareRanch(m), kRanchImportPool) << "broodmare " << m;
    }
    for (uint32_t s = 0; s < kStallionNone; ++s) {
        if (IsStallionSlotFree(s) || IsStallionRetired(s)) continue;
        EXPECT_NE(GetStallionRanch(s), kRanchImportPool) << "stallion " << s;
    }
}

}  // namespace world_checks
