// The race view's scenery loader: the one second thread of the program, which assembles the
// scenery and the runner sprites of a shown race while the main thread shows the intro and the
// header. It shares with the main thread only its done and stop flags, the view's flag word and
// the scenery memory.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

class LoaderThread {
public:
    using Body = int (*)(void* argument);
    // Makes the thread that runs `entry`; false when it cannot be had. Tests put in one that fails
    // (the scenery is then loaded on the main thread) or one that holds the thread back.
    using ThreadMaker = bool (*)(std::thread& thread, std::function<void()> entry);

    LoaderThread() = default;
    ~LoaderThread();
    LoaderThread(const LoaderThread&) = delete;
    LoaderThread& operator=(const LoaderThread&) = delete;

    // Clears done and stop and starts `body` on a thread of its own; false (done again 1) when no
    // thread could be made, in which case the caller runs the body itself.
    bool Start(Body body);
    // 1 when no thread is held or it has ended; else handles one pending window message first.
    int IsDone();
    // Makes sure the thread has ended and forgets it: a join, never a kill.
    void Terminate();
    // Handles window messages until the thread has ended, then Terminate.
    void Wait();
    // Asks the loader to give up, waits until it has, then Wait. Nothing without a thread.
    void Stop();
    // Back to idle before a race: no thread (one still held is stopped), done 1, stop 0.
    void Reset();

    bool HoldsThread() const { return held_; }
    bool IsLoadDone() const { return done_.load() != 0; }
    bool IsStopRequested() const { return stop_.load() != 0; }
    // Asks the loader to give up at its next poll, without waiting.
    void RequestStop() { stop_.store(1); }

    // One stop poll of a build routine (`runner` -1 between groups of pictures): true when the
    // loader is asked to stop, and then done is 1.
    bool PollStop(const char* routine, int runner);
    void MarkDone() { done_.store(1); }

    // A data file the loader cannot open (a name that lives as long as the program): it gives up, and the main thread shows the fatal box
    // once the loader has ended (a fatal exit from the loader would wait for itself).
    void RecordFileFailure(const char* file);
    bool HasFileFailure() const { return fileFailure_.load() != 0; }
    // On the main thread: when the loader met a file it could not open, waits for it to end and
    // ends the program through the file-open box.
    void ReportFileFailure();

    static void SetThreadMaker(ThreadMaker maker);   // null: a standard thread
    // Called at every stop poll, on the thread that polls (tests: null).
    static void SetPollHook(std::function<void(const char* routine, int runner)> hook);

private:
    std::thread thread_;
    bool held_ = false;
    std::atomic<uint32_t> done_{1};
    std::atomic<uint32_t> stop_{0};
    std::atomic<uint32_t> fileFailure_{0};
    std::atomic<const char*> failedFile_{nullptr};
    std::atomic<bool> exited_{true};   // set by the thread as its last act
};

extern LoaderThread g_LoaderThread;

// Stops the loader when it runs: the program's shutdown calls it before anything the loader reads
// is released.
void StopLoaderThread();

// The loader's body: the three steps on g_RaceView in order (backdrops, runner sprites, corner
// scenery), each setting its readiness flag; a stop or a file that cannot be opened ends it early.
// The argument is ignored and the result is 0.
int LoadCourseScenery(void* argument);

// True while the calling thread runs the loader's body.
bool IsInLoaderBody();
