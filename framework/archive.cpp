// Packed data files: a header with the literal table, a big-endian directory, and entries stored
// plain or coded with the program's LZ bit stream, decoded through one shared refill buffer.
#include "framework/archive.h"

#include <cstring>

namespace {

// Every archive of a thread refills from here while it decodes. One buffer per thread: the
// scenery loader decodes while the main thread may read a plain file, and a stray read of a packed
// file on the main thread then cannot corrupt the loader's stream.
thread_local uint8_t g_ArchiveRefill[Archive::kRefillSize];

// Longest unary prefix a number may have: 31 value bits still fit the 32-bit result.
constexpr int kMaxPrefix = 30;

}  // namespace

// Reads the bit stream of one coded entry, most significant bit of each byte first. The bits wait
// in a 64-bit window whose top bit is the next one; `count` of them are real.
class ArchiveBitReader {
public:
    ArchiveBitReader(Archive& a, uint32_t storedBytes) : archive_(a), streamLeft_(storedBytes) {}

    // Tops the window up to at least 57 real bits, or as many as the entry has left.
    void Fill() {
        while (count_ <= 56) {
            const int byte = archive_.NextByte(streamLeft_);
            if (byte < 0) return;
            window_ |= static_cast<uint64_t>(byte) << (56 - count_);
            count_ += 8;
        }
    }

    // One number of the code: k one-bits, a zero, then k + 1 bits c; the number is
    // 2^(k+1) - 2 + c. False when the stream ends inside it or the prefix is impossibly long.
    // The prefix is judged on a full window and the value bits are read after it, so a number is
    // taken or refused the same way wherever in the stream it starts.
    bool ReadNumber(uint32_t& value) {
        Fill();
        int k = window_ == ~0ull ? 64 : __builtin_clzll(~window_);
        if (k > kMaxPrefix || k >= count_) return false;
        Consume(k + 1);
        Fill();
        if (k + 1 > count_) return false;
        value = ((2u << k) - 2) + ReadBits(k + 1);
        return true;
    }

private:
    // The next n (1-32) real bits of the window, most significant first.
    uint32_t ReadBits(int n) {
        const uint32_t bits = static_cast<uint32_t>(window_ >> (64 - n));
        Consume(n);
        return bits;
    }

    void Consume(int n) {
        window_ = n == 64 ? 0 : window_ << n;
        count_ -= n;
    }

    Archive& archive_;
    uint32_t streamLeft_;   // stored bytes of the entry not yet read from the file
    uint64_t window_ = 0;
    int count_ = 0;
};

int Archive::Open(const char* name) {
    if (!File::Open(name, kReadOnly)) return 0;
    entryCount_ = 0;
    fileSize_ = 0;
    entries_.clear();
    refillLeft_ = 0;
    uint32_t fileSize = GetSize();
    uint8_t first[kEntrySize];
    // The directory is trusted only as far as it is consistent: entry 0's data must start right
    // behind a whole number of entries that all lie inside the file.
    bool ok = Read(header_, kHeaderSize) == kHeaderSize && Read(first, kEntrySize) == kEntrySize;
    uint32_t firstOffset = ok ? ReadBigEndian32(first + 8) : 0;
    ok = ok && firstOffset >= kHeaderSize && (firstOffset - kHeaderSize) % kEntrySize == 0 &&
         firstOffset <= fileSize;
    if (!ok) {
        Close();
        return 0;
    }
    uint32_t count = (firstOffset - kHeaderSize) / kEntrySize;
    std::vector<uint8_t> dir(static_cast<size_t>(count) * kEntrySize);
    if (count != 0 && ReadAt(kHeaderSize, dir.data(), static_cast<uint32_t>(dir.size())) != dir.size()) {
        Close();
        return 0;
    }
    entries_.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* d = dir.data() + static_cast<size_t>(i) * kEntrySize;
        Entry& e = entries_[i];
        e.stored = ReadBigEndian32(d);
        e.unpacked = ReadBigEndian32(d + 4);
        e.offset = ReadBigEndian32(d + 8);
        e.valid = e.offset <= fileSize && e.stored <= fileSize - e.offset;
    }
    entryCount_ = static_cast<int32_t>(count);
    fileSize_ = fileSize;
    return 1;
}

