// The six picture packs behind the pack picture cache: ids mapped to packs and entries, and packs
// whose tables lie about their pictures.
#include <gtest/gtest.h>

#include <random>
#include <cstdio>

#include "media/picture_cache.h"
#include "media/picture_pack.h"
#include "tests/media/picture_fixture.h"

namespace {

using picture_test::MakePicture;
using picture_tool::Picture;

// Each test writes pack files into the temporary installation folder, opens them through the
// global cache or a local PicturePack, and compares sizes and pixels with what was written. The
// cache tests need all six files first, because InitPool opens them in order and gives up at a
// gap. The PicturePack tests need just one file, which the damage tests write anew for each
// variant. The inherited TearDown closes the global cache.
class PicturePackTest : public picture_test::PictureFilesTest {
protected:
    // Every id of the six ranges as a 1 x 1 picture whose pixel is id + 1.
    void WriteIdPacks() {
        // Pack p holds the ids from first[p] up to but not including first[p + 1]; the seventh
        // value, 6395, is one past the last id and closes pack 5. The pixel id + 1 is at most
        // 6395, so it fits 16 bits and no two pictures share it.
        const int32_t first[7] = {0, 733, 2008, 3226, 4488, 5771, 6395};
        for (int p = 0; p < 6; ++p) {
            std::vector<Picture> pictures;
            for (int32_t id = first[p]; id < first[p + 1]; ++id) pictures.push_back(Picture(1, 1, static_cast<uint16_t>(id + 1)));
            WriteFile(PackPictureCache::GetPackFileName(p), picture_tool::BuildPicturePack(pictures));
        }
    }
    // Handed to the global cache by InitPool. As a fixture member it outlives TearDown, where the
    // cache is terminated.
    std::vector<uint8_t> pool_ = std::vector<uint8_t>(4096);
};

TEST_F(PicturePackTest, IdsMapToTheirPackAndEntryAcrossEveryRangeEdge) {
    WriteIdPacks();
    ASSERT_EQ(g_PackPictureCache.InitPool(pool_.data(), static_cast<uint32_t>(pool_.size())), 1);
    struct Case {
        int32_t id;
        int pack;
        int32_t entry;
    };
    // Both sides of each pack boundary: the entry is the id minus the first id of its pack, so
    // 2007 is entry 2007 - 733 = 1274 of pack 1.
    const Case cases[] = {{0, 0, 0},      {732, 0, 732},   {733, 1, 0},     {2007, 1, 1274}, {2008, 2, 0},
                          {3225, 2, 1217}, {3226, 3, 0},    {4487, 3, 1261}, {4488, 4, 0},    {5770, 4, 1282},
                          {5771, 5, 0},    {6394, 5, 623}};
    for (const Case& c : cases) {
        int pack = -1;
        int32_t entry = -1;
        ASSERT_TRUE(PackPictureCache::LocatePicture(c.id, &pack, &entry)) << c.id;
        EXPECT_EQ(pack, c.pack) << c.id;
        EXPECT_EQ(entry, c.entry) << c.id;
        uint16_t pixel = 0;
        EXPECT_EQ(CopyPicturePixels(g_PackPictureCache, c.id, &pixel, 2), 2u) << c.id;
        EXPECT_EQ(pixel, c.id + 1) << c.id;
    }
    for (int32_t bad : {6395, -1, 100000}) {
        EXPECT_FALSE(PackPictureCache::LocatePicture(bad, nullptr, nullptr)) << bad;
        // Preset so that a refusal shows: the size must be overwritten with 0 x 0, while the
        // caller's pixel below must stay untouched.
        int32_t w = 7, h = 7;
        EXPECT_EQ(g_PackPictureCache.GetPictureSize(bad, &w, &h), 0u);
        EXPECT_EQ(w, 0);
        EXPECT_EQ(h, 0);
        uint16_t pixel = 0xABCD;
        EXPECT_EQ(CopyPicturePixels(g_PackPictureCache, bad, &pixel, 2), 0u);
        EXPECT_EQ(pixel, 0xABCD);
    }
}

TEST_F(PicturePackTest, OpeningStopsAtTheFirstMissingPackAndItsPicturesAreNotDrawn) {
    WriteIdPacks();
    // The file of pack 2, home of ids 2008 to 3225. The packs after it are still on disk, so their
    // pictures fail only because opening stopped.
    std::remove((root_ + "/RZQDATAF.RZQ").c_str());
    EXPECT_EQ(g_PackPictureCache.InitPool(pool_.data(), static_cast<uint32_t>(pool_.size())), 0);
    uint16_t pixel = 0;
    EXPECT_EQ(CopyPicturePixels(g_PackPictureCache, 733, &pixel, 2), 2u);   // opened before the gap
    EXPECT_EQ(CopyPicturePixels(g_PackPictureCache, 2008, &pixel, 2), 0u);
    EXPECT_EQ(CopyPicturePixels(g_PackPictureCache, 4488, &pixel, 2), 0u);  // never tried
}

TEST_F(PicturePackTest, AnEntryBeyondAShortPackIsEmpty) {
    WriteFile("RZQDATA7.RZQ", picture_tool::BuildPicturePack({MakePicture(3, 2, 1), MakePicture(4, 5, 2)}));
    PicturePack pack;
    ASSERT_EQ(pack.Open("RZQDATA7.RZQ"), 1);
    int32_t w = 0, h = 0;
    // 4 x 5 pixels of 2 bytes make 40 bytes, so the limit of 39 further down is one short and must
    // yield nothing rather than a part.
    EXPECT_EQ(pack.GetEntrySize(1, &w, &h), 40u);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 5);
    EXPECT_EQ(pack.GetEntrySize(2, &w, &h), 0u);
    EXPECT_EQ(w, 0);
    uint8_t buffer[64] = {};
    EXPECT_EQ(pack.ReadEntry(2, buffer, sizeof buffer), 0u);
    EXPECT_EQ(pack.ReadEntry(1, buffer, 39), 0u);   // never past the caller's buffer
    EXPECT_EQ(pack.ReadEntry(1, buffer, sizeof buffer), 40u);
    EXPECT_EQ(picture_test::ToPixels(buffer, 20), MakePicture(4, 5, 2).pixels);
}

