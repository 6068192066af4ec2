// The services the game asks of the machine, one narrow interface each, and the registry that
// holds the backend chosen at start.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// ---- Clock -------------------------------------------------------------------------------------
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since the backend started; 64-bit so comparisons never wrap.
    virtual uint64_t NowMs() = 0;
    // Called by waiting loops that found nothing to do: the real clock may sleep a little,
    // the virtual clock moves on so that every wait ends.
    virtual void Idle() = 0;
};

// ---- Window and display ------------------------------------------------------------------------
struct DisplayCaps {
    int bitsPerPixel = 32;
    int screenWidth = 1920;
    int screenHeight = 1080;
    // Usable desktop area (without task bars).
    int workX = 0, workY = 0, workWidth = 1920, workHeight = 1080;
};

class Window {
public:
    virtual ~Window() = default;
    virtual DisplayCaps GetCaps() = 0;
    // Creates the one main window, hidden, titled with a Shift-JIS caption.
    virtual bool Create(const char* captionSjis) = 0;
    virtual bool Exists() = 0;
    virtual void Destroy() = 0;
    virtual void Show() = 0;
    virtual bool IsShown() = 0;
    virtual void SetClientSize(int width, int height) = 0;
    virtual void GetClientSize(int& width, int& height) = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual void GetPosition(int& x, int& y) = 0;
    virtual void Minimise() = 0;
    virtual void Restore() = 0;
    virtual bool IsMinimised() = 0;
    virtual void Raise() = 0;
    // Switches to exclusive full screen at width x height (16 bits per pixel); false when the
    // mode cannot be had, in which case nothing changed.
    virtual bool EnterFullScreen(int width, int height) = 0;
    virtual void LeaveFullScreen() = 0;
    // Copies the dirty rectangle of an RGB555 buffer to the window. `pixels` is the buffer's top
    // row and `pitch` the step in pixels from one row to the one below; a buffer kept bottom-up
    // passes a negative pitch.
    virtual void Present(const uint16_t* pixels, int pitch, int x, int y, int w, int h) = 0;
    // Copies several rectangles of the buffer as one update: what lies between them keeps what
    // the window showed. The default copies their bounding box, which shows the same picture
    // wherever the window already showed the buffer.
    struct Area {
        int x = 0, y = 0, w = 0, h = 0;
        // The window already shows the buffer's pixels here: nothing wrote them since they were
        // presented, and ShownSerial has not moved since. A window that keeps what it shows may
        // leave them; one that does not copies them like the rest.
        bool shown = false;
    };
    // Moves whenever what the window shows may change: every present, from any caller, and
    // whatever else replaces the picture (a new size). A window that never leaves shown areas
    // need not count.
    virtual uint64_t ShownSerial() const { return 0; }
    virtual void PresentAreas(const uint16_t* pixels, int pitch, const Area* areas, int count) {
        if (count <= 0) return;
        int64_t left = areas[0].x, top = areas[0].y;
        int64_t right = left + areas[0].w, bottom = top + areas[0].h;
        for (int i = 1; i < count; ++i) {
            left = std::min<int64_t>(left, areas[i].x);
            top = std::min<int64_t>(top, areas[i].y);
            right = std::max<int64_t>(right, static_cast<int64_t>(areas[i].x) + areas[i].w);
            bottom = std::max<int64_t>(bottom, static_cast<int64_t>(areas[i].y) + areas[i].h);
        }
        Present(pixels, pitch, static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                static_cast<int>(bottom - top));
    }
};

// ---- Events and polled input -------------------------------------------------------------------
enum class EventKind : int {
    None,
    Created,
    FocusGained,
    FocusLost,
    Activated,      // the program became the active application
    Deactivated,
    Moved,
    Minimised,
    Restored,
    KeyDown,        // key: virtual-key code; system: Alt held
    KeyUp,
    Char,           // ch: one byte of Shift-JIS text (a double-byte character comes as two)
    UnheldChar,     // a typed character the game's character set cannot hold: it comes as no text
    Command,        // code: command id; fromAccelerator set when a key combination produced it
    LeftDown, LeftUp, RightDown, RightUp,
    MouseMove,      // x, y in client coordinates
    Wheel,          // delta in 1/120 notches
    CloseRequest,
    Paint,
    Destroyed,
    MovieNotify,    // code: notification, device: movie device id
    WheelSettingChanged,
};

