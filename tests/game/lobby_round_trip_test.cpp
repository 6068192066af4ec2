// The game's lobby client against the lobby server program, over loopback sockets of the host: a
// player registers through the owner data menu, which he reaches from the main screen's system
// drawer and clicks through at the game's windows, and in the owner-versus mode's internet play asks
// for his opponents by conditions, by the lobby's pick and from a page of the list, plays the year
// to its end and sends the result; a second player, from a folder of his own, then finds the first
// owner in the lobby's list. Afterwards the server's store and both players' folders are read as
// files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "database/storage/calendar.h"
#include "database/storage/static_objects.h"
#include "database/storage/versus_state.h"
#include "game/main_loop.h"
#include "game/main_screen.h"
#include "game/main_screen_panels.h"
#include "game/start_up.h"
#include "game/title_menu.h"
#include "gamekit/choice_menu.h"
#include "gamekit/program_entry.h"
#include "platform/host_sockets.h"
#include "platform/settings_file.h"
#include "tests/game/linked_install.h"
#include "tests/game/program_reset.h"
#include "tests/game/quick_setup.h"
#include "tests/game/side_mode_player.h"
#include "tests/lobby/lobby_process.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/scripted_player.h"
#include "tests/game/versus_script.h"
#include "versus/lobby_commands.h"
#include "versus/lobby_wire.h"
#include "versus/owner_data_menu.h"
#include "versus/owner_record.h"
#include "versus/versus_exchange.h"
#include "versus/versus_reports.h"
#include "versus/versus_registration_window.h"
#include "versus/versus_options_dialog.h"
#include "versus/selection_panel.h"
#include "tests/versus/owner_record_fixture.h"
#include "versus/owner_versus_screen.h"

namespace {

namespace fs = std::filesystem;
using side_mode::Shown;
using test_support::ScriptedDialogue;
using namespace versus_script;

// The conditions dialog at (140, 156): its choices and its confirm button.
constexpr Point kDialog{140, 156};
constexpr Point kByConditions{kDialog.x + 328 + 4, kDialog.y + 40 + 4};
// Conditions that the lobby's owners meet: by game years, of any number.
constexpr Point kByYears{kDialog.x + 328 + 4, kDialog.y + 120 + 4};
constexpr Point kAnyYears{kDialog.x + 256 + 4, kDialog.y + 224 + 4};
constexpr Point kLobbysPick{kDialog.x + 136 + 8, kDialog.y + 64 + 8};
// The candidate window at (44, 50).
constexpr Point kCandidates{44, 50};

constexpr uint32_t kOthers = 7;   // owners already on the lobby: a full field of eight with the player
// What the secretary says once the lobby took the player's entry.
constexpr uint32_t kRegistered = 60012;
// The OK of the report windows.
constexpr uint16_t kReportOk = 48;

// A choice menu on top with a row that starts with `item`.
side_mode::SideModePlayer::When MenuWith(const std::string& item) {
    return Shown<ChoiceMenuWindow>([item](ChoiceMenuWindow& m) {
        for (int32_t i = 0; i < m.count; ++i)
            if (m.ItemText(i) && std::string(m.ItemText(i)).rfind(item, 0) == 0) return true;
        return false;
    });
}

// A player of his own: the folder of his files and his settings file, pointed at the lobby.
struct Player {
    std::string folder;
    std::string settingsPath;
    std::unique_ptr<plat::FileSettings> settings;

    std::map<std::string, uint32_t> SettingsRead() const {
        std::ifstream in(settingsPath);
        std::stringstream text;
        text << in.rdbuf();
        return plat::ParseSettingsText(text.str());
    }
};

// The store's rows as the server left them, read with SQLite itself.
struct Row {
    std::string id;
    uint32_t score = 0, reports = 0;
    std::vector<uint8_t> bytes;
};

std::vector<Row> StoreRows(const std::string& path) {
    std::vector<Row> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "the store cannot be opened: " << path;
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT id, score, reports, bytes FROM entries ORDER BY seq", -1, &q, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(q) == SQLITE_ROW) {
            Row r;
            r.id = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
            r.score = static_cast<uint32_t>(sqlite3_column_int64(q, 1));
            r.reports = static_cast<uint32_t>(sqlite3_column_int64(q, 2));
            // The entry's bytes are kept as hexadecimal text.
            const std::string hex = reinterpret_cast<const char*>(sqlite3_column_text(q, 3));
            for (size_t i = 0; i + 1 < hex.size(); i += 2)
                r.bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
            rows.push_back(std::move(r));
        }
    } else {
        ADD_FAILURE() << sqlite3_errmsg(db);
    }
    sqlite3_finalize(q);
    sqlite3_close(db);
    return rows;
}

