// The program's file handle over the platform's files: exclusive opening, reads that keep the
// window alive, and the small helpers around it.
#include "framework/file.h"

#include "framework/wait.h"
#include "platform/platform.h"

namespace {

plat::Files* GetFiles() { return plat::Get().files; }

}  // namespace

File::~File() { Close(); }

int File::Open(const char* name, int mode) {
    plat::Files* files = GetFiles();
    // An open handle is refused, not replaced, so a File must be closed before it is opened again,
    // as BuildGlyphCacheFile does.
    if (handle_ != 0 || files == nullptr || name == nullptr) return 0;
    plat::OpenMode platformMode = plat::OpenMode::Read;
    bool read = false, write = false;
    switch (mode) {
    case kWriteOnly: platformMode = plat::OpenMode::Write; write = true; break;
    case kReadOnly: platformMode = plat::OpenMode::Read; read = true; break;
    case kReadWrite: platformMode = plat::OpenMode::ReadWrite; read = write = true; break;
    default: break;   // opened for queries only: size and position, no transfers
    }
    int h = files->Open(name, platformMode);
    if (h == 0) return 0;
    // The fields change only once the platform has given a handle, so a failed open leaves the
    // object closed and ready for another try.
    handle_ = h;
    position_ = 0;
    canRead_ = read;
    canWrite_ = write;
    return 1;
}

int File::CreateOrTruncate(const char* name) {
    plat::Files* files = GetFiles();
    if (handle_ != 0 || files == nullptr || name == nullptr) return 0;
    int h = files->Open(name, plat::OpenMode::CreateTruncate);
    if (h == 0) return 0;
    handle_ = h;
    position_ = 0;
    canRead_ = canWrite_ = true;
    return 1;
}

void File::Close() {
    // Makes a second call harmless, such as the destructor's after an explicit Close.
    if (handle_ == 0) return;
    if (plat::Files* files = GetFiles()) files->Close(handle_);
    handle_ = 0;
    position_ = 0;
    canRead_ = canWrite_ = false;
}

uint32_t File::Read(void* buffer, uint32_t n) {
    if (handle_ == 0 || !canRead_) return 0;
    DrainMessages();
    long got = GetFiles()->Read(handle_, buffer, n);
    DrainMessages();
    // End of file and a failed read both give 0 and leave position_ alone. A short read returns
    // its smaller count, which callers must compare with what they asked for.
    if (got <= 0) return 0;
    position_ += got;
    return static_cast<uint32_t>(got);
}

uint32_t File::Write(const void* buffer, uint32_t n) {
    if (handle_ == 0 || !canWrite_) return 0;
    long put = GetFiles()->Write(handle_, buffer, n);
    if (put <= 0) return 0;
    position_ += put;
    return static_cast<uint32_t>(put);
}

bool File::Flush() { return handle_ != 0 && canWrite_ && GetFiles()->Flush(handle_); }

int64_t File::Seek(int64_t distance, int origin) {
    if (handle_ == 0) return -1;
    int64_t base = 0;
    if (origin == kFromCurrent) {
        base = position_;
    } else if (origin == kFromEnd) {
        long size = GetFiles()->Size(handle_);
        if (size < 0) return -1;
        base = size;
    }
    // With a size of 100, distance -10 from the end gives 90, while -101 gives -1 and is refused
    // before the platform is asked.
    int64_t target = base + distance;
    if (target < 0) return -1;
    long r = GetFiles()->Seek(handle_, static_cast<long>(target));
    if (r < 0) return -1;
    position_ = r;
    return r;
}

uint32_t File::ReadAt(uint32_t offset, void* buffer, uint32_t n) {
    // The position is not restored: afterwards it stands behind the bytes read.
    if (handle_ == 0 || Seek(offset, kFromStart) < 0) return 0;
    return Read(buffer, n);
}

uint32_t File::WriteAt(uint32_t offset, const void* buffer, uint32_t n) {
    if (handle_ == 0 || Seek(offset, kFromStart) < 0) return 0;
    return Write(buffer, n);
}

uint32_t File::GetSize() {
    if (handle_ == 0) return 0;
    long size = GetFiles()->Size(handle_);
    if (size <= 0) return 0;
    // Where long has 64 bits, 0x140000000 is capped at 0xFFFFFFFF; a plain cast would give
    // 0x40000000.
    return size > 0xFFFFFFFFL ? 0xFFFFFFFFu : static_cast<uint32_t>(size);
}

uint32_t GetFileSizeByName(const char* name) {
    // The destructor closes the file on both returns. An empty file also gives 0.
    File f;
    if (!f.Open(name, File::kReadWrite)) return 0;
    return f.GetSize();
}

uint32_t ReadBigEndian32(const uint8_t* bytes) {
    // The casts come before the shifts because a byte promotes to signed int, where 0x80 << 24
    // would reach the sign bit. Bytes 00 01 86 A0 give 100000.
    return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
           (static_cast<uint32_t>(bytes[2]) << 8) | bytes[3];
}
