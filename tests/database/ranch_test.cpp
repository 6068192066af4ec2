// Ranches: defaults by id range, the relation floor, scene slots, names and readings kept inside
// their fields, owners of a ranch, and the copies between templates and created slots.
#include <cstring>

#include "database/entities/owner.h"
#include "database/entities/ranch.h"
#include "tests/database/people_fixture.h"

namespace {

using Ranches = PeopleTables;

// Ranch 98 stands for no ranch and reads back person 102, no person. Ranch 60 has no relation of
// its own: setting it is ignored and it reads 0.
TEST_F(Ranches, DefaultsAndDetailedOnlyFields) {
    EXPECT_EQ(GetRanchPerson(98), 102u);
    EXPECT_EQ(GetRanchRelation(60), 0u);
    SetRanchRelation(60, 50);
    EXPECT_EQ(GetRanchRelation(60), 0u);
    EXPECT_EQ(GetRanchSlotFacility(41, 11), 13u);
    EXPECT_EQ(GetRanchSlotLevel(60, 0), 8u);
    EXPECT_EQ(GetRanchSlotFacility(98, 0), 13u);
    // Ranches 48 to 97 map to indices 0 to 49; ids on either side of that range give 50.
    EXPECT_EQ(ToRanch2Index(48), 0u);
    EXPECT_EQ(ToRanch2Index(97), 49u);
    EXPECT_EQ(ToRanch2Index(98), 50u);
    EXPECT_EQ(ToRanch2Index(10), 50u);
    SetRanchPerson(60, 77);
    EXPECT_EQ(GetRanchPerson(60), 77u);
    // Ranch 60 is index 60 - 48 = 12, so the value set through the general setter must appear
    // there.
    EXPECT_EQ(GetRanch2Person(12), 77u);
}

TEST_F(Ranches, RelationStopsAtHundredAndNeverFallsBelowOne) {
    SetRanchRelation(5, 101);
    // A relation above 100 is refused, not lowered to 100, so the earlier 0 remains.
    EXPECT_EQ(GetRanchRelation(5), 0u);
    // The floor also applies when the relation starts below it: reducing 0 by 3 gives 1.
    EXPECT_EQ(ReduceRanchRelation(5, 3), 1u);
    SetRanchRelation(5, 90);
    // 90 + 30 would be 120 and stops at 100; unlike the setter, the addition clamps.
    EXPECT_EQ(AddRanchRelation(5, 30), 100u);
    EXPECT_EQ(ReduceRanchRelation(5, 99), 1u);
    // The relation's neighbours in the word stay put.
    SetRanchPerson(5, 101);
    SetRanchArea(5, 12);
    // Reducing at the floor is the risky case, since a borrow from 1 - 1 or a wrong mask could
    // spill into the person or area stored beside it.
    EXPECT_EQ(ReduceRanchRelation(5, 1), 1u);
    EXPECT_EQ(GetRanchPerson(5), 101u);
    EXPECT_EQ(GetRanchArea(5), 12u);
}

TEST_F(Ranches, NamesAndReadingsStayInsideTheirFields) {
    SetRanchName(5, "１２３４５６７８９");   // 18 bytes
    EXPECT_STREQ(GetRanchName(5), "");
    SetRanchName(5, "１２３４５６７８");     // 16 bytes
    EXPECT_STREQ(GetRanchName(5), "１２３４５６７８");
    SetRanchSuffix(5, 1);
    EXPECT_EQ(IsStallionStationRanch(5), 0);

    SetRanchReading(5, "アイウエ");
    // Four kana take eight bytes of text but become one code byte each.
    EXPECT_EQ(std::strlen(GetRanchReadingCode(5)), 4u);
    SetRanchReading(5, "ABCDEFGH");
    EXPECT_EQ(std::strlen(GetRanchReadingCode(5)), 8u);
    SetRanchReading(5, "ZZZZZZZZZ");   // 9 bytes: refused whole
    // A and B have consecutive codes, so this holds only while the old reading is in place; two Zs
    // would give equal codes.
    EXPECT_EQ(GetRanchReadingCode(5)[0], GetRanchReadingCode(5)[1] - 1);
    EXPECT_EQ(GetRanchRankHistory(5, 0), 0u);   // the field behind the reading is untouched
    // The raw code setter bypasses the text conversion, yet the field still holds no more than
    // eight codes.
    SetRanchReadingCode(5, "123456789");
    EXPECT_EQ(std::strlen(GetRanchReadingCode(5)), 8u);
}

TEST_F(Ranches, OwnerOfARanch) {
    SetOwnerFamilyName(3, "佐藤");
    SetOwnerRanch(3, 12);
    SetRanchSuffix(12, 1);
    // The owner is found through the ranch stored with the owner, but the ranch's suffix decides
    // whether it counts. With suffix 3 or 4 the result is 238, no owner, although owner 3 still
    // points at ranch 12.
    EXPECT_EQ(FindRanchOwner(12), 3u);
    SetRanchSuffix(12, 3);
    EXPECT_EQ(FindRanchOwner(12), 238u);
    SetRanchSuffix(12, 4);
    EXPECT_EQ(FindRanchOwner(12), 238u);
    // The none ranch has no owner even though every unnamed owner has no ranch.
    SetOwnerFamilyName(4, "鈴木");
    // Owner 4 is named but was given no ranch, so skipping unnamed owners would not be enough to
    // keep 98 from matching.
    EXPECT_EQ(FindRanchOwner(98), 238u);
}

TEST_F(Ranches, CreatedRanchComesFromATemplateWithItsHistoryCleared) {
    SetRanchName(34, "テンプレート");
    SetRanchPerson(34, 88);
    SetRanchPrize(34, 500);
    SetRanchRelation(34, 40);
    SetRanchSlotFacility(34, 3, 7);
    PushRanchRankHistory(34, 2);
    // Name, person and facilities are copied. Prize and relation restart at 0 and the rank history
    // at 255, so the template is given nonzero values first to make the clearing visible.
    CreateRanchFromTemplate(26, 34);
    EXPECT_STREQ(GetRanchName(26), "テンプレート");
    EXPECT_EQ(GetRanchPerson(26), 88u);
    EXPECT_EQ(GetRanchSlotFacility(26, 3), 7u);
    EXPECT_EQ(GetRanchPrize(26), 0u);
    EXPECT_EQ(GetRanchRelation(26), 0u);
    EXPECT_EQ(GetRanchRankHistory(26, 0), 255u);
    EXPECT_EQ(GetRanchRecord(26)[16], 255);

    // Named first so that a copy into ranch 24 would be noticed.
    SetRanchName(24, "元");
    CreateRanchFromTemplate(24, 33);
    CreateRanchFromTemplate(25, 41);
    EXPECT_STREQ(GetRanchName(24), "元");
    EXPECT_STREQ(GetRanchName(25), "");
}

TEST_F(Ranches, ClearingKeepsRangesAndFreesTheSlot) {
    SetRanchName(30, "牧場");
    SetRanchPerson(30, 3);
    EXPECT_EQ(IsRanchSlotFree(30), 0);
    // The search returns the lowest free slot, so taking 30 leaves 25 as the answer.
    EXPECT_EQ(FindFreeCreatedRanch(), 25u);
    ClearRanch(30);
    EXPECT_EQ(IsRanchSlotFree(30), 1);
    // A cleared ranch goes back to the no-person id 102, not to 0, which is an ordinary id.
    EXPECT_EQ(GetRanchPerson(30), 102u);
    EXPECT_EQ(GetRanchRankHistory(30, 4), 255u);
    EXPECT_EQ(GetRanchSlotLevel(30, 10), 0u);
    EXPECT_EQ(GetRanchFacilityByType(30, 11), 0u);
    // Facility type 11 reads the value set here, while type 12 has nothing behind it and gives 0.
    SetRanchFacilityJ(30, 2);
    EXPECT_EQ(GetRanchFacilityByType(30, 11), 2u);
    EXPECT_EQ(GetRanchFacilityByType(30, 12), 0u);
}

}  // namespace
