// The course records screen and its two record lists.
#include "info/course_records.h"

#include <cstring>
#include <new>

#include "database/storage/game_state.h"
#include "database/entities/race_result.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/raster.h"
#include "framework/text_format.h"
#include "framework/wait.h"
#include "gamekit/dialog_window.h"
#include "gamekit/gamekit_vocabulary.h"
#include "gamekit/modal.h"
#include "gamekit/screen_buttons.h"
#include "info/info_window.h"
#include "info/record_windows.h"
#include "media/picture_cache.h"
#include "media/sound.h"

namespace {

// Shows the record times and holders of one course at a time in two side-by-side lists and lets a
// strip of buttons change the course. RunCourseRecords puts the screen up, runs the modal loop and
// takes it down. A left-button notification either ends that loop or is tested against the button
// rectangles, and a hit hands the course to both lists before the titles are redrawn. A list
// paints from an off-screen image of the course, which it makes on first need and drops when it
// closes.
constexpr uint16_t kRecordScreenId = 240, kLeftListId = 242, kRightListId = 243;
constexpr uint16_t kRecordScreenColour = 2114;
constexpr uint16_t kPlayerRecordInk = 0x7C00;
constexpr int32_t kLeftPlate = 1748, kRightPlate = 1749, kButtonStrip = 1750, kCourseMarker = 741;
// The course number is added to these bases, so the left titles take pictures 187 to 197 and the
// right ones 198 to 208. A twelfth course would run the left titles into the right ones.
constexpr int32_t kLeftTitleFirst = 187, kRightTitleFirst = 198;
constexpr int32_t kRecordCloseButton = 3;
constexpr int32_t kRecordRowHeight = 24;
constexpr uint32_t kRecordNameBytes = 18;

}  // namespace

// The course buttons: five on the upper row, six on the lower.
const Rect g_CourseButtonRects[kRecordCourses] = {
    {428, 460, 48, 24}, {476, 460, 48, 24}, {524, 460, 48, 24}, {572, 460, 48, 24},
    {620, 460, 48, 24}, {428, 484, 48, 24}, {476, 484, 48, 24}, {524, 484, 48, 24},
    {572, 484, 48, 24}, {620, 484, 48, 24}, {668, 484, 48, 24},
};

// kNoCourseButton lies outside the table as well, so passing it on gives the empty rectangle
// instead of a read past the end.
Rect CourseButtonRect(uint32_t c) { return c < kRecordCourses ? g_CourseButtonRects[c] : Rect{0, 0, 0, 0}; }

// The rectangles touch without overlapping: the point (480, 470) gives course 1, and (480, 490),
// one row lower, gives course 6.
uint32_t FindCourseButton(Point at) {
    for (uint32_t c = 0; c < kRecordCourses; ++c)
        if (PointInRect(at, CourseButtonRect(c))) return c;
    return kNoCourseButton;
}

void FormatRecordTime(uint32_t t, char* out, size_t size) {
    // 605 tenths give 605 / 600 = 1 minute, 5 / 10 = 0 seconds and 5 tenths, printed as "1.00.5".
    // The tenths can come straight from t because 600 is a multiple of 10.
    FormatString(out, size, "%d.%02d.%d", static_cast<int32_t>(t / 600), static_cast<int32_t>(t % 600 / 10),
                 static_cast<int32_t>(t % 10));
}

// ---- The lists --------------------------------------------------------------------------------------------

CourseRecordPanel::CourseRecordPanel(bool right)
    : rows_(right ? 9 : 16),
      firstSlot_(right ? 16 : 0),
      x_(right ? 494 : 148),
      width_(224),
      height_(right ? 215 : 383),
      id_(right ? kRightListId : kLeftListId) {}

// The screen calls Close before it deletes a list, so Close then runs a second time from here.
// That is harmless for the caches, as resetting an empty one does nothing.
CourseRecordPanel::~CourseRecordPanel() { Close(); }

