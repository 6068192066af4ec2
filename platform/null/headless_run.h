// The headless backend run as the program: an input script, a span of virtual time, the last
// picture written as PNG, and an end as if the player had closed the window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/null/null_platform.h"

namespace plat::null {

// One line of an input script.
struct ScriptStep {
    enum class Kind { Wait, Move, Click, RightClick, Tap, Key, Text };
    Kind kind = Kind::Wait;
    uint32_t ms = 0;        // Wait
    int x = 0, y = 0;       // Move, Click, RightClick, Tap
    int key = 0;            // Key: virtual-key code
    bool shift = false, ctrl = false, alt = false;
    std::string text;       // Text, as written (UTF-8)
};

// The longest script file and the longest line read; anything longer is refused.
constexpr size_t kMaxScriptBytes = 1u << 20;
constexpr size_t kMaxScriptLine = 1024;

// Reads an input script (UTF-8 text, one step a line); false with "line N: why" in `error`.
bool ParseInputScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error);

// Queues the steps from the clock's present time on and returns the virtual time the script
// ends at (after its last wait).
uint64_t QueueInputScript(NullPlatform& p, const std::vector<ScriptStep>& steps);

struct HeadlessOptions {
    std::string scriptPath;        // empty: no script
    uint64_t spanMs = 0;           // 0: no span given
    std::string screenshotPath;    // empty: no picture
    std::string boxPicturePath;    // empty: message boxes leave no picture
    // The program's own picture, as it stands behind the window, beside the presented one: what
    // the window should show once nothing holds its updates. Written by `writeBackBuffer`, which
    // the program gives (the backend knows only what was presented).
    std::string backBufferPath;    // empty: no picture
    bool (*writeBackBuffer)(const std::string& hostPath) = nullptr;
};

// The run's length when neither a script nor a span is given.
constexpr uint64_t kDefaultSpanMs = 10000;
// How long the program may take to end after the close request before the run is called stuck.
constexpr uint64_t kCloseGraceMs = 60000;

// Reads RZQQV_SCRIPT, RZQQV_SECONDS, RZQQV_SCREENSHOT, RZQQV_BACK_SCREENSHOT and
// RZQQV_BOX_SCREENSHOT; false with the reason in `error`.
bool ReadHeadlessOptions(HeadlessOptions& options, std::string& error);

// Runs `entry` on the installed headless backend. The run ends when the script has been played
// and its last wait has passed, or when the span has passed, whichever comes first (without
// either, after kDefaultSpanMs); then the pictures are written when asked and the window gets a
// close request. Returns the program's exit code, or `failureCode` when the script cannot be
// read, the picture cannot be written or the program does not end after the close request.
// Message boxes are echoed to stderr, as nobody sees them, and each one's picture is written to
// `boxPicturePath` when given (the last box's stays).
int RunHeadless(NullPlatform& p, const HeadlessOptions& options, int (*entry)(), int failureCode);

}  // namespace plat::null
