// Shaped, antialiased text from the IPA fonts for the data builder's pictures.
#include "tools/text_painter.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <utility>

#include "platform/glyph_renderer.h"

namespace picture_tool {

namespace {

// `tried` is set before the first attempt to open, so a font that fails is not tried again; a null
// `face` afterwards means that it failed.
struct Font {
    const char* path;
    bool tried = false;
    FT_Face face = nullptr;
    hb_font_t* shaper = nullptr;
};

// The fonts are opened once; the builder draws pictures on several threads, so one text is drawn
// at a time.
struct Fonts {
    // Guards the faces as well as the opening: a face's pixel size and its glyph slot are shared
    // state, so Shape holds the lock until its last glyph is handed out.
    std::mutex lock;
    FT_Library library = nullptr;
    bool libraryTried = false;
    Font gothic{plat::kGothicFontFile};
    Font mincho{plat::kMinchoFontFile};

    // Call with `lock` held. The library is started on the first request, and a failure of the
    // library or of a font file lasts for the rest of the run.
    Font* Open(TextFace which) {
        Font& f = which == TextFace::Mincho ? mincho : gothic;
        if (f.tried) return f.face ? &f : nullptr;
        f.tried = true;
        if (!libraryTried) {
            libraryTried = true;
            if (FT_Init_FreeType(&library) != 0) library = nullptr;
        }
        if (!library || FT_New_Face(library, f.path, 0, &f.face) != 0) {
            f.face = nullptr;
            return nullptr;
        }
        // The shaper takes its own reference to the face and reads its metrics from it, so the two
        // must stay paired.
        f.shaper = hb_ft_font_create_referenced(f.face);
        return &f;
    }
};

Fonts& GetFonts() {
    static Fonts fonts;
    return fonts;
}

// Shapes the text and hands every glyph's coverage bitmap to `put` at its place (em box top-left
// at x, y); returns the advance. A `pixelWidth` other than 0 narrows (or widens) the glyphs to that
// many pixels across the em.
int32_t Shape(const std::string& utf8, TextFace which, int pixelSize, int32_t x, int32_t y,
              const std::function<void(const FT_Bitmap&, int32_t, int32_t)>& put, int pixelWidth = 0) {
    // Sizes outside 1 to 512 and empty texts draw nothing and count as an advance of 0, the same
    // result as a font that cannot be opened.
    if (pixelSize <= 0 || pixelSize > 512 || utf8.empty()) return 0;
    Fonts& fonts = GetFonts();
    // The mutex is not recursive and stays held while `put` runs, so a `put` that measures or
    // draws text would deadlock.
    std::lock_guard<std::mutex> guard(fonts.lock);
    Font* font = fonts.Open(which);
    if (!font) return 0;
    FT_Face face = font->face;
    if (pixelWidth < 0 || pixelWidth > 512) return 0;
    // A width of 0 makes FreeType use the height for both directions, which gives the natural
    // proportions.
    if (FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(pixelWidth), static_cast<FT_UInt>(pixelSize)) != 0) return 0;
    // The shaper keeps values scaled to the face's former size; without this call after the resize
    // the advances would belong to the previous text.
    hb_ft_font_changed(font->shaper);
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, utf8.data(), static_cast<int>(utf8.size()), 0, static_cast<int>(utf8.size()));
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font->shaper, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    // The em box's top at y, the baseline where the face's ascent puts it.
    const int64_t span = face->ascender - face->descender;
    // The descender is negative, so the span is ascent plus depth, and adding half of it rounds.
    // With ascender 880, descender -120 and size 32 this is (28160 + 500) / 1000 = 28 pixels below
    // y.
    const int32_t baseline = y + static_cast<int32_t>(span > 0 ? (int64_t{pixelSize} * face->ascender + span / 2) / span : pixelSize);
    // Positions run in 64ths of a pixel, so fractions of the advances add up over the text instead
    // of being rounded at each glyph.
    int64_t pen = int64_t{x} * 64;
    for (unsigned i = 0; i < count; ++i) {
        // After shaping, `codepoint` holds a glyph index, not a character. A glyph that fails to
        // load or render is left out, but the pen still moves past it.
        if (FT_Load_Glyph(face, info[i].codepoint, FT_LOAD_DEFAULT) == 0 &&
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0 && face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            // Adding 32 before the shift rounds to the nearest pixel: a pen at 100 gives 132 >> 6
            // = 2.
            const int32_t gx = static_cast<int32_t>((pen + pos[i].x_offset + 32) >> 6) + face->glyph->bitmap_left;
            // Font offsets grow upwards and picture rows downwards, hence the subtractions.
            const int32_t gy = baseline - static_cast<int32_t>((pos[i].y_offset + 32) >> 6) - face->glyph->bitmap_top;
            put(face->glyph->bitmap, gx, gy);
        }
        pen += pos[i].x_advance;
    }
    hb_buffer_destroy(buffer);
    return static_cast<int32_t>((pen + 32) / 64) - x;
}

