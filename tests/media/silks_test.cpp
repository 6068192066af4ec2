// Silks composed from their layers: the palette, the order and colours of the layers, layers that
// cannot be drawn, and the same picture when the work heap has no room for the layer buffer.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "database/entities/owner.h"
#include "database/storage/static_objects.h"
#include "framework/widget.h"
#include "media/picture_cache.h"
#include "media/silks.h"
#include "tests/media/picture_fixture.h"
#include "tests/support/game_tables.h"
#include "tests/support/test_paths.h"
#include "tools/picture_generator.h"
#include "tools/picture_writer.h"

namespace {

// Small made-up layers are written into the pack files, composed onto a panel by ComposeSilks and
// read back pixel by pixel. SetUp puts the layers under the ids that the silks tables name;
// Compose stores a packed word from Word as the silks of owner 3, draws them and returns the 80 x
// 80 result. Some layers overlap, so a probed pixel tells which of them was drawn last. The final
// test does without the fixture and checks the layers described for the real data set against the
// same tables.
constexpr uint16_t kInk = 0x0421;
// Finding this value at a probe means that no layer painted there.
constexpr uint16_t kSilksGround = 0x1234;
constexpr int32_t kAtX = 100, kAtY = 50;

// An 80 x 80 layer that paints where `paints` says and is see-through elsewhere.
template <typename Paints>
picture_tool::Picture Layer(Paints paints) {
    picture_tool::Picture p(kSilksSide, kSilksSide, kSilksClearPixel);
    for (int32_t y = 0; y < kSilksSide; ++y)
        for (int32_t x = 0; x < kSilksSide; ++x)
            if (paints(x, y)) p.At(x, y) = kSilksPaintPixel;
    return p;
}

class SilksTest : public picture_test::PictureFilesTest {
protected:
    void SetUp() override {
        PictureFilesTest::SetUp();
        // Must be read before AllocGameTables, which may set up the work heap; TearDown releases
        // the heap only if this test found it without memory.
        ownsWorkHeap_ = g_WorkHeap.GetData() == nullptr;
        test_support::AllocGameTables();
        // The first base is the whole picture but its top row, with one ink pixel that stays; the
        // second the left quarter; pattern 1 a column band, second pattern 1 the bottom rows;
        // pattern 2 has the wrong size.
        std::vector<std::vector<picture_tool::Picture>> packs(PackPictureCache::kPackCount);
        // Ids rise within each pack, so push_back leaves every placeholder at its own entry, where
        // put can replace it. Picture 1953, for example, is entry 1953 - 733 = 1220 of pack 1.
        for (int32_t id = 0; id < PackPictureCache::kPictureCount; ++id) {
            int pack = 0;
            int32_t entry = 0;
            ASSERT_TRUE(PackPictureCache::LocatePicture(id, &pack, &entry));
            packs[pack].push_back(picture_tool::Picture(1, 1, 0x7FFF));
        }
        // The id must be one that LocatePicture accepts, since its answer is not looked at here.
        auto put = [&](int32_t id, const picture_tool::Picture& p) {
            int pack = 0;
            int32_t entry = 0;
            PackPictureCache::LocatePicture(id, &pack, &entry);
            packs[pack][static_cast<size_t>(entry)] = p;
        };
        picture_tool::Picture jacket = Layer([](int32_t, int32_t y) { return y > 0; });
        jacket.At(30, 1) = kInk;
        put(GetSilksPatternPicture(0), jacket);
        put(GetSilksSubPatternPicture(0), Layer([](int32_t x, int32_t) { return x < 20; }));
        put(GetSilksPatternPicture(1), Layer([](int32_t x, int32_t) { return x >= 40 && x < 60; }));
        put(GetSilksSubPatternPicture(1), Layer([](int32_t, int32_t y) { return y >= 60; }));
        put(GetSilksPatternPicture(2), picture_tool::Picture(40, 40, kSilksPaintPixel));
        for (int pack = 0; pack < PackPictureCache::kPackCount; ++pack) {
            std::string error;
            const std::string path = root_ + "/" + PackPictureCache::GetPackFileName(pack);
            ASSERT_TRUE(picture_tool::WritePicturePack(path, packs[pack], error)) << error;
        }
        pool_.resize(1 << 20);
        // The pack files must be complete by now, because InitPool opens them. The pool of 1 MiB
        // has ample room for layers of 80 x 80 x 2 = 12800 bytes.
        ASSERT_EQ(g_PackPictureCache.InitPool(pool_.data(), static_cast<uint32_t>(pool_.size())), 1);
        panel_.SetBounds(Rect{0, 0, 800, 600});
        panel_.SetViewRect(Rect{0, 0, 800, 600});
    }

