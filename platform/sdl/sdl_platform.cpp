// The real backend over SDL2.
#include "platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "platform/audio/sdl_audio.h"
#include "platform/cursor_file.h"
#include "platform/host_files.h"
#include "platform/host_sockets.h"
#include "platform/instance_lock.h"
#include "platform/message_box_picture.h"
#include "platform/null/null_platform.h"
#include "platform/settings_file.h"
#include "platform/sjis.h"
#include "platform/wall_clock.h"
#include "platform/user_folder.h"

namespace plat::sdl {

namespace {

// ---- Clock -------------------------------------------------------------------------------------
// What a waiting loop that found nothing to do sleeps: every idle turn of the game polls the
// window and its screens, so 1 ms kept an idle window at several per cent of a core; 2 ms halves
// that and stays short against the 16 ms of a frame (a timed wait ends at most 2 ms late).
constexpr uint32_t kIdleSleepMs = 2;

// Time comes from SDL's millisecond counter, which counts from SDL's start, so the values serve
// for differences and not as a time of day. The 64-bit counter does not wrap; a 32-bit one would
// after about 49 days.
class SdlClock : public Clock {
public:
    uint64_t NowMs() override { return SDL_GetTicks64(); }
    void Idle() override { SDL_Delay(kIdleSleepMs); }
};

// ---- Window ------------------------------------------------------------------------------------
class SdlWindow : public Window {
public:
    SdlWindow() {
        // One entry for each 15-bit colour, so Present converts a pixel with a single lookup.
        lut_.resize(32768);
        for (uint32_t p = 0; p < 32768; ++p) {
            uint32_t r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
            // Each 5-bit channel becomes 8 bits by repeating its top three bits below it, so both
            // ends of the range are reached: 31 gives 248 | 7 = 255, 16 gives 128 | 4 = 132 and 0
            // stays 0. Alpha is always full.
            lut_[p] = 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) |
                      ((b << 3) | (b >> 2));
        }
    }
    ~SdlWindow() override { Destroy(); }

    SDL_Window* Handle() { return window_; }

