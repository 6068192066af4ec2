// The opening weeks' scenes over the generated world, read through the scripted dialogue's scene
// lines: the rules of the starter horses and the offered trainers, the manager by area, the
// weeks 0-6 of a game with scripted answers, and the secretary choice window.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "database/entities/broodmare.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/trainer.h"
#include "events/opening_scenes.h"
#include "events/secretary_window.h"
#include "events/weekly_events.h"
#include "framework/input_event.h"
#include "framework/numbers.h"
#include "gamekit/talk_speakers.h"
#include "info/broodmare_commands.h"
#include "info/broodmare_panels.h"
#include "tests/info/info_world_fixture.h"
#include "tests/support/screen_ground.h"
#include "tests/support/scripted_random.h"

namespace {

using test_support::InfoAnswer;
using test_support::PickAnswer;

// Puts the info world at period 0 and week 0 with no extra slots in use. The base set-up runs
// first, so the resets here have the last word, and the tests below move the date themselves.
class OpeningScenesTest : public info_test::InfoWindowTest {
protected:
    void SetUp() override {
        InfoWindowTest::SetUp();
        ClearAllHorseExtraSlots();
        SetPeriodCounter(0);
        SetWeekCounter(0);
    }

    // The first trainer with no speciality.
    static uint32_t PlainTrainer() {
        for (uint32_t t = 0; t < 222; ++t)
            if (GetTrainerSpeciality(t) == 0) return t;
        // One past the last index searched, so it means that none was found; the caller asserts a
        // smaller value before using it.
        return 222;
    }
};

TEST_F(OpeningScenesTest, StarterTrainerScoreByStandingAndArea) {
    const uint32_t t = PlainTrainer();
    ASSERT_LT(t, 222u);
    struct Case {
        uint32_t area, standing, score;
    };
    // Area 2 passes over the first 60 places; area 5 (and above) over the first 70.
    const Case cases[] = {{2, 60, 0}, {2, 61, 1074}, {5, 255, 257}, {5, 70, 0}, {2, 0, 0}};
    // Standing 60 is the last place that area 2 passes over and 61 the first that scores; a
    // standing of 0 scores nothing either.
    for (const Case& c : cases) {
        SetRanchArea(41, c.area);
        SetTrainerRankHistory(t, 0, c.standing);
        EXPECT_EQ(ScoreStarterTrainer(t), c.score) << c.area << "/" << c.standing;
    }
    // The area is still 2 from the last row of the table, where standing 61 has just scored 1074,
    // so the 0 now expected for it comes from the speciality alone.
    SetTrainerSpeciality(t, 1);
    for (uint32_t standing : {61u, 255u}) {
        SetTrainerRankHistory(t, 0, standing);
        EXPECT_EQ(ScoreStarterTrainer(t), 0u) << standing;
    }
}

TEST_F(OpeningScenesTest, StarterTrainerRecordKeepsTheLowestStandingByLocation) {
    uint32_t east = 222, west = 222;
    // Takes the first trainer at location 0 and the first at another location, and stops as soon
    // as both are known.
    for (uint32_t t = 0; t < 222 && (east == 222 || west == 222); ++t) {
        if (GetTrainerStableLocation(t) == 0 && east == 222) east = t;
        if (GetTrainerStableLocation(t) != 0 && west == 222) west = t;
    }
    ASSERT_LT(east, 222u);
    ASSERT_LT(west, 222u);
    // Scoring a trainer also records him as a side effect, so the record has to be emptied before
    // the two calls whose result is checked.
    ResetStarterTrainerRecord();
    SetTrainerRankHistory(east, 0, 12);
    SetTrainerRankHistory(west, 0, 30);
    // The trainer with the higher standing is scored first. Each location keeps its own entry, so
    // the 12 scored next does not displace this 30.
    ScoreStarterTrainer(west);
    ScoreStarterTrainer(east);
    EXPECT_EQ(RecordedStarterTrainer(0), east);
    EXPECT_EQ(RecordedStarterTrainer(1), west);
    // A higher standing after a lower one is not recorded.
    SetTrainerRankHistory(west, 0, 40);
    const uint32_t before = RecordedStarterTrainer(1);
    ScoreStarterTrainer(west);
    EXPECT_EQ(RecordedStarterTrainer(1), before);
}

TEST(OpeningRules, ManagerByArea) {
    // Areas 0 and 2 share manager 0, areas 1 and 4 share manager 1, and areas 5 and 6 share
    // manager 4.
    const uint32_t managers[][2] = {{0, 0}, {2, 0}, {1, 1}, {4, 1}, {3, 2}, {5, 4}, {6, 4}};
    for (const auto& m : managers) EXPECT_EQ(OpeningManagerForArea(m[0]), m[1]) << m[0];
}

TEST(OpeningRules, StarterSpeedGrowthAndType) {
    struct Case {
        uint32_t age, speed, lowest, highest;
    };
    // The lowest and the highest draw of each band.
    const Case cases[] = {{2, 38, 55, 60}, {2, 40, 57, 65}, {3, 40, 60, 65}, {3, 45, 62, 65}, {3, 33, 57, 65}};
    // The number of values each draw can take, so the highest raw draw is one less. In the first
    // case draw 0 gives 55 and draw 5 gives 60; in the second, nine values run from 57 to 65.
    const uint16_t bounds[] = {6, 9, 6, 4, 9};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        {
            // The block ends this script before the next one takes over the random draws.
            test_support::ScriptedRandom low({0});
            EXPECT_EQ(DrawStarterSpeed(c.age, c.speed), c.lowest) << c.age << "/" << c.speed;
        }
        test_support::ScriptedRandom high({static_cast<uint16_t>(bounds[i] - 1)});
        EXPECT_EQ(DrawStarterSpeed(c.age, c.speed), c.highest) << c.age << "/" << c.speed;
        // The scripted number would give the right speed even if the code asked for a wider range,
        // so the range it asked for is checked as well.
        EXPECT_EQ(high.Bounds().at(0), bounds[i]);
    }
    // The rows fit an increase of 20 held between 50 and 100: 40 gives 60, 85 would give 105 and
    // stops at 100, and 20 would give 40 and is lifted to 50.
    const uint32_t reserves[][2] = {{20, 50}, {85, 100}, {40, 60}, {0, 50}};
    for (const auto& r : reserves) EXPECT_EQ(StarterGrowthReserve(r[0]), r[1]) << r[0];
    const uint32_t types[][2] = {{0, 1}, {1, 1}, {2, 1}, {3, 2}};
    for (const auto& t : types) EXPECT_EQ(StarterGrowthType(t[0]), t[1]) << t[0];
}

