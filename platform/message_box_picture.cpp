// The message box's picture: a caption band, the icon, the words in the gothic face at 16 pixels
// and the buttons, laid out from the texts alone so that every backend draws the same pixels.
#include "platform/message_box_picture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "platform/glyph_renderer.h"
#include "platform/sjis.h"

namespace plat {

namespace {

// Turns the texts of a message box into an RGB picture and the rectangles of its buttons.
// DrawMessageBox splits the Shift-JIS strings into character codes, wraps the text, adds up the
// size from the measured widths and only then allocates the pixels, which Canvas paints from back
// to front, later shapes covering earlier ones. The button rectangles it paints are also stored in
// the picture, and MessageBoxAnswerAt looks a point up in them. EchoMessageBox takes the same text
// and caption to stderr as UTF-8.
constexpr int kGlyphHeight = 16;
constexpr int kLinePitch = 20;
constexpr int kCaptionHeight = 26;
constexpr int kMargin = 16;
constexpr int kIconSize = 32;
constexpr int kIconGap = 12;
constexpr int kMaxTextWidth = 416;   // 26 full-width characters
constexpr int kMaxLines = 16;
constexpr int kButtonHeight = 28;
constexpr int kButtonMinWidth = 88;
constexpr int kButtonGap = 12;
constexpr int kMinWidth = 240;
// A closing mark may hang one character past the line's width.
constexpr int kMaxWidth = 2 * kMargin + kIconSize + kIconGap + kMaxTextWidth + 16;

// Colours are 0xRRGGBB, the order in which Canvas::Put takes them apart.
constexpr uint32_t kFace = 0xF2F2F2;
constexpr uint32_t kOutline = 0x5A5A5A;
constexpr uint32_t kCaptionBand = 0x2B4A7A;
constexpr uint32_t kCaptionText = 0xFFFFFF;
constexpr uint32_t kWords = 0x141414;
constexpr uint32_t kButtonFace = 0xE2E2E2;
constexpr uint32_t kButtonEdge = 0x7A7A7A;

using Line = std::vector<unsigned>;   // Shift-JIS character codes

// Two-byte codes fill a 16-pixel cell, single-byte ones 8, half-width katakana included. Measuring
// and drawing both advance by this, so the layout fits what is painted.
int CharWidth(unsigned code) { return code > 0xFF ? kGlyphHeight : kGlyphHeight / 2; }

int LineWidth(const Line& line) {
    int w = 0;
    for (unsigned c : line) w += CharWidth(c);
    return w;
}

// The characters of a Shift-JIS text; a lead byte without its trail ends it.
Line Characters(const char* text) {
    // Null gives no characters. The bytes are widened through uint8_t because char may be signed;
    // the pair 0x81 0x48 becomes 0x8148.
    Line out;
    if (!text) return out;
    for (size_t i = 0; text[i];) {
        auto b = static_cast<uint8_t>(text[i]);
        if (IsSjisLeadByte(b)) {
            // Stopping here keeps the index from stepping over the terminating zero.
            if (!text[i + 1]) break;
            out.push_back(static_cast<unsigned>(b) << 8 | static_cast<uint8_t>(text[i + 1]));
            i += 2;
        } else {
            out.push_back(b);
            ++i;
        }
    }
    return out;
}

// Marks that never start a line: 、。，．・ー）」』！？ and their single-byte kin.
bool ClosingMark(unsigned c) {
    static const unsigned marks[] = {0x8141, 0x8142, 0x8143, 0x8144, 0x8145, 0x815B, 0x816A,
                                     0x8176, 0x8178, 0x8149, 0x8148, ',', '.', '!', '?', ')'};
    return std::find(std::begin(marks), std::end(marks), c) != std::end(marks);
}

// Printable ASCII without the space. Other codes, kana and kanji among them, may be split between
// any two characters.
bool WordByte(unsigned c) { return c > ' ' && c < 0x7F; }

// Breaks the text greedily, one character at a time. There is at least one line even for an empty
// text, so lines.back() is valid throughout and the layout has a height to work with.
std::vector<Line> Wrap(const Line& text) {
    std::vector<Line> lines(1);
    for (unsigned c : text) {
        // Dropping the carriage return makes CR LF count as a single line break.
        if (c == '\r') continue;
        if (c == '\n') {
            lines.emplace_back();
            continue;
        }
        if (c == '\t') c = ' ';
        if (c < ' ') continue;
        Line& line = lines.back();
        // An empty line takes any character, so the loop moves on. A closing mark may hang past
        // the limit only when the line doesn't already end in one, so two marks never hang in a
        // row.
        if (line.empty() || LineWidth(line) + CharWidth(c) <= kMaxTextWidth ||
            (ClosingMark(c) && !ClosingMark(line.back()))) {
            // Spaces at the start of a later line are dropped, after a newline as well as after a
            // wrap; the first line keeps its indentation.
            if (!(c == ' ' && line.empty() && lines.size() > 1)) line.push_back(c);
            continue;
        }
        Line next;
        if (WordByte(c)) {
            // A word of single-byte letters moves whole to the next line when a space precedes it.
            auto space = std::find(line.rbegin(), line.rend(), static_cast<unsigned>(' '));
            if (space != line.rend() && std::all_of(line.rbegin(), space, WordByte)) {
                // The base() of the reverse iterator points just after the space. With "abc def"
                // at the end of a full line and "g" arriving, "def" is copied to the next line and
                // then erased here together with its space, so the copy has to come first. A line
                // without a space is split inside the word.
                next.assign(space.base(), line.end());
                line.erase(space.base() - 1, line.end());
            }
        }
        // A space that caused the break is swallowed by it.
        if (c != ' ') next.push_back(c);
        // The push may move the lines in memory, so the reference to the current line must not be
        // used after it.
        lines.push_back(std::move(next));
    }
    while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
    // Lines past the sixteenth are dropped without any sign in the picture.
    if (lines.size() > static_cast<size_t>(kMaxLines)) lines.resize(kMaxLines);
    return lines;
}

// Draws into a picture it only refers to: the picture must outlive it, and width, height and rgb
// must be set before the first Put.
class Canvas {
public:
    explicit Canvas(MessageBoxPicture& box) : box_(box) {}

