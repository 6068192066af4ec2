// The file chooser on the screen: the owner files of "Owner" with two of them marked.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "database/entities/owner.h"
#include "framework/app.h"
#include "tests/season/talk_screen.h"
#include "tests/support/golden.h"
#include "tests/support/project_data.h"
#include "tests/support/scripted_player.h"
#include "tests/support/test_support.h"
#include "tests/support/screen_ground.h"
#include "versus/owner_record.h"

namespace {

// A centred menu of `count` rows under its cancel row.
Point ChooserRow(int count, int index) {
    // For 4 rows the height is 24 * 4 + 24 = 120 and the top is (600 - 120) / 2 = 240, so row 0 is
    // clicked at y 264 and row 2 at y 312.
    const int height = 24 * count + 24;
    return Point{400, (600 - height) / 2 + 24 + 24 * index};
}

int CountChosenOwnerFile(const uint8_t*) { return 1; }

class OwnerChooserPicture : public testing::Test, protected talk_test::TalkScreen {
protected:
    void SetUp() override { StartGameScreen(test_support::ProjectDataRoot("owner-chooser-data")); }
    void TearDown() override { StopScreen(); }
};

TEST_F(OwnerChooserPicture, TwoOwnerFilesMarked) {
    for (const char* name : {"Owner\\山田_3年_4月1週.KZN", "Owner\\RIVAL_A.KZN", "Owner\\RIVAL_B.KZN"}) {
        const std::string host = platform_->files.HostPath(name);
        std::filesystem::create_directories(std::filesystem::path(host).parent_path());
        // Sixteen equal bytes will do, as the chooser is left before a file is brought in.
        test_support::WriteFileBytes(host, std::vector<uint8_t>(16, 1));
    }
    // Rows: RIVAL_A, RIVAL_B, 山田…, 決定.
    const test_support::BusyGround ground;
    // Rows 0 and 2 are marked, so the picture shows a plain row between two marked ones. Escape
    // then leaves without using the confirm row.
    test_support::ScriptedPlayer player(*platform_);
    player.Click(ChooserRow(4, 0))
        .Click(ChooserRow(4, 2))
        .Then([](plat::null::NullPlatform&, uint64_t) { test_support::ExpectPresentedMatchesGolden("owner_file_chooser"); })
        .Key(plat::VK_ESCAPE);
    EXPECT_EQ(ImportOwnerFiles(8, CountChosenOwnerFile), 0);
    // Nothing may remain in the script, or the test could pass without having compared the
    // picture.
    EXPECT_EQ(player.Remaining(), 0u);
}

}  // namespace
