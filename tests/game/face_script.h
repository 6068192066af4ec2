// The player's answers when he takes stock face n (0-47) of the face choice: the guide's two
// words, the page buttons (one step back for the last page, else forward), the face's cell and
// yes to the question.
#pragma once

#include <cstdint>

#include "game/face_choice.h"
#include "tests/support/scripted_player.h"

namespace face_script {

// The page buttons and the face's cell.
inline void ClickStockFace(test_support::ScriptedPlayer& player, int32_t n) {
    const int32_t page = n / kFacesPerPage;
    const int32_t cell = n % kFacesPerPage;
    if (page == 3) {
        player.Click(Point{704 + 20, 527 + 32});
    } else {
        for (int32_t i = 0; i < page; ++i) player.Click(Point{744 + 20, 527 + 32});
    }
    const Rect r = FaceCellRect(cell);
    player.Click(Point{r.x + r.w / 2, r.y + r.h / 2});
}

inline void ChooseStockFace(test_support::ScriptedPlayer& player, int32_t n) {
    player.Next().Next();
    ClickStockFace(player, n);
    player.Yes();
}

}  // namespace face_script
