// Names, numbers, money, icons, gauges and horse pictures drawn from the picture packs and the
// keyed horse archives.
#include "gamekit/draw_helpers.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "database/entities/ability.h"
#include "database/entities/broodmare.h"
#include "database/storage/calendar.h"
#include "database/storage/display_names.h"
#include "database/entities/hall_of_honour.h"
#include "database/entities/owner_params.h"
#include "database/entities/pedigree_profile.h"
#include "database/entities/race_master.h"
#include "database/entities/racehorse.h"
#include "database/entities/stallion.h"
#include "database/entities/young_horse.h"
#include "gamekit/dialog_window.h"
#include "framework/layout_check.h"
#include "framework/display.h"
#include "framework/font.h"
#include "framework/strings.h"
#include "framework/text_format.h"
#include "framework/widget.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "platform/platform.h"

namespace {

// Draws digit texts, icons, gauges, outlined text and layered horse pictures into a Panel. Plain
// pictures are drawn by number from the pack cache; shiny names, glyph digits and tinted icons
// copy the pixels to a buffer, recolour them and blit the result. Outlined text goes through
// DrawEdged, which measures with the current font, so the font has to be selected first. For horse
// pictures the getters fill a HorseLooks, which is drawn back to front from the keyed archive,
// while figures are one picture found by HorseFigureKey. The scaled forms draw into an off-screen
// FramedPanel and copy that.
void Draw(Panel& panel, int32_t picture, int32_t x, int32_t y, int mode = 4) {
    DrawPicture(g_PackPictureCache, picture, x, y, mode, panel, 1);
}

// Joins the two bytes with the first one high: 0x83 0x40 gives 0x8340. The casts to uint8_t matter
// where char is signed, since a lead byte would otherwise be sign-extended.
uint16_t CodeAt(const char* p) {
    return static_cast<uint16_t>((static_cast<uint8_t>(p[0]) << 8) | static_cast<uint8_t>(p[1]));
}

// A lead byte whose trail is the terminating NUL is no character: the walks below stop there.
bool IsPairAt(const char* p) { return IsSjisLeadByte(static_cast<uint8_t>(p[0])) && p[1] != '\0'; }

// What one character of a digit set draws and how far it moves on.
struct DigitGlyph {
    int32_t picture;   // -1 draws nothing
    int32_t advance;
};

// Walks a text and draws each character the set maps; `map` sees either a single byte or a pair.
template <typename Map>
void DrawDigitText(Panel& panel, int32_t x, int32_t y, const char* text, Map map) {
    // A null text draws nothing. The map decides both picture and advance, so the digit sets below
    // differ only in their lambdas.
    if (!text) return;
    ScopedUpdateHold hold;
    const char* p = text;
    while (*p) {
        bool pair = IsPairAt(p);
        // A lead byte at the very end of the text is passed as a single byte, so the walk moves on
        // by 1 and still meets the NUL.
        DigitGlyph g = pair ? map(CodeAt(p), true) : map(static_cast<uint8_t>(*p), false);
        if (g.picture >= 0) Draw(panel, g.picture, x, y);
        // Added even when nothing was drawn, so a character outside the set leaves a gap and the
        // ones after it keep their columns.
        x += g.advance;
        p += pair ? 2 : 1;
    }
}

// Takes the 16-bit code, so a double-byte code cannot be mistaken for a digit by its low byte.
bool IsDigit(uint16_t c) { return c >= '0' && c <= '9'; }

}  // namespace

// ---- Text --------------------------------------------------------------------------------------

void DrawPlainText(Panel& panel, int32_t x, int32_t y, const char* text, uint32_t width) {
    panel.DrawTextFitAt(x, y, text, width);
}

// The shadow is written first, one pixel right and down, and the text then covers most of it. The
// panel is left with colour as its text colour.
void DrawShadowText(Panel& panel, int32_t x, int32_t y, const char* text, uint16_t colour, uint16_t shadow) {
    if (!text) return;
    ScopedUpdateHold hold;
    panel.SetTextColor(4, shadow, 0);
    panel.DrawTextAt(x + 1, y + 1, text);
    panel.SetTextColor(4, colour, 0);
    panel.DrawTextAt(x, y, text);
}

// Counts columns as bytes, a double-byte character being 2, and returns whether there is something
// to draw. "ab\ncde" gives 3 columns and 2 lines. A null or empty text, or one of line breaks
// alone, returns 0, though lines is still at least 1. Either out pointer may be null.
int MeasureText(const char* text, int32_t* columns, int32_t* lines) {
    int32_t longest = 0, current = 0, count = 1;
    for (const char* p = text ? text : ""; *p;) {
        if (*p == '\n') {
            longest = std::max(longest, current);
            current = 0;
            ++count;
            ++p;
        } else if (IsPairAt(p)) {
            current += 2;
            p += 2;
        } else {
            ++current;
            ++p;
        }
    }
    // The last line has no line break after it, so it is compared here.
    longest = std::max(longest, current);
    if (columns) *columns = longest;
    if (lines) *lines = count;
    return longest != 0;
}

