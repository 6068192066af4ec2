// The plain formatter of request texts: the ordinary printf conversions, no Shift-JIS extras.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/text_format.h"

// The engine: d, i, u, o, x, X, c and s only; any other conversion writes nothing and takes no
// argument. Returns the number of bytes produced.
int32_t FormatAsciiCore(FormatSink& sink, const char* format, const FormatArg* args, size_t count);

// Formats into buffer (size bytes, NUL included), never past it: what does not fit is cut after
// the last whole character. Returns the bytes written without the NUL.
int32_t FormatAsciiArgs(char* buffer, size_t size, const char* format, const FormatArg* args, size_t count);

template <typename... Args>
int32_t FormatAscii(char* buffer, size_t size, const char* format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatAsciiArgs(buffer, size, format, nullptr, 0);
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return FormatAsciiArgs(buffer, size, format, list, sizeof...(Args));
    }
}

template <size_t N, typename... Args>
int32_t FormatAscii(char (&buffer)[N], const char* format, const Args&... args) {
    return FormatAscii(static_cast<char*>(buffer), N, format, args...);
}
