// Ranch persons: experience turning into skill, the bond, and the persons that take over a
// versus owner's ranch from a profile's template.
#include <cstring>

#include "database/entities/ranch_person.h"
#include "tests/database/people_fixture.h"

namespace {

using RanchPersons = PeopleTables;

// Each case resets person 2 completely, so the cases do not depend on each other's order. Reaching
// 100 raises the paired skill by one and leaves the remainder as experience: 80 + 30 gives 110, so
// skill 4 becomes 5 and 10 is left.
TEST_F(RanchPersons, ExperienceOverflowRaisesTheSkillOfItsOwnPairing) {
    struct Case {
        uint32_t (*add)(uint32_t, uint32_t);
        uint32_t (*skill)(uint32_t);
        uint32_t startSkill;
        uint32_t startExp;
        uint32_t amount;
        uint32_t skillAfter;
        uint32_t expAfter;
    };
    // One call raises the skill by at most one step. From 50, adding 150 leaves 100, which is
    // still stored, while adding 250 would leave 200, so the old 50 stays. The last case guards
    // against wraparound: in 32 bits 50 + 0xFFFFFFFF is 49, which would look like no overflow at
    // all.
    const Case cases[] = {
        {AddRanchPersonExp1, GetRanchPersonSkill1, 4, 80, 30, 5, 10},
        {AddRanchPersonExp1, GetRanchPersonSkill1, 4, 50, 250, 5, 50},   // remainder too large: kept
        {AddRanchPersonExp1, GetRanchPersonSkill1, 4, 50, 150, 5, 100},
        {AddRanchPersonExp1, GetRanchPersonSkill1, 4, 50, 20, 4, 70},
        {AddRanchPersonExp2, GetRanchPersonSkill3, 2, 90, 20, 3, 10},    // experience 2 feeds skill 3
        {AddRanchPersonExp3, GetRanchPersonSkill2, 2, 90, 20, 3, 10},    // experience 3 feeds skill 2
        {AddRanchPersonExp4, GetRanchPersonSkill4, 10, 90, 20, 10, 10},  // skill 10 stays 10
        {AddRanchPersonExp1, GetRanchPersonSkill1, 4, 50, 0xFFFFFFFFu, 5, 50},
    };
    for (const Case& c : cases) {
        SetRanchPersonExp1(2, c.startExp);
        SetRanchPersonExp2(2, c.startExp);
        SetRanchPersonExp3(2, c.startExp);
        SetRanchPersonExp4(2, c.startExp);
        SetRanchPersonSkill1(2, c.startSkill);
        SetRanchPersonSkill2(2, c.startSkill);
        SetRanchPersonSkill3(2, c.startSkill);
        SetRanchPersonSkill4(2, c.startSkill);
        // Remembers a skill outside the tested pairing, to show that the addition leaves it alone.
        uint32_t other = c.skill == GetRanchPersonSkill1 ? GetRanchPersonSkill2(2) : GetRanchPersonSkill1(2);
        EXPECT_EQ(c.add(2, c.amount), c.expAfter) << c.startExp << " + " << c.amount;
        EXPECT_EQ(c.skill(2), c.skillAfter);
        EXPECT_EQ(c.skill == GetRanchPersonSkill1 ? GetRanchPersonSkill2(2) : GetRanchPersonSkill1(2), other);
    }
    // Light persons gather no experience and keep their skills.
    SetRanchPersonSkill1(50, 3);
    // 150 would be enough to raise a detailed person's skill, so the unchanged 3 shows that the
    // addition is ignored here.
    EXPECT_EQ(AddRanchPersonExp1(50, 150), 0u);
    EXPECT_EQ(GetRanchPersonSkill1(50), 3u);
    EXPECT_EQ(AddRanchPersonExp1(102, 150), 0u);
}

TEST_F(RanchPersons, BondBelongsToTheDetailedPersons) {
    SetRanchPersonBond(2, 70);
    // 70 + 60 is held at 100.
    EXPECT_EQ(AddRanchPersonBond(2, 60), 100u);
    SetRanchPersonBond(50, 70);
    EXPECT_EQ(GetRanchPersonBond(50), 0u);
    EXPECT_EQ(GetRanchPersonPortrait(102), 1023u);
    SetRanchPersonSkill2(10, 6);
    EXPECT_EQ(GetRanchPersonSkill2(10), 6u);
    // Reads the raw byte, because a matching setter and getter would agree even on a wrong
    // position: person 10 is record 5 here, with skill 2 in the upper four bits of byte 0.
    EXPECT_EQ(GetRanchPerson2Record(5)[0] >> 4 & 0x0F, 6);
}

TEST_F(RanchPersons, TemplatePersonMovesIntoACreatedSlotUnderABuiltInName) {
    SetRanchPersonFamilyName(90, "秋山");
    SetRanchPersonGivenName(90, "保");
    SetRanchPersonSkill3(90, 9);
    SetRanchPersonPolicy(90, 2);
    SetRanchPersonFemale(90, 1);
    // Skills and policy come from the template, but the name and reading come from the built-in
    // person at slot minus 78, so slot 80 takes entry 2. The template's own name and female flag
    // are not carried over.
    CreateRanchPersonFromTemplate(80, 90);
    const BuiltInRanchPerson& third = GetBuiltInRanchPerson(2);
    EXPECT_EQ(GetRanchPersonPortrait(80), 40u);
    EXPECT_STREQ(GetRanchPersonFamilyName(80), third.family);
    EXPECT_STREQ(GetRanchPersonGivenName(80), third.given);
    EXPECT_STREQ(GetRanchPersonReading(80), third.reading);
    EXPECT_EQ(GetRanchPersonSkill3(80), 9u);
    EXPECT_EQ(GetRanchPersonPolicy(80), 2u);
    EXPECT_EQ(IsRanchPersonFemale(80), 0);

    // Every built-in name fits its fields and its reading its kana field.
    for (uint32_t i = 0; i < 8; ++i) {
        // Walks all eight created slots, 78 to 85, against entries 0 to 7; a name cut short or
        // refused by its field would differ from its entry.
        CreateRanchPersonFromTemplate(78 + i, 86);
        EXPECT_STREQ(GetRanchPersonFamilyName(78 + i), GetBuiltInRanchPerson(i).family) << i;
        EXPECT_STREQ(GetRanchPersonReading(78 + i), GetBuiltInRanchPerson(i).reading) << i;
    }
    // Guards: a slot outside 78-85 or a template outside 86-93 does nothing.
    SetRanchPersonFamilyName(77, "元");
    // 77 is just below the created slots and 94 just past the templates. Slot 77 was named
    // beforehand so that an unwanted copy would show.
    CreateRanchPersonFromTemplate(77, 90);
    CreateRanchPersonFromTemplate(79, 94);
    EXPECT_STREQ(GetRanchPersonFamilyName(77), "元");
}

TEST_F(RanchPersons, FreeSlotFinders) {
    EXPECT_EQ(FindFreeTemplateRanchPerson(), 86u);
    for (uint32_t id = 86; id <= 93; ++id) SetRanchPersonFamilyName(id, "名");
    // A name marks a slot as taken. With all eight templates named, the finder returns 102, the id
    // that stands for no person.
    EXPECT_EQ(FindFreeTemplateRanchPerson(), 102u);
    SetRanchPersonFamilyName(78, "名");
    EXPECT_EQ(FindFreeCreatedRanchPerson(), 79u);
    ClearRanchPerson(2);
    EXPECT_EQ(GetRanchPersonPortrait(2), 1023u);
}

}  // namespace
