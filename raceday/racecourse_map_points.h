// The three racecourse maps: which racecourses each shows, and per racecourse the point on the map
// and the point beside its legend entry. The map window and the data builder's maps share them.
#pragma once

#include <cstdint>

struct MapPoint {
    int16_t x, y;
};

struct MapEntryPoints {
    MapPoint map;
    MapPoint legend;
};

inline constexpr uint32_t kRacecourseMapCount = 3;

inline constexpr MapEntryPoints kMap0Points[19] = {
    {{406, 162}, {48, 428}},  {{384, 204}, {48, 460}},  {{352, 145}, {48, 492}},  {{259, 257}, {48, 524}},
    {{397, 178}, {282, 428}}, {{363, 309}, {282, 460}}, {{329, 213}, {282, 492}}, {{393, 158}, {282, 524}},
    {{45, 236}, {552, 204}},  {{324, 209}, {552, 236}}, {{313, 217}, {552, 268}}, {{58, 255}, {552, 300}},
    {{368, 312}, {552, 332}}, {{53, 243}, {552, 364}},  {{379, 192}, {552, 396}}, {{406, 162}, {552, 428}},
    {{397, 178}, {552, 460}}, {{260, 273}, {552, 492}}, {{379, 192}, {552, 524}},
};

inline constexpr MapEntryPoints kMap1Points[19] = {
    {{87, 189}, {410, 326}},  {{98, 198}, {602, 294}},  {{188, 245}, {410, 230}}, {{157, 137}, {410, 262}},
    {{197, 253}, {410, 294}}, {{183, 269}, {410, 358}}, {{191, 248}, {410, 390}}, {{188, 207}, {410, 422}},
    {{182, 256}, {410, 454}}, {{195, 242}, {410, 486}}, {{152, 225}, {602, 230}}, {{184, 175}, {602, 262}},
    {{196, 262}, {602, 326}}, {{252, 337}, {602, 358}}, {{257, 328}, {602, 390}}, {{220, 320}, {602, 422}},
    {{244, 327}, {602, 454}}, {{242, 332}, {602, 486}}, {{348, 356}, {410, 518}},
};

inline constexpr MapEntryPoints kMap2Points[3] = {
    {{182, 178}, {78, 264}},
    {{236, 364}, {154, 480}},
    {{640, 452}, {476, 536}},
};

struct RacecourseMapInfo {
    const MapEntryPoints* points;
    uint32_t count;
    int32_t pictureKey;   // keyed picture of the scene archive
};

inline constexpr RacecourseMapInfo kRacecourseMaps[kRacecourseMapCount] = {
    {kMap0Points, 19, 29},
    {kMap1Points, 19, 28},
    {kMap2Points, 3, 30},
};

// The racecourse shown at an entry of a map: 10-28 on map 0, 30-48 on map 1, 50, 29 and 49 on map 2.
inline constexpr uint32_t RacecourseOfMapEntry(uint32_t map, uint32_t entry) {
    constexpr uint32_t kMap2Courses[3] = {50, 29, 49};
    if (map == 0) return 10 + entry;
    if (map == 1) return 30 + entry;
    return kMap2Courses[entry < 3 ? entry : 0];
}

// The map and entry of a racecourse; false for a racecourse on no map.
inline constexpr bool FindRacecourseOnMap(uint32_t racecourse, uint32_t* map, uint32_t* entry) {
    if (racecourse >= 10 && racecourse <= 28) {
        *map = 0;
        *entry = racecourse - 10;
        return true;
    }
    if (racecourse >= 30 && racecourse <= 48) {
        *map = 1;
        *entry = racecourse - 30;
        return true;
    }
    if (racecourse == 50 || racecourse == 29 || racecourse == 49) {
        *map = 2;
        *entry = racecourse == 50 ? 0 : (racecourse == 29 ? 1 : 2);
        return true;
    }
    return false;
}
