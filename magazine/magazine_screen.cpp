// The weekly magazine's window at work, above the page builders it calls: its tables, opening
// and closing, drawing, and its input: clicks on categories, tabs and headlines, right clicks,
// scrolling and the hover highlights.
#include "magazine/magazine_window.h"

#include <algorithm>
#include <cstring>

#include "database/storage/calendar.h"
#include "database/storage/static_objects.h"
#include "events/event_manager.h"
#include "framework/app.h"
#include "framework/cursor.h"
#include "framework/display.h"
#include "framework/raster.h"
#include "framework/modal_flags.h"
#include "framework/wait.h"
#include "gamekit/buttons.h"
#include "gamekit/modal.h"
#include "gamekit/scroll_bar.h"
#include "magazine/big_race_lists.h"
#include "magazine/magazine_pages.h"
#include "platform/platform.h"

namespace {

// Runs the magazine as a modal window: RunMagazine opens it, lets the modal loop deliver input and
// timer events, then tears it down. A page is built on a tall panel placed beside the window, and
// CopyPageView copies the strip at scrollY into the window. Clicks are hit-tested against
// category, tab and headline rectangles and lead to ShowMagazinePage, which switches the category
// first, then builds the page, applies the scroll and copies the view. The handlers share
// category, pageType, scrollY, pageHeight and the tab tables, and they return early once the data
// record is gone.
constexpr uint16_t kWindowFlags = 0x8008;
constexpr uint16_t kPagePanelFlags = 0x8000;
constexpr uint16_t kPageWhite = 0x7FFF;
constexpr uint16_t kWindowHeadlineInk = 6521;
constexpr uint16_t kHeadlineHoverInk = 0x6800;
constexpr int32_t kCategoryY = 80;
constexpr int32_t kCategoryHeight = 18;
// Tabs are aligned by their right edge at this x, and the marker of the chosen tab is drawn from
// here to the right.
constexpr int32_t kTabRight = 104;
constexpr int32_t kFirstTabY = 156;
constexpr int32_t kTabStep = 32;
constexpr int32_t kTabHeight = 20;
constexpr int32_t kRightDecoration = 320;
constexpr int32_t kCategoryRowPicture = 331;
// Handled exactly like kScrollThumbMovedV: the position is read back from the scroll bar.
constexpr uint32_t kThumbReleased = 57353;
constexpr uint32_t kHeaderFrameMs = 900;
// These numbers are also kept in cursorState, where 0 means that the window has pushed no cursor.
constexpr int32_t kHandCursor = 1;
constexpr int32_t kPressedHandCursor = 2;

// A category's entry. `pictures` is indexed by look: 0 plain, 1 under the pointer, 2 selected.
// `tabs` holds indices into kTabs, one per row of the tab column.
struct CategoryInfo {
    int32_t pictures[3];
    int32_t width;
    int32_t defaultPage;
    int32_t tabs[kMagazineTabCount];
};
constexpr int32_t N = kNoTabValue;
// The row number is the category number used throughout. A gap among the tabs is kept as an empty
// row: in category 5 the value 12 stands at index 5, so its tab is drawn at y 156 + 32 * 5 = 316.
constexpr CategoryInfo kCategories[kMagazineCategoryCount] = {
    {{1076, 1077, 1078}, 72, 0, {N, N, N, N, N, N, N, N}},
    {{1079, 1080, 1081}, 70, 1, {N, N, N, N, N, N, N, N}},
    {{1082, 1083, 1084}, 60, 2, {N, N, N, N, N, N, N, N}},
    {{1085, 1086, 1087}, 40, 3, {1, 2, 3, N, N, N, N, N}},
    {{1088, 1089, 1090}, 42, 6, {4, 5, 6, 7, N, N, N, N}},
    {{1091, 1092, 1093}, 74, 10, {8, 9, 10, 11, N, 12, 13, N}},
    {{1094, 1095, 1096}, 50, 16, {N, N, N, N, N, N, N, N}},
    {{1100, 1101, 1102}, 68, 22, {N, N, N, N, N, N, N, N}},
    {{1103, 1104, 1105}, 36, 0, {N, N, N, N, N, N, N, N}},
};
// The tab column's background picture of each category, and the selected tab's marker.
constexpr int32_t kTabColumnPictures[kMagazineCategoryCount] = {321, 322, 323, 324, 325, 326, 328, 330, 330};
constexpr int32_t kRankingColumnExtra = 327;

// What a tab value stands for: the page it opens, its width in pixels, and its plain and
// highlighted pictures.
struct TabInfo {
    int32_t page;
    int32_t width;
    int32_t pictures[2];
};
// Indexed by tab value, 0 to 20. Changing the order means changing PageTypeToTabValue, the tab
// lists in kCategories and the tests for single values in SetTabFlags, SelectTab and
// OnMagazineInput.
constexpr TabInfo kTabs[21] = {
    {24, 56, {1106, 1107}}, {3, 68, {1111, 1112}},  {4, 56, {1114, 1115}},  {5, 68, {1116, 1117}},
    {6, 44, {1118, 1119}},  {7, 56, {6116, 6117}},  {8, 56, {6118, 6119}},  {9, 44, {6120, 6121}},
    {10, 44, {1127, 1128}}, {11, 44, {1130, 1131}}, {12, 44, {1132, 1133}}, {13, 44, {1134, 1135}},
    {14, 44, {1136, 1137}}, {15, 44, {1138, 1139}}, {18, 76, {1143, 1144}}, {19, 44, {1145, 1146}},
    {20, 68, {1147, 1148}}, {21, 68, {1149, 1150}}, {17, 44, {1151, 1152}}, {17, 68, {1153, 1154}},
    {0, 56, {1109, 1110}},
};

int32_t MarkerPicture(int32_t category) {
    switch (category) {
        case 3: return 1113;
        case 4: return 1120;
        case 5: return 1129;
        default: return 1108;
    }
}

uint32_t NowTicks() { return static_cast<uint32_t>(plat::Get().clock->NowMs()); }

}  // namespace

