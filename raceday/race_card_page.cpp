// The race card page: runner list, paddock animation, selection, remarks and paddock sounds.
#include "raceday/race_card_page.h"

#include <initializer_list>

#include "framework/display.h"
#include "framework/raster.h"
#include "framework/screen.h"
#include "gamekit/gamekit_vocabulary.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "media/sound.h"
#include "platform/platform.h"
#include "race/race_sound.h"
#include "race/runner_source.h"
#include "raceday/race_day_drawing.h"
#include "raceday/runner_comments.h"

namespace {

// This page stops both channels but starts a sound only on kPaddockChannel, which is also the one
// OnTick watches for silence.
constexpr int kPaddockChannel = 3;
constexpr int kPaddockNoiseChannel = 4;
constexpr int kPaddockFadeMs = 500;
constexpr int kWaveCalm = 94, kWaveLively = 95, kWaveFretful = 96;

constexpr int32_t kListX = 648, kListY = 98, kButtonW = 50, kButtonH = 16;
// The frame starts one row height above the list (98 - 16 = 82), so the middle piece for k = 1
// lies level with the first button.
constexpr int32_t kFrameX = 641, kFrameTopY = 82;
constexpr int32_t kFrameTop = 1780, kFrameMiddle = 1781, kFrameBottom = 1782;
constexpr int32_t kPanelPicture = 1770;
// Bases of picture runs indexed by bracket 0 to 7: faces take 1772 to 1779, ending just before the
// frame pieces, and pressed faces take 1783 to 1790.
constexpr int32_t kBracketFace = 1772, kBracketFacePressed = 1783, kFirstNumberPicture = 5661;
constexpr uint16_t kPlayerNameColour = 26624;
constexpr uint32_t kFrameEveryTicks = 3;

// Waits until none of the channels plays or the right button is held, idling the platform when
// no window message was pending.
void WaitUntilSilent(std::initializer_list<int> channels) {
    // This loop blocks its caller, and it can return while a wave still plays if the skip key is
    // down.
    for (;;) {
        bool playing = false;
        for (int c : channels) playing = playing || IsWavePlaying(c) != 0;
        if (!playing) return;
        bool pumped = false;
        if (IsSkipKeyDown(pumped)) return;
        if (!pumped) plat::Get().clock->Idle();
    }
}

}  // namespace

// Both fades start together, so one wait covers them. The two plain stops at the end matter when
// the skip key cut that wait short.
void FadeOutPaddockSounds() {
    StopWave(kPaddockNoiseChannel, kPaddockFadeMs, 0);
    StopWave(kPaddockChannel, kPaddockFadeMs, 0);
    WaitUntilSilent({kPaddockNoiseChannel, kPaddockChannel});
    StopWave(kPaddockNoiseChannel);
    StopWave(kPaddockChannel);
}

// Fades out the previous sound and waits for it before starting the new one on the same channel.
// The runner's form picks the wave: form 1 gives 94, form 3 gives 95, and a form above 4 falls
// back to entry 0, which is 96.
void PlayPaddockSound(uint32_t runner) {
    StopWave(kPaddockChannel, kPaddockFadeMs, 0);
    WaitUntilSilent({kPaddockChannel});
    static constexpr int kByForm[5] = {kWaveFretful, kWaveCalm, kWaveLively, kWaveLively, kWaveFretful};
    const uint32_t form = g_RaceDayForms[ClampRunnerIndex(runner)];
    PlayWave(kByForm[form < 5 ? form : 0], 0, kPaddockChannel, 1);
}

// ---- Runner buttons ---------------------------------------------------------------------------------

RunnerNumberButton::RunnerNumberButton(uint32_t runnerIndex, uint32_t bracket, int32_t x, int32_t y)
    : PictureButton(static_cast<uint16_t>(kFirstRunnerButton + runnerIndex), Rect{x, y, kButtonW, kButtonH},
                    kBracketFace + static_cast<int32_t>(bracket < 8 ? bracket : 0),
                    kBracketFacePressed + static_cast<int32_t>(bracket < 8 ? bracket : 0), 0xFFFF, -1, 1),
      runner(runnerIndex) {}