    // Only display 0 is asked. When SDL cannot tell the desktop's mode, the depth and screen size
    // keep the defaults of DisplayCaps.
    DisplayCaps GetCaps() override {
        DisplayCaps caps;
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            caps.bitsPerPixel = SDL_BITSPERPIXEL(mode.format);
            // SDL counts only the colour bits, so a mode with 8 unused bits in each 4-byte pixel
            // reports 24. It is passed on as 32, the space a pixel really takes.
            if (caps.bitsPerPixel == 24 && SDL_BYTESPERPIXEL(mode.format) == 4) caps.bitsPerPixel = 32;
            caps.screenWidth = mode.w;
            caps.screenHeight = mode.h;
        }
        SDL_Rect usable;
        // The usable bounds leave out what the desktop reserves, such as panels. Without them the
        // whole screen counts as the work area.
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
            caps.workX = usable.x;
            caps.workY = usable.y;
            caps.workWidth = usable.w;
            caps.workHeight = usable.h;
        } else {
            caps.workWidth = caps.screenWidth;
            caps.workHeight = caps.screenHeight;
        }
        return caps;
    }

    // Makes the window hidden, and a renderer for it; Show brings it up later. The texture is not
    // made here but in SetClientSize, and until then Present returns without drawing.
    bool Create(const char* captionSjis) override {
        window_ = SDL_CreateWindow(SjisToUtf8(captionSjis).c_str(), 0, 0, 800, 600, SDL_WINDOW_HIDDEN);
        if (!window_) return false;
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        // The second attempt asks for SDL's software renderer, so a machine without usable
        // acceleration still gets a picture.
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) return false;
        return true;
    }
    bool Exists() override { return window_ != nullptr; }
    // Goes from the dependent to the owner: the texture belongs to the renderer and the renderer
    // to the window. Clearing the pointers makes a second call, such as the destructor's, do
    // nothing, and makes Exists answer false.
    void Destroy() override {
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        texture_ = nullptr;
        renderer_ = nullptr;
        window_ = nullptr;
    }
    void Show() override {
        if (!window_) return;
        SDL_ShowWindow(window_);
        SDL_RaiseWindow(window_);
    }
    bool IsShown() override { return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN); }
    // Sets the size of the window and, with it, of the game's picture. Texture, staging buffer,
    // logical size and texW_/texH_ change together, because Present clips and computes its row
    // offsets from texW_ and texH_.
    void SetClientSize(int width, int height) override {
        if (!window_) return;
        SDL_SetWindowSize(window_, width, height);
        // Both start at 0, so the first real size builds the texture. A later call with the same
        // size keeps the picture already drawn.
        if (width != texW_ || height != texH_) {
            if (texture_) SDL_DestroyTexture(texture_);
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                         width, height);
            texW_ = width;
            texH_ = height;
            staging_.assign(static_cast<size_t>(width) * height, 0xFF000000u);
            // With a logical size SDL scales the picture to the window, keeping its proportions
            // with bars at the sides if needed, and maps mouse events back to picture coordinates.
            SDL_RenderSetLogicalSize(renderer_, width, height);
        }
    }
    // In full screen the window has the desktop's size, but the caller works in picture
    // coordinates, so the picture's size is returned instead. Without a window, and not in full
    // screen, both are 0.
    void GetClientSize(int& width, int& height) override {
        width = height = 0;
        if (window_) SDL_GetWindowSize(window_, &width, &height);
        if (fullScreen_) {
            width = texW_;
            height = texH_;
        }
    }
    // A move is ignored in full screen, where the window covers the desktop.
    void MoveTo(int x, int y) override {
        if (window_ && !fullScreen_) SDL_SetWindowPosition(window_, x, y);
    }
    void GetPosition(int& x, int& y) override {
        x = y = 0;
        if (window_) SDL_GetWindowPosition(window_, &x, &y);
    }
    void Minimise() override {
        if (window_) SDL_MinimizeWindow(window_);
    }
    void Restore() override {
        if (window_) SDL_RestoreWindow(window_);
    }
    bool IsMinimised() override { return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED); }
    // Restores before raising, since raising alone does not bring back a minimised window.
    void Raise() override {
        if (!window_) return;
        SDL_RestoreWindow(window_);
        SDL_RaiseWindow(window_);
    }
    bool EnterFullScreen(int, int) override {
        if (!window_) return false;
        // The picture is scaled to the desktop's mode: no mode switch is needed for 800 x 600.
        if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return false;
        fullScreen_ = true;
        return true;
    }
    void LeaveFullScreen() override {
        if (!window_) return;
        SDL_SetWindowFullscreen(window_, 0);
        fullScreen_ = false;
    }
    // Copies one rectangle of the game's 16-bit picture to the screen. `pixels` points at the top
    // left of the whole picture, not of the rectangle, and `pitch` counts pixels, not bytes. The
    // same x and y therefore apply to the source, the staging buffer and the texture.
    void Present(const uint16_t* pixels, int pitch, int x, int y, int w, int h) override {
        if (!texture_ || w <= 0 || h <= 0) return;
        // Clipping at the left and top shortens the rectangle as well as moving it: x = -10 with w
        // = 50 becomes x = 0 with w = 40. The size is tested again after all four edges, as a
        // rectangle wholly outside ends at zero or less.
        if (x < 0) { w += x; x = 0; }
        if (y < 0) { h += y; y = 0; }
        if (x + w > texW_) w = texW_ - x;
        if (y + h > texH_) h = texH_ - y;
        if (w <= 0 || h <= 0) return;
        for (int row = y; row < y + h; ++row) {
            const uint16_t* src = pixels + static_cast<ptrdiff_t>(row) * pitch + x;
            uint32_t* dst = staging_.data() + static_cast<size_t>(row) * texW_ + x;
            // The mask drops the top bit, which carries no colour in this format and would index
            // past the 32768 entries of the table.
            for (int i = 0; i < w; ++i) dst[i] = lut_[src[i] & 0x7FFF];
        }
        SDL_Rect r{x, y, w, h};
        // The source pointer starts at the rectangle's first pixel, while the pitch is that of a
        // full staging row in bytes, 4 for each pixel.
        SDL_UpdateTexture(texture_, &r, staging_.data() + static_cast<size_t>(y) * texW_ + x,
                          texW_ * 4);
        // The whole texture is drawn even for a small rectangle, because the contents of the back
        // buffer are not kept from one present to the next. The texture holds the rest of the
        // picture from earlier calls.
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    // Size of the picture, not of the window: the two differ in full screen. Both are 0 until
    // SetClientSize has run.
    int texW_ = 0, texH_ = 0;
    bool fullScreen_ = false;
    std::vector<uint32_t> lut_;
    // The picture in 32 bits, texW_ pixels to a row without padding.
    std::vector<uint32_t> staging_;
};

