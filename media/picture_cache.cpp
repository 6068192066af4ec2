// The two picture caches: least-recently-used pictures packed into one memory pool each, the pack
// cache over the six picture packs and the strip cache over the two portrait archives, and the
// drawing operations that fetch through them.
#include "media/picture_cache.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "framework/layout_check.h"
#include "framework/widget.h"
#include "media/picture_limits.h"

PackPictureCache g_PackPictureCache;
StripPictureCache g_StripPictureCache;

namespace {

// First id of each pack, and one past the last id of the last.
constexpr int32_t kPackFirstIds[PackPictureCache::kPackCount + 1] = {0, 733, 2008, 3226, 4488, 5771, 6395};
const char* const kPackNames[PackPictureCache::kPackCount] = {
    "RZQDATA7.RZQ", "RZQDATAW.RZQ", "RZQDATAF.RZQ", "RZQDATAI.RZQ", "RZQDATAJ.RZQ", "RZQDATAB.RZQ",
};
const char* const kStripArchiveNames[StripPictureCache::kArchiveCount] = {"RZQDATA8.RZQ", "RZQDATA9.RZQ"};

}  // namespace

// ---- PictureCache ------------------------------------------------------------------------------

PictureCache::~PictureCache() { FreeAllRecords(); }

int PictureCache::InitPool(uint8_t* start, uint32_t size) {
    ++generation_;
    FreeAllRecords();
    lent_ = false;
    // Pixels are 16-bit values; an odd start would misplace every one of them.
    if (start != nullptr && reinterpret_cast<uintptr_t>(start) % alignof(uint16_t) != 0 && size > 0) {
        ++start;
        --size;
    }
    poolStart_ = start;
    poolSize_ = start != nullptr ? size : 0;
    freeBytes_ = poolSize_;
    return OpenSources();
}

void PictureCache::Term() {
    ++generation_;
    FreeAllRecords();
    CloseSources();
    // The pool belongs to whoever gave it; after Term nothing may be written into it.
    poolStart_ = nullptr;
    poolSize_ = 0;
    freeBytes_ = 0;
}

void PictureCache::FreeAllRecords() {
    CachedPicture* p = head_;
    while (p != nullptr) {
        CachedPicture* next = p->next;
        delete p;
        p = next;
    }
    head_ = tail_ = nullptr;
    count_ = 0;
    freeBytes_ = poolSize_;
}

void PictureCache::Unlink(CachedPicture* picture) {
    if (picture->prev) picture->prev->next = picture->next;
    else head_ = picture->next;
    if (picture->next) picture->next->prev = picture->prev;
    else tail_ = picture->prev;
    picture->prev = picture->next = nullptr;
}

void PictureCache::PushHead(CachedPicture* picture) {
    picture->prev = nullptr;
    picture->next = head_;
    if (head_) head_->prev = picture;
    head_ = picture;
    if (tail_ == nullptr) tail_ = picture;
}

void PictureCache::Evict(CachedPicture* picture) {
    uint8_t* start = picture->pixels;
    uint32_t bytes = picture->GetPixelBytes();
    uint8_t* usedEnd = poolStart_ + (poolSize_ - freeBytes_);
    // The pool stays packed from its start: everything above the picture moves down over it.
    if (start + bytes < usedEnd) std::memmove(start, start + bytes, static_cast<size_t>(usedEnd - (start + bytes)));
    freeBytes_ += bytes;
    for (CachedPicture* q = head_; q != nullptr; q = q->next) {
        if (q->pixels > start) q->pixels -= bytes;
    }
    Unlink(picture);
    delete picture;
    --count_;
}

CachedPicture* PictureCache::FindEvictable() const {
    const uint8_t* floor = nullptr;
    for (const CachedPicture* q = head_; q != nullptr; q = q->next) {
        if (q->held && (floor == nullptr || q->pixels > floor)) floor = q->pixels;
    }
    for (CachedPicture* q = tail_; q != nullptr; q = q->prev) {
        if (!q->held && (floor == nullptr || q->pixels > floor)) return q;
    }
    return nullptr;
}

