// The least-recently-used picture cache over one pool: loading once, the order of use, eviction
// that keeps the pool packed, lending the pool, and pictures that cannot be had.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>

#include "framework/entry.h"
#include "framework/wait.h"

#include "media/media_hooks.h"
#include "media/picture_cache.h"
#include "tests/media/picture_fixture.h"

namespace {

using picture_test::MakePicture;
using picture_tool::Picture;

// A cache over pictures held in memory, counting how often each one is loaded.
class MemoryCache : public PictureCache {
public:
    std::map<int32_t, Picture> pictures;
    std::map<int32_t, int> loads;
    bool failLoads = false;
    bool pumpDuringRead = false;   // like File::Read: messages are handled halfway through a read

    int IsValidId(int32_t id) override { return id >= 0 && id < 100; }
    int LoadPicture(int32_t id, CachedPicture& picture) override {
        ++loads[id];
        if (failLoads) return 0;
        const Picture& p = pictures.at(id);
        size_t bytes = p.pixels.size() * 2;
        uint8_t* out = picture.pixels;
        std::memcpy(out, p.pixels.data(), bytes / 2);
        if (pumpDuringRead) DrainMessages();
        std::memcpy(out + bytes / 2, reinterpret_cast<const uint8_t*>(p.pixels.data()) + bytes / 2, bytes - bytes / 2);
        return 1;
    }
    int OpenSources() override { return 1; }
    void CloseSources() override {}
    uint32_t GetPictureSize(int32_t id, int32_t* w, int32_t* h) override {
        auto it = pictures.find(id);
        *w = it == pictures.end() ? 0 : it->second.width;
        *h = it == pictures.end() ? 0 : it->second.height;
        return static_cast<uint32_t>(*w * *h * 2);
    }
};

std::vector<uint16_t> PixelsOf(const CachedPicture* p) {
    std::vector<uint16_t> out(static_cast<size_t>(p->width) * p->height);
    std::memcpy(out.data(), p->pixels, out.size() * 2);
    return out;
}

std::vector<int32_t> Order(const PictureCache& cache) {
    std::vector<int32_t> ids;
    for (const CachedPicture* p = cache.GetHead(); p; p = p->next) ids.push_back(p->id);
    return ids;
}

class PictureCacheTest : public testing::Test {
protected:
    void SetUp() override {
        // Pictures 1-4 take 100 bytes each, 5 takes 200; the pool holds 300.
        for (int32_t id = 1; id <= 4; ++id) cache.pictures[id] = MakePicture(10, 5, static_cast<uint32_t>(id));
        cache.pictures[5] = MakePicture(20, 5, 5);
        cache.pictures[6] = MakePicture(31, 5, 6);   // 310 bytes: more than the whole pool
        cache.InitPool(pool, sizeof pool);
    }
    void TearDown() override { cache.Term(); }
    uint8_t* At(uint32_t offset) { return pool + offset; }

    alignas(4) uint8_t pool[300] = {};
    MemoryCache cache;
};

TEST_F(PictureCacheTest, APictureIsLoadedOnceAndReloadedOnlyAfterItWasTheLeastRecentlyUsed) {
    for (int32_t id : {1, 1, 2, 1, 3, 1}) ASSERT_NE(cache.FetchPicture(id), nullptr);
    EXPECT_EQ(cache.loads[1], 1);
    EXPECT_EQ(Order(cache), (std::vector<int32_t>{1, 3, 2}));
    ASSERT_NE(cache.FetchPicture(4), nullptr);   // the pool is full: 2, least recently used, goes
    EXPECT_EQ(Order(cache), (std::vector<int32_t>{4, 1, 3}));
    ASSERT_NE(cache.FetchPicture(1), nullptr);
    ASSERT_NE(cache.FetchPicture(3), nullptr);
    EXPECT_EQ(cache.loads[1], 1);
    EXPECT_EQ(cache.loads[3], 1);
    ASSERT_NE(cache.FetchPicture(2), nullptr);
    EXPECT_EQ(cache.loads[2], 2);
    EXPECT_EQ(cache.GetCount(), 3);
    EXPECT_EQ(cache.GetFreeBytes(), 0u);
}

TEST_F(PictureCacheTest, EvictionMovesTheLaterPicturesDownAndTheirPixelsStayIntact) {
    CachedPicture* a = cache.FetchPicture(1);
    CachedPicture* b = cache.FetchPicture(2);
    CachedPicture* c = cache.FetchPicture(3);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->pixels, At(0));
    EXPECT_EQ(b->pixels, At(100));
    EXPECT_EQ(c->pixels, At(200));
    cache.FetchPicture(1);
    cache.FetchPicture(3);   // order now 3, 1, 2: picture 2 in the middle of the pool is the tail
    CachedPicture* d = cache.FetchPicture(4);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Order(cache), (std::vector<int32_t>{4, 3, 1}));
    EXPECT_EQ(a->pixels, At(0));
    EXPECT_EQ(c->pixels, At(100));   // lowered by picture 2's 100 bytes
    EXPECT_EQ(d->pixels, At(200));   // new pictures take the first free byte
    EXPECT_EQ(PixelsOf(a), cache.pictures[1].pixels);
    EXPECT_EQ(PixelsOf(c), cache.pictures[3].pixels);
    EXPECT_EQ(PixelsOf(d), cache.pictures[4].pixels);

    // A 200-byte picture needs the two least recently used out; 4 then slides to the start.
    CachedPicture* e = cache.FetchPicture(5);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Order(cache), (std::vector<int32_t>{5, 4}));
    EXPECT_EQ(d->pixels, At(0));
    EXPECT_EQ(e->pixels, At(100));
    EXPECT_EQ(PixelsOf(d), cache.pictures[4].pixels);
    EXPECT_EQ(PixelsOf(e), cache.pictures[5].pixels);
}