// ---- Cursors: the desktop's cursor files, animated ones stepped by the clock --------------------
class SdlCursors : public Cursors {
public:
    explicit SdlCursors(Files& files) : files_(files) {}
    ~SdlCursors() override {
        for (auto& [h, c] : cursors_)
            for (SDL_Cursor* f : c.frames) SDL_FreeCursor(f);
        if (empty_) SDL_FreeCursor(empty_);
    }
    // Turns a cursor file into one SDL cursor for each frame and returns a handle, or 0 on
    // failure. Nothing is stored unless every frame succeeds: when one fails, the cursors made so
    // far are freed.
    int Load(const char* gamePath) override {
        CursorImage image;
        if (!LoadCursorFile(files_, gamePath, image)) return 0;
        Loaded c;
        for (CursorFrame& fr : image.frames) {
            // The surface borrows the frame's pixels without copying them, so `image` has to
            // outlive it. The cursor keeps its own copy, which is why the surface can be freed
            // straight after.
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(fr.argb.data(), fr.width, fr.height, 32,
                                                                fr.width * 4, SDL_PIXELFORMAT_ARGB8888);
            SDL_Cursor* cur = s ? SDL_CreateColorCursor(s, fr.hotX, fr.hotY) : nullptr;
            if (s) SDL_FreeSurface(s);
            if (!cur) {
                for (SDL_Cursor* done : c.frames) SDL_FreeCursor(done);
                return 0;
            }
            c.frames.push_back(cur);
        }
        c.sequence = image.sequence;
        c.delays = image.delaysMs;
        int h = next_++;
        cursors_[h] = std::move(c);
        return h;
    }
    // Restarts the animation from its first step, even when the same handle is set again. 0
    // selects the desktop's own cursor, and a handle that is not loaded shows an empty one.
    void Set(int handle) override {
        current_ = handle;
        step_ = 0;
        stepStarted_ = SDL_GetTicks64();
        Apply();
    }
    void Release(int handle) override {
        auto it = cursors_.find(handle);
        if (it == cursors_.end()) return;
        // The cursor in use is swapped for the desktop's before its frames are freed, so current_
        // never names a cursor that has gone.
        if (current_ == handle) Set(0);
        for (SDL_Cursor* f : it->second.frames) SDL_FreeCursor(f);
        cursors_.erase(it);
    }
    // Steps an animated cursor; called whenever input is polled.
    void Animate() {
        auto it = cursors_.find(current_);
        // A sequence of fewer than two steps has nothing to animate; neither has the desktop's
        // cursor nor an empty one, as they are not in the map.
        if (it == cursors_.end() || it->second.sequence.size() < 2) return;
        uint64_t now = SDL_GetTicks64();
        uint32_t delay = it->second.delays[step_];
        if (now - stepStarted_ < delay) return;
        // At most one step is taken per call, and the next delay counts from now. With a delay of
        // 100 ms and a poll after 130 ms, the following step comes no sooner than 230 ms, so a
        // stalled loop does not race through the frames it missed.
        step_ = (step_ + 1) % it->second.sequence.size();
        stepStarted_ = now;
        Apply();
    }

private:
    // `sequence` lists, step by step, which entry of `frames` to show, so a frame can appear more
    // than once. `delays` is indexed by the step as well, not by the frame.
    struct Loaded {
        std::vector<SDL_Cursor*> frames;
        std::vector<uint32_t> sequence, delays;
    };
    // Shows what current_ and step_ select. It changes neither, so Set and Animate update them
    // first.
    void Apply() {
        if (current_ == 0) {
            SDL_SetCursor(SDL_GetDefaultCursor());
            SDL_ShowCursor(SDL_ENABLE);
            return;
        }
        auto it = cursors_.find(current_);
        if (it == cursors_.end()) {
            // An empty cursor: nothing is shown.
            if (!empty_) {
                static const uint8_t zero[4] = {0, 0, 0, 0};
                // Data and mask bits that are both 0 make a pixel transparent. At 8 x 4 a row is
                // one byte, so the four zero bytes fill the whole cursor. It is made once and kept
                // until the destructor.
                empty_ = SDL_CreateCursor(zero, zero, 8, 4, 0, 0);
            }
            if (empty_) SDL_SetCursor(empty_);
            return;
        }
        SDL_SetCursor(it->second.frames[it->second.sequence[step_]]);
        SDL_ShowCursor(SDL_ENABLE);
    }
    Files& files_;
    std::map<int, Loaded> cursors_;
    SDL_Cursor* empty_ = nullptr;
    // Handles start at 1, since 0 means a failed load to the caller of Load and the desktop's
    // cursor to Set. They are not reused after a Release.
    int next_ = 1;
    int current_ = 0;
    size_t step_ = 0;
    uint64_t stepStarted_ = 0;
};

