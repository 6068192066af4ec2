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
    BroodmareInfoWindow() : InfoWindowBase(kBroodmareNoneId, kBroodmareWindowId) {}
    ~BroodmareInfoWindow() override;

    // The mark button's mode and whether the close, remark and choose buttons are in use.
    void UpdateButtons() override;
    void ShowCommentator() override;
    void ShowButtonBar() override;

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

protected:
    void MakePage(uint32_t id) override;
    void RefreshPage(uint32_t id) override;
    void OnCommand(uint32_t code) override;
    void Release() override;
};
