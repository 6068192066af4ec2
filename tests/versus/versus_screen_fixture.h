// The headless screen of the owner-versus window tests: the project's pictures and messages, the
// title archive open, an empty roster in g_VersusState, the versus backdrop, and a scripted
// dialogue in place of the talk windows.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "database/storage/calendar.h"
#include "database/storage/versus_state.h"
#include "framework/numbers.h"
#include "gamekit/base_window.h"
#include "media/picture_archive.h"
#include "tests/season/talk_screen.h"
#include "tests/support/project_data.h"
#include "tests/support/scripted_dialogue.h"
#include "versus/owner_record.h"
#include "versus/versus_common.h"
#include "tests/versus/owner_record_fixture.h"
#include "versus/versus_roster.h"

namespace versus_test {

inline const char* const kFamilies[8] = {"山田", "佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺", "中村"};
inline const char* const kGivens[8] = {"太郎", "花子", "一郎", "美咲", "健二", "由美", "誠", "愛"};

// Owners of owner files in the roster, with their own record dates, graded wins and owner types.
inline void FillRoster(OwnerVersusState& state, uint32_t count) {
    std::vector<uint8_t> file(kOwnerFileBytes, 0);
    for (uint32_t i = 0; i < count; ++i) {
        std::fill(file.begin(), file.end(), 0);
        uint8_t* record = file.data();
        owner_rec_test::PutNames(record, kFamilies[i], kGivens[i]);
        WriteOwnerField(record, owner_rec::kFemale, i % 2);
        WriteOwnerField(record, owner_rec::kGradedWins, 3 * i);
        WriteOwnerField(record, owner_rec::kYear, i + 2);
        WriteOwnerField(record, owner_rec::kMonth, i % 12);
        static const uint16_t kTypes[5] = {0x0009, 0x0090, 0x0900, 0x9000, 0x5555};
        OwnerRecPutLe(OwnerFieldBytes(record, owner_rec::kParams), 2, kTypes[i % 5]);   // the type figures
        WriteOwnerField(record, owner_rec::kRanchManager, 127);   // no ranch of the game
        ASSERT_EQ(state.AddFromOwnerFile(file.data()), 1);
        state.slots[i].hasFace = 0;                   // a stock face of the sex is drawn for them
    }
}

class VersusScreenTest : public testing::Test, protected talk_test::TalkScreen {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        const std::string& data = test_support::ProjectDataRoot("owner-versus-screens");
        root_ = test_support::MakeTempDir("owner-versus-root");
        for (const fs::directory_entry& e : fs::directory_iterator(data))
            fs::create_symlink(e.path(), fs::path(root_) / e.path().filename());
        StartGameScreen(root_);
        OpenKeyedArchive(g_KeyedArchives[kTitleArchive], GetKeyedArchiveFileName(kTitleArchive));
        state_ = std::make_unique<OwnerVersusState>();
        state_->ClearAll();
        g_VersusState = state_.get();
        ShowBaseWindow();
        DrawVersusBackdrop(21);
    }
    void TearDown() override {
        g_VersusState = nullptr;
        HideBaseWindow();
        g_KeyedArchives[kTitleArchive].Close();
        g_MessageScript.CloseMessageScript();
        StopScreen();
    }

    // Eight installed participants with their totals, sorted at a week of year 0.
    void EightParticipants() {
        SetRandomSeed(20261215);   // the stock faces are drawn
        FillRoster(*state_, 8);
        LoadOwnerVersusData(1);
        g_VersusRanking.length = 1;
        for (uint32_t i = 0; i < 8; ++i) {
            VersusRankingEntry& e = g_VersusRanking.entries[i];
            e.finishes[0] = static_cast<int32_t>((i * 5) % 9);
            e.finishes[1] = static_cast<int32_t>(i % 4);
            e.finishes[2] = 2;
            e.finishes[3] = static_cast<int32_t>(10 + i);
            e.prize = static_cast<int32_t>(1200 * ((i * 3) % 8) + 150);
            e.gradeOneWins = static_cast<int32_t>(i % 3);
        }
        SetYearCounter(0);
        SetPeriodCounter(8);
        SetWeekCounter(1);
        SortVersusRanking(1);
    }

    std::string root_;
    std::unique_ptr<OwnerVersusState> state_;
    test_support::ScriptedDialogue dialogue_;
    ScopedDialogue useScript_{dialogue_};
};

}  // namespace versus_test
