// The AVI writer and the sample movies.
#include "tools/avi_writer.h"

#include <algorithm>

#include "media/media_names.h"
#include "tools/byte_writer.h"
#include "tools/race_films.h"
#include "tools/text_painter.h"
#include "tools/wave_writer.h"

namespace tools {

namespace {

// Opens a RIFF or LIST chunk; returns where its size goes.
size_t OpenList(std::vector<uint8_t>& b, const char* kind, const char* type) {
    PutTag(b, kind);
    size_t at = b.size();
    // Holds the place of the size until CloseList fills it in, once the contents are written.
    Put32(b, 0);
    PutTag(b, type);
    return at;
}
// The size counts what follows the size field, including the four-character type, so a list with
// no contents gets 4.
void CloseList(std::vector<uint8_t>& b, size_t at) { Set32(b, at, static_cast<uint32_t>(b.size() - at - 4)); }

}  // namespace

std::vector<uint8_t> WriteAviFile(const AviMovie& m) {
    const int bits = m.bitCount;
    // Rows are padded to a multiple of 4 bytes: 3 pixels at 24 bits are 9 bytes and take 12. Frame
    // chunks therefore have even sizes and need no RIFF pad byte.
    const uint32_t stride = static_cast<uint32_t>((m.width * bits + 31) / 32 * 4);
    const uint32_t frameBytes = stride * static_cast<uint32_t>(m.height);
    const uint32_t frames = static_cast<uint32_t>(m.frames.size());
    const uint32_t colours = bits == 8 ? 256 : 0;
    std::vector<uint8_t> b;
    size_t riff = OpenList(b, "RIFF", "AVI ");
    size_t hdrl = OpenList(b, "LIST", "hdrl");
    PutTag(b, "avih");
    Put32(b, 56);
    Put32(b, m.frameUs);
    // Bytes per second, worked out in 64 bits because the product soon passes 32: 76800 bytes
    // every 100000 us give 768000. The max avoids a division by zero.
    Put32(b, static_cast<uint32_t>(uint64_t{frameBytes} * 1000000 / std::max<uint32_t>(m.frameUs, 1)));
    Put32(b, 0);
    Put32(b, 0x10);   // has an index
    Put32(b, frames);
    Put32(b, 0);
    Put32(b, 1);      // streams
    Put32(b, frameBytes);
    Put32(b, static_cast<uint32_t>(m.width));
    Put32(b, static_cast<uint32_t>(m.height));
    for (int i = 0; i < 4; ++i) Put32(b, 0);
    size_t strl = OpenList(b, "LIST", "strl");
    PutTag(b, "strh");
    Put32(b, 56);
    PutTag(b, "vids");
    PutTag(b, "DIB ");
    Put32(b, 0);      // flags
    Put32(b, 0);      // priority, language
    Put32(b, 0);      // initial frames
    Put32(b, m.frameUs);   // scale / rate = seconds per frame
    Put32(b, 1000000);
    Put32(b, 0);      // start
    Put32(b, frames);
    Put32(b, frameBytes);
    Put32(b, 0xFFFFFFFF);   // quality
    Put32(b, 0);      // sample size
    Put16(b, 0);
    Put16(b, 0);
    Put16(b, static_cast<uint32_t>(m.width));
    Put16(b, static_cast<uint32_t>(m.height));
    PutTag(b, "strf");
    // The 40-byte bitmap header plus 4 bytes per palette entry: 1064 for an 8-bit movie, 40 for
    // the others.
    Put32(b, 40 + 4 * colours);
    Put32(b, 40);
    Put32(b, static_cast<uint32_t>(m.width));
    Put32(b, static_cast<uint32_t>(m.height));   // positive: rows bottom-up
    Put16(b, 1);
    Put16(b, static_cast<uint32_t>(bits));
    Put32(b, 0);      // uncompressed
    Put32(b, frameBytes);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, colours);
    Put32(b, 0);
    for (uint32_t i = 0; i < colours; ++i) {
        // Palette entries are stored blue, green, red, zero, so the low byte of 0xRRGGBB goes
        // first.
        uint32_t c = m.palette[i];
        b.push_back(static_cast<uint8_t>(c));
        b.push_back(static_cast<uint8_t>(c >> 8));
        b.push_back(static_cast<uint8_t>(c >> 16));
        b.push_back(0);
    }
    CloseList(b, strl);
    CloseList(b, hdrl);
    size_t movi = OpenList(b, "LIST", "movi");
    std::vector<uint32_t> offsets;
    for (const std::vector<uint32_t>& f : m.frames) {
        // Index offsets count from the 'movi' type tag, not from the start of the file, so the
        // first frame is at 4.
        offsets.push_back(static_cast<uint32_t>(b.size() - movi - 4));
        PutTag(b, "00db");
        Put32(b, f.empty() ? 0 : frameBytes);
        if (f.empty()) continue;   // a dropped frame: an empty chunk
        // Frames are held top row first, but the positive height in the header promises the bottom
        // row first.
        for (int y = m.height - 1; y >= 0; --y) {
            size_t rowStart = b.size();
            for (int x = 0; x < m.width; ++x) {
                size_t i = static_cast<size_t>(y) * m.width + x;
                // A frame with too few pixels is filled up with 0, so the chunk still has the
                // frameBytes announced for it.
                uint32_t v = i < f.size() ? f[i] : 0;
                if (bits == 8) {
                    b.push_back(static_cast<uint8_t>(v));
                } else if (bits == 16) {
                    // Keeps the top five bits of each colour: 0xFF8000 becomes 31, 16, 0, which
                    // packs to 0x7E00.
                    Put16(b, ((v >> 19) & 31) << 10 | ((v >> 11) & 31) << 5 | ((v >> 3) & 31));
                } else {
                    b.push_back(static_cast<uint8_t>(v));
                    b.push_back(static_cast<uint8_t>(v >> 8));
                    b.push_back(static_cast<uint8_t>(v >> 16));
                }
            }
            while (b.size() - rowStart < stride) b.push_back(0);
        }
    }
    // The index stands beside the movi list inside the RIFF chunk, so movi must be closed before
    // it and riff after it.
    CloseList(b, movi);
    PutTag(b, "idx1");
    Put32(b, frames * 16);
    for (size_t i = 0; i < offsets.size(); ++i) {
        PutTag(b, "00db");
        Put32(b, 0x10);   // key frame
        Put32(b, offsets[i]);
        // Dropped frames keep an index entry of size 0, so entry i still belongs to frame i and
        // the count matches the headers.
        Put32(b, m.frames[i].empty() ? 0 : frameBytes);
    }
    CloseList(b, riff);
    return b;
}

