// Tests of the colour conversions on colours worked out by hand.
#include <gtest/gtest.h>

#include <array>

#include "quelmarr/quelmarr.h"

namespace {

using Bgr = std::array<unsigned char, 3>;

// The colour fields run hue, saturation, then lightness or value, and the bytes run blue, green,
// red. Hue is in degrees up to 360, the other fields go up to 255.
struct ToSpaces {
    const char* name;
    Bgr bgr;
    HlsColour hls;
    HsvColour hsv;
};

// Lightness is half the sum of the largest and smallest byte, rounded down: red gives (255 + 0) /
// 2 = 127, pale yellow (255 + 128) / 2 = 191. Pink's hue is 60 * (0 - 128) / 255, about -30, and
// adding 360 makes it 330.
const ToSpaces kToSpaces[] = {
    {"red", {0, 0, 255}, {0, 255, 127}, {0, 255, 255}},
    {"blue", {255, 0, 0}, {240, 255, 127}, {240, 255, 255}},
    {"green", {0, 255, 0}, {120, 255, 127}, {120, 255, 255}},
    {"grey", {128, 128, 128}, {0, 0, 128}, {0, 0, 128}},
    {"black", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {"orange", {0, 128, 255}, {30, 255, 127}, {30, 255, 255}},
    {"pink", {128, 0, 255}, {330, 255, 127}, {330, 255, 255}},      // negative hue wraps
    {"pale yellow", {128, 255, 255}, {60, 255, 191}, {60, 127, 255}},  // lightness above 127
};

TEST(ColourConversion, ToHlsAndHsv) {
    for (const ToSpaces& c : kToSpaces) {
        // No expected field is -1, so a field left unwritten fails its comparison.
        HlsColour hls{-1, -1, -1};
        Func0602(c.bgr.data(), &hls);
        EXPECT_EQ(hls.hue, c.hls.hue) << c.name;
        EXPECT_EQ(hls.saturation, c.hls.saturation) << c.name;
        EXPECT_EQ(hls.lightness, c.hls.lightness) << c.name;
        HsvColour hsv{-1, -1, -1};
        Func0604(c.bgr.data(), &hsv);
        EXPECT_EQ(hsv.hue, c.hsv.hue) << c.name;
        EXPECT_EQ(hsv.saturation, c.hsv.saturation) << c.name;
        EXPECT_EQ(hsv.value, c.hsv.value) << c.name;
    }
}

TEST(ColourConversion, FromHls) {
    struct Case { HlsColour hls; Bgr bgr; };
    // The way back is not exact: pure red has lightness 127, and 2 * 127 gives a top byte of 254
    // instead of 255.
    const Case cases[] = {
        {{0, 255, 127}, {0, 0, 254}},    // m2 = 254, m1 = 0
        {{360, 255, 127}, {0, 0, 254}},  // 360 is the same colour as 0
        {{60, 255, 127}, {0, 254, 254}},
        {{240, 255, 127}, {254, 0, 0}},
        {{200, 0, 90}, {90, 90, 90}},    // no saturation: grey
    };
    for (const Case& c : cases) {
        Bgr out{1, 2, 3};
        Func0601(&c.hls, out.data());
        EXPECT_EQ(out, c.bgr) << c.hls.hue << "," << c.hls.saturation << "," << c.hls.lightness;
    }
}

TEST(ColourConversion, FromHsv) {
    struct Case { HsvColour hsv; Bgr bgr; };
    const Case cases[] = {
        {{0, 255, 255}, {0, 0, 255}},
        {{360, 255, 255}, {0, 0, 255}},
        {{30, 255, 255}, {0, 128, 255}},  // f = 50, t = 128
        {{120, 255, 255}, {0, 255, 0}},
        {{240, 255, 255}, {255, 0, 0}},
        {{77, 0, 64}, {64, 64, 64}},
    };
    for (const Case& c : cases) {
        Bgr out{1, 2, 3};
        Func0603(&c.hsv, out.data());
        EXPECT_EQ(out, c.bgr) << c.hsv.hue;
    }
    Bgr untouched{1, 2, 3};
    // Hue 360 still counts as 0, but 361 is out of range and must leave the caller's three bytes
    // as they were.
    const HsvColour beyond{361, 255, 255};
    Func0603(&beyond, untouched.data());
    EXPECT_EQ(untouched, (Bgr{1, 2, 3}));
}

}  // namespace
