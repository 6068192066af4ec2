// The owner-versus start selections.
#include "versus/versus_selections.h"

#include <bitset>
#include <cstring>
#include <vector>

#include "breeding/stallion_choice.h"
#include "database/entities/broodmare.h"
#include "database/queries/find_queries.h"
#include "database/entities/owner.h"
#include "database/rules/owner_evaluation.h"
#include "database/entities/owner_params.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/ranch.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/rules/sire_line_shares.h"
#include "database/storage/versus_state.h"
#include "database/entities/young_horse.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "versus/pick_list_window.h"
#include "versus/selection_panel.h"

namespace {

// Runs the turn-by-turn selections that give the versus participants broodmares, matings and
// yearlings. For yearlings, RunYoungHorseSelection gathers a share's shuffled participants, builds
// at most 200 candidates and hands both to SelectYoungHorses; the other two selections get their
// lists from the caller. Quotas are set on a panel before the first turn, and the turns follow the
// panel's next picker until it is negative. Taken mares and yearlings are told by their ranch or
// owner in the game data, read afresh each turn, not by a list kept here. Dam marks count only if
// set before the candidates are prepared.
constexpr uint32_t kCandidateCap = 200;
constexpr uint32_t kHomeAreasFlag = 0x80000000u;   // the query's group of areas 0-6

std::bitset<kBroodmareNone> g_DamMarks;

uint32_t SelectionSpeaker() { return SpecialSpeaker(0); }
void Say(uint32_t message) { GetDialogue().Say(SelectionSpeaker(), message); }

// Both area bounds count as inside. A yearling whose kept ranch is not a valid number is in no
// area and fails before its area is looked up.
bool IsYearlingIn(uint32_t y, uint32_t lowArea, uint32_t highArea) {
    if (IsYoungHorseSlotFree(y) || GetYoungHorseAge(y) != 1) return false;
    const uint32_t ranch = GetYoungHorseKeptRanch(y);
    if (ranch >= kRanchCount) return false;
    const uint32_t area = GetRanchArea(ranch);
    return area >= lowArea && area <= highArea;
}

bool HasOwner(uint32_t y) { return GetYoungHorseOwner(y) < kOwnerCount; }
bool DamMarked(uint32_t y) { return IsVersusDamMarked(GetYoungHorseDam(y)); }
// Ranches 25 to 32 mean that a participant holds the mare; SelectBroodmares tells taken mares by
// this alone.
bool OnParticipantRanch(uint32_t mare) {
    const uint32_t ranch = GetBroodmareRanch(mare);
    return ranch >= 25 && ranch <= 32;
}

// Largest first, stable.
void SortByKey(std::vector<int32_t>& keys, std::vector<uint16_t>& ids) {
    // Keys and ids move together, so keys[i] still belongs to ids[i] afterwards. Equal keys keep
    // their incoming order, which lets an earlier shuffle decide ties.
    MergeSortArrays<int32_t, uint16_t, uint32_t>(keys.data(), ids.data(), nullptr, static_cast<int32_t>(ids.size()), 0,
                                                 CompareKeys, 0);
}

// ---- Broodmare quality -----------------------------------------------------------------------------

uint32_t g_QualityLine = kSireLineNone;
// The search hands over only the stallion, so the mare's line comes in through g_QualityLine. The
// added 1 keeps a proven stallion of speed 0 apart from an unproven one, which gives 0.
uint32_t ProvenStallionSpeed(uint32_t stallion) {
    return IsSireLinePairProven(GetStallionLine(stallion), g_QualityLine) ? GetStallionSpeed(stallion) + 1 : 0;
}

// Numbers from 20000 up and entries without a line both end as kSireLineNone, so two unknown
// ancestors compare as equal in BroodmareQuality.
uint32_t ParentLineOf(uint32_t registry) {
    if (registry >= 20000) return kSireLineNone;
    const uint32_t line = GetRegistryLine(registry);
    return line < kSireLineNone ? GetSireLineParent(line) : kSireLineNone;
}

// ---- The young-horse selections --------------------------------------------------------------------

uint32_t PickYoungHorseFor(uint32_t owner, uint32_t share, std::vector<uint16_t>& work) {
    const uint32_t p = GetOwnerParam(owner, share == 3 ? 7 : 6);
    std::vector<int32_t> keys(work.size());
    for (size_t i = 0; i < work.size(); ++i) {
        const uint32_t y = work[i];
        // A key of 0 does not bar a free yearling: in shares 1 and 2 it is still returned once no
        // free one ranks higher, even when it is above the speed cap.
        keys[i] = HasOwner(y) || ExceedsOwnerSpeedCap(GetYoungHorseSpeed(y), p) ? 0 : EvaluateYoungHorse(owner, y, -1);
    }
    SortByKey(keys, work);
    for (size_t i = 0; i < work.size(); ++i) {
        if (HasOwner(work[i])) continue;
        if (share != 3 || keys[i] != 0) return work[i];
        // Overseas: nobody suits the owner, so the slowest free yearling is taken.
        uint32_t slowest = work[i];
        for (uint16_t y : work) {
            if (!HasOwner(y) && GetYoungHorseSpeed(y) < GetYoungHorseSpeed(slowest)) slowest = y;
        }
        return slowest;
    }
    // Reached when the list is empty or each yearling in it has an owner.
    return kYoungHorseNone;
}

struct ShareMessages {
    uint32_t start, nobody1, nobody2, end;
};
constexpr ShareMessages kShareMessages[3] = {{60077, 60078, 60079, 60080}, {60081, 60082, 60083, 60084},
                                             {60085, 60086, 60087, 60088}};

}  // namespace

