// The endings: the panel effects and their timing, the three sequences against logs worked out
// from their steps, the display holds and the screen they leave, over a pack whose every picture is
// one colour naming its id, and golden pictures over the project's own data.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "database/storage/static_objects.h"
#include "events/ending_effects.h"
#include "events/ending_replay.h"
#include "events/endings.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/memory.h"
#include "framework/raster.h"
#include "media/message_context.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "media/sound.h"
#include "tests/support/golden.h"
#include "tests/support/project_data.h"
#include "tests/support/test_support.h"
#include "tools/picture_writer.h"

namespace {

using Effect = EndingEffect;

// One effect as the log keeps it: what, on which panel, when it began.
struct LoggedEffect {
    Effect effect;
    // Kept as a std::string, so that the defaulted comparison looks at the text and an entry stays
    // valid after its panel is gone.
    std::string panel;
    int32_t index;
    // Milliseconds from the start of the ending: the fixture subtracts start_ and ExpectedLog
    // counts from 0, so the two logs compare directly.
    uint32_t tick;
    bool operator==(const LoggedEffect&) const = default;
};

// Lets gtest print a log that differs. The names are picked by the enumerator's value, so their
// order must follow EndingEffect; a new effect needs a name here too.
std::ostream& operator<<(std::ostream& os, const LoggedEffect& e) {
    static const char* const kNames[] = {"wipe", "fade-in", "fade-out", "cross-fade", "slide"};
    return os << kNames[static_cast<int>(e.effect)] << " " << e.panel << " " << e.index << " @" << e.tick;
}

// The log the sequence should give: each effect takes its steps x u x 5 ms, waits move the clock
// only forward.
struct ExpectedLog {
    // The model's clock in milliseconds. After a sequence is built it holds the tick at which the
    // last effect ends.
    uint32_t now = 0;
    std::vector<LoggedEffect> log;
    // Logs the effect at the present time, then moves the clock past it. With unit 10 a wipe takes
    // 16 x 10 x 5 = 800 ms, a slide 900 and a fade 450; a fade with unit 20 takes 900.
    void Run(Effect e, const char* panel, int32_t index, uint32_t unit) {
        log.push_back({e, panel, index, now});
        const uint32_t steps = e == Effect::kWipe ? 16 : e == Effect::kSlide ? 18 : 9;
        now += steps * unit * 5;
    }
    // A time already passed changes nothing, so an effect that outlasts its hold delays what
    // follows instead of turning the clock back.
    void WaitUntil(uint32_t t) {
        if (t > now) now = t;
    }
};

// Works out the album's log from kAlbumEntries. The top wipe ends at 800, the first page fades in
// from 1800 to 2250, and the first caption slides in at 2250. The next entry then waits until 2250
// + 6000 = 8250, because holds count from the start of an entry and not from the end of its slide.
ExpectedLog AlbumLog() {
    ExpectedLog m;
    m.Run(Effect::kWipe, "top", 0, 10);
    m.WaitUntil(m.now + 1000);
    m.Run(Effect::kFadeIn, "page", 1, 10);
    uint32_t t = m.now;
    // The counter is the entry's place within the current page group, from 0. The incoming strip
    // alternates between panels 1 and 0, beginning with 1.
    int32_t page = 0, counter = 0, incoming = 1;
    for (int32_t k = 0; k < kAlbumEntryCount; ++k) {
        // An entry without a photo width closes a page group: it brings in the next page and is
        // held 2800 ms instead of 6000.
        const bool pageEnd = kAlbumEntries[k].photo.w == 0;
        m.Run(Effect::kSlide, "strip", incoming, 10);
        // The last entry brings in no further page and leaves t at its own start, which the 2800
        // ms wait after the loop relies on.
        if (k == kAlbumEntryCount - 1) break;
        if (pageEnd) {
            ++page;
            m.Run(Effect::kFadeIn, "page", page * 2 + 1, 10);
            // The increment at the end of the loop makes this 0, so the first entry of the new
            // group triggers no fade-out.
            counter = -1;
        } else if (counter != 0 && counter % 2 == 0) {
            m.Run(Effect::kFadeOut, "page", page * 2 + 1, 10);
        }
        m.WaitUntil(t + (pageEnd ? 2800 : 6000));
        t = m.now;
        incoming ^= 1;
        ++counter;
    }
    m.WaitUntil(t + 2800);
    // Taken before the fade, so the 4500 ms include the 675 ms the fade-in needs. The fade-out
    // below is timed the same way, with 2000 ms from its start to the backdrop's wipe.
    uint32_t noted = m.now;
    m.Run(Effect::kFadeIn, "closing", 0, 15);
    m.WaitUntil(noted + 4500);
    noted = m.now;
    m.Run(Effect::kFadeOut, "closing", 0, 15);
    m.WaitUntil(noted + 2000);
    m.Run(Effect::kWipe, "backdrop", 0, 10);
    return m;
}

// Works out the title cards' log from the kinds in kTitleCards. Kind 0 changes the card; kind 1
// fades a caption in and out; kind 2 only fades it in; kind 3 cross-fades to it; kind 4
// cross-fades to it and then fades it out.
ExpectedLog TitleCardLog() {
    ExpectedLog m;
    m.Run(Effect::kWipe, "top", 0, 10);
    uint32_t t = m.now, extra = 0;
    int32_t card = -1;
    for (int32_t j = 0; j < kTitleCardCount; ++j) {
        const int32_t kind = kTitleCards[j].kind;
        // The hold runs from t, which was taken before any extra pause, so the pause is added to
        // keep 5700 ms after it. Kinds 0 and 1 replace this value and so do not lengthen their
        // hold by the pause.
        uint32_t hold = extra + 5700;
        if (kind == 0) hold = 1500;
        if (kind == 1) hold = 6000;
        if (kind == 1 || kind == 2) m.Run(Effect::kFadeIn, "caption", j, 20);
        if (kind == 3 || kind == 4) m.Run(Effect::kCrossFade, "caption", j, 20);
        m.WaitUntil(t + hold);
        t = m.now;
        extra = 0;
        if (kind == 0) {
            // The first card has nothing before it to wipe away. Later ones wipe the previous card
            // and give the next entry a start 2000 ms after t, of which the wipe uses 800.
            if (card >= 0) {
                m.Run(Effect::kWipe, "card", card, 10);
                extra = 2000;
            }
            card = j;
        }
        if (kind == 1 || kind == 4) m.Run(Effect::kFadeOut, "caption", j, 20);
        // A pause after this one caption. Its fade-out starts at 143500, so caption 27 starts at
        // 145500; the 6000 ms hold of caption 27 still counts from 143500 and ends at 149500.
        if (j == 26) extra = 2000;
        m.WaitUntil(t + extra);
    }
    // The loop wipes a card only when another replaces it, so the last one is still up here.
    m.Run(Effect::kWipe, "card", card, 10);
    return m;
}

// Works out the layers' log from kLayers. With the top wipe over at 800, layer 0 is wiped at 800 +
// 2000 = 2800.
ExpectedLog LayerLog() {
    ExpectedLog m;
    m.Run(Effect::kWipe, "top", 0, 10);
    uint32_t v = m.now;
    for (int32_t i = 0; i < kLayerCount; ++i) {
        m.WaitUntil(v + (kLayers[i].kind == 0 ? 2000 : 6000));
        // Taken before the effect, so each later wait is measured from the start of the previous
        // layer's effect and includes its duration.
        v = m.now;
        m.Run(kLayers[i].kind == 0 ? Effect::kWipe : Effect::kFadeOut, "layer", i, 10);
        // Layer 30 fades in directly after layer 29's effect. As v is not renewed, this fade also
        // counts towards the wait of the next entry.
        if (i == 29) m.Run(Effect::kFadeIn, "layer", 30, 10);
    }
    return m;
}

// The panel of an ending by its name, found through the display's images.
EndingPanel* FindPanel(const std::string& name, int32_t index) {
    // Walks the display's list of regions, whose owners can be other widgets as well; the cast
    // filters those out. The result is null when no listed panel matches, and the pointer belongs
    // to the ending, so use it only during the step that asked.
    for (DisplayRegion* r = g_Display.firstRegion; r; r = r->next)
        if (auto* p = dynamic_cast<EndingPanel*>(r->owner); p && p->name == name && p->index == index) return p;
    return nullptr;
}

// Reads a pixel of the widget's own image, not of the screen. A region without pixels gives 0, the
// same value as a cleared pixel.
uint16_t PixelOf(const Widget& w, int32_t x, int32_t y) {
    const DisplayRegion& r = w.region;
    if (!r.pixels) return 0;
    return *ImagePixel(r.pixels, r.imageW, r.imageH, r.rowDirection, x, y);
}

// The six picture packs with every picture of the endings 8 x 8 in the colour that is its id, or
// (withPictures false) with those entries empty; nothing else in them.
std::string WriteColourPacks(const char* name, bool withPictures) {
    // Since the colour equals the id, one pixel read from a panel tells which picture it holds.
    // Only pack 0 is given pictures, with room for ids 0 to 732; the other packs get a single
    // empty entry. A write error is recorded as a failure but does not stop the test, as ASSERT
    // cannot be used in a function that returns a value.
    const std::string dir = test_support::MakeTempDir(name);
    for (int pack = 0; pack < 6; ++pack) {
        std::vector<picture_tool::Picture> pictures(pack == 0 ? 733 : 1);
        if (pack == 0 && withPictures)
            for (int32_t id = kTitleCardFirstPicture; id < kLayerFirstPicture + kLayerCount; ++id)
                pictures[static_cast<size_t>(id)] = picture_tool::Picture(8, 8, static_cast<uint16_t>(id));
        std::string error;
        if (!picture_tool::WritePicturePack(dir + "/" + PackPictureCache::GetPackFileName(pack), pictures, error))
            ADD_FAILURE() << error;
    }
    return dir;
}

// The packs are written on the first call and then shared by the tests of this process, so no test
// may change them.
const std::string& ColourPackRoot() {
    static const std::string root = WriteColourPacks("ending-colours", true);
    return root;
}

// Sets up the window, memory, pictures and effect observer the endings need. Tests that want
// another data root call TearDown and then Start themselves; gtest's own TearDown then closes the
// second start, so the calls must stay paired.
class Endings : public testing::Test {
protected:
    void Start(const std::string& root) {
        platform_ = &test_support::StartMainWindow(root);
        ASSERT_TRUE(g_ScratchHeap.Init(kScratchHeapBytes));
        pool_.resize(kPicturePoolBytes);
        ASSERT_EQ(g_PackPictureCache.InitPool(pool_.data(), kPicturePoolBytes), 1);
        OpenKeyedArchive(g_KeyedArchives[kSceneArchive], GetKeyedArchiveFileName(kSceneArchive));
        SetEndingEffectObserver([this](const EndingEffectStep& s) {
            // Only step 0 enters the log, giving one entry per effect, while onStep_ sees every
            // step.
            if (s.step == 0) log_.push_back({s.effect, s.panel->name, s.panel->index, s.tick - start_});
            if (onStep_) onStep_(s);
        });
    }
    void SetUp() override { Start(ColourPackRoot()); }
    void TearDown() override {
        // The observer holds this fixture's address, so it must be gone before the fixture is.
        SetEndingEffectObserver(nullptr);
        g_KeyedArchives[kSceneArchive].Close();
        g_PackPictureCache.Term();
        g_ScratchHeap.Release();
    }
    // Runs the ending with the log counting from its start; the milliseconds it took.
    uint32_t Run(uint32_t ending, int fromGame) {
        log_.clear();
        // Set before the ending runs, because the observer subtracts it from each tick. The exact
        // times expected below need a test clock that advances through waits alone.
        start_ = GetTickCount();
        RunEnding(ending, fromGame);
        return GetTickCount() - start_;
    }
    size_t EndingPanelsLeft() const {
        size_t n = 0;
        for (DisplayRegion* r = g_Display.firstRegion; r; r = r->next) n += dynamic_cast<EndingPanel*>(r->owner) != nullptr;
        return n;
    }

