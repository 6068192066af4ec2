// The catalogue of the player's ranch facilities.
#include "breeding/facility_catalogue.h"

#include "database/storage/game_state.h"
#include "database/entities/ranch.h"

// Works out what the player's ranch facilities offer next and applies a finished work to the
// ranch. ReadFacilityState takes one snapshot of stages, site upgrades and the final-upgrade flag,
// and the look-ups turn it into a column of the kKinds row: NextFacilityAction for price and
// weeks, StateColumn for info picture, text and icon. CompleteFacilityWork does not use the
// snapshot but reads the ranch again and writes the new stage or upgrade, so a snapshot taken
// before it no longer matches. Look-ups take a kind (0-9), while works are named by slot facility
// (1-12), with kSlotOfKind translating between them.
const char* const kFacilityActionLabels[5] = {"導入", "拡張", "塗装", "入れ替え", "再入れ替え"};
const char* const kFacilityKindNames[kFacilityKindCount] = {
    "基本施設",     "坂路施設",       "ﾄﾗｯｸｺｰｽ施設",    "獣医施設", "温泉施設",
    "幼駒育成施設", "種牡馬繋養施設", "休養馬繋養施設", "牧草施設", "観光施設"};

namespace {

// These values are positions in kFacilityActionLabels, so both must keep the same order.
constexpr uint32_t kLabelIntroduce = 0, kLabelExpand = 1, kLabelPaint = 2, kLabelRenew = 3, kLabelRenewAgain = 4;

// Indexed by kind, and the order is not rising: kind 3 stands as slot facility 10 and kind 8 as
// 12. Slot facilities 2 and 3 belong to no entry.
const uint8_t kSlotOfKind[kFacilityKindCount] = {1, 4, 5, 10, 11, 6, 7, 8, 12, 9};

// What each kind offers, by its state. Columns of the state tables: stage 0, stage 1, stage 2 with
// no upgrade yet, stage 2 with the final upgrade open, any other stage 2. The slope, track and
// pasture grass only use the first three, as stages 0, 1 and 2.
struct KindEntry {
    // Indexed by FacilityAction, not by state column: column 4 is kActionNothing and column 5 the
    // repaint. A kind 5 at stage 1 takes kActionExpand and reads 20000 here and 8 in weeks.
    uint16_t cost[6];
    uint8_t weeks[6];
    // First picture of a run. For painted kinds the runs lie at least 8 apart, because the window
    // adds the colour 0-7: base 1375 with colour 5 gives 1380. The unpainted kinds repeat one
    // number for every stage.
    int16_t picture[4];   // stage 0, stage 1, stage 2, stage 2 upgraded with the final upgrade open
    // Indexed by StateColumn, as are description and icon.
    int16_t info[5];
    uint16_t description[5];
    int16_t icon[5];
};

// Rows follow the kind order 0-9. The basic facility skips the first upgrade, so its column 2 is
// not read for price, weeks, info, description or icon; its picture[2] is.
const KindEntry kKinds[kFacilityKindCount] = {
    {{30000, 60000, 60000, 60000, 0, 200}, {12, 12, 12, 12, 0, 1}, {1569, 1577, 1577, 1585},
     {146, 166, 156, 174, 156}, {11014, 11015, 11054, 11017, 11054}, {99, 119, 109, 127, 109}},
    {{40000, 30000, 0, 0, 0, 0}, {12, 8, 0, 0, 0, 0}, {733, 733, 733, 733},
     {137, 147, 147, 147, 147}, {11018, 11019, 11018, 11018, 11018}, {90, 100, 110, 110, 110}},
    {{40000, 30000, 0, 0, 0, 0}, {12, 8, 0, 0, 0, 0}, {461, 461, 461, 461},
     {138, 148, 148, 148, 148}, {11022, 11023, 11022, 11022, 11022}, {91, 101, 111, 111, 111}},
    {{20000, 20000, 20000, 20000, 0, 200}, {12, 12, 12, 12, 0, 1}, {1375, 1383, 1391, 1399},
     {142, 152, 170, 178, 162}, {11042, 11043, 11044, 11045, 11054}, {95, 105, 123, 131, 115}},
    {{40000, 20000, 20000, 20000, 0, 200}, {12, 12, 12, 12, 0, 1}, {1593, 1601, 1609, 1617},
     {143, 153, 171, 179, 163}, {11046, 11047, 11048, 11049, 11054}, {96, 106, 124, 132, 116}},
    {{20000, 20000, 20000, 20000, 0, 200}, {12, 8, 8, 8, 0, 1}, {1342, 1350, 1358, 1366},
     {139, 149, 167, 175, 159}, {11026, 11027, 11028, 11029, 11054}, {92, 102, 120, 128, 112}},
    {{30000, 30000, 30000, 30000, 0, 200}, {12, 8, 8, 8, 0, 1}, {1915, 1923, 1931, 1939},
     {140, 150, 168, 176, 160}, {11030, 11031, 11032, 11033, 11054}, {93, 103, 121, 129, 113}},
    {{20000, 20000, 20000, 20000, 0, 200}, {12, 8, 8, 8, 0, 1}, {1439, 1447, 1455, 1463},
     {141, 151, 169, 177, 161}, {11034, 11035, 11036, 11037, 11054}, {94, 104, 122, 130, 114}},
    {{40000, 20000, 0, 0, 0, 0}, {12, 12, 0, 0, 0, 0}, {734, 734, 734, 734},
     {155, 173, 165, 165, 165}, {11050, 11051, 11050, 11050, 11050}, {108, 126, 118, 118, 118}},
    {{10000, 10000, 10000, 10000, 0, 200}, {12, 12, 12, 12, 0, 1}, {1407, 1415, 1423, 1431},
     {144, 154, 172, 180, 164}, {11038, 11039, 11040, 11041, 11054}, {97, 107, 125, 133, 117}},
};

// The basic facility's stage field is two bits wide; no step writes 3, but a stored 3 is shown
// with pictures of its own.
constexpr int32_t kStageThreePicture = 1561;
constexpr int32_t kStageThreeIcon = 89;

bool IsBasic(uint32_t kind) { return kind == 0; }
bool IsOpenField(uint32_t kind) { return kind == 1 || kind == 2 || kind == 8; }

// The column of the state tables for a kind: 0-2 by stage, for the painted kinds at stage 2 then
// 2 (no upgrade yet), 3 (final upgrade open) or 4.
uint32_t StateColumn(const FacilityState& s, uint32_t kind) {
    // A barn at stage 2 with upgrade 1 gives column 4 while the final upgrade is closed, 3 once it
    // opens, and 4 again when its upgrade reaches 2.
    const uint32_t stage = s.stage[kind];
    if (stage == 0) return 0;
    if (stage == 1) return 1;
    if (IsOpenField(kind)) return 2;
    const uint32_t u = s.Upgrade(kind);
    if (!IsBasic(kind) && u == 0) return 2;
    return s.finalOpen && u != 2 ? 3 : 4;
}

// ReadSiteUpgrades leaves slot 0 for a facility that is not placed, which looks the same as one
// standing in slot 0. Reading the slot back tells them apart.
bool HoldsFacility(const SiteUpgrades& sites, uint32_t k) {
    return GetRanchSlotFacility(kRanchPlayer, sites.slot[k]) == k;
}

}  // namespace