// ---- Participants and marks ------------------------------------------------------------------------

uint32_t VersusParticipantsOfShare(uint32_t share, uint16_t* out) {
    uint32_t n = 0;
    // Reads at most kVersusParticipants ranking entries, so the caller's array needs room for that
    // many ids.
    for (int32_t i = 0; i < g_VersusRanking.count && i < static_cast<int32_t>(kVersusParticipants); ++i) {
        const VersusRankingEntry& e = g_VersusRanking.entries[i];
        if (e.used == 0 || !IsVersusOwnerId(static_cast<uint32_t>(e.ownerId))) continue;
        if (SplitStatSeeded(static_cast<uint32_t>(e.ownerId), share) != 0) out[n++] = static_cast<uint16_t>(e.ownerId);
    }
    ShuffleUint16(out, n, n);
    return n;
}

void ClearVersusDamMarks() { g_DamMarks.reset(); }
// Numbers outside the table are ignored, since std::bitset throws on a position beyond its size.
void MarkVersusDam(uint32_t mare) {
    if (mare < kBroodmareNone) g_DamMarks.set(mare);
}
// A yearling without a valid dam number counts as unmarked and so stays eligible.
bool IsVersusDamMarked(uint32_t mare) { return mare < kBroodmareNone && g_DamMarks.test(mare); }

// ---- Broodmare scores ------------------------------------------------------------------------------

uint32_t BroodmareQuality(uint32_t mare) {
    const uint32_t line = GetBroodmareLine(mare);
    uint32_t q = GetBroodmareSpeed(mare);
    if (IsBroodmareSireFactorMatch(mare)) q += 3;
    uint32_t provenLines = 0;
    for (uint32_t other = 0; other < kSireLineNone; ++other) {
        if (!IsSireLineFree(other) && IsSireLinePairProven(other, line)) ++provenLines;
    }
    // Only full threes count: 7 proven lines add 2.
    q += provenLines / 3;
    // Has to be set before FindStallions, whose callback reads it; the next mare overwrites it.
    g_QualityLine = line;
    const uint32_t stallions = FindStallions(kHomeAreasFlag | kFindBestPick, ProvenStallionSpeed, nullptr);
    // With 34 stallions found this adds 3. A best one of speed 71 then adds (71 - 60) / 2 = 5,
    // while 60 or less adds nothing; the comparison keeps the unsigned subtraction from wrapping.
    q += stallions / 10;
    if (stallions != 0 && g_BestStallion < kStallionNone) {
        const uint32_t fastest = GetStallionSpeed(g_BestStallion);
        q += (fastest > 60 ? fastest - 60 : 0) / 2;
    }
    uint16_t list[14];
    if (BuildAncestorList(GetBroodmareSireRegistryId(mare), GetBroodmareDamRegistryId(mare), list, 0) != 0) {
        uint32_t parents[4];
        // The parent lines of list[2] to list[5] must all differ for the 2 extra points; one
        // shared line, or two unknown ones, loses them.
        for (uint32_t k = 0; k < 4; ++k) parents[k] = ParentLineOf(list[2 + k]);
        bool distinct = true;
        for (uint32_t a = 0; a < 4; ++a)
            for (uint32_t b = a + 1; b < 4; ++b) distinct = distinct && parents[a] != parents[b];
        if (distinct) q += 2;
        bool dancer = false;
        for (uint32_t k = 3; k <= 5; ++k) {
            const uint32_t l = list[k] < 20000 ? GetRegistryLine(list[k]) : kSireLineNone;
            dancer = dancer || (l < kSireLineNone && std::strcmp(GetSireLineName(l), "ノーザンダンサー") == 0);
        }
        // Stops at 0, because taking 2 from an unsigned 0 or 1 would wrap to a huge quality.
        if (dancer) q = q > 2 ? q - 2 : 0;
    }
    return q;
}

