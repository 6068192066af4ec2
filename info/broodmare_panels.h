// The content panels of the broodmare information window, which the broodmare list screen and the
// stallion's mating view also show: the header with the portrait, figure, value and the paging and
// trade buttons, the name strip, the pregnancy, aptitudes, ranch and record, the sire line, the
// value plate and the commentator on her graded-winning offspring.
#pragma once

#include <cstdint>

#include "info/commentator_panel.h"
#include "info/info_panels.h"

class Panel;
class SpriteButton;

// The flag word bits the header reads.
constexpr uint32_t kMareWindowPrevious = 0x002;
constexpr uint32_t kMareWindowNext = 0x004;
constexpr uint32_t kMareWindowSell = 0x010;
constexpr uint32_t kMareWindowBuy = 0x020;
constexpr uint32_t kMareWindowValue = 0x100;

constexpr uint32_t kSellMareCommand = 270;
constexpr uint32_t kBuyMareCommand = 271;

// A value in units of 10,000 yen over a value plate at (x, y): "%2d" of the 億 and its picture
// from 10,000 up, "%4d" of a remainder above 0 (or of a value of 0) with 万, then 円.
void DrawValueInOku(Panel& panel, int32_t x, int32_t y, uint32_t value);
// The two numbers it draws; an empty text is not drawn (nor its unit).
struct ValueInOku {
    char oku[16] = {};
    char man[16] = {};
};
ValueInOku FormatValueInOku(uint32_t value);

// The headers of the kinds the player trades (broodmares, young horses): a sell and a buy button
// and, with the flag word's value bit, the entry's value over the value plate.
class TradeHeaderPanel : public HorseHeaderPanel {
public:
    TradeHeaderPanel(uint32_t id, uint32_t flags, uint32_t marked, uint32_t entryBound, uint32_t valueBit)
        : HorseHeaderPanel(id, flags, marked, entryBound), valueBit_(valueBit) {}

    SpriteButton* sell = nullptr;
    SpriteButton* buy = nullptr;

protected:
    virtual uint32_t EntryValue() const = 0;
    void DrawPlate() override;

private:
    uint32_t valueBit_;
};

// 428 x 292 at (360, 4), from the right: the frame, her portrait over the season's pasture, her
// figure, the mark and, with kMareWindowValue, her value; the buttons previous (257), next (258),
// sell (270, her at the player's ranch) and buy (271, her elsewhere) by the flag word.
class BroodmareHeaderPanel : public TradeHeaderPanel {
public:
    explicit BroodmareHeaderPanel(uint32_t mare, uint32_t flags = 0, uint32_t marked = 0);
    ~BroodmareHeaderPanel() override;

    // Stores the mare and her marked state, sets the trade buttons and repaints.
    void SetMare(uint32_t mare, uint32_t marked) { SetShown(mare, marked); }
    void CloseButtons() override;

protected:
    void UpdateOwnButtons() override;
    void DrawEntryPicture(int32_t x, int32_t y) override;
    void DrawEntryFigure(int32_t x, int32_t y) override;
    uint32_t EntryValue() const override;
};

// 528 x 52 at (8, 0), from the top: the strip of her home name when she stands abroad, her shining
// name, age and coat.
class BroodmareNamePanel : public InfoPanel {
public:
    explicit BroodmareNamePanel(uint32_t mare);
    void OnTick(InputEvent& event) override;
    void Paint() override;
};
// The mating view's name bar: 528 x 52 at (196, 132), from the right, without the strip.
class MatingBroodmareNameBar : public InfoPanel {
public:
    explicit MatingBroodmareNameBar(uint32_t mare);
    void Paint() override;
};

// 296 x 68 at (8, 52), from the left: her pregnancy and the stallion she was covered by.
class BroodmarePregnancyPanel : public InfoPanel {
public:
    explicit BroodmarePregnancyPanel(uint32_t mare);
    void Paint() override;
};

// 340 x 80 at (8, y), from the left: distance, surface, temperament and growth.
class BroodmareAptitudePanel : public InfoPanel {
public:
    BroodmareAptitudePanel(uint32_t mare, int32_t y);
    void Paint() override;

protected:
    BroodmareAptitudePanel(uint32_t mare, uint16_t windowId, const Rect& shown, Point from);
};
// The mating view's: 340 x 80 at (424, 184), from the right.
class MatingBroodmareAptitudePanel : public BroodmareAptitudePanel {
public:
    explicit MatingBroodmareAptitudePanel(uint32_t mare);
};

// 400 x 132 at (12, 212), from the left: ranch, country, record and her best graded race.
class BroodmareRecordPanel : public InfoPanel {
public:
    explicit BroodmareRecordPanel(uint32_t mare);
    void Paint() override;
};

// 188 x 40 at (8, 196), dropping from above: her sire line (the list screen's).
class BroodmareLinePanel : public InfoPanel {
public:
    explicit BroodmareLinePanel(uint32_t mare);
    void Paint() override;
};

// 212 x 44 at (x, y), from the right: the broodmare's value in 億 and 万.
class BroodmareValuePanel : public InfoPanel {
public:
    BroodmareValuePanel(uint32_t mare, int32_t x, int32_t y);
    void Paint() override;
};

// The lines on her graded-winning open-class offspring still racing: one per horse (message 39009
// with its name and its graded win of the smallest slot code), latest slot first, at most nine; or
// message 39010 alone. Returns the line count.
int32_t MakeBroodmareOffspringLines(uint32_t mare, char (&lines)[kCommentatorLines][kCommentatorLineBytes + 1]);

// The commentator on her offspring.
class BroodmareOffspringPanel : public CommentatorPanel {
public:
    explicit BroodmareOffspringPanel(uint32_t mare);
    void FillLines(uint32_t mare);
};
