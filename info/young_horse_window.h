// The young-horse information window: one page per foal or yearling with its picture, value, name,
// where it comes from, its pedigree and a commentator on how it was acquired, and the remark,
// naming, note, stable reservation and trade commands; paged by BrowseYoungHorseInfo.
#pragma once

#include <cstdint>

#include "info/info_window.h"

class ScreenButton;
class ScreenButtonBar;
class ScreenModeButton;
class LargePedigreePanel;
class YoungHorseHeaderPanel;
class YoungHorseNamePanel;
class YoungHorseOriginPanel;
class YoungHorseCommentatorPanel;

constexpr uint16_t kYoungHorseWindowId = 225;
constexpr uint32_t kYoungHorseNoneId = 2400;

// The commands of the bottom buttons of the player's young horse: the note (index 6) and naming
// (index 13); the stable reservation is kActionCommand (index 5).
constexpr uint32_t kYoungNoteCommand = 166;
constexpr uint32_t kYoungNamingCommand = 173;

// The young horse's row of the table of kinds.
extern const InfoKindRow kYoungHorseKind;

class YoungHorseInfoWindow : public InfoWindowBase {
public:
    YoungHorseInfoWindow() : InfoWindowBase(kYoungHorseNoneId, kYoungHorseWindowId) {}
    ~YoungHorseInfoWindow() override;

    // Whether the bottom buttons are in use (the player's own commands only on his young horse) and
    // the mark button's mode.
    void UpdateButtons() override;
    // A right click leaves only while the close button is in use; it is taken either way.
    int OnRightButton(InputEvent& event) override;
    void ShowCommentator() override;
    void ShowButtonBar() override;

    YoungHorseHeaderPanel* header = nullptr;
    YoungHorseNamePanel* name = nullptr;
    YoungHorseOriginPanel* origin = nullptr;
    LargePedigreePanel* pedigree = nullptr;
    YoungHorseCommentatorPanel* commentator = nullptr;
    ScreenButtonBar* bar = nullptr;
    ScreenButton* close = nullptr;
    ScreenButton* remark = nullptr;
    ScreenButton* note = nullptr;
    ScreenButton* naming = nullptr;
    ScreenButton* stable = nullptr;
    ScreenModeButton* mark = nullptr;

protected:
    void MakePage(uint32_t id) override;
    void RefreshPage(uint32_t id) override;
    void OnCommand(uint32_t code) override;
    void Release() override;

private:
    bool IsPlayers() const;
};
