// What message references read from the game: one entry per property code of each entity kind,
// the player's values, the date and the two fixed-slot sources.
#pragma once

#include <cstddef>
#include <cstdint>

#include "media/message_context.h"

// Number properties (codes 100-199, the ability codes 150-168 of the four horse kinds included)
// of entity `id`; 0 for a code the kind lacks.
uint32_t GetMsgEntityNumber(MsgSlotKind kind, uint16_t id, uint8_t code);
// Text properties (codes 200 and up, and the ability codes 169-170 of the horse kinds). Returns
// the text, or null for a code the kind lacks; `scratch` holds texts formatted here.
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

// Where the game's table accessor for a property is not built yet, the reference reads a
// placeholder (0, or an empty text). A probe, when installed, is told of every such read, so a
// test can see which entity and property a script asked for. The game installs none.
struct MsgPendingRead {
    int kind;          // MsgSlotKind, or -1 for the player and game
    uint16_t id;
    uint8_t code;
};
using MsgPendingProbe = void (*)(const MsgPendingRead& read);
void SetMsgPendingProbe(MsgPendingProbe probe);
