// The race days' test world.
#include "tests/raceday/raceday_world.h"

#include "database/entities/player_params.h"
#include "database/rules/chronicle_census.h"
#include "database/storage/calendar.h"
#include "database/storage/chronicle.h"
#include "database/storage/game_state.h"
#include "database/entities/race_calendar.h"
#include "database/storage/static_objects.h"
#include "events/event_manager.h"
#include "gamekit/frames.h"
#include "gamekit/talk_window.h"
#include "media/custom_glyphs.h"
#include "media/message_context.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "race/race_day_selection.h"
#include "race/race_view.h"
#include "race/winner_picture.h"
#include "raceday/race_weekend.h"
#include "raceday/results_board.h"
#include "tests/race/sample_week.h"
#include "tests/support/project_data.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_support.h"
#include "tools/race_view_files.h"

namespace raceday_test {

// Writes the data folder for the race-day tests once per process and opens and closes the game's
// global state around each test. SetUp starts the main window on that folder, loads the sample
// world, then resets the state and opens the heap, caches, archives and message script, which
// TearDown closes again. UseBusyWeek has to run before SelectWatchedRace, which reads the period,
// week and day already held by the shared selection.
const std::string& RaceDayDataRoot() {
    static const std::string root = [] {
        const std::string sources = std::string(RZQQV_SOURCE_DIR) + "/data";
        const std::string out = test_support::MakeTempDir("raceday-world");
        std::string error;
        // A non-fatal failure, because ASSERT_ macros need a void function and this lambda returns
        // the path. It is reported in the test that first asks for the folder; later tests get the
        // same folder without a new report.
        if (!race_test::WriteSampleWorld(out, error)) ADD_FAILURE() << error;
        test_support::PutProjectMedia(out);
        // The winner picture ends the winner's talk of a watched race.
        if (!test_support::PutBuiltFiles(out, {kWinnerPictureArchive}, test_support::BuiltFile::Link) &&
            !tools::WriteWinnerPictureFile(sources, out, error)) {
            ADD_FAILURE() << error;
        }
        return out;
    }();
    return root;
}

// A failed ASSERT_ leaves only this function, so the steps below it are skipped while TearDown
// still runs.
void RaceDayWorld::SetUp() {
    platform_ = &test_support::StartMainWindow(RaceDayDataRoot());
    ASSERT_TRUE(race_test::LoadSampleWorld());
    // The race days' tests are about the talks and the flow around the races: every race is
    // simulated whole and none is shown.
    KeepRacesUnseen(true);
    ResetGameState();
    ResetChronicle();
    QuietRaceDayEvents(true);
    ASSERT_TRUE(g_ScratchHeap.Init(kScratchHeapBytes));
    // The cache works in this vector's memory, so it must not be resized until TearDown has called
    // Term.
    pool_.resize(kPicturePoolBytes);
    ASSERT_EQ(g_PackPictureCache.InitPool(pool_.data(), kPicturePoolBytes), 1);
    g_StripPictureCache.Init();
    LoadCustomGlyphs();   // the circled runner numbers
    OpenKeyedArchives();
    g_MessageScript.CloseMessageScript();
    ASSERT_EQ(g_MessageScript.OpenMessageScript(32768), 1);
}

// Slots are walked from 0 up to the first invalid one, so a category's valid slots must have no
// gap.
void RaceDayWorld::QuietRaceDayEvents(bool quiet) {
    for (int category : {kEventPreRace, kEventRaceDayStart, kEventAfterRace}) {
        for (uint32_t slot = 0; EventManager::IsSlotValid(category, slot); ++slot)
            EventManager::SetHappened(category, slot, quiet ? 1 : 0);
    }
}

void RaceDayWorld::TearDown() {
    // The board is a window of the whole run: it goes down while the test's platform is there.
    if (IsResultsBoardShown()) {
        SetAutoAdvanceWeeks(0);
        SetRaceCommentOption(3);
        HideResultsBoard();
    }
    CloseTalkWindow();
    ResetMessageWindowState();
    g_MessageScript.CloseMessageScript();
    CloseKeyedArchives();
    g_PackPictureCache.Term();
    g_StripPictureCache.Term();
    g_ScratchHeap.Release();
}

void RaceDayWorld::StartBusyRaceDay() {
    SetAutoAdvanceWeeks(0);
    SetRaceCommentOption(3);
    UseBusyWeek();
}

void RaceDayWorld::UseBusyWeek() {
    race_test::SetSampleDate(3, race_test::FindBusyWeek(3));
    race_test::FillSampleWeek(0);
    SetWeekPhase(2);
    // Days count from 0: 1 is the second race day.
    g_RaceDaySelection.Reset(1);
}

void RaceDayWorld::SelectWatchedRace(uint32_t venue, uint32_t number) {
    RaceDaySelection& s = g_RaceDaySelection;
    s.SetVenueSlot(venue);
    s.SetRaceNumber(number);
    s.SetMark(venue, number, 1);
    s.SetMainSlot(venue);
    // Looked up only after the slot and number are set, and before SetUpRaceDayRace uses the
    // selection.
    s.SetCourse(GetSlotRacecourse(venue, s.period, s.week, s.day, number));
    SetUpRaceDayRace(1);
}

// Times count from the clock at the call: first 200 and every 500 press at 201, 701 and 1201 ms
// and release 40 ms later. Keep `every` above 40, or a press comes no later than the release
// before it.
void RaceDayWorld::ClickEvery(int x, int y, uint64_t first, uint64_t every, uint32_t count) {
    const uint64_t now = platform_->shared.now;
    for (uint32_t k = 0; k < count; ++k) {
        const uint64_t at = now + first + every * k;
        plat::Event move{plat::EventKind::MouseMove};
        move.x = x;
        move.y = y;
        plat::Event down = move, up = move;
        down.kind = plat::EventKind::LeftDown;
        up.kind = plat::EventKind::LeftUp;
        platform_->input.Push(move, at);
        platform_->input.Push(down, at + 1);
        platform_->input.Push(up, at + 41);
    }
}

}  // namespace raceday_test
