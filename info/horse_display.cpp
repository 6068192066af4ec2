// The racehorse window's shared value and drawing functions.
#include "info/horse_display.h"

#include <algorithm>

#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/trainer.h"
#include "framework/strings.h"
#include "framework/text_format.h"
#include "framework/widget.h"
#include "gamekit/draw_helpers.h"
#include "gamekit/scroll_bar.h"
#include "media/message_context.h"
#include "media/message_text.h"

namespace {

// Turns a racehorse's stored data into short values and texts for display. The functions keep no
// state of their own, but the record line passes its four counts through the shared message
// registers.
constexpr uint32_t kRaceRecordMessage = 39000;
constexpr uint32_t kTrainerNone = 222;

}  // namespace

const char* FormatRaceRecordLine(uint32_t horse, char* out, size_t size) {
    // With a size of 0, size - 1 below would wrap to a huge length.
    if (!out || size == 0) return out;
    uint16_t counts[4] = {};
    GetHorseRaceRecord(horse, counts);
    // Registers 0 to 3 must be filled before the message text is fetched, and their former
    // contents are lost.
    for (uint32_t i = 0; i < 4; ++i) SetMsgRegister(counts[i], i);
    StrCopyN(out, GetMessageText(kRaceRecordMessage), static_cast<uint32_t>(size - 1));
    return out;
}

int32_t GetHorseWeightChange(uint32_t horse) {
    const uint16_t code = static_cast<uint16_t>(GetHorseLastRace(horse));
    if (!IsRaceCodeValid(code) || !IsRaceCodeRacingAge(code)) return kNoWeightChange;
    const uint32_t age = GetHorseAge(horse), codeAge = GetCodeAge(code);
    // An age above the horse's present one would make the unsigned subtraction below wrap.
    if (codeAge > age) return kNoWeightChange;
    const uint32_t yearsAgo = age - codeAge;
    // A result that no longer holds the horse (overwritten, or a damaged save) gives no change
    // rather than a weight read from another runner's place.
    const uint32_t place = FindResultRunner(code, horse, yearsAgo);
    if (place >= kResultPlaces) return kNoWeightChange;
    // Both weights are made signed first so that a loss stays negative: 470 now against 476 then
    // gives -6.
    return static_cast<int32_t>(GetHorseWeight(horse)) - static_cast<int32_t>(GetResultBodyWeight(code, place, yearsAgo));
}

void FormatWeightChange(int32_t change, char (&out)[16]) {
    out[0] = '\0';
    if (change == kNoWeightChange) return;
    const char* sign = change > 0 ? "＋" : change < 0 ? "－" : "±";
    FormatString(out, "(%s%d)", sign, change < 0 ? -change : change);
}

bool CanShowHorseAptitudes(uint32_t horse) {
    const uint32_t trainer = GetHorseTrainer(horse);
    const int32_t grade = trainer < kTrainerNone ? static_cast<int32_t>(GetTrainerJudgement2Grade(trainer)) : 0;
    // A trainer of grade 3 and growth type 1 need 2 + 5 + 1 = 8 starts.
    const int32_t t = std::max(5 - grade, 0);
    const uint32_t growth = GetHorseGrowthType(horse);
    if (growth > 3) return false;
    const int32_t starts = static_cast<int32_t>(GetHorseRaceRecord(horse, nullptr));
    return starts >= t + 5 + static_cast<int32_t>(growth);
}

uint32_t RaceListYear(uint32_t yearMod10000, uint32_t codeAge, uint32_t horseAge) {
    // Adding 101 keeps the sum from going below zero and counts the year one up: 2005, race age 3
    // and present age 5 give 2104, shown as 4.
    return (yearMod10000 + codeAge + 101 - horseAge) % 100;
}

// A month is four weeks, rounded down, so 11 weeks read as 2 months.
void FormatRestWeeks(uint32_t weeks, char (&out)[32]) {
    if (weeks < 4)
        FormatString(out, "放牧  %y週間", static_cast<int32_t>(weeks));
    else
        FormatString(out, "放牧  %yカ月", static_cast<int32_t>(weeks / 4));
}

void DestroyHitRegionPart(VScrollBar& bar) {
    if (bar.owner) bar.owner->RemoveChild(&bar);
}
