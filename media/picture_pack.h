// A plain picture pack: a count, a table of {offset, size, width, height} and the 16-bit pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/file.h"

class PicturePack {
public:
    static constexpr uint32_t kTableEntrySize = 16;

    PicturePack() = default;
    ~PicturePack() { Close(); }
    PicturePack(const PicturePack&) = delete;
    PicturePack& operator=(const PicturePack&) = delete;

    // Opens the file and reads the count and the whole table; 0 when the file cannot be opened or
    // its table does not fit in it. Entries are checked one by one: a bad entry reads as empty.
    int Open(const char* name);
    void Close();
    bool IsOpen() const { return file_.IsOpen(); }

    int32_t GetCount() const { return count_; }
    // The entry's byte size with its width and height; 0 and 0 x 0 for an index outside the table
    // or an entry whose size, dimensions or place in the file do not agree.
    uint32_t GetEntrySize(int32_t i, int32_t* width, int32_t* height) const;
    // Reads entry i whole into the buffer; 0 (nothing read) for an empty or bad entry, one larger
    // than the buffer, or a short read.
    uint32_t ReadEntry(int32_t i, void* buffer, uint32_t bufferSize);

private:
    struct Entry {
        uint32_t offset = 0, size = 0;
        int32_t width = 0, height = 0;
    };

    File file_;
    std::vector<Entry> entries_;   // bad entries are kept as empty ones
    int32_t count_ = 0;
    uint32_t dataStart_ = 0;
};