// ---- Input -------------------------------------------------------------------------------------
int ToVirtualKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return VK_F1 + (k - SDLK_F1);
    // SDL numbers the keypad 1 to 9 and puts 0 after the 9, so 0 lies outside this range and has
    // its own case below.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return 0x61 + (k - SDLK_KP_1);
    switch (k) {
    case SDLK_KP_0: return 0x60;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT: case SDLK_RALT: return VK_MENU;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_KP_MULTIPLY: return 0x6A;
    case SDLK_KP_PLUS: return 0x6B;
    case SDLK_KP_MINUS: return 0x6D;
    case SDLK_KP_PERIOD: return 0x6E;
    case SDLK_KP_DIVIDE: return 0x6F;
    default: return 0;
    }
}

// Turns SDL's events into the game's. One SDL event may give none, one or several, so they pass
// through the queue pending_ and PollEvent hands them out one at a time in order. Translate also
// keeps the held keys and the mouse position, which IsKeyHeld and GetCursor report without asking
// SDL. These are therefore only as fresh as the last event translated.
class SdlInput : public Input {
public:
    SdlInput(SdlWindow& win, SdlCursors& cursors) : win_(win), cursors_(cursors) {}

    bool PollEvent(Event& ev) override {
        // Each poll also does two regular chores: it answers a request to bring the window forward
        // and steps the animated cursor. A loop that stops polling stops both.
        if (TakeRaiseRequest()) win_.Raise();
        cursors_.Animate();
        // A loop, because an SDL event that means nothing to the game adds nothing to the queue.
        // False is returned only once SDL's own queue is empty too.
        while (pending_.empty()) {
            SDL_Event e;
            if (!SDL_PollEvent(&e)) return false;
            Translate(e);
        }
        ev = pending_.front();
        pending_.pop_front();
        return true;
    }
    bool IsKeyHeld(int vk) override {
        // Looked up with find, so that asking about a key never pressed does not add it to the
        // map.
        auto it = held_.find(vk);
        return it != held_.end() && it->second;
    }
    void GetCursor(int& x, int& y) override {
        x = x_;
        y = y_;
    }
    int SystemWheelLines() override { return -1; }

private:
    void Add(EventKind kind) {
        Event ev;
        ev.kind = kind;
        pending_.push_back(ev);
    }
    void Translate(const SDL_Event& e) {
        switch (e.type) {
        case SDL_QUIT: Add(EventKind::CloseRequest); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE: Add(EventKind::CloseRequest); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: Add(EventKind::FocusGained); Add(EventKind::Activated); break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // A key let go while another window has the focus may not be reported here, and
                // would otherwise seem held for good.
                held_.clear();
                Add(EventKind::FocusLost);
                Add(EventKind::Deactivated);
                break;
            case SDL_WINDOWEVENT_MINIMIZED: Add(EventKind::Minimised); break;
            case SDL_WINDOWEVENT_RESTORED: Add(EventKind::Restored); break;
            case SDL_WINDOWEVENT_EXPOSED: Add(EventKind::Paint); break;
            case SDL_WINDOWEVENT_MOVED: Add(EventKind::Moved); break;
            // -1 for both marks the pointer as outside the window, the same as before the first
            // mouse event.
            case SDL_WINDOWEVENT_LEAVE: x_ = y_ = -1; break;
            default: break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            int vk = ToVirtualKey(e.key.keysym.sym);
            if (!vk) break;
            bool down = e.type == SDL_KEYDOWN;
            // Set for repeats too: while a key stays down SDL sends further key-down events, and
            // each becomes another KeyDown.
            held_[vk] = down;
            Event ev;
            ev.kind = down ? EventKind::KeyDown : EventKind::KeyUp;
            ev.key = vk;
            // Alt itself is tested besides the modifier, since the modifier may already be clear
            // when Alt's own release arrives.
            ev.system = (e.key.keysym.mod & KMOD_ALT) != 0 || vk == VK_MENU;
            pending_.push_back(ev);
            // Keys that the desktop turns into control characters.
            if (down && (vk == VK_BACK || vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE)) {
                Event ch;
                ch.kind = EventKind::Char;
                ch.ch = vk;
                pending_.push_back(ch);
            }
            break;
        }
        case SDL_TEXTINPUT:
            // One SDL event can carry several characters, each of which may need more than one
            // event.
            for (const Event& ch : TypedTextEvents(e.text.text)) pending_.push_back(ch);
            break;
        case SDL_MOUSEMOTION: {
            // SDL has already mapped the position to the logical size set in SetClientSize, so
            // these are picture coordinates even when the window is scaled.
            x_ = e.motion.x;
            y_ = e.motion.y;
            Event ev;
            ev.kind = EventKind::MouseMove;
            ev.x = x_;
            ev.y = y_;
            pending_.push_back(ev);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            x_ = e.button.x;
            y_ = e.button.y;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            Event ev;
            // Only the left and right buttons give events. For another button the break leaves the
            // whole case, with just the position updated.
            if (e.button.button == SDL_BUTTON_LEFT)
                ev.kind = down ? EventKind::LeftDown : EventKind::LeftUp;
            else if (e.button.button == SDL_BUTTON_RIGHT)
                ev.kind = down ? EventKind::RightDown : EventKind::RightUp;
            else
                break;
            ev.x = x_;
            ev.y = y_;
            pending_.push_back(ev);
            break;
        }
        case SDL_MOUSEWHEEL: {
            Event ev;
            ev.kind = EventKind::Wheel;
            int steps = e.wheel.y;
            // A flipped device reports the opposite sign, so y = -1 becomes 1 and gives a delta of
            // 120, the Windows unit for one notch.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
            ev.delta = steps * 120;
            pending_.push_back(ev);
            break;
        }
        default: break;
        }
    }

    SdlWindow& win_;
    SdlCursors& cursors_;
    std::deque<Event> pending_;
    std::map<int, bool> held_;
    int x_ = -1, y_ = -1;
};