TEST(OpeningRules, PortraitAtThePointer) {
    struct Case {
        int32_t x, y;
        uint32_t portrait;
    };
    // 0xFFFF means no portrait. Rows 536 and 583 hit and 584 misses; column 681 still belongs to
    // portrait 2 and 682 does not; column 581 falls just before portrait 1, which begins at 582.
    const Case cases[] = {{582, 536, 1}, {581, 560, 0xFFFF}, {530, 536, 0}, {681, 583, 2}, {682, 560, 0xFFFF},
                          {600, 584, 0xFFFF}};
    for (const Case& c : cases) {
        InputEvent event;
        event.pos = Point{c.x, c.y};
        EXPECT_EQ(SecretaryChoiceWindow::PortraitAt(event), c.portrait) << c.x << "," << c.y;
    }
}

// The scripted dialogue with the broodmare window's purchase button pressed on the mare shown, as
// the window itself presses it: the purchase's talk goes through the same script.
class BuyingDialogue : public test_support::ScriptedDialogue {
public:
    int32_t Browse(InfoRequest& info) override {
        // Windows without the buy flag, and windows of other kinds, go to the base class and its
        // scripted answers.
        if (info.kind != InfoWindow::Broodmare || (info.flags & kMareWindowBuy) == 0)
            return ScriptedDialogue::Browse(info);
        const uint32_t mare = info.Shown();
        const int32_t result = BuyBroodmareAction(mare) ? kInfoClosed : 10;
        // Added after the purchase, so the purchase's own talk stands before this line in the
        // scene. The test of the seven weeks reads the mare's number back out of this text, so the
        // wording must stay in step with it.
        lines.push_back("info broodmare " + std::to_string(mare) + " → " + std::to_string(result));
        scene.push_back(lines.back());
        return result;
    }
    // The lists the player must choose from show no way to close them.
    int32_t Pick(PickRequest& p) override {
        if (p.kind == ListKind::Trainer || p.kind == ListKind::HorsesBeforeStable)
            closable += (p.options.flags & (kPickerClose | kPickerBack)) != 0 ? 1 : 0;
        return ScriptedDialogue::Pick(p);
    }
    // How many trainer and starter lists offered a close or back button; it must still be 0 once
    // both starters are placed.
    int closable = 0;
};

