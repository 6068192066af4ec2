// The animated horse figures on the pasture behind the main screen: the player's broodmares and
// young horses, each stepping through short loops of pictures.
#pragma once

#include <cstdint>

#include "framework/geometry.h"
#include "framework/widget.h"

constexpr uint16_t kRanchFigureId = 234;
constexpr int32_t kFigureStepMs = 100;

// The picture of a figure: kind 0 broodmare, 1 young horse; group 0 large, 1 small; coat 0-9;
// action 0-2; the frame counter. 2008 for a group, action or coat outside the tables.
int32_t FigurePicture(int32_t kind, uint32_t group, uint32_t coat, uint32_t action, uint32_t frame);
// The number of frames of an action (0 outside the table).
uint32_t FigureFrameCount(int32_t kind, uint32_t action);

// The points of a layout, relative to its pasture's top-left corner: point 0 carries the
// notable-horse pictures, points 1-4 the figures; (0, 0) marks a point the layout lacks. False
// for a layout without a table (above 7).
bool GetPasturePoint(uint32_t layout, int32_t point, Point* out);
// The second of two pictures of the pasture happenings (0 or 1; 0 without a table).
int32_t GetPastureFlip(uint32_t layout);

class RanchFigure : public Widget {
public:
    RanchFigure(int32_t kind, uint32_t horse, uint32_t group, uint32_t coat, Point at);

    void OnNotify(InputEvent&) override {}
    void OnTick(InputEvent& event) override;
    void Paint() override { Step(); }
    int OnLeftButton(InputEvent&) override { return 0; }
    int OnRightButton(InputEvent&) override { return 0; }
    // One step: a new action when the loop is through (nothing drawn), else the next frame.
    void Step();
    // A new action after a loop: broodmares and young horses by their own chances.
    virtual void ChooseAction() = 0;

    int32_t kind;
    uint32_t horse;
    uint32_t group;
    uint32_t coat;
    uint32_t action = 1;
    uint32_t frame = 0;
    uint32_t lastStep = 0;
    bool started = false;
};

class BroodmareSprite : public RanchFigure {
public:
    BroodmareSprite(uint32_t broodmare, uint32_t group, Point at);
    void ChooseAction() override;
    // A click on the mare herself may make her neigh; the click still reaches the main screen.
    int OnLeftButton(InputEvent& event) override;
};

class YoungHorseSprite : public RanchFigure {
public:
    YoungHorseSprite(uint32_t youngHorse, uint32_t group, Point at);
    void ChooseAction() override;
};