int32_t OwnerMareScore(uint32_t owner, uint32_t mare, int32_t share) {
    // Neutral values for owners from 58 up: the three products around 5 and the coat term become
    // 0, and only t and u still count.
    int32_t a = 5, b = 5, d = 5, w = 5, f = 5, e = 1, g = 0;
    if (owner < 58) {
        a = static_cast<int32_t>(GetOwnerParam(owner, 26));
        b = static_cast<int32_t>(GetOwnerParam(owner, 27));
        d = static_cast<int32_t>(GetOwnerParam(owner, 28));
        w = static_cast<int32_t>(GetOwnerParam(owner, 14));
        f = static_cast<int32_t>(GetOwnerParam(owner, 24));
        e = static_cast<int32_t>(GetOwnerCoatSetting(owner, GetBroodmareCoatColour(mare)));
        // Each of the settings 1 to 4 that is 0 makes a coat setting of 2 worth 10 more, so that
        // bonus runs from 10 to 50.
        for (uint32_t n = 1; n <= 4; ++n) g += GetOwnerSetting(owner, n) == 0 ? 1 : 0;
    }
    // A negative share asks for the line's share to be worked out now; OwnerMarePreference passes
    // the stored one instead.
    const uint32_t c = share >= 0 ? static_cast<uint32_t>(share)
                                  : ComputeSireLineShareNow(GetBroodmareLine(mare), GetBroodmareStudRegion(mare));
    const int32_t h = static_cast<int32_t>(MinUint(10, GetBroodmareDistanceCode(mare)));
    const int32_t v = static_cast<int32_t>(MinUint(10, GetBroodmareValueCode(mare) / 10));
    const int32_t m = static_cast<int32_t>(MinUint(10, c / 2));
    // x and y hold averages of three values in tenths, rounded to t and u below. A sum of 8 gives
    // 80 / 3 = 26 and so 3; a sum of 7 gives 23 and so 2.
    const uint32_t x = (GetBroodmareTemper2(mare) + GetBroodmareGuts1(mare) + GetBroodmareTemper1(mare)) * 10 / 3;
    const uint32_t y =
        (GetBroodmareHealth2(mare) + GetBroodmareFlexibility2(mare) + GetBroodmareFlexibility1(mare)) * 10 / 3;
    const int32_t t = static_cast<int32_t>(x / 10 + (x % 10 >= 5 ? 1 : 0));
    const int32_t u = static_cast<int32_t>(y / 10 + (y % 10 >= 5 ? 1 : 0));
    const int32_t coat = e == 2 ? 10 * g + 10 : e == 0 ? -10 : 0;
    // Each product is positive when the owner's parameter and the mare's value lie on the same
    // side of the middle, negative when they lie on opposite sides. With b = 5 and t = 1 the first
    // term is 2 * -2 = -4.
    return (b - 3) * (t - 3) + (d - 3) * (u - 3) + coat + (m - 5) * (a - 5) + (v - 5) * (w - 5) + (f - 5) * (h - 5);
}

int32_t OwnerMarePreference(uint32_t owner, uint32_t mare) {
    const int32_t share = static_cast<int32_t>(GetSireLineShare(GetBroodmareStudRegion(mare), GetBroodmareLine(mare)));
    // The 1000 lifts drawn mares above the key 0 that SelectBroodmares gives the others, as long
    // as the score itself is above -1000.
    return OwnerMareScore(owner, mare, share) + 1000;
}

// ---- The selections --------------------------------------------------------------------------------

