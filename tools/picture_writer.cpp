// Writers of the picture files: plain picture packs and keyed picture archives (an index in entry
// 0 and the pictures cut into horizontal strips), through the packed data-file writer.
#include "tools/picture_writer.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <set>

namespace picture_tool {

namespace {

// Key, width and strip height, 32 bits each. It also serves as the row length when the index is
// coded, so a record can be copied from the one before it.
constexpr size_t kRecordBytes = 12;

void PutLittle32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 24));
}

// Writes the low byte first whatever the byte order of the host, growing the buffer once instead
// of per byte.
void PutPixels(std::vector<uint8_t>& out, const uint16_t* p, size_t n) {
    size_t at = out.size();
    out.resize(at + 2 * n);
    uint8_t* d = out.data() + at;
    for (size_t i = 0; i < n; ++i) {
        d[2 * i] = static_cast<uint8_t>(p[i]);
        d[2 * i + 1] = static_cast<uint8_t>(p[i] >> 8);
    }
}

bool IsEmpty(const Picture& p) { return p.width <= 0 || p.height <= 0; }

bool WriteBytes(const std::string& hostPath, const std::vector<uint8_t>& bytes, std::string& error) {
    std::ofstream f(hostPath, std::ios::binary | std::ios::trunc);
    if (f) f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f) {
        error = "cannot write " + hostPath;
        return false;
    }
    return true;
}

}  // namespace

std::vector<int32_t> SplitIntoStrips(int32_t width, int32_t height, int32_t stripHeight) {
    std::vector<int32_t> strips;
    if (width <= 0 || height <= 0) return strips;
    // Without a strip height, a strip takes as many whole rows as fit into kMaxStripBytes. A row
    // wider than that gives 0 and is raised to 1 so that the loop advances; the archive builders
    // then refuse the strip. The last strip takes the rest: height 100 in strips of 40 gives 40,
    // 40 and 20.
    int32_t rows = stripHeight > 0 ? stripHeight : static_cast<int32_t>(kMaxStripBytes / (2u * width));
    if (rows < 1) rows = 1;
    for (int32_t y = 0; y < height; y += rows) strips.push_back(height - y < rows ? height - y : rows);
    return strips;
}

std::vector<uint8_t> BuildPicturePack(const std::vector<Picture>& pictures) {
    std::vector<uint8_t> out;
    // The count takes 4 bytes and each picture a 16-byte record of offset, byte count, width and
    // height, followed by all the pixels.
    size_t total = 4 + 16 * pictures.size();
    for (const Picture& p : pictures) total += IsEmpty(p) ? 0 : p.pixels.size() * 2;
    out.reserve(total);
    PutLittle32(out, static_cast<uint32_t>(pictures.size()));
    // Offsets count from the first pixel byte, not from the start of the file. Pictures of 2 x 2
    // and 1 x 3 get offsets 0 and 8, and their pixels begin at byte 4 + 2 * 16 = 36.
    uint32_t offset = 0;
    for (const Picture& p : pictures) {
        // An empty picture keeps a record of zero size, so the pictures after it keep their
        // numbers.
        uint32_t bytes = IsEmpty(p) ? 0 : static_cast<uint32_t>(p.width) * static_cast<uint32_t>(p.height) * 2;
        PutLittle32(out, offset);
        PutLittle32(out, bytes);
        PutLittle32(out, IsEmpty(p) ? 0 : static_cast<uint32_t>(p.width));
        PutLittle32(out, IsEmpty(p) ? 0 : static_cast<uint32_t>(p.height));
        offset += bytes;
    }
    for (const Picture& p : pictures) {
        if (!IsEmpty(p)) PutPixels(out, p.pixels.data(), p.pixels.size());
    }
    return out;
}

bool WritePicturePack(const std::string& hostPath, const std::vector<Picture>& pictures, std::string& error) {
    return WriteBytes(hostPath, BuildPicturePack(pictures), error);
}

