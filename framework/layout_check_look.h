// One look of the layout check at a screen: the windows as composed, what moved, and where the
// reports go; every family of checks reads it and reports through it. The families stand apart
// (framework/layout_check_residue.cpp, _texts.cpp, _contrast.cpp, _buttons.cpp, _frames.cpp); the
// driver (framework/layout_checker.cpp) builds the look and runs each of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/geometry.h"
#include "framework/layout_check_records.h"
#include "framework/layout_report.h"

class Screen;
class Widget;

namespace layout_check {

// The least contrast a text must keep against what lies behind it.
constexpr double kLeastContrast = 3.0;
// The share of the pixels round a text's strokes that may fall short of it (a tenth: the
// lightest or darkest tenth behind a text must still give the contrast).
constexpr double kShortShare = 0.1;

// One window as composed: a window of the stack or a child of one, in the order of composition.
struct ComposedWindow {
    Widget* widget = nullptr;
    Rect abs;       // on the screen
    Rect visible;   // the part that composes (inside its owners and the screen)
    int root = 0;   // index of its window of the stack
    int parent = -1;
};

// Who gives a pixel of the screen: the index of the window, or -1 for none, and whether it mixes
// its pixel with what lies below (a see-through window).
struct PixelOwner {
    int window = -1;
    bool mixed = false;
};

struct Look {
    Look(State& state, Screen& shown, std::vector<Report>& reports);

    State& s;
    Screen& screen;
    std::vector<Report>& out;
    std::vector<ComposedWindow> windows;   // in the order of composition
    std::vector<Rect> moving;              // what changed in the last quarter second
    bool skipped = false;                  // something of the window looked at was moving
    std::string screenName;
    int32_t w = 0, h = 0;                  // the screen's size

    const ComposedWindow& At(int index) const { return windows[static_cast<size_t>(index)]; }
    // The window's name in a report ("(screen)" for -1), its text's panel after it when another.
    std::string WindowName(int index, const TextRun* run) const;
    // The windows composed after the window that reach into the area.
    std::vector<int> LaterOver(int index, const Rect& area) const;
    // The last of the windows that gives the screen pixel something of its own.
    PixelOwner OwnerAmong(int32_t x, int32_t y, const std::vector<int>& candidates) const;
    // Written outside composition there, or moving.
    bool InDirect(int32_t x, int32_t y) const;
    // Something moves there (a sliding text, a blinking mark): it is looked at when it stands.
    bool Moving(const Rect& r);
    bool IsInTree(int index, int ancestor) const;
    // A window (or a part of one) that passes over the screen for an answer.
    bool Passes(int index) const;
    // A see-through window whose composition mixes every pixel of its own (no blend colour),
    // holding a text or a picture.
    bool MixesOwnDrawing(int index) const;
    // The message a text was taken from, by its text.
    void NameSource(const TextRun& run, const std::string& sjis, Report& r) const;
    // Whether the fault was reported before under the key.
    bool Reported(const Report& r, const std::string& key) const;
    // Reports the fault unless it is a known exception, filtered out or reported before.
    void Add(Report r, const std::string& key);
};

// Reports a fault of one text: its window, text, colour and place filled in, its message named.
struct RunReport {
    Look& look;
    const TextRun& run;
    const std::string& sjis;
    Rect onScreen;
    void operator()(Kind kind, int windowIndex, const std::string& detail, const std::string& key) const;
};

bool HasPixels(const Widget& w);
// Whether the window's composition mixes its pixel with what lies below it: a blending window's
// every pixel (the clear ones aside when it leaves them out), or, when it has a blend colour,
// only the pixels of that colour (its ground), the others covering.
bool MixesWithBelow(const Widget& w, uint16_t pixel);
// The Shift-JIS text of a run.
std::string RunText(const TextRun& run);
// WCAG relative luminance of an RGB555 colour.
double Luminance(uint16_t c);
double ContrastRatio(double a, double b);
// What a drawing is called in a report ("a line", "picture 674").
std::string OpName(const Op& op);

// ---- The families of checks --------------------------------------------------------------------

// Residue (framework/layout_check_residue.cpp): where windows closed, pixels no shown window gives.
void CheckResidue(Look& look);

// Texts (framework/layout_check_texts.cpp): a window's texts, covered, drawn over, struck, off
// their picture, past their box or window; the texts drawn straight onto the back buffer.
void CheckTexts(Look& look, int index);
void CheckBackBufferTexts(Look& look);

// A text's face (framework/layout_check_contrast.cpp): its contrast against what lies behind it
// (`fg` the luminances of its shown ink, `later` the windows composed after it over it), the
// glyphs its font lacks, half-width characters in a Japanese line.
void CheckContrast(Look& look, int index, const TextRun& run, const std::vector<int>& later, std::vector<double>& fg,
                   bool hasShade, const RunReport& report);
// A see-through window: its own texts that its composition mixes with what lies below it
// (`texts`, as CheckTexts found them) and its pictures mixed so, one report for the window at its
// place. Its ground mixing (its blend colour) is its look.
void CheckSeeThrough(Look& look, int index, const std::vector<const TextRun*>& texts);
void CheckGlyphs(int index, const TextRun& run, const RunReport& report);
void CheckHalfWidth(Look& look, int index, const TextRun& run, const std::string& sjis, const RunReport& report);

// Buttons (framework/layout_check_buttons.cpp): live buttons partly under a later window.
void CheckButtons(Look& look, int index);

// Frames and pictures (framework/layout_check_frames.cpp): empty frames, the words pictures print.
void CheckFrames(Look& look, int index);
void CheckPictureTexts(Look& look, int index);

}  // namespace layout_check
