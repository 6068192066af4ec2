// The layout check on small windows: a planted fault of each kind is reported, and the same
// windows without the fault are not.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/app.h"
#include "framework/display.h"
#include "framework/layout_check.h"
#include "framework/raster.h"
#include "framework/widget.h"
#include "platform/sjis.h"
#include "tests/support/layout_known_open.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_support.h"

namespace {

using layout_check::Kind;

constexpr uint16_t kWhite = 0x7FFF;
constexpr uint16_t kNavy = 0x0010;
constexpr uint16_t kDarkGrey = 0x1084;
constexpr uint16_t kNearBlack = 0x0421;
constexpr uint16_t kCheckRed = 0x7C00;
constexpr uint16_t kCheckYellow = 0x7FE0;
// The picture whose caption area the check is told of.
constexpr uint32_t kCaptionedPicture = 900;
// A font of pictures, one letter each: the words each prints and where (a 16 x 28 glyph).
struct FontPicture {
    uint32_t id;
    Rect area;
    const char* prints;
};
constexpr FontPicture kFontPictures[] = {
    {901, Rect{1, 7, 14, 14}, "N"},
    {902, Rect{1, 7, 14, 14}, "i"},
    {903, Rect{1, 9, 7, 9}, "i"},    // the letter printed small, high up: a mark, not the letter
    {904, Rect{1, 7, 14, 14}, "t"},  // another letter's glyph
    {905, Rect{1, 7, 14, 14}, "l"},
    {906, Rect{1, 7, 14, 14}, "1"},  // the glyph of the full-width digit prints the digit
    {907, Rect{1, 3, 22, 22}, "\xE3\x82\xA2"},  // "ア" (UTF-8): kana are printed larger than letters
};
// Writes "Nil１ア" in the font of pictures, its "i" or "l" drawn from the pictures given.
void WriteInPictureFont(Panel& w, uint32_t iPicture, uint32_t lPicture) {
    layout_check::CheckPictureFont(w, Rect{8, 8, 88, 28},
                                   {{'N', 901}, {'i', iPicture}, {'l', lPicture}, {0x8250, 906}, {0x8341, 907}});
}

class PaintedWindow : public Widget {
public:
    PaintedWindow(uint16_t number, uint16_t flags, const Rect& r, std::function<void(PaintedWindow&)> paint)
        : Widget(kMainWindowId, number, flags | kWidgetNoRaise, r, 0), paint_(std::move(paint)) {}
    void Paint() override { paint_(*this); }