    plat::null::NullPlatform* platform_ = nullptr;
    // Memory lent to the picture cache; it must keep its place until the cache's Term.
    std::vector<uint8_t> pool_;
    std::vector<LoggedEffect> log_;
    // Optional hook of a test. It stays set from one Run to the next, and the tests' lambdas
    // capture their locals by reference.
    std::function<void(const EndingEffectStep&)> onStep_;
    uint32_t start_ = 0;
};

// ---- The effects ----------------------------------------------------------------------------------

TEST_F(Endings, FadesWalkTheBlendTableAndAWipeClearsOneCellOfEveryBlockAStep) {
    EndingPanel panel("test", 0, Rect{100, 100, 8, 8});
    // Every pixel starts non-zero, so a zero later can only come from the wipe.
    panel.DrawBox(0, 0, 8, 8, 0, kRasterCopy, 0x7FFF);
    std::vector<std::tuple<Effect, int32_t, uint32_t>> steps;
    onStep_ = [&](const EndingEffectStep& s) { steps.emplace_back(s.effect, s.level, s.tick); };

    struct Case {
        bool in;
        std::vector<int32_t> levels;
    };
    // Fading out walks the fade-in's levels backwards, with level 1 in the middle of both.
    for (const Case& c : {Case{true, {10, 9, 8, 7, 1, 6, 5, 4, 3}}, Case{false, {3, 4, 5, 6, 1, 7, 8, 9, 10}}}) {
        SCOPED_TRACE(c.in ? "in" : "out");
        steps.clear();
        const uint32_t begun = GetTickCount();
        FadePanel(panel, c.in, 10);
        ASSERT_EQ(steps.size(), 9u);
        for (size_t i = 0; i < 9; ++i) {
            EXPECT_EQ(std::get<1>(steps[i]), c.levels[i]) << i;
            EXPECT_EQ(std::get<2>(steps[i]), begun + 50 * i);
        }
        // Nine steps 50 ms apart: the last is seen at 400, and the fade returns only after that
        // step's own wait, at 450.
        EXPECT_EQ(GetTickCount(), begun + 450);
        EXPECT_EQ(WidgetMode(panel.flags), kRasterBlend);
        EXPECT_TRUE(panel.flags & kWidgetShown);
    }

    // The wipe: after the first step only the cells (1, 1) are clear, before the last only the
    // cells (2, 1) are left, after it all are clear.
    steps.clear();
    std::vector<uint16_t> afterFirst, beforeLast;
    onStep_ = [&](const EndingEffectStep& s) {
        steps.emplace_back(s.effect, s.level, s.tick);
        // The observer is called after a step has been drawn, so step 0 shows the first cells
        // cleared and step 14, the fifteenth of sixteen, the last ones left.
        std::vector<uint16_t>* keep = s.step == 0 ? &afterFirst : s.step == 14 ? &beforeLast : nullptr;
        if (keep)
            for (int32_t y = 0; y < 8; ++y)
                for (int32_t x = 0; x < 8; ++x) keep->push_back(PixelOf(panel, x, y));
    };
    const uint32_t begun = GetTickCount();
    WipePanel(panel, 10);
    ASSERT_EQ(steps.size(), 16u);
    EXPECT_EQ(std::get<2>(steps.back()), begun + 750);
    EXPECT_EQ(GetTickCount(), begun + 800);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x) {
            // The 8 x 8 panel is four blocks of 4 x 4, so 4 of its 64 pixels are clear here: x and
            // y each 1 or 5.
            EXPECT_EQ(afterFirst[static_cast<size_t>(y * 8 + x)] == 0, y % 4 == 1 && x % 4 == 1) << x << "," << y;
            EXPECT_EQ(beforeLast[static_cast<size_t>(y * 8 + x)] != 0, y % 4 == 2 && x % 4 == 1) << x << "," << y;
            EXPECT_EQ(PixelOf(panel, x, y), 0) << x << "," << y;
        }
    EXPECT_EQ(WidgetMode(panel.flags), kRasterCopyNonZero);

