// What message references read from the game: one entry per property code of each entity kind,
// the player's values, the date and the two fixed-slot sources.
#pragma once

#include <cstddef>
#include <cstdint>

#include "media/message_context.h"

// Number properties (codes 100-199, the ability codes 150-168 of the four horse kinds included)
// of entity `id`; 0 for a code the kind lacks. An id beyond the kind's table or of a free slot
// reads 0 for every property taken from a record; the properties made from the id alone (id
// below the kind's count, id is n) still answer.
uint32_t GetMsgEntityNumber(MsgSlotKind kind, uint16_t id, uint8_t code);
// Text properties (codes 200 and up, and the ability codes 169-170 of the horse kinds). Returns
// the text, or null for a code the kind lacks; `scratch` holds texts formatted here. An id beyond
// the kind's table or of a free slot reads the empty text.
const char* GetMsgEntityText(MsgSlotKind kind, uint16_t id, uint8_t code, char* scratch, size_t scratchSize);

// The player and the game (kind code 54).
uint32_t GetMsgPlayerNumber(uint8_t code);
const char* GetMsgPlayerText(uint8_t code, char* scratch, size_t scratchSize);

// The date codes 201-206.
uint32_t GetMsgDateValue(uint8_t code);

// Sources of the fixed slots that every text sets: the player's secretary and the person of the
// player's ranch (ranch 41).
uint16_t GetMsgPlayerSecretary();
uint16_t GetMsgPlayerRanchPerson();
