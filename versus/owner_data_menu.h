// The owner data menu of the system menu: rival owners brought in from owner files, the player's
// own owner file written, and the player's owner registered with the online lobby after the terms
// of the network feature were accepted once.
#pragma once

#include <cstdint>

#include "framework/widget.h"

class TextButton;

// Returns when the menu is closed.
void RunOwnerDataMenu();

// The acceptance of the network terms, kept in the settings ("Kiyaku" = 1).
bool IsTermsAccepted();
void SetTermsAccepted();

// The first three weeks of a new game: no owner leaves the game then.
bool IsOwnerDataTooEarly();

// The terms of use of the network feature with the agree and decline buttons.
class TermsDialog : public Widget {
public:
    static constexpr uint16_t kAgree = 48;
    static constexpr uint16_t kDecline = 49;

    ~TermsDialog() override;
    void Show() override;
    void Hide() override;
    void OnNotify(InputEvent& event) override;
    void Paint() override;

private:
    void Release();
    TextButton* buttons_[2] = {};
};
// 1 when the player agreed, 0 when not.
int RunTermsDialog();

// The 204 bytes uploaded to the lobby: the player's owner record and his identifier, checked.
void BuildUploadRecord(uint8_t* record);
// The owner window's command during the registration: 6 lets the player confirm the owner there,
// 10 closes the window.
int32_t ConfirmUploadOwner(uint32_t owner);

// The file the owner-versus mode shows the player's face from.
extern const char kUploadedFaceFileName[];