    // A wait for a tick already passed takes no time.
    const uint32_t now = GetTickCount();
    WaitUntilTick(now - 5);
    WaitUntilTick(now);
    EXPECT_EQ(GetTickCount(), now);
    panel.Hide();
}

// ---- The sequences --------------------------------------------------------------------------------

TEST_F(Endings, EachEndingRunsItsEffectsAtTheTimesItsStepsGive) {
    struct Case {
        uint32_t ending;
        ExpectedLog want;
    };
    for (const Case& c : {Case{0, AlbumLog()}, Case{1, TitleCardLog()}, Case{2, LayerLog()}}) {
        SCOPED_TRACE("ending " + std::to_string(c.ending));
        std::vector<LoggedEffect> want = c.want.log;
        const uint32_t end = c.want.now;
        want.push_back({Effect::kWipe, "bottom", 0, end});   // the replay gives the screen back last
        // The closing wipe of the bottom panel has 16 steps of 50 ms, hence the 800 beyond the
        // model's end.
        EXPECT_EQ(Run(c.ending, 0), end + 800);
        EXPECT_EQ(log_, want);
    }

    // The title cards' captions as the players see them: caption 1 over the first card from 2.3 s
    // to 8.3 s; caption 27 after the pause that follows caption 26.
    Run(1, 0);
    auto at = [&](Effect e, int32_t index) {
        for (const LoggedEffect& l : log_)
            if (l.effect == e && l.panel == "caption" && l.index == index) return l.tick;
        // No expected time below is 0, so an effect missing from the log fails its check.
        return 0u;
    };
    EXPECT_EQ(at(Effect::kFadeIn, 1), 2300u);
    EXPECT_EQ(at(Effect::kFadeOut, 1), 8300u);
    EXPECT_EQ(at(Effect::kFadeOut, 26), 143500u);
    EXPECT_EQ(at(Effect::kFadeIn, 27), 145500u);
    EXPECT_EQ(at(Effect::kFadeOut, 27), 149500u);
}

