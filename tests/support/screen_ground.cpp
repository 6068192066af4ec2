// The busy ground of the tests: a whole-screen window drawn like the main screen with many words.
#include "tests/support/screen_ground.h"

#include <cstdint>

#include "framework/app.h"
#include "framework/display.h"
#include "framework/font.h"
#include "framework/raster.h"
#include "gamekit/buttons.h"
#include "media/picture_archive.h"

namespace test_support {

namespace {

constexpr uint16_t kGroundId = 0x0EE;
// The ranch of the first layout in summer, the backdrop of the main screen.
constexpr int32_t kRanchBackdropKey = 302;
constexpr uint16_t kWhite = 0x7FFF;
constexpr uint16_t kInk = 0x0421;
constexpr uint16_t kDarkPlate = 0x0D06;
constexpr uint16_t kLightPlate = 0x6F7B;
constexpr uint16_t kRed = 0x5084;
constexpr uint16_t kYellow = 0x7F40;

// Words of the game's screens: names, dates, sums, courses.
const char* const kWords[] = {
    "ファマポパン　２牡", "宝塚記念　重賞", "芝２２００ｍ　良", "５３ｋｇ　美浦",
    "ポシティワボル", "１着　賞金２億", "東京１１Ｒ", "栗毛　父サンデー",
    "ブリトイオ　３牝", "ダート１４００ｍ", "調子　◎", "阪神　日曜",
    "メノザルーＳ", "騎手　藤尾和也", "重賞３勝", "繁殖牝馬　９頭",
};

}  // namespace

BusyGround::BusyGround() {
    Create(g_MainWindowId, kGroundId, 0, 0, 0, 800, 600, 0);
    Redraw();
    Show();
    g_Display.InvalidateArea(0, 0, 800, 600);
}

BusyGround::~BusyGround() { Hide(); }

void BusyGround::Plate(int32_t x, int32_t y, int32_t w, int32_t h, bool dark, uint16_t edge) {
    DrawBox(x, y, w, h, 0, kRasterCopy, dark ? kDarkPlate : kLightPlate);
    DrawBox(x, y, w, h, 1, kRasterCopy, edge);
    SetTextColor(kRasterCopyNonZero, dark ? kWhite : kInk, 0);
}

void BusyGround::Paint() {
    const CurrentFont font = g_CurrentFont;
    ScopedUpdateHold hold;
    // Bands of colour first: where the backdrop cannot be read the ground is still busy.
    for (int32_t y = 0; y < 600; y += 40) DrawBox(0, y, 800, 40, 0, kRasterCopy, (y / 40) % 2 ? 0x2D6B : 0x4A52);
    DrawPictureByKey(g_KeyedArchives[kFacilityArchiveOther], kRanchBackdropKey, 0, 0, kRasterCopy, *this);
    // The main screen's own pieces: the date plate, the notable horses' plate, the command
    // buttons, the horses at pasture, the commentator's strip and the tabs at the foot. Every
    // word stands on a plate of its own, so it reads whatever pictures the test has.
    SelectDefaultFont();
    Plate(16, 16, 208, 64, false, kRed);
    DrawTextAt(30, 24, "５年目　７月２週");
    DrawTextAt(30, 48, "３億２０００万円");
    DrawPictureAt(679, 504, 16, kRasterCopy, *this);
    for (int32_t i = 0; i < 3; ++i) DrawPictureAt(3358 + i, 720, 300 + 56 * i, kRasterCopy, *this);
    const int32_t horses[][3] = {{2008, 200, 110}, {2131, 440, 250}, {2254, 690, 170}, {2377, 120, 420}};
    for (const auto& h : horses) DrawPictureAt(h[0], h[1], h[2], kRasterCopyNonZero, *this);
    // Rows of words on plates over the screen, dark on light and white on dark by turns, with the
    // ranch and its horses between them.
    int32_t word = 0;
    for (int32_t row = 0; row < 12; ++row) {
        const int32_t y = 96 + 36 * row;
        for (int32_t column = 0; column < 3; ++column) {
            const int32_t x = 8 + 236 * column + (row % 2) * 40;
            Plate(x, y, 200, 24, (row + column) % 2 == 0, (row + column) % 3 ? kRed : kYellow);
            DrawTextAt(x + 8, y + 4, kWords[word++ % (sizeof kWords / sizeof kWords[0])]);
        }
    }
    Plate(0, 548, 404, 52, true, kYellow);
    DrawTextAt(16, 566, "今週は東京で天皇賞が行われます");
    DrawPictureAt(3404, 416, 528, kRasterCopy, *this);
    DrawPictureAt(3759, 568, 536, kRasterCopy, *this);
    DrawPictureAt(3388, 716, 528, kRasterCopy, *this);
    g_CurrentFont = font;
}

}  // namespace test_support