    void Put(int x, int y, uint32_t colour) {
        // Every shape ends up here, so parts outside the picture are simply lost, and this test
        // relies on rgb holding width * height * 3 bytes.
        if (x < 0 || y < 0 || x >= box_.width || y >= box_.height) return;
        uint8_t* p = &box_.rgb[(static_cast<size_t>(y) * box_.width + x) * 3];
        p[0] = static_cast<uint8_t>(colour >> 16);
        p[1] = static_cast<uint8_t>(colour >> 8);
        p[2] = static_cast<uint8_t>(colour);
    }
    void Fill(int x, int y, int w, int h, uint32_t colour) {
        for (int r = y; r < y + h; ++r)
            for (int c = x; c < x + w; ++c) Put(c, r, colour);
    }
    // The four bars lie inside the rectangle and overlap at the corners, so a thicker frame grows
    // inwards.
    void Frame(int x, int y, int w, int h, int thickness, uint32_t colour) {
        Fill(x, y, w, thickness, colour);
        Fill(x, y + h - thickness, w, thickness, colour);
        Fill(x, y, thickness, h, colour);
        Fill(x + w - thickness, y, thickness, h, colour);
    }
    // One character in a cell of its width and `height` pixels; nothing right of `clipRight`.
    void Glyph(int x, int y, unsigned code, int height, uint32_t colour, int clipRight) {
        GlyphBitmap g;
        int width = code > 0xFF ? height : height / 2;
        // A character that cannot be rendered leaves its cell blank; Text still advances by the
        // cell's width, so the rest of the line stays in place.
        if (!RenderGlyph(GlyphFace::Gothic, width, height, code, g)) return;
        for (int r = 0; r < g.height; ++r)
            for (int c = 0; c < g.width && x + c < clipRight; ++c)
                if (g.bits[static_cast<size_t>(r) * g.width + c]) Put(x + c, y + r, colour);
    }
    void Text(int x, int y, const Line& line, uint32_t colour, int clipRight) {
        for (unsigned c : line) {
            if (x >= clipRight) break;
            if (c != ' ') Glyph(x, y, c, kGlyphHeight, colour, clipRight);
            x += CharWidth(c);
        }
    }

private:
    MessageBoxPicture& box_;
};

// The icon in a 32 x 32 square at (x, y): a red disc with a cross for an error, a yellow triangle
// with "!" for a warning, a blue disc with "i" for information and with "？" for a question.
void DrawIcon(Canvas& canvas, int x, int y, BoxIcon icon) {
    // Distances in half pixels from the square's centre, so the shapes come out symmetric.
    auto inDisc = [](int c, int r, int radius2) {
        // The centre lies between pixels 15 and 16, which give -1 and 1. In row 15, column 0 gives
        // 31² + 1 = 962, just outside 31² = 961; column 1 gives 842, inside that but outside 29² =
        // 841, so it is the dark rim; column 2 is the face.
        int dx = 2 * c + 1 - kIconSize, dy = 2 * r + 1 - kIconSize;
        return dx * dx + dy * dy <= radius2;
    };
    switch (icon) {
    case BoxIcon::Error:
        for (int r = 0; r < kIconSize; ++r)
            for (int c = 0; c < kIconSize; ++c) {
                if (!inDisc(c, r, 31 * 31)) continue;
                int dx = 2 * c + 1 - kIconSize, dy = 2 * r + 1 - kIconSize;
                // Two diagonal strokes, each five pixels wide along a row, cut to the middle 16 x
                // 16 pixels, columns and rows 8 to 23.
                bool cross = (std::abs(dx - dy) <= 4 || std::abs(dx + dy) <= 4) && std::abs(dx) <= 16 &&
                             std::abs(dy) <= 16;
                canvas.Put(x + c, y + r, cross ? 0xFFFFFF : (inDisc(c, r, 29 * 29) ? 0xD83232 : 0x8C1C1C));
            }
        break;
    case BoxIcon::Warning:
        for (int r = 1; r < kIconSize; ++r) {
            // The triangle widens from its point at the top to the whole square at the bottom row.
            int half = (r - 1) * (kIconSize / 2 - 1) / (kIconSize - 3) + 1;
            int inner = (r - 3) * (kIconSize / 2 - 1) / (kIconSize - 3);
            for (int c = kIconSize / 2 - half; c < kIconSize / 2 + half; ++c) {
                bool edge = r >= kIconSize - 2 || r < 3 || c < kIconSize / 2 - inner || c >= kIconSize / 2 + inner;
                canvas.Put(x + c, y + r, edge ? 0x8A6A10 : 0xF4C426);
            }
        }
        canvas.Fill(x + 14, y + 11, 4, 11, 0x141414);
        canvas.Fill(x + 14, y + 24, 4, 4, 0x141414);
        break;
    case BoxIcon::Information:
    case BoxIcon::Question:
        for (int r = 0; r < kIconSize; ++r)
            for (int c = 0; c < kIconSize; ++c)
                if (inDisc(c, r, 31 * 31)) canvas.Put(x + c, y + r, inDisc(c, r, 29 * 29) ? 0x2F6FD0 : 0x1C4280);
        if (icon == BoxIcon::Information) {
            canvas.Fill(x + 14, y + 7, 4, 4, 0xFFFFFF);
            canvas.Fill(x + 14, y + 13, 4, 12, 0xFFFFFF);
            canvas.Fill(x + 12, y + 13, 2, 2, 0xFFFFFF);
            canvas.Fill(x + 12, y + 23, 8, 2, 0xFFFFFF);
        } else {
            // A 24-pixel glyph set in by 4 on each side is centred in the 32-pixel square.
            canvas.Glyph(x + 4, y + 4, 0x8148, 24, 0xFFFFFF, x + kIconSize);
        }
        break;
    case BoxIcon::None:
        break;
    }
}

}  // namespace

MessageBoxPicture DrawMessageBox(const char* text, const char* caption, BoxIcon icon, BoxButtons buttons) {
    MessageBoxPicture box;
    Line captionLine = Characters(MessageBoxCaption(caption));
    std::vector<Line> lines = Wrap(Characters(text));

    struct Choice {
        const char* label;
        int answer;
    };
    // The labels are measured and drawn through Characters, so these literals must hold Shift-JIS
    // bytes at run time, as the caller's texts do.
    std::vector<Choice> choices;
    switch (buttons) {
    case BoxButtons::Ok: choices = {{"OK", BoxOk}}; break;
    case BoxButtons::OkCancel:
        choices = {{"OK", BoxOk}, {"キャンセル", BoxCancel}};
        box.escapeAnswer = BoxCancel;
        break;
    case BoxButtons::YesNo:
        choices = {{"はい", BoxYes}, {"いいえ", BoxNo}};
        box.enterAnswer = BoxYes;
        box.escapeAnswer = BoxNo;
        break;
    }

    bool withIcon = icon != BoxIcon::None;
    int textWidth = 0;
    for (const Line& l : lines) textWidth = std::max(textWidth, LineWidth(l));
    // The last line needs no gap below it: three lines take 3 * 20 - 4 = 56 pixels.
    int textHeight = static_cast<int>(lines.size()) * kLinePitch - (kLinePitch - kGlyphHeight);
    int textLeft = kMargin + (withIcon ? kIconSize + kIconGap : 0);
    int buttonsWidth = 0;
    std::vector<int> buttonWidths;
    for (const Choice& c : choices) {
        // 16 pixels of room on each side of the label: "OK" needs 48 and gets the minimum of 88,
        // "キャンセル" gets 80 + 32 = 112. With one gap that pair takes 212.
        buttonWidths.push_back(std::max(kButtonMinWidth, LineWidth(Characters(c.label)) + 32));
        buttonsWidth += buttonWidths.back() + (buttonsWidth ? kButtonGap : 0);
    }
    box.width = std::max({kMinWidth, textLeft + textWidth + kMargin, buttonsWidth + 2 * kMargin,
                          LineWidth(captionLine) + 2 * 10});
    // A full line with a full-width mark hanging beside an icon needs 60 + 432 + 16 = 508, exactly
    // this limit. A longer caption doesn't widen the box further and is clipped when drawn.
    box.width = std::min(box.width, kMaxWidth);
    int bodyTop = kCaptionHeight + 18;
    int bodyHeight = std::max(textHeight, withIcon ? kIconSize : 0);
    int buttonsTop = bodyTop + bodyHeight + 20;
    // One line beside an icon: the body starts at 44 and is 32 high, the buttons start at 96 and
    // the box is 138 high.
    box.height = buttonsTop + kButtonHeight + 14;
    box.rgb.assign(static_cast<size_t>(box.width) * box.height * 3, 0);

    Canvas canvas(box);
    canvas.Fill(0, 0, box.width, box.height, kFace);
    canvas.Fill(0, 0, box.width, kCaptionHeight, kCaptionBand);
    canvas.Text(10, (kCaptionHeight - kGlyphHeight) / 2, captionLine, kCaptionText, box.width - 10);
    // Drawn after the caption band, which would otherwise cover the outline at the top.
    canvas.Frame(0, 0, box.width, box.height, 1, kOutline);
    if (withIcon) DrawIcon(canvas, kMargin, bodyTop, icon);
    // Text shorter than the icon is centred against it; taller text starts at the body's top,
    // where the icon stays too.
    int textTop = bodyTop + std::max(0, (bodyHeight - textHeight) / 2);
    for (size_t i = 0; i < lines.size(); ++i)
        canvas.Text(textLeft, textTop + static_cast<int>(i) * kLinePitch, lines[i], kWords, box.width - 8);

    int x = (box.width - buttonsWidth) / 2;
    for (size_t i = 0; i < choices.size(); ++i) {
        MessageBoxPicture::Button b{x, buttonsTop, buttonWidths[i], kButtonHeight, choices[i].answer};
        canvas.Fill(b.x, b.y, b.w, b.h, kButtonFace);
        // The button Enter answers wears a heavier frame.
        bool isDefault = b.answer == box.enterAnswer;
        canvas.Frame(b.x, b.y, b.w, b.h, isDefault ? 2 : 1, isDefault ? kCaptionBand : kButtonEdge);
        Line label = Characters(choices[i].label);
        canvas.Text(b.x + (b.w - LineWidth(label)) / 2, b.y + (b.h - kGlyphHeight) / 2, label, kWords, b.x + b.w);
        box.buttons.push_back(b);
        x += b.w + kButtonGap;
    }
    return box;
}

// The result is the caller's own pointer or a literal, so nothing is to be freed, and it is valid
// only as long as the caller's caption.
const char* MessageBoxCaption(const char* caption) { return caption && *caption ? caption : "エラー"; }

void EchoMessageBox(const char* text, const char* caption) {
    std::fprintf(stderr, "%s: %s\n", SjisToUtf8(MessageBoxCaption(caption)).c_str(),
                 SjisToUtf8(text ? text : "").c_str());
}

// Takes picture pixels counted from the top left corner. The right and bottom edges are exclusive,
// as in Fill, and a point in the gap between two buttons gives 0 like any other miss.
int MessageBoxAnswerAt(const MessageBoxPicture& box, int x, int y) {
    for (const MessageBoxPicture::Button& b : box.buttons)
        if (x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h) return b.answer;
    return 0;
}

}  // namespace plat
