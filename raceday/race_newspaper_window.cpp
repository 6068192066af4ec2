// The racing newspaper page: viewport, thumbnail and marker, the framed past races and their
// result popup.
#include "raceday/race_newspaper_window.h"

#include <algorithm>

#include "database/storage/calendar.h"
#include "database/storage/display_names.h"
#include "database/entities/jockey.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racecourse.h"
#include "database/entities/racehorse.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/font.h"
#include "framework/raster.h"
#include "framework/screen.h"
#include "framework/strings.h"
#include "framework/text_format.h"
#include "gamekit/base_window.h"
#include "gamekit/buttons.h"
#include "gamekit/dialog_window.h"
#include "gamekit/modal.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "race/race_day_selection.h"
#include "race/runner_source.h"
#include "raceday/newspaper_texts.h"
#include "raceday/race_day_drawing.h"
#include "raceday/results_board.h"

namespace {

// A large newspaper sheet is seen through a viewport, with a one-fifth thumbnail beside it and a
// marker over the part in view. scroll_, page_.place and the marker describe one and the same
// offset and have to move together: scroll_ is the negative of page_.place, and the marker stands
// a fifth of scroll_ + viewport_ from the thumbnail's corner. Left presses reach OnNotify and drag
// the sheet or the marker. OnTick frames the cell under the cursor and, once the button is up,
// takes a press without a drag as a click that opens the past race popup.
constexpr uint16_t kMarkerFlags = 0x8080;
constexpr uint16_t kPopupFlags = 0xE080;
constexpr uint16_t kFrameColour = 27366;
constexpr int kBlendMode = kRasterCopyNonZero;

constexpr int32_t kWideViewportX = 20, kViewportY = 80, kWideViewportW = 560, kViewportH = 435;
constexpr int32_t kThumbnailX = 600, kThumbnailY = 72;

constexpr int32_t kRaceNewspaperFrameTop = 1812, kFrameRightCorner = 1813, kRaceNewspaperFrameBottom = 1814, kFrameLeftCorner = 1815;

constexpr int32_t kPopupW = 392;
constexpr int32_t kPopupTop = 1821, kPopupMiddle = 1822, kPopupBottom = 1823;
constexpr int32_t kCloseNormal = 337, kClosePressed = 338;
constexpr int kPopupFont = 2;

// Negative values are raised to 0 first, because the cast to unsigned would turn them into huge
// ones.
int32_t Fifth(int32_t a) { return static_cast<int32_t>(DivideByFiveRoundUp(static_cast<uint32_t>(std::max(a, 0)))); }

// The right and bottom limits count as inside: a rectangle at x 20 with a width of 560 still takes
// x 580.
bool InRect(Point p, const Rect& r) { return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h; }

bool IsTodaysRunner(uint32_t horse) {
    for (uint32_t i = 0; i < GetFieldRunnerCount(); ++i)
        if (g_MainRunnerSource.GetHorseId(i) == horse) return true;
    return false;
}

}  // namespace

const char* GetPastRaceCoursePrefix(uint32_t racecourse) {
    if (racecourse >= 10 && racecourse <= 28) return "米国  ";
    if (racecourse >= 29 && racecourse <= 50) return "欧州  ";
    // Courses below 10 and above 50 get an empty string and not null, since the result goes
    // straight into a %s.
    return "";
}

// ---- Marker -------------------------------------------------------------------------------------------

void NewspaperViewMarker::Paint() { DrawViewMarker(*this, sharedGeom.w, sharedGeom.h); }

// ---- Past race popup ---------------------------------------------------------------------------------

PastRaceResultPopup::~PastRaceResultPopup() { Hide(); }

// Walks the places in finishing order and keeps those of the horse itself and of horses that also
// run today. slots receives the kept place numbers, which Paint uses to look up the results, and
// needs room for kResultPlaces entries; with null the rows are only counted.
uint32_t PastRaceResultPopup::CountRows(uint32_t horse, NewspaperCell cell, uint8_t* slots) {
    uint32_t k = 0;
    for (uint32_t j = 0; j < kResultPlaces; ++j) {
        const uint32_t h = GetResultRunner(cell.code, j, cell.yearsAgo);
        // Ids above 9999 name no horse here and are passed over before the field is searched.
        if (h > 9999) continue;
        if (h != horse && !IsTodaysRunner(h)) continue;
        if (slots) slots[k] = static_cast<uint8_t>(j);
        ++k;
    }
    return k;
}

