// Bitmap files of faces for the face import: the 24-bit Windows bitmap writer (with knobs for the
// malformed files the tests need) and the sample face of the data set's "Facecg" folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/picture_writer.h"

namespace picture_tool {

struct BmpOptions {
    uint16_t bitsField = 24;          // only the header's field: the rows are always 24-bit
    uint32_t infoHeaderBytes = 40;    // 40, 108 or 124; the rows follow the longer header
    bool typeMark = true;             // "BM" at the start, else two other bytes
    int64_t fileSizeField = -1;       // the header's file size; -1 writes the real size
    int32_t heightField = 0;          // 0 writes the picture's height
};

// A 24-bit bitmap of the picture: RGB555 widened to 8 bits a channel (so it converts back
// exactly), rows bottom-up, each padded to a multiple of 4 bytes.
std::vector<uint8_t> BuildBmp24(const Picture& picture, const BmpOptions& options = {});

// The sample face: a drawn portrait whose ground is pure black, so the import makes it transparent.
Picture DrawSampleFace();
// Writes the sample face into <folder>/Facecg/SAMPLE.BMP.
bool WriteSampleFaceBitmap(const std::string& folder, std::string& error);

}  // namespace picture_tool
