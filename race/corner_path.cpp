// The corner tables, made once from a few key rows, and the corner projection.
#include "race/corner_path.h"

#include <cstddef>
#include <vector>

namespace {

// Key rows of the bend. Between two key rows every value moves on linearly by row; between lane
// lines 0 and 17 of a row the lane centres move on linearly by line. Centres are the middle of
// the sprite; sizes per class 0-2 (0 x 0: no frame). The runners come in small along the far side
// from the right, swing round towards the stands at about row 30, where they are seen head on,
// and pass close in front of the camera at row 64 with the inner lanes beyond the right edge.
struct KeyRow {
    int row;
    int16_t innerX, innerY, outerX, outerY;
    int16_t size[kCornerClasses][2];
};
constexpr KeyRow kKeyRows[] = {
    {0, 1330, 170, 1120, 166, {{0, 0}, {4, 10}, {4, 10}}},
    {3, 1218, 170, 1090, 167, {{4, 12}, {4, 12}, {6, 12}}},
    {10, 1050, 170, 890, 170, {{4, 12}, {6, 14}, {8, 14}}},
    {20, 880, 177, 700, 178, {{10, 26}, {12, 28}, {14, 28}}},
    {26, 800, 192, 610, 192, {{12, 36}, {16, 36}, {20, 36}}},
    {30, 772, 206, 560, 205, {{16, 44}, {20, 44}, {24, 44}}},
    {34, 784, 228, 525, 225, {{20, 52}, {28, 54}, {28, 56}}},
    {45, 900, 290, 470, 282, {{28, 76}, {44, 80}, {40, 84}}},
    {56, 1300, 382, 430, 380, {{44, 112}, {80, 124}, {56, 140}}},
    {59, 1475, 410, 419, 408, {{48, 124}, {100, 144}, {68, 164}}},
    {64, 1750, 458, 401, 461, {{0, 0}, {144, 188}, {88, 220}}},
};

// The first lane line a row shows (all lines from it to 17 are shown).
int FirstShownLine(int row) {
    if (row <= 1) return 8;
    if (row == 2) return 5;
    if (row <= 57) return 0;
    if (row <= 59) return 2;
    if (row == 60) return 4;
    if (row == 61) return 5;
    if (row <= 63) return 6;
    return 7;
}

constexpr uint32_t kNoExtras = 0xFFFFFFFF;

// Sizes snap to steps that grow with them, so that neighbouring rows share their frames.
int Snap(int v) { return v - (v >= 64 ? v % 8 : (v >= 16 ? v % 4 : v % 2)); }

// Overlay cells as parts of the frame, in 64ths: x, y, width, height.
constexpr int kCellShape[kCornerCellKinds][4] = {
    {0, 52, 64, 12},                                   // dust under the hooves
    {22, 0, 20, 14},                                   // gear on the head
    {12, 50, 8, 14}, {22, 50, 8, 14}, {34, 50, 8, 14}, {44, 50, 8, 14},   // the four legs
    {26, 2, 12, 12},                                   // face mark
};

struct Tables {
    CornerPoint points[kCornerRows][kCornerLaneLines];
    CornerPoint ground[kCornerRows][kCornerLaneLines];
    CornerSize sizes[kCornerRows][kCornerClasses];
    int sizeIndex[kCornerRows][kCornerClasses];   // into the distinct frames; -1 without a frame
    // One frame per size, apart for the far and the near rows: their silks take other indexes.
    struct Frame {
        CornerSize size;
        bool near;
    };
    std::vector<Frame> distinct;
    std::vector<uint32_t> frameAt, overlayAt, extrasAt;   // per distinct size
    uint32_t sheetBytes = 0, overlayBytes = 0, extrasBytes = 0;