uint32_t SlotFacilityOfKind(uint32_t kind) { return kind < kFacilityKindCount ? kSlotOfKind[kind] : 0; }

bool IsPaintedKind(uint32_t kind) { return kind < kFacilityKindCount && !IsOpenField(kind); }

FacilityStage GetFacilityStage(uint32_t ranch, uint32_t kind) {
    switch (kind) {
        // Kinds 0 and 8 need their own getters, as their slot facilities 1 and 12 lie outside the
        // 4-11 of the call by type.
        case 0: return GetRanchFacilityA(ranch);
        case 8: return GetRanchFacilityB(ranch);
        default:
            // The others are the stage fields of their slot facilities (types 4-11).
            return kind < kFacilityKindCount ? GetRanchFacilityByType(ranch, kSlotOfKind[kind]) : 0;
    }
}

void SetFacilityStage(uint32_t ranch, uint32_t kind, FacilityStage stage) {
    using Setter = void (*)(uint32_t, uint32_t);
    // In kind order, not letter order. Each entry must write the field that GetFacilityStage reads
    // for the same kind.
    static const Setter kSetters[kFacilityKindCount] = {SetRanchFacilityA, SetRanchFacilityC, SetRanchFacilityD,
                                                        SetRanchFacilityI, SetRanchFacilityJ, SetRanchFacilityE,
                                                        SetRanchFacilityF, SetRanchFacilityG, SetRanchFacilityB,
                                                        SetRanchFacilityH};
    if (kind < kFacilityKindCount) kSetters[kind](ranch, stage);
}

