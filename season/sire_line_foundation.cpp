// New sire lines, pedigree profiles, line branches and the pruning of the studbook at the year end.
#include "season/sire_line_foundation.h"

#include <algorithm>
#include <cstring>

#include "database/entities/broodmare.h"
#include "database/rules/sire_line_shares.h"
#include "database/storage/chronicle.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/storage/kana_code.h"
#include "database/storage/racehorse_ids.h"
#include "database/entities/pedigree_profile.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/numbers.h"
#include "framework/text_format.h"
#include "gamekit/base_window.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "info/info_windows.h"
#include "media/message_context.h"
#include "media/picture_archive.h"

namespace {

// Founds new sire lines from strong branches, fills pedigree profiles and removes studbook entries
// that no horse at stud needs. The yearly search tries the branch heads from the oldest down and
// founds at most one line; if none qualifies it creates a pedigree profile instead. Founding moves
// the whole branch to the new line and then numbers fresh branches below the founder. That
// numbering relies on shared tables, which must be built before the walk and are reset after it.
// Pruning works apart from this, from the occupied stallion and broodmare slots.
constexpr uint32_t kRegion0 = 0;
constexpr uint32_t kRegionHorses = kRacehorseOverseasFirst;   // region 0's racehorses: the detailed home ids
constexpr uint32_t kNotableRaceEnd = 2467;   // races below this are the notable ones
// Profile ids from here up mean that there is no profile.
constexpr uint32_t kNoProfile = 1000;
// Also ends the child lists: it lies above every registry id, so a test against kRegistryNone
// catches it.
constexpr uint32_t kNoStallion = 0xFFFF;
constexpr int32_t kFoundingScenePicture = 3;
// Limits both the weighted pairs a new line receives and the pairs an existing line may hold and
// still be chosen by weight.
constexpr uint32_t kMaxPairs = 10;
constexpr uint32_t kRandomPairs = 3;
// The least weight for a pair, reached by two winners at 15 or three at 10.
constexpr uint32_t kPairingCounter = 30;

// The branch tables are plain buffers: the step cannot fail for want of memory halfway.
uint8_t g_BranchUsed[kBranchCount];
// Registry id to stallion id; filled only between BuildBranchTables and FreeBranchTables.
uint16_t g_StallionOfEntry[kRegistryNone];
// The studbook's sons and daughters by sire, in id order, rebuilt for each walk down a line.
uint16_t g_FirstChild[kRegistryNone];
uint16_t g_NextChild[kRegistryNone];

// The range is tested first, so an absent parent's id can be passed without reading outside the
// registry.
bool IsEntry(uint32_t id) { return id < kRegistryNone && !IsRegistrySlotFree(id); }

void IndexChildren() {
    std::fill(std::begin(g_FirstChild), std::end(g_FirstChild), kNoStallion);
    // Going down through the ids and putting each child at the head leaves every list in rising
    // order. For children 12 and 40, 40 becomes the head first, then 12 goes in front of it.
    for (uint32_t id = kRegistryNone; id-- > 0;) {
        g_NextChild[id] = kNoStallion;
        if (IsRegistrySlotFree(id)) continue;
        const uint32_t sire = GetRegistrySire(id);
        // An entry named as its own sire is left out, as it would otherwise be its own child.
        if (sire >= kRegistryNone || sire == id) continue;
        g_NextChild[id] = g_FirstChild[sire];
        g_FirstChild[sire] = static_cast<uint16_t>(id);
    }
}

// An entry without a stallion holds 0xFFFF and fails the first test, so no stallion record is read
// for it. The tables must have been built.
bool IsActiveStallionEntry(uint32_t entry) {
    const uint32_t s = g_StallionOfEntry[entry];
    return s < kStallionNone && GetStallionState(s) == 0 && !IsStallionRetired(s);
}

// The array reference makes the compiler refuse a buffer of another size.
uint32_t ListStallions(uint32_t flags, uint16_t (&out)[kStallionNone + 1]) { return FindStallionsNoFilter(flags, out); }

// The stallions of a branch, pensioned ones included.
template <typename Fn>
void ForEachBranchStallion(uint32_t branch, Fn fn) {
    for (uint32_t s = 0; s < kStallionNone; ++s) {
        if (IsStallionSlotFree(s)) continue;
        const uint32_t entry = GetStallionRegistryId(s);
        if (entry < kRegistryNone && GetRegistryLineBranch(entry) == branch) fn(s, entry);
    }
}

void StoreLineName(uint32_t line, const char* name) {
    // A stallion's name may be longer than a line name holds: the line keeps its first 14 codes.
    uint8_t code[kSireLineNameCodeMax + 1] = {};
    EncodeKanaName(name, code, sizeof code);
    SetSireLineNameCode(line, code);
}

// What a pedigree profile records of a horse.
struct ProfileFacts {
    // The fill functions initialise this by position, so a change in the order of the fields must
    // be made there too.
    uint32_t coat, faceMark, country, legs[4], variant1, variant2, mainWins[4], starts, wins, majorWins, entry;
};

// Writes every field, then marks the profile as taken and links it to the registry entry. The
// entry id is used unchecked; callers make sure it is valid.
void WriteProfile(uint32_t profile, const ProfileFacts& f) {
    SetProfileCoatColour(profile, f.coat);
    SetProfileFaceMark(profile, f.faceMark);
    SetProfileCountry(profile, f.country);
    for (uint32_t leg = 0; leg < 4; ++leg) SetProfileLegMark(profile, leg, f.legs[leg]);
    SetProfilePictureVariant1(profile, f.variant1);
    SetProfilePictureVariant2(profile, f.variant2);
    for (uint32_t k = 0; k < 4; ++k) SetProfileMainWin(profile, k, f.mainWins[k]);
    SetProfileStarts(profile, f.starts);
    SetProfileWins(profile, f.wins);
    SetProfileMajorWins(profile, f.majorWins);
    SetPedigreeProfileFree(profile, 0);
    SetRegistryProfileId(f.entry, profile);
}

void FillProfileFromStallion(uint32_t profile, uint32_t s) {
    // The empty braces zero the leg marks and main wins, which the loop then fills.
    ProfileFacts f{GetStallionCoatColour(s), GetStallionFaceMark(s), GetStallionCountry(s), {},
                   GetStallionPictureVariant1(s), GetStallionPictureVariant2(s), {}, GetStallionStarts(s),
                   GetStallionWins(s), GetStallionBigWins(s), GetStallionRegistryId(s)};
    for (uint32_t k = 0; k < 4; ++k) {
        f.legs[k] = GetStallionLegMark(s, k);
        f.mainWins[k] = GetStallionMainWin(s, k);
    }
    WriteProfile(profile, f);
}

// A mare's best race stands as her first main win; the other three stay as the free profile has them.
void FillProfileFromBroodmare(uint32_t profile, uint32_t m) {
    ProfileFacts f{GetBroodmareCoatColour(m), GetBroodmareFaceMark(m), GetBroodmareCountry(m), {},
                   GetBroodmarePictureVariant1(m), GetBroodmarePictureVariant2(m), {}, GetBroodmareStarts(m),
                   GetBroodmareWins(m), GetBroodmareMajorWins(m), GetBroodmareRegistryId(m)};
    for (uint32_t k = 0; k < 4; ++k) {
        f.legs[k] = GetBroodmareLegMark(m, k);
        // WriteProfile stores all four wins, so the three that should stay are read back from the
        // profile first.
        f.mainWins[k] = k == 0 ? GetBroodmareBestRace(m) : GetProfileMainWin(profile, k);
    }
    WriteProfile(profile, f);
}

// The messages of the founding and the pedigree profiles.
constexpr uint32_t kMessageProfile = 36023;
constexpr uint32_t kMessageAfterProfile = 36024;
constexpr uint32_t kMessageNewLine = 36025;
constexpr uint32_t kMessageBranchedFrom = 36027;
// The views of the horses' windows the founding and the profiles open.
constexpr uint32_t kStallionWindowOfLine = 7;
constexpr uint32_t kBroodmareWindowOfLine = 263;

// The horse's information window on the scene.
void ShowHorseWindow(InfoWindow kind, uint32_t horse, uint32_t flags) {
    InfoRequest window;
    window.kind = kind;
    window.id = horse;
    window.flags = flags;
    window.variant = 1;
    GetDialogue().Browse(window);
}

void ShowScene() {
    ScopedUpdateHold hold;
    ShowBaseWindow();
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], kFoundingScenePicture, 0, 0, 0, g_MainWindow);
}