    Tables() {
        for (int r = 0; r < kCornerRows; ++r) BuildRow(r);
        for (int r = 0; r < kCornerRows; ++r)
            for (int c = 0; c < kCornerClasses; ++c) sizeIndex[r][c] = IndexOf(sizes[r][c], r >= kCornerNearRow);
        frameAt.assign(distinct.size(), 0);
        overlayAt.assign(distinct.size(), 0);
        extrasAt.assign(distinct.size(), kNoExtras);
        for (std::size_t i = 0; i < distinct.size(); ++i) {
            frameAt[i] = sheetBytes;
            sheetBytes += static_cast<uint32_t>(distinct[i].size.w * distinct[i].size.h);
            overlayAt[i] = overlayBytes;
            for (int kind = kCornerCellGear; kind < kCornerCellKinds; ++kind) {
                CornerSize cell = CellSize(distinct[i].size, kind);
                overlayBytes += static_cast<uint32_t>(cell.w * cell.h) * (kind == kCornerCellFace ? kCornerFaceGroups : 1);
            }
        }
        for (int r = kCornerExtrasRow; r < kCornerRows; ++r)
            for (int c = 0; c < kCornerClasses; ++c) {
                int i = sizeIndex[r][c];
                if (i < 0 || extrasAt[i] != kNoExtras) continue;
                extrasAt[i] = extrasBytes;
                CornerSize cell = CellSize(distinct[i].size, kCornerCellExtras);
                extrasBytes += static_cast<uint32_t>(cell.w * cell.h);
            }
    }

    void BuildRow(int r) {
        std::size_t k = 0;
        while (kKeyRows[k + 1].row < r) ++k;
        const KeyRow& a = kKeyRows[k];
        const KeyRow& b = r == a.row ? a : kKeyRows[k + 1];
        const int t = r - a.row, n = b.row - a.row;
        auto lerp = [t, n](int from, int to) { return n == 0 ? from : from + (to - from) * t / n; };
        const KeyRow* exact = t == 0 ? &a : (t == n ? &b : nullptr);
        for (int c = 0; c < kCornerClasses; ++c) {
            if (exact) {
                sizes[r][c] = CornerSize{exact->size[c][0], exact->size[c][1]};
            } else if (a.size[c][0] == 0 || b.size[c][0] == 0) {
                sizes[r][c] = CornerSize{};
            } else {
                sizes[r][c] = CornerSize{static_cast<int16_t>(Snap(lerp(a.size[c][0], b.size[c][0]))),
                                         static_cast<int16_t>(Snap(lerp(a.size[c][1], b.size[c][1])))};
            }
        }
        const int innerX = lerp(a.innerX, b.innerX), innerY = lerp(a.innerY, b.innerY);
        const int outerX = lerp(a.outerX, b.outerX), outerY = lerp(a.outerY, b.outerY);
        for (int line = 0; line < kCornerLaneLines; ++line) {
            const CornerSize s = sizes[r][CornerSizeClass(line)];
            const int cx = innerX + (outerX - innerX) * line / 17, cy = innerY + (outerY - innerY) * line / 17;
            // A line without a frame in this row stands on the ground of the largest class.
            const int h = s.h ? s.h : sizes[r][kCornerClasses - 1].h;
            ground[r][line] = CornerPoint{static_cast<int16_t>(cx), static_cast<int16_t>(cy + h / 2)};
            if (line < FirstShownLine(r)) continue;
            points[r][line] = CornerPoint{static_cast<int16_t>(cx - s.w / 2 - 40), static_cast<int16_t>(cy - s.h / 2)};
        }
    }

    int IndexOf(CornerSize s, bool near) {
        if (s.w == 0 || s.h == 0) return -1;
        for (std::size_t i = 0; i < distinct.size(); ++i)
            if (distinct[i].size.w == s.w && distinct[i].size.h == s.h && distinct[i].near == near)
                return static_cast<int>(i);
        distinct.push_back(Frame{s, near});
        return static_cast<int>(distinct.size() - 1);
    }

    static CornerSize CellSize(CornerSize frame, int kind) {
        return CornerSize{static_cast<int16_t>(frame.w * kCellShape[kind][2] / 64),
                          static_cast<int16_t>(frame.h * kCellShape[kind][3] / 64)};
    }
};

const Tables& T() {
    static const Tables tables;   // made once, on first use from either thread
    return tables;
}

bool ValidRow(int row) { return row >= 0 && row < kCornerRows; }
bool ValidClass(int c) { return c >= 0 && c < kCornerClasses; }

}  // namespace

int32_t CornerRowThreshold(int row) { return 800 * (row - 2) / 62; }

int CornerSizeClass(int laneLine) { return laneLine <= 1 ? 0 : (laneLine <= 7 ? 1 : 2); }

CornerPoint GetCornerLanePoint(int row, int laneLine) {
    if (!ValidRow(row) || laneLine < 0 || laneLine >= kCornerLaneLines) return CornerPoint{};
    return T().points[row][laneLine];
}

CornerPoint GetCornerLaneGround(int row, int laneLine) {
    if (!ValidRow(row) || laneLine < 0 || laneLine >= kCornerLaneLines) return CornerPoint{};
    return T().ground[row][laneLine];
}

