// Colours and drawing helpers that the race-day windows, the betting windows and the payouts share.
#pragma once

#include <cstdint>

#include "race/bracket_colours.h"

class Panel;

// Race-day colours (RGB555).
inline constexpr uint16_t kRaceDayTextColour = 0x0421;
inline constexpr uint16_t kRaceDayWhite = 0x7FFF;
inline constexpr uint16_t kRaceDayRed = 0x6800;   // the player's horse, warnings, money paid out

// a / 5, rounded up.
uint32_t DivideByFiveRoundUp(uint32_t a);

// Where the helpers below put their 16 x 16 pack pictures: a panel in the game, a list in tests.
class PictureSink {
public:
    virtual ~PictureSink() = default;
    virtual void DrawPackPicture(int32_t picture, int32_t x, int32_t y, int mode) = 0;
};

// Draws into a panel from the pack picture cache.
class PanelPictureSink : public PictureSink {
public:
    explicit PanelPictureSink(Panel& panel) : panel_(panel) {}
    void DrawPackPicture(int32_t picture, int32_t x, int32_t y, int mode) override;

private:
    Panel& panel_;
};

// A frame of 16 x 16 pieces around the rectangle (x, y, w, h), centred on its edges; the last
// piece of an edge that is not a whole number of pieces ends flush with the corner.
void DrawFramedBox(PictureSink& sink, int32_t x, int32_t y, int32_t w, int32_t h);
void DrawFramedBox(Panel& panel, int32_t x, int32_t y, int32_t w, int32_t h);

// The marker over a sheet's one-fifth picture that shows the part in view: a w x h image, see-through
// inside a two-pixel frame of the race-day red.
void DrawViewMarker(Panel& panel, int32_t w, int32_t h);

// The picture tiled every 16 pixels across unit x count pixels from (x, y), the last tile ending
// flush at the right end.
void TilePictureRow(PictureSink& sink, int32_t x, int32_t y, int32_t unit, int32_t count, int32_t picture);
void TilePictureRow(Panel& panel, int32_t x, int32_t y, int32_t unit, int32_t count, int32_t picture);
