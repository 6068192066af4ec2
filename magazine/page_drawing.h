// Small drawing steps every magazine page shares: the open magazine's page surface, filled bands,
// frames and rules, formatted text at a place and text wrapped into a box.
#pragma once

#include <cstdint>
#include <cstring>

#include "database/entities/owner.h"
#include "framework/font.h"
#include "framework/text_format.h"
#include "framework/widget.h"
#include "magazine/magazine_window.h"

// A text wrapped into a box of a page surface, in a colour and font (0 keeps the current one).
void WritePageText(Panel& page, const Rect& r, const char* text, uint16_t colour, int32_t lineHeight, int font);

namespace magazine_draw {

constexpr uint16_t kWhite = 0x7FFF;
constexpr int kSmallFont = 2;

inline Panel* Surface() { return g_Magazine != nullptr ? g_Magazine->pagePanel : nullptr; }
inline MagazineData* Data() { return g_Magazine != nullptr ? g_Magazine->data : nullptr; }

inline void Band(Panel& p, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour) {
    p.DrawBox(x, y, w, h, 0, 0, colour);
}
inline void Frame(Panel& p, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour) {
    p.DrawBox(x, y, w, h, 1, 0, colour);
}
inline void Rule(Panel& p, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour) {
    p.DrawLine(x1, y1, x2, y2, 0xFFFF, 0, colour);
}
inline void Ink(Panel& p, uint16_t colour) { p.SetTextColor(4, colour, 0); }

// An owner as the tables show it: the alias when there is one.
inline const char* OwnerLabel(uint32_t owner) {
    if (owner >= kOwnerCount) return "";
    return HasOwnerAlias(owner) ? GetOwnerAlias(owner) : GetOwnerName(owner);
}

// A table's money column of eight bytes of the table font, its amounts written as money is written
// everywhere ("1億6633万"; longer than nine bytes, "123億4567万", in whole 億, short of the column's
// rule). A column that holds an amount of nine bytes is written whole in the 10-pixel gothic, which
// holds nine, so that its amounts read in one type; the column is told its amounts first.
class MoneyColumn {
public:
    void Add(int64_t amount) { narrow_ = narrow_ || std::strlen(Written(amount, kColumnBytes).text) > size_t{kColumnBytes}; }
    void Draw(Panel& p, int32_t x, int32_t y, int64_t amount) const {
        if (!narrow_) {
            p.DrawTextAt(x, y, Written(amount, kColumnBytes).text);
            return;
        }
        const CurrentFont table = g_CurrentFont;
        SelectFont(kNarrowFont);
        p.DrawTextAt(x, y + 1, Written(amount, kColumnBytes + 1).text);
        g_CurrentFont = table;
    }

private:
    static constexpr int32_t kColumnBytes = 8;
    static constexpr int kNarrowFont = 10;
    static MoneyText Written(int64_t amount, int32_t width) {
        MoneyText text(amount, {.width = width});
        if (std::strlen(text.text) > size_t{kColumnBytes + 1})
            text = MoneyText(amount / kManPerOku * kManPerOku, {.width = width});
        return text;
    }
    bool narrow_ = false;
};

template <typename... Args>
void Text(Panel& p, int32_t x, int32_t y, const char* format, const Args&... args) {
    char line[128];
    FormatString(line, sizeof line, format, args...);
    p.DrawTextAt(x, y, line);
}

}  // namespace magazine_draw