void PastRaceResultPopup::Open(uint32_t horse, NewspaperCell cell, Point cursor) {
    if ((flags & kWidgetShown) != 0) return;
    horse_ = horse;
    cell_ = cell;
    // The rows are counted before the window is created because its height, and with it the place
    // on the screen, depends on them.
    rows = CountRows(horse, cell, slots_);
    const int32_t h = HeightFor(rows);
    Screen* screen = g_App.FindScreen(g_MainWindowId);
    const int32_t sw = screen ? screen->width : 800, sh = screen ? screen->height : 600;
    // The popup is centred on the cursor and then held on the screen: on 800 pixels a cursor at x
    // 100 gives -96, held to 0, and one at 700 gives 504, held to 408. The max keeps the upper
    // bound from falling below the lower one, which std::clamp does not allow.
    const int32_t x = std::clamp(cursor.x - kPopupW / 2, 0, std::max(0, sw - kPopupW));
    const int32_t y = std::clamp(cursor.y - h / 2, 0, std::max(0, sh - h));
    Create(g_MainWindowId, kPastRacePopupId, kPopupFlags, x, y, kPopupW, h, 0);
    close_ = new PictureButton(static_cast<uint16_t>(kCommandClosePastRace), Rect{334, h - 23, 48, 16}, kCloseNormal,
                               kClosePressed, 0xFFFF);
    AddChild(close_);
    Show();
}

void PastRaceResultPopup::Hide() {
    Widget::Hide();
    // Hide runs once from the caller and again from the destructor; the cleared pointer makes the
    // second run skip the button.
    if (close_) {
        RemoveChild(close_);
        delete close_;
        close_ = nullptr;
    }
}

void PastRaceResultPopup::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    if ((event.code & 0x0FFF) == kCommandClosePastRace) {
        g_ModalEndFlag = 1;
        return;
    }
    TrackMouse();
}

void PastRaceResultPopup::Paint() {
    const int32_t h = sharedGeom.h;
    DrawPicture(g_PackPictureCache, kPopupTop, 0, 0, kBlendMode, *this, 1);
    // The test is i + 1 < rows because rows - 1 would wrap when there are no rows. Five rows give
    // four middle strips, at y 80, 96, 112 and 128.
    for (uint32_t i = 0; i + 1 < rows; ++i)
        DrawPicture(g_PackPictureCache, kPopupMiddle, 0, 80 + 16 * static_cast<int32_t>(i), kBlendMode, *this, 1);
    DrawPicture(g_PackPictureCache, kPopupBottom, 0, h - 40, kBlendMode, *this, 1);
    SelectFont(kPopupFont);
    SetTextColor(4, kRaceDayTextColour, kRaceDayTextColour);
    const uint16_t code = cell_.code;
    const uint32_t a = cell_.yearsAgo;
    const uint16_t race = GetRaceIndexFromCode(code);
    uint32_t month = 0, week = 0;
    WeekToCalendar(GetCodePeriod(code), GetCodeWeek(code), &month, &week);
    PrintAt(8, 16, "%2d月 %d週", month + 1, week + 1);
    const uint32_t course = GetRaceRacecourse(race);
    PrintAt(80, 16, "%s%s競馬場", GetPastRaceCoursePrefix(course), GetTrackName(course));
    PrintAt(16, 32, "%s%s", GetRaceName(race), GetRaceClassLabel(race));
    PrintAt(312, 32, "%s%dm %s", GetSurfaceShortName(static_cast<int32_t>(GetRaceSurface(race))),
            GetRaceDistance(race), GetGoingName(static_cast<int32_t>(GetResultGoing(code, a))));
    for (uint32_t j = 0; j < rows; ++j) {
        // j is the line in the popup and slot the finishing place, and the two differ as soon as a
        // place has been left out. The result lookups need slot.
        const uint32_t slot = slots_[j];
        const int32_t y = 74 + 16 * static_cast<int32_t>(j);
        const uint32_t h2 = GetResultRunner(code, slot, a);
        const uint16_t colour = h2 == horse_ ? kRaceDayRed : kRaceDayTextColour;
        SetTextColor(4, colour, colour);
        PrintAt(17, y, "%2d", slot + 1);
        // Popularity counts from 0, like the finishing place above.
        PrintAt(47, y, "%2d", GetResultPopularity(code, slot, a) + 1);
        DrawTextAt(72, y, GetHorseName(h2, 0));
        PrintAt(242, y, "%2d", GetResultWeightCarried(code, slot, a));
        char jockey[8];
        // The name is cut to 6, the same figure the next PrintAt takes as its field width.
        StrCopyN(jockey, GetJockeyShortName(GetResultJockey(code, slot, a)), 6);
        PrintAt(268, y, "%=*s", 6, jockey);
        char time[16];
        FormatResultsBoardTime(time, GetResultTime(code, slot, a));
        DrawTextAt(314, y, time);
        PrintAt(359, y, "%3d", GetResultBodyWeight(code, slot, a));
    }
    SelectDefaultFont();
}

