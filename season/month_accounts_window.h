// The monthly statement screen and the play-data pages shown before the game ends.
#pragma once

#include <cstdint>
#include <memory>

#include "gamekit/dialog_window.h"
#include "gamekit/screen_buttons.h"
#include "season/month_end.h"

// The statement of the month: the form with the month's name, the values in their columns and the
// close button.
class MonthAccountsWindow : public DialogWindow {
public:
    MonthAccountsWindow(const MonthStatement& statement, uint32_t month);
    ~MonthAccountsWindow() override;

    // The close button rises with the window.
    void SlideIn(int raise) override;
    void Paint() override;
    void OnNotify(InputEvent& event) override;
    void OnTick(InputEvent& event) override;
    // The whole screen is the statement's: no click falls through to the screens below.
    int OnLeftButton(InputEvent& event) override { return Widget::OnLeftButton(event); }

private:
    MonthStatement statement_;
    uint32_t month_ = 0;
    // Made after the window so that it stands above it.
    std::unique_ptr<ScreenButton> close_;
};

// A band across the screen with one line of the player's record a page, one page every two
// seconds; the run ends after the last page.
class PlayDataWindow : public DialogWindow {
public:
    PlayDataWindow();
    ~PlayDataWindow() override;

    void Paint() override;
    void OnTick(InputEvent& event) override;
    void OnNotify(InputEvent&) override {}

    int32_t page = 0;

private:
    uint32_t pageStart_ = 0;
    bool started_ = false;
};

// The heading and value of a play-data page (0-9); both empty on a blank page.
void GetPlayDataPage(int32_t page, char* heading, uint32_t headingSize, char* value, uint32_t valueSize);
// An amount of the statement as its column of `width` pixels shows it (8 pixels a byte): whole,
// or from 100億 on, where the 万 would run into the next column, its whole 億 alone.
void FormatStatementAmount(char* text, uint32_t size, int64_t amount, int32_t width);
