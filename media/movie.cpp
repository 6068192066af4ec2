// The movie player. A movie takes the sound system over: the music stops and wave output ends
// before it, and both come back after it. While it plays, the player takes the window messages
// itself so that it sees every click before the window procedure handles it.
#include "media/movie.h"

#include <string>

#include "database/storage/game_state.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/entry.h"
#include "framework/screen.h"
#include "framework/wait.h"
#include "media/orvenda.h"
#include "media/sound.h"

int g_MovieOpen = 0;
int g_MoviePlaying = 0;
MovieRect g_MovieRect;

namespace {

constexpr int kOpenTries = 5;

int g_MovieDevice = 0;
int g_MovieSkippable = 0;
int g_MovieClicked = 0;
int g_MoviePaused = 0;    // stopped because the program lost activation
int g_MovieHidden = 0;    // hidden because the main window was minimised

plat::Movies* Movies() { return plat::Get().movies; }

// Hands one waiting message to the window procedure, the movie's end first; false when none.
bool PumpMovieMessage(WindowId window) {
    plat::Event ev;
    if (Movies() && Movies()->Poll(ev)) {
        MainWindowProc(window, ev);
        return true;
    }
    plat::Input* input = plat::Get().input;
    if (!input || !input->PollEvent(ev)) return false;
    MovieClickHook(ev);
    MainWindowProc(window, ev);
    return true;
}

// A key waiting in the key queue, or a mouse button held or pressed on the window.
bool HasSkipInput(WindowId window) {
    Screen* s = g_App.FindScreen(window);
    if (!s || !s->active) return false;
    uint16_t key;
    if (s->DequeueKey(key)) return true;
    return s->HasButtonPress();
}

}  // namespace

void ResetMovieState() {
    g_MovieOpen = g_MoviePlaying = 0;
    g_MovieDevice = g_MovieSkippable = g_MovieClicked = g_MoviePaused = g_MovieHidden = 0;
    g_MovieRect = MovieRect{};
}

int PlayMovie(int movie, int loop, int skippable, const Rect* rect) {
    if (!g_SoundSystem.moviesOn || g_SoundSystem.moviesDisabled) return 0;
    return PlayMovieFile(movie, loop, skippable, rect);
}

int PlayMovieFile(int movie, int loop, int skippable, const Rect* rect) {
    const char* name = MovieFileName(movie);
    // One movie at a time; an id without a file plays nothing and disturbs nothing.
    if (!name || g_MovieOpen) return 0;
    SoundSystem& s = g_SoundSystem;
    int soundOn = IsSoundOn();
    int musicOn = IsMusicOn();
    StopMusic(0);
    if (!s.wavesDisabled) EndWaveOutput();
    int played = RunMovie(name, loop, skippable, 0, rect);
    if (!played) {
        // Not installed beside the program: the disc has it at its root.
        const char* root = s.disc >= 0 ? CDAudioGetDriveLetter(s.disc) : "";
        if (root && *root) played = RunMovie((std::string(root) + name).c_str(), loop, skippable, 0, rect);
        if (!played)
            plat::Get().dialogs->MessageBox("動画ファイルが開けません", nullptr, plat::BoxIcon::Warning,
                                            plat::BoxButtons::Ok);
    }
    if (!s.wavesDisabled) InitWaveOutput();
    SetSoundOn(static_cast<uint32_t>(soundOn));
    SetMusicOn(static_cast<uint32_t>(musicOn));
    return played;
}

int RunMovie(const char* path, int loop, int skippable, int frames, const Rect* rect) {
    WindowId window = g_App.mainWindow;
    if (!OpenMovie(window, path)) return 0;
    g_MovieClicked = 0;
    g_MovieSkippable = skippable;
    // Where the movie stays placed across restarts, even when the caller's rectangle goes away.
    Rect placed{};
    const Rect* where = nullptr;
    if (rect) {
        placed = *rect;
        where = &placed;
    }
    plat::Window* win = plat::Get().window;
    for (;;) {
        StartMovie(window, where);
        bool cut = false;
        while (g_MoviePlaying) {
            if (!PumpMovieMessage(window)) plat::Get().clock->Idle();
            // Back from a minimised window: the picture goes where it was.
            if (g_MovieHidden && win && !win->IsMinimised()) {
                Rect r{g_MovieRect.left, g_MovieRect.top, g_MovieRect.right - g_MovieRect.left,
                       g_MovieRect.bottom - g_MovieRect.top};
                PlaceMovieWindow(window, &r);
            }
            if (skippable && (g_MovieClicked || HasSkipInput(window))) {
                cut = true;
                break;
            }
        }
        if (cut || !g_MovieOpen || !loop) break;
        if (WaitFramesOrInput(frames, window) && skippable) break;
    }
    CloseMovie(window);
    return 1;
}