TEST_F(Endings, TheAlbumSlidesItsCaptionsInAndShowsEveryPictureOnceInOrder) {
    std::vector<int32_t> dx(kAlbumEntryCount, 0);
    std::vector<int32_t> pages, photos, captions;
    int32_t entry = -1, slideStart = 0;
    onStep_ = [&](const EndingEffectStep& s) {
        const std::string name = s.panel->name;
        if (s.effect == Effect::kSlide && s.step == 0) {
            // Each entry has exactly one slide, so counting slides gives the index in
            // kAlbumEntries.
            ++entry;
            slideStart = s.panel->place.x;
            // Entries that close a page group have no photo panel and add nothing to either list.
            if (EndingPanel* photo = FindPanel("photo", entry)) {
                photos.push_back(PixelOf(*photo, 0, 0));
                captions.push_back(PixelOf(*s.panel, 0, 0));
            }
        }
        if (s.effect == Effect::kSlide && s.step == 1) dx[static_cast<size_t>(entry)] = s.panel->place.x - slideStart;
        // A page's picture: the one fading in, or the one under the page that fades out.
        if (name == "page" && s.step == 0 && s.effect == Effect::kFadeIn) pages.push_back(PixelOf(*s.panel, 0, 0));
        if (name == "page" && s.step == 0 && s.effect == Effect::kFadeOut)
            pages.push_back(PixelOf(*FindPanel("page", s.panel->index - 1), 0, 0));
    };
    Run(0, 0);

    // Step of the first move: caption x minus strip x, divided by 18 toward zero.
    EXPECT_EQ(dx[0], -19);
    EXPECT_EQ(dx[1], -14);
    EXPECT_EQ(dx[7], -17);
    EXPECT_EQ(dx[11], -22);
    std::vector<int32_t> wantPages;
    for (int32_t id = kAlbumFirstPage; id < kAlbumFirstPage + kAlbumPageCount; ++id) wantPages.push_back(id);
    EXPECT_EQ(pages, wantPages);
    ASSERT_EQ(photos.size(), 22u);
    for (size_t k = 0; k < photos.size(); ++k) {
        // Photos and captions take turns in the ids: photo k is the first id plus 2k and its
        // caption the id after it.
        EXPECT_EQ(photos[k], kAlbumFirstPhoto + 2 * static_cast<int32_t>(k));
        EXPECT_EQ(captions[k], photos[k] + 1);
    }
}

