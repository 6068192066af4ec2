// The custom glyph file over the font's glyphs.
#include "media/custom_glyphs.h"

#include "database/storage/static_objects.h"
#include "framework/file.h"
#include "framework/font.h"

namespace {

// Where each run of the glyph file starts.
constexpr uint32_t kGlyph16Offset = 0;
constexpr uint32_t kGlyph24Offset = 1248;
constexpr uint32_t kGlyph32Offset = 1536;
constexpr uint32_t kGlyph12Offset = 2048;

}  // namespace

void LoadCustomGlyphs() {
    constexpr uint32_t kGlyph16Bytes = 32;
    // The font's own bitmaps are kept before anything replaces them.
    if (g_SavedGlyphBlock.GetSize() >= kCustomGlyphCount * kGlyph16Bytes) {
        for (uint16_t i = 0; i < kCustomGlyphCount; ++i)
            GetGlyphBitmap16(static_cast<uint16_t>(kFirstCustomGlyph + i), g_SavedGlyphBlock.GetPtr(i * kGlyph16Bytes));
    }
    uint8_t* buffer = static_cast<uint8_t*>(g_ScratchHeap.Alloc(kCustomGlyphFileBytes));
    if (buffer == nullptr) return;
    File file;
    uint32_t got = 0;
    if (file.Open(kCustomGlyphFile, File::kReadOnly)) {
        got = file.ReadAt(0, buffer, kCustomGlyphFileBytes);
        file.Close();
    }
    // Half a glyph set is worse than none: only a whole file is installed.
    if (got == kCustomGlyphFileBytes) {
        for (uint16_t i = 0; i < kCustomGlyphCount; ++i)
            SetCustomGlyph16(static_cast<uint16_t>(kFirstCustomGlyph + i), buffer + kGlyph16Offset + i * 32);
        for (uint16_t i = 0; i < kSizedGlyphCount; ++i)
            SetCustomGlyph24(static_cast<uint16_t>(kFirstSizedGlyph + i), buffer + kGlyph24Offset + i * 72);
        for (uint16_t i = 0; i < kSizedGlyphCount; ++i)
            SetCustomGlyph32(static_cast<uint16_t>(kFirstSizedGlyph + i), buffer + kGlyph32Offset + i * 128);
        for (uint16_t i = 0; i < kSizedGlyphCount; ++i)
            SetCustomGlyph12(static_cast<uint16_t>(kFirstSizedGlyph + i), buffer + kGlyph12Offset + i * 24);
    }
    g_ScratchHeap.Free(buffer);
}
