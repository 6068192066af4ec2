// The ranch facilities' catalogue by state and the picture keys of the ranch scene: tables of cases
// over hand-made states.
#include <gtest/gtest.h>

#include <string>

#include "breeding/facility_catalogue.h"
#include "breeding/facility_window.h"
#include "breeding/ranch_view.h"
#include "database/entities/race_master.h"

namespace {

// One row of the table. The kind, stage, upgrade and finalOpen describe the state that goes in;
// the fields from action onwards are what the catalogue must answer for it.
struct CatalogueCase {
    const char* name;
    uint32_t kind, stage, upgrade;
    bool finalOpen;
    uint32_t action, cost, weeks;
    const char* label;
    int32_t picture, info;
    uint32_t description;
    int32_t icon;
    bool firstExpansion, complete;
};

// The stage is stored by kind but the upgrade by slot, so the kind has to be translated for the
// second: the upgrade of kind 6 lies at slot 7. Everything else keeps the defaults of a new state.
FacilityState StateOf(const CatalogueCase& c) {
    FacilityState s;
    s.stage[c.kind] = c.stage;
    s.sites.upgrade[SlotFacilityOfKind(c.kind)] = c.upgrade;
    s.finalOpen = c.finalOpen;
    return s;
}

// An action number has no meaning without its kind: 2 is a paid upgrade of 30000 for a stud barn,
// but the completed state of the pasture grass, with cost and weeks 0. Repainting costs 200 and
// takes one week, and a facility that can be repainted does not count as complete. The first
// expansion starts from stage 0 for the basic facility and from stage 1 for the foal barn and the
// track.
TEST(FacilityCatalogue, TheNextStepItsPriceAndItsPicturesFollowTheState) {
    const CatalogueCase cases[] = {
        {"new game: the basic facility expands", 0, 0, 0, false, 0, 30000, 12, "拡張", 1569, 146, 11014, 99, true, false},
        {"new game: the pasture grass is renewed", 8, 0, 0, false, 0, 40000, 12, "入れ替え", 734, 155, 11050, 108, false, false},
        {"new game: the veterinary facility is introduced", 3, 0, 0, false, 0, 20000, 12, "導入", 1375, 142, 11042, 95, false, false},
        {"a foal barn expands for the first time", 5, 1, 0, false, 1, 20000, 8, "拡張", 1350, 149, 11027, 102, true, false},
        {"a stud barn at stage 2 gets its first upgrade", 6, 2, 0, false, 2, 30000, 8, "拡張", 1931, 168, 11032, 121, false, false},
        {"an upgraded barn without the final upgrade is repainted", 6, 2, 1, false, 5, 200, 1, "塗装", 1931, 160, 11054, 113, false, false},
        {"an upgraded barn with the final upgrade open", 6, 2, 1, true, 3, 30000, 8, "拡張", 1939, 176, 11033, 129, false, false},
        {"a barn upgraded twice is only repainted", 6, 2, 2, true, 5, 200, 1, "塗装", 1939, 160, 11054, 113, false, false},
        {"the basic facility's final upgrade", 0, 2, 0, true, 3, 60000, 12, "拡張", 1585, 174, 11017, 127, false, false},
        {"the basic facility keeps its final picture once upgraded", 0, 2, 2, true, 5, 200, 1, "塗装", 1585, 156, 11054, 109, false, false},
        {"the basic facility without the final upgrade", 0, 2, 0, false, 5, 200, 1, "塗装", 1577, 156, 11054, 109, false, false},
        {"a stored stage 3 of the basic facility", 0, 3, 0, false, 1, 60000, 12, "拡張", 1561, 1561, 11015, 89, false, false},
        {"the slope at stage 2 is complete", 1, 2, 0, true, 4, 0, 0, "塗装", 733, 147, 11018, 110, false, true},
        {"the track expands", 2, 1, 0, false, 1, 30000, 8, "拡張", 461, 148, 11023, 101, true, false},
        {"the pasture grass at stage 2 is complete", 8, 2, 0, false, 2, 0, 0, "再入れ替え", 734, 165, 11050, 118, false, true},
        {"the pasture grass's renewal is no expansion", 8, 1, 0, false, 1, 20000, 12, "再入れ替え", 734, 173, 11051, 126, false, false},
    };
    for (const CatalogueCase& c : cases) {
        // Puts the name of the row into the message of a failed check, as the checks below carry
        // no text of their own.
        SCOPED_TRACE(c.name);
        const FacilityState s = StateOf(c);
        EXPECT_EQ(NextFacilityAction(s, c.kind), c.action);
        EXPECT_EQ(FacilityCost(s, c.kind), c.cost);
        EXPECT_EQ(FacilityBuildWeeks(s, c.kind), c.weeks);
        // The function gives an index into the label table, so the check compares the text found
        // there.
        EXPECT_STREQ(kFacilityActionLabels[FacilityActionLabel(s, c.kind)], c.label);
        EXPECT_EQ(FacilityPictureBase(s, c.kind), c.picture);
        EXPECT_EQ(FacilityInfoPicture(s, c.kind), c.info);
        EXPECT_EQ(FacilityDescription(s, c.kind), c.description);
        EXPECT_EQ(BoardIcon(s, c.kind), c.icon);
        EXPECT_EQ(IsFirstExpansion(s, c.kind), c.firstExpansion);
        EXPECT_EQ(IsFacilityComplete(s, c.kind), c.complete);
    }
}

// Both conditions are needed, the endings and an upgrade on the barns' slots. One upgrade on each
// is enough.
TEST(FacilityCatalogue, TheFinalUpgradeNeedsAllEndingsAndAnUpgradeOnEveryBarn) {
    SiteUpgrades sites;
    for (uint32_t k = kSlotFirstBarn; k <= kSlotLastBarn; ++k) sites.upgrade[k] = 1;
    EXPECT_TRUE(IsFinalUpgradeOpen(sites, true));
    EXPECT_FALSE(IsFinalUpgradeOpen(sites, false));
    // A single barn without an upgrade closes it again, though the endings are still reached.
    sites.upgrade[9] = 0;
    EXPECT_FALSE(IsFinalUpgradeOpen(sites, true));
    // The slots do not follow the order of the kinds: kind 3 lies at slot 10 and kind 9 at slot 9.
    // Code that used a kind as a slot would reach another facility's upgrade.
    const uint32_t slots[kFacilityKindCount] = {1, 4, 5, 10, 11, 6, 7, 8, 12, 9};
    for (uint32_t kind = 0; kind < kFacilityKindCount; ++kind) EXPECT_EQ(SlotFacilityOfKind(kind), slots[kind]);
    // Kind 10 is past the last one and gives 0, a slot that belongs to no kind in the list above.
    EXPECT_EQ(SlotFacilityOfKind(10), 0u);
}

// A key outside the tables is -1 and not 0, because 0 is a real key, as layout 8 in autumn shows.
// Seasons run from 0 for spring to 3 for winter. The two barn keys fit blocks of 128 for each
// shape: 2 * 128 + 13 = 269 and 7 * 128 + 124 = 1020.
TEST(RanchSceneKeys, KeysComeFromTheTablesAndNoneOutsideThem) {
    struct Case {
        const char* name;
        int32_t key, expected;
    } cases[] = {
        {"a stage-2 barn of shape 2 in spring, colour 3", FacilityPictureKey(0, 3, 2, 6, 2), 269},
        {"a barn of shape 7 at picture stage 3", FacilityPictureKey(2, 7, 3, 11, 7), 96 + 7 * 128 + 28},
        {"a slot facility that is no barn", FacilityPictureKey(0, 3, 2, 5, 2), -1},
        {"colour 8", FacilityPictureKey(0, 8, 2, 6, 2), -1},
        {"season 4", FacilityPictureKey(4, 0, 0, 6, 0), -1},
        {"the building site of shape 7 in winter", BuildingSiteKey(3, 7), 63},
        {"a building site in season 4", BuildingSiteKey(4, 0), -1},
        {"layout 0 in summer", BackgroundPictureKey(0, 1), 302},
        {"layout 8 in autumn", BackgroundPictureKey(8, 2), 0},
        {"layout 14", BackgroundPictureKey(14, 0), -1},
        {"the main building of layout 0", BasicBuildingKey(0, 10, 2, 2, 1), 936},
        {"a basic building on a site without a key", BasicBuildingKey(0, 1, 2, 2, 1), -1},
        {"the scenery of layout 0 site 0 in spring", GetSceneryKey(0, 0, 0), 77},
        {"site 11", GetSceneryKey(0, 11, 0), -1},
        {"season 4 scenery", GetSceneryKey(0, 0, 4), -1},
        {"the slope of layout 5 in winter", SlopePictureKey(5, 3), 227},
        {"the track of layout 6 in summer", TrackPictureKey(6, 1), 30},
        {"the track of layout 14", TrackPictureKey(14, 1), -1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.key, c.expected) << c.name;
    // A barn at stage 1 looks like stage 0; stage 2 and both upgrades change it.
    EXPECT_EQ(BarnPictureStage(0, 1), BarnPictureStage(0, 0));
    // The upgrade is the first argument and the stage the second. At stage 2 each upgrade moves
    // the picture on by one: 1, 2, 3.
    EXPECT_EQ(BarnPictureStage(0, 2), 1u);
    EXPECT_EQ(BarnPictureStage(1, 2), 2u);
    EXPECT_EQ(BarnPictureStage(2, 2), 3u);
    EXPECT_EQ(BasicPictureStage(0, 0), 0u);
    EXPECT_EQ(BasicPictureStage(0, 3), 2u);
    // Two upgrades give the last picture even at stage 1, so here the upgrade outweighs the stage.
    EXPECT_EQ(BasicPictureStage(2, 1), 3u);
    EXPECT_EQ(GetBuildingSiteShape(0, 1), 12u);
    EXPECT_EQ(GetBuildingSiteShape(0, 2), 9u);
    // Layout 14, which has no background or track key, still gets a shape here, so a shape does
    // not prove that the layout exists.
    EXPECT_EQ(GetBuildingSiteShape(14, 1), 5u);
    // The arguments are the layout, the site and the slot facility, not the kind: 6 is the slot of
    // the foal barn and 4 that of the slope.
    EXPECT_EQ(CanBuildOnSite(0, 2, 6), 1);
    EXPECT_EQ(CanBuildOnSite(0, 4, 6), 0);    // the pasture
    EXPECT_EQ(CanBuildOnSite(0, 2, 4), 0);    // the slope has a site of its own
    EXPECT_EQ(CanBuildOnSite(0, 11, 6), 0);
    EXPECT_EQ(GetKindColour(0), 0x4843);
    EXPECT_EQ(GetKindColour(1), 0x0CF1);
    EXPECT_EQ(GetKindColour(5), 0x0421);
}

}  // namespace
