// The picture of the player's winner after a main-game race, and the pictures of the big races
// that the race view shows in its intro.
#pragma once

#include <cstdint>

#include "framework/geometry.h"

class Surface16;

// RZQDATAV.RZQ: the winner picture's parts and most race pictures; RZQQV4.RZQ holds the rest.
inline constexpr const char* kWinnerPictureArchive = "RZQDATAV.RZQ";
inline constexpr int32_t kWinnerPictureEntries = 341;
inline constexpr int32_t kRacePictureFirstEntry = 154;       // in RZQDATAV.RZQ
inline constexpr int32_t kRacePictureExtraFirstEntry = 3;    // in RZQQV4.RZQ
inline constexpr int32_t kRacePictureWidth = 664, kRacePictureHeight = 256;
inline constexpr uint32_t kRacePicturePaletteBytes = 512;
inline constexpr uint32_t kRacePictureBytes = kRacePictureWidth * kRacePictureHeight + kRacePicturePaletteBytes;
inline constexpr uint32_t kWinnerPartsBytes = 2409264;

// Where a race's picture is kept: the file and entry, or none (file null).
struct RacePictureEntry {
    const char* file = nullptr;
    int32_t entry = -1;
};
// Only grade-one races have pictures; the races of the first list are in RZQQV4.RZQ even when
// the second list names them too.
RacePictureEntry FindRacePicture(uint32_t raceIndex);
// The race of each picture place: `extra` for RZQQV4.RZQ (14 places), else RZQDATAV.RZQ (187);
// 0xFFFF past the end.
inline constexpr int kExtraRacePictures = 14, kRacePictures = 187;
uint32_t RacePictureRace(bool extra, int position);
// Reads the picture of a race (664 x 256 8-bit pixels, then their 512-byte palette) into the
// buffer; 1 when read, 0 for a race without a picture, an entry that is missing or does not fit
// the buffer. A file that cannot be opened ends the program.
int LoadRacePicture(uint32_t raceIndex, uint8_t* buffer, uint32_t bufferBytes);

// The pieces of the winner picture and where they go (each within the parts block).
struct WinnerPart {
    int32_t entry = -1;
    uint32_t at = 0;      // offset in the parts block
    uint32_t bytes = 0;   // its place's size
};

class WinnerPicture {
public:
    // The winner of the race just run (the main game's runner source and conditions).
    void InitFromRace();
    void Init(uint32_t bracket, uint32_t horse, uint32_t jockey, uint32_t raceCode);
    void ReadHorse();
    // The 2,409,264-byte parts block from the work sub-heap; false when it cannot be had.
    bool AllocParts();
    void FreeParts();
    // Opens RZQDATAV.RZQ and reads every part the picture needs; 1 when the file was read. A part
    // that is missing or too large for its place is left cleared and is not drawn.
    int LoadWinnerPictureParts();
    void Compose(Surface16& s);
    void DrawHorseName(Surface16& s);
    // The whole picture until a click; without the parts block nothing is shown and nothing waits.
    void Show();

    // The parts in reading order; their count.
    int ListParts(WinnerPart* parts, int capacity) const;
    // Class step: 2 grade one, 1 open class, else 0.
    uint32_t ClassStep() const;
    bool IsCourseKindA() const;
    bool IsSpecialPicture() const;
    int32_t BackdropEntry() const;
    int32_t StripEntry() const;
    int32_t WinnerEntry() const;
    int32_t ClassPlateEntry() const;
    // The class strip's place on the screen (78 high; its width by class step).
    Rect StripPlace() const;
    // Palettes of the bank (14 records); null past its end or while not loaded.
    const uint16_t* Palette(uint32_t i) const;
    const uint16_t* OrderPalette(uint32_t order) const { return order >= 1 ? Palette(order - 1) : nullptr; }
    const uint16_t* SilksPalette(uint32_t colour) const;
    // A part's bytes when it was read whole; null otherwise.
    const uint8_t* PartAt(int32_t entry) const;

    uint32_t bracket = 0;
    uint16_t raceIndex = 0;
    uint16_t racecourse = 0;
    uint16_t horse = 0;
    uint16_t jockey = 0;
    uint16_t owner = 0;
    uint16_t trainer = 0;
    uint16_t secretary = 0;
    uint32_t legMarks[4] = {};   // legs 1, 0, 3, 2
    uint32_t faceMark = 0;
    uint32_t orders[3] = {};
    uint32_t orderFlag = 0;
    uint32_t silksColours[4] = {};   // colours 3, 4, 1, 2
    uint32_t silksPattern = 0;
    uint32_t silksSubPattern = 0;
    uint8_t* parts = nullptr;

private:
    bool loaded_[kWinnerPictureEntries] = {};
    uint32_t partAt_[kWinnerPictureEntries] = {};
};

// Where the glyphs of a horse's name go: glyph and x (y is 56). Codes without a glyph are skipped
// and take no room; an odd last byte is never read. Returns the glyphs laid out (at most capacity).
struct NameGlyphPlace {
    int32_t glyph = 0;
    int32_t x = 0;
};
int LayOutHorseName(const char* name, NameGlyphPlace* out, int capacity);
// Where the race's long name goes and in which font (-1: the current one).
struct RaceNamePlace {
    int32_t x = 0, y = 0;
    int font = -1;
};
RaceNamePlace PlaceWinnerRaceName(const char* name);

// The winner picture of the main-game race just run, until a click.
void ShowWinnerPicture();
// The glyph of a two-byte Shift-JIS code in the horse-name glyphs: "ー" is 0, the katakana from
// 0x833F follow; -1 for a code without one.
int32_t HorseNameGlyph(uint32_t code);