void CourseRecordPanel::Open(uint32_t c) {
    if (flags & kWidgetShown) return;
    Create(g_MainWindowId, id_, 0x4080, x_, 125, width_, height_, 0xFFFF);
    // An unknown course falls back to course 0 here, while SetCourse ignores it and keeps the
    // current one.
    course = c < kRecordCourses ? c : 0;
    RenderCourse(course);
    Widget::Show();
}

void CourseRecordPanel::SetCourse(uint32_t c) {
    if (c >= kRecordCourses) return;
    course = c;
    Redraw();
}

void CourseRecordPanel::Close() {
    for (auto& cache : cache_) cache.reset();
    // The flags must fall together with the caches, because Paint takes a set flag as proof that
    // the cache pointer can be copied from.
    for (bool& r : rendered_) r = false;
    if (flags & kWidgetShown) Widget::Hide();
}

void CourseRecordPanel::DrawRows(Panel& panel, uint32_t c) {
    char time[16];
    for (uint32_t r = 0; r < rows_; ++r) {
        const int32_t y = 3 + kRecordRowHeight * static_cast<int32_t>(r);
        // The left list covers slots 0 to 15 of a course and the right one 16 to 24. Row 3 of the
        // right list for course 2 is slot 2 * 25 + 16 + 3 = 69.
        const uint32_t slot = c * kRecordSlotsPerCourse + firstSlot_ + r;
        const char* name = GetRecordHolderName(slot);
        panel.SetTextColor(4, IsRecordHeldByPlayer(slot) ? kPlayerRecordInk : kTextInk, 0);
        // An empty holder name stands for a record not yet set, so dashes are drawn and the slot's
        // time is not read.
        if (name[0] == '\0') {
            panel.DrawTextAt(72, y, "－－－－－－－－－");
            panel.DrawTextAt(8, y, "-.--.-");
        } else {
            panel.DrawTextFitAt(72, y, name, kRecordNameBytes);
            FormatRecordTime(GetRecordTime(slot), time, sizeof time);
            panel.DrawTextAt(8, y, time);
        }
        ++rowsDrawn;
    }
}

void CourseRecordPanel::RenderCourse(uint32_t c) {
    // This test makes the call cheap enough for Paint to repeat it at each repaint.
    if (c >= kRecordCourses || rendered_[c]) return;
    const size_t pixels = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    // A failed allocation leaves the pointer null instead of throwing, and the next paint tries
    // again.
    if (!cache_[c]) cache_[c].reset(new (std::nothrow) uint16_t[pixels]);
    // Without a cache the course is drawn onto the list at each paint.
    if (!cache_[c]) return;
    FramedPanel stamp;
    // The rows are drawn in a temporary window at y = 600, just below the 600-row screen, and read
    // back from there.
    stamp.CreatePanelWindow(0, 600, width_, height_, 0, 0, 0, g_MainWindowId);
    if (!stamp.HasImage()) return;
    std::memset(cache_[c].get(), 0, pixels * sizeof(uint16_t));
    stamp.DrawBox(0, 0, width_, height_, 0, kRasterCopy, 0);
    DrawRows(stamp, c);
    stamp.ReadPixels(0, 0, width_, height_, cache_[c].get());
    stamp.Hide();
    // Set last, so that a return on the way leaves the course unrendered and Paint draws its rows
    // directly.
    rendered_[c] = true;
}

void CourseRecordPanel::Paint() {
    ScopedUpdateHold hold;
    DrawBox(0, 0, width_, height_, 0, kRasterCopy, 0);
    RenderCourse(course);
    if (IsRendered(course))
        BlitImage(0, 0, width_, height_, kRasterCopy, cache_[course].get(), 1);
    else
        DrawRows(*this, course);
}

int CourseRecordPanel::OnRightButton(InputEvent&) {
    g_ModalResult = kInfoLeft;
    return 1;
}

// ---- The screen -------------------------------------------------------------------------------------------

CourseRecordScreen::~CourseRecordScreen() { Hide(); }

