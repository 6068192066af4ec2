// The CD-audio library the music plays through: the functions the game calls, standing in over
// the platform's CD-audio service (the disc is a folder of track files named by its label).
#pragma once

#include <cstdint>

// 1 when music output is ready, 0 when it cannot be had.
int CDAudioInitialize();
void CDAudioTerminate();
// Opens the disc with that volume label; its handle (0 or more), or -1 when there is none.
int CDAudioOpen(const char* volumeLabel);
void CDAudioClose(int disc);
// Plays a track; mode bit 0 repeats it whenever it ends. `startPos` (minute, second, frame of 1/75
// second) starts it further in; nullptr starts it at its beginning. 1 on success, 0 on failure.
int CDAudioPlayTrack(int disc, int track, int mode, const uint8_t* startPos = nullptr);
// Lets a track follow the one that plays (at once when none plays); mode as above.
int CDAudioNextPlayTrack(int disc, int track, int mode);
// Stops the music; a flag above 0 fades it out over that many tenths of a second.
int CDAudioStop(int disc, int flag);
int CDAudioIsPlaying(int disc);
// The playing track and the position in it: pos[0] the track, pos[1..3] minute, second and frame.
// 1 on success, 0 when nothing plays.
int CDAudioGetPlayingPos(int disc, uint8_t pos[4]);
// The root of the disc, where its other files lie. There are no drive letters here: the answer is
// the game path of the disc's folder ending in '\', or "" when the disc is not open.
const char* CDAudioGetDriveLetter(int disc);
