// The headless screen of the new-game choice tests: the main window over the project's pictures
// and messages, the new-game backdrop on the base window, zeroed tables and a fresh game state.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>

#include "database/storage/game_state.h"
#include "database/storage/table_module.h"
#include "framework/app.h"
#include "gamekit/base_window.h"
#include "gamekit/modal.h"
#include "gamekit/talk_window.h"
#include "media/message_context.h"
#include "media/message_script.h"
#include "media/picture_archive.h"
#include "tests/season/talk_screen.h"
#include "tests/support/game_tables.h"
#include "tests/support/project_data.h"
#include "tests/support/scripted_player.h"

namespace setup_test {

// The new game's picture on the base window while it lasts, which every window of its
// conversation stands on; the title archive it comes from is opened for it when it is closed.
class NewGameBackdrop {
public:
    NewGameBackdrop() {
        KeyedPictureArchive& titles = g_KeyedArchives[kTitleArchive];
        opened_ = titles.GetRecordCount() == 0;
        if (opened_) OpenKeyedArchive(titles, GetKeyedArchiveFileName(kTitleArchive));
        ShowBaseWindow();
        DrawPictureByKey(titles, 16, 0, 0, 0, g_MainWindow);
    }
    ~NewGameBackdrop() {
        HideBaseWindow();
        if (opened_) g_KeyedArchives[kTitleArchive].Close();
    }
    NewGameBackdrop(const NewGameBackdrop&) = delete;
    NewGameBackdrop& operator=(const NewGameBackdrop&) = delete;

private:
    bool opened_ = false;
};

class NewGameChoiceScreen : public testing::Test, protected talk_test::TalkScreen {
protected:
    void SetUp() override {
        StartGameScreen(test_support::ProjectDataRoot("new-game-choice-data"));
        OpenKeyedArchive(g_KeyedArchives[kTitleArchive], GetKeyedArchiveFileName(kTitleArchive));
        backdrop_.emplace();
    }
    // Runs a step against the player's script. A step that asks for more than the script gives
    // would wait for input forever: one last action ends it with a failure instead.
    void Play(test_support::ScriptedPlayer& player, const std::function<void()>& step) {
        player.Then([](plat::null::NullPlatform&, uint64_t) {
            throw std::runtime_error("the step asked for more than the script gives");
        });
        EXPECT_NO_THROW(step());
        EXPECT_EQ(player.Remaining(), 1u) << "the step ended before the script did";
    }
    void TearDown() override {
        backdrop_.reset();
        g_KeyedArchives[kTitleArchive].Close();
        g_MessageScript.CloseMessageScript();
        StopScreen();
    }

    std::optional<NewGameBackdrop> backdrop_;
};

}  // namespace setup_test
