// The race card page: the paddock buffer's places, its composition from a fixture archive (what is
// read, shared and refused), the drawn frame, the information lines, the list frame, the animation
// timing and the selection, the pre-race remarks, and golden pictures of the card.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/storage/game_state.h"
#include "database/entities/racehorse.h"
#include "database/storage/static_objects.h"
#include "framework/archive.h"
#include "framework/input_event.h"
#include "framework/numbers.h"
#include "race/course_scenery.h"
#include "race/race_conditions.h"
#include "race/race_day_selection.h"
#include "race/race_runner.h"
#include "race/race_view_palettes.h"
#include "race/runner_source.h"
#include "race/runner_sprites.h"
#include "raceday/paddock_view.h"
#include "raceday/race_card_page.h"
#include "raceday/race_day_drawing.h"
#include "raceday/runner_checks.h"
#include "raceday/runner_comments.h"
#include "tests/raceday/raceday_world.h"
#include "tests/support/golden.h"
#include "tests/support/scripted_dialogue.h"
#include "tools/archive_writer.h"
#include "tools/paddock_pictures.h"
#include "tools/runner_sprite_pictures.h"

namespace {

// ---- Fixture archive ---------------------------------------------------------------------------------

// Walk strips whose every pixel is its frame number + 1 (so a frame tells which it is), figure
// strips likewise, a background whose pixel is its column, an empty foreground.
constexpr uint32_t kBackgroundBase = 0x0400;

std::vector<uint8_t> FramedStrip(uint32_t frameBytes) {
    std::vector<uint8_t> out(12 * frameBytes);
    for (uint32_t f = 0; f < 12; ++f) std::memset(out.data() + f * frameBytes, static_cast<int>(f + 1), frameBytes);
    return out;
}

std::map<int32_t, std::vector<uint8_t>> FixtureEntries() {
    std::map<int32_t, std::vector<uint8_t>> e;
    std::vector<uint8_t> scene(kPaddockSceneBytes, 0);
    for (int32_t y = 0; y < kPaddockBackgroundHeight; ++y)
        for (int32_t x = 0; x < kPaddockBackgroundWidth; ++x) {
            const uint16_t v = static_cast<uint16_t>(kBackgroundBase + x);
            scene[2 * (y * kPaddockBackgroundWidth + x)] = static_cast<uint8_t>(v);
            scene[2 * (y * kPaddockBackgroundWidth + x) + 1] = static_cast<uint8_t>(v >> 8);
        }
    e[kPaddockSceneEntry] = scene;
    for (int32_t n = kPaddockWalkEntry; n < kPaddockFigureEntry; ++n) e[n] = FramedStrip(128 * 80);
    e[594] = e[595] = FramedStrip(kSmallFigureWidth * kSmallFigureHeight);
    e[596] = e[597] = FramedStrip(kLargeFigureWidth * kLargeFigureHeight);
    e[kWalkOverlayEntry] = std::vector<uint8_t>(kPaddockOverlayBytes, 0);
    e[598] = std::vector<uint8_t>(kPaddockOrderSheetBytes, 0);
    e[599] = std::vector<uint8_t>(kPaddockFaceSheetBytes, 0);
    e[600] = std::vector<uint8_t>(kPaddockLegSheetBytes, 0);
    return e;
}

void WriteArchive(const std::string& root, const std::map<int32_t, std::vector<uint8_t>>& entries) {
    archive_tool::ArchiveWriter writer;
    for (int32_t n = 0; n < static_cast<int32_t>(kSceneryArchiveEntries); ++n) {
        const auto found = entries.find(n);
        writer.AddEntry(found == entries.end() ? std::vector<uint8_t>{} : found->second, archive_tool::Storage::Plain);
    }
    writer.WriteFile(root + "/" + kSceneryArchive);
}

// A runner's look as a foreign record may hold it.
struct Look {
    uint8_t coat, form;
    uint32_t order1, order2, order3, legs, face;
};

void PutLook(uint32_t i, const Look& l) {
    RaceRunner& r = g_RaceRunners[i];
    r.bytes[40] = l.coat;
    const uint32_t order = l.order1 | (l.order2 << 4) | (l.order3 << 8) | (l.legs << 13) | (l.face << 17);
    for (int k = 0; k < 4; ++k) r.bytes[68 + k] = static_cast<uint8_t>(order >> (8 * k));
    g_RaceDayForms[i] = l.form;
}

uint16_t Pixel(DibImage& image, int32_t x, int32_t y) { return *static_cast<const uint16_t*>(image.PixelAt(x, y)); }

// Every draw gives g_Draw (at most the bound's last value).
uint16_t g_Draw = 0;
uint16_t FixedRandom(uint16_t bound) { return bound == 0 ? 0 : std::min<uint16_t>(g_Draw, static_cast<uint16_t>(bound - 1)); }

class PutRecordingSink : public PictureSink {
public:
    struct Put {
        int32_t picture, x, y;
    };
    std::vector<Put> puts;
    void DrawPackPicture(int32_t picture, int32_t x, int32_t y, int) override { puts.push_back({picture, x, y}); }
};

// ---- The fixture -----------------------------------------------------------------------------------------

class RaceCard : public raceday_test::RaceDayWorld {
protected:
    void SetUp() override {
        RaceDayWorld::SetUp();
        StartBusyRaceDay();   // the sample week takes the work sub-heap
    }
    void TearDown() override {
        PaddockView::SetEntryReadHook(nullptr);
        SetRandomBelowSource(nullptr);
        EXPECT_TRUE(script_.AllAnswered());
        RaceDayWorld::TearDown();
    }
    // The first race of the day whose field is at least `fewest`, selected and set up.
    bool SelectField(uint32_t fewest, bool turf = false) {
        const RaceDaySelection& s = g_RaceDaySelection;
        for (uint32_t venue = 0; venue <= 2; ++venue)
            for (uint32_t number = 0; number < 12; ++number) {
                const uint16_t race = GetScheduledRace(venue, s.period, s.week, s.day, number);
                if (race >= 2467 || (turf && IsDirtRace(race))) continue;
                SelectWatchedRace(venue, number);
                if (GetFieldRunnerCount() >= fewest) return true;
            }
        return false;
    }
    void Compose(PaddockView& view) {
        reads_.clear();
        PaddockView::SetEntryReadHook([this](int32_t entry) { ++reads_[entry]; });
        view.Prepare();
    }

