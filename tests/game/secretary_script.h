// The player's side of the secretary choice for scripted conversations: the answers of one default
// pass (the first secretary, confirmed).
#pragma once

#include "game/secretary_choice.h"
#include "tests/support/scripted_player.h"

namespace setup_script {

// The centre of a secretary's thumbnail.
inline Point SecretaryThumbnailCentre(uint32_t secretary) {
    const Point t = SecretaryThumbnailPosition(secretary);
    return Point{t.x + kSecretaryThumbnailSize / 2, t.y + kSecretaryThumbnailSize / 2};
}

// The guide's three texts, a click on secretary 0, yes, her greeting and the guide's last word.
inline void AnswerFirstSecretary(test_support::ScriptedPlayer& player) {
    player.Next().Next().Next();
    player.Click(SecretaryThumbnailCentre(0)).Yes().Next().Next();
}

}  // namespace setup_script
