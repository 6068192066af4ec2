// Cursor files: an icon directory whose images are device-independent bitmaps (colour picture
// of doubled height followed by a 1-bit transparency mask); animated cursors are RIFF files
// holding such cursors as frames with a rate and a sequence.
#include "platform/cursor_file.h"

#include <algorithm>
#include <cstring>

#include "platform/platform.h"

namespace plat {

namespace {

// Decodes still and animated cursors into ARGB frames plus a playing sequence. LoadCursorFile
// reads the bytes and ParseAnyCursor picks a parser by the leading tag. ParseAnimatedCursor hands
// every embedded icon chunk to ParseCursorFile, which reads the directory and lets ParseDib decode
// the bitmap, so both kinds share one pixel path. The parsers build their result in locals and
// assign out only on success, so a failed parse leaves the caller's image as it was.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Bounding both sides keeps the stride and pixel-count products below small.
constexpr int kMaxSide = 256;

// Decodes one bitmap laid out as header, palette, colour rows, then mask rows. pos moves past each
// part only after that part is known to fit, so size - pos never wraps. It may fail with frame
// half filled, which is why the caller passes a local one.
bool ParseDib(const uint8_t* data, size_t size, CursorFrame& frame) {
    if (size < 40) return false;
    uint32_t headerSize = U32(data);
    if (headerSize < 40 || headerSize > size) return false;
    int32_t width = static_cast<int32_t>(U32(data + 4));
    int32_t doubledHeight = static_cast<int32_t>(U32(data + 8));
    uint16_t planes = U16(data + 12);
    uint16_t bpp = U16(data + 14);
    uint32_t compression = U32(data + 16);
    uint32_t used = U32(data + 32);
    if (planes != 1 || compression != 0) return false;
    if (width <= 0 || width > kMaxSide || doubledHeight <= 0 || doubledHeight % 2 || doubledHeight / 2 > kMaxSide)
        return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
    int height = doubledHeight / 2;
    // A zero colour count means the full palette for the depth: at 4 bits, 16 entries taking 64
    // bytes. Deeper pictures are read as having none.
    size_t paletteCount = bpp <= 8 ? (used ? used : (1u << bpp)) : 0;
    if (paletteCount > 256) return false;
    size_t pos = headerSize;
    if (paletteCount * 4 > size - pos) return false;
    const uint8_t* palette = data + pos;
    pos += paletteCount * 4;
    // Rows are padded to whole 32-bit units: 33 pixels at 24 bits are 99 bytes, stored as 100. The
    // mask rows follow the same rule at 1 bit per pixel.
    size_t xorStride = ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
    size_t andStride = ((static_cast<size_t>(width) + 31) / 32) * 4;
    if (xorStride * height > size - pos) return false;
    const uint8_t* xorBits = data + pos;
    pos += xorStride * height;
    const uint8_t* andBits = nullptr;
    if (andStride * height <= size - pos) andBits = data + pos;
    else if (bpp != 32) return false;   // only a picture with its own alpha may lack the mask
    frame.width = width;
    frame.height = height;
    frame.argb.assign(static_cast<size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = xorBits + xorStride * (height - 1 - y);   // rows are bottom-up
        const uint8_t* mask = andBits ? andBits + andStride * (height - 1 - y) : nullptr;
        for (int x = 0; x < width; ++x) {
            uint32_t argb = 0;
            switch (bpp) {
            case 32: argb = U32(row + x * 4); break;
            case 24: argb = 0xFF000000u | (row[x * 3 + 2] << 16) | (row[x * 3 + 1] << 8) | row[x * 3]; break;
            default: {
                unsigned index;
                // Packed pixels start at the high bits, so at 4 bits x = 0 takes the upper half of
                // the byte and x = 1 the lower.
                if (bpp == 8) index = row[x];
                else if (bpp == 4) index = (row[x / 2] >> ((x % 2) ? 0 : 4)) & 15;
                else index = (row[x / 8] >> (7 - x % 8)) & 1;
                // A palette may be shorter than the depth allows, so an index has to be checked
                // before its colour is read.
                if (index >= paletteCount) return false;
                const uint8_t* c = palette + index * 4;
                argb = 0xFF000000u | (c[2] << 16) | (c[1] << 8) | c[0];
                break;
            }
            }
            bool transparent = mask && ((mask[x / 8] >> (7 - x % 8)) & 1);
            if (bpp == 32 && (argb >> 24) == 0 && !transparent && !mask) transparent = true;
            // A 32-bit pixel with non-zero alpha keeps it whatever the mask says. With zero alpha
            // the mask decides between clear and opaque, and without a mask the pixel is clear.
            // Shallower depths follow the mask alone.
            if (bpp != 32 || (argb >> 24) == 0) argb = transparent ? 0 : (argb | 0xFF000000u);
            frame.argb[static_cast<size_t>(y) * width + x] = argb;
        }
    }
    return true;
}

}  // namespace

bool ParseCursorFile(const uint8_t* data, size_t size, CursorImage& out) {
    if (!data || size < 6) return false;
    uint16_t reserved = U16(data), type = U16(data + 2), count = U16(data + 4);
    if (reserved != 0 || (type != 2 && type != 1) || count == 0) return false;
    if (size < 6 + 16u * count) return false;
    // The first entry is the one shown.
    const uint8_t* e = data + 6;
    uint32_t bytes = U32(e + 8), offset = U32(e + 12);
    if (offset > size || bytes > size - offset) return false;
    CursorFrame frame;
    if (!ParseDib(data + offset, bytes, frame)) return false;
    // Only type 2, the cursor, stores a hot spot in these directory fields; icons use them for
    // other data, so theirs is set to the top left corner.
    frame.hotX = type == 2 ? U16(e + 4) : 0;
    frame.hotY = type == 2 ? U16(e + 6) : 0;
    if (frame.hotX >= frame.width) frame.hotX = frame.width - 1;
    if (frame.hotY >= frame.height) frame.hotY = frame.height - 1;
    out = CursorImage{};
    out.frames.push_back(std::move(frame));
    // A still cursor is a sequence of one step showing frame 0, with a delay of 0.
    out.delaysMs.push_back(0);
    out.sequence.push_back(0);
    return true;
}

bool ParseAnimatedCursor(const uint8_t* data, size_t size, CursorImage& out) {
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "ACON", 4) != 0)
        return false;
    // The RIFF size leaves out the tag and the size field itself, hence the 8. The smaller of the
    // two lengths bounds the walk.
    size_t end = std::min<size_t>(size, static_cast<size_t>(U32(data + 4)) + 8);
    size_t pos = 12;
    uint32_t frames = 0, steps = 0, jiffies = 0, flags = 0;
    bool haveHeader = false;
    std::vector<uint32_t> rates, seq;
    CursorImage img;
    while (pos + 8 <= end) {
        const uint8_t* id = data + pos;
        uint32_t len = U32(data + pos + 4);
        size_t body = pos + 8;
        if (len > end - body) return false;
        if (std::memcmp(id, "anih", 4) == 0) {
            if (len < 36) return false;
            frames = U32(data + body + 4);
            steps = U32(data + body + 8);
            jiffies = U32(data + body + 28);
            flags = U32(data + body + 32);
            haveHeader = true;
        } else if (std::memcmp(id, "rate", 4) == 0) {
            for (size_t i = 0; i + 4 <= len; i += 4) rates.push_back(U32(data + body + i));
        } else if (std::memcmp(id, "seq ", 4) == 0) {
            for (size_t i = 0; i + 4 <= len; i += 4) seq.push_back(U32(data + body + i));
        } else if (std::memcmp(id, "LIST", 4) == 0 && len >= 4 && std::memcmp(data + body, "fram", 4) == 0) {
            size_t p = body + 4, listEnd = body + len;
            while (p + 8 <= listEnd) {
                uint32_t clen = U32(data + p + 4);
                if (clen > listEnd - (p + 8)) return false;
                if (std::memcmp(data + p, "icon", 4) == 0) {
                    CursorImage one;
                    // Each icon chunk is a complete cursor file with its own directory, and one
                    // bad frame rejects the whole animation.
                    if (!ParseCursorFile(data + p + 8, clen, one)) return false;
                    img.frames.push_back(std::move(one.frames[0]));
                    if (img.frames.size() > 1024) return false;
                }
                p += 8 + clen + (clen & 1);
            }
        }
        // Odd chunks carry a pad byte. This may put pos one past end, which the loop condition
        // absorbs.
        pos = body + len + (len & 1);
    }
    if (!haveHeader || img.frames.empty() || frames == 0) return false;
    (void)flags;
    if (steps == 0) steps = frames;
    if (steps > 4096) return false;
    for (uint32_t i = 0; i < steps; ++i) {
        // Without a sequence entry, step i shows frame i, held at the last frame: three frames
        // over five steps play 0, 1, 2, 2, 2.
        uint32_t f = i < seq.size() ? seq[i] : i;
        if (f >= img.frames.size()) f = static_cast<uint32_t>(img.frames.size() - 1);
        // Steps beyond the rate list use the header's default rate, and zero is raised to one so
        // that a step has a duration.
        uint32_t j = i < rates.size() ? rates[i] : jiffies;
        if (j == 0) j = 1;
        img.sequence.push_back(f);
        // Rates count sixtieths of a second, rounded down here: 10 becomes 166 ms.
        img.delaysMs.push_back(j * 1000 / 60);
    }
    out = std::move(img);
    return true;
}

bool ParseAnyCursor(const uint8_t* data, size_t size, CursorImage& out) {
    if (size >= 4 && std::memcmp(data, "RIFF", 4) == 0) return ParseAnimatedCursor(data, size, out);
    return ParseCursorFile(data, size, out);
}

bool LoadCursorFile(Files& files, const char* gamePath, CursorImage& out) {
    std::vector<uint8_t> bytes;
    int f = files.Open(gamePath, OpenMode::Read);
    long size = f ? files.Size(f) : -1;
    if (size > 0 && size <= (1 << 20)) {
        bytes.resize(static_cast<size_t>(size));
        // A short read empties the buffer, so the final test treats it like a missing or oversized
        // file. The handle is closed before parsing starts.
        if (files.Read(f, bytes.data(), bytes.size()) != size) bytes.clear();
    }
    if (f) files.Close(f);
    return !bytes.empty() && ParseAnyCursor(bytes.data(), bytes.size(), out);
}

}  // namespace plat
