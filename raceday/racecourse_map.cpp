// The racecourse map window.
#include "raceday/racecourse_map.h"

#include "framework/app.h"
#include "framework/modal_flags.h"
#include "gamekit/modal.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "platform/platform.h"
#include "raceday/racecourse_map_points.h"

namespace {

constexpr uint16_t kMapWindowId = 255;
constexpr int32_t kMarkerLit = 452;
constexpr int32_t kMarkerDark = 59;
constexpr int kRacecourseMapTransparent = 4;

uint64_t Now() { return plat::Get().clock->NowMs(); }

}  // namespace

RacecourseMapWindow::~RacecourseMapWindow() { Hide(); }

// Call this before Open, since painting uses the map and entry found here. Display time counts
// from this call, not from the window's appearance. On false the timers are left untouched.
bool RacecourseMapWindow::SetCourse(uint32_t racecourse) {
    if (!FindRacecourseOnMap(racecourse, &map, &entry)) return false;
    const uint64_t now = Now();
    nextBlink = now + kBlinkMs;
    endAt = now + kShowMs;
    blinkCounter = 0;
    return true;
}

void RacecourseMapWindow::Open() {
    Create(g_MainWindowId, kMapWindowId, 0, 0, 0, 800, 600, 0);
    Show();
}

// RunModal blocks until OnTick or a click sets the modal end flag.
void RacecourseMapWindow::Run() {
    Open();
    RunModal(g_MainWindowId);
    Hide();
}

void RacecourseMapWindow::DrawMarkers() {
    const MapEntryPoints& p = kRacecourseMaps[map].points[entry];
    // Even counts draw the dark marker and odd counts the lit one, at both the map and the legend
    // position.
    const int32_t marker = (blinkCounter & 1) != 0 ? kMarkerLit : kMarkerDark;
    DrawPicture(g_PackPictureCache, marker, p.map.x, p.map.y, kRacecourseMapTransparent, *this, 1);
    DrawPicture(g_PackPictureCache, marker, p.legend.x, p.legend.y, kRacecourseMapTransparent, *this, 1);
}

void RacecourseMapWindow::Paint() {
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], kRacecourseMaps[map].pictureKey, 0, 0, 0, *this);
    DrawMarkers();
}

void RacecourseMapWindow::OnTick(InputEvent&) {
    const uint64_t now = Now();
    if (now >= endAt) {
        g_ModalEndFlag = 1;
        return;
    }
    if (now < nextBlink) return;
    // Counted from the current time, so a late tick delays the next blink instead of causing
    // several in a row.
    nextBlink = now + kBlinkMs;
    // The dark marker only covers part of the lit one: the map is drawn again under them.
    Paint();
    // Advanced after painting: the first due tick draws count 0, dark, and the second draws count
    // 1, lit.
    ++blinkCounter;
}

int RacecourseMapWindow::OnLeftButton(InputEvent&) {
    g_ModalEndFlag = 1;
    return 1;
}

int RacecourseMapWindow::OnRightButton(InputEvent&) {
    g_ModalEndFlag = 1;
    return 1;
}

// A course found on no map is skipped without opening a window, so callers need not check first.
void ShowRacecourseMap(uint32_t racecourse) {
    RacecourseMapWindow window;
    if (!window.SetCourse(racecourse)) return;
    window.Run();
}