SiteUpgrades ReadSiteUpgrades() {
    SiteUpgrades sites;
    for (uint32_t slot = 0; slot < kRanchSlots; ++slot) {
        const uint32_t k = GetRanchSlotFacility(kRanchPlayer, slot);
        // The filter also keeps k within the arrays. Slots run upwards, so a later slot with the
        // same facility overwrites an earlier one.
        if (k != kSlotMainBuilding && (k < kSlotFirstBarn || k > kSlotLastBarn)) continue;
        sites.upgrade[k] = GetRanchSlotState(kRanchPlayer, slot);
        sites.slot[k] = slot;
    }
    return sites;
}

// Any upgrade above 0 counts. A barn that is not placed reads 0 and keeps the final upgrade
// closed; the main building is not asked about.
bool IsFinalUpgradeOpen(const SiteUpgrades& sites, bool allEndingsSeen) {
    if (!allEndingsSeen) return false;
    for (uint32_t k = kSlotFirstBarn; k <= kSlotLastBarn; ++k) {
        if (sites.upgrade[k] == 0) return false;
    }
    return true;
}

bool IsFinalUpgradeOpenNow() { return IsFinalUpgradeOpen(ReadSiteUpgrades(), AreAllEndingsSeen()); }

SiteUpgrade FacilityState::Upgrade(uint32_t kind) const {
    // The painted test is false from kind 10 up, so it also guards the table index.
    return IsPaintedKind(kind) ? sites.upgrade[kSlotOfKind[kind]] : 0;
}

FacilityState ReadFacilityState(bool allEndingsSeen) {
    FacilityState s;
    for (uint32_t kind = 0; kind < kFacilityKindCount; ++kind) s.stage[kind] = GetFacilityStage(kRanchPlayer, kind);
    s.sites = ReadSiteUpgrades();
    // Derived from the sites just read, so the flag and the upgrades in one snapshot agree.
    s.finalOpen = IsFinalUpgradeOpen(s.sites, allEndingsSeen);
    return s;
}

// Stages come first, then the site upgrade. A barn at stage 2 goes from upgrade 0 to the first
// upgrade; at 1 it offers the final upgrade if open, otherwise a repaint; at 2 only the repaint is
// left.
uint32_t NextFacilityAction(const FacilityState& s, uint32_t kind) {
    if (kind >= kFacilityKindCount) return kActionNothing;
    const uint32_t stage = s.stage[kind];
    if (stage == 0) return kActionFirst;
    // A stored stage 3 of the basic facility is finished like stage 1 (its next step makes it 2).
    if (stage == 1 || stage == 3) return kActionExpand;
    if (kind == 1 || kind == 2) return kActionNothing;
    // At stage 2 this points to column 2 of the pasture grass row, where price and weeks are 0, so
    // nothing is charged.
    if (kind == 8) return kActionFirstUpgrade;
    const uint32_t u = s.Upgrade(kind);
    if (!IsBasic(kind) && u == 0) return kActionFirstUpgrade;
    return s.finalOpen && u != 2 ? kActionFinalUpgrade : kActionRepaint;
}

uint32_t FacilityCost(const FacilityState& s, uint32_t kind) {
    return kind < kFacilityKindCount ? kKinds[kind].cost[NextFacilityAction(s, kind)] : 0;
}

uint32_t FacilityBuildWeeks(const FacilityState& s, uint32_t kind) {
    return kind < kFacilityKindCount ? kKinds[kind].weeks[NextFacilityAction(s, kind)] : 0;
}

// The tests run parallel to those of NextFacilityAction and must change with them, but several
// steps share a label: both upgrades read as an expansion. The basic facility is an expansion from
// stage 0 on, since it is never introduced.
uint32_t FacilityActionLabel(const FacilityState& s, uint32_t kind) {
    if (kind >= kFacilityKindCount) return kLabelIntroduce;
    const uint32_t stage = s.stage[kind];
    if (kind == 8) return stage == 0 ? kLabelRenew : kLabelRenewAgain;
    if (kind == 1 || kind == 2) return stage == 0 ? kLabelIntroduce : stage == 1 ? kLabelExpand : kLabelPaint;
    if (stage == 0) return IsBasic(kind) ? kLabelExpand : kLabelIntroduce;
    if (stage != 2) return kLabelExpand;
    const uint32_t u = s.Upgrade(kind);
    if (!IsBasic(kind) && u == 0) return kLabelExpand;
    return s.finalOpen && u != 2 ? kLabelExpand : kLabelPaint;
}

