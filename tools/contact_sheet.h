// A contact sheet: pictures side by side in rows, each scaled down with its label under it, written
// as one PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/picture_writer.h"

namespace contact_sheet {

struct Cell {
    picture_tool::Picture picture;
    std::string label;   // ASCII; nothing under the picture when empty
};

// `columns` cells a row, each cellWidth x cellHeight (a picture is scaled to fill its cell), on a
// dark ground; false with the error when the file cannot be written.
bool WriteSheet(const std::string& path, const std::vector<Cell>& cells, int32_t columns, int32_t cellWidth,
                int32_t cellHeight, std::string& error);

}  // namespace contact_sheet
