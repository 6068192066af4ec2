// The chronicle's notes that read the game's tables (their lists through chronicle_sources.h,
// their fields through the tables' accessors): owners, stallions, broodmares and horses by id, the
// sire-line census, the year-end checks and the new-game reset.
#include "database/rules/chronicle_census.h"

#include <vector>

#include "database/entities/racehorse.h"
#include "database/entities/stallion.h"
#include "database/entities/young_horse.h"
#include "database/rules/chronicle_sources.h"
#include "database/rules/owner_evaluation.h"

namespace {

namespace src = chronicle_sources;

// Ids run from 0, so 449 is the last stallion accepted here and 2309 the last broodmare; the note
// and query functions below turn away anything higher before a name is looked up.
constexpr uint32_t kStallionIds = 450;
constexpr uint32_t kBroodmareIds = 2310;
constexpr uint32_t kSonsForSireOfSires = 5;

// ---- Sire lines -----------------------------------------------------------------------------------

bool IsLineExtinct(uint32_t line, const uint32_t* counts) {
    // A free line also counts zero males, so the count alone cannot tell it from an extinct one.
    // Without the sire-line table every line reads as free and none is extinct.
    return !src::IsSireLineFree(line) && counts[line] == 0;
}

// Marks every extinct line that has no mark yet, with its entry when `report` is set.
void MarkExtinctLines(bool report) {
    uint32_t counts[kChronicleSireLines];
    CountSireLineCensus(counts);
    for (uint32_t line = 0; line < kChronicleSireLines; ++line) {
        if (!IsLineExtinct(line, counts) || IsSireLineExtinctNoted(line)) continue;
        if (report) LogChronicle34029(src::SireLineName(line));
        // The mark is set whether or not an entry was logged. That is how the silent pass at reset
        // keeps the year-end pass from reporting the same line.
        NoteSireLineExtinct(line);
    }
}

}  // namespace

// Needs the start tables already installed, because the census behind the marks reads them;
// LoadStartData calls it last. The clearing comes before the marking, or it would wipe the new
// marks.
void ResetChronicle() {
    if (!IsChronicleAllocated()) return;
    ClearChronicle();
    // Lines that are empty when the game starts were never alive in it: never report them.
    MarkExtinctLines(false);
}

// ---- Noted horses -----------------------------------------------------------------------------------

void NoteSireOfSires(uint32_t stallion) {
    if (!IsChronicleAllocated() || stallion >= kStallionIds) return;
    // The note is kept under the registry name, not the id, so the query below has to look up the
    // same name form to find it.
    NoteSireOfSiresName(src::StallionRegistryName(stallion));
}

int IsSireOfSiresNoted(uint32_t stallion) {
    if (!IsChronicleAllocated() || stallion >= kStallionIds) return 0;
    return IsSireOfSiresNameNoted(src::StallionRegistryName(stallion));
}

void NoteNotableBroodmare(uint32_t broodmare) {
    if (!IsChronicleAllocated() || broodmare >= kBroodmareIds) return;
    NoteNotableBroodmareName(src::BroodmareRegistryName(broodmare));
}

int IsNotableBroodmareNoted(uint32_t broodmare) {
    if (!IsChronicleAllocated() || broodmare >= kBroodmareIds) return 0;
    return IsNotableBroodmareNameNoted(src::BroodmareRegistryName(broodmare));
}

// ---- Earnings record --------------------------------------------------------------------------------

void SetEarningsRecordHolder(uint32_t racehorse) {
    if (!IsChronicleAllocated() || !IsDetailedDomesticId(racehorse)) return;
    SetEarningsRecordHolderName(src::HorseName(racehorse));
}

// ---- Year end ---------------------------------------------------------------------------------------

void CountSireLineCensus(uint32_t counts[kChronicleSireLines]) {
    for (uint32_t line = 0; line < kChronicleSireLines; ++line) counts[line] = 0;
    // Drops a line number outside the table, which would otherwise write past the end of counts.
    auto add = [counts](uint32_t line) {
        if (line < kChronicleSireLines) ++counts[line];
    };
    // One buffer serves all three queries in turn, so it has the length of the longest list: 10001
    // entries, against 451 for stallions and 2401 for young horses.
    std::vector<uint16_t> list(src::kRacehorseListLength);

    uint32_t n = src::FindStallions(list.data());
    for (uint32_t i = 0; i < n && i < src::kStallionListLength; ++i) {
        if (!src::IsStallionRetired(list[i])) add(GetStallionLine(list[i]));
    }
    n = src::FindRacingHorses(list.data());
    for (uint32_t i = 0; i < n && i < src::kRacehorseListLength; ++i) {
        // Detailed horses only: the light ones never stand at stud.
        if (list[i] < kRacehorseLightFirst && GetHorseSex(list[i]) == 0) add(GetHorseSireLine(list[i]));
    }
    n = src::FindYoungHorses(list.data());
    for (uint32_t i = 0; i < n && i < src::kYoungHorseListLength; ++i) {
        if (GetYoungHorseSex(list[i]) == 0) add(GetYoungHorseSireLine(list[i]));
    }
}

void NoteSiresOfSires() {
    if (!IsChronicleAllocated()) return;
    std::vector<uint16_t> ours(src::kStallionListLength);
    std::vector<uint16_t> all(src::kStallionListLength);
    uint32_t ourCount = src::FindStallionsOfRanch(src::kPlayerRanch, ours.data());
    uint32_t allCount = src::FindStallions(all.data());
    if (allCount > src::kStallionListLength) allCount = src::kStallionListLength;
    for (uint32_t i = 0; i < ourCount && i < src::kStallionListLength; ++i) {
        uint32_t stallion = ours[i];
        // The entry is logged before the name is noted, so with no room for the note the same
        // stallion could be reported again the next year.
        if (AreSireOfSiresRecordsFull()) continue;
        uint32_t registry = GetStallionRegistryId(stallion);
        uint32_t sons = 0;
        // Sons are counted among the stallions of all ranches, not just the player's, by matching
        // their sire's registry id. Four matches log nothing; a fifth reaches the threshold.
        for (uint32_t j = 0; j < allCount; ++j) {
            if (GetStallionSireRegistryId(all[j]) == registry) ++sons;
        }
        if (sons >= kSonsForSireOfSires && !IsSireOfSiresNoted(stallion)) {
            LogChronicle34026(src::StallionName(stallion));
            NoteSireOfSires(stallion);
        }
    }
}

void NoteExtinctSireLines() {
    if (IsChronicleAllocated()) MarkExtinctLines(true);
}

void UpdateChronicleAtYearEnd() {
    NoteSiresOfSires();
    NoteExtinctSireLines();
}

