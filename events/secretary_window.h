// The secretary choice window of the decade's renewal: the three secretaries, one large, the row of
// portraits under her with a frame round the one under the pointer, and the confirmed choice as
// the modal result. Right clicks are swallowed: a secretary must be confirmed to leave it.
#pragma once

#include <cstdint>

#include "framework/widget.h"

class SecretaryChoiceWindow : public Widget {
public:
    SecretaryChoiceWindow() = default;
    ~SecretaryChoiceWindow() override;

    void Show() override;
    void Hide() override;
    void Paint() override;
    void OnTick(InputEvent& event) override;
    void OnNotify(InputEvent& event) override;
    int OnRightButton(InputEvent& event) override { return SwallowEvent(event); }

    // The secretary (0-2) whose portrait holds the event's position, or 0xFFFF.
    static uint32_t PortraitAt(const InputEvent& event);

    uint32_t current = 0;

private:
    void DrawChoice();
};

// Builds, shows and runs the window until a secretary is confirmed; her number.
uint32_t RunSecretaryChoiceWindow();
