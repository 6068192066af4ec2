// The modal runner with its stack of enclosing states, and the message boxes.
#include "gamekit/modal.h"

#include <algorithm>
#include <vector>

#include "framework/app.h"
#include "framework/display.h"
#include "framework/screen.h"
#include "framework/strings.h"
#include "framework/wait.h"
#include "gamekit/base_window.h"
#include "gamekit/buttons.h"
#include "gamekit/choice_menu.h"
#include "gamekit/frames.h"
#include "gamekit/talk_window.h"
#include "gamekit/text_input_dialog.h"
#include "media/picture_cache.h"
#include "media/sound.h"
#include "platform/platform.h"

// Runs modal loops that can nest, and builds on them a small message box that either waits for a
// click or asks yes or no. RunModal pumps messages until a handler changes one of two shared
// globals: the result, where -1 means no answer yet, or the end flag, which ends the run without
// an answer. Each run saves the enclosing run's pair on a stack and restores it afterwards. A box
// is measured, moved clear of talk windows and buttons, laid out with its children, and hidden
// again once the wait is over.
int32_t g_ModalResult = -1;
// RunModal sets this to 1 before its loop and reads it afterwards, so a handler that zeroes it
// during the run skips the wait for release.
int32_t g_ModalWaitRelease = 0;

namespace {

struct ModalStack {
    int32_t depth = 0;
    int32_t results[kModalStackDepth] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t endFlags[kModalStackDepth] = {};
};
ModalStack g_ModalStack;

constexpr uint16_t kBoxNumber = 0xF01;
constexpr uint32_t kCommandYes = 256;
constexpr uint32_t kCommandNo = 512;
constexpr uint16_t kKeyEnter = 13;
constexpr uint16_t kKeyEscape = 27;

// Resting face, five press frames, end; then the hover picture.
constexpr int32_t kYesFrames1[] = {3768, 3696, 3697, 3698, 3699, 3700, kFrameListEnd};
constexpr int32_t kNoFrames1[] = {3769, 3701, 3702, 3703, 3704, 3705, kFrameListEnd};
constexpr int32_t kYesFrames2[] = {3877, 3863, 3864, 3865, 3866, 3867, kFrameListEnd};
constexpr int32_t kNoFrames2[] = {3878, 3868, 3869, 3870, 3871, 3872, kFrameListEnd};

// Sets 2 and 5 are the yes/no boxes and differ only in their pictures; the other sets have no
// buttons and are drawn as framed panels.
bool HasButtons(int buttonSet) { return buttonSet == 2 || buttonSet == 5; }

Point ClientCursor(WindowId window) {
    Screen* s = g_App.FindScreen(window);
    return s ? s->GetClientCursorPos() : Point{0, 0};
}

}  // namespace

// ---- Runner ------------------------------------------------------------------------------------

void PushModalState() {
    if (g_ModalStack.depth >= kModalStackDepth) return;
    g_ModalStack.endFlags[g_ModalStack.depth] = g_ModalEndFlag;
    g_ModalStack.results[g_ModalStack.depth] = g_ModalResult;
    ++g_ModalStack.depth;
}

// Restores the pair that the matching push stored and overwrites both globals, so a caller must
// copy its own result out first. An empty stack leaves them unchanged.
void PopModalState() {
    if (g_ModalStack.depth <= 0) return;
    --g_ModalStack.depth;
    g_ModalEndFlag = g_ModalStack.endFlags[g_ModalStack.depth];
    g_ModalResult = g_ModalStack.results[g_ModalStack.depth];
}

int32_t GetModalDepth() { return g_ModalStack.depth; }