// ---- Window -------------------------------------------------------------------------------------------

RaceNewspaperWindow::~RaceNewspaperWindow() {
    // Hide has normally removed the marker already; this covers a window destroyed while it is
    // still shown.
    if (marker_) {
        RemoveChild(marker_);
        delete marker_;
        marker_ = nullptr;
    }
}

void RaceNewspaperWindow::Show() {
    // The page base shows the window again through this operation while it slides.
    if (inBase_) {
        RaceDayPage::Show();
        return;
    }
    if (IsShown()) return;
    {
        ScopedUpdateHold hold;
        Prepare();
        inBase_ = true;
        RaceDayPage::Show();
        inBase_ = false;
    }
    // Prepare leaves scroll_.y at 0, and a step of -80 makes scroll_.y + viewport_.y 0, so the top
    // of the sheet meets the top of the viewport.
    step_ = Point{0, -viewport_.y};
    ApplyScroll();
}

void RaceNewspaperWindow::Prepare() {
    const int32_t n = static_cast<int32_t>(GetFieldRunnerCount());
    scroll_ = Point{0, 0};
    step_ = Point{0, 0};
    dragged_ = false;
    pagePress_ = Point{kNoPoint, kNoPoint};
    if (n > 11) {
        viewport_ = Rect{kWideViewportX, kViewportY, kWideViewportW, kViewportH};
        // The wide view opens at the right end of the sheet: with 18 runners scroll_.x is 260, and
        // the view ends at 260 + 20 + 560 = 840, which is 18 * 40 + 120.
        scroll_.x = n * 40 - 460;
    } else {
        // Up to 11 runners fit whole, so the viewport takes the sheet's width and is centred on x
        // 300. Ten runners give w 520, viewport x 40 and scroll_.x -40, which puts the sheet's
        // left edge on the viewport's.
        const int32_t w = n * 40 + 120;
        viewport_ = Rect{300 - w / 2, kViewportY, w, kViewportH};
        scroll_.x = w / 2 - 300;
    }
    markerPress_ = Point{kNoPoint, kNoPoint};
    highlighted_.Clear();
    hovered_.Clear();
    // Paint sets this mark, so a page shown again keeps its forecasts, headline and layout.
    // ComputeHeadline takes the page itself, so the forecasts have to be in it by then.
    if (!g_RaceDaySelection.IsNewspaperMade()) {
        page_.ClearCells();
        page_.forecast.Clear();
        ComputeForecasts(page_.forecast);
        page_.headline = ComputeHeadline(page_);
        page_.ClearCellRows();
        if (IsNewspaperRaceGraded()) page_.ShuffleLowerLayout();
        ++compositions_;
    }
    const int32_t width = GetNewspaperExtentWidth(), height = GetNewspaperExtentHeight();
    thumbnail_ = Rect{kThumbnailX, kThumbnailY, Fifth(width), Fifth(height)};
    // The marker is a fifth of the visible part, which is the whole sheet when the sheet is
    // smaller than the viewport.
    markerSize_ = Point{Fifth(std::min(viewport_.w, width)), Fifth(std::min(viewport_.h, height))};
    if (!marker_) marker_ = new NewspaperViewMarker;
    // With 18 runners the marker starts (20 + 260) / 5 = 56 pixels into the thumbnail. Its y is
    // simply the thumbnail's top, since Show scrolls to the top afterwards.
    marker_->Create(g_MainWindowId, kViewMarkerId, kMarkerFlags, thumbnail_.x + Fifth(viewport_.x + scroll_.x),
                    thumbnail_.y, markerSize_.x, markerSize_.y, 0);
    AddChild(marker_);
    page_.CreateSheet(g_MainWindowId, -scroll_.x, -scroll_.y);
    page_.Redraw();
}

