// The system drawer's menus, the end of a game, the name changes, the facility report, the options
// dialog, the chronicle viewer, the first-use explanations, the week-advance rules and the
// search-condition window, headless over the project's own pictures and messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "database/storage/calendar.h"
#include "database/entities/player_params.h"
#include "database/rules/chronicle_census.h"
#include "database/storage/chronicle.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/owner.h"
#include "database/entities/horse_names.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/storage/search_conditions.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "events/ending_effects.h"
#include "events/event_manager.h"
#include "framework/app.h"
#include "game/auto_advance.h"
#include "game/auto_advance_dialog.h"
#include "game/auto_advance_screen.h"
#include "game/explanations.h"
#include "game/options_dialog.h"
#include "game/search_condition_editing.h"
#include "game/system_menus.h"
#include "gamekit/modal.h"
#include "gamekit/screen_buttons.h"
#include "gamekit/talk_speakers.h"
#include "gamekit/scroll_bar.h"
#include "gamekit/talk_window.h"
#include "info/chronicle_viewer.h"
#include "info/search_condition_window.h"
#include "media/message_context.h"
#include "media/message_script.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "media/sound.h"
#include "tests/season/talk_screen.h"
#include "tests/support/game_tables.h"
#include "tests/support/golden.h"
#include "tests/support/project_data.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/scripted_player.h"
#include "tests/support/test_support.h"
#include "tests/support/screen_ground.h"
#include "tools/message_compiler.h"
#include "tools/picture_generator.h"

