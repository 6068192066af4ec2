// The racing-silks editor: the cells and their coupling, the checks at the accept button, reset,
// the guided demonstration and a whole guided pass by a scripted player, over the project's own
// pictures and messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "framework/app.h"
#include "framework/wait.h"
#include "game/silks_editor.h"
#include "gamekit/modal.h"
#include "gamekit/talk_speakers.h"
#include "media/message_context.h"
#include "media/message_script.h"
#include "media/picture_archive.h"
#include "media/silks.h"
#include "tests/game/silks_script.h"
#include "tests/game/new_game_choice_screen.h"
#include "tests/season/talk_screen.h"
#include "tests/support/game_tables.h"
#include "tests/support/golden.h"
#include "tests/support/project_data.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/scripted_player.h"

namespace {

SilksValues Silks(uint32_t pattern, uint32_t sub, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4) {
    return SilksValues{pattern, sub, c1, c2, c3, c4};
}

std::string Text(const SilksValues& s) {
    return std::to_string(s.pattern) + "/" + std::to_string(s.subPattern) + " " + std::to_string(s.colour1) + "," +
           std::to_string(s.colour2) + "," + std::to_string(s.colour3) + "," + std::to_string(s.colour4);
}

Point CellCentre(int group, uint32_t cell) {
    const Rect r = SilksCellRect(group, cell);
    return Point{r.x + r.w / 2, r.y + r.h / 2};
}

class SilksEditorTest : public testing::Test, protected talk_test::TalkScreen {
protected:
    void SetUp() override {
        StartGameScreen(test_support::ProjectDataRoot("silks-data"));
        OpenKeyedArchive(g_KeyedArchives[kSceneArchive], GetKeyedArchiveFileName(kSceneArchive));
        SetSoundOn(0);
    }
    void TearDown() override {
        if (editor_.flags & kWidgetShown) editor_.Hide();
        g_ModalEndFlag = 0;
        g_KeyedArchives[kSceneArchive].Close();
        g_MessageScript.CloseMessageScript();
        StopScreen();
    }
    void Open(uint32_t owner, const SilksValues& silks, int guided = 0) {
        WriteOwnerSilks(owner, silks);
        editor_.Show(owner, guided);
        editor_.Paint();
    }
    void Click(int group, uint32_t cell) { editor_.OnClick(CellCentre(group, cell)); }
    void ClickAccept() { editor_.OnClick(silks_script::AcceptButtonCentre()); }

