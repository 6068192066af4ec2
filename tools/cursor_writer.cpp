// Cursor file writer and the drawn cursors of the sample data set.
#include "tools/cursor_writer.h"

#include <cmath>
#include <cstring>
#include <string>

#include "tools/byte_writer.h"

namespace tools {

namespace {

// Draws small cursor images into 32-bit pixel arrays and serialises them as cursor file bytes. The
// Draw functions start from a transparent 32 x 32 frame, then stamp text-row shapes or compute
// pixels directly. WriteCursorFile turns one such frame into a complete file image, and
// WriteAnimatedCursor embeds one of those per frame in a RIFF container. Colours are alpha-first,
// and a zero top byte marks a pixel as transparent.
constexpr uint32_t kInk = 0xFF101010, kPaper = 0xFFF8F8F8, kClear = 0;

plat::CursorFrame Blank(int hotX, int hotY) {
    plat::CursorFrame f;
    f.width = f.height = 32;
    f.hotX = hotX;
    f.hotY = hotY;
    f.argb.assign(32 * 32, kClear);
    return f;
}

// Draws a shape given as text rows: '#' ink, '.' paper, anything else clear.
void Stamp(plat::CursorFrame& f, const char* const* rows, int n, int ox, int oy) {
    // Each row must end in a null, which stops the inner loop, and n must not exceed the number of
    // rows. Other characters leave the pixel as it was, so shapes can be layered.
    for (int y = 0; y < n; ++y)
        for (int x = 0; rows[y][x]; ++x) {
            int px = ox + x, py = oy + y;
            if (px < 0 || py < 0 || px >= f.width || py >= f.height) continue;
            if (rows[y][x] == '#') f.argb[py * f.width + px] = kInk;
            if (rows[y][x] == '.') f.argb[py * f.width + px] = kPaper;
        }
}

}  // namespace

std::vector<uint8_t> WriteCursorFile(const plat::CursorFrame& f) {
    // Mask rows hold one bit per pixel, padded to whole 32-bit words: width 32 gives 4 bytes,
    // width 33 gives 8.
    size_t andStride = ((f.width + 31) / 32) * 4;
    // Header, colour pixels and mask together; a 32 x 32 frame gives 40 + 4096 + 128 = 4264.
    uint32_t imageSize = 40 + f.width * f.height * 4 + static_cast<uint32_t>(andStride) * f.height;
    std::vector<uint8_t> b;
    Put16(b, 0);
    Put16(b, 2);
    Put16(b, 1);
    b.push_back(static_cast<uint8_t>(f.width));
    b.push_back(static_cast<uint8_t>(f.height));
    b.push_back(0);
    b.push_back(0);
    // In a cursor's directory entry these two fields hold the hot spot; an icon has planes and bit
    // depth here.
    Put16(b, static_cast<uint16_t>(f.hotX));
    Put16(b, static_cast<uint16_t>(f.hotY));
    Put32(b, imageSize);
    // The image starts after the 6-byte file header and one 16-byte directory entry.
    Put32(b, 22);
    Put32(b, 40);
    Put32(b, f.width);
    // The bitmap height counts the colour rows and the mask rows together, hence twice the visible
    // height.
    Put32(b, f.height * 2);
    Put16(b, 1);
    Put16(b, 32);
    for (int i = 0; i < 6; ++i) Put32(b, 0);
    // Both pixel blocks are stored bottom row first, as a positive bitmap height requires.
    for (int y = f.height - 1; y >= 0; --y)
        for (int x = 0; x < f.width; ++x) Put32(b, f.argb[y * f.width + x]);
    for (int y = f.height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(andStride, 0);
        for (int x = 0; x < f.width; ++x)
            if ((f.argb[y * f.width + x] >> 24) == 0) row[x / 8] |= 0x80 >> (x % 8);
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

std::vector<uint8_t> WriteAnimatedCursor(const std::vector<plat::CursorFrame>& frames, uint32_t jiffies) {
    std::vector<uint8_t> list;
    PutTag(list, "fram");
    for (const plat::CursorFrame& f : frames) {
        std::vector<uint8_t> cur = WriteCursorFile(f);
        PutTag(list, "icon");
        Put32(list, static_cast<uint32_t>(cur.size()));
        list.insert(list.end(), cur.begin(), cur.end());
        // RIFF chunks start at even offsets; the pad byte is not counted in the chunk's own size.
        if (cur.size() & 1) list.push_back(0);
    }
    std::vector<uint8_t> body;
    PutTag(body, "ACON");
    PutTag(body, "anih");
    Put32(body, 36);
    Put32(body, 36);
    Put32(body, static_cast<uint32_t>(frames.size()));
    // Steps equal frames, so the frames play in stored order without a sequence chunk.
    Put32(body, static_cast<uint32_t>(frames.size()));
    Put32(body, 0);
    Put32(body, 0);
    Put32(body, 0);
    Put32(body, 0);
    Put32(body, jiffies);
    Put32(body, 1);   // frames are cursor files
    PutTag(body, "LIST");
    Put32(body, static_cast<uint32_t>(list.size()));
    body.insert(body.end(), list.begin(), list.end());
    std::vector<uint8_t> b;
    PutTag(b, "RIFF");
    // The size covers the form type and all chunks, but not the 8 bytes of tag and size before
    // them.
    Put32(b, static_cast<uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

plat::CursorFrame DrawHandCursor(bool grabbing) {
    static const char* const open[] = {
        "     ##         ",
        "    #..#        ",
        "    #..#        ",
        "    #..#        ",
        "    #..###      ",
        "    #..#..###   ",
        "    #..#..#..## ",
        " ## #..#..#..#.#",
        "#..##........#.#",
        "#...#..........#",
        " #.............#",
        "  #............#",
        "  #...........# ",
        "   #..........# ",
        "    #........#  ",
        "    ##########  ",
    };
    static const char* const closed[] = {
        "                ",
        "                ",
        "                ",
        "                ",
        "     ## ## ##   ",
        "    #..#..#..## ",
        "    #........#.#",
        "  ###..........#",
        " #..#..........#",
        " #.............#",
        "  #............#",
        "  #............#",
        "  #...........# ",
        "   #..........# ",
        "    #........#  ",
        "    ##########  ",
    };
    // The hot spot follows the topmost finger: the open hand's tip is in row 0, the closed hand's
    // knuckles begin in row 4.
    plat::CursorFrame f = Blank(5, grabbing ? 5 : 0);
    Stamp(f, grabbing ? closed : open, 16, 0, 0);
    return f;
}

std::vector<plat::CursorFrame> DrawMouseCursorFrames() {
    static const char* const arrow[] = {
        "#          ", "##         ", "#.#        ", "#..#       ", "#...#      ", "#....#     ",
        "#.....#    ", "#......#   ", "#.......#  ", "#........# ", "#.....#####", "#..#..#    ",
        "#.# #..#   ", "##  #..#   ", "#    #..#  ", "     #..#  ", "      ##   ",
    };
    std::vector<plat::CursorFrame> frames;
    for (int i = 0; i < 4; ++i) {
        plat::CursorFrame f = Blank(0, 0);
        Stamp(f, arrow, 17, 0, 0);
        // A small turning spark beside the arrow.
        int cx = 20, cy = 20;
        // Quarter turns: with y growing downwards, the spark points right, down, left, then up.
        // Its reach of 6 around (20, 20) stays inside the frame and clear of the arrow.
        double a = i * 3.14159265 / 2;
        for (int r = 2; r <= 6; ++r) {
            // Rounding matters because the cosine and sine of an approximated quarter turn can
            // fall just short of a whole number, which truncation would shift by a pixel.
            int x = cx + static_cast<int>(std::lround(r * std::cos(a)));
            int y = cy + static_cast<int>(std::lround(r * std::sin(a)));
            f.argb[y * 32 + x] = 0xFFE0A000;
        }
        frames.push_back(f);
    }
    return frames;
}

std::vector<plat::CursorFrame> DrawWaitCursorFrames() {
    std::vector<plat::CursorFrame> frames;
    for (int i = 0; i < 4; ++i) {
        plat::CursorFrame f = Blank(8, 12);
        // An hourglass whose sand runs down frame by frame.
        for (int y = 0; y < 24; ++y) {
            // Half-width narrows from 8 at the top to 1 at row 12, the neck and hot spot, then
            // widens to 7 at row 23.
            int half = y < 12 ? 8 - y * 7 / 12 : 1 + (y - 12) * 7 / 12;
            for (int x = 8 - half; x <= 8 + half; ++x) {
                bool edge = x == 8 - half || x == 8 + half || y == 0 || y == 23;
                // Per frame the upper sand's surface drops two rows (3 to 9) while the lower heap
                // rises two (22 to 16).
                bool sand = y < 12 ? (y >= 3 + i * 2) : (y >= 22 - i * 2);
                f.argb[y * 32 + x] = edge ? kInk : (sand ? 0xFFD0B060 : kPaper);
            }
        }
        frames.push_back(f);
    }
    return frames;
}

}  // namespace tools
