// The generated world with the data set's races, messages and pictures, written once per run, and
// the fixture of the information window tests over it: the tables loaded, the picture caches and
// heaps ready, the animation off and the windows' switches at their start.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "database/entities/player_params.h"
#include "database/storage/calendar.h"
#include "database/rules/database_files.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_names.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/race_master.h"
#include "database/rules/race_tables.h"
#include "database/entities/stallion.h"
#include "database/storage/table_module.h"
#include "gamekit/modal.h"
#include "info/info_window.h"
#include "info/picker_list.h"
#include "info/stallion_commands.h"
#include "media/message_context.h"
#include "media/message_script.h"
#include "media/picture_archive.h"
#include "tests/gamekit/dialog_fixture.h"
#include "tests/support/project_data.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/test_paths.h"
#include "tools/message_compiler.h"
#include "tools/race_writer.h"
#include "tools/world_generator.h"

namespace info_test {

inline std::string Sources() { return std::string(RZQQV_SOURCE_DIR) + "/data"; }

// The generated world with the data set's races, messages and pictures, written once per run.
inline const std::string& WorldRoot() {
    static const std::string root = [] {
        std::string folder = test_support::MakeTempDir("info-window-world");
        std::string error;
        if (!tools::WriteRaceFiles(Sources(), folder, error)) ADD_FAILURE() << error;
        if (!tools::WriteWorldFiles(folder, Sources(), error)) ADD_FAILURE() << error;
        test_support::PutProjectMedia(folder);
        return folder;
    }();
    return root;
}

class InfoWindowTest : public ui_test::UiTest {
public:
    void SetUp() override {
        platform_ = &test_support::StartMainWindow(WorldRoot());
        screen_ = g_App.FindScreen(kMainWindowId);
        ASSERT_TRUE(g_ScratchHeap.Init(kScratchHeapBytes));
        // A test before this one may have kept the work heap for its own world: start from a fresh one.
        g_WorkHeap.Release();
        ASSERT_TRUE(g_WorkHeap.Init(kWorkHeapBytes));
        pool_.resize(kPicturePoolBytes);
        ASSERT_EQ(g_PackPictureCache.InitPool(pool_.data(), kPicturePoolBytes), 1);
        g_StripPictureCache.Init();
        OpenKeyedArchives();
        uint32_t count = 0;
        const TableModuleInfo* list = GetTableModuleList(&count);
        for (uint32_t i = 0; i < count; ++i)
            if (list[i].module) list[i].module->Alloc();
        AllocRaceTables();
        LoadNameDictionary();
        ASSERT_EQ(LoadHorseDatabase(kBaseHorseDatabase), 1);
        ASSERT_EQ(LoadPeopleDatabase(kBasePeopleDatabase), 1);
        ASSERT_EQ(LoadCreatedNames(kWorkingCreatedNames), 1);
        ResetGameState();
        g_MessageScript.CloseMessageScript();
        ASSERT_EQ(g_MessageScript.OpenMessageScript(32768), 1);
        SetAnimationOn(0);
        g_ModalEndFlag = 0;
        g_ModalResult = -1;
        g_CommentatorShown = 1;
        g_PedigreePage = 0;
        std::fill(std::begin(g_ListMarks), std::end(g_ListMarks), 0);
        ResetMoveCandidate();
    }
    void TearDown() override {
        g_MessageScript.CloseMessageScript();
        CloseKeyedArchives();
        g_WorkHeap.Release();
        UiTest::TearDown();
    }

    // A stallion standing in Japan (not pensioned) with a registered sire (with a profile record)
    // and dam; it gets the first fixed comment.
    static uint32_t HomeStallion() {
        for (uint32_t s = 0; s < kStallionNone; ++s) {
            if (IsStallionSlotFree(s) || GetStallionRanch(s) > 41 || IsStallionRetired(s)) continue;
            const uint32_t sire = GetStallionSireRegistryId(s), dam = GetStallionDamRegistryId(s);
            if (sire >= kRegistryNone || dam >= kRegistryNone) continue;
            if (GetRegistryProfileId(sire) >= 1000) continue;
            SetStallionComment(s, 573);
            return s;
        }
        return kStallionNone;
    }
    // Puts the calendar in a week of month index `month`.
    static void SetMonth(uint32_t month) {
        for (uint32_t p = 0; p < 13; ++p)
            for (uint32_t w = 0; w < 4; ++w) {
                SetPeriodCounter(p);
                SetWeekCounter(w);
                if (GetCalendarMonth() == month) return;
            }
        ADD_FAILURE() << "no week in month " << month;
    }

    test_support::ScriptedDialogue script_;
};

}  // namespace info_test
