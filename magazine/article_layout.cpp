// The article layouts and the steps every article shares.
#include "magazine/article_layout.h"

#include <cstring>

#include "framework/font.h"
#include "database/storage/static_objects.h"
#include "framework/memory.h"
#include "framework/widget.h"
#include "gamekit/gamekit_vocabulary.h"
#include "magazine/page_drawing.h"
#include "magazine/magazine_window.h"
#include "media/message_text.h"

namespace {

// A zero width or height marks a slot the layout lacks; AtTop tests for it.
constexpr Rect kNoRect{0, 0, 0, 0};
constexpr int32_t kHeights[kArticleLayoutCount] = {224, 392, 224, 392, 392, 224, 448, 448, 368, 224};

// Page x and the y below the article's top, per layout and slot.
constexpr Rect kLayoutPictures[kArticleLayoutCount][2] = {
    {{16, 56, 136, 104}, kNoRect},
    {{16, 56, 136, 104}, {336, 224, 136, 104}},
    {{24, 56, 120, 120}, kNoRect},
    {{24, 56, 120, 120}, {344, 224, 120, 120}},
    {{24, 56, 120, 120}, {336, 224, 136, 104}},
    {kNoRect, kNoRect},
    {{16, 56, 136, 104}, kNoRect},
    {{16, 56, 136, 104}, kNoRect},
    {kNoRect, kNoRect},
    {{16, 56, 136, 104}, kNoRect},
};
// Widths are whole numbers of 12-pixel characters: 312 is 26 and 456 is 38. The wide box serves
// layouts 5 and 8, which have no picture beside it. The second box ends at 224 + 156 = 380, within
// the 392 of the layouts that use it.
constexpr Rect kLayoutOneText{160, 56, 312, 156};
constexpr Rect kLayoutSecondText{16, 224, 312, 156};
constexpr Rect kLayoutWideText{16, 56, 456, 156};
constexpr Rect kLayoutTexts[kArticleLayoutCount][2] = {
    {kLayoutOneText, kNoRect},  {kLayoutOneText, kLayoutSecondText}, {kLayoutOneText, kNoRect}, {kLayoutOneText, kLayoutSecondText},
    {kLayoutOneText, kLayoutSecondText}, {kLayoutWideText, kNoRect}, {kLayoutOneText, kNoRect}, {kLayoutOneText, kNoRect},
    {kLayoutWideText, kNoRect}, {kLayoutOneText, kNoRect},
};

// A slot's rectangle moved to the article at `top`; an absent one lands where the base space's
// empty rectangle would.
Rect AtTop(const Rect (&table)[kArticleLayoutCount][2], int32_t top, uint32_t layout, int32_t slot) {
    // A layout or slot out of range gives the same answer as an absent slot, so callers need only
    // test for zero width. With `top` 224 that is (-136, 112, 0, 0).
    if (layout >= kArticleLayoutCount || slot < 0 || slot > 1) return Rect{-136, top - 112, 0, 0};
    const Rect& r = table[layout][slot];
    if (r.w == 0 || r.h == 0) return Rect{-136, top - 112, 0, 0};
    return Rect{r.x, top + r.y, r.w, r.h};
}

constexpr uint32_t kJoinedTextBytes = 1024;

}  // namespace

int32_t GetArticleHeight(uint32_t layout) { return layout < kArticleLayoutCount ? kHeights[layout] : 0; }

Rect GetArticlePictureRect(int32_t top, uint32_t layout, int32_t slot) { return AtTop(kLayoutPictures, top, layout, slot); }

Rect GetArticleTextBoxRect(int32_t top, uint32_t layout, int32_t slot) {
    const Rect r = AtTop(kLayoutTexts, top, layout, slot);
    // An absent slot must leave before the sum below, which would turn width 0 into 16 and hide it
    // from DrawArticleText's test.
    if (r.w == 0) return r;
    // Converts pixels to 16 units per character with one character to spare: 312 gives 324 / 12 =
    // 27, so 432, and 456 gives 39, so 624. The height grows by 12 as well, from 156 to 168.
    return Rect{r.x, r.y, (r.w + 12) / 12 * 16, r.h + 12};
}

void DrawArticleText(int32_t top, uint32_t layout, int32_t slot, const char* text) {
    Panel* page = g_Magazine != nullptr ? g_Magazine->pagePanel : nullptr;
    const Rect r = GetArticleTextBoxRect(top, layout, slot);
    // With no magazine open, no text or no such slot, nothing is drawn and the caller is not told.
    if (page == nullptr || text == nullptr || r.w == 0) return;
    WritePageText(*page, r, text, kTextInk, 16, 2);
}

void DrawJoinedArticleText(int32_t top, uint32_t layout, uint32_t first, uint32_t second) {
    // The buffer is borrowed from the work heap for this one call and given back after the
    // drawing.
    void* buffer = g_WorkHeap.Alloc(kJoinedTextBytes);
    if (buffer == nullptr) {
        DrawArticleText(top, layout, 0, GetMessageText(first));
        return;
    }
    // Each message text is fetched after the one before is copied: they share one result buffer.
    char* text = static_cast<char*>(buffer);
    std::strncpy(text, GetMessageText(first), kJoinedTextBytes - 1);
    // strncpy writes no terminator when the text fills its limit, and strlen below depends on one.
    text[kJoinedTextBytes - 1] = '\0';
    const size_t used = std::strlen(text);
    // strncat adds its terminator beyond the count, hence the 1 taken off. After a first text of
    // 1000 bytes, 23 more fit and the terminator takes the last of the 1024; anything longer is
    // cut.
    std::strncat(text, GetMessageText(second), kJoinedTextBytes - 1 - used);
    DrawArticleText(top, layout, 0, text);
    g_WorkHeap.Free(buffer);
}

void DrawArticleTitle(int32_t x, int32_t top, uint32_t message) {
    Panel* page = g_Magazine != nullptr ? g_Magazine->pagePanel : nullptr;
    if (page == nullptr) return;
    SelectDefaultFont();
    page->SetTextColor(4, kTextInk, 0);
    page->DrawTextAt(x, top + 32, GetMessageText(message));
}

// The height is returned even when no page is open, so a caller can use it either way.
int32_t FrameArticle(int32_t top, uint32_t layout) {
    const int32_t height = GetArticleHeight(layout);
    Panel* page = g_Magazine != nullptr ? g_Magazine->pagePanel : nullptr;
    if (page != nullptr) {
        SelectDefaultFont();
        // The box begins 27 below the top and loses the same 27 in height, so it ends at the
        // article's lower edge: for layout 0 it is 197 high, from top + 27 to top + 224. The title
        // at top + 32 falls just inside.
        page->DrawBox(8, top + 27, 472, height - 27, 1, 0, kArticleFrameColour);
    }
    return height;
}
