// Writes uncompressed AVI movies, and draws the sample data set's movies: the opening (horses
// galloping past, then the title) and the big races' films (tools/race_films.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

struct AviMovie {
    int width = 0, height = 0;
    int bitCount = 24;                // 8 (palette indices), 16 (RGB555) or 24
    uint32_t frameUs = 100000;        // time of one frame
    std::array<uint32_t, 256> palette{};   // 0xRRGGBB colours of an 8-bit movie
    // Frames top row first: palette indices for 8 bits, 0xRRGGBB colours otherwise; an empty
    // frame is written as an empty chunk (a dropped frame).
    std::vector<std::vector<uint32_t>> frames;
};

// The movie as an AVI file: one video stream of uncompressed frames ('00db' chunks, rows stored
// bottom-up) and an index.
std::vector<uint8_t> WriteAviFile(const AviMovie& movie);

// The movies' palette: the 6 x 6 x 6 colour cube at indexes 0-215, black above.
inline uint32_t CubeColour(int r, int g, int b) {
    return static_cast<uint32_t>((r * 51) << 16 | (g * 51) << 8 | (b * 51));
}
inline int CubeIndex(int r, int g, int b) { return 36 * r + 6 * g + b; }
void SetCubePalette(AviMovie& movie);

struct FilmRace;
// The sample movie of id 0-42: 0 is the opening (320 x 240, three seconds), the others the big
// races' films of `race` (160 x 120, three seconds); 8-bit colour keeps them small.
AviMovie DrawSampleMovie(int movie, const FilmRace& race);

// Writes every movie (the game paths of MovieFileName under `folder`), the big races read from
// the data sources under `dataFolder`; false with the reason on failure, and for a film that does
// not move.
bool WriteSampleMovies(const std::string& folder, const std::string& dataFolder, std::string& error);

// Every sound, CD track and movie of the sample data set: WriteSampleSounds and WriteSampleMovies.
bool WriteSampleMedia(const std::string& folder, const std::string& dataFolder, std::string& error);

}  // namespace tools
