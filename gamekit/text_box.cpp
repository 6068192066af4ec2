// The wrapping text box: splitting a text into characters, the line-break rules (phrase marks, the
// Japanese rules of line starts and ends, hanging closing punctuation, unsplit numbers and words,
// one break for a run of newlines), the judge of a break, writing and measuring.
#include "gamekit/text_box.h"

#include "framework/layout_check.h"

#include <algorithm>
#include <cstring>

#include "framework/display.h"
#include "framework/strings.h"
#include "framework/wait.h"

namespace {

bool IsFullWidthDigit(uint16_t code) { return code >= 0x824F && code <= 0x8258; }

uint16_t CodeAt(const char* text, size_t i) {
    return static_cast<uint16_t>(static_cast<uint8_t>(text[i]) << 8 | static_cast<uint8_t>(text[i + 1]));
}

// Whether the code is one of the characters of a literal (Shift-JIS once compiled, single bytes
// and pairs mixed).
bool IsOneOf(uint16_t code, const char* chars) {
    for (size_t i = 0; chars[i] != 0;) {
        if (IsSjisLeadByte(static_cast<uint8_t>(chars[i])) && chars[i + 1] != 0) {
            if (CodeAt(chars, i) == code) return true;
            i += 2;
        } else {
            if (static_cast<uint8_t>(chars[i]) == code) return true;
            ++i;
        }
    }
    return false;
}

// The closing marks that may stand past the right edge.
bool IsHangingPair(uint16_t code) { return IsOneOf(code, "、。，．？！）〕］｝〉》」』】"); }

// The characters that never start a line: closing brackets and quotes, the stops, commas, the
// marks of exclamation, question and division, the voiced-sound, iteration and long-vowel marks,
// the ellipses and the small kana, full width and half width (JIS X 4051; the classes CL, CP,
// EX, IS, SY, NS, CJ and IN of the Unicode line-breaking algorithm, checked in the tests).
constexpr const char kNoLineStart[] =
    "!),./:;?]}、。，．・：；？！゛゜ヽヾゝゞ々ー…‥’”）〕］｝〉》」』】〟"
    "ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ｡｣､･ｧｨｩｪｫｬｭｮｯｰﾞﾟ";
// The characters that never end a line: the opening brackets and quotes (class OP).
constexpr const char kNoLineEnd[] = "([{‘“（〔［｛〈《「『【〝｢";

// The word a character belongs to: digits, katakana (full and half width, with the long-vowel
// and voiced marks) or Latin letters (full and half width).
uint8_t WordOf(uint16_t code) {
    if ((code >= '0' && code <= '9') || IsFullWidthDigit(code)) return kWordDigits;
    if ((code >= 0x8340 && code <= 0x8396) || code == 0x815B || (code >= 0xA6 && code <= 0xDF)) return kWordKatakana;
    if ((code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') || (code >= 0x8260 && code <= 0x8279) ||
        (code >= 0x8281 && code <= 0x829A))
        return kWordLatin;
    return 0;
}

// What keeps two characters together beyond the rules of line starts and ends.
LineBreakFault Joined(bool digitBefore, uint8_t wordBefore, const TextUnit& unit) {
    if (IsUnbreakableNumber(digitBefore, unit)) return LineBreakFault::kInsideNumber;
    if (IsInsideWord(wordBefore, unit)) return LineBreakFault::kInsideWord;
    return LineBreakFault::kNone;
}

bool TakesDigit(uint8_t letter) { return std::strchr("CBMNHS", letter) != nullptr && letter != 0; }

std::vector<BadLineBreak>& BadBreaks() {
    static std::vector<BadLineBreak> breaks;
    return breaks;
}

}  // namespace

bool IsUnbreakableNumber(bool afterDigit, const TextUnit& unit) { return afterDigit && unit.digit; }

bool IsInsideWord(uint8_t wordBefore, const TextUnit& unit) { return wordBefore != 0 && wordBefore == unit.word; }

bool MayStartLine(uint16_t code) { return !IsOneOf(code, kNoLineStart); }
bool MayEndLine(uint16_t code) { return !IsOneOf(code, kNoLineEnd); }

bool IsPhraseMark(const TextUnit& unit) {
    return unit.kind == TextUnit::kEscape && unit.length == 2 && unit.bytes[1] == kPhraseMark[1];
}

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
        unit.code = code;
        unit.digit = IsFullWidthDigit(code);
        unit.word = WordOf(code);
        unit.hangs = IsHangingPair(code);
    } else {
        unit.length = 1;
        unit.width = 1;
        unit.code = b;
        unit.digit = b >= '0' && b <= '9';
        unit.word = WordOf(b);
        unit.hangs = b == 0xDE || b == 0xDF;   // the half-width voiced marks
    }
    p += unit.length;
    return true;
}