    void TearDown() override {
        // The other tests of this binary take the work heap themselves.
        if (ownsWorkHeap_) g_WorkHeap.Release();
        PictureFilesTest::TearDown();
    }

    // The silks of owner 3 drawn over a plain ground, read back.
    std::vector<uint16_t> Compose(uint32_t silksWord) {
        SetOwnerSilks(3, silksWord);
        // The ground covers whatever an earlier Compose left, so see-through pixels read back as
        // kSilksGround and not as old silks.
        panel_.DrawBox(kAtX, kAtY, kSilksSide, kSilksSide, 0, 0, kSilksGround);
        ComposeSilks(panel_, 3, kAtX, kAtY);
        std::vector<uint16_t> out(kSilksSide * kSilksSide);
        panel_.ReadPixels(kAtX, kAtY, kSilksSide, kSilksSide, out.data());
        return out;
    }
    static uint16_t At(const std::vector<uint16_t>& p, int32_t x, int32_t y) { return p[y * kSilksSide + x]; }

    std::vector<uint8_t> pool_;
    Panel panel_;
    bool ownsWorkHeap_ = false;
};

// The pattern takes bits 0 to 4, the second pattern bits 5 to 9, and each colour four bits from
// bit 10 on. c1 colours the pattern, c2 the second pattern, c3 and c4 their bases. Word(1, 1, 6,
// 3, 2, 4) is 0x108D821. Nothing is masked, so patterns must stay below 32 and colours below 16.
uint32_t Word(uint32_t pattern, uint32_t sub, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4) {
    return pattern | sub << 5 | c1 << 10 | c2 << 14 | c3 << 18 | c4 << 22;
}

// A colour field of the silks word has four bits and can carry 13 to 15, which lie past the last
// colour, 12; hence the fallback to colour 0.
TEST(SilksPalette, HoldsThirteenColoursAndAnythingElseTakesTheFirst) {
    const std::pair<uint32_t, uint16_t> cases[] = {{0, 0x739C}, {2, 0x7C00}, {6, 0x153D}, {12, 0x2529}, {13, 0x739C}, {15, 0x739C}};
    for (const auto& [index, colour] : cases) EXPECT_EQ(GetSilksColour(index), colour) << index;
    EXPECT_EQ(GetSilksPatternPicture(7), 1953);
    EXPECT_EQ(GetSilksSubPatternPicture(19), 1983);
    EXPECT_EQ(GetSilksPatternPicture(21), -1);
    EXPECT_EQ(GetSilksSubPatternPicture(20), -1);
}

TEST_F(SilksTest, LayersAreColouredAndDrawnInOrderAndOnlyWholeLayersInTheTablesAreDrawn) {
    struct Probe {
        int32_t x, y;
        uint16_t colour;
    };
    // With both patterns, (50, 70) lies in the column band and in the bottom rows; it shows
    // 0x7FA3, the second pattern's colour, so that layer is drawn over the pattern. With pattern
    // 2, (5, 30) lies inside the 40 x 40 picture and still shows the base, so a layer of the wrong
    // size is left out whole.
    struct Case {
        const char* what;
        uint32_t word;
        std::vector<Probe> probes;
    } const cases[] = {
        {"bases only", Word(0, 0, 6, 6, 2, 4),
         {{50, 30, 0x7C00}, {5, 30, 0x2340}, {50, 0, kSilksGround}, {30, 1, kInk}, {50, 70, 0x7C00}}},
        {"both patterns", Word(1, 1, 6, 3, 2, 4),
         {{50, 30, 0x153D}, {30, 30, 0x7C00}, {50, 70, 0x7FA3}, {5, 70, 0x7FA3}, {5, 30, 0x2340}}},
        // Pattern 2's picture is not 80 x 80; patterns 25 and 22 lie outside the tables; colour
        // 14 outside the palette.
        {"unusable layers", Word(2, 0, 6, 3, 14, 4), {{50, 30, 0x739C}, {5, 30, 0x2340}}},
        {"outside the tables", Word(25, 22, 6, 3, 2, 4), {{50, 30, 0x7C00}, {50, 70, 0x7C00}, {5, 70, 0x2340}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint16_t> pixels = Compose(c.word);
        for (const Probe& p : c.probes) EXPECT_EQ(At(pixels, p.x, p.y), p.colour) << p.x << "," << p.y;
    }
}

TEST_F(SilksTest, WithoutRoomForTheLayersTheSilksAreDrawnTheSameFromThePictures) {
    const uint32_t word = Word(1, 1, 6, 3, 2, 4);
    const std::vector<uint16_t> buffered = Compose(word);
    // Everything the work heap has left is taken.
    std::vector<void*> taken;
    // Blocks are taken from large to small, halving the size after each refusal, until not even
    // 1024 bytes can be had.
    for (uint32_t bytes = kWorkHeapBytes; bytes >= 1024; bytes /= 2) {
        while (void* p = g_WorkHeap.Alloc(bytes)) taken.push_back(p);
    }
    // Four layers of 12800 bytes are 51200 bytes; the refusal proves that the next Compose cannot
    // get a buffer for all of them.
    ASSERT_EQ(g_WorkHeap.Alloc(4 * kSilksSide * kSilksSide * 2), nullptr);
    const std::vector<uint16_t> direct = Compose(word);
    // Freed before the comparison, so the heap is usable again whatever the result.
    for (void* p : taken) g_WorkHeap.Free(p);
    EXPECT_EQ(direct, buffered);
}

TEST(SilksPictures, EachLayerOfTheDataSetIsTheOneItsPatternNamesAndColoursOnlyInsideTheJacket) {
    std::ifstream in(std::string(RZQQV_SOURCE_DIR) + "/data/pictures/32_silks.txt");
    std::stringstream text;
    text << in.rdbuf();
    std::vector<picture_tool::PictureSpec> specs;
    std::string error;
    ASSERT_TRUE(picture_tool::ParsePictureDescription(text.str(), "32_silks.txt", specs, error)) << error;
    std::map<int32_t, picture_tool::Picture> layers;   // by picture id
    for (const picture_tool::PictureSpec& spec : specs) {
        if (spec.kind != picture_tool::PictureKind::Silks || spec.store != "pack") continue;
        if (spec.variant == "frame") continue;
        // The variant names the pattern; the game's tables must draw that pattern from this id.
        int32_t expected = -1;
        if (spec.variant == "jacket") expected = GetSilksPatternPicture(0);
        if (spec.variant == "sleeves") expected = GetSilksSubPatternPicture(0);
        // body7 gives pattern 7 and so picture 1953. The sleeve check below has to leave out
        // "sleeves", which starts the same way: its remainder "s" is no number and std::stoul
        // would throw. An unknown variant keeps -1 and fails the comparison.
        if (spec.variant.rfind("body", 0) == 0) expected = GetSilksPatternPicture(std::stoul(spec.variant.substr(4)));
        if (spec.variant.rfind("sleeve", 0) == 0 && spec.variant != "sleeves")
            expected = GetSilksSubPatternPicture(std::stoul(spec.variant.substr(6)));
        EXPECT_EQ(spec.first, expected) << spec.where;
        layers[spec.first] = picture_tool::GeneratePicture(spec, spec.first);
    }
    // Specs with the same id share one map element, so a missing or doubled layer shows up as a
    // wrong count.
    ASSERT_EQ(layers.size(), kSilksPatternCount + kSilksSubPatternCount);
    const picture_tool::Picture& jacket = layers.at(GetSilksPatternPicture(0));
    for (const auto& [id, layer] : layers) {
        SCOPED_TRACE(id);
        ASSERT_EQ(layer.width, kSilksSide);
        ASSERT_EQ(layer.height, kSilksSide);
        std::set<uint16_t> kinds;
        int32_t painted = 0, outside = 0;
        for (int32_t y = 0; y < kSilksSide; ++y) {
            for (int32_t x = 0; x < kSilksSide; ++x) {
                kinds.insert(layer.At(x, y));
                if (layer.At(x, y) != kSilksPaintPixel) continue;
                ++painted;
                // The comparison adds 1 for a painted pixel where the jacket is not painted; the
                // jacket's ink counts as outside too.
                outside += jacket.At(x, y) != kSilksPaintPixel;
            }
        }
        kinds.erase(kSilksPaintPixel);
        kinds.erase(kSilksClearPixel);
        kinds.erase(kInk);
        EXPECT_TRUE(kinds.empty()) << "a colour the composition would neither paint nor leave out";
        EXPECT_GT(painted, 40);
        EXPECT_EQ(outside, 0);
    }
}

}  // namespace