// One 5-bit channel of a 15-bit pixel; the shifts used are 10, 5 and 0.
int Channel(uint16_t c, int shift) { return (c >> shift) & 31; }

// The innermost DrawingPicture alive on this thread. Being per thread, it lets pictures drawn in
// parallel note their texts under their own names.
thread_local const DrawingPicture* tDrawing = nullptr;

// Shared by all threads, unlike tDrawing; `lock` covers both lists.
struct LatinTexts {
    std::mutex lock;
    std::vector<std::string> texts;
    std::vector<std::string> spilled;   // words past the shape they were drawn on
};

LatinTexts& GetLatinTexts() {
    static LatinTexts noted;
    return noted;
}

}  // namespace

// The previous scope is saved before this one takes its place, so scopes nest like a stack. They
// must end in reverse order and on the thread that opened them, or tDrawing would point to a dead
// object.
DrawingPicture::DrawingPicture(std::string picture, bool lettersAreThePicture)
    : picture_(std::move(picture)), letters_(lettersAreThePicture), outer_(tDrawing) {
    tDrawing = this;
}

DrawingPicture::~DrawingPicture() { tDrawing = outer_; }

// Notes the part of a text's box that lies inside the picture. Without an open scope, or when the
// picture is not that scope's target, as with a scratch picture, nothing is noted.
void NoteTextArea(const Picture& picture, int32_t x, int32_t y, int32_t w, int32_t h, const std::string& text) {
    DrawingPicture* drawing = const_cast<DrawingPicture*>(tDrawing);
    if (!drawing || drawing->target_ != &picture) return;
    const int32_t left = std::max(x, 0), top = std::max(y, 0);
    const int32_t right = std::min(x + w, picture.width), bottom = std::min(y + h, picture.height);
    if (right <= left || bottom <= top) return;
    TextArea a{left, top, right - left, bottom - top, text};
    // An edged text is drawn nine times, a caption in lines: what overlaps is one area.
    for (bool joined = true; joined;) {
        // Each merge starts the search again, since the grown box may now reach areas it missed
        // before and the erase ends the iterator. With areas at x 0-10 and 12-20 on the same rows,
        // a new one at 8-14 first becomes 0-14, then 0-20.
        joined = false;
        for (auto it = drawing->areas_.begin(); it != drawing->areas_.end(); ++it) {
            // Boxes that merely touch at an edge stay separate.
            if (it->x >= a.x + a.w || a.x >= it->x + it->w || it->y >= a.y + a.h || a.y >= it->y + it->h) continue;
            const int32_t r = std::max(a.x + a.w, it->x + it->w), b = std::max(a.y + a.h, it->y + it->h);
            a.x = std::min(a.x, it->x);
            a.y = std::min(a.y, it->y);
            a.w = r - a.x;
            a.h = b - a.y;
            // A text already contained in the older one is not added again, which keeps the
            // repeated draws of an edged text to a single copy.
            a.text = it->text.find(a.text) != std::string::npos ? it->text : it->text + " " + a.text;
            drawing->areas_.erase(it);
            joined = true;
            break;
        }
    }
    drawing->areas_.push_back(a);
}