// The message's stallion is set before the secretary speaks, and the base window that ShowScene
// opened is closed at the end.
void PresentNewLine(uint32_t s, uint32_t grandparent) {
    ShowScene();
    SetMsgStallion(static_cast<uint16_t>(s), 0);
    Dialogue& d = GetDialogue();
    d.Say(CurrentSecretarySpeaker(), kMessageNewLine);
    ShowHorseWindow(InfoWindow::Stallion, s, kStallionWindowOfLine);
    d.Say(CurrentSecretarySpeaker(), kMessageBranchedFrom, GetSireLineName(grandparent));
    HideBaseWindow();
}

// Adds nothing when the entry, its dam or the dam's line is missing, so callers need not check the
// pedigree.
void AddDamLineCount(uint32_t (&counters)[kSireLineNone], uint32_t entry, uint32_t amount) {
    if (entry >= kRegistryNone) return;
    const uint32_t dam = GetRegistryDam(entry);
    if (!IsEntry(dam)) return;
    const uint32_t line = GetRegistryLine(dam);
    if (line < kSireLineNone) counters[line] += amount;
}

// Weights each line by the winners of branch `branch` whose dam is of it: 15 for a big winner, 10
// for a notable one, over the branch's stallions other than the founder s and its broodmares.
void AddDamLineCounts(uint32_t (&counters)[kSireLineNone], uint32_t branch, uint32_t s) {
    ForEachBranchStallion(branch, [&](uint32_t other, uint32_t otherEntry) {
        if (other == s) return;
        // The weights exclude each other: a big winner whose first main win is also notable adds
        // 15, not 25.
        if (GetStallionBigWins(other) != 0) AddDamLineCount(counters, otherEntry, 15);
        else if (GetStallionMainWin(other, 0) < kNotableRaceEnd) AddDamLineCount(counters, otherEntry, 10);
    });
    for (uint32_t m = 0; m < kBroodmareNone; ++m) {
        if (IsBroodmareSlotFree(m)) continue;
        const uint32_t mareEntry = GetBroodmareRegistryId(m);
        if (mareEntry >= kRegistryNone || GetRegistryLineBranch(mareEntry) != branch) continue;
        if (GetBroodmareMajorWins(m) != 0) AddDamLineCount(counters, mareEntry, 15);
        else if (GetBroodmareBestRace(m) < kNotableRaceEnd) AddDamLineCount(counters, mareEntry, 10);
    }
}

}  // namespace

