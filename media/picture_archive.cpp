// Keyed picture archives: packed data files whose entry 0 indexes the strips that make up each
// keyed picture, the thirteen archives opened at start-up, and drawing a keyed picture.
#include "media/picture_archive.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "database/storage/static_objects.h"
#include "framework/display.h"
#include "framework/layout_check.h"
#include "framework/raster.h"
#include "framework/widget.h"
#include "media/picture_limits.h"

KeyedPictureArchive g_KeyedArchives[kKeyedArchiveCount];
KeyedPictureMemo g_RanchPictureMemo;

namespace {

const char* const kKeyedArchiveNames[kKeyedArchiveCount] = {
    "RZQDATA6.RZQ", "RZQDATAZ.RZQ", "RZQDATAK.RZQ", "RZQDATAL.RZQ", "RZQDATAM.RZQ",
    "RZQDATAN.RZQ", "RZQDATAO.RZQ", "RZQDATAP.RZQ", "RZQDATAQ.RZQ", "RZQDATAR.RZQ",
    "RZQDATAS.RZQ", "RZQDATAT.RZQ", "RZQDATAY.RZQ",
};

// The name the layout check gives a keyed picture: the last letter of its archive's file name
// ('?' for an archive outside the table) and the key.
uint32_t KeyedSource(const KeyedPictureArchive& archive, int32_t key) {
    const auto index = std::find_if(std::begin(g_KeyedArchives), std::end(g_KeyedArchives),
                                    [&](const KeyedPictureArchive& a) { return &a == &archive; }) -
                       std::begin(g_KeyedArchives);
    return layout_check::KeyedPictureId(GetKeyedArchiveLetter(static_cast<int>(index)), static_cast<uint32_t>(key));
}

// Draws the strips of one picture stacked downwards from (x, y), all inside one held update:
// `next(s, pixels, height)` hands over strip s, false when it cannot. The strips after one that
// fails are not drawn; false then.
template <typename NextStrip>
bool DrawStrips(Panel& panel, int32_t x, int32_t y, int32_t width, int32_t strips, int mode, uint32_t source,
                NextStrip next) {
    layout_check::SourceScope named(layout_check::SourceKind::kKeyedPicture, source);
    g_Display.HoldUpdates(0);
    bool whole = true;
    int64_t top = y;
    for (int32_t s = 0; s < strips; ++s) {
        const uint16_t* pixels = nullptr;
        int32_t height = 0;
        if (!next(s, pixels, height)) {
            whole = false;
            break;
        }
        named.PartAt(static_cast<int32_t>(top - y));
        panel.BlitImage(x, static_cast<int32_t>(top), width, height, mode, pixels, 1);
        top += height;
    }
    g_Display.HoldUpdates(1);
    return whole;
}

// Blits strips of the given heights, their pixels one under the other, stacked downwards from
// (x, y), all inside one held update.
void BlitStrips(Panel& panel, int32_t x, int32_t y, int32_t width, const int32_t* heights, int32_t strips, int mode,
                const uint16_t* pixels, uint32_t source) {
    DrawStrips(panel, x, y, width, strips, mode, source, [&](int32_t s, const uint16_t*& at, int32_t& height) {
        at = pixels;
        height = heights[s];
        pixels += static_cast<size_t>(width) * static_cast<size_t>(height);
        return true;
    });
}

uint32_t ArchiveLittle32(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

}  // namespace

int KeyedPictureArchive::ReadIndex() {
    FreeIndex();
    if (!IsOpen() || !IsValidEntry(0)) return 0;
    uint32_t size = GetEntrySize(0);
    uint64_t records = size / kRecordSize;
    // Record i describes entry i + 1, so an index longer than the directory can only be damage;
    // refusing it also bounds the table by the size of the file.
    if (records == 0 || records > static_cast<uint64_t>(GetEntryCount()) - 1) return 0;
    std::vector<uint8_t> raw(size);
    if (ReadEntry(0, raw.data(), size) != size) return 0;
    keys_.resize(static_cast<size_t>(records));
    widths_.resize(static_cast<size_t>(records));
    heights_.resize(static_cast<size_t>(records));
    for (size_t i = 0; i < records; ++i) {
        const uint8_t* r = raw.data() + i * kRecordSize;
        keys_[i] = ArchiveLittle32(r);
        widths_[i] = ArchiveLittle32(r + 4);
        heights_[i] = ArchiveLittle32(r + 8);
    }
    return 1;
}

bool KeyedPictureArchive::IsIndexWhole(uint32_t maxStripBytes) const {
    if (keys_.empty()) return false;
    // The directory ends where entry 0's data begins.
    const uint64_t dataStart = uint64_t{kHeaderSize} + uint64_t{kEntrySize} * static_cast<uint64_t>(GetEntryCount());
    struct Span {
        uint64_t from, to;
    };
    std::vector<Span> spans;
    spans.reserve(static_cast<size_t>(GetEntryCount()));
    bool coded = false;
    for (int32_t entry = 0; entry < GetEntryCount(); ++entry) {
        // The records' sizes are checked with their runs below.
        if (!IsValidEntry(entry)) return false;
        const uint64_t from = GetEntryOffset(entry);
        const uint64_t stored = GetEntryStoredSize(entry);
        if (from < dataStart) return false;
        coded = coded || stored != GetEntrySize(entry);
        if (stored != 0) spans.push_back({from, from + stored});
    }
    if (coded && !IsLiteralTableWhole()) return false;
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) {
        return a.from != b.from ? a.from < b.from : a.to < b.to;
    });
    // Walking up the data area, each entry starts where the ones before it end; only a copy of
    // the entry just passed may start on the same bytes.
    uint64_t covered = dataStart;
    for (size_t i = 0; i < spans.size(); ++i) {
        const bool sameBytes = i > 0 && spans[i].from == spans[i - 1].from && spans[i].to == spans[i - 1].to;
        if (!sameBytes && spans[i].from != covered) return false;
        covered = spans[i].to;
    }
    if (covered != GetOpenedSize()) return false;
    // Every key as its reader measures it; the keys ascending, a key seen again after another one
    // (a second run that no reader reaches) fails, and each key's first record is the one its
    // reader finds.
    PictureRun run;
    for (size_t r = 0; r < keys_.size(); r += static_cast<size_t>(run.strips)) {
        if (r > 0 && keys_[r] <= keys_[r - 1]) return false;
        if (!MeasureRun(static_cast<int32_t>(r), maxStripBytes, run)) return false;
    }
    return true;
}

