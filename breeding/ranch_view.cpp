// The ranch scene.
#include "breeding/ranch_view.h"

#include <vector>

#include "breeding/ranch_layout.h"
#include "database/storage/calendar.h"
#include "database/storage/game_state.h"
#include "database/entities/ranch.h"
#include "framework/raster.h"
#include "media/picture_archive.h"

namespace {

// Marks a site that has no scenery picture; Seasonal turns it into key -1 for every season.
constexpr int16_t kNone = -1;
constexpr uint32_t kSeasons = 4;
constexpr uint32_t kShapes = 8;
constexpr uint32_t kColours = 8;
constexpr uint32_t kPictureStages = 4;

// Indexed by season with spring first. Autumn has offset 0, which is why the layout table can
// store autumn keys as its base values.
const int32_t kSeasonCode[kSeasons] = {1, 2, 0, 3};
// One step of 32 holds 8 colours with 4 season pictures each. Picture stage 2 has the lowest keys,
// followed by stages 1, 0 and 3.
const int32_t kPictureStageCode[kPictureStages] = {2 * 32, 1 * 32, 0, 3 * 32};

// Per layout, every key given by its autumn value.
struct LayoutKeys {
    // For the sites of the main and second building this is the start of a block of 128 keys, to
    // which BasicBuildingKey adds stage and colour; for other sites it is a plain scenery key.
    int16_t site[kLayoutSiteCount];
    int16_t slope, track, background;
    // Both are site kinds from 8 to 12 and must agree with the building's key in `site`, which is
    // (shape - 5) * 128. In layout 0 main shape 12 goes with 896 and second shape 9 with 512.
    uint8_t mainShape, secondShape;
};

const LayoutKeys kLayoutKeys[kRanchLayoutCount] = {
    {{76, kNone, 80, kNone, 64, 84, 512, 88, 92, 96, 896}, 68, 24, 300, 12, 9},
    {{116, kNone, 120, kNone, 112, 100, 124, 512, 128, 132, 896}, 104, 24, 304, 12, 9},
    {{136, kNone, 152, kNone, 148, 156, 160, kNone, 640, 164, 896}, 140, 24, 308, 12, 10},
    {{kNone, 188, 192, kNone, 180, 168, kNone, 512, 196, 200, 896}, 172, 24, 312, 12, 9},
    {{kNone, kNone, kNone, kNone, 204, 216, kNone, kNone, 640, 768, kNone}, 208, 24, 316, 11, 10},
    {{232, kNone, kNone, 236, kNone, 220, kNone, 512, 244, 768, 248}, 224, 28, 320, 11, 9},
    {{264, 268, kNone, kNone, 272, 276, 384, kNone, 252, 768, 280}, 256, 28, 324, 11, 8},
    {{kNone, kNone, kNone, kNone, 296, 284, kNone, kNone, 640, kNone, 896}, 288, 24, 328, 12, 10},
    {{76, kNone, 152, 236, 64, kNone, 512, kNone, 244, 768, kNone}, 68, 24, 0, 9, 11},
    {{136, kNone, 152, kNone, 148, 156, 160, kNone, 640, 164, 896}, 140, 24, 4, 12, 10},
    {{kNone, kNone, kNone, 236, 204, 216, kNone, 88, 640, 768, 248}, 208, 24, 8, 11, 10},
    {{232, kNone, kNone, kNone, 272, 220, kNone, 512, 196, 768, 280}, 224, 28, 12, 11, 9},
    {{264, kNone, kNone, 236, 272, 276, 384, kNone, 252, 768, kNone}, 256, 28, 16, 11, 8},
    {{184, 124, kNone, 236, 296, 284, kNone, kNone, 640, 164, 896}, 288, 24, 20, 12, 10},
};

// The sign is tested before the offset is added; otherwise a missing picture would turn into a
// valid key, as -1 + 1 = 0 in spring. A base of 68 gives 69 in spring and 71 in winter.
int32_t Seasonal(int32_t autumnKey, uint32_t season) {
    return autumnKey < 0 || season >= kSeasons ? -1 : autumnKey + kSeasonCode[season];
}

// The archive of what stands in a slot; the background and the open sites are all in the last.
KeyedPictureArchive& ArchiveOf(uint32_t slotFacility) {
    // Facilities without a case of their own, such as 0 and 3 to 5, fall to the last archive. Keys
    // are numbered per archive, so a key only means something together with the facility it was
    // made for.
    switch (slotFacility) {
        case 1: return g_KeyedArchives[kFacilityArchiveType1];
        case 2: return g_KeyedArchives[kFacilityArchiveType2];
        case 6: return g_KeyedArchives[kFacilityArchiveType6];
        case 7: return g_KeyedArchives[kFacilityArchiveType7];
        case 8: return g_KeyedArchives[kFacilityArchiveType8];
        case 9: return g_KeyedArchives[kFacilityArchiveType9];
        case 10: return g_KeyedArchives[kFacilityArchiveType10];
        case 11: return g_KeyedArchives[kFacilityArchiveType11];
        default: return g_KeyedArchives[kFacilityArchiveOther];
    }
}

void DrawKey(Panel& panel, uint32_t slotFacility, int32_t key, int32_t x, int32_t y, int mode) {
    if (key < 0) return;
    DrawPictureByKey(ArchiveOf(slotFacility), key, x, y, mode, panel);
}

// The scene's own pictures go to the memo as one list: the main screen paints the same ranch every
// week.
void AddSceneKey(std::vector<SceneDraw>& draws, uint32_t slotFacility, int32_t key, int32_t x, int32_t y, int mode) {
    // Entries with key -1 are listed too, unlike in DrawKey, which stops them. The entry points to
    // the archive rather than holding a copy of it.
    draws.push_back(SceneDraw{&ArchiveOf(slotFacility), key, x, y, mode});
}

}  // namespace

