// Files over the platform, packed data files, their decoder and the archive writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "framework/archive.h"
#include "framework/file.h"
#include "tests/support/test_support.h"
#include "tools/archive_writer.h"

namespace {

using archive_tool::ArchiveWriter;
using archive_tool::BitWriter;
using archive_tool::LiteralTable;
using archive_tool::Storage;
using Bytes = std::vector<uint8_t>;

// Checks file access, the packed archive reader and the archive writer by building files and
// reading them back through the framework. The fixture gives each test a fresh platform over a
// temporary folder; a test puts bytes there from the host side and then opens them by bare name.
// Archives are either laid out by hand, so that a single field or bit can be wrong, or built by
// ArchiveWriter, so that writer and reader must agree. The last test swaps the platform's file
// service for one in memory and puts the saved one back when it ends.
class CoreFiles : public testing::Test {
protected:
    void SetUp() override {
        // FreshPlatform takes the folder's path, so the folder is made first.
        root_ = test_support::MakeTempDir("core-files");
        platform_ = &test_support::FreshPlatform(root_);
    }

    // Writes through the host's own streams instead of File, so a fault in File cannot distort the
    // input. An existing file of that name is replaced, which lets a loop reuse one name. The
    // stream closes on return, so the bytes are out before the caller opens the file.
    void WriteHostFile(const std::string& name, const Bytes& bytes) {
        std::ofstream f(root_ + "/" + name, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::string root_;
    // Borrowed from FreshPlatform, which returns a reference; kept so that a test can reach the
    // input queue.
    plat::null::NullPlatform* platform_ = nullptr;
};

// A table that is not the identity, so a decoder that skipped it would be caught.
LiteralTable ScrambledTable() {
    LiteralTable t;
    // The exclusive or gives each index its own value and leaves none in place: 1 becomes 0xA4 and
    // 9 becomes 0xAC.
    for (int i = 0; i < 256; ++i) t[i] = static_cast<uint8_t>(i ^ 0xA5);
    return t;
}

// The bytes as they lie in the file, and the size the directory claims for them once unpacked.
// Nothing ties the two together, so a test can claim a size the stream cannot yield. Equal sizes
// make the reader copy the bytes without decoding.
struct RawEntry {
    Bytes stored;
    uint32_t unpacked;
};

// An archive laid out by hand, so that tests control every byte of it.
Bytes MakeRawArchive(const LiteralTable& table, const std::vector<RawEntry>& entries) {
    // The header is 16 leading bytes, left zero here, and the 256-byte literal table.
    Bytes out(272, 0);
    std::memcpy(out.data() + 16, table.data(), 256);
    // Payloads start behind the directory of 12-byte records: with two entries the first lies at
    // 272 + 24 = 296. That first offset also gives the number of entries, (296 - 272) / 12 = 2.
    size_t offset = 272 + 12 * entries.size();
    auto put32 = [&](uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
    };
    // A record holds stored size, unpacked size and offset, highest byte first. The payload loop
    // below has to walk the entries in the same order, or the offsets would point at the wrong
    // bytes.
    for (const RawEntry& e : entries) {
        put32(static_cast<uint32_t>(e.stored.size()));
        put32(e.unpacked);
        put32(static_cast<uint32_t>(offset));
        offset += e.stored.size();
    }
    for (const RawEntry& e : entries) out.insert(out.end(), e.stored.begin(), e.stored.end());
    return out;
}

// Overwrites a big-endian field in place, to damage an archive already laid out. Four bytes must
// exist from the given position, as the vector is not grown.
void Put32(Bytes& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

TEST_F(CoreFiles, FileBasics) {
    File f;
    uint8_t buf[16] = {};
    // With nothing open, reads and sizes give 0 and a seek gives -1.
    EXPECT_EQ(f.Read(buf, 4), 0u);
    EXPECT_EQ(f.Seek(0, File::kFromStart), -1);
    EXPECT_EQ(f.GetSize(), 0u);
    EXPECT_EQ(f.Open("MISSING.DAT", File::kReadOnly), 0);   // never created here

    ASSERT_EQ(f.CreateOrTruncate("NEW.DAT"), 1);
    EXPECT_EQ(f.CreateOrTruncate("NEW.DAT"), 0);   // already open
    EXPECT_EQ(f.Write("abcdefgh", 8), 8u);
    // The write left the position at 8, so -3 lands on 5 and a read of eight finds only three
    // bytes.
    EXPECT_EQ(f.Seek(-3, File::kFromCurrent), 5);
    EXPECT_EQ(f.Read(buf, 8), 3u);
    EXPECT_EQ(std::memcmp(buf, "fgh", 3), 0);
    EXPECT_EQ(f.Seek(-2, File::kFromEnd), 6);
    EXPECT_EQ(f.Seek(-1, File::kFromStart), -1);
    // The two bytes replace "bc" inside the file, so its size stays 8 and the position ends at 3.
    EXPECT_EQ(f.WriteAt(1, "XY", 2), 2u);
    EXPECT_EQ(f.GetSize(), 8u);
    EXPECT_EQ(f.Read(buf, 1), 1u);   // GetSize left the position behind "XY"
    EXPECT_EQ(buf[0], 'd');
    EXPECT_EQ(f.ReadAt(0, buf, 4), 4u);
    EXPECT_EQ(std::memcmp(buf, "aXYd", 4), 0);

    File other;
    EXPECT_EQ(other.Open("NEW.DAT", File::kReadOnly), 0);   // held open without sharing
    f.Close();
    EXPECT_EQ(GetFileSizeByName("NEW.DAT"), 8u);
    EXPECT_EQ(GetFileSizeByName("MISSING.DAT"), 0u);

    ASSERT_EQ(other.Open("NEW.DAT", 3), 1);   // opened for queries only
    EXPECT_EQ(other.GetSize(), 8u);
    EXPECT_EQ(other.Read(buf, 4), 0u);
    EXPECT_EQ(other.Write("z", 1), 0u);
    other.Close();

    ASSERT_EQ(f.CreateOrTruncate("NEW.DAT"), 1);   // an existing file is emptied
    EXPECT_EQ(f.GetSize(), 0u);
    f.Close();
    ASSERT_EQ(f.Open("NEW.DAT", File::kReadOnly), 1);
    EXPECT_EQ(f.Write("z", 1), 0u);
}

TEST_F(CoreFiles, ReadHandlesPendingMessages) {
    WriteHostFile("A.DAT", Bytes(100, 7));
    for (int i = 0; i < 3; ++i) {
        plat::Event ev;
        ev.kind = plat::EventKind::MouseMove;
        platform_->input.Push(ev);
    }
    File f;
    ASSERT_EQ(f.Open("A.DAT", File::kReadOnly), 1);
    // Opening leaves the three queued events alone; the single read below handles them all.
    EXPECT_EQ(platform_->input.Pending(), 3u);
    uint8_t buf[100];
    EXPECT_EQ(f.Read(buf, 100), 100u);
    EXPECT_EQ(platform_->input.Pending(), 0u);
}

TEST(CoreArchiveFormat, ReadBigEndian32) {
    const uint8_t b[4] = {0x12, 0x34, 0x56, 0x78};
    EXPECT_EQ(ReadBigEndian32(b), 0x12345678u);
}

TEST_F(CoreFiles, NumberCodeAndLiteralTable) {
    // 0,1 -> 1; 1,0,0,0 -> 2; 1,0,1,1 -> 5; 1,1,0,0,0,0 -> 6; each a literal through the table.
    BitWriter w;
    // A number is k one-bits, a zero and k + 1 value bits, which are added to 2^(k+1) - 2. For
    // 1,0,1,1 that is k = 1, base 2 and value 3, so 5.
    for (int bit : {0, 1, 1, 0, 0, 0, 1, 0, 1, 1, 1, 1, 0, 0, 0, 0}) w.PutBit(static_cast<uint32_t>(bit));
    LiteralTable t = ScrambledTable();
    WriteHostFile("CODE.RZQ", MakeRawArchive(t, {{w.Finish(), 4}}));
    Archive a;
    ASSERT_EQ(a.Open("CODE.RZQ"), 1);
    ASSERT_EQ(a.GetEntryCount(), 1);
    uint8_t out[4] = {};
    EXPECT_EQ(a.ReadEntry(0, out, 4), 4u);
    EXPECT_EQ(out[0], t[1]);
    EXPECT_EQ(out[1], t[2]);
    EXPECT_EQ(out[2], t[5]);
    EXPECT_EQ(out[3], t[6]);
}

TEST_F(CoreFiles, CopiesRepeatAndStopAtTheEnd) {
    LiteralTable t = ScrambledTable();
    // Numbers below 256 are literals. 256 + d opens a copy from d bytes back, and the number after
    // it is the length less 3.
    BitWriter runs;
    runs.PutNumber(9);                  // literal t[9]
    runs.PutNumber(256 + 1);            // distance 1
    runs.PutNumber(2);                  // length 5
    runs.PutNumber(3);                  // literal t[3]
    runs.PutNumber(256 + 2);            // distance 2, length 3: ends exactly at the unpacked size
    runs.PutNumber(0);
    // Distance 0 would copy from the byte that is about to be written.
    BitWriter zeroDistance;
    zeroDistance.PutNumber(9);
    zeroDistance.PutNumber(256);
    zeroDistance.PutNumber(0);
    // Only one byte has been written when this copy reaches two back.
    BitWriter beforeStart;
    beforeStart.PutNumber(9);
    beforeStart.PutNumber(256 + 2);
    beforeStart.PutNumber(0);
    // The stream ends after one literal although the directory claims four bytes.
    BitWriter shortStream;
    shortStream.PutNumber(9);
    Bytes plain = {1, 2, 3, 4, 5};
    WriteHostFile("COPY.RZQ", MakeRawArchive(t, {{runs.Finish(), 10},
                                                 {zeroDistance.Finish(), 4},
                                                 {beforeStart.Finish(), 4},
                                                 {shortStream.Finish(), 4},
                                                 {plain, 5},
                                                 {{}, 0}}));
    Archive a;
    ASSERT_EQ(a.Open("COPY.RZQ"), 1);
    ASSERT_EQ(a.GetEntryCount(), 6);

    // Eight guard bytes behind the ten show whether a copy runs past the unpacked size.
    Bytes out(10 + 8, 0xEE);
    EXPECT_EQ(a.ReadEntry(0, out.data(), 10), 10u);
    uint8_t b = t[9], c = t[3];
    // The distance-1 copy reads bytes it has just written, giving six b in a row. The distance-2
    // copy likewise starts at the last b and yields b, c, b.
    EXPECT_EQ(out, (Bytes{b, b, b, b, b, b, c, b, c, b, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}));

    // A damaged stream gives 0, not the count decoded so far. The four bytes of the entry are left
    // unchecked; only the guard behind them must be intact.
    for (int corrupt : {1, 2, 3}) {
        SCOPED_TRACE(corrupt);
        Bytes buf(4 + 8, 0xEE);
        EXPECT_EQ(a.ReadEntry(corrupt, buf.data(), 4), 0u);
        EXPECT_EQ(buf[4], 0xEE);
    }

    Bytes p(5);
    EXPECT_EQ(a.ReadEntry(4, p.data(), 5), 5u);   // equal sizes: copied as stored, no table
    EXPECT_EQ(p, plain);
    // Entry 5 is empty, while 6 and -1 lie outside the directory. All of them give 0, so the
    // return value alone does not tell them apart.
    EXPECT_EQ(a.ReadEntry(5, p.data(), 5), 0u);
    EXPECT_EQ(a.ReadEntry(6, p.data(), 5), 0u);
    EXPECT_EQ(a.ReadEntry(-1, p.data(), 5), 0u);
    EXPECT_EQ(a.ReadEntry(4, p.data(), 4), 0u);   // larger than the caller's buffer
    EXPECT_EQ(a.ReadEntry(0, out.data(), 9), 0u);
    EXPECT_EQ(out[9], b);
}

// A copy longer than what is left of the entry is refused wherever its number code starts in the
// stream: literals before it move it across every bit position of the window and the refill
// buffer; the lengths need prefixes from 0 to 30 one-bits.
TEST_F(CoreFiles, ACopyLongerThanTheRestIsRefusedWhereverItStarts) {
    LiteralTable t = ScrambledTable();
    std::vector<RawEntry> entries;
    struct Expect {
        uint32_t unpacked;
        bool ok;
    };
    std::vector<Expect> expected;
    for (uint32_t lead : {1u, 2u, 3u, 5u, 8u, 13u, 64u, 200u}) {
        // Even the largest length does not overflow: 0xFFFFFFF0 + 3 is 0xFFFFFFF3. Its code has 30
        // one-bits, since the base for 31 would be 2^32 - 2.
        for (uint32_t extra : {0u, 1u, 1000u, (1u << 28) + 5, 0xFFFFFFF0u}) {
            BitWriter w;
            for (uint32_t i = 0; i < lead; ++i) w.PutNumber(i % 3);   // literals of 2 or 4 bits
            w.PutNumber(256 + 1);
            w.PutNumber(extra);   // a copy of 3 + extra bytes where 3 remain
            Bytes stored = w.Finish();
            // With lead 2 and extra 1000 the codes take 4 + 16 + 18 = 38 bits, which need five
            // bytes, just the unpacked size of 2 + 3. The added byte keeps the sizes apart, so
            // that the reader decodes.
            if (stored.size() == lead + 3) stored.push_back(0);   // equal sizes would mean stored plain
            entries.push_back({stored, lead + 3});
            expected.push_back({lead + 3, extra == 0});
        }
    }
    WriteHostFile("LONG.RZQ", MakeRawArchive(t, entries));
    Archive a;
    ASSERT_EQ(a.Open("LONG.RZQ"), 1);
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        Bytes out(expected[i].unpacked);
        EXPECT_EQ(a.ReadEntry(static_cast<int32_t>(i), out.data(), expected[i].unpacked),
                  expected[i].ok ? expected[i].unpacked : 0u);
    }
}

TEST_F(CoreFiles, DirectoryIsCheckedBeforeItIsTrusted) {
    LiteralTable t = ScrambledTable();
    // Two plain entries make 272 + 24 + 5 = 301 bytes, with payloads at 296 and 299.
    Bytes good = MakeRawArchive(t, {{{1, 2, 3}, 3}, {{4, 5}, 2}});

    // The first offset points straight behind the header, so (272 - 272) / 12 gives no entries,
    // although the file has room for one record.
    Bytes empty(272 + 12, 0);
    Put32(empty, 272 + 8, 272);
    WriteHostFile("EMPTY.RZQ", empty);
    Archive e;
    ASSERT_EQ(e.Open("EMPTY.RZQ"), 1);
    EXPECT_EQ(e.GetEntryCount(), 0);
    EXPECT_FALSE(e.IsValidEntry(0));
    EXPECT_EQ(e.GetEntrySize(0), 0u);
    uint8_t buf[8];
    EXPECT_EQ(e.ReadEntry(0, buf, 8), 0u);

    struct Refused {
        const char* what;
        Bytes bytes;
    };
    std::vector<Refused> refused;
    refused.push_back({"short header", Bytes(good.begin(), good.begin() + 200)});
    // The file ends inside entry 0, before its offset field at 280, so the count cannot be worked
    // out.
    refused.push_back({"no entry 0", Bytes(good.begin(), good.begin() + 276)});
    Bytes low = good;
    Put32(low, 272 + 8, 260);
    refused.push_back({"offset below 272", low});
    Bytes uneven = good;
    Put32(uneven, 272 + 8, 272 + 12 + 5);
    refused.push_back({"offset between entries", uneven});
    Bytes past = good;
    // A thousand records would need 12272 bytes, far more than the 301 there are.
    Put32(past, 272 + 8, 272 + 12 * 1000);
    refused.push_back({"directory past the end", past});
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.what);
        WriteHostFile("BAD.RZQ", r.bytes);
        Archive a;
        EXPECT_EQ(a.Open("BAD.RZQ"), 0);
        // A failed open must leave the archive without entries, so that later calls give 0.
        EXPECT_EQ(a.GetEntryCount(), 0);
        EXPECT_EQ(a.ReadEntry(0, buf, 8), 0u);
    }

