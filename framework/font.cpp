// The font table, the current font, the glyph cache file and the custom and narrow glyphs.
#include "framework/font.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "framework/file.h"
#include "framework/strings.h"

CurrentFont g_CurrentFont{Font{"ＭＳ ゴシック", plat::GlyphFace::Gothic, 0, 16, 16}, 16, 16, 0, 1};
int g_BoldDirection = 0;
HeapBlock g_GlyphCacheBlock;

namespace {

struct FontEntry {
    const char* faceName;
    int size;
};

// Face names as the table gives them; the face behind each name is ours to choose.
const FontEntry kFontTable[kFontCount] = {
    {"@ＭＳ ゴシック", 16}, {"@ＭＳ ゴシック", 12}, {"ＭＳ ゴシック", 12}, {"@ＭＳ ゴシック", 32},
    {"ＭＳ ゴシック", 32},  {"@ＭＳ ゴシック", 8},  {"ＭＳ ゴシック", 8},  {"ＭＳ ゴシック", 48},
    {"ＭＳ ゴシック", 36},  {"ＭＳ ゴシック", 24},  {"ＭＳ ゴシック", 10}, {"ＭＳ ゴシック", 64},
    {"ＭＳ ゴシック", 80},  {"ＭＳ 明朝", 16},      {"ＭＳ 明朝", 32},     {"ＭＳ 明朝", 48},
    {"ＭＳ 明朝", 64},      {"ＭＳ 明朝", 80},
};

Font g_Fonts[kFontCount];
bool g_FontsMade = false;
bool g_GlyphSystemReady = false;

Font MakeFont(const char* faceName, int size) {
    Font f;
    f.faceName = faceName;
    if (faceName[0] == '@') {
        f.face = plat::GlyphFace::GothicVertical;
        f.vertical = 1;
    } else if (std::strcmp(faceName, "ＭＳ 明朝") == 0) {
        f.face = plat::GlyphFace::Mincho;
    } else {
        f.face = plat::GlyphFace::Gothic;
    }
    f.cellWidth = size;
    f.cellHeight = size;
    return f;
}

Font DefaultFont() { return MakeFont("ＭＳ ゴシック", 16); }

void MakeCurrent(const Font& f, int bold) {
    g_CurrentFont.font = f;
    g_CurrentFont.w = f.cellWidth;
    g_CurrentFont.h = f.cellHeight;
    g_CurrentFont.vertical = f.vertical;
    g_CurrentFont.bold = bold;
}

// ---- Custom glyphs -------------------------------------------------------------------------------
constexpr int kCustomPerTable = 94;
uint8_t g_Custom16[2][kCustomPerTable][32];
uint8_t g_Custom12[4][24];
uint8_t g_Custom24[4][72];
uint8_t g_Custom32[4][128];

// Table and slot of a custom code in JIS form, or false.
bool CustomSlot(uint16_t code, int& table, int& slot) {
    int row = code >> 8, cell = code & 0xFF;
    if ((row != 0x76 && row != 0x77) || cell < 0x21 || cell > 0x7E) return false;
    table = row - 0x76;
    slot = cell - 0x21;
    return true;
}

// The four codes that also come in 12, 24 and 32 pixels.
int SizedSlot(uint16_t code) { return (code >= 0x7635 && code <= 0x7638) ? code - 0x7635 : -1; }

// Puts a 16 x 16 custom glyph at the top left of a glyph of the current font's w x h cell.
void PlaceGlyph16(const uint8_t* glyph16, uint8_t* bitmap) {
    int w = g_CurrentFont.w, h = g_CurrentFont.h, rowBytes = GlyphRowBytes(w);
    std::memset(bitmap, 0, static_cast<size_t>(GlyphBytes(w, h)));
    for (int y = 0; y < 16 && y < h; ++y)
        for (int b = 0; b < 2 && b < rowBytes; ++b) bitmap[y * rowBytes + b] = glyph16[y * 2 + b];
}

// JIS X 0208 (row << 8 | cell) to Shift-JIS; the inverse of SjisToJis.
uint16_t JisToSjis(uint16_t jis) {
    int j1 = jis >> 8, j2 = jis & 0xFF;
    int s1 = ((j1 + 1) >> 1) + 0x70;
    if (s1 >= 0xA0) s1 += 0x40;
    int s2;
    if (j1 & 1) {
        s2 = j2 + 0x1F;
        if (s2 >= 0x7F) ++s2;
    } else {
        s2 = j2 + 0x7E;
    }
    return static_cast<uint16_t>((s1 & 0xFF) << 8 | (s2 & 0xFF));
}

// ---- Rendering ---------------------------------------------------------------------------------
// Renders through the platform into a packed 1-bit glyph (cleared first).
bool RenderPacked(plat::GlyphFace face, int w, int h, unsigned code, uint8_t* bitmap) {
    int rowBytes = GlyphRowBytes(w);
    std::memset(bitmap, 0, static_cast<size_t>(rowBytes) * h);
    plat::Glyphs* glyphs = plat::Get().glyphs;
    if (glyphs == nullptr) return false;
    plat::GlyphBitmap out;
    if (!glyphs->Render(face, w, h, code, out)) return false;
    if (out.width != w || out.height != h || out.bits.size() < static_cast<size_t>(w) * h) return false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (out.bits[static_cast<size_t>(y) * w + x]) bitmap[y * rowBytes + x / 8] |= static_cast<uint8_t>(0x80 >> (x & 7));
    return true;
}

// ---- The cache code table ----------------------------------------------------------------------
constexpr int kCacheRows = 22;

struct CacheTable {
    uint16_t codes[kCachedFullWidthCount] = {};
    int first[kCacheRows] = {};
    int count[kCacheRows] = {};
    // Row 1 ends with an entry 0 whose slot is written but never found; searches skip it.
    int searchable[kCacheRows] = {};
};

CacheTable BuildCacheTable() {
    CacheTable t;
    int n = 0, row = 0;
    auto add = [&](uint16_t code) { t.codes[n++] = code; };
    auto range = [&](uint16_t from, uint16_t to) {
        for (uint32_t c = from; c <= to; ++c) add(static_cast<uint16_t>(c));
    };
    auto endRow = [&](int searchable) {
        t.count[row] = n - t.first[row];
        t.searchable[row] = searchable < 0 ? t.count[row] : searchable;
        ++row;
        if (row < kCacheRows) t.first[row] = n;
    };
    // Row 0: spaces, punctuation and symbols.
    range(0x8140, 0x8149);
    add(0x8158); add(0x8159); add(0x815B); add(0x8160); add(0x8163);
    range(0x8166, 0x816A);
    range(0x8175, 0x8178);
    add(0x817B); add(0x817C); add(0x817E); add(0x818F); add(0x8193); add(0x8195);
    range(0x8199, 0x819B);
    add(0x819D); add(0x81A2); add(0x81A3); add(0x81A6); add(0x81A7);
    endRow(-1);
    // Row 1: full-width digits and letters, hiragana, and the entry 0.
    range(0x824F, 0x8258);
    range(0x8260, 0x8279);
    range(0x8281, 0x829A);
    range(0x829F, 0x82F1);
    int sorted = n - t.first[row];
    add(0);
    endRow(sorted);
    // Row 2: katakana (0x837F is no character).
    range(0x8340, 0x837E);
    range(0x8380, 0x8396);
    endRow(-1);
    // Row 3: circled numbers 1-16 and Roman numerals 1-10.
    range(0x8740, 0x874F);
    range(0x8754, 0x875D);
    endRow(-1);
    // Rows 4-20: the first level of kanji.
    range(0x889F, 0x88FC);
    endRow(-1);
    for (uint32_t lead = 0x89; lead <= 0x97; ++lead) {
        range(static_cast<uint16_t>(lead << 8 | 0x40), static_cast<uint16_t>(lead << 8 | 0x7E));
        range(static_cast<uint16_t>(lead << 8 | 0x80), static_cast<uint16_t>(lead << 8 | 0xFC));
        endRow(-1);
    }
    range(0x9840, 0x9872);
    endRow(-1);
    // Row 21: eighteen kanji beyond the first level.
    for (uint16_t c : {0x9AA0, 0x9BD4, 0x9DD7, 0x9E77, 0x9EE0, 0x9F4F, 0xE056, 0xE263, 0xE294, 0xE2DB, 0xE495,
                       0xE582, 0xE5A3, 0xE8D6, 0xE8F1, 0xE978, 0xE9CD, 0xEA69})
        add(c);
    endRow(-1);
    return t;
}

const CacheTable& GetCacheTable() {
    static const CacheTable table = BuildCacheTable();
    return table;
}

// The cache serves the font it was rendered from: the 16-pixel horizontal gothic.
bool CacheServesCurrentFont() {
    return g_CurrentFont.w == 16 && g_CurrentFont.h == 16 && !g_CurrentFont.vertical &&
           g_CurrentFont.font.face == plat::GlyphFace::Gothic && g_GlyphCacheBlock.GetData() != nullptr &&
           g_GlyphCacheBlock.GetSize() >= kGlyphCacheFileSize;
}

// ---- Narrow katakana ---------------------------------------------------------------------------
constexpr int kNarrowCount = 86;
uint8_t g_Narrow16[kNarrowCount][16];
uint8_t g_Narrow12[2][kNarrowCount][12];
// Each narrow katakana is drawn when a text first asks for it: a screen shows a handful of the
// 86, and drawing all of them at once through the outline renderer cost as much as the rest of
// the first week's main screen. The glyph system's start forgets them, so they come from the
// fonts it started with.
bool g_NarrowMade[kNarrowCount] = {};

uint16_t NarrowKatakanaCode(int index) { return static_cast<uint16_t>(index < 63 ? 0x8340 + index : 0x8380 + (index - 63)); }

// Our narrow katakana are the gothic's own katakana squeezed into a half-width cell; the second
// 12-pixel design is the first thickened by a pixel, for the small text style.
void MakeNarrowKatakana(int i) {
    uint16_t code = NarrowKatakanaCode(i);
    RenderPacked(plat::GlyphFace::Gothic, 8, 16, code, g_Narrow16[i]);
    RenderPacked(plat::GlyphFace::Gothic, 6, 12, code, g_Narrow12[0][i]);
    for (int r = 0; r < 12; ++r) {
        uint8_t row = g_Narrow12[0][i][r];
        g_Narrow12[1][i][r] = static_cast<uint8_t>((row | (row >> 1)) & 0xFC);
    }
    g_NarrowMade[i] = true;
}

}  // namespace

