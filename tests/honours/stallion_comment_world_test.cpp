// The stallion comments with the data set's own texts and races, and on the sample world as the
// data builder writes it: every text fits the panel, and every stallion at home has a comment of
// its own that the same seed gives again.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "database/queries/find_queries.h"
#include "database/entities/horse_names.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/race_master.h"
#include "database/entities/stallion.h"
#include "database/storage/table_module.h"
#include "framework/numbers.h"
#include "honours/stallion_comments.h"
#include "media/message_context.h"
#include "media/message_text.h"
#include "tests/database/world11_fixture.h"
#include "tests/support/test_support.h"
#include "tests/tools/world_loader.h"
#include "tools/message_compiler.h"
#include "tools/race_writer.h"
#include "tools/world_comments.h"
#include "tools/world_generator.h"

namespace {

// The races the rules name, put where the texts of those comments read them.
struct NamedRaces {
    // Keyed by comment number, with a race number as value. Comments missing here get the default
    // race that TextsThatDoNotFit passes to raceOf.
    std::map<uint32_t, uint32_t> firstWin, secondWin, progenyRace;
    NamedRaces() {
        const uint32_t crownsAndRaces[] = {1310, 1309, 1307, 1311, 52, 153, 395, 93, 117, 253, 396};
        // Two blocks of eleven comments name the same races in the same order: 19 and 227 both get
        // race 1310, 29 and 237 both get 396. The bound has to match the length of the array.
        for (uint32_t k = 0; k < 11; ++k) {
            firstWin[19 + k] = crownsAndRaces[k];
            firstWin[227 + k] = crownsAndRaces[k];
        }
        const std::map<uint32_t, uint32_t> more = {{36, 18},   {37, 109},   {38, 1316},  {266, 1123}, {267, 751},
                                                   {268, 398}, {269, 397},  {270, 267},  {271, 284},  {272, 137},
                                                   {273, 1380}, {274, 1347}, {275, 386}, {276, 1379}, {277, 751},
                                                   {278, 751}, {279, 751}};
        // insert keeps an entry that already exists, but none of these keys falls in 19-29 or
        // 227-237, so nothing is dropped.
        firstWin.insert(more.begin(), more.end());
        secondWin = {{266, 828}, {267, 1059}};
        progenyRace = {{175, 751}, {176, 1009}, {177, 654}};
    }
};

// Puts the real race and message files under the test platform's file root and sets up one
// stallion with a sire, so that each comment's text can be measured with a chosen horse name.
class CommentTexts : public world11::World {
protected:
    void SetUp() override {
        World::SetUp();
        const std::string root = plat::null::Current()->files.Root();
        std::string error;
        // The files have to be written before the race master is loaded and the message script
        // opened below.
        ASSERT_TRUE(tools::WriteRaceFiles(world_loader::Sources(), root, error)) << error;
        ASSERT_TRUE(tools::WriteMessageDatabase(world_loader::Sources() + "/messages",
                                                root + "/" + MessageScript::kFileName, error))
            << error;
        LoadRaceMaster();
        ASSERT_EQ(OpenMessageScript(32768), 1);
        MakeStallion(5, 1);
        SetStallionRegistryId(5, 105);
        // Registry entry 105 is the stallion and 109 its sire; TextsThatDoNotFit gives names to
        // both.
        SetRegistrySire(105, 109);
        ClearCreatedNames();
    }
    void TearDown() override {
        // Closed while the world it was opened in is still standing.
        CloseMessageScript();
        World::TearDown();
    }

