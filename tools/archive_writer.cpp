// Writer of packed data files: the literal table, the big-endian directory and entries stored
// plain or coded with the LZ bit stream that Archive decodes.
#include "tools/archive_writer.h"

#include <algorithm>
#include <fstream>
#include <limits>

namespace archive_tool {

namespace {

// Packs a list of byte buffers into one file image: a 272-byte header holding a 16-byte tag and
// the literal table, a directory, then the entries' bytes. Entries wait in items_ until Build
// parses the codable ones twice, first to count literals and choose the table they share, then to
// code them with it. Parse picks steps by their price in bits, EncodeLz turns the steps into
// numbers, and BitWriter packs those into bytes. NumberBits must price exactly what PutNumber
// writes, or the parse optimises for the wrong sizes.
constexpr uint32_t kHeaderSize = 272;
constexpr uint32_t kEntrySize = 12;

// Match search: 3-byte hashes into chains of earlier positions, nearest first.
constexpr size_t kMinMatch = 3;
constexpr size_t kMaxMatch = size_t{1} << 16;
constexpr size_t kWindow = size_t{1} << 20;
constexpr int kChainDepth = 48;
// The first pass only estimates which bytes stay literals, so it may look less far.
constexpr int kQuickChainDepth = 8;
constexpr int kHashBits = 16;
// A match this long is taken at once; parsing inside it buys next to nothing.
constexpr size_t kNiceLength = 256;
// Below this every match length is priced; above it only the last length of each code size.
constexpr size_t kAllLengthsUpTo = 32;

struct Step {
    uint32_t length = 0;     // 1 with distance 0: a literal
    uint32_t distance = 0;
};

uint32_t Hash3(const uint8_t* p) {
    uint32_t v = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    // The product wraps at 32 bits and its top 16 bits pick the chain. Different triples can share
    // a chain, so Parse compares the real bytes.
    return (v * 2654435761u) >> (32 - kHashBits);
}

// The cheapest sequence of literals and copies for the data, by bits spent, over the matches
// that the hash chains offer.
std::vector<Step> Parse(const uint8_t* data, size_t n, const LiteralTable& table, int chainDepth) {
    std::vector<Step> steps;
    if (n == 0) return steps;
    uint8_t rank[256];
    // Inverts the table: rank[v] is the number that codes byte v. The table has to be a
    // permutation, because a missing byte would leave its rank unset.
    for (int v = 0; v < 256; ++v) rank[table[v]] = static_cast<uint8_t>(v);
    int literalBits[256];
    for (int b = 0; b < 256; ++b) literalBits[b] = NumberBits(rank[b]);

    constexpr uint64_t kUnreached = std::numeric_limits<uint64_t>::max();
    // price[i] is the lowest cost found for the first i bytes, and from[i] is the step that ends
    // there. Steps only lead forward, so price[i] is settled when the loop reaches i.
    std::vector<uint64_t> price(n + 1, kUnreached);
    std::vector<Step> from(n + 1);
    std::vector<int64_t> head(size_t{1} << kHashBits, -1);
    std::vector<int64_t> prev(n, -1);
    auto relax = [&](size_t to, uint64_t cost, Step step) {
        if (cost < price[to]) {
            price[to] = cost;
            from[to] = step;
        }
    };
    auto insert = [&](size_t p) {
        if (p + kMinMatch > n) return;
        uint32_t h = Hash3(data + p);
        prev[p] = head[h];
        head[h] = static_cast<int64_t>(p);
    };

    price[0] = 0;
    size_t i = 0;
    while (i < n) {
        uint64_t here = price[i];
        // Literals can beat copies: three bytes of rank 0 cost 6 bits, while a three-byte copy at
        // distance 1 costs 16 + 2.
        relax(i + 1, here + literalBits[data[i]], Step{1, 0});
        size_t best = kMinMatch - 1;
        if (i + kMinMatch <= n) {
            size_t maxLen = std::min(n - i, kMaxMatch);
            int64_t cand = head[Hash3(data + i)];
            for (int depth = 0; depth < chainDepth && cand >= 0; ++depth, cand = prev[static_cast<size_t>(cand)]) {
                size_t c = static_cast<size_t>(cand);
                size_t distance = i - c;
                if (distance > kWindow) break;
                // A longer match must agree at offset best, so one comparison can reject a
                // candidate. best is below maxLen here, which keeps the read inside the data.
                if (data[c + best] != data[i + best]) continue;
                // The match may run past i into bytes it produces itself, so a long run of one
                // byte can become a copy at distance 1.
                size_t len = 0;
                while (len < maxLen && data[c + len] == data[i + len]) ++len;
                if (len <= best) continue;
                int distanceBits = NumberBits(static_cast<uint32_t>(256 + distance));
                // Lengths up to best are covered by a nearer candidate, whose distance costs no
                // more bits.
                for (size_t l = best + 1; l <= len; ++l) {
                    if (l < kMinMatch) continue;
                    // True when one more byte would need a bigger length code: length 64 codes 61
                    // in 10 bits, length 65 codes 62 in 12.
                    bool bucketEnd = NumberBits(static_cast<uint32_t>(l - 3)) != NumberBits(static_cast<uint32_t>(l - 2));
                    if (l <= kAllLengthsUpTo || l == len || bucketEnd) {
                        relax(i + l, here + distanceBits + NumberBits(static_cast<uint32_t>(l - 3)),
                              Step{static_cast<uint32_t>(l), static_cast<uint32_t>(distance)});
                    }
                }
                best = len;
                if (len >= kNiceLength || len == maxLen) break;
            }
        }
        // Inserted after the search, so a position never finds itself at distance 0, the mark of a
        // literal.
        insert(i);
        if (best >= kNiceLength) {
            // The skipped positions still join the chains, so later data can match inside this
            // copy. The full length was priced above, so i + best has a price.
            for (size_t p = i + 1; p < i + best; ++p) insert(p);
            i += best;
        } else {
            ++i;
        }
    }

    // Walks back from the end, so the steps come out last first and need reversing.
    for (size_t pos = n; pos > 0;) {
        steps.push_back(from[pos]);
        pos -= from[pos].length;
    }
    std::reverse(steps.begin(), steps.end());
    return steps;
}

void PutBigEndian32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    out[at] = static_cast<uint8_t>(v >> 24);
    out[at + 1] = static_cast<uint8_t>(v >> 16);
    out[at + 2] = static_cast<uint8_t>(v >> 8);
    out[at + 3] = static_cast<uint8_t>(v);
}

}  // namespace

