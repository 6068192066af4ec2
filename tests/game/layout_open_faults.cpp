#include "tests/game/layout_open_faults.h"

namespace layout_open {

namespace {

using layout_check::Kind;

// A report of the kind whose window starts with `window`.
struct OpenFault {
    Kind kind;
    const char* window;
    const char* reason;
};

const OpenFault kOpenFaults[] = {
    // Covered.
    {Kind::kCover, "SelectionPanel",
     "the versus mode's pick list lays over the candidates while a pick is shown and cuts the longer participant "
     "names beside it; it closes after each pick, but the toolkit cannot name it a passing window from below"},
    {Kind::kCover, "VersusRegistrationWindow / PictureButton",
     "not a fault: the owner window over the registration takes every click with its full-screen base, so the "
     "registration's buttons showing between its panels are not live; the check knows only the modal flag"},
    // Past their box.
    {Kind::kOverflow, "RaceEntryWindow / Widget", "a race name of the entry list runs past its column"},
    // Too faint.
    {Kind::kContrast, "TalkWindow",
     "the talk box is see-through by its look (a weighted blend over its band colour); its band already keeps nine "
     "tenths of its own colour, the strongest weight of the blend table, and the names of a text-heavy window behind "
     "it (the pedigree) still show faintly through. Only an opaque band would end it"},
};

}  // namespace

bool IsKnownOpen(const layout_check::Report& report) {
    for (const OpenFault& f : kOpenFaults)
        if (f.kind == report.kind && report.window.rfind(f.window, 0) == 0) return true;
    return false;
}

std::string Unexpected(const std::vector<layout_check::Report>& reports) {
    std::string out;
    for (const layout_check::Report& r : reports)
        if (!IsKnownOpen(r)) out += layout_check::Describe(r) + "\n";
    return out;
}

}  // namespace layout_open
