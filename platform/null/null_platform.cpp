// The headless backend's services.
#include "platform/null/null_platform.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/cursor_file.h"
#include "platform/glyph_renderer.h"
#include "platform/message_box_picture.h"
#include "platform/audio/wave_file.h"
#include "platform/sjis.h"
#include "platform/wall_clock.h"

namespace plat::null {

namespace {
// Never destroyed at the end of the process: the game's own static objects (the message script's
// file, the picture packs) may still close their files through it on the way out, in whatever
// order the statics happen to be destroyed. A new installation replaces the old one at once.
NullPlatform* g_Null = nullptr;
}

// Puts a new backend in place of the old one. `old` owns the previous backend until the function
// returns, so its services still exist while Install swaps in the new ones. References and
// pointers to the earlier backend must not be used after this call.
NullPlatform& InstallNull(const std::string& root, const std::string& userRoot) {
    std::unique_ptr<NullPlatform> old(g_Null);
    g_Null = new NullPlatform(root, userRoot);
    Install(g_Null->MakeServices());
    // The wall clock is pinned to one constant and is separate from the virtual clock in `shared`,
    // which starts at 0 and moves as the services advance it.
    plat::SetFixedWallSeconds(plat::kHeadlessWallSeconds);
    return *g_Null;
}

NullPlatform* Current() { return g_Null; }

// Only `files` needs arguments here. The other members are wired together by their initialisers in
// the class, which run in declaration order: `shared` must stay first, and `files`, `window` and
// `clock` before the services that are handed them.
NullPlatform::NullPlatform(const std::string& root, const std::string& userRoot) : files(root, userRoot) {}

// The table holds plain pointers into this object, so the NullPlatform must live as long as the
// services stay installed.
Services NullPlatform::MakeServices() {
    Services s;
    s.clock = &clock;
    s.window = &window;
    s.input = &input;
    s.cursors = &cursors;
    s.files = &files;
    s.dialogs = &dialogs;
    s.settings = &settings;
    s.instance = &instance;
    s.process = &process;
    s.glyphs = &glyphs;
    s.cd = &cd;
    s.wave = &wave;
    s.movies = &movies;
    s.text = &text;
    s.sockets = &sockets;
    s.memory = &memory;
    return s;
}

bool NullMemory::Grants(size_t bytes) {
    // The size must match exactly: with refuseBytes at 4096 a request for 4096 bytes is refused,
    // while 4095 and 4097 are granted.
    if (refuseBytes == 0 || bytes != refuseBytes) return true;
    s_.Log("memory|refused|" + std::to_string(bytes));
    return false;
}

// Walks the log without taking logLock, so no other thread may be logging meanwhile. The match is
// on the start of a line; an empty prefix matches as soon as the log holds one line.
bool NullPlatform::LogContains(const std::string& prefix) const {
    for (const std::string& line : shared.log)
        if (line.compare(0, prefix.size(), prefix) == 0) return true;
    return false;
}

// ---- Window ------------------------------------------------------------------------------------

bool NullWindow::Create(const char* captionSjis) {
    created_ = true;
    caption = SjisToUtf8(captionSjis);
    s_.Log("window|create|" + caption);
    return true;
}

// A second call does nothing, so the log gets one destroy line for each created window. Size and
// presented picture are left alone, which means WritePng still works afterwards.
void NullWindow::Destroy() {
    if (!created_) return;
    created_ = shown_ = false;
    s_.Log("window|destroy");
}

void NullWindow::Show() {
    shown_ = true;
    s_.Log("window|show");
}

// Starts the picture again as all zero pixels, even when the size is unchanged, and moves the
// serial on because what the window shows has changed. The sizes must not be negative, since they
// are cast to size_t.
void NullWindow::SetClientSize(int width, int height) {
    w_ = width;
    h_ = height;
    presented.assign(static_cast<size_t>(width) * height, 0);
    ++shownSerial_;
}

void NullWindow::Minimise() {
    minimised_ = true;
    s_.Log("window|minimise");
}

void NullWindow::Restore() {
    minimised_ = false;
    s_.Log("window|restore");
}

// A refused switch leaves the state alone and logs nothing. A granted one does not touch the
// client size, which is set through SetClientSize.
bool NullWindow::EnterFullScreen(int width, int height) {
    if (!fullScreenWorks) return false;
    fullScreen = true;
    s_.Log("window|fullscreen|" + std::to_string(width) + "x" + std::to_string(height));
    return true;
}

void NullWindow::LeaveFullScreen() {
    fullScreen = false;
    s_.Log("window|windowed");
}

// Counts as a present and moves the serial even when clipping leaves nothing to copy.
void NullWindow::Present(const uint16_t* pixels, int pitch, int x, int y, int w, int h) {
    ++presentCount;
    ++shownSerial_;
    CopyRect(pixels, pitch, x, y, w, h);
}

void NullWindow::PresentAreas(const uint16_t* pixels, int pitch, const Area* areas, int count) {
    // An empty list is no present at all: neither the count nor the serial moves.
    if (count <= 0) return;
    ++presentCount;
    ++shownSerial_;
    // A picture made anew here has shown nothing yet: every area is copied.
    const bool fresh = presented.size() != static_cast<size_t>(w_) * h_;
    // `fresh` is settled before the loop because the first CopyRect brings `presented` to full
    // size. Tested inside the loop, it would turn false after one area, and the remaining areas
    // marked as shown would stay blank.
    for (int i = 0; i < count; ++i)
        if (fresh || !areas[i].shown) CopyRect(pixels, pitch, areas[i].x, areas[i].y, areas[i].w, areas[i].h);
}

// Source and target share one coordinate system: `pixels` is the client area's pixel (0,0), not
// the rectangle's corner, and `pitch` counts pixels rather than bytes.
void NullWindow::CopyRect(const uint16_t* pixels, int pitch, int x, int y, int w, int h) {
    // `presented` is a public member, so its size is checked again before the row copies below
    // rely on it.
    if (presented.size() != static_cast<size_t>(w_) * h_) presented.assign(static_cast<size_t>(w_) * h_, 0);
    // Clip the rectangle to the client area once, in wide arithmetic, then copy whole rows.
    int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
    // The edges are half-open. In a window 640 wide, x = -10 with w = 50 gives left 0 and right
    // 40, so 40 pixels are copied; x = 630 with w = 50 gives 630 to 640, so 10 are.
    int64_t right = std::min<int64_t>(static_cast<int64_t>(x) + w, w_);
    int64_t bottom = std::min<int64_t>(static_cast<int64_t>(y) + h, h_);
    if (left >= right || top >= bottom) return;
    size_t bytes = static_cast<size_t>(right - left) * sizeof(uint16_t);
    for (int64_t row = top; row < bottom; ++row)
        std::memcpy(&presented[static_cast<size_t>(row) * w_ + left], pixels + row * pitch + left, bytes);
}

bool WriteRgbPng(const std::string& hostPath, int width, int height, const std::vector<uint8_t>& rgb) {
    if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * height * 3) return false;
    FILE* f = std::fopen(hostPath.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error in the calls below by jumping back to this setjmp, which then
    // returns non-zero, and the branch frees the structures and closes the file. Keep objects with
    // destructors out of the code between here and the end, as a jump would skip them.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, rgb.data() + static_cast<size_t>(y) * width * 3);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only at fclose, so a write error can first show here and
    // has to count as a failure.
    return std::fclose(f) == 0;
}

bool WriteRgb555Png(const std::string& hostPath, int width, int height, const uint16_t* pixels, ptrdiff_t pitch) {
    if (width <= 0 || height <= 0 || !pixels) return false;
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    uint8_t* out = rgb.data();
    for (int y = 0; y < height; ++y) {
        const uint16_t* row = pixels + y * pitch;
        for (int x = 0; x < width; ++x, out += 3) {
            const uint16_t p = row[x];
            // Red sits in bits 10 to 14, green in 5 to 9 and blue in 0 to 4; bit 15 is ignored.
            const uint8_t r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
            // Widens 5 bits to 8 by repeating the top three bits at the bottom, so that full range
            // maps to full range: 31 becomes 248 | 7 = 255, 16 becomes 128 | 4 = 132, and 0 stays
            // 0. A plain shift would stop at 248.
            out[0] = static_cast<uint8_t>((r << 3) | (r >> 2));
            out[1] = static_cast<uint8_t>((g << 3) | (g >> 2));
            out[2] = static_cast<uint8_t>((b << 3) | (b >> 2));
        }
    }
    return WriteRgbPng(hostPath, width, height, rgb);
}

// The kept picture has no padding between rows, so the width serves as its pitch. Fails until a
// client size has been set.
bool NullWindow::WritePng(const std::string& hostPath) const {
    if (w_ <= 0 || h_ <= 0 || presented.size() != static_cast<size_t>(w_) * h_) return false;
    return WriteRgb555Png(hostPath, w_, h_, presented.data(), w_);
}

// ---- Input -------------------------------------------------------------------------------------

void NullInput::Push(const Event& ev, uint64_t atMs) { queue_.push_back({atMs, ev}); }

// Both events carry time 0, so they are due at once but still wait behind whatever is already
// queued.
void NullInput::PushKey(int vk, bool system) {
    Event down;
    down.kind = EventKind::KeyDown;
    down.key = vk;
    down.system = system;
    Event up = down;
    up.kind = EventKind::KeyUp;
    Push(down);
    Push(up);
}

void NullInput::PushClick(int x, int y, bool right) {
    Event move;
    move.kind = EventKind::MouseMove;
    move.x = x;
    move.y = y;
    Event down = move;
    down.kind = right ? EventKind::RightDown : EventKind::LeftDown;
    Event up = move;
    up.kind = right ? EventKind::RightUp : EventKind::LeftUp;
    Push(move);
    Push(down);
    Push(up);
}

// Hands out one event at a time in the order pushed; the queue is not sorted by time. An event at
// the front that is not yet due holds back those behind it: after a push for 500 and then one for
// 0, both wait until the clock reads 500.
bool NullInput::PollEvent(Event& ev) {
    // Runs before the queue is looked at, also when it is empty, so an event pushed by the hook
    // can be returned by this same poll.
    if (beforePoll) beforePoll();
    if (queue_.empty() || queue_.front().at > s_.now) return false;
    ev = queue_.front().ev;
    queue_.pop_front();
    // The layer keeps the polled state from the events it hands out.
    switch (ev.kind) {
    // Key state changes when the event is handed out, not when it is pushed, so IsKeyHeld agrees
    // with what the caller has been told so far.
    case EventKind::KeyDown: held_[ev.key] = true; break;
    case EventKind::KeyUp: held_[ev.key] = false; break;
    case EventKind::MouseMove:
    case EventKind::LeftDown:
    case EventKind::LeftUp:
    case EventKind::RightDown:
    case EventKind::RightUp:
        // A button event at (0,0) counts as having no position and takes the cursor's: with the
        // cursor at (120,80) it arrives as (120,80). A real click at (0,0) still works through
        // PushClick, because its move puts the cursor there first.
        if (ev.kind != EventKind::MouseMove && ev.x == 0 && ev.y == 0) {
            ev.x = x_;
            ev.y = y_;
        }
        x_ = ev.x;
        y_ = ev.y;
        break;
    default: break;
    }
    return true;
}

bool NullInput::IsKeyHeld(int virtualKey) {
    // Uses find so that asking about an unknown key adds no entry; such a key counts as not held.
    auto it = held_.find(virtualKey);
    return it != held_.end() && it->second;
}

// ---- Cursors -----------------------------------------------------------------------------------

int NullCursors::Load(const char* gamePath) {
    // The image is decoded only to learn whether the file is a usable cursor, then dropped.
    // Handles count up from 1, leaving 0 for failure, and loading the same file twice gives two
    // handles.
    CursorImage image;
    if (!LoadCursorFile(files_, gamePath, image)) {
        s_.Log(std::string("cursor|missing|") + SjisToUtf8(gamePath));
        return 0;
    }
    int h = next_++;
    s_.Log(std::string("cursor|load|") + SjisToUtf8(gamePath) + "|" + std::to_string(h));
    return h;
}

void NullCursors::Set(int handle) { s_.Log("cursor|set|" + std::to_string(handle)); }

// ---- Dialogs -----------------------------------------------------------------------------------

int NullDialogs::MessageBox(const char* text, const char* caption, BoxIcon icon, BoxButtons buttons) {
    s_.Log("box|" + SjisToUtf8(caption ? caption : "") + "|" + SjisToUtf8(text ? text : ""));
    if (echoToStderr) EchoMessageBox(text, caption);
    if (!picturePath.empty()) {
        MessageBoxPicture box = DrawMessageBox(text, caption, icon, buttons);
        if (!WriteRgbPng(picturePath, box.width, box.height, box.rgb))
            std::fprintf(stderr, "RZQQV: cannot write the message box's picture to %s\n", picturePath.c_str());
    }
    // Scripted answers are used up in order and returned as they stand, without a check against
    // the box's buttons.
    if (!boxAnswers.empty()) {
        int a = boxAnswers.front();
        boxAnswers.pop_front();
        return a;
    }
    return buttons == BoxButtons::YesNo ? BoxYes : BoxOk;
}

// With no answer queued, `result` is left untouched. An empty answer is still taken from the queue
// and clears `result`, and the call reports a cancel.
bool NullDialogs::OpenFileDialog(const char* folder, const char* pattern, std::string& result) {
    s_.Log(std::string("dialog|open|") + SjisToUtf8(folder ? folder : ""));
    if (fileAnswers.empty()) return false;
    result = fileAnswers.front();
    fileAnswers.pop_front();
    return !result.empty();
}

// Draws from the same queue as OpenFileDialog, so answers must be queued in the order in which the
// open and save dialogs will come.
bool NullDialogs::SaveFileDialog(const char* folder, const char* pattern, const char* suggested,
                                 std::string& result) {
    s_.Log(std::string("dialog|save|") + SjisToUtf8(folder ? folder : ""));
    if (fileAnswers.empty()) return false;
    result = fileAnswers.front();
    fileAnswers.pop_front();
    return !result.empty();
}

// ---- Settings ----------------------------------------------------------------------------------

bool NullSettings::GetNumber(const char* key, const char* name, uint32_t& value) {
    auto it = values.find(std::string(key) + "|" + name);
    // A missing entry leaves `value` as it was, so a default the caller put there survives.
    if (it == values.end()) return false;
    value = it->second;
    return true;
}

bool NullSettings::SetNumber(const char* key, const char* name, uint32_t value) {
    values[std::string(key) + "|" + name] = value;
    return true;
}

// ---- Process -----------------------------------------------------------------------------------

void NullProcess::Exit(int code) {
    // The code is recorded and logged before the throw, as nothing after it in this function would
    // run.
    exitCode = code;
    s_.Log("exit|" + std::to_string(code));
    throw ExitRequested{code};
}

// ---- Glyphs ------------------------------------------------------------------------------------

bool NullGlyphs::Render(GlyphFace face, int cellWidth, int cellHeight, unsigned sjisCode, GlyphBitmap& out) {
    // The real renderer: headless runs and tests see the same glyphs as the window.
    return RenderGlyph(face, cellWidth, cellHeight, sjisCode, out);
}

// ---- CD audio ----------------------------------------------------------------------------------

bool NullCdAudio::Init() {
    s_.Log(outputWorks ? "cd|init" : "cd|init-failed");
    return outputWorks;
}

void NullCdAudio::Shutdown() {
    playing_ = false;
    queued_ = 0;
    s_.Log("cd|shutdown");
}

bool NullCdAudio::Open(const char* volumeLabel) {
    std::string label = volumeLabel ? volumeLabel : "";
    if (!discPresent) {
        s_.Log("cd|nodisc|" + SjisToUtf8(label));
        return false;
    }
    open_ = true;
    // The label goes into the path in its own encoding, and only the log lines are converted to
    // UTF-8.
    root_ = "DISC\\" + label + "\\";
    // Cached lengths belong to the disc opened before, whose files may differ.
    lengths_.clear();
    s_.Log("cd|open|" + SjisToUtf8(label));
    return true;
}

void NullCdAudio::Close() {
    open_ = playing_ = false;
    queued_ = 0;
    s_.Log("cd|close");
}

// Looks for a length in the cache, then in the track's wave file (track 2 is TRACK02.WAV under the
// disc's root), and otherwise takes trackLengthMs. The result is cached, so a later change to
// trackLengthMs does not reach a track already asked about.
uint32_t NullCdAudio::TrackLength(int track) {
    auto it = lengths_.find(track);
    if (it != lengths_.end()) return it->second;
    char name[16];
    std::snprintf(name, sizeof name, "TRACK%02d.WAV", track);
    uint32_t length = trackLengthMs;
    media::FileSource file(files_, (root_ + name).c_str());
    media::WaveInfo info;
    if (file.IsOpen() && media::ReadWaveInfo(file, info)) length = info.DurationMs();
    // Advance divides by this length when a track repeats, so it must not be 0.
    length = std::max<uint32_t>(length, 1);
    lengths_[track] = length;
    return length;
}

// Nothing ticks in the background: the methods that depend on the current track call this first to
// catch up, so an end or a change is logged at that moment. A repeating 1000 ms track started at 0
// and asked about at 3700 has endsAt 1000, moves startedAt_ to 1000 + 2 * 1000 = 3000, and on the
// next pass ends at 4000, so the loop returns.
void NullCdAudio::Advance() {
    while (playing_) {
        uint32_t length = TrackLength(track_);
        // A start inside the track shortens its first round: 180000 ms long, started from 60000 at
        // time 5000, it ends at 125000.
        uint64_t endsAt = startedAt_ + (length > startMs_ ? length - startMs_ : 0);
        if (s_.now < endsAt) return;
        // The offset applies to the first round only; a repeat or a queued track begins at its
        // start.
        startMs_ = 0;
        // A queued track goes before repeating, so a looping track gives way at the end of its
        // current round. The new one starts at `endsAt` rather than at the present time, which
        // leaves no gap however late the catching up happens.
        if (queued_) {
            track_ = queued_;
            repeat_ = queuedRepeat_;
            queued_ = 0;
            startedAt_ = endsAt;
            s_.Log("cd|next|" + std::to_string(track_));
        } else if (repeat_) {
            // Jump over whole rounds at once: the clock may have moved far.
            startedAt_ = endsAt + (s_.now - endsAt) / length * length;
        } else {
            playing_ = false;
            s_.Log("cd|end|" + std::to_string(track_));
        }
    }
}

bool NullCdAudio::PlayTrack(int track, uint32_t startMs, bool repeat) {
    if (!open_ || track < 1 || track > 99) return false;
    // A start at or past the end plays from the beginning instead.
    if (startMs >= TrackLength(track)) startMs = 0;
    track_ = track;
    startMs_ = startMs;
    startedAt_ = s_.now;
    repeat_ = repeat;
    // Playing directly drops whatever was queued behind the earlier track.
    queued_ = 0;
    playing_ = true;
    s_.Log("cd|play|" + std::to_string(track) + "|" + std::to_string(startMs) + "|" + (repeat ? "1" : "0"));
    return true;
}

bool NullCdAudio::QueueTrack(int track, bool repeat) {
    if (!open_ || track < 1 || track > 99) return false;
    // Catches up first, so that a track already over by the clock is not taken as playing. In that
    // case the new one starts now and is logged as a play. There is one queue slot, and a later
    // call replaces its track.
    Advance();
    if (!playing_) return PlayTrack(track, 0, repeat);
    queued_ = track;
    queuedRepeat_ = repeat;
    s_.Log("cd|queue|" + std::to_string(track) + "|" + (repeat ? "1" : "0"));
    return true;
}

void NullCdAudio::Stop(uint32_t fadeMs) {
    // Catching up first makes the log name the track that is really playing, and a track that has
    // already ended logs no stop. The fade time is only logged; the track stops at once.
    Advance();
    if (playing_) s_.Log("cd|stop|" + std::to_string(track_) + "|" + std::to_string(fadeMs));
    playing_ = false;
    queued_ = 0;
}

int NullCdAudio::PlayingTrack() {
    Advance();
    return playing_ ? track_ : 0;
}

uint32_t NullCdAudio::PositionMs() {
    Advance();
    // With a start from 60000 at time 5000, the position at 7000 is 62000. After a repeat startMs_
    // is 0 and startedAt_ is the start of the current round.
    return playing_ ? startMs_ + static_cast<uint32_t>(s_.now - startedAt_) : 0;
}

// ---- Wave sound --------------------------------------------------------------------------------

NullWaveSound::Channel* NullWaveSound::At(int channel) {
    if (channel < 0 || channel >= static_cast<int>(channels_.size())) return nullptr;
    return &channels_[channel];
}

bool NullWaveSound::Init(int channels) {
    if (!outputWorks) {
        s_.Log("wave|init-failed");
        return false;
    }
    // Each channel starts empty at volume 100, and a negative count gives none. When the output
    // fails, the function has already returned and the earlier channels remain.
    channels_.assign(channels > 0 ? channels : 0, Channel{});
    s_.Log("wave|init|" + std::to_string(channels));
    return true;
}

void NullWaveSound::Shutdown() {
    channels_.clear();
    s_.Log("wave|shutdown");
}

// The channel is emptied before the file is opened, so a missing or malformed file leaves it
// unloaded rather than with its old sound. Its volume goes back to 100 too, so SetVolume has to
// come after Load.
bool NullWaveSound::Load(int channel, const char* gamePath) {
    Channel* c = At(channel);
    if (!c || !gamePath) return false;
    std::string name = SjisToUtf8(gamePath);
    *c = Channel{};
    media::FileSource file(files_, gamePath);
    if (!file.IsOpen()) {
        s_.Log("wave|missing|" + name);
        return false;
    }
    media::WaveInfo info;
    std::string why;
    if (!media::ReadWaveInfo(file, info, &why)) {
        s_.Log("wave|bad|" + name + "|" + why);
        return false;
    }
    c->loaded = true;
    c->path = name;
    c->lengthMs = info.DurationMs();
    s_.Log("wave|load|" + std::to_string(channel) + "|" + name);
    return true;
}

void NullWaveSound::Unload(int channel) {
    Channel* c = At(channel);
    if (!c || !c->loaded) return;
    *c = Channel{};
    s_.Log("wave|unload|" + std::to_string(channel));
}

bool NullWaveSound::Play(int channel, bool loop) {
    Channel* c = At(channel);
    if (!c || !c->loaded) return false;
    c->playing = true;
    // A loop gets an end the clock will not reach. A 300 ms sound played at 1000 has endsAt 1300:
    // it still plays at 1299 and no longer at 1300.
    c->endsAt = loop ? UINT64_MAX : s_.now + c->lengthMs;
    s_.Log("wave|play|" + std::to_string(channel) + "|" + c->path + (loop ? "|loop" : ""));
    return true;
}

void NullWaveSound::Stop(int channel, uint32_t fadeMs) {
    // IsPlaying also settles a sound whose time has run out and rejects a bad channel, so `c`
    // below cannot be null and a finished sound logs no stop.
    if (!IsPlaying(channel)) return;
    Channel* c = At(channel);
    s_.Log("wave|stop|" + std::to_string(channel) + "|" + std::to_string(fadeMs));
    // A fade only brings the end nearer. With 100 ms left, a 500 ms fade changes nothing, while a
    // looping sound now ends 500 ms from here.
    if (fadeMs == 0)
        c->playing = false;
    else
        c->endsAt = std::min<uint64_t>(c->endsAt, s_.now + fadeMs);
}

bool NullWaveSound::IsPlaying(int channel) {
    Channel* c = At(channel);
    if (!c) return false;
    // The flag is cleared only when someone asks, so read it through this method rather than
    // directly.
    if (c->playing && s_.now >= c->endsAt) c->playing = false;
    return c->playing;
}

void NullWaveSound::SetVolume(int channel, int volume) {
    Channel* c = At(channel);
    if (!c) return;
    c->volume = volume;
    s_.Log("wave|volume|" + std::to_string(channel) + "|" + std::to_string(volume));
}

int NullWaveSound::Volume(int channel) {
    Channel* c = At(channel);
    return c ? c->volume : 0;
}

uint32_t NullWaveSound::LengthMs(int channel) {
    Channel* c = At(channel);
    return c ? c->lengthMs : 0;
}

// ---- Text input --------------------------------------------------------------------------------

void NullTextInput::Start(int x, int y) {
    started = true;
    imeOpen_ = true;
    caretX = x;
    caretY = y;
    s_.Log("text|start");
}

// Text still being composed is dropped without being committed.
void NullTextInput::Stop() {
    started = false;
    imeOpen_ = false;
    composition_.clear();
    s_.Log("text|stop");
}

void NullTextInput::SetCaret(int x, int y, int w, int h, bool visible) {
    caretX = x;
    caretY = y;
    caretW = w;
    caretH = h;
    caretVisible = visible;
}

bool NullTextInput::GetClipboardText(std::string& sjis) {
    s_.Log("text|clipboard-read");
    // When the clipboard cannot be opened, `sjis` keeps its old content; an empty clipboard clears
    // it and also returns false.
    if (!clipboardOpens) return false;
    sjis = clipboard;
    return !clipboard.empty();
}

bool NullTextInput::SetClipboardText(const std::string& sjis) {
    if (!clipboardOpens) return false;
    clipboard = sjis;
    return true;
}

void NullTextInput::SetImeOpen(bool open) {
    imeOpen_ = open;
    if (!open) composition_.clear();
}

void NullTextInput::Compose(const std::string& sjis, int caret) {
    composition_ = sjis;
    // A negative caret, or one past the text, goes to its end: for 4 bytes of text, both -1 and 9
    // become 4.
    compositionCaret_ = caret < 0 || caret > static_cast<int>(sjis.size()) ? static_cast<int>(sjis.size()) : caret;
    s_.Log("text|compose|" + SjisToUtf8(sjis));
}

void NullTextInput::Commit(const std::string& sjis, uint64_t atMs) {
    composition_.clear();
    // Events go to the installed backend's input queue, so this object should belong to that
    // backend. With none installed, the composition is cleared and no event is made.
    NullPlatform* p = Current();
    if (!p) return;
    // Reading the bytes as unsigned keeps one such as 0x82 at 130; where char is signed it would
    // turn negative.
    for (unsigned char c : sjis) {
        Event ev;
        ev.kind = EventKind::Char;
        ev.ch = c;
        p->input.Push(ev, atMs);
    }
}

void NullTextInput::CommitTyped(const std::string& utf8, uint64_t atMs) {
    composition_.clear();
    NullPlatform* p = Current();
    if (!p) return;
    for (const Event& ev : TypedTextEvents(utf8)) p->input.Push(ev, atMs);
}

void NullTextInput::PressKey(int virtualKey) {
    if (NullPlatform* p = Current()) p->input.PushKey(virtualKey);
}

std::string NullTextInput::GetComposition(int& caret) {
    caret = compositionCaret_;
    return composition_;
}

// ---- Sockets -----------------------------------------------------------------------------------

int NullSockets::Connect(const char* host, int port, int timeoutMs) {
    s_.Log(std::string("socket|connect|") + (host ? host : "") + ":" + std::to_string(port));
    auto peer = peers.find(port);
    // The port alone picks the peer; the host name is only logged.
    if (peer == peers.end() || peer->second.refuse) {
        // A refusal costs the time limit on the virtual clock, as a silent host would.
        s_.now += static_cast<uint64_t>(timeoutMs > 0 ? timeoutMs : 0);
        return 0;
    }
    // `connections_` and `sent` grow together and never shrink, so handle h owns entry h - 1 in
    // both. Handles start at 1, which leaves 0 for failure, and are not reused, so what a closed
    // connection sent can still be read.
    connections_.push_back(Connection{port, 0, 0, true});
    sent.emplace_back();
    ++openConnections;
    return static_cast<int>(connections_.size());
}

// Takes all bytes in one go. The peer's answers come from its script and do not depend on what is
// sent.
long NullSockets::Send(int handle, const void* buf, size_t n) {
    if (handle <= 0 || static_cast<size_t>(handle) > connections_.size() || !connections_[handle - 1].open) return -1;
    sent[static_cast<size_t>(handle - 1)].append(static_cast<const char*>(buf), n);
    return static_cast<long>(n);
}

long NullSockets::Receive(int handle, void* buf, size_t n, int timeoutMs) {
    // Asking for 0 bytes is an error, because a result of 0 stands for the peer having closed.
    if (handle <= 0 || static_cast<size_t>(handle) > connections_.size() || n == 0) return -1;
    Connection& c = connections_[static_cast<size_t>(handle - 1)];
    if (!c.open) return -1;
    const ScriptedPeer& peer = peers[c.port];
    const std::string* chunk = nullptr;
    // The chunks come first, then the endless one if set; `end` matters only once neither has
    // anything to give.
    if (c.next < peer.chunks.size()) chunk = &peer.chunks[c.next];
    else if (!peer.endless.empty()) chunk = &peer.endless;
    if (!chunk) {
        switch (peer.end) {
        case ScriptedPeer::End::Close: return 0;
        case ScriptedPeer::End::Error: return -1;
        case ScriptedPeer::End::Silent:
            // Waiting on a silent peer costs the whole time limit in virtual time, so the caller's
            // timeouts run as they would against the real clock.
            s_.now += static_cast<uint64_t>(timeoutMs > 0 ? timeoutMs : 0);
            return -1;
        }
    }
    // One call never crosses into the next chunk. A 10-byte chunk read with n = 4 comes as 4, 4
    // and 2 bytes, with `offset` keeping the place in between.
    const size_t take = std::min(n, chunk->size() - c.offset);
    std::memcpy(buf, chunk->data() + c.offset, take);
    c.offset += take;
    if (c.offset >= chunk->size()) {
        c.offset = 0;
        // Past the last listed chunk `next` stays put while the offset returns to 0, which is what
        // makes the endless chunk repeat.
        if (c.next < peer.chunks.size()) ++c.next;
    }
    return static_cast<long>(take);
}

void NullSockets::Close(int handle) {
    if (handle <= 0 || static_cast<size_t>(handle) > connections_.size()) return;
    Connection& c = connections_[static_cast<size_t>(handle - 1)];
    // Only an open connection lowers the count, so closing twice is harmless to it.
    if (c.open) --openConnections;
    c.open = false;
}

}  // namespace plat::null