// Looks for ASCII letters alone, so digits, punctuation and Japanese text pass unnoted. A scope
// opened with lettersAreThePicture is exempt.
void NoteDrawnText(const std::string& text) {
    const bool latin = std::any_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
    if (!latin) return;
    const DrawingPicture* drawing = tDrawing;
    if (drawing && drawing->letters_) return;
    LatinTexts& noted = GetLatinTexts();
    std::lock_guard<std::mutex> guard(noted.lock);
    std::string entry = (drawing ? drawing->picture_ : std::string("a picture")) + ": " + text;
    // An edged text is drawn nine times.
    if (std::find(noted.texts.begin(), noted.texts.end(), entry) == noted.texts.end()) noted.texts.push_back(std::move(entry));
}

void NoteSpilledText(const std::string& text) {
    const DrawingPicture* drawing = tDrawing;
    LatinTexts& noted = GetLatinTexts();
    std::lock_guard<std::mutex> guard(noted.lock);
    noted.spilled.push_back((drawing ? drawing->picture_ : std::string("a picture")) + ": " + text);
}

// Hands over the list and leaves it empty, so the next call returns just what was noted since.
std::vector<std::string> TakeDrawnLatinTexts() {
    LatinTexts& noted = GetLatinTexts();
    std::lock_guard<std::mutex> guard(noted.lock);
    return std::exchange(noted.texts, {});
}

// Empties both lists, so a second call judges later drawing alone. Its findings are appended to
// whatever `error` already holds.
bool CheckNoLatinTextDrawn(std::string& error) {
    std::vector<std::string> spilled;
    {
        // The block ends the lock before TakeDrawnLatinTexts takes the same mutex; holding it
        // across that call would deadlock.
        LatinTexts& noted = GetLatinTexts();
        std::lock_guard<std::mutex> guard(noted.lock);
        spilled = std::exchange(noted.spilled, {});
    }
    const std::vector<std::string> texts = TakeDrawnLatinTexts();
    if (texts.empty() && spilled.empty()) return true;
    // Limits the entries spelled out per list; the count in the heading is still the full one.
    constexpr size_t kNamed = 5;
    auto name = [&](const std::vector<std::string>& list, const char* what) {
        if (list.empty()) return;
        error += (error.empty() ? "" : "\n") + std::to_string(list.size()) + what;
        for (size_t i = 0; i < list.size() && i < kNamed; ++i) error += "\n  " + list[i];
    };
    name(texts, " Latin text(s) drawn into pictures a player sees:");
    name(spilled, " badge word(s) wider than their oval:");
    return false;
}

namespace {

// The text is noted before shaping, so the Latin check sees it even when no font opens or it falls
// outside the picture. `weight` multiplies the coverage to thicken faint strokes.
int32_t DrawShapedText(Picture& picture, const std::string& utf8, TextFace face, int pixelSize, int pixelWidth,
                       uint16_t colour, int32_t x, int32_t y, int weight) {
    NoteDrawnText(utf8);
    // Colour 0 is see-through where the program keys pictures: text stays visible.
    const uint16_t ink = colour == 0 ? 0x0421 : colour;
    const int32_t advance = Shape(utf8, face, pixelSize, x, y, [&](const FT_Bitmap& b, int32_t gx, int32_t gy) {
        for (unsigned r = 0; r < b.rows; ++r) {
            const int32_t py = gy + static_cast<int32_t>(r);
            if (py < 0 || py >= picture.height) continue;
            for (unsigned c = 0; c < b.width; ++c) {
                const int32_t px = gx + static_cast<int32_t>(c);
                if (px < 0 || px >= picture.width) continue;
                // `pitch` is the distance between bitmap rows and can exceed the width. The
                // product is capped at full coverage: 100 at weight 2 gives 200, 200 gives 255.
                const int a = std::min(255, b.buffer[static_cast<ptrdiff_t>(r) * b.pitch + c] * weight);
                if (a == 0) continue;
                uint16_t& dst = picture.At(px, py);
                if (dst == 0) {
                    // Nothing to blend with: a half-covered see-through pixel stays see-through.
                    if (a >= 128) dst = ink;
                    continue;
                }
                // Blends each channel by coverage, rounded: a channel of 10 under ink 31 at
                // coverage 128 gives (1270 + 3968 + 127) / 255 = 21.
                auto mix = [&](int shift) { return (Channel(dst, shift) * (255 - a) + Channel(ink, shift) * a + 127) / 255; };
                uint16_t out = static_cast<uint16_t>((mix(10) << 10) | (mix(5) << 5) | mix(0));
                // Two dark colours can blend to 0, which would punch a see-through hole; 0x0421,
                // one step in each channel, stands in.
                dst = out == 0 ? 0x0421 : out;
            }
        }
    }, pixelWidth);
    // Comes after shaping because the box needs the advance. An advance of 0 makes an empty box,
    // which is not noted.
    NoteTextArea(picture, x, y, advance, pixelSize, utf8);
    return advance;
}

// Eight copies shifted by one pixel form the edge, and the text itself must come last to lie on
// top. The edge reaches one pixel past the text on each side and is not part of the returned
// advance, so callers that fit text add 2.
int32_t DrawEdgedShapedText(Picture& picture, const std::string& utf8, TextFace face, int pixelSize, int pixelWidth,
                            uint16_t colour, uint16_t edge, int32_t x, int32_t y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0) DrawShapedText(picture, utf8, face, pixelSize, pixelWidth, edge, x + dx, y + dy, 1);
    return DrawShapedText(picture, utf8, face, pixelSize, pixelWidth, colour, x, y, 1);
}

}  // namespace

