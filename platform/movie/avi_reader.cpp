// The AVI reader. Every chunk is checked against the list that holds it and the list against the
// file's real length before anything inside is read; frames are only indexed here and read one at
// a time while the movie plays.
#include "platform/movie/avi_reader.h"

#include <algorithm>

namespace plat::media {

namespace {

// Turns an uncompressed AVI into a picture format and a list of frame positions, and later turns
// single stored frames into RGB555 pixels. ReadAviInfo steps through the top-level chunks with
// ChunkWalker, parses the header list at once and only notes where the movie list lies. The Parse
// record carries stream number, timing and format from the header functions to ReadMovieList,
// which needs them to pick and size-check frames and so runs last. DecodeAviFrame works from the
// filled AviInfo alone. Reading failures travel up as false, with the reason stored through Fail.
bool Fail(std::string* why, const char* reason) {
    if (why) *why = reason;
    return false;
}

// Keeps the top five bits of each channel, red highest and bit 15 clear: (255, 128, 8) gives 31,
// 16 and 1, packed as 0x7E01.
uint16_t Rgb555(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
}

struct Chunk {
    uint8_t id[4];
    uint32_t size;
    uint64_t data;   // offset of the chunk's data
};

// Walks the chunks of [start, end); stops (false) at a chunk that runs past `end`.
class ChunkWalker {
public:
    ChunkWalker(ByteSource& src, uint64_t start, uint64_t end) : src_(src), off_(start), end_(end) {}
    // 1: a chunk, 0: the end of the list, -1: a broken chunk.
    int Next(Chunk& c) {
        // Fewer than 8 bytes left cannot hold a chunk header, so they count as the end. This test
        // also catches an offset that the padding below pushed past `end_`, which keeps the
        // subtraction in the size check from wrapping.
        if (off_ + 8 > end_) return 0;
        uint8_t h[8];
        if (!src_.ReadAt(off_, h, 8)) return -1;
        std::copy(h, h + 4, c.id);
        c.size = Le32(h + 4);
        if (c.size > end_ - off_ - 8) return -1;
        c.data = off_ + 8;
        // Chunks start on even offsets, so an odd size is followed by one pad byte that the size
        // does not count. A chunk of 5 bytes at offset 100 has its data at 108 and its successor
        // at 114.
        off_ += 8 + static_cast<uint64_t>(c.size) + (c.size & 1);
        return 1;
    }

private:
    ByteSource& src_;
    uint64_t off_, end_;
};

// The list type of a LIST chunk, or false when it has none.
bool ListType(ByteSource& src, const Chunk& c, uint8_t type[4]) {
    if (!IsTag(c.id, "LIST") || c.size < 4) return false;
    return src.ReadAt(c.data, type, 4);
}

// State gathered while the lists are read. `videoStream` stays -1 until a video stream header is
// met, and `scale` and `rate` stay 0 when no stream timing is known.
struct Parse {
    ByteSource& src;
    AviInfo& info;
    std::string* why;
    uint32_t mainFrameUs = 0;
    int streams = 0;
    int videoStream = -1;
    uint32_t scale = 0, rate = 0;
    bool haveFormat = false;
    uint64_t moviStart = 0, moviEnd = 0;
    bool haveMovi = false;
};

bool ReadFormat(Parse& p, const Chunk& c) {
    if (c.size < 40) return Fail(p.why, "format too small");
    uint8_t f[40];
    if (!p.src.ReadAt(c.data, f, 40)) return Fail(p.why, "unreadable format");
    uint32_t headerSize = Le32(f);
    // Both sides are sign-extended and then held in 64 bits, so negating even the lowest 32-bit
    // height below cannot overflow.
    int64_t width = static_cast<int32_t>(Le32(f + 4));
    int64_t height = static_cast<int32_t>(Le32(f + 8));
    int planes = Le16(f + 12);
    int bits = Le16(f + 14);
    uint32_t compression = Le32(f + 16);
    uint32_t colours = Le32(f + 32);
    // The palette is located by `headerSize`, so it has to cover the 40 bytes read here and stay
    // within the chunk.
    if (headerSize < 40 || headerSize > c.size) return Fail(p.why, "bad format size");
    if (compression != 0) return Fail(p.why, "compressed video");
    if (planes != 1) return Fail(p.why, "bad plane count");
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return Fail(p.why, "unsupported pixel size");
    // A negative height marks rows stored top first; a positive one means the bottom row comes
    // first.
    bool topDown = height < 0;
    if (topDown) height = -height;
    if (width < 1 || width > kAviMaxSide || height < 1 || height > kAviMaxSide)
        return Fail(p.why, "bad picture size");
    AviInfo& info = p.info;
    info.width = static_cast<int>(width);
    info.height = static_cast<int>(height);
    info.bitCount = bits;
    info.topDown = topDown;
    // Stored rows are padded to a multiple of 4 bytes. At 24 bits a width of 5 is 120 bits: (120 +
    // 31) / 32 = 4 words, so 16 bytes for 15 bytes of pixels. With both sides capped at 4096,
    // `frameBytes` peaks at 67108864 and fits 32 bits.
    info.stride = static_cast<uint32_t>((width * bits + 31) / 32 * 4);
    info.frameBytes = info.stride * static_cast<uint32_t>(height);
    if (bits == 8) {
        // A count of 0 stands for the full 256 entries. The cap that follows also keeps the read
        // within `pal`.
        if (colours == 0) colours = 256;
        if (colours > 256) return Fail(p.why, "bad palette size");
        if (static_cast<uint64_t>(headerSize) + 4 * colours > c.size) return Fail(p.why, "palette runs past the format");
        uint8_t pal[1024];
        if (!p.src.ReadAt(c.data + headerSize, pal, 4 * colours)) return Fail(p.why, "unreadable palette");
        // Entries the file does not supply stay black, so any 8-bit pixel value can index the
        // table. The stored entries are four bytes each in the order blue, green, red, unused.
        info.palette.fill(0);
        for (uint32_t i = 0; i < colours; ++i)
            info.palette[i] = Rgb555(pal[i * 4 + 2], pal[i * 4 + 1], pal[i * 4]);
    }
    p.haveFormat = true;
    return true;
}

bool ReadStreamList(Parse& p, uint64_t start, uint64_t end) {
    // Every stream list takes a number, whatever its type, because the frame chunks name their
    // stream by its position. The number has only two digits there, hence the limit of 99.
    int stream = p.streams++;
    if (stream > 99) return Fail(p.why, "too many streams");
    ChunkWalker w(p.src, start, end);
    Chunk c;
    bool isVideo = false;
    for (int r; (r = w.Next(c)) != 0;) {
        if (r < 0) return Fail(p.why, "broken stream list");
        if (IsTag(c.id, "strh")) {
            if (c.size < 48) return Fail(p.why, "stream header too small");
            uint8_t h[48];
            if (!p.src.ReadAt(c.data, h, 48)) return Fail(p.why, "unreadable stream header");
            // Only the first video stream is shown; further ones are passed over.
            if (IsTag(h, "vids") && p.videoStream < 0) {
                isVideo = true;
                p.videoStream = stream;
                p.scale = Le32(h + 20);
                p.rate = Le32(h + 24);
            }
        } else if (IsTag(c.id, "strf") && isVideo && !p.haveFormat) {
            if (!ReadFormat(p, c)) return false;
        }
    }
    if (isVideo && !p.haveFormat) return Fail(p.why, "video stream without format");
    return true;
}

bool ReadHeaderList(Parse& p, uint64_t start, uint64_t end) {
    ChunkWalker w(p.src, start, end);
    Chunk c;
    for (int r; (r = w.Next(c)) != 0;) {
        if (r < 0) return Fail(p.why, "broken header list");
        uint8_t type[4];
        if (IsTag(c.id, "avih")) {
            if (c.size < 56) return Fail(p.why, "main header too small");
            uint8_t h[4];
            if (!p.src.ReadAt(c.data, h, 4)) return Fail(p.why, "unreadable main header");
            p.mainFrameUs = Le32(h);
        } else if (ListType(p.src, c, type) && IsTag(type, "strl")) {
            if (!ReadStreamList(p, c.data + 4, c.data + c.size)) return false;
        }
    }
    return true;
}

// Collects the frames of the video stream, looking into 'rec ' groups one level deep.
bool ReadMovieList(Parse& p, uint64_t start, uint64_t end, int depth) {
    ChunkWalker w(p.src, start, end);
    Chunk c;
    // Frame chunk ids begin with the stream number in two decimal digits, so stream 0 gives "00"
    // and stream 12 gives "12". The caller must have found a video stream already.
    const char d0 = static_cast<char>('0' + p.videoStream / 10), d1 = static_cast<char>('0' + p.videoStream % 10);
    for (int r; (r = w.Next(c)) != 0;) {
        if (r < 0) return Fail(p.why, "broken movie list");
        uint8_t type[4];
        if (ListType(p.src, c, type)) {
            if (IsTag(type, "rec ") && depth == 0 && !ReadMovieList(p, c.data + 4, c.data + c.size, 1)) return false;
            // Every list is skipped after this point, including a group inside a group, so the
            // recursion never goes deeper than one level.
            continue;
        }
        if (c.id[0] != d0 || c.id[1] != d1) continue;
        if (!((c.id[2] == 'd' && c.id[3] == 'b') || (c.id[2] == 'd' && c.id[3] == 'c'))) continue;
        // An empty chunk is kept as a dropped frame so that later frames hold their place in time.
        // Any other size must match exactly, because DecodeAviFrame accepts nothing else.
        if (c.size != 0 && c.size != p.info.frameBytes) return Fail(p.why, "frame of the wrong size");
        if (p.info.frames.size() >= kAviMaxFrames) return Fail(p.why, "too many frames");
        p.info.frames.push_back(AviFrame{c.data, c.size});
    }
    return true;
}

}  // namespace

// `info` is reset first and filled along the way, so it is complete only when the result is true.
bool ReadAviInfo(ByteSource& src, AviInfo& info, std::string* why) {
    info = AviInfo{};
    uint8_t head[12];
    if (src.Size() < 12 || !src.ReadAt(0, head, 12)) return Fail(why, "too short");
    if (!IsTag(head, "RIFF") || !IsTag(head + 8, "AVI ")) return Fail(why, "not a RIFF movie");
    // The walk ends at the smaller of the declared and the real length. In a file cut short, a
    // list reaching past the cut is then reported as a broken chunk.
    uint64_t end = std::min<uint64_t>(src.Size(), 8 + static_cast<uint64_t>(Le32(head + 4)));
    Parse p{src, info, why};
    ChunkWalker w(src, 12, end);
    Chunk c;
    bool haveHeader = false;
    for (int r; (r = w.Next(c)) != 0;) {
        if (r < 0) return Fail(why, "broken chunk");
        uint8_t type[4];
        if (!ListType(src, c, type)) continue;
        if (IsTag(type, "hdrl") && !haveHeader) {
            if (!ReadHeaderList(p, c.data + 4, c.data + c.size)) return false;
            haveHeader = true;
        } else if (IsTag(type, "movi") && !p.haveMovi) {
            // Only the place is recorded, since checking the frames needs the stream number and
            // frame size, which are known once the header list has been read.
            p.moviStart = c.data + 4;
            p.moviEnd = c.data + c.size;
            p.haveMovi = true;
        }
    }
    if (!haveHeader) return Fail(why, "no header list");
    if (p.videoStream < 0) return Fail(why, "no video stream");
    uint64_t frameUs = p.mainFrameUs;
    // The stream's own timing wins over the main header's when both parts are nonzero: scale 1 and
    // rate 25 give 40000 microseconds.
    if (p.scale && p.rate) frameUs = static_cast<uint64_t>(p.scale) * 1000000 / p.rate;
    // One frame must last between 1 ms and 10 s. This also rules out 0, by which the player
    // divides to find the frame for a position.
    if (frameUs < 1000 || frameUs > 10000000) return Fail(why, "bad frame rate");
    info.frameUs = static_cast<uint32_t>(frameUs);
    if (!p.haveMovi) return Fail(why, "no movie list");
    if (!ReadMovieList(p, p.moviStart, p.moviEnd, 0)) return false;
    if (info.frames.empty()) return Fail(why, "no frames");
    return true;
}

bool DecodeAviFrame(const AviInfo& info, const uint8_t* data, size_t size, std::vector<uint16_t>& out) {
    // With the exact size required, the row offsets below stay within `data` for an `info` that
    // ReadAviInfo accepted.
    if (!data || info.frameBytes == 0 || size != info.frameBytes) return false;
    const int w = info.width, h = info.height;
    out.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        // Bottom-up storage is flipped here: with 3 rows, output row 0 comes from stored row 2.
        int stored = info.topDown ? y : h - 1 - y;
        const uint8_t* row = data + static_cast<size_t>(stored) * info.stride;
        uint16_t* dst = out.data() + static_cast<size_t>(y) * w;
        switch (info.bitCount) {
        case 8:
            for (int x = 0; x < w; ++x) dst[x] = info.palette[row[x]];
            break;
        case 16:
            // The pixels are RGB555 already; only the unused top bit is cleared.
            for (int x = 0; x < w; ++x) dst[x] = Le16(row + 2 * x) & 0x7FFF;
            break;
        case 24:
            for (int x = 0; x < w; ++x) dst[x] = Rgb555(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
            break;
        case 32:
            for (int x = 0; x < w; ++x) dst[x] = Rgb555(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
            break;
        default:
            return false;
        }
    }
    return true;
}

}  // namespace plat::media
