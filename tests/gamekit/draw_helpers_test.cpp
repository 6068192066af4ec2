// The drawing helpers over solid-coloured stand-in pictures, so that every pixel tells which
// picture landed there: money columns, the digit sets' steps, the shine running across a name,
// gauges, figure keys and the layers of a horse picture.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "database/entities/ability.h"
#include "database/entities/stallion.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "framework/app.h"
#include "gamekit/draw_helpers.h"
#include "framework/widget.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "tests/support/test_support.h"
#include "tools/picture_writer.h"

namespace {

using picture_tool::Picture;

// The colour of picture p in these tests: never 0, different for every id used here.
uint16_t ColourOf(int32_t p) { return static_cast<uint16_t>((p * 37) % 0x7FFE + 1); }

constexpr int32_t kPackStarts[7] = {0, 733, 2008, 3226, 4488, 5771, 6395};

class DrawHelpersTest : public testing::Test {
protected:
    void SetUp() override {
        root_ = test_support::MakeTempDir("draw-helpers");
        platform_ = &test_support::StartMainWindow(root_);
        ASSERT_TRUE(g_ScratchHeap.Init(kScratchHeapBytes));
        // Every picture the tests look for, solid in its own colour, at its own size.
        std::map<int32_t, std::pair<int32_t, int32_t>> sizes;
        for (int32_t p = 5724; p <= 5735; ++p) sizes[p] = {8, 16};
        for (int32_t p : {5736, 5737, 5738, 5739}) sizes[p] = {16, 16};
        sizes[5741] = {32, 16};
        for (int32_t p = 5742; p <= 5744; ++p) sizes[p] = {8, 16};
        for (int32_t p = 5747; p <= 5756; ++p) sizes[p] = {16, 24};
        for (int32_t p : {5757, 5758}) sizes[p] = {24, 24};
        sizes[36] = {57, 16};
        for (int32_t p = 811; p <= 830; ++p) sizes[p] = {32, 16};
        for (const auto& [id, size] : sizes) Put(id, Picture(size.first, size.second, ColourOf(id)));
        // The shine texture: each column its own colour; the glyph of ア all letter colour, the one
        // of "I" half letter colour.
        Picture shine(672, 28);
        for (int32_t y = 0; y < 28; ++y)
            for (int32_t x = 0; x < 672; ++x) shine.At(x, y) = static_cast<uint16_t>(0x1000 + x);
        Put(674, shine);
        Put(5152, Picture(24, 28, 0x7C1F));
        Picture letterI(10, 28, 0x7C1F);
        for (int32_t y = 0; y < 28; ++y) letterI.At(0, y) = 0x0421;
        Put(5107, letterI);
        WritePacks();
        pool_.resize(kPicturePoolBytes);
        ASSERT_EQ(g_PackPictureCache.InitPool(pool_.data(), kPicturePoolBytes), 1);
        canvas_ = std::make_unique<Widget>(kMainWindowId, 1, 0, 0, 0, 320, 260, 0);
    }
    void TearDown() override {
        canvas_.reset();
        g_PackPictureCache.Term();
        CloseKeyedArchives();
        g_ScratchHeap.Release();
    }

    void Put(int32_t id, const Picture& p) { pictures_[id] = p; }
    void WritePacks() {
        for (int pack = 0; pack < 6; ++pack) {
            std::vector<Picture> list(static_cast<size_t>(kPackStarts[pack + 1] - kPackStarts[pack]));
            for (const auto& [id, p] : pictures_)
                if (id >= kPackStarts[pack] && id < kPackStarts[pack + 1]) list[id - kPackStarts[pack]] = p;
            std::string error;
            ASSERT_TRUE(picture_tool::WritePicturePack(root_ + "/" + PackPictureCache::GetPackFileName(pack), list,
                                                       error))
                << error;
        }
    }
    uint16_t At(int32_t x, int32_t y) const {
        return *ImagePixelOf(canvas_->region, x, y);
    }
    static const uint16_t* ImagePixelOf(const DisplayRegion& r, int32_t x, int32_t y) {
        int32_t row = r.rowDirection >= 0 ? r.imageH - 1 - y : y;
        return r.pixels + static_cast<size_t>(row) * r.imageW + x;
    }
    void ClearCanvas() { canvas_->DrawBox(0, 0, 320, 260, 0, 0, 0); }