int versus_selection::SelectBroodmares(const uint16_t* participants, uint32_t count, const uint16_t* mares, uint32_t mareCount) {
    if (count == 0) {
        Say(60071);
        Say(60072);
        return 0;
    }
    SelectionPanel panel(SelectionKind::Broodmares);
    panel.Open(participants, count);
    for (uint32_t i = 0; i < panel.Count(); ++i) panel.SetQuota(i, SplitStatSeeded(panel.Owner(i), 0));
    Say(60069);
    Say(60070);
    panel.IntroduceParticipants();
    // Indexed by mare id, so the ids passed in must be below kBroodmareNone. Scored once ahead of
    // the turns, because each score runs a stallion search.
    std::vector<uint32_t> quality(kBroodmareNone, 0);
    for (uint32_t k = 0; k < mareCount; ++k) quality[mares[k]] = BroodmareQuality(mares[k]);
    // Only this copy is reordered; the window gets the mares in the caller's order each time.
    std::vector<uint16_t> work(mares, mares + mareCount);
    std::vector<int32_t> keys(mareCount);
    uint32_t top = 0, cursor = PickListWindow::kNoCursor;
    // Participant 0 takes the first turn without a quota check, so the owners passed in need a
    // share above 0, as VersusParticipantsOfShare ensures.
    for (int32_t p = 0; p >= 0; p = panel.NextPicker(p)) {
        const uint32_t i = static_cast<uint32_t>(p);
        const uint32_t owner = panel.Owner(i);
        for (uint32_t k = 0; k < mareCount; ++k)
            keys[k] = OnParticipantRanch(work[k]) ? 0 : static_cast<int32_t>(quality[work[k]]);
        SortByKey(keys, work);
        const int32_t n = static_cast<int32_t>(mareCount);
        // Owner parameter 8 sets how far down the quality order the draw reaches. A value of 5
        // gives 6 * 6 = 36 percent, so 54 of 150 mares; 10 gives 1 percent. If d comes to 0, the
        // best free mare by quality is taken.
        const int32_t spread = MinInt(100, (11 - static_cast<int32_t>(GetOwnerParam(owner, 8))) *
                                               (11 - static_cast<int32_t>(GetOwnerParam(owner, 8))));
        const uint32_t d = static_cast<uint32_t>(MinInt(n, n * spread / 100));
        ShuffleUint16(work.data(), d, d);
        // Only the drawn mares are judged by the owner's taste; the rest tie at 0 and keep their
        // quality order. The shuffle before makes equal preferences fall out at random.
        for (uint32_t k = 0; k < mareCount; ++k) keys[k] = k < d ? OwnerMarePreference(owner, work[k]) : 0;
        SortByKey(keys, work);
        uint32_t mare = kBroodmareNone;
        // The draw can include mares already on a participant's ranch, so the first free one is
        // taken, not simply the top entry.
        for (uint16_t m : work) {
            if (!OnParticipantRanch(m)) {
                mare = m;
                break;
            }
        }
        if (mare >= kBroodmareNone) {
            panel.GiveUp(i);   // every mare has gone to a participant
            continue;
        }
        panel.MoveParticipantCursor(i);
        PickListWindow list(PickListKind::Broodmares, mares, mareCount);
        list.PickBroodmare(mare, GetOwnerRanch(owner), top, cursor);
        const uint16_t picked = static_cast<uint16_t>(mare);
        panel.RecordPick(i, &picked);
    }
    Say(60073);
    panel.SelectParticipant(0);
    panel.WaitForOk();
    panel.Hide();
    return 1;
}

