// Input scripts and the headless program run: parse, queue, watch for the end, close.
#include "platform/null/headless_run.h"

#include <strings.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace plat::null {

namespace {

// How long a scripted click holds its button down.
constexpr uint64_t kClickHoldMs = 40;

// One day, 86400000 ms, which still fits the 32-bit `ms` of a step.
constexpr uint32_t kMaxWaitMs = 24u * 60 * 60 * 1000;
// Ten days, 864000 seconds.
constexpr uint64_t kMaxSpanSeconds = 10u * 24 * 60 * 60;

struct NamedKey {
    const char* name;
    int key;
};

// Names are matched without regard to case, and several may stand for one key. Letters, digits and
// F1 to F12 are not listed because ParseKey works them out before it looks here.
constexpr NamedKey kKeyNames[] = {
    {"RETURN", VK_RETURN}, {"ENTER", VK_RETURN}, {"ESCAPE", VK_ESCAPE}, {"ESC", VK_ESCAPE},
    {"SPACE", VK_SPACE},   {"TAB", VK_TAB},      {"BACK", VK_BACK},     {"BACKSPACE", VK_BACK},
    {"LEFT", VK_LEFT},     {"UP", VK_UP},        {"RIGHT", VK_RIGHT},   {"DOWN", VK_DOWN},
    {"HOME", VK_HOME},     {"END", VK_END},      {"PAGEUP", VK_PRIOR},  {"PRIOR", VK_PRIOR},
    {"PAGEDOWN", VK_NEXT}, {"NEXT", VK_NEXT},    {"INSERT", VK_INSERT}, {"DELETE", VK_DELETE},
    {"PAUSE", VK_PAUSE},
};

// A decimal number within [low, high]; nothing else on the word.
bool ParseNumber(const std::string& word, long long low, long long high, long long& value) {
    // Twelve digits at most keep strtoll far from overflow. The loop after it turns away signs and
    // blanks, which strtoll itself would accept.
    if (word.empty() || word.size() > 12) return false;
    for (char c : word)
        if (c < '0' || c > '9') return false;
    value = std::strtoll(word.c_str(), nullptr, 10);
    return value >= low && value <= high;
}

// A key name ("RETURN", "F5", "A", "7") with optional "shift+", "ctrl+", "alt+" in front.
bool ParseKey(std::string word, ScriptStep& step) {
    // Takes one modifier off the front per round: "ctrl+shift+a" sets `ctrl`, then `shift`, and
    // leaves "a". A plus at the very end stops the loop, so at least one character remains and
    // `word[0]` is valid below. "shift+" therefore matches no key and is refused.
    for (;;) {
        size_t plus = word.find('+');
        if (plus == std::string::npos || plus + 1 == word.size()) break;
        std::string modifier = word.substr(0, plus);
        if (strcasecmp(modifier.c_str(), "shift") == 0) step.shift = true;
        else if (strcasecmp(modifier.c_str(), "ctrl") == 0) step.ctrl = true;
        else if (strcasecmp(modifier.c_str(), "alt") == 0) step.alt = true;
        else return false;
        word.erase(0, plus + 1);
    }
    if (word.size() == 1) {
        char c = word[0];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            // The virtual key codes of letters and digits equal their upper-case ASCII values, so
            // the character serves as the code.
            step.key = c;
            return true;
        }
        return false;
    }
    // The function keys have consecutive codes, so "F5" becomes VK_F1 + 4. A lone "F" was already
    // taken as the letter above, and "F13" fails the range and finds no match in the table.
    if ((word[0] == 'F' || word[0] == 'f') && word.size() <= 3) {
        long long n = 0;
        if (ParseNumber(word.substr(1), 1, 12, n)) {
            step.key = VK_F1 + static_cast<int>(n) - 1;
            return true;
        }
    }
    for (const NamedKey& k : kKeyNames) {
        if (strcasecmp(word.c_str(), k.name) == 0) {
            step.key = k.key;
            return true;
        }
    }
    return false;
}

void PushEvent(NullInput& input, EventKind kind, int key, bool system, uint64_t at) {
    Event ev;
    ev.kind = kind;
    ev.key = key;
    ev.system = system;
    input.Push(ev, at);
}

}  // namespace

