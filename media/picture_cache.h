// The two picture caches: least-recently-used pictures packed into one memory pool each, the pack
// cache over the six picture packs and the strip cache over the two portrait archives, and the
// drawing operations that fetch through them.
#pragma once

#include <cstdint>

#include "framework/geometry.h"
#include "framework/memory.h"
#include "media/picture_archive.h"
#include "media/picture_pack.h"

class Panel;

// One picture held in a cache's pool.
struct CachedPicture {
    int32_t width = 0;
    int32_t height = 0;
    uint8_t* pixels = nullptr;   // inside the pool
    int32_t id = -1;             // -1 when empty
    bool held = false;           // being read: never moved, freed or handed out until the read ends
    CachedPicture* prev = nullptr;
    CachedPicture* next = nullptr;

    uint32_t GetPixelBytes() const { return static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 2; }
};

class PictureCache {
public:
    PictureCache() = default;
    virtual ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    virtual int IsValidId(int32_t id) = 0;
    // Fills the picture's pixels (its size was taken from GetPictureSize); 0 when they could not
    // be read whole.
    virtual int LoadPicture(int32_t id, CachedPicture& picture) = 0;
    // Empties the list, clears the lent flag, makes the whole pool free and opens the sources;
    // returns what opening the sources returned.
    virtual int InitPool(uint8_t* start, uint32_t size);
    virtual int OpenSources() = 0;
    virtual void CloseSources() = 0;
    // The picture's byte size with its width and height; 0 and 0 x 0 when it cannot be had.
    virtual uint32_t GetPictureSize(int32_t id, int32_t* width, int32_t* height) = 0;
    // Frees every cached picture's record and closes the sources.
    virtual void Term();
    // Copies the picture's width x height x 2 bytes into the buffer; 0 when the picture cannot be
    // fetched or does not fit the buffer.
    virtual uint32_t CopyPicturePixels(int32_t id, void* buffer, uint32_t bufferSize);

    // The picture in the pool, loaded when needed and made the most recently used; null while the
    // pool is lent or when the picture cannot be had. Reading a picture pumps messages, so a
    // handler may fetch again while one is being read: that fetch never moves or frees the picture
    // being read, and fails when it cannot find room otherwise.
    CachedPicture* FetchPicture(int32_t id);
    // Evicts pictures from the least recently used end until the pool is wholly free, except a
    // picture still being read and whatever lies below it.
    void Compact();

    // While the pool is lent to another user every fetch fails.
    void SetLent(bool lent) { lent_ = lent; }
    bool IsLent() const { return lent_; }
    // Lent, or reading a picture (a fetch made meanwhile may fail for want of room).
    bool IsBusy() const { return lent_ || reading_ > 0; }
    // Counts every fetch that gave no picture.
    uint32_t GetFailedFetches() const { return failedFetches_; }
    // Changes whenever the sources are opened or closed: pixels drawn from pictures of one
    // generation may differ from another's.
    uint32_t GetGeneration() const { return generation_; }

    uint8_t* GetPoolStart() const { return poolStart_; }
    uint32_t GetPoolSize() const { return poolSize_; }
    uint32_t GetFreeBytes() const { return freeBytes_; }
    int32_t GetCount() const { return count_; }
    // Most recently used first; follow `next` towards the least recently used.
    const CachedPicture* GetHead() const { return head_; }
    const CachedPicture* GetTail() const { return tail_; }

protected:
    // Removes the picture's pixels from the pool, closing the gap, and frees its record.
    void Evict(CachedPicture* picture);
    // Evicts from the tail until `bytes` are free; false when they cannot be without moving or
    // freeing a picture being read.
    bool ReservePoolSpace(uint32_t bytes);
    // The least recently used picture that may be evicted: not held, and above every held picture
    // (evicting moves everything above the evicted picture down); null when there is none.
    CachedPicture* FindEvictable() const;
    void FreeAllRecords();

private:
    CachedPicture* FindOrLoad(int32_t id);
    void Unlink(CachedPicture* picture);
    void PushHead(CachedPicture* picture);

