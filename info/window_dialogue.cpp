// The program's own dialogue over the real windows.
#include "info/window_dialogue.h"

#include "framework/app.h"
#include "framework/screen.h"
#include "gamekit/modal.h"
#include "gamekit/talk_window.h"
#include "info/ancestor_window.h"
#include "info/entity_pickers.h"
#include "info/horse_info_screen.h"
#include "info/horse_list_screens.h"
#include "info/horse_list_view.h"
#include "info/info_window.h"
#include "info/jockey_value_list.h"
#include "info/name_entry.h"
#include "info/notable_race_popup.h"
#include "info/picker_list.h"
#include "info/race_info_window.h"
#include "info/selection_list_windows.h"
#include "info/window_hooks.h"

namespace {

// A line that names no window of its own is shown over the main window.
WindowId TalkScreen(WindowId over) { return over != kNoWindow ? over : g_MainWindowId; }

// An open talk window takes the line's speaker unless he is speaking already.
void TakeSpeaker(uint32_t speaker) {
    // kTalkSpeaker stands for whoever holds the talk window now, so it never changes the speaker;
    // a speaker already set is not set a second time.
    if (speaker != kTalkSpeaker && g_TalkWindow.speaker != speaker) SetTalkSpeaker(speaker);
}

// A show loop's first marked position as a pick's result: -1 when nothing was chosen.
int32_t Shown(int32_t position, const PickRequest& pick) {
    // The position only tells a cancelled list from a finished one. The result itself is read from
    // the list marks, over as many entries as the pick's list holds, so those marks have to be in
    // place before this is called.
    return position < 0 ? -1 : CountListMarks(CountListIds(pick.kind, pick.ids));
}

// A full-screen list or information window open over the screen below, for its scope.
class ScopedCover {
public:
    // The hook gets 1 here and 0 in the destructor, so each return out of Pick and Browse lifts
    // the cover without a call of its own. Nested scopes send 1, 1, 0, 0.
    ScopedCover() { g_WindowHooks.coverMainScreen(1); }
    ~ScopedCover() { g_WindowHooks.coverMainScreen(0); }
    // A copy would send a second 0 for a single 1, so copying is ruled out.
    ScopedCover(const ScopedCover&) = delete;
    ScopedCover& operator=(const ScopedCover&) = delete;
};

// The topmost information window shown on the main screen, or null.
InfoWindowBase* TopInfoWindow() {
    // The lookup may find no screen; the loop then starts from null and the result is null.
    Screen* screen = g_App.FindScreen(g_MainWindowId);
    // The walk goes from the top widget downwards and stops at the first information window it
    // meets. If that one is hidden the answer is null, even when another lies further below.
    for (Widget* w = screen ? screen->top : nullptr; w; w = w->Below())
        if (auto* info = dynamic_cast<InfoWindowBase*>(w)) return info->IsShown() ? info : nullptr;
    return nullptr;
}

// A list opened over an information window (a trainer chosen from the young horse's window):
// the window's panels step aside while the list is up, as the list's own ground lets the screen
// below show between its panels, and come back when it closes.
class ScopedInfoWindowAside {
public:
    // With no information window shown the pointer stays null and both ends of the scope do
    // nothing.
    ScopedInfoWindowAside() : window_(TopInfoWindow()) {
        if (window_) window_->StepAside(true);
    }
    ~ScopedInfoWindowAside() {
        // The window may have been closed while the list was up, so the saved pointer is only
        // compared with the present top window before it is used. TopInfoWindow skips hidden
        // windows, so a window that stepped aside must still report IsShown for its panels to come
        // back.
        if (window_ && window_ == TopInfoWindow()) window_->StepAside(false);
    }
    ScopedInfoWindowAside(const ScopedInfoWindowAside&) = delete;
    ScopedInfoWindowAside& operator=(const ScopedInfoWindowAside&) = delete;

private:
    // Not owned; null when no information window was shown at the start.
    InfoWindowBase* window_;
};

}  // namespace

void WindowDialogue::Open(uint32_t speaker, WindowId over) {
    // An open talk window stays where it is and only changes speaker; the requested screen matters
    // only when a new window is opened.
    if (g_TalkWindow.IsOpen())
        TakeSpeaker(speaker);
    else
        OpenTalkWindow(speaker, nullptr, TalkScreen(over));
}

