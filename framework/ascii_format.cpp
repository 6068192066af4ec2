// The plain formatter runs the shared engine with the Shift-JIS conversions switched off.
#include "framework/ascii_format.h"

int32_t FormatAsciiCore(FormatSink& sink, const char* format, const FormatArg* args, size_t count) {
    return FormatEngine(sink, format, args, count, true);
}

int32_t FormatAsciiArgs(char* buffer, size_t size, const char* format, const FormatArg* args, size_t count) {
    // Request bodies may carry Shift-JIS names, so a cut still keeps double-byte characters whole.
    BoundedTextSink sink(buffer, size, true);
    FormatAsciiCore(sink, format, args, count);
    return sink.Finish();
}