// ---- Tables ------------------------------------------------------------------------------------------

int32_t PageTypeToCategory(int32_t page) {
    // Finds the category of a headline's link. Pages outside the listed ranges, 17 to 21 among
    // them, fall back to category 0.
    if (page == 1) return 1;
    if (page == 2) return 2;
    if (page >= 3 && page <= 5) return 3;
    if (page >= 6 && page <= 9) return 4;
    if (page >= 10 && page <= 15) return 5;
    if (page == 16) return 6;
    if (page == 22) return 7;
    return 0;
}

int32_t CategoryDefaultPage(int32_t category) {
    return category >= 0 && category < kMagazineCategoryCount ? kCategories[category].defaultPage : 0;
}

int32_t TabValueToPageType(int32_t value) { return value >= 0 && value <= 20 ? kTabs[value].page : 0; }

int32_t PageTypeToTabValue(int32_t page) {
    // The way back from a page to its entry in kTabs: page 12 gives value 10, whose page is 12.
    // Page 17 is the exception, as it shares value 13 with page 15.
    if (page >= 3 && page <= 14) return page - 2;
    if (page == 15 || page == 17) return 13;
    if (page >= 19 && page <= 21) return page - 4;
    return kNoTabValue;
}

int32_t CategoryTabWidth(int32_t category) {
    return category >= 0 && category < kMagazineCategoryCount ? kCategories[category].width : 0;
}

int32_t CategoryTabX(int32_t category) {
    // Adds up the widths of the categories to the left plus 4 pixels each: category 2 starts at 42
    // + 76 + 74 = 192.
    int32_t x = 42;
    for (int32_t c = 0; c < category && c < kMagazineCategoryCount; ++c) x += kCategories[c].width + 4;
    // The close tab stands apart from the others.
    return category == kMagazineCloseCategory ? x + 12 : x;
}

int32_t TabValueWidth(int32_t value) { return value >= 0 && value <= 20 ? kTabs[value].width : 0; }

