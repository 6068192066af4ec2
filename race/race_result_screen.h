// The race result screen: finishing order, times, margins and payouts of the race just run, on the
// result board (a main-game race at a home meeting) or as text over the darkened race-day
// backdrop (everything else).
#pragma once

#include <cstdint>

#include "race/race_conditions.h"
#include "race/runner_source.h"

class DibImage;

// Pack pictures of the board.
inline constexpr int32_t kBoardNumberPicture = 1503;       // 1503-1514: numbers 0-11
inline constexpr int32_t kBoardBlankNumber = 1516;         // a number above 11; a blank row
inline constexpr int32_t kBoardConfirmedLabel = 1515;      // lamp label of state 0
inline constexpr int32_t kBoardPhotoLabel = 1518;          // lamp label of state 1
inline constexpr int32_t kBoardRecordMark = 1519;
inline constexpr int32_t kBoardLampSecondLit = 1520;
inline constexpr int32_t kBoardLampUnlit = 1521;
inline constexpr int32_t kBoardLampFirstLit = 1522;
inline constexpr int32_t kBoardBlinkMargin = 1543;         // the margin while the board blinks
inline constexpr int32_t kBoardTimeDigit = 1544;           // 1544-1553: time digits 0-9
inline constexpr int32_t kBoardMarginBelow = 1554;
inline constexpr int32_t kBoardMarginAbove = 1555;
inline constexpr int32_t kBoardMarginBlankSide = 1556;
inline constexpr int32_t kBoardGoing = 1557;               // 1557-1560: going 0-3
inline constexpr int32_t kResultBoardKey = 25;             // the board, keyed picture of the scenes

// The margin code shown while the board blinks.
inline constexpr uint32_t kBlinkMarginCode = 20;
// The place that draws a blank board row.
inline constexpr uint32_t kBlankBoardPlace = 18;

// The picture of a margin code 0-20 (codes of the race's finish; 20 while blinking); a code outside
// the table shows as the blinking margin.
int32_t GetMarginPicture(uint32_t code);

class RaceResultScreen {
public:
    virtual ~RaceResultScreen() = default;

    // Stores the race; true when it has a screen at all: 5 or more runners and a shown race.
    bool Init(RaceConditions& conditions, RunnerSource& source);
    // The text screen for custom races, replays, trial races and races away from the home
    // meetings; the board for the others.
    void Show();
    void ShowBoard();
    void ShowTextScreen();

    // The result text with (x, y) as its origin: title, conditions, the finishing order with the
    // winner's time and the margins, and on the board the payouts.
    void FormatRaceResultText(int32_t x, int32_t y);

    // Board drawing on the main window. A time in tenths, with its minutes or without.
    void DrawTime(int32_t x, int32_t y, uint32_t tenths, bool withMinutes);
    void DrawMargin(int32_t x, int32_t y, uint32_t code);
    void DrawNumber(int32_t x, int32_t y, uint32_t n);
    // 0 the result is confirmed, 1 a photo is looked at, 2 all lamps out.
    void SetLamps(int state);
    // The horse number of the finisher at a place (0-4) in the row at y; kBlankBoardPlace blanks it.
    void DrawBoardRow(int32_t y, uint32_t place);
    // 0 the rows one by one, then the margins; 1 and 2 the two blink states of a photo finish (the
    // runners level at the line stay blank); 3 every row.
    void RevealBoard(int mode);
    // The going of the racecourse this part of the week for a surface.
    void DrawGoing(int32_t x, int32_t y, uint32_t surface);

protected:
    // What the screen puts on the main window and how it waits; a test puts a recorder in place.
    virtual void PutPicture(int32_t picture, int32_t x, int32_t y);
    virtual void PutBoardPicture();
    virtual void PutText(int32_t x, int32_t y, const char* text, uint16_t colour, uint16_t edge);
    // Waits up to 6 x n frames or until an input; 1 after an input.
    virtual int WaitFrames(int n);
    // Waits for a click or a key.
    virtual void WaitForPlayer();
    // Copies the area (x, y, w, h) of the back buffer into the image; false when it could not.
    virtual bool CaptureArea(DibImage& image, int32_t x, int32_t y, int32_t w, int32_t h);
    // Starts a wave of the race's sounds on a channel, looping or once.
    virtual void StartSound(int channel, int wave, int volume, bool loop);

    RaceConditions* conditions_ = nullptr;
    RunnerSource* source_ = nullptr;

private:
    bool IsTextScreen();
    // The runner at a place of the finishing order, kept inside the field.
    uint32_t RunnerAt(uint32_t place) const;
    void DrawPayouts(int32_t x, int32_t y);
};

// The result of the race just run, when it has one; waits for the player before it returns.
void ShowRaceResult(RaceConditions& conditions, RunnerSource& source);