int32_t SeasonCode(uint32_t season) { return season < kSeasons ? kSeasonCode[season] : 0; }

int32_t BackgroundPictureKey(uint32_t layout, uint32_t season) {
    return layout < kRanchLayoutCount ? Seasonal(kLayoutKeys[layout].background, season) : -1;
}

int32_t GetSceneryKey(uint32_t layout, uint32_t site, uint32_t season) {
    if (layout >= kRanchLayoutCount || site >= kLayoutSiteCount) return -1;
    return Seasonal(kLayoutKeys[layout].site[site], season);
}

int32_t SlopePictureKey(uint32_t layout, uint32_t season) {
    return layout < kRanchLayoutCount ? Seasonal(kLayoutKeys[layout].slope, season) : -1;
}

int32_t TrackPictureKey(uint32_t layout, uint32_t season) {
    return layout < kRanchLayoutCount ? Seasonal(kLayoutKeys[layout].track, season) : -1;
}

int32_t BuildingSiteKey(uint32_t season, uint32_t shape) {
    if (season >= kSeasons || shape >= kShapes) return -1;
    // The building sites take keys 32 to 63 of the last archive: 8 shapes with 4 seasons each.
    // Winter and shape 7 give 3 + 28 + 32 = 63. The shape here counts from 0, so callers take 5
    // off a site kind first.
    return kSeasonCode[season] + static_cast<int32_t>(shape) * 4 + 32;
}

int32_t BasicBuildingKey(uint32_t layout, uint32_t site, uint32_t season, uint32_t colour, uint32_t pictureStage) {
    const int32_t key = GetSceneryKey(layout, site, season);
    if (key < 0 || colour >= kColours || pictureStage >= kPictureStages) return -1;
    // Site 10 of layout 0 in summer, with colour 3 and picture stage 1, gives 896 + 2 + 32 + 12 =
    // 942. The range checks on colour and stage keep the sum inside the building's block of 128.
    return key + kPictureStageCode[pictureStage] + static_cast<int32_t>(colour) * 4;
}

int32_t FacilityPictureKey(uint32_t season, uint32_t colour, uint32_t pictureStage, uint32_t slotFacility,
                           uint32_t shape) {
    if (season >= kSeasons || colour >= kColours || pictureStage >= kPictureStages || shape >= kShapes) return -1;
    // The facility is only checked here and has no part in the key: it picks the archive, so
    // facilities 6 to 11 share one numbering.
    if (slotFacility < 6 || slotFacility > 11) return -1;
    // A shape takes 128 keys, 4 picture stages of 32. Autumn, colour 2, picture stage 3 and shape
    // 1 give 0 + 96 + 128 + 8 = 232.
    return kSeasonCode[season] + kPictureStageCode[pictureStage] + static_cast<int32_t>(shape) * 128 +
           static_cast<int32_t>(colour) * 4;
}

// Upgrade 2 wins over any stage, while upgrade 1 changes nothing here, unlike in BarnPictureStage.
uint32_t BasicPictureStage(uint32_t upgrade, uint32_t stage) {
    if (upgrade == 2) return 3;
    if (stage == 1) return 1;
    return stage >= 2 ? 2 : 0;
}

// Once the site is upgraded the stage no longer counts. Without an upgrade only stage 2 changes
// the picture; every other stage gives 0.
uint32_t BarnPictureStage(uint32_t upgrade, uint32_t stage) {
    if (upgrade == 1) return 2;
    if (upgrade == 2) return 3;
    return stage == 2 ? 1 : 0;
}

// Any building number other than 2 gets the main building's shape. The 5 for a bad layout still
// gives a valid shape 0 when the caller takes 5 off.
uint32_t GetBuildingSiteShape(uint32_t layout, uint32_t building) {
    if (layout >= kRanchLayoutCount) return 5;
    return building == 2 ? kLayoutKeys[layout].secondShape : kLayoutKeys[layout].mainShape;
}

