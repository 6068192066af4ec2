// Owners leaving and arriving at the year end on the crafted world: the leaving versus owner's
// stock and horses handed over by room and weight, and a stored profile brought in.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "database/entities/ability.h"
#include "database/entities/broodmare.h"
#include "database/entities/owner.h"
#include "database/entities/owner_params.h"
#include "database/entities/owner_templates.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/storage/record_bytes.h"
#include "database/entities/stallion.h"
#include "database/storage/table_module.h"
#include "database/entities/young_horse.h"
#include "season/owner_turnover.h"
#include "tests/database/world11_fixture.h"

namespace {

// Checks how an owner's stock is shared out when he leaves, first through the bare score rules on
// plain numbers and then through single calls of ReplaceRetiringOwners on a small crafted world.
// The fixture sets up receivers that differ in weight, room and accepted coats. The tests add
// leaving owners, occupied slots or a stored profile, make the call and read the records back.
// Weights and room scores decide which receiver an assertion names, so changing a receiver in the
// fixture can shift the expected results further down.
TEST(OwnerTurnoverRules, SharesAndRooms) {
    const uint32_t weights[] = {1, 3, 5, 7, 7};
    for (uint32_t kind = 0; kind < 5; ++kind) EXPECT_EQ(OwnerWeightOfKind(kind), weights[kind]) << kind;
    // The expected scores fit pool × weight / total, rounded down, minus held, plus 1: 2900 × 7 /
    // 140 = 145, minus 120, plus 1 is 26. Holding more than the share gives 1 instead of wrapping
    // below zero, and a total of 0 gives 1 as well.
    struct Share {
        uint32_t pool, weight, total, held, score;
    } shares[] = {
        {2900, 7, 140, 120, 26}, {2900, 1, 140, 30, 1}, {2900, 7, 0, 0, 1}, {40, 5, 13, 3, 13},
    };
    for (const Share& s : shares)
        EXPECT_EQ(ComputeOwnerShareScore(s.pool, s.weight, s.total, s.held), s.score) << s.weight << "/" << s.total;
    // 300 × 2 / 60 = 10 places, and 7 of them taken leaves 3 on top of a base of 1000. The base
    // keeps a full ranch apart from one without a facility, which scores 0.
    EXPECT_EQ(ComputeStallionRoom(300, 2, 60, 7), 1003u);
    EXPECT_EQ(ComputeStallionRoom(300, 2, 60, 90), 1000u) << "a full ranch still has room";
    EXPECT_EQ(ComputeStallionRoom(300, 2, 0, 0), 1000u) << "no facility sum: no share";
    EXPECT_EQ(ComputeStallionRoom(300, 0, 60, 0), 0u);
    EXPECT_EQ(ComputeBroodmareRoom(1, 10, false), 1020u);
    EXPECT_EQ(ComputeBroodmareRoom(3, 120, false), 1000u);
    EXPECT_EQ(ComputeBroodmareRoom(7, 0, false), 1100u);
    // The flag alone brings the score to 0, although this ranch is empty and a crowded one keeps
    // 1000.
    EXPECT_EQ(ComputeBroodmareRoom(3, 0, true), 0u);
}

class OwnerTurnover : public world11::World {
protected:
    // The base world comes first, since the Make calls fill its tables. The owner kinds 2, 0 and 3
    // used here carry the weights 5, 1 and 7.
    void SetUp() override {
        World::SetUp();
        // Computer ranches: 3 and 8 (light coats only) stand stallions, 4 is a plain ranch and 9
        // a stallion station without a stallion facility.
        MakeRanch(3, 0, 0);
        SetRanchFacilityF(3, 1);
        MakeRanch(4, 0, 1);
        MakeRanch(8, 0, 3);
        // Twice the facility value of ranch 3, so ranch 8 gets the larger share of stallion
        // places.
        SetRanchFacilityF(8, 2);
        MakeRanch(9, 0, 3, 3);
        MakeOwner(5, 0, 2);
        SetOwnerRanch(5, 3);
        MakeOwner(6, 0, 0);
        // kRanchCount, one past the last ranch id, stands for no ranch.
        SetOwnerRanch(6, kRanchCount);
        MakeOwner(13, 0, 3);
        SetOwnerRanch(13, 4);
    }
    // A versus owner with a created ranch and its person.
    void MakeVersusOwner(uint32_t owner, uint32_t ranch, uint32_t person) {
        MakeOwner(owner, 0, 1);
        MakeRanch(ranch, 0, 1);
        // The family name is what makes a person slot count as taken; the last test fills its
        // slots by names alone.
        SetRanchPersonFamilyName(person, "牧場長");
        SetRanchPerson(ranch, person);
        SetOwnerRanch(owner, ranch);
    }
    // A stored profile with its template ranch, template person and 30 templates of its own.
    void MakeProfile(uint32_t profile, uint32_t ranch, uint32_t person) {
        MakeOwner(profile, 0, 2);
        SetOwnerFamilyName(profile, "新顔");
        MakeRanch(ranch, 0, 2);
        SetRanchName(ranch, "若葉");
        SetRanchPersonFamilyName(person, "見本");
        SetRanchPerson(ranch, person);
        SetOwnerRanch(profile, ranch);
        SetOwnerParam(profile, 3, 9);
        for (uint32_t k = 0; k < kTemplatesPerOwner; ++k) {
            uint8_t summary[kTemplateBytes] = {};
            // Bit 17 is read back as the available flag and the bits from 18 up as the speed.
            // Template k thus gets speed 40 + k, from 40 to 69, so templates copied in the wrong
            // order would show.
            WriteU32(summary + 4, 1u << 17 | (40u + k) << 18);
            WriteU16(summary + 10, 20);
            SetOwnerHorseTemplate(GetTemplateIndex(profile, k), summary);
        }
    }
};

// Two coat rules are at work: ranch 8 refuses dark stallions and mares, while owner 13 refuses
// dark horses even though his ranch 4 takes the dark mare.
TEST_F(OwnerTurnover, ALeavingOwnersHoldingsGoByRoomAndWeightAndAProfileTakesHisPlace) {
    MakeVersusOwner(40, 25, 78);
    // This flag is what makes an owner leave; owner 41 is built the same way without it and keeps
    // his ranch and horse.
    SetVersusOwnerActive(40, 1);
    MakeVersusOwner(41, 26, 79);     // stays: no versus flag
    MakeOwner(42, 0, 1);             // leaves without a ranch
    SetOwnerRanch(42, kRanchCount);
    SetVersusOwnerActive(42, 1);
    const uint32_t homeless = MakeHorse(104, 3, 0, 42);
    SetHorseCoatColour(homeless, 5);
    const uint32_t dark = MakeStallion(0, 25), grey = MakeStallion(1, 25);
    SetStallionCoatColour(dark, 5);
    SetStallionCoatColour(grey, 7);
    const uint32_t mare = MakeBroodmare(0, 25);
    SetAbilityCoatColour(GetBroodmareAbilityId(mare), 5);
    const uint32_t darkHorse = MakeHorse(100, 3, 0, 40), greyHorse = MakeHorse(101, 3, 0, 40);
    SetHorseCoatColour(darkHorse, 5);
    SetHorseCoatColour(greyHorse, 7);
    // Both ranch fields point at the leaving ranch, so the handover has to rewrite the birth ranch
    // as well as the kept one.
    for (uint32_t h : {darkHorse, greyHorse}) {
        SetHorseKeptRanch(h, 25);
        SetHorseBirthRanch(h, 25);
    }
    const uint32_t noRanch = MakeHorse(102, 3, 0, 6);   // kept at the leaving ranch, owner without one
    SetHorseKeptRanch(noRanch, 25);
    const uint32_t rival = MakeHorse(103, 3, 0, 41);    // born there, kept at another versus ranch
    SetHorseKeptRanch(rival, 26);
    SetHorseBirthRanch(rival, 25);
    const uint32_t foal = MakeYoungHorse(0, 25, 0, 0, 40);
    SetYoungHorseCoatColour(foal, 5);
    SetYoungHorseRanch(foal, 25);
    // Twenty young horses fill up owner 13. With a pool of 21 his share would be 21 × 7 / 13 = 11,
    // already below the 20 he holds.
    for (uint32_t y = 1; y <= 20; ++y) MakeYoungHorse(y, 4, 0, 0, 13);
    MakeProfile(48, 33, 86);
    const uint8_t* profileTemplate = GetOwnerHorseTemplate(GetTemplateIndex(48, 7));
    uint8_t expectedTemplate[kTemplateBytes];
    // The bytes are copied before the call, because moving the profile in empties its own
    // templates.
    std::memcpy(expectedTemplate, profileTemplate, kTemplateBytes);

    // Owner 40 and ranch 25 are both given up and taken again within this one call, so the old
    // stock must have moved off them before the profile settles there.
    ReplaceRetiringOwners();

    EXPECT_EQ(GetStallionRanch(grey), 8u) << "most room";
    EXPECT_EQ(GetStallionRanch(dark), 3u) << "a dark coat never goes to ranch 8";
    EXPECT_EQ(GetBroodmareRanch(mare), 4u) << "more places than ranch 3; ranch 8 takes no dark coat";
    // Weights 5, 1 and 7 of 13: owner 13 takes the grey horse, never the dark one.
    EXPECT_EQ(GetHorseOwner(darkHorse), 5u);
    EXPECT_EQ(GetHorseKeptRanch(darkHorse), 3u);
    EXPECT_EQ(GetHorseBirthRanch(darkHorse), 3u);
    EXPECT_EQ(GetHorseOwner(greyHorse), 13u);
    EXPECT_EQ(GetHorseKeptRanch(greyHorse), 4u);
    EXPECT_EQ(GetHorseBirthRanch(greyHorse), 4u);
    EXPECT_EQ(GetHorseOwner(noRanch), 6u);
    EXPECT_TRUE((std::set<uint32_t>{3, 4, 8}).count(GetHorseKeptRanch(noRanch)))
        << "a random ranch, never a stallion station nor a created one: " << GetHorseKeptRanch(noRanch);
    EXPECT_EQ(GetHorseOwner(rival), 41u);
    // The owner stays, but a birth ranch that is given up is replaced by the ranch where the horse
    // is kept.
    EXPECT_EQ(GetHorseBirthRanch(rival), 26u);
    EXPECT_EQ(GetYoungHorseOwner(foal), 5u);
    EXPECT_EQ(GetYoungHorseKeptRanch(foal), 3u);
    EXPECT_EQ(GetYoungHorseRanch(foal), 3u);
    EXPECT_EQ(GetOwnerRanch(41), 26u);
    EXPECT_EQ(GetHorseOwner(homeless), 5u);
    EXPECT_EQ(GetHorseKeptRanch(homeless), 3u);
    // One stored profile refills one freed slot, the lower one, so 42 stays empty.
    EXPECT_TRUE(IsOwnerSlotEmpty(42));

    // The profile took the slots the leaving owner freed: owner 40, ranch 25 and person 78.
    EXPECT_STREQ(GetOwnerFamilyName(40), "新顔");
    EXPECT_EQ(GetOwnerRanch(40), 25u);
    EXPECT_STREQ(GetRanchName(25), "若葉");
    EXPECT_EQ(GetRanchPerson(25), 78u);
    EXPECT_FALSE(IsRanchPersonSlotFree(78));
    EXPECT_EQ(GetOwnerParam(40, 3), 9u);
    EXPECT_EQ(std::memcmp(GetOwnerHorseTemplate(7), expectedTemplate, kTemplateBytes), 0);
    for (uint32_t k = 0; k < kTemplatesPerOwner; ++k) {
        EXPECT_EQ(IsTemplateAvailable(k), 1) << k;
        EXPECT_EQ(GetTemplateSpeed(k), 40u + k) << k;
        // Template groups run in blocks of 30 from owner 40, so profile 48 starts at 8 × 30 = 240.
        // The move has to clear that block after copying it to 0–29.
        EXPECT_EQ(IsTemplateAvailable(240 + k), 0) << k;
    }
    EXPECT_TRUE(IsOwnerSlotEmpty(48));
    EXPECT_TRUE(IsRanchSlotFree(33));
    EXPECT_TRUE(IsRanchPersonSlotFree(86));
}

// Each case fills one range completely and leaves five slots free in the other two, so a single
// shortage must be enough to hold the profile back.
TEST_F(OwnerTurnover, AProfileWithoutFreeSlotsStaysStored) {
    struct Case {
        const char* what;
        uint32_t firstOwner, firstRanch, firstPerson;
    } cases[] = {
        {"no versus owner slot", 40, 30, 83},
        {"no created ranch", 45, 25, 83},
        {"no created ranch person", 45, 30, 78},
    };
    for (const Case& c : cases) {
        // The world is rebuilt for each case; otherwise slots filled by an earlier case would
        // still be taken and hide which shortage is being tested.
        TearDown();
        SetUp();
        // Everything from the first id of each range on is taken; 49 is an empty profile slot.
        for (uint32_t o = c.firstOwner; o <= 47; ++o) MakeOwner(o, 0, 1);
        for (uint32_t r = c.firstRanch; r <= 32; ++r) MakeRanch(r, 0);
        for (uint32_t p = c.firstPerson; p <= 85; ++p) SetRanchPersonFamilyName(p, "満員");
        MakeProfile(48, 33, 86);

        // None of the owners added here has the versus flag set, so no slot is freed during the
        // call.
        ReplaceRetiringOwners();

        EXPECT_STREQ(GetOwnerFamilyName(48), "新顔") << c.what;
        // The profile moves as a whole or not at all: its owner, ranch, person and templates must
        // all still be in their stored places.
        EXPECT_EQ(GetOwnerRanch(48), 33u) << c.what;
        EXPECT_FALSE(IsRanchSlotFree(33)) << c.what;
        EXPECT_FALSE(IsRanchPersonSlotFree(86)) << c.what;
        EXPECT_EQ(IsTemplateAvailable(240), 1) << c.what;
        EXPECT_TRUE(IsOwnerSlotEmpty(49)) << c.what;
    }
}

}  // namespace