    // The comments 0-572 whose texts do not fit for stallion 5 and its sire named with `name`.
    std::set<uint32_t> TextsThatDoNotFit(const char* name) {
        SetCreatedName(0, name);
        for (uint32_t registry : {105u, 109u}) {
            // Both horses point to the one created name set above, so a text naming stallion and
            // sire grows with both.
            SetRegistryNameWord(registry, 0, kCreatedNameFirstId);
            SetRegistryNameWord(registry, 1, 0xFFFF);
        }
        const NamedRaces races;
        auto raceOf = [](const std::map<uint32_t, uint32_t>& m, uint32_t i, uint32_t none) {
            auto it = m.find(i);
            return it == m.end() ? none : it->second;
        };
        // The comment texts are filled in for the stallion this global names, so it is set before
        // the first measurement.
        g_CommentStallion = 5;
        std::set<uint32_t> over;
        for (uint32_t i = 0; i < kCommentRuleCount; ++i) {
            // All three races are set again on every pass, so nothing stays from the comment
            // before. Comment 266 gets first win 1123, second win 828 and progeny race 751;
            // comment 268 gets 398 and has its second win put back to 0xFFFF.
            SetStallionMainWin(5, 0, raceOf(races.firstWin, i, 52));
            SetStallionMainWin(5, 1, raceOf(races.secondWin, i, 0xFFFF));
            SetNotableProgenyRace(5, 0, raceOf(races.progenyRace, i, 751));
            if (!CommentTextFits(i)) over.insert(i);
        }
        return over;
    }
};

TEST_F(CommentTexts, EveryTextFitsAUsualNameAndAFewNotTheLongest) {
    for (uint32_t c = 0; c <= kLastFixedComment; ++c) {
        EXPECT_STRNE(GetMessageText(GetStallionCommentMessage(c)), "") << "comment " << c << " has a text";
    }
    // Six characters must fit everywhere. With nine, a few texts may run over, and the lower bound
    // of one shows that the measuring does react to the name's length.
    EXPECT_EQ(TextsThatDoNotFit("アイウエオカ"), std::set<uint32_t>{});
    const std::set<uint32_t> over = TextsThatDoNotFit("アイウエオカキクケ");
    EXPECT_GE(over.size(), 1u);
    EXPECT_LE(over.size(), 5u);
    for (uint32_t i : over) EXPECT_LT(i, kFirstReusableComment) << "a catch-all always fits";
    // The fixed comments name no horse and take at most two lines.
    for (uint32_t c = kFirstFixedComment; c <= kLastFixedComment; ++c) {
        const std::string text = GetMessageText(GetStallionCommentMessage(c));
        const size_t feed = text.find('\n');
        // Without a newline the whole text is one line. Otherwise the sizes are taken on each side
        // of it: "ab\ncde" has its newline at 2, giving 2 bytes and 6 - 2 - 1 = 3 bytes.
        EXPECT_LE(feed == std::string::npos ? text.size() : feed, kCommentLineBytes) << "fixed comment " << c;
        if (feed != std::string::npos) {
            EXPECT_LE(text.size() - feed - 1, kCommentLineBytes) << "fixed comment " << c;
            EXPECT_EQ(text.find('\n', feed + 1), std::string::npos) << "fixed comment " << c;
        }
    }
}

// ---- The sample world ------------------------------------------------------------------------------------

// The world as the data builder writes it: the messages first, then the world with its comments.
const std::string& CommentWorld() {
    // Built on the first call and shared by the later tests of the same run, since writing the
    // world is needed only once. EXPECT is used because ASSERT cannot return from a function that
    // gives back a value.
    static const std::string folder = [] {
        const std::string out = test_support::MakeTempDir("comment-world");
        std::string error;
        EXPECT_TRUE(tools::WriteRaceFiles(world_loader::Sources(), out, error)) << error;
        EXPECT_TRUE(tools::WriteMessageDatabase(world_loader::Sources() + "/messages",
                                                out + "/" + MessageScript::kFileName, error))
            << error;
        // The choice of comments is handed in as a function, so the stored world already carries
        // them.
        EXPECT_TRUE(tools::WriteWorldFiles(out, world_loader::Sources(), error, tools::ChooseWorldComments)) << error;
        return out;
    }();
    return folder;
}

// Loads the written world for each test and lists the stallions that may have a comment. Changes
// made by a test stay in the loaded tables, and the next test loads the folder again.
class SampleWorldComments : public ::testing::Test {
protected:
    void SetUp() override {
        world_loader::LoadWorld(CommentWorld());
        // A fatal failure inside LoadWorld only leaves that function, so it has to be checked here
        // before going on.
        if (HasFatalFailure()) return;
        LoadRaceMaster();
        ASSERT_EQ(OpenMessageScript(32768), 1);
        // Makes room for the search to write its ids into, then cuts the list to the number found.
        listed_.resize(kStallionNone + 1);
        listed_.resize(FindStallions(0x80000000u, IsCommentCandidateStallion, listed_.data()));
    }
    void TearDown() override {
        CloseMessageScript();
        ReleaseTableModules();
    }
    // Follows the order of listed_, so two results can be compared position by position.
    std::vector<uint32_t> Comments() const {
        std::vector<uint32_t> out;
        for (uint16_t id : listed_) out.push_back(GetStallionComment(id));
        return out;
    }
    // The comments chosen again from none (the fixed ones stay) with the generator at `seed`.
    std::vector<uint32_t> ChooseAgain(uint32_t seed) {
        for (uint16_t id : listed_) {
            if (GetStallionComment(id) < kFirstFixedComment) SetStallionComment(id, kNoComment);
        }
        // Stays in force until the function returns, and so covers the whole selection.
        ScopedRandomSeed fixed(seed);
        SelectComments();
        return Comments();
    }

