// FreeType draws the 1-bit glyphs, HarfBuzz picks the vertical forms of the vertical face.
#include "platform/glyph_renderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "platform/sjis.h"

namespace plat {

namespace {

// One font file, opened on first use. A file that cannot be opened is tried once, then left.
struct LoadedFont {
    std::string path;
    bool tried = false;
    FT_Face ft = nullptr;
    hb_font_t* hb = nullptr;   // only for the substitution of vertical forms
};

struct Remembered {
    bool ok = false;
    std::vector<uint8_t> bits;
};

struct Renderer {
    FT_Library library = nullptr;
    bool libraryTried = false;
    LoadedFont gothic{kGothicFontFile};
    LoadedFont mincho{kMinchoFontFile};
    // Screens draw the same few hundred characters again and again at sizes the glyph cache file
    // does not cover; outline rendering is slow enough that remembering them pays.
    std::unordered_map<uint64_t, Remembered> remembered;

    ~Renderer() {
        DropFonts();
        if (library) FT_Done_FreeType(library);
    }

    void DropFont(LoadedFont& f) {
        if (f.hb) hb_font_destroy(f.hb);
        if (f.ft) FT_Done_Face(f.ft);
        f.hb = nullptr;
        f.ft = nullptr;
        f.tried = false;
    }

    void DropFonts() {
        DropFont(gothic);
        DropFont(mincho);
        remembered.clear();
    }

    LoadedFont* Open(GlyphFace face) {
        LoadedFont& f = face == GlyphFace::Mincho ? mincho : gothic;
        if (f.tried) return f.ft ? &f : nullptr;
        f.tried = true;
        if (!libraryTried) {
            libraryTried = true;
            if (FT_Init_FreeType(&library) != 0) library = nullptr;
        }
        if (!library) return nullptr;
        if (FT_New_Face(library, f.path.c_str(), 0, &f.ft) != 0) {
            f.ft = nullptr;
            return nullptr;
        }
        if (!FT_IS_SCALABLE(f.ft) || f.ft->units_per_EM == 0 || f.ft->ascender - f.ft->descender <= 0) {
            FT_Done_Face(f.ft);
            f.ft = nullptr;
            return nullptr;
        }
        hb_blob_t* blob = hb_blob_create_from_file(f.path.c_str());
        hb_face_t* hbFace = hb_face_create(blob, 0);
        f.hb = hb_font_create(hbFace);
        hb_face_destroy(hbFace);
        hb_blob_destroy(blob);
        return &f;
    }
};

Renderer& GetRenderer() {
    static Renderer renderer;
    return renderer;
}

// The race view's scenery loader draws the course name while the main thread draws the race
// header: the faces and the remembered glyphs are shared, so one glyph is drawn at a time.
std::mutex g_RendererLock;

constexpr size_t kRememberedLimit = 8192;

bool IsDoubleByte(unsigned code) { return code > 0xFF; }

// The glyph of the vertical form when the font has one, else the ordinary glyph.
FT_UInt FindVerticalGlyph(LoadedFont& f, uint32_t codePoint) {
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf32(buffer, &codePoint, 1, 0, 1);
    hb_buffer_set_direction(buffer, HB_DIRECTION_TTB);
    hb_buffer_set_script(buffer, HB_SCRIPT_HAN);
    hb_buffer_set_language(buffer, hb_language_from_string("ja", -1));
    hb_shape(f.hb, buffer, nullptr, 0);
    unsigned count = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    FT_UInt glyph = count == 1 ? info[0].codepoint : 0;
    hb_buffer_destroy(buffer);
    return glyph;
}

bool Draw(LoadedFont& f, GlyphFace face, int cellWidth, int cellHeight, unsigned code, std::vector<uint8_t>& bits) {
    uint32_t codePoint = SjisToCodePoint(code);
    if (codePoint == 0) return false;
    FT_Face ft = f.ft;
    bool turn = face == GlyphFace::GothicVertical && IsDoubleByte(code) && cellWidth == cellHeight;
    FT_UInt glyph = turn ? FindVerticalGlyph(f, codePoint) : 0;
    if (glyph == 0) glyph = FT_Get_Char_Index(ft, codePoint);
    if (glyph == 0) return false;
    if (FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(cellHeight)) != 0) return false;
    // A full-width character owns one em across, a single byte half of one.
    int natural = IsDoubleByte(code) ? cellHeight : cellHeight / 2;
    if (natural <= 0) return false;
    FT_Matrix squeeze{static_cast<FT_Fixed>(static_cast<int64_t>(cellWidth) * 0x10000 / natural), 0, 0, 0x10000};
    bool scaled = cellWidth != natural;
    FT_Set_Transform(ft, scaled ? &squeeze : nullptr, nullptr);
    FT_Error error = FT_Load_Glyph(ft, glyph, FT_LOAD_TARGET_MONO);
    if (error == 0) error = FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_MONO);
    FT_Set_Transform(ft, nullptr, nullptr);
    if (error != 0) return false;
    const FT_Bitmap& bitmap = ft->glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return false;
    // The em box sits on the cell: its top at the cell's top, the baseline at the face's ascent.
    int64_t span = ft->ascender - ft->descender;
    int baseline = static_cast<int>((static_cast<int64_t>(cellHeight) * ft->ascender + span / 2) / span);
    int left = ft->glyph->bitmap_left;
    int top = baseline - ft->glyph->bitmap_top;
    for (unsigned r = 0; r < bitmap.rows; ++r) {
        int y = top + static_cast<int>(r);
        if (y < 0 || y >= cellHeight) continue;
        const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(r) * bitmap.pitch;
        for (unsigned c = 0; c < bitmap.width; ++c) {
            int x = left + static_cast<int>(c);
            if (x < 0 || x >= cellWidth) continue;
            if ((row[c >> 3] >> (7 - (c & 7))) & 1) bits[static_cast<size_t>(y) * cellWidth + x] = 1;
        }
    }
    if (turn) {
        // A quarter turn anticlockwise: the cell's right column becomes its top row.
        std::vector<uint8_t> upright = bits;
        int n = cellWidth;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) bits[static_cast<size_t>(r) * n + c] = upright[static_cast<size_t>(c) * n + (n - 1 - r)];
    }
    return true;
}

}  // namespace

