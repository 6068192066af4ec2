// The broodmare information window: one page per broodmare with her portrait, value, pregnancy,
// aptitudes, record and pedigree, a commentator on her graded-winning offspring, and the remark,
// sale and purchase commands; paged by BrowseBroodmareInfo.
#pragma once

#include <cstdint>

#include "info/info_window.h"

class ScreenButton;
class ScreenButtonBar;
class ScreenModeButton;
class PedigreePanel;
class BroodmareHeaderPanel;
class BroodmareNamePanel;
class BroodmarePregnancyPanel;
class BroodmareAptitudePanel;
class BroodmareRecordPanel;
class BroodmareOffspringPanel;

constexpr uint16_t kBroodmareWindowId = 218;
constexpr uint32_t kBroodmareNoneId = 2310;

// The flag word (bits 1, 2, 4, 5 and 8 are the header's, info/broodmare_panels.h).
constexpr uint32_t kMareWindowClose = 0x001;
constexpr uint32_t kMareWindowRemark = 0x008;
constexpr uint32_t kMareWindowChoose = 0x040;
constexpr uint32_t kMareWindowMarking = 0x080;

// The broodmare's row of the table of kinds.
extern const InfoKindRow kBroodmareKind;

class BroodmareInfoWindow : public InfoWindowBase {
public:
    BroodmareInfoWindow() : InfoWindowBase(kBroodmareNoneId) {}
    ~BroodmareInfoWindow() override;

    // The first page builds the window; on a shown window it refreshes the page.
    void Build(uint32_t id, uint32_t flags, int32_t ancestorMode, int32_t overlayMode, uint32_t index,
               uint32_t markMax, uint32_t markCount);
    // The mark button's mode and whether the close, remark and choose buttons are in use.
    void UpdateButtons();
    void Hide() override;
    void OnNotify(InputEvent& event) override;
    void Paint() override;

    // The commentator (263) or the button bar (262) comes up at the bottom.
    void ShowCommentator();
    void ShowButtonBar();

    bool commentatorIsChild = false;
    BroodmareHeaderPanel* header = nullptr;
    BroodmareNamePanel* name = nullptr;
    BroodmarePregnancyPanel* pregnancy = nullptr;
    BroodmareAptitudePanel* aptitude = nullptr;
    BroodmareRecordPanel* record = nullptr;
    PedigreePanel* pedigree = nullptr;
    BroodmareOffspringPanel* offspring = nullptr;
    ScreenButton* close = nullptr;
    ScreenButton* remark = nullptr;
    ScreenModeButton* mark = nullptr;
    ScreenButton* choose = nullptr;
    ScreenButtonBar* bar = nullptr;

private:
    bool Marked() const;
    void Refresh(uint32_t id);
    void Release();
};
