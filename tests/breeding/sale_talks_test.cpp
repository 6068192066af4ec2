// The accompanying trainer: the talk that chooses him, as a transcript of the scripted dialogue, and
// his form from his horses' recent wins, on the crafted world of the database tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "breeding/sale_core.h"
#include "breeding/sale_talks.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/trainer.h"
#include "gamekit/talk_speakers.h"
#include "tests/database/world11_fixture.h"
#include "tests/support/scripted_dialogue.h"

namespace {

using test_support::PickAnswer;
using test_support::ScriptedDialogue;

// Sets up a summer sale with thirteen trainers and checks who accompanies the player and whether
// that trainer is in form. The script hands out its answers and picks in order and records the
// talk, so a test compares the returned trainer as well as the whole transcript. Form needs no
// talk: a test stores a race, its result and a horse, calls SetSaleTrainerForm and reads the
// outcome back from g_SaleState.
class SaleTrainer : public world11::World {
protected:
    void SetUp() override {
        World::SetUp();
        StartSale(kSaleSummer);
        // Twelve main trainers who regard the player, the best of them trainer 0; trainer 12 is
        // rated 1 and stays at home.
        for (uint32_t t = 0; t <= 12; ++t) {
            MakeTrainer(t, t % 2);
            // Ratings fall from 60 for trainer 0 to 49 for trainer 11, so a trainer's id is also
            // his rank, and the cases below can use ids as ranks.
            SetTrainerRating(t, t == 12 ? 1 : 60 - t);
        }
    }
    // Built from the current speaker, so the expected transcript holds whichever secretary is on
    // duty.
    std::string Secretary() const {
        return "secretary " + std::to_string(CurrentSecretarySpeaker() - kFirstSecretarySpeaker);
    }

    ScriptedDialogue script_;
    // Declared after script_ because it refers to it: it is built later and destroyed first.
    ScopedDialogue use_{script_};
};

TEST_F(SaleTrainer, TheSecretarysTrainerOrAnotherOneWhoIsWilling) {
    script_.answers = {true};
    EXPECT_EQ(ChooseSaleTrainer(), 0u);
    EXPECT_EQ(script_.Transcript(), "open " + Secretary() + "\nask 12009 → yes\nclose\n");

    // Summer: the ten best-disposed come along; December: the five best.
    const struct {
        bool december;
        int32_t declining, willing;
        std::vector<std::string> said;
    } cases[] = {
        {false, 10, 9, {"say 12012", "ask 12011 → yes"}},
        {true, 5, 4, {"say 12202", "ask 12201 → yes"}},
    };
    for (const auto& c : cases) {
        // Drops the talk of the case before, since the transcript is compared as a whole.
        script_.Forget();
        script_.answers = {false, true};
        // The first pick is the trainer just outside the willing group, the second the last one
        // inside it. In summer ids 0 to 9 are willing, so 10 declines and 9 agrees; in December 5
        // declines and 4 agrees.
        script_.picks = {PickAnswer{{c.declining}}, PickAnswer{{c.willing}}};
        g_SaleState.saleKind = c.december ? kSaleDecember : kSaleSummer;
        const uint32_t chosen = c.december ? ChooseDecemberSaleTrainer() : ChooseSaleTrainer();
        EXPECT_EQ(chosen, static_cast<uint32_t>(c.willing));
        const std::string ask = c.december ? "12199" : "12009";
        const std::string pickAnother = c.december ? "12200" : "12010";
        EXPECT_EQ(script_.Transcript(), "open " + Secretary() + "\nask " + ask + " → no\nsay " + pickAnother +
                                            "\nclose\npick trainer 12 → 1\n" + c.said[0] +
                                            "\npick trainer 12 → 1\n" + c.said[1] + "\n");
        EXPECT_EQ(script_.talks.back().speaker, TrainerSpeaker(c.willing));
    }
}

TEST_F(SaleTrainer, AClosedListBringsTheQuestionBack) {
    script_.answers = {false, true};
    // No trainer and the closed flag: the player leaves the list without choosing, which must lead
    // back to the secretary's question.
    script_.picks = {PickAnswer{{}, {}, true}};
    EXPECT_EQ(ChooseSaleTrainer(), 0u);
    const std::string open = "open " + Secretary() + "\n";
    EXPECT_EQ(script_.Transcript(), open + "ask 12009 → no\nsay 12010\nclose\npick trainer 12 → closed\n" + open +
                                        "ask 12009 → yes\nclose\n");
    EXPECT_TRUE(script_.AllAnswered());
}

TEST_F(SaleTrainer, FormFromAWinSinceTheFormWeek) {
    const struct {
        uint32_t judgement;   // grade 3 from 6, grade 4 from 8, grade 5 at 10
        uint32_t raceGrade;   // 7 open class, 5 a feature race, 0 neither
        uint32_t week, yearsAgo, place;
        bool inForm;
    } cases[] = {
        {6, 7, 27, 0, 0, true},    {6, 5, 27, 0, 0, false},  {8, 5, 27, 0, 0, true},  {8, 0, 27, 0, 0, false},
        {10, 0, 26, 0, 0, true},   {10, 0, 27, 0, 1, false}, {10, 0, 25, 0, 0, false}, {10, 0, 40, 1, 0, false},
    };
    for (const auto& c : cases) {
        // Week 27 becomes month 6, week 3 (27 / 4 and 27 % 4). Year 3 stands for the current year
        // here, so a race of last year is coded with 2.
        const uint16_t code = MakeRaceCode(c.week / 4, c.week % 4, 0, 0, 0, 3 - c.yearsAgo);
        world11::RaceMasterBuilder::Race race;
        race.grade = c.raceGrade;
        races_.SetRace(100, race);
        races_.Schedule(code, 100);
        races_.Install();
        // Without this, a winner stored by an earlier row could still count for the trainer.
        ClearStoredResults();
        SetTrainerJudgement(3, c.judgement);
        MakeHorse(20, 3, 0);
        SetHorseTrainer(20, 3);
        // The horse's last race and the stored runner must carry the same code, as both describe
        // one start; place 0 is the win.
        SetHorseLastRace(20, code);
        SetResultRunner(code, c.place, c.yearsAgo, 20);
        SetSaleTrainerForm(3);
        EXPECT_EQ(g_SaleState.trainerInForm, c.inForm ? 1u : 0u)
            << c.judgement << " " << c.raceGrade << " " << c.week << " " << c.yearsAgo << " " << c.place;
        // The form week stays 26 in each row, so week 26 itself counts, week 25 is too early, and
        // week 40 of last year is too old despite its higher number.
        EXPECT_EQ(g_SaleState.formWeek, 26u);
    }
    // Going alone, the player has nobody in form.
    SetSaleTrainerForm(kTrainerCount);
    EXPECT_EQ(g_SaleState.trainerInForm, 0u);
}

}  // namespace
