// The chronicle as the game writes it: the entry bytes every formatter produces from a small
// message fixture, appending and eviction, the one-time flags through their real callers, the
// owners' marks and a save-and-load round trip of the whole block.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "database/storage/calendar.h"
#include "database/rules/chronicle_census.h"
#include "database/storage/chronicle.h"
#include "database/storage/game_state.h"
#include "database/storage/record_bytes.h"
#include "framework/strings.h"
#include "tests/media/message_fixture.h"

namespace {

// The conversions each formatter's message takes, in order ("" for none).
const std::map<uint32_t, std::string> kConversions = {
    {34000, ""}, {34001, ""}, {34002, ""}, {34003, ""}, {34004, "%d"}, {34005, "%s/%s/%d"},
    {34006, "%s"}, {34007, "%s"}, {34008, "%s"}, {34009, "%s"}, {34010, "%s"}, {34011, "%s"},
    {34012, "%s"}, {34013, "%s"}, {34014, "%s"}, {34015, "%s/%s"}, {34016, "%s/%s/%s/%s/%s"},
    {34017, "%s"}, {34018, "%s/%s"}, {34020, "%s"}, {34021, "%s"}, {34022, "%s"}, {34023, "%s"},
    {34024, "%s"}, {34025, "%s/%s"}, {34026, "%s"}, {34027, "%s/%d"}, {34028, "%s"}, {34029, "%s"},
    {34030, ""}, {34031, ""}, {34032, ""}, {34033, ""}, {34034, ""}, {34035, "%s"}, {34036, "%s"},
    {34037, "%s"}, {34038, "%s"}, {34039, "%s/%s"}, {34040, "%s/%s"}, {34041, "%s/%s/%s"},
    {34042, "%s/%s/%s"}, {34043, "%s/%s"}, {34044, "%s/%s"}, {34045, "%s/%s"},
};

// Year counter 1234 in period 3 (March): entries carry year 234 and month index 2.
constexpr uint16_t kFixtureDate = 234 | (2 << 10) | 0x4000;

// The fixture gives each test a zeroed game state, a fixed date and an empty chronicle. Its
// messages expand to their own id plus the values passed, so an entry's text shows both which
// message was used and in what order its values arrived.
class ChronicleLog : public MessageFixture {
protected:
    // The date counters are set after the game state is loaded, so that the zeroed block cannot
    // replace them, and the chronicle must be allocated before it can be reset.
    void SetUp() override {
        MessageFixture::SetUp();
        LoadGameState(std::vector<uint8_t>(kGameStateBytes, 0).data());
        SetYearCounter(1234);
        SetPeriodCounter(3);
        AllocChronicle();
        ResetChronicle();
        // Each message is its id and its conversions: "34016:%s/%s/%s/%s/%s".
        std::map<uint32_t, std::string> sources;
        // For example, 34005 becomes "34005:%s/%s/%d", so logging "Kyoto", "Cup" and 123 must give
        // "34005:Kyoto/Cup/123".
        for (const auto& [id, conversions] : kConversions) sources[id] = std::to_string(id) + ":" + conversions;
        OpenSources(sources);
    }
    // Undoes SetUp in reverse: the chronicle goes first, while the base fixture is still up.
    void TearDown() override {
        FreeChronicle();
        MessageFixture::TearDown();
    }

    // Copies the whole entry, so the comparison also covers the bytes after the text, and the copy
    // stays valid when the chronicle is changed later.
    static std::vector<uint8_t> Record(uint32_t index) {
        const uint8_t* r = GetChronicleEntry(index);
        return std::vector<uint8_t>(r, r + kChronicleEntryBytes);
    }
    // Builds an entry by hand instead of through the chronicle's own code: the date word in bytes
    // 0-1, the text from byte 2, the category in the low three bits of byte 69 with bit 0x08 set,
    // and zeros elsewhere. The text may have at most 66 bytes; a much longer one would run into
    // byte 69. Category 3, for instance, gives 0x0B.
    static std::vector<uint8_t> ExpectedRecord(const std::string& text, uint32_t category) {
        std::vector<uint8_t> r(kChronicleEntryBytes, 0);
        // The date word comes to 0x48EA: 0xEA for year 234, 0x0800 for month index 2 and the
        // 0x4000 bit.
        WriteU16(r.data(), kFixtureDate);
        for (size_t i = 0; i < text.size(); ++i) r[2 + i] = static_cast<uint8_t>(text[i]);
        r[69] = static_cast<uint8_t>(category | 0x08);
        return r;
    }
    // Lists the texts from the oldest entry to the newest, so comparing the list checks order and
    // count together.
    static std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (uint32_t i = 0; i < CountChronicleEntries(); ++i) texts.emplace_back(ChronicleEntry::GetText(GetChronicleEntry(i)));
        return texts;
    }
};