// Everything is gathered in local lists and handed to the writer only after each picture has
// passed, so a failure leaves the writer as it was. The writer must still be without entries for
// the index to become entry 0; record k of the index, counted from 0, then describes entry k + 1.
bool AddKeyedPictures(archive_tool::ArchiveWriter& writer, const std::vector<KeyedPicture>& pictures,
                      archive_tool::Storage storage, std::string& error) {
    std::vector<uint8_t> index;
    std::vector<std::vector<uint8_t>> strips;
    std::set<uint32_t> seen;
    for (const KeyedPicture& kp : pictures) {
        const Picture& p = kp.picture;
        // Index records with the same key are the strips of one picture, so two pictures must not
        // share a key.
        if (!seen.insert(kp.key).second) {
            error = "key " + std::to_string(kp.key) + " appears twice";
            return false;
        }
        if (IsEmpty(p) || p.pixels.size() != static_cast<size_t>(p.width) * static_cast<size_t>(p.height)) {
            error = "key " + std::to_string(kp.key) + " has no pixels";
            return false;
        }
        int32_t y = 0;
        for (int32_t h : SplitIntoStrips(p.width, p.height, kp.stripHeight)) {
            // Reached when the picture names too great a strip height, or when a single row
            // exceeds the limit.
            if (static_cast<uint64_t>(p.width) * static_cast<uint64_t>(h) * 2 > kMaxStripBytes) {
                error = "key " + std::to_string(kp.key) + " has a strip larger than the strip buffer";
                return false;
            }
            PutLittle32(index, kp.key);
            PutLittle32(index, static_cast<uint32_t>(p.width));
            PutLittle32(index, static_cast<uint32_t>(h));
            std::vector<uint8_t> strip;
            strip.reserve(static_cast<size_t>(p.width) * static_cast<size_t>(h) * 2);
            PutPixels(strip, p.pixels.data() + static_cast<size_t>(y) * p.width, static_cast<size_t>(p.width) * h);
            strips.push_back(std::move(strip));
            y += h;
        }
    }
    writer.AddEntry(std::move(index), storage);
    for (auto& s : strips) writer.AddEntry(std::move(s), storage);
    return true;
}

std::vector<uint8_t> BuildKeyedArchive(const std::vector<KeyedPicture>& pictures, archive_tool::Storage storage,
                                       std::string& error) {
    archive_tool::ArchiveWriter writer;
    // An empty result is the sign of failure, with the reason in error.
    if (!AddKeyedPictures(writer, pictures, storage, error)) return {};
    std::vector<uint8_t> bytes = writer.Build();
    if (bytes.empty()) error = "archive too large";
    return bytes;
}

// Goes through the bytes once and, at each position, writes either a literal or a copy of earlier
// bytes. A literal is one number below 256, the byte's rank in the table. A copy is 256 plus its
// distance, then its length less 3: 10 bytes from 2 back become 258 and 7. As distances start at
// 1, the first number alone tells the two apart.
std::vector<uint8_t> EncodePixelsLz(const uint8_t* data, size_t n, size_t rowBytes,
                                    const archive_tool::LiteralTable& table) {
    constexpr int kHashBits = 12;
    constexpr int kChain = 8;
    constexpr size_t kWindow = size_t{1} << 20;
    // The table gives the byte for a rank; this is its inverse. The table must hold all 256 byte
    // values, or some rank would stay unset.
    uint8_t rank[256];
    for (int v = 0; v < 256; ++v) rank[table[v]] = static_cast<uint8_t>(v);
    // Reused by every strip a thread codes: a chain link is always written before it is read, so
    // only the heads need clearing.
    thread_local std::vector<int32_t> head, prev;
    head.assign(size_t{1} << kHashBits, -1);
    if (prev.size() < n) prev.resize(n);
    // Reads four bytes, so callers must make sure that p + 4 does not pass n. The top 12 bits of
    // the product pick the chain.
    auto hash = [&](size_t p) {
        uint32_t v = uint32_t{data[p]} | (uint32_t{data[p + 1]} << 8) | (uint32_t{data[p + 2]} << 16) |
                     (uint32_t{data[p + 3]} << 24);
        return (v * 2654435761u) >> (32 - kHashBits);
    };
    // Puts the position in front of its chain, so a search meets the nearest earlier positions
    // first. The last three positions cannot be hashed and are left out.
    auto insert = [&](size_t p) {
        if (p + 4 > n) return;
        uint32_t h = hash(p);
        prev[p] = head[h];
        head[h] = static_cast<int32_t>(p);
    };
    // The source may run into the bytes being copied, which is how a run is coded. Eight equal
    // pixels with two different bytes become two literals and one copy of 14 bytes from distance
    // 2.
    auto matchLength = [&](size_t p, size_t d) {
        size_t len = 0;
        while (p + len < n && data[p + len] == data[p + len - d]) ++len;
        return len;
    };

    archive_tool::BitWriter w;
    size_t i = 0;
    while (i < n) {
        size_t bestLen = 0, bestDistance = 0;
        auto consider = [&](size_t d) {
            // Keeps the source inside the data already coded. It also drops the 0 that rowBytes -
            // 2 gives for a picture one pixel wide.
            if (d == 0 || d > i || d > kWindow) return;
            // A longer match must also agree at the byte just past the best one, so a single
            // comparison rejects most candidates early. The min keeps the index on the last byte
            // when the best match already reaches the end.
            if (bestLen > 0 && data[i + std::min(bestLen, n - i - 1)] != data[i + std::min(bestLen, n - i - 1) - d]) return;
            size_t len = matchLength(i, d);
            if (len > bestLen) {
                bestLen = len;
                bestDistance = d;
            }
        };
        // The likely distances in a picture come first: the pixel to the left, the one above, its
        // neighbours, two pixels back and two rows up. On equal lengths the earlier candidate
        // stays, since only a longer match replaces it.
        consider(2);
        consider(rowBytes);
        consider(rowBytes - 2);   // diagonal patterns repeat one pixel along
        consider(rowBytes + 2);
        consider(4);
        consider(2 * rowBytes);
        if (i + 4 <= n) {
            // Looks at no more than kChain earlier positions. Different bytes may share a hash,
            // which does no harm because consider compares the bytes themselves.
            int32_t c = head[hash(i)];
            for (int depth = 0; depth < kChain && c >= 0; ++depth, c = prev[static_cast<size_t>(c)]) {
                consider(i - static_cast<size_t>(c));
            }
        }
        bool take = false;
        // Lengths are stored less 3, so a shorter copy cannot be written.
        if (bestLen >= 3) {
            // A copy must cost fewer bits than the literals it replaces.
            int copyBits = archive_tool::NumberBits(static_cast<uint32_t>(256 + bestDistance)) +
                           archive_tool::NumberBits(static_cast<uint32_t>(bestLen - 3));
            // Adding up eight literals is enough, as a copy of 8 bytes or more is taken without
            // comparing costs.
            int literalBits = 0;
            for (size_t k = 0; k < bestLen && k < 8; ++k) literalBits += archive_tool::NumberBits(rank[data[i + k]]);
            take = bestLen >= 8 || copyBits < literalBits;
        }
        if (take) {
            w.PutNumber(static_cast<uint32_t>(256 + bestDistance));
            w.PutNumber(static_cast<uint32_t>(bestLen - 3));
            // Hashing every other byte of a copy keeps pixel-aligned positions findable.
            for (size_t k = 0; k < bestLen; k += 2) insert(i + k);
            i += bestLen;
        } else {
            w.PutNumber(rank[data[i]]);
            insert(i);
            ++i;
        }
    }
    return w.Finish();
}

