// The choice of the player's secretary at the start of a game.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/geometry.h"
#include "framework/widget.h"
#include "gamekit/secretary_thumbnails.h"

// The large picture of each secretary on the new-game screen.
int32_t SecretaryLargePicture(uint32_t secretary);

// The overlay of the choice screen: the current secretary large and the frame round her thumbnail.
class SecretaryChoicePanel : public Widget {
public:
    SecretaryChoicePanel() = default;
    ~SecretaryChoicePanel() override;

    void Show() override;
    // Frees the picture buffers.
    void Hide() override;
    void OnNotify(InputEvent& event) override;
    void OnTick(InputEvent& event) override;
    void Paint() override;
    int OnRightButton(InputEvent& event) override { return SwallowEvent(event); }

    // The hover's change: the large picture and the frame move to the secretary.
    void MakeCurrent(uint32_t secretary);
    void OnClick(Point at);

    uint32_t current = 0;
    std::unique_ptr<uint16_t[]> pictures[kSecretaryChoices];
    bool loaded[kSecretaryChoices] = {};
    uint16_t zeroes[50 * 50] = {};
    uint16_t frame[50 * 50] = {};
    bool frameCaptured = false;

private:
    void DrawLarge();
    void ClearFrame(uint32_t secretary);
    void DrawFrame(uint32_t secretary);
};

// The full-screen choice: the thumbnail strip, with the overlay above it.
class SecretaryChoiceScreen : public Widget {
public:
    SecretaryChoiceScreen() = default;
    ~SecretaryChoiceScreen() override;

    void Show() override;
    void Hide() override;
    void Paint() override;

    SecretaryChoicePanel panel;
};

// Shows the three secretaries and stores the one chosen (SetPlayerSecretary).
void ChooseSecretary();