void BitWriter::PutBit(uint32_t bit) {
    // A fresh zero byte starts at each multiple of eight bits, so its unused low bits already
    // serve as padding.
    if (bits_ % 8 == 0) bytes_.push_back(0);
    if (bit & 1) bytes_.back() |= static_cast<uint8_t>(0x80u >> (bits_ % 8));
    ++bits_;
}

void BitWriter::PutBits(uint32_t value, int n) {
    for (int b = n - 1; b >= 0; --b) PutBit((value >> b) & 1);
}

void BitWriter::PutNumber(uint32_t value) {
    // 64 bits keep value + 2 from wrapping. For 9 the sum is 11 and k is 2, giving 110 and then 11
    // - 8 = 3 in three bits: 110011.
    uint64_t v = uint64_t{value} + 2;
    int k = 62 - __builtin_clzll(v);   // floor(log2(value + 2)) - 1
    for (int b = 0; b < k; ++b) PutBit(1);
    PutBit(0);
    PutBits(static_cast<uint32_t>(v - (uint64_t{2} << k)), k + 1);
}

std::vector<uint8_t> BitWriter::Finish() const { return bytes_; }

int NumberBits(uint32_t value) {
    uint64_t v = uint64_t{value} + 2;
    int k = 62 - __builtin_clzll(v);
    return 2 * k + 2;
}

LiteralTable BuildLiteralTable(const std::array<uint64_t, 256>& byteCounts) {
    LiteralTable table;
    for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(i);
    std::stable_sort(table.begin(), table.end(),
                     [&](uint8_t a, uint8_t b) { return byteCounts[a] > byteCounts[b]; });
    return table;
}

std::vector<uint8_t> EncodeLz(const uint8_t* data, size_t n, const LiteralTable& table) {
    uint8_t rank[256];
    for (int v = 0; v < 256; ++v) rank[table[v]] = static_cast<uint8_t>(v);
    BitWriter w;
    size_t pos = 0;
    for (const Step& s : Parse(data, n, table, kChainDepth)) {
        if (s.distance == 0) {
            w.PutNumber(rank[data[pos]]);
        } else {
            // Numbers 0-255 are literal ranks, so a copy starts at 257 for distance 1. The length
            // follows less 3, the shortest copy Parse offers.
            w.PutNumber(256 + s.distance);
            w.PutNumber(s.length - 3);
        }
        pos += s.length;
    }
    return w.Finish();
}

