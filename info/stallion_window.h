// The stallion information window: the plain view (record, comment, pedigree or sire-rank page, a
// commentator talking about the stallion's progeny) and the mating view beside the broodmare the
// player is mating, both paged through a list of stallions by BrowseStallionInfo.
#pragma once

#include <cstdint>

#include "database/entities/stallion.h"
#include "info/commentator_panel.h"
#include "info/info_window.h"
#include "info/switch_panel.h"

class ScreenButton;
class ScreenButtonBar;
class ScreenModeButton;
class SpriteButton;
class ToggleSpriteButton;
class PedigreePanel;
class LargePedigreePanel;
class StallionHeaderPanel;
class StallionNamePanel;
class StallionNameBar;
class StallionRankPanel;
class StallionCommentPanel;
class StallionAptitudePanel;
class MatingStallionAptitudePanel;
class StallionRecordPanel;
class StallionFeePanel;
class SireRankGraphPanel;
class MatingBroodmareNameBar;
class MatingBroodmareAptitudePanel;
class BroodmareValuePanel;

constexpr uint16_t kStallionWindowId = 206;
constexpr uint16_t kMatingWindowId = 231;
constexpr uint32_t kNoBroodmare = 2310;

// The flag word of the plain view.
constexpr uint32_t kStallionClose = 0x0001;
constexpr uint32_t kStallionPrevious = 0x0002;
constexpr uint32_t kStallionNext = 0x0004;
constexpr uint32_t kStallionRemark = 0x0008;
constexpr uint32_t kStallionMove = 0x0010;
constexpr uint32_t kStallionMating = 0x0020;
constexpr uint32_t kStallionViewSwitch = 0x0040;
constexpr uint32_t kStallionPageSwitch = 0x0080;
constexpr uint32_t kStallionMarking = 0x0100;
constexpr uint32_t kStallionFee = 0x0200;

// The stallion's row of the table of kinds.
extern const InfoKindRow kStallionKind;

// The commentator on the stallion's progeny: its racing progeny, their wins and the notable ones.
class StallionCommentatorPanel : public CommentatorPanel {
public:
    // Created for the season's character with the stallion's lines.
    explicit StallionCommentatorPanel(uint32_t stallion);
    // The lines of another stallion; the walk starts again.
    void SetStallion(uint32_t stallion);
};
// The lines the commentator speaks of a stallion, up to the first empty one; returns their count.
int32_t MakeStallionCommentatorLines(uint32_t stallion, char (&lines)[6][kCommentatorLineBytes + 1]);

// The two latching buttons at the right edge (104 x 216 at (696, 287)): the view switch (266 the
// plain view, 267 the mating view) or the page switch (268 the pedigree page, 269 the ranking page).
class SwitchPanel : public LatchingSwitchPanel {
public:
    enum Kind { ViewSwitch, PageSwitch };
    // `latched` 0 or 1: the button held down.
    SwitchPanel(Kind kind, int32_t latched);
};
class ViewSwitchPanel : public SwitchPanel {
public:
    explicit ViewSwitchPanel(int32_t latched) : SwitchPanel(ViewSwitch, latched) {}
};
class PageSwitchPanel : public SwitchPanel {
public:
    explicit PageSwitchPanel(int32_t latched) : SwitchPanel(PageSwitch, latched) {}
};

class StallionInfoWindow : public InfoWindowBase {
public:
    StallionInfoWindow() : InfoWindowBase(kStallionNone, kStallionWindowId) {}
    ~StallionInfoWindow() override;

    // The mark button's mode and whether the remark, close and mating buttons are in use.
    void UpdateButtons() override;

    void ShowRankingPage();
    void ShowPedigreePage();
    void RaiseMarkButton();
    void ShowCommentator() override;
    void ShowButtonBar() override;

    int32_t page = 0;
    StallionHeaderPanel* header = nullptr;
    StallionNamePanel* name = nullptr;
    StallionRankPanel* rank = nullptr;
    StallionCommentPanel* comment = nullptr;
    StallionAptitudePanel* aptitude = nullptr;
    StallionRecordPanel* record = nullptr;
    PedigreePanel* pedigree = nullptr;
    SireRankGraphPanel* graph = nullptr;
    StallionCommentatorPanel* commentator = nullptr;
    ScreenButton* close = nullptr;
    ScreenButton* remark = nullptr;
    ScreenModeButton* mark = nullptr;
    ScreenButton* mating = nullptr;
    ScreenButtonBar* bar = nullptr;
    ViewSwitchPanel* viewSwitch = nullptr;
    PageSwitchPanel* pageSwitch = nullptr;

protected:
    void MakePage(uint32_t id) override;
    void RefreshPage(uint32_t id) override;
    void OnCommand(uint32_t code) override;
    void Release() override;
};

class MatingInfoWindow : public InfoWindowBase {
public:
    MatingInfoWindow() : InfoWindowBase(kStallionNone) {}
    ~MatingInfoWindow() override;

    void Build(uint32_t stallion, uint32_t broodmare);
    void Paint() override;

    SpriteButton* previous = nullptr;
    SpriteButton* next = nullptr;
    StallionNameBar* nameBar = nullptr;
    StallionRankPanel* rank = nullptr;
    StallionFeePanel* fee = nullptr;
    MatingStallionAptitudePanel* aptitude = nullptr;
    MatingBroodmareNameBar* mareName = nullptr;
    BroodmareValuePanel* mareValue = nullptr;
    MatingBroodmareAptitudePanel* mareAptitude = nullptr;
    LargePedigreePanel* pedigree = nullptr;
    ScreenButtonBar* bar = nullptr;
    ScreenButton* close = nullptr;
    ScreenButton* remark = nullptr;
    ScreenButton* mating = nullptr;
    ViewSwitchPanel* viewSwitch = nullptr;

protected:
    void OnCommand(uint32_t code) override;
    void Release() override;
};