    // Entries reaching past the end are invalid; their neighbours stay readable.
    Bytes farOffset = good;
    // Entry 1 now starts at 302 in a file of 301 bytes.
    Put32(farOffset, 272 + 12 + 8, static_cast<uint32_t>(good.size()) + 1);
    Bytes farStored = good;
    // The stored size grows from 2 to 3, so entry 1 would end at 299 + 3 = 302, one byte past the
    // end.
    Put32(farStored, 272 + 12, 3);
    for (const Bytes& bytes : {farOffset, farStored}) {
        WriteHostFile("ENTRY.RZQ", bytes);
        Archive a;
        ASSERT_EQ(a.Open("ENTRY.RZQ"), 1);
        EXPECT_TRUE(a.IsValidEntry(0));
        EXPECT_FALSE(a.IsValidEntry(1));
        EXPECT_EQ(a.GetEntrySize(1), 0u);
        EXPECT_EQ(a.ReadEntry(1, buf, 8), 0u);
        EXPECT_EQ(a.ReadEntry(0, buf, 8), 3u);
    }
}

// Sample payloads: words in lines, and an RGB555 picture with gradients and shapes.
Bytes TextLike(size_t n, uint32_t seed) {
    static const char* words[] = {"horse", "race", "stable", "trainer", "jockey", "turf", "dirt",
                                  "furlong", "mare", "sire", "cup", "stakes", "ＧⅠ", "優勝", "馬場"};
    std::mt19937 rng(seed);
    std::string s;
    // Whole words are added until n is reached, then the surplus is cut. The cut may split a
    // multi-byte character, as only the bytes matter.
    while (s.size() < n) {
        s += words[rng() % (sizeof words / sizeof *words)];
        s += rng() % 9 == 0 ? "\r\n" : " ";
    }
    return Bytes(s.begin(), s.begin() + static_cast<ptrdiff_t>(n));
}

Bytes PictureLike(int w, int h, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes out;
    out.reserve(static_cast<size_t>(w * h * 2));
    int cx = w / 2, cy = h / 3, r2 = (w / 4) * (w / 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Each gradient is scaled to 0..30 and so stays within its five bits: for h = 64, row
            // 63 gives 63 * 31 / 64 = 30.
            uint16_t px = static_cast<uint16_t>(((y * 31 / h) << 10) | ((x * 31 / w) << 5) | 8);
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < r2) px = 0x7C00;
            if (x > w / 8 && x < w / 3 && y > h / 2) px = 0x03E0 | static_cast<uint16_t>((x / 4) & 0x1F);
            // About one pixel in fifty has its lowest bit flipped, which breaks up long repeats.
            if (rng() % 50 == 0) px ^= 1;
            out.push_back(static_cast<uint8_t>(px));
            out.push_back(static_cast<uint8_t>(px >> 8));
        }
    }
    return out;
}

