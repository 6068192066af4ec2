// The race weekend's race days.
#include "raceday/race_weekend.h"

#include "database/storage/calendar.h"
#include "database/storage/display_names.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/race_calendar.h"
#include "database/entities/racecourse.h"
#include "database/entities/racehorse.h"
#include "events/event_manager.h"
#include "events/race_facts.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/text_format.h"
#include "gamekit/base_window.h"
#include "gamekit/choice_menu.h"
#include "gamekit/frames.h"
#include "gamekit/modal.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "season/race_choice.h"
#include "media/message_context.h"
#include "media/message_text.h"
#include "media/sound.h"
#include "race/race_conditions.h"
#include "race/race_day_backdrop.h"
#include "race/race_day_selection.h"
#include "race/race_drivers.h"
#include "race/race_runner.h"
#include "race/runner_source.h"
#include "raceday/bet_slip.h"
#include "raceday/post_race_follow_up.h"
#include "raceday/odds_page.h"
#include "raceday/race_card_page.h"
#include "raceday/race_day_pages.h"
#include "raceday/race_newspaper_window.h"
#include "raceday/racecourse_map.h"
#include "raceday/results_board.h"
#include "raceday/watch_marks.h"

namespace {

constexpr uint32_t kRaceWeekendFewestWatched = 5;
constexpr uint16_t kNoOwner = 238;
constexpr uint16_t kNoScheduledRace = 2467;
// RunRaceDayRaces starts from this value so that the first course it meets counts as a change and
// gets its map.
constexpr uint32_t kNoRacecourse = 68;
constexpr uint32_t kFirstAwaySlot = 3;
constexpr uint32_t kLastAwaySlot = 5;
constexpr uint32_t kAwayRaces = 14;
constexpr uint32_t kRegionalRaces = 2;

constexpr int kMusicRaceDay = 12;
constexpr int kMusicGradeOneWeek = 13;
constexpr int kMusicTactics = 15;

constexpr uint32_t kMessageRemark = 15000;
constexpr uint32_t kMessagePreRace = 15001;
constexpr uint32_t kMessageTacticsOpening = 15077;
constexpr uint32_t kMessageTacticsQuestion = 15078;
// The five menu texts are consecutive messages, so row 0 is 15079 and row 4 is 15083. The closing
// line, 15084, follows directly, so another choice needs new numbering here.
constexpr uint32_t kMessageTacticsFirstChoice = 15079;
constexpr uint32_t kMessageTacticsDone = 15084;
constexpr int32_t kTacticsChoices = 5;
// Rows below this one double as the running style number that AskRaceTactics stores.
constexpr int32_t kKeepStyle = 4;
constexpr uint32_t kResultsRemarkOption = 1;


void PlayRaceDayMusic(int music) {
    PlayMusic(music);
    GetDialogue().Trace("music", static_cast<uint32_t>(music));
}

// The texts of the tactics menu, each kept in its own buffer while the menu is up.
const char* GetRaceTacticsChoiceText(int32_t index) {
    static char texts[kTacticsChoices][64];
    if (index < 0 || index >= kTacticsChoices) return "";
    FormatString(texts[index], "%s", GetMessageText(kMessageTacticsFirstChoice + static_cast<uint32_t>(index)));
    return texts[index];
}

// The watched-race loop of one race: the pages until the player chooses to watch or to let the
// race run; true to watch. The chosen page and the scene carry over to the next watched race.
bool RunPages(RaceDayPage* const* pages, uint32_t& chosen, int& scene, int& firstShow) {
    HideResultsBoard();
    // Hiding the old page and showing the next both fall between HoldUpdates(0) and
    // HoldUpdates(1). Both branches below pass 1 before the modal run, and the call after the loop
    // restores 1 on the way out.
    g_Display.HoldUpdates(0);
    int32_t result = 0;
    do {
        // This is a reference to the global, so assigning it also changes the page that the rest
        // of the program sees as current.
        RaceDayPage*& current = g_CurrentRaceDayPage;
        if (current == nullptr || !current->IsShown()) {
            current = pages[chosen < kRaceDayPageCount ? chosen : 0];
            current->SetPageIndex(chosen);
            current->SetSceneFlag(scene);
            current->SetFirstShow(firstShow);
            current->Show();
            g_Display.HoldUpdates(1);
            // The flag belongs to the caller and is cleared here, so turning pages within one race
            // does not repeat the talk.
            if (firstShow) {
                ShowPreRaceTalk();
                firstShow = 0;
            }
        } else {
            g_Display.HoldUpdates(1);
        }
        chosen = current->GetPageIndex();
        // Page 1 sets the scene and page 0 clears it, while pages 2 and 3 leave it alone. Going
        // from page 1 to page 2 therefore keeps scene 1, and going back through page 0 drops it.
        if (chosen == 1) scene = 1;
        if (chosen == 0) scene = 0;
        // A result other than the two tested at the loop's end means another page: the loop hides
        // this one and shows the page whose index it stored.
        result = RunModal(g_MainWindowId);
        g_Display.HoldUpdates(0);
        current->Hide();
        // A tab stored the page it chose in the page that was shown.
        chosen = current->GetPageIndex();
    } while (result != kPageWatch && result != kPageRunUnseen);
    g_Display.HoldUpdates(1);
    return result == kPageWatch;
}

}  // namespace

