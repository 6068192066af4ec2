// The shared drawing steps of the magazine's pages that are not small enough to stay inline.
#include "magazine/page_drawing.h"

#include "framework/font.h"
#include "gamekit/text_box.h"

void WritePageText(Panel& page, const Rect& r, const char* text, uint16_t colour, int32_t lineHeight, int font) {
    if (text == nullptr || page.target == nullptr) return;
    if (font != 0) SelectFont(font);
    TextBox box;
    box.Attach(page.target->GetScreenId(), page.target, r);
    box.SetColours(colour, 0);
    box.WriteText(text, 0, lineHeight);
    if (font != 0) SelectDefaultFont();
}
