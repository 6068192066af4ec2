// A player of the modes beside the season at the real windows: he follows a script of steps, each
// waiting for its window on top and answering it with clicks and keys (a button by its command, a
// row, typed text), and leaves the talks, questions and windows between the steps to the window
// player of the year's play, whose quiet waits he shares. A play that finds no way on gives up
// with the step it waited for and the last answers.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "framework/geometry.h"
#include "platform/null/null_platform.h"
#include "tests/game/window_player.h"
#include "tests/support/scripted_dialogue.h"

class Widget;

namespace side_mode {

// Thrown out of the program's loops when the play gives up.
struct GivenUp {};

class SideModePlayer {
public:
    using When = std::function<bool(Widget* top)>;
    using Act = std::function<void(SideModePlayer& player, Widget* top, uint64_t now)>;

    explicit SideModePlayer(plat::null::NullPlatform& p);
    SideModePlayer(const SideModePlayer&) = delete;
    SideModePlayer& operator=(const SideModePlayer&) = delete;

    // The next step: once `when` holds for the window on top at a quiet wait, `act` answers it.
    SideModePlayer& Step(std::string name, When when, Act act);
    // A step at the title: its button `index` (kTitleCustomRace, ...) clicked.
    SideModePlayer& Title(const std::string& name, int index);
    // Runs the program's loop (the title's, the game's) with the windows as the dialogue until it
    // returns or the play gives up.
    void Play(Dialogue& windows, const std::function<void()>& loop);
    // A step taken again whenever `when` holds, until `until` holds for the window on top (the
    // next steps are tried then): for a window that takes its answer only at a moment of its own.
    SideModePlayer& Repeat(std::string name, When when, Act act, When until);
    // Windows the script has no step for are left to the window player only when this says so
    // (talks, questions and nothing on top by default); others are waited on.
    std::function<bool(Widget* top)> leaveToPlayer;
    // Quiet waits without a step taken before the play gives up.
    uint32_t patience = 80;

    size_t Remaining() const { return steps_.size(); }
    // Where the play gave up, with the last answers; empty when it did not.
    const std::string& Stuck() const { return stuck_; }
    window_player::WindowPlayer& Player() { return player_; }
    // What the layout check found on the screens answered, but for the faults still open, a line
    // each; empty when every screen passed.
    std::string LayoutFaults() const;

    // What the script's steps do.
    void Click(Point at, uint64_t now, const std::string& what);
    void RightClick(uint64_t now, const std::string& what);
    void Key(int vk, uint64_t now, const std::string& what);
    // Shift-JIS text as the input method hands it over, a byte a character event.
    void Type(const std::string& sjis, uint64_t now);
    // Clears an entry of the text it was given (the cursor sent to its end, then `erase` back
    // spaces), types another and presses Enter.
    void Retype(const std::string& sjis, uint64_t now, int erase = 40);
    // The command button `code` in use in the window or its children: its centre on the screen.
    static bool FindCommand(Widget* within, uint16_t code, Point& centre);
    // The screen button (the row of round buttons at the foot of a screen) of command `code`.
    static bool FindScreenButton(uint16_t code, Point& centre);
    // Clicks the window's button, else the screen button, or gives up when there is none.
    void ClickCommand(Widget* within, uint16_t code, uint64_t now, const std::string& what);
    // Clicks the row of a choice menu on top whose text starts with `text` (Shift-JIS), or the
    // row `index` when the text is empty; gives up when the menu has no such row in sight.
    void ChooseMenuRow(Widget* top, const std::string& text, uint64_t now, int32_t index = -1);
    // Leaves a choice menu on top by its cancel row, or by a right click when it has none.
    void CancelMenu(Widget* top, uint64_t now);
    // A row of the list of a picker on top (counted from the list's first), and its confirm
    // button; gives up when the picker has none.
    void ClickListRow(Widget* top, int32_t row, uint64_t now);
    void ConfirmList(Widget* top, uint64_t now);
    // Gives up where the play stands.
    [[noreturn]] void GiveUp(const std::string& why);

private:
    bool Answer(Widget* top, uint64_t now);

    plat::null::NullPlatform& p_;
    window_player::WindowPlayer player_;
    struct Planned {
        std::string name;
        When when;
        Act act;
        When until;   // null: taken once
    };
    std::deque<Planned> steps_;
    uint32_t idle_ = 0;
    std::string waitedOn_;
    std::string stuck_;
};

// The program's own windows, with the messages said and asked heard: each goes into the play's
// log as "says N" or "asks N" (with its answer), and into `heard`.
class HeardWindows : public test_support::TracedWindowDialogue {
public:
    explicit HeardWindows(SideModePlayer& play) : play_(play) {}
    void OnSay(const TalkLine& line) override;
    bool OnAsk(const TalkLine& line) override;
    std::vector<uint32_t> heard;

private:
    SideModePlayer& play_;
};

// The window on top is of type W (and `also` holds for it).
template <typename W>
SideModePlayer::When Shown(std::function<bool(W&)> also = nullptr) {
    return [also](Widget* top) {
        auto* w = dynamic_cast<W*>(top);
        return w != nullptr && (!also || also(*w));
    };
}

// The demangled type name of a window, for messages.
std::string WindowName(const Widget* w);

// The window on top is of a type whose name holds `part` (for the types a source file keeps to
// itself).
inline SideModePlayer::When Named(const std::string& part) {
    return [part](Widget* top) { return top && WindowName(top).find(part) != std::string::npos; };
}

}  // namespace side_mode