namespace {

// The opening: three horses gallop past under a summer sky along the rail, then the title comes
// up over the turf. 320 x 240, thirty frames of 100 ms.
AviMovie DrawOpeningMovie() {
    AviMovie m;
    m.width = 320;
    m.height = 240;
    m.bitCount = 8;
    m.frameUs = 100000;
    SetCubePalette(m);
    const int kFrames = 30, horizon = 120, rail = 150;
    // The title mask is drawn once, since only its brightness changes from frame to frame.
    std::vector<uint8_t> title(static_cast<size_t>(m.width) * m.height, 0);
    const std::string name = picture_tool::Utf8Literal(u8"ホスカベル５");
    const int size = 40;
    const int32_t tw = picture_tool::MeasureText(name, picture_tool::TextFace::Mincho, size);
    picture_tool::RenderTextMask(title.data(), m.width, m.height, name, picture_tool::TextFace::Mincho, size,
                                 (m.width - tw) / 2, 44);
    for (int f = 0; f < kFrames; ++f) {
        std::vector<uint32_t> px(static_cast<size_t>(m.width) * m.height);
        // Clips to the picture, so the horses and rail posts may be drawn partly or wholly outside
        // it.
        auto put = [&](int x, int y, int c) {
            if (x >= 0 && y >= 0 && x < m.width && y < m.height) px[static_cast<size_t>(y) * m.width + x] = static_cast<uint32_t>(c);
        };
        auto disc = [&](int cx, int cy, int rx, int ry, int c) {
            for (int y = -ry; y <= ry; ++y)
                for (int x = -rx; x <= rx; ++x)
                    if (x * x * ry * ry + y * y * rx * rx <= rx * rx * ry * ry) put(cx + x, cy + y, c);
        };
        for (int y = 0; y < m.height; ++y) {
            for (int x = 0; x < m.width; ++x) {
                int c;
                // The turf is diagonal stripes 12 pixels wide that shift left by 8 pixels a frame.
                if (y < horizon) c = CubeIndex(y < 40 ? 2 : 3, y < 40 ? 3 : 4, 5);                   // sky
                else if (y < horizon + 6) c = CubeIndex(1, 3, 1);                                  // far trees
                else c = ((x + 2 * f * 4 + y) / 12) % 2 ? CubeIndex(1, 4, 1) : CubeIndex(1, 3, 0);  // turf
                put(x, y, c);
            }
        }
        for (int x = 0; x < m.width; ++x) put(x, rail, CubeIndex(5, 5, 5));
        // Posts stand 24 pixels apart and move left 8 a frame, in step with the turf. The pattern
        // repeats every three frames, so the wrap does not show.
        for (int x = (m.width - (f * 8) % 24); x > -24; x -= 24) {
            for (int y = rail; y < rail + 14; ++y) put(x, y, CubeIndex(5, 5, 5));   // rail posts
        }
        // The horses: bodies, necks, heads, tails and legs that swing with the stride.
        const int coats[3] = {CubeIndex(2, 1, 0), CubeIndex(3, 1, 0), CubeIndex(1, 1, 1)};
        for (int h = 0; h < 3; ++h) {
            // Each horse gains 10 pixels a frame, the first going from x = -60 to 230. Later ones
            // stand 16 rows lower and are drawn over those behind, and the middle one is held back
            // by 10.
            const int cx = -60 + f * 10 + h * 46 - (h == 1 ? 10 : 0), cy = 176 + h * 16;
            const int coat = coats[h], dark = CubeIndex(0, 0, 0);
            disc(cx, cy, 24, 10, coat);
            disc(cx + 24, cy - 12, 7, 12, coat);
            disc(cx + 32, cy - 20, 9, 5, coat);
            disc(cx - 26, cy - 2, 4, 9, dark);
            // The swing flips every two frames, and adding h puts the horses at different points
            // of the stride.
            const int swing = (f + h) % 4 < 2 ? 6 : -6;
            for (int leg = 0; leg < 4; ++leg) {
                // Legs 0 and 1 are the front pair, 2 and 3 the hind pair, and the two legs of a
                // pair swing opposite ways. The top shifts by 3 pixels and the slant adds up to 2
                // at the foot.
                const int lx = cx + (leg < 2 ? 14 : -14) + (leg % 2 ? swing : -swing) / 2;
                for (int y = 0; y < 20; ++y) put(lx + (leg % 2 ? swing : -swing) * y / 40, cy + 8 + y, dark);
            }
            disc(cx + 6, cy - 12, 5, 4, CubeIndex(5, 0, 0));   // the jockey's jacket
            disc(cx + 8, cy - 18, 3, 3, CubeIndex(5, 5, 5));
        }
        // The title, brightening over the last ten frames.
        if (f >= 20) {
            // Level rises from 25 at frame 20 to 255 at frame 29. A full mask pixel first shows
            // dark at frame 22 (76) and turns white at frame 26 (178).
            const int level = (f - 19) * 255 / 10;
            for (int y = 0; y < m.height; ++y)
                for (int x = 0; x < m.width; ++x) {
                    const int a = title[static_cast<size_t>(y) * m.width + x] * level / 255;
                    if (a > 160) put(x, y, CubeIndex(5, 5, 5));
                    else if (a > 60) put(x, y, CubeIndex(1, 1, 2));
                }
        }
        m.frames.push_back(std::move(px));
    }
    return m;
}

}  // namespace

