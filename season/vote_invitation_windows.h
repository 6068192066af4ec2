// The windows that show the player a fan vote's ranking and the invited horses of November.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/widget.h"
#include "gamekit/animated_button_panel.h"
#include "gamekit/screen_buttons.h"
#include "season/fan_vote.h"

class VScrollBar;

inline constexpr uint32_t kVoteWindowCloseCommand = 163;
inline constexpr int32_t kFanVoteVisibleRows = 16;
inline constexpr uint32_t kInvitationListRows = 18;

// The vote's ranking over the whole screen: the first 50 candidates with their votes and answers,
// 16 rows at a time over a kept picture of the list's background.
class FanVoteWindow : public ChildTickingPanel {
public:
    explicit FanVoteWindow(const FanVoteRanking& ranking);
    ~FanVoteWindow() override;

    // Takes the background buffer and builds the window; false (and nothing built) without it.
    bool Build();
    void Hide() override;
    void OnNotify(InputEvent& event) override;
    void Paint() override;
    int OnRightButton(InputEvent& event) override;
    int OnWheel(InputEvent& event) override;

    // Shows the rows from `row` on; only a changed position is drawn again.
    void ScrollTo(int32_t row);

    const FanVoteRanking& ranking;
    int32_t count;
    int32_t topRow = 0;

private:
    void DrawRows();
    void Release();

    std::vector<uint16_t> wins_;
    std::unique_ptr<uint16_t[]> background_;
    std::unique_ptr<ScreenButton> close_;
    VScrollBar* scrollBar_ = nullptr;
};

// The horses invited to the two November races, one list each, ordered by name.
class InvitationListWindow : public ChildTickingPanel {
public:
    InvitationListWindow();
    ~InvitationListWindow() override;

    // Fills both lists and shows the window.
    void Show() override;
    void Hide() override;
    void OnNotify(InputEvent& event) override;
    void Paint() override;
    int OnRightButton(InputEvent& event) override;

    std::vector<uint16_t> turf;   // holders of race right 3
    std::vector<uint16_t> dirt;   // holders of race right 4

private:
    std::unique_ptr<ScreenButton> close_;
};

// The picture of a stable location in the invitation list; -1 for a location without one.
int32_t GetStableLocationPicture(uint32_t location);

// Shows the vote's window with the secretary's announcement over it and runs it until it is
// closed; when the window cannot be had the announcement is made alone.
void ShowFanVoteWindow(const FanVoteRanking& ranking);
// Shows the list of the November invitees with the secretary's words and runs it until closed.
void ShowInvitationList();
