// The program's file handle over the platform's files: exclusive opening, reads that keep the
// window alive, and the small helpers around it.
#pragma once

#include <cstdint>

class File {
public:
    // Open modes of File::Open.
    static constexpr int kWriteOnly = 0;
    static constexpr int kReadOnly = 1;
    static constexpr int kReadWrite = 2;
    // Seek origins; any other value seeks from the start.
    static constexpr int kFromStart = 0;
    static constexpr int kFromCurrent = 1;
    static constexpr int kFromEnd = 2;

    File() = default;
    virtual ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // 1 on success; 0 when already open or the file cannot be opened. The file must exist; any
    // mode other than 0-2 opens it for queries only (reads and writes then transfer nothing).
    int Open(const char* name, int mode);
    // Creates the file for reading and writing, or empties it when it exists.
    int CreateOrTruncate(const char* name);
    void Close();
    bool IsOpen() const { return handle_ != 0; }

    // Bytes read; 0 when closed or on failure. On the main thread window messages are handled
    // before and after the read so long loads do not freeze the window (never on another thread).
    uint32_t Read(void* buffer, uint32_t n);
    // Bytes written; 0 when closed or on failure. No messages are handled here.
    uint32_t Write(const void* buffer, uint32_t n);
    // Puts what was written on the disk; false when closed or the disk refuses.
    bool Flush();
    // The new position, or -1 when closed or the position would fall before the start.
    int64_t Seek(int64_t distance, int origin);
    uint32_t ReadAt(uint32_t offset, void* buffer, uint32_t n);
    uint32_t WriteAt(uint32_t offset, const void* buffer, uint32_t n);
    // The size in bytes (0 when closed); the position stays where it was.
    uint32_t GetSize();

private:
    int handle_ = 0;       // the platform's handle; 0 = closed
    int64_t position_ = 0; // kept here because the platform seeks only from the start
    bool canRead_ = false;
    bool canWrite_ = false;
};

// The size of the named file, or 0 when it cannot be opened for reading and writing.
uint32_t GetFileSizeByName(const char* name);
// Four bytes as a big-endian unsigned number.
uint32_t ReadBigEndian32(const uint8_t* bytes);
