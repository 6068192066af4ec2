// The round 64 × 64 buttons of the honours popups: each rests on one picture and, when pressed,
// runs through its eleven-picture animation and comes back lit.
#pragma once

#include <cstdint>

#include "framework/geometry.h"
#include "gamekit/buttons.h"

namespace honours {

// The command of every popup's close button.
inline constexpr uint32_t kRoundCloseCommand = 1792;

// Close, movie, grade-one history and graded history.
inline constexpr int32_t kCloseButtonFrames[] = {4280, 4279, 4280, 4281, 4282, 4283, 4284, 4285,
                                                 4286, 4287, 4288, 4289, 4279, kFrameListEnd};
inline constexpr int32_t kMovieButtonFrames[] = {4236, 4235, 4236, 4237, 4238, 4239, 4240, 4241,
                                                 4242, 4243, 4244, 4245, 4235, kFrameListEnd};
inline constexpr int32_t kGradeOneButtonFrames[] = {4401, 4400, 4401, 4402, 4403, 4404, 4405, 4406,
                                                    4407, 4408, 4409, 4410, 4400, kFrameListEnd};
inline constexpr int32_t kGradedButtonFrames[] = {4412, 4411, 4412, 4413, 4414, 4415, 4416, 4417,
                                                  4418, 4419, 4420, 4421, 4411, kFrameListEnd};

// A new button of the command at (x, y) of its owner, lit (its animation's first picture) under the
// pointer.
inline SpriteButton* MakeRoundButton(uint32_t command, int32_t x, int32_t y, const int32_t* frames) {
    return new SpriteButton(static_cast<uint16_t>(command), Rect{x, y, 64, 64}, Rect{0, 0, 64, 64}, 0xFFFF, 1, frames,
                            frames[1], kButtonHoverByImage);
}

// Removes a button from its owner and deletes it; the pointer is left null.
template <typename Owner>
void DropButton(Owner& owner, SpriteButton*& button) {
    if (!button) return;
    owner.RemoveChild(button);
    delete button;
    button = nullptr;
}

}  // namespace honours
