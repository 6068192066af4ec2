// The memory plan the peaks of resident memory are compared with: the six large blocks the
// start-up takes (the work, scratch and list heaps, the picture pool, the saved glyphs and the face
// pictures).
#pragma once

#include "database/storage/static_objects.h"

constexpr double kPlannedBytes = double{kWorkHeapBytes} + kPicturePoolBytes + kScratchHeapBytes + kListHeapBytes +
                                 kSavedGlyphBytes + kFacePictureBytes;
