// The visits of the main screen: the profile screens of a ranch, a trainer and an owner with the
// visit's events. Each screen shows the person's name, a summary panel whose picture buttons browse
// the person's horses, one or two panels naming the best horses, and the leave button.
#pragma once

#include <cstdint>

#include "framework/widget.h"
#include "gamekit/animated_button_panel.h"
#include "gamekit/dialog_window.h"

class InfoPanel;
class ScreenButton;
class SpriteButton;

void RunBreederProfile(uint32_t ranch);
void RunTrainerProfile(uint32_t trainer);
void RunOwnerProfile(uint32_t owner);

// The summary panel's commands, the leave and the owner's cups.
constexpr uint32_t kProfileFirstCommand = 256, kProfileSecondCommand = 257, kProfileThirdCommand = 258;
constexpr uint32_t kProfileLeaveCommand = 172, kProfileCupsCommand = 175;
// The secretary's leave remarks and the people's answers when there is nothing to show.
constexpr uint32_t kBreederLeaveMessage = 6001, kOwnerLeaveMessage = 6019, kTrainerLeaveMessage = 6075;
constexpr uint32_t kNoStallionsMessage = 6002, kNoBroodmaresMessage = 6003, kNoYoungHorsesMessage = 6004;
constexpr uint32_t kOwnerNoRacehorsesMessage = 6021, kOwnerNoYoungHorsesMessage = 6022;
constexpr uint32_t kOwnerCupsMessage = 6063;
constexpr uint32_t kTrainerNoPlayerHorsesMessage = 6076, kTrainerNoRacehorsesMessage = 6077;

// ---- The best horses -------------------------------------------------------------------------------------
enum class BestHorseKind : uint8_t { FarmStallions, FarmMares, OwnerRacehorses, TrainerRacehorses };

// The two best horses of the person (a ranch, an owner or a trainer) by the kind's key, larger
// first and equal keys in list order; the kind's none id where there is none. False, with both
// none, when the list or its keys cannot be had.
bool FindBestTwoHorses(BestHorseKind kind, uint32_t person, uint16_t (&best)[2]);

// A panel naming the best two horses: 288 x 72 at x 500, sliding down to row y (8 or 88).
class RankedHorseListPanel : public DialogWindow {
public:
    RankedHorseListPanel(BestHorseKind kind, uint32_t person, int32_t y);
    void Paint() override;

    BestHorseKind kind;
    uint32_t person;
    int32_t row;
};

// The best-horse panels of the three screens: a ranch's stallions or mares, an owner's or a
// trainer's racehorses.
class FarmStallionListPanel : public RankedHorseListPanel {
public:
    FarmStallionListPanel(uint32_t ranch, int32_t y) : RankedHorseListPanel(BestHorseKind::FarmStallions, ranch, y) {}
};
class FarmMareListPanel : public RankedHorseListPanel {
public:
    FarmMareListPanel(uint32_t ranch, int32_t y) : RankedHorseListPanel(BestHorseKind::FarmMares, ranch, y) {}
};
class OwnerHorseListPanel : public RankedHorseListPanel {
public:
    explicit OwnerHorseListPanel(uint32_t owner) : RankedHorseListPanel(BestHorseKind::OwnerRacehorses, owner, 8) {}
};
class TrainerHorseListPanel : public RankedHorseListPanel {
public:
    explicit TrainerHorseListPanel(uint32_t trainer)
        : RankedHorseListPanel(BestHorseKind::TrainerRacehorses, trainer, 8) {}
};

// ---- The summary panel -----------------------------------------------------------------------------------
// A button of the summary panel: its command, the animation (ended by -1) and the hover picture.
struct VisitButtonLook {
    uint16_t command;
    int32_t frames[13];
    int32_t hover;
};

// The picture buttons at the right edge; sliding in from the right. Without `available` the
// buttons are not made and their resting pictures are drawn under the shade 3821.
class VisitSummaryPanel : public DialogWindow {
public:
    VisitSummaryPanel(int32_t y, int32_t h, int32_t plate, const VisitButtonLook* looks, int32_t count,
                      bool available);
    ~VisitSummaryPanel() override;

