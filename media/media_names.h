// The names of the media files the sound system plays, and the CD track of each piece of music.
#pragma once

#include <cstdint>

constexpr int kWaveCount = 139;
constexpr int kMovieCount = 43;
constexpr int kMusicCount = 21;

// The track table: one 7-byte entry per piece of music, byte 0 the CD track (piece + 2); the other
// bytes are kept as the table has them and never read.
constexpr uint8_t kMusicTracks[kMusicCount][7] = {
    {2}, {3}, {4}, {5}, {6}, {7}, {8}, {9}, {10}, {11}, {12},
    {13}, {14}, {15}, {16}, {17}, {18}, {19}, {20}, {21}, {22},
};

// "WAVE\FANFARE\F_AUSTRA.WAV" and so on; nullptr outside 0-138.
const char* WaveFileName(int wave);
// "MOVIE\RZQOPQV.AVI" for 0, "MOVIE\17.AVI" ... for 1-42; nullptr outside.
const char* MovieFileName(int movie);
// The CD track of a piece of music 0-20; 0 for any other.
int MusicTrack(int tune);