// Draws the name letter by letter, replacing the key colour 0x7C1F in the glyphs with a moving
// shine texture. If the texture has another size or cannot be read, or memory runs out, nothing is
// drawn.
void DrawShinyHorseName(Panel& panel, int32_t x, int32_t y, const char* name) {
    constexpr int32_t kShine = 674, kShineWidth = 672, kRows = 28, kMaxGlyphWidth = 24;
    if (!name) return;
    int32_t tw = 0, th = 0;
    // The width must be exactly 672, because it serves both as the row length and as the wrap of
    // the column index below; 28 rows are needed because a glyph has that many.
    if (!g_PackPictureCache.GetPictureSize(kShine, &tw, &th) || tw != kShineWidth || th < kRows) return;
    // One block: the shine texture, then one glyph.
    size_t textureCount = static_cast<size_t>(tw) * static_cast<size_t>(th);
    // The glyph part holds the largest glyph, 24 * 28 pixels, directly behind the texture.
    std::unique_ptr<uint16_t[]> block(new (std::nothrow) uint16_t[textureCount + kMaxGlyphWidth * kRows]);
    if (!block) return;
    uint16_t* texture = block.get();
    uint16_t* glyph = texture + textureCount;
    // The size is passed in bytes, two for each 16-bit pixel.
    if (CopyPicturePixels(g_PackPictureCache, kShine, texture, static_cast<uint32_t>(textureCount * 2)) == 0) return;
    uint64_t tick = plat::Get().clock ? plat::Get().clock->NowMs() : 0;
    // Moves the start column by one pixel every 5 ms, so the shine comes round after 672 * 5 =
    // 3360 ms. At tick 1000 the start is 672 - 200 = 472. The start falls as time passes, so the
    // shine travels to the right. The value 672 itself can occur and is wrapped where it is used.
    int32_t e = kShineWidth - static_cast<int32_t>((static_cast<uint32_t>(tick) / 5) % kShineWidth);
    ScopedUpdateHold hold;
    const int32_t left = x;
    std::vector<layout_check::PictureGlyph> chosen;
    for (const char* p = name; *p;) {
        // The defaults stand for a character without a glyph: nothing drawn, and a gap of 16.
        int32_t picture = -1, width = 16;
        uint16_t code = static_cast<uint8_t>(*p);
        if (IsPairAt(p)) {
            uint16_t c = CodeAt(p);
            code = c;
            p += 2;
            if (c >= 0x8340 && c <= 0x837E) {
                // 0x8340 gives picture 5151 and 0x837E gives 5213. Shift-JIS has no trail byte
                // 0x7F, so the next range starts at 0x8380 and subtracts one more to go on at 5214
                // without a hole.
                picture = c - 28449;
                width = 24;
            } else if (c >= 0x8380 && c <= 0x8396) {
                picture = c - 28450;
                width = 24;
            } else if (c >= 0x824F && c <= 0x8258) {
                // 0x824F to 0x8258 give pictures 5089 to 5098, the digits that DrawGlyphDigits
                // uses too. They keep the default width of 16, although the code is a double-byte
                // one.
                picture = c - 28270;
            } else if (c == 0x815B) {
                picture = 5086;
                width = 24;
            } else if (c >= 0xEBBC && c <= 0xEBBE) {
                picture = 5082 + (c - 0xEBBC);
                width = 24;
            } else if (c == 0x8140) {
                width = 24;   // a full-width blank keeps the width of a full-width letter
            } else {
                width = 24;   // no glyph for it: a gap of a full-width letter
            }
        } else {
            uint8_t c = static_cast<uint8_t>(*p++);
            if (IsSjisLeadByte(c)) break;   // a lead byte cut off by the end of the text
            if (c >= 'A' && c <= 'Z') {
                // 'A' gives 5099 and 'Z' 5124; the small letters follow directly from 5125.
                picture = c + 5034;
                // This width must equal the width of the picture, because a glyph of another width
                // is skipped below. A changed letter picture needs its entry here changed as well.
                width = c == 'I' ? 10 : 16;
            } else if (c >= 'a' && c <= 'z') {
                picture = c + 5028;
                width = (c == 'f' || c == 'j' || c == 'r' || c == 't') ? 14 : (c == 'i' || c == 'l') ? 10 : 16;
            } else if (c == '\'') {
                picture = 5088;
                width = 10;
            } else if (c == '.') {
                picture = 5085;
                width = 10;
            } else if (c == '-') {
                picture = 5087;
            }
        }
        // The chosen glyphs are collected only while the layout check is on, so normal drawing
        // does not fill the vector.
        if (picture >= 0 && layout_check::On()) chosen.push_back({code, static_cast<uint32_t>(picture)});
        if (picture >= 0) {
            int32_t gw = 0, gh = 0;
            // Only a glyph of exactly the width the table gives and 28 rows fits the buffer.
            if (g_PackPictureCache.GetPictureSize(picture, &gw, &gh) && gw == width && gh == kRows &&
                CopyPicturePixels(g_PackPictureCache, picture, glyph, static_cast<uint32_t>(width * kRows * 2)) != 0) {
                for (int32_t r = 0; r < kRows; ++r)
                    for (int32_t i = 0; i < width; ++i) {
                        uint16_t& px = glyph[r * width + i];
                        // Only key-coloured pixels take the texture; the others keep the glyph's
                        // own colour. The column wraps at 672, so the shine goes on from the
                        // texture's end to its start.
                        if (px == 0x7C1F) px = texture[static_cast<size_t>(r) * tw + (i + e) % kShineWidth];
                    }
                panel.BlitImage(x, y, width, kRows, 4, glyph, 1);
            }
        }
        // The start moves on with the pen, gaps included, so the shine runs through the whole name
        // instead of starting again at each letter.
        e = (e + width) % kShineWidth;
        x += width;
    }
    // After the loop x is the end of the name, so x - left is the drawn width, gaps included.
    if (!chosen.empty()) layout_check::CheckPictureFont(panel, Rect{left, y, x - left, kRows}, chosen);
}

// ---- Numbers and money -------------------------------------------------------------------------

void DrawSmallDigits(Panel& panel, int32_t x, int32_t y, const char* text) {
    DrawDigitText(panel, x, y, text, [](uint16_t c, bool pair) -> DigitGlyph {
        // A pair outside the two named codes still draws picture 5736, so the text should hold no
        // other pairs than those meant for it. A pair advances 16, the same 8 per byte as the
        // digits, which DrawMoney relies on.
        if (pair) return {c == 0x897E ? 5738 : c == 0x89AD ? 5737 : 5736, 16};
        // Commas, blanks and minus signs have no picture in this set and leave a gap of 8.
        return {IsDigit(c) ? 5724 + (c - '0') : -1, 8};
    });
}

void DrawSignedDigits(Panel& panel, int32_t x, int32_t y, const char* text) {
    DrawDigitText(panel, x, y, text, [](uint16_t c, bool pair) -> DigitGlyph {
        // Here a pair advances only 8, like a digit, although it takes two bytes, and an unknown
        // pair draws nothing. Text length times 8 is therefore not the width of such a text.
        if (pair) return {c == 0x817B ? 5743 : c == 0x817C ? 5742 : c == 0x817D ? 5744 : -1, 8};
        if (IsDigit(c)) return {5724 + (c - '0'), 8};
        return {c == '(' ? 5734 : c == ')' ? 5735 : -1, 8};
    });
}

void DrawRecordDigits(Panel& panel, int32_t x, int32_t y, const char* text) {
    DrawDigitText(panel, x, y, text, [](uint16_t c, bool pair) -> DigitGlyph {
        if (pair) {
            if (c == 0x88CA) return {5739, 16};
            // The one code of double advance; the other pairs move on by 16.
            if (c == 0x8F9F) return {5741, 32};
            return {5736, 16};
        }
        if (IsDigit(c)) return {5724 + (c - '0'), 8};
        return {c == '(' ? 5734 : c == ')' ? 5735 : -1, 8};
    });
}

void DrawLargeDigits(Panel& panel, int32_t x, int32_t y, const char* text) {
    DrawDigitText(panel, x, y, text, [](uint16_t c, bool pair) -> DigitGlyph {
        // Pairs are 24 wide against 16 for a digit, so the width of such a text has to be counted
        // by character and not by byte.
        if (pair) return {c == 0x8F9F ? 5758 : c == 0x90ED ? 5757 : 5736, 24};
        return {IsDigit(c) ? 5747 + (c - '0') : -1, 16};
    });
}

void DrawTinyDigits(Panel& panel, int32_t x, int32_t y, const char* text) {
    // Every byte moves on by 8, so a double-byte character leaves a gap of 16.
    DrawDigitText(panel, x, y, text, [](uint16_t c, bool pair) -> DigitGlyph {
        if (pair) return {-1, 16};
        // Digits are pictures 5759 to 5768. There is no picture for a minus sign, so a negative
        // number looks like a positive one after a gap.
        return {IsDigit(c) ? 5759 + (c - '0') : -1, 8};
    });
}

void DrawMediumDigits(Panel& panel, int32_t x, int32_t y, const char* text) {
    DrawDigitText(panel, x, y, text, [](uint16_t c, bool pair) -> DigitGlyph {
        // A pair leaves a gap of 24, which is 12 for each byte, as for a digit.
        if (pair) return {-1, 24};
        return {IsDigit(c) ? 5071 + (c - '0') : -1, 12};
    });
}