    // Whether the window takes every click, so that the windows below take none.
    bool takesEveryClick = false;
    // Whether a click on its own face acts (a drawer's tab).
    bool clickedOnFace = false;

private:
    std::function<void(PaintedWindow&)> paint_;
};

void Ground(Panel& w, uint16_t colour) { w.DrawBox(0, 0, w.geom->w, w.geom->h, 0, kRasterCopy, colour); }

void Write(Panel& w, int32_t x, int32_t y, const char* text, uint16_t colour = kWhite) {
    w.SetTextColor(kRasterCopyNonZero, colour, 0);
    w.DrawTextAt(x, y, text);
}

// The windows of one case, each shown as it is made; a see-through one mixes its ground colour.
struct Scene {
    std::vector<std::unique_ptr<PaintedWindow>> windows;
    PaintedWindow& Add(uint16_t flags, const Rect& r, std::function<void(PaintedWindow&)> paint,
                       uint16_t blendColour = 0, int32_t blendLevel = 2) {
        windows.push_back(std::make_unique<PaintedWindow>(static_cast<uint16_t>(windows.size() + 1), flags, r,
                                                          std::move(paint)));
        PaintedWindow& w = *windows.back();
        w.blendColour = blendColour;
        w.blendLevel = blendLevel;
        if (child) w.AddChild(std::exchange(child, nullptr));
        w.Show();
        return w;
    }
    // A window to be the child of the next one added, at r in its coordinates: shown with it.
    void Child(const Rect& r, std::function<void(PaintedWindow&)> paint, uint16_t flags = 0) {
        windows.push_back(std::make_unique<PaintedWindow>(static_cast<uint16_t>(windows.size() + 1), flags, r,
                                                          std::move(paint)));
        child = windows.back().get();
    }
    PaintedWindow* child = nullptr;
};

// The reports of the scene once it stands still.
std::vector<layout_check::Report> LookAt(plat::null::NullPlatform& p, const std::function<void(Scene&)>& build) {
    layout_check::Enable(false);
    layout_check::Enable(true);
    layout_check::ClearReports();
    Scene scene;
    build(scene);
    layout_check::WatchForMovement(p.shared.now);
    p.shared.now += 1000;
    layout_check::CheckScreen(kMainWindowId);
    return layout_check::Reports();
}

std::string Lines(const std::vector<layout_check::Report>& reports) {
    std::string out;
    for (const layout_check::Report& r : reports) out += layout_check::Describe(r) + "\n";
    return out;
}

struct LayoutCase {
    const char* name;
    Kind kind;
    // Builds the scene with the fault planted (true) or without it (false).
    std::function<void(Scene&, bool planted)> build;
};

// A plain ground under every case, the whole screen.
void Backdrop(Scene& s) {
    s.Add(0, Rect{0, 0, 800, 600}, [](PaintedWindow& w) { Ground(w, kNavy); });
}

// One navy window over the backdrop, drawn on by `draw`.
void OneWindow(Scene& s, const Rect& r, const std::function<void(PaintedWindow&)>& draw) {
    Backdrop(s);
    s.Add(0, r, [draw](PaintedWindow& w) {
        Ground(w, kNavy);
        draw(w);
    });
}

// A window with a live button at (110, 110, 60, 24) on the screen, over the backdrop (the child
// window the scene holds, if any, its own).
PaintedWindow& WindowWithButton(Scene& s) {
    PaintedWindow* child = std::exchange(s.child, nullptr);
    Backdrop(s);
    s.child = child;
    PaintedWindow& owner = s.Add(0, Rect{100, 100, 200, 100}, [](PaintedWindow& w) {
        Ground(w, kNavy);
        w.DrawBox(10, 10, 60, 24, 0, kRasterCopy, kDarkGrey);
    });
    static HitRegion button(7, Rect{10, 10, 60, 24}, 0);
    owner.AddChild(&button);
    return owner;
}

constexpr uint16_t kLightGrey = 0x56B5;
constexpr uint16_t kPaleGrey = 0x6318;

// A navy panel with two captions and a picture, mixed at the given blend colour over a light grey
// window.
void SeeThroughPanel(Scene& s, uint16_t blendColour);

// A w x h picture of the ground colour with a stroke pattern of the ink colour over its middle rows.
std::vector<uint16_t> Picture(int32_t w, int32_t h, uint16_t ground, uint16_t ink) {
    std::vector<uint16_t> p(static_cast<size_t>(w * h), ground);
    for (int32_t y = h / 4; y < h - h / 4; ++y)
        for (int32_t x = 2; x < w - 2; x += 3) p[static_cast<size_t>(y * w + x)] = ink;
    return p;
}

void SeeThroughPanel(Scene& s, uint16_t blendColour) {
    Backdrop(s);
    s.Add(0, Rect{100, 100, 300, 80}, [](PaintedWindow& w) { Ground(w, kLightGrey); });
    // A clear child over the panel's dark plate writes its figures in a pale grey: they keep their
    // contrast on the plate as it is, not on the plate mixed with the grey below.
    s.Child(Rect{190, 40, 96, 32}, [](PaintedWindow& w) { Write(w, 4, 8, "1.38.2", kPaleGrey); },
            WidgetModeFlags(kRasterCopyNonZero));
    s.Add(WidgetModeFlags(kRasterBlend), Rect{100, 100, 300, 80},
          [](PaintedWindow& w) {
              Ground(w, kNavy);
              Write(w, 8, 8, "RACE NAME");
              Write(w, 8, 40, "DISTANCE");
              const std::vector<uint16_t> plate(96 * 32, kDarkGrey);
              w.BlitImage(190, 40, 96, 32, kRasterCopy, plate.data(), 1);
          },
          blendColour, 0);
}

const LayoutCase kCases[] = {
    {"text cut by the edge of its window", Kind::kOverflow,
     [](Scene& s, bool planted) {
         OneWindow(s, Rect{100, 100, 100, 24}, [planted](PaintedWindow& w) {
             Write(w, 4, 4, planted ? "ABCDEFGHIJKLMN" : "ABCDEFGHIJ");
         });
     }},
    {"text past the box its caller named", Kind::kOverflow,
     [](Scene& s, bool planted) {
         OneWindow(s, Rect{100, 100, 300, 24}, [planted](PaintedWindow& w) {
             const layout_check::TextBoxScope box(w, Rect{4, 4, 64, 16});
             Write(w, 4, 4, planted ? "ABCDEFGHIJ" : "ABCDEFGH");
         });
     }},
    // Two amounts of one colour in columns side by side, the first running a few pixels into the
    // second: no pixel of the first changes, and neither leaves its window.
    {"a text run into the next one of the same ink", Kind::kCover,
     [](Scene& s, bool planted) {
         OneWindow(s, Rect{100, 100, 300, 24}, [planted](PaintedWindow& w) {
             Write(w, 4, 4, "1234MAN");
             Write(w, planted ? 4 + 8 * 7 - 4 : 4 + 8 * 8, 4, "5678MAN");
         });
     }},
    {"a window over part of a caption", Kind::kCover,
     [](Scene& s, bool planted) {
         OneWindow(s, Rect{100, 100, 200, 60}, [](PaintedWindow& w) {
             Write(w, 8, 8, "CAPTION");
         });
         s.Add(0, Rect{planted ? 140 : 320, 100, 100, 60}, [](PaintedWindow& w) { Ground(w, kDarkGrey); });
     }},
    {"a picture drawn over part of a label", Kind::kDrawnOver,
     [](Scene& s, bool planted) {
         OneWindow(s, Rect{100, 100, 200, 60}, [planted](PaintedWindow& w) {
             Write(w, 8, 8, "LABEL");
             const std::vector<uint16_t> picture(16 * 16, kDarkGrey);
             w.BlitImage(planted ? 20 : 120, 8, 16, 16, kRasterCopy, picture.data(), 1);
         });
     }},
    {"a window over part of a live button", Kind::kButton,
     [](Scene& s, bool planted) {
         WindowWithButton(s);
         s.Add(0, Rect{planted ? 150 : 200, 60, 80, 60}, [](PaintedWindow& w) { Ground(w, kWhite); });
     }},
    {"a live button showing between the panels of a window over it", Kind::kButton,
     [](Scene& s, bool planted) {
         WindowWithButton(s);
         // A clear whole-screen ground with a panel over part of the button: the button shows
         // beside the panel, but a click there goes to the window over it when it takes them all.
         PaintedWindow& over = s.Add(WidgetModeFlags(kRasterCopyNonZero), Rect{0, 0, 800, 600},
                                     [](PaintedWindow& w) { w.DrawBox(150, 60, 80, 60, 0, kRasterCopy, kWhite); });
         over.takesEveryClick = !planted;
     }},
    {"dark text on a dark ground", Kind::kContrast,
     [](Scene& s, bool planted) {
         Backdrop(s);
         s.Add(0, Rect{100, 100, 200, 40}, [planted](PaintedWindow& w) {
             Ground(w, kDarkGrey);
             Write(w, 8, 8, "FIGURES", planted ? kNearBlack : kWhite);
         });
     }},
    // The box lets three quarters of what lies behind through (planted), or keeps nine tenths of
    // its own colour: the names behind show faintly and the text keeps its contrast.
    {"a see-through box's text over the text behind it", Kind::kContrast,
     [](Scene& s, bool planted) {
         Backdrop(s);
         s.Add(0, Rect{100, 100, 300, 80}, [](PaintedWindow& w) {
             Ground(w, kDarkGrey);
             Write(w, 8, 8, "NAMES BEHIND");
         });
         s.Add(WidgetModeFlags(kRasterBlend), Rect{100, 100, 300, 40},
               [](PaintedWindow& w) {
                   Ground(w, kNavy);
                   Write(w, 8, 8, "TALK TEXT");
               },
               kNavy, planted ? 0 : 3);
     }},
    // A panel that mixes with the light window below it: with no blend colour its words and its
    // picture mix (planted), their contrast lost with them and with the picture its clear child's
    // figures on it; with its ground's colour as its blend colour only the ground mixes, its words
    // and picture cover.
    {"a see-through window's own words and picture", Kind::kSeeThrough,
     [](Scene& s, bool planted) { SeeThroughPanel(s, planted ? 0 : kNavy); }},
    {"a closed window's pixels left on the screen", Kind::kResidue,
     [](Scene& s, bool planted) {
         Backdrop(s);
         // Taken down without the area under it composed again.
         PaintedWindow& box = s.Add(planted ? kWidgetNoRepaint : 0, Rect{100, 100, 120, 40},
                                    [](PaintedWindow& w) { Ground(w, kWhite); });
         box.Hide();
     }},
    // A panel put back on top of its sibling: the caller composes the area again (clean) or
    // leaves the sibling's pixels over it (planted).
    {"a child window moved among its siblings without the area composed again", Kind::kResidue,
     [](Scene& s, bool planted) {
         Backdrop(s);
         s.Child(Rect{20, 20, 80, 40}, [](PaintedWindow& w) { Ground(w, kWhite); });
         PaintedWindow* panel = s.child;
         PaintedWindow& owner = s.Add(0, Rect{100, 100, 200, 100}, [](PaintedWindow& w) { Ground(w, kNavy); });
         s.Child(Rect{60, 40, 80, 40}, [](PaintedWindow& w) { Ground(w, kDarkGrey); });
         owner.AddChild(std::exchange(s.child, nullptr));
         owner.Redraw();
         owner.ReorderChild(panel, 0);
         if (!planted) g_Display.RepaintArea(panel->GetWindowRect());
     }},
    {"a line break against the rules", Kind::kLineBreak,
     [](Scene& s, bool planted) {
         Backdrop(s);
         PaintedWindow& w = s.Add(0, Rect{100, 100, 200, 60}, [](PaintedWindow& w) { Ground(w, kNavy); });
         if (planted) layout_check::ReportLineBreak(w, Rect{8, 8, 32, 16}, "しょ", "a small kana starts the line");
     }},
    // A scrolled menu's rows: each row's ground repainted in 8-pixel strips, none holding its item
    // whole, and the next item written in its place. Strips that stop at the end of the shorter
    // new item leave the end of the item before beside it (planted).
    {"a menu row repainted in strips under its next item", Kind::kCover,
     [](Scene& s, bool planted) {
         OneWindow(s, Rect{100, 100, 200, 40}, [planted](PaintedWindow& w) {
             const std::vector<uint16_t> strip(8 * 24, kDarkGrey);
             auto row = [&w, &strip](const char* item, int32_t end) {
                 for (int32_t x = 8; x < end; x += 8) w.BlitImage(x, 8, 8, 24, kRasterCopy, strip.data(), 1);
                 Write(w, 16, 12, item);
             };
             row("RACE 00", 128);
             row("RACE 9", planted ? 64 : 128);
         });
     }},
    {"a sprite drawn on the screen over a headline", Kind::kDrawnOver,
     [](Scene& s, bool planted) {
         OneWindow(s, Rect{100, 100, 200, 40}, [](PaintedWindow& w) {
             Write(w, 8, 8, "HEADLINE");
         });
         Panel screen;
         screen.SetBounds(Rect{0, 0, 800, 600});
         screen.DrawBox(planted ? 120 : 400, 106, 8, 12, 0, kRasterCopy, kCheckYellow);
     }},
    {"a selection frame drawn through a caption", Kind::kStruck,
     [](Scene& s, bool planted) {
         OneWindow(s, Rect{100, 100, 200, 40}, [planted](PaintedWindow& w) {
             Write(w, 8, 8, "CAPTION");
             w.DrawBox(planted ? 30 : 4, 4, planted ? 60 : 64, 26, 1, kRasterCopy, kCheckRed);
         });
     }},
    {"a cell's frame drawn before a caption that crosses it", Kind::kStruck,
     [](Scene& s, bool planted) {
         OneWindow(s, Rect{100, 100, 200, 40}, [planted](PaintedWindow& w) {
             w.DrawBox(4, 4, 40, 28, 1, kRasterCopy, kCheckYellow);
             Write(w, 8, 8, planted ? "MONDAY" : "MON");
         });
     }},
    {"a text running past the paper it is printed on", Kind::kOffPicture,
     [](Scene& s, bool planted) {
         OneWindow(s, Rect{100, 100, 200, 60}, [planted](PaintedWindow& w) {
             const std::vector<uint16_t> paper(64 * 32, kDarkGrey);
             w.BlitImage(8, 8, 64, 32, kRasterCopy, paper.data(), 1);
             Write(w, 12, 16, planted ? "ABCDEFGHIJ" : "ABCDEFG");
         });
     }},
    {"a character the font has no glyph for", Kind::kGlyph,
     [](Scene& s, bool planted) {
         OneWindow(s, Rect{100, 100, 200, 40}, [planted](PaintedWindow& w) {
             Write(w, 8, 8, planted ? "AB\x85\x40" "C" : "ABC");
         });
     }},
    {"a font of pictures drawing its letter as a small mark", Kind::kGlyph,
     [](Scene& s, bool planted) {
         OneWindow(s, Rect{100, 100, 200, 40}, [planted](PaintedWindow& w) { WriteInPictureFont(w, planted ? 903 : 902, 905); });
     }},
    {"a font of pictures drawing another letter's glyph", Kind::kGlyph,
     [](Scene& s, bool planted) {
         OneWindow(s, Rect{100, 100, 200, 40}, [planted](PaintedWindow& w) { WriteInPictureFont(w, 902, planted ? 904 : 905); });
     }},
    {"a picture's caption too faint on its own ground", Kind::kPictureText,
     [](Scene& s, bool planted) {
         OneWindow(s, Rect{100, 100, 200, 40}, [planted](PaintedWindow& w) {
             const std::vector<uint16_t> plate = Picture(48, 16, kDarkGrey, planted ? kNearBlack : kWhite);
             const layout_check::SourceScope source(layout_check::SourceKind::kPicture, kCaptionedPicture);
             w.BlitImage(8, 8, 48, 16, kRasterCopy, plate.data(), 1);
         });
     }},
    {"a picture's words drawn over by the words of the next picture", Kind::kDrawnOver,
     [](Scene& s, bool planted) {
         OneWindow(s, Rect{100, 100, 200, 40}, [planted](PaintedWindow& w) {
             const std::vector<uint16_t> plate = Picture(48, 16, kDarkGrey, kWhite);
             const std::vector<uint16_t> glyph = Picture(16, 28, kDarkGrey, kWhite);
             {
                 const layout_check::SourceScope source(layout_check::SourceKind::kPicture, kCaptionedPicture);
                 w.BlitImage(8, 8, 48, 16, kRasterCopyNonZero, plate.data(), 1);
             }
             const layout_check::SourceScope source(layout_check::SourceKind::kPicture, 905);
             w.BlitImage(planted ? 32 : 60, 4, 16, 28, kRasterCopyNonZero, glyph.data(), 1);
         });
     }},
    {"a faint caption drawn plain, not dimmed as unavailable", Kind::kPictureText,
     [](Scene& s, bool planted) {
         OneWindow(s, Rect{100, 100, 200, 40}, [planted](PaintedWindow& w) {
             const std::vector<uint16_t> plate = Picture(48, 16, kDarkGrey, kNearBlack);
             const layout_check::SourceScope source(layout_check::SourceKind::kPicture, kCaptionedPicture);
             w.BlitImage(8, 8, 48, 16, planted ? kRasterCopy : kRasterBlend, plate.data(), 1);
         });
     }},
    {"a drawer of the window slid over part of its live button", Kind::kButton,
     [](Scene& s, bool planted) {
         s.Child(Rect{planted ? 40 : 100, 20, 90, 60}, [](PaintedWindow& w) { Ground(w, kWhite); });
         WindowWithButton(s);
     }},
    // A window whose own face takes a click, opaque only in its right half: a window over its
    // clear half covers nothing of it.
    {"a window over part of a drawer's tab", Kind::kButton,
     [](Scene& s, bool planted) {
         Backdrop(s);
         PaintedWindow& tab = s.Add(WidgetModeFlags(kRasterCopyNonZero), Rect{100, 100, 100, 60},
                                    [](PaintedWindow& w) { w.DrawBox(50, 0, 50, 60, 0, kRasterCopy, kDarkGrey); });
         tab.clickedOnFace = true;
         s.Add(0, Rect{planted ? 170 : 60, 80, 80, 100}, [](PaintedWindow& w) { Ground(w, kWhite); });
     }},
    {"half-width katakana in a Japanese line", Kind::kHalfWidth,
     [](Scene& s, bool planted) {
         OneWindow(s, Rect{100, 100, 200, 40}, [planted](PaintedWindow& w) {
             Write(w, 8, 8, planted ? "ﾚｰｽを見る" : "レースを見る");
         });
     }},
    {"half-width digits beside Japanese in a message's line", Kind::kHalfWidth,
     [](Scene& s, bool planted) {
         OneWindow(s, Rect{100, 100, 200, 40}, [planted](PaintedWindow& w) {
             const layout_check::SourceScope source(layout_check::SourceKind::kMessage, 12);
             Write(w, 8, 8, planted ? "あと3週です" : "あと３週です");
         });
     }},
    {"an empty frame at the end of a row", Kind::kEmptyFrame,
     [](Scene& s, bool planted) {
         OneWindow(s, Rect{100, 100, 200, 40}, [planted](PaintedWindow& w) {
             w.DrawBox(100, 10, 56, 17, 1, kRasterCopy, kCheckYellow);
             if (!planted) Write(w, 104, 11, "3rd");
         });
     }},
    {"an empty frame on a striped ground", Kind::kEmptyFrame,
     [](Scene& s, bool planted) {
         OneWindow(s, Rect{100, 100, 200, 40}, [planted](PaintedWindow& w) {
             for (int32_t x = 0; x < 200; x += 8) w.DrawBox(x, 0, 4, 40, 0, kRasterCopy, kDarkGrey);
             w.DrawBox(100, 10, 56, 17, 1, kRasterCopy, kCheckYellow);
             if (!planted) Write(w, 104, 11, "3rd");
         });
     }},
    {"an empty frame of a window whose child surface lies off the screen", Kind::kEmptyFrame,
     [](Scene& s, bool planted) {
         Backdrop(s);
         s.Child(Rect{0, 0, 200, 40}, [](PaintedWindow& w) { Ground(w, kNavy); });
         PaintedWindow* surface = s.child;
         s.Add(0, Rect{100, 100, 200, 40}, [planted](PaintedWindow& w) {
             Ground(w, kNavy);
             w.DrawBox(100, 10, 56, 17, 1, kRasterCopy, kCheckYellow);
             if (!planted) Write(w, 104, 11, "3rd");
         });
         surface->MoveBy(Point{800, 0});
     }},
    {"an empty frame that is a picture", Kind::kEmptyFrame,
     [](Scene& s, bool planted) {
         OneWindow(s, Rect{100, 100, 200, 40}, [planted](PaintedWindow& w) {
             std::vector<uint16_t> ring(56 * 16, 0);
             for (int32_t y = 0; y < 16; ++y)
                 for (int32_t x = 0; x < 56; ++x)
                     if (x < 2 || y < 2 || x >= 54 || y >= 14) ring[static_cast<size_t>(y) * 56 + x] = kCheckYellow;
             w.BlitImage(100, 10, 56, 16, kRasterCopyNonZero, ring.data(), 1);
             if (!planted) Write(w, 104, 10, "3rd");
         });
     }},
    {"an empty field set into a plate picture that a child window fills when it is there", Kind::kEmptyFrame,
     [](Scene& s, bool planted) {
         Backdrop(s);
         // A grey plate with a dark recess at (100, 10), 48 x 40: two rows and columns of shadow
         // along the top and the left, one of light along the bottom and the right.
         std::vector<uint16_t> plate(200 * 60, kDarkGrey);
         for (int32_t y = 10; y < 50; ++y)
             for (int32_t x = 100; x < 148; ++x)
                 plate[static_cast<size_t>(y) * 200 + x] =
                     x == 147 || y == 49 ? kWhite : x < 102 || y < 12 ? kNearBlack : kNavy;
         if (!planted) s.Child(Rect{104, 14, 40, 32}, [](PaintedWindow& w) { Ground(w, kCheckRed); });
         s.Add(0, Rect{100, 100, 200, 60},
               [plate](PaintedWindow& w) { w.BlitImage(0, 0, 200, 60, kRasterCopy, plate.data(), 1); });
     }},
};

class LayoutCheck : public testing::TestWithParam<LayoutCase> {
protected:
    void SetUp() override {
        p_ = &test_support::StartMainWindow();
        layout_check::SetToolkitAnswers([](HitRegion& r) { return r.AsWidget() == nullptr; }, nullptr);
        layout_check::AddWindowAnswers(nullptr, [](const Widget& w) {
            const auto* painted = dynamic_cast<const PaintedWindow*>(&w);
            return painted != nullptr && painted->takesEveryClick;
        });
        layout_check::AddWindowAnswers(nullptr, nullptr, [](const Widget& w) {
            const auto* painted = dynamic_cast<const PaintedWindow*>(&w);
            return painted != nullptr && painted->clickedOnFace;
        });
        layout_check::SetPictureTextAreas(
            [](layout_check::SourceKind kind, uint32_t id, std::vector<layout_check::PictureWords>& areas) {
                if (kind != layout_check::SourceKind::kPicture) return false;
                if (id == kCaptionedPicture) areas.push_back({Rect{0, 0, 48, 16}, ""});
                for (const FontPicture& f : kFontPictures)
                    if (id == f.id) areas.push_back({f.area, f.prints});
                return !areas.empty();
            });
    }
    void TearDown() override {
        layout_check::SetToolkitAnswers(nullptr, nullptr);
        layout_check::SetPictureTextAreas(nullptr);
    }