int OpenMovie(WindowId window, const char* path) {
    CloseMovie(window);
    plat::Movies* movies = Movies();
    if (!movies || !path) return 0;
    int device = 0;
    for (int i = 0; i < kOpenTries && !device; ++i) device = movies->Open(path);
    if (!device) return 0;
    g_MovieDevice = device;
    g_MovieOpen = 1;
    movies->SetVisible(device, false);
    g_MovieHidden = 0;
    g_Display.CopyAll();
    return 1;
}

void StartMovie(WindowId window, const Rect* rect) {
    if (!g_MovieOpen) return;
    g_MoviePlaying = 1;
    g_MoviePaused = 0;
    PlaceMovieWindow(window, rect);
    Movies()->Play(g_MovieDevice, true);
}

void PlaceMovieWindow(WindowId window, const Rect* rect) {
    if (!g_MovieOpen) return;
    plat::Movies* movies = Movies();
    plat::Window* win = plat::Get().window;
    int clientW = 0, clientH = 0;
    if (win) win->GetClientSize(clientW, clientH);
    Rect r{};
    if (rect) {
        r = *rect;
    } else {
        int w = 0, h = 0;
        movies->GetSize(g_MovieDevice, w, h);
        r = Rect{(clientW - w) / 2, (clientH - h) / 2, w, h};
    }
    g_MovieRect = MovieRect{r.x, r.y, r.x + r.w, r.y + r.h};
    if (win && win->IsMinimised()) {
        movies->SetVisible(g_MovieDevice, false);
        g_MovieHidden = 1;
        return;
    }
    movies->Place(g_MovieDevice, r.x, r.y, r.w, r.h);
    movies->SetVisible(g_MovieDevice, true);
    g_MovieHidden = 0;
}

void MovieClickHook(const plat::Event& ev) {
    if (ev.kind != plat::EventKind::LeftDown || !g_MoviePlaying || g_MovieHidden) return;
    bool onMovie = ev.x >= g_MovieRect.left && ev.x < g_MovieRect.right && ev.y >= g_MovieRect.top &&
                   ev.y < g_MovieRect.bottom;
    // A movie that may not be skipped simply plays on.
    if (onMovie && g_MovieSkippable) g_MovieClicked = 1;
}

bool MovieNotifyMatches(int notifyCode, int deviceId) {
    if (!g_MovieOpen || deviceId != g_MovieDevice || notifyCode != plat::kMovieNotifySuccessful) return false;
    g_MoviePlaying = 0;
    return true;
}

void MovieWindowEvent(WindowId window, const plat::Event& ev) {
    using plat::EventKind;
    switch (ev.kind) {
    case EventKind::Activated:
        if (g_MoviePlaying) ResumeMovie();
        break;
    case EventKind::Deactivated:
        if (g_MoviePlaying) PauseMovie();
        break;
    case EventKind::Moved:
        if (g_MoviePlaying) {
            Rect r{g_MovieRect.left, g_MovieRect.top, g_MovieRect.right - g_MovieRect.left,
                   g_MovieRect.bottom - g_MovieRect.top};
            PlaceMovieWindow(window, &r);
        }
        break;
    case EventKind::MovieNotify:
        MovieNotifyMatches(ev.code, ev.device);
        break;
    default:
        break;
    }
}

void PauseMovie() {
    if (!g_MovieOpen || !g_MoviePlaying || g_MoviePaused) return;
    Movies()->Stop(g_MovieDevice);
    g_MoviePaused = 1;
}

void ResumeMovie() {
    if (!g_MovieOpen || !g_MoviePaused) return;
    g_MoviePaused = 0;
    Movies()->Play(g_MovieDevice, false);
}

int CloseMovie(WindowId window) {
    if (!g_MovieOpen) return 1;
    if (Movies()) Movies()->Close(g_MovieDevice);
    g_MovieOpen = g_MoviePlaying = 0;
    g_MovieDevice = g_MoviePaused = g_MovieHidden = 0;
    // The picture under the movie comes back.
    g_Display.CopyAll();
    return 1;
}