// ---- Branches ---------------------------------------------------------------------------------------

void BuildBranchTables() {
    std::fill(std::begin(g_BranchUsed), std::end(g_BranchUsed), uint8_t{0});
    std::fill(std::begin(g_StallionOfEntry), std::end(g_StallionOfEntry), uint16_t{kNoStallion});
    for (uint32_t s = 0; s < kStallionNone; ++s) {
        // Only empty slots are skipped, so the branches of retired stallions count as taken too.
        if (IsStallionSlotFree(s)) continue;
        const uint32_t entry = GetStallionRegistryId(s);
        if (entry >= kRegistryNone) continue;
        MarkBranchUsed(GetRegistryLineBranch(entry));
        g_StallionOfEntry[entry] = static_cast<uint16_t>(s);
    }
}

// Resets the static buffers. Afterwards every branch looks unused and no entry has a stallion, so
// further numbering needs BuildBranchTables first.
void FreeBranchTables() {
    std::fill(std::begin(g_BranchUsed), std::end(g_BranchUsed), uint8_t{0});
    std::fill(std::begin(g_StallionOfEntry), std::end(g_StallionOfEntry), uint16_t{kNoStallion});
}

void MarkBranchUsed(uint32_t branch) {
    // Branch 0 stands for no branch and is not marked; numbers out of range are ignored as well.
    if (branch > 0 && branch < kBranchCount) g_BranchUsed[branch] = 1;
}

uint32_t FindFreeBranch() {
    for (uint32_t b = 1; b < kBranchCount; ++b)
        if (!g_BranchUsed[b]) return b;
    // With all numbers taken the answer is 0, which callers store as no branch.
    return 0;
}

void StartBranch(uint32_t registryId) {
    if (!IsEntry(registryId)) return;
    // With the start at 0, each active stallion found below it opens a branch of his own instead
    // of inheriting the old one.
    SetRegistryLineBranch(registryId, 0);
    PropagateBranch(registryId);
}

