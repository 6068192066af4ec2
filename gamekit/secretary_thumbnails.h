// The three secretaries as the screens that choose one show them: the large picture of each, the
// row of 48 x 48 thumbnails under it and the point-to-thumbnail test.
#pragma once

#include <cstdint>

#include "framework/geometry.h"

constexpr uint32_t kSecretaryChoices = 3;
constexpr int32_t kSecretaryPictureWidth = 652;
constexpr int32_t kSecretaryPictureHeight = 512;
constexpr int32_t kSecretaryThumbnailSize = 48;

// The thumbnail picture of each secretary and where it stands (-1 and (-1, -1) for no secretary).
int32_t SecretaryThumbnail(uint32_t secretary);
Point SecretaryThumbnailPosition(uint32_t secretary);
// The secretary whose thumbnail holds the point, or -1.
int32_t SecretaryAtPoint(Point p);