void SelectMatings(const uint16_t* participants, uint32_t count, const uint16_t* stallions, uint32_t stallionCount) {
    // The caches are freed at the very end, so a return placed in between would skip that.
    PrepareMatingCaches(stallions, stallionCount);
    SelectionPanel panel(SelectionKind::Matings);
    panel.Open(participants, count);
    for (uint32_t i = 0; i < panel.Count(); ++i) {
        const uint32_t owner = panel.Owner(i);
        const uint32_t ranch = GetOwnerRanch(owner);
        std::vector<uint16_t> own;
        std::vector<int32_t> keys;
        for (uint32_t m = 0; m < kBroodmareNone; ++m) {
            // The range test matters for an owner without a valid ranch, whose number could
            // otherwise match mares that have none either.
            if (IsBroodmareSlotFree(m) || GetBroodmareRanch(m) != ranch || ranch >= kRanchCount) continue;
            if (GetRanchArea(ranch) > 6) continue;
            own.push_back(static_cast<uint16_t>(m));
            keys.push_back(EvaluateBroodmare(owner, m, -1));
        }
        SortByKey(keys, own);
        panel.SetList(i, own.data(), static_cast<uint32_t>(own.size()));
        // The list is sorted best first, so with more mares than kListPlaces the lowest rated get
        // no turn.
        panel.SetQuota(i, MinUint(static_cast<uint32_t>(own.size()), SelectionPanel::kListPlaces));
    }
    Say(60074);
    Say(60075);
    panel.IntroduceParticipants();
    uint32_t top = 0, cursor = PickListWindow::kNoCursor;
    bool anyone = false;
    for (uint32_t i = 0; i < panel.Count(); ++i) anyone = anyone || !panel.IsDone(i);
    // Participant 0 may have no mares. The loop therefore starts only if somebody has a turn left,
    // and the IsDone test below passes over an empty first place.
    for (int32_t p = anyone ? 0 : -1; p >= 0; p = panel.NextPicker(p)) {
        const uint32_t i = static_cast<uint32_t>(p);
        if (panel.IsDone(i)) continue;
        // The number of picks made so far is the index of the next mare.
        const uint32_t mare = panel.PickList(i)[panel.Picks(i)];
        const uint32_t stallion = ChooseStallionForMare(mare, panel.Owner(i), stallions, stallionCount);
        panel.MoveParticipantCursor(i);
        if (stallion < kStallionNone) {
            PickListWindow list(PickListKind::Stallions, stallions, stallionCount);
            list.PickStallion(stallion, mare, top, cursor);
        }
        // Recorded even when no stallion was found; otherwise the pick count would stand still and
        // the same mare would come up again.
        panel.RecordPick(i, nullptr);
    }
    Say(60076);
    panel.SelectParticipant(0);
    panel.WaitForOk();
    panel.Hide();
    FreeMatingCaches();
}

uint32_t versus_selection::SelectYoungHorses(uint32_t share, const uint16_t* participants, uint32_t count, const uint16_t* candidates,
                           uint32_t candidateCount) {
    const ShareMessages& says = kShareMessages[(share - 1) % 3];
    if (count == 0) {
        Say(says.nobody1);
        Say(says.nobody2);
        return 0;
    }
    SelectionPanel panel(SelectionKind::YoungHorses, share - 1);
    panel.Open(participants, count);
    for (uint32_t i = 0; i < panel.Count(); ++i) panel.SetQuota(i, SplitStatSeeded(panel.Owner(i), share));
    Say(says.start);
    panel.IntroduceParticipants();
    std::vector<uint16_t> work(candidates, candidates + candidateCount);
    uint32_t top = 0, cursor = PickListWindow::kNoCursor;
    uint32_t picks = 0;
    for (int32_t p = 0; p >= 0; p = panel.NextPicker(p)) {
        const uint32_t i = static_cast<uint32_t>(p);
        const uint32_t owner = panel.Owner(i);
        const uint32_t y = PickYoungHorseFor(owner, share, work);
        if (y >= kYoungHorseNone) {
            panel.GiveUp(i);   // nothing left to take
            continue;
        }
        panel.MoveParticipantCursor(i);
        PickListWindow list(PickListKind::YoungHorses, candidates, candidateCount, share - 1);
        list.PickYoungHorse(y, owner, top, cursor);
        // Shares 1 to 3 are stored as 2 to 4, apart from the code 1 that
        // PrepareYoungHorseCandidates checks for in share 3.
        SetYoungHorseAcquisition(y, share + 1);
        const uint16_t picked = static_cast<uint16_t>(y);
        panel.RecordPick(i, &picked);
        ++picks;
    }
    Say(says.end);
    panel.SelectParticipant(0);
    panel.WaitForOk();
    panel.Hide();
    return picks;
}

