// Japanese captions: glyphs of the IPA gothic, rendered one at a time (the renderer is not made for
// several threads at once) and stamped with an outline.
#include "tools/japanese_text.h"

#include <mutex>
#include <vector>

#include "platform/glyph_renderer.h"
#include "platform/sjis.h"

namespace picture_tool {

namespace {

std::mutex g_GlyphMutex;

// The Shift-JIS characters of the text, one code each (a lead byte with its trail).
std::vector<unsigned> Characters(const std::string& utf8) {
    // A two-byte character becomes its lead byte times 256 plus its trail: "Aあ" gives 0x41 and
    // 0x82A0. A lead byte at the very end, with no trail to join, goes out as a single code.
    const std::string sjis = plat::Utf8ToSjis(utf8);
    std::vector<unsigned> out;
    for (size_t i = 0; i < sjis.size(); ++i) {
        const uint8_t b = static_cast<uint8_t>(sjis[i]);
        if (plat::IsSjisLeadByte(b) && i + 1 < sjis.size()) {
            out.push_back((static_cast<unsigned>(b) << 8) | static_cast<uint8_t>(sjis[i + 1]));
            ++i;
        } else {
            out.push_back(b);
        }
    }
    return out;
}

// A code above 0xFF came from a lead and trail pair and fills a square cell; a single byte takes
// half the height, rounded down. Measuring and drawing both use this width, so they agree.
int32_t WidthOf(unsigned code, int32_t height) { return code > 0xFF ? height : height / 2; }

void Plot(Picture& p, int32_t x, int32_t y, uint16_t c) {
    if (x >= 0 && y >= 0 && x < p.width && y < p.height) p.At(x, y) = c;
}

}  // namespace

bool IsJapaneseCaption(const std::string& utf8) {
    for (unsigned char c : utf8)
        if (c >= 0x80) return true;
    return false;
}

int32_t MeasureJapaneseText(const std::string& utf8, int32_t height) {
    int32_t w = 0;
    for (unsigned code : Characters(utf8)) w += WidthOf(code, height);
    return w;
}

int32_t DrawJapaneseText(Picture& p, int32_t x, int32_t y, const std::string& utf8, int32_t height, uint16_t colour,
                         uint16_t edge) {
    int32_t at = x;
    for (unsigned code : Characters(utf8)) {
        const int32_t w = WidthOf(code, height);
        plat::GlyphBitmap glyph;
        {
            // The lock covers the rendering alone. Each call plots from its own glyph bitmap.
            std::lock_guard<std::mutex> lock(g_GlyphMutex);
            plat::RenderGlyph(plat::GlyphFace::Gothic, w, height, code, glyph);
        }
        // Positions outside the bitmap count as unset, so the outline pass may look beyond its
        // borders without reading past the bits.
        auto on = [&](int32_t gx, int32_t gy) {
            return gx >= 0 && gy >= 0 && gx < glyph.width && gy < glyph.height &&
                   glyph.bits[static_cast<size_t>(gy) * glyph.width + gx] != 0;
        };
        if (edge != 0) {
            // The scan starts one pixel before the bitmap and ends one after it, since a stroke
            // touching the border has its outline outside.
            for (int32_t gy = -1; gy <= glyph.height; ++gy)
                for (int32_t gx = -1; gx <= glyph.width; ++gx) {
                    if (on(gx, gy)) continue;
                    bool near = false;
                    for (int32_t dy = -1; dy <= 1 && !near; ++dy)
                        for (int32_t dx = -1; dx <= 1 && !near; ++dx) near = on(gx + dx, gy + dy);
                    if (near) Plot(p, at + gx, y + gy, edge);
                }
        }
        for (int32_t gy = 0; gy < glyph.height; ++gy)
            for (int32_t gx = 0; gx < glyph.width; ++gx)
                if (on(gx, gy)) Plot(p, at + gx, y + gy, colour);
        at += w;
    }
    return at - x;
}

bool DrawJapaneseCaptionInBox(Picture& p, int32_t x, int32_t y, int32_t w, int32_t h, const std::string& utf8,
                              uint16_t colour, uint16_t edge, int32_t maxHeight) {
    // Tries the heights from large to small and takes the first that fits. The 2 added to each
    // side leaves one pixel of outline all round: six full-width characters in a 150 x 30 box need
    // 170 pixels at 28 but 146 at 24, so they are drawn at 24, starting 3 pixels in and 3 down.
    for (int32_t size : {32, 28, 24, 20, 18, 16, 14, 12, 10}) {
        if (size > maxHeight) continue;
        const int32_t tw = MeasureJapaneseText(utf8, size);
        if (tw + 2 > w || size + 2 > h) continue;
        DrawJapaneseText(p, x + (w - tw) / 2, y + (h - size) / 2, utf8, size, colour, edge);
        return true;
    }
    return false;
}

}  // namespace picture_tool