std::string Tail(const std::vector<std::string>& scene, size_t n) {
    std::string out;
    // A scene shorter than n is returned whole; without the comparison the unsigned subtraction
    // would wrap round and nothing would be copied.
    for (size_t i = scene.size() >= n ? scene.size() - n : 0; i < scene.size(); ++i) out += scene[i] + "\n";
    return out;
}

TEST_F(OpeningScenesTest, TheFirstSevenWeeksWithScriptedAnswers) {
    BuyingDialogue script;
    // The one script serves all the weeks, and each week builds on what the weeks before left in
    // the world, so the blocks below cannot be reordered.
    ScopedDialogue use(script);
    SetPlayerFunds(900000);
    // Scene lines name the secretary by her number, which is her speaker less the first secretary
    // speaker.
    const std::string secretary = "secretary " + std::to_string(CurrentSecretarySpeaker() - kFirstSecretarySpeaker);

    // Week 0: the neighbour's look round declined.
    script.answers = {false};
    EXPECT_EQ(WeeklyEventAction007(), 1);
    EXPECT_TRUE(script.AllAnswered());

    // Week 1: no to the manager, then yes.
    script.Forget();
    // The two answers are used in order: the no goes to question 7163 and the yes to 7165.
    script.answers = {false, true};
    EXPECT_EQ(WeeklyEventAction008(), 1);
    EXPECT_NE(script.Scene().find(secretary + ": 7163? → no\n" + secretary + ": 7165? → yes\n" + secretary +
                                  ": 7166\n"),
              std::string::npos)
        << script.Scene();
    EXPECT_EQ(script.Scene().find(": 7164\n"), std::string::npos);
    EXPECT_EQ(GetRanchPerson(41), OpeningManagerForArea(GetRanchArea(41)));

    // Week 2: the two starters, the first list closed once, each named through its window and given
    // the first trainer offered.
    script.Forget();
    // The actions are called directly and not by the weekly run, so the test moves the week
    // itself.
    SetWeekCounter(2);
    // The picks are used in order: the closed list, entries 0 and 1 of the horses, then entry 0 of
    // the trainers twice. This accounts for the three horse lists counted below.
    script.picks = {PickAnswer{{}, {}, true, {}}, PickAnswer{{0}, {}, false, {}}, PickAnswer{{1}, {}, false, {}},
                    PickAnswer{{0}, {}, false, {}}, PickAnswer{{0}, {}, false, {}}};
    script.infos = {InfoAnswer{5, -1, true}, InfoAnswer{5, -1, true}};
    script.entries = {std::string("アオゾラ"), std::string("ハヤテ")};
    script.answers = {true, true};
    EXPECT_EQ(WeeklyEventAction009(), 1);
    EXPECT_TRUE(script.AllAnswered()) << script.Scene();
    EXPECT_EQ(script.Count("pick horses-before-stable"), 3u) << script.Scene();
    EXPECT_EQ(script.Count("info horse "), 2u) << script.Scene();
    EXPECT_EQ(script.closable, 0) << "a starter or its trainer must be chosen";
    uint16_t own[kRacehorseNone + 1];
    // The loop below reads own[0] and own[1], so any other count must stop the test here.
    ASSERT_EQ(FindRacehorsesOfOwnerNoFilter(0xB07C0000u, own, 56), 2u);
    const char* names[] = {"アオゾラ", "ハヤテ"};
    uint32_t threeYearOld = kRacehorseNone;
    for (uint32_t i = 0; i < 2; ++i) {
        const uint32_t h = own[i];
        // The query's order need not be the order of naming, so the three-year-old is found by age
        // and each name is compared with both.
        if (GetHorseAge(h) == 3) threeYearOld = h;
        EXPECT_EQ(GetHorseKeptRanch(h), 41u);
        EXPECT_EQ(GetHorseAcquisition(h), 2u);
        EXPECT_EQ(GetHorsePrice(h), 0u);
        EXPECT_LT(GetHorseTrainer(h), 222u);
        EXPECT_LT(FindExtraSlotOfHorse(h), kExtraSlotCount);
        const std::string name = GetHorseName(h, 0);
        EXPECT_TRUE(name == names[0] || name == names[1]);
    }
    ASSERT_LT(threeYearOld, kRacehorseNone);
    // The first name entered belongs to the three-year-old, so he is named before the other
    // starter.
    EXPECT_STREQ(GetHorseName(threeYearOld, 0), names[0]);
    EXPECT_TRUE(IsRacePlanned(FindExtraSlotOfHorse(threeYearOld), GetHorseNextRace(threeYearOld)));

    // Week 3: the trainer talks over the three-year-old's window.
    script.Forget();
    SetWeekCounter(3);
    script.infos = {InfoAnswer{5, -1, true}};
    EXPECT_EQ(WeeklyEventAction010(), 1);
    EXPECT_TRUE(script.Has("say 7227")) << script.Scene();
    EXPECT_EQ(script.scene.back(), secretary + ": 7228");

    // Weeks 4-6: the visit, a purchase in each look at the offer, the recommendation.
    script.Forget();
    EXPECT_EQ(WeeklyEventAction011(), 1);
    script.Forget();
    // Entry 0 is taken in both looks. The mare bought first must be gone from the second offer,
    // which the comparison of the two mares confirms.
    script.picks = {PickAnswer{{0}, {}, false, {}}, PickAnswer{{0}, {}, false, {}}};
    script.answers = {true, true};
    EXPECT_EQ(WeeklyEventAction012(), 1);
    EXPECT_TRUE(script.AllAnswered()) << script.Scene();
    uint16_t mares[kBroodmareNone + 1];
    uint32_t bought = 0;
    for (const std::string& line : script.scene) {
        if (line.rfind("info broodmare ", 0) != 0) continue;
        // The prefix is 15 characters long, and stoul stops at the space before the arrow, so a
        // line for mare 12 gives 12.
        const uint32_t m = static_cast<uint32_t>(std::stoul(line.substr(15)));
        EXPECT_EQ(GetBroodmareRanch(m), 41u) << m;
        mares[bought++] = static_cast<uint16_t>(m);
    }
    EXPECT_EQ(bought, 2u) << script.Scene();
    // With fewer than two purchases the array is not filled, so its entries must not be compared.
    if (bought == 2) {
        EXPECT_NE(mares[0], mares[1]);
    }
    // Five lines for the five messages 7256 to 7260. The speaker is pinned for the last two alone,
    // which must also follow each other.
    const std::string tail = Tail(script.scene, 5);
    EXPECT_NE(tail.find(": 7256\n"), std::string::npos) << tail;
    EXPECT_NE(tail.find(": 7257\n"), std::string::npos) << tail;
    EXPECT_NE(tail.find(": 7258\n"), std::string::npos) << tail;
    EXPECT_NE(tail.find(secretary + ": 7259\n" + secretary + ": 7260\n"), std::string::npos) << tail;
    script.Forget();
    EXPECT_EQ(WeeklyEventAction013(), 1);
    EXPECT_EQ(script.scene.size(), 5u) << script.Scene();
}

