// The information window family: the full-screen windows of every entity kind share their
// handlers, their common members, the rules of the mark button and the bottom button row, the
// program-wide switches of the commentator and the pedigree page, and one browse loop that pages
// through a caller's id list as the kind's row of the table of kinds says.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

#include "framework/widget.h"
#include "gamekit/animated_button_panel.h"
#include "gamekit/dialog_window.h"
#include "info/info_windows.h"

class Button;
class ScreenButton;
class ScreenModeButton;

// ---- Program-wide switches ------------------------------------------------------------------------
// 1: the windows with a commentator show it at the bottom (the pedigree panels hide the factor
// pictures); 0: they show the button bar there (and the factors). Kept between windows.
extern int32_t g_CommentatorShown;
// The shown page of the pedigree panels: 0 names, 1 sire lines, 2 parent lines. Kept between windows.
extern int32_t g_PedigreePage;

// ---- Modal results and commands inside an information window ------------------------------------------
constexpr int32_t kInfoPrevious = 0;
constexpr int32_t kInfoNext = 1;
// kInfoMarked (2), kInfoClosed (5, the kind's action ended it) and kInfoTaken (8): info_windows.h.
constexpr int32_t kInfoSwitchView = 9;
// The close button, a right click or a closed one-page window.
constexpr int32_t kInfoLeft = 10;

constexpr uint32_t kRemarkCommand = 162;
constexpr uint32_t kCloseCommand = 163;
constexpr uint32_t kActionCommand = 165;
constexpr uint32_t kPreviousCommand = 257;
constexpr uint32_t kNextCommand = 258;
constexpr uint32_t kMarkCommand = 261;
constexpr uint32_t kShowBarCommand = 262;
constexpr uint32_t kShowCommentatorCommand = 263;
constexpr uint32_t kMoveCommand = 264;
constexpr uint32_t kToPlainViewCommand = 266;
constexpr uint32_t kToMatingViewCommand = 267;
constexpr uint32_t kPedigreePageCommand = 268;
constexpr uint32_t kRankingPageCommand = 269;

// The screen buttons of the bottom row (their table indexes) and where the row starts.
constexpr int32_t kRemarkButtonIndex = 2;
constexpr int32_t kCloseButtonIndex = 3;
constexpr int32_t kActionButtonIndex = 5;
constexpr int32_t kCloseButtonX = 714;
constexpr int32_t kBottomButtonStep = 76;

// The x of the next button of the bottom row (placed from the right): 76 pixels left of the
// previous one when that one is in use, else at the same place.
constexpr int32_t NextBottomButtonX(int32_t previousX, bool previousInUse) {
    return previousInUse ? previousX - kBottomButtonStep : previousX;
}

// The mark button's mode: 0 pick, 1 mark, 2 remove the mark, 3 unusable (not drawn).
constexpr int32_t kMarkModePick = 0, kMarkModeMark = 1, kMarkModeUnmark = 2, kMarkModeUnusable = 3;
int32_t MarkButtonMode(bool markingOn, uint32_t markMax, uint32_t markCount, bool shownMarked);
// Whether list position `index` is marked in g_ListMarks (false outside the marks).
bool IsListPositionMarked(uint32_t index);

// ---- The window ---------------------------------------------------------------------------------------
// The frame every kind is built on: the members it leads with, the handlers it shares, the build
// and hide of the window, the commands of the paging and bottom buttons and the title's paint.
class InfoWindowBase : public ChildTickingPanel {
public:
    explicit InfoWindowBase(uint32_t noneId, uint16_t windowId = 0) : entityId(noneId), windowId_(windowId) {}

    // The first page builds the window: the kind's children (MakePage), their buttons' use, and the
    // slide in; on a shown window the kind refreshes the page (RefreshPage).
    void Build(uint32_t id, uint32_t flags, int32_t ancestorMode, int32_t overlayMode, uint32_t index,
               uint32_t markMax, uint32_t markCount);
    // Whether the kind's bottom buttons are in use and the mark button's mode.
    virtual void UpdateButtons() {}
    // The sliding hide; the kind's children are released after it.
    void Hide() override;
    // The commands of a left click: the shared ones (HandleFrameCommand), then the kind's own.
    void OnNotify(InputEvent& event) override;
    // The fill (blended in overlay mode, else black) and the horse windows' title.
    void Paint() override;