// Little-endian table of a one-entry pack around `pixels` bytes of data.
std::vector<uint8_t> OneEntryPack(uint32_t count, uint32_t offset, uint32_t size, uint32_t w, uint32_t h, size_t pixels) {
    // The five words take 20 bytes and the filler follows at once.
    std::vector<uint8_t> out;
    for (uint32_t v : {count, offset, size, w, h})
        for (int b = 0; b < 4; ++b) out.push_back(static_cast<uint8_t>(v >> (8 * b)));
    out.resize(out.size() + pixels, 0x11);
    return out;
}

TEST_F(PicturePackTest, DamagedTablesAreRefusedBeforeAnythingIsRead) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int opens;
    };
    // A lie about the count fails Open; a lie about the entry leaves the pack open and the entry
    // empty. In the wrapping case 0x80000002 x 2 x 2 comes to 8 in 32 bits, exactly the stated
    // size, so a plain 32-bit product would accept it.
    const Case cases[] = {
        {"shorter than the count", {1, 0}, 0},
        {"count larger than the file", OneEntryPack(1000000, 0, 8, 2, 2, 8), 0},
        {"count near 2^32", OneEntryPack(0xFFFFFFFFu, 0, 8, 2, 2, 8), 0},
        {"size not width x height x 2", OneEntryPack(1, 0, 6, 2, 2, 8), 1},
        {"pixels beyond the file", OneEntryPack(1, 4, 8, 2, 2, 8), 1},
        {"offset beyond the file", OneEntryPack(1, 0xFFFFFFF0u, 8, 2, 2, 8), 1},
        {"width zero", OneEntryPack(1, 0, 0, 0, 2, 8), 1},
        {"product wraps to the size", OneEntryPack(1, 0, 8, 0x80000002u, 2, 8), 1},
        {"absurd height", OneEntryPack(1, 0, 8, 1, 0x10000, 8), 1},
    };
    for (const Case& c : cases) {
        WriteFile("RZQDATA7.RZQ", c.bytes);
        PicturePack pack;
        EXPECT_EQ(pack.Open("RZQDATA7.RZQ"), c.opens) << c.what;
        // After a failed Open the same calls run on a pack that is not open and must still answer
        // 0.
        int32_t w = -1, h = -1;
        EXPECT_EQ(pack.GetEntrySize(0, &w, &h), 0u) << c.what;
        EXPECT_EQ(w, 0) << c.what;
        uint8_t buffer[16] = {};
        EXPECT_EQ(pack.ReadEntry(0, buffer, sizeof buffer), 0u) << c.what;
        pack.Close();
    }
}

TEST_F(PicturePackTest, RandomlyDamagedPacksNeverReadPastTheirPictures) {
    std::vector<Picture> pictures = {MakePicture(5, 3, 1), MakePicture(1, 1, 2), MakePicture(16, 9, 3), MakePicture(2, 8, 4)};
    const std::vector<uint8_t> good = picture_tool::BuildPicturePack(pictures);
    std::mt19937 random(1305);
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bytes = good;
        int damage = 1 + static_cast<int>(random() % 4);
        // The 68 bytes are the table: 4 for the count and 16 for each of the four entries.
        for (int d = 0; d < damage; ++d) {
            // Most damage lands in the table, where it matters.
            size_t at = random() % 2 ? random() % 68 : random() % bytes.size();
            bytes[at] = static_cast<uint8_t>(random());
        }
        if (random() % 8 == 0) bytes.resize(random() % bytes.size());
        WriteFile("RZQDATA7.RZQ", bytes);
        PicturePack pack;
        if (!pack.Open("RZQDATA7.RZQ")) continue;
        // The count itself may be damaged, so at most eight entries are tried whatever the pack
        // claims.
        for (int32_t i = 0; i < pack.GetCount() && i < 8; ++i) {
            int32_t w = 0, h = 0;
            uint32_t size = pack.GetEntrySize(i, &w, &h);
            EXPECT_EQ(size, static_cast<uint32_t>(w) * static_cast<uint32_t>(h) * 2);
            // The spare byte keeps the buffer non-empty when the size is 0.
            std::vector<uint8_t> buffer(size + 1);
            uint32_t got = pack.ReadEntry(i, buffer.data(), size);
            EXPECT_TRUE(got == 0 || got == size);
        }
    }
}

}  // namespace
