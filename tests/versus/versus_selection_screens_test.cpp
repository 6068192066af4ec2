// The owner-versus start selections on the screen: a run with the skip key held makes the same
// assignments as a shown run, only without the pick windows and waits; the broodmare panel at the
// end of its selection.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "database/entities/broodmare.h"
#include "database/entities/owner.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/ranch.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/storage/table_module.h"
#include "database/storage/versus_state.h"
#include "database/entities/young_horse.h"
#include "database/entities/ability.h"
#include "database/entities/horse_names.h"
#include "framework/numbers.h"
#include "gamekit/base_window.h"
#include "gamekit/modal.h"
#include "info/dialogue.h"
#include "media/picture_archive.h"
#include "tests/database/world11_fixture.h"
#include "tests/season/talk_screen.h"
#include "tests/support/test_paths.h"
#include "tests/support/golden.h"
#include "tests/support/project_data.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/scripted_player.h"
#include "tests/versus/versus_world.h"
#include "tools/name_dictionary_writer.h"
#include "versus/versus_common.h"
#include "versus/pick_list_window.h"
#include "versus/versus_selections.h"

namespace {

constexpr Point kOkButton{136 + 456 + 28, 126 + 308 + 12};

// Presses OK whenever a panel waits for it. With `skip` the skip key (the right button) is held
// while the selections run and let go before the OK.
class OkPresser {
public:
    OkPresser(plat::null::NullPlatform& p, bool skip, std::function<void()> atFirstOk)
        : p_(p), skip_(skip), atFirstOk_(std::move(atFirstOk)) {
        p_.input.beforePoll = [this] { Poll(); };
    }
    ~OkPresser() { p_.input.beforePoll = nullptr; }
    int oks = 0;

private:
    void Push(plat::EventKind kind, uint64_t at) {
        plat::Event ev{kind};
        ev.x = 4;
        ev.y = 4;
        p_.input.Push(ev, at);
    }
    void Poll() {
        const uint64_t now = p_.clock.NowMs();
        if (p_.input.Pending() != 0) return;
        if (GetModalDepth() == 0) {
            due_ = 0;
            if (skip_ && !held_) {
                Push(plat::EventKind::RightDown, now);
                held_ = true;
            }
            return;
        }
        if (held_) {
            Push(plat::EventKind::RightUp, now);
            held_ = false;
            return;
        }
        if (due_ == 0) due_ = now + 300;
        if (now < due_) return;
        if (oks == 0 && atFirstOk_) atFirstOk_();
        test_support::PushClick(p_, kOkButton, now);
        ++oks;
        due_ = UINT64_MAX;
    }

    plat::null::NullPlatform& p_;
    bool skip_;
    std::function<void()> atFirstOk_;
    bool held_ = false;
    uint64_t due_ = 0;
};

// What the selections decide: every mare's ranch and mate, every young horse's owner, ranch and
// acquisition, the stallions' matings and the dams' marks.
std::vector<uint32_t> Assignments() {
    std::vector<uint32_t> out;
    for (uint32_t m = 0; m < 40; ++m) {
        out.push_back(GetBroodmareRanch(m));
        out.push_back(GetBroodmareMate(m));
        out.push_back(GetBroodmarePregnancy(m));
    }
    for (uint32_t s = 0; s < 8; ++s) out.push_back(GetStallionMatingsThisYear(s));
    for (uint32_t y = 0; y < 60; ++y) {
        out.push_back(GetYoungHorseOwner(y));
        out.push_back(GetYoungHorseKeptRanch(y));
        out.push_back(GetYoungHorseAcquisition(y));
        out.push_back(GetYoungHorsePriceCode(y));
    }
    for (uint32_t m = 0; m < kBroodmareNone; ++m) out.push_back(IsVersusDamMarked(m) ? 1 : 0);
    return out;
}

class VersusSelectionScreens : public world11::World, protected talk_test::TalkScreen {
protected:
    void SetUp() override {
        World::SetUp();
        // The written data with a name dictionary of its own beside it, for the horses' names.
        namespace fs = std::filesystem;
        const std::string& data = test_support::ProjectDataRoot("versus-selection-screens");
        const std::string root = test_support::MakeTempDir("versus-selection-root");
        for (const fs::directory_entry& e : fs::directory_iterator(data)) {
            if (e.path().filename() != "RZQDATA3.RZQ") fs::create_symlink(e.path(), fs::path(root) / e.path().filename());
        }
        std::string error;
        ASSERT_TRUE(tools::WriteNameDictionary(std::string(RZQQV_SOURCE_DIR) + "/data/names", root + "/RZQDATA3.RZQ",
                                               error))
            << error;
        StartScreen(root);
        LoadNameDictionary();
        OpenKeyedArchive(g_KeyedArchives[kTitleArchive], GetKeyedArchiveFileName(kTitleArchive));
        ShowBaseWindow();
        DrawVersusBackdrop(21);
        BuildWorld();
    }
    void TearDown() override {
        HideBaseWindow();
        g_KeyedArchives[kTitleArchive].Close();
        FreeNameDictionary();
        StopScreen();
        ClearVersusDamMarks();
        SetIdleRandomChurn(churn_);
        World::TearDown();
    }

