// A player at the real windows who always takes the first offer: whenever the program has been
// waiting quietly for a while, it looks at the window on top of the main screen and answers it with
// clicks and keys as a person would (the first row of a menu or a list, yes to a question, a click
// on a talk, the close button of a list it is only shown), and ends the turn on the main screen.
// It keeps no script, so it goes on through whatever a game year brings.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/app.h"
#include "framework/geometry.h"
#include "framework/layout_check.h"
#include "framework/screen.h"
#include "framework/widget.h"
#include "platform/null/null_platform.h"

namespace window_player {

// The topmost shown widget of type W on the main window, or null.
template <typename W>
W* ShownOf() {
    Screen* s = g_App.FindScreen(g_MainWindowId);
    for (Widget* w = s ? s->top : nullptr; w; w = w->Below())
        if (auto* found = dynamic_cast<W*>(w); found && (w->flags & kWidgetShown) != 0) return found;
    return nullptr;
}

// What the player saw on top and what it did, one line an action.
struct Action {
    uint64_t at = 0;
    std::string window;   // the kind of window it answered ("menu", "question", "list", ...)
    std::string did;
};

class WindowPlayer {
public:
    explicit WindowPlayer(plat::null::NullPlatform& p, uint64_t settleMs = 600);
    ~WindowPlayer();
    WindowPlayer(const WindowPlayer&) = delete;
    WindowPlayer& operator=(const WindowPlayer&) = delete;

    // Called before every answer; an exception thrown here ends the run where it stands.
    std::function<void(const Action&)> onAction;
    // No more answers (the run is being given up).
    bool stopped = false;
    // Every action since the start.
    const std::vector<Action>& Actions() const { return actions_; }
    // What the layout check found on the screens the player answered, each fault once.
    const std::vector<layout_check::Report>& LayoutReports() const { return layoutReports_; }
    // The last actions as lines, for a failure's message.
    std::string Tail(size_t n) const;
    // A new weekly turn: its lists are new choices even when the last turn ended on one of their
    // kind without the main screen in between (the results and accounts of the turn's end).
    void TurnBegins() { lastList_.clear(); }

    // Asked first at every quiet wait with the window on top (null for none): a player of a mode
    // of his own answers it and says true, or leaves it to the rules of this player.
    std::function<bool(Widget* top, uint64_t now)> answerFirst;
    // What a player of his own does: noted as an action, then clicks and keys.
    void Do(const char* window, const std::string& did);
    void ClickAt(Point at, uint64_t now, bool right = false);
    void KeyPress(int vk, uint64_t now);

private:
    void Poll();
    void Act(uint64_t now);
    void Answer(Widget* top, uint64_t now);
    // The title and the screens of the new game's conversation; false when none of them is shown.
    bool AnswerStartScreens(uint64_t now);

    plat::null::NullPlatform& p_;
    uint64_t settleMs_;
    uint64_t quietSince_ = 0;
    std::vector<Action> actions_;
    std::vector<layout_check::Report> layoutReports_;
    // At a sale: 0 the floor is new, 1 its list was asked for, 2 something came of it (the floor
    // is left when it comes back).
    int32_t onSaleFloor_ = 0;
    // The last list answered since the turn began and how often it came back.
    std::string lastList_;
    int32_t listTries_ = 0;
    bool scrolled_ = false;   // the list was scrolled, not answered
    // The items of the menu answered last by its first row.
    std::string lastMenu_;
    // The last information window had nothing to take: the list it came from is only shown.
    bool lookedAt_ = false;
    // How many names the player has typed: each new one differs.
    uint32_t names_ = 0;
    // The main screen was reached: a game was played.
    bool playedAGame_ = false;
};

}  // namespace window_player
