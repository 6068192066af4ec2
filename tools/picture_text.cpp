// Setting text on pictures with FreeType and HarfBuzz over the IPA fonts.
#include "tools/picture_text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>

#include "platform/glyph_renderer.h"
#include "platform/sjis.h"

namespace picture_text {

namespace {

// One font file with its shaper; every thread of the builder opens its own, as FreeType faces
// must not be shared between threads.
struct OpenFont {
    // Set before the first attempt to open the file, so a font that fails is not tried again for
    // every text of the thread.
    bool tried = false;
    FT_Face face = nullptr;
    hb_font_t* shaper = nullptr;
    // The pixel size last set on the face, 0 before the first; Get compares against it to skip
    // needless size changes.
    int32_t size = 0;
};

struct Fonts {
    FT_Library library = nullptr;
    bool libraryTried = false;
    OpenFont faces[2];

    // The order matters: the shaper holds its own reference to the face, and the library must go
    // last because closing it also discards the faces it opened.
    ~Fonts() {
        for (OpenFont& f : faces) {
            if (f.shaper) hb_font_destroy(f.shaper);
            if (f.face) FT_Done_Face(f.face);
        }
        if (library) FT_Done_FreeType(library);
    }

    // The face at the pixel size, or null when its file cannot be used.
    OpenFont* Get(Face which, int32_t pixelSize) {
        OpenFont& f = faces[which == Face::Mincho ? 1 : 0];
        if (!f.tried) {
            f.tried = true;
            if (!libraryTried) {
                libraryTried = true;
                if (FT_Init_FreeType(&library) != 0) library = nullptr;
            }
            const char* path = which == Face::Mincho ? plat::kMinchoFontFile : plat::kGothicFontFile;
            if (library && FT_New_Face(library, path, 0, &f.face) != 0) f.face = nullptr;
            // Any pixel size may be asked for, so the outlines must scale. DrawText divides by
            // ascender minus descender, so a face where that is not positive is refused here.
            if (f.face && (!FT_IS_SCALABLE(f.face) || f.face->ascender - f.face->descender <= 0)) {
                FT_Done_Face(f.face);
                f.face = nullptr;
            }
        }
        if (!f.face || pixelSize <= 0 || pixelSize > 512) return nullptr;
        // The shaper is made only once the face has a size, and it must be told of each later
        // change because it keeps its own scale. If setting the size fails, f.size keeps the old
        // value and the next call tries again.
        if (f.size != pixelSize) {
            if (FT_Set_Pixel_Sizes(f.face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return nullptr;
            f.size = pixelSize;
            if (f.shaper) {
                hb_ft_font_changed(f.shaper);
            } else {
                f.shaper = hb_ft_font_create_referenced(f.face);
            }
        }
        return f.shaper ? &f : nullptr;
    }
};

Fonts& ThreadFonts() {
    thread_local Fonts fonts;
    return fonts;
}

int Channel(uint16_t c, int shift) { return (c >> shift) & 31; }

// The colour over the ground at a coverage of 0-255.
uint16_t Over(uint16_t ground, uint16_t colour, int coverage) {
    // A see-through pixel has no colour to mix with, so it is either painted whole or left alone.
    // Black would itself read as see-through, so it becomes 0x0421, one step up in each channel.
    if (ground == 0) return coverage >= 128 ? (colour == 0 ? 0x0421 : colour) : 0;
    int mixed[3];
    for (int k = 0; k < 3; ++k) {
        const int shift = 10 - 5 * k;
        mixed[k] = (Channel(colour, shift) * coverage + Channel(ground, shift) * (255 - coverage) + 127) / 255;
    }
    const uint16_t c = static_cast<uint16_t>((mixed[0] << 10) | (mixed[1] << 5) | mixed[2]);
    return c == 0 ? 0x0421 : c;
}

// Shapes the text; calls put(glyph, pen x in 1/64 pixel, y offset in 1/64 pixel) for each glyph
// and returns the whole advance in pixels.
template <typename Put>
int32_t Shape(const std::string& text, Encoding encoding, Face face, int32_t pixelSize, Put put) {
    if (text.empty()) return 0;
    OpenFont* font = ThreadFonts().Get(face, pixelSize);
    if (!font) return 0;
    const std::string utf8 = encoding == Encoding::ShiftJis ? plat::SjisToUtf8(text) : text;
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, utf8.data(), static_cast<int>(utf8.size()), 0, static_cast<int>(utf8.size()));
    // Direction and language are fixed before the guess, which fills in only what is still unset,
    // here the script.
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_language(buffer, hb_language_from_string("ja", -1));
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font->shaper, buffer, nullptr, 0);
    unsigned count = 0;
    // Both arrays belong to the buffer, so they are read before it is destroyed. After shaping,
    // the codepoint field holds a glyph index of the face, not a character.
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    int64_t pen = 0;
    for (unsigned i = 0; i < count; ++i) {
        put(*font, info[i].codepoint, pen + pos[i].x_offset, static_cast<int64_t>(pos[i].y_offset));
        pen += pos[i].x_advance;
    }
    hb_buffer_destroy(buffer);
    // Rounds 1/64 pixels to the nearest whole pixel: a pen at 100 gives 132 / 64 = 2.
    return static_cast<int32_t>((pen + 32) / 64);
}

}  // namespace

int32_t MeasureText(const std::string& text, Encoding encoding, Face face, int32_t pixelSize) {
    // Runs the same shaping as DrawText with a callback that draws nothing, so both give the same
    // advance.
    return Shape(text, encoding, face, pixelSize, [](OpenFont&, unsigned, int64_t, int64_t) {});
}

int32_t DrawText(picture_tool::Picture& picture, const std::string& text, Encoding encoding, Face face,
                 int32_t pixelSize, uint16_t colour, int32_t x, int32_t y) {
    // A glyph that cannot be loaded or rendered is left out, but Shape still adds its advance, so
    // the glyphs after it keep their places.
    return Shape(text, encoding, face, pixelSize, [&](OpenFont& font, unsigned glyph, int64_t penX, int64_t offsetY) {
        FT_Face ft = font.face;
        if (FT_Load_Glyph(ft, glyph, FT_LOAD_DEFAULT) != 0) return;
        if (FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_NORMAL) != 0) return;
        const FT_Bitmap& bitmap = ft->glyph->bitmap;
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.num_grays < 2) return;
        // The em box's top at y: the baseline lies at the face's share of ascent in the em.
        const int64_t span = ft->ascender - ft->descender;
        // With an ascender of 880, a descender of -120 and 20 pixels, the baseline lies (17600 +
        // 500) / 1000 = 18 rows below y.
        const int32_t baseline = y + static_cast<int32_t>((static_cast<int64_t>(pixelSize) * ft->ascender + span / 2) / span);
        const int32_t left = x + static_cast<int32_t>((penX + 32) >> 6) + ft->glyph->bitmap_left;
        // Glyph offsets and bitmap_top count upwards from the baseline while picture rows count
        // downwards, so both are subtracted.
        const int32_t top = baseline - static_cast<int32_t>((offsetY + 32) >> 6) - ft->glyph->bitmap_top;
        const int maxGray = static_cast<int>(bitmap.num_grays) - 1;
        for (unsigned r = 0; r < bitmap.rows; ++r) {
            const int32_t py = top + static_cast<int32_t>(r);
            if (py < 0 || py >= picture.height) continue;
            const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(r) * bitmap.pitch;
            for (unsigned c = 0; c < bitmap.width; ++c) {
                const int32_t px = left + static_cast<int32_t>(c);
                if (px < 0 || px >= picture.width || row[c] == 0) continue;
                const int coverage = std::min(255, row[c] * 255 / maxGray);
                uint16_t& pixel = picture.At(px, py);
                pixel = Over(pixel, colour, coverage);
            }
        }
    });
}

// Opens the font on this thread if need be and leaves it at 16 pixels; the next Get sets the size
// it wants.
bool HasFont(Face face) { return ThreadFonts().Get(face, 16) != nullptr; }

}  // namespace picture_text
