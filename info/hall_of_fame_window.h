// The hall of fame: a room of thirty statues, one for each honoured horse, where pointing at a
// statue shows it large with the horse's name and epithet and a click opens the horse's profile;
// and the profile itself, with the horse's looks, totals, people, line and every race it ran.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/geometry.h"
#include "framework/widget.h"
#include "gamekit/animated_button_panel.h"
#include "gamekit/scroll_bar.h"

class ScreenButton;

inline constexpr uint32_t kNoStatue = 0xFFFF;
inline constexpr uint32_t kHallCloseCommand = 163;
inline constexpr uint32_t kProfileChooseCommand = 165;
// The profile's flag word: bit 0 the close button, bit 3 the choose button; the choose button ends
// the profile with kProfileChosen.
inline constexpr uint32_t kProfileCloseButton = 1, kProfileChooseButton = 8;
inline constexpr int32_t kProfileChosen = 8;
inline constexpr uint32_t kCareerVisibleRows = 7;

// The 48 × 48 place of statue i (0-29) and the 62 × 62 frame round it; empty outside.
Rect StatuePlace(uint32_t statue);
Rect StatueHoverFrame(uint32_t statue);
// The first place (or frame) holding the point, kNoStatue when none.
uint32_t FindStatueAt(Point at);
uint32_t FindStatueFrameAt(Point at);
// The room's and the hovered statue's pictures of a material (0-4).
int32_t SmallStatuePicture(uint32_t material);
int32_t LargeStatuePicture(uint32_t material);
// The career entries a record lists: its placings added up, at most the entries it can store.
uint32_t CountHonourCareerEntries(uint32_t record);
// The profile's totals: starts and wins, and the four placings, each shown as at most 99; the
// regular jockey's line, dashes when the record has none.
void FormatHonourStartsAndWins(uint32_t record, char* out, size_t size);
void FormatHonourPlacings(uint32_t record, char* out, size_t size);
void FormatHonourJockey(uint32_t record, char* out, size_t size);

class HallOfFameStatuePanel : public AnimatedButtonPanel {
public:
    ~HallOfFameStatuePanel() override;
    void Show() override;
    void Hide() override;
    void OnNotify(InputEvent& event) override;
    void OnTick(InputEvent& event) override;
    void Paint() override;
    int OnRightButton(InputEvent& event) override { return CloseOnRightButton(event); }

    // Frames statue a and shows its record (kNoStatue: nothing changes).
    void HoverStatue(uint32_t a);

    uint32_t hovered = 0;
    ScreenButton* closeButton = nullptr;

private:
    void DrawHoveredName();
    // Set while the slide shows the panel itself.
    bool sliding_ = false;
};

class HallOfFameWindow : public Widget {
public:
    ~HallOfFameWindow() override;
    void Show() override;
    void Hide() override;
    void Paint() override;

    HallOfFameStatuePanel* content = nullptr;
};

class HallOfFameCareerList : public Widget {
public:
    ~HallOfFameCareerList() override;
    // The record and its entry count; the bar comes when more than seven entries are listed.
    void SetEntries(uint32_t record, uint32_t count);
    void Release();
    void OnNotify(InputEvent& event) override;
    void Paint() override;
    int OnWheel(InputEvent& event) override;

    // Shows entries from `first` on; nothing when it is shown already.
    void MoveTo(uint32_t first);
    uint32_t LastFirst() const { return count > kCareerVisibleRows ? count - kCareerVisibleRows : 0; }
    bool HasBar() const { return IsScrollBarAttached(*this, bar); }

    uint32_t record = 0;
    uint32_t first = 0;
    uint32_t count = 0;
    VScrollBar bar;

private:
    void DrawRow(uint32_t entry, int32_t y);
};

class HallOfFameProfile : public Widget {
public:
    ~HallOfFameProfile() override;
    void Build(uint32_t record, uint32_t flags);
    void Hide() override;
    void OnNotify(InputEvent& event) override;
    void OnTick(InputEvent& event) override;
    void Paint() override;
    int OnRightButton(InputEvent& event) override;

    uint32_t record = 0;
    uint32_t flagWord = 0;
    uint32_t entries = 0;
    ScreenButton* closeButton = nullptr;
    ScreenButton* chooseButton = nullptr;
    HallOfFameCareerList* careerList = nullptr;

private:
    bool sliding_ = false;
};