void DrawWideDigits(Panel& panel, int32_t x, int32_t y, const char* text) {
    DrawDigitText(panel, x, y, text, [](uint16_t c, bool pair) -> DigitGlyph {
        // Whatever its code, a pair draws picture 5370, which directly follows the digits 5360 to
        // 5369.
        if (pair) return {5370, 24};
        return {IsDigit(c) ? 5360 + (c - '0') : -1, 16};
    });
}

// Draws digits and '-' with the glyphs of the shiny names, in one fixed colour. The walk goes byte
// by byte: Shift-JIS trail bytes begin at 0x40, above '-' and the digits, so half of a pair is not
// taken for one of them, and a pair leaves a gap of 32.
void DrawGlyphDigits(Panel& panel, int32_t x, int32_t y, const char* text) {
    constexpr int32_t kW = 16, kH = 28;
    if (!text) return;
    std::unique_ptr<uint16_t[]> buffer(new (std::nothrow) uint16_t[kW * kH]);   // 896 bytes
    if (!buffer) return;
    ScopedUpdateHold hold;
    for (const char* p = text; *p; ++p, x += 16) {
        uint8_t c = static_cast<uint8_t>(*p);
        int32_t picture = IsDigit(c) ? 5089 + (c - '0') : c == '-' ? 5087 : -1;
        if (picture < 0) continue;
        int32_t w = 0, h = 0;
        // Only a picture of exactly 16 by 28 fits the buffer and the blit; one of another size is
        // left out, and its place stays empty.
        if (!g_PackPictureCache.GetPictureSize(picture, &w, &h) || w != kW || h != kH) continue;
        if (CopyPicturePixels(g_PackPictureCache, picture, buffer.get(), kW * kH * 2) == 0) continue;
        // The key colour that DrawShinyHorseName fills with the texture becomes the fixed colour
        // 0x7025 here.
        for (int32_t i = 0; i < kW * kH; ++i)
            if (buffer[i] == 0x7C1F) buffer[i] = 0x7025;
        panel.BlitImage(x, y, kW, kH, 4, buffer.get(), 1);
    }
}

void DrawMoney(Panel& panel, int32_t x, int32_t y, int32_t width, int64_t amount) {
    char text[32];
    const int32_t length = FormatMoney(text, amount, {.yen = true});
    // With a positive width the text ends at x + width: 9 bytes in a width of 100 start at x + 28.
    // Counting 8 for each byte is right for pairs as well, since DrawSmallDigits moves them on by
    // 16. With a width of 0 or less the text starts at x.
    DrawSmallDigits(panel, width > 0 ? x + width - 8 * length : x, y, text);
}

void DrawTinyNumber(Panel& panel, int32_t x, int32_t y, int32_t n) {
    char text[16];
    // Padded to three characters of 8 pixels, so a number of up to three places ends at x + 24,
    // where the mark stands. 7 becomes two blanks and a 7 drawn at x + 16; a number of four places
    // would run into the mark.
    FormatString(text, "%3d", n);
    ScopedUpdateHold hold;
    DrawTinyDigits(panel, x, y, text);
    Draw(panel, 5770, x + 24, y);
}

void DrawAgeAndSexMark(Panel& panel, int32_t x, int32_t y, int32_t age, int32_t sex) {
    ScopedUpdateHold hold;
    bool young = age == 0 || age == 1;
    // Age 0 has a picture of its own, and other ages count up from 5551, so age 3 is 5554. Ages 0
    // and 1 stand 8 pixels further right, and age 1 also one pixel higher. The age has no upper
    // limit here, so the caller must pass one that has a picture.
    Draw(panel, age == 0 ? 5846 : 5551 + age, young ? x + 8 : x, age == 1 ? y - 1 : y);
    // A sex other than 0 or 1 leaves the mark out and shows the age alone.
    if (sex == 0 || sex == 1) Draw(panel, 5651 + sex, young ? x + 26 : x + 24, y);
}

void DrawNumberBadge(Panel& panel, int32_t x, int32_t y, int32_t n, int flagA, int flagB) {
    ScopedUpdateHold hold;
    // Outside 1 to 99 there is no number picture, and the mark below takes its place at x instead
    // of x + 24.
    if (n >= 1 && n <= 99) {
        Draw(panel, 5551 + n, x, y);
        x += 24;
    }
    // Both flags give 5654, only flagB 5653, only flagA 5656 and neither 5655.
    Draw(panel, 5654 + (flagB ? 0 : 2) - (flagA ? 0 : 1), x, y);
}

// Five segments of 32 pixels stand for 20 points each. A value of 47 draws two full segments (814
// and 818) and then 819 + 7 / 5 = 820 for the third. Values of 0 or less leave the gauge empty,
// and those above 100 look like 100.
void DrawGauge100(Panel& panel, int32_t x, int32_t y, int32_t value) {
    ScopedUpdateHold hold;
    Draw(panel, 36, x, y + 8);
    Draw(panel, 37, x + 57, y, 6);
    for (int32_t s = 0; s < 5; ++s) {
        int32_t sx = x + 57 + 32 * s;
        if (value >= 20 * (s + 1)) {
            Draw(panel, 814 + 4 * s, sx, y);
        } else {
            // The + 1 keeps a multiple of 20 from opening a new segment: 40 fills two and draws no
            // third. The remainder picks one of four pictures in steps of 5, the last being the
            // full one, so 55 already looks like 60.
            if (value >= 20 * s + 1) Draw(panel, 811 + 4 * s + (value % 20) / 5, sx, y);
            // The first segment that is not full is the last one drawn.
            break;
        }
    }
}

// The icon changes with its position, from 860 upwards. n is not limited here, so it must not
// exceed the length of the series; 0 or less draws nothing.
void DrawIconSeriesA(Panel& panel, int32_t x, int32_t y, int32_t n) {
    ScopedUpdateHold hold;
    for (int32_t i = 0; i < n; ++i) Draw(panel, 860 + i, x + 32 * i, y);
}

void DrawIconSeriesB(Panel& panel, int32_t x, int32_t y, int32_t n) {
    ScopedUpdateHold hold;
    // This series starts at 855 and the one of DrawIconSeriesA at 860, so an n above 5 would run
    // into those pictures.
    for (int32_t i = 0; i < n; ++i) Draw(panel, 855 + i, x + 32 * i, y);
}

void DrawIconSeriesC(Panel& panel, int32_t x, int32_t y, int32_t value) {
    ScopedUpdateHold hold;
    // One icon for each full 2500: 2499 draws none, and 10000 draws four, pictures 835 to 838.
    for (int32_t i = 0; i < value / 2500; ++i) Draw(panel, 835 + i, x + 16 * i, y);
}

