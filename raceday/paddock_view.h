// The paddock on the race card page: the whole field's walk frames, alternates, figures and the
// scene composed once into one buffer, and the 352 x 256 view of the selected runner walking past
// with its information lines.
#pragma once

#include <cstdint>
#include <functional>

#include "framework/surface.h"

class Archive;
class Widget;

// The buffer and its places (byte offsets; 16-bit pixels are RGB555).
inline constexpr uint32_t kPaddockBufferBytes = 9662336;
inline constexpr uint32_t kPaddockForegroundAt = 483840;
inline constexpr uint32_t kPaddockWalkAt = 664064;
inline constexpr uint32_t kPaddockAltAt = 5087744;
inline constexpr uint32_t kPaddockFramesBytes = 245760;   // 12 frames of 128 x 80, 16-bit
inline constexpr uint32_t kPaddockFrameBytes = 20480;
inline constexpr uint32_t kPaddockClothAt = 312000;       // scratch place of a number cloth
// Where the view stands on the page.
inline constexpr int32_t kPaddockViewX = 289, kPaddockViewY = 81;

// The figure set of a race-day form: 0 -> 3, 1 -> 0, 2 and 3 -> 1, 4 -> 2 (a form past 4 as 0).
int PaddockFigureSet(uint32_t form);

// "+4", "-2", "±0", or "" when the horse (id below 9350 only) has no last race of racing age.
void FormatPaddockWeightChange(char* out, size_t size, uint32_t horse, uint32_t todayKg);
// Win odds in tenths: "%2d.%d" below 100.0, else "%3d" of the whole part.
void FormatPaddockOdds(char* out, size_t size, uint32_t tenths);

class PaddockView {
public:
    PaddockView() = default;
    ~PaddockView() { Release(); }
    PaddockView(const PaddockView&) = delete;
    PaddockView& operator=(const PaddockView&) = delete;

    // Takes the buffer from the work sub-heap and the image region, then composes. Without the
    // buffer the view is a black box.
    void Prepare();
    void Release();
    // Opens the scenery archive; when it cannot be opened the buffer stays cleared.
    void Compose();
    void Compose(Archive& archive);
    // Draws runner's view at frame counter b into the image and copies it onto the page (when one
    // is given) at (289, 81). With `sounds` the walk's occasional noises may start on channel 4.
    void Draw(Widget* page, uint32_t runner, uint32_t b, bool sounds);
    void DrawRunnerInfo(Surface16& surface, uint32_t runner);

    static uint32_t WalkFrames(uint32_t runner);
    static uint32_t AltFrames(uint32_t runner);
    static uint32_t FigureFrames(uint32_t form);

    bool HasBuffer() const { return buffer_ != nullptr; }
    bool IsComposed() const { return composed_; }
    const uint8_t* Buffer() const { return buffer_; }
    DibImage& Image() { return image_; }
    bool IsAlternate() const { return alternate_; }

    // Called with every entry the composition reads (tests count them); null for none.
    static void SetEntryReadHook(std::function<void(int32_t entry)> hook);

private:
    uint32_t Read(Archive& archive, int32_t entry, uint32_t at, uint32_t capacity, bool whole);

    uint8_t* buffer_ = nullptr;
    DibImage image_;
    bool alternate_ = false;
    bool composed_ = false;
};
