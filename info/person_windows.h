// The jockey, trainer and ranch information windows: one page per person or ranch with the portrait,
// the name, the record, the rank history of five years and the skills; paged by BrowseJockeyInfo,
// BrowseTrainerInfo and BrowseRanchInfo. The trainer and ranch windows have a visit button that
// ends the browse with kInfoVisit.
#pragma once

#include <cstdint>
#include <vector>

#include "info/info_window.h"

class InfoPanel;
class PortraitPanel;
class RankHistoryPanel;
class ScreenButton;
class ScreenModeButton;

// The visit button of the trainer and ranch windows and its command.
constexpr int32_t kVisitButtonIndex = 9;
constexpr uint32_t kVisitCommand = 169;

// The flag words. Every kind: bit 0 the close button, bits 1 and 2 the portrait's arrows. The
// jockey window: bit 3 marking. The trainer and ranch windows: bit 3 the visit, bit 4 marking.
constexpr uint32_t kPersonWindowClose = 0x01;
constexpr uint32_t kJockeyWindowMarking = 0x08;
constexpr uint32_t kPersonWindowVisit = 0x08;
constexpr uint32_t kPersonWindowMarking = 0x10;

extern const InfoKindRow kJockeyKind;
extern const InfoKindRow kTrainerKind;
extern const InfoKindRow kRanchKind;

// The mark button's mode of the owner, trainer and ranch windows (marking by flag bit 4).
int32_t PeopleWindowMarkButtonMode(const InfoWindowBase& window);

// What the three windows share: the build and refresh of their panels, the bottom row, the hide,
// the commands and the background.
class PersonInfoWindow : public InfoWindowBase {
public:
    PersonInfoWindow(uint32_t noneId, uint16_t windowId) : InfoWindowBase(noneId, windowId) {}
    ~PersonInfoWindow() override;

    // The close button's use, the visit button's use and the mark button's mode.
    void UpdateButtons() override;
    // The people's title.
    void Paint() override;

    // The portrait's badge of the shown page.
    virtual uint32_t Badge() const = 0;
    virtual int32_t MarkMode() const = 0;
    // Whether the kind has a visit button, and whether it is usable on the shown page.
    virtual bool HasVisit() const { return false; }
    virtual bool VisitUsable() const { return false; }
    // The marking bit of the kind's flag word.
    virtual uint32_t MarkingBit() const { return kPersonWindowMarking; }

    PortraitPanel* portrait = nullptr;
    // The name panel first (repainted on every page), the others repainted when the id changes;
    // the rank panel stands before the last of them.
    std::vector<InfoPanel*> panels;
    RankHistoryPanel* rank = nullptr;
    ScreenModeButton* mark = nullptr;
    ScreenButton* close = nullptr;
    ScreenButton* visit = nullptr;

protected:
    // The kind's portrait, content panels (name first) and rank panel of `id`.
    virtual void MakePanels(uint32_t id) = 0;
    // A kind's own children after the bottom row (the next button of the row standing at `nextX`),
    // their refresh with a new page, their use, and their release with the window's.
    virtual void MakeExtras(int32_t) {}
    virtual void RefreshExtras(uint32_t) {}
    virtual void UpdateExtras() {}
    virtual void ReleaseExtras() {}

    void MakePage(uint32_t id) override;
    void RefreshPage(uint32_t id) override;
    void OnCommand(uint32_t code) override;
    void Release() override;
};

class JockeyInfoWindow : public PersonInfoWindow {
public:
    JockeyInfoWindow();
    // In activity mode 7 the jockey's status (free, retired, rookie), else the mark (3) or none (4).
    uint32_t Badge() const override;
    int32_t MarkMode() const override;
    uint32_t MarkingBit() const override { return kJockeyWindowMarking; }

protected:
    void MakePanels(uint32_t id) override;
};

// The trainer and ranch windows: the mark badge and the mark button by flag bit 4, and the visit.
class VisitedPersonWindow : public PersonInfoWindow {
public:
    using PersonInfoWindow::PersonInfoWindow;
    uint32_t Badge() const override { return ShownMarked(kPersonWindowMarking) ? 1 : 0; }
    int32_t MarkMode() const override { return PeopleWindowMarkButtonMode(*this); }
    bool HasVisit() const override { return true; }
};

class TrainerInfoWindow : public VisitedPersonWindow {
public:
    TrainerInfoWindow();
    // A trainer without regard for the player is not visited.
    bool VisitUsable() const override;

protected:
    void MakePanels(uint32_t id) override;
};

class RanchInfoWindow : public VisitedPersonWindow {
public:
    RanchInfoWindow();
    // Every ranch but the player's own.
    bool VisitUsable() const override;

protected:
    void MakePanels(uint32_t id) override;
};

// The browse of a people's window kind over a list.
template <class W>
int32_t BrowsePeople(const InfoKindRow& kind, int32_t count, int32_t* index, uint16_t* ids, uint32_t flags,
                     int32_t ancestorMode, int32_t overlayMode, InfoActionFn action, int32_t markMax,
                     int32_t markCount) {
    return BrowseInfoWindows<W>(kind, count, index, ids, flags, ancestorMode, overlayMode, action, markMax, markCount);
}
