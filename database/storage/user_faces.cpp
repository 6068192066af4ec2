// The faces the player made, in the face block.
#include "database/storage/user_faces.h"

#include <cstring>

#include "database/storage/static_objects.h"

namespace {

// Reads and writes player-face pixels inside the shared face block. UserFacePixels does the range
// and size checks, and both writers go through it. They accept only 594-609, so portrait 593 can
// be read but not overwritten here.
bool IsPlayerFace(int32_t portrait) { return portrait > kFirstUserFace && portrait <= kLastUserFace; }

uint16_t* WritableUserFace(int32_t portrait) { return const_cast<uint16_t*>(UserFacePixels(portrait)); }

}  // namespace

bool IsUserFace(int32_t portrait) { return portrait >= kFirstUserFace && portrait <= kLastUserFace; }

const uint16_t* UserFacePixels(int32_t portrait) {
    if (!IsUserFace(portrait)) return nullptr;
    uint32_t offset = static_cast<uint32_t>(portrait - kFirstUserFace) * kUserFaceBytes;
    // Checks the end of the face, not just its start: portrait 594 starts at byte 115200 and needs
    // a block of at least 230400 bytes.
    if (g_FacePictureBlock.GetSize() < offset + kUserFaceBytes) return nullptr;
    return reinterpret_cast<const uint16_t*>(g_FacePictureBlock.GetPtr(offset));
}

void StoreUserFace(int32_t portrait, const uint16_t* pixels) {
    if (!IsPlayerFace(portrait) || !pixels) return;
    if (uint16_t* face = WritableUserFace(portrait)) std::memcpy(face, pixels, kUserFaceBytes);
}

void DuplicateUserFace(int32_t from, int32_t to) {
    if (!IsPlayerFace(from) || !IsPlayerFace(to) || from == to) return;
    const uint16_t* source = UserFacePixels(from);
    uint16_t* target = WritableUserFace(to);
    if (source && target) std::memcpy(target, source, kUserFaceBytes);
}