TEST_F(ChronicleLog, EveryFormatterWritesItsValuesInOrderWithItsCategory) {
    // Formatter 34004 takes no argument and reads the finish count instead; 3000 must be written
    // as 3, the number of thousands.
    SetPlayerFinishCount(0, 3000);
    struct Case {
        uint32_t message;
        std::function<void()> log;
        std::string text;   // without the "id:" head
        uint32_t category;
    };
    // Most rows pass texts straight through. 34016 appears twice because its third argument
    // selects 芝 (1) or ダ (0), and it also turns 2400 into "2400ｍ". 34041 takes its price as a
    // number counted in 万: 25000 is 2 times 10000 plus 5000, hence "2億5000万".
    const std::vector<Case> cases = {
        {34000, [] { LogChronicle34000(); }, "", 0},
        {34001, [] { LogChronicle34001(); }, "", 0},
        {34002, [] { LogChronicle34002(); }, "", 0},
        {34003, [] { LogChronicle34003(); }, "", 0},
        {34004, [] { LogChronicle34004(); }, "3", 0},
        {34005, [] { LogChronicle34005("Kyoto", "Cup", 123); }, "Kyoto/Cup/123", 0},
        {34006, [] { LogChronicle34006("H6"); }, "H6", 1},
        {34007, [] { LogChronicle34007("H7"); }, "H7", 1},
        {34008, [] { LogChronicle34008("H8"); }, "H8", 1},
        {34009, [] { LogChronicle34009("H9"); }, "H9", 1},
        {34010, [] { LogChronicle34010("H10"); }, "H10", 1},
        {34011, [] { LogChronicle34011("H11"); }, "H11", 1},
        {34012, [] { LogChronicle34012("H12"); }, "H12", 1},
        {34013, [] { LogChronicle34013("H13"); }, "H13", 1},
        {34014, [] { LogChronicle34014("Mare"); }, "Mare", 1},
        {34015, [] { LogChronicle34015("Owner氏", "H15", 2); }, "Owner氏/H15", 2},
        {34016, [] { LogChronicle34016("H16", "Tokyo", 1, 2400, "2分22秒5", 1); },
         "H16/Tokyo/芝/2400ｍ/2分22秒5", 1},
        {34016, [] { LogChronicle34016("H16", "Tokyo", 0, 1200, "1分9秒9", 1); },
         "H16/Tokyo/ダ/1200ｍ/1分9秒9", 1},
        {34017, [] { LogChronicle34017("H17"); }, "H17", 0},
        {34018, [] { LogChronicle34018("Club", "H18"); }, "Club/H18", 0},
        {34020, [] { LogChronicle34020("R20"); }, "R20", 0},
        {34021, [] { LogChronicle34021("R21"); }, "R21", 0},
        {34022, [] { LogChronicle34022("R22"); }, "R22", 0},
        {34023, [] { LogChronicle34023("S23"); }, "S23", 1},
        {34024, [] { LogChronicle34024("H24"); }, "H24", 1},
        {34025, [] { LogChronicle34025("H25", "Title"); }, "H25/Title", 1},
        {34026, [] { LogChronicle34026("S26"); }, "S26", 1},
        {34027, [] { LogChronicle34027("Jockey", 201); }, "Jockey/201", 3},
        {34028, [] { LogChronicle34028("S28"); }, "S28", 3},
        {34029, [] { LogChronicle34029("Line"); }, "Line", 3},
        {34030, [] { LogChronicle34030(); }, "", 0},
        {34031, [] { LogChronicle34031(); }, "", 0},
        {34032, [] { LogChronicle34032(); }, "", 0},
        {34033, [] { LogChronicle34033(); }, "", 0},
        {34034, [] { LogChronicle34034(); }, "", 0},
        {34035, [] { LogChronicle34035("Club"); }, "Club", 0},
        {34036, [] { LogChronicle34036("O36"); }, "O36", 0},
        {34037, [] { LogChronicle34037("O37"); }, "O37", 0},
        {34038, [] { LogChronicle34038("O38"); }, "O38", 0},
        {34039, [] { LogChronicle34039("Y39", "2億5000万"); }, "Y39/2億5000万", 0},
        {34040, [] { LogChronicle34040("M40", "3億"); }, "M40/3億", 0},
        {34041, [] { LogChronicle34041("Y41", 25000, "Seller氏"); }, "Y41/2億5000万/Seller氏", 0},
        {34042, [] { LogChronicle34042("M42", "4億", "Ranch"); }, "M42/4億/Ranch", 0},
        {34043, [] { LogChronicle34043("Town", "Ranch"); }, "Town/Ranch", 0},
        {34044, [] { LogChronicle34044("Ranch", "Pool"); }, "Ranch/Pool", 0},
        {34045, [] { LogChronicle34045("Ranch", "Barn"); }, "Ranch/Barn", 0},
    };
    // A set is used because 34016 has two rows: the 46 cases cover 45 different messages.
    std::set<uint32_t> covered;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Each case starts from an empty chronicle, so entry 0 can only come from the formatter
        // under test.
        ResetChronicle();
        c.log();
        // This has to be a fatal check, since Record(0) below needs an entry to read.
        ASSERT_EQ(CountChronicleEntries(), 1u);
        EXPECT_EQ(Record(0), ExpectedRecord(std::to_string(c.message) + ":" + c.text, c.category));
        covered.insert(c.message);
    }
    // Fails when a message is added to kConversions without a case here.
    EXPECT_EQ(covered.size(), kConversions.size());
}