    uint32_t Registry(uint32_t id, uint32_t word, uint32_t line, uint32_t sire = 20000) {
        SetRegistryNameWord(id, 0, word);
        SetRegistryNameWord(id, 1, word + 1);
        SetRegistryLine(id, line);
        SetRegistrySire(id, sire);
        SetRegistryDam(id, 20000);
        return id;
    }

    // Two participants with a ranch each; twelve mares and six stallions at home; forty yearlings
    // of their own dams at home and twelve overseas.
    void BuildWorld() {
        static const char* const kNames[2] = {"山田太郎", "佐藤花子"};
        static const char* const kLines[3] = {"ハヤテ", "ミナモ", "シラユキ"};
        for (uint32_t k = 0; k < 2; ++k) {
            MakeOwner(40 + k, 0);
            MakeRanch(25 + k, 1);
        }
        SetVersusParticipants(2);
        for (uint32_t k = 0; k < 2; ++k) std::memcpy(g_VersusRanking.entries[k].name, kNames[k], std::strlen(kNames[k]) + 1);
        for (uint32_t l = 0; l < 3; ++l) SetSireLineName(l, kLines[l]);
        MakeRanch(3, 2);
        MakeRanch(4, 2);
        MakeRanch(5, 8);
        for (uint32_t s = 0; s < 6; ++s) {
            MakeStallion(s, 4);
            SetStallionRegistryId(s, Registry(300 + s, 200 + 2 * s, s % 3));
            SetStallionStudFee(s, 200 * (s + 1));
            SetStallionAge(s, 8 + s);
            SetAbilitySpeed(GetStallionAbilityId(s), 55 + 3 * s);
        }
        for (uint32_t m = 0; m < 12; ++m) {
            MakeBroodmare(m, 3);
            SetBroodmareRegistryId(m, Registry(100 + m, 2 * m + 3, m % 3, 300 + m % 6));
            SetBroodmareAge(m, 5 + m % 9);
            SetBroodmareValueCode(m, 31 + 7 * m);
            SetAbilitySpeed(GetBroodmareAbilityId(m), 40 + (m * 7) % 25);
        }
        for (uint32_t y = 0; y < 52; ++y) {
            MakeYoungHorse(y, y < 40 ? 3 : 5, 1, y % 2, kOwnerCount);
            SetYoungHorseDam(y, 20 + y);
            SetYoungHorseSire(y, y % 6);
            SetYoungHorseValueCode(y, 10 + (y * 13) % 40);
            SetAbilitySpeed(GetYoungHorseAbilityId(y), 40 + (y * 11) % 20);
        }
    }

    // The five selections in the order of the game's start.
    uint64_t RunSelections(bool skip, std::function<void()> atFirstOk = nullptr) {
        OkPresser presser(*platform_, skip, std::move(atFirstOk));
        const uint64_t start = platform_->clock.NowMs();
        uint16_t participants[8];
        const uint32_t count = VersusParticipantsOfShare(0, participants);
        uint16_t mares[12];
        for (uint32_t m = 0; m < 12; ++m) mares[m] = static_cast<uint16_t>(11 - m);
        EXPECT_EQ(versus_selection::SelectBroodmares(participants, count, mares, 12), 1);
        uint16_t stallions[6];
        for (uint32_t s = 0; s < 6; ++s) stallions[s] = static_cast<uint16_t>(5 - s);
        SelectMatings(participants, count, stallions, 6);
        for (uint32_t share = 1; share <= 3; ++share) RunYoungHorseSelection(share);
        EXPECT_EQ(presser.oks, 5);
        return platform_->clock.NowMs() - start;
    }

