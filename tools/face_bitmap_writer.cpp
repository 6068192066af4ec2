// The bitmap writer of the face import and the data set's sample face.
#include "tools/face_bitmap_writer.h"

#include <cstdio>
#include <filesystem>

#include "tools/picture_generator.h"
#include "tools/text_painter.h"

namespace picture_tool {

namespace {

// Low byte first, as the bitmap format requires. The vector must already reach past at + 1, since
// nothing here makes it grow.
void Put16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    Put16(out, at, v & 0xFFFF);
    Put16(out, at + 2, v >> 16);
}
// Repeats the top three bits at the bottom, so 0 stays 0 and 31 becomes 255. Dropping the low
// three bits again gives back the original value: 16 becomes 132, and 132 >> 3 is 16.
uint8_t Widen(uint32_t five) { return static_cast<uint8_t>(five << 3 | five >> 2); }

}  // namespace

std::vector<uint8_t> BuildBmp24(const Picture& picture, const BmpOptions& options) {
    // Rounds the row up to a multiple of 4: a width of 5 needs 15 bytes and takes 16.
    const uint32_t stride = (static_cast<uint32_t>(picture.width) * 3 + 3) & ~3u;
    const uint32_t offset = 14 + options.infoHeaderBytes;
    const uint32_t size = offset + stride * static_cast<uint32_t>(picture.height);
    // Starting from zeros settles the row padding and every header field not written below, among
    // them the compression, where 0 means uncompressed.
    std::vector<uint8_t> out(size, 0);
    out[0] = options.typeMark ? 'B' : 'X';
    out[1] = options.typeMark ? 'M' : 'Y';
    Put32(out, 2, options.fileSizeField < 0 ? size : static_cast<uint32_t>(options.fileSizeField));
    Put32(out, 10, offset);
    Put32(out, 14, options.infoHeaderBytes);
    Put32(out, 18, static_cast<uint32_t>(picture.width));
    Put32(out, 22, static_cast<uint32_t>(options.heightField ? options.heightField : picture.height));
    Put16(out, 26, 1);
    Put16(out, 28, options.bitsField);
    Put32(out, 34, stride * static_cast<uint32_t>(picture.height));
    for (int32_t y = 0; y < picture.height; ++y) {
        // The file's first row is the picture's lowest, so y 0 lands at the end.
        uint8_t* row = out.data() + offset + stride * static_cast<uint32_t>(picture.height - 1 - y);
        for (int32_t x = 0; x < picture.width; ++x) {
            const uint16_t v = picture.At(x, y);
            // A pixel is stored blue, green, red, and blue is in the lowest five bits.
            row[3 * x] = Widen(v & 31);
            row[3 * x + 1] = Widen(v >> 5 & 31);
            row[3 * x + 2] = Widen(v >> 10 & 31);
        }
    }
    return out;
}

Picture DrawSampleFace() {
    PictureSpec spec;
    spec.store = "portrait";
    spec.width = spec.height = 240;
    spec.kind = PictureKind::Portrait;
    spec.caption = Utf8Literal(u8"自分の顔");
    return GeneratePicture(spec, 593);
}

bool WriteSampleFaceBitmap(const std::string& folder, std::string& error) {
    const std::vector<uint8_t> bytes = BuildBmp24(DrawSampleFace());
    const std::string path = (std::filesystem::path(folder) / "Facecg" / "SAMPLE.BMP").string();
    FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands before ok so that the file is closed even after a failed write; its own result
    // counts because buffered bytes may fail only then.
    if (f) ok = std::fclose(f) == 0 && ok;
    if (!ok) error = "cannot write " + path;
    return ok;
}

}  // namespace picture_tool