// ---- Fonts -------------------------------------------------------------------------------------

void InitFonts() {
    for (int i = 0; i < kFontCount; ++i) g_Fonts[i] = MakeFont(kFontTable[i].faceName, kFontTable[i].size);
    g_FontsMade = true;
}

void TermFonts() { g_FontsMade = false; }

const Font* GetFontEntry(int index) {
    if (index < 0 || index >= kFontCount) return nullptr;
    if (!g_FontsMade) InitFonts();
    return &g_Fonts[index];
}

void SelectFont(int index) {
    const Font* f = GetFontEntry(index);
    if (f) MakeCurrent(*f, 0);
}

void SelectDefaultFont() { MakeCurrent(DefaultFont(), 1); }

void SelectGothicOfHeight(int height) {
    if (height > 0 && height <= 80) MakeCurrent(MakeFont("ＭＳ ゴシック", height), 0);
}

// ---- Glyph system ------------------------------------------------------------------------------

namespace {

// Everything of the start except choosing the current font, so that a glyph asked for before the
// display started the system (or after it released it) does not change the font being drawn in.
void PrepareGlyphs() {
    g_GlyphSystemReady = true;
    // A font whose "0" touches the left edge of its cell is thickened to the right, any other to
    // the left, so emboldening never runs into the neighbouring character's side.
    uint8_t zero[16];
    RenderPacked(plat::GlyphFace::Gothic, 8, 16, '0', zero);
    g_BoldDirection = 0;
    for (uint8_t row : zero)
        if (row & 0x80) g_BoldDirection = 1;
    std::fill(std::begin(g_NarrowMade), std::end(g_NarrowMade), false);
    BuildGlyphCacheFile(kGlyphCacheFileName);
    LoadGlyphCacheFile(kGlyphCacheFileName);
}

void EnsureGlyphs() {
    if (!g_GlyphSystemReady) PrepareGlyphs();
}

}  // namespace

