// The movie player: AVI movies shown in a rectangle of the main window while the sound system
// stands aside, and the state the main window procedure reads and drives.
#pragma once

#include <cstdint>

#include "framework/geometry.h"
#include "framework/input_event.h"
#include "platform/platform.h"

// The movie's rectangle in the main window's client area, right and bottom exclusive.
struct MovieRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

extern int g_MovieOpen;
extern int g_MoviePlaying;
extern MovieRect g_MovieRect;

// Plays movie 0-42 (nothing unless movies are on); rect nullptr centres it at its own size.
int PlayMovie(int movie, int loop, int skippable, const Rect* rect);
int PlayMovieFile(int movie, int loop, int skippable, const Rect* rect);
// Plays one movie file to its end or, when skippable, until a key, a held button or a click on
// it; 0 when the file cannot be opened.
int RunMovie(const char* path, int loop, int skippable, int frames, const Rect* rect);
int OpenMovie(WindowId window, const char* path);
void StartMovie(WindowId window, const Rect* rect);
void PlaceMovieWindow(WindowId window, const Rect* rect);
// Looks at each message before it is handled, as a message hook would: a left click on a
// skippable movie marks it clicked.
void MovieClickHook(const plat::Event& ev);
// The window procedure's handler of a movie notification: true for the current movie's successful
// end, which then no longer plays.
bool MovieNotifyMatches(int notifyCode, int deviceId);
void PauseMovie();
void ResumeMovie();
// The movie's share of the main window procedure: the movie pauses while the window is inactive,
// follows the window when it moves and learns of its end. Other events are left alone.
void MovieWindowEvent(WindowId window, const plat::Event& ev);
int CloseMovie(WindowId window);
// Forgets a movie of an earlier backend (the sound system's start calls it).
void ResetMovieState();
