/*
 * Works through a queue of steps against the real windows by hooking into the window player, whose
 * answerFirst callback asks Answer about the window on top. Answer takes the front step, waits, or
 * returns false to leave the window to that player. The steps are queued first, then Play runs the
 * loop, and each step's act calls the click, key, list and menu helpers, which log what they do
 * and send the input. Giving up is an exception that leaves the loop from inside a callback and
 * ends in Play, with the reason kept in stuck_.
 */
#include "tests/game/side_mode_player.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "framework/app.h"
#include "framework/screen.h"
#include "framework/widget.h"
#include "game/title_menu.h"
#include "gamekit/buttons.h"
#include "gamekit/choice_menu.h"
#include "gamekit/list_base.h"
#include "info/entity_pickers.h"
#include "gamekit/modal.h"
#include "gamekit/screen_buttons.h"
#include "gamekit/talk_window.h"

namespace side_mode {

std::string WindowName(const Widget* w) {
    if (!w) return "nothing";
    const char* mangled = typeid(*w).name();
    int status = 0;
    // The demangler returns a buffer from malloc, hence std::free as the deleter; when it fails,
    // the mangled name is returned instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : mangled;
}

SideModePlayer::SideModePlayer(plat::null::NullPlatform& p) : p_(p), player_(p) {
    leaveToPlayer = [](Widget* top) {
        // The typeid test matches a plain Widget exactly; a dynamic_cast there would accept every
        // derived window and nothing would be waited on.
        return top == nullptr || dynamic_cast<TalkWindow*>(top) || dynamic_cast<MessageBoxWindow*>(top) ||
               typeid(*top) == typeid(Widget);
    };
    player_.answerFirst = [this](Widget* top, uint64_t now) { return Answer(top, now); };
}

SideModePlayer& SideModePlayer::Step(std::string name, When when, Act act) {
    steps_.push_back({std::move(name), std::move(when), std::move(act), nullptr});
    return *this;
}

SideModePlayer& SideModePlayer::Title(const std::string& name, int index) {
    // The act runs long after Title has returned, so index and name are captured by value.
    return Step("title: " + name, Shown<TitleMenu>(), [index, name](SideModePlayer& s, Widget*, uint64_t now) {
        const TitleButtonLook& look = GetTitleButtonLook(index);
        s.Click(Point{look.x + kTitleButtonWidth / 2, look.y + kTitleButtonHeight / 2}, now, name);
    });
}

void SideModePlayer::Play(Dialogue& windows, const std::function<void()>& loop) {
    ScopedDialogue use(windows);
    // Only GivenUp is swallowed, so after a return the caller tells the two endings apart by
    // Stuck() and Remaining().
    try {
        loop();
    } catch (const GivenUp&) {
    }
}

SideModePlayer& SideModePlayer::Repeat(std::string name, When when, Act act, When until) {
    steps_.push_back({std::move(name), std::move(when), std::move(act), std::move(until)});
    return *this;
}

std::string SideModePlayer::LayoutFaults() const { return layout_check::DescribeAll(player_.LayoutReports()); }

// Finished repeats are dropped first, several in a row if their until holds, so the step behind
// them can be tried on this same window.
bool SideModePlayer::Answer(Widget* top, uint64_t now) {
    while (!steps_.empty() && steps_.front().until && steps_.front().until(top)) steps_.pop_front();
    if (!steps_.empty() && steps_.front().when(top)) {
        // Copied because pop_front destroys the queued step, and popped before act runs, so a
        // one-time step that gives up no longer counts in Remaining().
        Planned step = steps_.front();
        if (!step.until) steps_.pop_front();
        idle_ = 0;
        waitedOn_.clear();
        player_.Do("step", step.name);
        step.act(*this, top, now);
        return true;
    }
    // Waits and windows left to the player both count here and only a step taken resets the count;
    // with a patience of 80, the 81st call in a row without a step gives up.
    if (++idle_ > patience)
        GiveUp("no step taken for a while on " + WindowName(top) + (steps_.empty() ? "" : ", waiting for: " + steps_.front().name));
    if (leaveToPlayer && leaveToPlayer(top)) {
        waitedOn_.clear();
        player_.Do("left to the player", WindowName(top));
        return false;
    }
    // One line a window waited on, however long the wait.
    if (WindowName(top) != waitedOn_) player_.Do("waits", waitedOn_ = WindowName(top));
    return true;
}

void SideModePlayer::GiveUp(const std::string& why) {
    player_.stopped = true;
    stuck_ = why + "\nthe last answers:\n" + player_.Tail(30);
    throw GivenUp{};
}

void SideModePlayer::Click(Point at, uint64_t now, const std::string& what) {
    player_.Do("click", what);
    player_.ClickAt(at, now);
}

void SideModePlayer::RightClick(uint64_t now, const std::string& what) {
    player_.Do("right click", what);
    player_.ClickAt(Point{400, 300}, now, true);
}

void SideModePlayer::Key(int vk, uint64_t now, const std::string& what) {
    player_.Do("key", what);
    player_.KeyPress(vk, now);
}

void SideModePlayer::Type(const std::string& sjis, uint64_t now) {
    player_.Do("types", std::to_string(sjis.size()) + " bytes");
    // Going through unsigned char keeps lead bytes positive: 0x83 arrives as 131, not as a
    // negative number where char is signed.
    for (unsigned char c : sjis) {
        plat::Event ev{plat::EventKind::Char};
        ev.ch = c;
        p_.input.Push(ev, now);
    }
}

// An index of 0 or more skips the text search; otherwise the first row starting with the text
// wins, and with no match index stays -1 and the play gives up.
void SideModePlayer::ChooseMenuRow(Widget* top, const std::string& text, uint64_t now, int32_t index) {
    auto* menu = dynamic_cast<ChoiceMenuWindow*>(top);
    if (!menu) GiveUp("no menu on top but " + WindowName(top));
    std::string items;
    for (int32_t i = 0; i < menu->count && index < 0; ++i) {
        const std::string item = menu->ItemText(i) ? menu->ItemText(i) : "";
        if (!text.empty() && item.rfind(text, 0) == 0) index = i;
        items += item + "|";
    }
    // A cancel row takes row 0 and pushes the choices down by one, so index 2 is clicked at row 3;
    // the checks below use the index without that shift.
    const int32_t row = index + (menu->hasCancelRow ? 1 : 0);
    if (index < 0 || index >= menu->count || index < menu->first || index >= menu->first + menu->visibleRows)
        GiveUp("no row " + std::to_string(index) + " in sight of the menu " + items);
    const Rect r = menu->GetWindowRect();
    Click(Point{r.x + 12 + menu->textWidth / 2, r.y + menu->RowY(row) + 12}, now, "menu row " + std::to_string(index));
}

void SideModePlayer::CancelMenu(Widget* top, uint64_t now) {
    auto* menu = dynamic_cast<ChoiceMenuWindow*>(top);
    if (!menu) GiveUp("no menu on top but " + WindowName(top));
    if (!menu->hasCancelRow) return RightClick(now, "leave the menu");
    const Rect r = menu->GetWindowRect();
    Click(Point{r.x + 12 + menu->textWidth / 2, r.y + menu->RowY(0) + 12}, now, "the menu's cancel row");
}

namespace {

// Null both for a window that is no picker and for a picker without a list, so callers need one
// test.
ListBase* ListOf(Widget* top) {
    auto* picker = dynamic_cast<PickerPanel*>(top);
    return picker ? picker->list : nullptr;
}

Point CentreOf(Button* b) {
    const Rect r = b->GetScreenRect();
    return Point{r.x + r.w / 2, r.y + r.h / 2};
}

}  // namespace

void SideModePlayer::ClickListRow(Widget* top, int32_t row, uint64_t now) {
    ListBase* list = ListOf(top);
    if (!list || row >= list->count) GiveUp("no row " + std::to_string(row) + " of a list on " + WindowName(top));
    Point cell{0, 0};
    list->CellPos(&cell, list->page, list->ColumnAt(list->page, 0), row - list->first);
    // The cell position is relative to the host panel if the list has one, else to the list's own
    // window, so that window's origin is added.
    const Rect host = list->hostPanel ? list->hostPanel->GetWindowRect() : list->GetWindowRect();
    Click(Point{host.x + cell.x + 16, host.y + cell.y + 8}, now, "list row " + std::to_string(row));
}

void SideModePlayer::ConfirmList(Widget* top, uint64_t now) {
    ListBase* list = ListOf(top);
    if (!list || !list->button2562) GiveUp("no list to confirm on " + WindowName(top));
    Click(CentreOf(list->button2562), now, "confirm the list");
}

// The times keep the keys in order: End at now, 40 back spaces from now + 10 to now + 49, the text
// at now + 100, Enter at now + 300. More than 90 back spaces would run into the text's time.
void SideModePlayer::Retype(const std::string& sjis, uint64_t now, int erase) {
    Key(plat::VK_END, now, "end");
    player_.Do("key", std::to_string(erase) + " back spaces");
    for (int i = 0; i < erase; ++i) player_.KeyPress(plat::VK_BACK, now + 10 + i);
    Type(sjis, now + 100);
    Key(plat::VK_RETURN, now + 300, "enter");
}

void HeardWindows::OnSay(const TalkLine& line) {
    heard.push_back(line.message);
    play_.Player().Do("says", std::to_string(line.message));
    TracedWindowDialogue::OnSay(line);
}

bool HeardWindows::OnAsk(const TalkLine& line) {
    heard.push_back(line.message);
    // Asked before logging, since the log line carries the answer.
    const bool yes = TracedWindowDialogue::OnAsk(line);
    play_.Player().Do("asks", std::to_string(line.message) + (yes ? " → yes" : " → no"));
    return yes;
}

// Searches depth first and sets centre only on a match. Only the low 12 bits of an id are
// compared, so id 0x1234 answers to code 0x234.
bool SideModePlayer::FindCommand(Widget* within, uint16_t code, Point& centre) {
    if (!within) return false;
    for (HitRegion* c = within->firstChild; c; c = c->next) {
        if (auto* b = dynamic_cast<Button*>(c)) {
            if ((b->HitRegion::id & 0x0FFF) == code && b->IsShown()) {
                const Rect r = b->GetScreenRect();
                centre = Point{r.x + r.w / 2, r.y + r.h / 2};
                return true;
            }
        } else if (Widget* child = c->AsWidget()) {
            auto* b = dynamic_cast<ScreenButton*>(child);
            if (b && b->active && (b->HitRegion::id & 0x0FFF) == code) {
                const Rect r = b->GetWindowRect();
                centre = Point{r.x + r.w / 2, r.y + r.h / 2};
                return true;
            }
            if (FindCommand(child, code, centre)) return true;
        }
    }
    return false;
}

// Walks the main screen's windows from the top down without entering their children; with no
// screen it finds nothing.
bool SideModePlayer::FindScreenButton(uint16_t code, Point& centre) {
    Screen* s = g_App.FindScreen(g_MainWindowId);
    for (Widget* w = s ? s->top : nullptr; w; w = w->Below()) {
        auto* b = dynamic_cast<ScreenButton*>(w);
        if (!b || !b->active || (w->flags & kWidgetShown) == 0 || (b->HitRegion::id & 0x0FFF) != code) continue;
        const Rect r = b->GetWindowRect();
        centre = Point{r.x + r.w / 2, r.y + r.h / 2};
        return true;
    }
    return false;
}

void SideModePlayer::ClickCommand(Widget* within, uint16_t code, uint64_t now, const std::string& what) {
    Point centre{0, 0};
    // The window's own button comes first; a null window simply falls through to the screen
    // buttons.
    if (!FindCommand(within, code, centre) && !FindScreenButton(code, centre)) GiveUp("no button " + std::to_string(code) + " (" + what + ") on " + WindowName(within));
    Click(centre, now, what);
}

}  // namespace side_mode
