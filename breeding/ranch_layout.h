// The fixed layouts of the ranch scenes: what kind of site each of the 11 sites is, where the
// pictures of the sites stand and how large they are, and the sites a new ranch gets its basic
// facilities on.
#pragma once

#include <cstdint>

#include "framework/geometry.h"

constexpr uint32_t kRanchLayoutCount = 14;
constexpr uint32_t kLayoutSiteCount = 11;

// Site kinds: 0 main building, 1 second building, 2 pasture, 3 slope, 4 track, 5-12 free building
// sites of eight shapes.
using LayoutSiteKind = uint32_t;
constexpr LayoutSiteKind kSiteMainBuilding = 0;
constexpr LayoutSiteKind kSitePasture = 2;

// One entry of a layout's drawing order: where the picture of a site stands.
struct LayoutEntry {
    int32_t x, y;
    uint32_t site;
};

// The kind of a site; 0 for a layout above 13 or a site above 10.
LayoutSiteKind GetLayoutSlotKind(uint32_t layout, uint32_t site);
// Entry `index` of a layout's back-to-front drawing order; the first entry of layout 0 for a
// layout above 13 or an index above 10.
LayoutEntry GetLayoutEntry(uint32_t layout, uint32_t index);
// The first site of a kind in a layout; 0 when there is none.
uint32_t FindLayoutSite(uint32_t layout, LayoutSiteKind kind);
// The picture rectangle of a site: the place of the entry that shows it (the last entry's when
// none does) and the size of its row.
Rect GetSiteRect(uint32_t layout, uint32_t site);
// The rectangle of the first pasture site; the whole screen when the layout has none.
Rect GetPastureRect(uint32_t layout);
// 1 when the first pasture site of the ranch's layout lies in the back row (sites 0-4), 0 when it
// lies in the middle row (5-8) or there is none; front-row pastures are passed over.
int IsPastureInFirstSlotGroup(uint32_t ranch);
// Puts slot facilities 1-5 into the ranch's scene slots at the layout's sites of kinds 0-4;
// layout -1 takes the ranch's own layout, a layout above 13 does nothing.
void AssignLayoutFacilitySlots(uint32_t ranch, int32_t layout);