std::string KeyedPictureArchive::FindStrayPicture(const std::vector<KeyedPictureRun>& pictures) const {
    size_t r = 0;
    auto picture = [](uint32_t key) { return "picture " + std::to_string(key); };
    for (const KeyedPictureRun& run : pictures) {
        for (uint64_t key = run.firstKey; key <= run.lastKey; ++key) {
            if (r < keys_.size() && keys_[r] < key) return picture(keys_[r]) + " is not one of its pictures";
            if (r == keys_.size() || keys_[r] != key) return picture(static_cast<uint32_t>(key)) + " is missing";
            // The strips of one key, their widths and heights as the records give them.
            const uint32_t width = widths_[r];
            uint64_t height = 0;
            bool sameWidth = true;
            for (; r < keys_.size() && keys_[r] == key; ++r) {
                sameWidth = sameWidth && widths_[r] == width;
                height += heights_[r];
            }
            if (!sameWidth || width != run.width || height != run.height)
                return picture(static_cast<uint32_t>(key)) + " is " + std::to_string(width) + " x " +
                       std::to_string(height) + ", not " + std::to_string(run.width) + " x " +
                       std::to_string(run.height);
        }
    }
    return r < keys_.size() ? picture(keys_[r]) + " is not one of its pictures" : std::string();
}

void KeyedPictureArchive::FreeIndex() {
    reported_.clear();
    keys_.clear();
    widths_.clear();
    heights_.clear();
    keys_.shrink_to_fit();
    widths_.shrink_to_fit();
    heights_.shrink_to_fit();
}

