// The secretaries' thumbnails and where they stand.
#include "gamekit/secretary_thumbnails.h"

namespace {

const int32_t kThumbnails[kSecretaryChoices] = {379, 378, 377};
// The left edges stand 52 pixels apart while a thumbnail is 48 wide, so a 4-pixel gap belongs to
// no secretary: x = 580 in this row gives -1.
const Point kThumbnailPositions[kSecretaryChoices] = {{530, 536}, {582, 536}, {634, 536}};

}  // namespace

// The index is unsigned, so a -1 passed in becomes a huge number and fails the same test.
int32_t SecretaryThumbnail(uint32_t secretary) { return secretary < kSecretaryChoices ? kThumbnails[secretary] : -1; }

Point SecretaryThumbnailPosition(uint32_t secretary) {
    return secretary < kSecretaryChoices ? kThumbnailPositions[secretary] : Point{-1, -1};
}

int32_t SecretaryAtPoint(Point p) {
    for (uint32_t s = 0; s < kSecretaryChoices; ++s) {
        const Point t = kThumbnailPositions[s];
        if (PointInRect(p, Rect{t.x, t.y, kSecretaryThumbnailSize, kSecretaryThumbnailSize}))
            return static_cast<int32_t>(s);
    }
    return -1;
}