void CourseRecordScreen::Show() {
    // Leaving before Create keeps a repeated call from making a second close button and a second
    // pair of lists.
    if (ShowSlidingOnce(*this, sliding_) || (flags & kWidgetShown)) return;
    course = 0;
    Create(g_MainWindowId, kRecordScreenId, 0xA0A8, 0, 0, 800, 600, 0xFFFF);
    blendColour = kRecordScreenColour;
    closeButton = new ScreenButton(kRecordCloseButton, 714, 1);
    AddChild(closeButton);
    ScopedUpdateHold hold;
    SlideInOnce(*this, sliding_);
    // The lists are windows of their own and not children of the screen, so they are opened after
    // the slide in and closed before the slide out.
    left = new CourseRecordPanel(false);
    left->Open(course);
    right = new CourseRecordPanel(true);
    right->Open(course);
}

void CourseRecordScreen::Hide() {
    // The slide out calls Hide again; that inner call must hide the window and leave the clean-up
    // to the outer one.
    if (sliding_) {
        Widget::Hide();
        return;
    }
    ScopedUpdateHold hold;
    for (CourseRecordPanel** p : {&left, &right}) {
        // The null test lets Hide run twice, as it does when RunCourseRecords calls it and the
        // destructor follows.
        if (!*p) continue;
        (*p)->Close();
        delete *p;
        *p = nullptr;
    }
    if (flags & kWidgetShown) {
        sliding_ = true;
        HideWindowSliding(*this, 1);
        sliding_ = false;
    }
    DeleteChildRegion(*this, closeButton);
}

void CourseRecordScreen::DrawCourseParts() {
    const Rect button = CourseButtonRect(course);
    DrawPicture(g_PackPictureCache, kButtonStrip, 412, 444, kRasterCopyNonZero, *this, 1);
    // The marker sits 4 pixels above its button and is drawn after the strip to lie on top: course
    // 5 has its button at (428, 484) and its marker at (428, 480).
    DrawPicture(g_PackPictureCache, kCourseMarker, button.x, button.y - 4, kRasterCopyNonZero, *this, 1);
    DrawPicture(g_PackPictureCache, kLeftTitleFirst + static_cast<int32_t>(course), 144, 64, kRasterCopyNonZero, *this, 1);
    DrawPicture(g_PackPictureCache, kRightTitleFirst + static_cast<int32_t>(course), 464, 64, kRasterCopyNonZero, *this,
                1);
}

void CourseRecordScreen::Paint() {
    ScopedUpdateHold hold;
    DrawBox(0, 0, 800, 600, 0, kRasterCopy, kRecordScreenColour);
    DrawPicture(g_PackPictureCache, kLeftPlate, 68, 48, kRasterCopyNonZero, *this, 1);
    DrawPicture(g_PackPictureCache, kRightPlate, 412, 48, kRasterCopyNonZero, *this, 1);
    DrawCourseParts();
    // The box drawn above covers the button's place, so the button has to be drawn again.
    if (closeButton) closeButton->Redraw();
}

void CourseRecordScreen::SelectCourse(uint32_t c) {
    if (c >= kRecordCourses) return;
    if (IsSoundOn()) PlaySoundEffect(kClickSound, 0);
    course = c;
    ScopedUpdateHold hold;
    if (left) left->SetCourse(c);
    if (right) right->SetCourse(c);
    // The titles are redrawn over the plates.
    DrawPicture(g_PackPictureCache, kLeftPlate, 68, 48, kRasterCopyNonZero, *this, 1);
    DrawPicture(g_PackPictureCache, kRightPlate, 412, 48, kRasterCopyNonZero, *this, 1);
    DrawCourseParts();
}

void CourseRecordScreen::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    if (event.code == kCourseRecordsCloseCommand) {
        g_ModalEndFlag = 1;
        return;
    }
    // The position of the press decides the course, wherever the pointer is when the button is
    // released. The wait follows for a miss too.
    const uint32_t c = FindCourseButton(event.pos);
    WaitForRelease(g_MainWindowId);
    if (c != kNoCourseButton) SelectCourse(c);
}

int CourseRecordScreen::OnRightButton(InputEvent&) {
    g_ModalResult = kInfoLeft;
    return 1;
}

void RunCourseRecords() {
    CourseRecordScreen screen;
    screen.Show();
    RunModal(g_MainWindowId);
    screen.Hide();
}