void DrawTintedIcon(Panel& panel, int32_t x, int32_t y, uint32_t going, uint32_t place) {
    // The bases lie 18 apart, one picture for each place from 0 to 17, so the limit on place keeps
    // the sum inside its own going.
    static const int32_t kBases[4] = {5264, 5282, 5300, 5318};
    static const uint16_t kColours[4] = {0x4843, 0x5980, 0x4620, 0x0421};
    if (going > 3 || place > 17) return;
    int32_t picture = static_cast<int32_t>(place) + kBases[going];
    int32_t w = 0, h = 0;
    // The pixel array on the stack holds exactly 16 by 16, so a picture of another size is not
    // copied into it.
    if (!g_PackPictureCache.GetPictureSize(picture, &w, &h) || w != 16 || h != 16) return;
    uint16_t pixels[16 * 16];
    if (CopyPicturePixels(g_PackPictureCache, picture, pixels, sizeof pixels) == 0) return;
    // Places 0, 1 and 2 have their own colour, and places from 3 on share the fourth.
    uint16_t colour = kColours[std::min<uint32_t>(place, 3)];
    // Pixels of value 0 stay 0, so only the shape of the icon is coloured and not its ground.
    for (uint16_t& px : pixels)
        if (px != 0) px = colour;
    panel.BlitImage(x, y, 16, 16, 4, pixels, 1);
}

// ---- Icons -------------------------------------------------------------------------------------

void DrawOriginCountryIcon(Panel& panel, int32_t x, int32_t y, uint32_t country) {
    // Draws no picture but the country's short name as outlined text. Values from 9 on draw
    // nothing.
    if (country < 9) DrawEdgedShadowText(panel, x, y, GetOriginCountryShortName(static_cast<int32_t>(country)), 0x7FFF, 0x0421);
}

void DrawCoatIcon(Panel& panel, int32_t x, int32_t y, uint32_t coat) {
    // Coats 6, 7 and 8 share one picture. The table has ten entries, the same range of coats that
    // the horse pictures accept.
    static const int32_t kPictures[10] = {5237, 5238, 5239, 5240, 5241, 5242, 5243, 5243, 5243, 5244};
    if (coat < 10) Draw(panel, kPictures[coat], x, y);
}

// The other icon tables have no limit of their own: callers pass valid indexes, and an index
// outside a table draws nothing rather than a picture from beyond it.
void DrawTraitRatingIcon(Panel& panel, int32_t x, int32_t y, uint32_t index) {
    // The pictures run against the index: 0 takes the highest number, 5248, and 3 the lowest,
    // 5245.
    static const int32_t kPictures[4] = {5248, 5247, 5246, 5245};
    if (index < 4) Draw(panel, kPictures[index], x, y);
}

void DrawConditionIcon(Panel& panel, int32_t x, int32_t y, uint32_t index) {
    static const int32_t kPictures[4] = {5339, 5338, 5337, 5336};
    if (index < 4) Draw(panel, kPictures[index], x, y);
}

void DrawDistanceIcon(Panel& panel, int32_t x, int32_t y, uint32_t index) {
    // Index 8 takes 5345, which lies inside the run of the others, so the picture cannot be found
    // by adding the index to a base.
    static const int32_t kPictures[9] = {5340, 5341, 5342, 5343, 5344, 5346, 5347, 5348, 5345};
    if (index < 9) Draw(panel, kPictures[index], x, y);
}

void DrawSurfaceIcon(Panel& panel, int32_t x, int32_t y, uint32_t index) {
    static const int32_t kPictures[3] = {5349, 5351, 5350};
    if (index < 3) Draw(panel, kPictures[index], x, y);
}

void DrawTemperamentIcon(Panel& panel, int32_t x, int32_t y, uint32_t index) {
    static const int32_t kPictures[4] = {5355, 5354, 5353, 5352};
    if (index < 4) Draw(panel, kPictures[index], x, y);
}

void DrawStatusIcon(Panel& panel, int32_t x, int32_t y, uint32_t index) {
    // The order of the pictures does not follow the index, so a new status needs its own entry
    // here and a higher limit below.
    static const int32_t kPictures[9] = {5710, 5703, 5704, 5705, 5706, 5709, 5711, 5707, 5708};
    if (index < 9) Draw(panel, kPictures[index], x, y);
}

void DrawClassIcon(Panel& panel, int32_t x, int32_t y, uint32_t index) {
    // Classes 0-6; class 4's picture stands apart from the run of the others.
    if (index == 4)
        Draw(panel, 5839, x, y);
    else if (index < 7)
        Draw(panel, 4961 + static_cast<int32_t>(index), x, y);
}

void DrawNumberedIcon(Panel& panel, int32_t x, int32_t y, uint32_t n) {
    // The last picture of the series is 6394, so n goes up to 1038.
    if (n <= 6394 - 5356) Draw(panel, 5356 + static_cast<int32_t>(n), x, y);
}

// ---- Horse picture layers ----------------------------------------------------------------------

namespace {

// Rows are the coats 0 to 9, columns the flag. The entry is the start of a run of keys to which
// kBodyOffset adds the variant.
constexpr int32_t kBodyBase[10][2] = {{45, 150}, {34, 140}, {56, 160}, {100, 200}, {1, 110},
                                      {12, 120}, {67, 170}, {23, 130}, {89, 190}, {78, 180}};
// Indexed by variantA + 3 * variantB: variants 1 and 2 give index 7 and so offset 1.
constexpr int32_t kBodyOffset[9] = {9, 8, 7, 6, 4, 3, 2, 1, 0};
constexpr int32_t kBroodmareBody[10][2] = {{50, 155}, {39, 145}, {61, 165}, {105, 205}, {6, 115},
                                           {17, 125}, {72, 175}, {28, 135}, {94, 195}, {83, 185}};
// Indexed by coat and then by age: column 0 is the foal, column 1 the older young horse. The
// second key is the one just before that coat's first entry in kBodyBase.
constexpr int32_t kYoungBody[10][2] = {{234, 44}, {228, 33}, {235, 55}, {251, 99}, {210, 0},
                                       {211, 11}, {236, 66}, {212, 22}, {250, 88}, {249, 77}};
// Rows are the legs, columns the flag.
constexpr int32_t kLegKey[4][2] = {{240, 246}, {239, 245}, {242, 248}, {241, 247}};
// Columns are variantB. Legs 0 and 1 move left as it grows, while legs 2 and 3 stay at 160 and
// 180.
constexpr int32_t kLegX[4][3] = {{112, 107, 101}, {96, 91, 85}, {160, 160, 160}, {180, 180, 180}};
constexpr int32_t kLegY[4] = {160, 160, 156, 156};
// The first index is 1 for face marks above 2, the second is the flag.
constexpr int32_t kFaceKey[2][2] = {{237, 243}, {238, 244}};
// By variantB, like kLegX: the face moves left by 6 pixels with each variant.
constexpr int32_t kFaceX[3] = {34, 28, 22};
constexpr int32_t kFoalLegKey[4] = {230, 231, 213, 229};
constexpr int32_t kFoalLegAt[4][2] = {{90, 162}, {104, 158}, {56, 154}, {72, 154}};
// The same numbers as the middle column of kLegX, so a yearling's legs stand like those of variant
// 1.
constexpr int32_t kYearlingLegX[4] = {107, 91, 160, 180};

KeyedPictureArchive& HorseArchive() { return g_KeyedArchives[kHorsePictureArchive]; }

// Mode 4 serves the layers that lie on others. The background is drawn first and passes mode 0.
void DrawHorseKey(Panel& panel, int32_t key, int32_t x, int32_t y, int mode = 4) {
    DrawPictureByKey(HorseArchive(), key, x, y, mode, panel);
}

}  // namespace

