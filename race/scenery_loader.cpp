// The scenery loader thread, its body and the race view's steps around it.
#include "race/scenery_loader.h"


#include "database/storage/fatal.h"
#include "framework/app.h"
#include "framework/archive.h"
#include "platform/platform.h"
#include "race/course_geometry.h"
#include "race/race_conditions.h"
#include "race/race_sound.h"
#include "race/race_view.h"

LoaderThread g_LoaderThread;

namespace {

bool MakeStandardThread(std::thread& thread, std::function<void()> entry) {
    try {
        thread = std::thread(std::move(entry));
    } catch (...) {
        return false;
    }
    return true;
}

LoaderThread::ThreadMaker g_ThreadMaker = MakeStandardThread;
std::function<void(const char*, int)> g_PollHook;

thread_local bool t_InLoaderBody = false;

// A short real pause while waiting for the other thread. The platform's idle is not used: it
// moves the headless clock, and a headless run must draw the same frames whether the scenery was
// loaded on the loader's thread or on this one.
void PauseForLoader() { std::this_thread::sleep_for(std::chrono::microseconds(200)); }

struct InLoaderBody {
    InLoaderBody() { t_InLoaderBody = true; }
    ~InLoaderBody() { t_InLoaderBody = false; }
};

}  // namespace

// ---- LoaderThread ---------------------------------------------------------------------------------

LoaderThread::~LoaderThread() {
    // The program ends through the platform's exit, never here; a test binary's end still must not
    // leave a joinable thread behind.
    if (held_) {
        stop_.store(1);
        thread_.join();
        held_ = false;
    }
}

void LoaderThread::SetThreadMaker(ThreadMaker maker) { g_ThreadMaker = maker ? maker : MakeStandardThread; }

void LoaderThread::SetPollHook(std::function<void(const char*, int)> hook) { g_PollHook = std::move(hook); }

bool LoaderThread::Start(Body body) {
    Stop();
    // Cleared here, before the thread exists, so that a stop issued before the body runs is kept.
    fileFailure_.store(0);
    stop_.store(0);
    done_.store(0);
    exited_.store(false);
    std::function<void()> entry = [this, body] {
        body(nullptr);
        exited_.store(true);
    };
    if (!g_ThreadMaker(thread_, std::move(entry)) || !thread_.joinable()) {
        exited_.store(true);
        done_.store(1);
        return false;
    }
    held_ = true;
    return true;
}

int LoaderThread::IsDone() {
    if (!held_ || exited_.load()) return 1;
    g_App.PumpMessages();
    return exited_.load() ? 1 : 0;
}

void LoaderThread::Terminate() {
    if (!held_) return;
    // The thread has ended or is about to (its body is over): this returns at once.
    thread_.join();
    held_ = false;
}

void LoaderThread::Wait() {
    // Once the body has marked itself done the thread only returns: no message is handled then,
    // so a wait after a finished load handles as many messages as no wait at all.
    while (held_ && done_.load() == 0 && !IsDone()) PauseForLoader();
    Terminate();
}

void LoaderThread::Stop() {
    if (!held_) return;
    stop_.store(1);
    while (done_.load() == 0) PauseForLoader();
    Wait();
}

void LoaderThread::Reset() {
    Stop();
    done_.store(1);
    stop_.store(0);
    fileFailure_.store(0);
}

bool LoaderThread::PollStop(const char* routine, int runner) {
    if (g_PollHook) g_PollHook(routine, runner);
    if (stop_.load() == 0) return false;
    done_.store(1);
    return true;
}

void LoaderThread::RecordFileFailure(const char* file) {
    failedFile_.store(file);
    fileFailure_.store(1);
    stop_.store(1);
}

void LoaderThread::ReportFileFailure() {
    if (!HasFileFailure()) return;
    Wait();
    fileFailure_.store(0);
    FatalFileOpen(failedFile_.load());
}

void StopLoaderThread() { g_LoaderThread.Stop(); }

bool IsInLoaderBody() { return t_InLoaderBody; }

int LoadCourseScenery(void*) {
    InLoaderBody inBody;
    // Each step returns 0 when it was stopped or met a file it cannot open; the later steps then
    // do not run and their readiness flags stay clear.
    if (g_RaceView.LoadBackdrops() && g_RaceView.LoadRunnerSprites()) g_RaceView.LoadCornerScenery();
    g_LoaderThread.MarkDone();
    return 0;
}

// ---- The race view's steps ------------------------------------------------------------------------

namespace {

// Opens the scenery archive for a step; a file that will not open gives the loader up (or, on the
// main thread outside the loader, ends the program at once).
bool OpenSceneryArchive(Archive& archive) {
    if (archive.Open(kSceneryArchive)) return true;
    if (IsInLoaderBody())
        g_LoaderThread.RecordFileFailure(kSceneryArchive);
    else
        FatalFileOpen(kSceneryArchive);
    return false;
}

}  // namespace

void RaceView::LoadCourse() {
    courseMap.previousPoint = -1;
    courseMap.currentPoint = -1;
    if (!LoadCourseGeometry(g_RaceCourse)) return;
    const uint8_t first = g_CourseGeometry.FirstPoint(g_RaceSurface, g_RaceDistanceIndex);
    if (first != kNoCourseIndex) courseMap.currentPoint = first;
}

int RaceView::LoadBackdrops() {
    Archive archive;
    if (!OpenSceneryArchive(archive) || !BuildBackdrops(archive)) return 0;
    archive.Close();
    flags.Set(kViewBackdropsReady);
    return 1;
}

int RaceView::LoadRunnerSprites() {
    Archive archive;
    if (!OpenSceneryArchive(archive)) return 0;
    // The parade has built the side views already when it kept the scenery memory.
    if (!flags.Has(kViewSceneryKept) && !BuildSideSprites(archive, false)) return 0;
    if (!BuildInsetAndStraightSprites(archive)) return 0;
    archive.Close();
    flags.Set(kViewSpritesReady);
    return 1;
}

int RaceView::LoadCornerScenery() {
    Archive archive;
    if (!OpenSceneryArchive(archive) || !BuildCornerScenery(archive)) return 0;
    archive.Close();
    flags.Set(kViewCornerReady);
    return 1;
}

void RaceView::WaitForSceneryStep(uint16_t readyFlag) {
    while (!flags.Has(readyFlag) && !g_LoaderThread.IsLoadDone()) PauseForLoader();
    g_LoaderThread.ReportFileFailure();
}

void RaceView::StartSceneryLoader() {
    plat::Clock* clock = plat::Get().clock;
    const uint64_t start = clock ? clock->NowMs() : 0;
    if (!g_LoaderThread.Start(LoadCourseScenery)) LoadCourseScenery(nullptr);
    LoadCourse();
    WaitForSceneryStep(kViewBackdropsReady);
    if (!clock) return;
    while (clock->NowMs() < start + 3000) {
        bool pumped = false;
        if (IsSkipKeyDown(pumped)) break;
        if (!pumped) clock->Idle();
    }
}

void RaceView::FinishSceneryLoader() {
    WaitForSceneryStep(kViewCornerReady);
    g_LoaderThread.Wait();
    g_LoaderThread.ReportFileFailure();
}
