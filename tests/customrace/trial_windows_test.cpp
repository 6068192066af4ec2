// The trial data window: its three tabs over a small record, and its rows of a fresh file.
#include <gtest/gtest.h>

#include <string>

#include "customrace/trial_data.h"
#include "customrace/trial_windows.h"
#include "media/message_text.h"
#include "media/picture_archive.h"
#include "tests/season/talk_screen.h"
#include "tests/support/golden.h"
#include "tests/support/project_data.h"
#include "tests/support/scripted_player.h"

namespace {

class TrialDataWindowPicture : public testing::Test, protected talk_test::TalkScreen {
protected:
    void SetUp() override {
        StartGameScreen(test_support::ProjectDataRoot("trial-window-data"));
        OpenKeyedArchive(g_KeyedArchives[kSceneArchive], GetKeyedArchiveFileName(kSceneArchive));
    }
    void TearDown() override {
        g_KeyedArchives[kSceneArchive].Close();
        StopScreen();
    }
};

Point TabButton(int tab) { return Point{256 + 120 * tab, 568}; }

TEST_F(TrialDataWindowPicture, AFreshFileListsSixPresetsAndNoRecords) {
    TrialData d;
    ResetTrialData(d);
    EXPECT_EQ(TrialDataRowCount(d, 0), 0u);
    ASSERT_EQ(TrialDataRowCount(d, 1), 28u);
    const std::string locked = GetMessageText(35064);
    for (uint32_t id = 0; id < 28; ++id) {
        const std::string row = TrialDataRow(d, 1, id);
        EXPECT_EQ(row.find(locked) != std::string::npos, id >= 6) << id;
        EXPECT_EQ(row.find(GetPresetName(id)) == 0, id < 6) << id;
    }
    EXPECT_EQ(TrialDataRow(d, 2, 0), locked);
}

TEST_F(TrialDataWindowPicture, TheThreeTabs) {
    TrialData d;
    ResetTrialData(d);
    AddTrialRecord(d, 1850, "サンプルホース", 33, 2);
    AddTrialRecord(d, 640, "ハヤテノカゼ", 20, 0);
    AddTrialRecord(d, 640, "ツキノミナモ", 20, 0);   // the same key: the same place
    AddTrialRecord(d, 90, "ユウナギ", 4, 1);
    d.SetPresetLevel(14, 2);
    d.SetPresetLevel(9, 3);
    SyncTrialUnlocks(d);
    for (uint32_t a : {0u, 1u, 2u, 6u, 22u}) d.SetAward(a, true);
    EXPECT_EQ(TrialDataRow(d, 0, 2).substr(0, 2), TrialDataRow(d, 0, 1).substr(0, 2));

    test_support::ScriptedPlayer player(*platform_);
    player.Then([](plat::null::NullPlatform&, uint64_t) { test_support::ExpectPresentedMatchesGolden("trial_data_records"); })
        .Click(TabButton(1))
        .Then([](plat::null::NullPlatform&, uint64_t) { test_support::ExpectPresentedMatchesGolden("trial_data_presets"); })
        .Click(TabButton(2))
        .Then([](plat::null::NullPlatform&, uint64_t) { test_support::ExpectPresentedMatchesGolden("trial_data_awards"); })
        .Click(Point{720, 568});
    RunTrialDataWindow(d);
    EXPECT_EQ(player.Remaining(), 0u);
}

}  // namespace