int32_t FindTabIndex(const int32_t* values, int32_t value) {
    // Two different misses: a page without a tab gives -1, for which SelectTab draws nothing,
    // while a value absent from this column gives the first row.
    if (value == kNoTabValue) return -1;
    for (int32_t i = 0; i < kMagazineTabCount; ++i)
        if (values[i] == value) return i;
    return 0;
}

void CategoryTabValues(int32_t category, int32_t out[kMagazineTabCount]) {
    for (int32_t i = 0; i < kMagazineTabCount; ++i)
        out[i] = category >= 0 && category < kMagazineCategoryCount ? kCategories[category].tabs[i] : kNoTabValue;
}

// ---- Scrolling ---------------------------------------------------------------------------------------

int32_t ScrolledPosition(uint32_t code, int32_t scroll, int32_t height) {
    // Works out the new position without changing the window. The outer max in the page-down case
    // keeps a page shorter than the view at 0, whatever the last position comes to.
    const int32_t last = LastScrollPosition(height);
    switch (code) {
        case kScrollLineUp: return scroll == 0 ? 0 : std::max(scroll - kLineStep, 0);
        case kScrollLineDown: return scroll + kPageViewHeight < height ? std::min(scroll + kLineStep, last) : scroll;
        case kScrollPageUp: return std::max(scroll - kPageViewHeight, 0);
        case kScrollPageDown: return std::max(std::min(scroll + kPageViewHeight, last), 0);
        default: return scroll;
    }
}

int32_t WheelPosition(int32_t wheel, int32_t scroll, int32_t height) {
    if (wheel == 0) return scroll;
    // Towards the player (negative steps) scrolls down; one step of 32 pixels whatever the count.
    return wheel < 0 ? std::max(std::min(scroll + kWheelStep, LastScrollPosition(height)), 0)
                     : std::max(scroll - kWheelStep, 0);
}

// ---- Opening and closing -----------------------------------------------------------------------------

MagazineWindow::~MagazineWindow() {
    // CloseMagazine sets the record to null, so this does nothing after an ordinary run.
    if (data != nullptr) Hide();
}

// Sets the window's state before it tries the allocation, so a failed one still leaves defined
// values; `data` staying null is the sign of failure.
void MagazineWindow::InitMagazineState() {
    scrollBar = nullptr;
    category = 0;
    pageType = 0;
    scrollY = 0;
    pageHeight = kPageViewHeight;
    lastFrameTick = NowTicks();
    headerFrameA = headerFrameB = 0;
    categoryCount = kMagazineCategoryCount;
    computedSections = 0;
    // Remembers how deep the cursor stack was before the magazine touched it; PopCursors unwinds
    // to this depth and no further.
    cursorDepth = g_CursorManager.Depth();
    cursorState = featureShown = featureTop = featureHeight = 0;
    const bool firstWeek = IsFirstWeekOfYear();
    for (int32_t c = 0; c < kMagazineCategoryCount; ++c) {
        // In the first week of the year only categories 0, 1 and the close tab can be used. In
        // other weeks all can, except 7, which also needs event (8, 3) to have happened.
        const bool enabled = firstWeek ? (c == 0 || c == 1 || c == kMagazineCloseCategory)
                                       : (c != 7 || EventManager::IsHappened(8, 3));
        categoryDisabled[c] = enabled ? 0 : 1;
    }
    ResetHover();
    computedPages = 0;
    data = static_cast<MagazineData*>(g_WorkHeap.Alloc(sizeof(MagazineData)));
    // A second pointer to the same block, not an allocation of its own: it must not be freed
    // separately, and both are cleared together on closing.
    featureArea = data;
    if (data == nullptr) return;
    // Zeroing also marks each headline as not valid, so none can be hit before a page has filled
    // them in.
    std::memset(data, 0, sizeof(MagazineData));
    for (int32_t c = 0; c < kMagazineCategoryCount; ++c)
        for (int32_t k = 0; k < 3; ++k) categoryPictures[c][k] = kCategories[c].pictures[k];
    CategoryTabValues(0, tabValues);
}

// Forgets what was highlighted without redrawing it. If the pointer still rests on an item, the
// next UpdateHover sees a change and highlights it again.
void MagazineWindow::ResetHover() {
    hoverCategory = hoverTab = hoverHeadline = -1;
    hoverCategoryRect = hoverTabRect = Rect{0, 0, 0, 0};
}

