// The course geometry: its file read with bounds, the view's course-map cursor, and the built
// file's chains checked against the programme and the course maps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "database/entities/race_master.h"
#include "framework/archive.h"
#include "platform/null/null_platform.h"
#include "race/course_geometry.h"
#include "race/course_scenery.h"
#include "race/race_conditions.h"
#include "race/race_view.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Tests course geometry in two ways: with small files assembled byte by byte, and with the built
// data set. For the first, GeometryFile appends tables behind a directory, Point links a
// racecourse to them, and Write saves the result where the fresh platform looks for its files.
// LoadCourseGeometry then fills the global g_CourseGeometry, and LoadRace does so through the
// view, which also places the map cursor. The built-data tests follow chains of points by their
// `next` index until it leaves the table. Each load replaces the global geometry, so anything to
// be compared across loads has to be copied first.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
// Overwrites four bytes in place, lowest byte first, and does not grow the vector, so the position
// must already exist.
void Put32At(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A geometry file: tables appended one after another, and a directory entry per racecourse.
struct GeometryFile {
    // The directory is 68 entries of 20 bytes, 1360 bytes in all, so the first table added starts
    // at offset 1360. An entry that is not filled in stays all zero.
    std::vector<uint8_t> bytes = std::vector<uint8_t>(68 * 20, 0);

    // A table of `points` points (a chain from 1000 m down to 0 m, the last one ending it),
    // `items` items and a start table whose turf entry of distance index 0 is `firstPoint`.
    std::array<uint32_t, 5> AddTables(uint32_t points, uint32_t items, uint8_t firstPoint) {
        const uint32_t pointsAt = static_cast<uint32_t>(bytes.size());
        // A point takes 8 bytes: x, y, metres to go and the index of the next point. With 11
        // points, point 0 has 1000 m to go and point 10 has 0; the last point's `next` equals the
        // point count, and this index outside the table is what ends the chain.
        for (uint32_t i = 0; i < points; ++i) {
            Put16(bytes, 10 + i);
            Put16(bytes, 20 + i);
            Put16(bytes, (points - 1 - i) * 100);
            Put16(bytes, i + 1);
        }
        const uint32_t itemsAt = static_cast<uint32_t>(bytes.size());
        // An item takes 4 bytes. From item 21 on, 1000 - 50 * i drops below zero and wraps; Put16
        // keeps the low 16 bits, which is harmless as the long table is only there to be refused
        // for its count.
        for (uint32_t i = 0; i < items; ++i) {
            Put16(bytes, 1000 - 50 * i);
            bytes.push_back(static_cast<uint8_t>(i % 6));
            bytes.push_back(static_cast<uint8_t>(i + 1));
        }
        const uint32_t startAt = static_cast<uint32_t>(bytes.size());
        // The 112 bytes are two surfaces of 28 distance indexes with two bytes each, the first
        // point and the first item. Filling with 255 marks all of them as having no race, before
        // the one pair for turf at index 0 is written.
        bytes.resize(bytes.size() + 112, 255);
        bytes[startAt] = firstPoint;
        bytes[startAt + 1] = 0;
        // The order is that of the five words in a directory entry, so the result can be handed
        // straight to Point.
        return {pointsAt, points, itemsAt, items, startAt};
    }
    void Point(uint32_t course, const std::array<uint32_t, 5>& entry) {
        // Racecourse 1 has its entry at bytes 20 to 39, with the five words at steps of 4.
        for (int i = 0; i < 5; ++i) Put32At(bytes, course * 20 + i * 4, entry[i]);
    }
    void Write(const std::string& folder) const { test_support::WriteFileBytes(folder + "/RZQDATAE.RZQ", bytes); }
};

class CourseGeometryTest : public ::testing::Test {
protected:
    void SetUp() override { platform_ = &test_support::FreshPlatform(); }
    std::string Root() const { return platform_->files.Root(); }
    // Loads the geometry of a race of racecourse `course`, turf, distance index 0, as the view does.
    void LoadRace(uint32_t course) {
        g_RaceCourse = static_cast<uint8_t>(course);
        g_RaceSurface = 0;
        g_RaceDistanceIndex = 0;
        g_RaceView.LoadCourse();
    }
    // Points to the platform made by the test support and is not owned here. The tests on the
    // built data replace it with one rooted in the install folder.
    plat::null::NullPlatform* platform_ = nullptr;
};

TEST_F(CourseGeometryTest, EntriesAreReadWithinTheirTablesAndTheFile) {
    GeometryFile file;
    file.Point(1, file.AddTables(11, 5, 1));      // an ordinary racecourse, its race from point 1
    file.Point(2, file.AddTables(101, 0, 0));     // more points than the tables hold
    file.Point(3, file.AddTables(4, 51, 0));      // more items
    file.Point(4, file.AddTables(5, 2, 255));     // a race without a marker
    // Three points need 24 bytes and only 16 are left in the file. The offsets here and in the
    // next entry are taken from the current size, so no tables may be added after them.
    file.Point(5, {static_cast<uint32_t>(file.bytes.size()) - 16, 3, 0, 0, 0});   // points past the end
    // A start table needs 112 bytes and 100 are left. The zero point and item counts leave the
    // start table as the only reason to refuse the entry.
    file.Point(6, {0, 0, 0, 0, static_cast<uint32_t>(file.bytes.size()) - 100});  // a start table cut short
    file.Write(Root());

    // `result` is what LoadCourseGeometry returns, and `cursor` is the map point the view starts
    // from. Entry 4 shows that they are independent: its tables load, but without a start point
    // the cursor stays at -1.
    struct Case {
        const char* name;
        uint32_t course;
        int result, points, items, cursor;
    } cases[] = {
        {"an ordinary entry", 1, 1, 11, 5, 1},
        {"101 points", 2, 0, 0, 0, -1},
        {"51 items", 3, 0, 0, 0, -1},
        {"no marker (start byte 255)", 4, 1, 5, 2, -1},
        {"points past the file's end", 5, 0, 0, 0, -1},
        {"start table past the file's end", 6, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A refused entry leaves nothing of the racecourse read before it.
        LoadRace(1);
        LoadRace(c.course);
        // LoadRace gives no result back, so the same entry is loaded once more directly to see the
        // return value. The cursor checked below still comes from the view's own load.
        EXPECT_EQ(LoadCourseGeometry(static_cast<uint16_t>(c.course)), c.result);
        EXPECT_EQ(g_CourseGeometry.pointCount, c.points);
        EXPECT_EQ(g_CourseGeometry.itemCount, c.items);
        EXPECT_EQ(g_RaceView.courseMap.currentPoint, c.cursor);
        EXPECT_EQ(g_RaceView.courseMap.previousPoint, -1);
    }
    // The loop ended with racecourse 6, whose entry is refused, so this asks the emptied geometry.
    EXPECT_EQ(g_CourseGeometry.FirstItem(0, 0), 255) << "a refused entry starts no path strip";
    LoadRace(1);
    // Point 1 of 11 has (11 - 1 - 1) * 100 = 900 m to go.
    EXPECT_EQ(g_CourseGeometry.points[1].metresToGo, 900);
    EXPECT_EQ(g_CourseGeometry.FirstItem(0, 0), 0);
    EXPECT_EQ(g_CourseGeometry.FirstPoint(2, 0), 255) << "no third surface";
    EXPECT_EQ(g_CourseGeometry.FirstPoint(0, 28), 255) << "no distance index 28";
}

TEST_F(CourseGeometryTest, RacecourseSixtyEightOpensNoFile) {
    // Without a file any opening would end the program: 68 reads nothing.
    LoadRace(68);
    // The directory covers racecourses 0 to 67, so 68 is the first number without an entry. It is
    // turned away with 0 before the file is needed.
    EXPECT_EQ(LoadCourseGeometry(68), 0);
    EXPECT_EQ(g_CourseGeometry.pointCount, 0);
    EXPECT_EQ(g_RaceView.courseMap.currentPoint, -1);
    // A failed opening would leave a "box|" entry in the platform's log, as the missing-file test
    // expects.
    EXPECT_FALSE(platform_->LogContains("box|"));
}

TEST_F(CourseGeometryTest, AMissingFileEndsTheProgram) {
    try {
        // Under the null platform the end of the program arrives as an ExitRequested exception, so
        // the test can catch it and check the exit code. Reaching the next line means the call
        // returned.
        LoadCourseGeometry(3);
        ADD_FAILURE() << "the program went on";
    } catch (const plat::ExitRequested& e) {
        EXPECT_EQ(e.code, 1);
    }
    EXPECT_TRUE(platform_->LogContains("box|"));
}

// ---- The built file ---------------------------------------------------------------------------------

std::vector<std::string> Fields(const std::string& line) {
    // An empty field between two separators is kept, so \"a||b\" gives three fields and later
    // columns keep their numbers.
    std::vector<std::string> f;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '|')) f.push_back(field);
    return f;
}

