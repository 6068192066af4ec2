// The pieces of the race intro and header that can be told apart from the screen.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/geometry.h"

class RaceConditions;
class RaceView;

// The movie box of a big race's intro (also the trophy room's).
inline constexpr Rect kIntroMovieBox{160, 72, 480, 360};

// The font of the intro's title: x, the font (18: none, the default font), pixels a byte and the
// row of the fit table (5 when none fits).
struct IntroTitleFit {
    int32_t x = 0;
    int font = 18;
    int32_t charWidth = 8;
    int result = 5;
};
IntroTitleFit FitIntroTitle(const char* text);

// What the fanfare of a race is chosen by; the wave 0-21, -1 for none.
struct IntroFanfareRace {
    uint32_t racecourse = 0;
    uint32_t raceId = 0;
    bool gradeOne = false;   // also every custom and trial race
    bool graded = false;
    bool classLabel = false;
};
int ChooseIntroFanfare(const IntroFanfareRace& race);
// Starts the race's fanfare on wave channel 0.
void PlayIntroFanfare(RaceConditions& conditions);
// The intro's race picture, or its title, and its two lines.
void DrawIntroTitle(RaceView& view);

// A record line of the header ("national" the country's record, else the course's); a course
// record time of 0xFFFF or more gives the dashed line. Bounded by `size`.
int32_t FormatRecordLine(char* out, size_t size, bool national, uint32_t time, const char* holder);
// Where runner i of the header's table stands, for the field size and the longest line in bytes.
Point HeaderRunnerPlace(uint32_t runners, int32_t longest, uint32_t i);