void MagazineWindow::OpenMagazine() {
    InitMagazineState();
    // Without its data record the magazine does not open.
    if (data == nullptr) return;
    g_Magazine = this;
    ScopedUpdateHold hold;
    Create(g_MainWindowId, kMagazineWindowId, kWindowFlags, 0, 0, 800, 600, 0xFFFF);
    pagePanel = new MagazinePagePanel;
    // Placed at x 800, just beyond the right edge of the 800-pixel window, so the page is seen
    // only through the copied view.
    pagePanel->Create(g_MainWindowId, kMagazinePagePanelId, kPagePanelFlags, 800, 0, kPageWidth,
                      kPageSurfaceHeight, 0);
    AddChild(pagePanel);
    Widget::Show();
    Paint();
    // The height has to be known before ApplyScroll, which clamps the position to it and decides
    // whether a scroll bar is needed.
    pageHeight = BuildMagazinePage(0);
    ApplyScroll(0);
    DrawMagazineHeader();
    CopyPageView();
}

void MagazineWindow::CloseMagazine() {
    // Makes a second call, or a call after a failed opening, do nothing.
    if (data == nullptr) return;
    ScopedUpdateHold hold;
    if (pagePanel != nullptr) {
        // Taken out of the child list before it is deleted, so the window keeps no pointer to a
        // dead panel. Its region is a member and has to be released while the panel still exists.
        RemoveChild(pagePanel);
        g_Display.ReleaseRegion(&pagePanel->region);
        delete pagePanel;
        pagePanel = nullptr;
    }
    if (scrollBar != nullptr) {
        RemoveChild(scrollBar);
        delete scrollBar;
        scrollBar = nullptr;
    }
    PopCursors();
    g_WorkHeap.Free(data);
    data = featureArea = nullptr;
    if (g_Magazine == this) g_Magazine = nullptr;
    Widget::Hide();
}

// Only asks the modal loop to end. The window is torn down in RunMagazine after the loop returns,
// so a handler can call this and still use its members.
void MagazineWindow::Close() {
    PopCursors();
    g_ModalEndFlag = 1;
}

void RunMagazine() {
    MagazineWindow window;
    window.OpenMagazine();
    // The loop starts only if the window opened; CloseMagazine can follow in both cases because it
    // tests the data record.
    if (window.IsOpen()) RunModal(g_MainWindowId);
    window.CloseMagazine();
}

// ---- Drawing -----------------------------------------------------------------------------------------

void MagazineWindow::Paint() {
    ScopedUpdateHold hold;
    DrawBox(0, 0, 800, 600, 0, 0, kPageWhite);
    DrawBox(0, 108, 136, 600, 0, 0, kPageWhite);
    // Pictures and flags have to be filled before the column is drawn, because DrawTab reads both.
    FillTabs();
    SetTabFlags();
    DrawTabColumn(-1);
    DrawPictureAt(kRightDecoration, 624, 0, kRasterCopyNonZero, *this);
    DrawCategoryRow();
}

Rect MagazineWindow::CategoryRect(int32_t c) const {
    return Rect{CategoryTabX(c), kCategoryY, CategoryTabWidth(c), kCategoryHeight};
}

Rect MagazineWindow::TabRect(int32_t tab) const {
    const int32_t width = TabValueWidth(tabValues[tab]);
    // A narrower tab starts further right: in category 4 the first tab is 44 wide and starts at x
    // 60, y 156, the second is 56 wide and starts at x 48, y 188.
    return Rect{kTabRight - width, kFirstTabY + kTabStep * tab, width, kTabHeight};
}

void MagazineWindow::DrawCategory(int32_t c, int look) {
    // UpdateHover relies on this test: it passes -1 when no category is under the pointer.
    if (c < 0 || c >= kMagazineCategoryCount) return;
    const int mode = categoryDisabled[c] ? kRasterBlend : kRasterCopyNonZero;
    DrawPictureAt(categoryPictures[c][look], CategoryTabX(c), kCategoryY, mode, *this);
}

