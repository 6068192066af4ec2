// Drawing the scene backdrops.
#include "tools/scene_pictures.h"

#include <algorithm>
#include <cmath>

#include "tools/picture_generator.h"
#include "tools/picture_shapes.h"
#include "tools/screen_scenes.h"

namespace picture_tool {

void PasteHorse(Picture& p, const std::string& look, int32_t x, int32_t y, int32_t w, int32_t h, bool mirrored) {
    PictureSpec spec;
    spec.store = "pack";
    spec.kind = PictureKind::Horse;
    spec.variant = look;
    spec.width = w;
    spec.height = h;
    const Picture horse = GeneratePicture(spec, 0);
    for (int32_t j = 0; j < h; ++j)
        for (int32_t i = 0; i < w; ++i)
            if (horse.At(mirrored ? w - 1 - i : i, j) != 0 && x + i >= 0 && x + i < p.width && y + j >= 0 && y + j < p.height)
                p.At(x + i, y + j) = horse.At(mirrored ? w - 1 - i : i, j);
}

namespace {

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

// The colours of a backdrop behind a horse's portrait.
struct PastureLook {
    const char* name;
    uint16_t skyTop, skyLow, hills, groundFar, groundNear, tuft;
    uint16_t accent;   // blossoms, leaves or sparkle
};
const PastureLook kPastures[] = {
    {"spring", Colour(15, 21, 29), Colour(27, 27, 25), Colour(13, 20, 16), Colour(14, 22, 10), Colour(18, 26, 11),
     Colour(11, 19, 8), Colour(31, 24, 27)},
    {"summer", Colour(6, 14, 29), Colour(18, 24, 31), Colour(7, 16, 10), Colour(9, 19, 6), Colour(12, 23, 7),
     Colour(7, 15, 5), Colour(31, 29, 10)},
    {"autumn", Colour(20, 18, 26), Colour(30, 24, 17), Colour(18, 13, 8), Colour(21, 19, 9), Colour(24, 22, 11),
     Colour(17, 14, 6), Colour(28, 11, 5)},
    {"winter", Colour(18, 20, 24), Colour(27, 28, 29), Colour(24, 25, 27), Colour(28, 29, 30), Colour(30, 31, 31),
     Colour(23, 24, 27), Colour(31, 31, 31)},
    {"training", Colour(12, 19, 29), Colour(25, 27, 29), Colour(12, 18, 14), Colour(12, 20, 9), Colour(15, 23, 10),
     Colour(10, 17, 7), Colour(31, 31, 31)},
    {"abroad", Colour(14, 18, 26), Colour(26, 26, 27), Colour(15, 18, 17), Colour(13, 19, 10), Colour(16, 22, 11),
     Colour(11, 17, 8), Colour(29, 29, 28)},
};

const PastureLook* FindPasture(const std::string& variant) {
    const std::string prefix = "pasture-";
    if (variant.rfind(prefix, 0) != 0) return nullptr;
    for (const PastureLook& look : kPastures)
        if (variant.substr(prefix.size()) == look.name) return &look;
    return nullptr;
}

// A backdrop behind a horse: sky, hills, the ground of the season and the fence across it; the
// training track with its white rail and sand, or a field abroad behind a stone wall with a far
// steeple. The horse stands over the lower middle.
void DrawPasture(Picture& p, const PastureLook& look) {
    const std::string name = look.name;
    const int32_t horizon = p.height * 50 / 100;
    for (int32_t y = 0; y < horizon; ++y)
        Fill(p, 0, y, p.width, 1, MixColours(look.skyTop, look.skyLow, y * 100 / std::max(1, horizon)));
    if (name == "summer") Ellipse(p, p.width * 0.82, p.height * 0.14, 9, 9, Colour(31, 31, 24));
    for (int32_t x = 0; x < p.width; ++x) {
        const int32_t hill = horizon - 18 + static_cast<int32_t>(9 * std::sin(x / 23.0) + 5 * std::sin(x / 9.0 + 1.1));
        Fill(p, x, hill, 1, horizon - hill, look.hills);
    }
    if (name == "abroad") {
        // A far village: a steeple and two roofs on the hills.
        const uint16_t stone = Colour(19, 18, 17);
        Fill(p, p.width * 70 / 100, horizon - 44, 8, 30, stone);
        for (int32_t j = 0; j < 14; ++j) Fill(p, p.width * 70 / 100 + 4 - j / 4, horizon - 58 + j, 1 + j / 2, 1, Colour(9, 9, 11));
        Fill(p, p.width * 60 / 100, horizon - 24, 18, 10, stone);
        Fill(p, p.width * 78 / 100, horizon - 22, 22, 8, stone);
    }
    for (int32_t y = horizon; y < p.height; ++y)
        Fill(p, 0, y, p.width, 1, MixColours(look.groundFar, look.groundNear, (y - horizon) * 100 / std::max(1, p.height - horizon)));
    if (name == "training") {
        // The sand of the track, then its white rail.
        Fill(p, 0, horizon + 10, p.width, 26, Colour(25, 21, 14));
        Fill(p, 0, horizon + 12, p.width, 1, Colour(22, 18, 11));
    }
    for (uint32_t k = 0; k < static_cast<uint32_t>(p.width * p.height / 60); ++k) {
        const uint32_t r = Scatter(k + 11);
        const int32_t x = static_cast<int32_t>(r % static_cast<uint32_t>(p.width));
        const int32_t y = horizon + 3 + static_cast<int32_t>((r >> 12) % static_cast<uint32_t>(std::max(1, p.height - horizon - 3)));
        if (name == "training" && y >= horizon + 10 && y < horizon + 36) continue;
        if (k % 7 == 0 && name != "training")
            Fill(p, x, y, 2, 2, look.accent);
        else
            Fill(p, x, y, 1, 2, look.tuft);
    }
    if (name == "winter") {
        // Falling snow over the whole picture.
        for (uint32_t k = 0; k < 90; ++k) {
            const uint32_t r = Scatter(900 + k);
            Fill(p, static_cast<int32_t>(r % static_cast<uint32_t>(p.width)),
                 static_cast<int32_t>((r >> 10) % static_cast<uint32_t>(p.height)), 2, 2, Colour(31, 31, 31));
        }
    }
    if (name == "autumn") {
        // A tree in red leaves at the left.
        Fill(p, 18, horizon - 30, 6, 40, Colour(10, 7, 4));
        for (uint32_t k = 0; k < 40; ++k) {
            const uint32_t r = Scatter(400 + k);
            Ellipse(p, 21 + static_cast<int32_t>(r % 36) - 18, horizon - 38 + static_cast<int32_t>((r >> 8) % 22), 5, 4,
                    k % 3 ? look.accent : Colour(30, 20, 4));
        }
    }
    const int32_t fenceY = horizon + 4;
    if (name == "abroad") {
        // A low stone wall.
        Fill(p, 0, fenceY + 6, p.width, 10, Colour(20, 19, 17));
        for (int32_t x = 0; x < p.width; x += 12) Fill(p, x, fenceY + 6, 1, 10, Colour(14, 13, 12));
        Fill(p, 0, fenceY + 10, p.width, 1, Colour(14, 13, 12));
        return;
    }
    const uint16_t rail = name == "training" ? Colour(31, 31, 31) : name == "winter" ? Colour(16, 11, 7) : Colour(24, 19, 13);
    for (int32_t x = 6; x < p.width; x += 34) Fill(p, x, fenceY, 4, 22, rail);
    Fill(p, 0, fenceY + 4, p.width, 3, rail);
    if (name != "training") Fill(p, 0, fenceY + 13, p.width, 3, rail);
}

// A yearling at play in the late-summer paddock: the summer pasture over the whole picture and a
// young chestnut in mid-stride before the fence, above the talk window's place.
void DrawYearlingAtPlay(Picture& p) {
    DrawPasture(p, kPastures[1]);
    const double sx = p.width / 800.0, sy = p.height / 600.0;
    Ellipse(p, static_cast<int32_t>(420 * sx), static_cast<int32_t>(420 * sy), static_cast<int32_t>(110 * sx),
            static_cast<int32_t>(11 * sy), Colour(7, 15, 5));
    PasteHorse(p, "chestnut-foal", static_cast<int32_t>(270 * sx), static_cast<int32_t>(190 * sy),
               static_cast<int32_t>(300 * sx), static_cast<int32_t>(240 * sy));
}

}  // namespace

bool IsKnownScene(const std::string& variant) {
    return variant == "foaling" || variant == "yearling" || FindPasture(variant) != nullptr ||
           IsKnownScreenScene(variant);
}

bool DrawScene(Picture& picture, const std::string& variant) {
    if (variant == "foaling") {
        DrawFoaling(picture);
        return true;
    }
    if (variant == "yearling") {
        DrawYearlingAtPlay(picture);
        return true;
    }
    if (const PastureLook* look = FindPasture(variant)) {
        DrawPasture(picture, *look);
        return true;
    }
    return DrawScreenScene(picture, variant);
}

}  // namespace picture_tool