// ---- Dialogs -----------------------------------------------------------------------------------
// The message box is a small window of our own showing the shared picture: over the game's window
// and tied to it when that is shown, else centred on the screen. It answers Enter, Escape and a
// click on a button; the game's window takes no input meanwhile. A request to end the program
// (SIGTERM, SIGINT) closes the box as Escape does and stays queued, so the program then ends as it
// would at any other time.
class SdlDialogs : public Dialogs {
public:
    explicit SdlDialogs(SdlWindow& win) : win_(win) {}
    // Draws the box, runs its own event loop in Answer and returns only once there is an answer,
    // so the game stands still meanwhile.
    int MessageBox(const char* text, const char* caption, BoxIcon icon, BoxButtons buttons) override {
        // A log keeps the words whether or not anybody sees the box.
        EchoMessageBox(text, caption);
        MessageBoxPicture box = DrawMessageBox(text, caption, icon, buttons);
        SDL_Window* owner = win_.IsShown() ? win_.Handle() : nullptr;
        int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
        if (owner) {
            int ox = 0, oy = 0, ow = 0, oh = 0;
            SDL_GetWindowPosition(owner, &ox, &oy);
            SDL_GetWindowSize(owner, &ow, &oh);
            // Centres the box over the owner: an owner at 100 that is 800 wide puts a box 300 wide
            // at 100 + 250 = 350.
            x = ox + (ow - box.width) / 2;
            y = oy + (oh - box.height) / 2;
        }
        std::string title = SjisToUtf8(MessageBoxCaption(caption));
        SDL_Window* window = SDL_CreateWindow(title.c_str(), x, y, box.width, box.height, SDL_WINDOW_HIDDEN);
        // Without a window nobody can be asked, so a yes/no question counts as answered with No
        // and any other box as acknowledged.
        if (!window) return buttons == BoxButtons::YesNo ? BoxNo : BoxOk;
        // The window's surface first: SDL may make the window anew for it, which would lose the tie.
        SDL_GetWindowSurface(window);
        if (owner) SDL_SetWindowModalFor(window, owner);
        SDL_ShowWindow(window);
        SDL_RaiseWindow(window);
        Paint(window, box);
        int answer = Answer(window, box);
        // Has to be asked while the box still exists, as destroying it takes its focus away.
        bool hadFocus = SDL_GetKeyboardFocus() == window;
        SDL_DestroyWindow(window);
        // Handed back only after the loop has ended; pushed earlier, they would come straight back
        // to Answer.
        for (SDL_Event& e : deferred_) SDL_PushEvent(&e);
        deferred_.clear();
        if (owner) {
            SDL_RaiseWindow(owner);
            // The focus the box took goes back to the game's window, even where no window manager
            // would hand it back: a screen without the focus takes no input.
            if (hadFocus) SDL_SetWindowInputFocus(owner);
        }
        return answer;
    }
    bool OpenFileDialog(const char*, const char*, std::string&) override { return false; }
    bool SaveFileDialog(const char*, const char*, const char*, std::string&) override { return false; }

private:
    // Fetches the window's surface anew at each call, because a change of size makes the earlier
    // one invalid. The picture is packed, 3 bytes to a pixel, and the blit converts it to the
    // window's format.
    static void Paint(SDL_Window* window, MessageBoxPicture& box) {
        SDL_Surface* target = SDL_GetWindowSurface(window);
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(box.rgb.data(), box.width, box.height, 24,
                                                                  box.width * 3, SDL_PIXELFORMAT_RGB24);
        if (target && picture) {
            SDL_BlitSurface(picture, nullptr, target, nullptr);
            SDL_UpdateWindowSurface(window);
        }
        if (picture) SDL_FreeSurface(picture);
    }

