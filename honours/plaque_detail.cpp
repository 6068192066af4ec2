// The plaque and cup detail popup and the big race movie.
#include "honours/plaque_detail.h"

#include <algorithm>

#include "database/rules/big_races.h"
#include "database/storage/calendar.h"
#include "database/storage/game_state.h"
#include "database/entities/race_master.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/screen.h"
#include "framework/text_format.h"
#include "gamekit/dialog_window.h"
#include "gamekit/draw_helpers.h"
#include "gamekit/modal.h"
#include "honours/round_buttons.h"
#include "honours/trophy_room.h"
#include "media/movie.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "media/sound.h"

namespace {

// Shows one trophy in large in a popup until it is closed, and plays big race movies on a
// backdrop. Items share one numbering: titles come first, and from kTrophyTitles on the race slot
// is the item minus kTrophyTitles. RunPlaqueDetail opens the popup, waits in the modal loop and
// closes it, while OnNotify ends that loop or plays the movie from inside it.
constexpr uint16_t kPlaqueNumber = 241;
constexpr uint16_t kPlaqueInk = 0x7FFF;
constexpr uint16_t kPlaqueEdge = 0x0421;
constexpr Rect kBigRaceMovieBox{160, 72, 480, 360};

struct PlaqueLook {
    int32_t w, h, background, pictureY, closeY;
};
// The count line takes 24 pixels: height (368 against 344), picture (64 against 40) and close
// button (291 against 267) all differ by that much, so a change to one needs the others.
constexpr PlaqueLook kCountedLook{248, 368, 1744, 64, 291};
constexpr PlaqueLook kUncountedLook{248, 344, 1745, 40, 267};

const PlaqueLook& LookOf(uint32_t item) { return PlaqueDetail::HasCount(item) ? kCountedLook : kUncountedLook; }

}  // namespace

// Only upper bounds apply: a pointer at (700, 100) gives (554, 100), and one at (300, 500) gives
// (300, 232).
Point PopupOriginAt(Point pointer) { return Point{std::min(pointer.x, 554), std::min(pointer.y, 232)}; }

void PlaqueDetail::Open(uint32_t newItem) {
    if (flags & kWidgetShown) return;
    // An item out of range falls back to 0. It is stored before the look is chosen, and Paint
    // derives the same look from it again.
    item = newItem < kTrophyItems ? newItem : 0;
    const PlaqueLook& look = LookOf(item);
    CreateAtPointer(kPlaqueNumber, look.w, look.h, 168, look.closeY);
    if (item >= kTrophyTitles) {
        movieButton = honours::MakeRoundButton(kPlaqueMovieCommand, 88, 291, honours::kMovieButtonFrames);
        AddChild(movieButton);
    }
    Show();
}

void PlaqueDetail::Paint() {
    const PlaqueLook& look = LookOf(item);
    {
        ScopedUpdateHold hold;
        DrawPicture(g_PackPictureCache, look.background, 0, 0, 4, *this, 1);
        DrawPicture(g_PackPictureCache, GetTrophyDetailPicture(item), 20, look.pictureY, 4, *this, 1);
        DrawEdgedShadowText(*this, 20, 16, GetTrophyName(item), kPlaqueInk, kPlaqueEdge);
        if (HasCount(item)) {
            // With 10 titles before the 42 race slots, item 12 asks for the wins of slot 2.
            const uint32_t count =
                item < kTrophyTitles ? GetTitleCount(item) : GetPlayerBigRaceWins(item - kTrophyTitles);
            char text[16];
            FormatString(text, "%3w", count);
            DrawEdgedShadowText(*this, 156, 40, text, kPlaqueInk, kPlaqueEdge);
        }
    }
    // Comes after the drawing, so that the saved backgrounds hold the finished face.
    SaveButtonBackgrounds(*this);
}

void PlaqueDetail::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    if (event.code == kPlaqueCloseCommand) {
        g_ModalEndFlag = 1;
        return;
    }
    // The 0 is just a fallback, as Open gives titles no movie button.
    if (event.code == kPlaqueMovieCommand) PlayBigRaceMovie(item >= kTrophyTitles ? item - kTrophyTitles : 0);
    TrackMouse();
}

void RunPlaqueDetail(uint32_t item) {
    PlaqueDetail detail;
    detail.Open(item);
    RunModal(g_MainWindowId);
    detail.Close();
}

void PlayBigRaceMovie(uint32_t slot) {
    // Read before the movie starts, so that music is queued again afterwards only if it was on.
    const int musicWasOn = IsMusicOn();
    FramedPanel backdrop;
    backdrop.CreatePanelWindow(0, 0, 800, 600, 0, 0, 0, g_MainWindowId);
    {
        ScopedUpdateHold hold;
        const int key = IsSpecialPictureRace(GetBigRace(slot)) ? 13 : 12;
        DrawPictureByKey(g_KeyedArchives[kSceneArchive], key, 0, 0, 0, backdrop);
        backdrop.DrawBox(kBigRaceMovieBox.x, kBigRaceMovieBox.y, kBigRaceMovieBox.w, kBigRaceMovieBox.h, 0, 0, 0x0421);
    }
    // Slots count from 0 and movies from 1, so slot 0 plays movie 1.
    PlayMovie(static_cast<int>(slot) + 1, 0, 1, &kBigRaceMovieBox);
    backdrop.Hide();
    if (musicWasOn) QueueMusic(static_cast<int>(GetCurrentSeason()), 1, 0);
}
