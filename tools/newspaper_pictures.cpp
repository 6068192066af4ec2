// Drawing the racing newspaper's own pictures: the guests' boxes of the lower area and the small
// advertisements at its corner.
#include "tools/newspaper_pictures.h"

#include <cstdint>
#include <string>
#include <vector>

#include "tools/picture_shapes.h"
#include "tools/text_painter.h"

namespace picture_tool {

namespace {

// Paints three kinds of small newspaper pictures into a Picture the caller has already sized. Each
// public function first fills the whole area, so nothing of the earlier contents stays, and then
// draws from back to front, with later shapes covering earlier ones. Positions follow from the
// picture's width and height, mixed with fixed pixel sizes for small details. The guest's looks
// are chosen by comparing the profession text with fixed words, and an advertisement's colour is
// computed from its caption.
constexpr uint16_t kNewsprint = Colour(29, 28, 24);
constexpr uint16_t kNewsInk = Colour(2, 2, 2);
constexpr uint16_t kSkin = Colour(30, 24, 19);
constexpr uint16_t kHair = Colour(6, 4, 3);
constexpr uint16_t kWhiteCloth = Colour(30, 30, 30);

// Draws a frame one pixel thick that lies inside the w by h area: with x = 0 and w = 10 the right
// edge is column 9.
void Outline(Picture& p, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t c) {
    Fill(p, x, y, w, 1, c);
    Fill(p, x, y + h - 1, w, 1, c);
    Fill(p, x, y, 1, h, c);
    Fill(p, x + w - 1, y, 1, h, c);
}

// An exact comparison of the UTF-8 bytes, so a stray blank or another spelling matches nothing and
// the guest gets the plain figure.
bool Is(const std::string& caption, const char8_t* word) { return caption == Utf8Literal(word); }

// A head and shoulders in the square (x, y, s, s); the clothes' colour, the hair and the props by
// the guest's profession.
void DrawGuestFigure(Picture& p, int32_t x, int32_t y, int32_t s, const std::string& job) {
    // Kept as doubles so that the body scales with s; values are cut to whole pixels only where
    // Fill needs them.
    const double cx = x + s / 2.0, top = y;
    const bool computer = Is(job, u8"本紙コンピュータ");
    if (computer) {
        // A terminal with a face on its screen.
        Fill(p, x + 14, y + 14, s - 28, s - 40, Colour(10, 10, 11));
        // The insets are fixed, so the square has to be wider than 60 pixels for the mouth to have
        // any width. At s = 94 the case is 66 by 54 and the mouth 34 wide.
        Fill(p, x + 18, y + 18, s - 36, s - 48, Colour(4, 14, 8));
        Fill(p, x + 30, y + 30, 6, 6, Colour(12, 31, 14));
        Fill(p, x + s - 36, y + 30, 6, 6, Colour(12, 31, 14));
        Fill(p, x + 30, y + 44, s - 60, 3, Colour(12, 31, 14));
        Fill(p, static_cast<int32_t>(cx) - 6, y + s - 26, 12, 8, Colour(10, 10, 11));
        Fill(p, x + 20, y + s - 18, s - 40, 6, Colour(14, 14, 15));
        return;
    }
    // The default stays for the cameraman, the tax accountant and unknown professions. The words
    // differ from each other, so at most one of the tests below replaces it.
    uint16_t cloth = Colour(8, 10, 18);
    if (Is(job, u8"医師") || Is(job, u8"料理長")) cloth = kWhiteCloth;
    if (Is(job, u8"プロ野球選手")) cloth = Colour(28, 28, 28);
    if (Is(job, u8"船長")) cloth = Colour(3, 4, 12);
    if (Is(job, u8"棋士")) cloth = Colour(6, 8, 6);
    if (Is(job, u8"元関脇")) cloth = Colour(18, 14, 26);
    if (Is(job, u8"プログラマー")) cloth = Colour(12, 16, 10);
    if (Is(job, u8"イラストレーター")) cloth = Colour(26, 12, 6);
    const bool big = Is(job, u8"元関脇");
    // Half the width of the face, which the hair, eyes and headgear are measured from, so they
    // grow with the wider face.
    const double faceW = big ? s * 0.25 : s * 0.19, faceH = s * 0.23;
    // Centred just below the square, so only the upper part of this ellipse shows as shoulders,
    // from about 0.72 of the height. The neck above ends at the same place.
    Ellipse(p, cx, top + s * 1.02, s * 0.46, s * 0.30, cloth);
    Fill(p, static_cast<int32_t>(cx - s * 0.06), static_cast<int32_t>(top + s * 0.58), static_cast<int32_t>(s * 0.12),
         static_cast<int32_t>(s * 0.14), MixColours(kSkin, kNewsInk, 12));
    // Comes after the neck and before the hair: the chin hides the neck's upper part, and the hair
    // then covers the forehead down to 0.37, above the eyes at 0.44.
    Ellipse(p, cx, top + s * 0.45, faceW, faceH, kSkin);
    Ellipse(p, cx, top + s * 0.27, faceW * 1.02, s * 0.10, kHair);
    for (int side : {-1, 1}) Ellipse(p, cx + side * faceW * 0.42, top + s * 0.44, s * 0.025, s * 0.025, kNewsInk);
    Fill(p, static_cast<int32_t>(cx - s * 0.06), static_cast<int32_t>(top + s * 0.56), static_cast<int32_t>(s * 0.12), 2,
         Colour(20, 6, 6));
    // The top edge of the hair, 0.27 - 0.10 of s; hats and the topknot are placed from here.
    const int32_t headTop = static_cast<int32_t>(top + s * 0.17);
    if (Is(job, u8"プロ野球選手")) {
        // A cap with its brim and the team's letter.
        Ellipse(p, cx, top + s * 0.25, faceW * 1.1, s * 0.12, Colour(4, 8, 22));
        // The brim starts at the middle of the face and runs to the right only, as on a cap turned
        // sideways.
        Fill(p, static_cast<int32_t>(cx), static_cast<int32_t>(top + s * 0.30), static_cast<int32_t>(faceW * 1.4), 4,
             Colour(4, 8, 22));
        Fill(p, static_cast<int32_t>(cx) - 3, headTop + 3, 6, 6, kWhiteCloth);
        Ellipse(p, x + s * 0.82, y + s * 0.80, s * 0.09, s * 0.09, kWhiteCloth);   // the ball
        Fill(p, static_cast<int32_t>(x + s * 0.78), static_cast<int32_t>(y + s * 0.79), static_cast<int32_t>(s * 0.08), 1,
             Colour(26, 4, 4));
    } else if (Is(job, u8"船長")) {
        // A white cap with a black peak and a gold badge, a grey beard.
        Fill(p, static_cast<int32_t>(cx - faceW * 1.15), headTop, static_cast<int32_t>(faceW * 2.3), 10, kWhiteCloth);
        Fill(p, static_cast<int32_t>(cx - faceW * 1.1), headTop + 10, static_cast<int32_t>(faceW * 2.2), 4, kNewsInk);
        Fill(p, static_cast<int32_t>(cx) - 3, headTop + 2, 6, 6, Colour(28, 22, 4));
        // Reaches from 0.52 to 0.68 of the height and so covers the mouth drawn at 0.56.
        Ellipse(p, cx, top + s * 0.60, faceW * 0.8, s * 0.08, Colour(22, 22, 22));
    } else if (Is(job, u8"医師")) {
        // A head mirror and a stethoscope.
        Ellipse(p, cx, headTop + 8, 7, 7, Colour(24, 26, 28));
        Ellipse(p, cx, headTop + 8, 4, 4, Colour(30, 31, 31));
        // k / 2 is a whole-number division, so the tube moves one pixel right every two rows, from
        // cx - 14 to cx - 7, and ends just above the disc drawn next.
        for (int32_t k = 0; k < 16; ++k)
            Fill(p, static_cast<int32_t>(cx - 14 + k / 2), static_cast<int32_t>(top + s * 0.72) + k, 2, 1, kNewsInk);
        Ellipse(p, cx - 6, top + s * 0.72 + 17, 3, 3, Colour(20, 20, 22));
    } else if (Is(job, u8"料理長")) {
        // The tall white toque.
        Fill(p, static_cast<int32_t>(cx - faceW), headTop - 14, static_cast<int32_t>(faceW * 2), 18, kWhiteCloth);
        // The puff sits on the top edge of the straight part, so the hat rises 23 pixels above the
        // hair whatever the size of s.
        Ellipse(p, cx, headTop - 14, faceW * 1.2, 9, kWhiteCloth);
        Outline(p, static_cast<int32_t>(cx - faceW), headTop + 1, static_cast<int32_t>(faceW * 2), 3, Colour(22, 22, 22));
    } else if (Is(job, u8"元関脇")) {
        // The topknot of a wrestler and the belt's fringe.
        Ellipse(p, cx, headTop - 2, 5, 7, kHair);
        // Seven strands six pixels apart, from 18 left to 18 right of the middle, over the last 12
        // rows of the square.
        for (int32_t k = -3; k <= 3; ++k) Fill(p, static_cast<int32_t>(cx) + 6 * k, y + s - 12, 2, 12, Colour(20, 16, 6));
    } else if (Is(job, u8"カメラマン")) {
        // A camera held in front.
        Fill(p, static_cast<int32_t>(cx - 16), static_cast<int32_t>(top + s * 0.70), 32, 18, Colour(4, 4, 5));
        Ellipse(p, cx, top + s * 0.70 + 9, 7, 7, Colour(10, 12, 16));
        Ellipse(p, cx, top + s * 0.70 + 9, 3, 3, Colour(20, 24, 30));
    } else if (Is(job, u8"棋士")) {
        // A shogi piece in front of the kimono's collar.
        Fill(p, static_cast<int32_t>(cx - 5), static_cast<int32_t>(top + s * 0.70), 2, 20, kWhiteCloth);
        Fill(p, static_cast<int32_t>(cx + 3), static_cast<int32_t>(top + s * 0.70), 2, 20, kWhiteCloth);
        const int32_t px = x + s - 26, py = y + s - 28;
        for (int32_t r = 0; r < 22; ++r) {
            const int32_t half = r < 6 ? 4 + r * 2 : 10;
            Fill(p, px + 11 - half, py + r, 2 * half, 1, Colour(27, 22, 12));
        }
        // Drawn after the piece so that it stays visible; 12 pixels from px + 5 put the middle of
        // the character at px + 11, the axis of the rows.
        DrawText(p, Utf8Literal(u8"王"), TextFace::Mincho, 12, kNewsInk, px + 5, py + 8);
    } else if (Is(job, u8"税理士")) {
        // Glasses and a tie.
        for (int side : {-1, 1})
            Outline(p, static_cast<int32_t>(cx + side * faceW * 0.42 - 5), static_cast<int32_t>(top + s * 0.44) - 4, 10, 8,
                    kNewsInk);
        Fill(p, static_cast<int32_t>(cx - 2), static_cast<int32_t>(top + s * 0.74), 4, 18, Colour(24, 4, 6));
    } else if (Is(job, u8"プログラマー")) {
        // Glasses and a laptop.
        for (int side : {-1, 1})
            Outline(p, static_cast<int32_t>(cx + side * faceW * 0.42 - 5), static_cast<int32_t>(top + s * 0.44) - 4, 10, 8,
                    kNewsInk);
        Fill(p, static_cast<int32_t>(cx - 20), static_cast<int32_t>(top + s * 0.76), 40, 16, Colour(20, 20, 22));
        Fill(p, static_cast<int32_t>(cx - 17), static_cast<int32_t>(top + s * 0.76) + 3, 34, 10, Colour(6, 16, 24));
    } else if (Is(job, u8"イラストレーター")) {
        // A beret and a pen.
        Ellipse(p, cx - 3, headTop + 4, faceW * 1.15, 7, Colour(22, 4, 8));
        // A slanted stroke, one pixel right and one up per step, from 30 pixels inside the right
        // edge, clear of the frame.
        for (int32_t k = 0; k < 20; ++k) Fill(p, x + s - 30 + k, y + s - 10 - k, 3, 2, Colour(6, 10, 24));
    }
}

}  // namespace

// The box must be wider than tall by more than 6 pixels, or the rule in the strip has no width. At
// a height of 100 the portrait is 94 wide in columns 3 to 96, the divider is column 99 and the
// rule starts at 102.
void DrawGuestBox(Picture& p, const std::string& profession) {
    Fill(p, 0, 0, p.width, p.height, kNewsprint);
    Outline(p, 0, 0, p.width, p.height, kNewsInk);
    const int32_t s = p.height - 6;
    Fill(p, 3, 3, s, s, Colour(25, 27, 29));
    DrawGuestFigure(p, 3, 3, s, profession);
    // Drawn after the figure, because the shoulders reach below the square and would cover its
    // lower edge.
    Outline(p, 3, 3, s, s, kNewsInk);
    // The strip beside the portrait that the sheet prints the guest's picks and name on.
    Fill(p, s + 5, 0, 1, p.height, kNewsInk);
    Fill(p, s + 8, p.height - 32, p.width - s - 12, 1, MixColours(kNewsprint, kNewsInk, 50));
}

void DrawNumberBox(Picture& p, const std::string& number) {
    Fill(p, 0, 0, p.width, p.height, kWhiteCloth);
    Outline(p, 0, 0, p.width, p.height, kNewsInk);
    // Starts at the full height and shrinks until the number leaves two pixels of width free. At 6
    // it stops, and the number is drawn even if it is still too wide.
    int32_t size = p.height;
    while (size > 6 && MeasureText(number, TextFace::Gothic, size) > p.width - 2) --size;
    // The added 1 puts an odd spare pixel on the left: 13 pixels of text in a width of 20 start at
    // 4 and leave 3 on the right.
    DrawText(p, number, TextFace::Gothic, size, kNewsInk, (p.width - MeasureText(number, TextFace::Gothic, size) + 1) / 2,
             (p.height - size) / 2);
}

void DrawAdvertisement(Picture& p, const std::string& caption) {
    // "head;line;line" (UTF-8): the advertiser's name large on a coloured band, the lines below.
    std::vector<std::string> lines;
    // Adds the last piece before leaving, so even an empty caption gives one entry and lines[0]
    // below exists. Two semicolons in a row give an empty line, which still takes up a row.
    for (size_t start = 0;;) {
        const size_t end = caption.find(';', start);
        lines.push_back(caption.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    uint32_t hash = 0;
    // Unsigned arithmetic wraps by definition, and unsigned char gives the same bytes whether
    // plain char is signed or not, so a caption keeps its hash on every platform.
    for (unsigned char c : caption) hash = hash * 31 + c;
    // The remainders hold the three channels to at most 23, 19 and 23 before ink is mixed in,
    // below the 30 of the white used for the headline on this band.
    const uint16_t band = MixColours(Colour(static_cast<int>(Scatter(hash) % 24), static_cast<int>(Scatter(hash + 1) % 20),
                                            static_cast<int>(Scatter(hash + 2) % 24)),
                                     kNewsInk, 25);
    Fill(p, 0, 0, p.width, p.height, kNewsprint);
    Outline(p, 0, 0, p.width, p.height, kNewsInk);
    Outline(p, 2, 2, p.width - 4, p.height - 4, band);
    Fill(p, 4, 4, p.width - 8, 30, band);
    DrawTextInBox(p, 4, 4, p.width - 8, 30, lines[0], kWhiteCloth, band, 18);
    int32_t y = 40;
    // Lines that no longer fit above the bottom frame are left out without a message. At a height
    // of 100 there is room at y = 40, 56 and 72, and a fourth line at 88 would end at 102, past
    // 96.
    for (size_t i = 1; i < lines.size() && y + 14 <= p.height - 4; ++i, y += 16) {
        // Each line shrinks on its own, down to 9, while the row step stays 16. A line too wide
        // even at 9 is still drawn.
        int32_t size = 14;
        while (size > 9 && MeasureText(lines[i], TextFace::Gothic, size) > p.width - 10) --size;
        DrawText(p, lines[i], TextFace::Gothic, size, kNewsInk, (p.width - MeasureText(lines[i], TextFace::Gothic, size)) / 2,
                 y);
    }
}

}  // namespace picture_tool