int32_t FacilityPictureBase(const FacilityState& s, uint32_t kind) {
    if (kind >= kFacilityKindCount) return -1;
    const KindEntry& e = kKinds[kind];
    const uint32_t stage = s.stage[kind];
    // Must come before the stage tests below, which would treat 3 as stage 2.
    if (IsBasic(kind) && stage == 3) return kStageThreePicture;
    if (stage < 2) return e.picture[stage];
    // The basic facility keeps its final picture once the final upgrade has opened.
    const bool upgraded = IsBasic(kind) || s.Upgrade(kind) >= 1;
    return upgraded && s.finalOpen ? e.picture[3] : e.picture[2];
}

int32_t FacilityInfoPicture(const FacilityState& s, uint32_t kind) {
    if (kind >= kFacilityKindCount) return -1;
    if (IsBasic(kind) && s.stage[kind] == 3) return kStageThreePicture;
    return kKinds[kind].info[StateColumn(s, kind)];
}

uint32_t FacilityDescription(const FacilityState& s, uint32_t kind) {
    if (kind >= kFacilityKindCount) return 0;
    // Stage 3 borrows the text of stage 1, in line with NextFacilityAction, which offers the same
    // step for both.
    if (IsBasic(kind) && s.stage[kind] == 3) return kKinds[kind].description[1];
    return kKinds[kind].description[StateColumn(s, kind)];
}

int32_t BoardIcon(const FacilityState& s, uint32_t kind) {
    if (kind >= kFacilityKindCount) return -1;
    if (IsBasic(kind) && s.stage[kind] == 3) return kStageThreeIcon;
    return kKinds[kind].icon[StateColumn(s, kind)];
}

// The basic facility counts at stage 0, where its first work is already an expansion; the other
// kinds count at stage 1, after being introduced.
bool IsFirstExpansion(const FacilityState& s, uint32_t kind) {
    if (kind >= kFacilityKindCount || kind == 8) return false;
    return s.stage[kind] == (IsBasic(kind) ? 0u : 1u);
}

bool IsFacilityComplete(const FacilityState& s, uint32_t kind) { return IsOpenField(kind) && s.stage[kind] == 2; }

void CompleteFacilityWork(uint32_t k) {
    const SiteUpgrades sites = ReadSiteUpgrades();
    const uint32_t r = kRanchPlayer;
    // All three slot facilities advance the one stage of the basic facility.
    if (k == kSlotMainBuilding || k == kSlotSecondBuilding || k == kSlotPastureGround) {
        const uint32_t stage = GetRanchFacilityA(r);
        if (stage == 0) {
            SetRanchFacilityA(r, 1);
        } else if (stage != 2) {
            // Stage 1 and a stored 3 both end at 2.
            SetRanchFacilityA(r, 2);
        } else if (IsFinalUpgradeOpenNow() && HoldsFacility(sites, kSlotMainBuilding)) {
            SetRanchSlotState(r, sites.slot[kSlotMainBuilding], 2);
        }
        return;
    }
    if (k == kSlotSlope || k == kSlotTrack || k == kSlotPastureGrass) {
        const uint32_t kind = k == kSlotSlope ? 1 : k == kSlotTrack ? 2 : 8;
        const uint32_t stage = GetFacilityStage(r, kind);
        if (stage < 2) SetFacilityStage(r, kind, stage + 1);
        return;
    }
    if (k < kSlotFirstBarn || k > kSlotLastBarn) return;
    // k is 6-11 here and each of those is in kSlotOfKind, so the search ends on a valid kind: k 8
    // gives kind 7.
    uint32_t kind = 0;
    while (kind < kFacilityKindCount && kSlotOfKind[kind] != k) ++kind;
    const uint32_t stage = GetFacilityStage(r, kind);
    if (stage < 2) {
        SetFacilityStage(r, kind, stage + 1);
        return;
    }
    // An upgrade goes into the slot that holds the barn; one not placed has nowhere to go.
    if (!HoldsFacility(sites, k)) return;
    // One step at most: 0 becomes 1, and 1 becomes 2 if the final upgrade is open when the work
    // ends. Otherwise the upgrade stays, as after a repaint.
    const uint32_t u = sites.upgrade[k];
    if (u == 0) {
        SetRanchSlotState(r, sites.slot[k], 1);
    } else if (u == 1 && IsFinalUpgradeOpenNow()) {
        SetRanchSlotState(r, sites.slot[k], 2);
    }
}
