// Shared by the tests of the toolkit's windows and the talk window: the stand-in pictures they draw
// (written once per test binary), a started main window over them, scripted clicks on the
// virtual clock, and the comparison with golden pictures (RZQQV_UPDATE_GOLDEN=1 writes them).
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "database/entities/player_params.h"
#include "database/storage/game_state.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "framework/app.h"
#include "framework/display.h"
#include "gamekit/modal.h"
#include "framework/screen.h"
#include "media/picture_cache.h"
#include "tests/support/scripted_player.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_support.h"
#include "tools/picture_generator.h"

namespace ui_test {

// The pictures the windows under test draw, in the notation of data/pictures (kept here so that
// the golden pictures do not move when the sample data set is redrawn). UTF-8, as the description
// files are.
inline const std::string kPictures = reinterpret_cast<const char*>(
    u8"pack 209-212 12x12 frame/style0\n"
    "pack 213-214 8x8 frame/style0\n"
    "pack 220 32x32 tile\n"
    "pack 50-53 12x12 frame/style1\n"
    "pack 54-55 8x8 frame/style1\n"
    "pack 61 32x32 tile/hue5 様式1の地\n"
    "pack 221-224 24x20 frame/box 左上|左下|右上|右下\n"
    "pack 225-226 24x8 frame/box 左|右\n"
    "pack 227-228 8x20 frame/box 上|下\n"
    "pack 229 32x32 tile/box\n"
    "pack 389-393 240x240 frame/hue196 騎手の額\n"
    "pack 1732 76x72 panel\n"
    "pack 3768 64x28 button YES\n"
    "pack 3696-3700 64x28 button/pressed YES\n"
    "pack 3810 64x28 button/hover YES\n"
    "pack 3769 64x28 button NO\n"
    "pack 3701-3705 64x28 button/pressed NO\n"
    "pack 3811 64x28 button/hover NO\n"
    "pack 1068 56x24 button OK\n"
    "pack 1072 56x24 button/pressed OK\n"
    "pack 741 56x24 mark\n"
    "pack 1853 16x4 tile/hue229 溝\n"
    "pack 1858 16x4 tile/hue229 溝\n"
    "pack 1859-1861 16x4 button\n"
    "pack 1877-1879 16x4 button\n"
    "pack 1886 16x16 button ^\n"
    "pack 1887 16x16 button/pressed ^\n"
    "pack 1880 16x16 button v\n"
    "pack 1881 16x16 button/pressed v\n"
    "pack 1909 16x16 button ^\n"
    "pack 1910 16x16 button/pressed ^\n"
    "pack 1907 16x16 button v\n"
    "pack 1908 16x16 button/pressed v\n"
    "pack 56-58 8x24 frame/menu1\n"
    "pack 59 8x24 mark/ink\n"
    "pack 60 8x24 mark/yellow\n"
    "pack 215-217 8x24 frame/menu2\n"
    "pack 218 8x24 mark/ink\n"
    "pack 219 8x24 mark/yellow\n"
    "pack 452 16x24 mark/yellow\n"
    "pack 4257 64x64 button OK\n"
    "pack 4258-4267 64x64 button/pressed OK\n"
    "pack 4268 64x64 button CANCEL\n"
    "pack 4269-4278 64x64 button/pressed CANCEL\n"
    "portrait 0-47 240x240 portrait\n");

// Writes the picture files once per process and returns their folder.
inline const std::string& PictureRoot() {
    static const std::string root = [] {
        std::string source = test_support::MakeTempDir("ui-picture-source");
        std::filesystem::create_directories(source + "/pictures");
        std::ofstream(source + "/pictures/ui.txt") << kPictures;
        std::string out = test_support::MakeTempDir("ui-pictures");
        std::string error;
        if (!tools::WritePictureFiles(source, out, error)) ADD_FAILURE() << error;
        return out;
    }();
    return root;
}

inline bool ReadPng(const std::string& path, int& w, int& h, std::vector<uint8_t>& rgb) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_expand(png);
    png_read_update_info(png, info);
    w = static_cast<int>(png_get_image_width(png, info));
    h = static_cast<int>(png_get_image_height(png, info));
    bool rgbRows = png_get_rowbytes(png, info) == static_cast<size_t>(w) * 3;
    if (rgbRows) {
        rgb.assign(static_cast<size_t>(w) * h * 3, 0);
        std::vector<png_bytep> rows(h);
        for (int y = 0; y < h; ++y) rows[y] = rgb.data() + static_cast<size_t>(y) * w * 3;
        png_read_image(png, rows.data());
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return rgbRows;
}

// A started main window over the pictures, with both picture caches open.
class UiTest : public testing::Test {
public:
    void SetUp() override {
        platform_ = &test_support::StartMainWindow(PictureRoot());
        screen_ = g_App.FindScreen(kMainWindowId);
        ASSERT_TRUE(g_ScratchHeap.Init(kScratchHeapBytes));
        pool_.resize(kPicturePoolBytes);
        ASSERT_EQ(g_PackPictureCache.InitPool(pool_.data(), kPicturePoolBytes), 1);
        g_StripPictureCache.Init();
        // The people tables, empty: talk windows and portraits read them.
        uint32_t count = 0;
        const TableModuleInfo* list = GetTableModuleList(&count);
        for (uint32_t i = 0; i < count; ++i) {
            if (list[i].module == nullptr) continue;
            list[i].module->Alloc();
            std::memset(list[i].module->Data(), 0, list[i].module->BlockBytes());
        }
        ResetGameState();
        g_ModalEndFlag = 0;
        g_ModalResult = -1;
        g_App.WheelScrollLines = 3;
    }
    void TearDown() override {
        ReleaseTableModules();
        g_PackPictureCache.Term();
        g_StripPictureCache.Term();
        g_ScratchHeap.Release();
    }

