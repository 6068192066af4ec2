// The cursor manager: picks the cursor for the pointer from the current region table.
#include "framework/cursor.h"

#include "framework/app.h"
#include "framework/screen.h"
#include "platform/platform.h"

// Keeps one current table of client rectangles with cursor indices and, beneath it, a stack of the
// tables it replaced. Load must run first, since it fills the handles and installs the base table.
// Push and Pop swap tables, then look up the pointer again; pointer updates go straight to ShowAt,
// which calls the platform only when the index changes.
CursorManager g_CursorManager;

namespace {
const char* const kCursorFiles[CursorManager::kCursorCount] = {nullptr, "HAND.CUR", "HAND2.CUR",
                                                               "MOUSE.ANI", "WAIT.ANI"};

Rect WholeClientArea() {
    Screen* s = g_App.FindScreen(g_MainWindowId);
    return s ? Rect{0, 0, s->width, s->height} : Rect{0, 0, 800, 600};
}

// Without a screen the point (-1, -1) misses a region starting at 0, 0, so index 0 is chosen.
Point CursorPosition() {
    Screen* s = g_App.FindScreen(g_MainWindowId);
    return s ? s->GetClientCursorPos() : Point{-1, -1};
}

// Right and bottom edges are outside: x 0 with width 800 covers 0 to 799, so adjoining rectangles
// never share a point.
bool Contains(const Rect& r, Point p) {
    return r.w > 0 && r.h > 0 && p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h;
}
}  // namespace

// The first matching rectangle wins, so where regions overlap the earlier one takes precedence.
int32_t CursorRegionTable::Find(Point p) const {
    for (int32_t i = 0; i < count; ++i)
        if (Contains(rects[i], p)) return indices[i];
    return 0;
}

void CursorManager::Load() {
    depth = 0;
    plat::Cursors* c = plat::Get().cursors;
    for (int i = 1; i < kCursorCount; ++i) {
        handles[i] = c ? c->Load(kCursorFiles[i]) : 0;
        loaded[i] = handles[i] != 0;
    }
    current = CursorRegionTable{1, {0}, {WholeClientArea()}};
    // No index equals -1, so the next ShowAt cannot return early as unchanged.
    shownIndex = -1;
    ShowAt(Point{0, 0});
}

void CursorManager::ShowAt(Point p) {
    int index = current.Find(p);
    if (index < 0 || index >= kCursorCount) index = 0;
    if (index == shownIndex) return;
    shownIndex = index;
    plat::Cursors* c = plat::Get().cursors;
    if (!c) return;
    // A cursor whose file could not be loaded is empty: nothing is shown over its regions.
    c->Set(index == 0 ? 0 : (loaded[index] ? handles[index] : -1));
}

void CursorManager::Push(int32_t n, const int32_t* indices, const Rect* rects) {
    CursorRegionTable table;
    table.count = n > 0 ? n : 0;
    table.indices.assign(indices, indices + table.count);
    table.rects.assign(rects, rects + table.count);
    if (depth < kStackDepth) {
        stack[depth++] = std::move(current);
        current = std::move(table);
        ShowAt(CursorPosition());
    } else {
        // The stack is full: the new table is not installed, but its cursor still shows.
        CursorRegionTable saved = std::move(current);
        current = std::move(table);
        shownIndex = -1;
        ShowAt(CursorPosition());
        // Depth stays at 10 and the former table rules again, so the next pointer update may
        // replace this cursor.
        current = std::move(saved);
    }
}

void CursorManager::Pop() {
    if (depth == 0) return;
    current = std::move(stack[--depth]);
    ShowAt(CursorPosition());
}

void CursorManager::Reset() {
    depth = 0;
    shownIndex = -1;
    if (plat::Cursors* c = plat::Get().cursors) c->Set(0);
    shownIndex = 0;
}

void InitCursors() { g_CursorManager.Load(); }

void PushSingleCursor(int32_t index) {
    // A rejected index pushes nothing, so it must not be matched by a Pop.
    if (index < 0 || index > 4) return;
    Rect whole = WholeClientArea();
    g_CursorManager.Push(1, &index, &whole);
}

void UpdateCursorAt(int32_t x, int32_t y) { g_CursorManager.ShowAt(Point{x, y}); }

void ResetCursors() { g_CursorManager.Reset(); }
