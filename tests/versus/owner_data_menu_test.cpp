// The owner data menu: the first weeks, the terms of the network feature, the registration with
// the lobby's answers and the face file; the rival owners window with its counts, bringing in,
// deleting and throwing away, the duplicate names, and what a hostile owner file may put in.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "database/storage/calendar.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_names.h"
#include "database/entities/owner.h"
#include "database/entities/owner_params.h"
#include "database/entities/owner_templates.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/storage/static_objects.h"
#include "database/entities/trainer.h"
#include "database/storage/user_faces.h"
#include "framework/app.h"
#include "framework/numbers.h"
#include "platform/host_sockets.h"
#include "gamekit/talk_speakers.h"
#include "tests/season/talk_screen.h"
#include "tests/support/golden.h"
#include "tests/support/project_data.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/scripted_player.h"
#include "tests/versus/lobby_server_runner.h"
#include "tests/versus/owner_record_fixture.h"
#include "tests/support/screen_ground.h"
#include "versus/lobby_commands.h"
#include "versus/owner_data_menu.h"
#include "versus/owner_record.h"
#include "versus/rival_owner_window.h"

namespace {

namespace fs = std::filesystem;
using test_support::ScriptedDialogue;
using test_support::ScriptedPlayer;
using lobby_test::Reply200;

const Point kWindow{134, 120};
Point At(int32_t x, int32_t y) { return Point{kWindow.x + x, kWindow.y + y}; }
// Aims at the middle of a 24 pixel row, the first of which starts 64 below the window's top.
// Row(480, 1) is x 134 + 480 = 614 and y 120 + 64 + 24 + 12 = 220.
Point Row(int32_t x, int32_t r) { return At(x, 64 + 24 * r + 12); }

// A decoded owner file of another player: names, a face of one colour, a manager of this game and
// skills in word 1; no ranch of his own (the manager field only).
std::vector<uint8_t> RivalFile(const char* family, const char* given, uint16_t colour, uint8_t manager = 7) {
    using namespace owner_rec;
    // Starts from zeros, so a field not written below reads as 0 in the import.
    std::vector<uint8_t> f(kOwnerFileBytes, 0);
    owner_rec_test::PutNames(f.data(), family, given);
    WriteOwnerField(f.data(), kRanchManager, manager);
    WriteOwnerField(f.data(), kManagerFemale, 1);
    WriteOwnerField(f.data(), kManagerSkill1, 3);
    WriteOwnerField(f.data(), kManagerSkill2, 4);
    WriteOwnerField(f.data(), kTrainer0, 5);
    owner_rec_test::PutFieldText(f.data(), kCrownName0, "ミナミ");
    // The face has two bytes a pixel, low byte first: colour 0x1001 is stored as 01 10.
    for (uint32_t k = 0; k < kOwnerFaceBytes / 2; ++k) {
        f[kOwnerFaceOffset + 2 * k] = static_cast<uint8_t>(colour);
        f[kOwnerFaceOffset + 2 * k + 1] = static_cast<uint8_t>(colour >> 8);
    }
    return f;
}

// Counts the places in use afresh from the owner table, so it can be called while the rival owners
// window is open and sees changes not yet kept.
uint32_t ListOwnersStoredCount() {
    uint32_t n = 0;
    for (uint32_t i = 0; i < kRivalSlots; ++i) n += IsOwnerSlotEmpty(kFirstStoredOwner + i) ? 0 : 1;
    return n;
}

void NameOwner(uint32_t owner, const char* family, const char* given) {
    SetOwnerFamilyName(owner, family);
    SetOwnerGivenName(owner, given);
}

class OwnerDataMenu : public testing::Test, protected talk_test::TalkScreen {
protected:
    void SetUp() override {
        const std::string& data = test_support::ProjectDataRoot("owner-data-menu");
        root_ = test_support::MakeTempDir("owner-data-root");
        // The project data is linked entry by entry instead of copied, and the Owner folder is
        // made in the temporary root before the screen starts there.
        for (const fs::directory_entry& e : fs::directory_iterator(data))
            fs::create_symlink(e.path(), fs::path(root_) / e.path().filename());
        fs::create_directories(root_ + "/Owner");
        StartGameScreen(root_);
        // The face block is global and may still be there from an earlier test. It is allocated
        // once and cleared for each test, so that no old face can pass for a new one.
        if (g_FacePictureBlock.GetData() == nullptr) {
            ASSERT_EQ(g_FacePictureBlock.bAlloc(kFacePictureBytes), 1);
        }
        std::memset(g_FacePictureBlock.GetData(), 0, kFacePictureBytes);
        NameOwner(kOwnerPlayer, "山田", "太郎");
        // kRanchCount is one past the last ranch index and stands for having no ranch.
        SetOwnerRanch(kOwnerPlayer, kRanchCount);
        // Export and registration are refused in the first weeks of year 0. Year 1 lets the other
        // tests reach them without setting a week.
        SetYearCounter(1);
        platform_->settings.values[std::string(kLobbySettingsKey) + "|id1"] = 1;
        platform_->settings.values[std::string(kLobbySettingsKey) + "|id2"] = 2;
        platform_->settings.values[std::string(kLobbySettingsKey) + "|id3"] = 3;
    }
    void TearDown() override {
        g_MessageScript.CloseMessageScript();
        StopScreen();
    }
    void AcceptTerms() { platform_->settings.values["Software\\Farrowby\\Hoskavel 5 QV\\General|Kiyaku"] = 1; }
    // A missing value counts as not accepted, and so does one other than 1.
    bool TermsKept() {
        auto it = platform_->settings.values.find("Software\\Farrowby\\Hoskavel 5 QV\\General|Kiyaku");
        return it != platform_->settings.values.end() && it->second == 1;
    }
    std::string FacePath() { return platform_->files.HostPath(kUploadedFaceFileName); }
    // Stored profiles 48 + i, each from its own file.
    void StoreProfiles(uint32_t count) {
        // There are eight names, so count must not go above 8; that is also the number of places
        // for stored profiles.
        static const char* const kFamilies[8] = {"青木", "石川", "上野", "江口", "大森", "加藤", "木村", "工藤"};
        for (uint32_t i = 0; i < count; ++i) {
            // Each profile gets a face colour of its own, 0x1000 + i, by which the tests can tell
            // whose face a place holds.
            std::vector<uint8_t> f = RivalFile(kFamilies[i], "一郎", static_cast<uint16_t>(0x1000 + i));
            // An import fills the next free place, so profile i lands in place i when the places
            // were empty. A failed assertion leaves this helper but not the test that called it.
            ASSERT_EQ(ImportRivalHandler(f.data()), 1);
        }
    }
    void PresentRivals(uint32_t count, uint32_t leaving) {
        static const char* const kFamilies[8] = {"佐々木", "杉山", "関口", "園田", "高木", "千葉", "土屋", "寺田"};
        for (uint32_t i = 0; i < count; ++i) {
            NameOwner(kFirstPresentRival + i, kFamilies[i], "次郎");
            // A set flag means that the rival leaves, whatever the function's name suggests. With
            // count 5 and leaving 2, rivals 0 and 1 go and the other three stay.
            SetVersusOwnerActive(kFirstPresentRival + i, i < leaving ? 1 : 0);
        }
    }
    void PutOwnerFile(const std::string& name, std::vector<uint8_t> plain) {
        // The encoding is done in place, which is why the bytes are taken by value: the caller's
        // decoded file stays as it was.
        EncodeOwnerFile(plain.data(), plain.size());
        test_support::WriteFileBytes(platform_->files.HostPath(("Owner\\" + name).c_str()), plain);
    }