TEST_F(CoreFiles, WriterRoundTripsEveryEntry) {
    std::mt19937 rng(11);
    Bytes noise(3000);
    for (auto& b : noise) b = static_cast<uint8_t>(rng());
    std::vector<Bytes> payloads = {
        TextLike(20000, 1), PictureLike(96, 64, 2), noise, {}, {42}, Bytes(5000, 0), {1, 2, 1, 2, 1},
    };
    // Long copies overlapping their source at distances 2 and 5, ending part-way through a period.
    for (const Bytes& period : {Bytes{0x34, 0x12}, Bytes{3, 1, 4, 1, 5}}) {
        Bytes repeated;
        // 3001 is one more than a multiple of both 2 and 5, so the data stops after the first byte
        // of a period.
        for (size_t i = 0; i < 3001; ++i) repeated.push_back(period[i % period.size()]);
        payloads.push_back(repeated);
    }
    ArchiveWriter w;
    w.SetHeaderTag("test archive");
    std::vector<Storage> kinds;
    for (const Bytes& p : payloads) {
        // Entries go in threes, so entry i carries payload i / 3 stored as kinds[i]. The checks
        // below and their fixed entry numbers rely on this order.
        for (Storage s : {Storage::Plain, Storage::Coded, Storage::Smaller}) {
            w.AddEntry(p, s);
            kinds.push_back(s);
        }
    }
    Bytes file = w.Build();
    ASSERT_FALSE(file.empty());
    WriteHostFile("ROUND.RZQ", file);
    Archive a;
    ASSERT_EQ(a.Open("ROUND.RZQ"), 1);
    ASSERT_EQ(a.GetEntryCount(), static_cast<int32_t>(payloads.size() * 3));
    for (int32_t i = 0; i < a.GetEntryCount(); ++i) {
        SCOPED_TRACE(i);
        const Bytes& want = payloads[static_cast<size_t>(i) / 3];
        ASSERT_EQ(a.GetEntrySize(i), want.size());
        // The spare byte keeps the buffer non-empty for the empty payload; it is dropped before
        // the comparison.
        Bytes got(want.size() + 1, 0xEE);
        EXPECT_EQ(a.ReadEntry(i, got.data(), static_cast<uint32_t>(want.size())), want.size());
        got.pop_back();
        EXPECT_EQ(got, want);
        uint32_t stored = ReadBigEndian32(file.data() + 272 + 12 * i);
        if (kinds[static_cast<size_t>(i)] == Storage::Plain || want.empty()) {
            EXPECT_EQ(stored, want.size());
        } else if (kinds[static_cast<size_t>(i)] == Storage::Coded) {
            // Equal sizes mark a plain entry, so a coded one must come out at another length, or
            // the reader would copy its codes as data.
            EXPECT_NE(stored, want.size());
        } else {
            EXPECT_LE(stored, want.size());
        }
    }
    // Text and pictures shrink well; noise does not, and Smaller keeps it plain.
    EXPECT_LT(ReadBigEndian32(file.data() + 272 + 12 * 1), 20000u * 45 / 100);
    // Entry 4 is the picture in coded form, 1 * 3 + 1. Its limit is a quarter of 12288 bytes, so
    // 3072.
    EXPECT_LT(ReadBigEndian32(file.data() + 272 + 12 * 4), 96u * 64 * 2 / 4);
    EXPECT_EQ(ReadBigEndian32(file.data() + 272 + 12 * 8), 3000u);
    // Entry 16 is the 5000 zero bytes in coded form, 5 * 3 + 1.
    EXPECT_LT(ReadBigEndian32(file.data() + 272 + 12 * 16), 100u);

    ArchiveWriter none;
    WriteHostFile("NONE.RZQ", none.Build());
    Archive n;
    ASSERT_EQ(n.Open("NONE.RZQ"), 1);
    EXPECT_EQ(n.GetEntryCount(), 0);
}

