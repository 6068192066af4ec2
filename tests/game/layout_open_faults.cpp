/*
 * Sorts the layout check's reports into faults already accepted as open and everything else. The
 * accepted ones sit in a constant table of kind, window prefix and reason; a lookup compares one
 * report with that table, and a filter runs the lookup over a whole batch and joins the
 * descriptions of what is left. Nothing is stored between calls, so results depend on the table
 * and the reports passed in.
 */
#include "tests/game/layout_open_faults.h"

namespace layout_open {

namespace {

using layout_check::Kind;

// A report of the kind whose window starts with `window`.
struct OpenFault {
    Kind kind;
    // Matched as a case-sensitive prefix, so a longer text excuses fewer windows. It must not be
    // empty: an empty prefix would match every report of its kind.
    const char* window;
    // Plays no part in the matching, so its wording can change without altering which reports are
    // let through.
    const char* reason;
};

// The order of entries does not affect the result, since one match is enough. An entry that no
// longer matches any report raises no alarm, so it has to be removed by hand once its fault is
// mended.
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
    {Kind::kCover, "SelectionPanel",
     "the versus mode's pick list lays over the candidates while a pick is shown and cuts the longer participant "
     "names beside it; it closes after each pick, but the toolkit cannot name it a passing window from below"},
    {Kind::kCover, "VersusRegistrationWindow / PictureButton",
     "not a fault: the owner window over the registration takes every click with its full-screen base, so the "
     "registration's buttons showing between its panels are not live; the check knows only the modal flag"},
    // Past their box.
    {Kind::kOverflow, "RaceEntryWindow / Widget", "a race name of the entry list runs past its column"},
    // Too faint.
    {Kind::kContrast, "RaceEntryWindow / Widget",
     "a graded race's name and class of the entry list are drawn in the class colour (grade three 0x1961, a dark "
     "green) on the list's green stripes, 1.5:1; the year meets it once the player's horse is entered in a grade-three "
     "race"},
    {Kind::kContrast, "RaceEntryProgressPanel",
     "the near-black \"出走登録中\" on the progress panel's picture ground keeps 2.7:1 where the main screen behind "
     "shows through that ground"},
        {Kind::kContrast, "HorseListView / Widget", "near-black rows on the navy stripes of the horse lists"},
    {Kind::kContrast, "RacehorseListWindow / Widget", "near-black rows on the navy stripes of the horse lists"},
    {Kind::kContrast, "RacehorseAgeListWindow / Widget", "near-black rows on the navy stripes of the horse lists"},
    {Kind::kContrast, "StallionListWindow / Widget", "near-black rows on the navy stripes of the stallion list"},
    {Kind::kContrast, "BroodmareListWindow / Widget", "near-black rows on the navy stripes of the broodmare list"},
    {Kind::kContrast, "YoungHorsePickerList / Widget", "near-black rows on the navy stripes of the young-horse list"},
    {Kind::kContrast, "TalkWindow",
     "the talk box is see-through by its look (a weighted blend over its band colour); its band already keeps nine "
     "tenths of its own colour, the strongest weight of the blend table, and the names of a text-heavy window behind "
     "it (the pedigree) still show faintly through. Only an opaque band would end it"},
};

}  // namespace

bool IsKnownOpen(const layout_check::Report& report) {
    // Kind and prefix must both fit the same entry. A kContrast report on "TalkWindow" is known,
    // while a kOverflow report on that window matches no entry and counts as new.
    for (const OpenFault& f : kOpenFaults)
        if (f.kind == report.kind && report.window.rfind(f.window, 0) == 0) return true;
    return false;
}

// Keeps the order of the reports and any duplicates, each ending in a newline. The result is empty
// when there are no reports or all are known.
std::string Unexpected(const std::vector<layout_check::Report>& reports) {
    std::string out;
    for (const layout_check::Report& r : reports)
        if (!IsKnownOpen(r)) out += layout_check::Describe(r) + "\n";
    return out;
}

}  // namespace layout_open
