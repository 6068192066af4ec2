// The fan-vote ranking window and the list of the November invitees: their rows, scrolling and
// closing, with the secretary's words over them.
#include "season/vote_invitation_windows.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "database/entities/owner.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/racehorse.h"
#include "database/storage/static_objects.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/strings.h"
#include "gamekit/dialog_window.h"
#include "gamekit/frames.h"
#include "gamekit/gamekit_vocabulary.h"
#include "gamekit/modal.h"
#include "gamekit/scroll_bar.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "season/invitations.h"

namespace {

// Shows two full-screen modal lists of horses, the fan-vote ranking and the invitees, drawn row by
// row with shared helpers for name, age and sex, and latest graded win. Each show function opens
// its window, lets the announcement run over it, waits in the modal loop until a close command
// sets the end flag, and then hides it, which frees its child widgets. The vote window can scroll,
// so it keeps a copy of the empty list area and the looked-up wins to redraw rows without a full
// repaint.
constexpr uint16_t kMaleInk = 3313;
constexpr uint16_t kOtherInk = 18499;
constexpr const char* kNoWin = "－－－－－－－";

// The vote window's content and its list area, in window coordinates.
constexpr Point kVoteOrigin{68, 64};
constexpr Rect kVoteList{68 + 4, 64 + 72, 632, 388};
constexpr Point kInviteOrigin{28, 126};

// The vote list follows the scroll bar on these event codes only.
constexpr uint32_t kVoteInvitationWindowsScrollCodes[] = {57345, 57346, 57349, 57350, 57352, 57353, 57355, 57356};

bool IsScrollCode(uint32_t code) {
    return std::find(std::begin(kVoteInvitationWindowsScrollCodes), std::end(kVoteInvitationWindowsScrollCodes), code) != std::end(kVoteInvitationWindowsScrollCodes);
}

// Age and sex, then the latest graded win in its class colour (or the dashes), as both windows
// show a horse.
void DrawAgeSex(Panel& p, int32_t x, int32_t y, uint32_t horse) {
    p.SetTextColor(4, GetHorseSex(horse) == 0 ? kMaleInk : kOtherInk, 0);
    p.PrintAt(x, y, "%y%s", GetHorseAge(horse), GetHorseSexName(horse));
}

void DrawLatestWin(Panel& p, int32_t x, int32_t y, uint16_t win) {
    // Covers the 0xFFFF of a horse without a win, and must come before the race lookups below,
    // which need a valid index.
    if (win >= kRaceCount) {
        p.SetTextColor(4, kTextInk, 0);
        p.DrawTextAt(x, y, kNoWin);
        return;
    }
    p.SetTextColor(4, HidesRaceClassMark(win) ? kOtherInk : GetRaceClassColour(win), 0);
    const char* name = GetRaceName(win);
    if (StrLen(name) > 14) {
        p.DrawTextFitAt(x, y, name, 14);
    } else {
        p.DrawTextAt(x, y, name);
    }
}

void DrawName(Panel& p, int32_t x, int32_t y, uint32_t horse) {
    p.SetTextColor(4, kTextInk, 0);
    const char* name = GetHorseName(horse, 0);
    if (StrLen(name) > 18) {
        p.DrawTextFitAt(x, y, name, 18);
    } else {
        p.DrawTextAt(x, y, name);
    }
}

}  // namespace

// ---- The fan vote ---------------------------------------------------------------------------------------

FanVoteWindow::FanVoteWindow(const FanVoteRanking& r)
    : ranking(r), count(static_cast<int32_t>(std::min(r.Count(), kFanVoteShownRanks))) {}

FanVoteWindow::~FanVoteWindow() { Release(); }

// Runs from Hide and again from the destructor, so each part is tested and then emptied. Children
// are detached before they are destroyed, so the window never holds a pointer to a dead widget.
void FanVoteWindow::Release() {
    if (close_) {
        RemoveChild(close_.get());
        close_.reset();
    }
    if (scrollBar_ != nullptr) {
        RemoveChild(scrollBar_);
        // The scroll bar is a plain pointer made in Build, so it has to be deleted by hand, unlike
        // the button.
        scrollBar_->Delete(1);
        scrollBar_ = nullptr;
    }
    background_.reset();
}

