// The race commentary's decisions over constructed fields: each case places the runners, sets the
// snapshot and the result, runs one tick and reads the line said, its once-only bits and its values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/entities/racehorse.h"
#include "database/entities/jockey.h"
#include "database/entities/other_persons.h"
#include "media/message_context.h"
#include "media/sound.h"
#include "race/race_commentary.h"
#include "race/race_simulator.h"
#include "race/race_sound.h"
#include "race/race_view.h"
#include "tests/race/recording_fixture.h"
#include "tests/race/sample_world.h"
#include "tests/support/test_paths.h"
#include "tools/commentary_text_writer.h"
#include "tools/wave_writer.h"

namespace fs = std::filesystem;

namespace {

// Message numbers start at 0, so a silent tick needs a value outside them.
constexpr int kNone = -1;

// A field whose last races the case chooses.
class TalkSource : public CustomRunnerSource {
public:
    // The arrays are indexed by runner number. Finishes and popularities count from 0, so a finish
    // of 3 means fourth place.
    uint32_t horses[kMaxRunners] = {};
    uint32_t lastRace[kMaxRunners] = {};
    uint32_t lastFinish[kMaxRunners] = {};
    uint32_t lastPopularity[kMaxRunners] = {};
    uint32_t lastStyle[kMaxRunners] = {};
    int longRest[kMaxRunners] = {};
    // An index past the field must not read beyond the arrays. It gets the "nothing there" answers
    // instead: no horse, kRaceCount for no last race, 18 for finish and popularity, 4 for the
    // style. SetUp gives runners without a last race the same kRaceCount and 4.
    uint32_t GetHorseId(uint32_t i) override { return i < kMaxRunners ? horses[i] : kRacehorseNone; }
    uint32_t GetLastRaceIndex(uint32_t i) override { return i < kMaxRunners ? lastRace[i] : kRaceCount; }
    uint32_t GetLastFinish(uint32_t i) override { return i < kMaxRunners ? lastFinish[i] : 18; }
    uint32_t GetLastPopularity(uint32_t i) override { return i < kMaxRunners ? lastPopularity[i] : 18; }
    uint32_t GetLastRunningStyle(uint32_t i) override { return i < kMaxRunners ? lastStyle[i] : 4; }
    int IsAfterLongRest(RaceConditions&, uint32_t i) override { return i < kMaxRunners ? longRest[i] : 0; }
};

// Meetings of type 3 and above are the irregular ones.
class TalkConditions : public race_test::TestConditions {
public:
    int IsIrregularRace() override { return meeting >= 3; }
};

// Fixture that drives one RaceCommentary over global race state. SetUp builds a quiet default
// race, and each case then changes only what its line depends on. Done marks the earlier stages as
// already said, At sets the playback point and camera, and Tick runs the talk once and returns the
// line. The board's registers (runners, margins, values) can still be read after Tick, because
// cutting the caption off leaves them in place.
class Commentary : public race_test::SampleWorld {
protected:
    void SetUp() override {
        SampleWorld::SetUp();
        // Every message a single character: the board is busy after each line, so a tick says one.
        tools::CommentaryMessages messages;
        for (uint32_t n = 0; n < kCommentaryMessages; ++n) messages[n] = "x";
        UseMessages(messages);
        // The setup, the simulation state and the snapshots are globals that a previous test may
        // have filled, so they are cleared here before any case writes to them.
        g_RaceSetup = RaceSetup{};
        g_RaceMode = kRaceModeMain;
        g_RaceDistance = 2000;
        g_RaceCourse = 5;
        g_RaceSim = RaceSimState{};
        std::memset(g_RaceSnapshots, 0, sizeof g_RaceSnapshots);
        // Clearing the simulation state also drops its snapshot pointer, which has to be set again
        // before the commentary runs.
        g_RaceSim.current = &g_RaceSnapshots[0];
        g_RaceSim.snapshotCount = 1;
        g_PlayerRunnerIndex = kNoRunner;
        for (uint32_t i = 0; i < kMaxRunners; ++i) {
            // Popularity follows the runner number: runner 0 is the favourite, and so the featured
            // runner of a main race, and runner 1 is the second favourite. The expected runners in
            // the tests below rest on this.
            g_PopularityOrder[i] = g_PopularityRanks[i] = static_cast<uint8_t>(i);
            g_UsualStyles[i] = 1;
            g_RunnerJockeys[i] = 400;
            source_.horses[i] = 100 + i;
            source_.lastRace[i] = kRaceCount;
            source_.lastStyle[i] = 4;
        }
        conditions_ = TalkConditions{};
        view_.conditions = &conditions_;
        view_.source = &source_;
        view_.flags.Reset(0);
        view_.cameraMode = kCameraSide;
        view_.cameraPosition = 100000;
        view_.followedRunner = kNoRunner;
        // The field is laid out before Bind, so the talk is bound to a view that already has its
        // runners sorted.
        SetField(12, 0);
        talk_.board.conditions = &conditions_;
        talk_.board.source = &source_;
        talk_.board.columns = 36;
        talk_.board.lines = 6;
        talk_.Bind(view_, 3);
        // The hook sees each line as it is said, with its speaker. It captures this fixture, so
        // TearDown must remove it before the fixture is destroyed.
        SetCommentaryHook([this](uint32_t message, int32_t speaker) {
            said_.push_back(static_cast<int>(message));
            speaker_ = speaker;
        });
    }
    void TearDown() override {
        SetCommentaryHook(nullptr);
        // The globals point into members of this fixture (text_, conditions_, source_), which die
        // with it. They are cleared so that nothing can follow them afterwards.
        g_CommentaryText = nullptr;
        g_CommentaryTextBytes = 0;
        view_.conditions = nullptr;
        view_.source = nullptr;
    }
    // text_ owns the bytes that g_CommentaryText points to. A second call replaces the buffer, so
    // the pointer and the size must be set again together with it.
    void UseMessages(const tools::CommentaryMessages& messages) {
        text_ = tools::BuildCommentaryEntry(messages);
        g_CommentaryText = text_.data();
        g_CommentaryTextBytes = static_cast<uint32_t>(text_.size());
    }
    // n runners in post order, `spacing` units apart from runner 0 at the front, all on screen.
    void SetField(uint32_t n, int32_t spacing) {
        // n must be at least 1, because the last index is n - 1 in an unsigned byte. With a
        // spacing of 25, runner 0 stands at 90000 and runner 5 at 89875; a spacing of 0 leaves the
        // whole field level.
        g_RunnerCount = n;
        view_.lastIndex = static_cast<uint8_t>(n - 1);
        view_.ResetOrder();
        for (uint32_t i = 0; i < n; ++i) view_.actors[i].position = 90000 - static_cast<int32_t>(i) * spacing;
        view_.SortRunners(kCameraSide);
    }
    // Moves runner r to the place (the others keep their order) and gives every runner its position.
    void PutAt(uint8_t r, uint32_t placeWanted, int32_t spacing = 10) {
        // The other runners are laid out by runner number, whatever an earlier call left.
        // placeWanted counts from 0 and may be at most the runner count less 1, which inserts at
        // the end. PutAt(0, 3) gives the order 1, 2, 3, 0, 4 and so on, with runner 0 at 90000 - 3
        // * 10 = 89970.
        std::vector<uint8_t> order;
        for (uint32_t i = 0; i < g_RunnerCount; ++i)
            if (i != r) order.push_back(static_cast<uint8_t>(i));
        order.insert(order.begin() + placeWanted, r);
        for (uint32_t k = 0; k < order.size(); ++k)
            view_.actors[order[k]].position = 90000 - static_cast<int32_t>(k) * spacing;
        view_.SortRunners(kCameraSide);
    }
    // Marks lines as already said, so that the next tick passes over those stages and reaches the
    // one under test. A bit left out here would let an earlier line speak first.
    void Done(std::initializer_list<uint32_t> bits) {
        for (uint32_t b : bits) talk_.SetDone(b);
    }
    // One tick; the line said (kNone for none). The board is freed for the next tick.
    int Tick(int code = kTalkRunning) {
        // Lines of earlier ticks are dropped first, so the result can only come from this tick. If
        // the tick says more than one line, the last is returned and said_ still holds them all in
        // order.
        said_.clear();
        talk_.Tick(code);
        talk_.board.CutOff();
        return said_.empty() ? kNone : said_.back();
    }
    void At(int32_t playback, uint8_t mode = kCameraSide) {
        view_.playbackPosition = playback;
        view_.cameraMode = mode;
    }
    // Playback runs at 10 units to the metre, so 2000 m ends at 20000 and Goal() - 4000 is 400 m
    // out. The distance is read at each call, so a case may change it first.
    int32_t Goal() const { return g_RaceDistance * 10; }