bool PictureCache::ReservePoolSpace(uint32_t bytes) {
    while (freeBytes_ < bytes) {
        CachedPicture* victim = FindEvictable();
        if (victim == nullptr) return false;
        Evict(victim);
    }
    return true;
}

void PictureCache::Compact() {
    while (CachedPicture* victim = FindEvictable()) Evict(victim);
}

CachedPicture* PictureCache::FetchPicture(int32_t id) {
    CachedPicture* picture = FindOrLoad(id);
    if (picture == nullptr) ++failedFetches_;
    return picture;
}

CachedPicture* PictureCache::FindOrLoad(int32_t id) {
    if (lent_ || poolStart_ == nullptr || !IsValidId(id)) return nullptr;
    for (CachedPicture* p = head_; p != nullptr; p = p->next) {
        if (p->id == id) {
            if (p->held) return nullptr;   // its pixels are still being read
            if (p == head_) return p;
            Unlink(p);
            PushHead(p);
            return p;
        }
    }
    int32_t width = 0, height = 0;
    uint32_t bytes = GetPictureSize(id, &width, &height);
    // A picture the pool can never hold is refused before anything is evicted for it.
    if (bytes == 0 || bytes > poolSize_ ||
        !IsSanePictureSize(static_cast<uint32_t>(width), static_cast<uint32_t>(height), bytes)) {
        return nullptr;
    }
    CachedPicture* picture = new (std::nothrow) CachedPicture;
    if (picture == nullptr) return nullptr;
    if (!ReservePoolSpace(bytes)) {
        delete picture;
        return nullptr;
    }
    picture->width = width;
    picture->height = height;
    picture->pixels = poolStart_ + (poolSize_ - freeBytes_);
    picture->id = id;
    freeBytes_ -= bytes;
    picture->held = true;
    PushHead(picture);
    ++count_;
    ++reading_;
    int loaded = LoadPicture(id, *picture);
    --reading_;
    picture->held = false;
    // A picture whose pixels could not be read whole must not stay cached as if it had been.
    if (!loaded) {
        Evict(picture);
        return nullptr;
    }
    // Fetches made during the read may have used the picture since; it is still the one asked for.
    Unlink(picture);
    PushHead(picture);
    return picture;
}

uint32_t PictureCache::CopyPicturePixels(int32_t id, void* buffer, uint32_t bufferSize) {
    if (buffer == nullptr) return 0;
    CachedPicture* picture = FetchPicture(id);
    if (picture == nullptr) return 0;
    uint32_t bytes = picture->GetPixelBytes();
    if (bytes > bufferSize) return 0;
    std::memcpy(buffer, picture->pixels, bytes);
    return bytes;
}

// ---- PackPictureCache ----------------------------------------------------------------------------

bool PackPictureCache::LocatePicture(int32_t id, int* pack, int32_t* entry) {
    if (id < 0 || id >= kPictureCount) return false;
    int p = 0;
    while (id >= kPackFirstIds[p + 1]) ++p;
    if (pack) *pack = p;
    if (entry) *entry = id - kPackFirstIds[p];
    return true;
}

const char* PackPictureCache::GetPackFileName(int pack) {
    return pack >= 0 && pack < kPackCount ? kPackNames[pack] : nullptr;
}

int PackPictureCache::OpenSources() {
    for (int p = 0; p < kPackCount; ++p) {
        if (!packs_[p].Open(kPackNames[p])) return 0;
    }
    return 1;
}

void PackPictureCache::CloseSources() {
    for (PicturePack& pack : packs_) pack.Close();
}

uint32_t PackPictureCache::GetPictureSize(int32_t id, int32_t* width, int32_t* height) {
    int pack = 0;
    int32_t entry = 0;
    if (!LocatePicture(id, &pack, &entry)) {
        if (width) *width = 0;
        if (height) *height = 0;
        return 0;
    }
    return packs_[pack].GetEntrySize(entry, width, height);
}