int32_t RunModal(WindowId window) {
    Screen* screen = g_App.FindScreen(window);
    // Without its screen nothing could ever end the run.
    if (!screen) return -1;
    // The enclosing run's values have to be saved before the next two lines reset them, or the
    // outer loop would resume with the wrong state.
    PushModalState();
    g_ModalEndFlag = 0;
    g_ModalResult = -1;
    screen->FlushInput();
    g_ModalWaitRelease = 1;
    // Either global ends the loop. A yes stores 0 as the result, while a no only raises the end
    // flag, so the result stays -1.
    while (g_ModalEndFlag == 0 && g_ModalResult == -1) {
        bool pumped = g_App.PumpMessages();
        // A held button makes an event at every poll; a pass without a window message lets the
        // clock move on, so time passes while the button is held (on the headless clock too).
        if (g_App.PollScreens() && !pumped) plat::Get().clock->Idle();
    }
    // A button still held or keys typed during the run must not reach the next screen.
    if (g_ModalWaitRelease) WaitForReleaseAndKeys(window);
    // Taken before the pop, which puts the enclosing run's result back into the same global.
    int32_t result = g_ModalResult;
    PopModalState();
    return result;
}

// ---- Message box -------------------------------------------------------------------------------

MessageBoxWindow::~MessageBoxWindow() {
    if (flags & kWidgetShown) Hide();
    DeleteButtons();
}

// Computes the size from the text without creating anything, so placement and Layout agree on it.
// Two lines with a longest of 20 give 8 * 20 + 48 = 208 by 20 * 2 + 36 = 76 in set 1, but a height
// of 52 in set 3. Null text counts as no lines, and either output pointer may be null.
void MessageBoxWindow::MeasureBox(const char* text, int set, int32_t* width, int32_t* height) {
    int32_t lines = 0;
    int32_t longest = text ? MeasureTextLines(&lines, text) : 0;
    int32_t w = 8 * longest + 48, h = 0;
    switch (set) {
    // The button boxes have a fixed size that ignores the text: 76 by 72 just holds two 64 by 28
    // buttons, the lower one ending at 44 + 28 = 72.
    case 2:
    case 5:
        w = 76;
        h = 72;
        break;
    case 3: h = lines ? 20 * lines + 12 : 16; break;
    default: h = lines ? 20 * lines + 36 : 40; break;
    }
    if (set == 1 || set == 4) w = std::max(w, 64);
    if (width) *width = w;
    if (height) *height = h;
}

void MessageBoxWindow::Layout(int32_t x, int32_t y, const char* text, int set, WindowId window) {
    if (flags & kWidgetShown) return;
    buttonSet = set;
    int32_t w = 0, h = 0;
    MeasureBox(text, set, &w, &h);
    Screen* screen = g_App.FindScreen(window);
    int32_t sw = screen ? screen->width : 800, sh = screen ? screen->height : 600;
    x = CentreOrClamp(x, w, sw);
    y = CentreOrClamp(y, h, sh);
    Create(kBoxNumber, 0xA088, x, y, w, h, FixedPositions(x, y), 0xFFFF);
    if (HasButtons(set)) {
        // Frees the pair left by an earlier Layout before the pointers are overwritten.
        DeleteButtons();
        bool first = set == 2;
        yesButton = new SpriteButton(static_cast<uint16_t>(kCommandYes), Rect{6, 14, 64, 28}, Rect{0, 0, 64, 28},
                                     0xFFFF, 0, first ? kYesFrames1 : kYesFrames2, first ? 3810 : 3891,
                                     kButtonHoverByImage);
        noButton = new SpriteButton(static_cast<uint16_t>(kCommandNo), Rect{6, 44, 64, 28}, Rect{0, 0, 64, 28},
                                    0xFFFF, 0, first ? kNoFrames1 : kNoFrames2, first ? 3811 : 3893,
                                    kButtonHoverByImage);
        AddChild(yesButton);
        AddChild(noButton);
    }
    g_Display.HoldUpdates(0);
    Show();
    if (text) {
        // The text goes on after Show, at 24 pixels from the left, which is half of the 48 that
        // MeasureBox adds to the width.
        SetTextColor(4, 0x0421, 0);
        DrawTextAt(24, 20, text);
    }
    g_Display.HoldUpdates(1);
}

