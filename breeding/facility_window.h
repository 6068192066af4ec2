// The facility window of the player's ranch: the status board of the ten kinds, the panel with the
// chosen facility in its paint colour, its price, building time and description, the order and
// the site chooser for a new barn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "breeding/facility_catalogue.h"
#include "framework/widget.h"
#include "gamekit/draw_helpers.h"

class SpriteButton;

constexpr uint32_t kFacilityOrderCommand = 1792;
constexpr uint32_t kFacilityCloseCommand = 1793;
constexpr int32_t kFacilityWindowClosed = 10;
constexpr uint32_t kNoKind = 0xFFFF;

// What the window shows of each kind, computed once when it opens.
struct FacilityTable {
    uint32_t allEndingsSeen = 0;
    uint32_t finalUpgradeOpen = 0;
    uint32_t firstExpansion[kFacilityKindCount] = {};
    uint32_t complete[kFacilityKindCount] = {};
    uint32_t cost[kFacilityKindCount] = {};
    uint32_t weeks[kFacilityKindCount] = {};
    uint32_t pictureBase[kFacilityKindCount] = {};
    uint32_t infoPicture[kFacilityKindCount] = {};
    uint32_t description[kFacilityKindCount] = {};
    uint32_t label[kFacilityKindCount] = {};
};
FacilityTable MakeFacilityTable(const FacilityState& state, bool allEndingsSeen);

// A weeks text ("%d週間") in the small digit pictures: digits advance 8 pixels, "週" ends it.
void DrawPictureDigits(Panel& panel, int32_t x, int32_t y, const char* text);

class FacilityWindow;

class FacilityPanel : public Widget {
public:
    explicit FacilityPanel(FacilityWindow& window);
    ~FacilityPanel() override;

    void Show() override;
    void Hide() override;
    void OnNotify(InputEvent& event) override;
    void OnTick(InputEvent& event) override;
    void Paint() override;
    int OnLeftButton(InputEvent& event) override;
    int OnRightButton(InputEvent& event) override;

    // The steps of the panel's events, also taken by tests.
    void ShowKind(uint32_t kind, bool withInfo);
    void OnClick(Point p);
    void ClickKind(uint32_t kind);
    void ClickColour(uint32_t colour);
    void Order();
    void DropSelection();
    // The kind button or colour swatch under a point; kNoKind / -1 when none.
    static uint32_t KindAt(Point p);
    static int32_t ColourAt(Point p);

    uint32_t displayedKind = 0;
    uint32_t selectedKind = kNoKind;
    uint32_t colour = 0;
    uint8_t chosen = 0;
    uint8_t choiceActive = 0;
    uint32_t workSlotFacility = 0;
    uint32_t workWeeks = 0;
    uint32_t newSite = kNoSite;
    uint32_t siteA = kNoSite;
    uint32_t siteB = kNoSite;
    uint32_t framedKind = 0;
    SpriteButton* orderButton = nullptr;
    SpriteButton* closeButton = nullptr;

private:
    void TakeCaches();
    void FreeCaches();
    void DrawFacilityPicture(uint32_t kind, uint32_t shownColour);
    void DrawInfoBox(uint32_t kind);
    void DrawFrame(uint32_t kind, bool on);
    void DrawSelectionMarker(uint32_t kind);
    void DrawColourMarker(bool on);
    void ChooseSlots();
    void RecordWork();
    void DeleteButtons();

    FacilityWindow& window_;
    // The picture caches: one block each, null when the work heap had no room for it.
    uint16_t* pictures_ = nullptr;
    uint16_t* infoBoxes_ = nullptr;
    uint16_t* buttonFace_ = nullptr;
    bool pictureValid_[kFacilityKindCount * 8] = {};
    bool infoValid_[kFacilityKindCount] = {};
    bool faceSaved_ = false;
};

class FacilityWindow : public Widget {
public:
    FacilityWindow() = default;
    ~FacilityWindow() override;

    void Create(int allComplete);
    void Paint() override;
    void Hide() override;
    void DrawBoard();

    FacilityState state;
    FacilityTable table;
    uint32_t slotColour[kSlotFacilityCount] = {};
    int allComplete = 0;
    FacilityPanel* panel = nullptr;
};

// The site chooser: the ranch scene with the new facility previewed on every free site.
class FacilityView : public Widget {
public:
    FacilityView() = default;
    ~FacilityView() override;

    void Create(const std::vector<Rect>& rects, const std::vector<uint32_t>& sites, uint32_t slotFacility,
                uint32_t colour, uint32_t layout);
    void Hide() override;
    void OnNotify(InputEvent& event) override;
    void OnTick(InputEvent& event) override;
    void Paint() override;
    int OnRightButton(InputEvent& event) override;

    // The candidate under a point (the front-most), -1 when none.
    int32_t CandidateAt(Point p) const;
    void HoverCandidate(int32_t index);

    std::vector<Rect> rects;
    std::vector<uint32_t> sites;
    uint32_t slotFacility = 0;
    uint32_t colour = 0;
    uint32_t layout = 0;
    int32_t hovered = 0;
    int32_t drawnHover = -1;

private:
    int32_t PreviewKey(size_t index) const;
    uint16_t* saved_ = nullptr;
    bool savedValid_ = false;
};

// The site a new facility goes on: the only free one, or the one the player picks in the chooser.
uint32_t ChooseBuildSite(uint32_t slotFacility, uint32_t layout, uint32_t colour);

// Runs the window; `allComplete` is non-zero when every facility is built (the board then shows the
// finished icons). Returns the modal result (10 when the window closes).
int32_t RunFacilityWindow(int allComplete);
