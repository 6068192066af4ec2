// The detail of an earned place of the trophy room: the plaque or cup in large, its name, how many
// times the player won it and, for a big race, a button that plays the race's movie.
#pragma once

#include <cstdint>

#include "framework/geometry.h"
#include "framework/widget.h"
#include "honours/honours_windows.h"

inline constexpr uint32_t kPlaqueCloseCommand = 1792;
inline constexpr uint32_t kPlaqueMovieCommand = 1794;

// Where a popup of w × h opened at the pointer stands: the pointer, moved up and left where the
// popup would leave the screen (w 248 and 246 open at most at x 554; h 368 at most at y 232).
Point PopupOriginAt(Point pointer);

class PlaqueDetail : public honours::PointerPopup {
public:
    // Creates and shows the popup of item 0-51 at the pointer.
    void Open(uint32_t item);
    void OnNotify(InputEvent& event) override;
    void Paint() override;

    // Items 7-9 are titles without a count: a shorter popup, no count, no movie.
    static bool HasCount(uint32_t item) { return item < 7 || item >= 10; }

    uint32_t item = 0;
};

// Shows the detail of an item until it is closed.
void RunPlaqueDetail(uint32_t item);
// Plays the movie of big race slot 0-41 on a full-screen backdrop.
void PlayBigRaceMovie(uint32_t slot);