void RaceNewspaperWindow::Hide() {
    if (inBase_) {
        RaceDayPage::Hide();
        return;
    }
    if (!IsShown()) return;
    ScopedUpdateHold hold;
    g_Display.ReleaseRegion(&page_.region);
    inBase_ = true;
    RaceDayPage::Hide();
    inBase_ = false;
    // The marker is a child of the page and so stays until the base has slid it out. Clearing the
    // pointer makes the next Prepare create a new one.
    if (marker_) {
        RemoveChild(marker_);
        g_Display.ReleaseRegion(&marker_->region);
        delete marker_;
        marker_ = nullptr;
    }
}

void RaceNewspaperWindow::Paint() {
    ScopedUpdateHold hold;
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], GetSceneFlag() ? GetPaddockPictureKey() : GetScenePictureKey(), 0,
                     0, kRasterCopy, *this);
    DrawFramedBox(*this, thumbnail_.x, thumbnail_.y, thumbnail_.w, thumbnail_.h);
    const Rect sheet{8, 8, GetNewspaperExtentWidth(), GetNewspaperExtentHeight()};
    // The target is a fifth of the source in both directions, so this copy shrinks the sheet into
    // the thumbnail.
    g_Display.CopyArea(&page_, sheet, this, thumbnail_, 0);
    // A zero step leaves the scroll position alone and only copies the visible part again.
    step_ = Point{0, 0};
    ApplyScroll();
    RaceDayPage::Paint();
    g_RaceDaySelection.SetNewspaperMade(1);
    // The frame comes last because its pieces reach into the viewport: the bottom row starts at
    // 432 of the 435 lines, and the right corner 4 pixels before the end.
    DrawViewportFrame();
}

void RaceNewspaperWindow::DrawViewportFrame() {
    const Rect& v = viewport_;
    // Each row tiles across the viewport, the last tile ending flush at its right end.
    TilePictureRow(*this, v.x, v.y - 16, 1, v.w, kRaceNewspaperFrameTop);
    TilePictureRow(*this, v.x, v.y + 432, 1, v.w, kRaceNewspaperFrameBottom);
    DrawPicture(g_PackPictureCache, kFrameLeftCorner, v.x - 12, v.y - 16, kBlendMode, *this, 1);
    DrawPicture(g_PackPictureCache, kFrameRightCorner, v.x + v.w - 4, v.y - 16, kBlendMode, *this, 1);
}

void RaceNewspaperWindow::CopyVisibleSheet() {
    // Adding scroll_ turns the viewport's corner into a point on the sheet; at the top of the
    // sheet y is 80 - 80 = 0.
    const Rect from{viewport_.x + scroll_.x, viewport_.y + scroll_.y, viewport_.w, viewport_.h};
    g_Display.CopyArea(&page_, from, this, viewport_, 1);
}

void RaceNewspaperWindow::ApplyScroll() {
    const int32_t width = GetNewspaperExtentWidth(), height = GetNewspaperExtentHeight();
    int32_t dx = step_.x, dy = step_.y;
    // A step that would pass the sheet's edge is dropped whole, not shortened: with 10 pixels
    // left, a step of 12 moves nothing. The axes are tested apart, so a drag against one edge can
    // still move along the other.
    if (scroll_.y + dy + viewport_.y < 0 || scroll_.y + viewport_.h + dy + viewport_.y > height) dy = 0;
    if (scroll_.x + dx + viewport_.x < 0 || scroll_.x + viewport_.w + dx + viewport_.x > width) dx = 0;
    scroll_.x += dx;
    scroll_.y += dy;
    step_ = Point{dx, dy};
    ScopedUpdateHold hold;
    page_.place = Point{page_.place.x - dx, page_.place.y - dy};
    CopyVisibleSheet();
}

bool RaceNewspaperWindow::ClampMarker(Point& at) const {
    const Point before = at;
    // When the marker is as wide as the thumbnail both bounds are thumbnail_.x, and it cannot move
    // sideways.
    at.x = std::clamp(at.x, thumbnail_.x, std::max(thumbnail_.x, thumbnail_.x + thumbnail_.w - markerSize_.x));
    at.y = std::clamp(at.y, thumbnail_.y, std::max(thumbnail_.y, thumbnail_.y + thumbnail_.h - markerSize_.y));
    return at.x == before.x && at.y == before.y;
}

