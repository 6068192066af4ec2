// The race plates of the week's races screen (one small plate a race: grade badge, name, distance
// label coloured by class, surface and condition marks, dimmed when the horse may not enter) and
// the popup that names a hovered race and the player's horses heading for it.
#pragma once

#include <cstdint>

#include "framework/geometry.h"
#include "framework/widget.h"

enum class PlateStyle : uint8_t { Meeting, Overseas, Regional };

// The width of a race name in half-width columns: the byte length up to 14 bytes; a longer name
// counts the full-width katakana, the long-vowel mark and full-width digits as one column.
int32_t GetRaceNameWidth(const char* text, int32_t length);
// Full-width katakana, the long-vowel mark and full-width digits, drawn half as wide.
bool IsNarrowGlyph(uint16_t sjis);
// The distance label of a distance index (0-27) in a colour column (0-5).
int32_t GetDistancePicture(uint32_t distanceIndex, uint32_t column);

// The race name of a plate, edged in the race's class colour in the 12-pixel font.
void DrawPlateName(Panel& panel, int32_t x, int32_t y, uint32_t race, uint16_t face, uint16_t edge);
// Draws one plate of a style onto the panel at its rectangle.
void DrawRacePlate(Panel& panel, PlateStyle style, const Rect& rect, uint32_t race, bool dimmed);

// Where the popup stands and how tall it is for a race with n listed horses at an anchor point.
struct PopupPlace {
    Rect rect;
    bool seriesLine = false;
    bool hidden = false;   // a series race none of the player's horses heads for
};
PopupPlace PlaceRaceEntrantsPopup(int32_t x, int32_t y, uint16_t code, int32_t n, bool hide);

class RaceEntrantsPopup : public Widget {
public:
    RaceEntrantsPopup();
    ~RaceEntrantsPopup() override;

    // Lists the player's horses (at most 36) and creates the popup off screen.
    void Create();
    // Places and paints the popup for a race at an anchor point; code 0xFFFF with hide set puts
    // it away.
    void ShowFor(int32_t x, int32_t y, uint16_t code, bool hide);
    void Paint() override;

    uint16_t* horses = nullptr;   // the player's horses, ending with 10000
    uint32_t horseCount = 0;
    uint16_t code = 0xFFFF;
    uint16_t shown[37] = {};
    int32_t shownCount = 0;
    bool seriesLine = false;
};