void InitGlyphSystem() {
    SelectDefaultFont();
    PrepareGlyphs();
}

void ReleaseGlyphSystem() {
    g_GlyphCacheBlock.Free();
    g_GlyphSystemReady = false;
}

bool IsGlyphSystemReady() { return g_GlyphSystemReady; }

int BinarySearchCode16(const uint16_t* codes, int count, uint16_t code) {
    int lo = 0, hi = count - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (codes[mid] == code) return mid;
        if (codes[mid] < code) lo = mid + 1;
        else hi = mid - 1;
    }
    return -1;
}

int FindGlyphIndex(uint16_t code) {
    const CacheTable& t = GetCacheTable();
    int lead = code >> 8;
    int row;
    if (lead >= 0x81 && lead <= 0x83) row = lead - 0x81;
    else if (lead >= 0x87 && lead <= 0x98) row = lead - 0x84;
    else row = 21;
    int pos = BinarySearchCode16(t.codes + t.first[row], t.searchable[row], code);
    return pos < 0 ? -1 : t.first[row] + pos;
}

void BuildGlyphCacheFile(const char* name) {
    File file;
    if (file.Open(name, File::kReadWrite) && file.GetSize() == kGlyphCacheFileSize) return;
    file.Close();
    // Without a font to draw from the file would be kept, blank, on every later start.
    uint8_t probe[32];
    if (!RenderPacked(plat::GlyphFace::Gothic, 16, 16, 0x946E, probe)) return;
    std::vector<uint8_t> data(kGlyphCacheFileSize, 0);
    for (int code = 32; code <= 122; ++code)
        RenderPacked(plat::GlyphFace::Gothic, 8, 16, static_cast<unsigned>(code), &data[(code - 32) * 16]);
    const CacheTable& t = GetCacheTable();
    for (int i = 0; i < kCachedFullWidthCount; ++i) {
        uint8_t* glyph = &data[kCachedFullWidthOffset + i * 32];
        if (t.codes[i] != 0) RenderPacked(plat::GlyphFace::Gothic, 16, 16, t.codes[i], glyph);
    }
    // Replaced whole and durably: a full disk leaves the old file, never a short or empty one.
    if (plat::Files* files = plat::Get().files) files->ReplaceWhole(name, data.data(), data.size());
}