uint32_t PrepareYoungHorseCandidates(uint32_t share, uint16_t* out, uint32_t capacity) {
    std::vector<uint16_t> ids;
    std::vector<int32_t> keys;
    if (share == 3) {
        // Overseas yearlings may be at most 2 faster than the fastest home yearling, not counting
        // participants' own with acquisition code 1: a fastest of 68 allows 70. Without a home
        // yearling to compare, the limit stays 0.
        uint32_t limit = 0;
        for (uint32_t y = 0; y < kYoungHorseNone; ++y) {
            if (!IsYearlingIn(y, 0, 6)) continue;
            if (GetYoungHorseAcquisition(y) == 1 && IsVersusOwnerId(GetYoungHorseOwner(y))) continue;
            limit = MaxUint(limit, GetYoungHorseSpeed(y) + 2);
        }
        for (uint32_t y = 0; y < kYoungHorseNone; ++y) {
            if (IsYearlingIn(y, 7, 10) && !HasOwner(y) && !DamMarked(y) && GetYoungHorseSpeed(y) <= limit)
                ids.push_back(static_cast<uint16_t>(y));
        }
        // Shuffled before the cut, so the 200 are a random draw; the sort by value comes
        // afterwards.
        ShuffleUint16(ids.data(), static_cast<uint32_t>(ids.size()), static_cast<uint32_t>(ids.size()));
        if (ids.size() > kCandidateCap) ids.resize(kCandidateCap);
        for (uint16_t y : ids) keys.push_back(static_cast<int32_t>(GetYoungHorseValueCode(y)));
        SortByKey(keys, ids);
    } else {
        std::vector<uint16_t> all;
        for (uint32_t y = 0; y < kYoungHorseNone; ++y) {
            // Share 1 also lists yearlings that have an owner. PickYoungHorseFor passes over them,
            // but they use up candidate places.
            if (IsYearlingIn(y, 0, 6) && !DamMarked(y) && (share == 1 || !HasOwner(y))) all.push_back(static_cast<uint16_t>(y));
        }
        for (uint16_t y : all) keys.push_back(static_cast<int32_t>(GetYoungHorseValueCode(y)));
        SortByKey(keys, all);
        // Takes every third yearling in value order from a random start. Out of 450 this gives
        // 150; with more than about 600 the cap ends the walk early and the lowest values drop
        // out.
        for (size_t i = RandomBelow(3); i < all.size() && ids.size() < kCandidateCap; i += 3) ids.push_back(all[i]);
    }
    const uint32_t n = MinUint(static_cast<uint32_t>(ids.size()), capacity);
    for (uint32_t i = 0; i < n; ++i) out[i] = ids[i];
    return n;
}

uint32_t RunYoungHorseSelection(uint32_t share) {
    uint16_t owners[kVersusParticipants];
    const uint32_t count = VersusParticipantsOfShare(share, owners);
    if (count == 0) return versus_selection::SelectYoungHorses(share, owners, 0, nullptr, 0);
    std::vector<uint16_t> candidates(kCandidateCap);
    // The vector has its full size while it is being filled and is then shrunk to the number
    // written.
    candidates.resize(PrepareYoungHorseCandidates(share, candidates.data(), kCandidateCap));
    return versus_selection::SelectYoungHorses(share, owners, count, candidates.data(), static_cast<uint32_t>(candidates.size()));
}

int32_t SnakeNextPicker(int32_t current, bool& forward, const uint32_t* quota, const uint32_t* picked, uint32_t count) {
    bool open = false;
    for (uint32_t i = 0; i < count; ++i) open = open || picked[i] < quota[i];
    if (!open || count == 0) return -1;
    int32_t next = current;
    const int32_t last = static_cast<int32_t>(count) - 1;
    // Two sweeps reach every participant; one with places left is always found.
    for (uint32_t step = 0; step < 2 * count + 2; ++step) {
        // At an end only the direction changes and next stays put, so three participants with open
        // quotas pick in the order 0, 1, 2, 2, 1, 0, 0, 1.
        if (forward && next >= last) {
            forward = false;
        } else if (!forward && next <= 0) {
            forward = true;
        } else {
            next += forward ? 1 : -1;
        }
        // Turning at an end lets the end participant pick again.
        if (picked[next] < quota[next]) return next;
    }
    return -1;
}

bool ExceedsOwnerSpeedCap(uint32_t speed, uint32_t p) {
    // p = 10 gives 73, p = 5 gives 73 - 7 = 66 because 750 / 100 rounds down, and p = 0 gives 58.
    // A speed equal to the cap is still allowed.
    const int32_t cap = MaxInt(0, 73 - (10 - static_cast<int32_t>(MinUint(p, 10))) * 150 / 100);
    return static_cast<int32_t>(speed) > cap;
}
