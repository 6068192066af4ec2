// The content panels of the young-horse information window, which the young-horse list also shows
// above its rows: the header with the picture, figure, value and the paging and trade buttons, the
// name strip, where it comes from, its value plate and its parents' lines, and the commentator on
// how it was acquired.
#pragma once

#include <cstdint>

#include "info/broodmare_panels.h"
#include "info/commentator_panel.h"
#include "info/info_panels.h"

class SpriteButton;

// The flag word of the young-horse window.
constexpr uint32_t kYoungWindowClose = 0x001;
constexpr uint32_t kYoungWindowPrevious = 0x002;
constexpr uint32_t kYoungWindowNext = 0x004;
constexpr uint32_t kYoungWindowRemark = 0x008;
constexpr uint32_t kYoungWindowSell = 0x010;     // 273, the player's young horse
constexpr uint32_t kYoungWindowBuy = 0x020;      // 274, another's
constexpr uint32_t kYoungWindowOffer = 0x040;    // 275, another's
constexpr uint32_t kYoungWindowNaming = 0x080;
constexpr uint32_t kYoungWindowMarking = 0x100;
constexpr uint32_t kYoungWindowNote = 0x200;
constexpr uint32_t kYoungWindowValue = 0x400;
constexpr uint32_t kYoungWindowStable = 0x800;

constexpr uint32_t kSellYoungHorseCommand = 273;
constexpr uint32_t kBuyYoungHorseCommand = 274;
constexpr uint32_t kOfferYoungHorseCommand = 275;

// 428 x 292 at (356, 4), from the right: the frame, its picture and figure, the mark and, with
// kYoungWindowValue, its value; the buttons previous (257), next (258), sell (273, the player's
// young horse), buy (274) and offer (275) (both another's, at one place) by the flag word.
class YoungHorseHeaderPanel : public TradeHeaderPanel {
public:
    explicit YoungHorseHeaderPanel(uint32_t horse, uint32_t flags = 0, uint32_t marked = 0);
    ~YoungHorseHeaderPanel() override;

    // Stores the young horse and its marked state, sets the buttons and repaints.
    void SetHorse(uint32_t horse, uint32_t marked) { SetShown(horse, marked); }
    void CloseButtons() override;

    // The offer (another's young horse) stands where the buy button does.
    SpriteButton* offer = nullptr;

protected:
    void UpdateOwnButtons() override;
    void DrawEntryPicture(int32_t x, int32_t y) override;
    void DrawEntryFigure(int32_t x, int32_t y) override;
    uint32_t EntryValue() const override;
};

// 528 x 44 at (8, 8), from the top: its shining name, age, sex and coat.
class YoungHorseNamePanel : public InfoPanel {
public:
    explicit YoungHorseNamePanel(uint32_t horse);
    void OnTick(InputEvent& event) override;
    void Paint() override;
};

// 304 x 112 at (16, y), from the left: the ranch where it was bred, its owner, the ranch where it
// is kept and its country of birth.
class YoungHorseOriginPanel : public InfoPanel {
public:
    YoungHorseOriginPanel(uint32_t horse, int32_t y);
    void Paint() override;
};

// 212 x 44 at (164, 172), dropping from above: its value in 億 and 万.
class YoungHorseValuePanel : public InfoPanel {
public:
    explicit YoungHorseValuePanel(uint32_t horse);
    void Paint() override;
};

// 388 x 40 at (8, 220), dropping from above: the sire's line × the dam's line.
class YoungHorseLinesPanel : public InfoPanel {
public:
    explicit YoungHorseLinesPanel(uint32_t horse);
    void Paint() override;
};

// The commentator's line on how the young horse was acquired (39015-39019): the message, with its
// price (or, acquired by nobody, its value) in message register 0.
uint32_t YoungHorseAcquisitionMessage(uint32_t horse);

class YoungHorseCommentatorPanel : public CommentatorPanel {
public:
    explicit YoungHorseCommentatorPanel(uint32_t horse);
    void SetHorse(uint32_t horse);
};
