// The race options: the trainer's advice and the dialog over the horse's player-horse slot.
#include "info/race_option_dialog.h"

#include <algorithm>

#include "database/horse_extra_slots.h"
#include "database/racehorse.h"
#include "database/racehorse_rules.h"
#include "database/trainer.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "info/window_hooks.h"
#include "media/message_context.h"

namespace {

constexpr uint16_t kOptionColours[9] = {0, 29596, 9513, 28672, 5437, 32675, 9024, 32483, 32156};

}  // namespace

uint16_t GetRaceOptionColour(uint32_t value) { return value <= 8 ? kOptionColours[value] : 0; }

void ReplaceColour(uint16_t* pixels, uint32_t count, uint16_t from, uint16_t to) {
    std::replace(pixels, pixels + count, from, to);
}

uint32_t RaceOptionTemperGrade(uint32_t horse, uint32_t trainer) {
    const uint32_t starts = GetHorseRaceRecord(horse, nullptr);
    uint32_t g = std::min<uint32_t>(starts * GetHorseTemper2(horse) / 15 + GetHorseTemper1(horse), 3);
    if (g >= 3) return g;
    const uint32_t j = GetTrainerJudgement2(trainer);
    bool rises;
    if (j == 6 || j == 7) {
        rises = horse % 3 == 0;
    } else if (j == 8 || j == 9) {
        rises = horse % 4 == 0;
    } else if (j == 10) {
        rises = false;
    } else {
        rises = horse % 2 == 0;
    }
    return rises ? g + 1 : g;
}

uint32_t ChooseRaceOptionAdvice(uint32_t g, uint32_t a, uint32_t c, int d, bool lowGuts) {
    // By the options: the message for g = 3, for g below 2 (plain and with low guts) and for g = 2
    // (plain and with low guts); 0 where g = 2 speaks as g below 2.
    struct Row {
        uint32_t top, lowPlain, lowGutsMsg, twoPlain, twoGuts;
    };
    static constexpr Row kNone{2100, 2101, 2101, 2103, 2102};
    static constexpr Row kOnlyC{2107, 2109, 2108, 0, 0};
    static constexpr Row kOnlyA{2104, 2106, 2105, 0, 0};
    static constexpr Row kBoth{2110, 2112, 2111, 0, 0};
    static constexpr Row kAWithD{2113, 2114, 2115, 0, 0};
    static constexpr Row kDOther{2116, 2117, 2117, 2118, 2119};
    const Row* row;
    if (!d) {
        row = a == 0 ? (c == 0 ? &kNone : &kOnlyC) : (c == 0 ? &kOnlyA : &kBoth);
    } else {
        row = a != 0 && c == 0 ? &kAWithD : &kDOther;
    }
    if (g >= 3) return row->top;
    if (g == 2 && row->twoPlain != 0) return lowGuts ? row->twoGuts : row->twoPlain;
    return lowGuts ? row->lowGutsMsg : row->lowPlain;
}

void TellRaceOptionAdvice(uint32_t horse) {
    const uint32_t trainer = GetHorseTrainer(horse);
    const uint32_t g = RaceOptionTemperGrade(horse, trainer);
    const uint32_t m = ChooseRaceOptionAdvice(g, GetHorseRaceOptionA(horse), GetHorseRaceOptionC(horse),
                                              IsHorseRaceOptionD(horse), GetHorseGuts2(horse) < 2);
    SetMsgRacehorse(static_cast<uint16_t>(horse), 0);
    SetMsgTrainer(static_cast<uint16_t>(trainer), 0);
    GetDialogue().Say(TrainerSpeaker(static_cast<int32_t>(trainer)), m);
}

// Least form: the dialog itself is not there yet; the order gives the advice and changes nothing.
int32_t RunRaceOptionDialog(uint32_t horse) {
    if (IsHorseBeforeStable(horse)) {
        SetMsgRacehorse(static_cast<uint16_t>(horse), 0);
        GetDialogue().Say(TrainerSpeaker(static_cast<int32_t>(GetHorseTrainer(horse))), 2099);
        return 0;
    }
    g_WindowHooks.explainFeature(25);
    TellRaceOptionAdvice(horse);
    return 0;
}
