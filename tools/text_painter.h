// Text in the data builder's pictures: UTF-8 text shaped by HarfBuzz and drawn by FreeType from
// the IPA fonts the program uses, antialiased against the picture's ground. One routine for every
// picture kind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/picture_writer.h"

namespace picture_tool {

enum class TextFace { Gothic, Mincho };

// A rectangle of a picture holding words it prints, and the words (UTF-8).
struct TextArea {
    int32_t x = 0, y = 0, w = 0, h = 0;
    std::string text;
};

// A u8"" literal as the UTF-8 string the routines below take (narrow literals are Shift-JIS).
inline std::string Utf8Literal(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// Draws `utf8` with its em box's top-left corner at (x, y), `pixelSize` pixels high, in `colour`,
// blended over what the picture holds. A see-through pixel (0) takes the colour only where the
// glyph covers at least half of it, so text on a keyed ground keeps clean edges; a drawn pixel is
// never 0. Returns the width drawn (the advance); nothing and 0 when the font file is missing.
// A weight above 1 multiplies the glyphs' coverage: print so small that its strokes are thinner than
// a pixel keeps its ink.
int32_t DrawText(Picture& picture, const std::string& utf8, TextFace face, int pixelSize, uint16_t colour,
                 int32_t x, int32_t y, int weight = 1);
// The advance width of the text without drawing it.
int32_t MeasureText(const std::string& utf8, TextFace face, int pixelSize);

// The text with a one-pixel edge around it, so that it reads on any ground: the eight
// neighbouring placements in `edge`, then the text in `colour`. Returns the advance.
int32_t DrawEdgedText(Picture& picture, const std::string& utf8, TextFace face, int pixelSize, uint16_t colour,
                      uint16_t edge, int32_t x, int32_t y);
// The same, its glyphs narrowed as far as needed (to half their height at most) so that the text
// with its edge takes no more than `width` pixels: a word that must stand in a fixed place at the
// height of its neighbours. Returns the advance.
int32_t DrawEdgedTextInWidth(Picture& picture, const std::string& utf8, TextFace face, int pixelSize, int32_t width,
                             uint16_t colour, uint16_t edge, int32_t x, int32_t y);

// A caption centred in a box, edged, in the gothic face: the largest of the usual sizes (32, 28,
// 24, 20, 18, 16, 14, 12, 10) up to `maxSize` at which it fits on one line, or on two lines broken
// at its first space; a caption too long for that is drawn at the largest size its height takes,
// squeezed across the box. False when the box is too low for even the smallest size.
bool DrawTextInBox(Picture& picture, int32_t x, int32_t y, int32_t w, int32_t h, const std::string& utf8,
                   uint16_t colour, uint16_t edge, int32_t maxSize = 32);

// Whether the text holds a byte outside ASCII (so needs the fonts rather than the 5 x 7 letters).
bool HasNonAscii(const std::string& text);

// Coverage 0-255 of the text for each pixel of a w x h mask (the same placement as DrawText), for
// pictures that are not 16-bit: the caller puts the text into its own format.
void RenderTextMask(uint8_t* mask, int32_t w, int32_t h, const std::string& utf8, TextFace face, int pixelSize,
                    int32_t x, int32_t y);

// ---- What the pictures say ----------------------------------------------------------------------
// A picture a player sees speaks Japanese: every text drawn into a picture, by the fonts above or
// by the 5 x 7 letters, passes NoteDrawnText, which keeps each one that holds an ASCII letter, with
// the picture it went into, for the data builder to refuse (CheckNoLatinTextDrawn).
void NoteDrawnText(const std::string& text);

// While one lives, texts drawn on this thread are noted as drawn into `picture` ("file:line #id"),
// and with `lettersAreThePicture` its Latin letters pass: the shine font's glyph of a letter is the
// letter itself. Scopes nest; the innermost counts.
class DrawingPicture {
public:
    DrawingPicture(std::string picture, bool lettersAreThePicture);
    ~DrawingPicture();
    DrawingPicture(const DrawingPicture&) = delete;
    DrawingPicture& operator=(const DrawingPicture&) = delete;

    // The areas of the words drawn into `target` while the scope lives (each text's em box,
    // overlapping ones joined, inside the picture): where the picture prints words of its own.
    void Collect(const Picture& target) { target_ = &target; }
    const std::vector<TextArea>& Areas() const { return areas_; }

private:
    friend void NoteDrawnText(const std::string& text);
    friend void NoteSpilledText(const std::string& text);
    friend void NoteTextArea(const Picture& picture, int32_t x, int32_t y, int32_t w, int32_t h, const std::string& text);
    std::string picture_;
    bool letters_;
    const DrawingPicture* outer_;
    const Picture* target_ = nullptr;
    std::vector<TextArea> areas_;
};
// Words were drawn at the box into the picture: the innermost scope collecting for that picture
// keeps the area.
void NoteTextArea(const Picture& picture, int32_t x, int32_t y, int32_t w, int32_t h, const std::string& text);

// Words drawn on a shape (a badge's oval) that cannot hold them: refused by CheckNoLatinTextDrawn.
void NoteSpilledText(const std::string& text);

// The Latin texts noted since the last call ("picture: text", each once), forgotten then.
std::vector<std::string> TakeDrawnLatinTexts();
// The data builder's check after drawing: false with the Latin texts drawn and the words spilled
// past their badge (at most a few of each named) in `error`, so that no English word and no
// unreadable badge reaches a picture; clears what was noted.
bool CheckNoLatinTextDrawn(std::string& error);

}  // namespace picture_tool