TEST_F(OpeningScenesTest, TheOfferSkipsTheMostValuableAndFallsBackToQueryOrder) {
    // A ranch with more than five young broodmares offers from the sixth most valuable on.
    uint16_t offer[6];
    for (uint32_t r = 0; r < kRanchCount; ++r) {
        uint16_t found[kBroodmareNone + 1];
        auto young = [](uint32_t m) -> uint32_t { return GetBroodmareAge(m) < 15 ? 1 : 0; };
        const uint32_t count = QueryBroodmares(0x83C00000u, young, found, r);
        const uint32_t held = BuildBroodmareOffer(r, offer);
        EXPECT_LE(held, 5u);
        // The end mark is there for an empty offer too. With five mares held it stands at
        // offer[5], which is why the buffer has six places.
        EXPECT_EQ(offer[held], kBroodmareNone);
        for (uint32_t i = 0; i < held; ++i) EXPECT_LT(GetBroodmareValue(offer[i]), 4000u) << r;
        // Larger ranches are checked for the size, the end mark and the value limit alone.
        if (count <= 5) {
            // At most five: those worth less than 4000 in query order.
            uint32_t k = 0;
            for (uint32_t i = 0; i < count; ++i)
                if (GetBroodmareValue(found[i]) < 4000) {
                    // k moves on with each mare under the limit: for values 5000, 3000 and 3500
                    // the offer must hold the second and then the third. Comparing k with held
                    // afterwards rules out extra entries.
                    EXPECT_EQ(offer[k++], found[i]) << r;
                }
            EXPECT_EQ(k, held);
        }
    }
}

