// The settings of an owner-versus game, chosen after the participants are registered: the ranking
// key and length (local play), quarter-end reports, waiting for clicks, the race display with its
// participants and filter, and the sound effects.
#pragma once

#include <cstdint>

#include "framework/widget.h"

class PictureButton;

class VersusOptionsDialog : public Widget {
public:
    static constexpr uint16_t kConfirm = 48;
    static constexpr uint16_t kCancel = 49;

    ~VersusOptionsDialog() override;
    // The defaults of the play kind of g_VersusRanking, the window and its buttons.
    void Build();
    // The explanations, when the players ask for them.
    void Explain();
    void Hide() override;
    void OnNotify(InputEvent& event) override;
    int OnRightButton(InputEvent& event) override;
    void Paint() override;
    void DrawOptions();
    // 1 when the click changed a choice.
    int HitOption(Point p);
    void AskCancel();

    int32_t key = 0;
    int32_t length = 5;
    int32_t checkpoints = 1;
    int32_t waitForClick = 1;
    int32_t raceDisplay = 0;
    int32_t watched[8] = {};
    int32_t displayFilter = 2;
    int32_t sound = 1;

private:
    void Release();
    void WriteSettings() const;
    bool Internet() const;

    PictureButton* ok_ = nullptr;
    PictureButton* cancel_ = nullptr;
};

// 1 when the players confirmed (the settings are in g_VersusRanking), 0 when they cancelled.
int RunVersusOptionsDialog();
