// A plain picture pack: a count, a table of {offset, size, width, height} and the 16-bit pixels.
#include "media/picture_pack.h"

#include "media/picture_limits.h"

namespace {

uint32_t LoadLittle32(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

}  // namespace

int PicturePack::Open(const char* name) {
    Close();
    if (!file_.Open(name, File::kReadOnly)) return 0;
    uint32_t fileSize = file_.GetSize();
    uint8_t head[4];
    if (file_.ReadAt(0, head, 4) != 4) {
        Close();
        return 0;
    }
    // The table is read whole, so a count that the file cannot hold is refused before anything
    // is allocated for it.
    uint64_t count = LoadLittle32(head);
    uint64_t tableBytes = count * kTableEntrySize;
    if (4 + tableBytes > fileSize) {
        Close();
        return 0;
    }
    std::vector<uint8_t> table(static_cast<size_t>(tableBytes));
    if (tableBytes != 0 && file_.ReadAt(4, table.data(), static_cast<uint32_t>(tableBytes)) != tableBytes) {
        Close();
        return 0;
    }
    dataStart_ = static_cast<uint32_t>(4 + tableBytes);
    uint32_t dataBytes = fileSize - dataStart_;
    entries_.assign(static_cast<size_t>(count), Entry{});
    for (size_t i = 0; i < entries_.size(); ++i) {
        const uint8_t* t = table.data() + i * kTableEntrySize;
        uint32_t offset = LoadLittle32(t);
        uint32_t size = LoadLittle32(t + 4);
        uint32_t width = LoadLittle32(t + 8);
        uint32_t height = LoadLittle32(t + 12);
        // Outside input: the size must be exactly the pixels of the dimensions and lie inside the
        // file, or the entry is treated as absent.
        if (!IsSanePictureSize(width, height, size)) continue;
        if (offset > dataBytes || size > dataBytes - offset) continue;
        entries_[i] = Entry{offset, size, static_cast<int32_t>(width), static_cast<int32_t>(height)};
    }
    count_ = static_cast<int32_t>(count);   // below 2^28: the table lies inside the file
    return 1;
}

void PicturePack::Close() {
    file_.Close();
    entries_.clear();
    entries_.shrink_to_fit();
    count_ = 0;
    dataStart_ = 0;
}

uint32_t PicturePack::GetEntrySize(int32_t i, int32_t* width, int32_t* height) const {
    const Entry* e = (i >= 0 && i < count_) ? &entries_[static_cast<size_t>(i)] : nullptr;
    if (width) *width = e ? e->width : 0;
    if (height) *height = e ? e->height : 0;
    return e ? e->size : 0;
}

uint32_t PicturePack::ReadEntry(int32_t i, void* buffer, uint32_t bufferSize) {
    if (i < 0 || i >= count_ || buffer == nullptr) return 0;
    const Entry& e = entries_[static_cast<size_t>(i)];
    if (e.size == 0 || e.size > bufferSize) return 0;
    return file_.ReadAt(dataStart_ + e.offset, buffer, e.size) == e.size ? e.size : 0;
}
