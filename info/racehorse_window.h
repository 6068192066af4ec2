// The racehorse information window: one page per racehorse with its picture, name, record and
// people, and three views (pedigree, race list, and for the player's horses the weekly history),
// the player's stable orders on the command ring; paged by BrowseRacehorseInfo.
#pragma once

#include <cstdint>

#include "database/storage/racehorse_ids.h"
#include "info/info_window.h"

class DialogWindow;
class ScreenButton;
class ScreenButtonBar;
class ScreenModeButton;
class LargePedigreePanel;
class RacehorseHeaderPanel;
class RacehorseNamePanel;
class RacehorseRecordPanel;
class RacehorseConnectionsPanel;
class RacehorseRaceListPanel;
class RacehorseHistoryGraph;
class RacehorseCommandRing;
class RacehorseCommentatorPanel;
class RacehorseViewSwitch;
class RacehorseThreeViewSwitch;

constexpr uint16_t kRacehorseWindowId = 194;

// The flag word (bits 0, 1 and 8 are the header's, info/racehorse_panels.h).
constexpr uint32_t kHorseWindowRemark = 0x4;
constexpr uint32_t kHorseWindowClose = 0x8;
constexpr uint32_t kHorseWindowRing = 0x80;
constexpr uint32_t kHorseWindowNotes = 0x400;
constexpr uint32_t kHorseWindowMarking = 0x10000;

constexpr uint32_t kNotesCommand = 166;
constexpr int32_t kNotesButtonIndex = 6;

// The racehorse's row of the table of kinds.
extern const InfoKindRow kRacehorseKind;

// Where the bottom row's buttons and the ring stand for a flag word.
struct HorseButtonRow {
    int32_t close, remark, ringPlace, notes, mark;
};
HorseButtonRow LayOutHorseButtonRow(uint32_t flags);

class RacehorseInfoWindow : public InfoWindowBase {
public:
    RacehorseInfoWindow() : InfoWindowBase(kRacehorseNone, kRacehorseWindowId) {}
    ~RacehorseInfoWindow() override;

    // The first page builds the window; on a shown window it refreshes the page.
    void Build(uint32_t id, uint32_t flags, int32_t ancestorMode, int32_t overlayMode, uint32_t index,
               uint32_t markMax, uint32_t markCount);
    void Refresh(uint32_t id, uint32_t index, uint32_t markMax, uint32_t markCount);
    void UpdateButtons() override;
    void OnNotify(InputEvent& event) override;
    int OnRightButton(InputEvent& event) override;

    void ShowPedigreeView();
    void ShowHistoryView();
    void ShowRaceListView();
    void ShowCommentator() override;
    void ShowButtonBar() override;

    bool IsPlayersHorse() const;
    bool IsRingOpen() const;
    // The end of every view change of the window and of the horse information screen: the notes
    // button, the ring and the mark button come to the front (any of them may be missing).
    void RefreshPanels();

    int32_t view = 1;
    int32_t threeSwitch = 0;
    RacehorseHeaderPanel* header = nullptr;
    RacehorseNamePanel* name = nullptr;
    RacehorseRaceListPanel* raceList = nullptr;
    RacehorseRecordPanel* record = nullptr;
    RacehorseConnectionsPanel* connections = nullptr;
    LargePedigreePanel* pedigree = nullptr;
    RacehorseCommandRing* ring = nullptr;
    RacehorseCommentatorPanel* commentator = nullptr;
    RacehorseHistoryGraph* history = nullptr;
    ScreenModeButton* mark = nullptr;
    ScreenButton* remark = nullptr;
    ScreenButton* close = nullptr;
    ScreenButton* notes = nullptr;
    RacehorseViewSwitch* twoSwitch = nullptr;
    RacehorseThreeViewSwitch* threeSwitchPanel = nullptr;
    ScreenButtonBar* bar = nullptr;
    // The horse information screen's twin of the window: a horse before its stable, at pasture,
    // by its provisional name, with no stable orders.
    bool beforeStable = false;

protected:
    bool Marked() const;
    void MakePage(uint32_t id) override;

private:
    // The ring back to rest (waiting for it) before an order, when it is open.
    void RingToRest();
    void ToggleRing();
    // Runs a view change's slides: animated unless in overlay mode or without animation, else
    // inside one update hold.
    template <typename Change>
    void ChangeView(Change change);
    // Takes a panel out of the window; the screen is composed again without it.
    void RemovePanel(DialogWindow* panel);
    // The current view's panels (and `alsoLeaving`) slide away and leave the window.
    void LeaveView(bool animated, DialogWindow* alsoLeaving);
    // The commentator comes in with its lines for the shown horse.
    void BringCommentator();
    void Release() override;
};