namespace {

const std::string& MenusDataRoot() { return test_support::ProjectDataRoot("system-menu-data"); }

using Script = test_support::ScriptedDialogue;

// The text a message was said with.
std::string TextOf(const Script& script, uint32_t message) {
    for (const test_support::TalkRecord& t : script.talks)
        if (t.message == message) return t.text;
    return "";
}

// Fixture shared by the menu tests and the base of the options, chronicle and condition-window
// fixtures. It starts a headless game screen over the test data, with the scene archive open and
// an empty chronicle.
class SystemMenus : public testing::Test, protected talk_test::TalkScreen {
protected:
    // Derived fixtures call this first and add their own state afterwards. The screen is started
    // with the data root before the scene archive is opened.
    void SetUp() override {
        StartGameScreen(MenusDataRoot());
        OpenKeyedArchive(g_KeyedArchives[kSceneArchive], GetKeyedArchiveFileName(kSceneArchive));
        ResetChronicle();
        // Three lines a notch is what the chronicle wheel test counts on. That test sets the value
        // to 0, so it has to be put back here for each test.
        g_App.WheelScrollLines = 3;
    }
    // Undoes SetUp in reverse: the archives and the message script are closed while the screen
    // still stands, and the screen goes last.
    void TearDown() override {
        g_KeyedArchives[kSceneArchive].Close();
        g_MessageScript.CloseMessageScript();
        StopScreen();
    }
    // Lets a loop reach the five separate setters by number. Switches count from 1, and a number
    // outside 1 to 4 falls through to switch 5, so callers must keep to 1 to 5.
    static void SetAutoStopSwitch(int s, uint32_t on) {
        switch (s) {
            case 1: SetAutoStop1(on); break;
            case 2: SetAutoStop2(on); break;
            case 3: SetAutoStop3(on); break;
            case 4: SetAutoStop4(on); break;
            default: SetAutoStop5(on); break;
        }
    }
    // Counts the platform log entries that begin with the prefix. A caller notes the log size
    // before an action and passes it as from, so that only entries written since then count.
    size_t LogCount(const std::string& prefix, size_t from = 0) const {
        size_t n = 0;
        // rfind with position 0 can match only at the start of the entry, which makes it a
        // starts-with test. The comparison adds 1 or 0 to the count.
        for (size_t i = from; i < platform_->shared.log.size(); ++i) n += platform_->shared.log[i].rfind(prefix, 0) == 0;
        return n;
    }
};

// ---- Menus ---------------------------------------------------------------------------------------------

TEST_F(SystemMenus, MenusStandAboveTheDrawerAndTheInformationMenuHidesTheEndingsUntilOneIsReached) {
    Script script;
    ScopedDialogue use(script);
    // No choices are scripted, so the menu is cancelled at once. RunSystemMenu returns 0 when the
    // game goes on and 1 when the phase ends.
    EXPECT_EQ(RunSystemMenu(), 0);
    EXPECT_EQ(script.lines.front(), "menu 552,352 馬主データ 環境設定 セーブ ロード 終了 → cancel");

    RunInformationMenu();
    EXPECT_EQ(script.lines.back(), "menu 536,320 レコード 殿堂馬 優勝カップ 年表 サイアーライン → cancel");

    // With endings 0 and 2 the menu has its sixth row, and the replay menu names those two.
    SetEndingSeen(0, 1);
    // Ending 1 stays unseen, so the replay menu has to leave out its row rather than list the
    // first two endings.
    SetEndingSeen(2, 1);
    // Choices count rows from 0, so 5 is the sixth row, which exists only because an ending has
    // been seen. With the list then used up, the replay menu that opens is cancelled.
    script.choices = {5};
    RunInformationMenu();
    EXPECT_TRUE(script.Has("menu 536,320 レコード 殿堂馬 優勝カップ 年表 サイアーライン エンディング → 5"));
    EXPECT_TRUE(script.Has("menu -1,-1 国内ＧⅠ全制覇 牧場拡張完了 → cancel"));
}

TEST_F(SystemMenus, TheEndingReplayPlaysASeenEndingAndGivesTheScreenBack) {
    Script script;
    ScopedDialogue use(script);
    // Only ending 2 is seen, so it stands in row 0 of the replay menu. The choice of 0 below
    // therefore also checks that a row is turned back into its ending number.
    SetEndingSeen(2, 1);
    std::vector<std::string> effects;
    // Each effect reports many steps. Keeping only step 0 leaves one entry per effect, such as
    // "layer 31", in the order the effects began.
    SetEndingEffectObserver([&](const EndingEffectStep& s) {
        if (s.step == 0) effects.push_back(std::string(s.panel->name) + " " + std::to_string(s.panel->index));
    });
    // Noted before the replay and compared at the end: the sequence must release as many display
    // holds as it takes, or the screen would stay held after the menu returns.
    const int32_t holds = g_Display.holdCount;
    script.choices = {0};
    RunEndingReplayMenu();
    // The observer refers to the local vector, so it is removed before the checks. A failing
    // ASSERT returns from the test early and would otherwise leave it pointing at a dead object.
    SetEndingEffectObserver(nullptr);
    EXPECT_TRUE(script.Has("menu -1,-1 牧場拡張完了 → 0"));
    // The whole sequence: the old screen dissolves, the 32 pictures go (the words of picture 30
    // come and go), and the bottom layer gives the menu's screen back.
    ASSERT_EQ(effects.size(), 35u);
    // The ASSERT on the size has to come first: with fewer than two entries, the size() - 2 index
    // below would wrap round.
    EXPECT_EQ(effects.front(), "top 0");
    EXPECT_EQ(effects[effects.size() - 2], "layer 31");
    EXPECT_EQ(effects.back(), "bottom 0");
    EXPECT_EQ(g_Display.holdCount, holds);
}

TEST_F(SystemMenus, TheEndAnsweredNoKeepsTheMenuAndYesThenNoEndsWithoutSaving) {
    Script script;
    ScopedDialogue use(script);
    // "終了", no; the menu comes back and is cancelled.
    script.choices = {4};
    // One choice and one answer are scripted. After the no, the menu opens a second time, finds no
    // choice left and is cancelled, which gives the count of 2 and the result 0.
    script.answers = {false};
    EXPECT_EQ(RunSystemMenu(), 0);
    EXPECT_EQ(script.Count("menu"), 2u);
    EXPECT_FALSE(IsEndRequested());

    // "終了", yes, then no to saving: the phase ends, nothing is offered for saving.
    script.Forget();
    script.choices = {4};
    // The answers are used in order: yes to ending the game, then no to message 8043, the question
    // about saving.
    script.answers = {true, false};
    EXPECT_EQ(RunSystemMenu(), 1);
    EXPECT_TRUE(IsEndRequested());
    EXPECT_TRUE(script.Has("ask 8043 → no"));
    EXPECT_FALSE(script.Has("say 8031"));
}

TEST_F(SystemMenus, ALoadThatIsCancelledOrFailsLeavesTheGameRunning) {
    Script script;
    ScopedDialogue use(script);
    // The slot menu cancelled, then an empty slot: the system menu comes back each time.
    script.choices = {3, -1, 3, 0, -1};
    EXPECT_EQ(RunSystemMenu(), 0);
    EXPECT_EQ(script.Count("menu 552,352"), 3u);
    EXPECT_TRUE(script.Has("say 8037"));
    EXPECT_FALSE(IsEndRequested());
    // A load that did not happen must not leave the weekly turn marked to be skipped, since the
    // old game carries on.
    EXPECT_EQ(GetSkipWeeklyTurn(), 0);
}

TEST_F(SystemMenus, TheHallOfFameWithoutHorsesIsTheSecretarysWord) {
    Script script;
    ScopedDialogue use(script);
    script.choices = {1};
    RunInformationMenu();
    EXPECT_TRUE(script.Has("say 8044"));
    // Flag 9 is set even though there was no horse to show, so the explanation has been used up by
    // this visit.
    EXPECT_TRUE(IsExplanationShown(9));
}

TEST_F(SystemMenus, TheRecordsAndTheSireLinesOpenFromTheInformationMenuAndCloseOnARightClick) {
    Script script;
    ScopedDialogue use(script);
    // Row 0 opens the records and row 4 the sire lines. Each pass scripts a fresh choice and a
    // fresh player, because both are used up by the run.
    for (int32_t choice : {0, 4}) {
        script.choices = {choice};
        test_support::ScriptedPlayer player(*platform_, 600);
        player.RightClick(Point{400, 300});
        RunInformationMenu();
        // Nothing remaining means the right click was taken, so a screen did open and wait for it.
        // The choice is printed to tell which of the two failed.
        EXPECT_EQ(player.Remaining(), 0u) << choice;
    }
    EXPECT_TRUE(IsExplanationShown(8));
    EXPECT_TRUE(IsExplanationShown(13));
}

TEST_F(SystemMenus, TheTrophyRoomOpensFromTheInformationMenuAndItsRatesAreExplainedOnce) {
    Script script;
    ScopedDialogue use(script);
    script.choices = {2};
    {
        // The rates button, the popup's close button, the rates again, and the room closed.
        test_support::ScriptedPlayer player(*platform_, 600);
        player.Click(Point{670, 564}).Click(Point{500, 300}).Click(Point{670, 564}).Click(Point{500, 300});
        player.RightClick(Point{400, 300});
        RunInformationMenu();
        EXPECT_EQ(player.Remaining(), 0u);
    }
    EXPECT_TRUE(IsExplanationShown(10));
    EXPECT_TRUE(IsExplanationShown(11));
    // Offered once each, the room and its rates, though the rates were opened twice.
    EXPECT_EQ(script.Count("ask 48000"), 2u);
}

TEST_F(SystemMenus, NameChangesShowOnlyTheRegisteredCrownNamesAndRefuseARepeatedOne) {
    Script script;
    ScopedDialogue use(script);
    constexpr uint32_t kOwner = 48;   // a registered owner
    // This owner has no crown names yet, so the menu has two rows. Rows 2 and 3 appear only after
    // both crown names are set further down.
    RunNameChangeMenu(kOwner);
    EXPECT_EQ(script.lines.back(), "menu -1,-1 馬主名 牧場名 → cancel");

    // The owner's name: family, given and reading go in.
    script.choices = {0};
    // Entries are handed out in the order the fields ask for them, so the family name must come
    // first, then the given name, then the reading.
    script.entries = {"山田", "太郎", "ﾔﾏﾀﾞ"};
    RunNameChangeMenu(kOwner);
    EXPECT_STREQ(GetOwnerFamilyName(kOwner), "山田");
    EXPECT_STREQ(GetOwnerGivenName(kOwner), "太郎");

    // A first crown name equal to the second (both used alike) is asked again after 7050.
    SetRegisteredOwnerText(kOwner, 0, "アオ");
    SetRegisteredOwnerText(kOwner, 1, "ミドリ");
    // The name is read back through the getter rather than written out again, so the repeated
    // entry is exactly what the game holds. An empty one would not test the comparison, hence the
    // ASSERT after it.
    const std::string second = GetOwnerCrownName(kOwner, 1);
    ASSERT_FALSE(second.empty());
    // Clears the record of the earlier menus, so that front() below is the menu of this run.
    script.Forget();
    script.choices = {2};
    // The first entry repeats the second crown name and is refused with 7050. The field is then
    // asked for again and takes the other name, which gives one message and two entries.
    script.entries = {second, "ソラ"};
    RunNameChangeMenu(kOwner);
    EXPECT_EQ(script.lines.front(), "menu -1,-1 馬主名 牧場名 冠名１ 冠名２ → 2");
    EXPECT_EQ(script.Count("say 7050"), 1u);
    EXPECT_EQ(script.Count("enter crown-name 11"), 2u);
    EXPECT_STREQ(GetRegisteredOwnerText(kOwner, 0), "ソラ");

    // A cancelled entry keeps the old name.
    script.choices = {3};
    // The entries are used up, so choosing the second crown name leads to a cancelled entry.
    RunNameChangeMenu(kOwner);
    EXPECT_STREQ(GetRegisteredOwnerText(kOwner, 1), "ミドリ");
}

// ---- The facility report -------------------------------------------------------------------------------

TEST_F(SystemMenus, TheFacilityReportNamesTheWorkUnderWayOrHandsOverToTheManager) {
    Script script;
    ScopedDialogue use(script);
    // Weekly event 13 has not happened yet, so the report is refused with 2001.
    TalkFacilityReport();
    EXPECT_TRUE(script.Has("say 2001"));

    EventManager::SetHappened(kEventWeekly, 13, 1);
    // Facility 6 with three weeks left has to show up in the text itself: message 11002 is filled
    // in with the facility's name and the number of weeks in full-width digits.
    SetFacilityUnderWork(6);
    SetFacilityWorkWeeks(3);
    TalkFacilityReport();
    EXPECT_NE(TextOf(script, 11002).find("幼駒育成施設"), std::string::npos);
    EXPECT_NE(TextOf(script, 11002).find("あと３週"), std::string::npos);

    // Facility 12 takes a different branch: message 11001 is said in place of 11002, with the
    // weeks still at 3.
    SetFacilityUnderWork(12);
    TalkFacilityReport();
    EXPECT_TRUE(script.Has("say 11001"));

    // Nothing built and nothing under way: the secretary hands over to the manager.
    SetFacilityUnderWork(0);
    SetFacilityWorkWeeks(0);
    script.Forget();
    {
        // The facility window follows the report; a right click closes it.
        test_support::ScriptedPlayer player(*platform_);
        player.RightClick(Point{400, 300});
        TalkFacilityReport();
        EXPECT_EQ(player.Remaining(), 0u);
    }
    // The whole transcript is compared, so an extra or reordered line fails as well. It starts
    // from the Forget above.
    EXPECT_EQ(script.Transcript(), "open secretary 0\nsay 11000\nsay 11004\nsay 11006\nclose\n");
    EXPECT_EQ(script.talks[1].speaker, RanchManagerSpeaker());
    EXPECT_EQ(script.talks[2].speaker, RanchManagerSpeaker());
}

TEST_F(SystemMenus, TheRanchIsCompleteWithSixBuiltSlotsAndNoneUnderWork) {
    // The first seven slots are built and the last four are in state 0. Since six built slots are
    // later accepted with those four unchanged, kinds 2, 3, 0 and 12 in state 0 do not count as
    // work under way.
    const uint32_t kinds[11] = {1, 6, 7, 8, 9, 10, 11, 2, 3, 0, 12};
    for (uint32_t s = 0; s < 11; ++s) {
        SetRanchSlotFacility(kRanchPlayer, s, kinds[s]);
        SetRanchSlotState(kRanchPlayer, s, s < 7 ? 1 : 0);
    }
    // Seven counted slots built: not six.
    EXPECT_EQ(IsPlayerRanchComplete(), 0);
    // Kind 4 is not counted, so swapping it into slot 0 takes the count from seven to the six that
    // make the ranch complete.
    SetRanchSlotFacility(kRanchPlayer, 0, 4);
    EXPECT_EQ(IsPlayerRanchComplete(), 1);
    SetRanchSlotState(kRanchPlayer, 1, 0);   // one under work
    EXPECT_EQ(IsPlayerRanchComplete(), 0);
    SetRanchSlotState(kRanchPlayer, 1, 1);
    // With the six slots built again, the answer still turns to 0 once endings 0 to 2 have been
    // seen, so the complete ranch is not reported again.
    for (uint32_t e = 0; e < 3; ++e) SetEndingSeen(e, 1);
    EXPECT_EQ(IsPlayerRanchComplete(), 0);
}

// ---- First-use explanations ----------------------------------------------------------------------------

TEST_F(SystemMenus, AnExplanationIsOfferedOnceWhateverTheAnswer) {
    Script script;
    ScopedDialogue use(script);
    // No answer is scripted, which counts as no. The flag is set all the same, so the second call
    // asks nothing and message 48004 is not said.
    ExplainFeature03();   // declined
    EXPECT_TRUE(IsExplanationShown(3));
    ExplainFeature03();
    EXPECT_EQ(script.Count("ask 48000"), 1u);
    EXPECT_FALSE(script.Has("say 48004"));

    script.answers = {true};
    ExplainFeature29();
    for (const char* line : {"say 60001", "say 60002", "say 60003", "say 60004"}) EXPECT_TRUE(script.Has(line)) << line;

    // The planner's topics, read as often as wished; the flag only once the menu is cancelled.
    script.answers = {true, true};
    // The rows read are 2, 0 and 2 again, and then the menu is cancelled: four menus in all. Row 2
    // says 48022, hence twice, and row 0 says 48020.
    script.choices = {2, 0, 2};
    ExplainFeature15();
    EXPECT_EQ(script.Count("say 48022"), 2u);
    EXPECT_TRUE(script.Has("say 48020"));
    EXPECT_EQ(script.Count("menu -1,-1 導入 保存 入替 名前変更"), 4u);
    EXPECT_TRUE(IsExplanationShown(15));
}

TEST_F(SystemMenus, ALoadedGameWithItsFlagsSetOffersNothing) {
    // The flags go in before the calls. One left unset would bring the question 48000, which would
    // put a line in the script and fail the check for an empty record.
    for (uint32_t f : {0u, 1u, 2u, 3u, 4u, 5u, 8u, 12u, 14u, 15u, 29u}) SetExplanationShown(f);
    Script script;
    ScopedDialogue use(script);
    ExplainMagazine();
    ExplainFeature01();
    ExplainFeature04();
    ExplainFeature05();
    ExplainRecords();
    ExplainChronology();
    ExplainFeature14();
    ExplainFeature15();
    ExplainFeature29();
    EXPECT_TRUE(script.lines.empty());
}

// ---- Options -------------------------------------------------------------------------------------------

class OptionsTest : public SystemMenus {
protected:
    void SetUp() override {
        SystemMenus::SetUp();
        ASSERT_EQ(InitSound(), 1);
        ASSERT_EQ(OpenGameDisc(), 1);
        // With flag 5 set, ExplainFeature05 offers nothing. The tests of this fixture install no
        // scripted dialogue that could answer it.
        SetExplanationShown(5);
    }
    void TearDown() override {
        // Sound is ended before the base fixture takes down the screen, the reverse of the order
        // in SetUp.
        EndSound();
        SystemMenus::TearDown();
    }
    // Clicks 4 pixels inside the cell's top-left corner by calling the dialog directly, so the
    // effect can be checked straight after without running the screen.
    void Click(OptionsDialog& dialog, int32_t cell) {
        const Rect r = OptionCellRect(cell);
        dialog.OnItemClick(Point{r.x + 4, r.y + 4});
    }
};

TEST_F(OptionsTest, CellsTakeEffectAtOnceAndCancelPutsBackWhatWasFound) {
    SetMusicOn(0);
    SetSoundOn(1);
    SetRaceWatchOptionB(0);
    OptionsDialog dialog;
    dialog.Show();
    size_t mark = platform_->shared.log.size();
    EXPECT_EQ(OptionCellRect(0).x, 112);
    EXPECT_EQ(OptionCellRect(0).y, 16);
    Click(dialog, 0);
    EXPECT_TRUE(IsMusicOn());
    // The track number equals the season number, so switching music on starts the track of the
    // current season, not the one that was last played.
    EXPECT_EQ(GetPlayingMusic(), static_cast<int>(GetCurrentSeason()));
    EXPECT_EQ(OptionCellRect(12).x, 272);
    EXPECT_EQ(OptionCellRect(12).y, 176);
    Click(dialog, 12);
    EXPECT_EQ(GetRaceCommentOption(), 2u);
    // Each row of cells counts its values from 0: cell 12 stores 2 for the race comments, cell 20
    // stores 3 for watch option B, and cell 5 switches animation off.
    Click(dialog, 20);
    EXPECT_EQ(GetRaceWatchOptionB(), 3u);
    Click(dialog, 5);
    EXPECT_FALSE(IsAnimationOn());

    // Cancel: the eight values as they were, the music off again.
    dialog.RestoreOptions();
    EXPECT_FALSE(IsMusicOn());
    EXPECT_EQ(GetRaceCommentOption(), 0u);
    EXPECT_EQ(GetRaceWatchOptionB(), 0u);
    EXPECT_TRUE(IsAnimationOn());
    dialog.Hide();

    // Music on when opened, switched off, cancelled: on again, the season's music queued.
    SetMusicOn(1);
    StopMusic();
    // Showing the same dialog again takes a new note of the settings. Music is on this time, so
    // cancelling has to bring it back on and not off as in the first round.
    dialog.Show();
    Click(dialog, 1);
    EXPECT_FALSE(IsMusicOn());
    // The mark is set after the music was switched off, so a "cd|play" entry found later can come
    // only from RestoreOptions.
    mark = platform_->shared.log.size();
    dialog.RestoreOptions();
    EXPECT_TRUE(IsMusicOn());
    EXPECT_GT(LogCount("cd|play", mark), 0u);
    EXPECT_EQ(GetPlayingMusic(), static_cast<int>(GetCurrentSeason()));
    dialog.Hide();
}

TEST_F(OptionsTest, SwitchingEffectsOffIsSilentAndOnPlaysTheClick) {
    SetSoundOn(1);
    OptionsDialog dialog;
    dialog.Show();
    size_t mark = platform_->shared.log.size();
    // Cell 3 switches effects off and cell 2 switches them on. The setting changes before the
    // click sound is tried, which is why off is silent and on is heard.
    Click(dialog, 3);
    EXPECT_FALSE(IsSoundOn());
    EXPECT_EQ(LogCount("wave|", mark), 0u);
    mark = platform_->shared.log.size();
    Click(dialog, 2);
    EXPECT_TRUE(IsSoundOn());
    bool played = false;
    // The file name stands somewhere inside the log entry, so this searches the whole entry
    // instead of using LogCount, which looks only at the start.
    for (size_t i = mark; i < platform_->shared.log.size(); ++i)
        played = played || platform_->shared.log[i].find(WaveFileName(34)) != std::string::npos;
    EXPECT_TRUE(played);
    dialog.Hide();
}

TEST_F(OptionsTest, TheDialogMatchesItsGoldenPicture) {
    // These two settings are part of the golden picture, and other values would move the marked
    // cells.
    SetRaceWatchOptionA(2);
    SetMusicOn(0);
    OptionsDialog dialog;
    dialog.Show();
    RunFor(200);
    test_support::ExpectPresentedMatchesGolden("game_options_dialog");
    dialog.Hide();
}

// ---- Chronicle viewer ----------------------------------------------------------------------------------

class ChronicleViewerTest : public SystemMenus {
protected:
    // n entries of one month each, starting at month 10 of year 0.
    static void Fill(uint32_t n) {
        for (uint32_t i = 0; i < n; ++i) {
            // Two entries share each month. Entries 0 and 1 fall in month 10, entries 2 and 3 in
            // month 11, and entry 4 reaches 12, which becomes year 1, month 0.
            const uint32_t month = 10 + i / 2;
            // AppendChronicleEntry is given no date, so the calendar counters have to be set
            // before each call. They stay at the last entry's date afterwards.
            SetYearCounter(month / 12);
            SetPeriodCounter(month % 12);
            SetWeekCounter(0);
            char text[32];
            std::snprintf(text, sizeof text, "entry %u", i);
            AppendChronicleEntry(text, i % 3);
        }
    }
    // Builds the event a button or scroll bar sends. Callers keep it in a variable because
    // OnNotify takes it by reference and changes it.
    InputEvent Command(uint32_t code) {
        InputEvent e;
        e.type = kEventLeftButton;
        e.code = code;
        return e;
    }
};

TEST_F(ChronicleViewerTest, AnEmptyChronicleHasNoRowsAndNoBar) {
    ChronicleListPanel panel;
    panel.Show();
    EXPECT_EQ(panel.count, 0u);
    EXPECT_EQ(panel.scrollBar, nullptr);
    ASSERT_NE(panel.closeButton, nullptr);
    // Outside a modal loop the close command is seen only through the end flag it raises, so the
    // flag is what the test reads.
    InputEvent close = Command(kChronicleCloseCommand);
    panel.OnNotify(close);
    EXPECT_EQ(g_ModalEndFlag, 1);
    panel.Hide();
}

TEST_F(ChronicleViewerTest, PagesArrowsAndWheelStayInsideTheList) {
    Fill(21);
    ChronicleListPanel panel;
    panel.Show();
    ASSERT_NE(panel.scrollBar, nullptr);
    // A page holds 20 rows, so 21 entries leave just one further position. Page down stops at top
    // 1 instead of moving a full page.
    EXPECT_EQ(panel.scrollBar->maximum, 21u);
    EXPECT_EQ(panel.scrollBar->page, 20u);
    InputEvent down = Command(kScrollPageDown);
    panel.OnNotify(down);
    EXPECT_EQ(panel.top, 1u);
    // A command the panel has handled is overwritten with 0xFFFF.
    EXPECT_EQ(down.code, 0xFFFFu);
    InputEvent up = Command(kScrollPageUp);
    panel.OnNotify(up);
    EXPECT_EQ(panel.top, 0u);
    panel.Hide();

    Fill(800);
    ChronicleListPanel full;
    full.Show();
    // These 800 come on top of the 21 entries already there, yet the count is 800 and not 821, so
    // that is the list's limit.
    EXPECT_EQ(full.count, 800u);
    // More page commands than the list needs. The top stops at 800 - 20 = 780, and the scroll
    // bar's position has to follow it.
    for (int i = 0; i < 50; ++i) {
        InputEvent page = Command(kScrollPageDown);
        full.OnNotify(page);
    }
    EXPECT_EQ(full.top, 780u);
    EXPECT_EQ(full.scrollBar->position, 780u);
    // A held arrow: repeat count 6 moves 4 rows, never past the start.
    full.scrollBar->heldRepeatCount = 6;
    InputEvent arrow = Command(kScrollLineUp);
    full.OnNotify(arrow);
    EXPECT_EQ(full.top, 776u);
    // The repeat count is still 6, so the arrow asks for four rows up from row 2. The top has to
    // stop at 0 rather than go below it.
    full.MoveTo(2, true);
    InputEvent again = Command(kScrollLineUp);
    full.OnNotify(again);
    EXPECT_EQ(full.top, 0u);

    // The wheel: three lines a notch; nothing when the setting is 0.
    InputEvent wheel;
    wheel.type = kEventWheel;
    wheel.pos = Point{400, 300};
    // A negative wheel value scrolls down: two notches of three lines take the top from 0 to 6.
    wheel.wheel = -2;
    full.OnWheel(wheel);
    EXPECT_EQ(full.top, 6u);
    g_App.WheelScrollLines = 0;
    full.OnWheel(wheel);
    EXPECT_EQ(full.top, 6u);
    full.Hide();
}

TEST_F(ChronicleViewerTest, AYearBoundaryShowsTheYearOnItsFirstRowAndMonthsWhereTheyChange) {
    // Thirty entries run from month 10 to month 24, so a new year starts at entry 4 (month 12) and
    // again at entry 28 (month 24).
    Fill(30);
    ChronicleViewer viewer;
    viewer.Show();
    RunFor(1500);
    test_support::ExpectPresentedMatchesGolden("media_chronicle_viewer");
    viewer.Hide();
}

// ---- Automatic advance --------------------------------------------------------------------------------

TEST(AutoAdvanceRules, StopsCutTheRunShortButNeverBelowOneWeek) {
    // Switch numbers count from 1 and the array from 0, so switch 5 is on[4]. The others keep
    // their starting value, which the cases below take to be off.
    auto only = [](int n) {
        AutoStopSwitches s;
        s.on[n - 1] = true;
        return s;
    };
    EXPECT_EQ(ApplyAutoStops(52, 18, only(5)), 4u);
    // From week 51, switch 4 leaves a full run of 52 uncut. The next case shows that a stop
    // further off than the run does not lengthen it: 30 stays 30.
    EXPECT_EQ(ApplyAutoStops(52, 51, only(4)), 52u);
    EXPECT_EQ(ApplyAutoStops(30, 51, only(4)), 30u);
    EXPECT_EQ(ApplyAutoStops(52, 29, only(1)), 1u);
    EXPECT_EQ(ApplyAutoStops(52, 16, only(5)), 1u);
    // Goes through every starting week with every set of switches, 52 times 32 cases. Bit i of set
    // stands for switch i + 1.
    for (uint32_t week = 0; week < 52; ++week) {
        for (uint32_t set = 0; set < 32; ++set) {
            AutoStopSwitches s;
            for (int i = 0; i < 5; ++i) s.on[i] = (set >> i) & 1;
            const uint32_t n = ApplyAutoStops(52, week, s);
            EXPECT_TRUE(n >= 1 && n <= 52) << week << " " << set << " " << n;
        }
    }
}

TEST(AutoAdvanceRules, ButtonsAndSliderKeepTheCountWithinAYear) {
    // The second argument is the repeat count of a held button: 5 moves three weeks and 0 moves
    // one. So 2 - 3 stops at 1, and 50 with a count of 9 stops at 52.
    EXPECT_EQ(StepAutoAdvanceDown(20, 5), 17u);
    EXPECT_EQ(StepAutoAdvanceDown(2, 5), 1u);
    EXPECT_EQ(StepAutoAdvanceDown(1, 0), 1u);
    EXPECT_EQ(StepAutoAdvanceUp(50, 9), 52u);
    EXPECT_EQ(StepAutoAdvanceUp(10, 0), 11u);
    const struct {
        int32_t x, y;
        uint32_t n;
    } cases[] = {{200, 150, 12}, {90, 160, 1}, {420, 170, 52}, {133, 147, 1}, {200, 146, 0}, {200, 179, 0}, {60, 150, 0}};
    for (const auto& c : cases) EXPECT_EQ(AutoAdvanceSliderValue(c.x, c.y), c.n) << c.x << "," << c.y;
}

TEST_F(SystemMenus, TheAdvanceIsRefusedUntilItsWeeklyEventHasHappened) {
    Script script;
    ScopedDialogue use(script);
    EXPECT_EQ(RunAutoAdvanceDialog(), 0);
    EXPECT_TRUE(script.Has("say 2002"));
    // A message number alone would pass even with no text behind it, so the text is checked too.
    EXPECT_FALSE(TextOf(script, 2002).empty());
}

TEST_F(SystemMenus, TheDialogStoresTheSwitchesAndTheRunCutShortAtTheNextStop) {
    // Without weekly event 14 the dialog would be refused, as in the test before.
    EventManager::SetHappened(kEventWeekly, 14, 1);
    SetPeriodCounter(4);   // week 18 of the year
    SetWeekCounter(2);
    ASSERT_EQ(GetWeekOfYear(), 18u);
    // The switches start from a known state, for the golden picture and so that switch 5 is on
    // later only because the dialog stored it.
    for (int s = 1; s <= 5; ++s) SetAutoStopSwitch(s, 0);
    {
        const test_support::BusyGround ground;
        AutoAdvanceDialog dialog;
        dialog.Show();
        RunFor(200);
        dialog.SetRow(0, true);   // the first row is switch 5
        dialog.SetWeeks(30);
        test_support::ExpectPresentedMatchesGolden("game_auto_advance_dialog");
        dialog.Hide();
    }
    // Switch 5 on from the dialog, OK: 4 weeks to the start of June.
    ClickAt(144 + 307 + 4, 104 + 195 + 4, 300);
    ClickAt(144 + 360 + 32, 104 + 350 + 32, 800);
    EXPECT_EQ(RunAutoAdvanceDialog(), 1);
    EXPECT_EQ(GetAutoStop5(), 1);
    EXPECT_EQ(GetAutoAdvanceWeeks(), 4u);
    // Cancel stores nothing.
    SetAutoAdvanceWeeks(0);
    ClickAt(144 + 411 + 4, 104 + 195 + 4, 300);
    ClickAt(144 + 432 + 32, 104 + 350 + 32, 800);
    EXPECT_EQ(RunAutoAdvanceDialog(), 0);
    EXPECT_EQ(GetAutoStop5(), 1);
    EXPECT_EQ(GetAutoAdvanceWeeks(), 0u);
}

// ---- Search conditions ---------------------------------------------------------------------------------

uint32_t Word(const uint8_t* r, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | r[i];
    return v;
}

TEST(SearchConditionRecord, FieldsLieInTheirBitsAndSettersRefuseValuesOutOfRange) {
    uint8_t r[SearchConditions::kBytes] = {};
    // A marker near the end of the record. Clear must reset the conditions but leave this byte as
    // it is.
    r[87] = 0x5A;
    SearchConditions::SetCondition(r, 11, 3);
    // Condition 11 lies in the top two bits of the first four bytes: 3 shifted left by 30 is
    // 0xC0000000.
    EXPECT_EQ(Word(r, 4), 0xC0000000u);
    SearchConditions::SetCondition(r, 13, 3);
    // Condition 13 starts at bit 3 of byte 4: 3 shifted left by 3 is 0x18.
    EXPECT_EQ(Word(r + 4, 2), 0x18u);
    SearchConditions::SetCondition(r, 13, 4);   // above 13's range: unchanged
    // The range depends on the condition: 5 is refused for condition 3, which stays 0, but taken
    // for condition 1.
    SearchConditions::SetCondition(r, 3, 5);
    SearchConditions::SetCondition(r, 1, 5);
    EXPECT_EQ(SearchConditions::GetCondition(r, 13), 3u);
    EXPECT_EQ(SearchConditions::GetCondition(r, 3), 0u);
    EXPECT_EQ(SearchConditions::GetCondition(r, 1), 5u);
    SearchConditions::Clear(r);
    EXPECT_EQ(Word(r, 4), 0u);
    EXPECT_EQ(r[87], 0x5A);
}

// Gives the player horse 7 in extra slot 0, whose conditions the tests edit, and sets flag 14 so
// that no explanation is offered.
class ConditionWindowTest : public SystemMenus {
protected:
    void SetUp() override {
        SystemMenus::SetUp();
        SetExplanationShown(14);
        SetHorseOwner(7, kPlayerOwner);
        SetExtraSlotHorse(0, 7);
    }
};

TEST_F(ConditionWindowTest, GradeBarsCountFromTheirFirstCell) {
    const struct {
        uint32_t cells, start, cell, value;
    } cases[] = {{5, 1, 0, 0}, {5, 0, 0, 1}, {5, 3, 0, 1}, {5, 0, 4, 5}, {4, 0, 3, 4}, {4, 2, 4, 2}, {4, 4, 1, 2}};
    for (const auto& c : cases) {
        ConditionGradeBar bar(241, 256, 132, c.cells, c.start);
        bar.ClickCell(c.cell);
        EXPECT_EQ(bar.value, c.value) << c.cells << " " << c.start << " " << c.cell;
    }
}

TEST_F(ConditionWindowTest, OptionsChangeAtOnceGradesOnlyOnAccept) {
    uint8_t* stored = GetExtraSlotCondition(0);
    // Set before the window is built, because the window takes its working copy from the stored
    // record. That is why condition 1 still reads 2 after the bar is clicked.
    SearchConditions::SetCondition(stored, 1, 2);
    RacehorseConditionWindow window(stored, 7);
    window.Show();
    RunFor(100);
    // Option group g writes condition 10 + g of the working copy at once, so group 0 is condition
    // 10 and group 3 is condition 13.
    window.ChooseOption(0, 2);
    window.ChooseOption(3, 3);
    EXPECT_EQ(SearchConditions::GetCondition(window.working, 10), 2u);
    EXPECT_EQ(SearchConditions::GetCondition(window.working, 13), 3u);
    // Cell 3 puts the bar at 4, but the working copy keeps 2 until Accept carries the bar values
    // over.
    window.bars[0]->ClickCell(3);
    EXPECT_EQ(SearchConditions::GetCondition(window.working, 1), 2u);
    window.Accept();
    EXPECT_EQ(g_ModalResult, 0);
    EXPECT_EQ(SearchConditions::GetCondition(window.working, 1), 4u);
    // Nothing reaches the slot until the entry function stores the accepted copy.
    EXPECT_EQ(SearchConditions::GetCondition(stored, 10), 0u);
    window.Hide();
}

TEST_F(ConditionWindowTest, CancelLeavesTheSlotAsItWasAndNoWindowOpensWithoutASlot) {
    uint8_t before[SearchConditions::kBytes];
    std::memcpy(before, GetExtraSlotCondition(0), sizeof before);
    // An option box, then cancel.
    ClickAt(256 + 72 * 2 + 8, 292 + 8, 500);
    ClickAt(534 + 10, 492 + 10, 1000);
    // This entry finds the slot from the horse, while EditExtraSlotConditions further down is
    // given the slot number. Both lead to the record of slot 0.
    EditHorseSearchConditions(7, 0);
    EXPECT_EQ(std::memcmp(before, GetExtraSlotCondition(0), sizeof before), 0);

    // The same box, then OK: stored.
    ClickAt(256 + 72 * 2 + 8, 292 + 8, 500);
    ClickAt(484 + 10, 492 + 10, 1000);
    EditExtraSlotConditions(0, 0);
    EXPECT_EQ(SearchConditions::GetCondition(GetExtraSlotCondition(0), 10), 2u);

    // A horse without a slot, a slot or note past the tables: nothing opens, nothing is offered.
    ResetGameState();
    const uint64_t start = platform_->shared.now;
    EditHorseSearchConditions(8, 1);
    EditExtraSlotConditions(36, 1);
    EditYoungHorseNoteConditions(40);
    // The platform clock moves only while a screen runs, so an unchanged time shows that none of
    // the three calls opened a window.
    EXPECT_EQ(platform_->shared.now, start);
    EXPECT_FALSE(IsExplanationShown(14));
}

TEST_F(ConditionWindowTest, AnEightyByteTextFillsBothLines) {
    uint8_t* stored = GetExtraSlotCondition(0);
    char* text = reinterpret_cast<char*>(SearchConditions::Data(stored));
    std::memset(text, 'A', 40);
    std::memset(text + 40, 'B', 40);
    // Eighty characters need a terminator at index 80, and the window's working copy has to carry
    // that byte along too.
    text[80] = 0;
    SearchConditions::SetCondition(stored, 2, 3);
    SearchConditions::SetCondition(stored, 11, 2);
    // The header as a player sees it: a named three-year-old colt with his figure.
    SetCreatedName(0, "ハヤテ");
    SetCreatedName(1, "ボシ");
    // The horse's name is made of two words given by id. The ids count on from kCreatedNameFirstId
    // in the order of the created names set above.
    SetHorseNameWord(7, 0, kCreatedNameFirstId);
    SetHorseNameWord(7, 1, kCreatedNameFirstId + 1);
    SetHorseAgeCode(7, 1);
    SetHorseCoatColour(7, 2);
    SetHorsePictureIndex(7, 5);
    OpenKeyedArchive(g_KeyedArchives[kHorseFigureArchive], GetKeyedArchiveFileName(kHorseFigureArchive));
    const test_support::BusyGround ground;
    RacehorseConditionWindow window(stored, 7);
    window.Show();
    RunFor(300);
    EXPECT_EQ(std::strlen(reinterpret_cast<char*>(SearchConditions::Data(window.working))), 80u);
    EXPECT_EQ(SearchConditions::Data(window.working)[80], 0);
    test_support::ExpectPresentedMatchesGolden("media_search_condition_window");
    window.Hide();
    // Opened by this test alone. TearDown closes only the scene archive, so this one has to be
    // closed here.
    g_KeyedArchives[kHorseFigureArchive].Close();
}

// ---- The progress screen -------------------------------------------------------------------------------

TEST(AutoAdvanceScreenRules, AgeGroupsTakeTurnsOnlyWhenBothHaveHorses) {
    const struct {
        uint32_t week, older, younger, first;
    } cases[] = {{10, 2, 3, 5}, {11, 2, 3, 2}, {10, 0, 3, 2}, {11, 0, 3, 2},
                 {10, 2, 0, 5}, {11, 2, 0, 5}, {10, 0, 0, 5}, {11, 0, 0, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(ChooseAutoAdvanceAgeGroup(c.week, c.older, c.younger), c.first) << c.week << " " << c.older << " " << c.younger;
    EXPECT_EQ(ResultIconPosition(0, 0, 0).x, 176);
    EXPECT_EQ(ResultIconPosition(2, 5, 3).x, 176 + 116 * 5);
    // The arguments are row, column and icon: rows are 152 apart, columns 116 and icons 22
    // downwards. For (2, 5, 3) that gives x 756 and y 509.
    EXPECT_EQ(ResultIconPosition(2, 5, 3).y, 139 + 152 * 2 + 22 * 3);
}

TEST_F(SystemMenus, TheProgressScreenShowsTheGroupsCardsAndClosesWhenTheRunIsStopped) {
    // A maiden of two who has run (未勝利), seven horses aged 3 (one more than a row holds) of every
    // class and two aged 4; none has raced in the last four weeks. The cards name each class as the
    // racehorse window does, and the funds stand beside the run's end, in October: its month of two
    // figures keeps the blank after 年目.
    ClearAllHorseExtraSlots();
    const uint32_t ageCodes[10] = {0, 1, 1, 1, 1, 1, 1, 1, 2, 2};
    const uint32_t classes[10] = {2, 0, 1, 3, 4, 5, 6, 2, 6, 3};
    for (uint32_t i = 0; i < 10; ++i) {
        const uint32_t horse = 20 + i;
        SetHorseOwner(horse, kPlayerOwner);
        SetExtraSlotHorse(i, horse);
        SetHorseAgeCode(horse, ageCodes[i]);
        SetHorseSex(horse, i % 2);
        SetHorseClass(horse, classes[i]);
    }
    SetPlayerFunds(14500);
    uint32_t places[4];
    // Horse 20 has no race in its recent places, so all four values must be the marker for no
    // race.
    GetRecentPlaces(20, 0, places);
    for (uint32_t v : places) EXPECT_EQ(v, kNoRaceValue);
    SetAutoAdvanceWeeks(41);
    const test_support::BusyGround ground;
    OpenAutoAdvanceScreen();
    RunFor(300);
    // No horse here is five or older, so the group starting at age 2 is chosen in any week.
    EXPECT_EQ(g_AutoAdvanceScreen.firstAge, 2u);
    EXPECT_EQ(g_AutoAdvanceScreen.rowCount[0], 1u);
    // Seven horses have age code 1, but a row holds six cards, so the seventh is left out of the
    // count.
    EXPECT_EQ(g_AutoAdvanceScreen.rowCount[1], 6u);
    EXPECT_EQ(g_AutoAdvanceScreen.rowCount[2], 2u);
    test_support::ExpectPresentedMatchesGolden("game_auto_advance_screen");
    // Stopping must both hide the screen and set the remaining weeks from 41 to 0, or the run
    // would go on without its screen.
    StopAutoAdvance();
    EXPECT_FALSE(g_AutoAdvanceScreen.flags & kWidgetShown);
    EXPECT_EQ(GetAutoAdvanceWeeks(), 0u);
}

}  // namespace
