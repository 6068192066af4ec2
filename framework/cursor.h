// The mouse cursors: five cursors, a table of client rectangles each with its cursor, and a
// stack of up to 10 saved tables.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/geometry.h"

struct CursorRegionTable {
    int32_t count = 0;
    std::vector<int32_t> indices;
    std::vector<Rect> rects;
    int32_t Find(Point p) const;
};

class CursorManager {
public:
    static constexpr int kCursorCount = 5;
    static constexpr int kStackDepth = 10;

    void Load();
    void Push(int32_t n, const int32_t* indices, const Rect* rects);
    void Pop();
    void Reset();
    void ShowAt(Point p);
    int32_t Depth() const { return depth; }
    const CursorRegionTable& Current() const { return current; }

    int handles[kCursorCount] = {};
    bool loaded[kCursorCount] = {};
    CursorRegionTable current;
    CursorRegionTable stack[kStackDepth];
    int32_t depth = 0;
    int shownIndex = -1;
};

extern CursorManager g_CursorManager;

void InitCursors();
void PushSingleCursor(int32_t index);
void UpdateCursorAt(int32_t x, int32_t y);
void ResetCursors();
