/*
 * Checks the versus roster and the game data built from it. Fixture tests fill a fresh
 * OwnerVersusState through Add, which takes the lobby-entry path and then overwrites fields of the
 * new slot's record. The code under test finds that state through g_VersusState, so the fixture
 * sets the pointer before a test and clears it afterwards. The installing tests call
 * LoadOwnerVersusData, which turns slot k into owner 40 + k, and read the result back from the
 * game tables and g_VersusRanking. The candidate list works on the same shared roster, so toggling
 * an entry adds or removes a slot.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "database/entities/owner.h"
#include "database/entities/owner_params.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/storage/versus_state.h"
#include "tests/support/game_tables.h"
#include "tests/support/test_support.h"
#include "tests/versus/owner_record_fixture.h"
#include "versus/versus_roster.h"

namespace {

// A participant record with the given names (written without terminators when they fill the field).
void SetNames(VersusParticipant& p, const char* family, const char* given) {
    // One memset clears both name fields, which relies on kGivenName lying directly behind
    // kFamilyName in the record.
    std::memset(OwnerFieldBytes(p.record, owner_rec::kFamilyName), 0,
                owner_rec::kFamilyName.size + owner_rec::kGivenName.size);
    owner_rec_test::PutNames(p.record, family, given);
}

// The roster lives on the heap (it is nearly a megabyte) and is the current one.
class RosterTest : public testing::Test {
protected:
    void SetUp() override {
        platform_ = &test_support::FreshPlatform(test_support::MakeTempDir("versus_roster"));
        test_support::AllocGameTables();
        test_support::ClearGameTables();
        state_ = std::make_unique<OwnerVersusState>();
        state_->ClearAll();
        g_VersusState = state_.get();
    }
    // The pointer is cleared here because state_ is freed with the fixture, and g_VersusState
    // would otherwise dangle into the next test.
    void TearDown() override { g_VersusState = nullptr; }
    // Needs a free slot: the new participant is found as the last used one, which works because
    // used slots stay packed from 0. The returned reference names a slot, not a person, so after a
    // Remove of an earlier slot it shows somebody else.
    VersusParticipant& Add(const char* family, const char* given, int32_t score = -1) {
        uint8_t entry[kLobbyEntryBytes] = {};
        EXPECT_EQ(state_->AddFromLobbyEntry(entry, score), 1);
        VersusParticipant& p = state_->slots[state_->CountUsed() - 1];
        SetNames(p, family, given);
        WriteOwnerField(p.record, owner_rec::kRanchManager, 127);   // no ranch of the game
        // The identifier is derived from the names, so participants with equal names share one;
        // the candidate test relies on "ID自分" for its own entry.
        std::snprintf(p.identifier, sizeof p.identifier, "ID%s%s", family, given);
        return p;
    }
    std::unique_ptr<OwnerVersusState> state_;
    plat::null::NullPlatform* platform_ = nullptr;
};

// Slot 0 is the own score and slots 1 to 3 the opponents. The expected points are 6q, 3q and q,
// held between 1 and 50: q = 2 gives 12, 6, 2, while q = 10 gives 60, cut to 50, then 30 and 10.
// Against the same opponents a higher own score lowers q, and an own score of 0 ends at the floor
// of 1 in all three places.
TEST_F(RosterTest, StakePointsFollowTheOpponentsScores) {
    struct Case {
        int32_t own;
        int32_t others[3];
        uint32_t points[3];
    } cases[] = {
        {10, {200, 150, 50}, {50, 30, 10}},   // q = 10: first place clamped to 50
        {0, {200, 150, 50}, {1, 1, 1}},
        {100, {40, 40, 0}, {1, 1, 1}},        // q = 0: every point raised to 1
        {10, {40, 40, 0}, {12, 6, 2}},        // q = 2
    };
    for (const Case& c : cases) {
        state_->ClearAll();
        Add("自分", "", c.own);
        for (int32_t s : c.others) Add("相手", "", s);
        state_->ComputeStakePoints();
        EXPECT_EQ(state_->stakePoints[0], c.points[0]) << c.own;
        EXPECT_EQ(state_->stakePoints[1], c.points[1]) << c.own;
        EXPECT_EQ(state_->stakePoints[2], c.points[2]) << c.own;
    }
}

// A letter is added only to a name that occurs more than once: slots 0, 1 and 3 share Ａ and get ａ,
// ｂ, ｃ, while the single Ｂ stays bare. The long names reach 8 + 8 bytes, and the two-byte letter
// and the terminator bring that to 19.
TEST_F(RosterTest, EqualNamesGetLettersInSlotOrderAndLongNamesStayInside) {
    Add("Ａ", "");
    Add("Ａ", "");
    Add("Ｂ", "");
    Add("Ａ", "");
    // Full fields without terminators: 8 bytes of each are read, and the suffix still fits.
    Add("長い名字長い名字X", "長い名前長い名前X");
    Add("長い名字長い名字X", "長い名前長い名前X");
    state_->BuildRankingNames();
    const char* expected[] = {"Ａａ", "Ａｂ", "Ｂ", "Ａｃ", "長い名字長い名前ａ", "長い名字長い名前ｂ"};
    for (uint32_t i = 0; i < 6; ++i) {
        EXPECT_STREQ(g_VersusRanking.entries[i].name, expected[i]) << i;
        EXPECT_EQ(g_VersusRanking.entries[i].used, 1);
    }
    // The letter goes into the ranking entry alone; the participant's own full name is still the
    // bare 16 bytes.
    EXPECT_EQ(std::strlen(state_->slots[4].GetFullName()), 16u);

    state_->ClearAll();
    Add("一人", "だけ");
    state_->BuildRankingNames();
    EXPECT_STREQ(g_VersusRanking.entries[0].name, "一人だけ");
}

// Remove(2) takes out 二, so 三 and 四 move to slots 2 and 3 and the first free slot equals the used
// count, 4. Four more adds then reach the limit of eight.
TEST_F(RosterTest, RemovingMovesLaterSlotsUpAndAddsStopAtEight) {
    for (const char* n : {"零", "一", "二", "三", "四"}) Add(n, "");
    state_->Remove(2);
    EXPECT_EQ(state_->CountUsed(), 4u);
    const char* names[] = {"零", "一", "三", "四"};
    for (uint32_t i = 0; i < 4; ++i) EXPECT_STREQ(state_->slots[i].GetFullName(), names[i]);
    EXPECT_EQ(state_->FirstFree(), 4u);

    for (const char* n : {"五", "六", "七", "八"}) Add(n, "");
    EXPECT_TRUE(state_->IsFull());
    EXPECT_EQ(state_->FreeCount(), 0u);
    uint8_t entry[kLobbyEntryBytes] = {};
    // Both ways of adding must refuse with 0 on a full roster instead of writing a ninth slot.
    EXPECT_EQ(state_->AddFromLobbyEntry(entry, 1), 0);
    EXPECT_EQ(state_->AddLocalOwner(0), 0);
}

// The result is the index of the winning nibble, or 4 when none leads clearly. In 0x0085 nibble 1
// holds 8 and nibble 0 holds 5, a lead of 3, so the type is 1; in 0x0086 the lead is only 2.
TEST(VersusOwnerType, LargestFieldWinsOnlyByThreeOrMore) {
    struct Case {
        uint32_t fields;   // types 0-3 in the four low nibbles
        uint32_t type;
    } cases[] = {
        {0x0008, 0},   // 8 against 0
        {0x0086, 4},   // 8 against 6: a difference of 2
        {0x0085, 1},   // 8 against 5
        {0x9999, 4},   // all equal
        {0xA000, 3},
        {0x0707, 4},   // two equal largest
    };
    VersusParticipant p{};
    for (const Case& c : cases) {
        OwnerRecPutLe(OwnerFieldBytes(p.record, owner_rec::kParams), 4, c.fields);
        EXPECT_EQ(p.GetOwnerType(), c.type) << std::hex << c.fields;
    }
}

TEST_F(RosterTest, CandidateTogglesAndPages) {
    // This participant's identifier equals that of candidate 0 below, which is how the list
    // recognises the own entry.
    Add("自分", "", 50);
    auto list = std::make_unique<VersusCandidateList>();
    list->ClearAll();
    for (int i = 0; i < 9; ++i) {
        uint8_t entry[kLobbyEntryBytes] = {};
        std::snprintf(reinterpret_cast<char*>(entry + kOwnerExchangeBytes), 16, i == 0 ? "ID自分" : "C%d", i);
        ASSERT_EQ(list->AddLobbyEntry(entry, i), 1);
    }
    EXPECT_TRUE(list->IsOwnEntry(0));
    EXPECT_EQ(list->ToggleSelection(0), 0);
    // A page holds thirty candidates, indexes 0 to 29, so 30 is the first index outside it.
    EXPECT_EQ(list->ToggleSelection(30), 0);
    EXPECT_EQ(list->ToggleSelection(20), 0);   // an empty candidate slot
    for (uint32_t i = 1; i <= 7; ++i) EXPECT_EQ(list->ToggleSelection(i), 1) << i;
    EXPECT_TRUE(state_->IsFull());
    EXPECT_EQ(list->ToggleSelection(8), 0);    // a ninth participant
    EXPECT_TRUE(list->IsSelected(3));
    EXPECT_EQ(list->ToggleSelection(3), 1);    // selected again: removed
    EXPECT_FALSE(list->IsSelected(3));
    EXPECT_EQ(state_->CountUsed(), 7u);
    // C3 stood in slot 3 behind the own entry, C1 and C2; its removal moved C4 up into that place.
    EXPECT_STREQ(state_->slots[3].identifier, "C4");

    // With 100 candidates and thirty to a page the last start is 100 - 30 = 70, so going on from
    // 60 stops at 70 and not 90. The calls only return a start and leave pageStart at 60, which is
    // why PrevPage still gives 30.
    list->total = 100;
    list->pageStart = 60;
    EXPECT_EQ(list->NextPage(), 70u);
    EXPECT_EQ(list->LastPage(), 70u);
    EXPECT_EQ(list->PrevBigPage(), 0u);
    EXPECT_EQ(list->PrevPage(), 30u);
    EXPECT_EQ(list->NextBigPage(), 70u);
    list->cursor = 65;
    EXPECT_EQ(list->PageOfCursor(), 60u);
    // Row 65 was on the current page, 60 to 89, so that page stayed. Row 20 is outside it, and the
    // new start 5 puts the cursor fifteen rows down, half a page.
    list->cursor = 20;
    EXPECT_EQ(list->PageOfCursor(), 5u);
    list->total = 10;   // fewer than a page: every start is 0
    EXPECT_EQ(list->LastPage(), 0u);
    EXPECT_EQ(list->NextPage(), 0u);
}

TEST_F(RosterTest, InstallingReadsHostileRecordsWithinTheirFields) {
    // An earlier setup's participant in slot 7 must not survive.
    SetOwnerFamilyName(47, "前回");
    VersusParticipant& a = Add("長い名字長い名字X", "長い名前長い名前X", 10);
    using namespace owner_rec;
    std::memset(OwnerFieldBytes(a.record, kReading), 'R', kReading.size);         // no terminator
    std::memset(OwnerFieldBytes(a.record, kCrownName0), 'C', kCrownName0.size);   // no terminator
    std::memset(OwnerFieldBytes(a.record, kParams), 0xFF, kParams.size);          // every parameter out of range
    OwnerRecPutLe(a.record + kManagerFemale.offset, 4, 0xFFFFFFFF);               // the manager's word
    VersusParticipant& b = Add("同じ", "", 20);
    WriteOwnerField(b.record, kRanchManager, 3);              // the ranch person of the game
    SetRanchPersonFamilyName(3, "場長");
    WriteOwnerField(b.record, kFemale, 1);
    // Left in a record beyond the two participants, to show that loading also clears the places it
    // does not fill.
    std::memcpy(g_VersusRanking.uploadRecords[5], "old", 3);

    LoadOwnerVersusData(0);

    EXPECT_EQ(g_VersusRanking.kind, 0);
    EXPECT_EQ(g_VersusRanking.count, 2);
    EXPECT_EQ(g_VersusRanking.uploadRecords[5][0], 0);   // the earlier game's record is gone
    EXPECT_EQ(std::memcmp(g_VersusRanking.uploadRecords[0] + kOwnerExchangeBytes, "ID", 2), 0);
    // The family name is cut after 8 bytes, four full-width characters, although the record field
    // holds more.
    EXPECT_STREQ(GetOwnerFamilyName(40), "長い名字");
    EXPECT_LE(std::strlen(GetOwnerReading(40)), 32u);
    EXPECT_LE(std::strlen(GetOwnerCrownName(40, 0)), 10u);
    for (uint32_t n = 1; n <= 28; ++n) EXPECT_LE(GetOwnerParam(40, n), 10u) << n;
    // Slot k gets ranch 25 + k, and that ranch gets person 78 + k, so these numbers stay in step
    // with owner 40 + k.
    EXPECT_EQ(GetOwnerRanch(40), 25u);
    EXPECT_EQ(GetRanchPerson(25), 78u);
    EXPECT_EQ(GetOwnerRanch(41), 26u);
    // The second participant named person 3 of the game as manager, and that person's name must
    // arrive at the new person 79.
    EXPECT_STREQ(GetRanchPersonFamilyName(79), "場長");
    EXPECT_TRUE(IsOwnerSlotEmpty(47));
    EXPECT_EQ(g_VersusRanking.entries[1].ownerId, 41);
    EXPECT_EQ(GetOwnerRating(40), 1u);
    // Without a face file both draw stock faces of their sex, different ones.
    const uint32_t fa = GetOwnerFace(40), fb = GetOwnerFace(41);
    EXPECT_GE(fa, 538u);
    EXPECT_LE(fa, 585u);
    EXPECT_NE(fa, fb);
}

// Face 594 is the uploaded one and lies outside the stock range 538 to 585. It needs kind 0 and a
// file of exactly kOwnerFaceBytes; two bytes less or more, or kind 1, leaves the first participant
// with a stock face. The second never gets it.
TEST_F(RosterTest, TheUploadedFaceIsTakenOnlyWhenWholeAndOnlyInInternetPlay) {
    struct Case {
        int32_t kind;
        size_t bytes;
        bool ownFace;
    } cases[] = {{0, kOwnerFaceBytes, true}, {0, kOwnerFaceBytes - 2, false}, {0, kOwnerFaceBytes + 2, false},
                 {1, kOwnerFaceBytes, false}};
    for (const Case& c : cases) {
        state_->ClearAll();
        Add("自分", "", 5);
        Add("相手", "", 5);
        test_support::WriteFileBytes(platform_->files.HostPath("RZQOWVS.RZQ"), std::vector<uint8_t>(c.bytes, 0x21));
        LoadOwnerVersusData(c.kind);
        EXPECT_EQ(GetOwnerFace(40) == 594, c.ownFace) << c.kind << " " << c.bytes;
        EXPECT_GE(GetOwnerFace(41), 538u);
        EXPECT_LE(GetOwnerFace(41), 585u);
    }
}

// Eight independent draws from these 22 faces would repeat one about three times in four, so eight
// different faces mean that a face already taken is passed over.
TEST_F(RosterTest, EightWomenGetDistinctFemaleStockFaces) {
    const std::set<uint32_t> female = {538, 539, 541, 545, 546, 548, 552, 554, 557, 559, 560,
                                       561, 563, 565, 566, 569, 570, 571, 574, 579, 583, 584};
    for (int i = 0; i < 8; ++i) WriteOwnerField(Add("同じ", "名前").record, owner_rec::kFemale, 1);
    LoadOwnerVersusData(1);
    std::set<uint32_t> seen;
    for (uint32_t o = 40; o < 48; ++o) {
        EXPECT_EQ(female.count(GetOwnerFace(o)), 1u) << o;
        seen.insert(GetOwnerFace(o));
    }
    EXPECT_EQ(seen.size(), 8u);
}

}  // namespace