// The away batch runs to its end first, because it uses the same global selection, which is then
// reset and given the player's watch marks. The loop then takes the home races one by one: set up,
// pages if the race can be watched, run, close, and on to the next until Advance reports the day
// over.
void RaceWeekendScreen() {
    // Every runner of the weekend is re-planned after its race over the same calendar.
    HomeScheduleScope schedule;
    CountInjuredHorses();
    // Read before the away batch, since AskRaceTactics changes the track.
    const int music = GetPlayingMusic();
    const int away = RunRaceDayRaces();
    RaceDayOverviewPage overview;
    RaceCardPage card;
    OddsPage odds;
    RaceNewspaperWindow newspaper;
    // The position in this array is the page index used by RunPages and the tabs, so the order
    // matters: the newspaper must stay at 2, the index its constructor passes, with the odds at 3.
    // The declaration order above is different and has no such meaning.
    RaceDayPage* const pages[kRaceDayPageCount] = {&overview, &card, &newspaper, &odds};
    RaceDaySelection& s = g_RaceDaySelection;
    s.Reset(1);
    ApplyRaceWatchMarks();
    if (s.IsNothingMarked()) {
        if (away == 1 && music >= 0) PlayRaceDayMusic(music);
    } else if (HasGradeOneEntryThisWeek()) {
        if (music != kMusicGradeOneWeek) PlayRaceDayMusic(kMusicGradeOneWeek);
    } else if (music != kMusicRaceDay) {
        PlayRaceDayMusic(kMusicRaceDay);
    }
    g_CurrentRaceDayPage = pages[0];
    pages[0]->SetPageIndex(0);
    // The page and scene are kept outside the loop so they carry over between watched races,
    // whereas firstShow starts again at 1 for each race.
    uint32_t chosen = 0;
    int scene = 0;
    if (!IsAutoAdvanceOn()) RedrawRaceDayHeader();
    do {
        // Main slots above 2 are never offered for watching here. The result only says that the
        // race may be watched; the entry count and the player's choice in RunPages still decide
        // whether it is shown.
        const bool watchable = s.GetMainSlot() <= 2 && s.IsSelectedMarked();
        SetUpRaceDayRace(watchable ? 1 : 0);
        int firstShow = 1;
        bool watch = false;
        bool paged = false;
        // A marked race of fewer than 5 entries opens nothing: it is not run, only recorded.
        if (watchable && CountRaceEntries(s.GetVenueSlot(), s.day, s.GetRaceNumber()) >= kRaceWeekendFewestWatched) {
            watch = RunPages(pages, chosen, scene, firstShow);
            paged = true;
        }
        RunRaceDayRace(watch ? 1 : 0);
        if (paged) RedrawRaceDayHeaderAfterRace();
        CloseRaceDay();
    } while (s.Advance() != kDayOver);
    // The pages are locals of this function, so the global must not keep pointing at one after the
    // return.
    g_CurrentRaceDayPage = nullptr;
}

