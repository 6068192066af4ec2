// Fonts and glyphs: the cache code table, the glyph cache file, custom glyphs and the renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/font.h"
#include "framework/strings.h"
#include "platform/glyph_renderer.h"
#include "platform/host_files.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Glyph bitmaps are fetched through small helpers and compared by content, by amount of ink, or
// with a cache file planted in a temporary directory. The helpers size their result from
// g_CurrentFont, so what they return depends on the font selected last. The fixture releases the
// glyph system before and after each test, and a test plants its cache file before calling
// InitGlyphSystem, which reads or rewrites it. The last tests call the platform renderer directly,
// where a bitmap holds one byte per pixel instead of packed bits.
std::vector<uint8_t> FullWidth(uint16_t code) {
    std::vector<uint8_t> bits(kMaxGlyphBytes, 0);
    GetFullWidthGlyph(code, bits.data());
    bits.resize(static_cast<size_t>(GlyphBytes(g_CurrentFont.w, g_CurrentFont.h)));
    return bits;
}

// The buffer is as large as the biggest glyph, so any font may write into it, and is then cut to a
// cell of half the font's width: 16 bytes for an 8 x 16 cell.
std::vector<uint8_t> HalfWidth(uint8_t code) {
    std::vector<uint8_t> bits(kMaxGlyphBytes, 0);
    GetHalfWidthGlyph(code, bits.data());
    bits.resize(static_cast<size_t>(GlyphBytes(g_CurrentFont.w / 2, g_CurrentFont.h)));
    return bits;
}

// Counts the set bits, which tells a drawn glyph from a blank one without fixing its exact shape.
int Ink(const std::vector<uint8_t>& bits) {
    int n = 0;
    for (uint8_t b : bits) n += __builtin_popcount(b);
    return n;
}

class GlyphTest : public testing::Test {
protected:
    void SetUp() override {
        root = test_support::MakeTempDir("glyphs");
        test_support::FreshPlatform(root);
        // Glyphs loaded by an earlier test would otherwise still be in use, and this test's
        // directory would not be looked at.
        ReleaseGlyphSystem();
        cacheFile = fs::path(root) / "RZQDATAH.RZQ";
    }
    void TearDown() override {
        // The selected font is global, so a test that changed it must not pass it on.
        SelectDefaultFont();
        ReleaseGlyphSystem();
    }
    void WriteCacheFile(size_t size, uint8_t fill) {
        // The stream is a temporary that closes at the end of the statement, so the bytes are on
        // disk before the next call reads them.
        std::ofstream(cacheFile, std::ios::binary) << std::string(size, static_cast<char>(fill));
    }
    std::vector<uint8_t> ReadCacheFile() { return test_support::ReadFileBytes(cacheFile.string()); }
    std::string root;
    fs::path cacheFile;
};

// Indices run on across gaps in the codes: 0x81A7 is 37 and 0x824F is 38. 0x837F gets -1 because
// 0x7F is never a Shift-JIS second byte, so 0x837E and 0x8380 are neighbours at 246 and 247.
TEST(GlyphIndex, FollowsTheCacheCodeTable) {
    const std::pair<uint16_t, int> cases[] = {
        {0x8140, 0},    {0x81A7, 37},   {0x824F, 38},   {0x82F1, 182},  {0x8340, 184},  {0x837E, 246},
        {0x8380, 247},  {0x8396, 269},  {0x8740, 270},  {0x875D, 295},  {0x889F, 296},  {0x8940, 390},
        {0x9872, 3260}, {0x9AA0, 3261}, {0xEA69, 3278}, {0x9873, -1},   {0x837F, -1},   {0x8150, -1},
        {0x8440, -1},   {0x0000, -1},   {0x8751, -1},   {0x9AA1, -1},
    };
    for (auto [code, index] : cases) EXPECT_EQ(FindGlyphIndex(code), index) << std::hex << code;
}

