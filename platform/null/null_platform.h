// The headless backend: a virtual clock, scripted input, the presented picture kept in memory and
// a log of everything a person would have seen or heard, for tests and headless runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/host_files.h"
#include "platform/movie/movie_player.h"
#include "platform/platform.h"

namespace plat::null {

class NullPlatform;

// Installs a fresh headless backend whose installation folder is `root` and returns it; with a
// `userRoot`, the game's writes go there and its reads look there first.
NullPlatform& InstallNull(const std::string& root, const std::string& userRoot = "");
// The installed headless backend (null before the first InstallNull).
NullPlatform* Current();

// State every headless service shares: the virtual clock and the log. A line may be logged from
// the scenery loader's thread too; tests read the log while no loader runs.
struct Shared {
    uint64_t now = 0;
    std::vector<std::string> log;   // UTF-8 lines such as "box|caption|text", "cursor|3"
    void Log(const std::string& line) {
        std::lock_guard<std::mutex> lock(logLock);
        log.push_back(line);
    }
    std::mutex logLock;
};

class NullClock : public Clock {
public:
    explicit NullClock(Shared& s) : s_(s) {}
    uint64_t NowMs() override { return s_.now; }
    void Idle() override { s_.now += 1; }
private:
    Shared& s_;
};

// Writes 8-bit RGB rows (width * height * 3 bytes) as a PNG file; false on failure.
bool WriteRgbPng(const std::string& hostPath, int width, int height, const std::vector<uint8_t>& rgb);
// Writes an RGB555 picture as a PNG file: `pixels` is its top row and `pitch` the step in pixels
// from one row to the one below (negative for a picture kept bottom-up); false on failure.
bool WriteRgb555Png(const std::string& hostPath, int width, int height, const uint16_t* pixels, ptrdiff_t pitch);

class NullWindow : public Window {
public:
    explicit NullWindow(Shared& s) : s_(s) {}
    DisplayCaps caps;
    bool fullScreenWorks = true;
    std::string caption;             // UTF-8
    bool fullScreen = false;
    std::vector<uint16_t> presented; // the whole client area as last presented
    int presentCount = 0;

    DisplayCaps GetCaps() override { return caps; }
    bool Create(const char* captionSjis) override;
    bool Exists() override { return created_; }
    void Destroy() override;
    void Show() override;
    bool IsShown() override { return shown_; }
    void SetClientSize(int width, int height) override;
    void GetClientSize(int& width, int& height) override { width = w_; height = h_; }
    void MoveTo(int x, int y) override { x_ = x; y_ = y; }
    void GetPosition(int& x, int& y) override { x = x_; y = y_; }
    void Minimise() override;
    void Restore() override;
    bool IsMinimised() override { return minimised_; }
    void Raise() override { s_.Log("window|raise"); }
    bool EnterFullScreen(int width, int height) override;
    void LeaveFullScreen() override;
    void Present(const uint16_t* pixels, int pitch, int x, int y, int w, int h) override;
    // One present (one count) that copies only the areas themselves, leaving those the window
    // already shows.
    void PresentAreas(const uint16_t* pixels, int pitch, const Area* areas, int count) override;
    uint64_t ShownSerial() const override { return shownSerial_; }
    // Writes the presented picture as a PNG file; false on failure.
    bool WritePng(const std::string& hostPath) const;
private:
    void CopyRect(const uint16_t* pixels, int pitch, int x, int y, int w, int h);
    Shared& s_;
    bool created_ = false, shown_ = false, minimised_ = false;
    int w_ = 0, h_ = 0, x_ = 0, y_ = 0;
    uint64_t shownSerial_ = 0;
};

class NullInput : public Input {
public:
    explicit NullInput(Shared& s) : s_(s) {}
    int systemWheelLines = -1;
    // Scripted input: an event becomes visible once the virtual clock reaches its time.
    void Push(const Event& ev, uint64_t atMs = 0);
    void PushKey(int vk, bool system = false);          // key down, then key up
    void PushClick(int x, int y, bool right = false);   // move, button down, button up
    size_t Pending() const { return queue_.size(); }
    void Clear() { queue_.clear(); }
    // Runs at the start of every poll (a headless run watches for its end here).
    std::function<void()> beforePoll;
    void SetCursor(int x, int y) { x_ = x; y_ = y; }
    void SetKeyHeld(int vk, bool held) { held_[vk] = held; }

