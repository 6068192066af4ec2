// The chronicle's texts in the sample message sources: each takes exactly the values its
// formatter passes, and fits an entry with names as long as the game's tables allow.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "database/storage/calendar.h"
#include "database/rules/chronicle_census.h"
#include "database/storage/chronicle.h"
#include "database/storage/game_state.h"
#include "tests/media/message_fixture.h"
#include "tests/support/test_paths.h"

namespace {

// The conversions of a format, one letter each: 's' for a text, 'n' for a number.
std::string ConversionKinds(const std::string& format) {
    // Walks the format byte by byte and adds one letter for each value it consumes, so "%s/%s/%d"
    // gives "ssn".
    std::string kinds;
    for (size_t i = 0; i < format.size(); ++i) {
        // Plain char may be signed, and then bytes from 0x80 up would be negative and miss the
        // ranges below.
        unsigned char c = static_cast<unsigned char>(format[i]);
        // These are the lead bytes of Shift-JIS; the step moves over the whole pair, so the second
        // byte is never examined as a character of its own.
        if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
            ++i;   // the trail byte of a double-byte character is never a '%'
            continue;
        }
        if (c != '%') continue;
        // Flags, width and precision are passed over to reach the conversion letter: "%-5.2d"
        // counts as one 'n'.
        size_t j = i + 1;
        while (j < format.size() && std::string("-+ #0=.123456789").find(format[j]) != std::string::npos) ++j;
        // A '%' with no letter after it takes no value and ends the scan.
        if (j >= format.size()) break;
        char conversion = format[j];
        // "%%" prints a percent sign and takes no value. Moving i to the second '%' keeps it from
        // being read as the start of another conversion.
        if (conversion == '%') {
            i = j;
            continue;
        }
        // The letters 's' and 'h' count as text and any other letter as a number, so "%d" and "%u"
        // both give 'n'.
        kinds += std::string("sh").find(conversion) != std::string::npos ? 's' : 'n';
        i = j;
    }
    return kinds;
}

// Unlike a fixture with invented formats, this one compiles the chronicle's real message source,
// so a change to the texts in the data file is tested against the formatters.
class ChronicleMessages : public MessageFixture {
protected:
    void SetUp() override {
        MessageFixture::SetUp();
        LoadGameState(std::vector<uint8_t>(kGameStateBytes, 0).data());
        // Formatter 34004 reads this count and not an argument; 99000 makes it print 99.
        SetPlayerFinishCount(0, 99000);
        AllocChronicle();
        ResetChronicle();
        // A failed ASSERT in the helper returns only from the helper. As the last call in SetUp it
        // leaves nothing to run after it, and GoogleTest then skips the test body.
        OpenChronicleSources();
    }
    void TearDown() override {
        FreeChronicle();
        MessageFixture::TearDown();
    }

    // Only the chronicle's own source file, so that the test does not hang on the others.
    void OpenChronicleSources() {
        const std::string file = std::string(RZQQV_SOURCE_DIR) + "/data/messages/340_chronicle.msg";
        // Binary mode hands the parser the bytes exactly as stored, without newline conversion.
        std::ifstream in(file, std::ios::binary);
        ASSERT_TRUE(in.good()) << file;
        std::stringstream text;
        text << in.rdbuf();
        std::vector<message_tool::MessageSource> entries;
        std::string error;
        ASSERT_TRUE(message_tool::ParseMessageSource(text.str(), file, entries, error)) << error;
        std::map<uint32_t, Bytes> compiled;
        for (const auto& entry : entries) {
            // An id outside the chronicle's range stops the setup. 34019 passes here, but the test
            // below expects it to have no text.
            ASSERT_TRUE(entry.id >= 34000 && entry.id <= 34045) << entry.id;
            ASSERT_TRUE(message_tool::CompileMessage(entry.body, compiled[entry.id], error)) << entry.id << ": " << error;
        }
        // The messages are opened only after every one has compiled, so no test runs on a partial
        // set.
        OpenCompiled(compiled);
    }
};