void MagazineWindow::DrawCategoryRow() {
    ScopedUpdateHold hold;
    DrawPictureAt(kCategoryRowPicture, 0, 0, kRasterCopyNonZero, *this);
    for (int32_t c = 0; c < kMagazineCategoryCount; ++c) DrawCategory(c, c == category ? 2 : 0);
}

void MagazineWindow::FillTabs() {
    CategoryTabValues(category, tabValues);
    for (int32_t i = 0; i < kMagazineTabCount; ++i) {
        const int32_t v = tabValues[i];
        // Only the upper bound is tested, so kNoTabValue has to lie above 20 to be kept out of the
        // table.
        tabPictures[i][0] = v <= 20 ? kTabs[v].pictures[0] : 0;
        tabPictures[i][1] = v <= 20 ? kTabs[v].pictures[1] : 0;
    }
}

void MagazineWindow::SetTabFlags() {
    // Tabs 5, 6 and 7 of category 4 depend on the week: 5 is disabled from the week of (9, 4) on,
    // 6 from that of (9, 3) on, and 7 until that of (5, 2) is reached.
    const uint32_t week = GetWeekOfYear();
    for (int32_t i = 0; i < kMagazineTabCount; ++i) {
        const int32_t v = tabValues[i];
        bool disabled = v == kNoTabValue;
        if (v == 3) disabled = !HasResultsTabContent(i);
        if (category == 4 && v == 5) disabled = week >= CalendarToWeekOfYear(9, 4);
        if (category == 4 && v == 6) disabled = week >= CalendarToWeekOfYear(9, 3);
        if (category == 4 && v == 7) disabled = week < CalendarToWeekOfYear(5, 2);
        tabDisabled[i] = disabled ? 1 : 0;
    }
}

void MagazineWindow::DrawTab(int32_t tab, bool highlighted) {
    if (tab < 0 || tab >= kMagazineTabCount || tabValues[tab] == kNoTabValue) return;
    const Rect r = TabRect(tab);
    const int mode = tabDisabled[tab] ? kRasterBlend : kRasterCopyNonZero;
    DrawPictureAt(tabPictures[tab][highlighted ? 1 : 0], r.x, r.y, mode, *this);
}

void MagazineWindow::DrawTabColumn(int32_t highlighted) {
    ScopedUpdateHold hold;
    const int32_t c = std::clamp(category, 0, kMagazineCategoryCount - 1);
    // The marker of a tab chosen before stands beside the column: it goes with the column.
    DrawBox(kTabRight, kFirstTabY, 16, kTabStep * kMagazineTabCount, 0, 0, kPageWhite);
    DrawPictureAt(kTabColumnPictures[c], 8, 116, kRasterCopyNonZero, *this);
    if (c == 5) DrawPictureAt(kRankingColumnExtra, 8, 282, kRasterCopyNonZero, *this);
    for (int32_t i = 0; i < kMagazineTabCount; ++i) DrawTab(i, i == highlighted);
}

void MagazineWindow::SelectTab(int32_t tab) {
    if (tab < 0 || tab >= kMagazineTabCount) return;
    const int32_t v = tabValues[tab];
    // These values get neither highlight nor marker; the column is just redrawn plain.
    if (v == 0 || v == 18 || v == 19) {
        DrawTabColumn(-1);
        return;
    }
    DrawTabColumn(tab);
    // A disabled tab can still be chosen this way, for instance as a category's first tab: it is
    // drawn highlighted but gets no marker.
    if (!tabDisabled[tab] && v != kNoTabValue)
        DrawPictureAt(MarkerPicture(category), kTabRight, kFirstTabY + kTabStep * tab, kRasterCopyNonZero, *this);
}

