// The secretary choice, played headless: hovering and refusing change nothing stored, a right
// click does not end the screen, and the secretary confirmed with yes is the one stored.
#include <gtest/gtest.h>

#include "database/storage/game_state.h"
#include "game/secretary_choice.h"
#include "tests/game/new_game_choice_screen.h"
#include "tests/game/secretary_script.h"
#include "tests/support/golden.h"
#include "tests/support/scripted_player.h"

namespace {

using setup_script::SecretaryThumbnailCentre;
using test_support::ScriptedPlayer;

class SecretaryChoice : public setup_test::NewGameChoiceScreen {};

TEST_F(SecretaryChoice, OnlyAConfirmedChoiceIsStored) {
    std::vector<uint32_t> storedOnTheWay;
    auto note = [&storedOnTheWay](plat::null::NullPlatform&, uint64_t) {
        storedOnTheWay.push_back(GetPlayerSecretary());
    };
    ScriptedPlayer player(*platform_);
    player.Next().Next().Next();
    // Hovering previews secretary 1: her large picture and the frame round her thumbnail.
    player.Then([](plat::null::NullPlatform& p, uint64_t now) {
        const Point at = SecretaryThumbnailCentre(1);
        plat::Event move{plat::EventKind::MouseMove};
        move.x = at.x;
        move.y = at.y;
        p.input.Push(move, now);
    });
    player.Then([&](plat::null::NullPlatform& p, uint64_t now) {
        note(p, now);
        test_support::ExpectPresentedMatchesGolden("game_secretary_choice");
    });
    // Secretary 2 refused, a right click on the screen, then secretary 2 confirmed.
    player.Click(SecretaryThumbnailCentre(2)).No().Next();
    player.Then(note);
    player.RightClick(Point{400, 300});
    player.Then(note);
    player.Click(SecretaryThumbnailCentre(2)).Yes().Next().Next();
    Play(player, ChooseSecretary);
    EXPECT_EQ(storedOnTheWay, (std::vector<uint32_t>{0, 0, 0}));
    EXPECT_EQ(GetPlayerSecretary(), 2u);
}

TEST_F(SecretaryChoice, TheDefaultPassTakesTheFirstSecretary) {
    SetPlayerSecretary(2);
    ScriptedPlayer player(*platform_);
    setup_script::AnswerFirstSecretary(player);
    Play(player, ChooseSecretary);
    EXPECT_EQ(GetPlayerSecretary(), 0u);
}

}  // namespace