    std::string root_;
    ScriptedDialogue dialogue_;
    // Declared after dialogue_ because it refers to it. Members are destroyed in reverse order, so
    // the scope ends before the script it uses.
    ScopedDialogue useScript_{dialogue_};
};

// ---- The menu ------------------------------------------------------------------------------------------

TEST_F(OwnerDataMenu, ExportAndRegistrationWaitForTheFourthWeekOfANewGame) {
    AcceptTerms();
    // Weeks count from 0, so week 3 is the fourth. In year 0 items 1 and 2 are refused in week 2
    // and allowed in week 3; in year 1 week 0 is already enough.
    struct Case {
        uint32_t year, week;
        int32_t item;
        bool refused;
    } cases[] = {
        {0, 0, 1, true}, {0, 2, 1, true}, {0, 2, 2, true}, {0, 3, 1, false}, {0, 3, 2, false}, {1, 0, 2, false},
    };
    for (const Case& c : cases) {
        ScriptedDialogue script;
        ScopedDialogue use(script);
        SetYearCounter(c.year);
        SetPeriodCounter(0);
        SetWeekCounter(c.week);
        script.choices.push_back(c.item);
        script.answers.push_back(true);   // the registration given up at 60009
        RunOwnerDataMenu();
        const std::string t = script.Transcript();
        EXPECT_EQ(script.Has("say 8002"), c.refused) << c.week << " item " << c.item << "\n" << t;
        // Counting the owner window as well shows that a refusal comes before the window opens and
        // that an allowed item opens it just once.
        EXPECT_EQ(script.Count("info owner 56"), c.refused ? 0u : 1u) << t;
    }
}

TEST_F(OwnerDataMenu, ExportSaysWhetherTheFileWasWritten) {
    // The owner window closes with the confirm command, yes to 8003, the file named in the chooser.
    ScriptedDialogue script;
    ScopedDialogue use(script);
    script.choices.push_back(1);
    script.infos.push_back(test_support::InfoAnswer{kInfoMarked});
    script.answers.push_back(true);
    script.entries.push_back(std::string("A.KZN"));
    RunOwnerDataMenu();
    EXPECT_TRUE(script.Has("say 8014")) << script.Transcript();
    // The size is checked besides the message, so a report of success over a missing or partly
    // written file would fail here.
    EXPECT_EQ(test_support::ReadFileBytes(platform_->files.HostPath("Owner\\A.KZN")).size(), kOwnerFileBytes);
    // A folder where the file should go: the write fails and is said.
    fs::create_directories(platform_->files.HostPath("Owner\\B.KZN"));
    // Clears what the first export said, so the messages checked next come from the second.
    script.Forget();
    script.choices.push_back(1);
    script.infos.push_back(test_support::InfoAnswer{kInfoMarked});
    script.answers.push_back(true);
    script.entries.push_back(std::string("B.KZN"));
    script.answers.push_back(true);   // over the folder of that name
    RunOwnerDataMenu();
    EXPECT_TRUE(script.Has("say 8013")) << script.Transcript() << script.lines.size();
}

TEST_F(OwnerDataMenu, TermsComeBeforeTheFirstRegistrationOnly) {
    // Both points lie in the middle of a button, given as corner plus half its size: decline is at
    // (700, 564) and agree at (604, 564).
    const Point decline{24 + 632 + 44, 552 + 12}, agree{24 + 536 + 44, 552 + 12};
    {
        // Declined: nothing kept, no owner window.
        ScriptedPlayer player(*platform_);
        // The picture is compared before the click, while the terms are still on the screen.
        player.Then([](plat::null::NullPlatform&, uint64_t) { test_support::ExpectPresentedMatchesGolden("terms_dialog"); })
            .Click(decline);
        dialogue_.choices.push_back(2);
        RunOwnerDataMenu();
        // Both steps must have been played, which proves that the terms were shown and not passed
        // over.
        EXPECT_EQ(player.Remaining(), 0u);
        EXPECT_FALSE(TermsKept());
        EXPECT_TRUE(dialogue_.Has("say 60006")) << dialogue_.Transcript();
        EXPECT_EQ(dialogue_.Count("info owner"), 0u);
    }
    {
        ScriptedPlayer player(*platform_);
        player.Click(agree);
        dialogue_.Forget();
        dialogue_.choices.push_back(2);
        dialogue_.answers.push_back(true);   // then given up at 60009
        RunOwnerDataMenu();
        EXPECT_EQ(player.Remaining(), 0u);
        EXPECT_TRUE(TermsKept());
        EXPECT_TRUE(dialogue_.Has("say 60010")) << dialogue_.Transcript();
    }
    // The acceptance kept by the second run is still in the settings. No clicks are scripted for
    // this run, since the terms must not appear again.
    dialogue_.Forget();
    dialogue_.choices.push_back(2);
    dialogue_.answers.push_back(true);
    RunOwnerDataMenu();
    EXPECT_FALSE(dialogue_.Has("say 60006")) << dialogue_.Transcript();
    EXPECT_EQ(dialogue_.Count("info owner 56"), 1u);
}

TEST_F(OwnerDataMenu, RegistrationAsksAgainUntilTheOwnerIsConfirmedOrGivenUp) {
    AcceptTerms();
    dialogue_.choices.push_back(2);
    // The owner window's command: no to 60005 closes it; no to 60009 shows it again; then yes to
    // 60005 and the confirm command; the lobby cannot be reached.
    dialogue_.infos.push_back(test_support::InfoAnswer{kInfoClosed, -1, true});
    // The answers are used in order, first for 60005 and then for 60009. The second no leads back
    // to the owner window, which takes the next entry of infos.
    dialogue_.answers = {false, false};
    dialogue_.infos.push_back(test_support::InfoAnswer{kInfoMarked});
    ScriptedPlayer player(*platform_);
    // No peer is scripted, so the lobby cannot be reached, and its error box needs this step to
    // close before 60013 can be said.
    player.Next();   // the lobby's error box
    RunOwnerDataMenu();
    const std::string scene = dialogue_.Scene();
    EXPECT_NE(scene.find("60005? → no"), std::string::npos) << scene;
    EXPECT_NE(scene.find("60009? → no"), std::string::npos) << scene;
    // One window for the first try and one after the no to 60009; a third would mean that the
    // confirm command had not ended the loop.
    EXPECT_EQ(dialogue_.Count("info owner 56"), 2u) << scene;
    EXPECT_TRUE(dialogue_.Has("prompt 60011")) << dialogue_.Transcript();
    EXPECT_TRUE(dialogue_.Has("say 60013")) << dialogue_.Transcript();
}

TEST_F(OwnerDataMenu, TheLobbysAnswerDecidesWhatIsSaidAndWritten) {
    AcceptTerms();
    // -505 has a message of its own and no box, while -503 shows the error box and then the
    // general 60013. The old face file of 3 bytes must survive both. A face that cannot be written
    // does not undo the registration: 60012 is still said, with one more message about the file.
    struct Case {
        const char* name;
        const char* reply;
        bool faceFolder;       // a folder stands where the face file goes
        uint32_t said;         // the last message
        bool box;              // the lobby's error box waits for a click first
        size_t faceBytes;      // the face file afterwards (3: the old one left)
    } cases[] = {
        {"registered", "+\n", false, 60012, false, kOwnerFaceBytes},
        {"barred", "-505\n", false, 60046, false, 3},
        {"conditions", "-503\n", false, 60013, true, 3},
        {"face unwritten", "+\n", true, 60012, false, 0},
    };
    for (const Case& c : cases) {
        // Removes a file or a folder alike, so what one case left at the face path cannot affect
        // the next.
        fs::remove_all(FacePath());
        if (c.faceFolder)
            fs::create_directories(FacePath());
        else
            test_support::WriteFileBytes(FacePath(), std::vector<uint8_t>(3, 7));
        // Peers of the case before are dropped, so port 80 alone answers.
        platform_->sockets.peers.clear();
        platform_->sockets.peers[80].chunks = {Reply200(c.reply)};
        ScriptedDialogue script;
        ScopedDialogue use(script);
        script.choices.push_back(2);
        script.infos.push_back(test_support::InfoAnswer{kInfoMarked});
        bool boxBeforeMessage = false;
        ScriptedPlayer player(*platform_);
        // The first step runs when the screen first waits for the player. If 60013 has not been
        // said by then, the box came before the message.
        player.Then([&](plat::null::NullPlatform&, uint64_t) { boxBeforeMessage = !script.Has("say 60013"); }).Next();
        RunOwnerDataMenu();
        if (c.said != 60012) {
            // Without a box neither step is played and both remain; with one, both are used up.
            EXPECT_EQ(player.Remaining(), c.box ? 0u : 2u) << c.name;
        }
        if (c.box) {
            EXPECT_TRUE(boxBeforeMessage) << c.name;
        }
        EXPECT_TRUE(script.Has("say " + std::to_string(c.said))) << c.name << "\n" << script.Transcript();
        EXPECT_EQ(script.Has("say 60013"), c.said == 60013) << c.name;
        EXPECT_EQ(script.Has("say 「" + std::string(kFaceNotWrittenText) + "」"), c.faceFolder) << c.name;
        // The size is compared just where a file can stand; in the last case the path is a folder,
        // so its 0 in the table is not used.
        if (!c.faceFolder) {
            EXPECT_EQ(test_support::ReadFileBytes(FacePath()).size(), c.faceBytes) << c.name;
        }
    }
}

TEST_F(OwnerDataMenu, RegistrationReachesTheLobbyServer) {
    AcceptTerms();
    lobby::LobbyServer server;
    lobby_test::StartLobby(server, test_support::MakeTempDir("owner-data-lobby") + "/entries.db");
    plat::HostSockets sockets;
    plat::Get().sockets = &sockets;
    platform_->settings.values[std::string(kLobbyPortKey) + "|" + kLobbyPortName] = static_cast<uint32_t>(server.Port());
    // Short limits keep the test brief if the server does not answer.
    platform_->settings.values[std::string(kLobbySettingsKey) + "|receiveMs"] = 500;
    platform_->settings.values[std::string(kLobbySettingsKey) + "|connectMs"] = 500;
    dialogue_.choices.push_back(2);
    dialogue_.infos.push_back(test_support::InfoAnswer{kInfoMarked});
    RunOwnerDataMenu();
    LobbyEntry entry;
    uint32_t n1 = 0, n2 = 0, n3 = 0;
    // Asks the server for the entry under the same three identifier settings that the registration
    // used, so it must find what was just uploaded. The server has to be running still.
    const int query = LobbyQueryEntry(entry, n1, n2, n3);
    server.Stop();
    // The platform's own sockets are put back before the checks. The local ones die with this
    // function, and a failed assertion below would otherwise leave a pointer to them for the
    // teardown.
    plat::Get().sockets = &platform_->sockets;
    EXPECT_TRUE(dialogue_.Has("say 60012")) << dialogue_.Transcript();
    ASSERT_EQ(query, 0);
    EXPECT_STREQ(owner_rec_test::FieldString(entry.bytes, owner_rec::kFamilyName), "山田");
    EXPECT_EQ(test_support::ReadFileBytes(FacePath()).size(), kOwnerFaceBytes);
}

TEST_F(OwnerDataMenu, WorkBlocksTheHeapCannotGiveChangeNothing) {
    AcceptTerms();
    // The profile is stored while the heap still has room, so there is something that the failing
    // runs could damage.
    StoreProfiles(1);
    std::vector<void*> taken;
    // Large blocks are taken first and smaller ones fill the gaps, until not even 64 bytes can be
    // had.
    for (uint32_t size : {1u << 20, 4096u, 64u})
        while (void* p = g_WorkHeap.Alloc(size)) taken.push_back(p);
    const std::string said = "say 「" + std::string(kNoWorkMemoryText) + "」";
    // The 2 chooses registration in the first run, and the 0 the rival owners window in the
    // second.
    dialogue_.choices = {2, 0};
    dialogue_.infos.push_back(test_support::InfoAnswer{kInfoMarked});
    RunOwnerDataMenu();
    EXPECT_TRUE(dialogue_.Has(said)) << dialogue_.Transcript();
    // The lack of memory must stop the registration before anything is sent; otherwise the lobby
    // would hold an entry that the game reported as failed.
    EXPECT_TRUE(platform_->sockets.sent.empty());
    dialogue_.Forget();
    RunOwnerDataMenu();   // the rival owners window cannot take its background
    EXPECT_TRUE(dialogue_.Has(said)) << dialogue_.Transcript();
    EXPECT_STREQ(GetOwnerFamilyName(kFirstStoredOwner), "青木");
    // The heap is global, so the blocks go back for the teardown and later tests. The checks above
    // use EXPECT, which does not return early and skip this.
    for (void* p : taken) g_WorkHeap.Free(p);
}

// ---- The rival owners window ---------------------------------------------------------------------------

TEST_F(OwnerDataMenu, NineRivalsNextYearAreRedAndCannotBeKept) {
    PresentRivals(5, 2);
    StoreProfiles(6);
    RivalOwnerWindow window;
    ASSERT_TRUE(window.Open());
    EXPECT_EQ(window.PresentCount(), 5u);
    EXPECT_EQ(window.MarkedCount(), 2u);
    // Next year counts the present rivals less those leaving, plus the stored profiles: 5 - 2 + 6
    // = 9, one more than allowed.
    EXPECT_EQ(window.NextYearCount(), 9u);
    EXPECT_EQ(window.NextYearColour(), 0x6800u);
    // A result of 0 means that the changes are not accepted and the window has to stay open.
    EXPECT_EQ(window.ConfirmRivalChanges(CurrentSecretarySpeaker()), 0);
    EXPECT_TRUE(dialogue_.Has("say 8019")) << dialogue_.Transcript();
    // The message shows the count as a full-width digit, so a search for a plain 9 would not find
    // it.
    EXPECT_NE(dialogue_.talks.back().text.find("９"), std::string::npos) << dialogue_.Scene() << dialogue_.talks.back().text;
    window.Hide();
}

TEST_F(OwnerDataMenu, BringingInTakesOnlyTheFreePlaces) {
    static const char* const kFiles[4] = {"A.KZN", "B.KZN", "C.KZN", "D.KZN"};
    static const char* const kNames[4] = {"北村", "小林", "斉藤", "清水"};
    for (int i = 0; i < 4; ++i) PutOwnerFile(kFiles[i], RivalFile(kNames[i], "三郎", 0x2000));
    // Offsets in the window plus half a button: on the screen bringing in is at (494, 456) and
    // closing at (622, 456).
    const Point bringIn = At(332 + 28, 324 + 12), close = At(460 + 28, 324 + 12);
    // In the last case rows 0, 2 and 3 are marked and row 4 confirms, so 5 + 3 = 8 fills every
    // place. With 8 stored there is no free place, and 8016 is said without any choice from the
    // file chooser.
    struct Case {
        uint32_t stored;
        std::vector<int32_t> rows;   // the file chooser: marks, then its confirm row (4)
        uint32_t after;
        bool full;
    } cases[] = {
        {8, {}, 8, true},
        {5, {0, 1, 2, 3, 4}, 5, false},   // four files for three places: none taken
        {5, {0, 2, 3, 4}, 8, false},
    };
    for (const Case& c : cases) {
        // Empties the places first, as the profiles of the case before are still stored.
        for (uint32_t i = 0; i < kRivalSlots; ++i) ClearRivalSlot(i);
        StoreProfiles(c.stored);
        ScriptedDialogue script;
        ScopedDialogue use(script);
        for (int32_t r : c.rows) script.choices.push_back(r);
        script.answers.push_back(true);   // the changes thrown away when closing
        ScriptedPlayer player(*platform_);
        bool counted = false;
        player.Click(bringIn).Then([&](plat::null::NullPlatform& p, uint64_t now) {
            counted = true;
            // Counted while the window is open: files brought in stand in the owner table at once,
            // before the player decides whether to keep them.
            EXPECT_EQ(ListOwnersStoredCount(), c.after) << c.stored;
            // The closing click is pushed from inside the step, so it cannot come before the count
            // was taken.
            test_support::PushClick(p, close, now);
        });
        ASSERT_TRUE(RunRivalOwnerWindow());
        EXPECT_TRUE(counted);
        EXPECT_EQ(script.Has("say 8016"), c.full) << script.Transcript();
        EXPECT_EQ(script.Has("say 8017"), !c.full) << script.Transcript();
        if (c.rows.size() == 5) {
            EXPECT_TRUE(script.Has("say 「選択したファイル数が多すぎます。」")) << script.Transcript();
        }
        // Closing with yes to 8018 leaves the stored profiles of the opening.
        EXPECT_EQ(ListOwnersStoredCount(), c.stored);
    }
}

TEST_F(OwnerDataMenu, DeleteThenThrowAwayBringsTheProfileBackWhole) {
    StoreProfiles(2);
    // The second profile is deleted, so the first can show that its neighbour is left alone.
    const uint32_t owner = kFirstStoredOwner + 1;
    const uint32_t ranch = GetOwnerRanch(owner), person = GetRanchPerson(ranch);
    ASSERT_TRUE(IsRanchTemplate(ranch));
    ASSERT_TRUE(IsRanchPersonTemplate(person));
    uint8_t summary[kTemplateBytes] = {};
    // Gives the template a value that the import did not set. Restoring the profile by importing
    // its file again would lose it and fail the comparison below.
    summary[0] = 3;
    SetOwnerHorseTemplate(GetTemplateIndex(owner, 4), summary);
    uint8_t before[kTemplateBytes], other[kTemplateBytes], after[kTemplateBytes];
    CopyOwnerHorseTemplate(GetTemplateIndex(owner, 4), before);
    CopyOwnerHorseTemplate(GetTemplateIndex(kFirstStoredOwner, 4), other);
    ASSERT_EQ(GetRanchPersonSkill2(person), 4u);

    ScriptedPlayer player(*platform_);
    player.Click(Row(480, 1)).Then([&](plat::null::NullPlatform& p, uint64_t now) {
        // The deletion takes effect at once: the slot is empty and its ranch has lost its name
        // while the window is still open. Closing with yes to 8018 must therefore restore saved
        // data, not merely drop a mark.
        EXPECT_TRUE(IsOwnerSlotEmpty(owner));
        EXPECT_STREQ(GetRanchName(ranch), "");
        test_support::PushClick(p, At(460 + 28, 324 + 12), now);
    });
    dialogue_.answers.push_back(true);
    ASSERT_TRUE(RunRivalOwnerWindow());
    EXPECT_TRUE(dialogue_.Has("ask 8018 → yes")) << dialogue_.Transcript();
    EXPECT_STREQ(GetOwnerFamilyName(owner), "石川");
    // The face number follows from the owner number: owner 49 has face 554 + 49 = 603.
    EXPECT_EQ(GetOwnerFace(owner), 554 + owner);
    const uint16_t* face = UserFacePixels(static_cast<int32_t>(554 + owner));
    ASSERT_NE(face, nullptr);
    // This is the colour of the second stored file, 0x1000 + 1. The first and the last pixel are
    // both read, so a picture restored in part would show.
    EXPECT_EQ(face[0], 0x1001);
    EXPECT_EQ(face[kOwnerFaceBytes / 2 - 1], 0x1001);
    EXPECT_EQ(GetOwnerRanch(owner), ranch);
    EXPECT_STREQ(GetRanchName(ranch), "石川");
    EXPECT_EQ(GetRanchPerson(ranch), person);
    EXPECT_EQ(GetRanchPersonSkill2(person), 4u);
    EXPECT_STREQ(GetRegisteredOwnerText(owner, 0), "ミナミ");
    CopyOwnerHorseTemplate(GetTemplateIndex(owner, 4), after);
    EXPECT_EQ(std::memcmp(before, after, kTemplateBytes), 0);
    // The neighbour's template is compared as well, which would catch a restore written to the
    // wrong index.
    CopyOwnerHorseTemplate(GetTemplateIndex(kFirstStoredOwner, 4), after);
    EXPECT_EQ(std::memcmp(other, after, kTemplateBytes), 0);
    // The other profile kept its face.
    EXPECT_EQ(UserFacePixels(static_cast<int32_t>(554 + kFirstStoredOwner))[0], 0x1000);
}

TEST_F(OwnerDataMenu, DuplicateNamesAreShownAndAsked) {
    PresentRivals(2, 1);
    StoreProfiles(1);
    // A name counts as duplicate if its holder is still there next year. The first rival is
    // leaving, so sharing his name raises no question and the changes are accepted. For the others
    // a yes accepts them and a no refuses them with 8021.
    struct Case {
        const char* name;
        uint32_t owner;        // the owner given the stored profile's name
        bool answer;
        int result;
        const char* question;
    } cases[] = {
        {"staying owner, yes", 3, true, 1, "8020"},
        {"staying owner, no", 3, false, 0, "8020"},
        {"leaving rival", kFirstPresentRival, false, 1, nullptr},
        {"the player", kOwnerPlayer, false, 0, "8020"},
    };
    for (const Case& c : cases) {
        // The names are copied into strings before NameOwner replaces them, so the owner can get
        // them back at the end of the case.
        const std::string family = GetOwnerFamilyName(c.owner), given = GetOwnerGivenName(c.owner);
        NameOwner(c.owner, "青木", "一郎");
        ScriptedDialogue script;
        ScopedDialogue use(script);
        script.answers.push_back(c.answer);
        RivalOwnerWindow window;
        ASSERT_TRUE(window.Open());
        EXPECT_EQ(window.ConfirmRivalChanges(CurrentSecretarySpeaker()), c.result) << c.name;
        if (c.question) {
            EXPECT_TRUE(script.Has(std::string("ask ") + c.question + (c.answer ? " → yes" : " → no"))) << c.name;
        } else {
            EXPECT_EQ(script.Count("ask"), 0u) << c.name << "\n" << script.Transcript();
        }
        EXPECT_EQ(script.Has("say 8021"), c.question && !c.answer) << c.name;
        window.Hide();
        NameOwner(c.owner, family.c_str(), given.c_str());
    }
    // A stored profile's ranch named like a ranch of this game.
    SetRanchName(2, "青木");
    RivalOwnerWindow window;
    ASSERT_TRUE(window.Open());
    dialogue_.answers.push_back(false);
    EXPECT_EQ(window.ConfirmRivalChanges(CurrentSecretarySpeaker()), 0);
    EXPECT_TRUE(dialogue_.Has("ask 8022 → no")) << dialogue_.Transcript();
    EXPECT_TRUE(dialogue_.Has("say 8023"));
    window.Hide();
}

// What an export writes, bringing the file in reads back: the record of the owner brought in
// carries every field of the exported one but those that belong to the player's own game.
TEST_F(OwnerDataMenu, AnOwnerBroughtInKeepsEveryFieldOfTheExportedRecord) {
    using namespace owner_rec;
    const uint32_t p = kOwnerPlayer;
    SetOwnerFemale(p, 1);
    SetOwnerAffiliation(p, 5);
    SetOwnerCrownNameUse(p, 0, 2);
    SetOwnerCrownNameUse(p, 1, 1);
    SetOwnerCrownNameMode(p, 1);
    SetOwnerCrownNameWord(p, 0, AddCreatedName("ミナミ"));
    SetOwnerCrownNameWord(p, 1, AddCreatedName("キタカゼ"));
    SetOwnerReading(p, "ヤマダタロウ");
    SetOwnerTrainer(p, 0, 3);
    SetOwnerTrainer(p, 1, 4);
    SetOwnerSilks(p, 0x00654321);
    // Neighbouring parameters differ, so a read shifted by one shows: number 10 gets 10, number 11
    // gets 0 and number 12 gets 1.
    for (uint32_t n = 1; n <= 28; ++n) SetOwnerParam(p, n, n % 11);
    SetOwnerReputation(p, 30000);   // the best rating
    SetOwnerWins(p, 500);
    SetOwnerGradedWins(p, 100);
    SetOwnerTopGradeWins(p, 25);
    // The player starts these tests without a ranch. He is given one with a manager here, as the
    // manager's fields of the record would otherwise have no source.
    const uint32_t ranch = FindFreeTemplateRanch(), manager = FindFreeTemplateRanchPerson();
    SetOwnerRanch(p, ranch);
    SetRanchPerson(ranch, manager);
    SetRanchPersonFemale(manager, 1);
    SetRanchPersonSkill1(manager, 2);
    SetRanchPersonSkill2(manager, 4);
    SetRanchPersonSkill3(manager, 6);
    SetRanchPersonSkill4(manager, 8);
    SetRanchPersonPolicy(manager, 3);

    std::vector<uint8_t> file(kOwnerFileBytes);
    BuildOwnerFile(file.data());
    // The file goes in as built, without encoding, because the handler takes decoded bytes.
    ASSERT_EQ(ImportRivalHandler(file.data()), 1);
    uint8_t back[kOwnerExchangeBytes];
    // The imported owner is turned into a record again, so both sides can be compared field by
    // field in the same layout.
    BuildOwnerRecord(kFirstStoredOwner, back);

    // The player's date, record and parameter checks, and the ranch (a new one of this game, with
    // its own manager) stay behind; the check parts are stamped only when the file is written.
    const OwnerField kStayBehind[] = {kYear, kMonth, kGradedWins, kParamCheckBroken, kParamRowChanged, kRanch,
                                      kRanchManager};
    const uint8_t* sent = file.data();
    // Goes through the whole field table, so a field added there is compared too unless it is
    // listed as staying behind.
    for (const OwnerField& f : kAll) {
        if (std::find(std::begin(kStayBehind), std::end(kStayBehind), f) != std::end(kStayBehind)) continue;
        switch (f.kind) {
        case OwnerFieldKind::Number:
        case OwnerFieldKind::Bits:
            EXPECT_EQ(ReadOwnerField(back, f), ReadOwnerField(sent, f)) << f.name;
            break;
        case OwnerFieldKind::Text:
            // Text is compared up to its terminator; bytes after it may differ without harm.
            EXPECT_STREQ(owner_rec_test::FieldString(back, f), owner_rec_test::FieldString(sent, f)) << f.name;
            break;
        case OwnerFieldKind::Block:
            EXPECT_EQ(std::memcmp(OwnerFieldBytes(back, f), OwnerFieldBytes(sent, f), f.size), 0) << f.name;
            break;
        }
    }
    // Values of their own in every field that can show a swapped or shifted read.
    EXPECT_EQ(ReadOwnerField(sent, kRating), 2u);
    EXPECT_EQ(ReadOwnerField(sent, kManagerSkill4), 8u);
    EXPECT_STREQ(owner_rec_test::FieldString(sent, kCrownName1), "キタカゼ");
}

TEST_F(OwnerDataMenu, AnOwnerFileCanPutOnlySoundValuesIntoTheTables) {
    using namespace owner_rec;
    // Both names have 12 letters, more than the 8 that the owner table keeps, and 120 is no
    // manager of this game.
    std::vector<uint8_t> f = RivalFile("ABCDEFGHIJKL", "MNOPQRSTUVWX", 0x3333, 120);
    std::memset(OwnerFieldBytes(f.data(), kReading), 'R', kReading.size);   // no terminator
    WriteOwnerField(f.data(), kTrainer0, 999);
    for (const OwnerField& skill : {kManagerSkill1, kManagerSkill2, kManagerSkill3, kManagerSkill4, kManagerPolicy})
        WriteOwnerField(f.data(), skill, 15);
    WriteOwnerField(f.data(), kFemale, 1);
    WriteOwnerField(f.data(), kCrownNameUse0, 3);
    WriteOwnerField(f.data(), kCrownNameUse1, 1);
    WriteOwnerField(f.data(), kAffiliation, 31);
    WriteOwnerField(f.data(), kCrownNameMode, 3);
    std::memset(f.data() + kOwnerHonourOffset, 0xFF, kTemplateBytes);   // a summary out of range
    // The file is still taken. Bad values are replaced one by one instead of refusing the whole
    // file, so each has to be checked in the tables.
    ASSERT_EQ(ImportRivalHandler(f.data()), 1);
    const uint32_t a = kFirstStoredOwner;
    EXPECT_STREQ(GetOwnerFamilyName(a), "ABCDEFGH");
    EXPECT_STREQ(GetOwnerGivenName(a), "MNOPQRST");
    // kTrainerCount is one past the last trainer index and stands for no trainer, so 999 is not
    // kept as an index.
    EXPECT_EQ(GetOwnerTrainer(a, 0), kTrainerCount);
    EXPECT_EQ(GetOwnerAffiliation(a), 0u);
    EXPECT_EQ(GetOwnerCrownNameMode(a), 0u);
    const uint32_t person = GetRanchPerson(GetOwnerRanch(a));
    EXPECT_EQ(GetRanchPersonSkill1(person), 0u);
    EXPECT_EQ(GetRanchPersonPolicy(person), 0u);
    EXPECT_STREQ(GetRanchPersonFamilyName(person), "ABCDEFGH");   // manager 120 is no person here
    // The summary filled with 0xFF must leave its template unavailable, so that no horse can be
    // made from it.
    EXPECT_FALSE(IsTemplateAvailable(GetTemplateIndex(a, 0)));
    // The next file takes the next place, ranch and person.
    std::vector<uint8_t> g = RivalFile("佐野", "四郎", 0x4444);
    ASSERT_EQ(ImportRivalHandler(g.data()), 1);
    EXPECT_NE(GetOwnerRanch(a + 1), GetOwnerRanch(a));
    EXPECT_NE(GetRanchPerson(GetOwnerRanch(a + 1)), person);
    // Two places are taken already, so the loop starts at 2 and fills the rest. The same file may
    // go in again and again, because the import does not refuse a repeated name; the next one
    // fails for lack of a place.
    for (uint32_t i = 2; i < kRivalSlots; ++i) ASSERT_EQ(ImportRivalHandler(g.data()), 1);
    EXPECT_EQ(ImportRivalHandler(g.data()), 0);
}

TEST_F(OwnerDataMenu, RivalOwnersWindowOnScreen) {
    // Rival 0 is already marked as leaving. The click on row 2 marks another, so both an old and a
    // new mark must outlast the keep button, while rival 1 stays unmarked.
    PresentRivals(3, 1);
    StoreProfiles(2);
    const test_support::BusyGround ground;
    ScriptedPlayer player(*platform_);
    player.Click(Row(240, 2))    // rival 2 leaves
        .Then([](plat::null::NullPlatform&, uint64_t) { test_support::ExpectPresentedMatchesGolden("rival_owners_window"); })
        .Click(At(396 + 28, 324 + 12));   // keep
    dialogue_.choices.push_back(0);
    RunOwnerDataMenu();
    EXPECT_EQ(player.Remaining(), 0u);
    EXPECT_TRUE(IsVersusOwnerActive(kFirstPresentRival + 2));
    EXPECT_TRUE(IsVersusOwnerActive(kFirstPresentRival));
    EXPECT_FALSE(IsVersusOwnerActive(kFirstPresentRival + 1));
}

}  // namespace