void MagazineWindow::ApplyScroll(int32_t scroll) {
    // A stored position beyond the page's end (a ranking shorter than its full tables) is kept
    // inside the page: the view never shows blank surface.
    scrollY = ClampScroll(scroll, pageHeight);
    // A page that fits the view needs no bar. The decoration is drawn again because the bar stood
    // on the same spot.
    if (pageHeight < kPageViewHeight + 1) {
        if (scrollBar != nullptr) {
            RemoveChild(scrollBar);
            delete scrollBar;
            scrollBar = nullptr;
        }
        DrawPictureAt(kRightDecoration, 624, 0, kRasterCopyNonZero, *this);
        return;
    }
    // The bar is created for the first long page and then reused; place and range are set each
    // time since the height differs between pages.
    if (scrollBar == nullptr) {
        scrollBar = new VScrollBar();
        scrollBar->SetStyles(3, 3, 3);
        AddChild(scrollBar);
    }
    scrollBar->Place(Rect{624, 108, 16, kPageViewHeight});
    scrollBar->SetRange(0, static_cast<uint32_t>(pageHeight), kPageViewHeight, static_cast<uint32_t>(scrollY));
    scrollBar->Redraw();
}

void MagazineWindow::CopyPageView() {
    if (pagePanel == nullptr) return;
    // Anything drawn on the page panel shows up only after this copy, so it comes last in each
    // change of page, scroll or headline colour.
    g_Display.CopyArea(pagePanel, Rect{0, scrollY, kPageWidth, kPageViewHeight}, this, kPageView, 1);
}

void MagazineWindow::ShowMagazinePage(int32_t newCategory, int32_t page, int32_t tab, int32_t scroll, bool chooseTab) {
    ScopedUpdateHold outer;
    ScopedUpdateHold inner;
    ResetHover();
    // The category goes first because the tab search and SelectTab below read tabValues, which
    // must already belong to the new category.
    if (newCategory != category) {
        category = newCategory;
        DrawBox(0, 108, 136, 492, 0, 0, kPageWhite);
        DrawCategoryRow();
        FillTabs();
        SetTabFlags();
        DrawTabColumn(-1);
    }
    // For the page already shown, `tab` and `scroll` are ignored: the position stays and only the
    // cursor and the view are refreshed.
    if (page != pageType) {
        pageType = page;
        pagePanel->place = Point{800, 0};
        scrollY = 0;
        // Page 12 has tab value 10, which is found at index 2 of category 5. Callers that know the
        // row pass it with chooseTab false.
        if (chooseTab) tab = FindTabIndex(tabValues, PageTypeToTabValue(page));
        SelectTab(tab);
        pageHeight = BuildMagazinePage(page);
        ApplyScroll(scroll);
        DrawMagazineHeader();
    }
    // Also removes the pressed hand that the click handler pushed before it called here.
    PopCursors();
    CopyPageView();
}

void MagazineWindow::ScrollTo(int32_t position) {
    position = ClampScroll(position, pageHeight);
    if (position == scrollY) return;
    ScopedUpdateHold hold;
    scrollY = position;
    // The bar has to follow positions that did not come from it, such as wheel steps; otherwise
    // its thumb would stay behind.
    if (scrollBar != nullptr) {
        scrollBar->position = static_cast<uint32_t>(scrollY);
        scrollBar->Redraw();
    }
    pagePanel->place = Point{800, 0};
    CopyPageView();
}

void MagazineWindow::HandleScrollCommand(uint32_t code) {
    // On thumb events the bar already holds the new position, so it is read from there; the other
    // codes are steps from scrollY.
    if (code == kScrollThumbMovedV || code == kThumbReleased) {
        if (scrollBar != nullptr) ScrollTo(static_cast<int32_t>(scrollBar->position));
        return;
    }
    ScrollTo(ScrolledPosition(code, scrollY, pageHeight));
}

// ---- Cursors -----------------------------------------------------------------------------------------

void MagazineWindow::PopCursors() {
    while (g_CursorManager.Depth() > cursorDepth) g_CursorManager.Pop();
    cursorState = 0;
}

void MagazineWindow::PushCursor(int32_t cursor) {
    PushSingleCursor(cursor);
    cursorState = cursor;
}

// ---- Hit tests ---------------------------------------------------------------------------------------

int32_t MagazineWindow::HitTestCategory(Point p) const {
    for (int32_t c = 0; c < kMagazineCategoryCount; ++c)
        if (PointInRect(p, CategoryRect(c))) return categoryDisabled[c] ? -1 : c;
    return -1;
}

