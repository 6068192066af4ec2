// Golden pictures: the presented window compared with a checked-in PNG, rewritten only on purpose.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

// Reads a PNG as 8-bit RGB rows; empty when the file is missing or unreadable.
std::vector<uint8_t> ReadPngRgb(const std::string& path, int& width, int& height);

// Compares what the headless window presented last with tests/fixtures/golden/<name>.png.
// With RZQQV_UPDATE_GOLDEN=1 in the environment the golden picture is written instead (and the
// test is reported as skipped). On a difference the new picture is kept and its path reported.
void ExpectPresentedMatchesGolden(const std::string& name);
// The same for a picture of 8-bit RGB rows (width * height * 3 bytes).
void ExpectPictureMatchesGolden(const std::string& name, int width, int height, const std::vector<uint8_t>& rgb);

// Looks at the main window's screen as it stands now with the layout check and returns its texts
// too faint against what lies behind them (below 3:1), one described report a line; empty when
// every text reads.
std::string FaintTexts();
// The same for texts that run past their box or are cut, covered, drawn over or struck through,
// leaving out what moves on the screen (a shining name, a sliding text).
std::string CoveredOrCutTexts();

}  // namespace test_support
