// The layout check's reports and the kinds of drawing its records name; the answers the layers
// give it have their types here too. Only the standard library and the geometry: the check's
// records (framework/layout_check_records.h) stand on it without the drawing layer.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/geometry.h"

class HitRegion;
class Widget;

namespace layout_check {

enum class Kind : uint8_t {
    kOverflow,    // text past its box, its panel, its window or the screen, or cut
    kCover,       // a window or picture over a text or a live button
    kContrast,    // text below 3:1 against the pixels behind it
    kResidue,     // pixels on the screen that no shown window gives
    kLineBreak,   // a line break against the line-breaking rules
    kDrawnOver,   // a picture drawn over part of a text after it (in its image or on the screen)
    kStruck,      // a line or a frame's edge through a text
    kOffPicture,  // a text that starts on a picture and runs past its edge
    kGlyph,       // a character the font draws blank (no glyph for it) or as another glyph
    kPictureText, // words a picture prints below 3:1 against their own ground
    kButton,      // a window over part of a live button
    kHalfWidth,   // half-width kana, or ASCII digits beside Japanese, in a Japanese line
    kEmptyFrame,  // a bordered frame with nothing in it, not a button
    kSeeThrough,  // a window whose own words or pictures mix with what lies below it
};

// What drew a text or picture: a message of the message database, a picture of the packs, a
// picture of a keyed archive (its id KeyedPictureId of the letter that ends the archive's name,
// "RZQDATA6" -> '6', and the key).
enum class SourceKind : uint8_t { kNone, kMessage, kPicture, kKeyedPicture };
constexpr uint32_t KeyedPictureId(char archiveLetter, uint32_t key) {
    return uint32_t{static_cast<uint8_t>(archiveLetter)} << 24 | (key & 0xFFFFFF);
}

struct Report {
    Kind kind = Kind::kOverflow;
    std::string screen;   // the name set for the screen, else the type of its top window
    std::string window;   // the window whose image holds the text or button (its type, " / " its panel's)
    SourceKind sourceKind = SourceKind::kNone;
    uint32_t sourceId = 0;
    std::string text;     // the text concerned (UTF-8), when there is one
    uint16_t colour = 0;  // the text's colour (RGB555), when there is one
    Rect rect;            // on the screen
    std::string detail;   // what is wrong ("cut at the right by its panel", "2.1:1", ...)
};

// How a drawing other than text was made (NoteDraw).
// kInset: a field set into a picture (drawn with the picture), which the window is to fill.
enum class DrawKind : uint8_t { kFill, kPicture, kLine, kCopy, kTint, kFrame, kInset };

// The answers of the layers above (SetToolkitAnswers, AddWindowAnswers, SetPictureTextAreas,
// SetReportFilter, AddKnownExceptions).
using LiveButtonTest = bool (*)(HitRegion& region);
using WindowTest = bool (*)(const Widget& window);
using PassingWindowTest = WindowTest;
struct PictureWords {
    Rect area;
    std::string text;
};
using PictureTextAreas = bool (*)(SourceKind kind, uint32_t pictureId, std::vector<PictureWords>& areas);
// The text areas of the pictures that print words, by the picture (ParsePictureTextAreas).
struct PictureTextAreaTable {
    std::map<std::pair<SourceKind, uint32_t>, std::vector<PictureWords>> areas;
};
using ReportFilter = bool (*)(const Report& report);

// A fault known and accepted, its reason in its layer's page of docs/decisions/: a report of
// the kind whose window starts with `window` (empty: any), whose text has the colour (0: any) and
// whose detail holds `detail` (empty: any) is not made (AddKnownExceptions).
struct KnownException {
    Kind kind;
    const char* window;
    uint16_t colour;
    const char* detail = "";
};

}  // namespace layout_check