    TalkConditions conditions_;
    TalkSource source_;
    // A reference to the global view, not a copy. Changes made here outlive the test, which is why
    // SetUp sets the view's fields again each time.
    RaceView& view_ = g_RaceView;
    RaceCommentary talk_;
    std::vector<uint8_t> text_;
    std::vector<int> said_;
    // Speaker of the latest line; -1 until something has been said.
    int32_t speaker_ = -1;
};

// ---- The gate and the events -------------------------------------------------------------------

TEST_F(Commentary, TheGateWaitsForTheIntroductionAndTheStartIsCalledOnce) {
    EXPECT_EQ(Tick(kTalkEventIntroduction), 25);
    EXPECT_TRUE(talk_.IsDone(kTalkIntroduced));
    // The introduction's bit is set by now, so the same event given again stays silent.
    EXPECT_EQ(Tick(kTalkEventIntroduction), kNone);
    EXPECT_FALSE(talk_.IsGateReady());
    EXPECT_EQ(Tick(kTalkEventInStalls), kNone);
    EXPECT_EQ(Tick(kTalkEventGate), kNone);
    // The gate becomes ready through events that say nothing themselves, so it can only be seen by
    // asking for it.
    EXPECT_TRUE(talk_.IsGateReady());
    // An event given while a caption is still typing is lost.
    talk_.board.Say(0, 25, false, 0);
    talk_.Tick(kTalkEventStart);
    EXPECT_FALSE(talk_.IsDone(kTalkStartCalled));
    talk_.board.CutOff();
    EXPECT_EQ(Tick(kTalkEventStart), 28);
    EXPECT_EQ(Tick(kTalkEventStart), kNone);
    // Codes past the last event do nothing.
    for (int code : {95, 96, 200, -1}) EXPECT_EQ(Tick(code), kNone) << code;
    EXPECT_EQ(Tick(kTalkEventCloseFinish), 330);
}

TEST_F(Commentary, ARaceWithoutTheRunnerALineIsAboutMarksItsBitsWithoutALine) {
    // A custom race without the player's runner: no featured runner, never runner 17.
    g_RaceMode = kRaceModeCustom;
    EXPECT_EQ(talk_.FeaturedRunner(), kNoRunner);
    EXPECT_EQ(Tick(kTalkEventIntroduction), kNone);
    // The bit is set although nothing was said. Otherwise the talk would stay at a line that can
    // never come.
    EXPECT_TRUE(talk_.IsDone(kTalkIntroduced));
    At(Goal() - 100);
    // Bits 40 to 42 stand for the finish line, the margins and the winner's line. What remains is
    // the featured runner's own line, and without such a runner the finish is over at once and in
    // silence.
    Done({40, 41, 42});
    EXPECT_EQ(Tick(), kNone);
    EXPECT_TRUE(talk_.IsFinishSaid());
    // A meeting of type 3 and above has no second favourite.
    g_RaceMode = kRaceModeMain;
    // TalkConditions calls meeting 3 irregular. Back at meeting 0 the second entry of the
    // popularity order counts again, which is runner 1.
    conditions_.meeting = 3;
    EXPECT_EQ(talk_.SecondFavourite(), kNoRunner);
    conditions_.meeting = 0;
    EXPECT_EQ(talk_.SecondFavourite(), 1);
}

// ---- The start ----------------------------------------------------------------------------------------

TEST_F(Commentary, TheStartReportNamesTheMarkedStartersThenTheRest) {
    At(150);
    // No runner carries a start mark here. The first report picks one of three wordings, so only
    // the range 39 to 41 can be checked; the second report has a single one.
    const int first = Tick();
    EXPECT_GE(first, 39);
    EXPECT_LE(first, 41);
    EXPECT_EQ(Tick(), 42);
    EXPECT_EQ(Tick(), kNone);

    // Two good starters, both mentioned already: the second report still names one of them.
    talk_.Bind(view_, 3);
    g_RaceSim.stepFlags[3] |= kStepGoodStart;
    g_RaceSim.stepFlags[7] |= kStepGoodStart;
    const int good = Tick();
    EXPECT_GE(good, 29);
    EXPECT_LE(good, 31);
    // Either marked runner may be picked, so the test remembers which one and expects the other in
    // the second report.
    const int named = talk_.board.mainRunner;
    EXPECT_TRUE(named == 3 || named == 7);
    EXPECT_TRUE(talk_.IsMentioned(named));
    EXPECT_EQ(Tick(), 32);
    EXPECT_EQ(talk_.board.mainRunner, named == 3 ? 7 : 3) << "the one not yet mentioned";
    talk_.Bind(view_, 3);
    // Bit 2 is the first start report. Setting it goes straight to the second, with both marked
    // runners already mentioned. There is no fresh name left, and the line must still take one of
    // the two instead of staying silent.
    talk_.SetDone(2);
    talk_.Mention(3);
    talk_.Mention(7);
    EXPECT_EQ(Tick(), 32);
    EXPECT_TRUE(talk_.board.mainRunner == 3 || talk_.board.mainRunner == 7);
}

TEST_F(Commentary, TheEarlyLeaderLineFollowsTheStartMarksTheStyleTheStateAndTheLead) {
    struct Case {
        const char* name;
        bool leaderGood, otherGood;
        uint8_t style, state;
        int32_t lead;
        int expected;
    };
    // The marks are looked at before the lead. Without marks the lead decides: 27 units give 48
    // and 28 give 47. A leader with a good start gets 43 for its front-running style, 44 when
    // easing and 45 when holding. Moving up has no line of its own, so that case falls through to
    // the lead of 40 and gives 47. A good start by another runner gives 46 in spite of the same
    // lead.
    const Case cases[] = {
        {"no marks, 27 ahead", false, false, 1, 1, 27, 48},
        {"no marks, 28 ahead", false, false, 1, 1, 28, 47},
        {"good start, front-runner", true, false, 0, 1, 40, 43},
        {"good start, easing", true, false, 1, kRunEasing, 40, 44},
        {"good start, holding", true, false, 1, kRunHolding, 40, 45},
        {"good start, moving up", true, false, 1, kRunMovingUp, 40, 47},
        {"another runner started well", false, true, 1, 1, 40, 46},
    };
    for (const Case& c : cases) {
        talk_.Bind(view_, 3);
        // Clearing the state removes the step and event flags of the case before, and also the
        // snapshot pointer, which the next line puts back.
        g_RaceSim = RaceSimState{};
        g_RaceSim.current = &g_RaceSnapshots[0];
        if (c.leaderGood) g_RaceSim.stepFlags[0] |= kStepGoodStart;
        if (c.otherGood) g_RaceSim.stepFlags[5] |= kStepGoodStart;
        // A good start is recorded twice, in the runner's step flags and in the race's event
        // flags. Both are set, so that the case looks like a race in which the start was really
        // marked.
        if (c.leaderGood || c.otherGood) g_RaceSim.eventFlags |= kEventGoodStart;
        g_UsualStyles[0] = c.style;
        g_RaceSnapshots[0].state[0] = c.state;
        SetField(12, 10);
        // The leader is placed from the runner behind it: runner 1 stands at 89990, so a lead of
        // 27 puts runner 0 at 90017. The lead is positive, so the order stays right without
        // sorting again.
        view_.actors[0].position = view_.actors[1].position + c.lead;
        At(500);
        EXPECT_EQ(Tick(), c.expected) << c.name;
        EXPECT_TRUE(talk_.IsDone(4)) << c.name;
        // The leader goes into the second runner's register and the runner behind it into the
        // third.
        EXPECT_EQ(talk_.board.secondRunner, 0) << c.name;
        EXPECT_EQ(talk_.board.thirdRunner, 1) << c.name;
    }
}

// ---- The leader reports, the field tour and the field's length -------------------------------------------

TEST_F(Commentary, TheFirstLeaderReportTellsWhetherTheFeaturedLeaderLedItsLastRace) {
    struct Case {
        const char* name;
        uint8_t leader;
        uint32_t lastStyle;
        int expected;
    };
    // Runner 0 is the most popular, the featured runner of a main race.
    const Case cases[] = {
        {"featured, led last time", 0, 0, 58},
        {"featured, came from behind last time", 0, 2, 57},
    };
    for (const Case& c : cases) {
        talk_.Bind(view_, 3);
        source_.lastStyle[c.leader] = c.lastStyle;
        SetField(12, 10);
        At(5000);
        // Bits 5 and 6 come before the first leader report, which is bit 7. With them set, this
        // tick can only give the report.
        Done({5, 6});
        EXPECT_EQ(Tick(), c.expected) << c.name;
        EXPECT_EQ(talk_.board.secondRunner, c.leader);
        EXPECT_TRUE(talk_.IsDone(7));
        EXPECT_EQ(talk_.lastLeader, c.leader);
        // A featured leader also moves the picture: it becomes the spotlight runner and the view
        // is told to follow it.
        EXPECT_EQ(talk_.spotlightRunner, c.leader);
        EXPECT_TRUE(view_.flags.Has(kViewFollowRunner));
    }
    // A leader that is not featured gets one of the plain lines.
    talk_.Bind(view_, 3);
    // Runner 4 now leads and is not the favourite, so neither line about the last race fits. Two
    // plain wordings remain and either may be picked.
    PutAt(4, 0);
    Done({5, 6});
    const int plain = Tick();
    EXPECT_TRUE(plain == 59 || plain == 60) << plain;
}

TEST_F(Commentary, TheSecondLeaderReportMeasuresTheLeadAndRoarsAtABigOne) {
    // The roar's wave, so that the recorder shows it played.
    const fs::path roar = fs::path(platform_->files.Root()) / [] {
        std::string path;
        for (const char* c = WaveFileName(kWaveRoar); *c; ++c) path += *c == '\\' ? '/' : *c;
        return path;
    }();
    // Remembers whether the file was there before, so that the test removes only a file it made
    // itself. A roar from an installed data set is left alone.
    const bool hadRoar = fs::exists(roar);
    if (!hadRoar) {
        ASSERT_TRUE(tools::WriteMediaFile(roar.string(), tools::WriteWaveFile(std::vector<int16_t>(100), 1, tools::kSampleRate)));
    }
    ASSERT_EQ(InitSound(), 1);
    struct Case {
        int32_t lead;
        int expected;
    };
    // The steps of the lead: 27 units are too few for a line, 28 give 66, 60 give 67, and 200 give
    // 70, the only one with the roar. The silent case still sets bit 17 and starts the tour again.
    for (const Case c : {Case{27, kNone}, Case{28, 66}, Case{60, 67}, Case{200, 70}}) {
        talk_.Bind(view_, 3);
        SetField(12, 10);
        view_.actors[0].position = view_.actors[1].position + c.lead;
        // Runner 0 was the last leader named and still leads, so this report is about the size of
        // the lead and not about a change.
        talk_.lastLeader = 0;
        // Bits 8 and 11 belong to the field tour. They are set here on purpose, so that the checks
        // below can see the report clear them.
        Done({19, 14, 15, 16, 8, 11});
        At(5000);
        // The log grows through all the cases. Only entries after this mark belong to this tick,
        // otherwise a roar of an earlier case would count again.
        const size_t mark = platform_->shared.log.size();
        EXPECT_EQ(Tick(), c.expected) << c.lead;
        EXPECT_TRUE(talk_.IsDone(17));
        EXPECT_FALSE(talk_.IsDone(8)) << "the field tour runs again";
        EXPECT_FALSE(talk_.IsDone(11));
        bool roared = false;
        for (size_t i = mark; i < platform_->shared.log.size(); ++i)
            roared = roared || (platform_->shared.log[i].rfind("wave|play|", 0) == 0 &&
                                platform_->shared.log[i].find(WaveFileName(kWaveRoar)) != std::string::npos);
        EXPECT_EQ(roared, c.expected == 70) << c.lead;
        if (roared) { EXPECT_EQ(g_SoundSystem.channelWave[kCheerChannel], kWaveRoar); }
    }
    // The sound system is closed before the file is removed, so that nothing still holds it open.
    TermSound();
    if (!hadRoar) fs::remove(roar);
}

TEST_F(Commentary, TheFieldTourWalksBackMentioningEachRunnerOnce) {
    // Runner 0 leads, each next one 25 units behind on the same lane, all on screen; runner 5 is
    // featured.
    SetField(6, 25);
    view_.cameraPosition = 90000;
    for (uint32_t i = 0; i < 6; ++i) view_.actors[i].lane = 0;
    // The first entry of the popularity order names the featured runner. Making it runner 5 puts
    // the featured runner last, where the tour has to meet it at the end of its walk.
    g_PopularityOrder[0] = 5;
    At(5000);
    Done({5, 6});
    EXPECT_GE(Tick(), 57);   // the first leader report
    std::vector<int> lines;
    // Silent ticks are passed over, since the tour may need some between two runners. The limit of
    // 40 ends the loop if bit 8 is never set; the checks below then fail instead of the test
    // hanging.
    for (int t = 0; t < 40 && !talk_.IsDone(8); ++t) {
        const int line = Tick();
        if (line != kNone) lines.push_back(line);
    }
    // A filler line for the first runner behind the leader, then each next one close behind the
    // last (the second such line in its second form), the featured last runner and the closing
    // line (2000 m on turf, going 0).
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_GE(lines[0], 71);
    EXPECT_LE(lines[0], 73);
    // Runner 2 gets 84, runner 3 gets 87, runner 4 gets 86, the featured runner 5 gets 74, and 110
    // closes the tour.
    EXPECT_EQ(std::vector<int>(lines.begin() + 1, lines.end()), (std::vector<int>{84, 87, 86, 74, 110}));
    EXPECT_TRUE(talk_.IsDone(8));
    for (uint32_t i = 0; i < 6; ++i) EXPECT_TRUE(talk_.IsMentioned(i)) << i;
    // After the tour the camera must be free again, or it would stay on the last runner that was
    // named.
    EXPECT_EQ(view_.followedRunner, kNoRunner);
}

TEST_F(Commentary, TheFieldTourWaitsForTheCameraToReachAnOffScreenRunner) {
    // Runner 1, 30 units behind the leader that was said last, is off screen.
    SetField(6, 30);
    view_.cameraPosition = 89800;
    // The tour walks its own copy of the order, so it has to be taken after the field is set.
    // Cursor 1 is the second place, with the leader as the subject that the next runner is
    // measured against.
    talk_.CopyOrder();
    Done({7});
    talk_.subject = 0;
    talk_.Mention(0);
    talk_.cursor = 1;
    At(5000);
    // The runner is not named while it is out of the picture. The tick only asks the camera to
    // follow it, and the tour stays where it is.
    EXPECT_EQ(Tick(), kNone);
    EXPECT_EQ(Tick(), kNone);
    EXPECT_EQ(view_.followedRunner, 1) << "the camera is sent to it";
    // Runner 1 stands at 89970. A camera at 89980 has it on screen, so the line that was held back
    // can be said now.
    view_.cameraPosition = 89980;
    EXPECT_EQ(Tick(), 93) << "two lengths behind the subject";
    EXPECT_EQ(talk_.subject, 1);
    EXPECT_TRUE(talk_.IsMentioned(1));
}

TEST_F(Commentary, TheFieldLengthComparesTheSpreadWithTheFieldSize) {
    // The lengths fit 28 units to a length, rounded to the nearest, plus one: 300 units are 11
    // lengths and give 12, 60 are 2 and give 3, 170 are 6 and give 7. The second margin is one
    // more, so the line can say "12 or 13".
    struct Case {
        uint32_t runners;
        int32_t spread;
        int expected;
        int32_t lengths;
    };
    for (const Case c : {Case{12, 300, 114, 12}, Case{12, 60, 115, 3}, Case{12, 170, 116, 7}}) {
        talk_.Bind(view_, 3);
        SetField(c.runners, 0);
        // The whole field is level and only the leader is moved, so the distance between first and
        // last is exactly the wanted spread.
        view_.actors[0].position += c.spread;
        view_.SortRunners(kCameraSide);
        Done({8});
        At(5000);
        EXPECT_EQ(Tick(), c.expected) << c.spread;
        EXPECT_EQ(talk_.board.margin1, c.lengths) << c.spread;
        EXPECT_EQ(talk_.board.margin2, c.lengths + 1) << c.spread;
        EXPECT_TRUE(talk_.IsDone(19));
    }
}

// ---- The pace and the featured runner's story ----------------------------------------------------------

TEST_F(Commentary, TheCheckpointTimeComesOnlyFrom1600MetresBeforeTheCheckpoint) {
    struct Case {
        uint16_t distance;
        int32_t playback;
        int expected;
    };
    // The checkpoint lies at 6000 units, or 600 m, below 2000 m and at 8000 units, or 800 m, from
    // there on. That is why 1999 m speaks at 6000 while 2000 m is still silent at 7975. Both
    // checkpoints are tested just before and exactly on the mark.
    const Case cases[] = {
        {1200, 5700, kNone}, {1600, 5975, kNone}, {1600, 6000, 155}, {1999, 6000, 155}, {2000, 7975, kNone}, {2400, 8000, 156},
    };
    g_RaceSim.checkpointTime = 5830;
    for (const Case& c : cases) {
        talk_.Bind(view_, 3);
        g_RaceDistance = c.distance;
        // The reports and the tour are over: only the checkpoint may speak.
        Done({5, 6, 7, 8, 14, 15, 16, 17, 19});
        At(c.playback);
        EXPECT_EQ(Tick(), c.expected) << c.distance << " " << c.playback;
        if (c.expected == kNone) continue;
        EXPECT_EQ(talk_.board.time1, 5830u);
        // The second time is always 10 above the checkpoint time here: 5830 gives 5840.
        EXPECT_EQ(talk_.board.time2, 5840u);
        EXPECT_EQ(talk_.board.wait, 16);
        EXPECT_TRUE(talk_.IsDone(18)) << "the running talk ends";
    }
}

TEST_F(Commentary, ThePaceCommentIsTheAnnouncersWhenThereIsOne) {
    // With 2 given to Bind, speaker 1 makes the comment; with 3 it is speaker 0, with a line of
    // its own. Bit 28 is set and bit 29 is not, which leaves the pace comment as the next thing to
    // say.
    g_RaceSim.paceIndex = 4;
    talk_.Bind(view_, 2);
    Done({28});
    At(9000);
    EXPECT_EQ(Tick(), 365);
    EXPECT_EQ(speaker_, 1);
    talk_.Bind(view_, 3);
    g_RaceSim.paceIndex = 0;
    Done({28});
    EXPECT_EQ(Tick(), 334);
    EXPECT_EQ(speaker_, 0);
}

TEST_F(Commentary, TheFeaturedRunnersPlaceOpensItsStory) {
    struct Case {
        uint32_t place;
        int expected;
        int32_t value0;
    };
    SetField(16, 10);
    // Places count from 0 in a field of 16. Place 0 is the lead and 15 the last, each with its own
    // line. Place 3 is told from the front, with value 3. Place 12 is told from the back: 15 - 12
    // = 3. Place 8 lies in the middle and keeps its own number.
    for (const Case c : {Case{0, 117, 0}, Case{15, 118, 15}, Case{3, 119, 3}, Case{12, 120, 3}, Case{8, 121, 8}}) {
        talk_.Bind(view_, 3);
        PutAt(0, c.place);
        Done({28, 29});
        At(9000);
        EXPECT_EQ(Tick(), c.expected) << c.place;
        EXPECT_EQ(talk_.board.mainRunner, 0);
        EXPECT_EQ(talk_.board.value0, c.value0) << c.place;
    }
}

TEST_F(Commentary, TheFeaturedAndSecondFavouritesLastRacesFollow) {
    struct Case {
        const char* name;
        uint32_t finish, popularity;
        int longRest;
        int expected;
    };
    // A finish below the popularity means the horse ran better than its price: 3 against 5 gives
    // 124, 3 against 1 gives 125. Finish 7 is too far back for either and gives 126. The long rest
    // comes before all of these, since that case also has a win and still gives 122.
    const Case featured[] = {
        {"won", 0, 2, 0, 123}, {"beaten as a longer price", 3, 5, 0, 124}, {"beaten when fancied", 3, 1, 0, 125},
        {"well beaten", 7, 0, 0, 126}, {"after a long rest", 0, 0, 1, 122},
    };
    for (const Case& c : featured) {
        talk_.Bind(view_, 3);
        source_.lastRace[0] = 600;
        source_.lastFinish[0] = c.finish;
        source_.lastPopularity[0] = c.popularity;
        source_.longRest[0] = c.longRest;
        Done({28, 29, 20});
        At(9000);
        EXPECT_EQ(Tick(), c.expected) << c.name;
        EXPECT_EQ(talk_.board.race, 600) << c.name;
        // The board's value counts from 1 for the viewer, so popularity 2 is shown as 3.
        if (c.longRest == 0) { EXPECT_EQ(talk_.board.value1, static_cast<int32_t>(c.popularity + 1)) << c.name; }
    }
    // The second favourite in the same last race as the featured runner (it finished 4th).
    source_.lastRace[0] = 600;
    source_.lastFinish[0] = 3;
    // The last case above left the long rest set for runner 0, and it has to go before the two
    // last races are compared.
    source_.longRest[0] = 0;
    // Both horses ran in race 600, where the featured runner finished 3. Finish 2 is ahead of it
    // and 4 is behind it. Finish 0 is ahead as well, but the win has its own line and is looked at
    // first.
    const Case second[] = {
        {"won the same race", 0, 1, 0, 137}, {"ahead of the featured runner", 2, 1, 0, 136},
        {"behind the featured runner", 4, 1, 0, 135},
    };
    for (const Case& c : second) {
        talk_.Bind(view_, 3);
        source_.lastRace[1] = 600;
        source_.lastFinish[1] = c.finish;
        source_.lastPopularity[1] = c.popularity;
        Done({28, 29, 20, 21, 22});
        At(9000);
        EXPECT_EQ(Tick(), c.expected) << c.name;
        EXPECT_EQ(talk_.board.mainRunner, 1) << c.name;
    }
}

// A text of a data file is a format only with exactly one "%s" in its own bytes.
TEST_F(Commentary, TheChallengeLineFillsInTheRaceNameOnlyForASoundFormat) {
    struct Case {
        const char* message;
        bool filled;
        std::string expected;
    };
    const std::string name = "NAME";
    // Only the first text has one "%s" and no other conversion. The rest are refused: the function
    // returns false and the board gets the text unchanged, percent signs included, so a faulty
    // data file never reaches the formatter.
    const Case cases[] = {
        {"A%sB", true, "ANAMEB"},
        {"A%s%sB", false, "A%s%sB"},
        {"A%dB%s", false, "A%dB%s"},
        {"A%nB", false, "A%nB"},
        {"AB", false, "AB"},
    };
    for (const Case& c : cases) {
        tools::CommentaryMessages messages;
        messages[127] = c.message;
        UseMessages(messages);
        EXPECT_EQ(talk_.board.ExpandMessageWith(127, name.c_str()), c.filled) << c.message;
        EXPECT_EQ(std::string(talk_.board.text), c.expected) << c.message;
    }
    // A name put into the line never counts as a format.
    tools::CommentaryMessages messages;
    // The raw bytes are a template mark, the code of the main runner and one "%s", so they pass as
    // a format. The runner's name "%s%d" is put in afterwards and must come out as plain text,
    // next to the race name that filled the real "%s".
    messages[127] = std::string{static_cast<char>(kTemplateMark), static_cast<char>(kCodeMainRunner)} + "%s";
    UseMessages(messages);
    g_RaceRunners[2].SetName("%s%d");
    talk_.board.mainRunner = 2;
    EXPECT_TRUE(talk_.board.ExpandMessageWith(127, name.c_str()));
    EXPECT_NE(std::string(talk_.board.text).find("%s%d"), std::string::npos);
    EXPECT_NE(std::string(talk_.board.text).find(name), std::string::npos);
}

// ---- The last 400 m -------------------------------------------------------------------------------------------

TEST_F(Commentary, The400MetreCallComesEarlierOnAShortStraightInTheBend) {
    struct Case {
        bool bendStretch;
        uint16_t straight;
        int32_t call;
        int expected;
    };
    // The last 400 m are called at 4000 units from the goal, unless the race has a late stretch
    // with a short straight. Then a straight of 300 is called at 3200 and one of 250 at 2800, each
    // with its own line. Without the flag the same 250 changes nothing.
    for (const Case c : {Case{true, 300, 3200, 173}, Case{true, 250, 2800, 172}, Case{true, 400, 4000, 171},
                         Case{false, 250, 4000, 171}}) {
        talk_.Bind(view_, 3);
        g_RaceFlags = c.bendStretch ? kRaceFlagLateStretch : 0;
        g_RaceSetup.straightLength = c.straight;
        Done({32, 87, 33, 34, 35});
        // One unit too early must be silent and the exact distance must speak, which fixes the
        // boundary as inclusive.
        At(Goal() - c.call - 1, kCameraCorner);
        EXPECT_EQ(Tick(), kNone) << c.straight;
        At(Goal() - c.call, kCameraCorner);
        EXPECT_EQ(Tick(), c.expected) << c.straight;
        EXPECT_TRUE(talk_.IsDone(36));
    }
}

TEST_F(Commentary, ThePhaseTalkMeasuresTheSecondRunnerAndRestartsForANewLeader) {
    struct Case {
        const char* name;
        int32_t fromGoal;
        uint8_t cursor;
        int32_t gap;
        int32_t speed;
        uint8_t lastLeader;
        int expected;
        uint8_t nextCursor;
        int32_t margin;
    };
    // The margins fit 28 units to a length, rounded to the nearest: 41 is 1.46 and gives 1, 42 is
    // 1.5 and gives 2, 150 is 5.36 and gives 5. A last leader of 5 while runner 0 leads counts as
    // a new leader, which sends the cursor to a start value of its phase (0, 9 or 15) whatever it
    // was before. Cursor 4 has no place in the 200 m phase and ends the round with 215.
    const Case cases[] = {
        {"400 m: a gap of 41 is one length", 3000, 0, 41, 1, 0, 180, 1, 1},
        {"400 m: a gap of 42 is two", 3000, 0, 42, 1, 0, 180, 1, 2},
        {"400 m: close and tiring", 3000, 0, 20, 0, 0, 181, 1, 1},
        {"400 m: clear and the second not fresh", 3000, 2, 150, 0, 0, 185, 3, 5},
        {"400 m: a new leader", 3000, 4, 20, 1, 5, 176, 0, 1},
        {"200 m: a new leader", 1500, 4, 20, 1, 5, 207, 9, 1},
        {"200 m: a cursor outside is the round's end", 1500, 4, 20, 1, 0, 215, 11, 1},
        {"straight: a new leader", 1000, 11, 20, 1, 5, 234, 15, 1},
        {"straight: well clear", 1000, 15, 60, 1, 0, 236, 16, 2},
    };
    for (const Case& c : cases) {
        talk_.Bind(view_, 3);
        SetField(12, 10);
        Done({32, 87, 33, 34, 35, 36, 37});
        talk_.cursor = c.cursor;
        talk_.lastLeader = c.lastLeader;
        g_RaceSnapshots[0].gap[1] = c.gap;
        g_RaceSnapshots[0].relativeSpeed[1] = c.speed;
        At(Goal() - c.fromGoal, kCameraStraight);
        // The cases at 1000 units need two more stages marked, or the tick would still give a line
        // from before the straight.
        if (c.fromGoal <= 1200) Done({38, 39});
        EXPECT_EQ(Tick(), c.expected) << c.name;
        EXPECT_EQ(talk_.cursor, c.nextCursor) << c.name;
        EXPECT_EQ(talk_.lastLeader, 0) << c.name;
        if (c.fromGoal > 1200) { EXPECT_EQ(talk_.board.margin1, c.margin) << c.name; }
    }
}

// ---- The finish ----------------------------------------------------------------------------------------------------

TEST_F(Commentary, TheFinishLineAndTheMarginsFollowTheLastSnapshotAndTheResult) {
    SetField(12, 10);
    RaceSnapshot& last = g_RaceSnapshots[3];
    // The finish is read from the last snapshot, number count - 1 = 3, while the current one is
    // still number 0 and empty.
    g_RaceSim.snapshotCount = 4;
    for (uint32_t i = 0; i < 12; ++i) {
        last.order[i] = static_cast<uint8_t>(i);
        last.gap[i] = static_cast<int32_t>(i) * 20;
        g_FinishOrder[i] = static_cast<uint8_t>(i);
    }
    At(Goal() - 100, kCameraStraight);
    // Only the fourth entry is brought close. Entries 1 and 2 keep 20 and 40, so the fourth's gap
    // is enough for the call.
    last.gap[3] = 4;
    EXPECT_EQ(Tick(), 258) << "four within 5 units: a blanket finish";
    EXPECT_EQ(talk_.board.secondRunner, 0);
    EXPECT_EQ(talk_.board.thirdRunner, 1);

    struct Margins {
        uint32_t m1, m2, m3;
        int expected;
    };
    // The first two cases differ only in the third margin: 0 gives 275 and 2 gives 274. Margins of
    // 12 and 3 have no line, but bit 41 is still set so that the winner's line can follow.
    for (const Margins m : {Margins{3, 1, 0, 275}, Margins{3, 1, 2, 274}, Margins{12, 3, 0, kNone},
                            Margins{0, 3, 0, 272}, Margins{5, 6, 0, 277}}) {
        talk_.Bind(view_, 3);
        Done({40});
        g_RaceSetup.margins[1] = m.m1;
        g_RaceSetup.margins[2] = m.m2;
        g_RaceSetup.margins[3] = m.m3;
        Tick();
        // Without a margin line the winner's line comes at once.
        const int margin = said_.empty() || said_.front() < 272 || said_.front() > 277 ? kNone : said_.front();
        EXPECT_EQ(margin, m.expected) << m.m1 << " " << m.m2 << " " << m.m3;
        EXPECT_TRUE(talk_.IsDone(41));
    }
}

TEST_F(Commentary, TheWinnersLineNamesTheWayTheRaceWasWon) {
    const uint16_t code = race_test::SampleWorld::FindCodeOfRace(654);
    ASSERT_NE(code, 0xFFFF);
    // A six-year-old that won the race in each of the three years before.
    const uint32_t champion = 200;
    // Age code 4 is a six-year-old, so the horse was five, four and three in the three seasons
    // that are filled next.
    SetHorseAgeCode(champion, 4);
    for (uint32_t back = 1; back <= 3; ++back) SetResultRunner(code, 0, back, champion);
    // Winners back from a long rest: no winning streak is counted.
    std::fill(std::begin(source_.longRest), std::end(source_.longRest), 1);
    struct Case {
        const char* name;
        uint8_t mode;
        uint32_t cls;
        uint32_t horse;
        uint32_t margin;
        int expected;
        bool finishSaid;
    };
    const Case cases[] = {
        {"a nose in a custom race", kRaceModeCustom, 8, 100, 1, 278, true},
        {"a custom race", kRaceModeCustom, 8, 100, 5, 279, true},
        {"a featured grade-one winner of the 2900 group", kRaceModeMain, 8, 3000, 8, 290, true},
        {"the same, clear", kRaceModeMain, 8, 3000, 12, 289, true},
        {"three years running", kRaceModeMain, 8, champion, 5, 301, true},
        {"a plain winner", kRaceModeMain, 5, 100, 5, 319, true},
    };
    for (const Case& c : cases) {
        talk_.Bind(view_, 3);
        g_RaceMode = c.mode;
        // In a custom race the featured runner is the player's, so runner 0 must be set as such.
        // In a main race it is the favourite, which is runner 0 as well. Either way the winner is
        // the featured runner, and that is why its line also ends the finish.
        g_PlayerRunnerIndex = c.mode == kRaceModeMain ? kNoRunner : 0;
        conditions_.cls = c.cls;
        conditions_.code = code;
        source_.horses[0] = c.horse;
        g_FinishOrder[0] = 0;
        g_RaceSetup.margins[1] = c.margin;
        Done({40, 41});
        At(Goal() - 100, kCameraStraight);
        EXPECT_EQ(Tick(), c.expected) << c.name;
        EXPECT_TRUE(talk_.IsDone(42)) << c.name;
        EXPECT_EQ(talk_.IsFinishSaid(), c.finishSaid) << c.name;
    }
    // A winner that is neither featured nor on a streak: 320 leaves the featured runner's line to
    // follow; the featured runner second in the winner's time is beaten by a whisker.
    talk_.Bind(view_, 3);
    g_RaceMode = kRaceModeMain;
    conditions_.cls = 5;
    // Runner 4 wins and the featured runner 0 is second. The order and the places are each other's
    // inverse and must be changed together. The times go by place, so entries 0 and 1 being equal
    // means that the second ran the winner's time.
    g_FinishOrder[0] = 4;
    g_FinishOrder[1] = 0;
    g_FinishPlace[0] = 1;
    g_FinishPlace[4] = 0;
    g_RaceSetup.finishTimes[0] = g_RaceSetup.finishTimes[1] = 1200;
    Done({40, 41});
    EXPECT_EQ(Tick(), 320);
    EXPECT_FALSE(talk_.IsFinishSaid());
    EXPECT_EQ(Tick(), 322);
    EXPECT_TRUE(talk_.IsFinishSaid());
    EXPECT_EQ(talk_.board.mainRunner, 0);
    for (uint32_t back = 1; back <= 3; ++back) SetResultRunner(code, 0, back, kRacehorseNone);
}

TEST_F(Commentary, RaceWinsCountBackWhileTheHorseWasOldEnough) {
    const uint16_t code = race_test::SampleWorld::FindCodeOfRace(654);
    ASSERT_NE(code, 0xFFFF);
    const uint32_t horse = 201;
    SetHorseAgeCode(horse, 4);   // six: three years back it was three
    SetResultRunner(code, 0, 1, horse);
    SetResultRunner(code, 0, 3, horse);
    // The wins lie one and three years back with a gap between them. With true the count stops at
    // the gap and gives 1; with false it goes on and gives 2.
    EXPECT_EQ(RaceCommentary::CountRaceWins(horse, code, true), 1u);
    EXPECT_EQ(RaceCommentary::CountRaceWins(horse, code, false), 2u);
    // Age code 2 is a four-year-old. One year back it was three and the win counts; three years
    // back it was one, so that result is not counted although the horse's number stands there.
    SetHorseAgeCode(horse, 2);   // four: only last year counts
    EXPECT_EQ(RaceCommentary::CountRaceWins(horse, code, false), 1u);
    SetResultRunner(code, 0, 1, kRacehorseNone);
    SetResultRunner(code, 0, 3, kRacehorseNone);
}

// ---- The post parade and the winning run ----------------------------------------------------------

// The parade's lines are texts of the message database; without it they are empty, and the board
// takes them all the same, so a tick says the line and the hook names its message.
class ParadeTalk : public Commentary {
protected:
    void SetUp() override {
        Commentary::SetUp();
        // A field of 18 lets the cases use runner numbers up to 16. bigRace 0 is one of the big
        // races, without which the favourites' lines do not come.
        SetField(18, 0);
        talk_.bigRace = 0;
    }
    // The first line of runner i and the register 0 it set.
    std::pair<int, int32_t> FirstLine(uint32_t i) {
        // The event code with the runner number added is also the number of the once-only bit. It
        // is cleared so that the same runner can be asked again in another case.
        talk_.ClearDone(kTalkEventRunnerLine + i);
        SetMsgRegister(-1, 0);
        const int said = Tick(kTalkEventRunnerLine + static_cast<int>(i));
        return {said, g_MessageScript.GetRegister(0)};
    }
};

TEST_F(ParadeTalk, TheFavouritesLinesFollowWhatTheHorseHasWon) {
    const uint32_t h = 300, f = 301;
    const uint16_t c1 = 0x3E60, c4 = 0x5660, c8 = 0xC660;
    auto beaten = [](uint32_t horse, bool yes) { SetHorseTurfPlacings(horse, 1, yes ? 1 : 0); };
    struct Case {
        const char* name;
        uint32_t k, p, s;
        bool wonC1, wonC4, favouriteWonBoth, wonC8LastSeason, unbeaten;
        uint32_t message;
    };
    const Case cases[] = {
        {"an unbeaten favourite that won the first leg", 1, 0, 0, true, false, false, false, true, 17008},
        {"a beaten one", 1, 0, 0, true, false, false, false, false, 17009},
        {"a second favourite of the west without the first leg", 1, 1, 1, false, false, false, false, false, 17013},
        {"a favourite with both legs", 2, 0, 0, true, true, false, false, false, 17015},
        {"the second favourite behind a favourite with both legs", 2, 1, 0, false, false, true, false, false, 17022},
        {"last season's juvenile champion", 0, 0, 0, false, false, false, true, true, 17001},
    };
    for (const Case& c : cases) {
        // A race has one winner, so a favourite that won both legs takes the place of the runner
        // under test in each result. Years back are 0 for this season and 1 for the last one.
        SetResultRunner(c1, 0, 0, c.favouriteWonBoth ? f : c.wonC1 ? h : kRacehorseNone);
        SetResultRunner(c4, 0, 0, c.favouriteWonBoth ? f : c.wonC4 ? h : kRacehorseNone);
        SetResultRunner(c8, 0, 1, c.wonC8LastSeason ? h : kRacehorseNone);
        beaten(h, !c.unbeaten);
        // The slot is emptied before each case, so that a favourite named by an earlier case
        // cannot pass for one named by this case.
        SetMsgRacehorse(static_cast<uint16_t>(kRacehorseNone), 1);
        EXPECT_EQ(RaceCommentary::FavouriteLine(c.k, h, c.p, 15, c.s, f), c.message) << c.name;
        // The rule that names the favourite puts it in racehorse slot 1.
        EXPECT_EQ(g_MessageScript.GetSlot(MsgSlotKind::Racehorse, 1), c.message == 17022 ? f : kRacehorseNone) << c.name;
    }
    for (uint16_t code : {c1, c4}) SetResultRunner(code, 0, 0, kRacehorseNone);
    SetResultRunner(c8, 0, 1, kRacehorseNone);
    beaten(h, false);
}

TEST_F(ParadeTalk, TheOtherRunnersLinesGoByGroupRunnerNumberAndRecord) {
    const uint32_t mainJockey = 5;
    struct Case {
        const char* name;
        uint32_t runner, rank, graded, wins;
        bool mainRecord;
        int message;
        int32_t register0;
    };
    // The register of a popularity line is the rank counted from 1. A jockey's line tells the win
    // that a victory in this race would bring: 19 graded wins give 20, and 99 wins give 100. In
    // the case with 19 graded wins the 40 plain wins are no such mark, and in the other the 5
    // graded ones are none.
    const Case cases[] = {
        {"the popularity line of runner 2", 2, 2, 0, 0, false, 17155, 3},
        {"the popularity line of runner 16", 16, 12, 0, 0, false, 17191, 13},
        {"a jockey's tenth graded win", 1, 5, 19, 40, true, 17152, 20},
        {"a jockey's hundredth win", 1, 5, 5, 99, true, 17153, 100},
        {"a jockey without a main record", 1, 5, 0, 0, false, 17154, 0},
    };
    for (const Case& c : cases) {
        g_PopularityRanks[c.runner] = static_cast<uint8_t>(c.rank);
        g_RunnerJockeys[c.runner] = static_cast<uint16_t>(c.mainRecord ? mainJockey : 400);
        SetJockeyGradedWins(mainJockey, c.graded);
        SetJockeyWins(mainJockey, c.wins);
        const auto [said, reg0] = FirstLine(c.runner);
        EXPECT_EQ(said, c.message) << c.name;
        EXPECT_EQ(reg0, c.register0) << c.name;
        EXPECT_EQ(g_MessageScript.GetRegister(1), static_cast<int32_t>(c.rank + 1)) << c.name;
    }
    // Horses from abroad take turns over four lines by how many came before them.
    for (uint32_t i = 0; i < 5; ++i) source_.horses[i] = 3000 + i;
    // Runner 3 has three such horses before it and gets the fourth line, 17145 + 3. Runner 4 has
    // four before it, so the turn begins again at 17145.
    EXPECT_EQ(FirstLine(3).first, 17148);
    EXPECT_EQ(FirstLine(4).first, 17145);
    // A race outside the big races has no favourites' lines: their bits stay clear.
    talk_.bigRace = 21;
    EXPECT_EQ(FirstLine(0).first, kNone);
    EXPECT_FALSE(talk_.IsDone(kTalkEventRunnerLine));
}

TEST_F(ParadeTalk, TheSecondLineLeavesOutTheWishWhenTheNamesAreLong) {
    const size_t jockeyBytes = std::strlen(GetJockeyFullName(400));
    struct Case {
        uint32_t rank;
        size_t bytes;
        int message;
    };
    for (const Case& c : {Case{0, 10, 17195}, Case{1, 10, 17196}, Case{4, 22, 17201}, Case{4, 23, 17200}}) {
        g_PopularityRanks[6] = static_cast<uint8_t>(c.rank);
        g_RaceDayForms[6] = 2;
        g_RaceRunners[6].SetName(std::string(c.bytes - jockeyBytes, 'a').c_str());
        talk_.ClearDone(kTalkEventRunnerRemark + 6);
        EXPECT_EQ(Tick(kTalkEventRunnerRemark + 6), c.message) << c.bytes;
    }
    // The race day form comes before the popularity: the rank is still 4 and the names still 23
    // bytes long, yet form 4 gives 17197.
    g_RaceDayForms[6] = 4;
    talk_.ClearDone(kTalkEventRunnerRemark + 6);
    EXPECT_EQ(Tick(kTalkEventRunnerRemark + 6), 17197);
    // The second line continues the board of the first.
    EXPECT_FALSE(talk_.board.flags & CaptionBoard::kFlagClear);
}

TEST_F(ParadeTalk, TheChampionsLineNamesTheCurrentRaceBeforeAnEarlierOne) {
    const uint32_t current = 654;
    g_RaceId = static_cast<uint16_t>(current);
    // Entry 1 belongs to the main meetings; an earlier listed race stands before the current one.
    SetGreyChampionFlag(0, 1);
    SetGreyChampionFlag(1, 0);
    const uint32_t earlier = 643;
    // Which race is earlier goes by the slot code, not by the race number. The case is only worth
    // running if 643 really stands before 654.
    ASSERT_LT(GetRaceSlotCodeOf(earlier), GetRaceSlotCodeOf(current));
    struct Case {
        uint32_t races[4];
        int message;
        uint32_t race;
    };
    // In the first case both races are listed and the earlier one even stands first, yet the
    // current race 654 is named. With 643 alone that one is named. With neither, the general line
    // comes and the race slot stays at 0xFFFF, for no race.
    const Case cases[] = {
        {{earlier, 654, 3000, 3000}, 31021, 654},
        {{3000, 643, 3000, 3000}, 31022, 643},
        {{3000, 3000, 3000, 3000}, 31023, 0xFFFF},
    };
    for (const Case& c : cases) {
        for (uint32_t k = 0; k < 4; ++k) SetGreyChampionRaceId(1, k, c.races[k]);
        talk_.ClearDone(kTalkEventChampion);
        EXPECT_EQ(Tick(kTalkEventChampion), c.message);
        EXPECT_EQ(g_MessageScript.GetSlot(MsgSlotKind::Race, 0), c.race);
    }
    // The text is a format only with exactly two "%s" and no other '%'.
    struct Format {
        const char* format;
        const char* said;
    };
    // "%s%%%s" has its two "%s" but also an escaped percent sign, and is refused like the texts
    // with too many or too few. A refused text is copied as it is, without either name.
    for (const Format& f : {Format{"%sの%s", "葦毛王の春杯"}, Format{"%sの%s%d", "%sの%s%d"}, Format{"%sだけ", "%sだけ"},
                            Format{"%s%%%s", "%s%%%s"}, Format{"%s%s%s", "%s%s%s"}}) {
        char out[64];
        RaceCommentary::ComposeChampionLine(out, sizeof out, f.format, "葦毛王", "春杯");
        EXPECT_STREQ(out, f.said) << f.format;
    }
}

TEST_F(ParadeTalk, OpeningAndClosingComeOnlyForBigRacesButTheCountIsAlwaysSet) {
    EXPECT_EQ(Tick(kTalkEventParadeOpening), 31000);
    // 20 still counts as a big race and 21 no longer does, so these two values stand on both sides
    // of the limit.
    talk_.bigRace = 20;
    EXPECT_EQ(Tick(kTalkEventParadeClosing), 31045);
    SetField(9, 0);
    talk_.Bind(view_, 3);
    talk_.bigRace = 21;
    // The register is set to 0 first, so the 9 found at the end can only come from the two silent
    // ticks.
    SetMsgRegister(0, 0);
    EXPECT_EQ(Tick(kTalkEventParadeOpening), kNone);
    EXPECT_EQ(Tick(kTalkEventParadeClosing), kNone);
    EXPECT_FALSE(talk_.IsDone(kTalkEventParadeOpening) || talk_.IsDone(kTalkEventParadeClosing));
    EXPECT_EQ(g_MessageScript.GetRegister(0), 9);
}

TEST_F(ParadeTalk, TheWinnersLineIsSaidOnceAboutTheWinner) {
    g_FinishOrder[0] = 7;
    talk_.board.Say(0, 25, false, 0);
    // The refused event leaves the bit clear, so the line is only put off: the same event on a
    // free board says it, about the first in the finish order.
    talk_.Tick(kTalkEventWinner);
    EXPECT_FALSE(talk_.IsDone(kTalkEventWinner)) << "a busy board refuses it";
    talk_.board.CutOff();
    EXPECT_EQ(Tick(kTalkEventWinner), 367);
    EXPECT_EQ(talk_.board.mainRunner, 7);
    EXPECT_EQ(Tick(kTalkEventWinner), kNone);
}

// Every line the commentary can choose has its text in the data set.
TEST(CommentaryData, EveryMessageTheCommentaryChoosesHasAText) {
    tools::CommentaryMessages messages;
    std::string error;
    ASSERT_TRUE(tools::ReadCommentarySource(std::string(RZQQV_SOURCE_DIR) + "/data/commentary/messages.txt", messages, error))
        << error;
    // This list is kept by hand. A line newly chosen by the commentary has to be added here, or
    // its missing text would go unnoticed. The parade's lines from 17000 and 31000 up are left
    // out, because their texts come from the message database.
    std::vector<uint32_t> chosen = {0, 1, 23, 24, 25, 27, 28, 197, 225, 249, 250, 252};
    const std::pair<uint32_t, uint32_t> ranges[] = {{29, 55},   {57, 94},   {97, 105},  {108, 137}, {152, 157},
                                                    {159, 194}, {199, 223}, {227, 247}, {254, 366}, {369, 377}};
    for (auto [from, to] : ranges)
        for (uint32_t n = from; n <= to; ++n) chosen.push_back(n);
    for (uint32_t n : chosen) {
        auto it = messages.find(n);
        // A missing entry and an empty text both count as failures. The number is printed, so one
        // run shows every gap.
        EXPECT_TRUE(it != messages.end() && !it->second.empty()) << n;
    }
}

}  // namespace