    // Every left click is taken, so nothing under the window receives it.
    int OnLeftButton(InputEvent& event) override;
    // A right click anywhere leaves the window (result 10).
    int OnRightButton(InputEvent& event) override;
    // The arrow keys page (left 0, right 1); every key is taken.
    int OnKey(InputEvent& event) override;
    // The button animations and one tick for every child panel.

    // The commentator (263) or the button bar (262) comes up at the bottom; nothing for a kind
    // without them.
    virtual void ShowCommentator() {}
    virtual void ShowButtonBar() {}

    bool IsShown() const { return (flags & kWidgetShown) != 0; }
    // A list opened over the window: its panels and bottom buttons slide away and its title goes
    // (the list's ground lets the screen show between the list's panels), then all come back.
    void StepAside(bool aside);

    uint32_t entityId;
    uint32_t flagWord = 0;
    uint32_t listIndex = 0;
    uint32_t markMax = 0;
    uint32_t markCount = 0;
    int32_t ancestorMode = 1;
    int32_t overlayMode = 0;
    // Whether the commentator, not the button bar, stands at the bottom.
    bool commentatorIsChild = false;

protected:
    // The kind's children of the first page, added to the window; another page for them.
    virtual void MakePage(uint32_t) {}
    virtual void RefreshPage(uint32_t) {}
    // The kind's commands after the shared ones.
    virtual void OnCommand(uint32_t) {}
    // Deletes the kind's children; the hide and the kind's destructor run it.
    virtual void Release() {}
    // Close (result 10), previous, next, mark, and the bar or the commentator at the bottom; false
    // for any other command.
    bool HandleFrameCommand(uint32_t code);
    // The fill and a title picture (`titleKey` of the scene archive at (titleX, 8)).
    void PaintFrame(int32_t titleKey, int32_t titleX);

    // The shown entry is marked in the list while marking (bit `markingBit`) is on with several
    // marks; the mark button's mode by that bit.
    bool ShownMarked(uint32_t markingBit) const;
    int32_t MarkModeBy(uint32_t markingBit) const;

    // The button bar takes the commentator's place at the bottom, or the commentator (refreshed by
    // `refresh` while out of sight) the bar's.
    void SlideBarIn(DialogWindow* commentator, DialogWindow* bar);
    template <typename Refresh>
    void SlideCommentatorIn(DialogWindow* bar, DialogWindow* commentator, Refresh refresh) {
        if (commentatorIsChild) return;
        SlidePanelOut(*this, bar);
        refresh();
        SlidePanelIn(*this, commentator);
        commentatorIsChild = true;
    }

    // The sliding hide every kind's Hide runs: the window filled with black unless it blends over the
    // screen, then slid out. True when the caller is to release its objects; the widget's own Hide,
    // which the slide ends with, lands in the kind's Hide again and gets false.
    bool HideSliding();
    // Creates the 800 x 600 window under the main window's screen: flags 0x8088, or in overlay mode
    // 0x80A8 with the window blended over what lies below (colour 0x0842, level 0).
    void CreateWindow(uint16_t windowId, int32_t overlay);
    // Deletes an object the window owns, taking it out of the window first when it is a child.
    template <typename T>
    void DeleteOwned(T*& child) {
        if (!child) return;
        DeleteChildWidget(child);
        child = nullptr;
    }
    void DeleteChildWidget(Widget* child);

private:
    uint16_t windowId_;
    bool hiding_ = false;
};

// The bottom row's places from the right, the close button's first: each next button stands 76
// pixels left of the one before when that one is in use (bit `inUse[i]` of `flags` for button i).
std::array<int32_t, 6> BottomRowPlaces(uint32_t flags, std::initializer_list<uint32_t> inUse);
// A bottom-row button in use or not (a missing one is passed over).
void SetBottomButtonActive(ScreenButton* button, bool inUse);

// A header panel's three buttons (previous, next and the kind's own) or a panel's two children
// (lists, switch buttons): the panel's image is released first, then each is removed and deleted.
void CloseHeaderPanelButtons(Widget& panel, Button*& previous, Button*& next, Button*& own);
void ClosePairedLists(Widget& panel, HitRegion*& first, HitRegion*& second);

// ---- The table of kinds and the browse loop -------------------------------------------------------
// How result 2 (mark or pick) is met when more than one mark is allowed.
enum class InfoMarks : uint8_t {
    Callbacks,   // markFn may refuse a mark, unmarkFn hears of a removed one
    Toggle,      // marks come and go without callbacks
};
// When the kind's opening action (actionFn) runs in place of the modal loop.
enum class InfoAction : uint8_t {
    None,            // never: the kind takes no action
    OncePerOneEntry, // on every page of a longer list, only on the first page of a one-entry list
    EveryPage,       // on every page built
};

