// The horse information screen: the racehorse window cut down for a horse before its stable (a
// horse offered to the player), paged by BrowseHorseInfo, with the ranch manager's remark and the
// secretary's question on the mark button.
#pragma once

#include <cstdint>

#include "info/racehorse_panels.h"
#include "info/racehorse_window.h"

constexpr uint32_t kHorseInfoThirdButton = 0x80000;

// The screen's panels are the racehorse window's, which draw a horse before its stable (the
// provisional name, no stable or jockey, the empty race list) when the window is built for one.
class HorseInfoScreen : public RacehorseInfoWindow {
public:
    HorseInfoScreen() { beforeStable = true; }
    // The racehorse window's build without the race-plan button, which a horse before its stable
    // cannot use.
    void Build(uint32_t id, uint32_t flags, int32_t ancestorMode, int32_t overlayMode, uint32_t index,
               uint32_t markMax, uint32_t markCount) {
        RacehorseInfoWindow::Build(id, flags & ~kHorseWindowPlan, ancestorMode, overlayMode, index, markMax, markCount);
    }
    void OnNotify(InputEvent& event) override;
    // Never a click on a button: a right click on the screen closes it.
    int OnRightButton(InputEvent& event) override;
};

// The ranch manager's remark on a horse before its stable (command 162) and its message.
void ShowHorseRemark(uint32_t horse);
uint32_t ChooseHorseRemark(uint32_t horse);

int32_t BrowseHorseInfo(int32_t count, int32_t* index, uint16_t* ids, uint32_t flags, int32_t ancestorMode,
                        int32_t overlayMode, InfoActionFn action, int32_t markMax, int32_t markCount,
                        InfoCheckFn check, InfoUnmarkFn unmark);
int32_t ShowHorseInfo(uint32_t horse, uint32_t flags, int32_t ancestorMode, int32_t overlayMode, InfoActionFn action);
