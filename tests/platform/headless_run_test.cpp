// The headless program run: input scripts, the end after the script or the span, the pictures, the
// close request and the exit code.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <vector>

#include "framework/app.h"
#include "framework/file.h"
#include "platform/null/headless_run.h"
#include "platform/wall_clock.h"
#include "tests/support/golden.h"
#include "tests/support/test_support.h"

namespace {

using plat::Event;
using plat::EventKind;
using plat::null::ScriptStep;

// The temporary stream is closed at the end of its statement, so the script is complete on disk
// before its path is returned. Binary mode keeps the line ends as given.
std::string WriteScript(const std::string& text) {
    std::string path = test_support::MakeTempDir("script") + "/input.txt";
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// A stand-in program: presents one picture, then waits for input, noting what arrives when, and
// ends orderly on a close request unless told to ignore it.
struct Seen {
    EventKind kind;
    int key, ch, x, y;
    bool system;
    // The virtual time at which the program took the event from the queue.
    uint64_t at;
};
std::vector<Seen> g_Seen;
bool g_IgnoreClose = false;

// It never returns by itself: it leaves through process.Exit(), or, when told to ignore the close
// request, goes on until the run gives up on it.
int StandInProgram() {
    plat::null::NullPlatform& p = *plat::null::Current();
    p.window.SetClientSize(4, 2);
    std::vector<uint16_t> picture(8, 0x7C00);   // red
    p.window.Present(picture.data(), 4, 0, 0, 4, 2);
    for (;;) {
        Event ev;
        if (!p.input.PollEvent(ev)) {
            // With nothing to read the program has to idle, so that the run can move on to the
            // next step of the script.
            p.clock.Idle();
            continue;
        }
        // The event is noted before it is acted on, so the close request that ends the program is
        // in the list too.
        g_Seen.push_back({ev.kind, ev.key, ev.ch, ev.x, ev.y, ev.system, p.shared.now});
        if (ev.kind == EventKind::CloseRequest && !g_IgnoreClose) p.process.Exit(kExitOrderly);
    }
}

// The stand-in's own picture behind the window, kept bottom-up as the program keeps its back
// buffer: the top row red, the bottom row blue.
uint64_t g_BackWrittenAt = 0;
bool WriteStandInBackBuffer(const std::string& hostPath) {
    g_BackWrittenAt = plat::null::Current()->shared.now;
    const uint16_t rows[8] = {0x001F, 0x001F, 0x001F, 0x001F, 0x7C00, 0x7C00, 0x7C00, 0x7C00};
    // The pointer starts at the fifth pixel, the top row, and the stride of -4 steps back to the
    // first four, the bottom row. That turns the bottom-up buffer the right way up.
    return plat::null::WriteRgb555Png(hostPath, 4, 2, rows + 4, -4);
}

TEST(WallClock, TheHeadlessBackendFixesTheTimeAndZeroGivesTheHostsBack) {
    test_support::FreshPlatform();
    EXPECT_EQ(plat::WallSeconds(), plat::kHeadlessWallSeconds);
    plat::SetFixedWallSeconds(0);
    EXPECT_GT(plat::WallSeconds(), 1700000000u);   // after November 2023
    // A new platform fixes the time again, which also keeps the host's clock out of tests that run
    // later in this process.
    test_support::FreshPlatform();
    EXPECT_EQ(plat::WallSeconds(), plat::kHeadlessWallSeconds);
}

TEST(InputScript, ParsesEveryStepAndRefusesWhatItDoesNotKnow) {
    std::vector<ScriptStep> steps;
    std::string error;
    // Scripts are UTF-8 files; narrow literals here are Shift-JIS, hence the u8 text.
    ASSERT_TRUE(plat::null::ParseInputScript(test_support::U8(
        u8"# title screen\n"
        u8"wait 1500\r\n"
        u8"  click 400 300\n"
        u8"\n"
        u8"rclick 0 599\n"
        u8"move 10 20\n"
        u8"key ctrl+v\n"
        u8"key F12\n"
        u8"key Escape\n"
        u8"text 馬 A\n"
        u8"tap 799 0\n"),
        steps, error))
        << error;
    // Eleven lines give nine steps, because the comment and the blank line make none. Leading
    // spaces and a carriage return before the line end do no harm.
    ASSERT_EQ(steps.size(), 9u);
    EXPECT_EQ(steps[0].ms, 1500u);
    EXPECT_EQ(steps[1].kind, ScriptStep::Kind::Click);
    EXPECT_EQ(steps[1].x, 400);
    EXPECT_EQ(steps[2].kind, ScriptStep::Kind::RightClick);
    EXPECT_EQ(steps[2].y, 599);
    EXPECT_EQ(steps[3].kind, ScriptStep::Kind::Move);
    // A letter key is stored as its capital, although the script has a small v.
    EXPECT_EQ(steps[4].key, 'V');
    EXPECT_TRUE(steps[4].ctrl);
    EXPECT_FALSE(steps[4].shift || steps[4].alt);
    // The function keys have consecutive codes, so F12 lies 11 after F1.
    EXPECT_EQ(steps[5].key, plat::VK_F1 + 11);
    EXPECT_EQ(steps[6].key, plat::VK_ESCAPE);
    EXPECT_EQ(steps[7].text, test_support::U8(u8"馬 A"));
    EXPECT_EQ(steps[8].kind, ScriptStep::Kind::Tap);
    EXPECT_EQ(steps[8].x, 799);

    struct Bad {
        const char* text;
        const char* error;
    } bad[] = {
        {"wait\n", "line 1: wait takes"},
        {"wait -5\n", "line 1: wait takes"},
        {"wait 99999999999\n", "line 1: wait takes"},
        {"click 800 10\n", "line 1: click takes"},
        {"click 10\n", "line 1: click takes"},
        {"\nrclick 1 2 3\n", "line 2: rclick takes"},
        {"tap 1 600\n", "line 1: tap takes"},
        {"key F13\n", "line 1: unknown key"},
        {"key meta+A\n", "line 1: unknown key"},
        {"key AB\n", "line 1: unknown key"},
        {"text\n", "line 1: text needs"},
        {"jump 3\n", "line 1: unknown step"},
        {"wait 1\ndoubleclick 1 1\n", "line 2: unknown step"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.text);
        EXPECT_FALSE(plat::null::ParseInputScript(b.text, steps, error));
        EXPECT_EQ(error.rfind(b.error, 0), 0u) << error;
        // A refused script leaves no steps at all, not even the good ones before the faulty line,
        // as with the wait in front of doubleclick.
        EXPECT_TRUE(steps.empty());
    }
    std::string longLine = "wait " + std::string(plat::null::kMaxScriptLine, '1') + "\n";
    EXPECT_FALSE(plat::null::ParseInputScript(longLine, steps, error));
    EXPECT_FALSE(plat::null::ParseInputScript(std::string(plat::null::kMaxScriptBytes + 1, '#'), steps, error));
}

TEST(HeadlessRun, PlaysTheScriptWritesThePictureAndEndsAsAWindowClose) {
    auto& p = test_support::FreshPlatform();
    g_Seen.clear();
    g_IgnoreClose = false;
    plat::null::HeadlessOptions options;
    // The waits and the click set the times expected below: the click begins at 100 and ends at
    // 140, the wait of 50 leads to 190 for the text and the tap, and the last 200 end the script
    // at 390.
    options.scriptPath = WriteScript("wait 100\nclick 5 6\nkey alt+RETURN\nwait 50\ntext A\ntap 7 8\nwait 200\n");
    options.screenshotPath = test_support::MakeTempDir("shot") + "/out.png";
    options.backBufferPath = test_support::MakeTempDir("back") + "/back.png";
    options.writeBackBuffer = &WriteStandInBackBuffer;
    g_BackWrittenAt = 0;
    // 99 is the code returned when the run is refused or the program does not end, so kExitOrderly
    // here can only come from the program's own exit.
    int code = plat::null::RunHeadless(p, options, &StandInProgram, 99);
    EXPECT_EQ(code, kExitOrderly);
    EXPECT_EQ(p.process.exitCode, kExitOrderly);

    std::vector<std::pair<EventKind, uint64_t>> expected = {
        // A click holds its button 40 ms, and the script's clock moves on with it; a tap's button
        // comes up in the instant it went down.
        {EventKind::MouseMove, 100}, {EventKind::LeftDown, 100}, {EventKind::LeftUp, 140},
        {EventKind::KeyDown, 140},   {EventKind::KeyDown, 140},  {EventKind::KeyUp, 140},
        {EventKind::KeyUp, 140},     {EventKind::Char, 190},     {EventKind::MouseMove, 190},
        {EventKind::LeftDown, 190},  {EventKind::LeftUp, 190},   {EventKind::CloseRequest, 390},
    };
    // The sizes must agree before the loop and the fixed indexes below may reach into g_Seen.
    ASSERT_EQ(g_Seen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g_Seen[i].kind, expected[i].first);
        EXPECT_EQ(g_Seen[i].at, expected[i].second);
    }
    EXPECT_EQ(g_Seen[1].x, 5);
    EXPECT_EQ(g_Seen[1].y, 6);
    EXPECT_EQ(g_Seen[3].key, plat::VK_MENU);     // Alt goes down first ...
    EXPECT_EQ(g_Seen[4].key, plat::VK_RETURN);   // ... and the key comes as a system key
    EXPECT_TRUE(g_Seen[4].system);
    EXPECT_EQ(g_Seen[7].ch, 'A');
    EXPECT_EQ(g_Seen[9].x, 7);

    int w = 0, h = 0;
    std::vector<uint8_t> rgb = test_support::ReadPngRgb(options.screenshotPath, w, h);
    ASSERT_EQ(w, 4);
    ASSERT_EQ(h, 2);
    // Five red bits all set, 0x7C00, are widened to a full 255 in the picture.
    EXPECT_EQ(rgb[0], 255);
    EXPECT_EQ(rgb[1], 0);
    // The back buffer's picture is written with the presented one, the right way up.
    EXPECT_EQ(g_BackWrittenAt, 390u);
    rgb = test_support::ReadPngRgb(options.backBufferPath, w, h);
    ASSERT_EQ(w, 4);
    ASSERT_EQ(h, 2);
    // The first pixel of the file is top left and the last is bottom right. Red first and blue
    // last shows that the rows were not written upside down.
    EXPECT_EQ((std::vector<uint8_t>(rgb.begin(), rgb.begin() + 3)), (std::vector<uint8_t>{255, 0, 0}));
    EXPECT_EQ((std::vector<uint8_t>(rgb.end() - 3, rgb.end())), (std::vector<uint8_t>{0, 0, 255}));
}

TEST(HeadlessRun, EndsAfterTheSpanOrTheDefaultAndGivesUpOnAProgramThatIgnoresTheClose) {
    struct Case {
        const char* script;   // null: no script
        // A span of 0 means that none was given: the script's end then decides, or the default
        // span if there is no script either.
        uint64_t spanMs;
        bool ignoreClose;
        uint64_t closeAt;
        int code;
    } cases[] = {
        {"wait 100000\nclick 1 1\n", 2000, false, 2000, kExitOrderly},   // the span cuts the script
        {"wait 500\n", 2000, false, 500, kExitOrderly},                    // the script ends first
        {nullptr, 0, false, plat::null::kDefaultSpanMs, kExitOrderly},
        {nullptr, 1000, true, 1000, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closeAt);
        auto& p = test_support::FreshPlatform();
        g_Seen.clear();
        g_IgnoreClose = c.ignoreClose;
        plat::null::HeadlessOptions options;
        if (c.script) options.scriptPath = WriteScript(c.script);
        options.spanMs = c.spanMs;
        // The close request comes at the script's end or at the span, whichever is earlier: a wait
        // of 100000 is cut at 2000, while one of 500 ends the run at 500.
        EXPECT_EQ(plat::null::RunHeadless(p, options, &StandInProgram, 99), c.code);
        ASSERT_FALSE(g_Seen.empty());
        EXPECT_EQ(g_Seen.back().kind, EventKind::CloseRequest);
        EXPECT_EQ(g_Seen.back().at, c.closeAt);
        EXPECT_EQ(g_Seen.size(), 1u);   // a cut script delivers nothing after the end
        if (c.ignoreClose) {
            // A program that ignores the request gets the grace time on top, and only then does
            // the run return the fallback code 99.
            EXPECT_GE(p.shared.now, c.closeAt + plat::null::kCloseGraceMs);
        }
    }
    g_IgnoreClose = false;
}

// The options are carried from step to step: each one mends the fault before it and brings in the
// next, so every 99 has a single cause.
TEST(HeadlessRun, RefusesAMissingOrBrokenScriptAndAPictureItCannotWrite) {
    auto& p = test_support::FreshPlatform();
    plat::null::HeadlessOptions options;
    options.scriptPath = "/nonexistent/script.txt";
    EXPECT_EQ(plat::null::RunHeadless(p, options, &StandInProgram, 99), 99);
    options.scriptPath = WriteScript("click here\n");
    EXPECT_EQ(plat::null::RunHeadless(p, options, &StandInProgram, 99), 99);
    options.scriptPath = WriteScript("wait 10\n");
    options.screenshotPath = "/nonexistent/folder/out.png";
    EXPECT_EQ(plat::null::RunHeadless(p, options, &StandInProgram, 99), 99);
    // The back buffer's picture: asked for without a writer, or one that cannot be written.
    options.screenshotPath.clear();
    options.backBufferPath = test_support::MakeTempDir("back") + "/back.png";
    EXPECT_EQ(plat::null::RunHeadless(p, options, &StandInProgram, 99), 99);
    options.writeBackBuffer = &WriteStandInBackBuffer;
    // The same path now succeeds, so the refusal just before was due to the writer that was not
    // set.
    EXPECT_EQ(plat::null::RunHeadless(p, options, &StandInProgram, 99), kExitOrderly);
    options.backBufferPath = "/nonexistent/folder/back.png";
    EXPECT_EQ(plat::null::RunHeadless(p, options, &StandInProgram, 99), 99);
}

// A file of static duration made before the platform, as the program's own statics are: at the
// process's end it is destroyed after anything made later.
File g_FileClosedAtTheEnd;

// The body runs in a child process, because it really ends the process and the exit code is what
// gets tested.
TEST(HeadlessRunDeathTest, AStaticClosingItsFileAtTheEndStillFindsThePlatform) {
    EXPECT_EXIT(
        {
            const std::string root = test_support::MakeTempDir("late-close");
            std::ofstream(root + "/LATE.BIN") << "x";
            plat::null::InstallNull(root, root + "/user");
            if (!g_FileClosedAtTheEnd.Open("LATE.BIN", File::kReadOnly)) std::_Exit(2);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST(HeadlessRun, ReadsItsSwitchesFromTheEnvironment) {
    struct Case {
        const char* seconds;
        bool ok;
        uint64_t spanMs;
    } cases[] = {{"5", true, 5000}, {"", true, 0}, {"0", false, 0}, {"1.5", false, 0}, {"-3", false, 0},
                 {"99999999", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.seconds));
        // The last argument lets each case replace the value set by the one before.
        setenv("RZQQV_SECONDS", c.seconds, 1);
        setenv("RZQQV_SCRIPT", "in.txt", 1);
        setenv("RZQQV_SCREENSHOT", "out.png", 1);
        setenv("RZQQV_BACK_SCREENSHOT", "back.png", 1);
        // Fresh options for each case keep a span read earlier from showing up in the next check.
        plat::null::HeadlessOptions options;
        std::string error;
        EXPECT_EQ(plat::null::ReadHeadlessOptions(options, error), c.ok);
        if (c.ok) {
            EXPECT_EQ(options.spanMs, c.spanMs);
            EXPECT_EQ(options.scriptPath, "in.txt");
            EXPECT_EQ(options.screenshotPath, "out.png");
            EXPECT_EQ(options.backBufferPath, "back.png");
        } else {
            // The message has to name the variable at fault, since four of them are set.
            EXPECT_NE(error.find("RZQQV_SECONDS"), std::string::npos);
        }
    }
    // The environment belongs to the whole process, so the variables are removed before other
    // tests run.
    unsetenv("RZQQV_SECONDS");
    unsetenv("RZQQV_SCRIPT");
    unsetenv("RZQQV_SCREENSHOT");
    unsetenv("RZQQV_BACK_SCREENSHOT");
}

}  // namespace