    bool PollEvent(Event& ev) override;
    bool IsKeyHeld(int virtualKey) override;
    void GetCursor(int& x, int& y) override { x = x_; y = y_; }
    int SystemWheelLines() override { return systemWheelLines; }
private:
    struct Pending_ { uint64_t at; Event ev; };
    Shared& s_;
    std::deque<Pending_> queue_;
    std::map<int, bool> held_;
    int x_ = -1, y_ = -1;
};

class NullCursors : public Cursors {
public:
    NullCursors(Shared& s, Files& f) : s_(s), files_(f) {}
    int Load(const char* gamePath) override;
    void Set(int handle) override;
    void Release(int handle) override {}
private:
    Shared& s_;
    Files& files_;
    int next_ = 1;
};

class NullDialogs : public Dialogs {
public:
    explicit NullDialogs(Shared& s) : s_(s) {}
    std::deque<int> boxAnswers;                 // answers of the next boxes (default Ok or Yes)
    std::deque<std::string> fileAnswers;        // game paths; empty = cancelled
    bool echoToStderr = false;                  // headless runs: boxes also go to stderr
    std::string picturePath;                    // when set, every box's picture goes there as a PNG
    int MessageBox(const char* text, const char* caption, BoxIcon icon, BoxButtons buttons) override;
    bool OpenFileDialog(const char* folder, const char* pattern, std::string& result) override;
    bool SaveFileDialog(const char* folder, const char* pattern, const char* suggested,
                        std::string& result) override;
private:
    Shared& s_;
};

class NullSettings : public Settings {
public:
    std::map<std::string, uint32_t> values;    // "key|name"
    int leftoverSweeps = 0;                    // how often RemoveLeftovers was asked for
    bool GetNumber(const char* key, const char* name, uint32_t& value) override;
    bool SetNumber(const char* key, const char* name, uint32_t value) override;
    void RemoveLeftovers() override { ++leftoverSweeps; }
};

class NullInstance : public Instance {
public:
    explicit NullInstance(Shared& s) : s_(s) {}
    bool otherRuns = false;
    bool otherRaised = true;   // whether the other instance could be asked to the front
    bool lockHeld = true;      // whether a start that runs holds a lock (false: none could be had)
    bool OtherInstanceRuns(const char* name) override { return otherRuns; }
    bool HoldsLock() const override { return !otherRuns && lockHeld; }
    bool RaiseOtherInstance(const char* name) override {
        s_.Log("instance|raise-other");
        return otherRaised;
    }
private:
    Shared& s_;
};

class NullProcess : public Process {
public:
    explicit NullProcess(Shared& s) : s_(s) {}
    int exitCode = -1;
    // Records the exit and throws ExitRequested so the caller's stack unwinds to the test.
    [[noreturn]] void Exit(int code) override;
private:
    Shared& s_;
};

class NullGlyphs : public Glyphs {
public:
    bool Render(GlyphFace face, int cellWidth, int cellHeight, unsigned sjisCode,
                GlyphBitmap& out) override;
};

// Records every call; a track or sound "plays" for its length in virtual time. The disc is
// always there (unless told otherwise) with its root at "DISC\<label>\"; a track file found
// there gives the track its length, any other track lasts trackLengthMs.
class NullCdAudio : public CdAudio {
public:
    NullCdAudio(Shared& s, Files& f) : s_(s), files_(f) {}
    bool outputWorks = true;
    bool discPresent = true;
    uint32_t trackLengthMs = 180000;
    bool Init() override;
    void Shutdown() override;
    bool Open(const char* volumeLabel) override;
    void Close() override;
    std::string RootPath() override { return open_ ? root_ : std::string(); }
    bool PlayTrack(int track, uint32_t startMs, bool repeat) override;
    bool QueueTrack(int track, bool repeat) override;
    void Stop(uint32_t fadeMs) override;
    int PlayingTrack() override;
    uint32_t PositionMs() override;
private:
    uint32_t TrackLength(int track);
    void Advance();   // lets the virtual disc play up to the clock's time
    Shared& s_;
    Files& files_;
    bool open_ = false, playing_ = false, repeat_ = false, queuedRepeat_ = false;
    std::string root_;
    int track_ = 0, queued_ = 0;
    uint64_t startedAt_ = 0;
    uint32_t startMs_ = 0;
    std::map<int, uint32_t> lengths_;
};

// Records every call; a sound loads only from a well-formed wave file and plays for its length.
class NullWaveSound : public WaveSound {
public:
    NullWaveSound(Shared& s, Files& f) : s_(s), files_(f) {}
    bool outputWorks = true;
    bool Init(int channels) override;
    void Shutdown() override;
    bool Load(int channel, const char* gamePath) override;
    void Unload(int channel) override;
    bool Play(int channel, bool loop) override;
    void Stop(int channel, uint32_t fadeMs) override;
    bool IsPlaying(int channel) override;
    void SetVolume(int channel, int volume) override;
    // What a channel holds, for tests: its volume (0-100) and the length of its sound.
    int Volume(int channel);
    uint32_t LengthMs(int channel);
private:
    struct Channel {
        bool loaded = false, playing = false;
        std::string path;   // UTF-8
        uint32_t lengthMs = 0;
        uint64_t endsAt = 0;
        int volume = 100;
    };
    Channel* At(int channel);
    Shared& s_;
    Files& files_;
    std::vector<Channel> channels_;
};

// The shared movie player over the headless window and clock, logging what it does.
class NullMovies : public media::MoviePlayer {
public:
    NullMovies(Shared& s, Files& f, Window& w, Clock& c)
        : media::MoviePlayer(f, w, c, [&s](const std::string& line) { s.Log(line); }) {}
};

// The input method and clipboard of the tests: they compose and commit text, type keys and fill
// the clipboard; committed text reaches the game as Char events, one per byte, like the real one.
class NullTextInput : public TextInput {
public:
    explicit NullTextInput(Shared& s) : s_(s) {}
    std::string clipboard;          // Shift-JIS
    bool clipboardOpens = true;     // false: the clipboard cannot be opened
    // What the game last asked for.
    bool started = false;
    int caretX = 0, caretY = 0, caretW = 0, caretH = 0;
    bool caretVisible = false;