struct Event {
    EventKind kind = EventKind::None;
    int key = 0;
    bool system = false;
    int ch = 0;
    int code = 0;
    bool fromAccelerator = false;
    int x = 0, y = 0;
    int delta = 0;
    int device = 0;
};

// Committed text (UTF-8) as both backends hand it to the program, character by character: a Char
// event for each Shift-JIS byte, and an UnheldChar event for a character the code page cannot hold
// (an emoji, 𠮷) or bytes that are no character (a malformed or overlong UTF-8 sequence, a
// surrogate), which never become a stand-in character.
std::vector<Event> TypedTextEvents(const std::string& utf8);

// Virtual-key codes as the game uses them (the usual desktop numbering).
enum VirtualKey : int {
    VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
    VK_MENU = 0x12, VK_PAUSE = 0x13, VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21,
    VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27,
    VK_DOWN = 0x28, VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_F1 = 0x70,
};

class Input {
public:
    virtual ~Input() = default;
    // Takes at most one pending event; never waits.
    virtual bool PollEvent(Event& ev) = 0;
    // The polled state, kept by the backend from the events it has seen.
    virtual bool IsKeyHeld(int virtualKey) = 0;
    // Cursor in client coordinates of the main window (may lie outside it).
    virtual void GetCursor(int& x, int& y) = 0;
    // Wheel lines per notch as the desktop sets them, or -1 when the desktop has no such setting.
    virtual int SystemWheelLines() = 0;
};

// ---- Cursors -----------------------------------------------------------------------------------
class Cursors {
public:
    virtual ~Cursors() = default;
    // Loads a cursor or animated-cursor file; returns a handle > 0, or 0 when the file is missing
    // or malformed (the caller then uses an empty cursor).
    virtual int Load(const char* gamePath) = 0;
    virtual void Set(int handle) = 0;   // 0 = the system arrow
    virtual void Release(int handle) = 0;
};

// ---- Files and paths ---------------------------------------------------------------------------
enum class OpenMode { Read, Write, ReadWrite, CreateTruncate };

class Files {
public:
    virtual ~Files() = default;
    // Game paths are Shift-JIS, relative to the installation folder, with '\' separators. Files
    // the game writes land in the player's data folder, and reads look there first.
    // Returns a handle > 0, or 0 on failure. Writers open alone; readers share with readers.
    virtual int Open(const char* gamePath, OpenMode mode) = 0;
    virtual void Close(int handle) = 0;
    // Both return the count transferred, or -1 on failure.
    virtual long Read(int handle, void* buf, size_t n) = 0;
    virtual long Write(int handle, const void* buf, size_t n) = 0;
    // Seeks from the start; returns the new position or -1.
    virtual long Seek(int handle, long pos) = 0;
    virtual long Size(int handle) = 0;
    virtual bool Exists(const char* gamePath) = 0;
    virtual bool Remove(const char* gamePath) = 0;
    // Replaces `to` by `from` in one step (used for writing a file safely).
    virtual bool Rename(const char* from, const char* to) = 0;
    // Puts everything written through the handle on the disk (fsync); false when the disk refuses.
    virtual bool Flush(int handle) = 0;
    // Puts the folder's names on the disk, so renames and removals in it last through a power cut.
    virtual bool FlushFolder(const char* gameFolder) = 0;
    // Makes `bytes` the whole new content of the file, durably: written beside it, flushed to the
    // disk and renamed over it. On any failure (a full disk, say) the old file stays whole and
    // the result is false.
    virtual bool ReplaceWhole(const char* gamePath, const void* bytes, size_t n) = 0;
    // The host path a game path maps to (existing names matched case-insensitively): the file a
    // read would open, or where a new file would be written.
    virtual std::string HostPath(const char* gamePath) = 0;
    // Lists the names (Shift-JIS) in a game folder that match a pattern with '*' and '?'.
    virtual std::vector<std::string> List(const char* gameFolder, const char* pattern) = 0;
    // The installation folder is the current folder again (after file dialogs).
    virtual void ResetCurrentFolder() = 0;
};

// ---- Dialogs -----------------------------------------------------------------------------------
enum class BoxIcon { None, Information, Warning, Error, Question };
enum class BoxButtons { Ok, OkCancel, YesNo };
enum BoxResult { BoxOk = 1, BoxCancel = 2, BoxYes = 6, BoxNo = 7 };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Texts are Shift-JIS.
    virtual int MessageBox(const char* text, const char* caption, BoxIcon icon, BoxButtons buttons) = 0;
    // File dialogs: fill `result` with the chosen game path; false when cancelled.
    virtual bool OpenFileDialog(const char* folder, const char* pattern, std::string& result) = 0;
    virtual bool SaveFileDialog(const char* folder, const char* pattern, const char* suggested,
                                std::string& result) = 0;
};

