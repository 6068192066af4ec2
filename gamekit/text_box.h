// The text box that writes wrapped Shift-JIS text into a panel (at phrase marks, by the Japanese
// line-break rules, numbers and double-byte characters never split, closing punctuation may hang
// past the edge), the measuring of such text and the judge of a single line break.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/geometry.h"
#include "framework/input_event.h"
#include "framework/widget.h"

// One piece of a text as the wrapping sees it.
struct TextUnit {
    enum Kind { kChar, kNewline, kEscape };
    const char* bytes = nullptr;
    int32_t length = 0;   // bytes
    int32_t width = 0;    // columns of 8 pixels (0 for escapes and newlines)
    Kind kind = kChar;
    uint16_t code = 0;    // a character's Shift-JIS code (one byte or lead and trail), else 0
    bool digit = false;   // an ASCII or full-width digit
    uint8_t word = 0;     // the kind of word it belongs to (kWordDigits ...), 0 for none
    bool hangs = false;   // may stand past the right edge instead of starting a line
};

// Splits the next unit off the text; false at the end. Never reads past the terminating NUL.
bool NextTextUnit(const char*& p, TextUnit& unit);

// The phrase mark: the message builder puts it before every phrase of a line that may not fit
// its window, and a line that holds one breaks only at a mark. Escape and W, which every text
// output draws as nothing.
inline constexpr char kPhraseMark[] = "\x1bW";
bool IsPhraseMark(const TextUnit& unit);

// The Japanese line-break rules (JIS X 4051, the classes of the Unicode line-breaking algorithm
// in its strict form): closing marks, small kana, the long-vowel and iteration marks and the
// like never start a line, opening marks never end one. Codes are Shift-JIS.
// A run of digits is one number: no line breaks between a digit and the digit after it, so a
// number that fits on a line moves down whole.
bool IsUnbreakableNumber(bool afterDigit, const TextUnit& unit);
// Likewise a run of katakana (the names of horses and people, with their long-vowel marks) and a
// run of Latin letters is one word that is never split when it fits a line.
enum : uint8_t { kWordDigits = 1, kWordKatakana, kWordLatin };
bool IsInsideWord(uint8_t wordBefore, const TextUnit& unit);
bool MayStartLine(uint16_t code);
bool MayEndLine(uint16_t code);

// What is wrong with a line break: the text before it (from anywhere up to the break) and after
// it (from the break on). A break after a newline is the text's own and always right.
enum class LineBreakFault : uint8_t {
    kNone,
    kBadLineStart,   // the next line starts with a closing mark, a small kana, a long-vowel mark ...
    kBadLineEnd,     // the line ends with an opening mark
    kInsideNumber,   // between two digits of one number
    kInsideWord,     // inside a run of katakana or of Latin letters
    kInsidePhrase,   // the line holds phrase marks and the break is at none of them
};
LineBreakFault JudgeLineBreak(const char* before, const char* after);
const char* LineBreakFaultName(LineBreakFault fault);

// The faulty breaks the wrapping had to make (a phrase or a number longer than a line, a run of
// marks that may not start a line) while a text was written: while the layout check is on, kept
// for a test to take and, with the panel written into, reported to the check.
struct BadLineBreak {
    std::string before;   // the line up to the break
    std::string after;    // the text from the break to the end of its own line
    LineBreakFault fault = LineBreakFault::kNone;
};
void ReportBadBreak(const char* lineStart, const char* at, LineBreakFault fault, const Panel* panel = nullptr);
std::vector<BadLineBreak> TakeBadBreaks();

// The line-breaking rules shared by writing, typing and measuring. The caller feeds units; Place
// says whether the unit has to start a new line first. A line of the text that holds phrase marks
// breaks at the last mark whose phrase still fits; a phrase longer than a line, and a line without
// marks, break at the last place the Japanese rules allow (a number is never split when it fits a
// line, closing marks may hang past the edge).
class TextWrap {
public:
    TextWrap(int32_t columns, int32_t startColumn) : columns_(columns), start_(startColumn), column_(startColumn) {}
    // For a character: true when a line break must come before it. `rest` is the text after it.
    // For a newline: false, and it only marks the break (or is dropped). For an escape: false.
    bool BreakBefore(const TextUnit& unit, const char* rest);
    // After the break (if any) the character is placed: its columns are counted.
    void Place(const TextUnit& unit);
    void NewLine() { column_ = start_; }
    // Breaks that go against the rules are reported (ReportBadBreak) with the text around them,
    // and, with the panel written into, to the layout check.
    void ReportFaults(const Panel* panel = nullptr) {
        report_ = true;
        panel_ = panel;
    }
    int32_t Column() const { return column_; }
    int32_t Used() const { return column_ - start_; }
    int32_t Columns() const { return columns_; }
    bool Hung() const { return hung_; }

private:
    // The columns from `first` (whose rest is `rest`) to the next place a line may break: the
    // next phrase mark (phrase), or the next place the rules allow (character); closing marks at
    // its end, which may hang, are not counted.
    int32_t PieceWidth(const TextUnit& first, const char* rest, bool phrase, const char** end) const;
    // Whether the rules allow a break between the last placed character and `unit`.
    bool MayBreakBefore(const TextUnit& unit) const;
    // What is wrong with a break before `unit`, as JudgeLineBreak says it.
    LineBreakFault FaultBefore(const TextUnit& unit) const;

    int32_t columns_;
    int32_t start_;
    int32_t column_;
    bool pendingBreak_ = false;
    bool hung_ = false;
    bool report_ = false;
    const Panel* panel_ = nullptr;
    // The line of the text (up to its newline) holds phrase marks; known from its first unit on.
    bool lineKnown_ = false;
    bool phraseLine_ = false;
    bool markBefore_ = false;       // a phrase mark since the last character
    const char* longPhraseEnd_ = nullptr;   // inside a phrase longer than a line, up to here
    const char* lineStart_ = nullptr;       // where the written line starts, for the reports
    bool havePrevious_ = false;
    uint16_t previousCode_ = 0;
    bool previousDigit_ = false;
    uint8_t previousWord_ = 0;
};

class TextBox : public Panel, public HitRegion {
public:
    TextBox();

    // Slots after DrawChar.
    virtual void Write(const char* text, int32_t framesPerChar);
    virtual void Clear() {}

    // Attaches the box's panel to the parent at the rectangle; the screen is the owner of waits.
    void Attach(WindowId screen, Widget* parent, const Rect& rect);
    void SetColours(uint32_t colour, uint32_t shade) { SetTextColor(4, colour, shade); }
    void WriteText(const char* text, int32_t framesPerChar, int32_t height);

    int32_t Width() const { return Panel::geom->w; }
    int32_t Height() const { return Panel::geom->h; }
    // The usable columns and the y at which writing ends.
    int32_t ColumnCount() const;
    int32_t BottomLine() const;

    WindowId ownerScreen = kMainWindowId;

protected:
    // Draws one character at the text cursor and moves the cursor on.
    void PutUnit(const TextUnit& unit);
};

// The size the text needs when a text box wraps it at `columns`, starting at the box's cursor.
void MeasureWrappedText(const TextBox& box, int32_t* width, int32_t* height, const char* text, int32_t columns,
                        int32_t lineHeight);

// Text in a colour over a one-pixel shadow (shadow at +1, +1), text mode 4.
void DrawShadowedText(Panel& panel, int32_t x, int32_t y, const char* text, uint32_t colour, uint32_t shadow);