TEST_F(ChronicleLog, LongNamesAreFormattedWithinBoundsAndDropped) {
    // Names reach the formatters from other players' owner files: a name of any length must
    // neither run past the formatting buffer nor end up cut in the chronicle.
    const std::string huge(5000, 'N');
    // The three calls put the oversized text first, last after a converted price, and in several
    // places at once.
    LogChronicle34015(huge.c_str(), "H", 2);
    LogChronicle34041("Y", 25000, huge.c_str());
    LogChronicle34016(huge.c_str(), huge.c_str(), 1, 2400, huge.c_str(), 1);
    // A count of zero shows that the entries were left out whole; a shortened entry would still
    // have been counted.
    EXPECT_EQ(CountChronicleEntries(), 0u);

    // "34036:" and 60 bytes make 66, the longest entry; one byte more is dropped.
    LogChronicle34036(std::string(61, 'x').c_str());
    EXPECT_EQ(CountChronicleEntries(), 0u);
    LogChronicle34036(std::string(60, 'x').c_str());
    ASSERT_EQ(CountChronicleEntries(), 1u);
    EXPECT_EQ(std::string(ChronicleEntry::GetText(GetChronicleEntry(0))), "34036:" + std::string(60, 'x'));
}

TEST_F(ChronicleLog, TheNewestEntryIsAlwaysLast) {
    // The entries "0" to "798" carry their own index as text, so any shift is visible later.
    for (int i = 0; i < 799; ++i) AppendChronicleEntry(std::to_string(i).c_str(), 0);
    LogChronicle34029("L799");   // the 800th entry drops nothing
    ASSERT_EQ(CountChronicleEntries(), 800u);
    EXPECT_STREQ(ChronicleEntry::GetText(GetChronicleEntry(0)), "0");
    EXPECT_STREQ(ChronicleEntry::GetText(GetChronicleEntry(799)), "34029:L799");

    // The period changes so that the newest entry differs in month from the ones that are moved.
    SetPeriodCounter(11);
    const uint32_t november = GetCalendarMonth();
    // Guards the test itself: if both periods gave month index 2, the month checks below could not
    // tell a fresh date from a moved one.
    ASSERT_NE(november, 2u);
    LogChronicle34006("H");   // the 801st drops entry 0
    ASSERT_EQ(CountChronicleEntries(), 800u);
    EXPECT_STREQ(ChronicleEntry::GetText(GetChronicleEntry(0)), "1");
    EXPECT_STREQ(ChronicleEntry::GetText(GetChronicleEntry(798)), "34029:L799");
    const uint8_t* newest = GetChronicleEntry(799);
    EXPECT_STREQ(ChronicleEntry::GetText(newest), "34006:H");
    EXPECT_EQ(ChronicleEntry::GetCategory(newest), 1u);
    EXPECT_EQ(ChronicleEntry::GetMonth(newest), november);
    EXPECT_EQ(ChronicleEntry::GetYear(newest), 234u);
    // Moving the records moved their dates and categories with them.
    EXPECT_EQ(ChronicleEntry::GetCategory(GetChronicleEntry(798)), 3u);
    EXPECT_EQ(ChronicleEntry::GetMonth(GetChronicleEntry(798)), 2u);
}

