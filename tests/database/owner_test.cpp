// Owners: the acquaintance and reputation adders with their one-time chronicle entries, crown
// names, the partner's face, clearing, profiles moving into versus slots, versus names, and the
// owner-file records copied in from other players (a table of hostile inputs).
#include <cstring>
#include <random>
#include <vector>

#include "database/entities/horse_names.h"
#include "database/entities/owner.h"
#include "database/entities/owner_params.h"
#include "database/entities/player_params.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/entities/other_persons.h"
#include "framework/strings.h"
#include "tests/database/people_fixture.h"

namespace {

using Owners = PeopleTables;

// Each call writes at most one chronicle entry, even when the new rating already satisfies more
// than one step. Adding 60 sets only the first mark; the later call with amount 0 runs the check
// again and writes the second.
TEST_F(Owners, AcquaintanceStepsWriteOneChronicleEntryEach) {
    SetOwnerFamilyName(3, "佐藤");
    SetOwnerGivenName(3, "花子");
    uint32_t entries = CountChronicleEntries();
    EXPECT_EQ(AddOwnerRating(3, 60), 60u);
    EXPECT_EQ(CountChronicleEntries(), entries + 1);
    EXPECT_TRUE(IsOwnerChronicleMark1(3));
    EXPECT_FALSE(IsOwnerChronicleMark2(3));
    // The milestone name is the family and given names joined, so both are set before the first
    // rating is added.
    EXPECT_STREQ(GetOwnerMilestoneName(3), "佐藤花子");
    EXPECT_EQ(AddOwnerRating(3, 0), 60u);
    EXPECT_EQ(CountChronicleEntries(), entries + 2);
    EXPECT_TRUE(IsOwnerChronicleMark2(3));
    EXPECT_EQ(AddOwnerRating(3, 40), 100u);
    EXPECT_EQ(CountChronicleEntries(), entries + 3);
    EXPECT_TRUE(IsOwnerChronicleMark3(3));
    // All three marks are set by now, so neither a further increase nor another zero-amount call
    // may add an entry.
    AddOwnerRating(3, 5);
    AddOwnerRating(3, 0);
    EXPECT_EQ(CountChronicleEntries(), entries + 3);

    // A stored profile is acquainted silently; the player never; light and bad ids not at all.
    EXPECT_EQ(AddOwnerRating(50, 10), 10u);
    // Owner 56 is the player, whose rating stays 0. Owner 100 is a light record, so the adder
    // returns 0 for it, although the getter reports 100 for light and out-of-range ids alike.
    EXPECT_EQ(AddOwnerRating(56, 10), 0u);
    EXPECT_EQ(AddOwnerRating(100, 10), 0u);
    EXPECT_EQ(CountChronicleEntries(), entries + 3);
    EXPECT_EQ(GetOwnerRating(100), 100u);
    EXPECT_EQ(GetOwnerRating(300), 100u);
}

TEST_F(Owners, AcquaintanceFloorsAtOneAndThePlayerStaysAtZero) {
    struct Case {
        uint32_t value;
        uint32_t amount;
        uint32_t expected;
    };
    // The cases cover a value below the floor (0 is lifted to 1), a plain subtraction (10 - 5 =
    // 5), a result exactly on the floor (6 - 5 = 1) and a zero amount at the floor. The values are
    // unsigned, so a bare 0 - 5 would wrap to a huge number.
    for (const Case& c : {Case{0, 5, 1}, Case{10, 5, 5}, Case{6, 5, 1}, Case{1, 0, 1}}) {
        SetOwnerRating(4, c.value);
        EXPECT_EQ(ReduceOwnerRating(4, c.amount), c.expected) << c.value;
    }
    SetOwnerRating(56, 5);
    EXPECT_EQ(GetOwnerRating(56), 0u);
    EXPECT_EQ(ReduceOwnerRating(56, 1), 0u);
}

TEST_F(Owners, PlayerReputationStepsAreChronicledOnce) {
    uint32_t entries = CountChronicleEntries();
    EXPECT_EQ(AddOwnerReputation(56, 6000), 6000u);
    EXPECT_EQ(CountChronicleEntries(), entries + 1);
    EXPECT_TRUE(IsChronicleFlagSet(9));
    // 40000 satisfies two further steps at once, but this call sets only flag 10. Flag 11 has to
    // wait for the next call, which may add 0.
    EXPECT_EQ(AddOwnerReputation(56, 34000), 40000u);
    EXPECT_EQ(CountChronicleEntries(), entries + 2);
    EXPECT_TRUE(IsChronicleFlagSet(10));
    EXPECT_FALSE(IsChronicleFlagSet(11));
    AddOwnerReputation(56, 0);
    EXPECT_TRUE(IsChronicleFlagSet(11));
    AddOwnerReputation(56, 0);
    EXPECT_EQ(CountChronicleEntries(), entries + 3);
    // Reputation is clamped at both ends: 40000 + 60000 stops at 50000, and taking 60000 from that
    // stops at 0 instead of wrapping.
    EXPECT_EQ(AddOwnerReputation(56, 60000), 50000u);
    EXPECT_EQ(ReduceOwnerReputation(56, 60000), 0u);
    EXPECT_EQ(AddOwnerReputation(12, 6000), 6000u);   // only the player's reputation is chronicled
    EXPECT_EQ(CountChronicleEntries(), entries + 3);
    EXPECT_EQ(AddOwnerReputationChecked(100, 5), 0u);
}

TEST_F(Owners, CrownNameWordsCountOnlyWhileUsed) {
    SetOwnerCrownNameWord(5, 0, 15005);
    // The word is stored but hidden: the getter answers 0xFFFF, meaning no word, until the use
    // value of the same slot is set.
    EXPECT_EQ(GetOwnerCrownNameWord(5, 0), 0xFFFFu);
    EXPECT_EQ(GetOwnerCrownNameCount(5), 0u);
    // A used second name does not count while the first is unused. Once the first is used as well,
    // the count goes straight from 0 to 2.
    SetOwnerCrownNameUse(5, 1, 2);
    EXPECT_EQ(GetOwnerCrownNameCount(5), 0u);
    SetOwnerCrownNameUse(5, 0, 1);
    EXPECT_EQ(GetOwnerCrownNameWord(5, 0), 15005u);
    EXPECT_EQ(GetOwnerCrownNameCount(5), 2u);
    // A light owner's word is readable without any use value being set. Index 2 lies past the two
    // slots and reads as no word.
    SetOwnerCrownNameWord(100, 1, 15006);
    EXPECT_EQ(GetOwnerCrownNameWord(100, 1), 15006u);
    EXPECT_EQ(GetOwnerCrownNameWord(100, 2), 0xFFFFu);
    SetOwnerCrownNameWord(5, 0, 45000);   // not a word id: ignored
    EXPECT_EQ(GetOwnerCrownNameWord(5, 0), 15005u);

    SetPlayerCrownNameCount(1);
    // The words sit at bytes 20 and 22 of the record. They are read raw here because the getter
    // would hide the word of an unused slot, so it could not tell a removed word from a hidden
    // one.
    EXPECT_EQ(ReadU16(GetOwnerRecord(56) + 20), 15000u);
    EXPECT_EQ(ReadU16(GetOwnerRecord(56) + 22), 0xFFFFu);
    SetPartnerCrownNameCount(2);
    EXPECT_EQ(ReadU16(GetOwnerRecord(57) + 20), 15002u);
    EXPECT_EQ(ReadU16(GetOwnerRecord(57) + 22), 15003u);
    // A count of 3 exceeds the two slots; the first word must still be 15000 afterwards.
    SetPlayerCrownNameCount(3);
    EXPECT_EQ(ReadU16(GetOwnerRecord(56) + 20), 15000u);

    // A crown name's text never passes its 10 bytes, whatever the word's text.
    SetCreatedName(4, "アイウエオカキクケ");
    // Word 15004 stands for created name 4, set just above. Its nine double-byte characters take
    // 18 bytes, so the text is cut to five whole characters, exactly 10 bytes.
    SetOwnerCrownNameWord(6, 0, 15004);
    SetOwnerCrownNameUse(6, 0, 1);
    EXPECT_STREQ(GetOwnerCrownName(6, 0), "アイウエオ");
    // Profile owner 49 gets its crown name from its registered text, with no word or use value set
    // here.
    SetRegisteredOwnerText(49, 1, "冠名");
    EXPECT_STREQ(GetOwnerCrownName(49, 1), "冠名");
}

TEST_F(Owners, PartnerFaceFollowsTheChosenSpecialPerson) {
    SetSpecialPersonFace(2, 321);
    SetPartnerPersonId(2);
    // The partner's own stored face is not what the getter reports: it returns the face of special
    // person 2. Id 238 is no owner and reads as 1023.
    SetOwnerFace(57, 5);
    EXPECT_EQ(GetOwnerFace(57), 321u);
    EXPECT_EQ(GetOwnerFace(238), 1023u);
    SetOwnerFace(100, 44);
    EXPECT_EQ(GetOwnerFace(100), 44u);
}

TEST_F(Owners, FreeSlotsAndClearing) {
    for (uint32_t id = 40; id <= 47; ++id) SetOwnerFamilyName(id, "参加");
    // Naming 40 to 47 fills all the versus slots, so 48 here means that none is free. The same
    // number from the next call is a real result, since 48 is the first profile slot.
    EXPECT_EQ(FindFreeVersusOwnerSlot(), 48u);
    EXPECT_EQ(FindFreeRegisteredOwnerSlot(), 48u);

    SetOwnerFamilyName(100, "軽量");
    SetOwnerRanch(100, 60);
    // Id 58 is past the detailed records, so this pointer is the spare record. Clearing light
    // owner 100 must not spill into it.
    std::vector<uint8_t> spare(GetOwnerRecord(58), GetOwnerRecord(58) + kOwnerRecordBytes);
    ClearOwner(100);
    EXPECT_STREQ(GetOwnerFamilyName(100), "");
    EXPECT_EQ(GetOwnerRanch(100), 98u);
    EXPECT_EQ(0, std::memcmp(spare.data(), GetOwnerRecord(58), spare.size()));

    SetOwnerSilks(56, 0x01234567);
    SetOwnerBigRaceWins(56, 3, 9);
    SetOwnerWins(56, 77);
    // Clearing the player keeps silks and big race wins but resets the other fields checked here:
    // wins to 0, rank history to 255 and the trainer to 222, the id for none.
    ClearOwner(56);
    uint32_t silks = 0;
    GetOwnerSilks(56, &silks);
    EXPECT_EQ(silks, 0x01234567u);
    EXPECT_EQ(GetOwnerBigRaceWins(56, 3), 9u);
    EXPECT_EQ(GetOwnerWins(56), 0u);
    EXPECT_EQ(GetOwnerRankHistory(56, 2), 255u);
    EXPECT_EQ(GetOwnerTrainer(56, 1), 222u);
}

TEST_F(Owners, NewGameResetsThePlayerAndThePartnerClub) {
    for (uint32_t id : {56u, 57u}) {
        SetOwnerFamilyName(id, "前回");
        SetOwnerAlias(id, "旧名");
        SetOwnerCrownNameUse(id, 0, 1);
        SetOwnerSilks(id, 0x00ABCDEF);
    }
    // These calls put real words into both records first, so the 0xFFFF checks after the reset
    // show that the words were removed.
    SetPlayerCrownNameCount(2);
    SetPartnerCrownNameCount(2);
    SetOwnerFamilyName(55, "他人");
    ResetGameState();
    for (uint32_t id : {56u, 57u}) {
        EXPECT_STREQ(GetOwnerFamilyName(id), "");
        EXPECT_FALSE(HasOwnerAlias(id));
        EXPECT_EQ(GetOwnerCrownNameUse(id, 0), 0u);
        EXPECT_EQ(ReadU16(GetOwnerRecord(id) + 20), 0xFFFFu);
        EXPECT_EQ(ReadU16(GetOwnerRecord(id) + 22), 0xFFFFu);
        uint32_t silks = 0;
        GetOwnerSilks(id, &silks);
        EXPECT_EQ(silks, 0x00ABCDEFu);
    }
    // Owner 55 sits directly before the two reset records and must keep its name.
    EXPECT_STREQ(GetOwnerFamilyName(55), "他人");
}

TEST_F(Owners, ProfileMovesIntoAVersusSlot) {
    SetOwnerFamilyName(49, "登録");
    SetOwnerFace(49, 603);
    SetOwnerWins(49, 500);
    SetOwnerCrownNameUse(49, 0, 1);
    SetRegisteredOwnerText(49, 0, "ミライ");
    PushOwnerRankHistory(49, 3);
    CopyRegisteredOwnerToVersus(41, 49);
    EXPECT_STREQ(GetOwnerFamilyName(41), "登録");
    // The face number arrives 8 lower, 603 - 8 = 595, whereas face 100 in the second copy below is
    // kept as it is.
    EXPECT_EQ(GetOwnerFace(41), 595u);
    EXPECT_EQ(GetOwnerWins(41), 0u);
    EXPECT_EQ(GetOwnerRankHistory(41, 0), 255u);
    // The versus slot holds a word id instead of the profile's text, so the copy has to supply a
    // word from 15004 to 39999 that yields the same text. The unused second name becomes 0xFFFF.
    uint32_t word = GetOwnerCrownNameWord(41, 0);
    EXPECT_TRUE(word >= 15004 && word <= 39999) << word;
    EXPECT_STREQ(GetOwnerCrownName(41, 0), "ミライ");
    EXPECT_EQ(ReadU16(GetOwnerRecord(41) + 22), 0xFFFFu);

    SetOwnerFace(50, 100);
    CopyRegisteredOwnerToVersus(42, 50);
    EXPECT_EQ(GetOwnerFace(42), 100u);
    SetOwnerFamilyName(43, "元");
    // Both calls must do nothing: 40 is not a profile to copy from, and 48 is not a versus slot to
    // copy into.
    CopyRegisteredOwnerToVersus(43, 40);
    CopyRegisteredOwnerToVersus(48, 49);
    EXPECT_STREQ(GetOwnerFamilyName(43), "元");
    EXPECT_STREQ(GetOwnerFamilyName(48), "");
}

TEST_F(Owners, VersusParticipantsGoByTheirRankingNames) {
    SetOwnerFamilyName(41, "本名");
    // Ranking entry 1 belongs to owner 41, as entries count from owner 40. Filling the whole field
    // leaves no terminator inside it.
    std::memset(g_VersusRanking.entries[1].name, 'A', sizeof g_VersusRanking.entries[1].name);
    EXPECT_STREQ(GetOwnerName(41), "本名");
    g_OwnerVersusMode = 1;
    // A name that fills its whole field is read only inside it.
    EXPECT_EQ(std::strlen(GetOwnerName(41)), 19u);
    std::strcpy(g_VersusRanking.entries[1].name, "ＶＳ王者");
    EXPECT_STREQ(GetOwnerName(41), "ＶＳ王者");
    EXPECT_STREQ(GetOwnerName(40), "");
    EXPECT_STREQ(GetOwnerName(48), "");
    // An alias takes precedence over the ranking name in the display name.
    SetOwnerAlias(41, "別名");
    EXPECT_STREQ(GetOwnerDisplayName(41), "別名");
}

TEST_F(Owners, WeeklyFlagsGoToTheVisitableOwnersOnly) {
    SetOwnerFamilyName(2, "甲");
    SetOwnerFamilyName(3, "乙");
    // Owner 3 is named like owner 2, but affiliation 4 keeps it from receiving the flag.
    SetOwnerAffiliation(3, 4);
    SetOwnerFamilyName(50, "丙");
    SetOwnerFamilyName(56, "私");
    SetVisitedOwner(2);
    SetAllOwnersWeeklyFlag(1);
    EXPECT_EQ(GetOwnerWeeklyFlag(2), 1);
    EXPECT_EQ(GetOwnerWeeklyFlag(3), 0);
    EXPECT_EQ(GetOwnerWeeklyFlag(50), 0);
    EXPECT_EQ(GetOwnerWeeklyFlag(56), 0);
    // Setting the weekly flags also resets the visited owner to 238, the id for none.
    EXPECT_EQ(GetVisitedOwner(), 238u);
    SetAllOwnersWeeklyFlag(0);
    EXPECT_EQ(GetOwnerWeeklyFlag(2), 0);
}

// ---- Records from other players' owner files --------------------------------------------------

// A text of at most maxBytes bytes that does not end in the middle of a double-byte character.
bool TextFits(const char* text, uint32_t maxBytes) {
    // Looking one byte past the limit tells a text of exactly maxBytes from a longer or
    // unterminated one, without reading any further.
    uint32_t n = static_cast<uint32_t>(strnlen(text, maxBytes + 1));
    if (n > maxBytes) return false;
    // The walk starts at the front because a Shift-JIS trail byte can have the same value as a
    // lead byte, so the last byte alone proves nothing. A lead byte at index 7 of an 8-byte text
    // fails, as its second half would be at index 8.
    for (uint32_t i = 0; i < n;) {
        if (IsSjisLeadByte(static_cast<uint8_t>(text[i]))) {
            if (i + 1 >= n) return false;
            i += 2;
        } else {
            ++i;
        }
    }
    return true;
}

std::vector<uint8_t> HostileBytes(uint32_t pattern, uint32_t size) {
    std::vector<uint8_t> bytes(size);
    // The seed depends only on the pattern, so a failing random case repeats exactly, while
    // patterns 3, 4 and 5 still give different bytes.
    std::mt19937 random(1234 + pattern);
    for (uint32_t i = 0; i < size; ++i) {
        switch (pattern) {
            case 0: bytes[i] = 0xFF; break;                         // every field at its top
            case 1: bytes[i] = 0x88; break;                         // lead bytes everywhere
            case 2: bytes[i] = static_cast<uint8_t>('A' + i % 26); break;   // texts without end
            default: bytes[i] = static_cast<uint8_t>(random()); break;
        }
    }
    return bytes;
}

void ExpectOwnerSafe(uint32_t id) {
    EXPECT_TRUE(TextFits(GetOwnerFamilyName(id), 8));
    EXPECT_TRUE(TextFits(GetOwnerGivenName(id), 8));
    EXPECT_TRUE(TextFits(GetOwnerAlias(id), 16));
    EXPECT_LE(strnlen(GetOwnerReadingCode(id), 17), 16u);
    EXPECT_TRUE(TextFits(GetOwnerReading(id), 32));
    EXPECT_TRUE(TextFits(GetOwnerName(id), 16));
    // The upper limits for ranch (98) and trainer (222) are the ids for none, so they are valid
    // results too.
    EXPECT_LE(GetOwnerRanch(id), 98u);
    EXPECT_LE(GetOwnerAffiliation(id), 21u);
    EXPECT_LE(GetOwnerRating(id), 100u);
    EXPECT_LE(GetOwnerCrownNameMode(id), 2u);
    EXPECT_LE(GetOwnerEarnings(id), 9999999u);
    EXPECT_LE(GetOwnerEarningsSnapshot(id), 9999999u);
    EXPECT_LE(GetOwnerWins(id), 99999u);
    EXPECT_LE(GetOwnerGradedWins(id), 9999u);
    EXPECT_LE(GetOwnerTopGradeWins(id), 9999u);
    EXPECT_LE(GetOwnerReputation(id), 50000u);
    EXPECT_LE(GetOwnerTrainer(id, 0), 222u);
    EXPECT_LE(GetOwnerTrainer(id, 1), 222u);
    EXPECT_LE(GetOwnerSilksPattern(id), 20u);
    EXPECT_LE(GetOwnerSilksSubPattern(id), 19u);
    EXPECT_LE(GetOwnerSilksColour4(id), 12u);
    // The words are checked in the raw record, because the getter could hide a bad word behind an
    // unused slot.
    for (uint32_t i = 0; i < 2; ++i) EXPECT_TRUE(IsWordIdOrNone(ReadU16(GetOwnerRecord(id) + 20 + 2 * i)));
}

void ExpectRanchSafe(uint32_t id) {
    EXPECT_TRUE(TextFits(GetRanchName(id), 16));
    EXPECT_LE(strnlen(GetRanchReadingCode(id), 9), 8u);
    EXPECT_LE(GetRanchPerson(id), 102u);
    EXPECT_LE(GetRanchRelation(id), 100u);
    EXPECT_LE(GetRanchArea(id), 12u);
    EXPECT_LE(GetRanchSuffix(id), 4u);
    EXPECT_LE(GetRanchLayout(id), 13u);
    EXPECT_LE(GetRanchFacilityB(id), 2u);
    EXPECT_LE(GetRanchFacilityJ(id), 2u);
    EXPECT_LE(GetRanchPrize(id), 9999999u);
    EXPECT_LE(GetRanchLastYearPrize(id), 9999999u);
    for (uint32_t s = 0; s < kRanchSlots; ++s) {
        EXPECT_LE(GetRanchSlotFacility(id, s), 12u);
        EXPECT_LE(GetRanchSlotState(id, s), 2u);
    }
}

void ExpectParamsSafe(uint32_t row) {
    for (uint32_t n = 1; n <= 28; ++n) EXPECT_LE(GetOwnerParam(row, n), 10u);
    // Parameters and settings are numbered from 1. Setting 13 has one more value than the others.
    for (uint32_t n = 1; n <= 15; ++n) EXPECT_LE(GetOwnerSetting(row, n), n == 13 ? 3u : 2u) << n;
}

void ExpectRanchPersonSafe(uint32_t id) {
    EXPECT_TRUE(TextFits(GetRanchPersonFamilyName(id), 8));
    EXPECT_TRUE(TextFits(GetRanchPersonGivenName(id), 8));
    EXPECT_LE(strnlen(GetRanchPersonReadingCode(id), 17), 16u);
    EXPECT_TRUE(TextFits(GetRanchPersonFullName(id), 16));
    EXPECT_LE(GetRanchPersonSkill1(id), 10u);
    EXPECT_LE(GetRanchPersonSkill4(id), 10u);
}

TEST_F(Owners, HostileOwnerFileRecordsAreStoredSafely) {
    SetOwnerRanch(4, 12);
    for (uint32_t pattern = 0; pattern < 6; ++pattern) {
        SCOPED_TRACE(pattern);
        std::vector<uint8_t> owner = HostileBytes(pattern, kOwnerRecordBytes);
        CopyOwnerRecordIn(3, owner.data());
        ExpectOwnerSafe(3);

        std::vector<uint8_t> ranch = HostileBytes(pattern, kRanchRecordBytes);
        // The copy is addressed by owner and lands in that owner's ranch, which is why owner 4 was
        // given ranch 12 first and ranch 12 is checked.
        CopyOwnerRanchIn(4, ranch.data());
        ExpectRanchSafe(12);

        std::vector<uint8_t> row = HostileBytes(pattern, kOwnerParamRowBytes);
        StoreRegisteredOwnerParams(50, row.data());
        ExpectParamsSafe(50);

        std::vector<uint8_t> person = HostileBytes(pattern, kRanchPerson2RecordBytes);
        // Light ranch persons start at plain id 5, so light record 85 is person 90.
        CopyRanchPerson2In(85, person.data());
        ExpectRanchPersonSafe(90);
    }
}

// Several fields are set to their highest valid value, such as silks pattern 20, face 1023 and
// facility 12, so a range check that is one too strict would alter a byte and fail the comparison.
TEST_F(Owners, SoundOwnerFileRecordsPassUnchanged) {
    ClearOwner(7);
    SetOwnerFamilyName(7, "山田");
    SetOwnerGivenName(7, "太郎");
    SetOwnerAlias(7, "ヤマダ商事");
    SetOwnerRanch(7, 12);
    SetOwnerReputation(7, 45000);
    SetOwnerSilksPattern(7, 20);
    SetOwnerTrainer(7, 1, 99);
    SetOwnerFace(7, 1023);
    SetRanchName(12, "山田牧場");
    SetRanchSlotFacility(12, 10, 12);
    SetOwnerParam(48, 28, 10);
    SetOwnerSetting(48, 15, 2);
    SetRanchPersonFamilyName(90, "佐々木");

    std::vector<uint8_t> owner(kOwnerRecordBytes), ranch(kRanchRecordBytes);
    std::vector<uint8_t> row(kOwnerParamRowBytes), person(kRanchPerson2RecordBytes);
    CopyOwnerRecordOut(7, owner.data());
    CopyOwnerRanchOut(7, ranch.data());
    CopyOwnerParamsOut(48, row.data());
    CopyRanchPerson2Out(85, person.data());
    CopyOwnerRecordIn(9, owner.data());
    // Each record goes back into a different slot than it came from. Owner 8 needs ranch 13
    // beforehand, as the ranch copy follows the owner's ranch id.
    SetOwnerRanch(8, 13);
    CopyOwnerRanchIn(8, ranch.data());
    StoreRegisteredOwnerParams(49, row.data());
    CopyRanchPerson2In(86, person.data());
    EXPECT_EQ(0, std::memcmp(owner.data(), GetOwnerRecord(9), owner.size()));
    EXPECT_EQ(0, std::memcmp(ranch.data(), GetRanchRecord(13), ranch.size()));
    EXPECT_EQ(0, std::memcmp(row.data(), GetOwnerParamRecord(49), row.size()));
    EXPECT_EQ(0, std::memcmp(person.data(), GetRanchPerson2Record(86), person.size()));

    // Only detailed ranches take a record, only profile rows a row.
    SetOwnerRanch(8, 60);
    CopyOwnerRanchIn(8, HostileBytes(0, kRanchRecordBytes).data());
    // Ranch 60 is light record 60 - 48 = 12, and its prize must still be 0 after the refused copy.
    EXPECT_EQ(GetRanch2Prize(12), 0u);
    StoreRegisteredOwnerParams(47, HostileBytes(0, kOwnerParamRowBytes).data());
    EXPECT_EQ(GetOwnerParam(47, 1), 0u);
    // A template-only copy ignores an owner whose ranch is not a template.
    CopyOwnerRanchInCreated(7, HostileBytes(0, kRanchRecordBytes).data());
    EXPECT_STREQ(GetRanchName(12), "山田牧場");
}

}  // namespace