std::vector<uint8_t> BuildKeyedArchiveFast(const std::vector<KeyedPicture>& pictures, std::string& error) {
    // Each picture is copied when its turn comes, so the caller's list stays unchanged.
    return BuildKeyedArchiveFast(pictures.size(), [&](size_t i) { return pictures[i]; }, error);
}

// Calls make at most once for each index and in rising order; the first kSampled pictures are
// drawn ahead to shape the literal table and are kept for the main loop. An empty result means
// failure, with the reason in error.
std::vector<uint8_t> BuildKeyedArchiveFast(size_t count, const std::function<KeyedPicture(size_t)>& make,
                                           std::string& error) {
    constexpr size_t kSampled = 8;
    // The header is 16 bytes and the 256-byte literal table. A directory entry holds three 32-bit
    // numbers.
    constexpr size_t kHeader = 272, kDirEntry = 12;
    // The index and the strips exactly as AddKeyedPictures lays them out, coded one strip at a
    // time as each picture is drawn. The index is known only at the end, so the strips are coded
    // first and entry 0 is put in front of them afterwards.
    std::set<uint32_t> seen;
    std::vector<uint8_t> index;
    std::vector<uint8_t> directory;   // strips only: {stored, unpacked, offset in data}
    std::vector<uint8_t> data;
    std::vector<KeyedPicture> sample;
    std::array<uint64_t, 256> counts{};
    for (size_t i = 0; i < count && i < kSampled; ++i) {
        sample.push_back(make(i));
        // Literals are single bytes, so the two halves of a pixel are counted separately.
        for (uint16_t v : sample.back().picture.pixels) {
            ++counts[v & 0xFF];
            ++counts[v >> 8];
        }
    }
    // One table serves the whole archive, so it must be settled before the first strip is coded.
    archive_tool::LiteralTable table = archive_tool::BuildLiteralTable(counts);
    // The directory is written high byte first, unlike the index records and pixels, which go
    // through the low-byte-first helpers.
    auto put = [](std::vector<uint8_t>& out, uint32_t v) {
        out.push_back(static_cast<uint8_t>(v >> 24));
        out.push_back(static_cast<uint8_t>(v >> 16));
        out.push_back(static_cast<uint8_t>(v >> 8));
        out.push_back(static_cast<uint8_t>(v));
    };
    // Appends one entry's bytes to out and its record to dir. The offset is taken before the bytes
    // are added and counts from the start of out; placeEntry later turns it into a file position.
    auto code = [&](const uint8_t* bytes, size_t n, size_t rowBytes, std::vector<uint8_t>& dir, std::vector<uint8_t>& out) {
        std::vector<uint8_t> coded = n == 0 ? std::vector<uint8_t>{} : EncodePixelsLz(bytes, n, rowBytes, table);
        // Equal sizes mean "plain" to the reader, so a copy that saves nothing is stored plain.
        bool plain = n == 0 || coded.size() >= n;
        put(dir, static_cast<uint32_t>(plain ? n : coded.size()));
        put(dir, static_cast<uint32_t>(n));
        put(dir, static_cast<uint32_t>(out.size()));
        if (plain) out.insert(out.end(), bytes, bytes + n);
        else out.insert(out.end(), coded.begin(), coded.end());
    };
    std::vector<uint8_t> strip;
    for (size_t i = 0; i < count; ++i) {
        // The sampled pictures are moved out rather than drawn again, and each picture is released
        // at the end of its turn, so memory does not have to hold them all.
        KeyedPicture kp = i < sample.size() ? std::move(sample[i]) : make(i);
        const Picture& p = kp.picture;
        if (!seen.insert(kp.key).second) {
            error = "key " + std::to_string(kp.key) + " appears twice";
            return {};
        }
        if (IsEmpty(p) || p.pixels.size() != static_cast<size_t>(p.width) * static_cast<size_t>(p.height)) {
            error = "key " + std::to_string(kp.key) + " has no pixels";
            return {};
        }
        int32_t y = 0;
        for (int32_t h : SplitIntoStrips(p.width, p.height, kp.stripHeight)) {
            if (static_cast<uint64_t>(p.width) * static_cast<uint64_t>(h) * 2 > kMaxStripBytes) {
                error = "key " + std::to_string(kp.key) + " has a strip larger than the strip buffer";
                return {};
            }
            PutLittle32(index, kp.key);
            PutLittle32(index, static_cast<uint32_t>(p.width));
            PutLittle32(index, static_cast<uint32_t>(h));
            strip.clear();
            PutPixels(strip, p.pixels.data() + static_cast<size_t>(y) * p.width, static_cast<size_t>(p.width) * h);
            code(strip.data(), strip.size(), static_cast<size_t>(p.width) * 2, directory, data);
            y += h;
        }
    }
    // The index goes through the same coding but into buffers of its own, as its entry and its
    // data must come before those of the strips.
    std::vector<uint8_t> indexDir, indexData;
    code(index.data(), index.size(), kRecordBytes, indexDir, indexData);

    size_t entries = 1 + directory.size() / kDirEntry;
    // Worked out in 64 bits so that the sum cannot wrap before it is compared. Offsets are stored
    // in 32 bits, so a larger archive is refused before any of them is used.
    uint64_t dataStart = kHeader + kDirEntry * uint64_t{entries};
    if (dataStart + indexData.size() + data.size() > 0xFFFFFFFFull) {
        error = "archive too large";
        return {};
    }
    std::vector<uint8_t> out(kHeader, 0);
    std::copy(table.begin(), table.end(), out.begin() + 16);
    out.reserve(static_cast<size_t>(dataStart + indexData.size() + data.size()));
    // Copies the two sizes unchanged and adds the base to the offset. With one strip there are two
    // entries, so the data starts at 272 + 24 = 296; if the coded index takes 12 bytes, the strip
    // lies at 308.
    auto placeEntry = [&](const uint8_t* d, uint64_t base) {
        uint32_t offset = static_cast<uint32_t>(base) +
                          ((uint32_t{d[8]} << 24) | (uint32_t{d[9]} << 16) | (uint32_t{d[10]} << 8) | d[11]);
        out.insert(out.end(), d, d + 8);
        put(out, offset);
    };
    placeEntry(indexDir.data(), dataStart);
    for (size_t e = 0; e + 1 < entries; ++e) placeEntry(directory.data() + e * kDirEntry, dataStart + indexData.size());
    // The index data must come first, as the strips' offsets were moved up by its size.
    out.insert(out.end(), indexData.begin(), indexData.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

bool WriteKeyedArchive(const std::string& hostPath, const std::vector<KeyedPicture>& pictures, std::string& error) {
    // An empty result means failure, and the file is then not opened, so one already there stays
    // untouched. A list without pictures still yields a header and an index entry, so it is
    // written.
    std::vector<uint8_t> bytes = BuildKeyedArchiveFast(pictures, error);
    return !bytes.empty() && WriteBytes(hostPath, bytes, error);
}

}  // namespace picture_tool
