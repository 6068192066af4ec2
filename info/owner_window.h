// The owner information window: the basic page (record, rank history, silks, reputation) and the
// profile page, switched by two tabs; the visit ends the browse with kInfoVisit and the name
// command renames the owner. Paged by BrowseOwnerInfo; ShowOwnerInfo shows one owner.
#pragma once

#include <cstdint>

#include "info/person_windows.h"
#include "info/switch_panel.h"

class OwnerPortraitPanel;
class OwnerProfilePanel;

// The tabs' commands and the name button.
constexpr uint32_t kOwnerBasicPageCommand = 294, kOwnerProfilePageCommand = 295;
constexpr int32_t kOwnerNameButtonIndex = 13;
constexpr uint32_t kOwnerNameCommand = 173;
// Flag bit 5: the name button in use.
constexpr uint32_t kOwnerWindowName = 0x20;

extern const InfoKindRow kOwnerKind;

// The two tabs at the right edge; the basic page's is latched when made.
class OwnerPageTabs : public LatchingSwitchPanel {
public:
    OwnerPageTabs();
};

class OwnerInfoWindow : public VisitedPersonWindow {
public:
    OwnerInfoWindow();
    ~OwnerInfoWindow() override;

    // Neither the player nor the partner club, and known to the player.
    bool VisitUsable() const override;
    void OnNotify(InputEvent& event) override;

    // The page switches; nothing happens when the page is already shown.
    void ShowBasicPage();
    void ShowProfilePage();

    OwnerPortraitPanel* ownerPortrait = nullptr;
    OwnerProfilePanel* profile = nullptr;
    OwnerPageTabs* tabs = nullptr;
    ScreenButton* nameButton = nullptr;
    // 1 the basic page, 0 the profile page.
    uint32_t page = 1;

protected:
    void MakePanels(uint32_t id) override;
    void MakeExtras(int32_t nextX) override;
    void RefreshExtras(uint32_t id) override;
    void UpdateExtras() override;
    void ReleaseExtras() override;

private:
    // The basic page's panels beside the name: record, rank, silks and score.
    void ForEachBasicPanel(void (*fn)(OwnerInfoWindow&, DialogWindow*));
};