int32_t MagazineWindow::HitTestTab(Point p) const {
    for (int32_t i = 0; i < kMagazineTabCount; ++i) {
        // Empty rows are skipped. A disabled tab under the pointer counts as nothing hit, so it
        // gets neither a hover highlight nor a click.
        if (tabValues[i] == kNoTabValue) continue;
        if (PointInRect(p, TabRect(i))) return tabDisabled[i] ? -1 : i;
    }
    return -1;
}

Rect MagazineWindow::GetHeadlineRect(int32_t index) const {
    if (data == nullptr || index < 0 || index >= kMagazineHeadlineCount || !data->headlineValid[index]) return Rect{0, 0, 0, 0};
    // Headlines that are not valid take up no row. With index 1 not valid, index 3 is the third
    // shown: k is 2 and its y is 184 less the scroll.
    int32_t k = 0;
    for (int32_t i = 0; i < index; ++i)
        if (data->headlineValid[i]) ++k;
    return Rect{152, 144 + 20 * k - scrollY, 8 * data->headlineWidth[index], 17};
}

int32_t MagazineWindow::HitTestHeadline(Point p) const {
    if (data == nullptr) return -1;
    for (int32_t i = 0; i < kMagazineHeadlineCount; ++i) {
        if (!data->headlineValid[i]) continue;
        if (PointInRect(p, GetHeadlineRect(i))) return i;
    }
    return -1;
}

// ---- Input -------------------------------------------------------------------------------------------

int MagazineWindow::OnRightButton(InputEvent& event) {
    // The window covers the screen: every right click is its own.
    Widget::OnRightButton(event);
    return 1;
}

void MagazineWindow::OnMagazineInput(InputEvent& event) {
    if (data == nullptr) return;
    if (event.type == kEventRightButton) {
        // A right click steps back: from any other page to page 0, and from page 0 out of the
        // magazine.
        if (pageType != 0) {
            ShowMagazinePage(0, 0, 0, 0, false);
            WaitForRelease(screenId);
        } else {
            Close();
        }
        return;
    }
    if (event.type != kEventLeftButton) return;
    const Point p = event.pos;
    const int32_t c = HitTestCategory(p);
    const int32_t t = HitTestTab(p);
    const int32_t h = HitTestHeadline(p);
    // With no category or tab hit, the event is either a headline click or a command from the
    // scroll bar, told apart by its code.
    if (c < 0 && t < 0) {
        // Headline rectangles move with the scroll and can lie outside the visible part of the
        // page, so the point must also be inside the view.
        if (h >= 0 && PointInRect(p, kPageView) && pageType == 0) {
            PushCursor(kPressedHandCursor);
            WaitForRelease(screenId);
            const int32_t link = data->headlineLink[h];
            ShowMagazinePage(PageTypeToCategory(link), link, 0, data->headlineScroll[h], true);
            return;
        }
        switch (event.code) {
            case kScrollLineUp:
            case kScrollLineDown:
            case kScrollPageUp:
            case kScrollPageDown:
            case kScrollThumbMovedV:
            case kThumbReleased: HandleScrollCommand(event.code); break;
            default: break;
        }
        return;
    }
    if (t >= 0) {
        const int32_t v = tabValues[t];
        if (v > 20) return;
        PushCursor(kPressedHandCursor);
        WaitForRelease(screenId);
        // Tab value 0 closes the magazine; the page in its kTabs entry is not opened.
        if (v == 0) {
            Close();
            return;
        }
        // Passes the clicked row itself, because values 18 and 19 both open page 17 and the page
        // alone could not tell them apart.
        ShowMagazinePage(category, TabValueToPageType(v), t, 0, false);
        return;
    }
    PushCursor(kPressedHandCursor);
    WaitForRelease(screenId);
    if (c == kMagazineCloseCategory) {
        // Shows the close tab as selected before the loop ends.
        category = c;
        DrawCategoryRow();
        Close();
        return;
    }
    ShowMagazinePage(c, CategoryDefaultPage(c), 0, 0, false);
}