int32_t DrawText(Picture& picture, const std::string& utf8, TextFace face, int pixelSize, uint16_t colour, int32_t x,
                 int32_t y, int weight) {
    return DrawShapedText(picture, utf8, face, pixelSize, 0, colour, x, y, weight);
}

int32_t DrawEdgedText(Picture& picture, const std::string& utf8, TextFace face, int pixelSize, uint16_t colour,
                      uint16_t edge, int32_t x, int32_t y) {
    return DrawEdgedShapedText(picture, utf8, face, pixelSize, 0, colour, edge, x, y);
}

int32_t DrawEdgedTextInWidth(Picture& picture, const std::string& utf8, TextFace face, int pixelSize, int32_t width,
                             uint16_t colour, uint16_t edge, int32_t x, int32_t y) {
    // The narrowest glyphs taken are half as wide as they are high.
    int glyphWidth = pixelSize;
    // Narrows the glyphs a pixel at a time and measures again until text and edge fit. At half the
    // size it stops and the text is drawn even if still too wide: size 20 goes no lower than 10.
    while (glyphWidth > pixelSize / 2 &&
           Shape(utf8, face, pixelSize, 0, 0, [](const FT_Bitmap&, int32_t, int32_t) {}, glyphWidth) + 2 > width)
        --glyphWidth;
    return DrawEdgedShapedText(picture, utf8, face, pixelSize, glyphWidth == pixelSize ? 0 : glyphWidth, colour, edge,
                               x, y);
}

