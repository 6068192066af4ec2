// The information windows' own pictures of the sample data set: the calm plates their panels are
// painted on (with Japanese labels and recessed fields), the frame around a horse's picture, the
// pedigree sheets, the sire-rank graph sheet and the commentator's walking characters.
#pragma once

#include <cstdint>
#include <string>

#include "tools/picture_writer.h"

namespace picture_tool {

// A plate of a tone ("sky", "moss", "wheat", "slate", "rose"; the variant): a soft gradient in a
// rounded frame. The caption lists what lies on it: "@X,Y[,SIZE] TEXT" a white label with its
// top-left corner at (X, Y) (14 pixels high unless SIZE is given), "=X,Y,W,H" a recessed field,
// "+X,Y,W,H" a light field for dark text, "^TOP" a plate that starts TOP rows down, "<W" one that
// ends W pixels from the left and ">H" one that ends at row H, the rest of the picture see-through.
void DrawPlate(Picture& picture, const std::string& tone, const std::string& caption);
// A light field set into a ground of the given tone, for text in dark and coloured inks: a plain
// pale fill, its upper and left edges in the tone's shadow, its lower and right ones lit.
void DrawLightField(Picture& picture, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t tone);
// A moulded gold ring around a see-through middle: drawn over a horse's picture or figure.
void DrawPictureFrameRing(Picture& picture);
// The stand of a lot at an auction, laid over the lot's picture or figure by its coloured pixels:
// the ring's railing in front of the horse's legs and the stand's wooden front from row `floor` on
// (where the horse stands), 64 rows high; the rest see-through.
void DrawLotStand(Picture& picture, int32_t floor);
// The race option palette (392 x 463): a wheat plate with the caption's texts and, in each of its
// four quarters of 196 x 206, the none cell and the eight colour cells of the race option dialog.
void DrawRaceOptionPalette(Picture& picture, const std::string& caption);
// The pedigree sheet of three (variant "3", 660 x 204) or four generations (variant "4", 696 x 300):
// the lines joining each horse to its parents and the tabs of the three pages and the factor switch.
void DrawPedigreeSheet(Picture& picture, const std::string& variant);
// The sire-rank graph's sheet (448 x 320): the rank grid of the graph area and the years below.
void DrawRankGraphSheet(Picture& picture);
// The rank history sheet of the people's windows; the variant names the kind (jockey, owner,
// trainer, ranch).
void DrawPersonRankSheet(Picture& picture, const std::string& variant);
// The racehorse history graph's sheet (664 x 332): the graph area (45, 33, 482 x 250) with its
// weekly grid and the scales of condition, fatigue and body weight, and the legend entries of the
// three lines at (584, 136), (584, 160) and (584, 184).
void DrawHistoryGraphSheet(Picture& picture);
// A frame of the commentator's character (136 x 40): variant "C-walk" (six steps) or "C-stand"
// (standing, then three frames of talking) of character C 0-3; `frame` is the id's place in its run.
void DrawWalker(Picture& picture, const std::string& variant, int32_t frame);
// A connector of the sire-line chart (shape 1-5): a line across the middle to the son on the same
// row (1), a line down through the row (2), down to the middle and across to the last son (3), down
// through with a branch across to a middle son (4), across with the line down to the next son (5).
void DrawSireLineLink(Picture& picture, int32_t shape);

}  // namespace picture_tool