    SilksEditor editor_;
};

TEST_F(SilksEditorTest, ClicksFollowTheCouplingOfPatternSevenAndAreStoredAtOnce) {
    Open(kOwnerPlayer, Silks(0, 0, 0, 0, 0, 0));
    struct Step {
        int group;
        uint32_t cell;
        const char* after;   // pattern/second pattern colours 1-4, as stored in the owner's record
    } const steps[] = {
        {kSilksColour1Cells, 5, "0/0 0,0,0,0"},     // no pattern: its colour cannot be chosen
        {kSilksColour3Cells, 4, "0/0 0,0,4,0"},
        {kSilksPatternCells, 1, "1/0 0,0,4,0"},
        {kSilksColour1Cells, 9, "1/0 9,0,4,0"},
        {kSilksPatternCells, 7, "7/7 9,9,4,0"},     // pattern 7 brings second pattern 7 in colour 1
        {kSilksColour2Cells, 3, "7/7 3,3,4,0"},     // one colour for both
        {kSilksSubPatternCells, 8, "7/8 3,3,4,0"},  // 8 keeps pattern 7
        {kSilksSubPatternCells, 3, "0/3 3,3,4,0"},  // another second pattern clears it
        {kSilksSubPatternCells, 9, "7/9 3,3,4,0"},  // 7-9 bring pattern 7 back, in colour 2
        {kSilksPatternCells, 2, "2/0 3,3,4,0"},     // leaving pattern 7 clears the second pattern
        {kSilksColour2Cells, 6, "2/0 3,3,4,0"},
    };
    for (const Step& step : steps) {
        Click(step.group, step.cell);
        EXPECT_EQ(Text(ReadOwnerSilks(kOwnerPlayer)), step.after) << "after cell " << step.cell << " of group " << step.group;
        EXPECT_EQ(Text(editor_.values), step.after);
    }
    EXPECT_TRUE(editor_.patternPresent);
    EXPECT_FALSE(editor_.subPatternPresent);

    // Reset: everything 0, stored.
    editor_.OnClick(Point{kSilksResetButton.x + 10, kSilksResetButton.y + 10});
    EXPECT_EQ(Text(ReadOwnerSilks(kOwnerPlayer)), "0/0 0,0,0,0");
    EXPECT_FALSE(editor_.patternPresent);
    EXPECT_EQ(g_ModalEndFlag, 0);
}

TEST_F(SilksEditorTest, TheAcceptButtonRefusesTakenSilksAndTooManyColoursAndClosesOnlyOnYes) {
    struct Case {
        const char* what;
        uint32_t owner;
        SilksValues edited;
        uint32_t otherOwner;   // 0xFFFF: nobody else races in silks
        SilksValues other;
        bool otherNamed;
        const char* spoken;
        bool closes;
    } const cases[] = {
        {"four colours", kOwnerPlayer, Silks(2, 4, 0, 1, 2, 3), 0xFFFF, {}, true, "say 7116", false},
        {"three colours", kOwnerPlayer, Silks(2, 4, 0, 1, 2, 0), 0xFFFF, {}, true, "ask 7117 → yes", true},
        // Without patterns only colours 3 and 4 are seen.
        {"plain silks taken", kOwnerPlayer, Silks(0, 0, 1, 2, 5, 6), 3, Silks(0, 0, 9, 8, 5, 6), true, "say 7115", false},
        {"no second pattern", kOwnerPlayer, Silks(4, 0, 1, 2, 5, 6), 12, Silks(4, 0, 1, 7, 5, 6), true, "say 7115", false},
        {"other pattern colour", kOwnerPlayer, Silks(4, 0, 1, 2, 5, 6), 12, Silks(4, 0, 3, 2, 5, 6), true, "ask 7117 → yes", true},
        // An empty stored-profile slot and the owner-versus owners do not count.
        {"unnamed profile", kOwnerPlayer, Silks(0, 0, 0, 0, 5, 6), 50, Silks(0, 0, 0, 0, 5, 6), false, "ask 7117 → yes", true},
        {"versus owner", kOwnerPlayer, Silks(0, 0, 0, 0, 5, 6), 41, Silks(0, 0, 0, 0, 5, 6), true, "ask 7117 → yes", true},
        {"partner like the player", kOwnerPartner, Silks(0, 0, 1, 1, 5, 6), kOwnerPlayer, Silks(0, 0, 2, 2, 5, 6), true,
         "say 33056", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::ClearGameTables();   // every table as a new game finds it: all zero
        // Every other owner in silks no edit comes near.
        for (uint32_t id = 0; id < kOwnerDetailedCount; ++id) WriteOwnerSilks(id, Silks(1, 1, 12, 12, 12, 11));
        if (c.otherOwner != 0xFFFF) {
            WriteOwnerSilks(c.otherOwner, c.other);
            SetOwnerFamilyName(c.otherOwner, c.otherNamed ? "佐藤" : "");
        }
        test_support::ScriptedDialogue script;
        script.answers = {true};
        ScopedDialogue use(script);
        g_ModalEndFlag = 0;
        Open(c.owner, c.edited);
        ClickAccept();
        // A one-shot talk: the talk window opens for the one text or question only.
        EXPECT_EQ(script.Transcript(), "open secretary 0\n" + std::string(c.spoken) + "\nclose\n");
        EXPECT_EQ(g_ModalEndFlag, c.closes ? 1 : 0);
        EXPECT_EQ(Text(ReadOwnerSilks(c.owner)), Text(c.edited));
        editor_.Hide();
    }
}

TEST_F(SilksEditorTest, TheGuideShowsPatternSevenWithItsThreeSleevesAndLeavesPlainSilks) {
    for (bool watch : {true, false}) {
        SCOPED_TRACE(watch ? "watched" : "declined");
        test_support::ScriptedDialogue script;
        script.answers = {watch};
        ScopedDialogue use(script);
        Open(kOwnerPlayer, Silks(3, 0, 4, 0, 5, 6), 1);
        InputEvent tick{};
        editor_.OnTick(tick);
        editor_.OnTick(tick);   // once only
        // Each sleeve is drawn with the talk window out of the way.
        EXPECT_EQ(script.Transcript(), watch ? "open special 0\nask 7107 → yes\nsay 7108\nsay 7109\nsay 7110\n"
                                               "close\nopen special 0\nsay 7111\nclose\nopen special 0\nsay 7112\n"
                                               "close\nopen special 0\nsay 7113\nsay 7114\nclose\n"
                                             : "open special 0\nask 7107 → no\nsay 7114\nclose\n");
        EXPECT_EQ(Text(ReadOwnerSilks(kOwnerPlayer)), watch ? "0/0 0,0,0,0" : "3/0 4,0,5,6");
        editor_.Hide();
    }
    // Not guided: the secretary speaks and nothing is shown.
    test_support::ScriptedDialogue script;
    ScopedDialogue use(script);
    Open(kOwnerPartner, Silks(0, 0, 0, 0, 1, 2), 0);
    InputEvent tick{};
    editor_.OnTick(tick);
    EXPECT_TRUE(script.lines.empty());
    EXPECT_EQ(editor_.speaker, CurrentSecretarySpeaker());
}

TEST_F(SilksEditorTest, SilksFromAnotherPlayersFileOutsideTheCellsReadAsNone) {
    // Pattern 25, second pattern 22 and colour 3 of 14: bits the setters never write.
    SetOwnerSilks(kOwnerPlayer, 25u | (22u << 5) | (2u << 10) | (14u << 18) | (4u << 22));
    editor_.Show(kOwnerPlayer, 0);
    editor_.Paint();
    EXPECT_EQ(Text(editor_.values), "0/0 2,0,0,4");
    EXPECT_EQ(Text(ReadOwnerSilks(kOwnerPlayer)), "0/0 2,0,0,4");
}

TEST_F(SilksEditorTest, WithoutRoomForItsBuffersTheEditorDrawsTheSameFromItsPictures) {
    auto session = [&](bool buffered) {
        Open(kOwnerPlayer, Silks(0, 0, 0, 0, 0, 0));
        EXPECT_EQ(editor_.cleanArea != nullptr, buffered);
        Click(kSilksPatternCells, 7);
        Click(kSilksColour3Cells, 2);
        Click(kSilksSubPatternCells, 3);
        std::vector<uint16_t> pixels(784 * 472);
        editor_.ReadPixels(8, 40, 784, 472, pixels.data());
        editor_.Hide();
        return pixels;
    };
    const std::vector<uint16_t> buffered = session(true);
    // Everything the work heap has left is taken.
    std::vector<void*> taken;
    for (uint32_t bytes = kWorkHeapBytes; bytes >= 1024; bytes /= 2) {
        while (void* p = g_WorkHeap.Alloc(bytes)) taken.push_back(p);
    }
    const std::vector<uint16_t> drawn = session(false);
    for (void* p : taken) g_WorkHeap.Free(p);
    size_t differ = 0;
    while (differ < drawn.size() && drawn[differ] == buffered[differ]) ++differ;
    EXPECT_EQ(differ, drawn.size()) << "first difference at " << differ % 784 << "," << differ / 784;
}

TEST_F(SilksEditorTest, AScriptedGuidedPassWatchesTheDemonstrationAndAcceptsPlainSilks) {
    for (uint32_t id = 0; id < kOwnerDetailedCount; ++id) WriteOwnerSilks(id, Silks(1, 1, 12, 12, 12, 11));
    WriteOwnerSilks(kOwnerPlayer, Silks(5, 2, 1, 1, 3, 3));
    test_support::ScriptedPlayer player(*platform_);
    silks_script::AppendGuidedSilksPass(player);
    RunSilksEditor(kOwnerPlayer, 1);
    EXPECT_EQ(player.Remaining(), 0u);
    EXPECT_EQ(Text(ReadOwnerSilks(kOwnerPlayer)), "0/0 0,0,0,0");
}

// A player who clicks a cell right after the last talk of the demonstration closed: the click
// takes, at each of a few delays.
TEST_F(SilksEditorTest, AClickSoonAfterTheLastTalkClosedTakes) {
    for (uint64_t delay : {100u, 200u, 300u}) {
        SCOPED_TRACE(delay);
        for (uint32_t id = 0; id < kOwnerDetailedCount; ++id) WriteOwnerSilks(id, Silks(1, 1, 12, 12, 12, 11));
        WriteOwnerSilks(kOwnerPlayer, Silks(5, 2, 1, 1, 3, 3));
        test_support::ScriptedPlayer player(*platform_);
        player.Yes();
        for (int i = 0; i < 6; ++i) player.Next();
        player.Then([delay](plat::null::NullPlatform& p, uint64_t now) {
            test_support::PushClick(p, Point{400, 300}, now);
            test_support::PushClick(p, CellCentre(kSilksColour3Cells, 2), now + 40 + delay);
        });
        player.Click(silks_script::AcceptButtonCentre());
        player.Yes();
        RunSilksEditor(kOwnerPlayer, 1);
        EXPECT_EQ(player.Remaining(), 0u);
        EXPECT_EQ(ReadOwnerSilks(kOwnerPlayer).colour3, 2u);
    }
}

TEST_F(SilksEditorTest, Golden) {
    const setup_test::NewGameBackdrop backdrop;   // it opens in the new game
    Open(kOwnerPlayer, Silks(7, 8, 6, 6, 2, 0));
    WaitFrames(6);
    test_support::ExpectPresentedMatchesGolden("silks_editor");
}

}  // namespace
