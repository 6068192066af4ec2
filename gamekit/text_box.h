// The text box that writes wrapped Shift-JIS text into a panel (numbers and double-byte characters
// are never split, closing punctuation may hang past the edge), and the measuring of such text.
#pragma once

#include <cstdint>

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
    bool digit = false;   // an ASCII or full-width digit
    bool hangs = false;   // may stand past the right edge instead of starting a line
};

// Splits the next unit off the text; false at the end. Never reads past the terminating NUL.
bool NextTextUnit(const char*& p, TextUnit& unit);

// The line-breaking rules shared by writing, typing and measuring. The caller feeds units; Place
// says whether the unit has to start a new line first.
class TextWrap {
public:
    TextWrap(int32_t columns, int32_t startColumn) : columns_(columns), start_(startColumn), column_(startColumn) {}
    // For a character: true when a line break must come before it. `rest` is the text after it
    // (for the digit runs). For a newline: false, and it only marks the break (or is dropped).
    bool BreakBefore(const TextUnit& unit, const char* rest);
    // After the break (if any) the character is placed: its columns are counted.
    void Place(const TextUnit& unit);
    void NewLine() { column_ = start_; }
    int32_t Column() const { return column_; }
    int32_t Used() const { return column_ - start_; }
    int32_t Columns() const { return columns_; }
    bool Hung() const { return hung_; }

private:
    // For the first digit of a run: the run does not fit into the rest of the line but fits on a
    // line of its own, so it has to start a new one.
    bool IsUnbreakableNumber(const TextUnit& first, const char* rest) const;

    int32_t columns_;
    int32_t start_;
    int32_t column_;
    bool pendingBreak_ = false;
    bool lastDigit_ = false;
    bool hung_ = false;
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
