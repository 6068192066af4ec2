// The glyph renderer both backends share: Shift-JIS characters drawn as 1-bit cells from the IPA
// outline fonts, with vertical forms for the vertical face.
#pragma once

#include <string>

#include "platform/platform.h"

namespace plat {

// The font files behind the faces. Fixed paths, never a font look-up: a missing file gives blank
// glyphs, nothing worse.
inline constexpr const char* kGothicFontFile = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
inline constexpr const char* kMinchoFontFile = "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf";

// Renders one character as `Glyphs::Render` describes it; from any thread, one at a time.
bool RenderGlyph(GlyphFace face, int cellWidth, int cellHeight, unsigned sjisCode, GlyphBitmap& out);

// Points the faces at other files (tests use a missing one); empty strings restore the fixed
// paths. Drops every loaded face and remembered glyph.
void SetGlyphFontFiles(const std::string& gothic, const std::string& mincho);

}  // namespace plat