    test_support::ScriptedDialogue script_;
    ScopedDialogue useScript_{script_};
    std::map<int32_t, int> reads_;
};

TEST(PaddockLayout, BufferPlaces) {
    EXPECT_EQ(PaddockView::WalkFrames(17), 4841984u);
    EXPECT_EQ(PaddockView::AltFrames(17), 9265664u);
    const uint32_t figures[][2] = {{1, 9511424}, {2, 9543104}, {3, 9543104}, {4, 9574784}, {0, 9618560}, {7, 9618560}};
    for (const auto& f : figures) EXPECT_EQ(PaddockView::FigureFrames(f[0]), f[1]) << f[0];
    // The overlay records of sets 0-2 are the race view's walk records of the same variant.
    for (int v = 0; v < 3; ++v) {
        const PaddockRecord p = GetPaddockRecord(kPaddockLeg13, v);
        const Placement w = GetPlacement(kPlaceWalkLeg2, v);
        EXPECT_EQ(std::vector<uint32_t>({uint32_t(p.x), uint32_t(p.y), uint32_t(p.w), uint32_t(p.h), p.source}),
                  std::vector<uint32_t>({uint32_t(w.xSet), uint32_t(w.y), uint32_t(w.w), uint32_t(w.h), w.cells}));
    }
}

TEST(PaddockLines, OddsAndFormsOfSets) {
    struct Case {
        uint32_t tenths;
        const char* text;
    } const cases[] = {{1234, "123"}, {57, " 5.7"}, {999, "99.9"}, {1000, "100"}, {10, " 1.0"}};
    for (const Case& c : cases) {
        char out[16];
        FormatPaddockOdds(out, sizeof out, c.tenths);
        EXPECT_STREQ(out, c.text) << c.tenths;
    }
    const int sets[] = {3, 0, 1, 1, 2, 3};
    for (uint32_t form = 0; form < 6; ++form) EXPECT_EQ(PaddockFigureSet(form), sets[form]) << form;
}

TEST_F(RaceCard, ComposeReadsEachPictureOnceAndSharesAlikeRunners) {
    ASSERT_TRUE(SelectField(5));
    WriteArchive(platform_->files.Root(), FixtureEntries());
    g_RunnerCount = 5;
    PutLook(0, {2, 2, 0, 0, 0, 0, 0});        // form 2, coat 2: set 1
    PutLook(1, {2, 3, 0, 0, 0, 0, 0});        // the same set and coat
    PutLook(2, {4, 0, 0, 0, 0, 0x3, 2});      // form 0, coat 4: legs and a face mark
    PutLook(3, {9, 1, 0, 0, 0, 0, 0});        // a coat past 4 walks as coat 0
    PutLook(4, {4, 0, 0, 0, 0, 0, 0});        // another form-0 coat-4 runner
    PaddockView view;
    Compose(view);
    ASSERT_TRUE(view.IsComposed());
    EXPECT_EQ(reads_[581], 1);
    EXPECT_EQ(reads_[593], 1);
    EXPECT_EQ(reads_[588], 1);
    EXPECT_EQ(reads_[574], 1);
    for (int32_t figure : {594, 595, 596, 597}) EXPECT_EQ(reads_[figure], 1) << figure;
    EXPECT_EQ(reads_[598], 0) << "no runner of form 0 wears gear";
    EXPECT_EQ(reads_[599], 1);
    EXPECT_EQ(reads_[600], 1);
    EXPECT_EQ(reads_[573], 1);
    // The walk of runner 1 is runner 0's (the cloths are missing here, so the frames are alike).
    const uint8_t* b = view.Buffer();
    EXPECT_EQ(std::memcmp(b + PaddockView::WalkFrames(0), b + PaddockView::WalkFrames(1), kPaddockFramesBytes), 0);
    // Frame 4 of runner 0 shows index 5 through coat palette 2.
    const uint16_t* frame4 = reinterpret_cast<const uint16_t*>(b + PaddockView::WalkFrames(0) + 4 * kPaddockFrameBytes);
    EXPECT_EQ(frame4[0], GetRaceViewPalette(kSideCoatPalette + 2)[5]);
    view.Release();
}

TEST_F(RaceCard, EntriesOfAnotherSizeCountAsMissing) {
    ASSERT_TRUE(SelectField(5));
    auto entries = FixtureEntries();
    entries[kPaddockSceneEntry].resize(kPaddockSceneBytes - 2);             // not exactly the scene
    entries[581] = std::vector<uint8_t>(128 * 80 * 12 + 1, 7);             // larger than a strip
    entries[595] = std::vector<uint8_t>(kSmallFigureBytes + 1, 7);         // larger than its slot
    WriteArchive(platform_->files.Root(), entries);
    g_RunnerCount = 5;
    for (uint32_t i = 0; i < 5; ++i) PutLook(i, {2, 2, 0, 0, 0, 0, 0});
    PaddockView view;
    Compose(view);
    const uint8_t* b = view.Buffer();
    auto allZero = [b](uint32_t at, uint32_t bytes) {
        for (uint32_t k = 0; k < bytes; ++k)
            if (b[at + k] != 0) return false;
        return true;
    };
    // No leftovers of the scratch (entry 50's cells were read there) stand in for the scene.
    EXPECT_TRUE(allZero(0, kPaddockSceneBytes));
    EXPECT_TRUE(allZero(PaddockView::WalkFrames(0), kPaddockFramesBytes));
    EXPECT_TRUE(allZero(PaddockView::FigureFrames(2), kSmallFigureBytes));
    EXPECT_EQ(reads_[581], 5) << "a strip that could not be read is not shared";
    view.Release();
}

TEST_F(RaceCard, DrawPlacesTheSceneWalkAndFigureByTheFrameCounter) {
    ASSERT_TRUE(SelectField(5));
    WriteArchive(platform_->files.Root(), FixtureEntries());
    g_RunnerCount = 5;
    for (uint32_t i = 0; i < 5; ++i) PutLook(i, {1, static_cast<uint8_t>(i == 1 ? 0 : 2), 0, 0, 0, 0, 0});
    PaddockView view;
    Compose(view);
    DibImage& image = view.Image();
    view.Draw(nullptr, 0, 400, false);
    // The background's column 0 at x 200, its last column just left of it (the copy at -808).
    EXPECT_EQ(Pixel(image, 200, 20), kBackgroundBase + 0);
    EXPECT_EQ(Pixel(image, 199, 20), kBackgroundBase + 1007);
    EXPECT_EQ(Pixel(image, 4, 20), 0) << "the black bars";
    EXPECT_EQ(Pixel(image, 347, 20), 0);
    // Walk frame 4 at (120, 56) and the form-2 figure's frame 4 (from 9,553,664) at (136, 84).
    EXPECT_EQ(Pixel(image, 120, 56), GetRaceViewPalette(kSideCoatPalette + 1)[5]);
    EXPECT_EQ(Pixel(image, 247, 135), GetRaceViewPalette(kSideCoatPalette + 1)[5]);
    EXPECT_EQ(Pixel(image, 136, 84), GetRaceViewPalette(kOverlayPalette)[5]);
    EXPECT_EQ(Pixel(image, 179, 143), GetRaceViewPalette(kOverlayPalette)[5]);

    // Form 0 frets (its alternates) only from frame 0 of a later cycle, on a draw of 1-3 of 4.
    g_Draw = 1;
    SetRandomBelowSource(FixedRandom);
    const struct {
        uint32_t b;
        bool alternate;
    } steps[] = {{0, false}, {5, false}, {12, true}, {13, true}, {24, true}};
    for (const auto& step : steps) {
        view.Draw(nullptr, 1, step.b, false);
        EXPECT_EQ(view.IsAlternate(), step.alternate) << step.b;
    }
    g_Draw = 0;
    view.Draw(nullptr, 1, 36, false);
    EXPECT_FALSE(view.IsAlternate());
    view.Release();
}

TEST_F(RaceCard, WithoutTheBufferTheViewIsABlackBox) {
    ASSERT_TRUE(SelectField(5));
    std::vector<void*> held;
    while (void* block = g_WorkHeap.Alloc(1u << 20)) held.push_back(block);
    PaddockView view;
    view.Prepare();
    EXPECT_FALSE(view.HasBuffer());
    view.Draw(nullptr, 0, 7, true);
    EXPECT_EQ(Pixel(view.Image(), 200, 100), 0);
    view.Release();
    for (void* block : held) g_WorkHeap.Free(block);
}

TEST_F(RaceCard, WeightChangeSinceTheLastRace) {
    ASSERT_TRUE(SelectField(5));
    const uint32_t horse = g_MainRunnerSource.GetHorseId(0);
    ASSERT_LT(horse, 9350u);
    const uint16_t code = MakeRaceCode(0, 0, 0, 0, 3, GetHorseAge(horse));
    SetResultRunner(code, 2, 0, horse);
    SetResultBodyWeight(code, 2, 0, 480);
    SetHorseLastRace(horse, code);
    struct Case {
        uint32_t today;
        const char* text;
    } const cases[] = {{484, "+4"}, {472, "-8"}, {480, "±0"}};
    for (const Case& c : cases) {
        char out[16];
        FormatPaddockWeightChange(out, sizeof out, horse, c.today);
        EXPECT_STREQ(out, c.text) << c.today;
    }
    char out[16];
    FormatPaddockWeightChange(out, sizeof out, 9350, 484);
    EXPECT_STREQ(out, "");
    SetHorseLastRace(horse, kRaceCodeNone);
    FormatPaddockWeightChange(out, sizeof out, horse, 484);
    EXPECT_STREQ(out, "");
}

TEST(RaceCardList, FrameEndsBelowTheLastButton) {
    for (const auto& c : {std::pair<uint32_t, int32_t>{12, 290}, {18, 386}, {5, 178}}) {
        g_RunnerCount = c.first;
        RaceCardPage page;
        PutRecordingSink sink;
        page.DrawListFrame(sink);
        ASSERT_EQ(sink.puts.size(), c.first + 2);
        EXPECT_EQ(sink.puts.front().picture, 1780);
        EXPECT_EQ(sink.puts.front().y, 82);
        EXPECT_EQ(sink.puts[c.first].y, 82 + 16 * static_cast<int32_t>(c.first));
        EXPECT_EQ(sink.puts.back().picture, 1782);
        EXPECT_EQ(sink.puts.back().x, 641);
        EXPECT_EQ(sink.puts.back().y, c.second);
    }
    // The number is centred on the 50 x 16 face, and pressed one pixel to the right and down.
    EXPECT_EQ(RunnerNumberButton::NumberPlace(0, 16, 12).x, 17);
    EXPECT_EQ(RunnerNumberButton::NumberPlace(0, 16, 12).y, 2);
    EXPECT_EQ(RunnerNumberButton::NumberPlace(1, 16, 12).x, 18);
    EXPECT_EQ(RunnerNumberButton::NumberPlace(1, 16, 12).y, 3);
    g_RunnerCount = 0;
}

TEST_F(RaceCard, TicksStepTheWalkAndAClickAsksTheRunner) {
    ASSERT_TRUE(SelectField(8));
    WriteArchive(platform_->files.Root(), FixtureEntries());
    RaceCardPage page;
    page.SetFirstShow(0);
    page.Show();
    ASSERT_TRUE(page.IsShown());
    ASSERT_NE(page.GetRunnerButton(GetFieldRunnerCount() - 1), nullptr);
    EXPECT_EQ(page.GetRunnerButton(GetFieldRunnerCount()), nullptr);
    InputEvent tick;
    tick.type = kEventTick;
    // A frame every third tick, and on both 399 and 0 when the counter wraps.
    page.SetTickCounter(396);
    std::vector<uint32_t> frames;
    for (int k = 0; k < 7; ++k) {
        page.OnTick(tick);
        frames.push_back(page.GetFrameCounter());
    }
    EXPECT_EQ(frames, (std::vector<uint32_t>{1, 1, 1, 2, 3, 3, 3}));

    // Another runner restarts the walk; the selected one is only asked again.
    InputEvent click;
    click.type = kEventLeftButton;
    click.code = kFirstRunnerButton + 2;
    page.OnNotify(click);
    EXPECT_EQ(page.GetSelectedRunner(), 2u);
    EXPECT_EQ(page.GetFrameCounter(), 0u);
    page.OnTick(tick);
    page.OnTick(tick);
    page.OnTick(tick);
    const uint32_t walked = page.GetFrameCounter();
    ASSERT_GT(walked, 0u);
    page.OnNotify(click);
    EXPECT_EQ(page.GetFrameCounter(), walked);
    EXPECT_EQ(script_.talks.size(), 2u);
    page.Hide();
    EXPECT_EQ(page.GetRunnerButton(0), nullptr);
    EXPECT_FALSE(page.GetPaddock().HasBuffer());
}

// ---- Remarks ---------------------------------------------------------------------------------------------

class RunnerRemarks : public RaceCard {
protected:
    std::vector<uint32_t> Collect(RemarkPicker picker, uint32_t runner) {
        RunnerRemark out[kMaxRemarks];
        RemarkNotes notes;
        const uint32_t n = CollectRunnerRemarks(picker, runner, out, notes);
        std::vector<uint32_t> ids;
        for (uint32_t k = 0; k < n; ++k) ids.push_back(out[k].message);
        return ids;
    }
    // A code of the horse's age `weeks` weeks before today's race.
    static uint16_t WeeksBefore(uint32_t horse, uint32_t weeks) {
        uint16_t today = static_cast<uint16_t>(g_MainRaceConditions.GetRaceCode());
        SetCodeAge(&today, GetHorseAge(horse));
        for (uint32_t period = 0; period < 12; ++period)
            for (uint32_t week = 0; week < 5; ++week) {
                const uint16_t code = MakeRaceCode(period, week, 0, 0, 3, GetHorseAge(horse));
                if (IsRaceCodeValid(code) && GetWeeksBetweenCodes(code, today) == static_cast<int32_t>(weeks)) return code;
            }
        return kRaceCodeNone;
    }
};

TEST_F(RunnerRemarks, TrainerFormRemarksOfAnUnbeatenFavouriteBackFromARest) {
    ASSERT_TRUE(SelectField(8, true));
    const uint32_t race = g_RaceId;
    // A runner whose horse suits the distance and has no grade-one win.
    uint32_t runner = kMaxRunners;
    for (uint32_t i = 0; i < GetFieldRunnerCount() && runner == kMaxRunners; ++i) {
        const uint32_t h = g_MainRunnerSource.GetHorseId(i);
        const int32_t d = static_cast<int32_t>(GetRaceDistance(race));
        const int32_t pref = static_cast<int32_t>(GetHorseDistance(h)), range = static_cast<int32_t>(GetHorseRange(h));
        if (h < kRacehorseOverseasFirst && !IsHorseGradeOneWinner(h) && d >= pref - range - 300 && d <= pref + range + 300) runner = i;
    }
    if (runner == kMaxRunners) GTEST_SKIP() << "no runner of the sample field suits the distance";
    const uint32_t horse = g_MainRunnerSource.GetHorseId(runner);
    ClearHorseTurfPlacings(horse);
    ClearHorseDirtPlacings(horse);
    SetHorseTurfPlacings(horse, 0, 3);
    const uint16_t last = WeeksBefore(horse, 14);
    ASSERT_NE(last, kRaceCodeNone);
    SetHorseLastRace(horse, last);
    g_RaceDayForms[runner] = 4;
    g_CarriedWeights[runner] = 60;
    g_RaceRunners[runner].bytes[30] = 0;   // a colt
    g_PopularityOrder[0] = static_cast<uint8_t>(runner);
    g_PopularityRanks[runner] = 0;
    EXPECT_EQ(Collect(RemarkPicker::TrainerForm, runner), (std::vector<uint32_t>{4007, 4012, 4019, 4022}));
}

TEST_F(RunnerRemarks, BigRaceRemarksAndTheCrownsName) {
    ASSERT_TRUE(SelectField(5));
    const uint32_t horse = g_MainRunnerSource.GetHorseId(0);
    SetHorseTurfPlacings(horse, 1, 2);   // has run before
    SetHorseLastRace(horse, WeeksBefore(horse, 4));
    ClearStoredResults();
    g_RaceId = 990;
    EXPECT_EQ(GetBigRaceOrder(990), 11);
    EXPECT_EQ(Collect(RemarkPicker::TrainerRace, 0), (std::vector<uint32_t>{4042}));
    EXPECT_EQ(Collect(RemarkPicker::SecretaryRace, 0), (std::vector<uint32_t>{4099}));

    // The crown bid of race 1009 (both earlier legs won this season), then of race 975.
    for (const auto& c : {std::pair<uint32_t, const char*>{1009, "３冠"}, {975, "牝馬３冠"}}) {
        ClearStoredResults();
        const uint16_t legs[2][2] = {{0x3E60, 0x5660}, {0x3A68, 0x5260}};
        for (uint16_t leg : legs[c.first == 1009 ? 0 : 1]) SetResultRunner(leg, 0, 0, horse);
        g_RaceId = static_cast<uint16_t>(c.first);
        ASSERT_EQ(Collect(RemarkPicker::TrainerRace, 0), (std::vector<uint32_t>{4025}));
        // The trainer speaks at the day's racecourse; the picker is the race picker (1 of 3).
        g_RaceDaySelection.SetCourse(g_RaceDaySelection.GetVenueCourse());
        g_Draw = 1;
        SetRandomBelowSource(FixedRandom);
        script_.talks.clear();
        ShowRunnerComment(0);
        ASSERT_EQ(script_.talks.size(), 1u);
        EXPECT_EQ(script_.talks[0].message, 4025u);
        EXPECT_NE(script_.talks[0].text.find(c.second), std::string::npos) << script_.talks[0].text;
        if (c.first == 1009) {
            EXPECT_EQ(script_.talks[0].text.find("牝馬"), std::string::npos);
        }
    }
    // At another racecourse than the day's the secretary relays it.
    g_RaceDaySelection.SetCourse(10);
    ASSERT_NE(g_RaceDaySelection.GetVenueCourse(), 10u);
    script_.talks.clear();
    ShowRunnerComment(0);
    ASSERT_EQ(script_.talks.size(), 1u);
    EXPECT_EQ(script_.talks[0].message, 4082u);
    SetRandomBelowSource(nullptr);
}

TEST_F(RunnerRemarks, RecordsOnlyForThePopular) {
    ASSERT_TRUE(SelectField(5));
    struct Case {
        uint32_t runners, place;
        bool records;
    } const cases[] = {{18, 4, true}, {18, 5, false}, {13, 3, true}, {13, 4, false}};
    const uint32_t horse = g_MainRunnerSource.GetHorseId(0);
    ClearHorseTurfPlacings(horse);
    ClearHorseDirtPlacings(horse);
    SetHorseTurfPlacings(horse, 1, 2);   // raced, never won
    SetHorseLastRace(horse, WeeksBefore(horse, 4));
    for (const Case& c : cases) {
        g_RunnerCount = c.runners;
        g_PopularityRanks[0] = static_cast<uint8_t>(c.place);
        const std::vector<uint32_t> ids = Collect(RemarkPicker::TrainerRecords, 0);
        EXPECT_EQ(ids.back() == 4069, c.records) << c.runners << "/" << c.place;
        if (!c.records) { EXPECT_EQ(ids, (std::vector<uint32_t>{4070})); }
    }
}

// ---- Golden pictures -------------------------------------------------------------------------------------

class RaceCardPicture : public RaceCard {
protected:
    // The sample data set's paddock pictures, with the runner sprites' overlay and cloths.
    void WritePaddockArchive() {
        std::map<int32_t, std::vector<uint8_t>> e;
        for (int32_t n = 573; n <= 600; ++n) e[n] = tools::PaintPaddockEntry(n);
        e[kWalkOverlayEntry] = tools::PaintRunnerSpriteEntry(kWalkOverlayEntry);
        for (int32_t n = 56; n < 110; ++n) e[n] = tools::PaintRunnerSpriteEntry(n);
        WriteArchive(platform_->files.Root(), e);
    }
};

// On a rainy day: the page shows the rain around a paddock view that shows no weather of its own.
TEST_F(RaceCardPicture, CardOfAFullFieldWithGearAndMarks) {
    ASSERT_TRUE(SelectField(5));
    WritePaddockArchive();
    for (uint32_t region = 0; region < 9; ++region)
        for (uint32_t day = 0; day < 3; ++day) SetRegionWeather(region, day, 3);
    g_RunnerCount = 18;
    for (uint32_t i = 0; i < 18; ++i) {
        g_Brackets[i] = static_cast<uint8_t>(i * 8 / 18);
        PutLook(i, {static_cast<uint8_t>(i % 5), 2, 0, 0, 0, 0, 0});
    }
    PutLook(0, {3, 2, 2, 0, 0, 0x9, 3});   // blinkers, socks on two legs, a blaze
    PutLook(3, {2, 0, 0, 0, 0, 0x6, 1});   // form 0: fretful, with marks
    RaceCardPage page;
    page.SetFirstShow(0);
    page.Show();
    test_support::ExpectPresentedMatchesGolden("race_card_full_field");
    InputEvent click;
    click.type = kEventLeftButton;
    click.code = kFirstRunnerButton + 3;
    page.OnNotify(click);
    InputEvent tick;
    tick.type = kEventTick;
    for (int k = 0; k < 4; ++k) page.OnTick(tick);
    test_support::ExpectPresentedMatchesGolden("race_card_form_zero");

    // The remark in the talk window over the card, looked at just before the click that ends it
    // (the form picker's first remark).
    test_support::TalksOnScreen talks(script_);
    ScopedDialogue useTalks(talks);
    g_Draw = 0;
    SetRandomBelowSource(FixedRandom);
    platform_->input.SetCursor(400, 300);
    const uint64_t start = platform_->shared.now;
    ClickEvery(400, 300, 2000, 1000, 1);
    bool looked = false;
    platform_->input.beforePoll = [&] {
        if (!looked && platform_->shared.now >= start + 1900) {
            test_support::ExpectPresentedMatchesGolden("race_card_remark");
            looked = true;
        }
    };
    page.OnNotify(click);
    platform_->input.beforePoll = nullptr;
    EXPECT_TRUE(looked);
    SetRandomBelowSource(nullptr);
    page.Hide();
}

}  // namespace
