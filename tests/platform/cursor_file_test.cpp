// Cursor file reading: round trips through our writer, and hostile bytes refused.
#include <gtest/gtest.h>

#include <random>

#include "platform/cursor_file.h"
#include "tools/cursor_writer.h"

namespace {

TEST(CursorFile, RoundTripsThroughTheWriter) {
    plat::CursorFrame hand = tools::DrawHandCursor(false);
    std::vector<uint8_t> bytes = tools::WriteCursorFile(hand);
    plat::CursorImage img;
    ASSERT_TRUE(plat::ParseAnyCursor(bytes.data(), bytes.size(), img));
    ASSERT_EQ(img.frames.size(), 1u);
    EXPECT_EQ(img.frames[0].hotX, hand.hotX);
    EXPECT_EQ(img.frames[0].argb, hand.argb);

    auto frames = tools::DrawWaitCursorFrames();
    bytes = tools::WriteAnimatedCursor(frames, 6);
    ASSERT_TRUE(plat::ParseAnyCursor(bytes.data(), bytes.size(), img));
    ASSERT_EQ(img.frames.size(), frames.size());
    // Animated cursors measure their delay in sixtieths of a second, so the 6 passed to the writer
    // reads back as 100 ms for each frame.
    EXPECT_EQ(img.delaysMs, std::vector<uint32_t>(frames.size(), 100));
    EXPECT_EQ(img.frames[2].argb, frames[2].argb);
}

TEST(CursorFile, TruncationsAndBitFlipsNeverReadOutside) {
    // The fixed seed makes a failing round repeat on the next run.
    std::mt19937 rng(1234);
    std::vector<std::vector<uint8_t>> seeds = {
        tools::WriteCursorFile(tools::DrawHandCursor(true)),
        tools::WriteAnimatedCursor(tools::DrawMouseCursorFrames(), 8)};
    for (const auto& seed : seeds) {
        // The step grows with the length: every length up to 16 is tried, while at 160 the next
        // cut is 11 bytes further on.
        for (size_t len = 0; len < seed.size(); len += 1 + len / 16) {
            // The copy holds exactly len bytes, so a memory checker can notice a read past the
            // cut. The parser may accept or refuse it.
            std::vector<uint8_t> cut(seed.begin(), seed.begin() + len);
            plat::CursorImage img;
            plat::ParseAnyCursor(cut.data(), cut.size(), img);
        }
        for (int i = 0; i < 2000; ++i) {
            std::vector<uint8_t> m = seed;
            int flips = 1 + rng() % 4;
            // Flips stay within the first 200 bytes, so they strike the start of the file rather
            // than being spread thinly over the pixels.
            for (int f = 0; f < flips; ++f) m[rng() % std::min<size_t>(m.size(), 200)] ^= 1u << (rng() % 8);
            plat::CursorImage img;
            if (plat::ParseAnyCursor(m.data(), m.size(), img)) {
                for (auto& fr : img.frames) EXPECT_EQ(fr.argb.size(), size_t(fr.width) * fr.height);
            }
        }
    }
}

}  // namespace
