// The player's side of the crown-name step for scripted conversations: where the rows of its menus
// are, and the answers of a pass with no crown name or with one.
#pragma once

#include <string>

#include "framework/geometry.h"
#include "tests/support/scripted_player.h"

namespace setup_script {

// The centre of row `row` of the step's menus: three rows, centred across the screen from y 120,
// no cancel row.
inline Point CrownNameMenuRow(int row) { return Point{400, 120 + 24 + 24 * row}; }

// Crown names, with the guide's talk window open: "使用しない", then yes to the question.
inline void AnswerNoCrownNames(test_support::ScriptedPlayer& player) { player.Click(CrownNameMenuRow(0)).Yes(); }

// One crown name (Shift-JIS katakana) before the horse's name, and yes to its preview.
inline void AnswerOneCrownNameBefore(test_support::ScriptedPlayer& player, const std::string& name) {
    player.Click(CrownNameMenuRow(1)).Type(name).Yes();
    player.Click(CrownNameMenuRow(0)).Yes();
}

}  // namespace setup_script
