// The talks of a horse sale that the sale screens do not own: the choice of the trainer who goes to
// the sale with the player, that trainer's form, and the secretary's word on a horse the player
// may not bid for.
#pragma once

#include <cstdint>

// The accompanying trainer of the summer and the broodmare sale, or 222 when the player has no
// trainer to ask (none of the home stables' main trainers regards him above 1).
uint32_t ChooseSaleTrainer();
// The same for the December sale, where only the five best-disposed trainers come along.
uint32_t ChooseDecemberSaleTrainer();
// The trainer is in form when one of his racehorses has won a race that counts for his judgement
// since the form week of this sale kind; sets the sale's form week and form flag.
void SetSaleTrainerForm(uint32_t trainer);

// The secretary says why the player may not bid for the horse.
void ExplainSummerSaleRefusal(uint32_t horse);
void ExplainDecemberSaleRefusal(uint32_t horse);