int PackPictureCache::LoadPicture(int32_t id, CachedPicture& picture) {
    int pack = 0;
    int32_t entry = 0;
    if (!LocatePicture(id, &pack, &entry)) return 0;
    uint32_t bytes = picture.GetPixelBytes();
    return packs_[pack].ReadEntry(entry, picture.pixels, bytes) == bytes ? 1 : 0;
}

// ---- StripPictureCache ---------------------------------------------------------------------------

const char* StripPictureCache::GetArchiveFileName(int archive) {
    return archive >= 0 && archive < kArchiveCount ? kStripArchiveNames[archive] : nullptr;
}

void StripPictureCache::Init() {
    if (!pool_.bAlloc(kPoolBytes)) return;
    InitPool(pool_.GetData(), kPoolBytes);
    for (KeyedPictureArchive& a : archives_) {
        if (a.IsOpen()) a.ReadIndex();
    }
}

void StripPictureCache::Term() {
    pool_.Free();
    PictureCache::Term();
    for (KeyedPictureArchive& a : archives_) a.FreeIndex();
}

int StripPictureCache::OpenSources() {
    int ok = 1;
    for (int a = 0; a < kArchiveCount; ++a) {
        archives_[a].Close();
        if (!archives_[a].Open(kStripArchiveNames[a])) ok = 0;
    }
    return ok;
}

void StripPictureCache::CloseSources() {
    for (KeyedPictureArchive& a : archives_) a.Close();
}

bool StripPictureCache::LocateKey(int32_t key, int* archive, uint32_t* localKey) const {
    if (key < 0) return false;
    // Keys run on from the first archive into the second: everything up to the first archive's
    // last key is its own, the rest is counted again from 0 in the second.
    // Without the first archive's index the boundary is unknown: no key can be placed, and
    // counting from 0 would show the second archive's pictures for the first one's keys.
    int32_t n0 = archives_[0].GetRecordCount();
    if (n0 == 0) return false;
    uint64_t boundary = uint64_t{archives_[0].GetRecordKey(n0 - 1)} + 1;
    uint64_t k = static_cast<uint64_t>(key);
    if (k < boundary) {
        if (archive) *archive = 0;
        if (localKey) *localKey = static_cast<uint32_t>(k);
        return true;
    }
    int32_t n1 = archives_[1].GetRecordCount();
    if (n1 == 0 || k - boundary > archives_[1].GetRecordKey(n1 - 1)) return false;
    if (archive) *archive = 1;
    if (localKey) *localKey = static_cast<uint32_t>(k - boundary);
    return true;
}

int StripPictureCache::IsValidId(int32_t key) { return LocateKey(key, nullptr, nullptr) ? 1 : 0; }

bool StripPictureCache::MeasureKey(int32_t key, int* archive, PictureRun& run) {
    uint32_t local = 0;
    if (!LocateKey(key, archive, &local)) return false;
    // The strips go straight into the pool or the caller's buffer, so only the whole picture's
    // size is limited, by whoever receives it.
    return archives_[*archive].MeasureKey(local, KeyedPictureArchive::kNoStripLimit, run);
}

uint32_t StripPictureCache::GetPictureSize(int32_t key, int32_t* width, int32_t* height) {
    int archive = 0;
    PictureRun run;
    bool ok = MeasureKey(key, &archive, run);
    if (width) *width = ok ? run.width : 0;
    if (height) *height = ok ? run.height : 0;
    return ok ? run.bytes : 0;
}

int StripPictureCache::LoadPicture(int32_t key, CachedPicture& picture) {
    int archive = 0;
    PictureRun run;
    if (!MeasureKey(key, &archive, run) || run.width != picture.width || run.height != picture.height) return 0;
    uint8_t* out = picture.pixels;
    uint32_t left = run.bytes;
    for (int32_t s = 0; s < run.strips; ++s) {
        uint32_t got = archives_[archive].ReadStrip(run, s, out, left, nullptr);
        if (got == 0) return 0;
        out += got;
        left -= got;
    }
    return left == 0 ? 1 : 0;
}

