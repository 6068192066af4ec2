// The weekly magazine's window object as the page builders see it: the open magazine, the
// computed bits of its pages and sections, its contents headlines and its page surface.
#include "magazine/magazine_window.h"

#include "framework/strings.h"

MagazineWindow* g_Magazine = nullptr;

namespace {

constexpr uint16_t kPagePaper = 0x7FFF;

}  // namespace

// ---- Computed bits and headlines -------------------------------------------------------------------

void SetPageComputed(uint32_t page) {
    if (g_Magazine && page < 32) g_Magazine->computedPages |= 1u << page;
}
int IsPageComputed(uint32_t page) {
    return g_Magazine && page < 32 && (g_Magazine->computedPages >> page & 1u) ? 1 : 0;
}
void SetSectionComputed(uint32_t section) {
    if (g_Magazine && section < 32) g_Magazine->computedSections |= 1u << section;
}
int IsSectionComputed(uint32_t section) {
    return g_Magazine && section < 32 && (g_Magazine->computedSections >> section & 1u) ? 1 : 0;
}

void SetContentsHeadline(MagazineData& data, int32_t index, int32_t link, const char* text, int32_t scroll) {
    if (index < 0 || index >= kMagazineHeadlineCount) return;
    data.headlineLink[index] = link;
    data.headlineScroll[index] = scroll;
    data.headlineValid[index] = 1;
    // Texts carry names from other players' files: copied as they are, never read as a format.
    char* out = data.headlineText[index];
    StrCopyN(out, text != nullptr ? text : "", kHeadlineBytes - 1);
}

void SetContentsHeadline(int32_t index, int32_t link, const char* text, int32_t scroll) {
    if (g_Magazine && g_Magazine->data) SetContentsHeadline(*g_Magazine->data, index, link, text, scroll);
}

int IsHeadlineValid(int32_t index) {
    if (!g_Magazine || !g_Magazine->data || index < 0 || index >= kMagazineHeadlineCount) return 0;
    return g_Magazine->data->headlineValid[index] != 0 ? 1 : 0;
}

void SetHeadlineScroll(int32_t index, int32_t scroll) {
    if (!g_Magazine || !g_Magazine->data || index < 0 || index >= kMagazineHeadlineCount) return;
    g_Magazine->data->headlineScroll[index] = scroll;
}

// ---- The page surface --------------------------------------------------------------------------------

void MagazinePagePanel::Paint() { DrawBox(0, 0, sharedGeom.w, sharedGeom.h, 0, 0, kPagePaper); }
