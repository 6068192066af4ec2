// The content panels of the stallion information window, which the stallion list screens and the
// edited-stallion list also show: header (with the previous, next and move buttons), name, region
// and sire rank, comment, aptitudes, racing record, stud fee, sire line and the five-year sire-rank
// graph; and the bars of the mating view.
#pragma once

#include <cstdint>

#include "info/info_panels.h"
#include "info/line_graph.h"

class SpriteButton;
class Button;
class Panel;

// The message of stallion comment c (40000 + c below 575, 40425 + c from 575 up to the last fixed
// comment, 730), or kNoCommentMessage for none (0xFFFF).
constexpr uint32_t kNoCommentMessage = 0xFFFFFFFFu;
uint32_t StallionCommentMessage(uint32_t comment);

// The previous and next buttons (42 x 64) of the headers and the mating view: the resting face
// (the base picture), then the click's animation from the picture before it to the ninth after it,
// ending lit.
extern const int32_t kPreviousButtonFrames[];
extern const int32_t kNextButtonFrames[];
// The sale buttons (64 x 64) of the stallion's and the broodmare's headers, alike.
extern const int32_t kSellButtonFrames[];
constexpr int32_t kSellButtonHover = 4301;
// The purchase buttons (64 x 64) of the broodmare's and the young horse's headers.
extern const int32_t kBuyButtonFrames[];
constexpr int32_t kBuyButtonHover = 4290;

// The aptitude plate (1680) at (0, 0) with the four icons of a horse, or bare without one.
struct HorseAptitudes {
    uint32_t distance, surface, temper, growth;
};
void DrawHorseAptitudes(Panel& panel, const HorseAptitudes* aptitudes);
// The first lines of the breeding stock's record plate: the ranch (not the light home ranches), the
// country of birth and the starts and wins.
void DrawStockRecord(Panel& panel, uint32_t ranch, uint32_t country, uint32_t starts, uint32_t wins);

// The flag word bits the header reads.
constexpr uint32_t kHeaderPrevious = 0x0002;
constexpr uint32_t kHeaderNext = 0x0004;
constexpr uint32_t kHeaderMove = 0x0010;
constexpr uint32_t kHeaderFee = 0x0200;

// 428 x 292 at (360, 4), from the right: the frame, the stallion's picture and figure, the mark
// and, with kHeaderFee, the stud fee; the buttons previous (257), next (258) and move (264).
class StallionHeaderPanel : public HorseHeaderPanel {
public:
    explicit StallionHeaderPanel(uint32_t stallion, uint32_t flags = 0, uint32_t marked = 0);
    ~StallionHeaderPanel() override;

    // Stores the stallion and its marked state, sets the move button and repaints.
    void SetStallion(uint32_t stallion, uint32_t marked) { SetShown(stallion, marked); }
    // The move button is in use only with kHeaderMove for a stallion at the player's ranch.
    void UpdateMoveButton();
    void CloseButtons() override;

    SpriteButton* move = nullptr;

protected:
    void UpdateOwnButtons() override { UpdateMoveButton(); }
    void DrawEntryPicture(int32_t x, int32_t y) override;
    void DrawEntryFigure(int32_t x, int32_t y) override;
    void DrawPlate() override;
};

// 528 x 48 at (68, 0), from the top: name, age and coat; the name's shine moves with every tick.
class StallionNamePanel : public InfoPanel {
public:
    explicit StallionNamePanel(uint32_t stallion);
    void OnTick(InputEvent& event) override;
    void Paint() override;

protected:
    StallionNamePanel() = default;
};
// The mating view's name bar: 528 x 52 at (64, 0), from the left, the name painted once.
class StallionNameBar : public StallionNamePanel {
public:
    explicit StallionNameBar(uint32_t stallion);
    void OnTick(InputEvent& event) override { SlideStep(event); }
};

// 84 x 48 at (0, 0), from the left: the region's ground and last year's sire rank.
class StallionRankPanel : public InfoPanel {
public:
    explicit StallionRankPanel(uint32_t stallion);
    void Paint() override;
};

// 384 x 68 at (4, 52), from the left: the stallion's comment (stallions standing in Japan only).
class StallionCommentPanel : public InfoPanel {
public:
    explicit StallionCommentPanel(uint32_t stallion);
    void Paint() override;
};

// 340 x 80 at (8, y), from the left: distance, surface, temperament and growth.
class StallionAptitudePanel : public InfoPanel {
public:
    explicit StallionAptitudePanel(uint32_t stallion, int32_t y = 124);
    void Paint() override;

protected:
    StallionAptitudePanel(uint32_t stallion, uint16_t windowId, const Rect& shown, Point from);
};
// The mating view's: 340 x 80 at (296, 52), from the left.
class MatingStallionAptitudePanel : public StallionAptitudePanel {
public:
    explicit MatingStallionAptitudePanel(uint32_t stallion);
};

// 400 x 132 at (12, 212), from the left: ranch, country, record and notable wins.
class StallionRecordPanel : public InfoPanel {
public:
    explicit StallionRecordPanel(uint32_t stallion);
    void Paint() override;
};

// 212 x 44 at (x, y), from the left: the stud fee, or the full book.
class StallionFeePanel : public InfoPanel {
public:
    explicit StallionFeePanel(uint32_t stallion, int32_t x = 72, int32_t y = 52);
    void Paint() override;
};

// 188 x 40 at (8, 196), dropping from above: the sire line.
class StallionLinePanel : public InfoPanel {
public:
    explicit StallionLinePanel(uint32_t stallion);
    void Paint() override;
};

// 448 x 320 at (8, 236), from the right: the sire rank of the last five years.
class SireRankGraphPanel : public InfoPanel {
public:
    explicit SireRankGraphPanel(uint32_t stallion);
    // The five points: point i is rank history slot 4 - i (last year on the right), 201 - min(rank,
    // 200) while the stallion has been three years at stud or is pensioned and the slot holds a rank.
    void LoadPoints();
    void SetStallion(uint32_t stallion);
    void Paint() override;

    LineGraph graph;
};
// The graph's area in the panel and the distance of its points.
constexpr Rect kSireRankGraphArea{44, 48, 358, 200};
constexpr int32_t kSireRankGraphStep = 90;
// The rank label of a graph point (" 1位" ... "201位", "--位") and its colour.
void FormatSireRankLabel(char (&out)[16], uint32_t rank, bool valued);
uint16_t SireRankLabelColour(uint32_t rank, bool valued);
