// What the information windows ask of the layers above them: the one hook table of info/. The
// season's ranch-manager remarks and the mating checks of the breeding layer answer here; the game
// installs them at start-up. An entry nobody installed answers as the windows do on their own: no
// remark, the mating allowed, no comment on it, no mating agreed, no results screen, no notes, no
// planner, no sale, a mating preview of zeros, nothing learnt, no event happened, no explanation,
// no stable reserved, no note edited, no renaming, no ranch scene, no visit events, no lists, no
// planned race, the price as it is and nothing covered.
#pragma once

#include <cstdint>

class Panel;

struct WindowHooks {
    // The remarks on a stallion during the year-end lists (activity mode 2), the import offers
    // (mode 5) and the sale of excess stock (mode 6).
    void (*talkStallionRemark)(uint32_t stallion);
    void (*talkStallionProspects)(uint32_t stallion);
    void (*talkStallionStanding)(uint32_t stallion);
    // Whether the stallion may mate the broodmare; a refusal has already been told.
    int (*checkMatingAllowed)(uint32_t stallion, uint32_t broodmare);
    // The ranch manager's comment on the planned mating (with `ask`, the question whether to mate
    // and its answer).
    int (*composeMatingComment)(uint32_t broodmare, uint32_t stallion, int ask);
    // The check and the question of the player's mating under way: nonzero when he agrees.
    int (*confirmMating)(uint32_t stallion);
    // The screen of the mating results over the covered broodmares (ended by 2310), until closed.
    void (*showMatingResults)(uint16_t* broodmares);
    // The player's notes on a racehorse (the search conditions of its player-horse slot), with
    // the first-use explanation when `explain` is set.
    void (*editHorseNotes)(uint32_t horse, int explain);
    // The race-schedule planner of a racehorse of the player: nonzero when the plan changed.
    int (*runRotationPlanner)(uint32_t horse);
    // The remarks on a broodmare during the year-end lists (activity mode 2), the import offers
    // (mode 5) and the sale of excess stock (mode 6), and the broodmare sale's own (mode 10).
    void (*talkBroodmareCondition)(uint32_t mare);
    void (*talkBroodmareValue)(uint32_t mare);
    void (*talkBroodmareOutlook)(uint32_t mare);
    void (*runSingleBroodmareSale)(uint32_t mare);
    // The mating preview of the stallion and the broodmare: its fourth (soundness) and fifth
    // (potential) values.
    void (*previewMating)(uint32_t stallion, uint32_t mare, uint32_t* fourth, uint32_t* fifth);
    // What the player's purchases and sales of broodmares teach his tastes.
    void (*learnMareSpeedTaste)(uint32_t mare, uint32_t taken);
    void (*learnMareTaste)(uint32_t mare, int32_t share);
    void (*learnMareCoatTaste)(uint32_t mare);
    // Whether the event of the category and slot has happened.
    int (*isEventHappened)(int category, uint32_t slot);
    // The young-horse sale's consultation about a horse on sale, asked from its information window
    // while the summer or the December sale runs.
    void (*runSingleYoungHorseSale)(uint32_t horse);
    // The race proposed from the race information window to the planner that opened the week's
    // races: nonzero when the trainer takes it into the schedule.
    int (*proposeRace)(uint16_t code);
    // The first-use explanation of the trophy room's completion rates.
    void (*explainCompletionRates)();
    // The stable reservation of one of the player's young horses (its name and trainer), asked
    // from its information window.
    void (*reserveStableForYoungHorse)(uint32_t youngHorse);
    // The player's search conditions of a young-horse note (slot 0-39).
    void (*editYoungHorseNote)(uint32_t note);
    // The name change menu of an owner, asked from the owner window.
    void (*runNameChangeMenu)(uint32_t owner);
    // The visits of the main screen: the scene of a detailed ranch drawn on a panel, the visited
    // person set for the event engine (category 7 trainer, 8 ranch, 9 owner), that visit's events
    // run (its talk-done flag cleared first), and the list loops over the person's horses.
    void (*drawRanchView)(Panel& panel, uint32_t ranch);
    void (*setVisitedPerson)(int category, uint32_t id);
    void (*runVisitEvents)(int category);
    void (*browseRacehorsesFromList)(uint32_t count, uint16_t* ids, uint32_t flags);
    void (*browseStallionsFromList)(uint32_t count, uint16_t* ids, uint32_t flags);
    void (*browseBroodmaresFromList)(uint32_t count, uint16_t* ids, uint32_t flags);
    void (*browseYoungHorsesFromList)(uint32_t count, uint16_t* ids, uint32_t flags);
    // The first-use explanation `number` of the game's features.
    void (*explainFeature)(uint32_t number);
    // The race schedule of one of the player's racehorses against today: whether a planned race
    // lies `weeks` or less away, and those races taken out of the stored schedule.
    int (*hasPlannedRaceWithin)(uint32_t horse, uint32_t weeks);
    void (*removePlannedRacesWithin)(uint32_t horse, uint32_t weeks);
    // A sale price as the trainer judges it for a horse of the speed (unscaled when nobody answers).
    uint32_t (*scaleSalePrice)(uint32_t trainer, uint32_t speed, uint32_t price);
    // A list or an information window covering the whole screen opens (1) or closes (0): what the
    // screen below shows of its own panels must not peek out between the window's panels.
    void (*coverMainScreen)(int covered);
};

extern WindowHooks g_WindowHooks;

// Every entry back to its answer before the layers above are up.
void ResetWindowHooks();