// One read-only file held in memory, so that thousands of damaged archives cost no disk writes.
class MemoryFiles : public plat::Files {
public:
    // Changed directly by the test before it opens an archive; Read and Size look at it afresh on
    // each call.
    Bytes content;
    int Open(const char*, plat::OpenMode mode) override {
        // A second open is refused until Close, as there is one shared position, which each open
        // sets back to 0.
        if (open_ || mode != plat::OpenMode::Read) return 0;
        open_ = true;
        pos_ = 0;
        return 1;
    }
    void Close(int) override { open_ = false; }
    long Read(int, void* buf, size_t n) override {
        // Without the comparison the unsigned subtraction would wrap to a huge count once the
        // position is past the end.
        size_t take = pos_ < content.size() ? std::min(n, content.size() - pos_) : 0;
        std::memcpy(buf, content.data() + pos_, take);
        pos_ += take;
        return static_cast<long>(take);
    }
    long Write(int, const void*, size_t) override { return -1; }
    // A position behind the end is accepted, and a read there yields 0 bytes; a negative one is
    // refused.
    long Seek(int, long pos) override { return pos < 0 ? -1 : static_cast<long>(pos_ = static_cast<size_t>(pos)); }
    long Size(int) override { return static_cast<long>(content.size()); }
    bool Exists(const char*) override { return true; }
    bool Remove(const char*) override { return false; }
    bool Rename(const char*, const char*) override { return false; }
    bool Flush(int) override { return false; }
    bool FlushFolder(const char*) override { return false; }
    bool ReplaceWhole(const char*, const void*, size_t) override { return false; }
    std::string HostPath(const char* p) override { return p; }
    std::vector<std::string> List(const char*, const char*) override { return {}; }
    void ResetCurrentFolder() override {}

private:
    bool open_ = false;
    size_t pos_ = 0;
};

