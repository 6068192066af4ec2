// Where the boxes of the betting window's three mark sheets lie and what they show: the window
// hit-tests and marks them, and the data builder draws the sheets with their boxes in place.
#pragma once

#include <cstdint>

enum BetSheetKind : uint32_t {
    kNormalSheet = 0,   // one combination of any of the five bet types
    kBoxSheet = 1,      // every pair among up to five numbers
    kWheelSheet = 2,    // one axis with chosen partners, or with all
};
inline constexpr uint32_t kBetSheetCount = 3;
inline constexpr uint32_t kMostBetBoxes = 50;
inline constexpr uint32_t kBetSheetNumbers = 18;
inline constexpr uint32_t kBetStakeBoxes = 8;
inline constexpr uint32_t kNoBetBox = 0xFFFF;

// One box of a sheet: its place (the box is drawn at (x + 12, y + v) of the window, the sheet's
// picture at (7, v)) and its picture.
struct BetBox {
    int32_t x = 0, y = 0;
    int32_t picture = 0;
};

// The boxes of one sheet, by group.
struct BetSheetGroups {
    uint32_t boxes;
    int32_t offset;         // v
    int32_t picture;
    uint32_t types;         // the type boxes are 0 ... types - 1
    uint32_t firstType;     // the bet type of type box 0 (0 win ... 4 wide)
    int32_t typeX[5];
    int32_t typeY;
    uint32_t numbers;       // the first number (or axis) box
    uint32_t partners;      // the first partner box, or kNoBetBox
    uint32_t sameNumber;    // the second number equal to the first, or kNoBetBox
    uint32_t allPartners;   // every number as a partner, or kNoBetBox
    uint32_t stakes;        // the first stake box
    uint32_t unitTen;
    uint32_t unitOne;
};

inline constexpr BetSheetGroups kBetSheets[kBetSheetCount] = {
    {34, 48, 1635, 5, 0, {17, 39, 61, 84, 106}, 114, 5, kNoBetBox, 23, kNoBetBox, 24, 32, 33},
    {31, 48, 1637, 3, 2, {22, 52, 80, 0, 0}, 114, 3, kNoBetBox, kNoBetBox, kNoBetBox, 21, 29, 30},
    {50, 12, 1636, 3, 2, {22, 52, 80, 0, 0}, 124, 3, 21, kNoBetBox, 39, 40, 48, 49},
};

inline constexpr int32_t kBlankBetBoxPicture = 425;
inline constexpr int32_t kBetTypeBoxPicture = 446;
// The values of the stake boxes in box order, and their places and pictures.
inline constexpr uint32_t kBetStakeValues[kBetStakeBoxes] = {30, 20, 10, 5, 4, 3, 2, 1};
inline constexpr BetBox kBetStakeBoxPlaces[kBetStakeBoxes] = {
    {309, 79, 445}, {324, 79, 444}, {339, 79, 435}, {354, 79, 430},
    {309, 114, 429}, {324, 114, 428}, {339, 114, 427}, {354, 114, 426}};

inline const BetSheetGroups& GetBetSheet(uint32_t sheet) { return kBetSheets[sheet < kBetSheetCount ? sheet : 0]; }
inline uint32_t BetBoxCount(uint32_t sheet) { return GetBetSheet(sheet).boxes; }
inline int32_t BetSheetOffset(uint32_t sheet) { return GetBetSheet(sheet).offset; }
inline int32_t BetSheetPicture(uint32_t sheet) { return GetBetSheet(sheet).picture; }

// Number n (1-18) of the two rows that start at y upper and y lower.
inline BetBox BetNumberBox(uint32_t n, int32_t upper, int32_t lower) {
    const bool top = n <= 8;
    const int32_t column = static_cast<int32_t>(top ? n - 1 : n - 9);
    return BetBox{148 + 15 * column, top ? upper : lower, kBlankBetBoxPicture + static_cast<int32_t>(n)};
}

inline BetBox GetBetBox(uint32_t sheet, uint32_t box) {
    const BetSheetGroups& g = GetBetSheet(sheet);
    if (box >= g.boxes) return BetBox{};
    if (box < g.types) return BetBox{g.typeX[box], g.typeY, kBetTypeBoxPicture};
    if (box < g.numbers + kBetSheetNumbers) return BetNumberBox(box - g.numbers + 1, 79, 114);
    if (g.partners != kNoBetBox && box >= g.partners && box < g.partners + kBetSheetNumbers)
        return BetNumberBox(box - g.partners + 1, 151, 188);
    if (box == g.sameNumber) return BetBox{283, 79, kBlankBetBoxPicture};
    if (box == g.allPartners) return BetBox{302, 188, kBlankBetBoxPicture};
    if (box >= g.stakes && box < g.stakes + kBetStakeBoxes) return kBetStakeBoxPlaces[box - g.stakes];
    return BetBox{box == g.unitTen ? 380 : 395, 114, kBlankBetBoxPicture};
}