// Works line by line and gives all or nothing: the first bad line clears `steps` and puts its
// number and the reason in `error`. Commands must be in lower case, while key names may be in
// either.
bool ParseInputScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error) {
    steps.clear();
    if (text.size() > kMaxScriptBytes) {
        error = "the script is longer than " + std::to_string(kMaxScriptBytes) + " bytes";
        return false;
    }
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines are counted too, so the number in an error matches what an
        // editor shows.
        ++number;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            steps.clear();
            return false;
        };
        if (line.size() > kMaxScriptLine) return fail("longer than " + std::to_string(kMaxScriptLine) + " bytes");
        // Scripts with CR LF line ends leave a carriage return behind getline; kept, it would
        // become part of a typed text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        size_t end = line.find_first_of(" \t", start);
        std::string command = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // "text" takes the rest of the line as it stands, spaces included.
        std::string rest = end == std::string::npos ? std::string() : line.substr(end + 1);
        // The other commands use these blank-separated words and check their count, so a surplus
        // word is an error.
        std::vector<std::string> words;
        std::istringstream ws(rest);
        for (std::string w; ws >> w;) words.push_back(w);

        ScriptStep step;
        long long a = 0, b = 0;
        if (command == "wait") {
            step.kind = ScriptStep::Kind::Wait;
            if (words.size() != 1 || !ParseNumber(words[0], 0, kMaxWaitMs, a))
                return fail("wait takes milliseconds, 0-" + std::to_string(kMaxWaitMs));
            step.ms = static_cast<uint32_t>(a);
        } else if (command == "click" || command == "rclick" || command == "tap" || command == "move") {
            step.kind = command == "click"    ? ScriptStep::Kind::Click
                        : command == "rclick" ? ScriptStep::Kind::RightClick
                        : command == "tap"    ? ScriptStep::Kind::Tap
                                              : ScriptStep::Kind::Move;
            if (words.size() != 2 || !ParseNumber(words[0], 0, 799, a) || !ParseNumber(words[1], 0, 599, b))
                return fail(command + " takes x 0-799 and y 0-599");
            step.x = static_cast<int>(a);
            step.y = static_cast<int>(b);
        } else if (command == "key") {
            step.kind = ScriptStep::Kind::Key;
            if (words.size() != 1 || !ParseKey(words[0], step)) return fail("unknown key \"" + rest + "\"");
        } else if (command == "text") {
            step.kind = ScriptStep::Kind::Text;
            step.text = rest;
            if (step.text.empty()) return fail("text needs a text");
        } else {
            return fail("unknown step \"" + command + "\"");
        }
        steps.push_back(step);
    }
    return true;
}

// Queues the whole script before the program starts, each event stamped with its due time, and
// returns the time reached after the last step. Only waits and held clicks advance it. Starting at
// 1000, "wait 500" and a click give move and press at 1500, release at 1540, and 1540 is returned.
uint64_t QueueInputScript(NullPlatform& p, const std::vector<ScriptStep>& steps) {
    uint64_t at = p.shared.now;
    for (const ScriptStep& s : steps) {
        switch (s.kind) {
        case ScriptStep::Kind::Wait: at += s.ms; break;
        case ScriptStep::Kind::Move: {
            Event ev;
            ev.kind = EventKind::MouseMove;
            ev.x = s.x;
            ev.y = s.y;
            p.input.Push(ev, at);
            break;
        }
        case ScriptStep::Kind::Click:
        case ScriptStep::Kind::RightClick:
        case ScriptStep::Kind::Tap: {
            bool right = s.kind == ScriptStep::Kind::RightClick;
            Event ev;
            ev.x = s.x;
            ev.y = s.y;
            // The pointer is moved to the spot before the button goes down. The same event is
            // reused, so all three carry the same position.
            ev.kind = EventKind::MouseMove;
            p.input.Push(ev, at);
            ev.kind = right ? EventKind::RightDown : EventKind::LeftDown;
            p.input.Push(ev, at);
            ev.kind = right ? EventKind::RightUp : EventKind::LeftUp;
            // A click's button stays down a moment, as under a finger; a tap's comes up in the
            // same instant, as from a touch pad.
            if (s.kind != ScriptStep::Kind::Tap) at += kClickHoldMs;
            p.input.Push(ev, at);
            break;
        }
        case ScriptStep::Kind::Key:
            // Modifiers go down first and come up last, as a person presses them.
            if (s.shift) PushEvent(p.input, EventKind::KeyDown, VK_SHIFT, false, at);
            if (s.ctrl) PushEvent(p.input, EventKind::KeyDown, VK_CONTROL, false, at);
            // Alt and any key pressed with it are marked as system keys, for the release as well
            // as the press.
            if (s.alt) PushEvent(p.input, EventKind::KeyDown, VK_MENU, true, at);
            PushEvent(p.input, EventKind::KeyDown, s.key, s.alt, at);
            PushEvent(p.input, EventKind::KeyUp, s.key, s.alt, at);
            if (s.alt) PushEvent(p.input, EventKind::KeyUp, VK_MENU, true, at);
            if (s.ctrl) PushEvent(p.input, EventKind::KeyUp, VK_CONTROL, false, at);
            if (s.shift) PushEvent(p.input, EventKind::KeyUp, VK_SHIFT, false, at);
            break;
        case ScriptStep::Kind::Text:
            p.text.CommitTyped(s.text, at);
            break;
        }
    }
    return at;
}