// Coat 3 with the flag set, variantA 2 and variantB 1 give 200 + kBodyOffset[5] = key 203. The
// limits are those of the tables, and the default coat 10 of HorseLooks falls outside them, so
// looks that were not filled draw no body.
void DrawHorseBody(Panel& panel, int32_t x, int32_t y, int flag, uint32_t coat, uint32_t variantA, uint32_t variantB) {
    if (coat >= 10 || variantA >= 3 || variantB >= 3) return;
    DrawHorseKey(panel, kBodyBase[coat][flag ? 1 : 0] + kBodyOffset[variantA + 3 * variantB], x, y);
}

void DrawLegMark(Panel& panel, int32_t x, int32_t y, int flag, uint32_t leg, uint32_t variantB) {
    if (leg >= 4 || variantB >= 3) return;
    // variantB moves only x: leg 0 at variant 2 stands at x + 101, y + 160.
    DrawHorseKey(panel, kLegKey[leg][flag ? 1 : 0], x + kLegX[leg][variantB], y + kLegY[leg]);
}

void DrawFaceMark(Panel& panel, int32_t x, int32_t y, int flag, uint32_t mark, uint32_t variantB) {
    // Mark 0 means no mark. Marks 1 and 2 share one picture and 3 to 20 another, so this layer
    // shows less than HorseFigureKey, which tells all the marks apart.
    if (mark < 1 || mark > 20 || variantB >= 3) return;
    DrawHorseKey(panel, kFaceKey[mark > 2 ? 1 : 0][flag ? 1 : 0], x + kFaceX[variantB], y + 36);
}

// Packs age, pose row, coat and face mark into one archive key, or gives -1 when an input is
// outside the tables. There are 7 keys for a coat, 10 coats for a row and 12 rows for an age, so
// the foals start at 120 * 7 = 840.
int32_t HorseFigureKey(uint32_t foal, uint32_t pictureIndex, uint32_t coat, uint32_t faceMark) {
    // Group and kOffset together name the face mark: three groups of seven offsets make 21 pairs,
    // each used once. A change to one table has to keep the pairs distinct, or two marks share a
    // picture.
    static const int32_t kGroup[21] = {0, 1, 2, 2, 1, 1, 0, 0, 2, 2, 1, 0, 0, 1, 2, 0, 1, 2, 2, 1, 0};
    // One row for each group, one column for each quarter of the picture index. The twelve entries
    // are the numbers 0 to 11, each used once; kFoalRows holds the same numbers in another order.
    static const int32_t kAdultRows[3][4] = {{0, 4, 6, 11}, {1, 5, 7, 8}, {2, 3, 9, 10}};
    static const int32_t kFoalRows[3][4] = {{1, 7, 8, 9}, {0, 2, 5, 6}, {3, 4, 10, 11}};
    static const int32_t kOffset[21] = {0, 0, 0, 1, 1, 2, 1, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6};
    if (foal >= 2 || pictureIndex >= 15 || coat >= 10 || faceMark >= 21) return -1;
    // Picture indexes 0 to 14 fall into columns 0 to 3, the last column taking only 12, 13 and 14.
    uint32_t r = pictureIndex / 4;
    int32_t row = foal ? kFoalRows[kGroup[faceMark]][r] : kAdultRows[kGroup[faceMark]][r];
    // An adult with picture index 5, coat 3 and face mark 9 has group 2, column 1 and so row 3: (3
    // + 30) * 7 + 3 = 234.
    return (static_cast<int32_t>(coat) + 10 * row + 120 * static_cast<int32_t>(foal)) * 7 + kOffset[faceMark];
}

// ---- Outlined text -----------------------------------------------------------------------------

namespace {

// A panel without a target falls back to the main window, so the helper windows still get a screen
// to be created on.
WindowId ScreenOf(const Panel& panel) { return panel.target ? panel.target->screenId : kMainWindowId; }

// The outline pass: the text is written once in the edge colour into an off-screen window, read
// back, and stamped around the place of the text; the text itself goes on top. `width` 0 writes
// the text whole, else narrowed to that many bytes.
void DrawEdged(Panel& panel, int32_t x, int32_t y, const char* text, uint32_t width, uint16_t colour, uint16_t edge,
               bool shadow) {
    int32_t columns = 0, lines = 0;
    // Also ends for text that has no columns, so no window is created for an empty name.
    if (!text || !MeasureText(text, &columns, &lines)) return;
    // A column is half a full-width glyph: in a gothic of odd height the glyph is one pixel wider
    // than two columns, so the columns' width is rounded up, or the stamp cuts the outline's end.
    int32_t w = (g_CurrentFont.w * columns + 1) / 2;
    // The first line takes the height of the font and each further one a line height: a font of 16
    // with lines of 20 gives 16 + 2 * 20 = 56 for three lines.
    int32_t h = g_CurrentFont.h + panel.lineHeight * (lines - 1);
    if (w <= 0 || h <= 0) return;
    std::unique_ptr<uint16_t[]> buffer(new (std::nothrow) uint16_t[static_cast<size_t>(w) * static_cast<size_t>(h)]);
    if (!buffer) return;
    {
        // The window lives only in this block. Its pixels are in the buffer before it is hidden,
        // and the stamping below works from the buffer alone.
        FramedPanel stamp;
        stamp.CreatePanelWindow(800, 0, w, h, 0, 0, 0, ScreenOf(panel));
        // Without an image there is nothing to read back, and the text is then not drawn at all,
        // not even without its outline.
        if (!stamp.HasImage()) return;
        // Taken over so that the lines of the stamp lie as far apart as those of the panel;
        // otherwise outline and text would part from the second line on.
        stamp.lineHeight = panel.lineHeight;
        stamp.SetTextColor(0, edge, 0);
        if (width)
            stamp.DrawTextFitAt(0, 0, text, width);
        else
            stamp.DrawTextAt(0, 0, text);
        // The same w and h as the buffer was allocated with, so the read fills exactly its size.
        stamp.ReadPixels(0, 0, w, h, buffer.get());
        stamp.Hide();
    }
    ScopedUpdateHold hold;
    // The eight neighbours of the text's place. Stamping the edge-coloured text on each gives an
    // outline one pixel wide; the centre is left to the text itself.
    static const Point kAround[8] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    for (const Point& d : kAround) panel.BlitImage(x + d.x, y + d.y, w, h, 4, buffer.get(), 1);
    // Three more stamps, two pixels down and 0 to 2 to the right, put the shadow below and to the
    // right of the outline.
    if (shadow)
        for (int32_t dx = 0; dx <= 2; ++dx) panel.BlitImage(x + dx, y + 2, w, h, 4, buffer.get(), 1);
    // Drawn last, over the middle of the stamps. The panel keeps this colour and mode afterwards.
    panel.SetTextColor(4, colour, 0);
    if (width)
        panel.DrawTextFitAt(x, y, text, width);
    else
        panel.DrawTextAt(x, y, text);
}

}  // namespace

void DrawEdgedText(Panel& panel, int32_t x, int32_t y, const char* text, uint16_t colour, uint16_t edge) {
    DrawEdged(panel, x, y, text, 0, colour, edge, false);
}

