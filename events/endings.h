// The three endings: picture sequences with music that play when the player reaches a goal.
#pragma once

#include <cstdint>

#include "framework/geometry.h"

inline constexpr uint32_t kEndingSequenceCount = 3;

// Plays ending 0-2; another number plays nothing. With fromGame the sequence ends with one display
// hold taken, which the caller releases once it has covered the screen; without it the screen that
// was under the ending shows again and no hold remains.
void RunEnding(uint32_t ending, int fromGame);

// Ending 0, the album of a career; ending 1, title cards and captions; ending 2, layered pictures.
void PlayEndingA(int fromGame);
void PlayEndingB(int fromGame);
void PlayEndingC(int fromGame);

// The layouts; each picture of the data set has the size of its place in them.
struct AlbumEntry {
    Rect photo;        // empty: the entry ends a page
    Point caption;     // where the caption strip comes to rest
};
inline constexpr int32_t kAlbumEntryCount = 26;
extern const AlbumEntry kAlbumEntries[kAlbumEntryCount];
extern const Rect kAlbumPages[4];

struct EndingCard {
    int32_t kind;
    Rect rect;
};
// Ending 1: kind 0 a full-screen card, 1 a single caption, 2 the first caption of a run, 3 a
// following one, 4 the last one of a run. Entry j shows picture kTitleCardFirstPicture + j.
inline constexpr int32_t kTitleCardCount = 28;
inline constexpr int32_t kTitleCardFirstPicture = 558;
extern const EndingCard kTitleCards[kTitleCardCount];
// Ending 2: kind 0 leaves with a wipe, kind 1 with a fade. Entry i shows picture
// kLayerFirstPicture + i.
inline constexpr int32_t kLayerCount = 32;
inline constexpr int32_t kLayerFirstPicture = 642;
extern const EndingCard kLayers[kLayerCount];

// Ending 0's pictures: photo k of the non-empty entries is kAlbumFirstPhoto + 2k with its caption
// one above; the pages run from kAlbumFirstPage on; the closing picture stands apart.
inline constexpr int32_t kAlbumFirstPhoto = 586;
inline constexpr int32_t kAlbumClosingPicture = 630;
inline constexpr int32_t kAlbumFirstPage = 631;
inline constexpr int32_t kAlbumPageCount = 11;
inline constexpr int32_t kAlbumStripWidth = 384, kAlbumStripHeight = 192;
inline constexpr int32_t kAlbumBackdropKey = 1;   // in the scene archive
