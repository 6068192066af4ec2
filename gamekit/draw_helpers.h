// Drawing shared by the information windows and many screens: shiny and outlined names, digit
// pictures, money, icons, gauges, and the layered pictures and small figures of horses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Panel;

// ---- Text --------------------------------------------------------------------------------------
void DrawPlainText(Panel& panel, int32_t x, int32_t y, const char* text, uint32_t width);
// The text in the shadow colour one pixel down and right, then in its colour at (x, y).
void DrawShadowText(Panel& panel, int32_t x, int32_t y, const char* text, uint16_t colour, uint16_t shadow);
// columns: the longest line in bytes; lines: 1 + the newlines. Returns columns != 0.
int MeasureText(const char* text, int32_t* columns, int32_t* lines);
// Text with a one-pixel outline in the edge colour; the Shadow forms add a drop shadow below, the
// Fit forms narrow the text to `width` bytes.
void DrawEdgedText(Panel& panel, int32_t x, int32_t y, const char* text, uint16_t colour, uint16_t edge);
void DrawEdgedShadowText(Panel& panel, int32_t x, int32_t y, const char* text, uint16_t colour, uint16_t edge);
void DrawEdgedTextFit(Panel& panel, int32_t x, int32_t y, const char* text, uint32_t width, uint16_t colour,
                      uint16_t edge);
void DrawEdgedShadowTextFit(Panel& panel, int32_t x, int32_t y, const char* text, uint32_t width, uint16_t colour,
                            uint16_t edge);
void DrawEdgedTextInFont(Panel& panel, int32_t x, int32_t y, const char* text, int font);
// The outlined text in a gothic of the given height (then the default font again): TextScaled with
// the edge alone, TextSized with the edge and the drop shadow, narrowed to `fitBytes` bytes of that
// gothic when it is longer (0: whole).
void DrawTextScaled(Panel& panel, int32_t x, int32_t y, const char* text, int height, uint16_t colour, uint16_t edge);
void DrawEdgedTextSized(Panel& panel, int32_t x, int32_t y, const char* text, int height, uint16_t colour,
                        uint16_t edge, uint32_t fitBytes = 0);
// A horse name in glyph pictures whose letters carry a shine that moves with the clock.
void DrawShinyHorseName(Panel& panel, int32_t x, int32_t y, const char* name);

// A race of a record: its long name at (x, y) in 14-pixel outlined text and, unless the race hides
// its class mark, its class's short name at (classX, y) outlined in the class's colour; a name
// that would reach the mark is drawn smaller, down to 10 pixels, or, too long for that, narrowed.
void DrawRaceNameWithClass(Panel& panel, int32_t x, int32_t y, uint32_t race, int32_t classX);

// ---- Numbers and money -------------------------------------------------------------------------
// The format of a month (1-12) on a date plate, where "%4w年目" ends where the month begins: two
// full-width places, the month of two figures in half-width ones after the blank that parts it
// from 年目 ("  ６月", "  10月"), as "%y" writes two figures in the place of one.
const char* PlateMonthFormat(uint32_t month);
void DrawSmallDigits(Panel& panel, int32_t x, int32_t y, const char* text);
void DrawSignedDigits(Panel& panel, int32_t x, int32_t y, const char* text);
void DrawRecordDigits(Panel& panel, int32_t x, int32_t y, const char* text);
void DrawLargeDigits(Panel& panel, int32_t x, int32_t y, const char* text);
void DrawTinyDigits(Panel& panel, int32_t x, int32_t y, const char* text);
void DrawMediumDigits(Panel& panel, int32_t x, int32_t y, const char* text);
void DrawWideDigits(Panel& panel, int32_t x, int32_t y, const char* text);
void DrawGlyphDigits(Panel& panel, int32_t x, int32_t y, const char* text);
// An amount in units of 10,000 yen with 円, written by FormatMoney ("1億4500万円") in the small
// digits: right-aligned in the `width` pixels from x, or from x on when width is 0. Each byte
// takes 8 pixels (億, 万 and 円 16).
void DrawMoney(Panel& panel, int32_t x, int32_t y, int32_t width, int64_t amount);
void DrawTinyNumber(Panel& panel, int32_t x, int32_t y, int32_t n);
void DrawAgeAndSexMark(Panel& panel, int32_t x, int32_t y, int32_t age, int32_t sex);
void DrawNumberBadge(Panel& panel, int32_t x, int32_t y, int32_t n, int flagA, int flagB);
void DrawGauge100(Panel& panel, int32_t x, int32_t y, int32_t value);
void DrawOwnerValue(Panel& panel, int32_t x, int32_t y, uint32_t owner);
void DrawIconSeriesA(Panel& panel, int32_t x, int32_t y, int32_t n);
void DrawIconSeriesB(Panel& panel, int32_t x, int32_t y, int32_t n);
void DrawIconSeriesC(Panel& panel, int32_t x, int32_t y, int32_t value);
void DrawTintedIcon(Panel& panel, int32_t x, int32_t y, uint32_t going, uint32_t place);

