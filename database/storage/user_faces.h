// The faces the player made, kept in the face block: portrait 593 and the player's own faces
// 594-609, each 240 x 240 pixels of 16 bits.
#pragma once

#include <cstdint>

constexpr int32_t kFirstUserFace = 593;   // 593 itself, then the player's faces 594-609
constexpr int32_t kLastUserFace = 609;
constexpr uint32_t kUserFaceBytes = 240 * 240 * 2;

// Portraits 593-609: their pixels come from the face block.
bool IsUserFace(int32_t portrait);
// The pixels of a face of the block, or null for another portrait or while the block holds none.
const uint16_t* UserFacePixels(int32_t portrait);

// The faces the player made (594-609); other ids do nothing.
void StoreUserFace(int32_t portrait, const uint16_t* pixels);
void DuplicateUserFace(int32_t from, int32_t to);
