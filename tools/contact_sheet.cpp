/*
 * Lays pictures out on one large 15-bit sheet and saves it as a PNG. WriteSheet sizes the sheet
 * from the cell count, copies each picture in at the cell's size with its label below, then widens
 * the pixels to 24-bit RGB for WritePng, which hands them to libpng.
 */
#include "tools/contact_sheet.h"

#include <png.h>

#include "tools/picture_generator.h"

namespace contact_sheet {

namespace {

bool WritePng(const std::string& path, int32_t w, int32_t h, const std::vector<uint8_t>& rgb) {
    // A row stride of 0 tells libpng that the rows are tightly packed, as WriteSheet builds them.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

}  // namespace

bool WriteSheet(const std::string& path, const std::vector<Cell>& cells, int32_t columns, int32_t cellWidth,
                int32_t cellHeight, std::string& error) {
    // One label is enough to give every row the 12 pixels of label space, which keeps the rows
    // even.
    bool labels = false;
    for (const Cell& c : cells) labels |= !c.label.empty();
    const int32_t label = labels ? 12 : 0, gap = 4;
    // Rounds up: 11 cells in 5 columns give 15 / 5 = 3 rows. `columns` must be above 0.
    const int32_t rows = static_cast<int32_t>((cells.size() + columns - 1) / columns);
    picture_tool::Picture sheet(columns * (cellWidth + gap) + gap, rows * (cellHeight + label + gap) + gap, 0x1084);
    for (size_t n = 0; n < cells.size(); ++n) {
        const picture_tool::Picture& image = cells[n].picture;
        const int32_t ox = gap + static_cast<int32_t>(n % columns) * (cellWidth + gap);
        const int32_t oy = gap + static_cast<int32_t>(n / columns) * (cellHeight + label + gap);
        for (int32_t y = 0; y < cellHeight; ++y)
            for (int32_t x = 0; x < cellWidth; ++x) {
                // Nearest-pixel scaling: 800 pixels into 200 takes every fourth. A picture without
                // pixels fails the test below and leaves its cell as bare ground.
                const int32_t sx = x * image.width / cellWidth, sy = y * image.height / cellHeight;
                if (sx < image.width && sy < image.height) sheet.At(ox + x, oy + y) = image.At(sx, sy);
            }
        if (!cells[n].label.empty()) picture_tool::DrawTinyText(sheet, ox + 2, oy + cellHeight + 3, cells[n].label, 1, 0x7FFF);
    }
    std::vector<uint8_t> rgb;
    rgb.reserve(sheet.pixels.size() * 3);
    // Red, green and blue, five bits each, stretched so that 31 becomes 255; the ground's 4
    // becomes 32.
    for (uint16_t c : sheet.pixels)
        for (int shift : {10, 5, 0}) rgb.push_back(static_cast<uint8_t>(((c >> shift) & 31) * 255 / 31));
    if (!WritePng(path, sheet.width, sheet.height, rgb)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace contact_sheet