// ---- The judge of a break ----------------------------------------------------------------------

LineBreakFault JudgeLineBreak(const char* before, const char* after) {
    // The last character before the break, whether a mark or a newline follows it, and whether
    // the line the break lies in holds marks at all.
    TextUnit last;
    bool haveLast = false, markAfterLast = false, newlineAfterLast = false, lineHasMark = false;
    TextUnit unit;
    for (const char* p = before ? before : ""; NextTextUnit(p, unit);) {
        if (unit.kind == TextUnit::kNewline) {
            newlineAfterLast = true;
            lineHasMark = false;
        } else if (IsPhraseMark(unit)) {
            markAfterLast = lineHasMark = true;
        } else if (unit.kind == TextUnit::kChar) {
            last = unit;
            haveLast = true;
            markAfterLast = newlineAfterLast = false;
        }
    }
    TextUnit first;
    bool haveFirst = false, markBeforeFirst = false;
    for (const char* p = after ? after : ""; NextTextUnit(p, unit);) {
        if (unit.kind == TextUnit::kNewline) break;
        if (IsPhraseMark(unit)) {
            lineHasMark = true;
            if (!haveFirst) markBeforeFirst = true;
        } else if (unit.kind == TextUnit::kChar && !haveFirst) {
            first = unit;
            haveFirst = true;
        }
    }
    if (!haveLast || !haveFirst || newlineAfterLast) return LineBreakFault::kNone;
    if (!MayStartLine(first.code)) return LineBreakFault::kBadLineStart;
    if (!MayEndLine(last.code)) return LineBreakFault::kBadLineEnd;
    if (LineBreakFault joined = Joined(last.digit, last.word, first); joined != LineBreakFault::kNone) return joined;
    if (lineHasMark && !markAfterLast && !markBeforeFirst) return LineBreakFault::kInsidePhrase;
    return LineBreakFault::kNone;
}

const char* LineBreakFaultName(LineBreakFault fault) {
    switch (fault) {
    case LineBreakFault::kBadLineStart: return "a line starts with a mark that may not start one";
    case LineBreakFault::kBadLineEnd: return "a line ends with an opening mark";
    case LineBreakFault::kInsideNumber: return "a number is split";
    case LineBreakFault::kInsideWord: return "a word is split";
    case LineBreakFault::kInsidePhrase: return "a phrase is split";
    default: return "none";
    }
}

void ReportBadBreak(const char* lineStart, const char* at, LineBreakFault fault, const Panel* panel) {
    if (lineStart == nullptr || at == nullptr || at < lineStart || !layout_check::On()) return;
    const char* end = at;
    while (*end != 0 && *end != '\n' && *end != '\r') ++end;
    BadBreaks().push_back(BadLineBreak{std::string(lineStart, at), std::string(at, end), fault});
    if (panel == nullptr) return;
    // The line that ends at the break: from the line start to the text cursor, which has not
    // moved down yet.
    const Rect line{panel->textField, panel->textCursor.y, panel->textCursor.x - panel->textField, panel->lineHeight};
    const std::string text = std::string(lineStart, at) + " / " + std::string(at, end);
    layout_check::ReportLineBreak(*panel, line, text.c_str(), LineBreakFaultName(fault));
}

std::vector<BadLineBreak> TakeBadBreaks() {
    std::vector<BadLineBreak> taken;
    taken.swap(BadBreaks());
    return taken;
}

// ---- Line breaks -------------------------------------------------------------------------------

LineBreakFault TextWrap::FaultBefore(const TextUnit& unit) const {
    if (!havePrevious_) return LineBreakFault::kNone;
    if (!MayStartLine(unit.code)) return LineBreakFault::kBadLineStart;
    if (!MayEndLine(previousCode_)) return LineBreakFault::kBadLineEnd;
    if (LineBreakFault joined = Joined(previousDigit_, previousWord_, unit); joined != LineBreakFault::kNone) return joined;
    if (phraseLine_ && !markBefore_) return LineBreakFault::kInsidePhrase;
    return LineBreakFault::kNone;
}

