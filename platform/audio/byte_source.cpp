// Memory and file byte sources for the media readers.
#include "platform/audio/byte_source.h"

#include <climits>
#include <cstring>

namespace plat::media {

// Serves byte ranges from a memory block or an open file, all or nothing. A range is checked by
// comparing n with the room left after offset, because offset + n could wrap round and pass.
bool MemorySource::ReadAt(uint64_t offset, void* buf, size_t n) {
    if (offset > size_ || n > size_ - offset) return false;
    if (n) std::memcpy(buf, data_ + offset, n);
    return true;
}

FileSource::FileSource(Files& files, const char* gamePath) : files_(files) {
    handle_ = files_.Open(gamePath, OpenMode::Read);
    if (!handle_) return;
    long size = files_.Size(handle_);
    if (size < 0) {
        files_.Close(handle_);
        // IsOpen, ReadAt and the destructor all test for zero, so this also prevents a second
        // Close.
        handle_ = 0;
        return;
    }
    size_ = static_cast<uint64_t>(size);
}

FileSource::~FileSource() {
    if (handle_) files_.Close(handle_);
}

bool FileSource::ReadAt(uint64_t offset, void* buf, size_t n) {
    if (!handle_ || offset > size_ || n > size_ - offset) return false;
    if (offset > static_cast<uint64_t>(LONG_MAX)) return false;
    // Read continues from the current position, so a seek landing elsewhere would deliver the
    // wrong bytes.
    if (files_.Seek(handle_, static_cast<long>(offset)) != static_cast<long>(offset)) return false;
    return files_.Read(handle_, buf, n) == static_cast<long>(n);
}

}  // namespace plat::media
