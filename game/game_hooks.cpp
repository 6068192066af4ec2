// The game installs the answers of every layer to the hook tables below it.
#include "game/game_hooks.h"

#include "breeding/breeding_hooks.h"
#include "breeding/market_view.h"
#include "breeding/ranch_view.h"
#include "customrace/custom_race_hooks.h"
#include "database/storage/table_hooks.h"
#include "events/event_hooks.h"
#include "events/event_manager.h"
#include "events/event_tables.h"
#include "framework/layout_check.h"
#include "game/auto_advance.h"
#include "game/crown_names.h"
#include "game/explanations.h"
#include "game/main_screen.h"
#include "game/main_screen_lists.h"
#include "game/main_screen_panels.h"
#include "game/save_slots.h"
#include "game/search_condition_editing.h"
#include "game/silks_editor.h"
#include "game/system_menus.h"
#include "gamekit/program_entry.h"
#include "info/info_hooks.h"
#include "info/window_hooks.h"
#include "media/media_hooks.h"
#include "race/race_event_facts.h"
#include "season/main_screen_view.h"
#include "season/season_hooks.h"

namespace {

// The main screen's faults known to the layout check and accepted, each with its reason in
// docs/decisions/game.md.
const layout_check::KnownException kGameLayoutExceptions[] = {
    // The end-turn drawer opens over the lower end of the command column, its commands and an
    // event's notice (both positions are the main screen's written ones); its tab is where the
    // player's hand is then.
    {layout_check::Kind::kButton, "ButtonPanel / ", 0, "the window EndTurnDrawer"},
};

// The visit kinds' event categories: the person visited and the talk-done flag of each.
void SetVisitedPerson(int category, uint32_t id) {
    switch (category) {
    case kEventTrainerVisit: EventManager::SetTrainerVisit(static_cast<uint16_t>(id)); break;
    case kEventRanchVisit: EventManager::SetRanchVisit(static_cast<uint16_t>(id)); break;
    case kEventOwnerVisit: EventManager::SetOwnerVisit(static_cast<uint16_t>(id)); break;
    default: break;
    }
}

void RunVisitEvents(int category) {
    switch (category) {
    case kEventTrainerVisit: EventManager::trainerTalkDone = 0; break;
    case kEventRanchVisit: EventManager::ranchTalkDone = 0; break;
    case kEventOwnerVisit: EventManager::ownerTalkDone = 0; break;
    default: return;
    }
    EventManager::RunAll(category, 0);
}

}  // namespace

void InstallGameHooks() {
    InstallMediaHooks();
    InstallInfoHooks();
    InstallBreedingHooks();
    InstallSeasonHooks();
    InstallEventTables();
    InstallRaceEventFacts();
    g_WindowHooks.editHorseNotes = EditHorseSearchConditions;
    g_WindowHooks.explainCompletionRates = ExplainCompletionRates;
    g_WindowHooks.editYoungHorseNote = EditYoungHorseNoteConditions;
    g_WindowHooks.isEventHappened = [](int category, uint32_t slot) {
        return EventManager::IsHappened(category, slot) ? 1 : 0;
    };
    g_WindowHooks.runNameChangeMenu = RunNameChangeMenu;
    g_WindowHooks.drawRanchView = DrawRanchView;
    g_WindowHooks.setVisitedPerson = SetVisitedPerson;
    g_WindowHooks.runVisitEvents = RunVisitEvents;
    g_WindowHooks.browseRacehorsesFromList = BrowseRacehorsesFromList;
    g_WindowHooks.browseStallionsFromList = BrowseStallionsFromList;
    g_WindowHooks.browseBroodmaresFromList = BrowseBroodmaresFromList;
    g_WindowHooks.browseYoungHorsesFromList = BrowseYoungHorsesFromList;
    g_WindowHooks.explainFeature = ExplainFeature;
    g_WindowHooks.coverMainScreen = CoverMainScreen;
    g_EventHooks.chooseClubCrownNames = ChooseClubCrownNames;
    g_EventHooks.editSilks = [](uint32_t owner, int mode) { RunSilksEditor(owner, mode); };
    g_EventHooks.refreshStatusPanel = RefreshStatusPanel;
    g_TableHooks.closeAutoAdvanceScreen = CloseAutoAdvanceScreen;
    g_MainScreenView = {RefreshStatusPanel, RedrawMainScreen, RefreshMainScreen, AnimateAutoAdvanceGauges,
                        BrowseRacehorsesFromList};
    g_MarketView = {RefreshStatusPanel, ExplainFeature, [] { return static_cast<DialogWindow*>(new StatusPanel()); },
                    RefreshMainScreen, RedrawMainScreen};
    InstallGameWindowHook();
    g_CustomRaceHooks.loadSaveSlot = [](int slot) {
        return HasNoOldSaveParts(slot) && LoadSavePartA(slot) && LoadSavePartsBToG(slot) ? 1 : 0;
    };
    g_CustomRaceHooks.chooseSaveSlot = ChooseSaveSlot;
    layout_check::AddKnownExceptions(kGameLayoutExceptions);
}
