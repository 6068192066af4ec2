// The import offers of breeding stock and the sale of the player's excess stock at the year end.
#pragma once

#include <cstdint>

#include "info/info_windows.h"

// Offers the pool broodmares to the player; what he does not buy goes to computer ranches.
void OfferImportedBroodmares();
// Brings at most one stallion from abroad into the pool, offers the pool stallions to the player
// and sends the rest to computer ranches.
void OfferImportedStallions();
// Sells the broodmares beyond the player's broodmare places.
void SellExcessBroodmares();
// Sells the stallions beyond the player's stallion places (all of them without a stud barn).
void SellExcessStallions();

// What a sold horse of the player brings from its market price: half of it, cut down to a
// multiple of 100, and at least 100.
uint32_t ComputeExcessSalePrice(uint32_t marketPrice);

// The stallion brought from abroad into the pool this year (moved to the pool ranch), or 450 when
// none: only while the pool is nearly empty and the domestic stud is small, and only a young,
// modest stallion whose line is strong abroad and rare at home.
uint32_t ImportStallionFromAbroad();

// The talks and windows of the offers and sales, reached through one table so that the flows run
// headless with scripted picks.
struct ImportOfferWindows {
    // A talk of the speaker (the ranch manager or the secretary) and a yes-or-no question: nonzero
    // for yes.
    void (*say)(int32_t speaker, uint32_t message);
    int (*ask)(int32_t speaker, uint32_t message);
    // The broodmare picker (ids ended by 2310) and the stallion list (ended by 450) with marks: the
    // number of marked horses, 0 or -1 when none. A mark is asked of `check` and an unmark
    // reported to `unmark` (either may be null); `options` are the picker flags (close, reopen).
    int32_t (*pickBroodmares)(uint16_t* ids, int32_t options, InfoCheckFn check, InfoUnmarkFn unmark);
    int32_t (*pickStallions)(uint16_t* ids, int32_t options, InfoCheckFn check, InfoUnmarkFn unmark);
    // Whether the position of the last picker's list is marked.
    int (*isMarked)(int32_t position);
    // The pool stallions nobody bought, with their fees.
    void (*showUnboughtStallions)(uint16_t* ids);
    // The horses sold for lack of room with what they brought.
    void (*showSoldBroodmares)(uint16_t* ids, const uint32_t* prices);
    void (*showSoldStallions)(uint16_t* ids, const uint32_t* prices);
};
// The windows of the game.
ImportOfferWindows DefaultImportOfferWindows();
// The windows in use; tests put scripted stand-ins in.
extern ImportOfferWindows g_ImportOfferWindows;