// The course map picture of a racecourse, from the built scenery files.
std::vector<uint8_t> CourseMapPixels(uint32_t course) {
    Archive archive;
    // Racecourses 6 and 67 have their maps in the extra archive under fixed entries; the others
    // are looked up with GetCourseMapEntry in the ordinary one.
    const bool extra = course == 6 || course == 67;
    if (!archive.Open(extra ? kExtraSceneryArchive : kSceneryArchive)) return {};
    // The pixels come first, row by row, with the palette after them. A read of any other length
    // returns an empty vector, which the caller treats as a failure.
    std::vector<uint8_t> map(kCourseMapWidth * kCourseMapHeight + kPaletteBytes);
    const int32_t entry = course == 6 ? kExtraMapOfCourse6 : course == 67 ? kExtraMapOfCourse67 : GetCourseMapEntry(course);
    if (archive.ReadEntry(entry, map.data(), static_cast<uint32_t>(map.size())) != map.size()) return {};
    return map;
}

TEST_F(CourseGeometryTest, EveryRaceOfTheProgrammeRunsToTheGoalOnItsTrack) {
    const fs::path built(RZQQV_INSTALL_DIR);
    if (!fs::exists(built / kCourseGeometryFile)) GTEST_SKIP() << "the sample data set is not built";
    platform_ = &test_support::FreshPlatform(built.string());
    std::ifstream races(std::string(RZQQV_SOURCE_DIR) + "/data/races/races.txt");
    // Races that share racecourse, surface and distance collapse into one entry, so each
    // combination is walked once.
    std::set<std::tuple<uint32_t, uint32_t, uint32_t>> programme;   // racecourse, surface, distance
    for (std::string line; std::getline(races, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> f = Fields(line);
        programme.insert({std::stoul(f[14]), std::stoul(f[7]), std::stoul(f[8])});
    }
    // A races file that cannot be opened or is misread would leave few or no entries, and the loop
    // below would pass without checking much.
    ASSERT_GT(programme.size(), 500u);
    for (const auto& [course, surface, metres] : programme) {
        SCOPED_TRACE("racecourse " + std::to_string(course) + ", surface " + std::to_string(surface) + ", " +
                     std::to_string(metres) + " m");
        ASSERT_EQ(LoadCourseGeometry(static_cast<uint16_t>(course)), 1);
        // An unlisted distance stops the search at 28. FirstPoint answers 255 for that index, and
        // the check against the point count then fails.
        uint32_t index = 0;
        while (index < 28 && GetDistanceOfIndex(index) != metres) ++index;
        const std::vector<uint8_t> map = CourseMapPixels(course);
        ASSERT_FALSE(map.empty());
        const uint8_t first = surface == 0 ? kMapTurfFirst : kMapDirtFirst, last = surface == 0 ? kMapTurfLast : kMapDirtLast;
        const CourseGeometry& g = g_CourseGeometry;
        // `last_` stays -1 until a point has been visited, which also skips the comparison with a
        // previous point on the first step.
        int point = g.FirstPoint(surface, index), steps = 0, last_ = -1;
        ASSERT_LT(point, g.pointCount);
        EXPECT_EQ(g.points[point].metresToGo, static_cast<int16_t>(metres));
        EXPECT_LT(g.FirstItem(surface, index), g.itemCount);
        // The walk ends when `next` leaves the table. The step count bounds it as well, because a
        // chain that led back to itself would otherwise never finish.
        for (; point < g.pointCount && steps <= g.pointCount; point = g.points[point].next, ++steps) {
            const CoursePoint& p = g.points[point];
            ASSERT_TRUE(p.x >= 0 && p.y >= 0 && p.x < kCourseMapWidth && p.y < kCourseMapHeight);
            const uint8_t pixel = map[static_cast<size_t>(p.y) * kCourseMapWidth + p.x];
            EXPECT_TRUE(pixel >= first && pixel <= last) << "point " << point << " at (" << p.x << ", " << p.y << ") lies off the track";
            if (last_ >= 0) {
                // The distance must fall strictly from point to point, so two neighbours with
                // equal metres fail too.
                EXPECT_LT(p.metresToGo, g.points[last_].metresToGo);
            }
            last_ = point;
        }
        ASSERT_GE(last_, 0);
        EXPECT_EQ(g.points[last_].metresToGo, 0) << "the chain ends at the goal";
    }
}

TEST_F(CourseGeometryTest, RacecoursesSharingATableReadTheSameChain) {
    const fs::path built(RZQQV_INSTALL_DIR);
    if (!fs::exists(built / kCourseGeometryFile)) GTEST_SKIP() << "the sample data set is not built";
    // Racecourses 14 and 19 share a course map and run both surfaces the same way round.
    const std::vector<uint8_t> bytes = test_support::ReadFileBytes((built / kCourseGeometryFile).string());
    // The directory must be complete before the comparison reads bytes 280 to 299 for racecourse
    // 14 and 380 to 399 for racecourse 19.
    ASSERT_GE(bytes.size(), 68u * 20);
    EXPECT_TRUE(std::equal(bytes.begin() + 14 * 20, bytes.begin() + 15 * 20, bytes.begin() + 19 * 20)) << "one directory entry";
    platform_ = &test_support::FreshPlatform(built.string());
    ASSERT_EQ(LoadCourseGeometry(14), 1);
    // A copy, not a reference: loading racecourse 19 overwrites the global geometry.
    const CourseGeometry first = g_CourseGeometry;
    ASSERT_EQ(LoadCourseGeometry(19), 1);
    uint32_t index = 0;
    while (GetDistanceOfIndex(index) != 1800) ++index;
    const uint8_t point = g_CourseGeometry.FirstPoint(0, index);   // turf 1800 m, which both run
    // With 255 the loop below would end before its first step and compare nothing.
    ASSERT_NE(point, 255);
    EXPECT_EQ(point, first.FirstPoint(0, index));
    // The chain is followed through the `next` indexes of the second load, and the same indexes
    // are used in the saved copy, so the points must agree in position as well as in content.
    for (int p = point; p < g_CourseGeometry.pointCount; p = g_CourseGeometry.points[p].next) {
        EXPECT_EQ(g_CourseGeometry.points[p].x, first.points[p].x);
        EXPECT_EQ(g_CourseGeometry.points[p].y, first.points[p].y);
        EXPECT_EQ(g_CourseGeometry.points[p].metresToGo, first.points[p].metresToGo);
    }
}

}  // namespace
