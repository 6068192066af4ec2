// The game installs the answers of every layer to the hook tables below it.
#include "game/game_hooks.h"

#include "breeding/breeding_hooks.h"
#include "breeding/market_view.h"
#include "customrace/custom_race_hooks.h"
#include "database/table_hooks.h"
#include "events/event_hooks.h"
#include "events/event_manager.h"
#include "game/auto_advance.h"
#include "game/crown_names.h"
#include "game/explanations.h"
#include "game/main_screen.h"
#include "game/main_screen_lists.h"
#include "game/main_screen_panels.h"
#include "game/save_slots.h"
#include "game/search_condition_editing.h"
#include "game/silks_editor.h"
#include "gamekit/program_entry.h"
#include "info/info_hooks.h"
#include "info/window_hooks.h"
#include "media/media_hooks.h"
#include "race/race_event_facts.h"
#include "season/main_screen_view.h"
#include "season/season_hooks.h"

void InstallGameHooks() {
    InstallMediaHooks();
    InstallInfoHooks();
    InstallBreedingHooks();
    InstallSeasonHooks();
    InstallRaceEventFacts();
    g_WindowHooks.editHorseNotes = EditHorseSearchConditions;
    g_WindowHooks.explainCompletionRates = ExplainCompletionRates;
    g_WindowHooks.editYoungHorseNote = EditYoungHorseNoteConditions;
    g_WindowHooks.isEventHappened = [](int category, uint32_t slot) {
        return EventManager::IsHappened(category, slot) ? 1 : 0;
    };
    g_EventHooks.chooseClubCrownNames = ChooseClubCrownNames;
    g_EventHooks.editSilks = [](uint32_t owner) { RunSilksEditor(owner, 0); };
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
}