    std::vector<layout_check::Report> Look(bool planted) {
        return LookAt(*p_, [planted](Scene& s) { GetParam().build(s, planted); });
    }

    plat::null::NullPlatform* p_ = nullptr;
};

TEST_P(LayoutCheck, ThePlantedFaultIsReportedAndTheCleanSceneIsNot) {
    const std::vector<layout_check::Report> planted = Look(true);
    ASSERT_FALSE(planted.empty()) << GetParam().name;
    for (const layout_check::Report& r : planted) EXPECT_EQ(r.kind, GetParam().kind) << layout_check::Describe(r);
    EXPECT_FALSE(planted.front().rect.IsEmpty()) << Lines(planted);
    EXPECT_FALSE(planted.front().screen.empty()) << Lines(planted);
    EXPECT_EQ(Lines(Look(false)), "") << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Kinds, LayoutCheck, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<LayoutCase>& info) { return std::to_string(info.index); });

// A see-through window is one report, naming the window and its texts and picture, whichever
// of them mix; none of its texts, nor its child's figures on its picture, is reported again for
// its contrast.
TEST(LayoutSeeThrough, TheWindowIsReportedOnce) {
    plat::null::NullPlatform& p = test_support::StartMainWindow();
    const std::vector<layout_check::Report> reports = LookAt(p, [](Scene& s) { SeeThroughPanel(s, 0); });
    ASSERT_EQ(reports.size(), 1u) << Lines(reports);
    EXPECT_EQ(Lines(reports),
              "see-through: screen PaintedWindow, window PaintedWindow at (100, 100, 300, 80): its words and "
              "pictures mix with what lies below it (composition mode 5 and no blend colour): "
              "\xE3\x80\x8CRACE NAME\xE3\x80\x8D and 1 more text, a picture\n");
}