void LoadGlyphCacheFile(const char* name) {
    g_GlyphCacheBlock.Free();
    if (!g_GlyphCacheBlock.bAlloc(kGlyphCacheFileSize)) return;
    // Not cleared: the block is kept only when the read filled all of it.
    File file;
    uint32_t got = 0;
    if (file.Open(name, File::kReadOnly)) got = file.Read(g_GlyphCacheBlock.GetData(), kGlyphCacheFileSize);
    // Without a whole file (say, a read-only installation folder) the glyphs are rendered instead
    // of coming out blank.
    if (got != kGlyphCacheFileSize) g_GlyphCacheBlock.Free();
}

// ---- Glyphs ------------------------------------------------------------------------------------

bool IsCustomJisCode(uint16_t code) {
    int table, slot;
    return CustomSlot(code, table, slot);
}

void GetFullWidthGlyph(uint16_t code, uint8_t* bitmap) {
    EnsureGlyphs();
    int table, slot;
    if (CustomSlot(code, table, slot)) {
        PlaceGlyph16(g_Custom16[table][slot], bitmap);
        return;
    }
    if (CacheServesCurrentFont()) {
        int index = FindGlyphIndex(code);
        if (index >= 0 && index < kCachedFullWidthCount) {
            std::memcpy(bitmap, g_GlyphCacheBlock.GetData() + kCachedFullWidthOffset + index * 32, 32);
            return;
        }
    }
    int w = g_CurrentFont.w, h = g_CurrentFont.h;
    // The user codes of Shift-JIS are where texts reach the custom glyphs.
    if ((code >= 0xEB9F && code <= 0xEBFC) || (code >= 0xEC40 && code <= 0xEC9E && code != 0xEC7F)) {
        if (CustomSlot(SjisToJis(code), table, slot)) {
            PlaceGlyph16(g_Custom16[table][slot], bitmap);
            return;
        }
    }
    if (code == 0x8140) {
        std::memset(bitmap, 0, GlyphBytes(w, h));
        return;
    }
    RenderPacked(g_CurrentFont.font.face, w, h, code, bitmap);
}

