// The caption board of a shown race: the commentary's numbered messages from RZQDATAD.RZQ, their
// template codes filled in, typed out a character per frame beside the speaking announcer's
// portrait, with line breaks, a scrolling text, pauses and highlighted horse names.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/surface.h"

class RaceConditions;
class RunnerSource;

inline constexpr const char* kCommentaryArchive = "RZQDATAD.RZQ";
// Entry 0 of RZQDATAD.RZQ: two bytes not read, a little-endian 16-bit offset of each message from
// the entry's start, then the messages, each ended by three bytes 0x05.
inline constexpr uint32_t kCommentaryMessages = 378;
inline constexpr uint32_t kCommentaryEntryBytes = 65552;
inline constexpr uint8_t kCommentaryEnd = 0x05;
inline constexpr uint8_t kTemplateMark = 0x02;
// Control bytes of an expanded caption (never drawn).
inline constexpr uint8_t kCaptionPause3 = 0xA0;
inline constexpr uint8_t kCaptionPause15 = 0xA1;
inline constexpr uint8_t kCaptionClear = 0xA2;
inline constexpr uint8_t kCaptionHighlight = 0xA3;
inline constexpr uint8_t kCaptionWhite = 0xA4;
inline constexpr uint16_t kCaptionHighlightColour = 0x7EF7;
inline constexpr uint16_t kCaptionWhiteColour = 0x7FFF;
inline constexpr size_t kCaptionTextLimit = 300;
// The commentary's board is 288 pixels wide, 8 pixels a column: 36 columns.
inline constexpr int32_t kCaptionCellWidth = 8;
inline constexpr int32_t kCommentaryBoardWidth = 288;

// Template codes (after the byte 0x02) the messages use.
enum CaptionCode : uint8_t {
    kCodeRaceNumber = 1,
    kCodeRaceName = 2,
    kCodeMainRunner = 3,
    kCodeSecondRunner = 4,
    kCodeThirdRunner = 6,
    kCodeRunnerCount = 7,
    kCodeTime1 = 8,
    kCodeTime2 = 9,
    kCodeMargin1 = 10,
    kCodeMargin2 = 11,
    kCodeValue0 = 12,
    kCodeValue1 = 13,
    kCodePause3 = 14,
    kCodePause15 = 15,
    kCodeClear = 16,
    kCodeMainJockey = 17,
    kCodeLongRaceName = 18,
    kCodeFavourite = 19,
    kCodePlayerName = 20,
    kCodeRacecourse = 21,
    kCodeCountry = 22,
    kCodeMainNumber = 28,
    kCodeAnnouncer = 29,
};

// The commentary text: entry 0 of RZQDATAD.RZQ in the race view's buffer while a race is shown
// (null otherwise), and the bytes of it that were read (0: every caption is empty).
extern uint8_t* g_CommentaryText;
extern uint32_t g_CommentaryTextBytes;

// Reads entry 0 of RZQDATAD.RZQ into g_CommentaryText; 1. A file that cannot be opened ends the
// program (FatalFileOpen); an entry larger than the buffer or one that cannot be read is not taken
// (every caption empty, the race goes on).
int LoadCommentaryText();

// The three announcers' surnames (code 29); null for 3, none.
const char* GetAnnouncerSurname(uint32_t announcer);

class CaptionBoard {
public:
    // Binds the race and the board's place, empties the board and reads the commentary text.
    void Start(RaceConditions& conditions, RunnerSource& source, int32_t x, int32_t y, int32_t width,
               int32_t height, uint8_t announcer);
    // Fills the text buffer with message n, its codes expanded: at most 300 bytes, never half a
    // double-byte character. A message the text does not hold is empty.
    const char* ExpandMessage(uint32_t n);
    // Expands message n with `insert` in place of its "%s"; false, with the message expanded as it
    // is, unless the message holds exactly one "%s" and no other '%'.
    bool ExpandMessageWith(uint32_t n, const char* insert);
    // Starts a caption; 0, changing nothing, while the board is busy.
    int Say(int32_t speaker, uint32_t message, bool newBoard, uint8_t waitFrames);
    int SayText(int32_t speaker, const char* text, bool newBoard, uint8_t waitFrames);
    void SetSpeaker(int32_t speaker);
    // Ends the line; the result is the scroll flag (the board must scroll first).
    int NewLine();
    void Clear();
    // One frame of typing.
    void Step();
    // One step, then the board's text over the screen (0 left out); unless asked not to, the area
    // is marked for copying.
    void Draw(bool keepUnmarked);
    // The speaking announcer's portrait and, while text is typed, a moving mouth.
    void DrawFrame(Surface16& s, const uint8_t* portrait1, const uint8_t* portrait2);
    void ReleaseBackdrop();

    bool IsBusy() const { return length > position; }
    // Ends the caption being typed where it is.
    void CutOff() { length = position; }

    RaceConditions* conditions = nullptr;
    RunnerSource* source = nullptr;
    DibImage image;                  // 288 x 120: the text typed so far
    int32_t requestedSpeaker = 0;
    int32_t speaker = 0;             // 0 the caller, 1 the announcer
    int32_t x = 0, y = 0, width = 0, height = 0;
    int32_t columns = 0;             // half-width cells per line
    int32_t lines = 0;
    int32_t column = 0, line = 0;
    uint16_t colour = kCaptionWhiteColour;
    int32_t length = 0;              // bytes of the caption
    int32_t position = 0;            // bytes shown
    char text[kCaptionTextLimit + 1] = {};
    uint8_t announcer = 3;           // 0-2, 3 none
    uint8_t scrollCount = 0;         // 0-4
    uint8_t wait = 0;
    uint8_t spare = 0;
    uint8_t flags = 0;               // bit 0 clear at the next step, bit 1 scroll a line up
    // Template values, set by the commentary right before it asks for a message.
    int32_t value0 = 0;              // code 12 (shown + 1)
    int32_t mainRunner = 18;         // codes 3, 17, 28
    int32_t secondRunner = 18;       // code 4
    int32_t thirdRunner = 18;        // code 6
    uint32_t time1 = 0;              // hundredths of a second, code 8
    uint32_t time2 = 0;              // code 9
    int32_t margin1 = 0, margin2 = 0;   // lengths, codes 10 and 11
    int32_t value1 = 0;              // code 13
    uint16_t race = 0;               // code 18

    static constexpr uint8_t kFlagClear = 0x01;
    static constexpr uint8_t kFlagScroll = 0x02;

private:
    int32_t pieceEnd_ = 0;           // where the piece being typed ends (measured at its start)
    int32_t longPhraseEnd_ = 0;      // where a phrase longer than a line, typed piece by piece, ends
    const char* insert_ = nullptr;   // what a "%s" of the message stands for; null: kept as it is
    uint32_t formatMarks_ = 0;       // "%s" and other '%' of the message expanded last
    uint32_t otherMarks_ = 0;
    int Begin(int32_t speaker, bool newBoard, uint8_t waitFrames);
};