// One row of the table of kinds.
struct InfoKindRow {
    const char* name;
    uint16_t windowId;
    uint32_t idBound;           // the browse stops at an id of this value or more
    uint32_t closingResults;    // bit r set: result r ends the browse
    uint32_t markingBit;        // the flag-word bit that turns marking on
    uint32_t pagingBits;        // the previous and next bits of the flag word
    InfoMarks marks;
    InfoAction action;
};
constexpr uint32_t ClosingResults(std::initializer_list<int32_t> results) {
    uint32_t bits = 0;
    for (int32_t r : results) bits |= 1u << r;
    return bits;
}

// What a page is built with.
struct InfoPageState {
    uint32_t flags = 0;
    int32_t ancestorMode = 1;
    int32_t overlayMode = 0;
    uint32_t index = 0;
    uint32_t markMax = 0;
    uint32_t markCount = 0;
};

// The window (or the two views) a browse pages through.
class InfoBrowseView {
public:
    virtual ~InfoBrowseView() = default;
    // Builds the page of `id`: the window is created on the first page and refreshed after.
    virtual void BuildPage(uint32_t id, const InfoPageState& page) = 0;
    virtual bool IsBuilt() const = 0;
    virtual void HidePage() = 0;
    // The window the page's panels slide in on (an opening action slides them in itself).
    virtual Widget& PageWindow() = 0;
    // Result 9: the current view is hidden and the other one becomes current; false for the kinds
    // with one view (the result then only refreshes the page).
    virtual bool SwitchView() { return false; }
};

// The view of a kind with one window class: every page is built on the one window `W`, whose
// `Build` takes the page's state.
template <class W>
class SingleWindowView : public InfoBrowseView {
public:
    void BuildPage(uint32_t id, const InfoPageState& p) override {
        window_.Build(id, p.flags, p.ancestorMode, p.overlayMode, p.index, p.markMax, p.markCount);
    }
    bool IsBuilt() const override { return window_.IsShown(); }
    void HidePage() override { window_.Hide(); }
    Widget& PageWindow() override { return window_; }

private:
    W window_;
};

// What the caller of a browse gives.
struct InfoBrowseArgs {
    int32_t count = 0;
    int32_t* index = nullptr;   // in: the first page; out: the page left on by a closing result
    const uint16_t* ids = nullptr;
    uint32_t flags = 0;
    int32_t ancestorMode = 1;
    int32_t overlayMode = 0;
    InfoActionFn action = nullptr;
    int32_t markMax = 0;
    int32_t markCount = 0;
    InfoCheckFn markFn = nullptr;
    InfoUnmarkFn unmarkFn = nullptr;
};

// The browse loop: pages through the ids from *index until the player leaves by one of the kind's
// closing results (written back to *index), or an id outside the kind ends it (index unwritten).
// Returns the result; 10 when the index lies outside the list at the start.
int32_t RunInfoBrowse(const InfoKindRow& kind, InfoBrowseView& view, InfoBrowseArgs args);

// The browse of a kind with one window class `W` over a list of ids.
template <class W>
int32_t BrowseInfoWindows(const InfoKindRow& kind, int32_t count, int32_t* index, uint16_t* ids, uint32_t flags,
                          int32_t ancestorMode, int32_t overlayMode, InfoActionFn action, int32_t markMax,
                          int32_t markCount, InfoCheckFn markFn = nullptr, InfoUnmarkFn unmarkFn = nullptr) {
    SingleWindowView<W> view;
    return RunInfoBrowse(kind, view,
                         {.count = count, .index = index, .ids = ids, .flags = flags, .ancestorMode = ancestorMode,
                          .overlayMode = overlayMode, .action = action, .markMax = markMax, .markCount = markCount,
                          .markFn = markFn, .unmarkFn = unmarkFn});
}
// The same window over one entry (an id outside the kind ends the browse at once).
template <class W>
int32_t ShowInfoWindow(const InfoKindRow& kind, uint32_t id, uint32_t flags, int32_t ancestorMode, int32_t overlayMode,
                       InfoActionFn action, int32_t markMax = 0, InfoCheckFn markFn = nullptr) {
    uint16_t ids[1] = {static_cast<uint16_t>(id < kind.idBound ? id : kind.idBound)};
    int32_t index = 0;
    return BrowseInfoWindows<W>(kind, 1, &index, ids, flags, ancestorMode, overlayMode, action, markMax, 0, markFn);
}