// ---- Settings (two small numbers kept per user) ------------------------------------------------
class Settings {
public:
    virtual ~Settings() = default;
    virtual bool GetNumber(const char* key, const char* name, uint32_t& value) = 0;
    virtual bool SetNumber(const char* key, const char* name, uint32_t value) = 0;
    // Removes what a copy that ended while writing the settings left behind; called only while
    // this process holds the single-instance lock, so no running copy's write is in the way.
    virtual void RemoveLeftovers() = 0;
};

// ---- Single instance ---------------------------------------------------------------------------
class Instance {
public:
    virtual ~Instance() = default;
    // True when another instance already runs under this name; otherwise this process now holds it.
    virtual bool OtherInstanceRuns(const char* name) = 0;
    // Asks the other instance to restore and raise its window; true when it was asked, false when
    // the holder could not be told to (it runs elsewhere, or it is not this program).
    virtual bool RaiseOtherInstance(const char* name) = 0;
    // True while this process holds the lock (OtherInstanceRuns said no other runs and a lock
    // could be had): no other copy then writes the player's files, so what a copy that ended left
    // half done is this one's to settle.
    virtual bool HoldsLock() const = 0;
};

// ---- Process -----------------------------------------------------------------------------------
// Thrown by the headless backend instead of ending the process, so tests can watch the exit.
struct ExitRequested {
    int code;
};

class Process {
public:
    virtual ~Process() = default;
    [[noreturn]] virtual void Exit(int code) = 0;
};

// ---- Glyphs ------------------------------------------------------------------------------------
struct GlyphBitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> bits;   // one byte per pixel, 0 or 1, rows top to bottom
};

enum class GlyphFace { Gothic, GothicVertical, Mincho };

class Glyphs {
public:
    virtual ~Glyphs() = default;
    // Renders one Shift-JIS character (one byte, or lead << 8 | trail) into a cell of the size,
    // from the top left, baseline where the face puts it. The face's em is cellHeight pixels; the
    // character is scaled across so that its advance fills cellWidth (so a full-width character
    // in a half-width cell comes out squeezed). The vertical face gives a double-byte character
    // in a square cell in its vertical form, turned a quarter turn anticlockwise (text output
    // turns it back); single bytes stay upright, so vertical text shows them sideways.
    // False, with a blank cell, when the font file is missing or lacks the character.
    virtual bool Render(GlyphFace face, int cellWidth, int cellHeight, unsigned sjisCode,
                        GlyphBitmap& out) = 0;
};

// ---- CD audio (music tracks played from files standing in for the disc) -------------------------
class CdAudio {
public:
    virtual ~CdAudio() = default;
    // Starts and ends the music output; Init is false when there is no sound output to be had.
    virtual bool Init() = 0;
    virtual void Shutdown() = 0;
    // Finds the disc by its volume label; false when no such disc is there.
    virtual bool Open(const char* volumeLabel) = 0;
    virtual void Close() = 0;
    // The disc's root folder as a game path ending in '\' ("" while no disc is open).
    virtual std::string RootPath() = 0;
    // Plays a track from a position in it; with repeat it starts again whenever it ends, unless a
    // queued track takes over. False when the disc has no such track.
    virtual bool PlayTrack(int track, uint32_t startMs, bool repeat) = 0;
    // Lets a track follow the one that plays (it starts at once when nothing plays).
    virtual bool QueueTrack(int track, bool repeat) = 0;
    // Stops the music and forgets a queued track; a fade lets it die away over that time.
    virtual void Stop(uint32_t fadeMs) = 0;
    // The track that plays (0 when none) and the position in it.
    virtual int PlayingTrack() = 0;
    virtual uint32_t PositionMs() = 0;
};