// The family name at byte 112 of an entry, within its nine bytes.
std::string FamilyName(const std::vector<uint8_t>& entry) {
    if (entry.size() < 121) return "";
    const char* at = reinterpret_cast<const char*>(entry.data() + 112);
    return std::string(at, strnlen(at, 9));
}

// The files of a folder and below with their sizes, by name relative to it.
std::map<std::string, uintmax_t> FilesIn(const std::string& folder) {
    std::map<std::string, uintmax_t> files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files[fs::relative(e.path(), folder).string()] = e.file_size();
    return files;
}

class LobbyRoundTrip : public testing::Test {
protected:
    void SetUp() override {
        if (!linked_install::IsBuilt()) GTEST_SKIP() << "the sample data set is not built";
        work_ = test_support::MakeTempDir("lobby-round-trip");
        store_ = work_ + "/entries.db";
        std::string error;
        ASSERT_TRUE(server_.Start({"0", store_}, work_ + "/server.log", error)) << error;
        install_ = linked_install::LinkedInstall();
    }
    void TearDown() override {
        g_OwnerVersusMode = 0;
        ForgetEarlierRun();
        if (plat::null::NullPlatform* p = plat::null::Current()) {
            plat::Get().sockets = &p->sockets;
            plat::Get().settings = &p->settings;
        }
    }