    int churn_ = GetIdleRandomChurn();
    test_support::ScriptedDialogue dialogue_;
    ScopedDialogue useScript_{dialogue_};
};

std::vector<std::vector<uint8_t>> SaveTables() {
    std::vector<std::vector<uint8_t>> saved;
    uint32_t count = 0;
    const TableModuleInfo* list = GetTableModuleList(&count);
    for (uint32_t i = 0; i < count; ++i) {
        if (list[i].module == nullptr) {
            saved.emplace_back();
            continue;
        }
        const uint8_t* data = static_cast<const uint8_t*>(list[i].module->Data());
        saved.emplace_back(data, data + list[i].module->BlockBytes());
    }
    return saved;
}

void RestoreTables(const std::vector<std::vector<uint8_t>>& saved) {
    uint32_t count = 0;
    const TableModuleInfo* list = GetTableModuleList(&count);
    for (uint32_t i = 0; i < count; ++i) {
        if (list[i].module != nullptr) std::memcpy(list[i].module->Data(), saved[i].data(), saved[i].size());
    }
}

TEST_F(VersusSelectionScreens, SkipKeyLeavesOutTheWindowsButMakesTheSameAssignments) {
    // The polls of the OK waits would churn the generator as long as the players look: a selection
    // is compared from the same start, so the churn stays off here.
    SetIdleRandomChurn(0);
    const std::vector<std::vector<uint8_t>> world = SaveTables();
    SetRandomSeed(127);
    const uint64_t shownMs =
        RunSelections(false, [] { test_support::ExpectPresentedMatchesGolden("versus_selection_panel"); });
    const std::vector<uint32_t> shown = Assignments();

    RestoreTables(world);
    ClearVersusDamMarks();
    SetRandomSeed(127);
    const uint64_t skippedMs = RunSelections(true);
    const std::vector<uint32_t> skipped = Assignments();
    ASSERT_EQ(skipped.size(), shown.size());
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(skipped[i], shown[i]) << "at " << i;

    // Three mares a participant, each mated; three, two and two young horses a participant.
    uint32_t taken = 0, mated = 0, bought = 0;
    for (uint32_t m = 0; m < 12; ++m) {
        const uint32_t ranch = GetBroodmareRanch(m);
        if (ranch == 25 || ranch == 26) ++taken;
        if (GetBroodmareMate(m) < kStallionNone) ++mated;
    }
    for (uint32_t y = 0; y < 52; ++y) bought += IsVersusOwnerId(GetYoungHorseOwner(y)) ? 1 : 0;
    EXPECT_EQ(taken, 6u);
    EXPECT_EQ(mated, 6u);
    EXPECT_EQ(bought, 14u);
    // Shown, every pick walks its list and stays a second on screen; skipped, only the OK waits.
    EXPECT_GT(shownMs, 26u * 1000u);
    EXPECT_LT(skippedMs * 4, shownMs);
}

}  // namespace

namespace {

TEST_F(VersusSelectionScreens, PickListScrollsOneRowAStepPastItsTenthRow) {
    uint16_t mares[12];
    for (uint32_t m = 0; m < 12; ++m) mares[m] = static_cast<uint16_t>(m);
    PickListWindow list(PickListKind::Broodmares, mares, 12);
    list.Open(0, PickListWindow::kNoCursor);
    struct Case {
        uint32_t target, top, cursor, steps;
    } cases[] = {
        {11, 2, 9, 11},   // nine rows down, then two scrolls
        {5, 2, 3, 6},     // back up within the window
        {0, 0, 0, 5},     // three rows up, then two scrolls back
    };
    for (const Case& c : cases) {
        const uint64_t start = platform_->clock.NowMs();
        EXPECT_EQ(list.AnimateTo(c.target), 0);
        const uint64_t elapsed = platform_->clock.NowMs() - start;
        EXPECT_EQ(list.Top(), c.top) << c.target;
        EXPECT_EQ(list.Cursor(), c.cursor) << c.target;
        EXPECT_GE(elapsed, 80u * c.steps) << c.target;
        EXPECT_LT(elapsed, 80u * c.steps + 80u) << c.target;
    }
    list.Hide();
}

}  // namespace