// Walks venue slots 3 to 5 and uses the shared selection as its cursor, because the set-up and run
// steps read the slot and race number from there. Any week phase but 1 returns before the
// selection is touched.
int RunRaceDayRaces() {
    if (GetWeekPhase() != 1) return 0;
    RaceDaySelection& s = g_RaceDaySelection;
    s.Reset(1);
    s.SetNothingMarked(1);
    if (!IsAutoAdvanceOn()) EventManager::Try(kEventRaceDayStart, 0);
    uint32_t lastCourse = kNoRacecourse;
    int ran = 0;
    for (uint32_t slot = kFirstAwaySlot; slot <= kLastAwaySlot; ++slot) {
        const int flag = s.GetDayFlag(slot);
        s.SetVenueSlot(slot);
        // Slots 3 and 4 have 14 race numbers each and slot 5 has 2, so at most 30 races run here.
        const uint32_t races = slot == kLastAwaySlot ? kRegionalRaces : kAwayRaces;
        for (uint32_t number = 0; number < races; ++number) {
            s.SetRaceNumber(number);
            // An unscheduled number is skipped before set-up, so it causes no run, no titles and
            // no after-race events.
            if (GetScheduledRace(slot, s.period, s.week, 0, number) >= kNoScheduledRace) continue;
            SetUpRaceDayRace(flag);
            int shown = 0;
            if (flag) {
                // A player index at or past the runner count means the player has no runner in
                // this race. The map appears when the course differs from the last one mapped, so
                // consecutive races at one course show it once.
                if (g_PlayerRunnerIndex < g_RunnerCount && g_RaceCourse != lastCourse) {
                    ShowRacecourseMap(g_RaceCourse);
                    GetDialogue().Trace("map", g_RaceCourse);
                    lastCourse = g_RaceCourse;
                }
                // The race is shown exactly when the question was asked. The return value becomes
                // 1 even if it was not, because it reports the flagged meeting and not the
                // player's runner.
                shown = AskRaceTactics();
                ran = 1;
            }
            RunRaceDayRace(shown);
            ProcessMainGameRaceTitles();
            RunAfterRaceEvents();
        }
    }
    return ran;
}

// The caller must have put the venue slot and race number into the selection first. What follows
// clears state left by the previous race: its bets, the mark that its newspaper was made, the
// notice about the limit and the event owner.
void SetUpRaceDayRace(int shown) {
    RaceDaySelection& s = g_RaceDaySelection;
    SetUpMainGameRace(s.GetVenueSlot(), s.GetRaceNumber(), shown);
    g_BetSlip.Clear();
    s.SetNewspaperMade(0);
    s.SetBetLimit();
    s.SetBetLimitTold(0);
    EventManager::SetRaceEventOwner(kNoOwner);
}

void RunRaceDayRace(int shown) {
    g_App.PumpMessages();
    // Sets or clears just the shown bit and keeps the other race flags.
    g_RaceFlags = static_cast<uint16_t>(shown ? (g_RaceFlags | kRaceFlagShown) : (g_RaceFlags & ~kRaceFlagShown));
    // Must be read before StopMusic, so that the same track can be started again after the race. A
    // negative number is not replayed.
    const int music = GetPlayingMusic();
    if (shown) StopMusic();
    // Slot and zero-based race number share one value: slot 4, number 7 gives 407. Race numbers
    // must stay below 100 for this to be readable.
    GetDialogue().Trace("race", g_RaceDaySelection.GetVenueSlot() * 100 + g_RaceDaySelection.GetRaceNumber());
    RunRace(g_MainRaceConditions, g_MainRunnerSource);
    if (music >= 0) PlayMusic(music);
}

void CloseRaceDay() {
    const RaceDaySelection& s = g_RaceDaySelection;
    {
        // The hold spans both calls, so the board and its entries are drawn under a single hold
        // that ends before the events below.
        ScopedUpdateHold hold;
        ShowResultsBoard();
        DrawResultsBoardEntries();
    }
    // The board makes way when the next race is marked; otherwise it stays up through the
    // unwatched races.
    if (s.IsNextMarked()) HideResultsBoard();
    ProcessMainGameRaceTitles();
    RunAfterRaceEvents();
    Dialogue& d = GetDialogue();
    // The IsTalking test keeps a run of unwatched races from opening the remark again: the first
    // opens it and the following ones find it still up.
    if (!s.IsNextMarked() && !IsAutoAdvanceOn() && GetRaceCommentOption() == kResultsRemarkOption && !d.IsTalking()) {
        // The remark stays up while the unwatched races run; the results board's hide step closes it.
        const uint32_t secretary = CurrentSecretarySpeaker();
        d.Open(secretary);
        d.Prompt(secretary, kMessageRemark, GetWeekdayName(static_cast<int32_t>(s.day)));
    }
}