TEST_F(OpeningScenesTest, SecretaryWindowHoverAndConfirmation) {
    script_.Forget();
    ScopedDialogue use(script_);
    SetPlayerSecretary(0);
    const test_support::BusyGround ground;
    SecretaryChoiceWindow window;
    window.Show();
    InputEvent hover;
    hover.type = kEventTick;
    // A point inside portrait 2; the hover alone makes it current, without a click.
    hover.pos = Point{640, 550};
    window.OnTick(hover);
    EXPECT_EQ(window.current, 2u);
    // A point outside the portraits leaves the last one current, so the golden picture below still
    // shows portrait 2.
    hover.pos = Point{10, 10};
    window.OnTick(hover);
    EXPECT_EQ(window.current, 2u);
    RunFor(500);
    ExpectGolden("secretary_choice_window");

    InputEvent click;
    click.type = kEventLeftButton;
    click.pos = Point{540, 550};
    script_.answers = {false};
    // Set by hand so that a written result can be told from none: the refusal must leave -1, and
    // the yes further down gives 1.
    g_ModalResult = -1;
    window.OnNotify(click);
    EXPECT_EQ(script_.Scene(), "secretary 0: 46003? → no\n");
    EXPECT_EQ(g_ModalResult, -1);

    script_.Forget();
    click.pos = Point{600, 560};
    script_.answers = {true};
    window.OnNotify(click);
    // The question number is 46003 plus the portrait, so portrait 1 asks 46004. The old secretary
    // still speaks 46005, and 46006 already comes from the new one.
    EXPECT_EQ(script_.Scene(), "secretary 0: 46004? → yes\nsecretary 0: 46005\nsecretary 1: 46006\n");
    EXPECT_EQ(GetPlayerSecretary(), 1u);
    EXPECT_EQ(g_ModalResult, 1);
    window.Hide();
}

}  // namespace