bool RenderGlyph(GlyphFace face, int cellWidth, int cellHeight, unsigned sjisCode, GlyphBitmap& out) {
    out = GlyphBitmap{};
    // Beyond any size the program asks for; keeps a bad request from costing memory.
    if (cellWidth <= 0 || cellHeight <= 0 || cellWidth > 256 || cellHeight > 256 || sjisCode > 0xFFFF) return false;
    out.width = cellWidth;
    out.height = cellHeight;
    out.bits.assign(static_cast<size_t>(cellWidth) * cellHeight, 0);

    std::lock_guard<std::mutex> lock(g_RendererLock);
    Renderer& renderer = GetRenderer();
    uint64_t key = (static_cast<uint64_t>(face) << 48) | (static_cast<uint64_t>(cellWidth) << 32) |
                   (static_cast<uint64_t>(cellHeight) << 16) | sjisCode;
    auto found = renderer.remembered.find(key);
    if (found != renderer.remembered.end()) {
        out.bits = found->second.bits;
        return found->second.ok;
    }
    LoadedFont* font = renderer.Open(face);
    bool ok = font != nullptr && Draw(*font, face, cellWidth, cellHeight, sjisCode, out.bits);
    if (!ok) out.bits.assign(out.bits.size(), 0);
    if (renderer.remembered.size() >= kRememberedLimit) renderer.remembered.clear();
    renderer.remembered.emplace(key, Remembered{ok, out.bits});
    return ok;
}

void SetGlyphFontFiles(const std::string& gothic, const std::string& mincho) {
    std::lock_guard<std::mutex> lock(g_RendererLock);
    Renderer& renderer = GetRenderer();
    renderer.DropFonts();
    renderer.gothic.path = gothic.empty() ? kGothicFontFile : gothic;
    renderer.mincho.path = mincho.empty() ? kMinchoFontFile : mincho;
}

}  // namespace plat