TEST_F(ChronicleLog, OneTimeFlagsKeepMilestonesToOneEntry) {
    // The funds milestone guards itself with flag 7, the hundredth win with flag 3; every
    // thousandth win is written each time.
    AddPlayerFunds(1000001);
    // The funds are already past the milestone, so this addition must not write 34030 again.
    AddPlayerFunds(5);
    // The count climbs one by one from 0 to 2000 and writes 34003 at 100, "34004:1" at 1000 and
    // "34004:2" at 2000.
    for (int i = 0; i < 2000; ++i) IncPlayerFinishCount(0);
    SetPlayerFinishCount(0, 99);
    IncPlayerFinishCount(0);   // 100 again: no second entry
    EXPECT_EQ(Texts(), (std::vector<std::string>{"34030:", "34003:", "34004:1", "34004:2"}));
    EXPECT_TRUE(IsChronicleFlagSet(7));
    EXPECT_TRUE(IsChronicleFlagSet(3));
    // Flag 4 stays clear although 34004 was written twice, because that message is not limited to
    // one entry.
    EXPECT_FALSE(IsChronicleFlagSet(4));

    // The flags travel with the saved chronicle; a new game clears them.
    std::vector<uint8_t> saved(kChronicleBytes);
    StoreChronicle(saved.data());
    ResetChronicle();
    EXPECT_FALSE(IsChronicleFlagSet(7));
    LoadChronicle(saved.data());
    // With the funds back at zero the next addition passes the milestone again, so only the
    // reloaded flag 7 can hold back a fifth entry.
    SetPlayerFunds(0);
    AddPlayerFunds(2000000);
    EXPECT_EQ(CountChronicleEntries(), 4u);
}

TEST_F(ChronicleLog, OwnerMarksAdvanceInOrderAndReset) {
    // Shows the three marks as digits, so "110" means that marks 1 and 2 are set and mark 3 is
    // not.
    auto levels = [](uint32_t owner) {
        return std::to_string(IsOwnerChronicleMark1(owner)) + std::to_string(IsOwnerChronicleMark2(owner)) +
               std::to_string(IsOwnerChronicleMark3(owner));
    };
    std::vector<std::string> seen;
    // Each call sets the next mark; the fourth finds all three set and must change nothing.
    for (int i = 0; i < 4; ++i) {
        NoteOwnerMilestone(7, "北条");
        seen.push_back(levels(7));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"100", "110", "111", "111"}));
    EXPECT_STREQ(GetOwnerMilestoneName(7), "北条");
    EXPECT_EQ(levels(8), "000");

    // Clearing removes the name as well as the marks, which lets the next note start at mark 1
    // with a different name.
    ClearOwnerMilestones(7);
    EXPECT_EQ(levels(7), "000");
    EXPECT_STREQ(GetOwnerMilestoneName(7), "");
    NoteOwnerMilestone(7, "南条");   // starts over with the new name
    EXPECT_EQ(levels(7), "100");
    EXPECT_STREQ(GetOwnerMilestoneName(7), "南条");

    // Owners 48 and above (stored profiles, the player, the partner club) have no marks.
    for (uint32_t owner : {48u, 56u, 57u, 238u}) {
        // The marks end at owner 47, so for these owners both calls must do nothing and the
        // readers must answer 0.
        NoteOwnerMilestone(owner, "x");
        ClearOwnerMilestones(owner);
        EXPECT_EQ(levels(owner), "000") << owner;
    }
}

TEST_F(ChronicleLog, AnOverlongOwnerNameIsKeptCutAndStillAdvances) {
    // 9 double-byte characters (18 bytes) with a one-byte letter in front: the 16-byte field
    // ends before the ninth character rather than in the middle of it.
    const std::string name = std::string("A") + "一二三四五六七八九";
    // The name has 19 bytes. "A" and seven characters take 15, and the eighth would need two bytes
    // where only one is left. Three calls also show that a cut name does not stop the marks from
    // advancing.
    for (int i = 0; i < 3; ++i) NoteOwnerMilestone(3, name.c_str());
    EXPECT_TRUE(IsOwnerChronicleMark3(3));
    EXPECT_EQ(std::string(GetOwnerMilestoneName(3)), std::string("A") + "一二三四五六七");

    std::vector<uint8_t> block(kChronicleBytes);
    StoreChronicle(block.data());
    // An owner's record takes 20 bytes, so owner 3 starts 60 bytes into the marks: the owner
    // number in bytes 0-1, the name from byte 2 and the flags in byte 19.
    const uint8_t* mark = block.data() + kChronicleOwnerMarksOffset + 3 * 20;
    EXPECT_EQ(ReadU16(mark), 3u);
    EXPECT_EQ(mark[2 + 15], 0);   // the cut left the last byte free
    // Byte 18 follows the 16-byte name field and stays zero, so even a name that fills the field
    // is terminated.
    EXPECT_EQ(mark[2 + 16], 0);
    EXPECT_EQ(mark[19], 0x0F);
}

