// The wrapping text box: splitting a text into characters, the line-break rules (hanging closing
// punctuation, unsplit numbers, one break for a run of newlines), writing and measuring.
#include "gamekit/text_box.h"

#include <algorithm>
#include <cstring>

#include "framework/display.h"
#include "framework/strings.h"
#include "framework/wait.h"

namespace {

bool IsFullWidthDigit(uint16_t code) { return code >= 0x824F && code <= 0x8258; }

// The closing marks that may stand past the right edge. The literal is Shift-JIS once compiled.
bool IsHangingPair(uint16_t code) {
    static const char kMarks[] = "、。，．？！）〕］｝〉》」』】";
    for (const char* p = kMarks; p[0] && p[1]; p += 2) {
        uint16_t mark = static_cast<uint16_t>(static_cast<uint8_t>(p[0]) << 8 | static_cast<uint8_t>(p[1]));
        if (mark == code) return true;
    }
    return false;
}

bool TakesDigit(uint8_t letter) { return std::strchr("CBMNHS", letter) != nullptr && letter != 0; }

}  // namespace

bool NextTextUnit(const char*& p, TextUnit& unit) {
    const uint8_t* s = reinterpret_cast<const uint8_t*>(p);
    if (!s || s[0] == 0) return false;
    unit = TextUnit{};
    unit.bytes = p;
    uint8_t b = s[0];
    if (b == 27) {
        unit.kind = TextUnit::kEscape;
        unit.length = 1;
        if (s[1] != 0) {
            unit.length = 2;
            if (TakesDigit(s[1]) && s[2] != 0) unit.length = 3;
        }
    } else if (b == '\n' || b == '\r') {
        unit.kind = TextUnit::kNewline;
        unit.length = (b == '\r' && s[1] == '\n') ? 2 : 1;
    } else if (IsSjisLeadByte(b) && s[1] != 0) {
        uint16_t code = static_cast<uint16_t>(b << 8 | s[1]);
        unit.length = 2;
        unit.width = 2;
        unit.digit = IsFullWidthDigit(code);
        unit.hangs = IsHangingPair(code);
    } else {
        unit.length = 1;
        unit.width = 1;
        unit.digit = b >= '0' && b <= '9';
        unit.hangs = b == 0xDE || b == 0xDF;   // the half-width voiced marks
    }
    p += unit.length;
    return true;
}

// ---- Line breaks -------------------------------------------------------------------------------

bool TextWrap::BreakBefore(const TextUnit& unit, const char* rest) {
    if (unit.kind == TextUnit::kNewline) {
        // At the start of a line a newline is dropped; otherwise the next character breaks, so a
        // run of newlines gives one break.
        if (column_ != start_) pendingBreak_ = true;
        return false;
    }
    if (unit.kind != TextUnit::kChar) return false;
    bool brk = false;
    if (pendingBreak_) {
        brk = true;
    } else if (column_ + unit.width > columns_ && !unit.hangs) {
        brk = true;
    } else if (unit.digit && !lastDigit_ && IsUnbreakableNumber(unit, rest)) {
        brk = true;
    }
    if (brk) {
        pendingBreak_ = false;
        column_ = start_;
    }
    return brk;
}

bool TextWrap::IsUnbreakableNumber(const TextUnit& first, const char* rest) const {
    // A number that fits on a line is not split: it moves down whole.
    int32_t run = first.width;
    const char* p = rest;
    TextUnit next;
    while (NextTextUnit(p, next) && next.kind == TextUnit::kChar && next.digit) run += next.width;
    return column_ + run > columns_ && run <= columns_ - start_;
}

void TextWrap::Place(const TextUnit& unit) {
    if (unit.kind != TextUnit::kChar) return;
    column_ += unit.width;
    if (column_ > columns_) hung_ = true;
    lastDigit_ = unit.digit;
}

// ---- Text box ----------------------------------------------------------------------------------

TextBox::TextBox() { Panel::geom = HitRegion::geom; }

void TextBox::Attach(WindowId screen, Widget* parent, const Rect& rect) {
    AttachToParent(screen, parent);
    SetBounds(rect);
    ownerScreen = screen;
    textCursor = Point{0, 0};
    LineStartX() = 0;
    SetColours(0x7FFF, 0x7FFF);
}

int32_t TextBox::ColumnCount() const { return std::max(0, Width() - 16) / 8; }

int32_t TextBox::BottomLine() const {
    int32_t lh = lineHeight > 0 ? lineHeight : 20;
    int32_t h = Height();
    return lh * (h / lh + (h % lh >= 16 ? 1 : 0));
}

void TextBox::PutUnit(const TextUnit& unit) {
    for (int32_t i = 0; i < unit.length; ++i) PutChar(static_cast<uint8_t>(unit.bytes[i]));
}

void TextBox::WriteText(const char* text, int32_t framesPerChar, int32_t height) {
    lineHeight = height;
    Write(text, framesPerChar);
}

void TextBox::Write(const char* text, int32_t framesPerChar) {
    if (!text) return;
    int32_t startX = textCursor.x;
    int32_t bottom = BottomLine();
    LineStartX() = startX;
    TextWrap wrap(ColumnCount(), startX / 8);
    const char* p = text;
    TextUnit unit;
    while (NextTextUnit(p, unit)) {
        if (wrap.BreakBefore(unit, p)) {
            textCursor.y += lineHeight;
            textCursor.x = startX;
        }
        if (unit.kind == TextUnit::kNewline) continue;
        // The rest of a text that does not fit in the box is dropped.
        if (unit.kind == TextUnit::kChar && textCursor.y >= bottom) return;
        PutUnit(unit);
        wrap.Place(unit);
        if (unit.kind == TextUnit::kChar && framesPerChar > 0) WaitFrames(framesPerChar);
    }
}

void MeasureWrappedText(const TextBox& box, int32_t* width, int32_t* height, const char* text, int32_t columns,
                        int32_t lineHeight) {
    TextWrap wrap(std::max(0, columns), 0);
    int32_t lines = 0, longest = 0;
    const char* p = text ? text : "";
    TextUnit unit;
    while (NextTextUnit(p, unit)) {
        int32_t usedBefore = wrap.Used();
        bool brk = wrap.BreakBefore(unit, p);
        if (unit.kind != TextUnit::kChar) continue;
        if (lines == 0) {
            lines = 1;
        } else if (brk) {
            longest = std::max(longest, usedBefore);
            ++lines;
        }
        wrap.Place(unit);
    }
    longest = std::min(std::max(longest, wrap.Used()), std::max(0, columns));
    if (width) *width = 8 * longest + 16 + (wrap.Hung() ? 10 : 0);
    if (height) *height = box.textCursor.y + lines * lineHeight;
}

void DrawShadowedText(Panel& panel, int32_t x, int32_t y, const char* text, uint32_t colour, uint32_t shadow) {
    g_Display.HoldUpdates(0);
    panel.SetTextColor(4, shadow, 0);
    panel.DrawTextAt(x + 1, y + 1, text);
    panel.SetTextColor(4, colour, 0);
    panel.DrawTextAt(x, y, text);
    g_Display.HoldUpdates(1);
}
