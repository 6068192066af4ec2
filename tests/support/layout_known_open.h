// What the tests' layout check leaves out: the faults known and owned by work under way
// (tests/layout_known_open.txt); and what it is told of the pictures: where they print words.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/layout_check.h"

namespace test_support {

// One line of the known-open list: "kind | screen | piece | reason"; '*' as the screen is any
// screen, and the piece is looked for in the report's one-line description.
struct KnownOpen {
    std::string kind, screen, piece;
};
std::vector<KnownOpen> ParseKnownOpen(const std::string& text);
bool IsKnownOpen(const std::vector<KnownOpen>& list, const layout_check::Report& report);

// The data builder's table of where pictures print words ("STORE ID", then a tab and "x y w h
// words" for each area; the packs' pictures and the keyed archives', RZQDATA6 ...; other stores
// are left out).
struct PictureTextAreaTable {
    std::map<std::pair<layout_check::SourceKind, uint32_t>, std::vector<layout_check::PictureWords>> areas;
};
PictureTextAreaTable ParsePictureTextAreas(const std::string& text);

// Reads the known-open list from the clone and the picture text areas from the built data set,
// and hands them to the check.
void InstallLayoutExceptions();

}  // namespace test_support