    std::vector<uint16_t> listed_;
};

TEST_F(SampleWorldComments, EveryStallionAtHomeHasAnOrdinaryCommentOfItsOwnOrAFixedOne) {
    ASSERT_GT(listed_.size(), 100u);
    std::map<uint32_t, uint32_t> given;
    uint32_t fixed = 0, catchAll = 0, notableWins = 0;
    for (uint16_t id : listed_) {
        const uint32_t c = GetStallionComment(id);
        ASSERT_LE(c, kLastFixedComment) << "stallion " << id;
        if (c >= kFirstFixedComment) {
            // Fixed comments leave the loop here, before the rule table is read and before the
            // counts below.
            ++fixed;
            continue;
        }
        EXPECT_NE(g_CommentRuleTable[c], &CommentRuleNever) << "stallion " << id;
        // Catch-alls may be given to several stallions. Any other comment reaches 1 at its first
        // holder, and a second holder would make it 2 and fail.
        if (IsReusableCommentRule(c)) ++catchAll;
        else EXPECT_EQ(++given[c], 1u) << "comment " << c << " twice";
        // A number from kRaceCount up is no race, so this counts stallions with a real main win.
        // Some must have one, but not all.
        if (GetStallionMainWin(id, 0) < kRaceCount) ++notableWins;
    }
    EXPECT_GE(fixed, 2u);
    EXPECT_GT(notableWins, 0u);
    EXPECT_LT(notableWins, listed_.size());
    // The world's stallions meet a spread of the rule groups.
    auto someIn = [&given](uint32_t first, uint32_t last) {
        // Finds the first given comment from `first` on and checks that it is not past `last`.
        // With 10 and 60 given, 43-48 finds 60 and fails, while 50-194 finds it and holds. Fixed
        // comments and catch-alls are not in the map.
        auto it = given.lower_bound(first);
        return it != given.end() && it->first <= last;
    };
    EXPECT_TRUE(someIn(0, 42)) << "first-season sires";
    EXPECT_TRUE(someIn(43, 48)) << "newly arrived sires";
    EXPECT_TRUE(someIn(50, 194)) << "ranked sires";
    EXPECT_TRUE(someIn(240, 300)) << "sons of active sires";
    // Any one of the three ranges is enough.
    EXPECT_TRUE(someIn(401, 406) || someIn(310, 318) || someIn(251, 254)) << "lone lines";
    std::string spread;
    for (auto [c, n] : given) spread += std::to_string(c) + " ";
    // Goes into the test report only; nothing is checked against it.
    RecordProperty("comments", spread);
    RecordProperty("catch-alls", std::to_string(catchAll));
}

TEST_F(SampleWorldComments, TheSameSeedGivesTheSameCommentsAndAYearLaterSomeChange) {
    // The builder chose the stored comments with the world's own seed on these very tables.
    tools::WorldSources sources;
    std::string error;
    ASSERT_TRUE(tools::ReadWorldSources(world_loader::Sources() + "/world", sources, error)) << error;
    // Read before ChooseAgain, which overwrites the comments in the tables.
    const std::vector<uint32_t> stored = Comments();
    // The stored comments can be reproduced only with the seed the builder used and tables not yet
    // aged, so this comes before the year is added.
    EXPECT_EQ(ChooseAgain(tools::WorldFileSeed(sources, 3)), stored);
    EXPECT_EQ(ChooseAgain(99), ChooseAgain(99));

    // A year on: every stallion a year older at stud and at its ranch.
    for (uint16_t id : listed_) {
        IncStallionStudYears(id);
        IncStallionYearsAtRanch(id);
        IncStallionAge(id);
    }
    SelectComments();
    uint32_t changed = 0;
    const std::vector<uint32_t> later = Comments();
    for (size_t k = 0; k < later.size(); ++k) changed += later[k] != stored[k] ? 1 : 0;
    EXPECT_GT(changed, 0u);
}

}  // namespace