// ---- Wave sound (short sounds, one per mixing channel) ------------------------------------------
class WaveSound {
public:
    virtual ~WaveSound() = default;
    // Opens the output with that many mixing channels; false when there is no sound output.
    virtual bool Init(int channels) = 0;
    virtual void Shutdown() = 0;
    // Loads a wave file onto a channel, replacing what it held; false when the file is missing or
    // is no wave file we can play.
    virtual bool Load(int channel, const char* gamePath) = 0;
    virtual void Unload(int channel) = 0;
    // Plays the channel's sound from its start.
    virtual bool Play(int channel, bool loop) = 0;
    virtual void Stop(int channel, uint32_t fadeMs) = 0;
    virtual bool IsPlaying(int channel) = 0;
    virtual void SetVolume(int channel, int volume) = 0;   // 0-100, linear
};

// ---- Movies ------------------------------------------------------------------------------------
// The code of a MovieNotify event when a movie played to its end.
constexpr int kMovieNotifySuccessful = 1;

class Movies {
public:
    virtual ~Movies() = default;
    // Opens a movie file; returns a device id > 0, or 0 when the file is missing or cannot be
    // decoded. The picture stays hidden until the movie is placed and made visible.
    virtual int Open(const char* gamePath) = 0;
    // Plays from the start or from where it stopped. The end is reported once, by Poll.
    virtual bool Play(int device, bool fromStart) = 0;
    virtual void Stop(int device) = 0;
    virtual void Close(int device) = 0;
    // The rectangle of the window's client area the picture is drawn into (scaled to fit).
    virtual void Place(int device, int x, int y, int w, int h) = 0;
    virtual void SetVisible(int device, bool visible) = 0;
    // The movie's own picture size.
    virtual void GetSize(int device, int& w, int& h) = 0;
    // Draws the frames that are due; when a movie has played to its end, fills `ev` with a
    // MovieNotify event (code kMovieNotifySuccessful, its device) and returns true, once.
    virtual bool Poll(Event& ev) = 0;
};

// ---- Text input (input method and clipboard) ---------------------------------------------------
class TextInput {
public:
    virtual ~TextInput() = default;
    virtual void Start(int caretX, int caretY) = 0;    // characters arrive as Char events
    virtual void Stop() = 0;
    // The caret in client coordinates: the input method puts its candidate window there.
    virtual void SetCaret(int x, int y, int w, int h, bool visible) = 0;
    virtual bool GetClipboardText(std::string& sjis) = 0;
    virtual bool SetClipboardText(const std::string& sjis) = 0;
    virtual bool IsImeOpen() = 0;
    virtual void SetImeOpen(bool open) = 0;
    // The text the input method is composing (Shift-JIS), not yet committed, with the caret inside
    // it as a byte offset; empty while nothing is composed. Committed text arrives as Char events.
    virtual std::string GetComposition(int& caret) = 0;
};

// ---- Sockets (blocking TCP over IPv4, each wait bounded) -----------------------------------------
class Sockets {
public:
    virtual ~Sockets() = default;
    // Connects to an IPv4 host (dotted digits or a name) within timeoutMs; a handle > 0, or 0 when
    // the host is unknown, the connection is refused or the time ran out.
    virtual int Connect(const char* host, int port, int timeoutMs) = 0;
    // The count sent (all of it or an error: -1).
    virtual long Send(int handle, const void* buf, size_t n) = 0;
    // Waits at most timeoutMs for bytes: the count received, 0 when the peer closed, -1 on an
    // error or when the time ran out.
    virtual long Receive(int handle, void* buf, size_t n, int timeoutMs) = 0;
    virtual void Close(int handle) = 0;
};

// ---- Memory --------------------------------------------------------------------------------------
// Whether the machine grants one of the game's large blocks (the game takes them from the C heap
// itself). Without this service every block is granted; the headless backend can refuse one so
// that the out-of-memory paths can be run.
class Memory {
public:
    virtual ~Memory() = default;
    virtual bool Grants(size_t bytes) = 0;
};

// ---- The registry ------------------------------------------------------------------------------
struct Services {
    Clock* clock = nullptr;
    Window* window = nullptr;
    Input* input = nullptr;
    Cursors* cursors = nullptr;
    Files* files = nullptr;
    Dialogs* dialogs = nullptr;
    Settings* settings = nullptr;
    Instance* instance = nullptr;
    Process* process = nullptr;
    Glyphs* glyphs = nullptr;
    CdAudio* cd = nullptr;
    WaveSound* wave = nullptr;
    Movies* movies = nullptr;
    TextInput* text = nullptr;
    Sockets* sockets = nullptr;
    Memory* memory = nullptr;
};

// The backend in force; installed once by the program's entry or the test harness.
Services& Get();
void Install(const Services& services);

}  // namespace plat