void SetCubePalette(AviMovie& m) {
    // Clearing first makes the entries above the cube black. Index 54, for example, is
    // CubeIndex(1, 3, 0) and gets 0x339900.
    m.palette.fill(0);
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int bl = 0; bl < 6; ++bl) m.palette[CubeIndex(r, g, bl)] = CubeColour(r, g, bl);
}

AviMovie DrawSampleMovie(int movie, const FilmRace& race) {
    // The opening does not use race, so callers may pass an empty one for movie 0.
    return movie == 0 ? DrawOpeningMovie() : DrawRaceFilm(movie, race);
}

bool WriteSampleMovies(const std::string& folder, const std::string& dataFolder, std::string& error) {
    std::vector<FilmRace> races;
    // The races are loaded before any drawing, so bad sources stop the run before a movie is
    // written.
    if (!LoadFilmRaces(dataFolder, races, error)) return false;
    for (int movie = 0; movie < kMovieCount; ++movie) {
        std::string path = folder + "/";
        for (const char* c = MovieFileName(movie); *c; ++c) path += (*c == '\\') ? '/' : *c;
        // Movie 0 has no race, so movie n takes races[n - 1]; the list needs kMovieCount - 1
        // entries.
        const AviMovie drawn = DrawSampleMovie(movie, movie == 0 ? FilmRace{} : races[static_cast<size_t>(movie - 1)]);
        // Checked before writing, so a film that fails leaves no file of its own, though the
        // movies before it stay on disk.
        if (!CheckFilmMoves(drawn, MovieFileName(movie), error)) return false;
        if (!WriteMediaFile(path, WriteAviFile(drawn))) {
            error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

bool WriteSampleMedia(const std::string& folder, const std::string& dataFolder, std::string& error) {
    // Movies are skipped when the sounds fail, so error keeps the reason of the first failure.
    return WriteSampleSounds(folder, error) && WriteSampleMovies(folder, dataFolder, error);
}

}  // namespace tools
