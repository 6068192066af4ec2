// The big races' films: the field of a big race galloping down the home straight of its racecourse
// to the winning post, drawn with the race view's runners over the racecourse's scenery, and the
// check that keeps a still film out of the data set.
#pragma once

#include <string>
#include <vector>

#include "tools/avi_writer.h"

namespace tools {

// What a big race's film shows of its race.
struct FilmRace {
    int course = 0;     // racecourse 0-67
    bool dirt = false;
    int field = 14;     // runners
};

// The big race of every film 1-42 (film n shows big race slot n - 1), read from data/races/races.txt;
// false with the reason when a race is missing or its line is bad.
bool LoadFilmRaces(const std::string& dataFolder, std::vector<FilmRace>& races, std::string& error);

// Film 1-42: 160 x 120, 24 frames of 125 ms in 8-bit colour.
AviMovie DrawRaceFilm(int movie, const FilmRace& race);

// How many different frames a film holds.
int CountDistinctFrames(const AviMovie& movie);
// The fewest different frames a film of the data set may hold.
inline constexpr int kFewestFilmFrames = 24;
// False with the reason when a film holds fewer than kFewestFilmFrames different frames.
bool CheckFilmMoves(const AviMovie& movie, const std::string& name, std::string& error);

}  // namespace tools
