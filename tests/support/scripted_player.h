// A scripted player for conversations: each action is given once the program has been waiting with
// no input left for a while (the typing of a text is over, the question or menu is up), so a script
// lists what a person does, step by step, without counting milliseconds.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/geometry.h"
#include "platform/null/null_platform.h"

namespace test_support {

// A click held 40 ms, at a time of the virtual clock.
inline void PushClick(plat::null::NullPlatform& p, Point at, uint64_t ms, bool right = false) {
    plat::Event ev{plat::EventKind::MouseMove};
    ev.x = at.x;
    ev.y = at.y;
    p.input.Push(ev, ms);
    ev.kind = right ? plat::EventKind::RightDown : plat::EventKind::LeftDown;
    p.input.Push(ev, ms);
    ev.kind = right ? plat::EventKind::RightUp : plat::EventKind::LeftUp;
    p.input.Push(ev, ms + 40);
}

// A tap at a time of the virtual clock: the pointer jumps to the point and the left button goes
// down and up in the same instant, as a touch pad's tap or xdotool's "mousemove X Y click 1" does.
inline void PushTap(plat::null::NullPlatform& p, Point at, uint64_t ms) {
    plat::Event ev{plat::EventKind::MouseMove};
    ev.x = at.x;
    ev.y = at.y;
    for (plat::EventKind kind : {plat::EventKind::MouseMove, plat::EventKind::LeftDown, plat::EventKind::LeftUp}) {
        ev.kind = kind;
        p.input.Push(ev, ms);
    }
}

// A key pressed for 30 ms, at a time of the virtual clock.
inline void PushKey(plat::null::NullPlatform& p, int vk, uint64_t ms) {
    plat::Event ev{plat::EventKind::KeyDown};
    ev.key = vk;
    p.input.Push(ev, ms);
    ev.kind = plat::EventKind::KeyUp;
    p.input.Push(ev, ms + 30);
}

class ScriptedPlayer {
public:
    // Every action waits until the program has polled for `settleMs` of virtual time with nothing
    // queued.
    explicit ScriptedPlayer(plat::null::NullPlatform& p, uint64_t settleMs = 1500) : p_(p), settleMs_(settleMs) {
        p_.input.beforePoll = [this] { Poll(); };
    }
    ~ScriptedPlayer() { p_.input.beforePoll = nullptr; }
    ScriptedPlayer(const ScriptedPlayer&) = delete;
    ScriptedPlayer& operator=(const ScriptedPlayer&) = delete;

    ScriptedPlayer& Click(Point at, bool right = false) {
        return Then([at, right](plat::null::NullPlatform& p, uint64_t now) { PushClick(p, at, now, right); });
    }
    ScriptedPlayer& RightClick(Point at) { return Click(at, true); }
    // A click where nothing else is: goes on after a text that waits for a click.
    ScriptedPlayer& Next() { return Click(Point{400, 300}); }
    ScriptedPlayer& Key(int vk) {
        return Then([vk](plat::null::NullPlatform& p, uint64_t now) { PushKey(p, vk, now); });
    }
    ScriptedPlayer& Yes() { return Key(plat::VK_RETURN); }
    ScriptedPlayer& No() { return Key(plat::VK_ESCAPE); }
    // Shift-JIS text, a byte a character event, as the input method hands it over.
    ScriptedPlayer& Type(const std::string& sjis) {
        return Then([sjis](plat::null::NullPlatform& p, uint64_t now) {
            for (unsigned char c : sjis) {
                plat::Event ev{plat::EventKind::Char};
                ev.ch = c;
                p.input.Push(ev, now);
            }
        });
    }
    // Anything else: called with the platform and the time the action is due.
    ScriptedPlayer& Then(std::function<void(plat::null::NullPlatform&, uint64_t)> act) {
        actions_.push_back(std::move(act));
        return *this;
    }

    // Actions not given yet (0 when the program took the whole script).
    size_t Remaining() const { return actions_.size() - next_; }

private:
    void Poll() {
        const uint64_t now = p_.clock.NowMs();
        if (p_.input.Pending() != 0) {
            quietSince_ = now;
            return;
        }
        if (now < quietSince_ + settleMs_ || next_ >= actions_.size()) return;
        actions_[next_++](p_, now);
        quietSince_ = now;
    }

    plat::null::NullPlatform& p_;
    uint64_t settleMs_;
    uint64_t quietSince_ = 0;
    size_t next_ = 0;
    std::vector<std::function<void(plat::null::NullPlatform&, uint64_t)>> actions_;
};

}  // namespace test_support