uint32_t StripPictureCache::ReadStripPicture(int32_t key, void* buffer, uint32_t bufferSize) {
    if (buffer == nullptr) return 0;
    int archive = 0;
    PictureRun run;
    if (MeasureKey(key, &archive, run) && run.bytes <= bufferSize) {
        uint8_t* out = static_cast<uint8_t*>(buffer);
        uint32_t left = run.bytes;
        int32_t s = 0;
        for (; s < run.strips; ++s) {
            uint32_t got = archives_[archive].ReadStrip(run, s, out, left, nullptr);
            if (got == 0) break;
            out += got;
            left -= got;
        }
        if (s == run.strips) return run.bytes;
    }
    // A missing or damaged portrait reads as an empty (all transparent) one.
    std::memset(buffer, 0, bufferSize < kPortraitBytes ? bufferSize : kPortraitBytes);
    return 0;
}

uint32_t StripPictureCache::CopyPicturePixels(int32_t key, void* buffer, uint32_t bufferSize) {
    return ReadStripPicture(key, buffer, bufferSize);
}

// ---- Drawing -------------------------------------------------------------------------------------

void DrawPicture(PictureCache& cache, int32_t id, int32_t x, int32_t y, int mode, Panel& panel, int level) {
    CachedPicture* picture = cache.FetchPicture(id);
    if (picture == nullptr) return;
    const layout_check::SourceScope source(layout_check::SourceKind::kPicture, static_cast<uint32_t>(id));
    panel.BlitImage(x, y, picture->width, picture->height, mode, reinterpret_cast<const uint16_t*>(picture->pixels),
                    level);
}

void DrawPictureClipped(PictureCache& cache, int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, int mode,
                        Panel& panel) {
    CachedPicture* picture = cache.FetchPicture(id);
    if (picture == nullptr) return;
    const layout_check::SourceScope source(layout_check::SourceKind::kPicture, static_cast<uint32_t>(id));
    panel.BlitPart(x, y, w, h, mode, reinterpret_cast<const uint16_t*>(picture->pixels), picture->width,
                   picture->height);
}

Point DrawPictureFolded(PictureCache& cache, int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, int mode,
                        Panel& panel) {
    CachedPicture* picture = cache.FetchPicture(id);
    if (picture == nullptr || picture->width <= 0 || picture->height <= 0) return Point{0, 0};
    w = std::min(w, picture->width);
    h = std::min(h, picture->height);
    if (w <= 0 || h <= 0) return Point{0, 0};
    const int32_t left = w / 2;   // columns from the picture's left edge; the rest from its right
    const auto* pixels = reinterpret_cast<const uint16_t*>(picture->pixels);
    std::vector<uint16_t> folded(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int32_t row = 0; row < h; ++row)
        for (int32_t col = 0; col < w; ++col) {
            const int32_t from = col < left ? col : picture->width - (w - col);
            folded[static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(col)] =
                pixels[static_cast<size_t>(row) * static_cast<size_t>(picture->width) + static_cast<size_t>(from)];
        }
    const layout_check::SourceScope source(layout_check::SourceKind::kPicture, static_cast<uint32_t>(id));
    panel.BlitImage(x, y, w, h, mode, folded.data(), 1);
    return Point{w, h};
}

uint32_t CopyPicturePixels(PictureCache& cache, int32_t id, void* buffer, uint32_t bufferSize) {
    return cache.CopyPicturePixels(id, buffer, bufferSize);
}

uint32_t ReadStripPicture(StripPictureCache& cache, int32_t key, void* buffer, uint32_t bufferSize) {
    return cache.ReadStripPicture(key, buffer, bufferSize);
}
