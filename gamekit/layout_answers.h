// What the toolkit tells the layout check of its windows: which clickable regions are live
// buttons, and which windows pass over a screen (talks, questions, menus and name entries); and
// the game's texts written with half-width characters on purpose.
#pragma once

// Hands the answers to the layout check (the program's entry and the tests' main call it).
void InstallLayoutAnswers();
// When the program checks itself (RZQQV_LAYOUT_CHECK=1), hands the check the data set's table of
// where pictures print words, read from the installation folder; a table missing or unreadable
// leaves the check as it was (the program's entry calls it once the check is switched).
void InstallPictureTextAreas();
