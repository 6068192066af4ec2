// The course records screen: eleven course buttons choose a course (the national records, then the
// ten racecourses), and two lists show its 25 record slots, the turf distances on the left and the
// dirt distances on the right, each with the time and the holder, the player's records in red.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/geometry.h"
#include "framework/widget.h"
#include "gamekit/animated_button_panel.h"

class ScreenButton;

inline constexpr uint32_t kRecordCourses = 11;
inline constexpr uint32_t kRecordSlotsPerCourse = 25;
inline constexpr uint32_t kNoCourseButton = 0xFFFF;
inline constexpr uint32_t kCourseRecordsCloseCommand = 163;

// The button of course i (0-10); an empty rectangle outside.
Rect CourseButtonRect(uint32_t course);
// The first course button holding the point, kNoCourseButton when none.
uint32_t FindCourseButton(Point at);
// A record time in tenths of a second as minutes, seconds and tenths ("2.25.3").
void FormatRecordTime(uint32_t tenths, char* out, size_t size);

// One of the two lists. Each course is rendered once per opening of the screen into a cache of
// its own and afterwards copied; without room for a cache the rows are drawn straight onto it.
class CourseRecordPanel : public Widget {
public:
    // The left list (16 rows from slot 0) or the right one (9 rows from slot 16).
    explicit CourseRecordPanel(bool right);
    ~CourseRecordPanel() override;

    // Creates the list on the screen, renders the course and shows it.
    void Open(uint32_t course);
    // Takes another course and repaints.
    void SetCourse(uint32_t course);
    // Lets the caches go and hides the list.
    void Close();
    void RenderCourse(uint32_t course);
    void Paint() override;
    int OnRightButton(InputEvent& event) override;

    uint32_t Rows() const { return rows_; }
    uint32_t FirstSlot() const { return firstSlot_; }
    bool IsRendered(uint32_t c) const { return c < kRecordCourses && rendered_[c]; }

    uint32_t course = 0;
    // Rows drawn as text since the list was made (the cached copies draw none).
    uint32_t rowsDrawn = 0;

private:
    // The rows of `course` onto `panel`.
    void DrawRows(Panel& panel, uint32_t c);

    uint32_t rows_, firstSlot_;
    int32_t x_, width_, height_;
    uint16_t id_;
    std::unique_ptr<uint16_t[]> cache_[kRecordCourses];
    bool rendered_[kRecordCourses] = {};
};

class CourseRecordScreen : public ChildTickingPanel {
public:
    ~CourseRecordScreen() override;
    void Show() override;
    void Hide() override;
    void OnNotify(InputEvent& event) override;
    void Paint() override;
    int OnRightButton(InputEvent& event) override;

    // The course becomes the shown one (also when it already is): both lists and the titles.
    void SelectCourse(uint32_t course);

    uint32_t course = 0;
    ScreenButton* closeButton = nullptr;
    CourseRecordPanel* left = nullptr;
    CourseRecordPanel* right = nullptr;

private:
    void DrawCourseParts();
    // Set while the slide shows or hides the window itself.
    bool sliding_ = false;
};