bool Archive::IsLiteralTableWhole() const {
    bool seen[256] = {};
    for (uint32_t i = 0; i < 256; ++i) {
        const uint8_t byte = header_[kLiteralTableOffset + i];
        if (seen[byte]) return false;
        seen[byte] = true;
    }
    return true;
}

bool Archive::IsValidEntry(int32_t i) const {
    return IsOpen() && i >= 0 && i < entryCount_ && entries_[static_cast<size_t>(i)].valid;
}

uint32_t Archive::GetEntrySize(int32_t i) const {
    return IsValidEntry(i) ? entries_[static_cast<size_t>(i)].unpacked : 0;
}

uint32_t Archive::GetEntryOffset(int32_t i) const {
    return IsValidEntry(i) ? entries_[static_cast<size_t>(i)].offset : 0;
}

uint32_t Archive::GetEntryStoredSize(int32_t i) const {
    return IsValidEntry(i) ? entries_[static_cast<size_t>(i)].stored : 0;
}

uint32_t Archive::ReadEntry(int32_t i, void* buffer, uint32_t bufferSize) {
    if (!IsValidEntry(i) || buffer == nullptr) return 0;
    const Entry& e = entries_[static_cast<size_t>(i)];
    if (e.unpacked > bufferSize) return 0;
    if (e.unpacked == 0) return 0;
    if (Seek(e.offset, kFromStart) < 0) return 0;
    if (e.stored == e.unpacked) {
        return Read(buffer, e.unpacked) == e.unpacked ? e.unpacked : 0;
    }
    return DecodeEntry(e, static_cast<uint8_t*>(buffer)) ? e.unpacked : 0;
}

bool Archive::RefillShared(uint32_t limit) {
    uint32_t got = Read(g_ArchiveRefill, limit);
    refillPos_ = g_ArchiveRefill;
    refillLeft_ = static_cast<int32_t>(got);
    return got != 0;
}

int Archive::NextByte(uint32_t& streamLeft) {
    if (refillLeft_ == 0) {
        if (streamLeft == 0) return -1;
        uint32_t want = streamLeft < kRefillSize ? streamLeft : kRefillSize;
        if (!RefillShared(want)) {
            streamLeft = 0;
            return -1;
        }
        streamLeft -= static_cast<uint32_t>(refillLeft_);
    }
    --refillLeft_;
    return *refillPos_++;
}

bool Archive::DecodeEntry(const Entry& e, uint8_t* out) {
    const uint8_t* table = header_ + kLiteralTableOffset;
    uint8_t* const start = out;
    uint8_t* const end = out + e.unpacked;
    refillLeft_ = 0;
    ArchiveBitReader bits(*this, e.stored);
    while (out < end) {
        uint32_t v;
        if (!bits.ReadNumber(v)) return false;
        if (v < 256) {
            *out++ = table[v];
            continue;
        }
        uint32_t m;
        if (!bits.ReadNumber(m)) return false;
        size_t distance = v - 256;
        size_t produced = static_cast<size_t>(out - start);
        // A distance of 0 would copy bytes not yet written; one past the start reads before the
        // entry. Both are corrupt data.
        if (distance == 0 || distance > produced) return false;
        // A copy longer than what is left of the entry is corrupt too: the writer never makes
        // one, and cutting it would hide a damaged stream.
        size_t remaining = static_cast<size_t>(end - out);
        uint64_t length = static_cast<uint64_t>(m) + 3;
        if (length > remaining) return false;
        size_t n = static_cast<size_t>(length);
        const uint8_t* src = out - distance;
        if (distance >= n) {
            std::memcpy(out, src, n);
            out += n;
        } else if (distance == 1) {
            std::memset(out, out[-1], n);
            out += n;
        } else {
            // The source overlaps what is being written, so the copy repeats the distance's bytes.
            // Everything from the source's start to the write point is that repetition and is a
            // whole number of periods long: each step copies all of it, doubling the step (runs of
            // one 16-bit pixel are copied at distance 2), and reads only bytes already in place.
            const uint8_t* from = src;
            while (n > 0) {
                size_t step = static_cast<size_t>(out - from);
                if (step > n) step = n;
                std::memcpy(out, from, step);
                out += step;
                n -= step;
            }
        }
    }
    return true;
}
