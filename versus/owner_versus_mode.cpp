// The owner-versus mode: the kind menu and its explanations, the participant setup loop, and the
// week loop of the game up to its last week.
#include "versus/owner_versus_mode.h"

#include <new>

#include "database/entities/broodmare.h"
#include "database/rules/sire_line_shares.h"
#include "database/storage/calendar.h"
#include "database/rules/database_files.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_names.h"
#include "database/entities/owner.h"
#include "database/entities/owner_params.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_entry.h"
#include "database/rules/horse_entries.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/storage/static_objects.h"
#include "database/storage/versus_state.h"
#include "database/entities/young_horse.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/memory.h"
#include "framework/wait.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "versus/owner_versus_screen.h"
#include "versus/versus_common.h"
#include "versus/versus_options_dialog.h"
#include "versus/versus_registration_window.h"
#include "versus/versus_reports.h"
#include "versus/versus_roster.h"
#include "versus/versus_season.h"
#include "versus/versus_selections.h"

namespace {

constexpr uint32_t kMessageKindPrompt = 60014;
constexpr uint32_t kMessageExplainPrompt = 60015;
constexpr uint32_t kMessageExplainEnd = 60016;
constexpr uint32_t kMessageNoRoom = 60032;
constexpr int32_t kLeave = 3;

uint32_t GuideSpeaker() { return SpecialSpeaker(0); }

// Owners 40-47 with their ranches and ranch people, and the created names, as a fresh setup needs.
void ClearVersusOwners() {
    for (uint32_t i = 0; i < kVersusParticipants; ++i) {
        ClearOwner(kVersusFirstOwner + i);
        ClearRanch(25 + i);
        ClearRanchPerson(78 + i);
        ClearOwnerParams(kVersusFirstOwner + i);
    }
    ClearCreatedNames();
}

// The owners of this game the players may choose (and whose ratings start at 1): in use, at home
// or in the other home region, neither the player, the partner club nor a stored profile.
bool IsChoosableOwner(uint32_t owner) {
    if (owner >= kOwnerDetailedCount || IsPlayerOwner(owner) || IsPartnerOwner(owner) || IsRegisteredOwnerId(owner))
        return false;
    return !IsOwnerSlotEmpty(owner) && GetOwnerAffiliation(owner) <= 1;
}

void ResetVersusOwnerRatings() {
    for (uint32_t owner = 0; owner < kOwnerDetailedCount; ++owner)
        if (IsChoosableOwner(owner)) SetOwnerRating(owner, 1);
}

// Every horse back to the start of a season: no bookings, pregnancies, races or rests, and no
// young horse with an owner; the start selections hand them out afresh.
void ResetVersusWorld() {
    for (uint32_t s = 0; s < kStallionNone; ++s) {
        SetStallionBookFullFlag(s, 0);
        SetStallionMatingsThisYear(s, 0);
    }
    for (uint32_t b = 0; b < kBroodmareNone; ++b) {
        SetBroodmareMate(b, kStallionNone);
        SetBroodmarePregnancy(b, 0);
    }
    for (uint32_t r = 0; r < kRacehorseCount; ++r) {
        ClearHorseNextRace(r);
        if (r >= kRacehorseLightFirst) continue;
        ClearHorseRestWeeks(r);
        SetHorseRestReason(r, 0);
        SetHorsePlace(r, 0);
    }
    for (uint32_t y = 0; y < kYoungHorseNone; ++y) SetYoungHorseOwner(y, kOwnerCount);
    ClearVersusDamMarks();
    CountPlannedRunners();
    ClearRaceRights();
    RefreshSireLineShares();
}

// The week of a calendar date as the loop counts them.
void SetVersusDate(uint32_t year, uint32_t period, uint32_t week) {
    SetYearCounter(year);
    SetPeriodCounter(period);
    SetWeekCounter(week);
}

// One setup round: the kind, the participants, the options. 1 when a game is to be played, 0 to
// ask again, -1 to leave the mode.
int RunSetupRound() {
    ClearVersusOwners();
    const int32_t choice = ChooseVersusKind();
    if (choice == kLeave) return -1;
    SubHeapBuffer block(g_WorkHeap, kOwnerVersusStateBytes);
    if (block.Data() == nullptr) {
        // Without room for the roster no setup can run; the players are told and asked again.
        GetDialogue().Say(GuideSpeaker(), kMessageNoRoom);
        return 0;
    }
    g_VersusState = new (block.Data()) OwnerVersusState;
    g_VersusState->ClearAll();
    const int registered = choice == 0 ? RunLocalVersusSetup() : RunInternetVersusSetup();
    g_VersusState = nullptr;
    block.Release();
    if (!registered) return 0;
    return RunVersusOptionsDialog() ? 1 : 0;
}

}  // namespace

