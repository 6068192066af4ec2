// The fixed layouts of the ranch scenes and their look-ups.
#include "breeding/ranch_layout.h"

#include "database/entities/ranch.h"

namespace {

// Each row holds the kinds 0 to 4 exactly once and gives the other six sites free building kinds,
// which may repeat (layout 2 has kind 8 on sites 5 and 6). AssignLayoutFacilitySlots depends on
// this, because a basic kind missing from a row would be looked up as site 0.
const uint8_t kSiteKinds[kRanchLayoutCount][kLayoutSiteCount] = {
    {3, 4, 6, 7, 2, 8, 1, 9, 10, 11, 0},  {4, 5, 6, 7, 3, 2, 9, 1, 10, 11, 0}, {2, 4, 6, 7, 3, 8, 8, 9, 1, 11, 0},
    {4, 5, 6, 7, 3, 2, 9, 1, 10, 11, 0},  {4, 5, 6, 7, 2, 3, 9, 9, 1, 0, 12},  {3, 5, 6, 7, 4, 2, 9, 1, 10, 0, 12},
    {3, 5, 6, 7, 4, 8, 1, 9, 2, 0, 12},   {4, 5, 6, 7, 3, 2, 9, 9, 1, 11, 0},  {3, 4, 6, 7, 2, 8, 0, 9, 10, 1, 12},
    {2, 4, 6, 7, 3, 8, 8, 9, 1, 11, 0},   {4, 5, 6, 7, 2, 3, 9, 9, 1, 0, 12},  {3, 5, 6, 7, 4, 2, 9, 1, 10, 0, 12},
    {3, 5, 6, 7, 4, 8, 1, 9, 2, 0, 12},   {4, 5, 6, 7, 3, 2, 9, 9, 1, 11, 0},
};

// Each row names every site once: sites 0-4 first, then 5-8, then 9 and 10, so nearer pictures are
// painted over farther ones. A site left out would not be drawn with the scene, and GetSiteRect
// would give it the last entry's place. A negative x lets a picture start left of the screen.
const LayoutEntry kDrawingOrder[kRanchLayoutCount][kLayoutSiteCount] = {
    {{0, 59, 1}, {336, 34, 3}, {-51, 66, 0}, {182, 82, 2}, {469, 77, 4}, {-107, 136, 5}, {242, 134, 7}, {64, 202, 6},
     {444, 190, 8}, {265, 287, 10}, {-30, 287, 9}},
    {{-105, 63, 0}, {181, 39, 2}, {484, 30, 4}, {35, 82, 1}, {334, 82, 3}, {-41, 152, 5}, {242, 134, 7}, {60, 200, 6},
     {414, 197, 8}, {-30, 287, 9}, {265, 287, 10}},
    {{473, 49, 4}, {0, 52, 1}, {335, 55, 3}, {-18, 70, 0}, {182, 82, 2}, {57, 145, 6}, {436, 124, 8}, {-116, 198, 5},
     {252, 198, 7}, {-30, 287, 9}, {265, 287, 10}},
    {{-135, 40, 0}, {185, 34, 2}, {484, 53, 4}, {36, 82, 1}, {337, 82, 3}, {-20, 144, 5}, {234, 131, 7}, {46, 199, 6},
     {425, 189, 8}, {-30, 287, 9}, {265, 287, 10}},
    {{-135, 40, 0}, {183, 30, 2}, {492, 29, 4}, {37, 69, 1}, {337, 77, 3}, {-19, 122, 5}, {240, 140, 7}, {83, 206, 6},
     {437, 191, 8}, {-30, 287, 9}, {265, 287, 10}},
    {{-16, 45, 0}, {180, 34, 2}, {518, 53, 4}, {40, 82, 1}, {333, 81, 3}, {0, 144, 5}, {239, 127, 7}, {53, 190, 6},
     {449, 182, 8}, {-30, 287, 9}, {275, 287, 10}},
    {{-84, 54, 0}, {175, 38, 2}, {518, 63, 4}, {28, 80, 1}, {334, 81, 3}, {77, 134, 6}, {448, 159, 8}, {-115, 182, 5},
     {240, 191, 7}, {-30, 287, 9}, {265, 287, 10}},
    {{-135, 40, 0}, {182, 41, 2}, {483, 42, 4}, {30, 79, 1}, {338, 79, 3}, {-68, 156, 5}, {237, 122, 7}, {66, 193, 6},
     {438, 180, 8}, {-30, 287, 9}, {265, 287, 10}},
    {{0, 59, 1}, {336, 34, 3}, {-51, 66, 0}, {182, 82, 2}, {469, 77, 4}, {64, 202, 6}, {449, 190, 8}, {-107, 136, 5},
     {242, 134, 7}, {275, 287, 10}, {-30, 287, 9}},
    {{473, 49, 4}, {0, 52, 1}, {335, 55, 3}, {-18, 70, 0}, {182, 82, 2}, {57, 145, 6}, {436, 124, 8}, {-116, 198, 5},
     {252, 198, 7}, {-30, 287, 9}, {265, 287, 10}},
    {{-135, 40, 0}, {183, 30, 2}, {492, 29, 4}, {37, 69, 1}, {337, 77, 3}, {-19, 122, 5}, {240, 140, 7}, {83, 206, 6},
     {437, 191, 8}, {-30, 287, 9}, {278, 290, 10}},
    {{-16, 45, 0}, {180, 34, 2}, {518, 53, 4}, {40, 82, 1}, {333, 81, 3}, {0, 144, 5}, {239, 127, 7}, {53, 190, 6},
     {449, 182, 8}, {-30, 287, 9}, {265, 287, 10}},
    {{-84, 54, 0}, {175, 38, 2}, {518, 63, 4}, {28, 80, 1}, {334, 81, 3}, {77, 134, 6}, {448, 159, 8}, {-115, 182, 5},
     {240, 191, 7}, {-30, 287, 9}, {265, 287, 10}},
    {{-135, 40, 0}, {182, 41, 2}, {483, 42, 4}, {30, 79, 1}, {338, 79, 3}, {-68, 156, 5}, {237, 122, 7}, {66, 193, 6},
     {438, 180, 8}, {-30, 287, 9}, {265, 287, 10}},
};

constexpr Rect kWholeScreen{0, 0, 800, 600};

}  // namespace