    // Waits until the box is answered. Window events for other windows and the request to quit are
    // kept in deferred_; other input that does not concern the box is dropped, so it does not
    // reach the game afterwards.
    int Answer(SDL_Window* window, MessageBoxPicture& box) {
        Uint32 id = SDL_GetWindowID(window);
        // The answer of the button the mouse went down on, or 0 for none.
        int pressed = 0;
        for (;;) {
            SDL_Event e;
            // The timeout only bounds a single wait; the box itself does not expire.
            if (!SDL_WaitEventTimeout(&e, 100)) continue;
            switch (e.type) {
            case SDL_QUIT:
                deferred_.push_back(e);
                return box.escapeAnswer;
            case SDL_WINDOWEVENT:
                if (e.window.windowID != id) {
                    deferred_.push_back(e);
                } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    return box.escapeAnswer;
                } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                           e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    Paint(window, box);
                }
                break;
            // Keys count wherever the desktop sends them: the box is the one thing that listens.
            case SDL_KEYDOWN:
                // Repeats are skipped so that an Enter or Escape already held when the box opens
                // does not answer it at once.
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) return box.enterAnswer;
                if (e.key.keysym.sym == SDLK_ESCAPE) return box.escapeAnswer;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.windowID == id && e.button.button == SDL_BUTTON_LEFT)
                    pressed = MessageBoxAnswerAt(box, e.button.x, e.button.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.windowID == id && e.button.button == SDL_BUTTON_LEFT) {
                    // A click answers when the button goes up over the button it went down on.
                    if (pressed && MessageBoxAnswerAt(box, e.button.x, e.button.y) == pressed) return pressed;
                    // Released elsewhere: the press is forgotten, so a new click has to start on a
                    // button again.
                    pressed = 0;
                }
                break;
            default: break;
            }
        }
    }

    SdlWindow& win_;
    // What the game's window was told while the box was up, handed back to it afterwards.
    std::vector<SDL_Event> deferred_;
};

// ---- Process -----------------------------------------------------------------------------------
class SdlProcess : public Process {
public:
    [[noreturn]] void Exit(int code) override {
        // The holder's record goes with the holder, where a record is the lock.
        ReleaseInstanceLocks();
        SDL_Quit();
        // _exit does not flush stdio's buffers, so text still waiting in an open stream would be
        // lost without this.
        std::fflush(nullptr);
        _exit(code);   // static destructors do not run
    }
};

// ---- Text input: the input method's committed and composing text, and the clipboard ------------
// Committed text becomes Char events in SdlInput. The composition is watched here as SDL adds its
// events, so the edit field can show it; the candidate window goes where the edit field's caret is.
class SdlTextInput : public TextInput {
public:
    // The watch receives this object's address, so the object must stay where it is until the
    // destructor takes the watch off.
    SdlTextInput() {
        // Long compositions arrive whole instead of cut at 32 bytes.
        SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
        SDL_AddEventWatch(&SdlTextInput::Watch, this);
    }
    ~SdlTextInput() override { SDL_DelEventWatch(&SdlTextInput::Watch, this); }