    void Close();
    void OnNotify(InputEvent& event) override;
    void Paint() override;

    SpriteButton* buttons[3] = {};
    const VisitButtonLook* looks;
    int32_t count;
    int32_t plate;
    bool available;
};

// The summary panels of the three screens: the breeder's three buttons (from February's second
// week of the first year on), the owner's and the trainer's two.
class BreederSummaryPanel : public VisitSummaryPanel {
public:
    BreederSummaryPanel();
};
class OwnerSummaryPanel : public VisitSummaryPanel {
public:
    OwnerSummaryPanel();
};
class TrainerSummaryPanel : public VisitSummaryPanel {
public:
    TrainerSummaryPanel();
};

// ---- The screens -----------------------------------------------------------------------------------------
// What the three screens share: the build of the name panel, the summary panel, the leave button
// and the kind's further children, the hide, the leave (also by right click) and the paint.
class ProfileScreen : public ChildTickingPanel {
public:
    ~ProfileScreen() override;

    // Builds the screen of the id; nothing when it is shown.
    void Build(uint32_t id);
    void Hide() override;
    void OnNotify(InputEvent& event) override;
    int OnRightButton(InputEvent& event) override;

    bool IsShown() const { return (flags & kWidgetShown) != 0; }
    // Slides the panels out, runs the browse, slides them back.
    void WithPanelsAway(void (*browse)(uint32_t count, uint16_t* ids, uint32_t flags), uint32_t count, uint16_t* ids,
                        uint32_t flags);

    InfoPanel* name = nullptr;
    VisitSummaryPanel* summary = nullptr;
    ScreenButton* leave = nullptr;
    // The breeder: the stallion and the broodmare panel; the owner: the cups button and the horse
    // panel; the trainer: the horse panel.
    DialogWindow* first = nullptr;
    DialogWindow* second = nullptr;
    uint32_t shownId;

protected:
    explicit ProfileScreen(uint32_t noneId) : shownId(noneId) {}
    virtual InfoPanel* MakeName(uint32_t id) = 0;
    virtual VisitSummaryPanel* MakeSummary() = 0;
    virtual void MakeFurther(uint32_t id) = 0;
    // A click on the summary panel's button.
    virtual void RunCommand(uint32_t code) = 0;
    virtual uint32_t LeaveMessage() const = 0;
private:
    void Leave();
    void Release();
    bool sliding_ = false;
};

class BreederProfileScreen : public ProfileScreen {
public:
    BreederProfileScreen() : ProfileScreen(98) {}
    void Paint() override;

protected:
    InfoPanel* MakeName(uint32_t id) override;
    VisitSummaryPanel* MakeSummary() override;
    void MakeFurther(uint32_t id) override;
    void RunCommand(uint32_t code) override;
    uint32_t LeaveMessage() const override { return kBreederLeaveMessage; }
};

class OwnerProfileScreen : public ProfileScreen {
public:
    OwnerProfileScreen() : ProfileScreen(238) {}
    void Paint() override;

protected:
    InfoPanel* MakeName(uint32_t id) override;
    VisitSummaryPanel* MakeSummary() override;
    void MakeFurther(uint32_t id) override;
    void RunCommand(uint32_t code) override;
    uint32_t LeaveMessage() const override { return kOwnerLeaveMessage; }
};

class TrainerProfileScreen : public ProfileScreen {
public:
    TrainerProfileScreen() : ProfileScreen(222) {}
    void Paint() override;

protected:
    InfoPanel* MakeName(uint32_t id) override;
    VisitSummaryPanel* MakeSummary() override;
    void MakeFurther(uint32_t id) override;
    void RunCommand(uint32_t code) override;
    uint32_t LeaveMessage() const override { return kTrainerLeaveMessage; }
};

// The owner's cups: the big-race wins of the owner and of the player told, then the cabinet.
void ShowOwnerCups(uint32_t owner);
