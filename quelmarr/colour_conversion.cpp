// Conversions between 24-bit blue-green-red colours and HLS or HSV (Func0601 to Func0604).
#include <algorithm>
#include <cstdint>

#include "quelmarr/quelmarr.h"

namespace quelmarr {

namespace {

// The conversions are integer formulas with truncating division. They run in 64 bits so that
// a caller's out-of-range field cannot overflow; for fields in range the results are the same
// as in 32 bits.
using Wide = int64_t;

void StoreBgr(unsigned char* bgr, Wide red, Wide green, Wide blue) {
    bgr[0] = static_cast<unsigned char>(blue & 255);
    bgr[1] = static_cast<unsigned char>(green & 255);
    bgr[2] = static_cast<unsigned char>(red & 255);
}

// Hue in degrees of a colour with max > min.
Wide HueOf(Wide r, Wide g, Wide b, Wide max, Wide d) {
    const Wide rc = (max - r) * 255 / d;
    const Wide gc = (max - g) * 255 / d;
    const Wide bc = (max - b) * 255 / d;
    Wide h;
    if (r == max) {
        h = bc - gc;
    } else if (g == max) {
        h = 510 + rc - bc;
    } else {
        h = 1020 + gc - rc;
    }
    Wide hue = h * 60 / 255;
    if (hue < 0) hue += 360;
    return hue;
}

// 360 itself stays 360 here, which lands in the last ramp section just as 0 does.
Wide HueRamp(Wide m1, Wide m2, Wide h) {
    if (h < 0) h += 360;
    if (h > 360) h -= 360;
    if (h < 60) return m1 + (m2 - m1) * h / 60;
    if (h < 180) return m2;
    if (h < 240) return m1 + (m2 - m1) * (240 - h) / 60;
    return m1;
}

}  // namespace

}  // namespace quelmarr

using quelmarr::Wide;

extern "C" QUELMARR_API void Func0601(const HlsColour* hls, unsigned char* bgr) {
    if (hls == nullptr || bgr == nullptr) return;
    const Wide hue = hls->hue, sat = hls->saturation, light = hls->lightness;
    if (sat == 0) {
        quelmarr::StoreBgr(bgr, light, light, light);
        return;
    }
    const Wide m2 = light <= 127 ? light * (255 + sat) / 255 : light + sat - light * sat / 255;
    const Wide m1 = 2 * light - m2;
    quelmarr::StoreBgr(bgr, quelmarr::HueRamp(m1, m2, hue + 120), quelmarr::HueRamp(m1, m2, hue),
                       quelmarr::HueRamp(m1, m2, hue - 120));
}

extern "C" QUELMARR_API void Func0602(const unsigned char* bgr, HlsColour* hls) {
    if (bgr == nullptr || hls == nullptr) return;
    const Wide b = bgr[0], g = bgr[1], r = bgr[2];
    const Wide max = std::max({r, g, b}), min = std::min({r, g, b}), d = max - min;
    const Wide light = (max + min) / 2;
    Wide hue = 0, sat = 0;
    if (d > 0) {
        sat = light <= 127 ? d * 255 / (max + min) : d * 255 / (510 - max - min);
        hue = quelmarr::HueOf(r, g, b, max, d);
    }
    hls->hue = static_cast<int32_t>(hue);
    hls->saturation = static_cast<int32_t>(sat);
    hls->lightness = static_cast<int32_t>(light);
}

extern "C" QUELMARR_API void Func0603(const HsvColour* hsv, unsigned char* bgr) {
    if (hsv == nullptr || bgr == nullptr) return;
    Wide hue = hsv->hue;
    const Wide s = hsv->saturation, v = hsv->value;
    if (s == 0) {
        quelmarr::StoreBgr(bgr, v, v, v);
        return;
    }
    if (hue == 360) hue = 0;
    const Wide sector = hue / 60;
    // A hue outside 0-359 has no sector and leaves the colour untouched.
    if (hue < 0 || sector > 5) return;
    const Wide f = (hue * 100 / 60) % 100;
    const Wide p = v * (255 - s) / 255;
    const Wide q = v * (255 - s * f / 100) / 255;
    const Wide t = v * (255 - s * (100 - f) / 100) / 255;
    switch (sector) {
        case 0: quelmarr::StoreBgr(bgr, v, t, p); break;
        case 1: quelmarr::StoreBgr(bgr, q, v, p); break;
        case 2: quelmarr::StoreBgr(bgr, p, v, t); break;
        case 3: quelmarr::StoreBgr(bgr, p, q, v); break;
        case 4: quelmarr::StoreBgr(bgr, t, p, v); break;
        default: quelmarr::StoreBgr(bgr, v, p, q); break;
    }
}

extern "C" QUELMARR_API void Func0604(const unsigned char* bgr, HsvColour* hsv) {
    if (bgr == nullptr || hsv == nullptr) return;
    const Wide b = bgr[0], g = bgr[1], r = bgr[2];
    const Wide max = std::max({r, g, b}), min = std::min({r, g, b}), d = max - min;
    const Wide sat = max == 0 ? 0 : d * 255 / max;
    hsv->hue = static_cast<int32_t>(sat == 0 ? 0 : quelmarr::HueOf(r, g, b, max, d));
    hsv->saturation = static_cast<int32_t>(sat);
    hsv->value = static_cast<int32_t>(max);
}
