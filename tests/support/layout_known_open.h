// What the tests' layout check leaves out: the faults known and owned by work under way
// (tests/layout_known_open.txt) and the half-width texts allowed in Japanese lines (kept with their
// reason in docs/decisions.md).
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
// The quoted texts of the allow list's entry in the decisions document.
std::vector<std::string> ParseHalfWidthAllowed(const std::string& decisions);

// Reads both from the clone and hands them to the check.
void InstallLayoutExceptions();

}  // namespace test_support
