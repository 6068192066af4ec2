// What a drawn face looks like, shared by the face drawing of the picture generator and the world
// generator, which gives each person a face that fits the person's sex.
#pragma once

#include <cstdint>

namespace picture_tool {

// The hash the generated pictures draw their looks from: one id and a seed per feature.
inline uint32_t HashId(int32_t id, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(id) * 2654435761u ^ seed;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

// The features of the face of portrait key `person`.
inline uint32_t FaceHash(int32_t person) { return HashId(person, 11); }

// A face with long hair looks like a woman's.
inline bool PortraitLooksFemale(int32_t person) { return ((FaceHash(person) >> 20) & 1) != 0; }

}  // namespace picture_tool