int MagazineWindow::OnWheel(InputEvent& event) {
    if (!Widget::OnWheel(event)) return 0;
    // Without a bar the page fits the view: the wheel event counts as handled but moves nothing.
    if (scrollBar == nullptr || !scrollBar->IsShown() || event.wheel == 0) return 1;
    ScrollTo(WheelPosition(event.wheel, scrollY, pageHeight));
    return 1;
}

void MagazineWindow::DrawHeadline(int32_t index, uint16_t colour) {
    if (pagePanel == nullptr || data == nullptr || index < 0 || index >= kMagazineHeadlineCount) return;
    const Rect r = GetHeadlineRect(index);
    // Back from window to page coordinates.
    const int32_t x = r.x - kPageView.x, y = r.y - kPageView.y + scrollY + 17;
    DrawContentsHeadline(*pagePanel, x, y, data->headlineText[index], colour);
}

void MagazineWindow::UpdateHover(Point p, uint32_t now) {
    (void)now;
    const int32_t c = HitTestCategory(p);
    const int32_t t = HitTestTab(p);
    const int32_t h = pageType == 0 ? HitTestHeadline(p) : -1;
    // Changes the cursor only when the state differs, so moving from one tab straight to the next
    // does not push a second hand.
    auto cursorFor = [this](bool under) {
        if (!under) {
            if (cursorState != 0) PopCursors();
        } else if (cursorState != kHandCursor) {
            PushCursor(kHandCursor);
        }
    };
    // At most one of the three kinds is updated per call. If the pointer goes from a category to a
    // tab, this call clears the category and the next one highlights the tab.
    if (c != hoverCategory) {
        cursorFor(c >= 0);
        ScopedUpdateHold hold;
        // The selected category keeps its own look and is left alone on entering and on leaving.
        if (hoverCategory != category) DrawCategory(hoverCategory, 0);
        if (c != category) DrawCategory(c, 1);
        hoverCategory = c;
        hoverCategoryRect = c >= 0 ? CategoryRect(c) : Rect{0, 0, 0, 0};
    } else if (t != hoverTab) {
        cursorFor(t >= 0);
        ScopedUpdateHold hold;
        auto drawable = [this](int32_t i) {
            // The tab of the page being shown stays highlighted, so hovering must not redraw it;
            // the first test also covers -1, no tab.
            return i >= 0 && tabValues[i] <= 20 && TabValueToPageType(tabValues[i]) != pageType;
        };
        if (drawable(hoverTab)) DrawTab(hoverTab, false);
        if (drawable(t)) DrawTab(t, true);
        hoverTab = t;
        hoverTabRect = t >= 0 ? TabRect(t) : Rect{0, 0, 0, 0};
    } else if (h != hoverHeadline && pageType == 0) {
        // The old cursor is popped before a new one is pushed, so going from headline to headline
        // does not pile up cursors.
        if (cursorState != 0) PopCursors();
        if (h >= 0) PushCursor(kHandCursor);
        ScopedUpdateHold hold;
        if (hoverHeadline >= 0) DrawHeadline(hoverHeadline, kWindowHeadlineInk);
        if (h >= 0) DrawHeadline(h, kHeadlineHoverInk);
        hoverHeadline = h;
        // Headlines are painted on the page panel, unlike categories and tabs, which are drawn
        // straight into the window, so the view has to be copied again.
        CopyPageView();
    }
}

void MagazineWindow::OnMagazineTimer(InputEvent& event) {
    if (data == nullptr || (flags & kWidgetNoTicks)) return;
    const uint32_t now = event.time;
    // The unsigned difference stays right when the 32-bit tick count wraps round. Both frame
    // counters run 0 to 3 and start over.
    if (now - lastFrameTick > kHeaderFrameMs) {
        headerFrameA = (headerFrameA + 1) % 4;
        headerFrameB = (headerFrameB + 1) % 4;
        DrawMagazineHeader();
        lastFrameTick = now;
    }
    // Runs on every tick, not just when the header changes; the position is first made relative to
    // the window, as the hit tests expect.
    UpdateHover(SubtractPoints(event.pos, place), now);
}
