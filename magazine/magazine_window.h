// The weekly magazine's window: nine category tabs across the top, up to eight page tabs down the
// left, and one page drawn whole into an off-screen page surface of which a 488 × 492 view is
// copied to the screen and scrolled.
#pragma once

#include <cstdint>

#include "framework/geometry.h"
#include "framework/widget.h"
#include "magazine/magazine_data.h"

class VScrollBar;

constexpr uint16_t kMagazineWindowId = 240;
constexpr uint16_t kMagazinePagePanelId = 241;
constexpr int32_t kMagazineCategoryCount = 9;
constexpr int32_t kMagazineTabCount = 8;
constexpr int32_t kMagazineCloseCategory = 8;
constexpr int32_t kNoTabValue = 21;
// The page surface and the view of it on the screen.
constexpr int32_t kPageWidth = 488;
constexpr int32_t kPageSurfaceHeight = 3000;
constexpr int32_t kPageViewHeight = 492;
constexpr Rect kPageView{136, 108, kPageWidth, kPageViewHeight};
constexpr int32_t kWheelStep = 32;
constexpr int32_t kLineStep = 16;

// The off-screen surface every page is drawn into; it only paints itself white.
class MagazinePagePanel : public Widget {
public:
    void Paint() override;
};

class MagazineWindow : public Widget {
public:
    MagazineWindow() = default;
    ~MagazineWindow() override;

    // Show and Hide open and close the magazine.
    void Show() override { OpenMagazine(); }
    void Hide() override { CloseMagazine(); }
    void OnNotify(InputEvent& event) override { OnMagazineInput(event); }
    void OnTick(InputEvent& event) override { OnMagazineTimer(event); }
    void OpenMagazine();
    void CloseMagazine();
    void OnMagazineInput(InputEvent& event);
    void OnMagazineTimer(InputEvent& event);
    void Paint() override;
    int OnWheel(InputEvent& event) override;
    int OnRightButton(InputEvent& event) override;

    // False when the work heap could not give the data record: the magazine then does not open.
    bool IsOpen() const { return data != nullptr; }

    void ShowMagazinePage(int32_t newCategory, int32_t page, int32_t tab, int32_t scroll, bool chooseTab);
    // Scrolling: each keeps the position inside the page and redraws only when it moved.
    void ScrollTo(int32_t position);
    void HandleScrollCommand(uint32_t code);
    void CopyPageView();

    // Hit tests in window coordinates; -1 for none.
    int32_t HitTestCategory(Point p) const;
    int32_t HitTestTab(Point p) const;
    int32_t HitTestHeadline(Point p) const;
    Rect GetHeadlineRect(int32_t index) const;
    Rect CategoryRect(int32_t category) const;
    Rect TabRect(int32_t tab) const;

    void DrawCategoryRow();
    void DrawCategory(int32_t category, int look);   // look 0 normal, 1 pointed at, 2 selected
    void DrawTabColumn(int32_t highlighted);
    void DrawTab(int32_t tab, bool highlighted);
    void SelectTab(int32_t tab);
    void FillTabs();
    void SetTabFlags();
    void PopCursors();
    void PushCursor(int32_t cursor);
    void Close();

    int32_t categoryPictures[kMagazineCategoryCount][3] = {};
    int32_t tabPictures[kMagazineTabCount][2] = {};
    int32_t categoryDisabled[kMagazineCategoryCount] = {};
    int32_t tabDisabled[kMagazineTabCount] = {};
    int32_t categoryCount = kMagazineCategoryCount;
    MagazinePagePanel* pagePanel = nullptr;
    MagazineData* data = nullptr;
    MagazineData* featureArea = nullptr;
    VScrollBar* scrollBar = nullptr;
    int32_t category = 0;
    int32_t pageType = 0;
    int32_t scrollY = 0;
    int32_t pageHeight = kPageViewHeight;
    int32_t headerFrameA = 0, headerFrameB = 0;
    uint32_t lastFrameTick = 0;
    uint32_t computedPages = 0;
    uint32_t computedSections = 0;
    int32_t tabValues[kMagazineTabCount] = {};
    int32_t hoverCategory = -1;
    Rect hoverCategoryRect{0, 0, 0, 0};
    int32_t hoverTab = -1;
    Rect hoverTabRect{0, 0, 0, 0};
    int32_t hoverHeadline = -1;
    int32_t cursorDepth = 0;
    int32_t cursorState = 0;
    int32_t featureShown = 0;
    int32_t featureTop = 0;
    int32_t featureHeight = 0;

private:
    void InitMagazineState();
    void ResetHover();
    void ApplyScroll(int32_t scroll);
    void DrawHeadline(int32_t index, uint16_t colour);
    void UpdateHover(Point p, uint32_t now);
};

// The open magazine (null while none is open): the page builders and rankings work on it.
extern MagazineWindow* g_Magazine;

// Opens the magazine on its front page and runs it until it is closed.
void RunMagazine();

// ---- Tables ----------------------------------------------------------------------------------------
int32_t PageTypeToCategory(int32_t page);
int32_t CategoryDefaultPage(int32_t category);
int32_t TabValueToPageType(int32_t value);
int32_t PageTypeToTabValue(int32_t page);
int32_t CategoryTabWidth(int32_t category);
int32_t CategoryTabX(int32_t category);
int32_t TabValueWidth(int32_t value);
// The index of the value among the current tabs (first match), -1 for "no tab", 0 when absent.
int32_t FindTabIndex(const int32_t* tabValues, int32_t value);
// The tab values of a category, 21 for the places without a tab.
void CategoryTabValues(int32_t category, int32_t out[kMagazineTabCount]);

// ---- Scrolling -------------------------------------------------------------------------------------
// The position a scroll command gives (up, down, page up, page down); unchanged for other codes.
int32_t ScrolledPosition(uint32_t code, int32_t scroll, int32_t height);
int32_t WheelPosition(int32_t wheel, int32_t scroll, int32_t height);
// The last position of a page that still fills the view.
inline int32_t LastScrollPosition(int32_t height) {
    return height > kPageViewHeight ? height - kPageViewHeight : 0;
}
// A stored position kept inside the page, so that the view never shows blank surface.
inline int32_t ClampScroll(int32_t scroll, int32_t height) {
    return scroll < 0 ? 0 : scroll > LastScrollPosition(height) ? LastScrollPosition(height) : scroll;
}

// ---- Computed bits and the contents headlines of the open magazine -----------------------------------
void SetPageComputed(uint32_t page);
int IsPageComputed(uint32_t page);
void SetSectionComputed(uint32_t section);
int IsSectionComputed(uint32_t section);
// Stores a headline: the text is copied as it is (never read as a format) and cut between
// characters at 54 bytes.
void SetContentsHeadline(MagazineData& data, int32_t index, int32_t link, const char* text, int32_t scroll);
void SetContentsHeadline(int32_t index, int32_t link, const char* text, int32_t scroll);
int IsHeadlineValid(int32_t index);
void SetHeadlineScroll(int32_t index, int32_t scroll);