void RaceNewspaperWindow::MoveMarkerTo(Point at) {
    if (!marker_) return;
    ClampMarker(at);
    marker_->MoveBy(Point{at.x - marker_->place.x, at.y - marker_->place.y});
}

void RaceNewspaperWindow::DragPage(Point cursor) {
    if (!InRect(cursor, viewport_)) return;
    // The first call of a press only notes the cursor and so gives a zero step; later calls step
    // by the movement since the call before.
    if (pagePress_.x == kNoPoint) pagePress_ = cursor;
    // Press minus cursor makes the sheet follow the hand: pulling it 10 pixels to the left scrolls
    // the view 10 to the right.
    step_ = Point{pagePress_.x - cursor.x, pagePress_.y - cursor.y};
    if (step_.x != 0 || step_.y != 0) {
        // The frame has to be removed before ApplyScroll moves page_.place, from which its
        // position is worked out.
        ClearHighlight();
        dragged_ = true;
    }
    ApplyScroll();
    MoveMarkerTo(Point{thumbnail_.x + (scroll_.x + viewport_.x) / 5, thumbnail_.y + (scroll_.y + viewport_.y) / 5});
    RepaintRect(thumbnail_);
    pagePress_ = cursor;
}

void RaceNewspaperWindow::DragViewMarker(Point cursor) {
    if (!marker_) return;
    const Rect on{marker_->place.x, marker_->place.y, markerSize_.x, markerSize_.y};
    const bool onMarker = cursor.x >= on.x && cursor.x < on.x + on.w && cursor.y >= on.y && cursor.y < on.y + on.h;
    if (!onMarker) {
        // A press beside the marker centres it on the cursor, as far as the thumbnail allows, and
        // the view jumps there.
        MoveMarkerTo(Point{cursor.x - markerSize_.x / 2, cursor.y - markerSize_.y / 2});
        // This turns the marker's offset back into the sheet's place: 56 pixels in, with viewport
        // x 20, give -56 * 5 + 20 = -260, which is a scroll_.x of 260.
        ScrollTo((thumbnail_.x - marker_->place.x) * 5 + viewport_.x, (thumbnail_.y - marker_->place.y) * 5 + viewport_.y);
        RepaintRect(UnionRects(viewport_, thumbnail_));
        return;
    }
    if (markerPress_.x == kNoPoint) markerPress_ = cursor;
    Point at{marker_->place.x + cursor.x - markerPress_.x, marker_->place.y + cursor.y - markerPress_.y};
    ClampMarker(at);
    {
        ScopedUpdateHold hold;
        marker_->MoveBy(Point{at.x - marker_->place.x, at.y - marker_->place.y});
        markerPress_ = cursor;
    }
    ScrollTo((thumbnail_.x - marker_->place.x) * 5 + viewport_.x, (thumbnail_.y - marker_->place.y) * 5 + viewport_.y);
}

void RaceNewspaperWindow::ScrollTo(int32_t x, int32_t y) {
    // x and y are the sheet's place, not a scroll offset, hence the signs. They are taken as they
    // come, so callers work them out from a marker already clamped to the thumbnail.
    scroll_ = Point{-x, -y};
    page_.place = Point{x, y};
    CopyVisibleSheet();
    RepaintRect(viewport_);
}

void RaceNewspaperWindow::OnNotify(InputEvent& event) {
    step_ = Point{0, 0};
    if (event.type == kEventLeftButton) {
        const Point cursor = event.pos;
        if (InRect(cursor, thumbnail_))
            DragViewMarker(cursor);
        else
            DragPage(cursor);
    }
    // The base gets the event in either case, since it handles the commands, the tabs and the
    // right button.
    RaceDayPage::OnNotify(event);
}

void RaceNewspaperWindow::OnTick(InputEvent& event) {
    RaceDayPage::OnTick(event);
    if ((flags & kWidgetNoTicks) != 0) return;
    if (!dragged_) UpdateHighlight(HitTestCell(event.pos));
    Screen* screen = GetScreen();
    const bool down = screen && screen->IsLeftPressHeld();
    // While the button is held the press points stay as they are, for the drag and for the click
    // test after the release.
    if (down) {
        ClearHighlight();
        return;
    }
    // The button is up and the cursor is still where the press was noted, so this was a click. The
    // press point is cleared below, so one press opens the popup once.
    if (event.pos.x == pagePress_.x && event.pos.y == pagePress_.y && !dragged_) {
        // Ticks rest while the popup runs, so that this method does not go through its hover and
        // click tests meanwhile.
        flags |= kWidgetNoTicks;
        OpenPastRaceResult(event.pos);
        flags &= static_cast<uint16_t>(~kWidgetNoTicks);
    }
    pagePress_ = Point{kNoPoint, kNoPoint};
    markerPress_ = Point{kNoPoint, kNoPoint};
    dragged_ = false;
}

