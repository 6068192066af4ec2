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
        {Kind::kCover, "YoungHorseLinesPanel", "the young-horse picker's sire-line bar is cut at its foot by the list"},
    {Kind::kCover, "YoungHorseOriginPanel",
     "the trainer picker over the young-horse window leaves that window's panels showing round its own"},
    {Kind::kCover, "ScreenButton", "the same: the young-horse window's bottom buttons show under the picker's list"},
    {Kind::kCover, "StallionNamePanel",
     "the rank panel's plate (84 wide) runs 3 pixels over the start of a foreign stallion's name, both where the "
     "panels are laid out; the plate would have to end at 80 on every stallion window"},
        {Kind::kCover, "EditStallionPedigreeScreen / Widget",
     "the stallion editor's last pedigree row (down to 532) runs under the top of the save and back buttons at 528; "
     "the name's foot row is cut. The screen buttons' pictures would need see-through top rows everywhere"},
    // Too faint.
        {Kind::kContrast, "HorseListView / Widget", "near-black rows on the navy stripes of the horse lists"},
    {Kind::kContrast, "RacehorseListWindow / Widget", "near-black rows on the navy stripes of the horse lists"},
    {Kind::kContrast, "RacehorseAgeListWindow / Widget", "near-black rows on the navy stripes of the horse lists"},
    {Kind::kContrast, "StallionListWindow / Widget", "near-black rows on the navy stripes of the stallion list"},
    {Kind::kContrast, "BroodmareListWindow / Widget", "near-black rows on the navy stripes of the broodmare list"},
    {Kind::kContrast, "YoungHorsePickerList / Widget", "near-black rows on the navy stripes of the young-horse list"},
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