bool FanVoteWindow::Build() {
    // The list's background is kept in a buffer of its own: too large for the scratch heap, which
    // the keyed pictures need whole while they are drawn.
    background_.reset(new (std::nothrow) uint16_t[static_cast<size_t>(kVoteList.w) * kVoteList.h]);
    // Fails before any widget exists, so the caller can simply drop the window.
    if (!background_) return false;
    wins_.assign(static_cast<size_t>(count), 0xFFFF);
    // Looked up once here, because the rows are redrawn on each scroll.
    for (int32_t i = 0; i < count; ++i) wins_[static_cast<size_t>(i)] = LatestGradedWin(ranking.ids[static_cast<size_t>(i)]);
    topRow = 0;
    Create(g_MainWindowId, 250, 0x8000, 0, 0, 800, 600, 240);
    close_ = std::make_unique<ScreenButton>(3, 714, 0);
    AddChild(close_.get());
    scrollBar_ = new VScrollBar();
    AddChild(scrollBar_);
    scrollBar_->Place(Rect{700, 112, 16, 412});
    // An empty ranking still gives the bar a range of one.
    scrollBar_->SetRange(0, static_cast<uint32_t>(std::max(count, 1)), kFanVoteVisibleRows, 0);
    scrollBar_->SetStyles(3, 3, 3);
    return true;
}

// The window is hidden first, while its children still exist.
void FanVoteWindow::Hide() {
    Widget::Hide();
    Release();
}

void FanVoteWindow::Paint() {
    ScopedUpdateHold hold;
    Clear();
    DrawFramedPanel(*this, 0, 0, 800, 600, 0);
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], 61, kVoteOrigin.x, kVoteOrigin.y, 0, *this);
    // Must come after the scene picture and before the first row, so that the copy holds an empty
    // list.
    if (background_) ReadPixels(kVoteList.x, kVoteList.y, kVoteList.w, kVoteList.h, background_.get());
    const uint32_t race = GetRaceIndexFromCode(ranking.code);
    DrawPicture(g_PackPictureCache, race == kJuneGrandPrixRace ? 5069 : 5070, kVoteOrigin.x + 196, kVoteOrigin.y + 16,
                4, *this, 1);
    DrawRows();
}

// Also called on its own when scrolling. Laying the saved background down first wipes the old
// rows, which would otherwise show through the new text.
void FanVoteWindow::DrawRows() {
    ScopedUpdateHold hold;
    if (background_) BlitImage(kVoteList.x, kVoteList.y, kVoteList.w, kVoteList.h, 0, background_.get(), 1);
    // The second condition leaves the lower rows blank when the ranking is shorter than the
    // window.
    for (int32_t i = 0; i < kFanVoteVisibleRows && topRow + i < count; ++i) {
        const int32_t rank = topRow + i;
        const size_t at = static_cast<size_t>(rank);
        const uint32_t horse = ranking.ids[at];
        // Rows are 24 pixels apart, so the third, with i = 2, is drawn at 64 + 80 + 48 = 192.
        const int32_t y = kVoteOrigin.y + 80 + 24 * i;
        const int32_t x = kVoteOrigin.x;
        // Ranks count from 0, and the rank pictures must lie in one unbroken run: the first place
        // uses 4968, the tenth 4977.
        DrawPicture(g_PackPictureCache, 4968 + rank, x + 18, y, 4, *this, 1);
        SetTextColor(4, kTextInk, 0);
        PrintAt(x + 60, y + 4, "%8d票", ranking.votes[at]);
        DrawName(*this, x + 148, y + 4, horse);
        DrawAgeSex(*this, x + 299, y + 4, horse);
        SetTextColor(4, kTextInk, 0);
        DrawTextAt(x + 341, y + 4, GetOwnerDisplayName(GetHorseOwner(horse)));
        DrawLatestWin(*this, x + 478, y + 4, wins_[at]);
        const uint8_t answer = ranking.answers[at];
        const int32_t picture = answer == kFanVoteDeclined ? 5048 : answer == kFanVoteAccepts ? 5063 : 5055;
        DrawPicture(g_PackPictureCache, picture, x + 596, y, 4, *this, 1);
    }
}

// Accepts any row and limits it so that the last page stays full; a ranking that fits the window
// always stays at row 0.
void FanVoteWindow::ScrollTo(int32_t row) {
    row = std::clamp(row, 0, std::max(0, count - kFanVoteVisibleRows));
    if (row == topRow) return;
    topRow = row;
    DrawRows();
    // When the bar itself caused the scroll, its position usually matches already. After a turn of
    // the wheel it has to be moved along.
    if (scrollBar_ != nullptr && scrollBar_->position != static_cast<uint32_t>(topRow)) {
        scrollBar_->position = static_cast<uint32_t>(topRow);
        scrollBar_->Redraw();
    }
}

void FanVoteWindow::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    if (event.code == kVoteWindowCloseCommand) {
        // Only ends the modal loop; ShowFanVoteWindow does the hiding and freeing afterwards.
        g_ModalEndFlag = 1;
    } else if (IsScrollCode(event.code) && scrollBar_ != nullptr) {
        ScrollTo(static_cast<int32_t>(scrollBar_->position));
    }
}

int FanVoteWindow::OnRightButton(InputEvent& event) { return CloseOnRightButton(event); }