void WindowDialogue::Close() { CloseTalkWindow(); }

bool WindowDialogue::IsTalking() const { return g_TalkWindow.IsOpen(); }

void WindowDialogue::OnSay(const TalkLine& line) {
    // With the talk window open the line goes into it, waiting or not. Without one, only a waiting
    // line from a named speaker is shown, in a talk of its own; other lines are dropped without a
    // sign.
    if (g_TalkWindow.IsOpen()) {
        TakeSpeaker(line.speaker);
        ShowTalkText(line.text, 1, line.wait ? 1 : 0);
    } else if (line.wait && line.speaker != kTalkSpeaker) {
        ShowTalk(line.speaker, line.text, TalkScreen(line.over));
    }
}

bool WindowDialogue::OnAsk(const TalkLine& line) {
    // A question from a named speaker needs no Open beforehand: it brings its own talk for the one
    // answer. With a window already open the question is put there instead, so the conversation
    // goes on in place. Any nonzero answer counts as yes.
    if (!g_TalkWindow.IsOpen() && line.speaker != kTalkSpeaker)
        return AskTalk(line.speaker, line.text, kYesNoButtons, TalkScreen(line.over)) != 0;
    TakeSpeaker(line.speaker);
    return AskInTalkWindow(line.text, kYesNoButtons, 1) != 0;
}

int32_t WindowDialogue::Menu(const MenuRequest& m) {
    // This popup takes no position, item text, cancel row or visible row count, so those fields of
    // the request have no effect here.
    if (m.pinnedFirst) return RunNotableRaceChoicePopup(m.count, m.labels, m.style, m.outsideCancels ? 1 : 0);
    // A visible row count of 0 or less means all rows: 12 choices with visibleRows 0 ask for 12
    // rows, with visibleRows 5 for 5.
    return ShowChoiceMenu(m.x, m.y, m.count, m.labels, m.itemText, m.cancelRow ? 1 : 0, m.style, g_MainWindowId,
                          m.visibleRows > 0 ? m.visibleRows : m.count, m.outsideCancels ? 1 : 0);
}

bool WindowDialogue::Enter(const EntryRequest& e) {
    // The horse, race and file name entries below take no such argument, so for them the request's
    // cancellable setting has no effect.
    const int cancellable = e.cancellable ? 1 : 0;
    // The names and readings start from the request's text: empty for a new one, the old one when
    // it is being changed.
    switch (e.kind) {
        // The entry functions disagree on their success code: this one and the next four return 0
        // for an accepted text. The order of speaker and cancellable also differs between them, so
        // check each signature before changing a call.
        case EntryKind::FullWidth: return InputFullWidthText(e.buffer, e.size, e.speaker, cancellable, 0) == 0;
        case EntryKind::FullWidthEntry: return InputFullWidthEntry(e.buffer, e.size, cancellable, e.speaker) == 0;
        case EntryKind::Reading: return InputNameReading(e.buffer, e.size, cancellable, e.speaker, 0) == 0;
        case EntryKind::CrownName: return InputCrownName(e.buffer, e.size, cancellable, e.speaker) == 0;
        case EntryKind::KatakanaName:
            return InputKatakanaName(e.racehorse, e.youngHorse, e.buffer, e.speaker, cancellable, e.size, 0) == 0;
        // Here and in the next two cases 1 means accepted, not 0.
        case EntryKind::HorseName: return InputHorseName(e.buffer, e.size, e.youngHorse) == 1;
        case EntryKind::RaceName: return InputCustomRaceName(e.buffer, e.size) == 1;
        case EntryKind::FileName: return InputFileName(e.buffer, e.size) == 1;
        // Back to 0 for accepted.
        case EntryKind::StallionName:
            return InputEditedStallionName(e.buffer, e.size, cancellable, e.allowInUse ? 1 : 0) == 0;
    }
    return false;
}

