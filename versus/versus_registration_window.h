// The window that lists and confirms the participants of an owner-versus game: in local play the
// players add owners of this game or owner files and remove them; in internet play it shows the
// lobby's choice with its stake points.
#pragma once

#include <cstdint>

#include "framework/widget.h"

class PictureButton;

class VersusRegistrationWindow : public Widget {
public:
    static constexpr uint16_t kConfirm = 48;
    static constexpr uint16_t kCancel = 49;
    static constexpr uint16_t kFromFiles = 50;
    static constexpr uint16_t kFromGame = 51;

    explicit VersusRegistrationWindow(int32_t mode) : local_(mode == 1) {}
    ~VersusRegistrationWindow() override;
    void Build();
    void Hide() override;
    void OnNotify(InputEvent& event) override;
    int OnRightButton(InputEvent& event) override;
    void Paint() override;

private:
    void Release();
    void AskCancel();
    void Confirm();
    void AddFromGame();
    void AddFromFiles();
    // The used row whose delete area holds the point, or -1.
    int32_t DeleteRowAt(Point p) const;

    bool local_;
    PictureButton* buttons_[4] = {};
};

// 1 when the players confirmed (the participants are then installed), 0 when they cancelled.
int RunVersusRegistration(int32_t mode);