    uint64_t Now() const { return platform_->shared.now; }
    // The pointer moves to (x, y) and the left (or right) button goes down `at` ms from now and
    // comes up `hold` ms later.
    void ClickAt(int x, int y, uint64_t at = 20, uint64_t hold = 60, bool right = false) {
        plat::Event move{plat::EventKind::MouseMove};
        move.x = x;
        move.y = y;
        plat::Event down = move, up = move;
        down.kind = right ? plat::EventKind::RightDown : plat::EventKind::LeftDown;
        up.kind = right ? plat::EventKind::RightUp : plat::EventKind::LeftUp;
        // The move comes a millisecond before the press: a wait that pumps one message for its
        // button test and one for its key test could otherwise take the press with the key test.
        platform_->input.Push(move, Now() + at);
        platform_->input.Push(down, Now() + at + 1);
        platform_->input.Push(up, Now() + at + 1 + hold);
    }
    // A tap `at` ms from now: the pointer jumps to (x, y) and the left button goes down and up in
    // the same instant, as a touch pad's tap or xdotool's "mousemove X Y click 1" does; the press is
    // handed on before any tick has followed the pointer there.
    void TapAt(int x, int y, uint64_t at = 20) { test_support::PushTap(*platform_, Point{x, y}, Now() + at); }
    void MoveTo(int x, int y, uint64_t at = 0) {
        plat::Event move{plat::EventKind::MouseMove};
        move.x = x;
        move.y = y;
        platform_->input.Push(move, Now() + at);
    }
    void KeyAt(int vk, uint64_t at = 20) {
        plat::Event down{plat::EventKind::KeyDown};
        down.key = vk;
        plat::Event up = down;
        up.kind = plat::EventKind::KeyUp;
        platform_->input.Push(down, Now() + at);
        platform_->input.Push(up, Now() + at + 10);
    }
    // Lets the program run (messages, polls and ticks) for `ms` of virtual time.
    void RunFor(uint64_t ms) {
        uint64_t end = Now() + ms;
        while (Now() < end) {
            bool pumped = g_App.PumpMessages();
            if (g_App.PollScreens() && !pumped) platform_->clock.Idle();
        }
    }
    uint16_t Shown(int x, int y) const { return platform_->window.presented[static_cast<size_t>(y) * 800 + x]; }
    bool LogHas(const std::string& part) const {
        for (const std::string& line : platform_->shared.log)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    // Compares what the window shows with tests/fixtures/golden/<name>.png.
    void ExpectGolden(const std::string& name) {
        std::string actual = test_support::MakeTempDir("ui-golden") + "/" + name + ".png";
        ASSERT_TRUE(platform_->window.WritePng(actual));
        std::string golden = std::string(RZQQV_SOURCE_DIR) + "/tests/fixtures/golden/" + name + ".png";
        const char* update = std::getenv("RZQQV_UPDATE_GOLDEN");
        if (update && std::string(update) == "1") {
            std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
            std::filesystem::copy_file(actual, golden, std::filesystem::copy_options::overwrite_existing);
            return;
        }
        int gw = 0, gh = 0, aw = 0, ah = 0;
        std::vector<uint8_t> want, got;
        ASSERT_TRUE(ReadPng(golden, gw, gh, want)) << "missing golden picture " << golden
                                                    << "; run with RZQQV_UPDATE_GOLDEN=1";
        ASSERT_TRUE(ReadPng(actual, aw, ah, got));
        ASSERT_EQ(gw, aw);
        ASSERT_EQ(gh, ah);
        size_t differing = 0, first = want.size();
        for (size_t i = 0; i < want.size(); ++i) {
            if (want[i] != got[i]) {
                ++differing;
                if (first == want.size()) first = i;
            }
        }
        EXPECT_EQ(differing, 0u) << "first difference at pixel (" << (first / 3) % gw << ", " << (first / 3) / gw
                                 << "); picture kept at " << actual;
    }

    plat::null::NullPlatform* platform_ = nullptr;
    Screen* screen_ = nullptr;
    std::vector<uint8_t> pool_;
};

}  // namespace ui_test
