// The course geometry file and the racecourse's tables in memory.
#include "race/course_geometry.h"

#include <cstring>

#include "database/storage/fatal.h"
#include "database/storage/record_bytes.h"
#include "framework/file.h"

// Fills one shared geometry table from the course file and answers which point and strip item a
// race starts with. Loading empties the table first, checks the directory entry, reads the three
// tables into local buffers and copies them over once all the reads have succeeded. A lookup
// afterwards therefore finds either a whole racecourse or none. Each load replaces the racecourse
// before it.
CourseGeometry g_CourseGeometry;

namespace {

uint8_t StartByte(const CourseGeometry& g, uint32_t surface, uint32_t distanceIndex, uint32_t byte) {
    if (surface > 1 || distanceIndex >= kCourseStartTableBytes / 4) return kNoCourseIndex;
    // The surface picks a half of 56 bytes, the distance index a pair in it, and byte the point
    // (0) or the item (1). Dirt, index 3, item: 56 + 6 + 1 = 63. The highest is 56 + 54 + 1 = 111.
    return g.startTable[surface * (kCourseStartTableBytes / 2) + distanceIndex * 2 + byte];
}

// Nothing of an earlier racecourse stays: no points, no items, every start "none".
void ClearGeometry(CourseGeometry& g) {
    // Zeroing the counts leaves the old entries in the arrays, so readers must stop at the counts.
    g.pointCount = 0;
    g.itemCount = 0;
    std::memset(g.startTable, kNoCourseIndex, sizeof g.startTable);
}

// True when `count` records of `size` bytes from `offset` lie wholly inside a file of `fileSize`.
bool InsideFile(uint32_t offset, uint32_t count, uint32_t size, uint32_t fileSize) {
    // The sum is made in 64 bits because 32 would wrap: offset 0xFFFFFFF8 with two 8-byte points
    // would end at 8 and pass.
    const uint64_t end = static_cast<uint64_t>(offset) + static_cast<uint64_t>(count) * size;
    return end <= fileSize;
}

}  // namespace

uint8_t CourseGeometry::FirstPoint(uint32_t surface, uint32_t distanceIndex) const {
    return StartByte(*this, surface, distanceIndex, 0);
}

uint8_t CourseGeometry::FirstItem(uint32_t surface, uint32_t distanceIndex) const {
    return StartByte(*this, surface, distanceIndex, 1);
}

CourseGeometryEntry ReadCourseGeometryEntry(const uint8_t* bytes) {
    return CourseGeometryEntry{ReadU32(bytes), ReadU32(bytes + 4), ReadU32(bytes + 8), ReadU32(bytes + 12),
                               ReadU32(bytes + 16)};
}

int LoadCourseGeometry(uint16_t course) {
    CourseGeometry& g = g_CourseGeometry;
    // A racecourse the file does not hold leaves no geometry of the one before.
    ClearGeometry(g);
    if (course >= kCourseGeometryEntries) return 0;
    File file;
    if (!file.Open(kCourseGeometryFile, File::kReadOnly)) FatalFileOpen(kCourseGeometryFile);
    const uint32_t fileSize = file.GetSize();

    uint8_t raw[kCourseGeometryEntryBytes];
    if (file.ReadAt(course * kCourseGeometryEntryBytes, raw, sizeof raw) != sizeof raw) return 0;
    const CourseGeometryEntry entry = ReadCourseGeometryEntry(raw);
    const uint32_t pointsAt = entry.pointsAt, pointCount = entry.pointCount;
    const uint32_t itemsAt = entry.itemsAt, itemCount = entry.itemCount;
    const uint32_t startAt = entry.startAt;
    // The tables hold no more than 100 points and 50 items, and every byte comes from the file.
    if (pointCount > kMaxCoursePoints || itemCount > kMaxCourseItems || !InsideFile(pointsAt, pointCount, kCoursePointBytes, fileSize) ||
        !InsideFile(itemsAt, itemCount, kCourseItemBytes, fileSize) ||
        !InsideFile(startAt, 1, kCourseStartTableBytes, fileSize))
        return 0;

    uint8_t points[kMaxCoursePoints * kCoursePointBytes];
    uint8_t items[kMaxCourseItems * kCourseItemBytes];
    CourseStartTable start;
    const uint32_t pointBytes = pointCount * kCoursePointBytes, itemBytes = itemCount * kCourseItemBytes;
    // An empty table needs no read, but its offset has still had to pass the range check above.
    if ((pointBytes && file.ReadAt(pointsAt, points, pointBytes) != pointBytes) ||
        (itemBytes && file.ReadAt(itemsAt, items, itemBytes) != itemBytes) ||
        file.ReadAt(startAt, start, sizeof start) != sizeof start)
        return 0;
    file.Close();

    // The first three values are signed, next is not: a stored 0xFFFF reads as -1 for a coordinate
    // but as 65535 for next, which ends the chain.
    for (uint32_t i = 0; i < pointCount; ++i) {
        const uint8_t* p = points + i * kCoursePointBytes;
        g.points[i] = CoursePoint{static_cast<int16_t>(ReadU16(p)), static_cast<int16_t>(ReadU16(p + 2)),
                                  static_cast<int16_t>(ReadU16(p + 4)), ReadU16(p + 6)};
    }
    for (uint32_t i = 0; i < itemCount; ++i) {
        const uint8_t* p = items + i * kCourseItemBytes;
        g.items[i] = CourseItem{static_cast<int16_t>(ReadU16(p)), p[2], p[3]};
    }
    std::memcpy(g.startTable, start, sizeof start);
    g.pointCount = static_cast<int>(pointCount);
    g.itemCount = static_cast<int>(itemCount);
    return 1;
}
