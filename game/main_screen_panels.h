// The sliding panels of the ranch main screen: date and money, the command buttons, the list and
// visit fly-outs, the three drawers with their levers, the player's horse cells and the news panel.
#pragma once

#include <cstdint>
#include <vector>

#include "database/storage/racehorse_ids.h"
#include "gamekit/buttons.h"
#include "gamekit/dialog_window.h"
#include "gamekit/labels.h"
#include "game/main_screen.h"
#include "info/commentator_panel.h"

// Widget ids of the panels.
constexpr uint16_t kStatusPanelId = 225;
constexpr uint16_t kCommandPanelId = 226;
constexpr uint16_t kListPanelId = 227;
constexpr uint16_t kVisitPanelId = 228;
constexpr uint16_t kEndTurnDrawerId = 230;
constexpr uint16_t kHorseDrawerId = 231;
constexpr uint16_t kSystemDrawerId = 232;
constexpr uint16_t kNewsPanelId = kCommentatorPanelId;

// Command codes of the panels' buttons.
constexpr uint32_t kCommandLists = 256;
constexpr uint32_t kCommandVisits = 257;
constexpr uint32_t kCommandWeekRaces = 258;
constexpr uint32_t kCommandEventNotice = 259;
constexpr uint32_t kCommandFirstList = 512;
constexpr uint32_t kCommandLastList = 521;
constexpr uint32_t kCommandFirstVisit = 768;
constexpr uint32_t kCommandLastVisit = 771;
constexpr uint32_t kCommandEndTurn = 1024;
constexpr uint32_t kCommandCloseDrawer = 1025;
constexpr uint32_t kCommandFirstHorseCell = 1282;
constexpr uint32_t kCommandSystemMenu = 1536;
constexpr uint32_t kCommandInformationMenu = 1537;
constexpr uint32_t kCommandFacilityReport = 1538;
constexpr uint32_t kCommandAutoAdvance = 1539;

// The horse drawer's cells: six columns, one per age 2-7, of three rows of two.
constexpr int32_t kHorseCellCount = 36;
constexpr int32_t kHorseCellsPerAge = 6;
constexpr uint32_t kCommandLastHorseCell = kCommandFirstHorseCell + kHorseCellCount - 1;

// One text of the status panel at its place.
struct StatusText {
    int32_t x, y;
    char text[32];
};
// The texts the status panel writes for a date and funds (in units of 10,000 yen).
std::vector<StatusText> ComposeStatusTexts(uint32_t year, uint32_t month, uint32_t week, uint32_t funds);

// The status panel's plate (picture 1727) with today's date and the player's funds, its top-left
// corner at `at` of `panel`.
void DrawDateAndFunds(Panel& panel, Point at);

// The top-left corner of horse cell i (0-35) in the horse drawer.
Point HorseCellOrigin(int32_t cell);
// The horses of `ids` (ended by kRacehorseNone) placed into the 36 cells by age; a seventh horse of one
// age, or a horse outside ages 2-7, gets no cell. Empty cells hold kRacehorseNone.
void AssignHorseCells(const uint16_t* ids, const uint32_t* ages, uint32_t count, uint16_t cells[kHorseCellCount]);
// The class badge of a horse of sex (0 male, 1 female, 2 gelding) and class 0-6.
int32_t ClassBadgePicture(uint32_t sex, uint32_t horseClass);
// The hover text of a horse's cell (at most 56 bytes with the terminator).
void FormatHorseCellHint(uint32_t horse, char* out, uint32_t size);

// A panel of the main screen: its background picture, the sprite buttons it owns and the buttons
// that are not available yet (drawn at rest with an overlay, never added).
class MainScreenPanel : public DialogWindow {
public:
    ~MainScreenPanel() override;

    void Paint() override;
    // Releases the display region, removes and deletes the buttons.
    void Teardown();

    int32_t background = -1;
    Point backgroundAt{0, 0};
    std::vector<SpriteButtonBase*> buttons;
    struct Unavailable {
        Point at;
        int32_t rest, overlay;
    };
    std::vector<Unavailable> unavailable;

    void AddButton(SpriteButtonBase* button);

