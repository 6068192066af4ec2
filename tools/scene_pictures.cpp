// Drawing the scene backdrops.
#include "tools/scene_pictures.h"

#include <algorithm>
#include <cmath>

#include "tools/picture_generator.h"
#include "tools/picture_shapes.h"

namespace picture_tool {

namespace {

// A horse of the figure look drawn on its own and laid over the scene where it is not clear.
void PasteHorse(Picture& p, const std::string& look, int32_t x, int32_t y, int32_t w, int32_t h) {
    PictureSpec spec;
    spec.store = "pack";
    spec.kind = PictureKind::Horse;
    spec.variant = look;
    spec.width = w;
    spec.height = h;
    const Picture horse = GeneratePicture(spec, 0);
    for (int32_t j = 0; j < h; ++j)
        for (int32_t i = 0; i < w; ++i)
            if (horse.At(i, j) != 0 && x + i >= 0 && x + i < p.width && y + j >= 0 && y + j < p.height)
                p.At(x + i, y + j) = horse.At(i, j);
}

void DrawFoaling(Picture& p) {
    const double sx = p.width / 800.0, sy = p.height / 600.0;
    auto X = [&](double v) { return static_cast<int32_t>(v * sx); };
    auto Y = [&](double v) { return static_cast<int32_t>(v * sy); };
    const int32_t horizon = Y(250);
    // A spring sky, pale toward the hills.
    for (int32_t y = 0; y < horizon; ++y)
        Fill(p, 0, y, p.width, 1, MixColours(Colour(15, 21, 29), Colour(28, 27, 24), y * 100 / std::max(1, horizon)));
    // Two rows of soft hills, the far one bluer.
    for (int32_t x = 0; x < p.width; ++x) {
        const double u = x / sx;
        const int32_t far = Y(205 + 22 * std::sin(u / 97.0) + 12 * std::sin(u / 41.0 + 1.3));
        const int32_t near = Y(232 + 16 * std::sin(u / 131.0 + 2.1) + 7 * std::sin(u / 53.0));
        Fill(p, x, far, 1, horizon - far + 1, Colour(14, 20, 18));
        Fill(p, x, near, 1, horizon - near + 1, Colour(12, 20, 11));
    }
    // The paddock, a lighter green toward the front, with tufts and a few small flowers.
    for (int32_t y = horizon; y < p.height; ++y)
        Fill(p, 0, y, p.width, 1, MixColours(Colour(13, 21, 9), Colour(17, 25, 10), (y - horizon) * 100 / std::max(1, p.height - horizon)));
    for (uint32_t k = 0; k < 900; ++k) {
        const uint32_t r = Scatter(k + 1);
        const int32_t x = static_cast<int32_t>(r % static_cast<uint32_t>(p.width));
        const int32_t y = horizon + 4 + static_cast<int32_t>((r >> 12) % static_cast<uint32_t>(std::max(1, p.height - horizon - 4)));
        if (k % 9 == 0) {
            Fill(p, x, y, 2, 2, (k / 9) % 2 ? Colour(31, 30, 24) : Colour(31, 27, 8));
        } else {
            Fill(p, x, y, 1, 3, Colour(10, 18, 7));
        }
    }
    // The barn on the left, red under a grey gable roof, with a dark double door.
    const int32_t barnX = X(40), barnW = X(170), barnTop = Y(170), barnBase = Y(268), roofH = Y(56);
    Fill(p, barnX, barnTop, barnW, barnBase - barnTop, Colour(21, 7, 6));
    for (int32_t j = 0; j < roofH; ++j) {
        const int32_t half = (barnW / 2 + X(10)) * (j + 1) / roofH;
        Fill(p, barnX + barnW / 2 - half, barnTop - roofH + j, 2 * half, 1, Colour(13, 13, 14));
    }
    Fill(p, barnX + barnW / 2 - X(26), barnBase - Y(60), X(52), Y(60), Colour(9, 4, 3));
    Fill(p, barnX + barnW / 2 - 1, barnBase - Y(60), 2, Y(60), Colour(26, 24, 20));
    // A cherry tree in bloom on the right.
    Fill(p, X(650), Y(160), X(16), Y(110), Colour(10, 7, 5));
    for (uint32_t k = 0; k < 160; ++k) {
        const uint32_t r = Scatter(7000 + k);
        const double a = (r % 628) / 100.0, d = ((r >> 10) % 100) / 100.0;
        Ellipse(p, X(658) + std::cos(a) * d * X(95), Y(140) + std::sin(a) * d * Y(62), X(14), Y(11),
                k % 3 ? Colour(31, 23, 26) : Colour(30, 19, 23));
    }
    // The paddock fence: posts and two rails across the middle ground.
    const uint16_t wood = Colour(24, 19, 13);
    for (int32_t x = X(230); x < p.width; x += X(60)) Fill(p, x, Y(282), X(7), Y(48), wood);
    Fill(p, X(230), Y(292), p.width - X(230), Y(5), wood);
    Fill(p, X(230), Y(312), p.width - X(230), Y(5), wood);
    // The mare and her foal side by side, in front of the fence and above the talk window's place,
    // with their shadows.
    Ellipse(p, X(400), Y(412), X(120), Y(12), Colour(10, 17, 7));
    Ellipse(p, X(590), Y(430), X(70), Y(9), Colour(10, 17, 7));
    PasteHorse(p, "bay", X(250), Y(190), X(300), Y(250));
    PasteHorse(p, "chestnut-foal", X(500), Y(250), X(170), Y(190));
}

}  // namespace

bool IsKnownScene(const std::string& variant) { return variant == "foaling"; }

bool DrawScene(Picture& picture, const std::string& variant) {
    if (variant == "foaling") {
        DrawFoaling(picture);
        return true;
    }
    return false;
}

}  // namespace picture_tool
