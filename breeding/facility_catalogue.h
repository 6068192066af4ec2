// The catalogue of the player's ranch facilities: the ten kinds, the step each offers next, its
// label, price, building time, pictures and texts, and what finishing a work changes.
#pragma once

#include <cstdint>

// A facility kind, 0-9 in the facility screen's order, and a slot facility, 0-12: what stands in a
// scene slot of a ranch (0 an empty slot) and the kind of a facility work.
using FacilityKind = uint32_t;
using SlotFacility = uint32_t;
// A kind's stage, 0-2; per scene slot, the paint colour 0-7 and the site upgrade 0-2 (the steps
// after stage 2).
using FacilityStage = uint32_t;
using SiteUpgrade = uint32_t;
constexpr FacilityKind kFacilityKindCount = 10;
constexpr SlotFacility kSlotFacilityCount = 13;
constexpr uint32_t kNoSite = 11;

// Slot facilities: what stands in a scene slot, and the kind of a facility work.
constexpr uint32_t kSlotMainBuilding = 1;
constexpr uint32_t kSlotSecondBuilding = 2;
constexpr uint32_t kSlotPastureGround = 3;
constexpr uint32_t kSlotSlope = 4;
constexpr uint32_t kSlotTrack = 5;
constexpr uint32_t kSlotFirstBarn = 6;
constexpr uint32_t kSlotLastBarn = 11;
constexpr uint32_t kSlotPastureGrass = 12;

// Steps, the index into a kind's price and weeks.
enum FacilityAction : uint32_t {
    kActionFirst = 0,
    kActionExpand = 1,
    kActionFirstUpgrade = 2,
    kActionFinalUpgrade = 3,
    kActionNothing = 4,
    kActionRepaint = 5,
};

// The step labels, by label index.
extern const char* const kFacilityActionLabels[5];
// The kinds' names, by kind.
extern const char* const kFacilityKindNames[kFacilityKindCount];

// The slot facility of a kind (0 outside 0-9).
SlotFacility SlotFacilityOfKind(FacilityKind kind);
// Whether a kind stands on a site of its own with a paint colour (the basic facility and barns).
bool IsPaintedKind(FacilityKind kind);
// The stage field of a kind at a ranch, and its setter.
FacilityStage GetFacilityStage(uint32_t ranch, uint32_t kind);
void SetFacilityStage(uint32_t ranch, uint32_t kind, FacilityStage stage);

// The site upgrade and the slot of slot facilities 1 and 6-11 at the player's ranch (upgrade 0 and
// slot 0 for one that is not placed; the last of two slots counts).
struct SiteUpgrades {
    SiteUpgrade upgrade[kSlotFacilityCount] = {};
    uint32_t slot[kSlotFacilityCount] = {};
};
SiteUpgrades ReadSiteUpgrades();

// The final upgrade is open: the endings are all seen and each of the six barns has an upgrade.
bool IsFinalUpgradeOpen(const SiteUpgrades& sites, bool allEndingsSeen);
bool IsFinalUpgradeOpenNow();

// The state the catalogue's look-ups read, taken once from the player's ranch.
struct FacilityState {
    FacilityStage stage[kFacilityKindCount] = {};
    SiteUpgrades sites;
    bool finalOpen = false;

    // The site upgrade of a kind's slot (0 for the kinds without one).
    SiteUpgrade Upgrade(uint32_t kind) const;
};
FacilityState ReadFacilityState(bool allEndingsSeen);

uint32_t NextFacilityAction(const FacilityState& s, uint32_t kind);
// The next step's price in units of 10,000 yen, and its weeks.
uint32_t FacilityCost(const FacilityState& s, uint32_t kind);
uint32_t FacilityBuildWeeks(const FacilityState& s, uint32_t kind);
// Index into kFacilityActionLabels.
uint32_t FacilityActionLabel(const FacilityState& s, uint32_t kind);
// The large picture (the colour is added for the painted kinds), the info box's background, the
// description's message and the status board's icon.
int32_t FacilityPictureBase(const FacilityState& s, uint32_t kind);
int32_t FacilityInfoPicture(const FacilityState& s, uint32_t kind);
uint32_t FacilityDescription(const FacilityState& s, uint32_t kind);
int32_t BoardIcon(const FacilityState& s, uint32_t kind);
// The expansion that goes into the chronicle.
bool IsFirstExpansion(const FacilityState& s, uint32_t kind);
// Nothing more to build (slope, track and pasture grass at stage 2).
bool IsFacilityComplete(const FacilityState& s, uint32_t kind);

// Applies the end of a work on slot facility k to the player's ranch.
void CompleteFacilityWork(SlotFacility slotFacility);