TEST_F(ChronicleMessages, EachTextTakesItsFormattersValuesAndFitsAnEntry) {
    // The longest names the tables hold: horses 9 characters, owners and ranches 16 bytes, sire
    // lines 14 characters; other values as long as the game makes them.
    const std::string horse(18, 'H');
    // The suffix is part of the value passed, so an owner takes 18 bytes and not 16.
    const std::string owner = std::string(16, 'O') + "氏";
    const std::string alias(16, 'A');
    const std::string ranch(16, 'R');
    const std::string course = "中山";
    const std::string race(16, 'C');
    const std::string line(28, 'L');
    // This is the text form of 99999, 9 times 10000 plus 9999, the number 34041 receives below;
    // both kinds of price are therefore tested at the same length.
    const std::string price = "9億9999万";
    const std::string facility(12, 'F');
    struct Case {
        uint32_t message;
        std::string kinds;
        std::function<void()> log;
    };
    const char* h = horse.c_str();
    // The kinds describe what reaches the format, not the formatter's parameters. 34016 takes two
    // numbers but turns them into texts, hence "sssss"; 34041 does the same with its price. 34004
    // has no parameter and still supplies one number.
    const std::vector<Case> cases = {
        {34000, "", [] { LogChronicle34000(); }},
        {34001, "", [] { LogChronicle34001(); }},
        {34002, "", [] { LogChronicle34002(); }},
        {34003, "", [] { LogChronicle34003(); }},
        {34004, "n", [] { LogChronicle34004(); }},
        {34005, "ssn", [&] { LogChronicle34005(course.c_str(), race.c_str(), 9999); }},
        {34006, "s", [&] { LogChronicle34006(h); }},
        {34007, "s", [&] { LogChronicle34007(h); }},
        {34008, "s", [&] { LogChronicle34008(h); }},
        {34009, "s", [&] { LogChronicle34009(h); }},
        {34010, "s", [&] { LogChronicle34010(h); }},
        {34011, "s", [&] { LogChronicle34011(h); }},
        {34012, "s", [&] { LogChronicle34012(h); }},
        {34013, "s", [&] { LogChronicle34013(h); }},
        {34014, "s", [&] { LogChronicle34014(h); }},
        {34015, "ss", [&] { LogChronicle34015(owner.c_str(), h, 2); }},
        {34016, "sssss", [&] { LogChronicle34016(h, course.c_str(), 1, 3200, "3分22秒5", 1); }},
        {34017, "s", [&] { LogChronicle34017(h); }},
        {34018, "ss", [&] { LogChronicle34018(alias.c_str(), h); }},
        {34020, "s", [&] { LogChronicle34020(ranch.c_str()); }},
        {34021, "s", [&] { LogChronicle34021(ranch.c_str()); }},
        {34022, "s", [&] { LogChronicle34022(ranch.c_str()); }},
        {34023, "s", [&] { LogChronicle34023(h); }},
        {34024, "s", [&] { LogChronicle34024(h); }},
        {34025, "ss", [&] { LogChronicle34025(h, "永遠の名馬"); }},
        {34026, "s", [&] { LogChronicle34026(h); }},
        {34027, "sn", [&] { LogChronicle34027("田中　一郎", 365); }},
        {34028, "s", [&] { LogChronicle34028(h); }},
        {34029, "s", [&] { LogChronicle34029(line.c_str()); }},
        {34030, "", [] { LogChronicle34030(); }},
        {34031, "", [] { LogChronicle34031(); }},
        {34032, "", [] { LogChronicle34032(); }},
        {34033, "", [] { LogChronicle34033(); }},
        {34034, "", [] { LogChronicle34034(); }},
        {34035, "s", [&] { LogChronicle34035(alias.c_str()); }},
        {34036, "s", [&] { LogChronicle34036(alias.c_str()); }},
        {34037, "s", [&] { LogChronicle34037(alias.c_str()); }},
        {34038, "s", [&] { LogChronicle34038(alias.c_str()); }},
        {34039, "ss", [&] { LogChronicle34039(h, price.c_str()); }},
        {34040, "ss", [&] { LogChronicle34040(h, price.c_str()); }},
        {34041, "sss", [&] { LogChronicle34041(h, 99999, owner.c_str()); }},
        {34042, "sss", [&] { LogChronicle34042(h, price.c_str(), ranch.c_str()); }},
        {34043, "ss", [&] { LogChronicle34043("えりも町", ranch.c_str()); }},
        {34044, "ss", [&] { LogChronicle34044(ranch.c_str(), facility.c_str()); }},
        {34045, "ss", [&] { LogChronicle34045(ranch.c_str(), facility.c_str()); }},
    };
    // The ids 34000 to 34045 make 46, less 34019, which has no formatter.
    ASSERT_EQ(cases.size(), 45u);   // every formatter once
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const std::string format = Text(c.message);
        // An empty format has no conversions, so without this check a missing text would pass for
        // messages such as 34000 that take no values.
        ASSERT_FALSE(format.empty());
        // A format that disagrees with its formatter would read a number as a text or the reverse,
        // so this is checked before the formatter runs.
        EXPECT_EQ(ConversionKinds(format), c.kinds);
        ResetChronicle();
        c.log();
        // An entry longer than 66 bytes is dropped and not shortened, so a count of 0 means that
        // the wording leaves too little room for the names.
        ASSERT_EQ(CountChronicleEntries(), 1u) << "too long for an entry with the longest names";
    }
    // No formatter uses 34019, so its text must stay empty.
    EXPECT_TRUE(Text(34019).empty());
}

}  // namespace
