// The contact sheet: the full-screen scenes and the films of the sample data set side by side in
// one PNG, to be looked at together.
//
//   rzqqv_contact_sheet OUT.png DATA_FOLDER [--full] LIST_FILE|ENTRY...
//
// An entry names one image: "STORE KEY" (a keyed picture of data/pictures, "RZQDATA6 26") or
// "SOURCE:ARGS" for an image another drawing routine makes (see Sources: "film:N" is a frame of
// film N two thirds of the way through, where the field nears the post). "STORE N-M" and
// "SOURCE:N-M" stand for one entry a number. A list file (an argument ending in .txt) holds one
// entry a line; '#' starts a comment. --full writes the images
// at their own size instead of a quarter of it.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/avi_writer.h"
#include "tools/contact_sheet.h"
#include "tools/picture_generator.h"
#include "tools/race_films.h"

namespace {

using picture_tool::Picture;
using picture_tool::PictureSpec;

std::string g_DataFolder;

// A frame of film N (0 the opening, 1-42 the big races'), in the pictures' colours.
bool FilmFrame(const std::string& args, Picture& out, std::string& error) {
    static std::vector<tools::FilmRace> races;
    if (races.empty() && !tools::LoadFilmRaces(g_DataFolder, races, error)) return false;
    const int movie = std::atoi(args.c_str());
    if (movie < 0 || movie > static_cast<int>(races.size())) {
        error = "no film " + args;
        return false;
    }
    const tools::AviMovie m =
        tools::DrawSampleMovie(movie, movie ? races[static_cast<size_t>(movie - 1)] : tools::FilmRace{});
    const std::vector<uint32_t>& px = m.frames[m.frames.size() * 2 / 3];
    out = Picture(m.width, m.height, 0);
    for (int32_t i = 0; i < m.width * m.height; ++i) {
        const uint32_t v = px[static_cast<size_t>(i)], c = m.bitCount == 8 ? m.palette[v & 255] : v;
        out.pixels[static_cast<size_t>(i)] =
            static_cast<uint16_t>(((c >> 19) & 31) << 10 | ((c >> 11) & 31) << 5 | ((c >> 3) & 31));
    }
    return true;
}

// Other sources of images, by the name before the colon; each takes the text after it.
using Source = std::function<bool(const std::string& args, Picture& out, std::string& error)>;
const std::map<std::string, Source>& Sources() {
    static const std::map<std::string, Source> sources = {{"film", FilmFrame}};
    return sources;
}

bool KeyedPicture(const std::vector<PictureSpec>& specs, const std::string& store, int32_t key, Picture& out,
                  std::string& error) {
    for (const PictureSpec& spec : specs)
        if (spec.store == store && key >= spec.first && key <= spec.last) {
            out = picture_tool::GeneratePicture(spec, key);
            return true;
        }
    error = "no picture " + store + " " + std::to_string(key);
    return false;
}

bool Render(const std::vector<PictureSpec>& specs, const std::string& entry, Picture& out, std::string& error) {
    const size_t colon = entry.find(':');
    if (colon != std::string::npos) {
        const auto source = Sources().find(entry.substr(0, colon));
        if (source == Sources().end()) {
            error = "unknown source in '" + entry + "'";
            return false;
        }
        return source->second(entry.substr(colon + 1), out, error);
    }
    std::istringstream words(entry);
    std::string store;
    int32_t key = 0;
    if (!(words >> store >> key)) {
        error = "bad entry '" + entry + "'";
        return false;
    }
    return KeyedPicture(specs, store, key, out, error);
}

// Entries of the arguments, a run "STORE N-M" or "SOURCE:N-M" giving one entry a number.
void AddEntry(std::vector<std::string>& entries, const std::string& line) {
    const size_t colon = line.find(':');
    std::istringstream words(colon == std::string::npos ? line : line.substr(0, colon) + " " + line.substr(colon + 1));
    const std::string joint = colon == std::string::npos ? " " : ":";
    std::string head, ids;
    if ((words >> head >> ids) && ids.find('-') != std::string::npos) {
        const int32_t first = std::stoi(ids), last = std::stoi(ids.substr(ids.find('-') + 1));
        for (int32_t k = first; k <= last; ++k) entries.push_back(head + joint + std::to_string(k));
        return;
    }
    entries.push_back(line);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s OUT.png DATA_FOLDER [--full] LIST_FILE|ENTRY...\n", argv[0]);
        return 2;
    }
    const std::string outPath = argv[1], dataFolder = argv[2];
    g_DataFolder = dataFolder;
    std::vector<PictureSpec> specs;
    std::string error;
    if (!picture_tool::LoadPictureDescription(dataFolder + "/pictures", specs, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    bool full = false;
    std::vector<std::string> entries;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--full") {
            full = true;
        } else if (arg.size() > 4 && arg.substr(arg.size() - 4) == ".txt") {
            std::ifstream in(arg);
            for (std::string line; std::getline(in, line);) {
                line = line.substr(0, line.find('#'));
                if (line.find_first_not_of(" \t\r") != std::string::npos) AddEntry(entries, line);
            }
        } else {
            AddEntry(entries, arg);
        }
    }
    // A quarter of 800 x 600 a cell, five to a row, each with its entry written under it.
    std::vector<contact_sheet::Cell> cells;
    for (const std::string& entry : entries) {
        contact_sheet::Cell cell;
        if (!Render(specs, entry, cell.picture, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        if (!full) cell.label = entry;
        cells.push_back(std::move(cell));
    }
    const int32_t scale = full ? 1 : 4;
    if (!contact_sheet::WriteSheet(outPath, cells, full ? 1 : 5, 800 / scale, 600 / scale, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