TEST_F(Endings, HoldsStayBalancedAndTheScreenUnderAReplayComesBack) {
    // Something on the screen to give back: a window of stripes.
    Widget under(g_MainWindowId, 0x10, 0, Rect{0, 0, 800, 600}, 0);
    // Thirty stripes, each in its own colour, so a screen given back shifted or only in part would
    // not compare equal.
    for (int32_t y = 0; y < 600; y += 20) under.DrawBox(0, y, 800, 10, 0, kRasterCopy, static_cast<uint32_t>(0x1234 + y));
    under.Show();
    under.RepaintRect(Rect{0, 0, 800, 600});
    const std::vector<uint16_t> before = platform_->window.presented;
    const int32_t holds = g_Display.holdCount;
    // Sound and disc are opened so that the ending's music can start; the check after the first
    // run expects it still playing.
    ASSERT_EQ(InitSound(), 1);
    ASSERT_EQ(OpenGameDisc(), 1);

    Run(2, 0);
    EXPECT_EQ(GetPlayingMusic(), 20);
    EXPECT_EQ(g_Display.holdCount, holds);
    EXPECT_EQ(platform_->window.presented, before);
    EXPECT_EQ(EndingPanelsLeft(), 0u);

    // From the game: one hold left for the caller, the screen the dark ground of the endings.
    Run(2, 1);
    EXPECT_EQ(g_Display.holdCount, holds + 1);
    EXPECT_EQ(platform_->window.presented, std::vector<uint16_t>(before.size(), 1057));
    EXPECT_EQ(EndingPanelsLeft(), 0u);
    // Gives back the hold the run from the game left, as its caller has to; the last hold check
    // depends on it.
    g_App.ReleaseUpdates(g_MainWindowId);

    // An ending that does not exist plays nothing and takes no time.
    EXPECT_EQ(Run(3, 0), 0u);
    EXPECT_EQ(Run(0xFFFFFFFF, 1), 0u);
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(g_Display.holdCount, holds);
    EndSound();
    under.Hide();
}

