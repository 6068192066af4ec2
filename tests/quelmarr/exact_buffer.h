// Heap copies with no slack, so the sanitizer sees any read or write past their end.
#ifndef TESTS_QUELMARR_EXACT_BUFFER_H
#define TESTS_QUELMARR_EXACT_BUFFER_H

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

// A zero-terminated copy of text in a block of exactly its length + 1 bytes.
inline std::unique_ptr<char[]> ExactText(const std::string& text) {
    std::unique_ptr<char[]> copy(new char[text.size() + 1]);
    std::memcpy(copy.get(), text.c_str(), text.size() + 1);
    return copy;
}

// A byte block of exactly size bytes (none for size 0), filled with a marker value.
inline std::unique_ptr<unsigned char[]> ExactBytes(size_t size, unsigned char fill = 0xA5) {
    std::unique_ptr<unsigned char[]> block(new unsigned char[size]);
    std::memset(block.get(), fill, size);
    return block;
}

#endif
