// What the toolkit tells the layout check of its windows: which clickable regions are live
// buttons, and which windows pass over a screen (talks, questions, menus and name entries); and
// the game's texts written with half-width characters on purpose.
#pragma once

// Hands the answers to the layout check (the program's entry and the tests' main call it).
void InstallLayoutAnswers();
