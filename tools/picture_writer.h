// Writers of the picture files: plain picture packs and keyed picture archives (an index in entry
// 0 and the pictures cut into horizontal strips), through the packed data-file writer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/archive_writer.h"

namespace picture_tool {

// The program reads one strip at a time into a buffer of this size.
constexpr uint32_t kMaxStripBytes = 65552;

// width x height RGB555 pixels, rows from the top.
struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint16_t> pixels;

    Picture() = default;
    Picture(int32_t w, int32_t h, uint16_t fill = 0)
        : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), fill) {}
    uint16_t& At(int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * width + x]; }
    uint16_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A picture under a key of a keyed archive. stripHeight 0 cuts it into strips as tall as fit in
// kMaxStripBytes; any other value cuts it into strips of that many rows (the last one shorter).
struct KeyedPicture {
    uint32_t key = 0;
    Picture picture;
    int32_t stripHeight = 0;
};

// The heights of the strips a picture is cut into.
std::vector<int32_t> SplitIntoStrips(int32_t width, int32_t height, int32_t stripHeight);

// The bytes of a plain picture pack holding the pictures as entries 0, 1, ... in order (an empty
// picture becomes an entry of size 0).
std::vector<uint8_t> BuildPicturePack(const std::vector<Picture>& pictures);
bool WritePicturePack(const std::string& hostPath, const std::vector<Picture>& pictures, std::string& error);

// Adds the index (entry 0) and every strip to an empty writer, pictures in the order given. False
// when a key repeats, a picture is empty or a strip would not fit the program's strip buffer.
bool AddKeyedPictures(archive_tool::ArchiveWriter& writer, const std::vector<KeyedPicture>& pictures,
                      archive_tool::Storage storage, std::string& error);
// The whole archive; empty with the reason in error on failure.
std::vector<uint8_t> BuildKeyedArchive(const std::vector<KeyedPicture>& pictures, archive_tool::Storage storage,
                                       std::string& error);

// The data set's archives hold hundreds of megabytes of pixels before coding, too much for the
// general encoder's optimal parse to get through in seconds. This coder is greedy and looks for
// copies where pictures repeat themselves (the pixel before, the row above, a recent hash match);
// its output is the same LZ bit stream. The result is a complete archive file.
std::vector<uint8_t> BuildKeyedArchiveFast(const std::vector<KeyedPicture>& pictures, std::string& error);
// The same for pictures drawn one at a time (make(i) gives picture i), so that a large archive
// never holds all its pixels at once. The literal table is taken from the first few pictures.
std::vector<uint8_t> BuildKeyedArchiveFast(size_t count, const std::function<KeyedPicture(size_t)>& make,
                                           std::string& error);
// Codes one strip of pixel bytes (rowBytes per picture row) with the literal table.
std::vector<uint8_t> EncodePixelsLz(const uint8_t* data, size_t n, size_t rowBytes,
                                    const archive_tool::LiteralTable& table);
// Writes BuildKeyedArchiveFast's file.
bool WriteKeyedArchive(const std::string& hostPath, const std::vector<KeyedPicture>& pictures, std::string& error);

}  // namespace picture_tool
