// The lines a text is broken into by the text boxes' wrapping, for the tests of line breaks.
#pragma once

#include <string>
#include <vector>

#include "gamekit/text_box.h"

namespace test_support {

// The lines of a Shift-JIS text at `columns` (escapes left out), and the faulty breaks the
// wrapping reported on the way.
inline std::vector<std::string> WrappedLines(const std::string& text, int32_t columns,
                                             std::vector<BadLineBreak>* reported = nullptr) {
    TakeBadBreaks();
    std::vector<std::string> lines(1);
    TextWrap wrap(columns, 0);
    wrap.ReportFaults();
    const char* p = text.c_str();
    TextUnit unit;
    while (NextTextUnit(p, unit)) {
        if (wrap.BreakBefore(unit, p)) lines.emplace_back();
        if (unit.kind != TextUnit::kChar) continue;
        lines.back().append(unit.bytes, static_cast<size_t>(unit.length));
        wrap.Place(unit);
    }
    std::vector<BadLineBreak> taken = TakeBadBreaks();
    if (reported) *reported = taken;
    return lines;
}

}  // namespace test_support