CornerSize GetCornerFrameSize(int row, int sizeClass) {
    if (!ValidRow(row) || !ValidClass(sizeClass)) return CornerSize{};
    return T().sizes[row][sizeClass];
}

uint32_t GetCornerFrameOffset(int row, int sizeClass) {
    if (!ValidRow(row) || !ValidClass(sizeClass)) return 0;
    int i = T().sizeIndex[row][sizeClass];
    return i < 0 ? 0 : T().frameAt[i];
}

uint32_t GetCornerSheetBytes() { return T().sheetBytes; }
uint32_t GetCornerOverlayBytes() { return T().overlayBytes; }
uint32_t GetCornerExtrasBytes() { return T().extrasBytes; }

CornerCell GetCornerCell(int row, int sizeClass, int kind) {
    if (!ValidRow(row) || !ValidClass(sizeClass) || kind < 0 || kind >= kCornerCellKinds) return CornerCell{};
    if (kind == kCornerCellExtras && row < kCornerExtrasRow) return CornerCell{};
    const Tables& t = T();
    int i = t.sizeIndex[row][sizeClass];
    if (i < 0) return CornerCell{};
    const CornerSize frame = t.distinct[i].size;
    const CornerSize cell = Tables::CellSize(frame, kind);
    if (cell.w < 2 || cell.h < 2) return CornerCell{};
    uint32_t offset = kind == kCornerCellExtras ? t.extrasAt[i] : t.overlayAt[i];
    for (int k = kCornerCellGear; k < kind; ++k) {
        CornerSize before = Tables::CellSize(frame, k);
        offset += static_cast<uint32_t>(before.w * before.h);
    }
    return CornerCell{static_cast<int16_t>(frame.w * kCellShape[kind][0] / 64),
                      static_cast<int16_t>(frame.h * kCellShape[kind][1] / 64), cell.w, cell.h, offset};
}

bool CornerPathPoint(int32_t depth, int32_t lane, bool flipped, CornerPlace& out) {
    if (depth < CornerRowThreshold(0) || depth >= CornerRowThreshold(kCornerRows - 1)) return false;
    if (lane < 0) return false;
    int r = 0;
    while (r + 1 < kCornerRows - 1 && CornerRowThreshold(r + 1) <= depth) ++r;
    const int c = lane / 10, f = lane % 10;
    const int e = f != 0 ? c + 1 : c;
    if (e >= kCornerLaneLines) return false;
    const Tables& t = T();
    const int cls = CornerSizeClass(c);
    const CornerPoint p0 = t.points[r][c], p1 = t.points[r + 1][c];
    if (p0.x == kCornerNone || p1.x == kCornerNone) return false;
    const int32_t d0 = CornerRowThreshold(r), d1 = CornerRowThreshold(r + 1), span = d1 - d0, k = depth - d0;
    const CornerSize s0 = t.sizes[r][cls], s1 = t.sizes[r + 1][cls];
    int32_t x = p0.x + k * ((s1.w - s0.w) / 2 + p1.x - p0.x) / span;
    int32_t y = p0.y + k * ((s1.h - s0.h) / 2 + p1.y - p0.y) / span;
    if (e != c) {
        const CornerPoint q0 = t.points[r][e];
        CornerPoint q1 = t.points[r + 1][e];
        if (q0.x == kCornerNone || q1.x == kCornerNone) return false;
        int32_t qx1 = q1.x, qy1 = q1.y;
        const int clsE = CornerSizeClass(e);
        if (clsE != cls) {
            qx1 += (t.sizes[r + 1][clsE].w - t.sizes[r + 1][cls].w) / 2;
            qy1 += (t.sizes[r + 1][clsE].h - t.sizes[r + 1][cls].h) / 2;
        }
        const int32_t xe = q0.x + k * (qx1 - q0.x) / span, ye = q0.y + k * (qy1 - q0.y) / span;
        x += f * (xe - x) / 10;
        y += f * (ye - y) / 10;
    }
    x += 40;
    if (flipped) x = kCornerViewWidth - s0.w - x;
    if (s0.w == 0 || s0.h == 0) return false;
    out.x = x;
    out.y = y;
    out.size = s0;
    out.row = r;
    out.sizeClass = cls;
    out.frameOffset = GetCornerFrameOffset(r, cls);
    return true;
}