TEST_F(Endings, WithoutItsPicturesAnEndingKeepsItsTimingAndEnds) {
    // The run with pictures provides the expected log. Its ticks count from its own start, so it
    // can be compared with a run begun later.
    const std::vector<LoggedEffect> want = [&] {
        Run(1, 0);
        return log_;
    }();
    TearDown();
    Start(WriteColourPacks("ending-no-pictures", false));
    EXPECT_EQ(Run(1, 0), want.back().tick + 800);
    EXPECT_EQ(log_, want);
    EXPECT_EQ(EndingPanelsLeft(), 0u);
}

// ---- The data set's pictures ------------------------------------------------------------------------

TEST_F(Endings, TheProjectsPicturesHaveTheSizesOfTheirPlaces) {
    TearDown();
    Start(test_support::ProjectDataRoot("ending-data"));
    auto expectSize = [](int32_t id, int32_t w, int32_t h) {
        // Starting from 0 x 0 makes a picture whose size is not filled in fail against its place.
        int32_t gotW = 0, gotH = 0;
        g_PackPictureCache.GetPictureSize(id, &gotW, &gotH);
        EXPECT_EQ(gotW, w) << id;
        EXPECT_EQ(gotH, h) << id;
    };
    for (int32_t j = 0; j < kTitleCardCount; ++j)
        expectSize(kTitleCardFirstPicture + j, kTitleCards[j].rect.w, kTitleCards[j].rect.h);
    for (int32_t i = 0; i < kLayerCount; ++i) expectSize(kLayerFirstPicture + i, kLayers[i].rect.w, kLayers[i].rect.h);
    int32_t photo = kAlbumFirstPhoto;
    for (const AlbumEntry& e : kAlbumEntries) {
        // Entries without a photo use up no picture ids, so the id moves on only for the others,
        // by two for photo and caption.
        if (e.photo.w == 0) continue;
        expectSize(photo, e.photo.w, e.photo.h);
        expectSize(photo + 1, kAlbumStripWidth, kAlbumStripHeight);
        photo += 2;
    }
    expectSize(kAlbumClosingPicture, 304, 136);
    // Pages 631-633 fill the first place, 634-635 the second, 636-638 the third, 639-641 the last.
    const int32_t pagePlace[kAlbumPageCount] = {0, 0, 0, 1, 1, 2, 2, 2, 3, 3, 3};
    for (int32_t n = 0; n < kAlbumPageCount; ++n)
        expectSize(kAlbumFirstPage + n, kAlbumPages[pagePlace[n]].w, kAlbumPages[pagePlace[n]].h);
}