bool TextWrap::MayBreakBefore(const TextUnit& unit) const {
    if (!havePrevious_) return true;
    if (!MayStartLine(unit.code) || !MayEndLine(previousCode_)) return false;
    return Joined(previousDigit_, previousWord_, unit) == LineBreakFault::kNone;
}

int32_t TextWrap::PieceWidth(const TextUnit& first, const char* rest, bool phrase, const char** end) const {
    int32_t width = first.width;
    int32_t counted = first.hangs ? 0 : first.width;   // without the hanging marks at the end
    TextUnit previous = first;
    const char* p = rest;
    const char* pieceEnd = rest;
    TextUnit unit;
    while (NextTextUnit(p, unit)) {
        if (unit.kind == TextUnit::kNewline) break;
        if (unit.kind == TextUnit::kEscape) {
            if (phrase && IsPhraseMark(unit)) break;
            continue;
        }
        if (!phrase && MayStartLine(unit.code) && MayEndLine(previous.code) &&
            Joined(previous.digit, previous.word, unit) == LineBreakFault::kNone)
            break;
        width += unit.width;
        if (!unit.hangs) counted = width;
        previous = unit;
        pieceEnd = p;
    }
    if (end) *end = pieceEnd;
    return counted;
}

bool TextWrap::BreakBefore(const TextUnit& unit, const char* rest) {
    if (unit.kind == TextUnit::kNewline) {
        // At the start of a line a newline is dropped; otherwise the next character breaks, so a
        // run of newlines gives one break.
        if (column_ != start_) pendingBreak_ = true;
        lineKnown_ = false;
        markBefore_ = false;
        havePrevious_ = false;
        lineStart_ = nullptr;
        return false;
    }
    if (unit.kind == TextUnit::kEscape) {
        if (IsPhraseMark(unit)) markBefore_ = true;
        return false;
    }
    bool lineBegins = !lineKnown_;
    if (!lineKnown_) {
        // Whether this line of the text holds phrase marks.
        phraseLine_ = markBefore_;
        TextUnit next;
        for (const char* p = rest; !phraseLine_ && NextTextUnit(p, next) && next.kind != TextUnit::kNewline;) {
            phraseLine_ = IsPhraseMark(next);
        }
        lineKnown_ = true;
        longPhraseEnd_ = nullptr;
    }
    if (lineStart_ == nullptr) lineStart_ = unit.bytes;
    const int32_t lineColumns = columns_ - start_;
    bool brk = pendingBreak_;
    LineBreakFault fault = LineBreakFault::kNone;
    if (!brk) {
        // Where a line may break and how much has to fit behind it.
        bool mayBreak = false;
        bool phrase = false;
        if (phraseLine_ && (markBefore_ || lineBegins)) {
            const char* phraseEnd = nullptr;
            int32_t width = PieceWidth(unit, rest, true, &phraseEnd);
            if (width <= lineColumns) {
                mayBreak = MayBreakBefore(unit);
                phrase = true;
            } else {
                longPhraseEnd_ = phraseEnd;   // broken by the rules alone
            }
        }
        bool inLongPhrase = longPhraseEnd_ != nullptr && unit.bytes < longPhraseEnd_;
        if (!phrase && (!phraseLine_ || inLongPhrase)) mayBreak = MayBreakBefore(unit);
        int32_t width = mayBreak ? PieceWidth(unit, rest, phrase, nullptr) : 0;
        if (column_ != start_ && ((mayBreak && column_ + width > columns_ && width <= lineColumns) ||
                                  (column_ + unit.width > columns_ && !unit.hangs))) {
            // At the last place that fits, or, with none, where the line is full.
            brk = true;
            fault = FaultBefore(unit);
        }
    }
    if (brk) {
        if (fault != LineBreakFault::kNone && report_) ReportBadBreak(lineStart_, unit.bytes, fault, panel_);
        pendingBreak_ = false;
        column_ = start_;
        lineStart_ = unit.bytes;
    }
    return brk;
}

void TextWrap::Place(const TextUnit& unit) {
    if (unit.kind != TextUnit::kChar) return;
    column_ += unit.width;
    if (column_ > columns_) hung_ = true;
    havePrevious_ = true;
    previousCode_ = unit.code;
    previousDigit_ = unit.digit;
    previousWord_ = unit.word;
    markBefore_ = false;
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
    wrap.ReportFaults(this);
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
