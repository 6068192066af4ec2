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
    {Kind::kCover, "StatusPanel",
     "a strip of the status panel shows between the name bar and the cards of the horse and person "
     "windows and the pickers"},
    {Kind::kCover, "YoungHorseLinesPanel", "the young-horse picker's sire-line bar is cut at its foot by the list"},
    {Kind::kCover, "LargePedigreePanel", "the young-horse window's pedigree starts under its header panel"},
    {Kind::kCover, "YoungHorseOriginPanel",
     "the trainer picker over the young-horse window leaves that window's panels showing round its own"},
    {Kind::kCover, "ScreenButton", "the same: the young-horse window's bottom buttons show under the picker's list"},
    // Past their box.
    {Kind::kOverflow, "RaceEntryWindow / Widget", "a race name of the entry list runs past its column"},
    // Too faint.
    {Kind::kContrast, "StatusPanel", "black figures on the dark maroon status panel"},
    {Kind::kContrast, "OwnerProfileSheet", "black names on the dark green profile sheet"},
    {Kind::kContrast, "RanchNamePanel", "black text on the dark green ranch name panel"},
    {Kind::kContrast, "RowsPart", "near-black figures on navy in the race record"},
    {Kind::kContrast, "HorseListView / Widget", "near-black rows on the navy stripes of the horse lists"},
    {Kind::kContrast, "RacehorseListWindow / Widget", "near-black rows on the navy stripes of the horse lists"},
    {Kind::kContrast, "RacehorseAgeListWindow / Widget", "near-black rows on the navy stripes of the horse lists"},
    {Kind::kContrast, "BroodmareListWindow / Widget", "near-black rows on the navy stripes of the broodmare list"},
    {Kind::kContrast, "YoungHorsePickerList / Widget", "near-black rows on the navy stripes of the young-horse list"},
    {Kind::kContrast, "RaceEntryWindow / Widget", "near-black rows on the green stripes of the race entry list"},
    {Kind::kContrast, "FanVoteWindow", "coloured names and race names on the olive stripes of the fan vote"},
    {Kind::kContrast, "InvitationListWindow", "coloured names and race names on the olive stripes of the invitations"},
    {Kind::kContrast, "RankHistoryGraph", "red and blue ranks on the slate-blue rank history"},
    {Kind::kContrast, "TalkWindow", "the see-through talk box over the pedigree mixes its text with the names behind"},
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