// Returning false makes the away race run unseen. Both checks come before the runner index is used
// on the jockey and style arrays.
bool AskRaceTactics() {
    uint32_t horse = kRacehorseNone;
    const uint32_t runner = g_PlayerRunnerIndex;
    if (g_MainRunnerSource.HasPlayerRunner()) horse = g_MainRunnerSource.GetHorseId(ClampRunnerIndex(runner));
    if (horse >= kRacehorseNone || runner >= g_RunnerCount) return false;
    // Not undone here: RunRaceDayRace finds this track playing and starts it again after the race.
    PlayRaceDayMusic(kMusicTactics);
    {
        ScopedUpdateHold hold;
        ShowBaseWindow();
        DrawRaceDayBackdrop(g_MainWindow);
    }
    const uint32_t trainer = GetHorseTrainer(horse);
    // The message context is filled before the talk opens, so that the lines below can name this
    // race, horse, jockey and trainer.
    SetMsgRace(g_RaceId, 0);
    SetMsgRacehorse(static_cast<uint16_t>(horse), 0);
    SetMsgJockey(g_RunnerJockeys[runner], 0);
    SetMsgTrainer(static_cast<uint16_t>(trainer), 0);
    Dialogue& d = GetDialogue();
    int32_t choice = -1;
    {
        // The inner block ends the talk before the base window behind it is hidden.
        ScopedTalk talk(d, CurrentSecretarySpeaker());
        d.Say(CurrentSecretarySpeaker(), kMessageTacticsOpening);
        const uint32_t trainerSpeaker = TrainerSpeaker(trainer);
        d.Say(trainerSpeaker, kMessageTacticsQuestion, GetRunningStyleName(g_UsualStyles[runner]));
        // The menu gets pointers only, so this array and the static buffers it points to must last
        // until Menu returns.
        const char* items[kTacticsChoices];
        for (int32_t i = 0; i < kTacticsChoices; ++i) items[i] = GetRaceTacticsChoiceText(i);
        MenuRequest menu;
        menu.count = kTacticsChoices;
        menu.labels = items;
        menu.cancelRow = false;
        menu.style = 1;
        choice = d.Menu(menu);
        d.Trace("tactics", static_cast<uint32_t>(choice));
        d.Say(trainerSpeaker, kMessageTacticsDone);
    }
    // A running style replaces the one the race's style is decided from; keep or a cancel leaves it.
    if (choice >= 0 && choice < kKeepStyle) g_UsualStyles[runner] = static_cast<uint8_t>(choice);
    HideBaseWindow();
    return true;
}

void ShowPreRaceTalk() {
    const RaceDaySelection& s = g_RaceDaySelection;
    SetMsgRace(g_RaceId, 0);
    if (g_PlayerRunnerIndex < g_RunnerCount) {
        uint32_t count = 0;
        // Adds one for each runner the player owns, so three such runners give 3.
        for (uint32_t i = 0; i < GetFieldRunnerCount(); ++i) count += g_RaceRunners[i].IsPlayerOwned();
        SetMsgRegister(static_cast<int32_t>(count), 0);
        const uint32_t horse = g_MainRunnerSource.HasPlayerRunner()
                                   ? g_MainRunnerSource.GetHorseId(ClampRunnerIndex(g_PlayerRunnerIndex))
                                   : kRacehorseNone;
        SetMsgRacehorse(static_cast<uint16_t>(horse), 0);
    } else {
        // Both values are written here too, or the message could use the horse and count of an
        // earlier race.
        SetMsgRacehorse(kRacehorseNone, 0);
        SetMsgRegister(0, 0);
    }
    char number[16];
    // Race numbers are stored from 0, so number 10 is announced as 11.
    FormatString(number, "%yＲ", static_cast<int32_t>(s.GetRaceNumber() + 1));
    FadeOutPaddockSounds();
    Dialogue& d = GetDialogue();
    ScopedTalk talk(d, CurrentSecretarySpeaker());
    d.Say(CurrentSecretarySpeaker(), kMessagePreRace, GetTrackName(g_RaceCourse), number);
    // The talk scope is still open, so the pre-race event runs inside the same conversation.
    EventManager::RunFirst(kEventPreRace, 0);
}

int RunAfterRaceEvents() {
    const bool automatic = IsAutoAdvanceOn() != 0;
    // Starts at 1 for a player at the controls and at 0 under auto advance. The first event that
    // succeeds clears it, so later slots are tried with the flag at 0.
    SetAfterRaceEventFlag(automatic ? 0 : 1);
    if (automatic) EventManager::SetRaceEventOwner(kNoOwner);
    RaceFactsHold facts;   // the conditions read the race once
    // Success does not end the loop, so several events can follow one race. The first invalid slot
    // does, so the slots must be numbered without gaps.
    for (uint32_t slot = 0; EventManager::IsSlotValid(kEventAfterRace, slot); ++slot) {
        if (EventManager::Try(kEventAfterRace, slot)) SetAfterRaceEventFlag(0);
    }
    return 0;
}
