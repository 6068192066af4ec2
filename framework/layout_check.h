// The layout check: while it is on, the drawing layer records against every text and picture drawn
// the image and the box it belongs to, and at a check point (the program waiting quietly for input)
// the screen is looked at as the player sees it. It reports text that runs past its box or is cut,
// a window or picture drawn over a caption or a live button, text too faint against what lies
// behind it, pixels a closed window left behind, and line breaks the wrapping code finds wrong;
// besides, a picture or a line drawn over a text, a text running off the picture it starts on, a
// character the font has no glyph for, faint words a picture prints, a live button partly under a
// window, half-width kana or digits in a Japanese line, an empty frame, and a see-through window
// whose own words or pictures mix with what lies below it.
//
// Off, every recording entry point is one test of a flag. Tests turn it on in their main(); the
// program turns it on with RZQQV_LAYOUT_CHECK=1 and then writes its reports to stderr.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/geometry.h"
#include "framework/input_event.h"
#include "framework/layout_report.h"

class HitRegion;
class Panel;
class Widget;

namespace layout_check {

const char* KindName(Kind kind);

// One line: "overflow: screen MainScreen, window StatusPanel, message 120 「...」 at (x, y, w, h): ..."
std::string Describe(const Report& report);
// Every report, one a line; empty when there is none.
std::string DescribeAll(const std::vector<Report>& reports);

// ---- Switching ----------------------------------------------------------------------------------

extern bool g_On;
inline bool On() { return g_On; }
// Recording on or off; off forgets everything recorded (the reports stay).
void Enable(bool on);
// On when RZQQV_LAYOUT_CHECK is 1 in the environment; the program's entry asks once, before it
// makes its main window (App::Init). The program then checks the main window whenever it has
// waited quietly for a while and writes each new report to stderr. The framework below reaches the
// checker (framework/layout_checker.cpp) only through what this call installs.
void EnableFromEnvironment();
extern bool g_ChecksWhenIdle;
inline bool ChecksWhenIdle() { return g_ChecksWhenIdle; }
// A poll of the window's input (`tookInput` when it read a click, a key or the wheel): after
// quiet for a while, the screen is checked and new reports go to stderr.
void OnPoll(WindowId window, bool tookInput);

// ---- Naming boxes and sources (callers) ----------------------------------------------------------

// Texts the panel draws while the scope lasts must stay inside the rectangle (the panel's own
// coordinates): a label's field, a badge, a button's face. Scopes nest; the innermost counts.
class TextBoxScope {
public:
    TextBoxScope(const Panel& panel, const Rect& box, bool use = true) : panel(&panel), box(box) {
        if (g_On && use) Enter();
    }
    ~TextBoxScope() {
        if (entered_) Leave();
    }
    TextBoxScope(const TextBoxScope&) = delete;
    TextBoxScope& operator=(const TextBoxScope&) = delete;