// Hands branches down from sire to child. Below a branch of 0, an active stallion son takes a
// fresh number and his descendants keep it; a son who is not active stays at 0, so his own active
// sons can still open branches. Needs the tables of BuildBranchTables.
void PropagateBranch(uint32_t registryId) {
    if (!IsEntry(registryId)) return;
    IndexChildren();
    // Depth first in id order, with an explicit stack; links read from a save may form a circle,
    // so every entry is entered once at most.
    static uint16_t stack[kRegistryNone];
    static uint16_t cursor[kRegistryNone];   // each sire's next child still to visit
    static uint8_t seen[kRegistryNone];
    std::fill(std::begin(seen), std::end(seen), uint8_t{0});
    uint32_t depth = 0;
    seen[registryId] = 1;
    stack[depth++] = static_cast<uint16_t>(registryId);
    cursor[registryId] = g_FirstChild[registryId];
    while (depth > 0) {
        const uint32_t sire = stack[depth - 1];
        const uint32_t child = cursor[sire];
        // No child is left for this sire, so the walk returns to the one above.
        if (child >= kRegistryNone) {
            --depth;
            continue;
        }
        // Moved on before going deeper, so the walk resumes at the next sibling when it comes
        // back.
        cursor[sire] = g_NextChild[child];
        const uint32_t b = GetRegistryLineBranch(sire);
        // Daughters take the sire's branch and are not entered, because the walk follows sires
        // only.
        if (GetRegistrySex(child) == 1) {
            SetRegistryLineBranch(child, b);
            continue;
        }
        if (b == 0 && IsActiveStallionEntry(child)) {
            // If no number is free, this is 0: the mark is ignored and the son stays without a
            // branch.
            const uint32_t fresh = FindFreeBranch();
            MarkBranchUsed(fresh);
            SetRegistryLineBranch(child, fresh);
        } else {
            SetRegistryLineBranch(child, b);
        }
        // The branch is written before this test, so in a circle an entry can be given a branch
        // again, but it is not entered again.
        if (seen[child] || depth >= kRegistryNone) continue;
        seen[child] = 1;
        cursor[child] = g_FirstChild[child];
        stack[depth++] = static_cast<uint16_t>(child);
    }
}

// ---- Lines ------------------------------------------------------------------------------------------

uint32_t CountProvenPairs(uint32_t line) {
    if (line >= kSireLineNone) return 0;
    uint32_t n = 0;
    // Pairs are stored in both directions, so looking from one side finds them all.
    for (uint32_t other = 0; other < kSireLineNone; ++other) n += IsSireLinePairProven(line, other) ? 1 : 0;
    return n;
}

// Pairs the new line by weight first and falls back on chance only if that yields nothing. The
// counters must hold one weight for each line number.
void PairProvenLines(uint32_t newLine, uint32_t parent, uint32_t grandparent, const uint32_t* counters) {
    uint32_t candidates[kSireLineNone];
    uint32_t n = 0;
    for (uint32_t line = 0; line < kSireLineNone; ++line) {
        // The new line itself, the two lines it descends from and unused lines cannot be partners.
        if (line == newLine || line == parent || line == grandparent || IsSireLineFree(line)) continue;
        candidates[n++] = line;
    }
    // The stable sort keeps lines of equal weight in number order.
    std::stable_sort(candidates, candidates + n, [&](uint32_t a, uint32_t b) { return counters[a] > counters[b]; });
    uint32_t made = 0;
    for (uint32_t i = 0; i < n && made < kMaxPairs; ++i) {
        // The weights fall from here on, so the first one below 30 ends the search.
        if (counters[candidates[i]] < kPairingCounter) break;
        // A line that already has ten pairs is passed over without using up one of the new line's
        // places.
        if (CountProvenPairs(candidates[i]) >= kMaxPairs) continue;
        SetSireLinePairProven(newLine, candidates[i], 1);
        SetSireLinePairProven(candidates[i], newLine, 1);
        ++made;
    }
    if (made > 0) return;
    ShuffleUint32(candidates, n, n);
    // Fewer than three candidates are all taken.
    for (uint32_t i = 0; i < std::min(kRandomPairs, n); ++i) {
        SetSireLinePairProven(newLine, candidates[i], 1);
        SetSireLinePairProven(candidates[i], newLine, 1);
    }
}