// The 0 for arguments out of range is also the kind of the main building, so a caller that must
// tell the two apart checks the range itself.
LayoutSiteKind GetLayoutSlotKind(uint32_t layout, uint32_t site) {
    if (layout >= kRanchLayoutCount || site >= kLayoutSiteCount) return 0;
    return kSiteKinds[layout][site];
}

LayoutEntry GetLayoutEntry(uint32_t layout, uint32_t index) {
    if (layout >= kRanchLayoutCount || index >= kLayoutSiteCount) return kDrawingOrder[0][0];
    return kDrawingOrder[layout][index];
}

// The 0 for a missing kind is also a real site number, so the answer alone does not show whether
// the kind was found.
uint32_t FindLayoutSite(uint32_t layout, LayoutSiteKind kind) {
    if (layout >= kRanchLayoutCount) return 0;
    for (uint32_t site = 0; site < kLayoutSiteCount; ++site)
        if (kSiteKinds[layout][site] == kind) return site;
    return 0;
}

// Site 4 of layout 0 is found in entry {469, 77, 4} and lies in the back row, so it gets 331 by
// 193 at (469, 77), ending at x 800. For a layout above 13 each entry read is the first one of
// layout 0, so the place is then (0, 59) for any site.
Rect GetSiteRect(uint32_t layout, uint32_t site) {
    LayoutEntry shown = GetLayoutEntry(layout, kLayoutSiteCount - 1);
    for (uint32_t i = 0; i < kLayoutSiteCount; ++i) {
        const LayoutEntry e = GetLayoutEntry(layout, i);
        if (e.site == site) {
            shown = e;
            break;
        }
    }
    // The back, middle and front rows.
    if (site <= 4) return Rect{shown.x, shown.y, 331, 193};
    if (site <= 8) return Rect{shown.x, shown.y, 378, 235};
    return Rect{shown.x, shown.y, 570, 313};
}

Rect GetPastureRect(uint32_t layout) {
    if (layout >= kRanchLayoutCount) return kWholeScreen;
    for (uint32_t site = 0; site < kLayoutSiteCount; ++site)
        if (kSiteKinds[layout][site] == kSitePasture) return GetSiteRect(layout, site);
    return kWholeScreen;
}

// Layout 0 has its pasture on site 4 and gives 1; layout 1 has it on site 5 and gives 0.
int IsPastureInFirstSlotGroup(uint32_t ranch) {
    const uint32_t layout = GetRanchLayout(ranch);
    for (uint32_t site = 0; site < 9; ++site)
        if (GetLayoutSlotKind(layout, site) == kSitePasture) return site <= 4 ? 1 : 0;
    return 0;
}

void AssignLayoutFacilitySlots(uint32_t ranch, int32_t layout) {
    const uint32_t l = layout == -1 ? GetRanchLayout(ranch) : static_cast<uint32_t>(layout);
    // The range is tested after the ranch's own layout has been fetched, so a stored layout above
    // 13 is turned away as well.
    if (layout < -1 || l >= kRanchLayoutCount) return;
    // In layout 0 the kinds 0 to 4 lie on sites 10, 6, 4, 0 and 1, which get facilities 1 to 5 in
    // that order. The slots of the free building sites are not touched.
    for (uint32_t kind = 0; kind <= 4; ++kind) SetRanchSlotFacility(ranch, FindLayoutSite(l, kind), kind + 1);
}