    const Panel* panel;
    Rect box;

private:
    void Enter();
    void Leave();
    const TextBoxScope* outer_ = nullptr;
    bool entered_ = false;
};

// What is drawn while the scope lasts comes from this message or picture. Scopes nest.
class SourceScope {
public:
    SourceScope(SourceKind kind, uint32_t id) {
        if (g_On) Enter(kind, id);
    }
    ~SourceScope() {
        if (entered_) Leave();
    }
    SourceScope(const SourceScope&) = delete;
    SourceScope& operator=(const SourceScope&) = delete;
    // A picture drawn in parts (strips stacked downwards): the part drawn next starts this many
    // rows below the picture's top.
    void PartAt(int32_t rows);

private:
    void Enter(SourceKind kind, uint32_t id);
    void Leave();
    SourceKind outerKind_ = SourceKind::kNone;
    uint32_t outerId_ = 0;
    int32_t outerRows_ = 0;
    bool entered_ = false;
};

// The name reports give the screen while the scope lasts (else the type of the top window).
class ScreenNameScope {
public:
    explicit ScreenNameScope(const char* name);
    ~ScreenNameScope();
    ScreenNameScope(const ScreenNameScope&) = delete;
    ScreenNameScope& operator=(const ScreenNameScope&) = delete;

private:
    const char* outer_;
};

// The record of what a panel's paint drew, kept aside with the paint's pixels by a caller that
// puts the pixels back later instead of painting again (a kept paint): put back with them, its
// texts count again.
struct KeptRuns;
class KeptDrawing {
public:
    // After the panel's pixels were read.
    void Keep(const Panel& panel);
    // After they were put back at the same place.
    void Restore(const Panel& panel) const;
    void Clear() { kept_.reset(); }

private:
    std::shared_ptr<KeptRuns> kept_;
};

// The message database hands out a text: a text drawn later that holds it is named by the id.
void NoteMessageText(uint32_t id, const char* text);

// The wrapping code found a line break against the rules: `line` is the text of the line that
// ends (or starts) wrongly (Shift-JIS), `where` its rectangle in the panel, `rule` what is wrong.
void ReportLineBreak(const Panel& panel, const Rect& where, const char* line, const char* rule);

// What the toolkit above knows of its windows. Whether a clickable region takes the player's
// click (a shown, enabled button): without an answer no region counts as a live button. Whether a
// window passes over the screen (a talk, a question, a menu, a name entry): what it covers of the
// windows below comes back when the player has answered it, and is not a fault.
void SetToolkitAnswers(LiveButtonTest live, PassingWindowTest passing);
// What a window kind of a layer above the toolkit tells of its own windows (its code adds the
// answers when it first makes one; either may be null, the same pair is kept once): whether a
// window passes over the screen, and whether it takes every click wherever it falls, so that the
// windows below it take no input while it is shown (as a modal window does); and whether a click on
// its own face acts (a drawer's tab), which makes its opaque pixels a live button.
void AddWindowAnswers(WindowTest passes, WindowTest takesEveryClick, WindowTest clickedOnFace = nullptr);

// ---- Recording (the drawing layer) ---------------------------------------------------------------

// `image` is the widget whose image the panel draws into, null for the back buffer; rectangles are
// in that image's coordinates; `clip` is what the panel's view and the image let through.
void NoteGlyphCode(uint16_t code);
// A text call begins (DrawText, Print): its characters make a text of their own.
void NoteTextStart();
void NoteGlyph(const Panel& panel, const Widget* image, const Rect& cell, const Rect& clip, const uint8_t* bits,
               uint16_t colour);
// A fill, picture, line or copy: `opaque` when every pixel of `clip` was replaced.
// A frame is the outline of its rectangle; `colour` is what a line or a frame was drawn in
// (negative when it mixes with what lay there); `whole` is a picture's whole rectangle, of which
// `clip` is the part drawn.
void NoteDraw(const Widget* image, const Rect& clip, DrawKind kind, bool opaque, int32_t colour = -1,
              const Rect* whole = nullptr);
// The block at `from` moved to `to` (same size) inside the image.
void NoteMove(const Widget* image, const Rect& from, const Rect& to);
// A block of one image copied onto another (or the same): the texts wholly inside come along
// when the copy keeps their size. A null source is the back buffer.
void NoteCopy(const Widget* source, const Rect& from, const Widget* image, const Rect& to);
// The image was made, cleared or freed: what was recorded on it is gone.
void NoteImageGone(const Widget* image);
// Something wrote into the back buffer outside composition (the whole screen when `area` is null).
void NoteDirectWrite(const Rect* area);
// A composition copied a window's image whole over the area of the back buffer.
void NoteComposedOver(const Rect& area);
// A window of a screen's stack was hidden ("closed"), or a child window moved among its siblings:
// what lay under or over it is composed again at the next check.
void NoteHidden(const Widget& window, const char* how = "closed");

// A text written in a font of pictures, one pack picture a character: each character (its
// Shift-JIS code) with the picture chosen for it. Looked at at once against the pictures' words:
// a picture that prints another character than its own, or prints its letter at well under the
// size the text's other letters take (a mark, not the letter), draws another glyph.
struct PictureGlyph {
    uint16_t code = 0;
    uint32_t picture = 0;
};
void CheckPictureFont(const Panel& panel, const Rect& where, const std::vector<PictureGlyph>& glyphs);

// ---- Checking -------------------------------------------------------------------------------------

// Where a picture prints words of its own (a caption, digits, a plate): the rectangles, in the
// picture's coordinates, of its text areas, with the words (UTF-8, empty when not known); false
// for a picture that prints none. Those areas are measured like text against the picture's own
// ground, and a font of pictures is checked against them. Without an answer no picture is.
void SetPictureTextAreas(PictureTextAreas answer);
// The table of where pictures print words that the data builder writes beside the pictures: a
// line per picture, "STORE ID" (the packs' "pack 674", the keyed archives' "RZQDATA6 90"; other
// stores are left out), then a tab and "x y w h words" for each area (the words UTF-8). Lines and
// areas that do not read so, or lie outside a picture's possible size, are left out.
constexpr const char* kPictureTextAreasFile = "PICTEXT.TXT";
PictureTextAreaTable ParsePictureTextAreas(std::string_view text);
// Answers SetPictureTextAreas from the table, which the check keeps.
void UsePictureTextAreas(PictureTextAreaTable table);
// Reports the filter drops (faults known and owned elsewhere); null keeps every report.
void SetReportFilter(ReportFilter drop);
// What a layer above knows of its own screens, installed at its start-up (the program's and the
// tests' alike, so both use the one list): the faults known and accepted in its windows, and the
// texts (Shift-JIS) it writes with half-width kana or digits beside Japanese on purpose, a line
// holding one not being reported for them ('%' directives as below). The same lists are kept once.
void AddKnownExceptions(std::span<const KnownException> exceptions, std::span<const char* const> halfWidthWritten = {});
// Texts (UTF-8) whose half-width kana or digits beside Japanese are as written on purpose, besides
// the texts the layers installed: a line holding one is not reported for them. A '%' directive
// ("%2d") in one stands for any text.
void SetHalfWidthAllowed(std::vector<std::string> texts);

// The display presented a part of the back buffer to the window.
void NotePresented(const Rect& area);
// What changed less than this long (clock milliseconds) before a check is moving.
constexpr uint64_t kStillMs = 250;
// Whether the screen stands still before a check: the first call after a check (or StopWatching)
// takes the picture as it stands; later calls note, a few times a quarter second, where what was
// presented since changed it. A program calls it at its polls in the last moments of a quiet wait.
extern uint64_t g_WatchedMs;   // the last look; all ones while not watching
void WatchStep(uint64_t nowMs);
inline void WatchForMovement(uint64_t nowMs) {
    if (g_On && (g_WatchedMs == ~uint64_t{0} || nowMs >= g_WatchedMs + 30)) WatchStep(nowMs);
}
void StopWatching();
// Looks at the window's screen as it is shown now; returns the reports not made before (the same
// fault seen again at a later check is not repeated), and those made while drawing since the last
// check, and adds them to Reports(). Nothing when the
// screen has not changed since the last check; where the picture changed within the last quarter
// of a second while watched (something moving: a sliding text, a blinking mark), nothing there.
std::vector<Report> CheckScreen(WindowId window);
// The name reports give the window's screen now.
std::string ScreenNameOf(WindowId window);
// Every report since the last ClearReports.
const std::vector<Report>& Reports();
void ClearReports();

}  // namespace layout_check
