// Closing the window while the main thread waits for the race view's scenery loader: the program's
// shutdown stops the loader before anything it reads is released, and ends with the close code.
#include <gtest/gtest.h>

#include <thread>

#include "framework/app.h"
#include "game/game_flow.h"
#include "gamekit/program_entry.h"
#include "race/course_scenery.h"
#include "race/race_runner.h"
#include "race/scenery_loader.h"
#include "tests/game/program_reset.h"
#include "tests/support/test_support.h"
#include "tools/archive_writer.h"

namespace {

TEST(SceneryLoaderClose, AWindowCloseWhileWaitingForTheLoaderEndsTheProgramWithNoThreadLeft) {
    ForgetEarlierRun();
    plat::null::NullPlatform& p = test_support::FreshPlatform();
    ASSERT_TRUE(InitApplication());
    g_App.closeHandler = OnMainWindowClose;
    // A scenery archive without pictures: the loader opens it and finds nothing to read.
    ASSERT_TRUE(archive_tool::ArchiveWriter().WriteFile(p.files.Root() + "/" + kSceneryArchive));
    g_RunnerCount = 4;
    // The loader keeps working until it is asked to stop, so the close comes while the main thread
    // waits for it.
    bool stopSeen = false;
    LoaderThread::SetPollHook([&](const char*, int) {
        while (!g_LoaderThread.IsStopRequested()) std::this_thread::yield();
        stopSeen = true;
    });
    ASSERT_TRUE(g_LoaderThread.Start(LoadCourseScenery));
    plat::Event close;
    close.kind = plat::EventKind::CloseRequest;
    p.input.Push(close);
    int code = -1;
    try {
        g_LoaderThread.Wait();
        ADD_FAILURE() << "the program went on";
    } catch (const plat::ExitRequested& e) {
        code = e.code;
    }
    LoaderThread::SetPollHook(nullptr);
    EXPECT_EQ(code, kExitOrderly);
    EXPECT_TRUE(stopSeen);
    EXPECT_FALSE(g_LoaderThread.HoldsThread());
    EXPECT_TRUE(g_LoaderThread.IsLoadDone());
    ForgetEarlierRun();
}

}  // namespace