void DrawEdgedShadowText(Panel& panel, int32_t x, int32_t y, const char* text, uint16_t colour, uint16_t edge) {
    DrawEdged(panel, x, y, text, 0, colour, edge, true);
}

// The width is in bytes. A width of 0 stands for the whole text, not for an empty one.
void DrawEdgedTextFit(Panel& panel, int32_t x, int32_t y, const char* text, uint32_t width, uint16_t colour,
                      uint16_t edge) {
    DrawEdged(panel, x, y, text, width, colour, edge, false);
}

void DrawEdgedShadowTextFit(Panel& panel, int32_t x, int32_t y, const char* text, uint32_t width, uint16_t colour,
                            uint16_t edge) {
    DrawEdged(panel, x, y, text, width, colour, edge, true);
}

void DrawEdgedTextInFont(Panel& panel, int32_t x, int32_t y, const char* text, int font) {
    // Selected before the drawing, because DrawEdged takes the size of its stamp from the current
    // font. Afterwards the default font is set, not the one that was current before the call.
    SelectFont(font);
    DrawEdgedShadowText(panel, x, y, text, 0x7FFF, 0x0421);
    SelectDefaultFont();
}

// Outline only, without the shadow that DrawEdgedTextSized adds. It too leaves the default font
// selected.
void DrawTextScaled(Panel& panel, int32_t x, int32_t y, const char* text, int height, uint16_t colour, uint16_t edge) {
    SelectGothicOfHeight(height);
    DrawEdged(panel, x, y, text, 0, colour, edge, false);
    SelectDefaultFont();
}

void DrawRaceNameWithClass(Panel& panel, int32_t x, int32_t y, uint32_t race, int32_t classX) {
    constexpr int kNameHeight = 14, kSmallestHeight = 10, kGap = 4, kOutline = 3;
    ScopedUpdateHold hold;
    const char* name = GetRaceName(race);
    // A race without the mark has nothing to its right to avoid, so its name keeps the full height
    // at whatever length.
    const bool withClass = !HidesRaceClassMark(race);
    // A long name steps down in size until it ends before the class mark, standing on the same
    // middle line: a byte of the gothic is half its height wide (a full-width glyph of odd height
    // one pixel more), and the outline and the shadow take 3 pixels beyond the last glyph. A name
    // too long even at the smallest size is narrowed instead, at the full size, where narrow kana
    // still read, to the bytes that fit.
    const int32_t room = classX - x - kGap - kOutline;
    const int32_t bytes = static_cast<int32_t>(std::strlen(name));
    auto width = [bytes](int height) { return (bytes * height + 1) / 2; };
    // With x = 100 and classX = 240 the room is 133. A name of 20 bytes needs 140 at height 14 and
    // 130 at 13, so it is drawn at 13. One of 30 bytes still needs 150 at height 10, so it goes
    // back to 14 and is narrowed to 133 / 7 = 19 bytes.
    int height = kNameHeight;
    while (withClass && height > kSmallestHeight && width(height) > room) --height;
    // Stays 0 when a size fits, which DrawEdged takes as the whole text.
    uint32_t fit = 0;
    if (withClass && width(height) > room) {
        height = kNameHeight;
        fit = static_cast<uint32_t>(std::max(room, 0) / (kNameHeight / 2));
    }
    // Half of the lost height is added to y: a name of height 10 starts 2 pixels lower, and one of
    // 13 does not move.
    DrawEdgedTextSized(panel, x, y + (kNameHeight - height) / 2, name, height, 0x7FFF, 0x0421, fit);
    // The mark keeps the full height whatever the name was reduced to, and its class shows in the
    // colour of the edge.
    if (withClass) DrawEdgedTextSized(panel, classX, y, GetRaceClassShortName(race), kNameHeight, 0x7FFF, GetRaceClassColour(race));
}

void DrawEdgedTextSized(Panel& panel, int32_t x, int32_t y, const char* text, int height, uint16_t colour,
                        uint16_t edge, uint32_t fitBytes) {
    // The height has to be set before DrawEdged measures the text; the default font is selected
    // again afterwards for the callers that follow.
    SelectGothicOfHeight(height);
    DrawEdged(panel, x, y, text, fitBytes, colour, edge, true);
    SelectDefaultFont();
}

const char* PlateMonthFormat(uint32_t month) { return month < 10 ? "%2w月" : "%4u月"; }

// ---- Owner value -------------------------------------------------------------------------------

void DrawOwnerValue(Panel& panel, int32_t x, int32_t y, uint32_t owner) {
    // For these two owners the levels are brought up to date before GetOwnerStrength is read
    // below, so the order matters.
    if (owner == 56 || owner == 57) UpdatePlayerRelationLevels();
    ScopedUpdateHold hold;
    Draw(panel, 5771, x, y);
    char digits[16];
    FormatString(digits, "%d", static_cast<int32_t>(GetOwnerStrength(owner)));
    int32_t dx = x + 89;
    // Each digit is 20 wide and found by its distance from '0', so the value must not be negative:
    // a minus sign would pick a picture before 5824. 125 draws 5825, 5826 and 5829 at x + 89, x +
    // 109 and x + 129.
    for (const char* p = digits; *p; ++p, dx += 20) Draw(panel, 5824 + (*p - '0'), dx, y);
    // dx is now just behind the last digit, so this mark moves with the length of the number.
    Draw(panel, 5834, dx, y);
}

// ---- Horse pictures ----------------------------------------------------------------------------