    // A new player's folder, and a settings file that names the lobby's host and port.
    Player NewPlayer(const char* name) {
        Player p;
        p.folder = work_ + "/" + name + "/data";
        fs::create_directories(p.folder);
        p.settingsPath = work_ + "/" + name + "/settings.txt";
        std::ofstream(p.settingsPath) << "lobby|host=2130706433\n"
                                      << kLobbyPortKey << "|" << kLobbyPortName << "=" << server_.Port() << "\n";
        p.settings = std::make_unique<plat::FileSettings>(p.settingsPath);
        return p;
    }
    // The headless backend over the player's folder, with the host's sockets and his settings file.
    void UseHost(const Player& who) {
        plat::Get().sockets = &sockets_;
        plat::Get().settings = who.settings.get();
    }
    // A new game of the player's, at the start of its first year.
    plat::null::NullPlatform& NewGame(const Player& who) {
        ForgetEarlierRun();
        plat::null::NullPlatform& p = StartedNewGame(install_, who.folder);
        UseHost(who);
        return p;
    }
    // The registration, played at the game's windows from the new game's first week: the first
    // three weeks ended at the main screen as the player ends them, then at the fourth week's main
    // screen the system drawer's lever and its system menu button, the menu's owner data, the owner
    // data menu's internet registration, the terms agreed to, and the player's own owner taken in
    // his window (the window player marks it); then the week's turn ended with the game.
    void Register(plat::null::NullPlatform& p) {
        side_mode::SideModePlayer play(p);
        side_mode::HeardWindows windows(play);
        play.leaveToPlayer = [](Widget*) { return true; };
        play.patience = 400;
        auto weekFour = [] { return GetYear() == 0 && GetPeriod() == 0 && GetWeekOfPeriod() == 3; };
        play.Repeat("the main screen: a week of the first three ended", Shown<MainScreen>([weekFour](MainScreen&) { return !weekFour(); }),
                    [](side_mode::SideModePlayer& s, Widget*, uint64_t now) { s.RightClick(now, "end the week"); },
                    [weekFour](Widget* top) { return weekFour() && dynamic_cast<MainScreen*>(top) != nullptr; });
        play.Step("the main screen: the system drawer", Shown<MainScreen>([](MainScreen& m) { return m.system && !m.system->IsOpen(); }),
                  [](side_mode::SideModePlayer& s, Widget* top, uint64_t now) {
                      const Rect r = static_cast<MainScreen*>(top)->system->GetWindowRect();
                      s.Click(Point{r.x + r.w / 2, r.y + 12}, now, "the drawer's lever");
                  });
        play.Step("the main screen: the system menu", Shown<MainScreen>([](MainScreen& m) { return m.system && m.system->IsOpen(); }),
                  [](side_mode::SideModePlayer& s, Widget* top, uint64_t now) {
                      s.ClickCommand(static_cast<MainScreen*>(top)->system, kCommandSystemMenu, now, "the system menu");
                  });
        play.Step("the system menu: owner data", MenuWith("馬主データ"),
                  [](side_mode::SideModePlayer& s, Widget* top, uint64_t now) { s.ChooseMenuRow(top, "馬主データ", now); });
        play.Step("the owner data menu: internet registration", MenuWith("インターネット登録"),
                  [](side_mode::SideModePlayer& s, Widget* top, uint64_t now) { s.ChooseMenuRow(top, "インターネット登録", now); });
        uint32_t weekOfTerms = 0;
        play.Step("the terms: agreed", Shown<TermsDialog>(), [&weekOfTerms](side_mode::SideModePlayer& s, Widget* top, uint64_t now) {
            weekOfTerms = GetWeekOfYear() + 1;
            s.ClickCommand(top, TermsDialog::kAgree, now, "agree");
        });
        play.Step("the system menu: left", MenuWith("馬主データ"),
                  [](side_mode::SideModePlayer& s, Widget* top, uint64_t now) { s.CancelMenu(top, now); });
        play.Step("the main screen: the turn and the game ended", Shown<MainScreen>(), [](side_mode::SideModePlayer& s, Widget*, uint64_t now) {
            SetEndRequested(1);
            s.RightClick(now, "end the turn");
        });
        play.Play(windows, RunMainLoop);
        ASSERT_EQ(play.Stuck(), "");
        EXPECT_EQ(play.LayoutFaults(), "");
        EXPECT_EQ(play.Remaining(), 0u);
        EXPECT_EQ(std::count(windows.heard.begin(), windows.heard.end(), kRegistered), 1) << play.Player().Tail(60);
        // The registration was made in the fourth week, reached by the player's own turns.
        EXPECT_EQ(weekOfTerms, 4u);
    }
    // Owners of other players, registered with the lobby's own protocol.
    void OthersRegistered() {
        static const char* const kFamilies[kOthers] = {"佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺", "中村"};
        for (uint32_t n = 0; n < kOthers; ++n) {
            std::vector<uint8_t> e(kLobbyEntryBytes, 0);
            owner_rec_test::PutNames(e.data(), kFamilies[n], "一郎");
            WriteOwnerField(e.data(), owner_rec::kRating, n % 2);
            WriteOwnerField(e.data(), owner_rec::kYear, n + 1);
            WriteOwnerField(e.data(), owner_rec::kRanchManager, 127);
            WriteOwnerField(e.data(), owner_rec::kMonth, n);
            const std::string id = lobby_test::PlayerId(n + 1);
            std::memcpy(e.data() + kOwnerExchangeBytes, id.data(), id.size());
            WriteOwnerCheck(e.data(), kLobbyEntryBytes);
            const std::string reply = lobby_test::Post(server_.Port(), 1, lobby_test::UploadBody(e));
            ASSERT_NE(reply.find("200"), std::string::npos) << reply;
        }
    }

    std::string work_, store_, install_;
    lobby_test::ServerProcess server_;
    plat::HostSockets sockets_;
    ScriptedDialogue dialogue_;
    ScopedDialogue useScript_{dialogue_};
};