    // While set, a panel's new image is not cleared: its first paint writes all of it (the clear
    // or the kept paint of PaintBackground, the clear of the status panel). MainScreen::Build sets
    // it while it makes its panels with the display's updates held, and clears afterwards every
    // image that no paint reached.
    static bool leaveImagesUncleared;
    void ClearImageLeftUncleared();

protected:
    // DialogWindow::Create, leaving the image uncleared while leaveImagesUncleared is set.
    void Create(uint16_t number, uint16_t newFlags, int32_t x, int32_t y, int32_t w, int32_t h,
                const DialogPositions& positions, uint16_t newOrder);
    // The first paint has covered the whole image.
    void NoteImagePainted() { imageUncleared = false; }
    // Clears the panel, draws the picture at `at`, the unavailable buttons and the extras. The
    // panels are built again twice a week: a paint from the same facts as the panel's last one at
    // the same place gets that paint's pixels back in one copy.
    void PaintBackground(int32_t picture, Point at);
    // What a panel draws over its background in the same kept paint, and the facts it draws from.
    virtual void PaintExtras() {}
    virtual void AddPaintFacts(std::vector<int32_t>&) const {}

private:
    bool imageUncleared = false;
};

// Date and money.
class StatusPanel : public MainScreenPanel {
public:
    StatusPanel();
    void Draw();
    void Paint() override { Draw(); }
};

// The three latching command buttons and the event notice.
class ButtonPanel : public MainScreenPanel {
public:
    explicit ButtonPanel(int32_t eventIndex);
    // Latches or releases command button 0-2 when its state changes; 3 or more: all three.
    void LatchButton(int32_t index, int on);
    void OnNotify(InputEvent& event) override;
    // Forgets the event and takes its notice away.
    void RemoveEventNotice();

    ToggleSpriteButton* command[3] = {};
    SpriteButton* eventNotice = nullptr;
    int32_t eventIndex = -1;
};

// The ten list buttons.
class ListPanel : public MainScreenPanel {
public:
    ListPanel();
};

// The four visit buttons.
class VisitPanel : public MainScreenPanel {
public:
    VisitPanel();
};

// Where a drawer stands open, how it moves and what it shows.
struct DrawerLook {
    uint16_t id;
    int32_t x, w, h, openY, stepA;
    uint16_t order;
    Point leverAt;
    int32_t lever[2];      // rest, highlighted
    int32_t opening[3];    // the opening animation
    int32_t body;
};

// A drawer at the bottom edge: a tab with a lever that always shows, and a body that opens.
class Drawer : public MainScreenPanel {
public:
    void Paint() override;
    void OnNotify(InputEvent& event) override;
    void OnTick(InputEvent& event) override;
    void OnSlideDone(int32_t state) override;

    bool IsOpen() const { return slideState == kSlideAtA; }
    void DrawLever();

    Point leverAt{0, 0};
    int32_t leverPictures[2] = {};
    int32_t openingPictures[3] = {};
    int32_t body = -1;
    int32_t leverState = 0;   // 0 rest, 1 highlighted, 2 pulled

protected:
    void Setup(const DrawerLook& look);
    virtual void OnLeverPulled() {}
    void PaintExtras() override { DrawLever(); }
    void AddPaintFacts(std::vector<int32_t>& facts) const override;

private:
    int32_t LeverPicture() const;
};

class EndTurnDrawer : public Drawer {
public:
    EndTurnDrawer();
    void OnNotify(InputEvent& event) override;

protected:
    void OnLeverPulled() override;
};

class SystemDrawer : public Drawer {
public:
    SystemDrawer();
    void OnSlideDone(int32_t state) override;
};

// The player's horses by age, with a hover text on every occupied cell.
class HorseDrawer : public Drawer {
public:
    HorseDrawer();
    ~HorseDrawer() override;
    void Paint() override;
    void OnTick(InputEvent& event) override;
    // Fills the cells from the player's horses, draws them and renews the hover texts.
    void BuildHorseStatusHints();

    uint16_t cells[kHorseCellCount] = {};
    char hints[kHorseCellCount][56] = {};
    HoverHelp help;
    bool helpAttached = false;
    std::vector<HitRegion*> cellRegions;

protected:
    void OnLeverPulled() override;

private:
    void DrawCells();
    void DetachHelp();
};

// The news character with the magazine icon.
class NewsPanel : public CommentatorPanel {
public:
    NewsPanel();
    void Paint() override;
    void OnNotify(InputEvent& event) override;
    void OnTick(InputEvent& event) override;

    int32_t iconState = 0;
};