TEST_F(GlyphTest, CacheFileOfTheWrongSizeIsRewrittenAndTheRightSizeKept) {
    // The first two sizes lie one byte on either side of 106384, so a check that only asked for
    // enough bytes would let the larger one through.
    for (size_t size : {size_t{106383}, size_t{106385}, size_t{0}}) {
        WriteCacheFile(size, 0xAB);
        ReleaseGlyphSystem();
        InitGlyphSystem();
        std::vector<uint8_t> data = ReadCacheFile();
        ASSERT_EQ(data.size(), kGlyphCacheFileSize) << size;
        // "A" (code 65) in its half-width slot, and the full-width space blank.
        std::vector<uint8_t> a(data.begin() + (65 - 32) * 16, data.begin() + (66 - 32) * 16);
        // The half-width slots start at code 32 with 16 bytes each, so "A" takes bytes 528 to 543.
        EXPECT_EQ(a, HalfWidth('A'));
        EXPECT_GT(Ink(a), 10);
        // The full-width space is index 0, hence the first 32 bytes of that part.
        EXPECT_EQ(std::count(data.begin() + kCachedFullWidthOffset, data.begin() + kCachedFullWidthOffset + 32, 0), 32);
    }
    // Exactly the right size: used as it is, even when its glyphs are nonsense.
    WriteCacheFile(kGlyphCacheFileSize, 0xAB);
    ReleaseGlyphSystem();
    InitGlyphSystem();
    EXPECT_EQ(ReadCacheFile(), std::vector<uint8_t>(kGlyphCacheFileSize, 0xAB));
    EXPECT_EQ(HalfWidth('A'), std::vector<uint8_t>(16, 0xAB));
    EXPECT_EQ(FullWidth(0x946E), std::vector<uint8_t>(32, 0xAB));   // 馬, cached
    // Codes outside the cache, and every other font, are rendered.
    EXPECT_NE(FullWidth(0x8450), std::vector<uint8_t>(32, 0xAB));
    // Font 13 has the same 16-pixel size as the default, so the cache must be tied to the font
    // itself and not to its size.
    for (int font : {2, 13, 0}) {
        SelectFont(font);
        EXPECT_NE(HalfWidth('A'), std::vector<uint8_t>(HalfWidth('A').size(), 0xAB)) << font;
        EXPECT_NE(FullWidth(0x946E), std::vector<uint8_t>(FullWidth(0x946E).size(), 0xAB)) << font;
    }
}

TEST_F(GlyphTest, ACacheFileThatCannotBeWrittenWholeLeavesTheOldOne) {
    WriteCacheFile(100, 0xAB);
    ReleaseGlyphSystem();
    // 5000 bytes is more than the old file but far less than a whole cache, so the write starts
    // and then fails.
    plat::SetDiskSpaceForTests(5000);   // the disk fills part way through the new file
    InitGlyphSystem();
    plat::SetDiskSpaceForTests(-1);
    EXPECT_EQ(ReadCacheFile(), std::vector<uint8_t>(100, 0xAB));
    // One entry means only the old file is there; a half-written temporary file would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);   // no leftovers
    EXPECT_GT(Ink(HalfWidth('A')), 10);   // drawn without the cache
}

TEST_F(GlyphTest, UnusableCacheFileFallsBackToRendering) {
    // A directory in the file's place makes both reading and writing fail, leaving rendering as
    // the only source of glyphs.
    fs::create_directory(cacheFile);   // can be neither opened nor created as a file
    InitGlyphSystem();
    EXPECT_GT(Ink(FullWidth(0x946E)), 30);
    EXPECT_GT(Ink(HalfWidth('A')), 10);
}