// Returns 0 for no cell, 1 for a new cell, which is stored in hovered_, and 2 for the cell already
// framed, which UpdateHighlight leaves alone.
int RaceNewspaperWindow::HitTestCell(Point point) {
    if (!InRect(point, viewport_)) return 0;
    const int32_t n = static_cast<int32_t>(GetFieldRunnerCount());
    const int32_t px = point.x - page_.place.x, py = point.y - page_.place.y;
    if (px <= 7 || px >= n * 40 + 8 || py <= 487 || py >= 680) return 0;
    // Cells are 40 x 96 and start at (8, 488) on the sheet: the sheet point (130, 600) gives
    // column 122 / 40 = 3 and row 112 / 96 = 1.
    const uint32_t c = static_cast<uint32_t>((px - 8) / 40), r = static_cast<uint32_t>((py - 488) / 96);
    if (!page_.HasCell(c, r)) return 0;
    if (highlighted_.Is(c, r)) return 2;
    hovered_.Set(c, r);
    return 1;
}

void RaceNewspaperWindow::FrameCell(const CellSelector& cell, uint16_t colour) {
    if (cell.IsNone()) return;
    // The frame is drawn through a temporary panel with the viewport's bounds, so positions are
    // relative to the viewport's corner.
    Panel over;
    over.SetParent(this);
    over.SetBounds(viewport_);
    over.SetViewRect(Rect{0, 0, viewport_.w, viewport_.h});
    const int32_t x = static_cast<int32_t>(cell.column) * 40 + 8 + page_.place.x - viewport_.x;
    const int32_t y = static_cast<int32_t>(cell.row) * 96 + 488 + page_.place.y - viewport_.y;
    // One pixel more than the 40 x 96 cell, so that the frames of neighbouring cells share their
    // border line.
    over.DrawBox(x, y, 41, 97, 1, kRasterCopy, colour);
}

void RaceNewspaperWindow::ClearHighlight() {
    // The old frame is drawn over in colour 0, without a repaint of the sheet; with no cell framed
    // nothing is drawn.
    FrameCell(highlighted_, 0);
    highlighted_.Clear();
}

void RaceNewspaperWindow::UpdateHighlight(int result) {
    if (result == 2) return;
    ScopedUpdateHold hold;
    ClearHighlight();
    if (result != 1) return;
    FrameCell(hovered_, kFrameColour);
    highlighted_ = hovered_;
}

void RaceNewspaperWindow::OpenPastRaceResult(Point cursor) {
    if (!InRect(cursor, viewport_)) return;
    const int32_t n = static_cast<int32_t>(GetFieldRunnerCount());
    const int32_t px = cursor.x - page_.place.x, py = cursor.y - page_.place.y;
    if (px <= 7 || px >= n * 40 + 8) return;
    const int32_t column = (px - 8) / 40;
    uint32_t past = 0, row = 0;
    // The lower row holds past race 0 and the upper row past race 1, so row and past run in
    // opposite directions.
    if (py >= 584 && py <= 679) {
        past = 0;
        row = 1;
    } else if (py >= 488 && py <= 583) {
        past = 1;
        row = 0;
    } else {
        return;
    }
    // Columns run against the runner order: with 18 runners column 0 is runner 17, and the
    // rightmost column is runner 0.
    const uint32_t runner = ClampRunnerIndex(static_cast<uint32_t>(n - column - 1));
    const NewspaperCell cell = page_.GetCell(runner, past);
    if (!IsRaceCodeValid(cell.code)) return;
    // The cell stays framed while the popup is up; ClearHighlight at the end takes the frame away.
    hovered_.Set(static_cast<uint32_t>(column), row);
    UpdateHighlight(1);
    PastRaceResultPopup popup;
    popup.Open(g_MainRunnerSource.GetHorseId(runner), cell, cursor);
    // popupRunner, when set, takes the place of the modal loop, and Hide follows in both cases.
    if (popupRunner) {
        popupRunner(popup);
    } else {
        RunModal(g_MainWindowId);
    }
    popup.Hide();
    ClearHighlight();
}