void KeyedPictureArchive::Close() {
    FreeIndex();
    File::Close();
}

int KeyedPictureArchive::Open(const char* name) {
    name_ = name ? name : "";
    return Archive::Open(name);
}

void KeyedPictureArchive::ReportUnreadable(uint32_t key) const {
    if (FindKey(key) < 0 || std::find(reported_.begin(), reported_.end(), key) != reported_.end()) return;
    reported_.push_back(key);
    std::fprintf(stderr, "RZQQV: picture %u of %s cannot be read; it is not drawn\n", static_cast<unsigned>(key),
                 name_.c_str());
}

int32_t KeyedPictureArchive::FindKey(uint32_t key) const {
    for (size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i] == key) return static_cast<int32_t>(i);
    }
    return -1;
}

bool KeyedPictureArchive::MeasureKey(uint32_t key, uint32_t maxStripBytes, PictureRun& run) const {
    run = PictureRun{};
    const int32_t first = FindKey(key);
    return first >= 0 && MeasureRun(first, maxStripBytes, run);
}

bool KeyedPictureArchive::MeasureRun(int32_t first, uint32_t maxStripBytes, PictureRun& run) const {
    run = PictureRun{};
    const uint32_t key = keys_[static_cast<size_t>(first)];
    uint32_t width = widths_[static_cast<size_t>(first)];
    uint64_t height = 0;
    int32_t strips = 0;
    for (size_t r = static_cast<size_t>(first); r < keys_.size() && keys_[r] == key; ++r, ++strips) {
        int32_t entry = static_cast<int32_t>(r) + 1;
        if (widths_[r] != width || !IsValidEntry(entry)) return false;
        uint32_t bytes = GetEntrySize(entry);
        if (bytes > maxStripBytes || !IsSanePictureSize(width, heights_[r], bytes)) return false;
        height += heights_[r];
    }
    if (height > kMaxPictureSide) return false;
    run.firstRecord = first;
    run.strips = strips;
    run.width = static_cast<int32_t>(width);
    run.height = static_cast<int32_t>(height);
    run.bytes = static_cast<uint32_t>(width * height * 2);
    return true;
}

uint32_t KeyedPictureArchive::ReadStrip(const PictureRun& run, int32_t s, void* buffer, uint32_t bufferSize,
                                        int32_t* stripHeight) {
    if (s < 0 || s >= run.strips || run.firstRecord < 0) return 0;
    size_t r = static_cast<size_t>(run.firstRecord) + static_cast<size_t>(s);
    if (r >= heights_.size()) return 0;
    uint32_t want = widths_[r] * heights_[r] * 2;
    if (want > bufferSize) return 0;
    uint32_t got = ReadEntry(static_cast<int32_t>(r) + 1, buffer, bufferSize);
    if (got != want) return 0;
    if (stripHeight) *stripHeight = static_cast<int32_t>(heights_[r]);
    return got;
}

const char* GetKeyedArchiveFileName(int index) {
    return index >= 0 && index < kKeyedArchiveCount ? kKeyedArchiveNames[index] : nullptr;
}

char GetKeyedArchiveLetter(int index) {
    const char* name = GetKeyedArchiveFileName(index);
    const char* dot = name ? std::strchr(name, '.') : nullptr;
    return dot && dot > name ? dot[-1] : '?';
}

void OpenKeyedArchive(KeyedPictureArchive& archive, const char* fileName) {
    g_RanchPictureMemo.Clear();
    archive.Close();
    if (!archive.Open(fileName)) return;
    archive.ReadIndex();
}

void OpenKeyedArchives() {
    for (int i = 0; i < kKeyedArchiveCount; ++i) OpenKeyedArchive(g_KeyedArchives[i], kKeyedArchiveNames[i]);
}

void CloseKeyedArchives() {
    g_RanchPictureMemo.Clear();
    for (int i = kFacilityArchiveType1; i < kKeyedArchiveCount; ++i) g_KeyedArchives[i].Close();
    g_KeyedArchives[kSceneArchive].Close();
    g_KeyedArchives[kTitleArchive].Close();
}

