// Horse names: the kana code, the dictionary file and its loader, created names, the list of names
// in use and the name generator.
#include <cstring>
#include <random>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "database/entities/ability.h"
#include "database/storage/calendar.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/horse_names.h"
#include "database/storage/kana_code.h"
#include "database/entities/owner.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/racehorse.h"
#include "database/entities/sire_line.h"
#include "database/storage/stable_reservation_slots.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "database/entities/young_horse.h"
#include "framework/app.h"
#include "framework/numbers.h"
#include "platform/platform.h"
#include "tests/database/breeding_fixture.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_support.h"
#include "tools/name_dictionary_writer.h"

namespace {

using breeding_test::BreedingWorld;
using breeding_test::MakePlainDictionary;

std::string Code(const char* text, uint32_t capacity = 64) {
    uint8_t code[64] = {};
    EncodeKanaName(text, code, capacity);
    return std::string(reinterpret_cast<const char*>(code));
}

std::string Decode(const std::string& code, uint32_t capacity = 64) {
    char text[64] = {};
    DecodeKanaName(reinterpret_cast<const uint8_t*>(code.c_str()), text, capacity);
    return text;
}

// ---- Kana code -----------------------------------------------------------------------------------

TEST(KanaCode, EveryCharacterOfANameTakesOneByteAndComesBack) {
    const char* const texts[] = {"アイウエオヴヶー・", "ぁあんゐ", "Silver Moon's Kid-Jr.", "ガンバレ0123"};
    for (const char* t : texts) {
        EXPECT_EQ(Code(t).size(), KanaNameLength(t)) << t;
        EXPECT_EQ(Decode(Code(t)), t) << t;
    }
    EXPECT_EQ(KanaNameLength("アイウ"), 3u);
    // Katakana sort in kana order; the space and the marks the join rule tests have their bytes.
    EXPECT_LT(static_cast<uint8_t>(Code("ア")[0]), static_cast<uint8_t>(Code("イ")[0]));
    EXPECT_EQ(static_cast<uint8_t>(Code(" ")[0]), kKanaCodeSpace);
    EXPECT_EQ(static_cast<uint8_t>(Code("'")[0]), kKanaCodeApostrophe);
    EXPECT_TRUE(IsKanaCodeCapitalLatin(static_cast<uint8_t>(Code("Q")[0])));
    EXPECT_FALSE(IsKanaCodeCapitalLatin(static_cast<uint8_t>(Code("q")[0])));
}

TEST(KanaCode, ForeignFormsFoldAndUnknownCharactersDrop) {
    EXPECT_EQ(Decode(Code("ＡＢｃ１")), "ABc1");
    EXPECT_EQ(Decode(Code("ア漢イ")), "アイ");
    EXPECT_EQ(Code("\x83"), "");   // a lead byte cut off by the end is no character
}

TEST(KanaCode, BothDirectionsStayInsideTheirBuffers) {
    // Capacity counts the terminator: three bytes hold two characters.
    EXPECT_EQ(Code("アイウエ", 3).size(), 2u);
    uint8_t none[1] = {0x55};
    EXPECT_EQ(EncodeKanaName("ア", none, 0), 0u);
    EXPECT_EQ(none[0], 0x55);
    // Decoding never splits a double-byte character: four bytes hold one kana and the terminator.
    EXPECT_EQ(Decode(Code("アイ"), 4), "ア");
    EXPECT_EQ(Decode(Code("アイ"), 5), "アイ");
}

// ---- Dictionary file -----------------------------------------------------------------------------

class NameDictionary : public BreedingWorld {};

tools::NameDictionarySource SmallDictionary() {
    tools::NameDictionarySource s;
    s.words = {{"ソラ", "Sora", 1}, {"カゼ", "Kaze", 0x0001 | tools::kAttrNotMale}, {"ミナト", "Minato", 2}};
    for (int i = 0; i < 300; ++i) {
        s.presets.push_back(static_cast<uint16_t>(i % 3));
        s.presets.push_back(i % 2 ? 0xFFFF : static_cast<uint16_t>((i + 1) % 3));
    }
    return s;
}

TEST_F(NameDictionary, RoundTripThroughTheWriter) {
    LoadDictionary(SmallDictionary());
    ASSERT_EQ(GetDictionaryWordCount(), 3u);
    char text[40];
    GetWordText(2, text, 0, sizeof text);
    EXPECT_STREQ(text, "ミナト");
    GetWordText(2, text, 1, sizeof text);
    EXPECT_STREQ(text, "Minato");
    GetWordText(0, text, 1, sizeof text);
    EXPECT_STREQ(text, "Sora");
    EXPECT_EQ(GetWordAttrKind(2), 2u);
    EXPECT_EQ(GetWordAttrBit2(1), 1u);
    EXPECT_EQ(GetWordAttrBit2(0), 0u);
    uint16_t pair[2];
    GetPresetName(4, pair);
    EXPECT_EQ(pair[0], 1u);
    EXPECT_EQ(pair[1], 2u);
    EXPECT_STREQ(GetPresetNameText(4, pair), "カゼミナト");
    GetPresetName(300, pair);
    EXPECT_EQ(pair[0], 0xFFFF);
}

TEST_F(NameDictionary, TheShippedWordListBuildsAndCoversEveryKindOfHorse) {
    const std::string out = root_ + "/RZQDATA3.RZQ";
    std::string error;
    ASSERT_TRUE(tools::WriteNameDictionary(std::string(RZQQV_SOURCE_DIR) + "/data/names", out, error)) << error;
    LoadNameDictionary();
    EXPECT_GT(GetDictionaryWordCount(), 400u);
    std::set<std::string> presets;
    for (uint32_t i = 0; i < kPresetNameCount; ++i) {
        uint16_t pair[2];
        std::string text = GetPresetNameText(i, pair);
        EXPECT_TRUE(IsWordIdValid(pair[0])) << i;
        EXPECT_TRUE(IsNamePairShort(pair)) << i;
        EXPECT_LE(text.size(), i < 150 ? 18u : 28u) << i;
        presets.insert(text);
    }
    EXPECT_EQ(presets.size(), 300u);
}

// The word list gives only the katakana: the Latin form is read from it sound by sound.
TEST(LatinForms, AreReadFromTheKatakana) {
    const std::pair<const char*, const char*> cases[] = {
        {"ミポス", "Mipos"},   {"ウバス", "Ubas"},   {"ラパド", "Rapad"},     {"ガノル", "Ganol"},
        {"タトー", "Tato"},    {"ティク", "Tik"},    {"ヴェポア", "Vepoa"},   {"シミゴ", "Shimigo"},
        {"ファアオド", "Faaod"}, {"パボパン", "Pabopan"}, {"ト", "To"},        {"ジャ", ""},
    };
    for (const auto& [kana, latin] : cases) EXPECT_EQ(tools::LatinFormOf(kana), latin) << kana;
}

TEST_F(NameDictionary, WriterRefusesWhatTheLoaderCouldNotRead) {
    std::vector<uint8_t> bytes;
    std::string error;
    tools::NameDictionarySource s = SmallDictionary();
    s.words[0].form0 = "アイウエオカキクケコサシスセソタチツテ";   // 19 kana
    EXPECT_FALSE(tools::BuildNameDictionary(s, bytes, error));
    s = SmallDictionary();
    s.words[1].form1 = "漢字";
    EXPECT_FALSE(tools::BuildNameDictionary(s, bytes, error));
    s = SmallDictionary();
    s.words[1].form1 = "Sora";   // two words of one Latin form
    EXPECT_FALSE(tools::BuildNameDictionary(s, bytes, error));
    s = SmallDictionary();
    s.presets.pop_back();
    EXPECT_FALSE(tools::BuildNameDictionary(s, bytes, error));
    s = SmallDictionary();
    s.presets[7] = 3;
    EXPECT_FALSE(tools::BuildNameDictionary(s, bytes, error));
    EXPECT_FALSE(tools::CheckNameCoverage(SmallDictionary(), error));
}

// A malformed file ends the program through the file-open exit, without reading past its bytes.
TEST_F(NameDictionary, MalformedFilesAreRefusedAsTheFatalFileError) {
    std::vector<uint8_t> good;
    std::string error;
    ASSERT_TRUE(tools::BuildNameDictionary(SmallDictionary(), good, error));
    const uint32_t n = 3, textStart = 2 + 8 * n;
    auto withU32 = [&](uint32_t offset, uint32_t value) {
        std::vector<uint8_t> b = good;
        for (int i = 0; i < 4; ++i) b[offset + i] = static_cast<uint8_t>(value >> (8 * i));
        return b;
    };
    auto withU16 = [&](uint32_t offset, uint32_t value) {
        std::vector<uint8_t> b = good;
        b[offset] = static_cast<uint8_t>(value);
        b[offset + 1] = static_cast<uint8_t>(value >> 8);
        return b;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"empty file", {}},
        {"count only", {3, 0}},
        {"shorter than the presets", std::vector<uint8_t>(good.begin(), good.begin() + 1000)},
        {"cut in the attributes", std::vector<uint8_t>(good.begin(), good.end() - 1201)},
        {"count of no words", withU16(0, 0)},
        {"count larger than the file", withU16(0, 400)},
        {"count of created-name ids", withU16(0, 15000)},
        {"offset past the texts", withU32(2 + 4 * 3, 5000)},
        {"offsets going backwards", withU32(2 + 4 * 2, 1)},
        {"first offset not at the start", withU32(2, 1)},
        {"zero byte in the texts", [&] { auto b = good; b[textStart + 1] = 0; return b; }()},
        {"byte of no character in the texts", [&] { auto b = good; b[textStart + 1] = 0xF5; return b; }()},
        {"one byte short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"two bytes short", std::vector<uint8_t>(good.begin(), good.end() - 2)},
        {"three bytes short", std::vector<uint8_t>(good.begin(), good.end() - 3)},
        {"one byte long", [&] { auto b = good; b.push_back(0); return b; }()},
        {"attribute bit 11", [&] { auto b = good; b[good.size() - 1200 - 1] |= 0x08; return b; }()},
        {"preset past the words", withU16(static_cast<uint32_t>(good.size()) - 4, 3)},
    };
    // A form of 19 code bytes: the texts region of a crafted file.
    {
        std::vector<uint8_t> b;
        b.push_back(1);
        b.push_back(0);
        for (uint32_t v : {0u, 19u}) {
            for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
        for (int i = 0; i < 20; ++i) b.push_back(0x01);
        b.insert(b.end(), 2 + 1200, 0);
        cases.push_back({"word form of 19 bytes", b});
    }
    for (const Case& c : cases) {
        WriteDictionaryFile(c.bytes);
        int code = -1;
        try {
            LoadNameDictionary();
        } catch (const plat::ExitRequested& e) {
            code = e.code;
        }
        EXPECT_EQ(code, kExitFatal) << c.what;
        EXPECT_EQ(GetDictionaryWordCount(), 0u) << c.what;
        EXPECT_EQ(g_NameTextMem.GetData(), nullptr) << c.what;
    }
}

// Damaged dictionaries either load whole or end the program as a missing one does; what loads
// gives every word's forms and every preset without a read outside the blocks.
TEST_F(NameDictionary, DamagedDictionariesNeverReadOutsideTheirBlocks) {
    std::vector<uint8_t> good;
    std::string error;
    ASSERT_TRUE(tools::BuildNameDictionary(SmallDictionary(), good, error));
    std::mt19937 rng(77);
    int loaded = 0;
    for (int i = 0, rounds = test_support::FuzzRounds(400); i < rounds; ++i) {
        std::vector<uint8_t> b = good;
        for (int h = 1 + static_cast<int>(rng() % 3); h > 0; --h) {
            size_t at = rng() % b.size();
            switch (rng() % 4) {
            case 0: b[at] = static_cast<uint8_t>(rng()); break;
            case 1: b[at % 40] = static_cast<uint8_t>(rng()); break;   // the count and the index
            case 2: b.resize(b.size() - 1 - rng() % 4); break;
            default: b.insert(b.begin() + static_cast<long>(at), static_cast<uint8_t>(rng())); break;
            }
        }
        WriteDictionaryFile(b);
        try {
            LoadNameDictionary();
        } catch (const plat::ExitRequested&) {
            EXPECT_EQ(GetDictionaryWordCount(), 0u);
            continue;
        }
        ++loaded;
        char text[64];
        for (uint32_t w = 0; w < GetDictionaryWordCount(); ++w) {
            for (uint32_t form : {0u, 1u}) GetWordText(w, text, form, sizeof text);
            GetWordAttrKind(w);
        }
        for (uint32_t k = 0; k < kPresetNameCount; ++k) {
            uint16_t pair[2];
            GetPresetNameText(k, pair);
        }
    }
    EXPECT_GT(loaded, 0);
}

TEST_F(NameDictionary, MissingFileEndsTheProgram) {
    int code = -1;
    try {
        LoadNameDictionary();
    } catch (const plat::ExitRequested& e) {
        code = e.code;
    }
    EXPECT_EQ(code, kExitFatal);
}

// ---- Word ids, created names, pair texts ----------------------------------------------------------

TEST_F(NameDictionary, WordIdsAndCreatedNames) {
    LoadDictionary(SmallDictionary());
    EXPECT_TRUE(IsWordIdValid(2));
    EXPECT_FALSE(IsWordIdValid(3));
    EXPECT_FALSE(IsWordIdValid(14999));
    EXPECT_TRUE(IsWordIdValid(15000));
    EXPECT_TRUE(IsWordIdValid(39999));
    EXPECT_FALSE(IsWordIdValid(40000));
    EXPECT_TRUE(IsWordIdOrNone(0xFFFF));
    uint8_t code[20];
    EXPECT_EQ(GetWordCode(0xFFFF, code, 0), 0u);
    EXPECT_EQ(GetWordCode(0, code, 2), 0u);
    // A created name's attributes are word 0's; a bad id reads the defaults.
    EXPECT_EQ(GetWordAttrKind(15000), GetWordAttrKind(0));
    EXPECT_EQ(GetWordAttrBit8(40000), 1u);

    const uint32_t id = AddCreatedName("ハヤテ");
    ASSERT_EQ(id, 15004u);   // slots 0-3 are the crown names
    char text[40];
    GetWordText(id, text, 0, sizeof text);
    EXPECT_STREQ(text, "ハヤテ");
    GetWordText(id, text, 1, sizeof text);
    EXPECT_STREQ(text, "ハヤテ");

    // Nine characters fill a slot; a tenth is cut.
    SetCreatedName(5, "アイウエオカキクケコ");
    GetCreatedNameCode(5, code);
    EXPECT_EQ(Decode(reinterpret_cast<char*>(code)), "アイウエオカキクケ");
    // A slot beyond the table is no slot: the last real slot keeps its name.
    SetCreatedName(24999, "ノコリ");
    SetCreatedName(25000, "コワス");
    GetWordText(15000 + 24999, text, 0, sizeof text);
    EXPECT_STREQ(text, "ノコリ");

    EXPECT_EQ(GetCrownNameSlot(56, 1, "ホシ"), 15001u);
    EXPECT_EQ(GetCrownNameSlot(56, 1, "ツキ"), 15001u);
    GetWordText(15001, text, 0, sizeof text);
    EXPECT_STREQ(text, "ホシ");
    EXPECT_EQ(GetCrownNameSlot(12, 0, "ホシ"), 0xFFFFu);

    for (uint32_t i = 4; i < kCreatedNameSlots; ++i) GetCreatedNameSlot(i)[0] = 'x';
    EXPECT_EQ(FindFreeCreatedNameSlot(), kCreatedNameSlots);
    EXPECT_EQ(AddCreatedName("ミチ"), 0xFFFFu);
}

TEST_F(NameDictionary, PairTextsJoinLatinWordsWithASpace) {
    tools::NameDictionarySource s = SmallDictionary();
    s.words.push_back({"オー", "O'", 1});
    s.words.push_back({"スター", "Star", 1});
    LoadDictionary(s);
    char text[40];
    uint16_t soraStar[2] = {0, 4}, oStar[2] = {3, 4}, alone[2] = {2, 0xFFFF};
    GetNamePairText(soraStar, text, 1, sizeof text);
    EXPECT_STREQ(text, "Sora Star");
    GetNamePairText(oStar, text, 1, sizeof text);
    EXPECT_STREQ(text, "O'Star");
    GetNamePairText(soraStar, text, 0, sizeof text);
    EXPECT_STREQ(text, "ソラスター");
    EXPECT_STREQ(GetNamePairTextRotating(alone, 0), "ミナト");
}

// ---- Names in use --------------------------------------------------------------------------------

TEST_F(NameDictionary, NamesInUseComeFromTheTablesAndTheReservedList) {
    LoadDictionary(SmallDictionary());
    SetRegistryNameWord(7, 0, 0);
    SetRegistryNameWord(7, 1, 2);
    ASSERT_TRUE(SetSireLineName(3, "ライン"));
    ASSERT_TRUE(SetSireTreeCellName(2, 5, 1, "キ"));
    ClearStableReservations();
    for (uint32_t y = 0; y < 5; ++y) AddStableReservation(y);
    SetReservationName(4, 1);   // the fifth reservation holds word 1
    ASSERT_TRUE(BuildNameUsage(0));
    EXPECT_TRUE(IsNameInUse("ソラミナト"));
    EXPECT_TRUE(IsNameInUse("ライン"));
    EXPECT_TRUE(IsNameInUse("キ"));
    EXPECT_TRUE(IsNameInUse("カゼ"));
    EXPECT_FALSE(IsNameInUse("ソラ"));
    EXPECT_FALSE(IsNameAvailable("ソラミナト", 18));
    EXPECT_FALSE(IsNameAvailable("アイウエオカキクケコ", 18));   // 20 bytes
    EXPECT_TRUE(IsNameAvailable("アイウエオカキクケ", 18));

    EXPECT_EQ(AddReservedName("ヨアケ"), 1u);
    EXPECT_TRUE(IsNameInUse("ヨアケ"));
    // The reserved list takes 5,000 names and refuses the rest without writing beyond itself.
    for (uint32_t i = 1; i < kReservedNameCapacity; ++i) AddReservedName("ヨル");
    EXPECT_EQ(AddReservedName("ユウヒ"), kReservedNameCapacity);
    EXPECT_FALSE(IsNameInUse("ユウヒ"));
    FreeNameUsage();
    EXPECT_FALSE(IsNameInUse("ヨアケ"));
}

// Reserved names are looked up by their code sum: names of one sum (the same kana in another order)
// are all found, and a name reserved before the lists were freed is gone from the rebuilt ones.
TEST_F(NameDictionary, ReservedNamesOfOneSumAndAfterARebuild) {
    ASSERT_TRUE(BuildNameUsage(0));
    AddReservedName("ヨアケ");
    AddReservedName("アケヨ");
    AddReservedName("ソラ");
    EXPECT_TRUE(IsNameInUse("ヨアケ"));
    EXPECT_TRUE(IsNameInUse("アケヨ"));
    EXPECT_FALSE(IsNameInUse("ケヨア"));
    FreeNameUsage();
    ASSERT_TRUE(BuildNameUsage(0));
    EXPECT_FALSE(IsNameInUse("ヨアケ"));
    AddReservedName("ケヨア");
    EXPECT_TRUE(IsNameInUse("ケヨア"));
    EXPECT_FALSE(IsNameInUse("アケヨ"));
    FreeNameUsage();
}

// The one check of a name the player gives his young horse: the tables, the names handed out and
// the names given to his other young horses count; the horse's own names never do. The list a
// naming builds for itself goes with it; one built further out stays.
TEST_F(NameDictionary, AYoungHorsesNameIsCheckedAgainstEveryNameButItsOwn) {
    LoadDictionary(SmallDictionary());
    ASSERT_TRUE(SetSireLineName(3, "ミカヅキ"));
    ClearAllYoungHorseNotes();
    for (uint32_t y : {10u, 11u, 12u, 13u}) {
        SetYoungHorseAbilityId(y, y);
        SetYoungHorseOwner(y, y == 12 ? 3 : kPlayerOwner);
        ASSERT_LT(AllocYoungNote(y), kYoungNoteCount);
    }
    // Young horse 13 is not named: its note holds the provisional name it was made with.
    const std::string provisional = GetYoungNoteText(FindYoungNote(13));
    ASSERT_FALSE(provisional.empty());
    EXPECT_STREQ(GetYoungHorseGivenName(13), "");
    SetYoungNoteText(FindYoungNote(10), "ホシノカケラ");
    SetYoungNoteText(FindYoungNote(11), "ハヤテ");
    SetYoungNoteText(FindYoungNoteRaw(12), "ツムジ");   // a note left on a horse no longer his
    AddStableReservation(11);
    SetReservationName(11, AddCreatedName("ツキノワ"));   // 11's racing name, chosen before
    {
        // Built while a list of ids is held from the work sub-heap, as at the main screen's lists:
        // the lists' keys still lie on their boundaries.
        const SubHeapBuffer ids(g_WorkHeap, 4802);
        const ScopedNameUsage usage;
        ASSERT_TRUE(IsNameUsageBuilt());
        AddReservedName("ヨアケ");   // handed out since
        struct Case {
            const char* name;
            uint32_t horse;
            bool taken;
        };
        const Case cases[] = {
            {"ミカヅキ", 10, true},       // a sire line's
            {"ヨアケ", 10, true},         // handed out
            {"ハヤテ", 10, true},         // given to young horse 11
            {"ツキノワ", 10, true},       // young horse 11's racing name
            {"ホシノカケラ", 10, false},  // its own given name
            {"ハヤテ", 11, false},
            {"ツキノワ", 11, false},      // its own racing name
            {"ツムジ", 10, false},
            {provisional.c_str(), 10, false},
            {"ソラ", 10, false},
        };
        for (const Case& c : cases) EXPECT_EQ(IsYoungHorseNameTaken(c.name, c.horse) != 0, c.taken) << c.name << " for " << c.horse;
    }
    EXPECT_FALSE(IsNameUsageBuilt());
    ASSERT_TRUE(BuildNameUsage(0));
    AddReservedName("ヨアケ");
    { const ScopedNameUsage usage; }
    EXPECT_TRUE(IsNameInUse("ヨアケ")) << "the year end's list and its handed-out names stay";
    FreeNameUsage();
}

// ---- Generation ----------------------------------------------------------------------------------

// A dictionary whose words each shut out one sex, one coat group, one owner kind or one place,
// so that every generated name shows whether the generator kept to the attributes.
tools::NameDictionarySource MixedDictionary() {
    tools::NameDictionarySource s = MakePlainDictionary(240);
    const uint16_t kinds[] = {0, 1, 2, 3};
    const uint16_t bans[] = {0, tools::kAttrNotMale, tools::kAttrNotFemale, tools::kAttrNotBayCoats,
                             tools::kAttrNotGreyCoats, tools::kAttrNotDarkCoats, tools::kAttrNotFirst,
                             tools::kAttrNotSecond, tools::kAttrStrongOnly, tools::kAttrNever};
    for (size_t i = 0; i < s.words.size(); ++i) {
        s.words[i].attributes = static_cast<uint16_t>(kinds[i % 4] | bans[(i / 4) % 10]);
    }
    return s;
}

bool FitsHorse(uint32_t w, uint32_t place, uint32_t sex, uint32_t coat, uint32_t country) {
    if (GetWordAttrBit8(w) || GetWordAttrBit7(w)) return false;   // our horses are not strong
    if (sex == 0 ? GetWordAttrBit2(w) : GetWordAttrBit3(w)) return false;
    if ((coat == 0 || coat == 2 || coat == 3) && GetWordAttrBit4(w)) return false;
    if ((coat == 1 || coat == 4 || coat == 5) && GetWordAttrBit6(w)) return false;
    if (coat >= 6 && GetWordAttrBit5(w)) return false;
    const uint32_t kind = GetWordAttrKind(w);
    if ((kind == 0 && country != 0) || (kind == 2 && country != 7)) return false;
    return place == 0 ? !GetWordAttrBit9(w) : !GetWordAttrBit10(w);
}

TEST_F(NameDictionary, GeneratedNamesFitTheHorseAndAreFree) {
    LoadDictionary(MixedDictionary());
    ASSERT_TRUE(BuildNameUsage(0));
    // Owners of Japan (location 0), France (5) and America (2).
    const uint32_t locations[] = {0, 5, 2};
    const uint32_t countries[] = {0, 7, 1};
    std::set<std::string> handedOut;
    uint32_t young = 0;
    for (uint32_t o = 0; o < 3; ++o) {
        SetOwnerAffiliation(o + 1, locations[o]);
        for (uint32_t sex = 0; sex < 2; ++sex) {
            for (uint32_t coat : {0u, 4u, 7u}) {
                for (int repeat = 0; repeat < 4; ++repeat, ++young) {
                    SetAbilitySpeed(young, 40);
                    SetAbilityCoatColour(young, coat);
                    SetYoungHorseAbilityId(young, young);
                    SetYoungHorseOwner(young, o + 1);
                    SetYoungHorseSex(young, sex);
                    NameGenerator g;
                    ASSERT_TRUE(g.Init(10000, young, 0));
                    for (int k = 0; k < 20; ++k) {
                        uint16_t pair[2] = {0xFFFF, 0xFFFF};
                        g.Build(pair, 0, 0);
                        EXPECT_TRUE(FitsHorse(pair[0], 0, sex, coat, countries[o]) &&
                                    FitsHorse(pair[1], 1, sex, coat, countries[o]))
                            << pair[0] << " " << pair[1] << " sex " << sex << " coat " << coat << " owner " << o;
                    }
                    char text[40];
                    ASSERT_TRUE(g.CandidatesForYoungHorse(young, text, sizeof text));
                    EXPECT_FALSE(IsNameInUse(text));
                    EXPECT_TRUE(handedOut.insert(text).second);
                    AddReservedName(text);
                }
            }
        }
    }
}

TEST_F(NameDictionary, GenerationEndsWhenNoWordFits) {
    tools::NameDictionarySource s = MakePlainDictionary(30);
    for (auto& w : s.words) w.attributes |= tools::kAttrNever;
    LoadDictionary(s);
    ASSERT_TRUE(BuildNameUsage(0));
    SetYoungHorseAbilityId(0, 0);
    SetYoungHorseSex(0, 1);
    NameGenerator g;
    uint16_t pair[2];
    // No dictionary word may be chosen: the presets of the horse's kind stand in.
    ASSERT_TRUE(g.GenerateForYoungHorse(100, pair));
    uint16_t preset[2];
    bool isPreset = false;
    for (uint32_t i = 0; i < kPresetNameCount; ++i) {
        GetPresetName(i, preset);
        isPreset = isPreset || (preset[0] == pair[0] && preset[1] == pair[1]);
    }
    EXPECT_TRUE(isPreset);

    // With every preset taken too, a created name ends the search.
    for (uint32_t i = 0; i < kPresetNameCount; ++i) AddReservedName(GetPresetNameText(i, preset));
    ASSERT_TRUE(g.GenerateForYoungHorse(100, pair));
    EXPECT_GE(pair[0], kCreatedNameFirstId);
    EXPECT_EQ(pair[1], 0xFFFF);
    const char* text = GetNamePairTextRotating(pair, 0);
    EXPECT_GT(std::strlen(text), 0u);
    EXPECT_FALSE(IsNameInUse(text));
}

TEST_F(NameDictionary, GenerationEndsWhenEveryNameIsTaken) {
    LoadDictionary(MakePlainDictionary(6));
    ASSERT_TRUE(BuildNameUsage(0));
    uint16_t pair[2];
    for (uint32_t a = 0; a < 6; ++a) {
        for (uint32_t b = 0; b < 6; ++b) {
            pair[0] = static_cast<uint16_t>(a);
            pair[1] = static_cast<uint16_t>(b);
            AddReservedName(GetNamePairTextRotating(pair, 0));
        }
    }
    NameGenerator g;
    ASSERT_TRUE(g.GenerateForYoungHorse(10, pair));
    EXPECT_GE(pair[0], kCreatedNameFirstId);
}

TEST(NameLimits, HomeRangesTake18BytesTheOthers28) {
    EXPECT_EQ(GetNameLimitOfHorse(1000), 18u);
    EXPECT_EQ(GetNameLimitOfHorse(3000), 28u);
    EXPECT_EQ(GetNameLimitOfHorse(5000), 18u);
    EXPECT_EQ(GetNameLimitOfHorse(8500), 28u);
    EXPECT_EQ(GetNameLimitOfHorse(9400), 18u);
}

}  // namespace