// Blank glyphs must not be stored: a file of the right size is accepted as it is, so it would keep
// the text blank after the fonts came back.
TEST_F(GlyphTest, NoCacheFileIsWrittenWithoutFonts) {
    plat::SetGlyphFontFiles("/nonexistent/gothic.ttf", "/nonexistent/mincho.ttf");
    InitGlyphSystem();
    EXPECT_FALSE(fs::exists(cacheFile));
    EXPECT_EQ(Ink(FullWidth(0x946E)), 0);
    plat::SetGlyphFontFiles("", "");
    // Starting again after a release shows that the earlier failure is not remembered.
    ReleaseGlyphSystem();
    InitGlyphSystem();
    EXPECT_EQ(fs::file_size(cacheFile), kGlyphCacheFileSize);
    EXPECT_GT(Ink(FullWidth(0x946E)), 30);
}

TEST_F(GlyphTest, CachedGlyphsMatchRenderedOnes) {
    InitGlyphSystem();
    const uint16_t codes[] = {0x8140, 0x82A0, 0x8341, 0x889F, 0x946E, 0x9872, 0x9AA0, 0xEA69};
    SelectFont(13);   // 16-pixel mincho: rendered, so the gothic cache shows through nowhere
    std::vector<uint8_t> mincho = FullWidth(0x946E);
    SelectDefaultFont();
    EXPECT_NE(mincho, FullWidth(0x946E));
    for (uint16_t code : codes) {
        std::vector<uint8_t> jis(32, 0);
        // This call takes a JIS code and the helper a Shift-JIS one; both routes must end at the
        // same bits.
        GetGlyphBitmap16(SjisToJis(code), jis.data());
        EXPECT_EQ(jis, FullWidth(code)) << std::hex << code;
        // Comparing two truth values checks both directions: the space has no ink, and every other
        // code has some.
        EXPECT_EQ(Ink(jis) == 0, code == 0x8140) << std::hex << code;
    }
}

TEST_F(GlyphTest, CustomGlyphsBySize) {
    InitGlyphSystem();
    // Rows are padded to whole bytes: 12 pixels take 2 bytes, so 12 rows make 24, and 24 x 24
    // makes 3 * 24 = 72. Each fill byte spells its size, so a mix-up shows at once.
    std::vector<uint8_t> p12(24, 0x12), p16(32, 0x16), p24(72, 0x24), p32(128, 0x32);
    SetCustomGlyph16(0x7636, p16.data());
    SetCustomGlyph12(0x7636, p12.data());
    SetCustomGlyph24(0x7636, p24.data());
    SetCustomGlyph32(0x7636, p32.data());
    std::vector<uint8_t> other(128, 0x77);
    SetCustomGlyph24(0x7634, other.data());   // not one of the four sized codes: ignored
    SetCustomGlyph16(0x7620, other.data());   // outside both tables: ignored
    // Unlike the two before it, this code is accepted, and its first 32 bytes are read back below.
    SetCustomGlyph16(0x777E, other.data());

    struct Case { int font; size_t bytes; uint8_t fill; };
    // Font -1 stands for the default font, and font 7 has no custom glyph, so its buffer must stay
    // zero.
    const Case cases[] = {{2, 24, 0x12}, {-1, 32, 0x16}, {9, 72, 0x24}, {4, 128, 0x32}, {7, 0, 0}};
    for (const Case& c : cases) {
        if (c.font < 0) SelectDefaultFont();
        else SelectFont(c.font);
        std::vector<uint8_t> bits(kMaxGlyphBytes, 0);
        GetCustomGlyph(0x7636, bits.data());
        // Counting over the whole buffer also catches a glyph that writes too many bytes. For font
        // 7 the fill is 0, so every byte has to match.
        EXPECT_EQ(std::count(bits.begin(), bits.end(), c.fill), c.fill ? static_cast<long>(c.bytes) : kMaxGlyphBytes)
            << c.font;
    }
    SelectDefaultFont();
    std::vector<uint8_t> bits(32, 0);
    GetCustomGlyph(0x7634, bits.data());
    EXPECT_EQ(bits, std::vector<uint8_t>(32, 0));
    // Texts reach the custom tables through the Shift-JIS user codes.
    EXPECT_EQ(FullWidth(0xEBB4), p16);                            // 0x7636
    // Lead byte 0xEC gives (0xEC - 0xC1) * 2 + 0x21 = 0x77, and trail byte 0x9E, being below 0x9F,
    // gives 0x9E - 0x20 = 0x7E.
    EXPECT_EQ(FullWidth(0xEC9E), std::vector<uint8_t>(32, 0x77)); // 0x777E
    EXPECT_EQ(FullWidth(0x7636), p16);
    GetGlyphBitmap16(0x7636, bits.data());
    EXPECT_EQ(bits, p16);
    std::vector<uint8_t> zero(32, 0);
    // The custom tables outlive the fixture, so the two 16-pixel slots are blanked for later
    // tests.
    SetCustomGlyph16(0x7636, zero.data());
    SetCustomGlyph16(0x777E, zero.data());
}

