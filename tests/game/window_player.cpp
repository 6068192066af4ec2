#include "tests/game/window_player.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "breeding/auction_window.h"
#include "breeding/sale_floor.h"
#include "database/entities/owner.h"
#include "database/entities/racehorse.h"
#include "framework/app.h"
#include "framework/screen.h"
#include "framework/widget.h"
#include "game/face_choice.h"
#include "game/main_screen.h"
#include "game/owner_profile_entries.h"
#include "game/player_ranch_setup.h"
#include "game/secretary_choice.h"
#include "game/silks_editor.h"
#include "game/title_menu.h"
#include "gamekit/buttons.h"
#include "gamekit/choice_menu.h"
#include "gamekit/list_base.h"
#include "gamekit/modal.h"
#include "gamekit/screen_buttons.h"
#include "gamekit/talk_window.h"
#include "gamekit/text_input_dialog.h"
#include "info/entity_pickers.h"
#include "info/info_window.h"
#include "info/picker_list.h"
#include "info/search_condition_window.h"
#include "info/selection_list_windows.h"
#include "raceday/race_day_pages.h"
#include "tests/game/ranch_setup_script.h"
#include "tests/game/secretary_script.h"
#include "tests/support/scripted_player.h"

namespace window_player {

namespace {

std::string TypeName(const Widget* w) {
    const char* mangled = typeid(*w).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : mangled;
}

Point Centre(const Rect& r) { return Point{r.x + r.w / 2, r.y + r.h / 2}; }

Point ButtonCentre(Button* b) {
    const Point o = b->GetScreenOrigin();
    return Point{o.x + b->Panel::geom->w / 2, o.y + b->Panel::geom->h / 2};
}

// The topmost shown window of the main screen.
Widget* TopWindow() {
    Screen* s = g_App.FindScreen(g_MainWindowId);
    if (!s) return nullptr;
    for (Widget* w = s->top; w; w = w->Below())
        if ((w->flags & kWidgetShown) != 0 && w->Panel::geom->w > 0 && w->Panel::geom->h > 0) return w;
    return nullptr;
}

// The information window's mark button, when the window has one in use.
ScreenModeButton* MarkButton(Widget* w) {
    if (auto* b = dynamic_cast<ScreenModeButton*>(w))
        return b->active && b->mode != kMarkModeUnusable ? b : nullptr;
    for (HitRegion* c = w->firstChild; c; c = c->next)
        if (Widget* child = c->AsWidget())
            if (ScreenModeButton* b = MarkButton(child)) return b;
    return nullptr;
}

// The screen buttons in use in a window and its children, in the order of the children.
void CollectScreenButtons(Widget* w, std::vector<ScreenButton*>& out) {
    if (auto* b = dynamic_cast<ScreenButton*>(w)) {
        if (b->active) out.push_back(b);
        return;
    }
    for (HitRegion* c = w->firstChild; c; c = c->next)
        if (Widget* child = c->AsWidget()) CollectScreenButtons(child, out);
}

// The pictures of the buttons that accept (決定, OK) or close a window.
bool IsAcceptOrClose(int32_t picture) {
    for (int32_t p : {1068, 1069, 1070, 415, 1321, 5887, 337})
        if (picture == p) return true;
    return false;
}

// The accepting or closing picture button of a window or its children.
PictureButton* CloseOrConfirmButton(Widget* w) {
    for (HitRegion* c = w->firstChild; c; c = c->next) {
        if (auto* b = dynamic_cast<PictureButton*>(c)) {
            if (b->enabled && IsAcceptOrClose(b->normalPicture)) return b;
        } else if (Widget* child = c->AsWidget()) {
            if (PictureButton* b = CloseOrConfirmButton(child)) return b;
        }
    }
    return nullptr;
}

// The window's command buttons: the close button when there is one, else the first in use.
ScreenButton* CommandButton(Widget* top) {
    std::vector<ScreenButton*> buttons;
    CollectScreenButtons(top, buttons);
    // The close button, else the race day's "run the race unseen" (the race view has tests of its
    // own, and a year of races watched would take long).
    for (uint32_t wanted : {kCloseCommand, kCommandRunUnseen})
        for (ScreenButton* b : buttons)
            if ((b->HitRegion::id & 0x0FFF) == wanted) return b;
    return buttons.empty() ? nullptr : buttons.front();
}

}  // namespace

WindowPlayer::WindowPlayer(plat::null::NullPlatform& p, uint64_t settleMs) : p_(p), settleMs_(settleMs) {
    p_.input.beforePoll = [this] { Poll(); };
}

WindowPlayer::~WindowPlayer() { p_.input.beforePoll = nullptr; }

std::string WindowPlayer::Tail(size_t n) const {
    std::string out;
    for (size_t i = actions_.size() > n ? actions_.size() - n : 0; i < actions_.size(); ++i)
        out += std::to_string(actions_[i].at) + " " + actions_[i].window + ": " + actions_[i].did + "\n";
    return out;
}

void WindowPlayer::Poll() {
    const uint64_t now = p_.clock.NowMs();
    if (stopped) return;
    if (p_.input.Pending() != 0 || quietSince_ == 0) {
        quietSince_ = now;
        layout_check::StopWatching();
        return;
    }
    // What moves on the screen in the last moments before the answer is left for a later look.
    if (now + 2 * layout_check::kStillMs >= quietSince_ + settleMs_) layout_check::WatchForMovement(now);
    if (now < quietSince_ + settleMs_) return;
    Act(now);
    quietSince_ = now;
}

void WindowPlayer::Do(const char* window, const std::string& did) {
    Action a{p_.clock.NowMs(), window, did};
    actions_.push_back(a);
    if (onAction) onAction(actions_.back());
}

void WindowPlayer::ClickAt(Point at, uint64_t now, bool right) { test_support::PushClick(p_, at, now, right); }
void WindowPlayer::KeyPress(int vk, uint64_t now) { test_support::PushKey(p_, vk, now); }

void WindowPlayer::Act(uint64_t now) {
    // The screen as the player sees it before he answers it.
    for (layout_check::Report& r : layout_check::CheckScreen(g_MainWindowId)) layoutReports_.push_back(std::move(r));
    Widget* top = TopWindow();
    if (answerFirst && answerFirst(top, now)) return;
    if (!top) {
        Do("nothing", "click");
        ClickAt(Point{400, 300}, now);
        return;
    }
    Answer(top, now);
}

bool WindowPlayer::AnswerStartScreens(uint64_t now) {
    if (auto* title = ShownOf<TitleMenu>()) {
        // A new game; back at the title after one, the player leaves the program.
        const int index = playedAGame_ ? kTitleExit : kTitleNewGame;
        const TitleButtonLook& look = GetTitleButtonLook(index);
        const Rect r = title->GetWindowRect();
        Do("title", index == kTitleNewGame ? "new game" : "exit");
        ClickAt(Point{r.x + look.x + kTitleButtonWidth / 2, r.y + look.y + kTitleButtonHeight / 2}, now);
        return true;
    }
    if (ShownOf<FaceChoiceScreen>()) {
        const Rect r = FaceCellRect(0);
        Do("faces", "the first face");
        ClickAt(Centre(r), now);
        return true;
    }
    if (auto* picker = ShownOf<BirthdayPicker>()) {
        // The first month, its first day, and accept.
        const Rect r = picker->GetWindowRect();
        Do("birthday", "the first day of the first month");
        ClickAt(Point{r.x + 12 + 18, r.y + 8 + 16}, now);
        ClickAt(Point{r.x + 12 + 20, r.y + 80 + 14}, now + 200);
        ClickAt(Point{r.x + 164 + 32, r.y + 218 + 32}, now + 400);
        return true;
    }
    if (ShownOf<SilksEditor>()) {
        Do("silks", "accept");
        ClickAt(Centre(kSilksAcceptButton), now);
        return true;
    }
    if (ShownOf<SecretaryChoiceScreen>()) {
        Do("secretaries", "the first");
        ClickAt(setup_script::SecretaryThumbnailCentre(0), now);
        return true;
    }
    if (ShownOf<RanchLocationScreen>()) {
        Do("towns", "the first");
        ClickAt(ranch_setup_script::TownButtonPoint(0), now);
        return true;
    }
    if (ShownOf<RanchLayoutScreen>()) {
        Do("layouts", "the first");
        ClickAt(ranch_setup_script::LayoutThumbnailPoint(0), now);
        return true;
    }
    return false;
}

void WindowPlayer::Answer(Widget* top, uint64_t now) {
    // Whether the window answered just before was an entry's window with nothing to take.
    const bool afterLook = lookedAt_;
    lookedAt_ = false;
    // Whatever the sale's list led to (the list, a talk, an auction), the floor is left next.
    if (onSaleFloor_ == 1 && !dynamic_cast<SaleScreen*>(top)) onSaleFloor_ = 2;
    if (dynamic_cast<MessageBoxWindow*>(top)) {
        // A list after an answer, or after a name was given, is a new choice: its rows are tried
        // from the first again, even when it is of the kind shown just before.
        lastList_.clear();
        Do("question", "yes");
        KeyPress(plat::VK_RETURN, now);
        return;
    }
    if (auto* menu = dynamic_cast<ChoiceMenuWindow*>(top)) {
        // A menu that comes back as it was after its first row (a menu of topics) is left: by its
        // cancel row, else by its last row.
        std::string items;
        for (int32_t i = 0; i < menu->count; ++i) items += std::string(menu->ItemText(i)) + "|";
        const bool again = items == lastMenu_;
        lastMenu_ = again ? std::string() : items;
        const int32_t row = again ? (menu->hasCancelRow ? 0 : menu->count - 1) : (menu->hasCancelRow ? 1 : 0);
        const int32_t shownRow = std::min(row, menu->first + menu->visibleRows - 1 + (menu->hasCancelRow ? 1 : 0));
        const Rect r = menu->GetWindowRect();
        Do("menu", again ? "leaves" : "first row");
        ClickAt(Point{r.x + 12 + menu->textWidth / 2, r.y + menu->RowY(shownRow) + 12}, now);
        return;
    }
    if (auto* picker = dynamic_cast<PickerPanel*>(top)) {
        ListBase* list = picker->list;
        // A list whose row only showed an entry's window, with nothing to take there, is one the
        // player is only shown: it is closed when it comes back.
        const bool onlyShown = afterLook;
        if (list && list->button2562 && list->markCount > 0) {
            Do("list", "confirm");
            ClickAt(ButtonCentre(list->button2562), now);
            return;
        }
        // The same list back before the turn ends (its choice was refused or the list cannot be
        // closed): the next row, scrolled to when it is not in sight; after the last row the list
        // is closed.
        const std::string kind = TypeName(picker);
        if (kind == lastList_ && !scrolled_) ++listTries_;
        if (kind != lastList_) listTries_ = 0;
        lastList_ = kind;
        scrolled_ = false;
        if (list && listTries_ < list->count && !onlyShown) {
            if (listTries_ - list->first >= 10) {
                const Rect r = list->GetWindowRect();
                plat::Event move{plat::EventKind::MouseMove};
                move.x = r.x + r.w / 2;
                move.y = r.y + r.h / 2;
                p_.input.Push(move, now);
                plat::Event wheel{plat::EventKind::Wheel};
                wheel.delta = -120;
                p_.input.Push(wheel, now + 20);
                scrolled_ = true;
                Do("list", kind + ", scrolls");
                return;
            }
            Point cell{0, 0};
            list->CellPos(&cell, list->page, list->ColumnAt(list->page, 0), listTries_ - list->first);
            const Rect host = list->hostPanel ? list->hostPanel->GetWindowRect() : list->GetWindowRect();
            Do("list", kind + ", row " + std::to_string(listTries_));
            ClickAt(Point{host.x + cell.x + 16, host.y + cell.y + 8}, now);
            return;
        }
        if (list && (list->button2560 || list->button2561)) {
            Do("list", kind + ", close");
            ClickAt(ButtonCentre(list->button2560 ? list->button2560 : list->button2561), now);
            return;
        }
        if (list && list->button2562) {
            Do("list", kind + ", confirm");
            ClickAt(ButtonCentre(list->button2562), now);
            return;
        }
        Do("list", kind + ", right click");
        ClickAt(Point{400, 300}, now, true);
        return;
    }
    if (auto* shortList = dynamic_cast<SelectionListWindow*>(top)) {
        Do("short list", "close");
        ClickAt(ButtonCentre(shortList->closeButton), now);
        return;
    }
    if (dynamic_cast<InfoWindowBase*>(top)) {
        // Chosen through its window: the mark takes the entry, one already marked is left as it is.
        ScreenModeButton* mark = MarkButton(top);
        if (mark && mark->mode != kMarkModeUnmark) {
            Do("information", "mark");
            ClickAt(Centre(mark->GetWindowRect()), now);
            return;
        }
        lookedAt_ = !mark;
        Do("information", TypeName(top) + (mark ? " marked" : "") + ", right click");
        ClickAt(Point{400, 300}, now, true);
        return;
    }
    if (auto* auction = dynamic_cast<AuctionWindow*>(top)) {
        // The player bids while he can and lets the hammer fall when the bid is his.
        if (auction->highBidder == kPlayerOwner) {
            Do("auction", "waits for the hammer");
            return;
        }
        ScreenButton* b = auction->raiseButton && auction->raiseButton->active ? auction->raiseButton
                                                                                : auction->dropOutButton;
        if (b) {
            Do("auction", b == auction->raiseButton ? "raises" : "drops out");
            ClickAt(Centre(b->GetWindowRect()), now);
            return;
        }
    }
    if (auto* floor = dynamic_cast<SaleScreen*>(top)) {
        // The sale's list first; back on the floor after it, the player leaves.
        SpriteButtonBase* list = floor->commands ? floor->commands->GetButton(0) : nullptr;
        if (list && onSaleFloor_ == 0) {
            onSaleFloor_ = 1;
            Do("sale", "the list of the sale");
            ClickAt(ButtonCentre(list), now);
            return;
        }
        if (onSaleFloor_ == 1) {
            Do("sale", "waits for the list");
            return;
        }
        if (floor->leaveButton) {
            Do("sale", "leaves");
            ClickAt(Centre(floor->leaveButton->GetWindowRect()), now);
            return;
        }
    }
    if (dynamic_cast<SearchConditionWindow*>(top)) {
        // The conditions as they stand, accepted (its OK at (484, 492), 41 x 25).
        const Rect r = top->GetWindowRect();
        Do("conditions", "accept");
        ClickAt(Point{r.x + 504, r.y + 504}, now);
        return;
    }
    if (dynamic_cast<TextInputDialog*>(top)) {
        // A katakana name of the player's own, new each time.
        static const char* const kSyllables[] = {"ア", "イ", "ウ", "エ", "オ", "カ", "キ", "ク", "ケ", "コ",
                                                 "サ", "シ", "ス", "セ", "ソ", "タ", "チ", "ツ", "テ", "ト"};
        const std::string name = std::string("ハヤテ") + kSyllables[names_ / 20 % 20] + kSyllables[names_ % 20];
        ++names_;
        lastList_.clear();
        Do("entry", "a name and enter");
        for (unsigned char c : name) {
            plat::Event ev{plat::EventKind::Char};
            ev.ch = c;
            p_.input.Push(ev, now);
        }
        KeyPress(plat::VK_RETURN, now + 100);
        return;
    }
    if (dynamic_cast<MainScreen*>(top)) {
        playedAGame_ = true;
        onSaleFloor_ = 0;
        lastList_.clear();
        Do("main screen", "end the turn");
        ClickAt(Point{400, 150}, now, true);
        return;
    }
    if (dynamic_cast<TalkWindow*>(top) || typeid(*top) == typeid(Widget)) {
        Do("talk", "click");
        ClickAt(Centre(top->GetWindowRect()), now);
        return;
    }
    if (AnswerStartScreens(now)) return;
    if (PictureButton* b = CloseOrConfirmButton(top)) {
        Do("screen", TypeName(top) + ", picture button " + std::to_string(b->normalPicture));
        ClickAt(ButtonCentre(b), now);
        return;
    }
    if (ScreenButton* b = CommandButton(top)) {
        Do("screen", TypeName(top) + ", button " + std::to_string(b->HitRegion::id));
        ClickAt(Centre(b->GetWindowRect()), now);
        return;
    }
    Do("other", TypeName(top) + " click");
    ClickAt(Point{400, 300}, now);
}

}  // namespace window_player
