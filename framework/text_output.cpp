// Panel text output: the escape and Shift-JIS state machine, glyph selection (narrow, custom,
// bold), dithering and vertical writing, and the DrawText and Print families.
#include "framework/text_output.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "framework/display.h"
#include "framework/font.h"
#include "framework/layout_check.h"
#include "framework/strings.h"
#include "framework/text_format.h"
#include "framework/wait.h"
#include "framework/widget.h"

int32_t NarrowGlyphs = 0;
int32_t g_TextStyle = 1;
uint16_t g_EscapeColours[16] = {};

namespace {

Panel* g_TextPanel = nullptr;
// While a fit drawing squeezes them, the width of the full-width characters that narrowing leaves
// whole (kanji, hiragana, signs); 0 otherwise.
int32_t g_SqueezedWidth = 0;

// Escape states after the letter, waiting for its digit.
constexpr int32_t kAfterEscape = 1;
constexpr int32_t kEscColour = 2;
constexpr int32_t kEscShade = 3;
constexpr int32_t kEscMode = 4;
constexpr int32_t kEscDither = 5;
constexpr int32_t kEscNarrow = 6;
constexpr int32_t kEscSkip = 7;

// The Roman numerals that texts draw with the custom glyphs 0x7635-0x7638.
constexpr uint16_t kRomanCodes[4] = {0x8754, 0x8755, 0x8756, 0x8759};

class PanelSink : public FormatSink {
public:
    void Put(uint8_t byte) override {
        if (g_TextPanel) g_TextPanel->PutChar(byte);
    }
    void SetNarrow(int on) override { NarrowGlyphs = on; }
};

int HexValue(uint8_t b) {
    if (b >= '0' && b <= '9') return b - '0';
    if (b >= 'A' && b <= 'F') return b - 'A' + 10;
    if (b >= 'a' && b <= 'f') return b - 'a' + 10;
    return -1;
}

bool IsNarrowCode(uint16_t code) {
    return code == 0x815B || (code >= 0x824F && code <= 0x8258) || NarrowKatakanaIndex(code) >= 0;
}

bool IsRomanCode(uint16_t code) { return std::find(std::begin(kRomanCodes), std::end(kRomanCodes), code) != std::end(kRomanCodes); }

// A full-width character that narrowing leaves whole and the fonts can draw at another width
// (the custom glyphs and the Roman numerals keep theirs).
bool IsSqueezableCode(uint16_t code) {
    return code > 0xFF && !IsOwnUserCode(code) && !IsNarrowCode(code) && !IsCustomJisCode(code) && !IsRomanCode(code);
}

bool IsSqueezedCode(uint16_t code) { return g_SqueezedWidth > 0 && NarrowGlyphs == 1 && IsSqueezableCode(code); }

// How far the cursor moves past a double-byte character in a line of the current font.
int32_t FullWidthAdvance(uint16_t code) {
    if (NarrowGlyphs == 1 && IsNarrowCode(code)) return g_CurrentFont.w / 2;
    return IsSqueezedCode(code) ? g_SqueezedWidth : g_CurrentFont.w;
}

// The width a text longer than `maxBytes` bytes leaves each squeezable character when narrowed,
// so that the whole text keeps to maxBytes half-width places: 0 when it fits without, never less
// than three quarters of a full-width character (a text that needs more stays too wide).
int32_t SqueezedWidthToFit(const char* text, uint32_t maxBytes) {
    const int32_t w = g_CurrentFont.w, half = w / 2;
    int32_t fixed = 0, squeezable = 0;
    for (const char* p = text; *p != 0; ++p) {
        const auto b = static_cast<uint8_t>(*p);
        if (!IsSjisLeadByte(b) || p[1] == 0) {
            fixed += half;
            continue;
        }
        const auto code = static_cast<uint16_t>(b << 8 | static_cast<uint8_t>(*++p));
        if (IsNarrowCode(code)) fixed += half;
        else if (IsSqueezableCode(code)) ++squeezable;
        else fixed += w;
    }
    const int32_t room = static_cast<int32_t>(maxBytes) * half - fixed;
    if (squeezable == 0 || g_CurrentFont.vertical || room >= squeezable * w) return 0;
    return std::max(room / squeezable, w * 3 / 4);
}

// Each row ORed with itself moved one pixel right (toward higher x) or left, except where the new
// pixel would close a one-pixel gap between two strokes: the gaps of "M", "W" and of dense
// characters stay open, so bold text stays legible.
void Thicken(uint8_t* bits, int rowBytes, int rows, bool right) {
    auto towardHigherX = [rowBytes](const uint8_t* in, uint8_t* out) {
        for (int i = 0; i < rowBytes; ++i) out[i] = static_cast<uint8_t>(in[i] >> 1 | (i > 0 ? (in[i - 1] & 1) << 7 : 0));
    };
    auto towardLowerX = [rowBytes](const uint8_t* in, uint8_t* out) {
        for (int i = 0; i < rowBytes; ++i) out[i] = static_cast<uint8_t>(in[i] << 1 | (i + 1 < rowBytes ? in[i + 1] >> 7 : 0));
    };
    for (int r = 0; r < rows; ++r) {
        uint8_t* row = bits + r * rowBytes;
        uint8_t original[16], moved[16], beyond[16];
        std::memcpy(original, row, static_cast<size_t>(rowBytes));
        // `beyond` holds, at each pixel, the pixel after it in the direction of growth.
        if (right) {
            towardHigherX(original, moved);
            towardLowerX(original, beyond);
        } else {
            towardLowerX(original, moved);
            towardHigherX(original, beyond);
        }
        for (int i = 0; i < rowBytes; ++i) row[i] = static_cast<uint8_t>(original[i] | (moved[i] & ~beyond[i]));
    }
}

// Nearest-pixel scaling of a 1-bit glyph (the 8 x 16 narrow katakana to other font sizes).
void ScaleGlyph(const uint8_t* src, int sw, int sh, uint8_t* dst, int dw, int dh) {
    int srcRow = GlyphRowBytes(sw), dstRow = GlyphRowBytes(dw);
    std::memset(dst, 0, static_cast<size_t>(dstRow) * dh);
    for (int y = 0; y < dh; ++y) {
        int sy = y * sh / dh;
        for (int x = 0; x < dw; ++x) {
            int sx = x * sw / dw;
            if ((src[sy * srcRow + sx / 8] >> (7 - sx % 8)) & 1) dst[y * dstRow + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
    }
}

// A Roman numeral in a w x h cell: its custom glyph where the font's height has one (12, 16, 24
// and 32 pixels), else the nearest of them scaled, so the class names (ＧⅠ ...) keep their
// numerals in every size of text. False when that glyph is blank (no glyph file was loaded):
// the font's own numeral is drawn instead of a gap.
bool GetRomanNumeral(int i, int w, int h, uint8_t* bits) {
    const uint16_t code = static_cast<uint16_t>(0x7635 + i);
    static const int kSizes[4] = {12, 16, 24, 32};
    int nearest = kSizes[0];
    bool exact = false;
    for (int size : kSizes) {
        if (size == h && size == w) {
            GetCustomGlyphOfSize(code, size, bits);
            exact = true;
            break;
        }
        if (std::abs(size - h) < std::abs(nearest - h)) nearest = size;
    }
    if (!exact) {
        uint8_t source[128] = {};
        GetCustomGlyphOfSize(code, nearest, source);
        ScaleGlyph(source, nearest, nearest, bits, w, h);
    }
    const int bytes = GlyphBytes(w, h);
    return std::any_of(bits, bits + bytes, [](uint8_t b) { return b != 0; });
}

struct GlyphInfo {
    int w = 0, h = 0;
    bool custom = false;   // stored upright: never turned for vertical writing
};

// The bold steps of the default style and of the small style.
void ApplyStyleBold(uint8_t* bits, int w, int h, bool customCode) {
    const CurrentFont& f = g_CurrentFont;
    if (g_TextStyle == 1 && f.bold) {
        // Custom glyphs are drawn to fill their cell on the left, so they only ever grow leftwards.
        bool right = !customCode && g_BoldDirection == 1;
        Thicken(bits, GlyphRowBytes(w), h < 16 ? h : 16, right);
    } else if (g_TextStyle == 2 && f.h == 12) {
        Thicken(bits, GlyphRowBytes(w), 12, true);
    }
}

// Fetches the glyph of one character into bits (zero-filled, kMaxGlyphBytes).
GlyphInfo GetGlyph(uint16_t code, uint8_t* bits) {
    const CurrentFont& f = g_CurrentFont;
    int w = f.w, h = f.h;
    GlyphInfo g;
    if (NarrowGlyphs == 1 && IsNarrowCode(code)) {
        g.w = w / 2;
        g.h = h;
        if (code == 0x815B || code <= 0x8258) {
            // The long vowel mark and the digits borrow the half-width "-" and "0"-"9".
            uint8_t single = code == 0x815B ? '-' : static_cast<uint8_t>('0' + (code - 0x824F));
            GetHalfWidthGlyph(single, bits);
            ApplyStyleBold(bits, g.w, g.h, false);
            return g;
        }
        int index = NarrowKatakanaIndex(code);
        if (h == 12) {
            GetNarrowKatakana(index, 12, g_TextStyle == 2, bits);
            return g;
        }
        uint8_t narrow[16] = {};
        GetNarrowKatakana(index, 16, 0, narrow);
        Thicken(narrow, 1, 16, g_BoldDirection == 1);
        if (g.w == 8 && g.h == 16) std::memcpy(bits, narrow, 16);
        else ScaleGlyph(narrow, 8, 16, bits, g.w, g.h);
        return g;
    }
    if (IsSqueezedCode(code)) {
        g.w = g_SqueezedWidth;
        g.h = h;
        GetSqueezedGlyph(code, g.w, bits);
        ApplyStyleBold(bits, g.w, g.h, false);
        return g;
    }
    if (code > 0xFF) {
        g.w = w;
        g.h = h;
        for (int i = 0; i < 4; ++i) {
            if (code == kRomanCodes[i] && GetRomanNumeral(i, w, h, bits)) {
                g.custom = true;
                return g;
            }
        }
        GetFullWidthGlyph(code, bits);
        g.custom = IsCustomJisCode(code);
        ApplyStyleBold(bits, g.w, g.h, g.custom);
        return g;
    }
    g.w = w / 2;
    g.h = h;
    GetHalfWidthGlyph(static_cast<uint8_t>(code), bits);
    ApplyStyleBold(bits, g.w, g.h, false);
    return g;
}

}  // namespace

void TextWriter::SetTarget(Panel* panel) { g_TextPanel = panel; }
Panel* TextWriter::GetTarget() { return g_TextPanel; }

void Panel::DrawChar(int32_t x, int32_t y, uint16_t code) {
    if (layout_check::On()) layout_check::NoteGlyphCode(code);
    uint8_t bits[kMaxGlyphBytes] = {};
    GlyphInfo g = GetGlyph(code, bits);
    if (g.w <= 0 || g.h <= 0) return;
    int rowBytes = GlyphRowBytes(g.w);
    if (Dithering()) {
        // A checkerboard: alternate rows keep alternate pixels.
        for (int r = 0; r < g.h; ++r)
            for (int i = 0; i < rowBytes; ++i) bits[r * rowBytes + i] &= (r & 1) ? 0x55 : 0xAA;
    }
    int drawW = g.w, drawH = g.h;
    if (g_CurrentFont.vertical && !g.custom) {
        // A quarter turn clockwise: row r of the result is column r read from the bottom row up.
        uint8_t turned[kMaxGlyphBytes] = {};
        drawW = g.h;
        drawH = g.w;
        int turnedRow = GlyphRowBytes(drawW);
        if (turnedRow * drawH > kMaxGlyphBytes) return;
        for (int r = 0; r < drawH; ++r)
            for (int c = 0; c < drawW; ++c) {
                int sy = g.h - 1 - c, sx = r;
                if ((bits[sy * rowBytes + sx / 8] >> (7 - sx % 8)) & 1)
                    turned[r * turnedRow + c / 8] |= static_cast<uint8_t>(0x80 >> (c % 8));
            }
        std::memcpy(bits, turned, sizeof bits);
    }
    DrawGlyph(x, y, drawW, drawH, static_cast<int>(textStyle.mode), bits);
}

void Panel::MoveTextCursor(int32_t x, int32_t y) {
    textCursor.x = x;
    textCursor.y = y;
    LineStartX() = x;
}

void Panel::PutChar(uint8_t b) {
    int32_t& state = EscapeState();
    const int32_t w = g_CurrentFont.w, h = g_CurrentFont.h;
    const bool vertical = g_CurrentFont.vertical != 0;

    if (state >= 0x81 && state <= 0xFF) {
        uint16_t code = static_cast<uint16_t>(state << 8 | b);
        state = 0;
        DrawChar(textCursor.x, textCursor.y, code);
        if (vertical) textCursor.y += h;
        else textCursor.x += FullWidthAdvance(code);
        return;
    }
    if (state == kAfterEscape) {
        switch (b) {
        case 'C': state = kEscColour; break;
        case 'B': state = kEscShade; break;
        case 'M': state = kEscMode; break;
        case 'N': state = kEscDither; break;
        case 'H': state = kEscNarrow; break;
        case 'S': state = kEscSkip; break;
        case 'V': {
            state = 0;
            WindowId screen = target ? target->GetScreenId() : kMainWindowId;
            WaitFramesOrInput(5, screen);
            break;
        }
        case 'W': state = 0; break;
        default: break;   // not a letter we know: the escape stays open
        }
        return;
    }
    if (state >= kEscColour && state <= kEscSkip) {
        int d = HexValue(b);
        switch (state) {
        case kEscColour:
            if (d >= 0) {
                textStyle.colour = g_EscapeColours[d];
                textStyle.mode = 4;
            }
            break;
        case kEscShade: textStyle.shade = static_cast<uint32_t>(d); break;
        case kEscMode: textStyle.mode = static_cast<uint32_t>(d); break;
        case kEscDither: Dithering() = d; break;
        case kEscNarrow: NarrowGlyphs = d; break;
        default: break;   // skip: the byte is dropped
        }
        state = 0;
        return;
    }
    state = 0;
    if (IsSjisLeadByte(b)) {
        state = b;
        return;
    }
    switch (b) {
    case '\t':
        textCursor.x = (textCursor.x + 8 * w) & -(8 * w);
        return;
    case '\n':
        textCursor.y += lineHeight;
        textCursor.x = LineStartX();
        return;
    case '\r':
        textCursor.x = LineStartX();
        return;
    case 27:
        state = kAfterEscape;
        return;
    default:
        break;
    }
    DrawChar(textCursor.x, textCursor.y, b);
    if (vertical) textCursor.y += h / 2;
    else textCursor.x += w / 2;
}

void Panel::DrawText(const char* text, uint32_t maxBytes) {
    if (text == nullptr) return;
    if (layout_check::On()) layout_check::NoteTextStart();
    g_TextPanel = this;
    g_Display.HoldUpdates(0);
    uint32_t count = 0;
    for (const char* p = text; *p != 0 && count < maxBytes; ++p) {
        uint8_t b = static_cast<uint8_t>(*p);
        if (b == '\t') count = (count + 8) & ~7u;
        else ++count;
        PutChar(b);
    }
    g_Display.HoldUpdates(1);
}

void Panel::DrawTextAt(int32_t x, int32_t y, const char* text, uint32_t maxBytes) {
    MoveTextCursor(x, y);
    DrawText(text, maxBytes);
}

void Panel::DrawTextFit(const char* text, uint32_t maxBytes) {
    // The text is to fit the columns it is given, narrowed if it must be.
    const layout_check::TextBoxScope box(
        *this, Rect{textCursor.x, textCursor.y, static_cast<int32_t>(maxBytes) * (g_CurrentFont.w / 2), g_CurrentFont.h});
    if (StrLen(text) > maxBytes) {
        NarrowGlyphs = 1;
        // Narrowed, a text of many kanji may still be too wide: those are squeezed to fit.
        g_SqueezedWidth = SqueezedWidthToFit(text, maxBytes);
        DrawText(text, 0xFFFF);
        g_SqueezedWidth = 0;
    } else {
        DrawText(text, maxBytes);
    }
    NarrowGlyphs = 0;
}

void Panel::DrawTextFitAt(int32_t x, int32_t y, const char* text, uint32_t maxBytes) {
    MoveTextCursor(x, y);
    DrawTextFit(text, maxBytes);
}

void Panel::PrintArgs(const char* format, const FormatArg* args, size_t count) {
    if (layout_check::On()) layout_check::NoteTextStart();
    g_TextPanel = this;
    g_Display.HoldUpdates(0);
    PanelSink sink;
    FormatCore(sink, format, args, count);
    g_Display.HoldUpdates(1);
}