void GetSqueezedGlyph(uint16_t code, int cellWidth, uint8_t* bitmap) {
    EnsureGlyphs();
    RenderPacked(g_CurrentFont.font.face, cellWidth, g_CurrentFont.h, code, bitmap);
}

void GetHalfWidthGlyph(uint8_t code, uint8_t* bitmap) {
    EnsureGlyphs();
    if (CacheServesCurrentFont() && code >= 32 && code <= 122) {
        std::memcpy(bitmap, g_GlyphCacheBlock.GetData() + (code - 32) * 16, 16);
        return;
    }
    RenderPacked(g_CurrentFont.font.face, g_CurrentFont.w / 2, g_CurrentFont.h, code, bitmap);
}

void GetCustomGlyph(uint16_t code, uint8_t* bitmap) { GetCustomGlyphOfSize(code, g_CurrentFont.h, bitmap); }

void GetCustomGlyphOfSize(uint16_t code, int size, uint8_t* bitmap) {
    int sized = SizedSlot(code);
    int table, slot;
    switch (size) {
    case 12:
        if (sized >= 0) std::memcpy(bitmap, g_Custom12[sized], 24);
        break;
    case 16:
        if (CustomSlot(code, table, slot)) std::memcpy(bitmap, g_Custom16[table][slot], 32);
        break;
    case 24:
        if (sized >= 0) std::memcpy(bitmap, g_Custom24[sized], 72);
        break;
    case 32:
        if (sized >= 0) std::memcpy(bitmap, g_Custom32[sized], 128);
        break;
    default:
        break;
    }
}

void SetCustomGlyph16(uint16_t code, const uint8_t* bitmap) {
    int table, slot;
    if (CustomSlot(code, table, slot)) std::memcpy(g_Custom16[table][slot], bitmap, 32);
}

void SetCustomGlyph12(uint16_t code, const uint8_t* bitmap) {
    if (int s = SizedSlot(code); s >= 0) std::memcpy(g_Custom12[s], bitmap, 24);
}

void SetCustomGlyph24(uint16_t code, const uint8_t* bitmap) {
    if (int s = SizedSlot(code); s >= 0) std::memcpy(g_Custom24[s], bitmap, 72);
}

void SetCustomGlyph32(uint16_t code, const uint8_t* bitmap) {
    if (int s = SizedSlot(code); s >= 0) std::memcpy(g_Custom32[s], bitmap, 128);
}

void GetGlyphBitmap16(uint16_t jisCode, uint8_t* bitmap) {
    int table, slot;
    if (CustomSlot(jisCode, table, slot)) {
        std::memcpy(bitmap, g_Custom16[table][slot], 32);
        return;
    }
    RenderPacked(plat::GlyphFace::Gothic, 16, 16, JisToSjis(jisCode), bitmap);
}

int NarrowKatakanaIndex(uint16_t code) {
    if (code >= 0x8340 && code <= 0x837E) return code - 0x8340;
    if (code >= 0x8380 && code <= 0x8396) return code - 0x8340 - 1;
    return -1;
}

int GetNarrowKatakana(int index, int height, int alternate, uint8_t* bitmap) {
    if (index < 0 || index >= kNarrowCount) return 0;
    EnsureGlyphs();
    if (!g_NarrowMade[index]) MakeNarrowKatakana(index);
    if (height == 12) {
        std::memcpy(bitmap, g_Narrow12[alternate ? 1 : 0][index], 12);
        return 12;
    }
    std::memcpy(bitmap, g_Narrow16[index], 16);
    return 16;
}