namespace {

// Centres a picture in the box and moves it one pixel right and down while pressed. A 20 by 10
// number in a 50 by 16 button lands at (15, 3), or at (16, 4) when pressed.
Point NumberInBox(int pressed, int32_t boxW, int32_t boxH, int32_t width, int32_t height) {
    const int32_t shift = pressed ? 1 : 0;
    return Point{(boxW - width) / 2 + shift, (boxH - height) / 2 + shift};
}

}  // namespace

// Runner 4 uses picture 5665; an index of kMaxRunners or more uses runner 0's picture, which keeps
// the lookup inside the run. Without a known size the number can't be centred, so nothing is
// drawn.
void DrawRunnerNumber(Panel& panel, uint32_t runner, int32_t x, int32_t y, int32_t w, int32_t h, int pressed) {
    const int32_t number = kFirstNumberPicture + static_cast<int32_t>(runner < kMaxRunners ? runner : 0);
    int32_t pw = 0, ph = 0;
    if (!g_PackPictureCache.GetPictureSize(number, &pw, &ph)) return;
    const Point at = NumberInBox(pressed, w, h, pw, ph);
    DrawPictureAt(number, x + at.x, y + at.y, kRasterCopyNonZero, panel, 1);
}

Point RunnerNumberButton::NumberPlace(int pressed, int32_t width, int32_t height) {
    return NumberInBox(pressed, kButtonW, kButtonH, width, height);
}

// The number goes on after the bracket face, which would otherwise cover it.
void RunnerNumberButton::DrawFace(int pressed) {
    if (!IsShown()) return;
    DrawPictureAt(pressed ? pressedPicture : normalPicture, 0, 0, kRasterCopyNonZero, *this, 1);
    DrawRunnerNumber(*this, runner, 0, 0, kButtonW, kButtonH, pressed);
}

// ---- Page -------------------------------------------------------------------------------------------

RaceCardPage::~RaceCardPage() {
    // The page may be destroyed without Hide, so the cleanup is repeated here. After a Hide the
    // list is already empty and the paddock is released a second time.
    RemoveRunnerList();
    paddock_.Release();
}

// With tickCounter_ at 0, the first Step advances the animation at once.
void RaceCardPage::ResetControls() {
    EnableTicks();
    tickCounter_ = frameCounter_ = 0;
    selected_ = 0;
}

// During a slide only the base class acts. Otherwise the paddock is prepared and the selection
// reset first, because Paint and the closing sound call depend on them.
void RaceCardPage::Show() {
    if (IsSliding()) {
        RaceDayPage::Show();
        return;
    }
    if (IsShown()) return;
    paddock_.Prepare();
    ResetControls();
    RaceDayPage::Show();
    BuildRunnerList();
    FadeOutPaddockSounds();
    PlayPaddockSound(selected_);
}

// The shown test must precede the base Hide, or a second call would repeat the cleanup. The fade
// holds up the return until the sounds end or are skipped.
void RaceCardPage::Hide() {
    if (IsSliding()) {
        RaceDayPage::Hide();
        return;
    }
    if (!IsShown()) return;
    RaceDayPage::Hide();
    FadeOutPaddockSounds();
    RemoveRunnerList();
    paddock_.Release();
}

// Clearing the old list first lets this be called again without leaking buttons. The page owns the
// buttons, and buttons_, names_ and g_Brackets share the runner's index.
void RaceCardPage::BuildRunnerList() {
    RemoveRunnerList();
    ScopedUpdateHold hold;
    const uint32_t runners = GetFieldRunnerCount();
    for (uint32_t i = 0; i < runners; ++i) {
        const int32_t y = kListY + kButtonH * static_cast<int32_t>(i);
        auto* button = new RunnerNumberButton(i, g_Brackets[i], kListX, y);
        buttons_[i] = button;
        AddChild(button);
        button->Redraw();
        const RaceRunner& r = g_RaceRunners[i];
        // The format pads names shorter than 18 characters with blanks on the right.
        FormatString(names_[i], "%-18s", r.DisplayName());
        help_.AddHotRect(kListX, y, kButtonW, kButtonH, names_[i], -1,
                         r.IsPlayerOwned() ? kPlayerNameColour : kTextInk);
    }
    // RemoveRunnerList and OnNotify both take this as the number of valid entries in buttons_, so
    // it is set once they are all filled.
    buttonCount_ = runners;
    helpAttached_ = help_.Attach(this) != 0;
}