TEST_F(PictureCacheTest, ALentPoolFetchesNothingUntilItIsGivenBack) {
    cache.FetchPicture(1);
    cache.FetchPicture(2);
    cache.SetLent(true);
    cache.Compact();
    EXPECT_EQ(cache.GetCount(), 0);
    EXPECT_EQ(cache.GetFreeBytes(), 300u);
    EXPECT_EQ(cache.FetchPicture(1), nullptr);
    EXPECT_EQ(cache.loads[1], 1);
    cache.SetLent(false);
    EXPECT_NE(cache.FetchPicture(1), nullptr);
    EXPECT_EQ(cache.loads[1], 2);
}

TEST_F(PictureCacheTest, PicturesThatCannotBeHadLeaveTheCacheAsItWas) {
    cache.FetchPicture(1);
    cache.FetchPicture(2);
    EXPECT_EQ(cache.FetchPicture(6), nullptr);   // larger than the pool: nothing is evicted for it
    EXPECT_EQ(cache.FetchPicture(7), nullptr);   // unknown
    EXPECT_EQ(cache.FetchPicture(100), nullptr); // refused id
    EXPECT_EQ(Order(cache), (std::vector<int32_t>{2, 1}));
    cache.failLoads = true;
    EXPECT_EQ(cache.FetchPicture(3), nullptr);   // a failed read is not kept as if it had worked
    EXPECT_EQ(Order(cache), (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(cache.GetFreeBytes(), 100u);
    uint16_t small[10];
    cache.failLoads = false;
    EXPECT_EQ(cache.CopyPicturePixels(1, small, sizeof small), 0u);   // 100 bytes do not fit in 20
    cache.Term();
    EXPECT_EQ(cache.GetCount(), 0);
    EXPECT_EQ(cache.FetchPicture(1), nullptr);   // no pool after Term
}

// A message handled while a picture is being read draws other pictures through the same cache
// (a name-entry field redrawn on a key, say). The picture being read is never moved or freed under
// the read; a nested fetch that could only find room that way draws nothing.
TEST_F(PictureCacheTest, AHandlerThatDrawsDuringAReadNeverMovesOrFreesThePictureBeingRead) {
    static std::function<void()> handler;
    struct Case {
        const char* what;
        std::vector<int32_t> cachedBefore;
        int32_t outer;
        std::function<void(MemoryCache&)> nested;
        std::vector<int32_t> orderAfter;
    };
    static CachedPicture* nestedResult;
    const Case cases[] = {
        // 5 (200 bytes) is read above 1; room for 2 means moving 5 down over 1.
        {"evicting below", {1}, 5, [](MemoryCache& c) { nestedResult = c.FetchPicture(2); }, {5, 1}},
        // Alone in the pool, 5 is itself the least recently used picture; 8 needs 150 bytes.
        {"evicting itself", {}, 5, [](MemoryCache& c) { nestedResult = c.FetchPicture(8); }, {5}},
        {"compacting", {1, 2}, 3, [](MemoryCache& c) { c.Compact(); nestedResult = nullptr; }, {3, 2, 1}},
        {"the same picture", {}, 1, [](MemoryCache& c) { nestedResult = c.FetchPicture(1); }, {1}},
    };
    cache.pictures[8] = MakePicture(15, 5, 8);
    auto& platform = test_support::StartMainWindow();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        cache.Term();
        cache.InitPool(pool, sizeof pool);
        for (int32_t id : k.cachedBefore) ASSERT_NE(cache.FetchPicture(id), nullptr);
        nestedResult = reinterpret_cast<CachedPicture*>(1);
        handler = [&] { k.nested(cache); };
        SetWindowEventHook([](WindowId, const plat::Event&) {
            if (handler) handler();
        });
        platform.input.Push(plat::Event{plat::EventKind::MouseMove});
        cache.pumpDuringRead = true;
        CachedPicture* outer = cache.FetchPicture(k.outer);
        cache.pumpDuringRead = false;
        handler = nullptr;
        InstallMediaHooks();
        ASSERT_NE(outer, nullptr);
        EXPECT_EQ(nestedResult, nullptr);
        EXPECT_EQ(outer->id, k.outer);
        EXPECT_EQ(PixelsOf(outer), cache.pictures[k.outer].pixels);
        EXPECT_EQ(Order(cache), k.orderAfter);
    }
}

// With room to spare, a picture drawn during the read is cached beside the one being read.
TEST_F(PictureCacheTest, ANestedFetchWithRoomToSpareLoadsBesideThePictureBeingRead) {
    static CachedPicture* nested;
    static MemoryCache* target;
    nested = nullptr;
    target = &cache;
    auto& platform = test_support::StartMainWindow();
    SetWindowEventHook([](WindowId, const plat::Event&) {
        if (!nested) nested = target->FetchPicture(2);
    });
    platform.input.Push(plat::Event{plat::EventKind::MouseMove});
    cache.pumpDuringRead = true;
    CachedPicture* outer = cache.FetchPicture(1);
    cache.pumpDuringRead = false;
    InstallMediaHooks();
    ASSERT_TRUE(outer && nested);
    EXPECT_EQ(PixelsOf(outer), cache.pictures[1].pixels);
    EXPECT_EQ(PixelsOf(nested), cache.pictures[2].pixels);
    EXPECT_EQ(Order(cache), (std::vector<int32_t>{1, 2}));
}

}  // namespace
