// The racecourse map shown before the player's away race: the map with the racecourse's point and
// its legend entry blinking, for a few seconds or until a click.
#pragma once

#include <cstdint>

#include "framework/widget.h"

class RacecourseMapWindow : public Widget {
public:
    static constexpr uint64_t kBlinkMs = 250;
    static constexpr uint64_t kShowMs = 4500;

    ~RacecourseMapWindow() override;

    // Chooses the map and entry of the racecourse and starts the clocks; false for a racecourse
    // on no map.
    bool SetCourse(uint32_t racecourse);
    // Creates the window over the whole screen and shows it.
    void Open();
    // Open, then runs it until the time is up or a click; hidden after.
    void Run();

    void Paint() override;
    void OnTick(InputEvent& event) override;
    int OnLeftButton(InputEvent& event) override;
    int OnRightButton(InputEvent& event) override;

    uint32_t map = 0;
    uint32_t entry = 0;
    uint32_t blinkCounter = 0;
    uint64_t nextBlink = 0;
    uint64_t endAt = 0;

private:
    void DrawMarkers();
};

// Shows the map of a racecourse modally; nothing for a racecourse on no map.
void ShowRacecourseMap(uint32_t racecourse);
