// The film sheet: a frame of every film of the sample data set side by side in one PNG, or every
// frame of one film, to be looked at together.
//
//   rzqqv_film_sheet OUT.png DATA_FOLDER [MOVIE]
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "media/media_names.h"
#include "tools/race_films.h"

namespace {

bool WritePng(const std::string& path, const tools::FilmSheet& sheet) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this setjmp, so it has to be set before the first
    // call that writes. One cleanup then serves a failed creation as well as any later error.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(sheet.width), static_cast<png_uint_32>(sheet.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The rows lie end to end, three bytes a pixel. The cast comes first so that the product is
    // computed in size_t, not in int.
    for (int y = 0; y < sheet.height; ++y)
        png_write_row(png, const_cast<png_bytep>(&sheet.rgb[static_cast<size_t>(y) * sheet.width * 3]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the last bytes, so only its success means the file is complete.
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: rzqqv_film_sheet OUT.png DATA_FOLDER [MOVIE]\n");
        return 2;
    }
    std::vector<tools::FilmRace> races;
    std::string error;
    if (!tools::LoadFilmRaces(argv[2], races, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::vector<tools::AviMovie> movies;
    std::vector<std::pair<int, int>> frames;
    if (argc > 3) {
        const int movie = std::atoi(argv[3]);
        // atoi turns text that is no number into 0, so such an argument selects movie 0 instead of
        // ending here.
        if (movie < 0 || movie >= kMovieCount) return 2;
        // The frame list refers to movies by their number, so the film must sit at that index; the
        // entries before it stay empty.
        movies.resize(static_cast<size_t>(movie) + 1);
        // Movie 0 has no race of its own, and movie m uses race m - 1. The loop below does the
        // same, so races must hold at least kMovieCount - 1 entries.
        movies.back() = tools::DrawSampleMovie(movie, movie ? races[static_cast<size_t>(movie - 1)] : tools::FilmRace{});
        for (int f = 0; f < static_cast<int>(movies.back().frames.size()); ++f) frames.emplace_back(movie, f);
    } else {
        // Every film two thirds of the way through, where the field nears the post.
        for (int movie = 0; movie < kMovieCount; ++movie) {
            movies.push_back(tools::DrawSampleMovie(movie, movie ? races[static_cast<size_t>(movie - 1)] : tools::FilmRace{}));
            // With 90 frames this picks frame 60.
            frames.emplace_back(movie, static_cast<int>(movies.back().frames.size()) * 2 / 3);
        }
    }
    if (!WritePng(argv[1], tools::DrawFilmSheet(movies, frames, 8))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
