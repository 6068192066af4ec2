// Random access to the bytes of a media file, from memory or through the platform's files, so
// the wave and movie readers never trust a size they have not checked against the real length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace plat::media {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual uint64_t Size() const = 0;
    // Reads exactly n bytes at `offset`; false when they are not all there.
    virtual bool ReadAt(uint64_t offset, void* buf, size_t n) = 0;
};

class MemorySource : public ByteSource {
public:
    MemorySource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    explicit MemorySource(const std::vector<uint8_t>& bytes) : data_(bytes.data()), size_(bytes.size()) {}
    // The bytes are not copied: they must outlive the source.
    explicit MemorySource(std::vector<uint8_t>&&) = delete;
    uint64_t Size() const override { return size_; }
    bool ReadAt(uint64_t offset, void* buf, size_t n) override;

private:
    const uint8_t* data_;
    size_t size_;
};

// A file opened through the platform's files service; closed with the source.
class FileSource : public ByteSource {
public:
    FileSource(Files& files, const char* gamePath);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;
    bool IsOpen() const { return handle_ != 0; }
    uint64_t Size() const override { return size_; }
    bool ReadAt(uint64_t offset, void* buf, size_t n) override;

private:
    Files& files_;
    int handle_ = 0;
    uint64_t size_ = 0;
};

inline uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline bool IsTag(const uint8_t* p, const char* tag) {
    return p[0] == static_cast<uint8_t>(tag[0]) && p[1] == static_cast<uint8_t>(tag[1]) &&
           p[2] == static_cast<uint8_t>(tag[2]) && p[3] == static_cast<uint8_t>(tag[3]);
}

}  // namespace plat::media
