// The player's 47 personal parameters in the game-state block, their mirror into the player's
// owner-parameter row with its integrity mark, the shortcuts to the player's ranch and the choice
// of the player's two trainers.
#pragma once

#include <cstdint>

// ---- New game ------------------------------------------------------------------------------------
// The game-state block's new-game values (ResetGameStateBlock) and, when the owner tables are
// there, the player's and the partner club's owner records with the player's row 56.
void ResetGameState();

// ---- Parameters ------------------------------------------------------------------------------------
uint32_t GetPlayerParam(uint32_t i);
// Stores v (0-220 for 0-33, 0-100 for 34-46) and mirrors it into row 56; with verify set the row
// is checked against its stored check value first and the new value is stored afterwards.
void SetPlayerParam(uint32_t i, uint32_t v, uint32_t verify);
// Both do nothing while the automatic advance runs; they return the parameter's value.
uint32_t AddPlayerParam(uint32_t i, uint32_t amount);
uint32_t SubPlayerParam(uint32_t i, uint32_t amount);
void MirrorPlayerParam(uint32_t i, uint32_t verify);
// The level a player parameter is written into row 56 with (the table of levels), and the
// weighted level of parameters 8-14 that becomes owner parameter 9.
uint32_t GetPlayerParamLevel(uint32_t i);
uint32_t GetPlayerWeightedLevel();

// ---- The integrity mark of row 56 ----------------------------------------------------------------
void SetParamCheckValue();
void VerifyParamCheckValue();

// ---- The player's ranch and trainers -------------------------------------------------------------
uint32_t GetPlayerRanchManager();
uint32_t GetPlayerStallionCapacity();
uint32_t GetPlayerBroodmareCapacity();
void AssignPlayerTrainers();
