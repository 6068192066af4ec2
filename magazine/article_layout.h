// The geometry the magazine's articles share: ten layouts, each with a height, up to two picture
// slots and up to two text slots, and the steps every article takes (title, texts, frame).
#pragma once

#include <cstdint>

#include "framework/geometry.h"

// An article's layout, 0-9: its height and its two slots' picture and text rectangles.
using ArticleLayout = uint32_t;
constexpr ArticleLayout kArticleLayoutCount = 10;
constexpr uint16_t kArticleFrameColour = 14955;

// The height of a layout (224, 392, 224, 392, 392, 224, 448, 448, 368, 224); 0 past the table.
int32_t GetArticleHeight(ArticleLayout layout);
// A slot's picture rectangle for the article at `top`; a slot the layout lacks gives the empty
// rectangle (-136, top - 112, 0, 0).
Rect GetArticlePictureRect(int32_t top, ArticleLayout layout, int32_t slot);
// The rectangle of the text box a slot's text is written into: 16 units of width per character of
// the 12-pixel font, so a line holds w / 12 full-width characters (26 or 38).
Rect GetArticleTextBoxRect(int32_t top, ArticleLayout layout, int32_t slot);
// Writes a Shift-JIS text wrapped into a slot's text rectangle of the open magazine's page.
void DrawArticleText(int32_t top, ArticleLayout layout, int32_t slot, const char* text);
// Two messages written as one text into text slot 0; when the work heap cannot give the buffer
// the first message is written alone.
void DrawJoinedArticleText(int32_t top, ArticleLayout layout, uint32_t first, uint32_t second);

// The title line (a message text) at (x, top + 32) in the default font.
void DrawArticleTitle(int32_t x, int32_t top, uint32_t message);
// The article's frame; returns the layout's height.
int32_t FrameArticle(int32_t top, ArticleLayout layout);