namespace {

// What one horse picture is made of.
struct HorseLooks {
    int32_t background = -1;   // key, -1 none
    // One past the last coat, so looks whose coat was not filled in draw no body.
    uint32_t coat = 10;
    uint32_t variantA = 0, variantB = 0;
    uint32_t faceMark = 0;
    bool legs[4] = {};
};

// Seasons 0 to 3 give keys 218 to 221, just below the 222 and 223 that RacehorseLooks uses.
int32_t SeasonBackground() { return 218 + static_cast<int32_t>(GetCurrentSeason()); }

// Coat, face and legs are the ability's, whichever table the horse is kept in.
void ReadAbilityLooks(HorseLooks& h, uint32_t ability) {
    // Fills only coat, face and legs. Background and variants are left to the caller, because they
    // come from the table the horse is kept in.
    h.coat = GetAbilityCoatColour(ability);
    h.faceMark = GetAbilityFaceMark(ability);
    for (uint32_t leg = 0; leg < 4; ++leg) h.legs[leg] = GetAbilityLegMark(ability, leg) != 0;
}

// variantB is a parameter of its own and not taken from h, so that the broodmare picture can pass
// a fixed one.
void DrawLegMarks(Panel& panel, int32_t x, int32_t y, int flag, const HorseLooks& h, uint32_t variantB) {
    for (uint32_t leg = 0; leg < 4; ++leg)
        if (h.legs[leg]) DrawLegMark(panel, x, y, flag, leg, variantB);
}

// Draws back to front: the background would cover the other layers if it came later, and legs and
// face lie on the body. A background of -1 is left out.
void DrawAdultHorse(Panel& panel, int32_t x, int32_t y, int flag, const HorseLooks& h) {
    ScopedUpdateHold hold;
    if (h.background >= 0) DrawHorseKey(panel, h.background, x, y, 0);
    DrawHorseBody(panel, x, y, flag, h.coat, h.variantA, h.variantB);
    DrawLegMarks(panel, x, y, flag, h, h.variantB);
    DrawFaceMark(panel, x, y, flag, h.faceMark, h.variantB);
}

HorseLooks RacehorseLooks(uint32_t id) {
    HorseLooks h;
    // A place other than 0, 1 or 2 keeps the background at -1, and the horse is then drawn
    // straight onto what the panel shows.
    switch (GetHorsePlace(id)) {
    case 0: h.background = GetHorseStableLocation(id) != 0 ? 215 : 214; break;
    case 1:
        h.background = IsOverseasId(id) ? 223 : 222;   // the overseas ranges
        // Comes after the choice above and replaces it: with a rest reason of 0 or 1 even an
        // overseas horse gets the background of the season.
        if (GetHorseRestReason(id) < 2) h.background = SeasonBackground();
        break;
    case 2: h.background = 217; break;
    default: break;
    }
    ReadAbilityLooks(h, GetHorseAbilityId(id));
    h.variantA = GetHorsePictureVariant1(id);
    h.variantB = GetHorsePictureVariant2(id);
    return h;
}

HorseLooks StallionLooks(uint32_t id) {
    HorseLooks h;
    // Key 223 abroad and the season's picture at home; broodmares and young horses follow the same
    // rule.
    h.background = IsStallionAbroad(id) ? 223 : SeasonBackground();
    ReadAbilityLooks(h, GetStallionAbilityId(id));
    h.variantA = GetStallionPictureVariant1(id);
    h.variantB = GetStallionPictureVariant2(id);
    return h;
}

HorseLooks BroodmareLooks(uint32_t id) {
    HorseLooks h;
    h.background = IsBroodmareAbroad(id) ? 223 : SeasonBackground();
    ReadAbilityLooks(h, GetBroodmareAbilityId(id));
    h.variantA = GetBroodmarePictureVariant1(id);
    h.variantB = GetBroodmarePictureVariant2(id);
    return h;
}

HorseLooks YoungHorseLooks(uint32_t id) {
    HorseLooks h;
    h.background = IsYoungHorseAbroad(id) ? 223 : SeasonBackground();
    // The variants stay 0, and DrawYoungHorsePicture does not read them: its tables go by coat and
    // age alone.
    ReadAbilityLooks(h, GetYoungHorseAbilityId(id));
    return h;
}

HorseLooks HonourLooks(uint32_t index) {
    HorseLooks h;
    // A fixed background, since the entry is drawn from its own stored looks and not from a horse
    // with a present place. For the same reason ReadAbilityLooks is not used here.
    h.background = 223;
    h.coat = GetHonourCoatColour(index);
    h.variantA = GetHonourPictureVariant1(index);
    h.variantB = GetHonourPictureVariant2(index);
    h.faceMark = GetHonourFaceMark(index);
    h.legs[0] = GetHonourLegMark1(index) != 0;
    h.legs[1] = GetHonourLegMark2(index) != 0;
    h.legs[2] = GetHonourLegMark3(index) != 0;
    h.legs[3] = GetHonourLegMark4(index) != 0;
    return h;
}

HorseLooks ProfileLooks(uint32_t id) {
    HorseLooks h;
    // The id chooses one of the keys 225 to 227, so the same profile shows the same background
    // each time: id 7 gives 226.
    h.background = 225 + static_cast<int32_t>(id % 3);
    h.coat = GetProfileCoatColour(id);
    h.variantA = GetProfilePictureVariant1(id);
    h.variantB = GetProfilePictureVariant2(id);
    h.faceMark = GetProfileFaceMark(id);
    for (uint32_t leg = 0; leg < 4; ++leg) h.legs[leg] = GetProfileLegMark(id, leg) != 0;
    return h;
}

// Draws through a plain off-screen window of the picture's size and copies it scaled into the
// target rectangle.
template <typename DrawAtOrigin>
void DrawScaled(Panel& panel, int32_t x, int32_t y, int32_t width, int32_t height, int32_t w, int32_t h,
                DrawAtOrigin draw) {
    // Kind 0, so the helper window paints no frame of its own into the picture.
    FramedPanel window;
    window.CreatePanelWindow(800, 600, w, h, 0, 0, 0, ScreenOf(panel));
    // Without an image the target rectangle stays as it was; the window is hidden in either case.
    if (window.HasImage()) {
        // The callback must draw at 0, 0, since the copy takes the area from there with size w by
        // h. It runs before this function returns, so the lambdas may capture by reference.
        draw(static_cast<Panel&>(window));
        Rect source{0, 0, w, h};
        Rect dest{x, y, width, height};
        g_Display.CopyAreaClipped(&window, source, &panel, dest, 1);
    }
    window.Hide();
}

// The source sizes for DrawScaled: layered pictures are 272 by 208 and figures 128 by 160. Parts
// drawn beyond them are not copied.
constexpr int32_t kPictureW = 272, kPictureH = 208, kFigureW = 128, kFigureH = 160;

void DrawFigureKey(Panel& panel, int32_t x, int32_t y, int32_t key) {
    // Takes the -1 that HorseFigureKey gives for looks outside its tables and draws nothing.
    if (key >= 0) DrawPictureByKey(g_KeyedArchives[kHorseFigureArchive], key, x, y, 4, panel);
}

}  // namespace

void DrawRacehorsePicture(Panel& panel, int32_t x, int32_t y, uint32_t id, int flag) {
    // Only the low 16 bits count as the id, in the check as well as in the lookup. Values from
    // kRacehorseNone on mean no horse and draw nothing.
    if ((id & 0xFFFF) >= kRacehorseNone) return;
    DrawAdultHorse(panel, x, y, flag, RacehorseLooks(id & 0xFFFF));
}

void DrawStallionPicture(Panel& panel, int32_t x, int32_t y, uint32_t id, int flag) {
    if ((id & 0xFFFF) >= kStallionNone) return;
    DrawAdultHorse(panel, x, y, flag, StallionLooks(id & 0xFFFF));
}

void DrawBroodmarePicture(Panel& panel, int32_t x, int32_t y, uint32_t id, int flag) {
    if ((id & 0xFFFF) >= kBroodmareNone) return;
    HorseLooks h = BroodmareLooks(id & 0xFFFF);
    // Checked here because the body is not drawn through DrawHorseBody, which would check its own
    // indexes.
    if (h.coat >= 10 || h.variantA >= 3 || h.variantB >= 3) {
        // No body to draw: the background alone.
        if (h.background >= 0) DrawHorseKey(panel, h.background, x, y, 0);
        return;
    }
    ScopedUpdateHold hold;
    if (h.background >= 0) DrawHorseKey(panel, h.background, x, y, 0);
    DrawHorseKey(panel, kBroodmareBody[h.coat][flag ? 1 : 0] + kBodyOffset[h.variantA + 3 * h.variantB], x, y);
    // Legs and face are placed for variant 1, whatever variant the broodmare has.
    DrawLegMarks(panel, x, y, flag, h, 1);
    DrawFaceMark(panel, x, y, flag, h.faceMark, 1);
}