TEST_F(LobbyRoundTrip, AnOwnerRegistersPlaysAnInternetYearAndIsSeenByAnother) {
    OthersRegistered();
    Player first = NewPlayer("first");

    // A game at its fourth week: the registration.
    {
        plat::null::NullPlatform& p = NewGame(first);
        Register(p);
        dialogue_.Forget();
    }
    const std::string firstId = PlayerLobbyId();

    int32_t points = -1;   // what the final standings gave the player (participant 0)
    // The owner-versus mode from the title, played at its windows: opponents by conditions and by
    // the lobby's pick, each left at the options; then a page of the list, every owner of it
    // chosen, and a year played to its final standings, whose result goes to the lobby. The
    // questions on the way (this choice, connect, these participants, these settings, the result
    // sent) are answered yes at their windows.
    {
        ForgetEarlierRun();
        plat::null::NullPlatform& p = test_support::FreshPlatform(install_, first.folder);
        UseHost(first);
        ASSERT_TRUE(InitApplication());
        StartUp();
        side_mode::SideModePlayer play(p);
        side_mode::HeardWindows windows(play);
        play.patience = 400;
        using side_mode::SideModePlayer;
        int32_t racesRead = 0;
        auto internetPlay = [&play](const std::string& what) {
            play.Step(what + ": the kind, internet play", Shown<ChoiceMenuWindow>(),
                      [](SideModePlayer& s, Widget* top, uint64_t now) { s.ChooseMenuRow(top, "", now, 1); });
        };
        auto registrationAndOptionsLeft = [&play](const std::string& what) {
            play.Step(what + ": the registration confirmed", Shown<VersusRegistrationWindow>(),
                      [](SideModePlayer& s, Widget* top, uint64_t now) { s.ClickCommand(top, VersusRegistrationWindow::kConfirm, now, "confirm"); });
            play.Step(what + ": the options left", Shown<VersusOptionsDialog>(),
                      [](SideModePlayer& s, Widget* top, uint64_t now) { s.ClickCommand(top, VersusOptionsDialog::kCancel, now, "cancel"); });
        };
        play.Title("owner versus", kTitleOwnerVersus);
        internetPlay("by conditions");
        play.Step("by conditions: the conditions", Shown<VersusConditionsDialog>(), [](SideModePlayer& s, Widget* top, uint64_t now) {
            s.Click(kByConditions, now, "by conditions");
            s.Click(kByYears, now + 200, "by game years");
            s.Click(kAnyYears, now + 400, "of any number");
            s.ClickCommand(top, VersusExchangeWindow::kConfirm, now + 600, "confirm");
        });
        registrationAndOptionsLeft("by conditions");
        internetPlay("the lobby's pick");
        play.Step("the lobby's pick: the conditions", Shown<VersusConditionsDialog>(), [](SideModePlayer& s, Widget* top, uint64_t now) {
            s.Click(kLobbysPick, now, "the lobby's pick");
            s.ClickCommand(top, VersusExchangeWindow::kConfirm, now + 200, "confirm");
        });
        registrationAndOptionsLeft("the lobby's pick");
        internetPlay("from the list");
        play.Step("from the list: the conditions", Shown<VersusConditionsDialog>(), [](SideModePlayer& s, Widget* top, uint64_t now) {
            s.ClickCommand(top, VersusExchangeWindow::kConfirm, now, "confirm");
        });
        // The list in the lobby's order: every owner of it (a click on the player's own row does
        // nothing).
        play.Step("from the list: every owner of the page", Shown<VersusCandidateWindow>(), [](SideModePlayer& s, Widget* top, uint64_t now) {
            for (uint32_t row = 0; row <= kOthers; ++row) {
                const Rect r = VersusCandidateRowRect(row);
                s.Click(Point{kCandidates.x + r.x + 60, kCandidates.y + r.y + 12}, now + 200 * row, "row " + std::to_string(row));
            }
            s.ClickCommand(top, VersusExchangeWindow::kConfirm, now + 200 * (kOthers + 1), "confirm");
        });
        play.Step("from the list: the registration confirmed", Shown<VersusRegistrationWindow>(),
                  [](SideModePlayer& s, Widget* top, uint64_t now) { s.ClickCommand(top, VersusRegistrationWindow::kConfirm, now, "confirm"); });
        play.Step("the options: one year", Shown<VersusOptionsDialog>(), [](SideModePlayer& s, Widget* top, uint64_t now) {
            s.Click(kLengthOneYear, now, "one year");
            s.ClickCommand(top, VersusOptionsDialog::kConfirm, now + 200, "confirm");
        });
        play.Repeat("the selections: OK", Shown<SelectionPanel>(), [](SideModePlayer& s, Widget* top, uint64_t now) {
            s.ClickCommand(top, SelectionPanel::kOk, now, "OK");
        }, [](Widget* top) { return dynamic_cast<OwnerVersusScreen*>(top) || dynamic_cast<VersusReportWindow*>(top); });
        // The season: a race card or finishing order waits for a click to be read on, a quarter's
        // report for its OK.
        play.Repeat("the season: a race read, a quarter's report let go", [](Widget* top) {
            return dynamic_cast<OwnerVersusScreen*>(top) || dynamic_cast<VersusStandingsWindow*>(top) ||
                   dynamic_cast<VersusTopHorsesWindow*>(top);
        }, [&racesRead](SideModePlayer& s, Widget* top, uint64_t now) {
            if (dynamic_cast<OwnerVersusScreen*>(top)) {
                ++racesRead;
                s.Click(Point{512, 240}, now, "read on");
            } else {
                s.ClickCommand(top, kReportOk, now, "OK");
            }
        }, Shown<VersusFinalWindow>());
        play.Step("the final standings: read, OK", Shown<VersusFinalWindow>(), [&points](SideModePlayer& s, Widget* top, uint64_t now) {
            for (int32_t at = 0; at < 8; ++at)
                if (g_VersusRanking.ParticipantAt(at) == 0)
                    points = at < 3 ? static_cast<int32_t>(g_VersusRanking.stakePoints[at]) : 0;
            s.ClickCommand(top, kReportOk, now, "OK");
        });
        play.Step("the year's best horses: OK", Shown<VersusTopHorsesWindow>(),
                  [](SideModePlayer& s, Widget* top, uint64_t now) { s.ClickCommand(top, kReportOk, now, "OK"); });
        play.Title("exit", kTitleExit);
        play.Play(windows, RunTitleLoop);
        ASSERT_EQ(play.Stuck(), "");
        EXPECT_EQ(play.LayoutFaults(), "");
        EXPECT_EQ(play.Remaining(), 0u);
        // The year was played to its end, its watched races read on the way, and the lobby took the
        // result.
        EXPECT_GT(racesRead, 0);
        EXPECT_EQ(windows.CountOf("versus-final"), 1u);
        EXPECT_EQ(std::count(windows.heard.begin(), windows.heard.end(), 60150u), 1) << play.Player().Tail(60);
        dialogue_.Forget();
    }

    // A second player, his own folder and identifier, registers and finds the first in the list.
    Player second = NewPlayer("second");
    std::string secondId;
    {
        plat::null::NullPlatform& q = NewGame(second);
        Register(q);
        secondId = PlayerLobbyId();
        EXPECT_NE(secondId, firstId);
        LobbyEntry entries[30];
        uint32_t numbers[30] = {}, count = 0, n1 = 0, n2 = 0;
        ASSERT_EQ(LobbyFetchPage(1, 30, entries, numbers, count, n1, n2), 0);
        EXPECT_EQ(count, kOthers + 2);
        // His page holds the first owner by his identifier and under his name.
        std::string seenName;
        for (uint32_t i = 0; i < count; ++i)
            if (std::string(reinterpret_cast<const char*>(entries[i].bytes + kOwnerExchangeBytes), 15) == firstId)
                seenName = FamilyName(std::vector<uint8_t>(entries[i].bytes, entries[i].bytes + kLobbyEntryBytes));
        EXPECT_EQ(seenName, quick_setup::kFamilyName);
    }

    // The store, as the server left it.
    EXPECT_EQ(server_.Stop(SIGTERM), 0);
    const std::vector<Row> rows = StoreRows(store_);
    ASSERT_EQ(rows.size(), kOthers + 2);
    const Row& mine = rows[kOthers];
    EXPECT_EQ(mine.id, firstId);
    EXPECT_EQ(mine.reports, 1u);
    EXPECT_EQ(static_cast<int32_t>(mine.score), points);
    for (uint32_t n = 0; n < kOthers; ++n) EXPECT_EQ(rows[n].reports, 0u) << rows[n].id;
    EXPECT_EQ(rows[kOthers + 1].id, secondId);
    EXPECT_EQ(FamilyName(mine.bytes), quick_setup::kFamilyName);
    // The folders: the face the versus mode shows, and the settings kept with the identifiers.
    const std::map<std::string, uintmax_t> firstFiles = FilesIn(first.folder);
    const std::map<std::string, uintmax_t> secondFiles = FilesIn(second.folder);
    EXPECT_EQ(firstFiles.at(kUploadedFaceFileName), kOwnerFaceBytes);
    EXPECT_EQ(secondFiles.at(kUploadedFaceFileName), kOwnerFaceBytes);
    for (const Player* who : {&first, &second}) {
        const std::map<std::string, uint32_t> kept = who->SettingsRead();
        EXPECT_EQ(kept.at(std::string(kLobbyPortKey) + "|" + kLobbyPortName), static_cast<uint32_t>(server_.Port()));
        EXPECT_EQ(kept.count("lobby|id1"), 1u);
    }
}

}   // namespace