int32_t WindowDialogue::Pick(PickRequest& p) {
    // The scopes end in reverse order: the information window's panels return first, then the
    // cover is lifted. The result has been worked out by then.
    const ScopedCover cover;
    const ScopedInfoWindowAside aside;
    PickerOptions* o = &p.options;
    // Select results are passed on as the list function gave them, while the look-only lists go
    // through Shown. Kinds with a single call below, such as the ranches, ignore the mode.
    const bool select = p.mode == PickMode::Select;
    switch (p.kind) {
        case ListKind::Racehorse:
            return select ? BrowseRacehorseListWithInfo(p.ids, p.modeWord, o, p.columnSet, p.rowColour, p.check,
                                                        p.unmark, p.action)
                          : Shown(PickRacehorseRow(p.ids, o, p.columnSet, p.rowColour), p);
        case ListKind::Stallion:
            return select ? BrowseStallionListWithInfo(p.ids, p.modeWord, o, p.columnSet, p.rowColour, p.check,
                                                       p.unmark, p.mate)
                          : Shown(PickStallionRow(p.ids, o, p.columnSet, p.rowColour, p.mate), p);
        case ListKind::Broodmare:
            return select ? SelectBroodmares(p.ids, p.modeWord, o, p.columnSet, p.rowColour, p.check, p.unmark)
                          : Shown(ShowBroodmareList(p.ids, o, p.columnSet, p.rowColour), p);
        case ListKind::YoungHorse:
            return select ? SelectYoungHorses(p.ids, p.modeWord, o, p.columnSet, p.rowColour, p.check, p.unmark)
                          : Shown(ShowYoungHorseList(p.ids, o, p.columnSet, p.rowColour), p);
        // The position comes back directly, without a reading of the marks.
        case ListKind::HallOfFame: return ShowHallOfFameList(p.ids, o);
        case ListKind::Jockey:
            return select ? SelectJockeys(p.ids, p.modeWord, o, p.columnSet, p.rowColour, p.action)
                          : Shown(ShowJockeyList(p.ids, o, p.columnSet, p.rowColour), p);
        case ListKind::Owner:
            return select ? SelectOwners(p.ids, p.modeWord, o, p.rowColour, p.action)
                          : Shown(ShowOwnerList(p.ids, o, p.rowColour), p);
        case ListKind::Ranch: return Shown(ShowRanchList(p.ids, o, p.rowColour), p);
        case ListKind::Trainer:
            return select ? SelectTrainers(p.ids, p.modeWord, o, p.rowColour)
                          : Shown(ShowTrainerList(p.ids, o, p.rowColour), p);
        case ListKind::HorsesBeforeStable:
            return OpenHorseList(p.ids, p.modeWord, o, p.columnSet, p.rowColour, p.check, p.unmark, p.action);
        case ListKind::CustomRaceJockeys: {
            // This list reports only a row, so the marks are written here for Shown and IsMarked
            // to read. With 5 jockeys and row 2 chosen, marks 0 to 4 are cleared and mark 2 is
            // set. A negative row leaves them all clear and gives -1.
            const int32_t count = CountListIds(p.kind, p.ids);
            // Both bounds are needed, as the list may be longer than the mark array.
            for (int32_t i = 0; i < count && i < kListMarkCount; ++i) g_ListMarks[i] = 0;
            const int32_t row = RunJockeyValueList(p.ids, count);
            if (row >= 0 && row < kListMarkCount) g_ListMarks[row] = 1;
            return Shown(row, p);
        }
        default: return -1;   // the short lists are look-only
    }
}

bool WindowDialogue::IsMarked(int32_t position) const {
    // The marks are shared by all lists, so ask before another pick rewrites them. Positions
    // outside the array count as unmarked.
    return position >= 0 && position < kListMarkCount && g_ListMarks[position] != 0;
}

void WindowDialogue::ShowList(const ListRequest& l) {
    // The kinds named here open their windows directly, without the cover and stepping aside that
    // Pick adds for the default case.
    switch (l.kind) {
        case ListKind::PensionedStallions: ShowStallionFeeListWindow(l.ids); return;
        // New and unbought stallions share one window and differ only in its last argument, as do
        // sold and sale broodmares below.
        case ListKind::NewStudStallions: ShowStallionFeeListWindow2(l.ids, 0); return;
        case ListKind::UnboughtStallions: ShowStallionFeeListWindow2(l.ids, 1); return;
        case ListKind::RetiredMares: ShowBroodmareValueListWindow(l.ids); return;
        case ListKind::RetiringRacehorses: ShowRacehorseAgeListWindow(l.ids); return;
        case ListKind::SoldStallions: ShowStallionOwnerListWindow(l.ids, l.values); return;
        case ListKind::SoldBroodmares: ShowBroodmareAgeListWindow(l.ids, l.values, 1); return;
        case ListKind::MatingResults: g_WindowHooks.showMatingResults(l.ids); return;
        case ListKind::SaleYoungHorses: ShowYoungHorseListWindow(l.ids, 0); return;
        case ListKind::SaleBroodmares: ShowBroodmareAgeListWindow(l.ids, l.values, 0); return;
        default: {
            // A picker shown for a look, with its close button.
            PickRequest look(l.kind, PickMode::Show, l.ids);
            // Only the marks and the return value would tell of a choice, and the return value is
            // dropped here.
            look.options.flags = kPickerClose;
            Pick(look);
        }
    }
}

