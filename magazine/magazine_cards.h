// The magazine's cards (a picture or portrait scaled into a rectangle with one or two caption
// lines under it) and the small services its articles share: a racehorse's expectation for a
// distance, the leading fresh stallion and broodmare, and the race of a milestone win.
#pragma once

#include <cstdint>

#include "magazine/magazine_data.h"

class Panel;

// Horse cards: captions under the picture at (x, y + h + 4) and (x, y + h + 20). A none id draws
// nothing; with `text` 0 only the picture is drawn.
void DrawHorseCard(Panel& s, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t horse, int text, int ownerLine);
void DrawStallionCard(Panel& s, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t stallion, int text);
void DrawMareCard(Panel& s, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t mare, int text);
void DrawYoungHorseCard(Panel& s, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t young, int text);
// Person cards: captions at y + 124 and y + 136 under the portrait.
void DrawOwnerCard(Panel& s, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t owner, int text);
void DrawBreederCard(Panel& s, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t ranch, int text);
void DrawJockeyCard(Panel& s, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t jockey, int text);
void DrawTrainerCard(Panel& s, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t trainer, int text);

// A racehorse's expectation for a race of `distance` metres: class earnings, its last placing,
// popularity, speed, strength and how the distance fits it.
uint32_t GetRaceExpectation(uint32_t horse, uint32_t distance);
// The best new home stallion by stud fee (450 when none) and broodmare by value (2310 when none).
uint32_t FindLeadingFreshStallion();
uint32_t FindLeadingFreshBroodmare();
// The race of the milestone subject's last hundredth win last week and the subject's rank (once
// per opening).
void FindMilestoneWin(MagazineData& data);