    // Shows composing text (Shift-JIS, caret as a byte offset) as the input method would.
    void Compose(const std::string& sjis, int caret = -1);
    // Commits text: the composition ends and every byte becomes a Char event at the given time.
    // Any bytes go, so a lead byte whose trail byte never comes can be sent on its own.
    void Commit(const std::string& sjis, uint64_t atMs = 0);
    // Commits text as the window's input method hands it over (UTF-8), made into events as the
    // window backend makes them: a character the code page cannot hold comes as UnheldChar.
    void CommitTyped(const std::string& utf8, uint64_t atMs = 0);
    // A key pressed and released (virtual-key code).
    void PressKey(int virtualKey);

    void Start(int caretX, int caretY) override;
    void Stop() override;
    void SetCaret(int x, int y, int w, int h, bool visible) override;
    bool GetClipboardText(std::string& sjis) override;
    bool SetClipboardText(const std::string& sjis) override;
    bool IsImeOpen() override { return imeOpen_; }
    void SetImeOpen(bool open) override;
    std::string GetComposition(int& caret) override;
private:
    Shared& s_;
    bool imeOpen_ = false;
    std::string composition_;
    int compositionCaret_ = 0;
};

// A scripted transport: each port has a peer that refuses, or accepts and answers with its chunks
// (one per receive), then closes, fails or stays silent. What a connection sent is kept; each
// connect is logged as "socket|connect|host:port".
struct ScriptedPeer {
    enum class End { Close, Error, Silent };
    bool refuse = false;
    std::vector<std::string> chunks;
    End end = End::Close;
    // Sends this chunk again and again after the others, without end (when not empty).
    std::string endless;
};

class NullSockets : public Sockets {
public:
    explicit NullSockets(Shared& s) : s_(s) {}
    int Connect(const char* host, int port, int timeoutMs) override;
    long Send(int handle, const void* buf, size_t n) override;
    long Receive(int handle, void* buf, size_t n, int timeoutMs) override;
    void Close(int handle) override;

    // Ports without a peer refuse.
    std::map<int, ScriptedPeer> peers;
    // The bytes sent on each connection, in connection order.
    std::vector<std::string> sent;
    int openConnections = 0;

private:
    struct Connection {
        int port = 0;
        size_t next = 0;
        size_t offset = 0;
        bool open = false;
    };
    Shared& s_;
    std::vector<Connection> connections_;
};

// Grants every block except those of exactly `refuseBytes` bytes (0: refuses none); each refusal
// is logged as "memory|refused|<bytes>".
class NullMemory : public Memory {
public:
    explicit NullMemory(Shared& s) : s_(s) {}
    size_t refuseBytes = 0;
    bool Grants(size_t bytes) override;
private:
    Shared& s_;
};

class NullPlatform {
public:
    explicit NullPlatform(const std::string& root, const std::string& userRoot = "");
    Services MakeServices();
    bool LogContains(const std::string& prefix) const;

    Shared shared;
    NullClock clock{shared};
    NullWindow window{shared};
    NullInput input{shared};
    HostFiles files;
    NullCursors cursors{shared, files};
    NullDialogs dialogs{shared};
    NullSettings settings;
    NullInstance instance{shared};
    NullProcess process{shared};
    NullGlyphs glyphs;
    NullCdAudio cd{shared, files};
    NullWaveSound wave{shared, files};
    NullMovies movies{shared, files, window, clock};
    NullTextInput text{shared};
    NullSockets sockets{shared};
    NullMemory memory{shared};
};

}  // namespace plat::null