// The table of where pictures print words, as the program and the tests read it: the lines and
// areas that do not read, or lie past any picture's size, left out.
TEST(LayoutPictureTextAreas, TheTableIsReadAsWritten) {
    const layout_check::PictureTextAreaTable table = layout_check::ParsePictureTextAreas(
        "pack 674\t8 57 48 14 \xE6\x9D\xA1\xE4\xBB\xB6\t0 0 0 5 empty\t1 2 3\r\n"
        "RZQDATA6 90\t-2 4 16 16 N\r\n"
        "pack 5\t2147483648 0 10 10 huge\t1 1 99999999999999999999 1 wide\n"
        "pack 16777216\t1 1 1 1 id too large\n"
        "disc 3\t1 1 1 1 another store\n"
        "pack\n"
        "\n"
        "pack 7\t4 4 10 10\n");
    using Key = std::pair<layout_check::SourceKind, uint32_t>;
    ASSERT_EQ(table.areas.size(), 3u);
    const std::vector<layout_check::PictureWords>& pack674 = table.areas.at(Key{layout_check::SourceKind::kPicture, 674});
    ASSERT_EQ(pack674.size(), 1u);
    EXPECT_TRUE(RectsEqual(pack674[0].area, Rect{8, 57, 48, 14}));
    EXPECT_EQ(pack674[0].text, "\xE6\x9D\xA1\xE4\xBB\xB6");
    const auto& keyed =
        table.areas.at(Key{layout_check::SourceKind::kKeyedPicture, layout_check::KeyedPictureId('6', 90)});
    ASSERT_EQ(keyed.size(), 1u);
    EXPECT_TRUE(RectsEqual(keyed[0].area, Rect{-2, 4, 16, 16}));
    EXPECT_EQ(keyed[0].text, "N");
    EXPECT_EQ(table.areas.at(Key{layout_check::SourceKind::kPicture, 7})[0].text, "");
}