// The last parameter is not used: young horses have no second set of pictures, and the leg keys
// below come from the column for flag 0.
void DrawYoungHorsePicture(Panel& panel, int32_t x, int32_t y, uint32_t id, int) {
    if ((id & 0xFFFF) >= kYoungHorseNone) return;
    uint32_t yid = id & 0xFFFF;
    HorseLooks h = YoungHorseLooks(yid);
    // Foals are age 0; everything older is drawn as the yearling it is until its debut.
    int age = GetYoungHorseAge(yid) == 0 ? 0 : 1;
    ScopedUpdateHold hold;
    if (h.background >= 0) DrawHorseKey(panel, h.background, x, y, 0);
    // An unknown coat leaves out only the body; the marks below are still drawn.
    if (h.coat < 10) DrawHorseKey(panel, kYoungBody[h.coat][age], x, y);
    for (uint32_t leg = 0; leg < 4; ++leg) {
        // Foals have their own leg pictures and places. Older ones share the pictures of the
        // adults, at the x of kYearlingLegX.
        if (!h.legs[leg]) continue;
        if (age == 0)
            DrawHorseKey(panel, kFoalLegKey[leg], x + kFoalLegAt[leg][0], y + kFoalLegAt[leg][1]);
        else
            DrawHorseKey(panel, kLegKey[leg][0], x + kYearlingLegX[leg], y + kLegY[leg]);
    }
    // The same split as in DrawFaceMark: 1 and 2 use one key, 3 to 20 the other. The keys 237 and
    // 238 are those of kFaceKey for flag 0, while foals have 233 and 232.
    if (h.faceMark >= 1 && h.faceMark <= 20) {
        if (age == 0)
            DrawHorseKey(panel, h.faceMark <= 2 ? 233 : 232, x + 114, y + 42);
        else
            DrawHorseKey(panel, h.faceMark <= 2 ? 237 : 238, x + 32, y + 40);
    }
}


void DrawHonourHorsePicture(Panel& panel, int32_t x, int32_t y, uint32_t index, int flag) {
    // The list has entries 0 to 29; an index from 30 on is refused before a getter is called.
    if (index >= 30) return;
    DrawAdultHorse(panel, x, y, flag, HonourLooks(index));
}

void DrawProfileHorsePicture(Panel& panel, int32_t x, int32_t y, uint32_t id, int flag) {
    if ((id & 0xFFFF) >= kPedigreeProfileNone) return;
    DrawAdultHorse(panel, x, y, flag, ProfileLooks(id & 0xFFFF));
}

// Draws the picture at full size off screen and lets the copy scale it, so the layers keep their
// places to each other. An id that draws nothing still has its empty window copied.
void DrawRacehorsePictureScaled(Panel& panel, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t id,
                                int flag) {
    DrawScaled(panel, x, y, width, height, kPictureW, kPictureH,
               [&](Panel& p) { DrawRacehorsePicture(p, 0, 0, id, flag); });
}

void DrawStallionPictureScaled(Panel& panel, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t id,
                               int flag) {
    DrawScaled(panel, x, y, width, height, kPictureW, kPictureH,
               [&](Panel& p) { DrawStallionPicture(p, 0, 0, id, flag); });
}

void DrawBroodmarePictureScaled(Panel& panel, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t id,
                                int flag) {
    DrawScaled(panel, x, y, width, height, kPictureW, kPictureH,
               [&](Panel& p) { DrawBroodmarePicture(p, 0, 0, id, flag); });
}

// Carries the flag only to match the other scaled forms, as DrawYoungHorsePicture ignores it.
void DrawYoungHorsePictureScaled(Panel& panel, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t id,
                                 int flag) {
    DrawScaled(panel, x, y, width, height, kPictureW, kPictureH,
               [&](Panel& p) { DrawYoungHorsePicture(p, 0, 0, id, flag); });
}

// ---- Figures -----------------------------------------------------------------------------------

void DrawRacehorseFigure(Panel& panel, int32_t x, int32_t y, uint32_t id) {
    if ((id & 0xFFFF) >= kRacehorseNone) return;
    // A figure is one ready picture instead of layers, so a single key has to hold coat, face mark
    // and pose. The 0 selects the adult half of the keys.
    DrawFigureKey(panel, x, y,
                  HorseFigureKey(0, GetHorsePictureIndex(id), GetHorseCoatColour(id), GetHorseFaceMark(id)));
}

void DrawStallionFigure(Panel& panel, int32_t x, int32_t y, uint32_t id) {
    if ((id & 0xFFFF) >= kStallionNone) return;
    DrawFigureKey(panel, x, y,
                  HorseFigureKey(0, GetStallionPictureIndex(id), GetStallionCoatColour(id), GetStallionFaceMark(id)));
}

void DrawBroodmareFigure(Panel& panel, int32_t x, int32_t y, uint32_t id) {
    if ((id & 0xFFFF) >= kBroodmareNone) return;
    DrawFigureKey(panel, x, y,
                  HorseFigureKey(0, GetBroodmarePictureIndex(id), GetBroodmareCoatColour(id),
                                 GetBroodmareFaceMark(id)));
}

void DrawYoungHorseFigure(Panel& panel, int32_t x, int32_t y, uint32_t id) {
    if ((id & 0xFFFF) >= kYoungHorseNone) return;
    // Age 0 selects the foal half, keys from 840 on. Older young horses use the adult figures,
    // unlike in DrawYoungHorsePicture, where yearlings have bodies of their own.
    uint32_t foal = GetYoungHorseAge(id) == 0 ? 1 : 0;
    DrawFigureKey(panel, x, y,
                  HorseFigureKey(foal, GetYoungHorsePictureIndex(id), GetYoungHorseCoatColour(id),
                                 GetYoungHorseFaceMark(id)));
}

void DrawHonourHorseFigure(Panel& panel, int32_t x, int32_t y, uint32_t index) {
    if (index >= 30) return;
    // Takes the looks stored with the entry, so no ability record is read for the figure.
    DrawFigureKey(panel, x, y,
                  HorseFigureKey(0, GetHonourPictureIndex(index), GetHonourCoatColour(index),
                                 GetHonourFaceMark(index)));
}

// Uses the smaller figure size as its source. A target of another shape than 128 by 160 stretches
// the figure.
void DrawRacehorseFigureScaled(Panel& panel, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t id) {
    DrawScaled(panel, x, y, width, height, kFigureW, kFigureH, [&](Panel& p) { DrawRacehorseFigure(p, 0, 0, id); });
}

void DrawStallionFigureScaled(Panel& panel, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t id) {
    DrawScaled(panel, x, y, width, height, kFigureW, kFigureH, [&](Panel& p) { DrawStallionFigure(p, 0, 0, id); });
}

void DrawBroodmareFigureScaled(Panel& panel, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t id) {
    DrawScaled(panel, x, y, width, height, kFigureW, kFigureH, [&](Panel& p) { DrawBroodmareFigure(p, 0, 0, id); });
}

void DrawYoungHorseFigureScaled(Panel& panel, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t id) {
    DrawScaled(panel, x, y, width, height, kFigureW, kFigureH, [&](Panel& p) { DrawYoungHorseFigure(p, 0, 0, id); });
}
