// The layout check's buttons: the live buttons of a window that takes input now with a part under
// a window composed later.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/geometry.h"
#include "framework/layout_check_look.h"
#include "framework/layout_check_records.h"
#include "framework/screen.h"
#include "framework/widget.h"

namespace layout_check {

namespace {

// No window below this one takes the player's clicks or keys while it is shown.
bool TakesEveryClick(const State& s, const Widget& w) {
    if (w.flags & kWidgetModal) return true;
    for (const State::WindowAnswers& a : s.windowAnswers)
        if (a.takesEveryClick && a.takesEveryClick(w)) return true;
    return false;
}

// A window of a layer above whose own face takes a click (a drawer's tab).
bool ClickedOnFace(const State& s, const Widget& w) {
    for (const State::WindowAnswers& a : s.windowAnswers)
        if (a.clickedOnFace && a.clickedOnFace(w)) return true;
    return false;
}

// A window over part of the button; for a button region of a window, its own child windows
// too (a drawer of it slid over the button), unless one holds the whole button (its face).
void CheckButton(Look& look, int index, const Rect& r, const std::string& name, bool region) {
    if (r.IsEmpty() || look.Moving(r)) return;
    std::vector<int> later;
    for (int j : look.LaterOver(index, r))
        if ((!look.IsInTree(j, index) || (region && !Contains(look.windows[static_cast<size_t>(j)].visible, r))) && !look.Passes(j))
            later.push_back(j);
    if (later.empty()) return;
    int32_t own = 0;
    std::vector<int> coverers;
    // A window that is a button is one where it gives pixels: its clear corners are not.
    const std::vector<int> self{index};
    for (int32_t y = r.y; y < r.y + r.h; ++y)
        for (int32_t x = r.x; x < r.x + r.w; ++x) {
            if (!region && look.OwnerAmong(x, y, self).window != index) continue;
            const PixelOwner owner = look.OwnerAmong(x, y, later);
            if (owner.window < 0) {
                ++own;
            } else if (std::find(coverers.begin(), coverers.end(), owner.window) == coverers.end()) {
                coverers.push_back(owner.window);
            }
        }
    if (own == 0) return;
    for (int c : coverers) {
        Report rep;
        rep.kind = Kind::kButton;
        rep.window = look.WindowName(index, nullptr) + (name.empty() ? "" : " / " + name);
        rep.rect = r;
        rep.detail = std::string(look.IsInTree(c, index) ? "covered in part by its child window "
                                                    : "covered in part by the window ") +
                     look.WindowName(c, nullptr);
        look.Add(std::move(rep), "b" + look.WindowName(c, nullptr));
    }
}
}  // namespace

// The live buttons of a window that takes input now (a window from the top of the stack down
// to the first that takes every click, a modal one among them) with a part under a window
// composed later.
void CheckButtons(Look& look, int index) {
    if (!look.s.liveTest && look.s.windowAnswers.empty()) return;
    const ComposedWindow& cw = look.At(index);
    Widget* root = look.windows[static_cast<size_t>(cw.root)].widget;
    bool takesInput = false;
    for (Widget* w = look.screen.top; w; w = w->Below()) {
        if (w == root) takesInput = true;
        if (takesInput || TakesEveryClick(look.s, *w)) break;
    }
    if (!takesInput) return;
    if ((look.s.liveTest && look.s.liveTest(*cw.widget)) || ClickedOnFace(look.s, *cw.widget)) CheckButton(look, index, cw.visible, "", false);
    for (HitRegion* c = cw.widget->firstChild; c && look.s.liveTest; c = c->next) {
        if (c->AsWidget() || !look.s.liveTest(*c)) continue;
        const Rect r = IntersectRects(OffsetRect(c->GetRect(), Point{cw.abs.x, cw.abs.y}), cw.visible);
        CheckButton(look, index, r, TypeNameOf(*c), true);
    }
}


}  // namespace layout_check
