// The race options of one of the player's racehorses: the trainer's advice and the dialog in which
// the player sets the three items of its races (command 287 of the racehorse window).
#pragma once

#include <cstdint>

#include "database/storage/racehorse_ids.h"
#include "framework/memory.h"
#include "framework/widget.h"
#include "gamekit/animated_button_panel.h"

class SpriteButton;

// The four working values of the dialog (groups 0-3, each 0 or a colour 1-8), loaded when it opens.
extern uint32_t g_RaceOptionWork[4];
constexpr uint16_t kRaceOptionBack = 100, kRaceOptionDecide = 101, kRaceOptionChanged = 102;

// The preview of the horse's items, and the help of the palette quarter under the cursor.
class RaceOptionPreview : public Widget {
public:
    void Paint() override;
    void DrawItems();
    void DrawHelp();
    uint32_t helpQuarter = 4;   // 0-3, 4 = none
};

// The palette: a none cell and eight colour cells per group, the back and decide buttons.
class RaceOptionPalette : public AnimatedButtonPanel {
public:
    static constexpr int32_t kMarkW = 56, kMarkH = 16;
    ~RaceOptionPalette() override;
    void Build();
    void Close();
    void Paint() override;
    void OnNotify(InputEvent& event) override;

    // The group and value of the cell at p (palette coordinates), or false.
    static bool HitTest(Point p, int32_t& group, uint32_t& value);
    // The cell of a group's value: its none cell for 0, else its colour cell.
    static Point CellOf(int32_t group, uint32_t value);
    // The player's choice of value in a group, with the marks and the rule that groups 0 and 3
    // exclude each other; false when nothing changed (a second click on group 1's or 2's value).
    bool Choose(int32_t group, uint32_t value);

    SpriteButton* back = nullptr;
    SpriteButton* decide = nullptr;
    uint32_t changed = 0;

private:
    void DrawMark(int32_t group, uint32_t value);
    void RemoveMark(int32_t group, uint32_t value);
    // The backgrounds under the 36 marks' places, read when the palette is painted.
    HeapBlock cache;
    bool cached = false;
};

class RaceOptionDialog : public Widget {
public:
    ~RaceOptionDialog() override;
    void Build(uint32_t horse);
    void Hide() override;
    void Paint() override;
    void OnNotify(InputEvent& event) override;
    void OnTick(InputEvent& event) override;
    int OnRightButton(InputEvent& event) override;
    // The working values into the horse's player-horse slot.
    void Store();
    // Back: after a change the trainer asks first; true when the dialog ends.
    bool Cancel();
    // The quarter of the palette holding a point of the palette (border pixels belong to none): 4.
    static uint32_t QuarterAt(Point p);
    void ShowHelp(uint32_t quarter);

    uint16_t horse = kRacehorseNone;
    RaceOptionPreview* preview = nullptr;
    RaceOptionPalette* palette = nullptr;
};

// The whole order: the advice, then the dialog; nothing for a horse not yet in a stable.
int32_t RunRaceOptionDialog(uint32_t horse);
// The trainer's advice on the horse's race options, by its temper and the options it runs with.
void TellRaceOptionAdvice(uint32_t horse);
// The advice's message for g (0-3, the trainer's rise applied) and the horse's options.
uint32_t ChooseRaceOptionAdvice(uint32_t g, uint32_t a, uint32_t c, int d, bool lowGuts);
// The temper grade g before and after the trainer's look (0-3).
uint32_t RaceOptionTemperGrade(uint32_t horse, uint32_t trainer);
// Every pixel equal to `from` becomes `to`.
void ReplaceColour(uint16_t* pixels, uint32_t count, uint16_t from, uint16_t to);
// The colour (RGB555) of an option value; 0 for 0 and for values above 8.
uint16_t GetRaceOptionColour(uint32_t value);
