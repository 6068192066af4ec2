// The articles of the racing newspaper: texts put together from numbered messages by the headline
// and the records of a forecaster's first two picks, the guests of the lower area, and the layout of
// the vertical columns the articles are printed in.
#pragma once

#include <cstdint>
#include <vector>

#include "raceday/newspaper_forecasts.h"

// Article kinds: 0-2 the columnists of forecast rows 0-2, 3 the paper's own (row 4).
inline constexpr uint32_t kArticleKinds = 4;
inline constexpr uint32_t kPaperArticle = 3;
inline constexpr uint32_t kArticleBufferBytes = 1028;

inline constexpr uint32_t kArticleOpener = 52000;
inline constexpr uint32_t kArticleFirstRecord = 52028;
inline constexpr uint32_t kArticleFirstRace = 52052;
inline constexpr uint32_t kArticleBigRace = 52084;
inline constexpr uint32_t kArticleOtherRace = 52168;
inline constexpr uint32_t kArticleSecondOpener = 52172;
inline constexpr uint32_t kArticleSecondStory = 52200;
inline constexpr uint32_t kPaperCaption = 52256;

inline constexpr uint32_t kGuestCount = 11;

// The group 0-6 of a headline code that the openers and the caption are chosen by.
uint32_t GetHeadlineGroup(int32_t headline);
// The forecast row whose picks an article of the kind tells about.
uint32_t GetArticleRow(uint32_t kind);

// The five parts' messages of an article, each with its context set as the part runs: the
// opener, the first pick's record and race, the second pick's opener and story. 0 where a part is
// left out (a row without a second pick).
struct ArticleParts {
    uint32_t message[5] = {};
};
ArticleParts ChooseArticleParts(const ForecastRecord& record, int32_t headline, uint32_t kind);
// The article of the kind in the shared article buffer, the five parts one after another; a part
// that would pass the buffer's end is cut before it, never inside a double-byte character.
const char* ComposeArticle(const ForecastRecord& record, int32_t headline, uint32_t kind);
// The caption of the paper's column, with row 4's first pick as its context.
const char* ComposePaperCaption(const ForecastRecord& record, int32_t headline);
// Appends text to the NUL-terminated buffer of `size` bytes, stopping at its end before a
// double-byte character that would not fit whole.
void AppendArticleText(char* buffer, uint32_t size, const char* text);

// The guest forecasters of the lower area: box picture, name and profession (at most 18 bytes).
int32_t GetGuestPicture(uint32_t guest);
const char* GetGuestName(uint32_t guest);
const char* GetGuestProfession(uint32_t guest);
// The advertisement picture of layout value 0-8.
int32_t GetAdvertisementPicture(uint32_t index);
// The header picture of article kind 0-2.
int32_t GetArticleHeaderPicture(uint32_t kind);

// One character cell of vertical text: its place, its bytes and whether it is a pair of
// single-byte characters set side by side in the horizontal font.
struct VerticalGlyph {
    int32_t x, y;
    char text[3];
    bool horizontal;
};
// Lays the text out in 12-pixel columns from the right edge of the rectangle leftwards; the
// characters that may not begin a line stay at the foot of a full column while they fit the
// rectangle's height, a number run that would not fit moves to the next column, and nothing is
// placed once a column would reach the 12-pixel step at or left of the rectangle's x.
std::vector<VerticalGlyph> LayVerticalText(const char* text, int32_t x, int32_t y, int32_t w, int32_t h);
