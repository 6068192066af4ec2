// The dialog of add by conditions: four filters, each a row of choices of which one is pressed.
#pragma once

#include <cstdint>

#include "framework/widget.h"

class TextButton;
class PictureButton;

class RaceConditionDialog : public Widget {
public:
    static constexpr uint16_t kOk = 0;
    static constexpr uint16_t kCancel = 1;
    static constexpr uint16_t kFirstChoice = 2;   // 2-3 winners, 4-5 origin, 6-8 age, 9-11 sex

    ~RaceConditionDialog() override;
    void Build();
    void Hide() override;
    void OnNotify(InputEvent& event) override;
    int OnRightButton(InputEvent& event) override;
    void Paint() override;

    // winners (0 grade-one winners only, 1 any), origin (0 no foreign-bred, 1 any), age class
    // (0 four or older, 1 three, 2 any), sex (0 or 1 that sex, 2 any).
    int32_t values[4] = {1, 1, 2, 2};

private:
    void Release();
    void PressChosen();

    TextButton* choices_[10] = {};
    PictureButton* ok_ = nullptr;
    PictureButton* cancel_ = nullptr;
};

// Shows the dialog from its defaults: true with the four choices, false when cancelled (the
// values are then left as they were).
bool RunConditionDialog(int32_t* winners, int32_t* origin, int32_t* ageClass, int32_t* sex);
