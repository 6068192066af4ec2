// The stand-in pictures of the sample data set: a text description of every picture's place, size
// and look (data/pictures/*.txt), drawing from it, and writing all picture packs and archives.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/layout_check.h"
#include "tools/picture_writer.h"
#include "tools/text_painter.h"

namespace picture_tool {

enum class PictureKind {
    Button,       // a bevelled button with its caption
    Frame,        // a piece of a window border
    Tile,         // a seamless background tile
    Portrait,     // a drawn face with its number, on a transparent ground
    Background,   // a tinted pattern with its name in the middle
    Panel,        // a framed information panel with its title
    Icon,         // a round badge with a short caption, transparent around it
    Mark,         // an outline marker, transparent inside
    Shade,        // a veil laid over a button not yet usable: every other pixel near-black, the rest
                  // transparent, so the button below shows through dimmed
    Label,        // text on a transparent ground, white or the variant's colour ("red", "7C1F", ...)
    Horse,        // a horse on a transparent ground; the variant names its coat ("bay", "grey-foal",
                  // ...) or is "figure" (coat, age and face mark from a figure archive key)
    Patch,        // a filled oval of the variant's colour (white by default): a horse's marking
    Calendar,     // a month's day grid: the caption's number of days in seven columns of 40 x 28 cells,
                  // the first cell 8 pixels above and left of the picture, on a transparent ground
    Placeholder,  // a small box showing the id number
    PayoutTable,  // the payout window's table with its row captions
    CourseMap,    // a racecourse map (variant 0-2); the caption lists its racecourses' names
    // The ranch set-up screens.
    TownMap,      // the coast map with the towns' dots; the caption sits small in a corner
    TownPin,      // a town's pennant on a pole with the caption under it
    RanchPlan,    // a ranch seen from above; the plan is the id's place in its run (0-7)
    Scene,        // a drawn scene backdrop named by the variant ("foaling"), tools/scene_pictures.h
    Ranch,        // a part of the ranch scene named by the variant, its season, stage and colour taken
                  // from the key (tools/ranch_scene_pictures.h)
    Silks,        // racing silks: a jacket layer ("jacket", "sleeves", "body<N>", "sleeve<N>") in the
                  // recolourable 7FFF on 7C1F, the preview frame ("frame") or the editor's board ("board")
    // The information windows.
    Plate,        // a calm plate of a tone with labels and recessed fields (tools/info_pictures.h)
    PictureFrame, // a gold ring around a see-through middle, laid over a horse's picture
    LotStand,     // an auction lot's stand: the railing and the stand's front from row VARIANT on
    Pedigree,     // the pedigree sheet of three (variant 3) or four (variant 4) generations
    RankGraph,    // the sire-rank graph's sheet
    HistoryGraph, // the racehorse history graph's sheet
    Walker,       // a frame of the commentator's character (variant "C-walk" or "C-stand")
    Ending,       // the endings' scenes, album pages and captions (tools/ending_pictures.h)
    // The race days.
    RaceScene,    // a race-day scene: "overview" and "paddock" (rows 0-4 in fair weather, then the
                  // same rows in the rain) or "backdrop" (the five backdrops in key order)
    ResultBoard,  // the result board of a race: number cells, lamps, times and going on the left
    ResultsBoard, // the race day's results board: three meeting columns with the rows of races 0-10
    BoardDigit,   // the caption's digits lit on a board cell (no caption: all segments out)
    BoardLamp,    // a board lamp: "red", "yellow" or "off"
    BoardSign,    // the caption lit on a board cell; the variant names its colour (amber by default)
    BoardLink,    // the strokes from a margin to the row above ("up") or below ("down"), or "blank"
    RaceTab,      // a race-day tab: "frames" (ten per tab), "latched", "released" or "hover" (two per
                  // tab); the caption holds the four tabs' names separated by ';'
    TabPanel,     // the strip behind the race-day tabs with its caption
    HeaderPlate,  // a dark plate with a gold rim behind a header line
    CourseName,   // the name of the racecourse whose id is the caption, light on a see-through ground
    OrdersFrame,  // the running-style orders window's frame: "top", "middle" or "bottom"
    BetSheet,     // the betting window's mark sheets (variant 0-2), a box of them ("box") or its mark ("marked")
    OddsFrame,    // the rim around the odds page's viewport, see-through inside
    GuestBox,     // the newspaper's box of a guest forecaster, the caption his profession
    Advert,       // a small advertisement of the newspaper: "name;line;line"
    NumberBox,    // the caption's number dark in a small white box
    GaugeCell,    // a cell of the 0-100 gauge: runs of four, each filled by one more quarter, the
                  // colour warming from run to run
    Trophy,       // the trophy room's wall ("room"), a gold cup ("cup") or a title's plaque ("plaque")
    FlipCard,     // a flip card's numeral, five pictures each: the upper half, the lower half and three
                  // stages of the card turning; the variant is the first numeral of the run (0 or 1)
    SireLink,     // a connector of the sire-line chart between a sire and his sons, one per id of a run
                  // of five: across, down through, the last son, a middle son, across and down
    RaceItem,     // a racehorse's race item on a transparent ground, its body in the key colour 7C1F
                  // that the race option preview replaces by the chosen colour: "blinker", "hood",
                  // "shadowroll" or "bandage"
    OptionPalette,  // the race option dialog's palette: a wheat plate ("@" texts of the caption) with
                    // the colour cells of its four groups
    CompactRace,  // a picture of the owner-versus compact race display named by the variant
                  // (tools/compact_race_pictures.h)
};

// One line of the description: a picture or a run of pictures of one size and look.
struct PictureSpec {
    std::string store;        // "pack", "portrait" or a keyed archive ("RZQDATA6", ...)
    int32_t first = 0;
    int32_t last = 0;
    int32_t width = 0;
    int32_t height = 0;
    PictureKind kind = PictureKind::Placeholder;
    std::string variant;      // "pressed", "hover", "disabled" or empty
    std::string caption;      // {n}, {n+K}, {n-K} and {id} are filled in; "a|b|c" gives one per id
    std::string where;        // file:line, for messages
};

// The size of the screen: a picture of this size is a scene (the `background` kind is refused).
constexpr int32_t kFullScreenWidth = 800;
constexpr int32_t kFullScreenHeight = 600;

// Parses one description text. Lines: STORE IDS WIDTHxHEIGHT KIND[/VARIANT] [CAPTION...], where
// IDS is N or N-M; '#' starts a comment. False with the reason (and file:line) on a bad line.
bool ParsePictureDescription(const std::string& text, const std::string& fileName, std::vector<PictureSpec>& specs,
                             std::string& error);
// Reads every *.txt of the folder in name order.
bool LoadPictureDescription(const std::string& folder, std::vector<PictureSpec>& specs, std::string& error);

// A caption that stands in for what its picture shows instead of showing it: the picture's own id
// ("{id}"), any ASCII letter ("CMD 160", "LIST 3", "ROW 0", "C2", "M"), or a bare number as the
// title of a background, panel or portrait. Numerals, signs and Japanese pass, and so do the kinds
// that take only their tint from the caption (tiles, frames, marks ...). Returns the first such
// text, empty when the caption is sound.
std::string FindStandInCaption(const PictureSpec& spec);

// The caption of one id of a spec, with its placeholders filled in.
std::string CaptionFor(const PictureSpec& spec, int32_t id);
// Draws the picture of one id of a spec; with `textAreas`, the areas where it prints words too.
Picture GeneratePicture(const PictureSpec& spec, int32_t id, std::vector<TextArea>* textAreas = nullptr);
// The small generic picture of an id nobody described.
Picture GeneratePlaceholder(int32_t id);
// Writes text with the built-in 5 x 7 font (ASCII; other bytes show as boxes) at a whole-number
// scale; returns the width drawn. Captions with Japanese text are drawn with the IPA gothic instead
// (tools/text_painter.h).
int32_t DrawTinyText(Picture& picture, int32_t x, int32_t y, const std::string& text, int scale, uint16_t colour);
// The same with the letters `across` pixels a column wide and `scale` pixels a row high.
int32_t DrawTinyTextNarrow(Picture& picture, int32_t x, int32_t y, const std::string& text, int scale, int across,
                           uint16_t colour);
int32_t MeasureTinyText(const std::string& text, int scale);

// The racecourses' names (UTF-8) by id, read by WritePictureFiles from races/racecourses.txt
// beside the description; the empty text for an id not read.
void SetRacecourseNames(std::vector<std::string> names);
const std::string& GetRacecourseName(uint32_t id);

// The portraits' split over the two strip archives: keys below this go to RZQDATA8.RZQ.
constexpr int32_t kFirstStripArchiveKeys = 300;

}  // namespace picture_tool

namespace tools {

// Writes the six picture packs, both strip archives and the thirteen keyed archives into
// outFolder from the description in sourceFolder/pictures (or sourceFolder itself when it holds
// the *.txt files); false with the reason on failure.
bool WritePictureFiles(const std::string& sourceFolder, const std::string& outFolder, std::string& error);

// The names of the files WritePictureFiles writes.
std::vector<std::string> PictureFileNames();
// Among them, the table of where each picture prints words, for the layout check (the tests', and
// the program's when it checks itself), in the form the check reads.
inline constexpr const char* kPictureTextAreasFile = layout_check::kPictureTextAreasFile;

}  // namespace tools