TEST_F(ChronicleLog, SaveAndLoadCarryTheWholeState) {
    LogChronicle34006("H1");
    // The second entry gets another month, so a load that lost or mixed up the dates would show.
    SetPeriodCounter(9);
    const uint32_t autumn = GetCalendarMonth();
    LogChronicle34027("J", 250);
    // Flags 0 and 15 are the two ends of the flag word, which must therefore read 0x8001.
    SetChronicleFlag(0);
    SetChronicleFlag(15);
    // Owners 0 and 47 are the first and last with marks. Owner 47 is noted twice, so it must come
    // back with marks 1 and 2 but not 3.
    NoteOwnerMilestone(0, "甲");
    NoteOwnerMilestone(47, "乙");
    NoteOwnerMilestone(47, "乙");
    ClearOwnerMilestones(20);
    NoteSireLineExtinct(0);
    NoteSireLineExtinct(99);
    SetEarningsRecord(250000);

    // The 0xEE filling exposes bytes that StoreChronicle leaves unwritten: the second buffer
    // starts with zeros, so such a byte would differ in the comparison of the two.
    std::vector<uint8_t> saved(kChronicleBytes, 0xEE);
    EXPECT_EQ(StoreChronicle(saved.data()), saved.data());
    EXPECT_EQ(ReadU16(saved.data() + kChronicleFlagsOffset), 0x8001u);
    EXPECT_EQ(ReadU32(saved.data() + kChronicleEarningsOffset), 250000u);

    // The reset makes sure that what is read after the load comes from the saved block and not
    // from memory.
    ResetChronicle();
    EXPECT_EQ(CountChronicleEntries(), 0u);
    EXPECT_EQ(GetEarningsRecord(), kChronicleStartingEarningsRecord);

    LoadChronicle(saved.data());
    std::vector<uint8_t> again(kChronicleBytes);
    StoreChronicle(again.data());
    EXPECT_EQ(again, saved);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"34006:H1", "34027:J/250"}));
    EXPECT_EQ(ChronicleEntry::GetMonth(GetChronicleEntry(1)), autumn);
    EXPECT_TRUE(IsChronicleFlagSet(15));
    EXPECT_TRUE(IsOwnerChronicleMark2(47));
    EXPECT_FALSE(IsOwnerChronicleMark3(47));
    EXPECT_TRUE(IsSireLineExtinctNoted(99));
    EXPECT_FALSE(IsSireLineExtinctNoted(98));
    EXPECT_EQ(GetEarningsRecord(), 250000u);
}

TEST_F(ChronicleLog, ADamagedSaveCannotMakeReadersRunPastAField) {
    // Every byte set: texts without terminators, a month index of 15, all bits of every flag.
    std::vector<uint8_t> damaged(kChronicleBytes, 0xFF);
    LoadChronicle(damaged.data());
    // With every byte set no entry looks empty, so the chronicle counts as full.
    ASSERT_EQ(CountChronicleEntries(), 800u);
    const uint8_t* last = GetChronicleEntry(799);
    // The text must end after its 66 bytes although the block held no terminator.
    EXPECT_EQ(StrLen(ChronicleEntry::GetText(last)), 66u);
    // The month takes four bits, so the damaged value is 15; readers must still get an index from
    // 0 to 11, fit for a table of months.
    EXPECT_LT(ChronicleEntry::GetMonth(last), 12u);
    EXPECT_LE(ChronicleEntry::GetCategory(last), 7u);
    EXPECT_EQ(StrLen(GetOwnerMilestoneName(47)), 16u);
    EXPECT_LT(StrLen(GetEarningsRecordHolderName()), 32u);

    // The chronicle goes on working: the oldest entry makes room for a new one.
    LogChronicle34006("H");
    // The new entry ends up last, as in an undamaged full chronicle.
    EXPECT_STREQ(ChronicleEntry::GetText(GetChronicleEntry(799)), "34006:H");
}

}  // namespace
