// The course geometry file of the sample data set, from the course maps' loops and the racecourses'
// distances.
#include "tools/course_geometry_writer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "database/entities/race_master.h"
#include "race/course_geometry.h"
#include "race/course_scenery.h"
#include "tools/text_lines.h"
#include "tools/whole_file.h"

namespace tools {

namespace {

namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979323846;
constexpr double kLoopGap = 9;   // pixels between the outer and the inner loop

// The whole text must be a number: "12x" fails because strtod stops at the x, and an empty text is
// refused although strtod would give 0.
bool Number(const std::string& text, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == 0;
}

// "-" stands for a surface without races. The empty list it gives is what later marks the surface
// as not run on.
std::vector<uint32_t> Distances(const std::string& text) {
    std::vector<uint32_t> out;
    if (text == "-") return out;
    for (const std::string& d : Split(text, ',')) out.push_back(static_cast<uint32_t>(std::stoul(d)));
    return out;
}

// -1 for a distance outside the game's table; such a distance still gets its points, but no place
// in the start table.
int DistanceIndex(uint32_t metres) {
    for (uint32_t i = 0; i < kDistanceCount; ++i)
        if (GetDistanceOfIndex(i) == metres) return static_cast<int>(i);
    return -1;
}

// The bottom and top tangent normals of a loop: (k, +-sqrt(1 - k^2)) with k = (r1 - r2) / d.
double TangentAngle(const TrackLoop& loop) {
    // With equal radii k is 0 and the angle a right angle. Radii 60 and 50 with centres 100 apart
    // give k = 0.1, about 84 degrees. The max keeps the square root real when one circle lies
    // inside the other.
    const double k = (loop.leftRadius - loop.rightRadius) / (loop.rightX - loop.leftX);
    return std::atan2(std::sqrt(std::max(0.0, 1 - k * k)), k);
}

// Low byte first, higher bits dropped: 1600 (0x0640) is stored as 40 06.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
// Overwrites four bytes already in the buffer, so the buffer must reach at least to at + 4.
void Put32At(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Metres per tile of the path strip and the places of its pictures, in metres to go.
struct PathRun {
    // The lower end of the run, which reaches up to the position of the run before it. Below 0 it
    // lies past the goal.
    int32_t position;
    int kind;
};

// The path strip of a surface, from the far end to beyond the goal: ordinary runs with two
// landmarks of their own, then the grandstand before the goal. Seen with the direction flag set,
// positions grow to the right and the grandstand's left end (3) lies at the goal; clear, mirrored.
std::vector<PathRun> PathRuns(uint32_t seed, bool anticlockwise) {
    // Landmark 1 falls on 1100 to 1500 and landmark 2 on 500 to 800, so the positions fall from
    // run to run whatever the seed. Seed 7 gives 1100 + 2 * 100 = 1300 and 500 + 1 * 100 = 600.
    const int32_t landmark1 = 1100 + static_cast<int32_t>(seed % 5) * 100;   // kind 1 for 50 m
    const int32_t landmark2 = 500 + static_cast<int32_t>((seed / 5) % 4) * 100;
    const int lowEnd = anticlockwise ? 3 : 5, highEnd = anticlockwise ? 5 : 3;
    return {{landmark1 + 50, 0}, {landmark1, 1}, {landmark2 + 50, 0}, {landmark2, 2}, {250, 0},
            {200, highEnd},      {0, 4},         {-50, lowEnd},       {-300, 0}};
}

// FNV-1a, with the high bits folded into the low ones because PathRuns uses small remainders. The
// same map key gives the same landmarks in every build.
uint32_t Hash(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h ^ (h >> 13);
}

// Racecourses sharing a map and the directions of the surfaces they run on share one geometry.
struct Group {
    std::string mapKey;
    std::array<int, 2> direction{-1, -1};   // per surface: -1 none, 0 clockwise, 1 anticlockwise
    // Sets, so a distance that several racecourses of the group share is held once.
    std::array<std::set<uint32_t>, 2> distances;
    std::vector<uint32_t> courses;
};

}  // namespace

// Arc 0 is the left end of the bottom straight, and y grows downwards. From there the arc runs
// along the bottom, up the right circle, back along the top and down the left circle. Each section
// takes its length off `a` before the next is tried. With a straight of 100 and radii of 50, arc
// 150 lies 50 into the right circle, 1 radian past its bottom tangent point.
void TrackLoop::PointAt(double arc, double& x, double& y) const {
    // fmod keeps the sign, so a negative arc is brought up by one lap. Races longer than a lap
    // rely on this wrapping.
    double a = std::fmod(arc, perimeter);
    if (a < 0) a += perimeter;
    const double t = TangentAngle(*this);
    const double nx = std::cos(t), ny = std::sin(t);
    // The right circle is followed through the angle 2t and the left through the rest of the full
    // turn. LoadCourseSources adds up the perimeter from the same parts; change both together or
    // the loop no longer closes.
    const double rightArc = 2 * t * rightRadius, leftArc = (2 * kPi - 2 * t) * leftRadius;
    if (a < homeStraight) {   // bottom straight, left to right
        const double f = a / homeStraight;
        const double x1 = leftX + leftRadius * nx, y1 = centreY + leftRadius * ny;
        const double x2 = rightX + rightRadius * nx, y2 = centreY + rightRadius * ny;
        x = x1 + (x2 - x1) * f;
        y = y1 + (y2 - y1) * f;
        return;
    }
    a -= homeStraight;
    if (a < rightArc) {   // round the right circle, up
        // Starts at t, the bottom tangent point, and ends at -t, the top one.
        const double angle = t - a / rightRadius;
        x = rightX + rightRadius * std::cos(angle);
        y = centreY + rightRadius * std::sin(angle);
        return;
    }
    a -= rightArc;
    if (a < homeStraight) {   // top straight, right to left
        const double f = a / homeStraight;
        const double x1 = rightX + rightRadius * nx, y1 = centreY - rightRadius * ny;
        const double x2 = leftX + leftRadius * nx, y2 = centreY - leftRadius * ny;
        x = x1 + (x2 - x1) * f;
        y = y1 + (y2 - y1) * f;
        return;
    }
    a -= homeStraight;
    // Runs from -t to t - 2 pi, the point where the bottom straight begins. The min stops a
    // rounding error in the perimeter from carrying it past that point.
    const double angle = -t - std::min(a, leftArc) / leftRadius;   // round the left circle, down
    x = leftX + leftRadius * std::cos(angle);
    y = centreY + leftRadius * std::sin(angle);
}

// goalFraction is the share of the straight already run at the goal, counted from the end the
// runners enter by. With 0.8 and a straight of 100, the goal is at arc 80 anticlockwise and at arc
// 20 clockwise.
double TrackLoop::GoalArc(bool anticlockwise) const {
    return anticlockwise ? goalFraction * homeStraight : (1 - goalFraction) * homeStraight;
}

// Null when the map has no loop for the surface. The pointer leads into `loops`, so it lasts only
// while that vector is unchanged.
const TrackLoop* CourseMapShape::Loop(int surface) const {
    for (const TrackLoop& l : loops)
        if (l.surface == surface) return &l;
    return nullptr;
}

// Racecourses 6 and 67 have maps of their own under keys that cannot clash with the plain numbers
// of the others.
std::string CourseMapKey(uint32_t course) {
    if (course == 6) return "Q0";
    if (course == 67) return "Q1";
    return std::to_string(GetCourseMapEntry(course));
}

// The order matters: racecourses first, then the races, which may add distances, and only then the
// directions and the maps, because a map's loops depend on which surfaces are run on.
bool LoadCourseSources(const std::string& sourceFolder, CourseSources& out, std::string& error) {
    const fs::path root(sourceFolder);
    std::vector<std::string> mapLines, courseLines, raceLines;
    if (!ReadLines(root / "courses" / "course_maps.txt", mapLines, error) ||
        !ReadLines(root / "races" / "racecourses.txt", courseLines, error) ||
        !ReadLines(root / "races" / "races.txt", raceLines, error))
        return false;

    // Indexed by racecourse number. A number without a line keeps empty distances, yet still needs
    // a map in the check at the end.
    out.courses.assign(kCourseGeometryEntries, RacecourseSource{});
    for (const std::string& line : courseLines) {
        const std::vector<std::string> f = Split(line, '|');
        if (f.size() != 10) {
            error = "racecourses.txt: bad line: " + line;
            return false;
        }
        const uint32_t id = static_cast<uint32_t>(std::stoul(f[0]));
        if (id >= kCourseGeometryEntries) continue;
        RacecourseSource& c = out.courses[id];
        c.nameUtf8 = f[1];
        c.distances[0] = Distances(f[3]);
        c.distances[1] = Distances(f[4]);
        // Only the lowest bit of the field tells the direction.
        c.anticlockwise[0] = (std::stoul(f[6]) & 1) != 0;
        c.anticlockwise[1] = (std::stoul(f[8]) & 1) != 0;
    }
    // The programme's races run on the distances the racecourses list; taken too, so that no race
    // of the programme lacks its chain.
    for (const std::string& line : raceLines) {
        const std::vector<std::string> f = Split(line, '|');
        if (f.size() < 15) continue;
        // Stored before the range check below, so a race at a racecourse past the table still has
        // its name.
        out.raceNamesUtf8[static_cast<uint32_t>(std::stoul(f[0]))] = f[2];
        const uint32_t surface = static_cast<uint32_t>(std::stoul(f[7])), metres = static_cast<uint32_t>(std::stoul(f[8]));
        const uint32_t course = static_cast<uint32_t>(std::stoul(f[14]));
        if (course >= kCourseGeometryEntries || surface > 1) continue;
        std::vector<uint32_t>& d = out.courses[course].distances[surface];
        if (std::find(d.begin(), d.end(), metres) == d.end()) d.push_back(metres);
    }

    std::array<std::set<std::string>, 2> used;   // map keys by surface run on them
    std::map<std::string, std::array<int, 2>> directions;
    for (uint32_t c = 0; c < kCourseGeometryEntries; ++c)
        for (int s = 0; s < 2; ++s)
            if (!out.courses[c].distances[s].empty()) {
                used[s].insert(CourseMapKey(c));
                // Bit 1 for anticlockwise and 2 for clockwise: a map used both ways ends up with
                // 3. A new key starts at 0 for both surfaces.
                directions[CourseMapKey(c)][s] |= out.courses[c].anticlockwise[s] ? 1 : 2;
            }

    for (const std::string& line : mapLines) {
        const std::vector<std::string> f = Split(line, '|');
        double v[8];
        bool ok = f.size() == 11 && (f[1] == "turf" || f[1] == "dirt");
        // Fields 2 to 9: left radius, right radius, distance between the centres, their middle x,
        // centre y, turf metres, dirt metres, goal percentage.
        for (int i = 0; ok && i < 8; ++i) ok = Number(f[2 + i], v[i]);
        if (!ok) {
            error = "course_maps.txt: bad line: " + line;
            return false;
        }
        CourseMapShape shape;
        shape.key = f[0];
        shape.outerSurface = f[1] == "dirt" ? 1 : 0;
        shape.infield = f[10];
        shape.directions = directions[shape.key];
        const double loopMetres[2] = {v[5], v[6]};
        const bool unused = !used[0].count(shape.key) && !used[1].count(shape.key);
        double gap = 0;
        // The outer surface comes first and takes the radii as given; the next one is drawn in by
        // the gap. If the outer surface is not present the gap stays 0, so the inner surface alone
        // uses the full radii.
        for (int s : {shape.outerSurface, 1 - shape.outerSurface}) {
            // A map nobody runs on still shows the loops it describes.
            const bool present = unused ? loopMetres[s] > 0 : used[s].count(shape.key) != 0;
            if (!present) continue;
            if (loopMetres[s] <= 0) {
                error = "course_maps.txt: map " + shape.key + " has no loop length for a surface run on it";
                return false;
            }
            TrackLoop loop;
            loop.surface = s;
            // The centres lie half their distance either side of the middle: 160 and 100 give 110
            // and 210.
            loop.leftX = v[3] - v[2] / 2;
            loop.rightX = v[3] + v[2] / 2;
            loop.centreY = v[4];
            // Both radii shrink by the same amount around the same centres, so the two loops share
            // their tangent angle and straight length.
            loop.leftRadius = v[0] - gap;
            loop.rightRadius = v[1] - gap;
            loop.metres = loopMetres[s];
            loop.goalFraction = v[7] / 100;
            const double t = TangentAngle(loop);
            const double dx = loop.rightX - loop.leftX, dr = loop.leftRadius - loop.rightRadius;
            // The length of the outer tangent between the circles: centres 100 apart and radii 60
            // and 50 give the root of 10000 - 100, about 99.5.
            loop.homeStraight = std::sqrt(std::max(0.0, dx * dx - dr * dr));
            loop.perimeter = 2 * loop.homeStraight + 2 * t * loop.rightRadius + (2 * kPi - 2 * t) * loop.leftRadius;
            const double top = loop.centreY - std::max(loop.leftRadius, loop.rightRadius);
            const double bottom = loop.centreY + std::max(loop.leftRadius, loop.rightRadius);
            // Refuses circles too small to draw and keeps a margin of 4 pixels at the sides and
            // top and 14 at the bottom.
            if (loop.leftRadius < 8 || loop.rightRadius < 8 || loop.leftX - loop.leftRadius < 4 ||
                loop.rightX + loop.rightRadius > kCourseMapWidth - 4 || top < 4 || bottom > kCourseMapHeight - 14) {
                error = "course_maps.txt: a loop of map " + shape.key + " leaves its picture";
                return false;
            }
            shape.loops.push_back(loop);
            gap += kLoopGap;
        }
        // A later line with the same key replaces the earlier shape.
        out.maps[shape.key] = shape;
    }
    // BuildCourseGeometryFile looks maps up with at(), which throws on a missing key, so each
    // table number is checked here, even one without races.
    for (uint32_t c = 0; c < kCourseGeometryEntries; ++c)
        if (!out.maps.count(CourseMapKey(c))) {
            error = "course_maps.txt: no map " + CourseMapKey(c) + " for racecourse " + std::to_string(c);
            return false;
        }
    return true;
}

// First sorts the racecourses into groups that can share a geometry, then appends each group's
// points, path items and start table behind the entry table. The entries are filled in last, when
// the offsets are known.
bool BuildCourseGeometryFile(const CourseSources& sources, std::vector<uint8_t>& out, std::string& error) {
    std::vector<Group> groups;
    std::vector<size_t> groupOf(kCourseGeometryEntries, 0);
    for (uint32_t c = 0; c < kCourseGeometryEntries; ++c) {
        const RacecourseSource& course = sources.courses[c];
        std::array<int, 2> wants{-1, -1};
        for (int s = 0; s < 2; ++s)
            if (!course.distances[s].empty()) wants[s] = course.anticlockwise[s] ? 1 : 0;
        size_t g = 0;
        for (; g < groups.size(); ++g) {
            if (groups[g].mapKey != CourseMapKey(c)) continue;
            bool fits = true;
            // A surface clashes only when both sides run on it in different directions. A
            // racecourse with clockwise dirt can join a group that so far has turf alone, and then
            // sets the group's dirt direction.
            for (int s = 0; s < 2; ++s)
                fits = fits && (wants[s] < 0 || groups[g].direction[s] < 0 || groups[g].direction[s] == wants[s]);
            if (fits) break;
        }
        if (g == groups.size()) groups.push_back(Group{CourseMapKey(c)});
        for (int s = 0; s < 2; ++s) {
            if (wants[s] >= 0) groups[g].direction[s] = wants[s];
            groups[g].distances[s].insert(course.distances[s].begin(), course.distances[s].end());
        }
        groups[g].courses.push_back(c);
        groupOf[c] = g;
    }

    // Space for the entry table comes first, so the offsets taken from out.size() below count from
    // the start of the file.
    out.assign(kCourseGeometryEntries * kCourseGeometryEntryBytes, 0);
    std::vector<std::array<uint32_t, 5>> entries(groups.size());
    for (size_t g = 0; g < groups.size(); ++g) {
        const Group& group = groups[g];
        const CourseMapShape& shape = sources.maps.at(group.mapKey);
        std::vector<uint8_t> points, items;
        std::array<uint8_t, kCourseStartTableBytes> start;
        // Distances that nobody in the group runs keep this value in both of their bytes.
        start.fill(kNoCourseIndex);
        // The counts run on across both surfaces, so the dirt's indices follow the turf's in the
        // same lists.
        uint32_t pointCount = 0, itemCount = 0;
        for (int s = 0; s < 2; ++s) {
            if (group.direction[s] < 0) continue;
            const TrackLoop* loop = shape.Loop(s);
            if (!loop) {
                error = "map " + group.mapKey + " has no loop for a surface its racecourses run on";
                return false;
            }
            const bool anticlockwise = group.direction[s] == 1;
            // Points every 100 m and at every distance, the longest first: a race's chain starts at
            // its distance and runs down to the goal.
            std::set<uint32_t, std::greater<uint32_t>> marks(group.distances[s].begin(), group.distances[s].end());
            // The set is ordered longest first, so begin() is the longest distance and stays so
            // while shorter marks are added. It exists because a direction is set only for a
            // surface with distances. Distances 1200 and 1650 give 1650, 1600, 1500 and so on to
            // 0, 18 points.
            for (uint32_t m = 0; m <= *marks.begin(); m += 100) marks.insert(m);
            std::map<uint32_t, uint32_t> indexOf;
            const double goal = loop->GoalArc(anticlockwise);
            const double pixelsPerMetre = loop->perimeter / loop->metres;
            for (uint32_t m : marks) {
                double x = 0, y = 0;
                // Anticlockwise runners move with the growing arc, so a point m metres before the
                // goal lies at a smaller arc; clockwise it lies at a larger one.
                loop->PointAt(anticlockwise ? goal - m * pixelsPerMetre : goal + m * pixelsPerMetre, x, y);
                indexOf[m] = pointCount;
                Put16(points, static_cast<uint16_t>(static_cast<int16_t>(std::lround(x))));
                Put16(points, static_cast<uint16_t>(static_cast<int16_t>(std::lround(y))));
                Put16(points, m);
                // The index of the next point towards the goal. The goal itself closes the chain
                // with 0xFFFF.
                Put16(points, m == 0 ? 0xFFFF : pointCount + 1);
                ++pointCount;
            }
            const uint32_t firstItem = itemCount;
            // Adding the surface to the seed places the landmarks of turf and dirt differently.
            const std::vector<PathRun> runs = PathRuns(Hash(group.mapKey) + static_cast<uint32_t>(s), anticlockwise);
            for (size_t i = 0; i < runs.size(); ++i) {
                // Through int16 so that positions past the goal keep their sign: -50 is stored as
                // CE FF.
                Put16(items, static_cast<uint16_t>(static_cast<int16_t>(runs[i].position)));
                items.push_back(static_cast<uint8_t>(runs[i].kind));
                items.push_back(i + 1 < runs.size() ? static_cast<uint8_t>(itemCount + 1) : kNoCourseIndex);
                ++itemCount;
            }
            for (uint32_t d : group.distances[s]) {
                const int index = DistanceIndex(d);
                if (index < 0) continue;
                // Half the table belongs to each surface, with two bytes a distance: the point
                // where its chain starts and the first path item. The item is the same for all
                // distances of a surface.
                start[s * (kCourseStartTableBytes / 2) + index * 2] = static_cast<uint8_t>(indexOf[d]);
                start[s * (kCourseStartTableBytes / 2) + index * 2 + 1] = static_cast<uint8_t>(firstItem);
            }
        }
        if (pointCount > kMaxCoursePoints || itemCount > kMaxCourseItems) {
            error = "the racecourses of map " + group.mapKey + " need more points or path items than a geometry holds";
            return false;
        }
        const uint32_t pointsAt = static_cast<uint32_t>(out.size());
        out.insert(out.end(), points.begin(), points.end());
        const uint32_t itemsAt = static_cast<uint32_t>(out.size());
        out.insert(out.end(), items.begin(), items.end());
        const uint32_t startAt = static_cast<uint32_t>(out.size());
        out.insert(out.end(), start.begin(), start.end());
        entries[g] = {pointsAt, pointCount, itemsAt, itemCount, startAt};
    }
    // Racecourses of one group get the same five values and so point at the same data.
    for (uint32_t c = 0; c < kCourseGeometryEntries; ++c)
        for (int i = 0; i < 5; ++i) Put32At(out, c * kCourseGeometryEntryBytes + i * 4, entries[groupOf[c]][i]);
    return true;
}

// The file is written only after the sources have loaded and the whole geometry has been built in
// memory, so a bad source leaves an existing file as it was.
bool WriteCourseGeometry(const std::string& sourceFolder, const std::string& outFolder, std::string& error) {
    CourseSources sources;
    std::vector<uint8_t> bytes;
    if (!LoadCourseSources(sourceFolder, sources, error) || !BuildCourseGeometryFile(sources, bytes, error)) return false;
    const std::string path = (fs::path(outFolder) / kCourseGeometryFile).string();
    if (!WriteWholeFile(path, bytes.data(), bytes.size())) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace tools