namespace {

// Reads every strip of a measured run, one under the other, into `pixels` (run.bytes / 2 values)
// and their heights into `heights`; false when one cannot be read whole.
bool ReadPictureRun(KeyedPictureArchive& archive, const PictureRun& run, uint16_t* pixels,
                    std::vector<int32_t>& heights) {
    heights.assign(static_cast<size_t>(run.strips), 0);
    const size_t count = run.bytes / 2;
    size_t at = 0;
    for (int32_t s = 0; s < run.strips; ++s) {
        const uint32_t room = static_cast<uint32_t>((count - at) * 2);
        if (!archive.ReadStrip(run, s, pixels + at, room, &heights[static_cast<size_t>(s)])) return false;
        at += static_cast<size_t>(run.width) * static_cast<size_t>(heights[static_cast<size_t>(s)]);
    }
    return true;
}

// A picture that cannot be read whole is drawn not at all, and named once on stderr. One drawn
// over what lies under it (the plain copy) leaves its rectangle in the window's ground, colour 0 as
// a cleared window has it: the screen it was to cover (the title's buttons under the editors'
// backdrop) must not show through looking live. One drawn see-through leaves what lies under it.
void DrawUnreadable(KeyedPictureArchive& archive, int32_t key, const PictureRun& run, int32_t x, int32_t y, int mode,
                    Panel& panel) {
    archive.ReportUnreadable(static_cast<uint32_t>(key));
    if (mode != kRasterCopy) return;
    const LineStyle style = panel.lineStyle;
    g_Display.HoldUpdates(0);
    panel.DrawBox(x, y, run.width, run.height, 0, kRasterCopy, 0);
    g_Display.HoldUpdates(1);
    panel.lineStyle = style;
}

// Reads strip s of the run into the strip buffer; false when it cannot be read whole.
bool ReadIntoStripBuffer(KeyedPictureArchive& archive, const PictureRun& run, int32_t s, uint16_t* buffer,
                         int32_t& height) {
    return archive.ReadStrip(run, s, buffer, kStripBufferBytes, &height) != 0;
}

// Draws a measured picture through the one strip buffer (kStripBufferBytes), so that no picture
// costs more memory than its largest strip, and none is left half drawn:
// - one that fits the buffer whole is read whole, then drawn;
// - one copied over what lies under it is drawn strip by strip inside one held update, and a strip
//   that cannot be read has the whole rectangle filled with the ground before the update is let go,
//   so the window never shows the strips above it;
// - one drawn see-through, which no fill can take back, has every strip read once to prove it
//   before any is drawn, then read again to be drawn.
void DrawThroughStripBuffer(KeyedPictureArchive& archive, int32_t key, const PictureRun& run, int32_t x, int32_t y,
                            int mode, Panel& panel, uint16_t* buffer) {
    const uint32_t source = KeyedSource(archive, key);
    if (run.bytes <= kStripBufferBytes) {
        std::vector<int32_t> heights;
        if (ReadPictureRun(archive, run, buffer, heights))
            BlitStrips(panel, x, y, run.width, heights.data(), run.strips, mode, buffer, source);
        else
            DrawUnreadable(archive, key, run, x, y, mode, panel);
        return;
    }
    if (mode != kRasterCopy) {
        for (int32_t s = 0, height = 0; s < run.strips; ++s) {
            if (!ReadIntoStripBuffer(archive, run, s, buffer, height)) {
                DrawUnreadable(archive, key, run, x, y, mode, panel);
                return;
            }
        }
    }
    g_Display.HoldUpdates(0);
    const bool whole = DrawStrips(panel, x, y, run.width, run.strips, mode, source,
                                  [&](int32_t s, const uint16_t*& pixels, int32_t& height) {
                                      pixels = buffer;
                                      return ReadIntoStripBuffer(archive, run, s, buffer, height);
                                  });
    // See-through, a strip fails here only when its file failed between the two reads.
    if (!whole) DrawUnreadable(archive, key, run, x, y, mode, panel);
    g_Display.HoldUpdates(1);
}

}  // namespace

