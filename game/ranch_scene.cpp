// The ranch scene behind the main screen and the horse figures on its pasture.
#include "breeding/ranch_view.h"
#include "database/ranch.h"
#include "game/main_screen.h"

void MainScreen::DrawRanchScene() {
    // Least form: the ranch alone, without the notable-horse pictures.
    DrawRanchView(*this, kRanchPlayer);
}

void MainScreen::PlaceRanchHorses() {
    // Least form: the pasture stays empty.
}

void MainScreen::RemoveFigures() {}