void RaceCardPage::RemoveRunnerList() {
    for (uint32_t i = 0; i < buttonCount_; ++i) {
        if (!buttons_[i]) continue;
        // The button leaves the page's children before it is deleted, so that the page keeps no
        // dangling pointer.
        RemoveChild(buttons_[i]);
        delete buttons_[i];
        buttons_[i] = nullptr;
    }
    buttonCount_ = 0;
    if (helpAttached_) help_.HidePopup();
    // Also reached when the help was never attached, as on the first build.
    help_.Detach();
    help_.FreeHotRects();
    helpAttached_ = false;
}

// Restarts the animation for the chosen runner, with runner 0 standing in for an index outside the
// field. The sound is left to the caller.
void RaceCardPage::SelectRunner(uint32_t runner) {
    ScopedUpdateHold hold;
    tickCounter_ = frameCounter_ = 0;
    selected_ = runner < GetFieldRunnerCount() ? runner : 0;
    paddock_.Draw(this, selected_, frameCounter_, false);
}

// With 18 runners the top is at 82, the middle pieces run from 98 to 370 and the bottom is at 386.
void RaceCardPage::DrawListFrame(PictureSink& sink) const {
    const int32_t runners = static_cast<int32_t>(GetFieldRunnerCount());
    sink.DrawPackPicture(kFrameTop, kFrameX, kFrameTopY, kRasterCopyNonZero);
    for (int32_t k = 1; k <= runners; ++k)
        sink.DrawPackPicture(kFrameMiddle, kFrameX, kFrameTopY + kButtonH * k, kRasterCopyNonZero);
    sink.DrawPackPicture(kFrameBottom, kFrameX, kListY + kButtonH * runners, kRasterCopyNonZero);
}

// Paints from back to front, starting with the full scene copy that would wipe out anything drawn
// earlier. The animal is redrawn at its current frame, so a repaint doesn't advance the animation.
void RaceCardPage::Paint() {
    ScopedUpdateHold hold;
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], GetPaddockPictureKey(), 0, 0, kRasterCopy, *this);
    DrawPicture(g_PackPictureCache, kPanelPicture, 321, 0, kRasterCopyNonZero, *this, 1);
    DrawPicture(g_PackPictureCache, kPanelPicture, 586, 0, kRasterCopyNonZero, *this, 1);
    PanelPictureSink sink(*this);
    DrawListFrame(sink);
    RaceDayPage::Paint();
    paddock_.Draw(this, selected_, frameCounter_, false);
}

void RaceCardPage::Step() {
    ScopedUpdateHold hold;
    // The frame advances on ticks 0, 3, 6 and so on; the ticks between redraw the same frame.
    const bool step = tickCounter_ % kFrameEveryTicks == 0;
    if (step) ++frameCounter_;
    paddock_.Draw(this, selected_, frameCounter_, step);
}

void RaceCardPage::OnTick(InputEvent& event) {
    // Restarting the wave once it falls silent keeps the selected runner's sound going.
    if (!IsWavePlaying(kPaddockChannel)) PlayPaddockSound(selected_);
    RaceDayPage::OnTick(event);
    Step();
    if (helpAttached_) {
        if (Screen* s = GetScreen()) {
            const Point c = s->GetClientCursorPos();
            const Rect r = GetWindowRect();
            // The hot rectangles use page coordinates, so the page's origin is subtracted. With
            // the page at (40, 30), a cursor at (700, 150) becomes (660, 120), which is in the
            // second row.
            help_.OnMouseMove(Point{c.x - r.x, c.y - r.y});
        }
    }
    tickCounter_ = (tickCounter_ + 1) % kTicksPerCycle;
}

void RaceCardPage::OnNotify(InputEvent& event) {
    const uint32_t code = event.code & 0x0FFF;
    // Only the low 12 bits identify the button, so the runner buttons' codes must stay within
    // 0x0FFF. The upper bound follows the buttons that exist now.
    if (event.type == kEventLeftButton && code >= kFirstRunnerButton && code < kFirstRunnerButton + buttonCount_) {
        help_.HidePopup();
        FadeOutPaddockSounds();
        const uint32_t runner = code - kFirstRunnerButton;
        // Clicking the selected runner again keeps the animation running but still repeats the
        // remark and the sound.
        if (runner != selected_) SelectRunner(runner);
        ShowRunnerComment(runner);
        PlayPaddockSound(runner);
    } else if (event.type == kEventRightButton) {
        help_.HidePopup();
    }
    RaceDayPage::OnNotify(event);
}