// Tries the sizes from large to small, at each one first a single line and then two, so two lines
// at 24 win over one line at 20. Returns false when no size suits both maxSize and the height, or
// the box is too narrow to squeeze into.
bool DrawTextInBox(Picture& picture, int32_t x, int32_t y, int32_t w, int32_t h, const std::string& utf8,
                   uint16_t colour, uint16_t edge, int32_t maxSize) {
    constexpr int32_t kSmallest = 10;
    auto width = [](const std::string& t, int32_t size) { return MeasureText(t, TextFace::Gothic, size); };
    // The text can break at its first space alone; later spaces stay in the second line, and
    // without a space `b` is empty and the two-line form is ruled out.
    const size_t space = utf8.find(' ');
    const std::string a = space == std::string::npos ? utf8 : utf8.substr(0, space);
    const std::string b = space == std::string::npos ? "" : utf8.substr(space + 1);
    for (int32_t size : {32, 28, 24, 20, 18, 16, 14, 12, kSmallest}) {
        if (size > maxSize) continue;
        if (size + 2 <= h && width(utf8, size) + 2 <= w) {
            DrawEdgedText(picture, utf8, TextFace::Gothic, size, colour, edge, x + (w - width(utf8, size)) / 2,
                          y + (h - size) / 2);
            return true;
        }
        // Both lines share one edge allowance: a box 40 high takes two lines at 18 (38 pixels) but
        // not at 20 (42).
        if (!b.empty() && 2 * size + 2 <= h && std::max(width(a, size), width(b, size)) + 2 <= w) {
            const int32_t top = y + (h - 2 * size) / 2;
            DrawEdgedText(picture, a, TextFace::Gothic, size, colour, edge, x + (w - width(a, size)) / 2, top);
            DrawEdgedText(picture, b, TextFace::Gothic, size, colour, edge, x + (w - width(b, size)) / 2, top + size);
            return true;
        }
    }
    // Too long for the box at every size: drawn at the largest size that fits its height and
    // squeezed across its width, so that a badge never shows nothing ("1000万下" on 32 pixels).
    for (int32_t size : {32, 28, 24, 20, 18, 16, 14, 12, kSmallest}) {
        // A box under 3 wide has no column left between its one-pixel margins, and w - 2 is the
        // divisor below.
        if (size > maxSize || size + 2 > h || w < 3) continue;
        const int32_t natural = width(utf8, size);
        if (natural <= 0) return false;
        // The scratch picture has a pixel to spare on each side for the edge, which is why the
        // text goes in at 1, 1.
        Picture line(natural + 2, size + 2, 0);
        DrawEdgedText(line, utf8, TextFace::Gothic, size, colour, edge, 1, 1);
        const int32_t top = y + (h - line.height) / 2;
        // Drawing into the scratch picture notes no area for the real one, so the squeezed box is
        // noted here.
        NoteTextArea(picture, x + 1, top, w - 2, line.height, utf8);
        for (int32_t tx = 0; tx < w - 2; ++tx) {
            // Each target column copies one source column: 66 columns squeezed into 30 send column
            // 29 to 29 * 66 / 30 = 63.
            const int32_t sx = tx * line.width / (w - 2);
            for (int32_t ty = 0; ty < line.height; ++ty) {
                const uint16_t c = line.At(sx, ty);
                const int32_t px = x + 1 + tx, py = top + ty;
                // Pixels of 0 are skipped so the badge shows through around the letters; this
                // direct copy needs its own clipping.
                if (c != 0 && px >= 0 && py >= 0 && px < picture.width && py < picture.height) picture.At(px, py) = c;
            }
        }
        return true;
    }
    return false;
}

bool HasNonAscii(const std::string& text) {
    // The bytes must be read as unsigned: where char is signed, those of a multi-byte character
    // are negative and the comparison would miss them.
    for (unsigned char c : text)
        if (c >= 0x80) return true;
    return false;
}

// Runs the whole of Shape with a `put` that discards the bitmaps, so it costs about as much as
// drawing and takes the font lock, but notes no text.
int32_t MeasureText(const std::string& utf8, TextFace face, int pixelSize) {
    return Shape(utf8, face, pixelSize, 0, 0, [](const FT_Bitmap&, int32_t, int32_t) {});
}

// `mask` holds w * h coverage bytes, row by row, and is not cleared here, so the caller prepares
// it. The text counts for the Latin check, but no text area is noted.
void RenderTextMask(uint8_t* mask, int32_t w, int32_t h, const std::string& utf8, TextFace face, int pixelSize,
                    int32_t x, int32_t y) {
    NoteDrawnText(utf8);
    Shape(utf8, face, pixelSize, x, y, [&](const FT_Bitmap& b, int32_t gx, int32_t gy) {
        for (unsigned r = 0; r < b.rows; ++r) {
            const int32_t py = gy + static_cast<int32_t>(r);
            if (py < 0 || py >= h) continue;
            for (unsigned c = 0; c < b.width; ++c) {
                const int32_t px = gx + static_cast<int32_t>(c);
                if (px < 0 || px >= w) continue;
                uint8_t& m = mask[static_cast<size_t>(py) * w + px];
                // Keeping the larger value lets overlapping glyphs or several calls add to one
                // mask without erasing each other.
                m = std::max<uint8_t>(m, b.buffer[static_cast<ptrdiff_t>(r) * b.pitch + c]);
            }
        }
    });
}

}  // namespace picture_tool