void SetNewLineTraits(uint32_t newLine, uint32_t founderRegistry) {
    if (!IsEntry(founderRegistry)) return;
    const uint32_t sire = GetRegistrySire(founderRegistry);
    const uint32_t dam = GetRegistryDam(founderRegistry);
    uint16_t list[30];
    // Places that the list builder leaves untouched fail IsEntry and add 0 to the sums.
    std::fill(std::begin(list), std::end(list), uint16_t{kRegistryNone});
    BuildAncestorList(sire, dam, list, 0);
    auto sum = [&](uint32_t id, int32_t generation) -> int32_t {
        return IsEntry(id) ? GetWeightedFactorSum(id, generation) : 0;
    };
    // The founder's own factors count on the sire's side, which gives it four terms against three
    // for the dam's.
    const int32_t t = sum(list[3], 3) + sum(list[2], 3) + sum(sire, 2) + sum(founderRegistry, 1);
    const int32_t damSide = sum(list[5], 3) + sum(list[4], 3) + sum(dam, 2);
    auto lineHasFlagA = [](uint32_t id) {
        return IsEntry(id) && GetRegistryLine(id) < kSireLineNone && GetSireLineFlagA(GetRegistryLine(id)) != 0;
    };
    // One condition is enough: both parents' lines carry the flag, or the sire's side reaches 15.
    // Otherwise 0 is written, which clears an older value.
    SetSireLineFlagA(newLine, (lineHasFlagA(sire) && lineHasFlagA(dam)) || t >= 15 ? 1 : 0);
    const uint32_t f1 = GetRegistryFactor1(founderRegistry), f2 = GetRegistryFactor2(founderRegistry);
    // Factors 2 and 0 give kind 1, 0 and 2 give kind 2; any other pair, 2 and 2 included, gives 0.
    SetSireLineKind(newLine, f1 == 2 && f2 == 0 ? 1 : f1 == 0 && f2 == 2 ? 2 : 0);
    // A sire's side of 12 against a dam's side of 6 sets the flag, 11 against 6 does not. Two sums
    // of 0 also set it.
    SetSireLineFlagB(newLine, t >= 2 * damSide ? 1 : 0);
}

// Turns free line d into the line of stallion s. Bad ids and a founder without a registry entry
// are refused before anything is changed.
void FoundSireLine(uint32_t s, uint32_t d) {
    if (s >= kStallionNone || d >= kSireLineNone || IsStallionSlotFree(s)) return;
    const uint32_t entry = GetStallionRegistryId(s);
    if (!IsEntry(entry)) return;
    const uint32_t branch = GetRegistryLineBranch(entry);
    const uint32_t parent = GetStallionLine(s);
    const uint32_t grandparent = parent < kSireLineNone ? GetSireLineParent(parent) : kSireLineNone;
    SetSireLineParent(d, parent);
    StoreLineName(d, GetStallionName(s));
    SetNewLineTraits(d, entry);

    uint32_t counters[kSireLineNone] = {};
    // Must come before the registry lines are rewritten: dams inside the branch would otherwise
    // already count for the new line.
    AddDamLineCounts(counters, branch, s);
    PairProvenLines(d, parent, grandparent, counters);

    const uint32_t profile = FindFreePedigreeProfile();
    // The profile is an extra: with none free, or with one already linked to the founder, the
    // founding goes on without it.
    if (profile < kNoProfile && GetRegistryProfileId(entry) >= kNoProfile) FillProfileFromStallion(profile, s);

    // Branch 0 is shared by all entries without a branch, so moving its members would draw
    // unrelated horses into the line.
    if (branch != 0)
        for (uint32_t id = 0; id < kRegistryNone; ++id)
            if (!IsRegistrySlotFree(id) && GetRegistryLineBranch(id) == branch) SetRegistryLine(id, d);
    // Covers a founder without a branch, whom the loop above did not reach.
    SetRegistryLine(entry, d);
    // Built while the entries still hold the old branch number, so that number counts as used and
    // the new branches get others.
    BuildBranchTables();
    StartBranch(entry);
    FreeBranchTables();

    char name[64];
    FormatString(name, "%s", GetStallionName(s));
    LogChronicle34028(name);
    // The chronicle is written in both cases; automatic advance skips only the scene.
    if (!IsAutoAdvanceOn()) PresentNewLine(s, grandparent);
}