void DrawPictureByKey(KeyedPictureArchive& archive, int32_t key, int32_t x, int32_t y, int mode, Panel& panel) {
    PictureRun run;
    if (key < 0) return;
    if (!archive.MeasureKey(static_cast<uint32_t>(key), kStripBufferBytes, run)) {
        archive.ReportUnreadable(static_cast<uint32_t>(key));
        return;
    }
    void* buffer = g_ScratchHeap.Alloc(kStripBufferBytes);
    if (buffer == nullptr) return;
    // The scratch sub-heap hands out byte addresses; pixels need an even one.
    if (reinterpret_cast<uintptr_t>(buffer) % alignof(uint16_t) == 0)
        DrawThroughStripBuffer(archive, key, run, x, y, mode, panel, static_cast<uint16_t*>(buffer));
    g_ScratchHeap.Free(buffer);
}

void KeyedPictureMemo::Draw(KeyedPictureArchive& archive, int32_t key, int32_t x, int32_t y, int mode,
                            Panel& panel) {
    bool drewPlain = false;
    DrawKept(archive, key, x, y, mode, panel, drewPlain);
}

const KeyedPictureMemo::Kept* KeyedPictureMemo::DrawKept(KeyedPictureArchive& archive, int32_t key, int32_t x,
                                                         int32_t y, int mode, Panel& panel, bool& drewPlain) {
    drewPlain = false;
    if (key < 0) return nullptr;
    for (Kept& kept : pictures_) {
        if (kept.archive != &archive || kept.key != key) continue;
        kept.drawn = true;
        BlitStrips(panel, x, y, kept.width, kept.stripHeights.data(), static_cast<int32_t>(kept.stripHeights.size()),
                   mode, kept.pixels.get(), KeyedSource(archive, key));
        return &kept;
    }
    PictureRun run;
    if (!archive.MeasureKey(static_cast<uint32_t>(key), kStripBufferBytes, run)) {
        archive.ReportUnreadable(static_cast<uint32_t>(key));
        return nullptr;
    }
    Kept kept;
    kept.archive = &archive;
    kept.key = key;
    kept.width = run.width;
    kept.height = run.height;
    kept.pixelCount = run.bytes / 2;
    kept.pixels.reset(new uint16_t[kept.pixelCount]);
    if (!ReadPictureRun(archive, run, kept.pixels.get(), kept.stripHeights)) {
        DrawUnreadable(archive, key, run, x, y, mode, panel);
        drewPlain = true;
        return nullptr;
    }
    kept.drawn = true;
    pictures_.push_back(std::move(kept));
    const Kept& added = pictures_.back();
    BlitStrips(panel, x, y, added.width, added.stripHeights.data(), run.strips, mode, added.pixels.get(),
               KeyedSource(archive, key));
    return &added;
}

bool KeyedPictureMemo::KeepsScene(const std::vector<SceneDraw>& draws, const Panel& panel,
                                  const PanelPlace& place) const {
    // Each picture draws inside an update hold of its own; only where an outer hold (the display's
    // or the target widget's) already joins them into one update may one copy stand for them all.
    const bool joined = g_Display.holdCount > 0 || (panel.target && panel.target->holdCount > 0);
    return joined && !draws.empty() && draws == sceneDraws_ && place == scenePlace_;
}

bool KeyedPictureMemo::CoversPanel(const std::vector<SceneDraw>& draws, const Panel& panel) const {
    const PanelPlace place = panel.GetPlace();
    if (!KeepsScene(draws, panel, place) || place.imageW <= 0 || place.imageH <= 0) return false;
    // The image in the panel's coordinates: the copy reaches all of it when both the kept
    // rectangle and the view hold it.
    const Rect image{-place.x, -place.y, place.imageW, place.imageH};
    const Rect view{place.viewX, place.viewY, place.viewW, place.viewH};
    return RectsEqual(IntersectRects(image, sceneRect_), image) && RectsEqual(IntersectRects(image, view), image);
}

