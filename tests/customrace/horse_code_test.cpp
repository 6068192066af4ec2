// Horse codes: the tables of the data file and their checks, the record's checksum and base-66
// groups, the round trip of every carried field, and decoding as hostile input.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "customrace/custom_horse.h"
#include "customrace/horse_code.h"
#include "framework/numbers.h"
#include "tests/customrace/code_tables.h"
#include "tests/race/sample_world.h"
#include "tests/support/test_support.h"
#include "tools/archive_writer.h"
#include "tools/horse_code_tables.h"

namespace {

// A horse with a value of its own in every field the code carries.
CustomHorse SampleHorse() {
    // Order 8, silks colour 12 and pattern 10 are the highest accepted values; 9, 13 and 11 are
    // refused further down. An encoding that lost the top of a range would therefore show in the
    // round trip.
    CustomHorse h{};
    RaceRunner& r = h.runner;
    r.SetName("サンプルホース");
    r.SetAge(5), r.SetSex(2), r.SetSpeed(93), r.SetStamina(71);
    r.SetAptitude1(3), r.SetAptitude2(1), r.SetAptitude3(2), r.SetAptitude4(0), r.SetAptitude5(3);
    r.SetAptitude6(1), r.SetAptitude7(2), r.SetOriginMark(2), r.SetAptitude9(1), r.SetAbilityFlag(1);
    r.SetMaturity(88), r.SetRating55(104), r.SetCondition(66), r.SetValueA(45);
    r.SetTrait1(2), r.SetTrait2(1), r.SetTrait3(2), r.SetGoingTrait(1), r.SetValueB(99);
    r.SetFlagA(1), r.SetFlagB(1), r.SetPlayerOwned(1), r.SetGoingFactor(3), r.SetTrainer(221);
    r.SetBodyWeight(608), r.SetBestBodyWeight(372), r.SetOrder1(8), r.SetOrder2(3), r.SetOrder3(5);
    r.SetOrderFlag(1), r.SetLegMark1(1), r.SetLegMark3(1), r.SetWeakFlag(1), r.SetFaceMarkGroup(4);
    r.SetCoatGroup(3), r.SetSilksColour1(12), r.SetSilksColour2(7), r.SetSilksColour3(1), r.SetSilksColour4(9);
    r.SetSilksPattern1(10), r.SetSilksPattern2(4);
    // These four values are not carried by a code, so a test comparing whole records must set them
    // in the receiving horse as well.
    r.SetBestDistance(2400), r.SetDistanceMargin(200), r.SetEarningsLevel(17), r.SetLastPrizeLevel(4);
    return h;
}

// The code of a record: scrambled with its checksum set.
std::string CodeOf(uint8_t* record) {
    // The extra byte keeps the text terminated when it is turned into a string.
    char text[kHorseCodeTextBytes + 1] = {};
    ScrambleHorseCode(record, text);
    return text;
}

// Encoding and decoding look their symbols up in the installed tables, so these are put in place
// before each test.
class HorseCodes : public ::testing::Test {
protected:
    void SetUp() override { InstallBuiltTables(); }
};

TEST_F(HorseCodes, TheBuiltTablesAreSoundAndDamagedOnesAreRefused) {
    EXPECT_TRUE(CheckHorseCodeTables(BuiltTables()));
    struct Case {
        const char* what;
        void (*damage)(HorseCodeTables&);
    };
    // Symbols are two bytes wide, so offset 10 in an alphabet is symbol 5. In the permutations
    // place 9 has to stay at 9 in its row, a place may occur once per row, and 30 is the first
    // value out of range. The lambdas capture nothing and so convert to plain function pointers.
    const Case cases[] = {
        {"repeated name symbol", [](HorseCodeTables& t) { std::memcpy(t.nameAlphabet + 10, t.nameAlphabet, 2); }},
        {"repeated code symbol", [](HorseCodeTables& t) { std::memcpy(t.codeAlphabet + 20, t.codeAlphabet, 2); }},
        {"hiragana code symbol", [](HorseCodeTables& t) { std::memcpy(t.codeAlphabet + 4, "\x82\xA0", 2); }},
        {"half-width name symbol", [](HorseCodeTables& t) { std::memcpy(t.nameAlphabet + 6, "AB", 2); }},
        {"place 9 moved", [](HorseCodeTables& t) { std::swap(t.permutations[3][9], t.permutations[3][10]); }},
        {"place repeated", [](HorseCodeTables& t) { t.permutations[7][0] = t.permutations[7][1]; }},
        {"place out of range", [](HorseCodeTables& t) { t.permutations[15][29] = 30; }},
    };
    for (const Case& c : cases) {
        // Each case damages a fresh copy, so that a refusal can only come from its own damage.
        HorseCodeTables t = BuiltTables();
        c.damage(t);
        EXPECT_FALSE(CheckHorseCodeTables(t)) << c.what;
        // Installing has to refuse the same tables by itself, without a caller having checked them
        // first.
        EXPECT_FALSE(InstallHorseCodeTables(t)) << c.what;
    }
}

TEST(HorseCodeFile, AShortOrDamagedFileIsRefusedLikeAMissingOne) {
    const std::string dir = test_support::MakeTempDir("horse-code-file");
    test_support::FreshPlatform(dir);
    HorseCodeTables t;
    // The directory is new and nothing has been written yet, so this read meets a missing file.
    // The same path is written and read afterwards.
    EXPECT_FALSE(ReadHorseCodeTables(t)) << "missing";
    std::string error;
    ASSERT_TRUE(tools::WriteHorseCodeFile(dir + "/RZQDATAX.RZQ", error)) << error;
    EXPECT_TRUE(ReadHorseCodeTables(t));
    std::vector<uint8_t> perms = tools::HorseCodePermutations();
    struct Case {
        const char* what;
        std::vector<uint8_t> names, codes, perms;
    };
    // The rows lie one after another in the flat vector, so indexes 8 and 9 belong to the first
    // row. The size stays right and only the content check can refuse it.
    std::vector<uint8_t> fixedMoved = perms;
    std::swap(fixedMoved[9], fixedMoved[8]);
    // A name alphabet has 170 bytes, 85 symbols of two bytes, so the short one lacks exactly one
    // symbol. The short permutations lack a single byte.
    const Case cases[] = {
        {"short permutations", tools::HorseCodeNameAlphabet(), tools::HorseCodeAlphabet(),
         std::vector<uint8_t>(perms.begin(), perms.end() - 1)},
        {"short name alphabet", std::vector<uint8_t>(170 - 2, 0x83), tools::HorseCodeAlphabet(), perms},
        {"place 9 moved", tools::HorseCodeNameAlphabet(), tools::HorseCodeAlphabet(), fixedMoved},
    };
    for (const Case& c : cases) {
        archive_tool::ArchiveWriter writer;
        // The entries are told apart by their order: names, codes, permutations. Each round
        // replaces the file written before.
        writer.AddEntry(c.names, archive_tool::Storage::Plain);
        writer.AddEntry(c.codes, archive_tool::Storage::Plain);
        writer.AddEntry(c.perms, archive_tool::Storage::Plain);
        ASSERT_TRUE(writer.WriteFile(dir + "/RZQDATAX.RZQ"));
        EXPECT_FALSE(ReadHorseCodeTables(t)) << c.what;
    }
}

TEST_F(HorseCodes, ChecksumAndGroupsMatchTheirWrittenForm) {
    // The first nine bytes hold name symbols, which need only seven bits; the free top bit of each
    // takes one bit of the checksum.
    uint8_t record[kHorseCodeRecordBytes] = {1, 2, 3, 85, 85, 85, 85, 85, 85, 5};
    // 0x209 also has bit 9 set, but there are only nine places for bits 0 to 8, so that bit is
    // dropped.
    SetHorseCodeChecksum(record);
    // 1 + 2 + 3 + 6 x 85 + 5 = 521 = 0x209: bits 0 and 3 in the nine checksum places.
    for (uint32_t i = 0; i < 9; ++i) EXPECT_EQ(record[i] >> 7, i == 0 || i == 3 ? 1 : 0) << i;
    EXPECT_TRUE(CheckHorseCodeChecksum(record));
    // Changing the lowest bit changes the sum by one, which the stored bits no longer match.
    record[20] ^= 1;
    EXPECT_FALSE(CheckHorseCodeChecksum(record));

    // Each byte is split by 66: 255 is 3 x 66 + 57, 0 is 0 x 66 + 0, and 130 is 1 x 66 + 64. The
    // remainders are the first three symbols. The quotients 3, 0 and 1 share the fourth at two
    // bits each: 3 + 0 x 4 + 1 x 16 = 19.
    const uint8_t group[3] = {255, 0, 130};
    uint32_t symbols[4];
    SplitHorseCodeGroup(group, symbols);
    EXPECT_EQ(std::vector<uint32_t>(symbols, symbols + 4), (std::vector<uint32_t>{57, 0, 64, 19}));
    uint8_t back[3];
    ASSERT_TRUE(JoinHorseCodeGroup(symbols, back));
    EXPECT_EQ(std::memcmp(back, group, 3), 0);
    // Symbols no encoder writes: a quotient above 63, a group value above 255.
    const uint32_t highQuotient[4] = {0, 0, 0, 64};
    // The first quotient is 3, so the first byte would be 3 x 66 + 60 = 258, which does not fit in
    // a byte. In the other group 64 needs a seventh bit, while three quotients use six.
    const uint32_t overflow[4] = {60, 0, 0, 3};
    EXPECT_FALSE(JoinHorseCodeGroup(highQuotient, back));
    EXPECT_FALSE(JoinHorseCodeGroup(overflow, back));
}

TEST_F(HorseCodes, NamesOfNineAndOfThreeCharacters) {
    uint8_t symbols[9];
    // Nine characters fill the symbol array completely, so no end mark follows and decoding must
    // stop by the length.
    EncodeHorseName(symbols, "アイウエオカキクケ");
    for (uint8_t s : symbols) EXPECT_LT(s, kNameSymbolCount);
    EXPECT_STREQ(DecodeHorseName(symbols), "アイウエオカキクケ");
    EncodeHorseName(symbols, "ダイヤ");
    // Unused places hold kNameSymbolCount, one past the last real symbol, which ends the name when
    // decoding.
    for (uint32_t i = 3; i < 9; ++i) EXPECT_EQ(symbols[i], kNameSymbolCount) << i;
    EXPECT_STREQ(DecodeHorseName(symbols), "ダイヤ");
    // A character outside the alphabet ends the name there.
    EncodeHorseName(symbols, "ダイ山ヤ");
    // The last character is in the alphabet but still lost, because encoding does not resume after
    // the unknown one.
    EXPECT_STREQ(DecodeHorseName(symbols), "ダイ");
}

TEST_F(HorseCodes, EveryCarriedFieldSurvivesTheRoundTrip) {
    for (uint32_t seed = 0; seed < 16; ++seed) {
        // Runs the round trip from sixteen different generator states.
        ScopedRandomSeed scoped(seed);
        CustomHorse source = SampleHorse();
        char code[kHorseCodeTextBytes + 1];
        EncodeHorsePassword(source, code);
        ASSERT_EQ(std::strlen(code), kHorseCodeTextBytes);
        // The fields a code does not carry keep the receiving record's values.
        CustomHorse target{};
        // The receiving horse gets the sample's values for the four fields a code lacks. Otherwise
        // the comparison of the whole runner record would fail on them although decoding was
        // right.
        target.runner.SetBestDistance(2400), target.runner.SetDistanceMargin(200);
        target.runner.SetEarningsLevel(17), target.runner.SetLastPrizeLevel(4);
        target.gateChoice = 7, target.weight = 57;
        ASSERT_EQ(DecodeHorsePassword(target, code), 1) << seed;
        EXPECT_EQ(std::memcmp(target.runner.bytes, source.runner.bytes, kRunnerRecordBytes), 0) << seed;
        EXPECT_EQ(target.gateChoice, 7);
        EXPECT_EQ(target.weight, 57);
    }
}

TEST_F(HorseCodes, OutOfRangeValuesAndBrokenTextsAreRefusedWithTheHorseUntouched) {
    ScopedRandomSeed scoped(3);
    CustomHorse source = SampleHorse();
    char good[kHorseCodeTextBytes + 1];
    EncodeHorsePassword(source, good);
    uint8_t record[kHorseCodeRecordBytes];
    // Taking the good code apart gives a valid raw record, in which each case can change one
    // field.
    ASSERT_EQ(UnscrambleHorseCode(record, good), 1);

    struct Case {
        const char* what;
        uint32_t at;
        uint8_t mask, value;
    };
    // Each case names the byte, the mask of the field and its raw value. Some fields are stored
    // with an offset: rating 106 is 51 + 55, and body weight 612 is 370 + 2 x 121. Raw 85 in the
    // first name symbol is the end mark, so the name is empty.
    const Case cases[] = {
        {"rating 106", 17, 0x3F, 51},       {"body weight 612 kg", 22, 0x7F, 121},
        {"order 9", 24, 0x0F, 9},           {"trainer 223", 29, 0xFF, 223},
        {"aptitude 7 of 3", 12, 0x0C, 3},   {"gear class 5", 21, 0x70, 5},
        {"silks colour 13", 25, 0xF0, 13},  {"pattern 11", 27, 0xF0, 11},
        {"age 1", 10, 0x0F, 1},             {"empty name", 0, 0x7F, 85},
    };
    for (const Case& c : cases) {
        uint8_t bad[kHorseCodeRecordBytes];
        std::memcpy(bad, record, sizeof bad);
        // Finds how far the field lies from bit 0. For mask 0xF0 the shift is 4, so silks colour
        // 13 is stored as 0xD0 and the other bits of the byte are kept.
        uint32_t shift = 0;
        while (((c.mask >> shift) & 1) == 0) ++shift;
        bad[c.at] = static_cast<uint8_t>((bad[c.at] & ~c.mask) | (c.value << shift));
        // The checksum is computed anew over the changed record, so the refusal must come from the
        // range check and not from a wrong sum.
        const std::string text = CodeOf(bad);
        CustomHorse target = SampleHorse();
        // A name other than the sample's makes a partly written horse visible in the comparison.
        target.runner.SetName("ベツノウマ");
        const CustomHorse before = target;
        EXPECT_EQ(DecodeHorsePassword(target, text.c_str()), 0) << c.what;
        EXPECT_EQ(std::memcmp(&target, &before, sizeof target), 0) << c.what;
    }

    // Another code symbol in one place: every text that still unscrambles but whose checksum
    // fails is refused.
    CustomHorse target{};
    const std::vector<uint8_t> alphabet = tools::HorseCodeAlphabet();
    int wrongSums = 0;
    for (uint32_t k = 0; k < kHorseCodeSymbols; ++k) {
        // Steps of 13 through 66 symbols try 0, 13, 26, 39, 52 and 65, which reaches both ends of
        // the alphabet without trying each symbol.
        for (uint32_t s = 0; s < kCodeSymbolCount; s += 13) {
            std::string text = good;
            text[2 * k] = static_cast<char>(alphabet[2 * s]);
            text[2 * k + 1] = static_cast<char>(alphabet[2 * s + 1]);
            uint8_t changed[kHorseCodeRecordBytes];
            // Skips a text that did not change, one that cannot be unscrambled, and one whose
            // checksum still holds. The last kind may decode properly, so nothing is claimed about
            // it.
            if (text == good || !UnscrambleHorseCode(changed, text.c_str()) || CheckHorseCodeChecksum(changed)) continue;
            ++wrongSums;
            EXPECT_EQ(DecodeHorsePassword(target, text.c_str()), 0) << "wrong checksum at symbol " << k;
        }
    }
    // Makes sure that the loop really met wrong checksums; with each text skipped it would pass
    // without testing anything.
    EXPECT_GT(wrongSums, 40);
    std::string hiragana = good;
    // Offset 20 is even, so both bytes of one symbol are replaced and the text keeps its length.
    hiragana.replace(20, 2, "\x82\xA0");
    EXPECT_EQ(DecodeHorsePassword(target, hiragana.c_str()), 0) << "symbol outside the alphabet";
    EXPECT_EQ(DecodeHorsePassword(target, std::string(good, 60).c_str()), 0) << "short text";
    EXPECT_EQ(DecodeHorsePassword(target, ""), 0) << "empty text";
}

TEST_F(HorseCodes, SeededMutationsNeverCrashNorLeaveAHalfWrittenHorse) {
    ScopedRandomSeed scoped(11);
    CustomHorse source = SampleHorse();
    char good[kHorseCodeTextBytes + 1];
    EncodeHorsePassword(source, good);
    const std::vector<uint8_t> alphabet = tools::HorseCodeAlphabet();
    uint32_t state = 12345;
    // A small generator of its own with a fixed start repeats the same mutations in each run. The
    // multiplication wraps, which is defined for unsigned values. The lowest eight bits are
    // dropped because they repeat after short periods in this kind of generator.
    auto next = [&state](uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    const int rounds = test_support::FuzzRounds(3000);
    int decoded = 0;
    for (int round = 0; round < rounds; ++round) {
        char text[kHorseCodeTextBytes + 1];
        std::memcpy(text, good, sizeof text);
        const uint32_t edits = 1 + next(4);
        for (uint32_t e = 0; e < edits; ++e) {
            const uint32_t at = next(kHorseCodeTextBytes);
            // Cases 2 and 3 both fall to the default, so about half of the edits put in a proper
            // symbol and get past the alphabet check to the later ones.
            switch (next(4)) {
                case 0: text[at] = static_cast<char>(next(256)); break;                      // any byte
                case 1: text[at] = 0; break;                                                 // cut short
                default: {                                                                   // another symbol
                    const uint32_t s = next(kCodeSymbolCount);
                    // Clearing the lowest bit moves to the start of the symbol: position 41
                    // becomes 40, so a pair is never written across two symbols.
                    text[at & ~1u] = static_cast<char>(alphabet[2 * s]);
                    text[(at & ~1u) + 1] = static_cast<char>(alphabet[2 * s + 1]);
                }
            }
        }
        CustomHorse target = SampleHorse();
        target.runner.SetName("ベツノウマ");
        const CustomHorse before = target;
        // There are two permitted outcomes: a horse whose values are in range, or a refusal that
        // leaves each byte as it was.
        if (DecodeHorsePassword(target, text) == 1) {
            ++decoded;
            EXPECT_NE(target.runner.GetName()[0], 0);
            EXPECT_LE(target.runner.GetTrainer(), 222u);
            // 610 is the highest body weight a code can give, raw 120 in 370 + 2 x 120.
            EXPECT_LE(target.runner.GetBodyWeight(), 610u);
        } else {
            // An assertion that stops the test is used here, so the first bad round is reported
            // without thousands of repeats.
            ASSERT_EQ(std::memcmp(&target, &before, sizeof target), 0) << "round " << round;
        }
    }
    // The checksum lets only a few mutated codes through.
    EXPECT_LT(decoded, rounds / 4);
}

// Building a horse by its number needs the game's data, and its code needs the tables, so both are
// set up.
class VersusCodes : public race_test::SampleWorld {
protected:
    void SetUp() override {
        race_test::SampleWorld::SetUp();
        InstallBuiltTables();
    }
};

TEST_F(VersusCodes, TheSameHorseAlwaysGivesTheSameCode) {
    CustomHorse a{}, b{};
    char first[kHorseCodeTextBytes + 1], second[kHorseCodeTextBytes + 1];
    BuildVersusHorse(40, a, first);
    // Moves the generator on, so that equal codes show the text to depend on the horse and not on
    // earlier draws.
    NextRandom();
    BuildVersusHorse(40, b, second);
    EXPECT_STREQ(first, second);
    CustomHorse decoded{};
    // Equal texts alone could both be wrong; decoding one must also give back the horse it was
    // built from.
    ASSERT_EQ(DecodeHorsePassword(decoded, first), 1);
    EXPECT_STREQ(decoded.runner.GetName(), a.runner.GetName());
    EXPECT_EQ(decoded.runner.GetSpeed(), a.runner.GetSpeed());
}

}  // namespace