// ---- Golden pictures --------------------------------------------------------------------------------

TEST_F(Endings, TwoMomentsOfEachEndingOverTheProjectsPictures) {
    TearDown();
    Start(test_support::ProjectDataRoot("ending-data"));
    struct Moment {
        uint32_t ending;
        Effect effect;
        const char* panel;
        int32_t index;
        int32_t step;
        const char* golden;
    };
    // Two moments per ending, in the order they come. Step 8 is the last of a fade's nine but only
    // the middle of a wipe's sixteen; step 4 is the middle of a cross-fade. Strip 0 first slides
    // for the second entry, as the album begins with strip 1.
    const Moment moments[] = {
        {0, Effect::kSlide, "strip", 0, 0, "ending_album_first_photo"},
        {0, Effect::kFadeIn, "closing", 0, 8, "ending_album_closing"},
        {1, Effect::kFadeIn, "caption", 1, 8, "ending_cards_first_caption"},
        {1, Effect::kCrossFade, "caption", 9, 4, "ending_cards_cross_fade"},
        {2, Effect::kWipe, "layer", 0, 8, "ending_layers_first_wipe"},
        {2, Effect::kFadeIn, "layer", 30, 8, "ending_layers_last_words"},
    };
    for (uint32_t ending = 0; ending < 3; ++ending) {
        // Keeps each picture to one comparison. Strip 0 slides in again for every second entry,
        // and the check against the last name taken turns those repeats away.
        std::vector<std::string> taken;
        onStep_ = [&](const EndingEffectStep& s) {
            for (const Moment& m : moments)
                if (m.ending == ending && m.effect == s.effect && s.panel->name == std::string(m.panel) &&
                    s.panel->index == m.index && s.step == m.step && taken.size() < 2 &&
                    (taken.empty() || taken.back() != m.golden)) {
                    taken.push_back(m.golden);
                    test_support::ExpectPresentedMatchesGolden(m.golden);
                }
        };
        Run(ending, 0);
        // Fewer than two means that a moment in the table never came up during the ending.
        EXPECT_EQ(taken.size(), 2u) << ending;
    }
}

}  // namespace