int FanVoteWindow::OnWheel(InputEvent& event) {
    if (!Widget::OnWheel(event)) return 0;
    const int32_t range = std::max(0, count - kFanVoteVisibleRows);
    const int32_t lines = g_App.WheelScrollLines;
    // A setting of -1, or one as large as the range, jumps straight to the end of the list. Other
    // negative settings do not scroll.
    const int32_t per = (lines == -1 || lines >= range) ? range : std::max(lines, 0);
    const int32_t step = std::abs(static_cast<int32_t>(event.wheel)) * per;
    // A negative wheel value moves down: -2 at 3 lines each goes 6 rows on. ScrollTo catches any
    // overshoot.
    ScrollTo(event.wheel < 0 ? topRow + step : topRow - step);
    return 0;
}

void ShowFanVoteWindow(const FanVoteRanking& ranking) {
    FanVoteWindow window(ranking);
    if (!window.Build()) {
        // Without memory for the list the result is still announced, just with no window behind
        // it.
        AnnounceFanVote(ranking);
        return;
    }
    window.Show();
    AnnounceFanVote(ranking);
    RunModal(g_MainWindowId);
    window.Hide();
}

// ---- The November invitees -------------------------------------------------------------------------------

int32_t GetStableLocationPicture(uint32_t location) {
    // Indexed by stable location, 0 to 21: location 3 gives 5040. An entry of -1, like a location
    // past the end, means that no picture is drawn.
    static const int32_t kPictures[] = {-1,   -1,   5068, 5040, 5035, 5041, 5046, 5037, 5036, 5067, 5060,
                                        5051, 5050, 5052, 5053, 5062, 5065, 5059, 5042, 5056, 5058, 5057};
    return location < std::size(kPictures) ? kPictures[location] : -1;
}

InvitationListWindow::InvitationListWindow() = default;

// The button is still here only if Hide did not run.
InvitationListWindow::~InvitationListWindow() {
    if (close_) RemoveChild(close_.get());
}

void InvitationListWindow::Show() {
    turf = ListInvitedHorses(3);
    dirt = ListInvitedHorses(4);
    // The lists do not scroll, so horses beyond the rows of the window are dropped.
    if (turf.size() > kInvitationListRows) turf.resize(kInvitationListRows);
    if (dirt.size() > kInvitationListRows) dirt.resize(kInvitationListRows);
    // The button's presence marks a window already created, so a second Show without a Hide
    // between refreshes the lists but builds nothing twice.
    if (!close_) {
        Create(g_MainWindowId, 251, 0x8000, 0, 0, 800, 600, 240);
        close_ = std::make_unique<ScreenButton>(3, 714, 0);
        AddChild(close_.get());
    }
    Widget::Show();
}

void InvitationListWindow::Hide() {
    Widget::Hide();
    // Emptying the button also makes the next Show create the window afresh.
    if (close_) {
        RemoveChild(close_.get());
        close_.reset();
    }
}

void InvitationListWindow::Paint() {
    ScopedUpdateHold hold;
    Clear();
    DrawFramedPanel(*this, 0, 0, 800, 600, 0);
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], 62, kInviteOrigin.x, kInviteOrigin.y, 0, *this);
    const std::vector<uint16_t>* lists[2] = {&turf, &dirt};
    for (int32_t l = 0; l < 2; ++l) {
        // Turf on the left at x = 48, dirt on the right at x = 408.
        const int32_t x = kInviteOrigin.x + (l == 0 ? 20 : 380);
        const std::vector<uint16_t>& list = *lists[l];
        for (size_t i = 0; i < list.size(); ++i) {
            const uint32_t horse = list[i];
            const int32_t y = kInviteOrigin.y + 96 + 24 * static_cast<int32_t>(i);
            DrawName(*this, x, y + 4, horse);
            DrawAgeSex(*this, x + 150, y + 4, horse);
            const int32_t place = GetStableLocationPicture(GetHorseStableLocation(horse));
            if (place >= 0) DrawPicture(g_PackPictureCache, place, x + 192, y, 4, *this, 1);
            // Looked up at each paint and not stored, as this window has no scrolling to redraw it
            // often.
            DrawLatestWin(*this, x + 230, y + 4, LatestGradedWin(horse));
        }
    }
}

void InvitationListWindow::OnNotify(InputEvent& event) {
    if (event.type == kEventLeftButton && event.code == kVoteWindowCloseCommand) g_ModalEndFlag = 1;
}

int InvitationListWindow::OnRightButton(InputEvent& event) { return CloseOnRightButton(event); }

void ShowInvitationList() {
    InvitationListWindow window;
    // Shown before the talk so that the list already stands behind the words; the modal loop
    // starts only after them.
    window.Show();
    TalkAboutInvitations();
    RunModal(g_MainWindowId);
    window.Hide();
}
