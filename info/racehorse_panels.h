// The racehorse window's small panels, which the racehorse list screen also shows: the header with
// the picture and the paging and race-plan buttons, the name, the record, the connections, the two
// view switches, the command ring of stable orders and the commentator with its five line makers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "database/storage/racehorse_ids.h"
#include "info/commentator_panel.h"
#include "info/info_panels.h"
#include "info/switch_panel.h"

class SpriteButton;

// The flag word bits the panels read.
constexpr uint32_t kHorseWindowPrevious = 0x1;
constexpr uint32_t kHorseWindowNext = 0x2;
constexpr uint32_t kHorseWindowPlan = 0x100;

// Commands of the panels.
constexpr uint32_t kPlanCommand = 283;
constexpr uint32_t kPedigreeViewCommand = 278;
constexpr uint32_t kHistoryViewCommand = 279;
constexpr uint32_t kRaceListViewCommand = 280;
constexpr uint32_t kRingRestCommand = 281;
constexpr uint32_t kRingToggleCommand = 282;
constexpr uint32_t kRestOrderCommand = 284;
constexpr uint32_t kTrainingCommand = 285;
constexpr uint32_t kRaceOptionsCommand = 287;
constexpr uint32_t kJockeyChangeCommand = 288;
constexpr uint32_t kRegularJockeyCommand = 289;
constexpr uint32_t kRegularJockeyCommand2 = 290;
constexpr uint32_t kRetireCommand = 291;
constexpr uint32_t kRetireCommand2 = 292;

// The views of the window; a view switch's button index is the view's number.
constexpr int32_t kPedigreeView = 0;
constexpr int32_t kRaceListView = 1;
constexpr int32_t kHistoryView = 2;

// The name the name panel shines.
const char* RacehorseDisplayName(uint32_t id);
// The name of a horse before its stable: its dam's name (the first form for a dam in Japan) and
// 3 less its age in two full-width digits, never below "００".
const char* HorseProvisionalName(uint32_t id);

// 428 x 292 at (360, 4), from the right: the frame, the picture and figure, the mark; the buttons
// previous (257, flag bit 0), next (258, bit 1) and race plan (283, bit 8 for the player's horses).
class RacehorseHeaderPanel : public HorseHeaderPanel {
public:
    explicit RacehorseHeaderPanel(uint32_t horse, uint32_t flags = 0, uint32_t marked = 0);
    ~RacehorseHeaderPanel() override;

    void SetHorse(uint32_t horse, uint32_t marked) { SetShown(horse, marked); }
    void CloseButtons() override;

    SpriteButton* plan = nullptr;
    // A horse before its stable is drawn at pasture; its stored place is kept.
    bool atPasture = false;

protected:
    void UpdateOwnButtons() override;
    void DrawEntryPicture(int32_t x, int32_t y) override;
    void DrawEntryFigure(int32_t x, int32_t y) override;
};

// 528 x 52 at (8, 0), from the top: the shining name, age, sex and coat.
class RacehorseNamePanel : public InfoPanel {
public:
    explicit RacehorseNamePanel(uint32_t horse);
    void OnTick(InputEvent& event) override;
    void Paint() override;
    // The provisional name of a horse before its stable, without the home-name strip.
    bool provisional = false;
private:
    const char* ShownName() const;
};

// 360 x 112 at (16, 56), from the left: starts and wins, class, earnings, aptitudes, body weight
// and its change, condition.
class RacehorseRecordPanel : public InfoPanel {
public:
    explicit RacehorseRecordPanel(uint32_t horse);
    void Paint() override;
    // The class icon and class earnings for every id.
    bool alwaysClass = false;
};

// 304 x 112 at (16, 176), from the left: stable, owner, breeder and regular jockey.
class RacehorseConnectionsPanel : public InfoPanel {
public:
    explicit RacehorseConnectionsPanel(uint32_t horse);
    void Paint() override;
    // No stable and no jockey yet: dashes, the owner only when he is the player, the breeder.
    bool beforeStable = false;
};

// The view switches (window id 205): two buttons (pedigree 278, race list 280) for other owners'
// horses, three (with history 279) for the player's; button index = view.
class RacehorseViewSwitch : public LatchingSwitchPanel {
public:
    RacehorseViewSwitch(uint32_t horse, int32_t view);
};
class RacehorseThreeViewSwitch : public LatchingSwitchPanel {
public:
    RacehorseThreeViewSwitch(uint32_t horse, int32_t view);
};

// The ring of stable orders: 208 x 208, its top 72 rows (the handle) showing at rest (y 528), the
// whole ring open (y 392), away below the screen (y 600). Disabled, it is invisible and deaf.
class RacehorseCommandRing : public DialogWindow {
public:
    static constexpr int32_t kOpenY = 392, kRestY = 528, kAwayY = 600;
    // The hover states of the handle.
    static constexpr int32_t kHandleUnlit = 0, kHandleLit = 1, kHandleOpened = 2;

    // `ringPlace` is the button row's place; the ring stands 66 pixels left of it.
    RacehorseCommandRing(uint32_t horse, uint32_t flags, int32_t ringPlace);
    ~RacehorseCommandRing() override;

    void SetEnabled(bool on);
    bool IsOpen() const { return slideState == kSlideAtA; }
    bool IsAtRest() const { return slideState == kSlideShown; }
    void Close();

    int IsSlidable() override { return enabled && (flags & kWidgetSlides); }
    void SlideIn(int raise) override;
    void OnSlideDone(int32_t state) override;
    void OnNotify(InputEvent& event) override;
    void OnTick(InputEvent& event) override;
    void Paint() override;
    int OnLeftButton(InputEvent& event) override { return enabled ? MaskedHitTest(event) : 0; }
    int OnRightButton(InputEvent& event) override { return enabled ? Widget::OnRightButton(event) : 0; }
    int OnKey(InputEvent& event) override { return enabled ? Widget::OnKey(event) : 0; }
    int OnWheel(InputEvent& event) override { return enabled ? Widget::OnWheel(event) : 0; }

    uint32_t horse;
    uint32_t flagWord;
    SpriteButton* buttons[6] = {};
    int32_t hover = kHandleUnlit;
    bool enabled = false;
    // Ticks left of the opening animation (0: none running).
    int32_t openingTicks = 0;

private:
    void DrawHandle(int32_t picture);
};

// The commentator on a racehorse: its price, record, dirt and heavy-going placings and race rights.
class RacehorseCommentatorPanel : public CommentatorPanel {
public:
    // Before its stable a horse has only its one line on the deal.
    explicit RacehorseCommentatorPanel(uint32_t horse, bool beforeStable = false);
    // Writes the lines on `horse` (it becomes the panel's horse).
    void FillLines(uint32_t horse);
    uint32_t horse = kRacehorseNone;
    bool beforeStable = false;
};

// The line makers of the commentator (each writes one line or an empty string and returns out).
const char* RacehorsePriceLine(uint32_t horse, char* out, size_t size);
const char* RacehorseDirtPlacingLine(uint32_t horse, char* out, size_t size);
const char* RacehorseHeavyGoingLine(uint32_t horse, char* out, size_t size);
const char* RacehorseRaceRightLine(uint32_t horse, char* out, size_t size);
// Maker i (0-4: price, record, dirt, heavy going, race rights); an empty string for other i.
const char* GetRacehorseCommentLine(int32_t i, uint32_t horse, char* out, size_t size);