int32_t WindowDialogue::Browse(InfoRequest& r) {
    const ScopedCover cover;
    // A list of ids selects the paging form, which uses count, position and the mark settings;
    // without one the single r.id is shown.
    const bool paged = r.ids != nullptr;
    switch (r.kind) {
        case InfoWindow::Racehorse:
            return paged ? BrowseRacehorseInfo(r.count, r.position, r.ids, r.flags, r.variant, r.style, r.action,
                                               r.markMax, r.markCount, r.check, r.unmark)
                         : ShowRacehorseInfo(r.id, r.flags, r.variant, r.style, r.action);
        case InfoWindow::Stallion:
            return paged ? BrowseStallionInfo(r.count, r.position, r.ids, r.flags, r.variant, r.style, r.mate,
                                              r.markMax, r.markCount, r.check, r.unmark)
                         : ShowStallionInfo(r.id, r.flags, r.variant, r.style, r.mate);
        case InfoWindow::Broodmare:
            // The single form for broodmares and young horses also takes the check callback, which
            // the racehorse, stallion and horse forms do not.
            return paged ? BrowseBroodmareInfo(r.count, r.position, r.ids, r.flags, r.variant, r.style, r.action,
                                               r.markMax, r.markCount, r.check, r.unmark)
                         : ShowBroodmareInfo(r.id, r.flags, r.variant, r.style, r.action, r.check);
        case InfoWindow::YoungHorse:
            return paged ? BrowseYoungHorseInfo(r.count, r.position, r.ids, r.flags, r.variant, r.style, r.action,
                                                r.markMax, r.markCount, r.check, r.unmark)
                         : ShowYoungHorseInfo(r.id, r.flags, r.variant, r.style, r.action, r.check);
        case InfoWindow::Jockey:
            // Jockeys, owners, ranches and trainers have no single form, so r.ids, r.count and
            // r.position must be filled in even for one entry; r.id is not read.
            return BrowseJockeyInfo(r.count, r.position, r.ids, r.flags, r.variant, r.style, r.action, r.markMax,
                                    r.markCount);
        case InfoWindow::Owner:
            return BrowseOwnerInfo(r.count, r.position, r.ids, r.flags, r.variant, r.style, r.action, r.markMax,
                                   r.markCount);
        case InfoWindow::Ranch:
            return BrowseRanchInfo(r.count, r.position, r.ids, r.flags, r.variant, r.style, r.markMax, r.markCount);
        case InfoWindow::Trainer:
            return BrowseTrainerInfo(r.count, r.position, r.ids, r.flags, r.variant, r.style, r.markMax, r.markCount);
        case InfoWindow::HallOfFameProfile: return RunHallOfFameProfile(r.id, r.flags);
        case InfoWindow::Race:
            // Only the low 16 bits of the id reach the race window, and its result is reduced to 1
            // or 0.
            return RunRaceInfoWindow(static_cast<uint16_t>(r.id), static_cast<int32_t>(r.flags), r.horse) ? 1 : 0;
        case InfoWindow::Ancestor:
            ShowAncestorInfo(r.id);
            // The ancestor window's call yields no result here, so a fixed one is returned.
            return kInfoLeft;
        case InfoWindow::Horse:
            return paged ? BrowseHorseInfo(r.count, r.position, r.ids, r.flags, r.variant, r.style, r.action,
                                           r.markMax, r.markCount, r.check, r.unmark)
                         : ShowHorseInfo(r.id, r.flags, r.variant, r.style, r.action);
    }
    return kInfoClosed;
}

WindowDialogue& TheWindowDialogue() {
    // Built on the first call and shared by all callers from then on.
    static WindowDialogue dialogue;
    return dialogue;
}