TEST(GlyphRenderer, GivesCellsOfTheAskedSize) {
    struct Case { plat::GlyphFace face; int w, h; unsigned code; };
    const Case cases[] = {
        {plat::GlyphFace::Gothic, 16, 16, 0x946E}, {plat::GlyphFace::Gothic, 8, 16, 'A'},
        {plat::GlyphFace::Mincho, 80, 80, 0x946E}, {plat::GlyphFace::GothicVertical, 12, 12, 0x815B},
        {plat::GlyphFace::Gothic, 8, 16, 0x8341},   // squeezed
    };
    for (const Case& c : cases) {
        plat::GlyphBitmap out;
        EXPECT_TRUE(plat::RenderGlyph(c.face, c.w, c.h, c.code, out)) << c.code;
        EXPECT_EQ(out.width, c.w);
        EXPECT_EQ(out.height, c.h);
        // One byte per pixel, so a 16 x 16 cell has 256 entries where the packed form above has
        // 32.
        ASSERT_EQ(out.bits.size(), static_cast<size_t>(c.w * c.h));
        EXPECT_GT(std::count(out.bits.begin(), out.bits.end(), 1), 5);
    }
    plat::GlyphBitmap out;
    // The space may be reported either as a failure or as a success without ink; only a success
    // with ink is wrong.
    EXPECT_FALSE(plat::RenderGlyph(plat::GlyphFace::Gothic, 16, 16, 0x8140, out) && std::count(out.bits.begin(), out.bits.end(), 1) > 0);
    EXPECT_FALSE(plat::RenderGlyph(plat::GlyphFace::Gothic, 0, 16, 'A', out));
    EXPECT_FALSE(plat::RenderGlyph(plat::GlyphFace::Gothic, 16, 16, 0x85A0, out));   // no character
    EXPECT_EQ(std::count(out.bits.begin(), out.bits.end(), 1), 0);
}

TEST(GlyphRenderer, MissingFontFilesGiveBlankGlyphs) {
    plat::SetGlyphFontFiles("/nonexistent/gothic.ttf", "/nonexistent/mincho.ttf");
    for (plat::GlyphFace face : {plat::GlyphFace::Gothic, plat::GlyphFace::GothicVertical, plat::GlyphFace::Mincho}) {
        plat::GlyphBitmap out;
        EXPECT_FALSE(plat::RenderGlyph(face, 16, 16, 0x946E, out));
        // A failed call still gives a blank cell of the full size, 16 * 16 = 256, so a caller can
        // draw it without a special case.
        EXPECT_EQ(out.bits, std::vector<uint8_t>(256, 0));
    }
    plat::SetGlyphFontFiles("", "");
    plat::GlyphBitmap out;
    // Rendering works again once the font setting is put back, so a failed load is not kept.
    EXPECT_TRUE(plat::RenderGlyph(plat::GlyphFace::Gothic, 16, 16, 0x946E, out));
}

}  // namespace