void FoundNewSireLine() {
    const uint32_t d = FindFreeSireLine();
    // With no line free the whole step ends, and no pedigree profile is created either.
    if (d >= kSireLineNone) return;
    const uint32_t prizes = SumSireLinePrizes(kRegion0);
    uint16_t list[kStallionNone + 1];
    // Only the count of this first listing is used, pensioned stallions included; the second call
    // overwrites the list with the one that is walked.
    const uint32_t stallionCount = ListStallions(kStockAreas0To6 | kStockWithPensioned, list);
    const uint32_t n = ListStallions(kStockAreas0To6, list);
    // Oldest first, so among several branches that qualify, the one with the oldest head founds
    // the line.
    std::stable_sort(list, list + n, [](uint16_t a, uint16_t b) { return GetStallionAge(a) > GetStallionAge(b); });
    bool looked[kBranchCount] = {};
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t s = list[i];
        const uint32_t entry = GetStallionRegistryId(s);
        if (entry >= kRegistryNone) continue;
        const uint32_t p = GetRegistryLineBranch(entry);
        if (p == 0 || p >= kBranchCount || looked[p]) continue;
        const uint32_t sire = GetRegistrySire(entry);
        // A stallion whose sire has the same branch is not its head. The branch is not marked as
        // looked at, so its real head can still be tried later.
        if (IsEntry(sire) && GetRegistryLineBranch(sire) == p) continue;
        looked[p] = true;
        uint32_t count = 0, earnings = 0, progeny = 0;
        // The totals take in every stallion of the branch, pensioned ones too.
        ForEachBranchStallion(p, [&](uint32_t other, uint32_t) {
            ++count;
            earnings += GetStallionEarningsMain(other);
            progeny += GetStallionRacingProgeny(other);
        });
        const uint32_t share =
            ComputeLineSharePerMille(kRegion0, prizes, stallionCount, kRegionHorses, count, earnings, progeny);
        // Six stallions with a share of 4 reach 10 and qualify; three with a share of 5 make 8 and
        // do not.
        if (count + share >= 10) {
            FoundSireLine(s, d);
            return;
        }
    }
    CreatePedigreeProfile();
}

// ---- Pedigree profiles ------------------------------------------------------------------------------

bool IsProfileStallion(uint32_t s) {
    if (s >= kStallionNone || IsStallionSlotFree(s) || IsStallionRetired(s)) return false;
    const uint32_t entry = GetStallionRegistryId(s);
    // A horse that already has a profile is not chosen again.
    if (entry >= kRegistryNone || GetRegistryProfileId(entry) < kNoProfile) return false;
    // In whole numbers: at least 3 sons at stud, popularity 90 and a stud fee of 2000.
    if (GetStallionSonsAtStud(s) <= 2 || GetStallionPopularity(s) <= 89 || GetStallionStudFee(s) <= 1999) return false;
    // All five ranks kept must be 0, 1 or 2; a year without a rank, stored as 255, rules the
    // stallion out.
    for (uint32_t k = 0; k < 5; ++k)
        if (GetStallionRankHistory(s, k) >= 3) return false;
    return true;
}

bool IsProfileBroodmare(uint32_t m) {
    if (m >= kBroodmareNone || IsBroodmareSlotFree(m)) return false;
    const uint32_t entry = GetBroodmareRegistryId(m);
    if (entry >= kRegistryNone || GetRegistryProfileId(entry) < kNoProfile) return false;
    // Requires produce grade 3, a value of at least 30000, popularity of at least 90 and at least
    // 5 foals.
    return GetBroodmareProduceGrade(m) == 3 && GetBroodmareValue(m) > 29999 && GetBroodmarePopularity(m) > 89 &&
           GetBroodmareFoalCount(m) > 4;
}

