// The course geometry of the sample data set: the loops of every course map (data/courses/) and
// the racecourses' distances and directions (data/races/) make RZQDATAE.RZQ, whose points lie on
// the loops the course map pictures draw.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tools {

// One loop of a course map: two circles joined by their outer tangents, walked anticlockwise on
// the picture from the left end of the bottom (home) straight.
struct TrackLoop {
    int surface = 0;          // 0 turf, 1 dirt
    double leftX = 0, rightX = 0, centreY = 0;
    double leftRadius = 0, rightRadius = 0;
    double metres = 0;        // the loop's length in metres
    double perimeter = 0;     // the loop's length in pixels
    double homeStraight = 0;  // length of the bottom straight in pixels

    // The point at an arc length (pixels, anticlockwise from the home straight's left end, any
    // value: it wraps round).
    void PointAt(double arc, double& x, double& y) const;
    // The arc length of the goal for a race run anticlockwise (direction flag set) or clockwise.
    double GoalArc(bool anticlockwise) const;
    double goalFraction = 0.7;   // of the home straight, from its start in the running direction
};

struct CourseMapShape {
    std::string key;              // RZQDATAC.RZQ entry, or Q0 / Q1 for RZQQV4.RZQ
    int outerSurface = 0;
    std::vector<TrackLoop> loops; // the surfaces the map's racecourses run on, outer first
    std::string infield;          // pond, garden, trees or plain
    // The directions (per surface) the map's racecourses run: bit 0 anticlockwise, bit 1 clockwise.
    std::array<int, 2> directions{};
    const TrackLoop* Loop(int surface) const;
};

struct RacecourseSource {
    std::string nameUtf8;
    std::array<std::vector<uint32_t>, 2> distances;   // metres by surface: listed and run
    std::array<bool, 2> anticlockwise{};              // the course flags' bit 0 by surface
};

struct CourseSources {
    std::map<std::string, CourseMapShape> maps;
    std::vector<RacecourseSource> courses;            // 68
    std::map<uint32_t, std::string> raceNamesUtf8;   // the long name of each race of races.txt
};

// The map key of a racecourse's course map ("501", or "Q0" / "Q1" for racecourses 6 and 67).
std::string CourseMapKey(uint32_t course);

// Reads data/courses/course_maps.txt and data/races/racecourses.txt and races.txt. False with the
// reason on a bad line or a loop that leaves its picture.
bool LoadCourseSources(const std::string& sourceFolder, CourseSources& out, std::string& error);

// The bytes of RZQDATAE.RZQ: one geometry per map and direction pair, shared by its racecourses.
// False when a racecourse needs more points or items than the tables hold.
bool BuildCourseGeometryFile(const CourseSources& sources, std::vector<uint8_t>& out, std::string& error);

bool WriteCourseGeometry(const std::string& sourceFolder, const std::string& outFolder, std::string& error);

}  // namespace tools
