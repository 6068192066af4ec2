// The dialogue of a flow test: every call writes one line of a transcript, and the player's side
// answers from queues the test fills, so a test gives its answers and compares the transcript
// instead of clicking the windows. An empty queue answers no, cancels a menu or an entry, closes a
// list and closes an information window.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "info/dialogue.h"
#include "info/window_dialogue.h"

namespace test_support {

// What the player does with one opening of a picker.
struct PickAnswer {
    std::vector<int32_t> marks;     // positions he marks in turn; a pick's check may refuse each
    std::vector<int32_t> unmarks;   // positions whose marks he takes away first (the list alone does it)
    bool close = false;             // he closes the list: the pick gives -1
    std::vector<int32_t> open;      // positions whose information window he opens first, its command
                                    // (the pick's action) run on the entry
};

// How an information window closes.
struct InfoAnswer {
    int32_t result = kInfoClosed;
    int32_t position = -1;     // the position it closes on (-1: where it opened)
    bool runAction = false;    // the window's command runs on the shown entity and its result is the answer
};

// One line said or asked, with its speaker and text.
struct TalkRecord {
    uint32_t speaker;
    uint32_t message;
    std::string text;
};

class ScriptedDialogue : public Dialogue {
public:
    // The answers, each taken by the next call that asks for one.
    std::deque<bool> answers;
    std::deque<int32_t> choices;
    std::deque<std::optional<std::string>> entries;   // nullopt cancels the entry
    std::deque<PickAnswer> picks;
    std::deque<InfoAnswer> infos;
    // Called for every line said or asked, and for every line of the transcript as it is written,
    // when the test wants to look at the game's state then.
    std::function<void(const TalkRecord&)> onTalk;
    std::function<void(const std::string& line)> onLine;
    // Whether the trace goes into the transcript, and who else hears each step.
    bool withTrace = true;
    std::function<void(const char* step)> onStep;

    // One line per call: "open secretary 0", "say 3096", "say 「…」" for a text of the program's own,
    // "prompt 7049", "ask 3097 → yes", "menu -1,-1 馬主名 牧場名 → 1", "enter crown-name 12 → ＡＢ",
    // "pick young-horse 12 → 2" ("pick young-horse 12 again → 2" when the list reopens as it was
    // left), "list retired-mares 3", "info racehorse 12 → 5", "trace race 105",
    // "close". Opening and closing are written when the talk window would open, change its
    // speaker or close. A line is written when its call returns: the talks of a pick's check stand
    // before the pick.
    std::vector<std::string> lines;
    std::vector<TalkRecord> talks;
    // The scene as the player follows it: one line per message with its speaker ("secretary 0:
    // 7139", "uncle: 7154", "manager... " as the speaker's kind and number), a question with its
    // answer ("secretary 0: 7163? → no"), and the menus, entries, picks, lists and information
    // windows as the transcript writes them; the opening and closing of talks and the trace are
    // left out.
    std::vector<std::string> scene;
    // The scene's lines, each ended by a newline.
    std::string Scene() const;
    // The ids and values of every look-only list, in turn.
    std::vector<std::vector<uint16_t>> listed;
    std::vector<std::vector<uint32_t>> listedValues;
    // The text each entry started from (its buffer when it opened), in turn.
    std::vector<std::string> offered;

    // The lines, each ended by a newline, to compare as an expected text.
    std::string Transcript() const;
    bool Has(const std::string& line) const;
    size_t Count(const std::string& prefix) const;
    // Forgets what was written so far (not the answers left).
    void Forget();
    // Whether every answer given was taken.
    bool AllAnswered() const;

    void Open(uint32_t speaker, WindowId over) override;
    void Close() override;
    bool IsTalking() const override { return talking_; }
    void OnSay(const TalkLine& line) override;
    bool OnAsk(const TalkLine& line) override;
    int32_t Menu(const MenuRequest& menu) override;
    bool Enter(const EntryRequest& entry) override;
    int32_t Pick(PickRequest& pick) override;
    bool IsMarked(int32_t position) const override;
    void ShowList(const ListRequest& list) override;
    int32_t Browse(InfoRequest& info) override;
    void OnTrace(const char* step, uint32_t value, const char* text) override;

private:
    void Note(std::string line, bool inScene = true) {
        if (inScene) scene.push_back(line);
        lines.push_back(std::move(line));
        if (onLine) onLine(lines.back());
    }
    void Record(const TalkLine& line);

    bool talking_ = false;
    uint32_t speaker_ = kTalkSpeaker;
    std::vector<bool> marks_;
};

// The program's own windows with the steps of the trace kept, for the tests of windows that follow
// the flow as the player clicks it.
class TracedWindowDialogue : public WindowDialogue {
public:
    void OnTrace(const char* step, uint32_t, const char*) override {
        steps.push_back(step);
        if (onStep) onStep(step);
    }
    size_t CountOf(const std::string& step) const {
        return static_cast<size_t>(std::count(steps.begin(), steps.end(), step));
    }

    std::vector<std::string> steps;
    std::function<void(const char* step)> onStep;
};

// The program's own talk window, choice menus included, with a script's answers for the name
// entries, lists and information windows: for the pictures of talks taken in the middle of a flow.
class TalksOnScreen : public WindowDialogue {
public:
    explicit TalksOnScreen(ScriptedDialogue& script) : script_(script) {}
    bool Enter(const EntryRequest& entry) override { return script_.Enter(entry); }
    int32_t Pick(PickRequest& pick) override { return script_.Pick(pick); }
    bool IsMarked(int32_t position) const override { return script_.IsMarked(position); }
    void ShowList(const ListRequest& list) override { script_.ShowList(list); }
    int32_t Browse(InfoRequest& info) override { return script_.Browse(info); }

private:
    ScriptedDialogue& script_;
};

}  // namespace test_support