void CreatePedigreeProfile() {
    const uint32_t profile = FindFreePedigreeProfile();
    if (profile >= kNoProfile) return;
    // Holds stallion ids first and mare ids after them. The two kinds of id overlap, so only the
    // position tells which one is meant.
    uint16_t candidates[kStallionNone + kBroodmareNone];
    uint32_t stallions = 0, n = 0;
    for (uint32_t s = 0; s < kStallionNone; ++s)
        if (IsProfileStallion(s)) candidates[n++] = static_cast<uint16_t>(s);
    stallions = n;
    for (uint32_t m = 0; m < kBroodmareNone; ++m)
        if (IsProfileBroodmare(m)) candidates[n++] = static_cast<uint16_t>(m);
    // Leaves before the draw, which needs at least one candidate.
    if (n == 0) return;
    const uint32_t pick = RandomBelow(static_cast<uint16_t>(n));
    // With 4 stallions and 3 mares, picks 0 to 3 are stallions and pick 5 is the second mare.
    const bool stallion = pick < stallions;
    const uint32_t horse = candidates[pick];
    const uint32_t entry = stallion ? GetStallionRegistryId(horse) : GetBroodmareRegistryId(horse);
    if (stallion) FillProfileFromStallion(profile, horse);
    else FillProfileFromBroodmare(profile, horse);
    // The profile is already stored at this point; only its presentation is left out.
    if (IsAutoAdvanceOn()) return;
    ShowScene();
    Dialogue& d = GetDialogue();
    d.Say(CurrentSecretarySpeaker(), kMessageProfile, GetRegistryName(entry));
    if (stallion)
        ShowHorseWindow(InfoWindow::Stallion, horse, kStallionWindowOfLine);
    else
        ShowHorseWindow(InfoWindow::Broodmare, horse, kBroodmareWindowOfLine);
    d.Say(CurrentSecretarySpeaker(), kMessageAfterProfile);
    HideBaseWindow();
}

// ---- Pruning ----------------------------------------------------------------------------------------

void PruneRegistry() {
    // Marks the entries to keep; everything unmarked is cleared in the second half.
    static uint8_t keep[kRegistryNone];
    std::fill(std::begin(keep), std::end(keep), uint8_t{0});
    // The entry and three generations above it (parents, grandparents, great-grandparents); a
    // missing parent does not cost the other side its ancestors.
    auto keepWithAncestors = [](uint32_t entry) {
        if (!IsEntry(entry)) return;
        keep[entry] = 1;
        // The width goes from 1 to 2, 4 and 8, so the last generation just fills the array and one
        // horse keeps at most 15 entries.
        uint32_t generation[8] = {entry};
        uint32_t width = 1;
        for (uint32_t g = 0; g < 3; ++g) {
            uint32_t next[8];
            for (uint32_t i = 0; i < width; ++i) {
                const uint32_t id = generation[i];
                // A missing horse hands down two missing parents, which keeps the places of the
                // others in step.
                next[2 * i] = IsEntry(id) ? GetRegistrySire(id) : kRegistryNone;
                next[2 * i + 1] = IsEntry(id) ? GetRegistryDam(id) : kRegistryNone;
            }
            width *= 2;
            for (uint32_t i = 0; i < width; ++i) {
                generation[i] = next[i];
                if (IsEntry(next[i])) keep[next[i]] = 1;
            }
        }
    };
    // Retired stallions still occupy their slots, so their ancestors are kept too.
    for (uint32_t s = 0; s < kStallionNone; ++s)
        if (!IsStallionSlotFree(s)) keepWithAncestors(GetStallionRegistryId(s));
    for (uint32_t m = 0; m < kBroodmareNone; ++m)
        if (!IsBroodmareSlotFree(m)) keepWithAncestors(GetBroodmareRegistryId(m));
    for (uint32_t id = 0; id < kRegistryNone; ++id) {
        if (keep[id] || IsRegistrySlotFree(id)) continue;
        // Read before the entry is cleared, so that the profile can be cleared along with its
        // owner.
        const uint32_t profile = GetRegistryProfileId(id);
        ClearRegistryEntry(id);
        if (profile < kNoProfile) ClearPedigreeProfile(profile);
    }
    // A separate pass, because a parent may have a higher id than its child and is known to be
    // gone only once all clearing is done. It cuts the links of the oldest kept generation to
    // ancestors just removed.
    for (uint32_t id = 0; id < kRegistryNone; ++id) {
        if (IsRegistrySlotFree(id)) continue;
        const uint32_t sire = GetRegistrySire(id), dam = GetRegistryDam(id);
        if (sire < kRegistryNone && IsRegistrySlotFree(sire)) SetRegistrySire(id, kRegistryNone);
        if (dam < kRegistryNone && IsRegistrySlotFree(dam)) SetRegistryDam(id, kRegistryNone);
    }
}
