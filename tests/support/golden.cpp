// Golden pictures for the headless backend's presented window.
#include "tests/support/golden.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>

#include "framework/app.h"
#include "framework/layout_check.h"
#include "platform/null/null_platform.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_support.h"

namespace test_support {

namespace fs = std::filesystem;

// Reads in libpng's two steps, header first and pixels second. Either failure returns an empty
// vector and leaves width and height untouched, so callers test for emptiness or start the sizes
// at 0.
std::vector<uint8_t> ReadPngRgb(const std::string& path, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    // Must be set before the buffer is sized, because PNG_IMAGE_SIZE depends on it: a 640 x 480
    // picture needs 640 * 480 * 3 = 921600 bytes.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return pixels;
}

namespace {

// Compares a PNG just written with the golden picture of the name, or makes it the golden one.
void ExpectPngMatchesGolden(const std::string& name, const fs::path& actual) {
    fs::path golden = fs::path(RZQQV_SOURCE_DIR) / "tests" / "fixtures" / "golden" / (name + ".png");
    const char* update = std::getenv("RZQQV_UPDATE_GOLDEN");
    // Only the exact value "1" rewrites the picture; any other value compares as usual.
    if (update && std::string(update) == "1") {
        fs::create_directories(golden.parent_path());
        fs::copy_file(actual, golden, fs::copy_options::overwrite_existing);
        // The skip returns from this function only, so the calling test carries on with whatever
        // follows.
        GTEST_SKIP() << "golden picture written: " << golden;
    }
    int gw = 0, gh = 0, aw = 0, ah = 0;
    std::vector<uint8_t> want = ReadPngRgb(golden.string(), gw, gh);
    ASSERT_FALSE(want.empty()) << golden << " is missing; run with RZQQV_UPDATE_GOLDEN=1 to make it";
    std::vector<uint8_t> got = ReadPngRgb(actual.string(), aw, ah);
    // An unreadable new picture leaves aw at 0 and fails here. Equal width and height also mean
    // equal byte counts, which keeps got[i] in range in the loop below.
    ASSERT_EQ(aw, gw) << name << "; the new picture is " << actual;
    ASSERT_EQ(ah, gh) << name << "; the new picture is " << actual;
    // Counts bytes, not pixels, so one wrong pixel can add up to three. The value want.size() in
    // first means no difference yet.
    size_t differing = 0, first = want.size();
    for (size_t i = 0; i < want.size(); ++i)
        if (want[i] != got[i]) {
            ++differing;
            if (first == want.size()) first = i;
        }
    // Three bytes make a pixel: in a picture 640 wide, byte 1923 is pixel 641, reported as (1, 1).
    EXPECT_EQ(differing, 0u) << name << ": first difference at pixel (" << (first / 3) % gw << ", "
                             << (first / 3) / gw << "); the new picture is " << actual;
}

}  // namespace

void ExpectPresentedMatchesGolden(const std::string& name) {
    plat::null::NullPlatform* p = plat::null::Current();
    ASSERT_NE(p, nullptr);
    // The picture goes to a temporary directory under the golden name, so the path in a failure
    // message leads to a file that can be compared by hand.
    fs::path actual = fs::path(MakeTempDir("golden")) / (name + ".png");
    ASSERT_TRUE(p->window.WritePng(actual.string()));
    ExpectPngMatchesGolden(name, actual);
}

void ExpectPictureMatchesGolden(const std::string& name, int width, int height, const std::vector<uint8_t>& rgb) {
    fs::path actual = fs::path(MakeTempDir("golden")) / (name + ".png");
    ASSERT_TRUE(plat::null::WriteRgbPng(actual.string(), width, height, rgb));
    ExpectPngMatchesGolden(name, actual);
}

namespace {

// The reports of the kinds picked; `asItStands` looks at the whole screen, what moves included.
template <typename Pick>
std::string ReportsOfScreen(bool asItStands, Pick pick) {
    // Comes before CheckScreen so that the moving pieces are part of what it reports.
    if (asItStands) layout_check::StopWatching();
    std::string out;
    for (const layout_check::Report& r : layout_check::CheckScreen(g_MainWindowId))
        if (pick(r.kind)) out += layout_check::Describe(r) + "\n";
    return out;
}

}  // namespace

std::string FaintTexts() {
    return ReportsOfScreen(true, [](layout_check::Kind k) { return k == layout_check::Kind::kContrast; });
}

std::string CoveredOrCutTexts() {
    using layout_check::Kind;
    return ReportsOfScreen(false, [](Kind k) {
        return k == Kind::kCover || k == Kind::kDrawnOver || k == Kind::kStruck || k == Kind::kOverflow;
    });
}

}  // namespace test_support