    CachedPicture* head_ = nullptr;
    CachedPicture* tail_ = nullptr;
    int32_t count_ = 0;
    bool lent_ = false;
    int32_t reading_ = 0;
    uint32_t failedFetches_ = 0;
    uint32_t generation_ = 0;
    uint8_t* poolStart_ = nullptr;
    uint32_t poolSize_ = 0;
    uint32_t freeBytes_ = 0;
};

// The picture ids 0-6394 of the six plain picture packs.
class PackPictureCache : public PictureCache {
public:
    static constexpr int kPackCount = 6;
    static constexpr int32_t kPictureCount = 6395;

    int IsValidId(int32_t id) override { return id >= 0 && id < kPictureCount; }
    int LoadPicture(int32_t id, CachedPicture& picture) override;
    int OpenSources() override;
    void CloseSources() override;
    uint32_t GetPictureSize(int32_t id, int32_t* width, int32_t* height) override;

    // The pack that holds an id and the id's entry index there; false outside 0-6394.
    static bool LocatePicture(int32_t id, int* pack, int32_t* entry);
    static const char* GetPackFileName(int pack);
    PicturePack& GetPack(int pack) { return packs_[pack]; }

private:
    PicturePack packs_[kPackCount];
};

// The 240 x 240 portraits, keyed across the two strip archives RZQDATA8.RZQ and RZQDATA9.RZQ.
class StripPictureCache : public PictureCache {
public:
    static constexpr uint32_t kPoolBytes = 345600;   // three portraits
    static constexpr int kArchiveCount = 2;

    static const char* GetArchiveFileName(int archive);

    // Takes the pool block, opens both archives through InitPool and reads both indexes; nothing
    // more when the pool block cannot be had.
    void Init();
    void Term() override;

    int IsValidId(int32_t key) override;
    int LoadPicture(int32_t key, CachedPicture& picture) override;
    int OpenSources() override;
    void CloseSources() override;
    uint32_t GetPictureSize(int32_t key, int32_t* width, int32_t* height) override;
    uint32_t CopyPicturePixels(int32_t key, void* buffer, uint32_t bufferSize) override;

    // Reads the key's strips straight from its archive into the buffer, one after another; when
    // the key is in neither archive (or its picture is damaged or too large for the buffer) the
    // first min(115,200, bufferSize) bytes are zeroed instead. Returns the bytes read.
    uint32_t ReadStripPicture(int32_t key, void* buffer, uint32_t bufferSize);

    // The archive (0 or 1) and the key inside it; false when the key belongs to neither.
    bool LocateKey(int32_t key, int* archive, uint32_t* localKey) const;
    KeyedPictureArchive& GetArchive(int archive) { return archives_[archive]; }

private:
    bool MeasureKey(int32_t key, int* archive, PictureRun& run);

    HeapBlock pool_;
    KeyedPictureArchive archives_[kArchiveCount];
};

extern PackPictureCache g_PackPictureCache;
extern StripPictureCache g_StripPictureCache;

// Draws the picture at (x, y) with Panel::BlitImage in the raster mode at the blend level; nothing
// when it cannot be fetched.
void DrawPicture(PictureCache& cache, int32_t id, int32_t x, int32_t y, int mode, Panel& panel, int level);
// Draws the picture scaled into (x, y, w, h) with Panel::StretchBlit in the raster mode.
void DrawPictureClipped(PictureCache& cache, int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, int mode,
                        Panel& panel);
// Draws the picture folded to at most w x h at (x, y) with Panel::BlitImage: its top rows, its left
// w / 2 columns and its right ones beside them, so that a frame made for a wider box (a marker)
// frames a narrower one. The size drawn; 0 x 0 when the picture cannot be fetched.
Point DrawPictureFolded(PictureCache& cache, int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, int mode,
                        Panel& panel);
// Copies a picture's pixels into a buffer of bufferSize bytes; the bytes copied, 0 on failure.
uint32_t CopyPicturePixels(PictureCache& cache, int32_t id, void* buffer, uint32_t bufferSize);
// The portrait of the key into a buffer (normally 115,200 bytes); zeroes when it is missing.
uint32_t ReadStripPicture(StripPictureCache& cache, int32_t key, void* buffer, uint32_t bufferSize);