    // Only the position is known here, so the caret counts as 1 x 16 until SetCaret gives its real
    // size.
    void Start(int x, int y) override {
        PlaceCandidates(x, y, 1, 16);
        SDL_StartTextInput();
    }
    void Stop() override {
        SDL_StopTextInput();
        // Text still being composed is discarded, as no later event can be relied on to clear it
        // once input has stopped.
        composition_.clear();
    }
    void SetCaret(int x, int y, int w, int h, bool) override { PlaceCandidates(x, y, w, h); }
    // Returns false and leaves `sjis` alone when the clipboard has no text. SDL's string is a copy
    // owned by the caller and goes back through SDL_free.
    bool GetClipboardText(std::string& sjis) override {
        if (!SDL_HasClipboardText()) return false;
        char* t = SDL_GetClipboardText();
        if (!t) return false;
        sjis = Utf8ToSjis(t);
        SDL_free(t);
        return true;
    }
    bool SetClipboardText(const std::string& sjis) override {
        return SDL_SetClipboardText(SjisToUtf8(sjis).c_str()) == 0;
    }
    // Open means that SDL is accepting text input, the state SetImeOpen switches; the input
    // method's own mode is not asked.
    bool IsImeOpen() override { return SDL_IsTextInputActive(); }
    void SetImeOpen(bool open) override {
        if (open) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
            composition_.clear();
        }
    }
    std::string GetComposition(int& caret) override {
        caret = compositionCaret_;
        return composition_;
    }

private:
    // The caret is in the game's 800 x 600 picture; the window may show it scaled (full screen),
    // and the input method wants window coordinates.
    void PlaceCandidates(int x, int y, int w, int h) {
        SDL_Rect r{x, y, w, h};
        if (SDL_Window* win = SDL_GetKeyboardFocus()) {
            if (SDL_Renderer* ren = SDL_GetRenderer(win)) {
                SDL_Rect view;
                float sx = 1.0f, sy = 1.0f;
                SDL_RenderGetViewport(ren, &view);
                SDL_RenderGetScale(ren, &sx, &sy);
                // The viewport's offset is in picture units, so it is added before scaling. An 800
                // x 600 picture on a 1920 x 1080 desktop has a scale of 1.8 and a left bar of 240
                // pixels, which is 133 units: x = 100 becomes (100 + 133) * 1.8 = 419.
                r.x = static_cast<int>((x + view.x) * sx);
                r.y = static_cast<int>((y + view.y) * sy);
                r.w = static_cast<int>(w * sx);
                r.h = static_cast<int>(h * sy);
            }
        }
        SDL_SetTextInputRect(&r);
    }

    void SetComposition(const char* utf8, int startChars) {
        // Shown as it will be typed: a character the code page cannot hold is left out.
        composition_.clear();
        for (const Event& ch : TypedTextEvents(utf8 ? utf8 : ""))
            if (ch.kind == EventKind::Char) composition_ += static_cast<char>(ch.ch);
        // The caret comes in characters: count the Shift-JIS bytes of that many characters.
        int bytes = 0;
        // With a two-byte character followed by a one-byte one, a start of 2 gives 2 + 1 = 3
        // bytes. The loop stops at the end of the text, and the minimum below covers a last step
        // that would go past it.
        for (int n = 0; n < startChars && bytes < static_cast<int>(composition_.size()); ++n)
            bytes += IsSjisLeadByte(static_cast<uint8_t>(composition_[bytes])) ? 2 : 1;
        compositionCaret_ = std::min(bytes, static_cast<int>(composition_.size()));
    }

    // SDL calls this as an event is added, before PollEvent sees it, so the composition can be
    // newer than the events the game has read. The event stays in the queue; SDL ignores a watch's
    // return value.
    static int SDLCALL Watch(void* self, SDL_Event* e) {
        auto* t = static_cast<SdlTextInput*>(self);
        switch (e->type) {
        case SDL_TEXTEDITING: t->SetComposition(e->edit.text, e->edit.start); break;
        case SDL_TEXTEDITING_EXT: t->SetComposition(e->editExt.text, e->editExt.start); break;
        // Committed text ends the composition. Its characters reach the game through SdlInput, so
        // keeping them here would show them twice.
        case SDL_TEXTINPUT: t->composition_.clear(); break;
        default: break;
        }
        return 1;
    }

    std::string composition_;
    int compositionCaret_ = 0;
};

