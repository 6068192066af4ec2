// The faults the layout check finds in the play tests that are not mended yet, each once with its
// reason, in one place: a play test fails on any other report.
#pragma once

#include <string>
#include <vector>

#include "framework/layout_check.h"

namespace layout_open {

// True when the report is of a fault on the list.
bool IsKnownOpen(const layout_check::Report& report);
// The reports not on the list, one a line.
std::string Unexpected(const std::vector<layout_check::Report>& reports);

}  // namespace layout_open