    std::string root_;
    plat::null::NullPlatform* platform_ = nullptr;
    std::map<int32_t, Picture> pictures_;
    std::vector<uint8_t> pool_;
    std::unique_ptr<Widget> canvas_;
};

TEST_F(DrawHelpersTest, MoneyIsWrittenInOkuAndManAndEndsAtTheRightOfItsWidth) {
    struct Case {
        int32_t amount;
        std::vector<std::pair<int32_t, int32_t>> drawn;   // x, picture
    };
    const Case cases[] = {
        {12345, {{24, 5725}, {32, 5737}, {48, 5726}, {56, 5727}, {64, 5728}, {72, 5729}, {80, 5736}, {96, 5738}}},
        {20000, {{72, 5726}, {80, 5737}, {96, 5738}}},   // a whole number of 億: no 万
        {0, {{72, 5724}, {80, 5736}, {96, 5738}}},
        {7, {{72, 5731}, {80, 5736}, {96, 5738}}},
    };
    for (const Case& c : cases) {
        ClearCanvas();
        DrawMoney(*canvas_, 0, 10, 112, c.amount);
        std::map<int32_t, int32_t> expect(c.drawn.begin(), c.drawn.end());
        // Each 8-pixel column shows the picture that starts there, the second half of a 16-pixel
        // picture, or nothing at all.
        for (int32_t x = 0; x < 112; x += 8) {
            uint16_t want = 0;
            if (expect.count(x))
                want = ColourOf(expect[x]);
            else if (expect.count(x - 8) && pictures_[expect[x - 8]].width == 16)
                want = ColourOf(expect[x - 8]);
            EXPECT_EQ(At(x + 1, 12), want) << "amount " << c.amount << " at x + " << x;
        }
    }
    // Without a width the amount starts at x.
    ClearCanvas();
    DrawMoney(*canvas_, 8, 10, 0, 20000);
    EXPECT_EQ(At(9, 12), ColourOf(5726));
    EXPECT_EQ(At(17, 12), ColourOf(5737));
}

TEST_F(DrawHelpersTest, DigitSetsStepOverTheirCharacters) {
    // Record digits: 位 takes 16 pixels, 勝 32.
    DrawRecordDigits(*canvas_, 0, 0, "(3)位12勝");
    const std::pair<int32_t, int32_t> record[] = {{0, 5734}, {8, 5727}, {16, 5735}, {24, 5739}, {40, 5725}, {48, 5726}, {56, 5741}};
    for (const auto& [x, p] : record) EXPECT_EQ(At(x + 1, 1), ColourOf(p)) << "record digit at " << x;
    // Large digits: 16 a digit, 24 for 勝 and 戦.
    DrawLargeDigits(*canvas_, 0, 40, "12勝3戦");
    const std::pair<int32_t, int32_t> large[] = {{0, 5748}, {16, 5749}, {32, 5758}, {56, 5750}, {72, 5757}};
    for (const auto& [x, p] : large) EXPECT_EQ(At(x + 1, 41), ColourOf(p)) << "large digit at " << x;
    // Signed digits: 8 for every character, double-byte ones too; unknown ones draw nothing.
    DrawSignedDigits(*canvas_, 0, 80, "＋(5)Ｘ－");
    const std::pair<int32_t, int32_t> sign[] = {{0, 5743}, {8, 5734}, {16, 5729}, {24, 5735}, {40, 5742}};
    for (const auto& [x, p] : sign) EXPECT_EQ(At(x + 1, 81), ColourOf(p)) << "signed digit at " << x;
    EXPECT_EQ(At(33, 81), 0);
}

TEST_F(DrawHelpersTest, TheShineRunsOnAcrossLettersAndBlanks) {
    platform_->shared.now = 3360 * 10;   // (now / 5) mod 672 is 0: the shine starts at column 0
    DrawShinyHorseName(*canvas_, 0, 0, "ア ア");
    for (int32_t x : {0, 23}) EXPECT_EQ(At(x, 5), 0x1000 + x);
    for (int32_t x : {24, 39}) EXPECT_EQ(At(x, 5), 0) << "the blank leaves a gap of 16";
    for (int32_t x : {40, 63}) EXPECT_EQ(At(x, 5), 0x1000 + x) << "the texture went on under the blank";
    // "I" is 10 wide: the next letter starts 10 further on.
    ClearCanvas();
    DrawShinyHorseName(*canvas_, 0, 0, "Iア");
    EXPECT_EQ(At(0, 5), 0x0421);
    EXPECT_EQ(At(10, 5), 0x1000 + 10);
}

TEST_F(DrawHelpersTest, GaugeFillsWholeSegmentsAndEndsWithAPartOne) {
    DrawGauge100(*canvas_, 0, 0, 47);
    EXPECT_EQ(At(1, 9), ColourOf(36));
    EXPECT_EQ(At(58, 1), ColourOf(814));
    EXPECT_EQ(At(90, 1), ColourOf(818));
    EXPECT_EQ(At(122, 1), ColourOf(811 + 8 + 1));   // 47: 7 of the third 20 units
    EXPECT_EQ(At(154, 1), 0);
    ClearCanvas();
    DrawGauge100(*canvas_, 0, 0, 100);
    EXPECT_EQ(At(186, 1), ColourOf(830));
}

TEST(HorseFigureKeyTest, RowsByFaceMarkGroupAndFoal) {
    struct Case {
        uint32_t foal, index, coat, face;
        int32_t key;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0},
        {0, 5, 3, 4, (3 + 10 * 5) * 7 + 1},
        {1, 14, 9, 20, (9 + 10 * 9 + 120) * 7 + 6},
        {0, 8, 2, 17, (2 + 10 * 9) * 7 + 5},
        {2, 0, 0, 0, -1},
        {0, 15, 0, 0, -1},
        {0, 0, 10, 0, -1},
        {0, 0, 0, 21, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HorseFigureKey(c.foal, c.index, c.coat, c.face), c.key) << c.foal << " " << c.index << " " << c.face;
}

TEST_F(DrawHelpersTest, AHorsePictureLaysBodyAndMarkingsOverItsBackground) {
    // The keys of the horse picture archive as solid blocks in their own colours.
    std::vector<picture_tool::KeyedPicture> keys = {
        {223, Picture(272, 208, ColourOf(223)), 0}, {5, Picture(200, 150, ColourOf(5)), 0},
        {238, Picture(6, 6, ColourOf(238)), 0},     {242, Picture(6, 6, ColourOf(242)), 0},
        {241, Picture(6, 6, ColourOf(241)), 0}};
    std::string error;
    const char* name = GetKeyedArchiveFileName(kHorsePictureArchive);
    ASSERT_TRUE(picture_tool::WriteKeyedArchive(root_ + "/" + name, keys, error)) << error;
    OpenKeyedArchive(g_KeyedArchives[kHorsePictureArchive], name);
    ASSERT_NE(AllocAbilityTable(), nullptr);
    ASSERT_NE(AllocStallionTable(), nullptr);
    SetStallionAbilityId(7, 7);
    SetStallionRanch(7, 42);         // abroad: background 223
    SetStallionCoatColour(7, 4);     // body base 1
    SetStallionPictureVariant1(7, 1);
    SetStallionPictureVariant2(7, 1);   // offset of build 1 + 3: 4, so body key 5
    SetStallionFaceMark(7, 3);       // key 238 at (28, 36) for variant B 1
    SetStallionLegMark(7, 2, 1);     // key 242 at (160, 156)
    DrawStallionPicture(*canvas_, 10, 20, 7, 0);
    EXPECT_EQ(At(10 + 1, 20 + 1), ColourOf(5));
    EXPECT_EQ(At(10 + 28 + 2, 20 + 36 + 2), ColourOf(238));
    EXPECT_EQ(At(10 + 160 + 2, 20 + 156 + 2), ColourOf(242));
    EXPECT_EQ(At(10 + 250, 20 + 190), ColourOf(223));
    // A stallion beyond the table draws nothing.
    ClearCanvas();
    DrawStallionPicture(*canvas_, 10, 20, kStallionNone, 0);
    EXPECT_EQ(At(10 + 250, 20 + 190), 0);
    FreeStallionTable();
    FreeAbilityTable();
}

}  // namespace