// Starts from the defaults, so an unset variable leaves its option alone. Only the span can fail,
// and an empty RZQQV_SECONDS counts as unset.
bool ReadHeadlessOptions(HeadlessOptions& options, std::string& error) {
    options = HeadlessOptions{};
    if (const char* script = std::getenv("RZQQV_SCRIPT")) options.scriptPath = script;
    if (const char* shot = std::getenv("RZQQV_SCREENSHOT")) options.screenshotPath = shot;
    if (const char* shot = std::getenv("RZQQV_BOX_SCREENSHOT")) options.boxPicturePath = shot;
    if (const char* shot = std::getenv("RZQQV_BACK_SCREENSHOT")) options.backBufferPath = shot;
    if (const char* seconds = std::getenv("RZQQV_SECONDS"); seconds && *seconds) {
        long long n = 0;
        if (!ParseNumber(seconds, 1, kMaxSpanSeconds, n)) {
            error = "RZQQV_SECONDS must be a whole number of seconds, 1-" + std::to_string(kMaxSpanSeconds);
            return false;
        }
        options.spanMs = static_cast<uint64_t>(n) * 1000;
    }
    return true;
}

// Queues the script, hooks a watcher into input polling and then runs `entry` to its end. An
// unreadable or malformed script returns `failureCode` without starting the program.
int RunHeadless(NullPlatform& p, const HeadlessOptions& options, int (*entry)(), int failureCode) {
    p.dialogs.echoToStderr = true;
    p.dialogs.picturePath = options.boxPicturePath;
    // The largest value means no such end: no clock time short of it satisfies the comparisons in
    // the watcher.
    uint64_t scriptEnd = UINT64_MAX;
    if (!options.scriptPath.empty()) {
        std::ifstream in(options.scriptPath, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "RZQQV: cannot read the script %s\n", options.scriptPath.c_str());
            return failureCode;
        }
        // Reads one byte more than the limit, so ParseInputScript can tell an overlong script from
        // one that just fits without the whole file being loaded.
        std::string text(kMaxScriptBytes + 1, '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<size_t>(in.gcount()));
        std::vector<ScriptStep> steps;
        std::string error;
        if (!ParseInputScript(text, steps, error)) {
            std::fprintf(stderr, "RZQQV: %s: %s\n", options.scriptPath.c_str(), error.c_str());
            return failureCode;
        }
        scriptEnd = QueueInputScript(p, steps);
    }
    uint64_t spanEnd = options.spanMs ? p.shared.now + options.spanMs : UINT64_MAX;
    // The default span applies only when neither a script nor a span was given. With both,
    // whichever end comes first starts the closing.
    if (scriptEnd == UINT64_MAX && spanEnd == UINT64_MAX) spanEnd = p.shared.now + kDefaultSpanMs;

    // Watched before every poll: the game polls input in every waiting loop.
    bool closing = false, failed = false;
    uint64_t giveUpAt = 0;
    p.input.beforePoll = [&]() {
        uint64_t now = p.shared.now;
        // Second phase: the close request is out, and polls merely pass until the grace period
        // ends. Then the exception unwinds the program from inside its poll and is caught around
        // `entry`.
        if (closing) {
            if (now < giveUpAt) return;
            std::fprintf(stderr, "RZQQV: the program did not end within %llu ms after the close request\n",
                         static_cast<unsigned long long>(kCloseGraceMs));
            throw ExitRequested{failureCode};
        }
        // Reaching the end time is not enough; the queue must be empty as well, or the last
        // scripted events would be cleared before the program took them.
        bool scriptDone = now >= scriptEnd && p.input.Pending() == 0;
        if (!scriptDone && now < spanEnd) return;
        closing = true;
        giveUpAt = now + kCloseGraceMs;
        // The pictures are written before the close request is queued, so they show the program's
        // state ahead of its shutdown. A failure is only remembered, and the program still gets
        // its orderly close.
        if (!options.screenshotPath.empty() && !p.window.WritePng(options.screenshotPath)) {
            std::fprintf(stderr, "RZQQV: cannot write the picture to %s\n", options.screenshotPath.c_str());
            failed = true;
        }
        // Asking for the back buffer when no writer is set counts as a failure too.
        if (!options.backBufferPath.empty() &&
            (!options.writeBackBuffer || !options.writeBackBuffer(options.backBufferPath))) {
            std::fprintf(stderr, "RZQQV: cannot write the back buffer to %s\n", options.backBufferPath.c_str());
            failed = true;
        }
        // Drops scripted events still queued when the span ends first, so the close request does
        // not wait behind them.
        p.input.Clear();
        Event close;
        close.kind = EventKind::CloseRequest;
        p.input.Push(close, now);
    };
    int code;
    // A program may end by returning from `entry` or by throwing ExitRequested from deeper down;
    // both give the exit code here.
    try {
        code = entry();
    } catch (const ExitRequested& e) {
        code = e.code;
    }
    // The watcher refers to local variables of this function, so it must not stay installed after
    // the return.
    p.input.beforePoll = nullptr;
    // A picture that could not be written turns even a normal exit into a failure.
    return failed ? failureCode : code;
}

}  // namespace plat::null