// The tests' exceptions: a known-open line drops the reports it names and no other; the allow list
// is the decisions document's entry, '%' directives standing for any text.
TEST(LayoutExceptions, TheKnownOpenListIsReadAsWritten) {
    const std::vector<test_support::KnownOpen> list = test_support::ParseKnownOpen(
        "# comment\n"
        "cover | MainScreen | \xE3\x80\x8C" "CAPTION | mended elsewhere\n"
        "glyph | * | HeaderFont | the header font lacks it\n"
        "broken line without bars\n");
    ASSERT_EQ(list.size(), 2u);
    layout_check::Report r;
    r.kind = Kind::kCover;
    r.screen = "MainScreen";
    r.text = "CAPTION";
    EXPECT_TRUE(test_support::IsKnownOpen(list, r));
    r.screen = "Other";
    EXPECT_FALSE(test_support::IsKnownOpen(list, r));
    r.kind = Kind::kGlyph;
    r.window = "Board / HeaderFont";
    EXPECT_TRUE(test_support::IsKnownOpen(list, r));
    r.kind = Kind::kStruck;
    EXPECT_FALSE(test_support::IsKnownOpen(list, r));
}

// An allowed text, its directives standing for the figures, keeps its line from being reported;
// so do the texts a layer installs as written so, as the game's start-up installs its own.
TEST(LayoutExceptions, AnAllowedTextIsNotReported) {
    plat::null::NullPlatform& p = test_support::StartMainWindow();
    auto reported = [&p](const char* text) {
        return Lines(LookAt(p, [text](Scene& s) {
            OneWindow(s, Rect{100, 100, 200, 40}, [text](PaintedWindow& w) {
                const layout_check::SourceScope source(layout_check::SourceKind::kMessage, 12);
                Write(w, 8, 8, text);
            });
        }));
    };
    layout_check::SetHalfWidthAllowed({plat::SjisToUtf8("あと%d週")});
    const std::string allowed = reported("あと3週です");
    layout_check::SetHalfWidthAllowed({});
    EXPECT_EQ(allowed, "");
    EXPECT_NE(reported("あと3週です"), "");
    EXPECT_NE(reported("ﾄﾗｯｸｺｰｽ施設の増設"), "");
    static const char* const kWritten[] = {"ﾄﾗｯｸｺｰｽ施設"};
    layout_check::AddKnownExceptions({}, kWritten);
    EXPECT_EQ(reported("ﾄﾗｯｸｺｰｽ施設の増設"), "");
}

}  // namespace
