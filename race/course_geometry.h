// The course geometry of the racecourses (RZQDATAE.RZQ): per racecourse a chain of course-map
// points for every race, the path strip's items and the start table that finds a race's first
// point and first item.
#pragma once

#include <cstdint>

#include "race/scroll_layer.h"

inline constexpr const char* kCourseGeometryFile = "RZQDATAE.RZQ";

// RZQDATAE.RZQ: a directory of 68 entries of five little-endian 32-bit values (offset and count of
// the points, offset and count of the items, offset of the start table); the tables lie anywhere
// behind it and racecourses may share them.
inline constexpr uint32_t kCourseGeometryEntries = 68;
inline constexpr uint32_t kCourseGeometryEntryBytes = 20;
inline constexpr uint32_t kCoursePointBytes = 8;
inline constexpr uint32_t kCourseItemBytes = 4;
inline constexpr uint32_t kCourseStartTableBytes = 112;
inline constexpr int kMaxCoursePoints = 100;
inline constexpr int kMaxCourseItems = 50;
inline constexpr uint8_t kNoCourseIndex = 255;   // a start-table byte: no marker, no strip items

// Two halves of 28 two-byte entries (turf, then dirt) by distance index: the first point of the
// race's chain, then its first path item (kNoCourseIndex: none).
using CourseStartTable = uint8_t[kCourseStartTableBytes];

// A racecourse's entry of the directory: where its tables lie and how long they are.
struct CourseGeometryEntry {
    uint32_t pointsAt = 0, pointCount = 0;
    uint32_t itemsAt = 0, itemCount = 0;
    uint32_t startAt = 0;
};
// Reads an entry from its 20 stored bytes.
CourseGeometryEntry ReadCourseGeometryEntry(const uint8_t* bytes);

// One point of the course map (x, y in the 232 x 112 map picture) with the metres still to run
// there; `next` at or past the point count ends the chain.
struct CoursePoint {
    int16_t x = 0, y = 0;
    int16_t metresToGo = 0;
    uint16_t next = 0;
};

// The geometry of the racecourse last loaded.
struct CourseGeometry {
    CoursePoint points[kMaxCoursePoints];
    int pointCount = 0;
    CourseItem items[kMaxCourseItems];
    int itemCount = 0;
    CourseStartTable startTable = {};

    // The first point and the first item of a race; kNoCourseIndex for a surface past 1 or a
    // distance index past 27.
    uint8_t FirstPoint(uint32_t surface, uint32_t distanceIndex) const;
    uint8_t FirstItem(uint32_t surface, uint32_t distanceIndex) const;
};

extern CourseGeometry g_CourseGeometry;

// Loads the geometry of racecourse `course` into g_CourseGeometry; 1 when it was read. Nothing is
// opened for an id of 68 or more. A file that cannot be opened ends the program (FatalFileOpen).
// An entry with more than 100 points or 50 items, or whose tables do not lie wholly inside the
// file, is refused like a missing one: result 0, both counts 0 and a start table of "none".
int LoadCourseGeometry(uint16_t course);