// Detaches each button from the child list before freeing it, so the list never holds a dangling
// pointer. Nulling the members lets Layout, Hide and the destructor all call this, in any order.
void MessageBoxWindow::DeleteButtons() {
    for (SpriteButton** b : {&yesButton, &noButton}) {
        if (!*b) continue;
        RemoveChild(*b);
        delete *b;
        *b = nullptr;
    }
}

void MessageBoxWindow::Paint() {
    Rect whole{0, 0, sharedGeom.w, sharedGeom.h};
    if (HasButtons(buttonSet)) {
        DrawPicture(g_PackPictureCache, 1732, 0, 0, 0, *this, 1);
        // Must follow the picture, so that the backgrounds saved for the buttons include it.
        SaveButtonBackgrounds(*this);
    } else {
        DrawFramedPanelIn(*this, whole, buttonSet == 3 || buttonSet == 4 ? 1 : 2);
    }
}

// Turns keys into the button commands, so OnNotify needs only one path for both: Enter (13)
// becomes 256 in every set, and Escape (27) becomes 512 only where there are buttons. Returns 1
// when the code was rewritten.
int MessageBoxWindow::OnKey(InputEvent& event) {
    if (event.code == kKeyEnter) {
        event.code = kCommandYes;
        return 1;
    }
    if (event.code == kKeyEscape && HasButtons(buttonSet)) {
        event.code = kCommandNo;
        return 1;
    }
    return 0;
}

void MessageBoxWindow::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton && event.type != kEventKey) return;
    if (event.code == kCommandYes) {
        g_ModalResult = 0;
    } else if (event.code == kCommandNo) {
        // Leaves the result at -1, which AskMessageBox reads as a no.
        g_ModalEndFlag = 1;
    } else if (event.type == kEventLeftButton) {
        // A left click that is neither command drags the box if its low 12 bits are the box's
        // number; anywhere else it ends the run like a no. Other keys fall through without effect.
        if ((event.code & 0xFFF) == kBoxNumber)
            TrackMouse();
        else
            g_ModalEndFlag = 1;
    }
}

void MessageBoxWindow::Hide() {
    if (!(flags & kWidgetShown)) return;
    Widget::Hide();
    DeleteButtons();
}

// ---- Showing and asking ------------------------------------------------------------------------