void RunOwnerVersusMode() {
    {
        ScopedUpdateHold hold;
        DrawVersusBackdrop(21);
    }
    OwnerVersusMain();
    SetSoundOn(1);
}

void OwnerVersusMain() {
    LoadStartData(1);
    ResetVersusOwnerRatings();
    SetMusicOn(1);
    SetSoundOn(1);
    for (;;) {
        const int round = RunSetupRound();
        if (round < 0) return;
        if (round > 0) break;
    }
    OwnerVersusLoop();
    ShowFinalVersusRanking();
}

int32_t ChooseVersusKind() {
    static const char* const kKinds[] = {"ローカル対戦", "インターネット対戦", "説明を聞く"};
    Dialogue& d = GetDialogue();
    int32_t choice = kLeave;
    d.Open(GuideSpeaker());
    for (;;) {
        d.Prompt(GuideSpeaker(), kMessageKindPrompt);
        WaitForRelease(g_MainWindowId);
        MenuRequest menu;
        menu.count = 3;
        menu.labels = kKinds;
        menu.visibleRows = 10;
        const int32_t row = d.Menu(menu);
        if (row == 2) {
            ExplainVersusMode();
            continue;
        }
        choice = row < 0 ? kLeave : row;
        break;
    }
    d.Close();
    return choice;
}

void ExplainVersusMode() {
    static const char* const kTopics[] = {"馬主対戦モード", "ローカル対戦", "インターネット対戦"};
    static const uint32_t kFirst[] = {60017, 60021, 60024};
    static const uint32_t kLast[] = {60020, 60023, 60029};
    Dialogue& d = GetDialogue();
    for (;;) {
        d.Prompt(GuideSpeaker(), kMessageExplainPrompt);
        MenuRequest menu;
        menu.count = 3;
        menu.labels = kTopics;
        menu.visibleRows = 10;
        const int32_t row = d.Menu(menu);
        if (row < 0 || row > 2) {
            d.Say(GuideSpeaker(), kMessageExplainEnd);
            return;
        }
        for (uint32_t m = kFirst[row]; m <= kLast[row]; ++m) d.Say(GuideSpeaker(), m);
    }
}

int RunLocalVersusSetup() { return RunVersusRegistration(1); }

void OwnerVersusLoop() {
    OwnerVersusScreen screen;
    VersusStandingsWindow standings;
    VersusTopHorsesWindow topHorses;
    SetVersusDate(0, 0, 0);
    ResetVersusWorld();
    StartVersusBreeding();
    RunVersusYoungHorseSelections();
    SetVersusDate(0, 5, 1);
    PromoteVersusYearlings();
    ShowVersusStables();
    SortVersusRanking(1);
    for (uint32_t r = 0; r < kRacehorseCount; ++r)
        if (GetHorseLastRace(r) != 0) ClearHorseLastRace(r);
    AdvanceVersusCalendar();
    screen.Show();
    for (;;) {
        screen.DrawDate();
        GetDialogue().Trace("versus-week", GetVersusWeekIndex());
        if (g_VersusRanking.IsInFinalWeeks()) screen.Refresh(1);
        if (AdvanceVersusWeek()) RunVersusRaceWeek(screen);
        if (g_VersusRanking.IsLastWeek()) break;
        if (g_VersusRanking.IsCheckpointWeek()) {
            SortVersusRanking(1);
            screen.Hide();
            standings.Run();
            topHorses.Run(false);
            screen.Show();
        }
        AdvanceVersusCalendar();
    }
    screen.Hide();
    ClearSireLineShares();
}

void AdvanceVersusCalendar() {
    if (GetWeekOfPeriod() == 3) {
        if (GetPeriod() == 12) {
            for (uint32_t r = 0; r < kRacehorseOverseasFirst; ++r)
                if (IsVersusOwnedHorse(r)) IncHorseAgeCode(r);
            StepYearCounter();
        }
        StepPeriodCounter();
    }
    StepWeekCounter();
}

void ShowFinalVersusRanking() {
    VersusFinalWindow final;
    VersusTopHorsesWindow topHorses;
    SortVersusRanking(0);
    GetDialogue().Trace("versus-final", static_cast<uint32_t>(g_VersusRanking.ParticipantAt(0)));
    final.Run(0);
    topHorses.Run(true);
    if (g_VersusRanking.kind == 0) final.Run(1);
}