int CanBuildOnSite(uint32_t layout, uint32_t site, uint32_t slotFacility) {
    const bool builds = slotFacility == 1 || slotFacility == 2 || (slotFacility >= 5 && slotFacility <= 11);
    if (!builds || layout >= kRanchLayoutCount || site >= kLayoutSiteCount) return 0;
    // Only the layout is asked, not the ranch, so a site that already holds a facility gets 1 as
    // well.
    return GetLayoutSlotKind(layout, site) >= 5 ? 1 : 0;
}

void DrawSceneItem(Panel& panel, uint32_t slotFacility, int32_t key, int32_t x, int32_t y) {
    DrawKey(panel, slotFacility, key, x, y, kRasterCopyNonZero);
}

void DrawSitePreview(Panel& panel, uint32_t slotFacility, int32_t key, int32_t x, int32_t y) {
    DrawKey(panel, slotFacility, key, x, y, kRasterBlendNonZero);
}

namespace {

// The pictures of a detailed ranch's scene, in drawing order; false (and none) for other ids.
bool ListRanchScene(uint32_t ranch, std::vector<SceneDraw>& draws) {
    draws.clear();
    if (!IsRanchDetailed(ranch)) return false;
    const uint32_t season = GetCurrentSeason();
    const uint32_t layout = GetRanchLayout(ranch);
    const uint32_t basicStage = GetRanchFacilityA(ranch);
    const bool player = IsPlayerRanch(ranch) != 0;
    // Room for the background and one picture for each of the 11 sites.
    draws.reserve(kLayoutSiteCount + 1);
    // The background must come first and is copied whole, zero pixels included; the pictures after
    // it leave their zero pixels out so that it shows through.
    AddSceneKey(draws, 0, BackgroundPictureKey(layout, season), 0, 0, kRasterCopy);
    // The background's key is -1 for such a layout, and the list ends with that single entry.
    if (layout >= kRanchLayoutCount) return true;
    // Looked up once before the loop because the second building needs the main building's slot,
    // whichever of the two is drawn first.
    const uint32_t mainSite = FindLayoutSite(layout, kSiteMainBuilding);
    for (uint32_t i = 0; i < kLayoutSiteCount; ++i) {
        const LayoutEntry entry = GetLayoutEntry(layout, i);
        const uint32_t d = entry.site;
        const uint32_t e = GetLayoutSlotKind(layout, d);
        const uint32_t colour = GetRanchSlotLevel(ranch, d);
        int32_t key = -1;
        uint32_t archive = 0;
        if (e == 0 || e == 1) {
            const uint32_t building = e == 0 ? 1 : 2;
            if (player && IsFacilityUnderWork(building)) {
                // The archive stays 0 here, since the building site pictures lie in the last
                // archive and not in the building's own.
                key = BuildingSiteKey(season, GetBuildingSiteShape(layout, building) - 5);
            } else {
                // Both buildings take the look of the main building's upgrade.
                const uint32_t u = GetRanchSlotState(ranch, e == 0 ? d : mainSite);
                key = BasicBuildingKey(layout, d, season, colour, BasicPictureStage(u, basicStage));
                archive = building;
            }
        } else if (e == 2) {
            key = GetSceneryKey(layout, d, season);
        } else if (e == 3) {
            key = GetRanchFacilityC(ranch) != 0 ? SlopePictureKey(layout, season) : GetSceneryKey(layout, d, season);
        } else if (e == 4) {
            // The scenery key may be -1: in layout 0 the track's site 1 has none, so without a
            // track nothing is added there.
            key = GetRanchFacilityD(ranch) != 0 ? TrackPictureKey(layout, season) : GetSceneryKey(layout, d, season);
        } else if (e <= 12) {
            const uint32_t h = GetRanchSlotFacility(ranch, d);
            if (h == 0) {
                key = GetSceneryKey(layout, d, season);
            } else if (player && IsFacilityUnderWork(h)) {
                // Kinds 5 to 12 become shapes 0 to 7. The facility stays out of the archive choice
                // until its work is over.
                key = BuildingSiteKey(season, e - 5);
            } else {
                // The stage belongs to the facility type, while colour and upgrade are read from
                // the slot it stands on.
                const uint32_t stage = GetRanchFacilityByType(ranch, h);
                key = FacilityPictureKey(season, colour, BarnPictureStage(GetRanchSlotState(ranch, d), stage), h, e - 5);
                archive = h;
            }
        }
        AddSceneKey(draws, archive, key, entry.x, entry.y, kRasterCopyNonZero);
    }
    return true;
}

}  // namespace

void DrawRanchView(Panel& panel, uint32_t ranch) {
    std::vector<SceneDraw> draws;
    if (ListRanchScene(ranch, draws)) g_RanchPictureMemo.DrawScene(draws, panel);
}

// Builds the same list as DrawRanchView from the ranch's present state, so the answer holds only
// as long as ranch, season and memo stay unchanged before the drawing.
bool RanchViewCoversPanel(const Panel& panel, uint32_t ranch) {
    std::vector<SceneDraw> draws;
    return ListRanchScene(ranch, draws) && g_RanchPictureMemo.CoversPanel(draws, panel);
}