namespace {

// Walks the child tree and adds the screen rectangle of each shown, uncovered button. A hidden
// widget is skipped with everything below it, and root stays the top-level window throughout the
// recursion.
void CollectButtons(Screen& screen, Widget& root, Widget& w, std::vector<Rect>& areas) {
    for (HitRegion* c = w.firstChild; c; c = c->next) {
        if (Widget* child = c->AsWidget()) {
            if (child->flags & kWidgetShown) CollectButtons(screen, root, *child, areas);
        } else if (Button* b = dynamic_cast<Button*>(c); b && b->IsShown()) {
            const Rect r = b->GetScreenRect();
            if (!screen.IsAreaCovered(r, &root)) areas.push_back(r);
        }
    }
}

// What a box near the pointer keeps clear of: the open talk windows, whose text a question
// belongs to, every button that shows on the screen (the one just clicked among them) and the
// entry of a name being typed, whose text a refusal is about.
std::vector<Rect> AreasToKeepClear(WindowId window) {
    std::vector<Rect> areas;
    Screen* screen = g_App.FindScreen(window);
    if (!screen) return areas;
    if (const TextInputDialog* entry = GetActiveInputDialog(); entry && (entry->flags & kWidgetShown))
        areas.push_back(entry->EntryOnScreen());
    for (Widget* w = screen->top; w; w = w->Below()) {
        if (!(w->flags & kWidgetShown)) continue;
        // A talk window counts as one whole area, so its buttons need no separate entries.
        if (dynamic_cast<TalkWindow*>(w))
            areas.push_back(w->GetWindowRect());
        else
            CollectButtons(*screen, *w, *w, areas);
    }
    return areas;
}

// The box's place: where the pointer puts it, or else the nearest place on the screen, on a grid
// of 4 pixels, where it covers none of those areas and keeps a gap of 4 pixels from them (the
// pointer's place when there is none).
Point PlaceBoxNearPointer(Point wanted, const char* text, int set, WindowId window) {
    constexpr int32_t kGap = 4;
    int32_t w = 0, h = 0;
    MessageBoxWindow::MeasureBox(text, set, &w, &h);
    Screen* screen = g_App.FindScreen(window);
    const int32_t sw = screen ? screen->width : 800, sh = screen ? screen->height : 600;
    // The outer max wins when the box is larger than the screen, which pins it to 0. Otherwise a
    // box 208 wide on an 800 wide screen gets an x of at most 592.
    wanted.x = std::max(0, std::min(wanted.x, sw - w));
    wanted.y = std::max(0, std::min(wanted.y, sh - h));
    const std::vector<Rect> areas = AreasToKeepClear(window);
    auto clear = [&](int32_t x, int32_t y) {
        // The box is grown by the gap on all sides, and the strict comparisons let edges touch. A
        // box at x = 100 is tested from 96, so an area ending at 96 is still clear, with exactly 4
        // pixels between them.
        const Rect r{x - kGap, y - kGap, w + 2 * kGap, h + 2 * kGap};
        return std::none_of(areas.begin(), areas.end(), [&r](const Rect& a) {
            return a.x < r.x + r.w && r.x < a.x + a.w && a.y < r.y + r.h && r.y < a.y + a.h;
        });
    };
    if (clear(wanted.x, wanted.y)) return wanted;
    Point best = wanted;
    int64_t bestDistance = -1;
    for (int32_t y = 0; y + h <= sh; y += 4)
        for (int32_t x = 0; x + w <= sw; x += 4) {
            const int64_t dx = x - wanted.x, dy = y - wanted.y, d = dx * dx + dy * dy;
            // The cheap distance test comes first, so the areas are checked only for places that
            // would improve on the best. Equal distances keep the earlier find, which is the
            // higher one, then the one further left.
            if ((bestDistance < 0 || d < bestDistance) && clear(x, y)) {
                best = Point{x, y};
                bestDistance = d;
            }
        }
    return best;
}

}  // namespace

void ShowMessageBox(const char* text, int set, WindowId window) {
    MessageBoxWindow box;
    int32_t lines = 0;
    int32_t longest = text ? MeasureTextLines(&lines, text) : 0;
    Point c = ClientCursor(window);
    // The pointer comes to lie over the lower part of the box.
    int32_t x = c.x - ((std::max(8 * longest, 56) + 16 - 56) / 2 + 28);
    // With two lines and a longest of 20, the wanted corner is 88 left of and 64 above the
    // pointer; in a box 76 high that leaves the pointer 12 pixels from the bottom.
    int32_t y = c.y - (20 * lines + 24);
    const Point at = PlaceBoxNearPointer(Point{std::max(x, 0), std::max(y, 0)}, text, set, window);
    box.Layout(at.x, at.y, text, set, window);
    // This box runs no modal loop, so the modal globals and their stack are not touched here.
    WaitForClick(window);
    box.Hide();
}


// Returns 1 for yes and 0 for everything else, including a run that could not start because the
// window has no screen. In a button box without text the wanted corner is 32 left of and 24 above
// the pointer, which puts the pointer on the yes button unless the box has to move.
int AskMessageBox(const char* text, int set, WindowId window) {
    MessageBoxWindow box;
    int32_t lines = 0;
    int32_t longest = text ? MeasureTextLines(&lines, text) : 0;
    Point c = ClientCursor(window);
    int32_t x = c.x - ((std::max(8 * longest, 48) + 16 - 48) / 2 + 24);
    int32_t y = c.y - (20 * lines + 24);
    const Point at = PlaceBoxNearPointer(Point{std::max(x, 0), std::max(y, 0)}, text, set, window);
    box.Layout(at.x, at.y, text, set, window);
    int32_t result = RunModal(window);
    // A yes is stored as 0, so the test must be against -1 and not for a non-zero result.
    PlaySoundEffect(result != -1 ? kConfirmSound : kCancelSound, 0);
    box.Hide();
    return result != -1 ? 1 : 0;
}