// ---- Icons looked up in small tables -----------------------------------------------------------
// The country of birth (0-8): its short name, outlined white on the ink edge.
void DrawOriginCountryIcon(Panel& panel, int32_t x, int32_t y, uint32_t country);
void DrawCoatIcon(Panel& panel, int32_t x, int32_t y, uint32_t coat);
void DrawTraitRatingIcon(Panel& panel, int32_t x, int32_t y, uint32_t index);
void DrawConditionIcon(Panel& panel, int32_t x, int32_t y, uint32_t index);
void DrawDistanceIcon(Panel& panel, int32_t x, int32_t y, uint32_t index);
void DrawSurfaceIcon(Panel& panel, int32_t x, int32_t y, uint32_t index);
void DrawTemperamentIcon(Panel& panel, int32_t x, int32_t y, uint32_t index);
void DrawStatusIcon(Panel& panel, int32_t x, int32_t y, uint32_t index);
void DrawClassIcon(Panel& panel, int32_t x, int32_t y, uint32_t index);
void DrawNumberedIcon(Panel& panel, int32_t x, int32_t y, uint32_t n);

// ---- Horse pictures and figures ----------------------------------------------------------------
// The layers of a horse picture (keys of the horse picture archive), each drawn in mode 4.
void DrawHorseBody(Panel& panel, int32_t x, int32_t y, int flag, uint32_t coat, uint32_t variantA, uint32_t variantB);
void DrawLegMark(Panel& panel, int32_t x, int32_t y, int flag, uint32_t leg, uint32_t variantB);
void DrawFaceMark(Panel& panel, int32_t x, int32_t y, int flag, uint32_t mark, uint32_t variantB);
// The figure archive key, or -1 when an argument lies outside its table.
int32_t HorseFigureKey(uint32_t foal, uint32_t pictureIndex, uint32_t coat, uint32_t faceMark);

// 272 x 208 pictures: background, body, leg and face markings.
void DrawRacehorsePicture(Panel& panel, int32_t x, int32_t y, uint32_t id, int flag);
void DrawStallionPicture(Panel& panel, int32_t x, int32_t y, uint32_t id, int flag);
void DrawBroodmarePicture(Panel& panel, int32_t x, int32_t y, uint32_t id, int flag);
void DrawYoungHorsePicture(Panel& panel, int32_t x, int32_t y, uint32_t id, int flag);
void DrawHonourHorsePicture(Panel& panel, int32_t x, int32_t y, uint32_t index, int flag);
void DrawProfileHorsePicture(Panel& panel, int32_t x, int32_t y, uint32_t id, int flag);
// The same, scaled into (x, y, width, height).
void DrawRacehorsePictureScaled(Panel& panel, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t id,
                                int flag);
void DrawStallionPictureScaled(Panel& panel, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t id,
                               int flag);
void DrawBroodmarePictureScaled(Panel& panel, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t id,
                                int flag);
void DrawYoungHorsePictureScaled(Panel& panel, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t id,
                                 int flag);

// 128 x 160 figures.
void DrawRacehorseFigure(Panel& panel, int32_t x, int32_t y, uint32_t id);
void DrawStallionFigure(Panel& panel, int32_t x, int32_t y, uint32_t id);
void DrawBroodmareFigure(Panel& panel, int32_t x, int32_t y, uint32_t id);
void DrawYoungHorseFigure(Panel& panel, int32_t x, int32_t y, uint32_t id);
void DrawHonourHorseFigure(Panel& panel, int32_t x, int32_t y, uint32_t index);
void DrawRacehorseFigureScaled(Panel& panel, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t id);
void DrawStallionFigureScaled(Panel& panel, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t id);
void DrawBroodmareFigureScaled(Panel& panel, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t id);
void DrawYoungHorseFigureScaled(Panel& panel, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t id);