void KeyedPictureMemo::DrawScene(const std::vector<SceneDraw>& draws, Panel& panel) {
    const PanelPlace place = panel.GetPlace();
    if (KeepsScene(draws, panel, place)) {
        for (const SceneDraw& d : draws)
            for (Kept& kept : pictures_)
                if (kept.archive == d.archive && kept.key == d.key) kept.drawn = true;
        DropUndrawn();
        Widget* target = panel.target;
        const bool covers = CoversPanel(draws, panel) && target;
        g_Display.HoldUpdates(0);
        if (covers && g_Display.ContentTagOf(target->region) == sceneTag_) {
            // The image holds the scene already (handed out again as it was): it is only marked
            // for repaint, all of it, as the copy would mark it.
            target->InvalidateRect(Rect{0, 0, target->region.imageW, target->region.imageH});
        } else {
            panel.BlitImage(sceneRect_.x, sceneRect_.y, sceneRect_.w, sceneRect_.h, kRasterCopy, scenePixels_.data(),
                            1);
            // The image now holds the kept scene and nothing else, as every image the scene
            // covered from this place does.
            if (covers) g_Display.TagImage(target->region, sceneTag_);
        }
        g_Display.HoldUpdates(1);
        return;
    }
    ForgetScene();
    // What the panel can draw on, in its own coordinates: a picture reaching past it is cut alike
    // both times.
    const Rect drawable = IntersectRects(Rect{place.viewX, place.viewY, place.viewW, place.viewH},
                                         Rect{-place.x, -place.y, place.imageW, place.imageH});
    bool whole = !draws.empty() && draws.front().mode == kRasterCopy;
    Rect first{0, 0, 0, 0};
    for (size_t i = 0; i < draws.size(); ++i) {
        const SceneDraw& d = draws[i];
        bool drewPlain = false;
        const Kept* kept = DrawKept(*d.archive, d.key, d.x, d.y, d.mode, panel, drewPlain);
        if (drewPlain) whole = false;
        if (i == 0) {
            if (!kept) {
                whole = false;
                continue;
            }
            first = Rect{d.x, d.y, kept->width, kept->height};
        } else if (kept) {
            const Rect area = IntersectRects(Rect{d.x, d.y, kept->width, kept->height}, drawable);
            if (!RectsEqual(UnionRects(first, area), first)) whole = false;
        }
    }
    DropUndrawn();
    if (!whole || first.IsEmpty()) return;
    sceneDraws_ = draws;
    scenePlace_ = place;
    sceneRect_ = first;
    sceneTag_ = g_Display.NewContentTag();
    // The buffer of the scene before is reused as it is: a read of the whole rectangle writes
    // every pixel, and only a partial one needs the rest cleared to 0 first.
    scenePixels_.resize(static_cast<size_t>(first.w) * static_cast<size_t>(first.h));
    if (!panel.ReadPixels(first.x, first.y, first.w, first.h, scenePixels_.data())) {
        std::fill(scenePixels_.begin(), scenePixels_.end(), uint16_t{0});
        panel.ReadPixels(first.x, first.y, first.w, first.h, scenePixels_.data());
    }
}

void KeyedPictureMemo::ForgetScene() {
    sceneDraws_.clear();
    scenePlace_ = PanelPlace{};
    sceneRect_.SetZero();
    // The pixels' buffer stays, unused, for the next scene (of the same size every time, so it is
    // neither cleared nor faulted in again); Clear frees it.
}

void KeyedPictureMemo::DropUndrawn() {
    std::erase_if(pictures_, [](const Kept& kept) { return !kept.drawn; });
    for (Kept& kept : pictures_) kept.drawn = false;
}

void KeyedPictureMemo::Clear() {
    pictures_.clear();
    pictures_.shrink_to_fit();
    ForgetScene();
    std::vector<uint16_t>().swap(scenePixels_);
}
