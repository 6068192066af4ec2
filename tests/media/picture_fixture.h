// Helpers of the picture tests: recognisable pictures, files in the headless installation folder
// and a fixture that leaves the global caches and archives closed after each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "database/storage/static_objects.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "tests/support/test_support.h"
#include "tools/picture_writer.h"

namespace picture_test {

// A picture whose every pixel tells its picture (seed), row and column apart; never 0.
inline picture_tool::Picture MakePicture(int32_t w, int32_t h, uint32_t seed) {
    picture_tool::Picture p(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            p.At(x, y) = static_cast<uint16_t>((seed * 7919u + static_cast<uint32_t>(y) * 131u + static_cast<uint32_t>(x)) % 0x7FFFu + 1);
    return p;
}

inline std::vector<uint16_t> ToPixels(const void* bytes, size_t count) {
    std::vector<uint16_t> out(count);
    const uint8_t* b = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < count; ++i) out[i] = static_cast<uint16_t>(b[2 * i] | (b[2 * i + 1] << 8));
    return out;
}

class PictureFilesTest : public testing::Test {
protected:
    void SetUp() override {
        root_ = test_support::MakeTempDir("pictures");
        platform_ = &test_support::StartMainWindow(root_);
        g_ScratchHeap.Release();   // a fresh, empty scratch sub-heap for every test
        ASSERT_TRUE(g_ScratchHeap.Init(kScratchHeapBytes));
    }
    void TearDown() override {
        g_PackPictureCache.Term();
        g_StripPictureCache.Term();
        CloseKeyedArchives();
        g_ScratchHeap.Release();
    }
    void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream f(root_ + "/" + name, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(f.good()) << name;
    }

    plat::null::NullPlatform* platform_ = nullptr;
    std::string root_;
};

}  // namespace picture_test
