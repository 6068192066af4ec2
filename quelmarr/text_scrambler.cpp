// The keyed text scrambler over the six-bit coding (Func0201 to Func0203).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "quelmarr/lag521_random.h"
#include "quelmarr/quelmarr.h"
#include "quelmarr/six_bit_coding.h"

namespace quelmarr {

namespace {

// Head of a scrambled block: the seed XOR the key, little-endian.
constexpr size_t kHeadSize = 4;

// XOR undoes itself, so the same seed both scrambles and restores. The generator state is local
// and seeded afresh, with one draw per byte, so the result depends only on the bytes, count and
// seed.
void XorWithGenerator(unsigned char* bytes, size_t count, uint32_t seed) {
    GfsrState state;
    SeedGfsr(state, seed);
    for (size_t i = 0; i < count; ++i) bytes[i] ^= static_cast<unsigned char>(NextGfsr(state) & 255u);
}

}  // namespace

}  // namespace quelmarr

// On 1, *coded is a heap buffer the caller owns and returns through Func0203; on 0 a non-null
// coded receives null. The clock supplies the seed, so equal text and key can code differently
// between calls.
extern "C" QUELMARR_API int32_t Func0201(const char* text, uint32_t key, char** coded) {
    if (coded == nullptr) return 0;
    *coded = nullptr;
    if (text == nullptr || text[0] == '\0') return 0;

    // The block (head, text, terminator) and its coded size must fit the coder's 32-bit sizes.
    const size_t length = std::strlen(text);
    const size_t blockSize = quelmarr::kHeadSize + length + 1;
    // Tests length rather than blockSize, whose sum could wrap where size_t is 32 bits. The
    // longest length let through, 2147483642, gives a block of exactly INT32_MAX.
    if (length > static_cast<size_t>(INT32_MAX) - quelmarr::kHeadSize - 1) return 0;
    const int64_t codedSize = quelmarr::CodedTextSize(static_cast<int64_t>(blockSize));
    if (codedSize > INT32_MAX) return 0;

    auto* block = static_cast<unsigned char*>(std::malloc(blockSize));
    if (block == nullptr) return 0;
    const uint32_t seed = static_cast<uint32_t>(std::time(nullptr));
    const uint32_t head = seed ^ key;
    for (size_t i = 0; i < quelmarr::kHeadSize; ++i) block[i] = static_cast<unsigned char>(head >> (8 * i));
    // The terminator is scrambled with the text, but the head stays out of the XOR because
    // Func0202 needs it to recover the seed.
    std::memcpy(block + quelmarr::kHeadSize, text, length + 1);
    quelmarr::XorWithGenerator(block + quelmarr::kHeadSize, length + 1, seed);

    auto* result = static_cast<char*>(std::malloc(static_cast<size_t>(codedSize)));
    if (result == nullptr) {
        std::free(block);
        return 0;
    }
    const int32_t written = Func0101(block, static_cast<int32_t>(blockSize), result, static_cast<int32_t>(codedSize));
    std::free(block);
    if (written <= 0) {
        std::free(result);
        return 0;
    }
    *coded = result;
    return 1;
}

// Reverses Func0201: head ^ key gives back the seed, since (seed ^ key) ^ key == seed. Ownership
// and the null result on 0 are the same.
extern "C" QUELMARR_API int32_t Func0202(const char* coded, uint32_t key, char** text) {
    if (text == nullptr) return 0;
    *text = nullptr;
    if (coded == nullptr || coded[0] == '\0') return 0;

    const size_t length = std::strlen(coded);
    if (length >= static_cast<size_t>(INT32_MAX)) return 0;
    // One zero byte beyond what the decoder may fill, so the block always ends in a terminator.
    const int64_t decodeSize = quelmarr::DecodedBufferSize(static_cast<int64_t>(length) + 1);
    auto* block = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(decodeSize) + 1, 1));
    if (block == nullptr) return 0;
    const int32_t decoded = Func0102(coded, block, static_cast<int32_t>(decodeSize));
    // Needs the head and at least one payload byte; this also stops zero or negative results
    // before the unsigned subtraction below could wrap.
    if (decoded < static_cast<int32_t>(quelmarr::kHeadSize) + 1) {
        std::free(block);
        return 0;
    }

    uint32_t head = 0;
    // Widened before shifting, as a promoted int could overflow at 24 bits.
    for (size_t i = 0; i < quelmarr::kHeadSize; ++i) head |= static_cast<uint32_t>(block[i]) << (8 * i);
    const size_t payload = static_cast<size_t>(decoded) - quelmarr::kHeadSize;
    quelmarr::XorWithGenerator(block + quelmarr::kHeadSize, payload, head ^ key);

    auto* result = static_cast<char*>(std::malloc(payload + 1));
    if (result == nullptr) {
        std::free(block);
        return 0;
    }
    std::memcpy(result, block + quelmarr::kHeadSize, payload);
    // Ends the string whatever was decoded. For "AB", 7 decoded bytes leave a payload of 3, its
    // own terminator included, and this writes result[3].
    result[payload] = '\0';
    std::free(block);
    *text = result;
    return 1;
}

// Frees with the same runtime that allocated the buffer; null is accepted.
extern "C" QUELMARR_API void Func0203(char* buffer) {
    std::free(buffer);
}