void CountLiteralBytes(const uint8_t* data, size_t n, const LiteralTable& table,
                       std::array<uint64_t, 256>& counts) {
    size_t pos = 0;
    for (const Step& s : Parse(data, n, table, kQuickChainDepth)) {
        if (s.distance == 0) ++counts[data[pos]];
        pos += s.length;
    }
}

int ArchiveWriter::AddEntry(std::vector<uint8_t> data, Storage storage) {
    items_.push_back(Item{std::move(data), storage});
    return static_cast<int>(items_.size()) - 1;
}

void ArchiveWriter::SetHeaderTag(const std::string& tag) {
    // Clearing first zero-fills a short tag; one over 16 bytes is cut.
    tag_.fill(0);
    std::copy_n(tag.begin(), std::min(tag.size(), tag_.size()), tag_.begin());
}

std::vector<uint8_t> ArchiveWriter::Build() const {
    // One literal table serves the whole file: first from the plain byte counts of everything
    // that may be coded, then refined from the bytes that the parse actually leaves as literals.
    std::array<uint64_t, 256> counts{};
    for (const Item& it : items_) {
        if (it.storage == Storage::Plain) continue;
        for (uint8_t b : it.data) ++counts[b];
    }
    LiteralTable table = BuildLiteralTable(counts);
    std::array<uint64_t, 256> literalCounts{};
    for (const Item& it : items_) {
        if (it.storage != Storage::Plain) CountLiteralBytes(it.data.data(), it.data.size(), table, literalCounts);
    }
    // Bytes that never stayed literals have count 0 and go last, but they keep a place because the
    // final parse may still need them.
    table = BuildLiteralTable(literalCounts);

    std::vector<std::vector<uint8_t>> stored(items_.size());
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& it = items_[i];
        if (it.storage == Storage::Plain || it.data.empty()) {
            stored[i] = it.data;
            continue;
        }
        std::vector<uint8_t> coded = EncodeLz(it.data.data(), it.data.size(), table);
        if (it.storage == Storage::Smaller && coded.size() >= it.data.size()) {
            stored[i] = it.data;
            continue;
        }
        // Equal sizes mean "plain" to the reader; a spare byte behind the stream is never read.
        if (coded.size() == it.data.size()) coded.push_back(0);
        stored[i] = std::move(coded);
    }

    size_t count = items_.size();
    // With no entries one slot is still reserved, so the file is 272 + 12 = 284 bytes; with two
    // entries the data starts at 296.
    uint64_t dataStart = kHeaderSize + kEntrySize * uint64_t{count == 0 ? 1 : count};
    uint64_t total = dataStart;
    for (const auto& s : stored) total += s.size();
    if (total > 0xFFFFFFFFull) return {};
    // The directory also holds the original size in 32 bits, and the total above counts only
    // stored sizes.
    for (const Item& it : items_) {
        if (it.data.size() > 0xFFFFFFFFull) return {};
    }

    std::vector<uint8_t> out(static_cast<size_t>(total), 0);
    std::copy(tag_.begin(), tag_.end(), out.begin());
    std::copy(table.begin(), table.end(), out.begin() + 16);
    if (count == 0) {
        // No entries: the slot of entry 0 still points at 272, which is how readers count 0.
        PutBigEndian32(out, kHeaderSize + 8, kHeaderSize);
        return out;
    }
    uint64_t offset = dataStart;
    for (size_t i = 0; i < count; ++i) {
        size_t at = kHeaderSize + kEntrySize * i;
        PutBigEndian32(out, at, static_cast<uint32_t>(stored[i].size()));
        PutBigEndian32(out, at + 4, static_cast<uint32_t>(items_[i].data.size()));
        PutBigEndian32(out, at + 8, static_cast<uint32_t>(offset));
        std::copy(stored[i].begin(), stored[i].end(), out.begin() + static_cast<ptrdiff_t>(offset));
        offset += stored[i].size();
    }
    return out;
}

bool ArchiveWriter::WriteFile(const std::string& hostPath) const {
    std::vector<uint8_t> bytes = Build();
    // A built file has at least 284 bytes, so empty means too large. Building before opening
    // leaves an existing file untouched in that case.
    if (bytes.empty()) return false;
    std::ofstream f(hostPath, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

}  // namespace archive_tool