// Truncated and bit-flipped archives must never make the reader touch memory it does not own.
TEST_F(CoreFiles, MutatedArchivesAreHandledSafely) {
    ArchiveWriter w;
    w.AddEntry(TextLike(1500, 3), Storage::Coded);
    w.AddEntry(PictureLike(24, 16, 4), Storage::Coded);
    w.AddEntry(Bytes(700, 9), Storage::Coded);
    w.AddEntry(TextLike(300, 5), Storage::Plain);
    const Bytes base = w.Build();

    MemoryFiles memory;
    // Only the file service is replaced in the copy. The saved set has to go back after the loop,
    // because memory is a local object and the installed pointer would outlive it.
    plat::Services saved = plat::Get();
    plat::Services services = saved;
    services.files = &memory;
    plat::Install(services);

    std::mt19937 rng(20240601);
    // A damaged directory may claim gigabytes, so the room offered to a read is capped at 65536
    // bytes. The buffer has 64 more for the guard.
    constexpr uint32_t kCap = 1 << 16;
    Bytes buffer(kCap + 64);
    int decodedAll = 0;
    for (int iter = 0, rounds = test_support::FuzzRounds(3000); iter < rounds; ++iter) {
        Bytes& m = memory.content;
        // Each round starts from the intact archive, so damage does not pile up and the size used
        // as a modulus is not 0.
        m = base;
        switch (rng() % 4) {
        case 0:
            m.resize(rng() % m.size());
            break;
        case 1:
        case 2:
            for (uint32_t flips = 1 + rng() % 8; flips > 0; --flips) {
                size_t at = rng() % m.size();
                m[at] ^= static_cast<uint8_t>(1u << (rng() % 8));
            }
            break;
        default: {
            // A directory field replaced by a random value.
            size_t field = rng() % (4 * 3);
            // The random shift spreads the values over all magnitudes, so that small, nearly
            // plausible sizes and offsets turn up beside huge ones.
            Put32(m, 272 + 4 * field, static_cast<uint32_t>(rng()) >> (rng() % 32));
            break;
        }
        }
        Archive a;
        if (!a.Open("MUT.RZQ")) continue;
        bool all = true;
        // Runs from -1 up to and including the count, so one index beyond each end is asked for as
        // well.
        for (int32_t i = -1; i <= a.GetEntryCount(); ++i) {
            uint32_t size = a.GetEntrySize(i);
            // When the claimed size exceeds the cap, the room is smaller than the entry, and a
            // partial count would fail the check below.
            uint32_t room = size < kCap ? size : kCap;
            std::memset(buffer.data() + room, 0xEE, 64);
            uint32_t got = a.ReadEntry(i, buffer.data(), room);
            EXPECT_TRUE(got == 0 || got == size);
            EXPECT_EQ(buffer[room], 0xEE);
            // The indices outside the directory should give 0 for both size and count, which
            // leaves the flag as it is.
            all = all && got == size;
        }
        decodedAll += all;
    }
    plat::Install(saved);
    // At least one round must decode in full; otherwise the loop could pass by refusing every
    // archive.
    EXPECT_GT(decodedAll, 0);
}

}  // namespace
