// The shared drawing steps of the magazine's pages that are not small enough to stay inline.
#include "magazine/page_drawing.h"

#include <string>

#include "framework/font.h"
#include "framework/text_format.h"
#include "gamekit/text_box.h"

void WritePageText(Panel& page, const Rect& r, const char* text, uint16_t colour, int32_t lineHeight, int font) {
    if (text == nullptr || page.target == nullptr) return;
    if (font != 0) SelectFont(font);
    // Prose writes its numbers in full-width digits, as a line of talk does ("大レース１勝目").
    std::string wide(text);
    wide.resize(2 * wide.size() + 1);
    wide.resize(static_cast<size_t>(WidenDigits(wide.data(), wide.size())));
    TextBox box;
    box.Attach(page.target->GetScreenId(), page.target, r);
    box.SetColours(colour, 0);
    box.WriteText(wide.c_str(), 0, lineHeight);
    if (font != 0) SelectDefaultFont();
}