// Owns every service of the backend. The order of the members matters: they are built from top to
// bottom, and `cursors`, `input` and `dialogs` keep references to members above them, while
// `instance` is built from userRoot_. The object must not be moved or copied, since those
// references would still point into the old one.
struct SdlPlatform {
    SdlPlatform(const std::string& root, const std::string& userRoot)
        : userRoot_(userRoot), headless(root, userRoot), files(root, userRoot) {}
    std::string userRoot_;
    null::NullPlatform headless;   // serves the glyphs and the memory, the same on a desktop
    SdlClock clock;
    SdlWindow window;
    HostFiles files;
    SdlCursors cursors{files};
    SdlInput input{window, cursors};
    SdlDialogs dialogs{window};
    FileSettings settings{SettingsFilePath()};
    LockFileInstance instance{userRoot_};
    SdlProcess process;
    SdlTextInput text;
    HostSockets sockets;
};

// The installed services are plain pointers into this object, so it has to last as long as they
// are in use. SdlProcess::Exit leaves without destroying it.
std::unique_ptr<SdlPlatform> g_Sdl;

constexpr char kNoDisplayHint[] =
    "The game needs a desktop (X11 or Wayland). To run it without one: RZQQV_PLATFORM=null\n";

// A desktop can only be reached through one of these; without them SDL's attempts end in its
// own diagnostics.
bool DesktopReachable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(name);
        // A variable that is set but empty counts as missing.
        if (v && *v) return true;
    }
    return false;
}

// SDL gives a null name when no video driver is running, which counts as no desktop.
bool IsDesktopVideoDriver(const char* driver) {
    if (!driver) return false;
    std::string name = driver;
    return name == "x11" || name == "wayland";
}

}  // namespace

// Checks for a display before and after starting SDL, then builds the services and installs them.
// Each failure returns before g_Sdl is made, so a false leaves no services of this backend
// installed.
bool InstallSdl(const std::string& root, const std::string& userRoot) {
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    // A driver named in SDL_VIDEODRIVER skips both checks for a desktop; only a failure of
    // SDL_Init then stops the start. An empty value counts as no choice.
    bool userChose = chosen && *chosen;
    if (!userChose && !DesktopReachable()) {
        std::fprintf(stderr, "RZQQV: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)\n%s", kNoDisplayHint);
        return false;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "RZQQV: no display (%s)\n%s", SDL_GetError(), kNoDisplayHint);
        return false;
    }
    // Left to itself SDL may settle on a driver that shows nothing (an off-screen one) when no
    // desktop is reachable; then the game would run on unseen. A driver the user chose is theirs.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!userChose && !IsDesktopVideoDriver(driver)) {
        std::fprintf(stderr, "RZQQV: no display (only the video driver \"%s\" is available)\n%s",
                     driver ? driver : "", kNoDisplayHint);
        SDL_Quit();
        return false;
    }
    // SDL may begin with text input switched on. It stays off until an edit field calls Start, so
    // ordinary key presses do not arrive as typed text as well.
    SDL_StopTextInput();
    g_Sdl = std::make_unique<SdlPlatform>(root, userRoot);
    // The headless services are the base, and the assignments below put the desktop's in their
    // place. An entry that nothing replaces goes on being served by `headless`.
    Services s = g_Sdl->headless.MakeServices();
    s.clock = &g_Sdl->clock;
    s.window = &g_Sdl->window;
    s.input = &g_Sdl->input;
    s.files = &g_Sdl->files;
    s.cursors = &g_Sdl->cursors;
    s.dialogs = &g_Sdl->dialogs;
    s.settings = &g_Sdl->settings;
    s.instance = &g_Sdl->instance;
    s.process = &g_Sdl->process;
    s.text = &g_Sdl->text;
    s.sockets = &g_Sdl->sockets;
    InstallSdlMedia(s, g_Sdl->files, g_Sdl->window, g_Sdl->clock);
    Install(s);
    plat::SetFixedWallSeconds(0);
    return true;
}

}  // namespace plat::sdl
