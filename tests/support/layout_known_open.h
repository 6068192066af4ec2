// What the tests' layout check leaves out: the faults known and owned by work under way
// (tests/layout_known_open.txt); and what it is told of the pictures: where they print words.
#pragma once

#include <string>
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

// Reads the known-open list from the clone and the table of where pictures print words from the
// built data set (read as the program reads it, layout_check::ParsePictureTextAreas), and hands
// them to the check.
void InstallLayoutExceptions();

}  // namespace test_support
