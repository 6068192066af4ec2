// Keyed picture archives: packed data files whose entry 0 indexes the strips that make up each
// keyed picture, the thirteen archives opened at start-up, and drawing a keyed picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/archive.h"
#include "framework/geometry.h"
#include "framework/widget.h"
#include "media/picture_limits.h"

class Panel;

// Where the strips of one keyed picture lie, checked against the archive before any is read.
struct PictureRun {
    int32_t firstRecord = -1;   // index record of the top strip (entry firstRecord + 1)
    int32_t strips = 0;
    int32_t width = 0;          // every strip has this width
    int32_t height = 0;         // the strips' heights added up
    uint32_t bytes = 0;         // width x height x 2
};

// A run of keys of one keyed archive whose pictures share one size.
struct KeyedPictureRun {
    uint32_t firstKey = 0, lastKey = 0;
    uint32_t width = 0, height = 0;
};

class KeyedPictureArchive : public Archive {
public:
    static constexpr uint32_t kRecordSize = 12;
    // The strip limit of a reader that reads a picture whole, with no strip buffer (the portraits).
    static constexpr uint32_t kNoStripLimit = 0xFFFFFFFFu;

    // Archive::Open, keeping the file's name for the report of a picture that cannot be read.
    int Open(const char* name);
    // Reads entry 0 into the index (size / 12 records of {key, width, height}). Refuses, leaving
    // the index empty, an index that cannot be read or that names more strips than the file has.
    int ReadIndex();
    void FreeIndex();
    // After ReadIndex, without reading a picture:
    // - every record's entry lies in the file's data area (behind the directory) and holds exactly
    //   its strip's width x height x 2 bytes;
    // - the entries' stored bytes tile the data area up to the file's end: none overlaps another
    //   unless it is that same entry's copy, and none leaves a gap (a stored size cut short);
    // - the keys come in ascending order, each key's strips one run, and every key measures as
    //   MeasureKey with the reader's maxStripBytes measures it;
    // - when an entry is coded, the literal table holds every byte value once.
    // A file cut short, an index decoded through a damaged literal table, an entry's offset or
    // stored size gone astray, a record's key or sides changed or a damaged literal table fails it.
    bool IsIndexWhole(uint32_t maxStripBytes) const;
    // After ReadIndex, against the pictures the archive is to hold (runs of keys, ascending, none
    // overlapping): the first difference, as "picture K ..." words, or empty when the index holds
    // every key of the runs, no other key, and each key's strips make a picture of its run's width
    // and height. A strip moved to a free key, a key that no picture of the list has, or a picture
    // that lost a strip shows here although the index is whole.
    std::string FindStrayPicture(const std::vector<KeyedPictureRun>& pictures) const;
    // Frees the index and closes the file.
    void Close();

    int32_t GetRecordCount() const { return static_cast<int32_t>(keys_.size()); }
    uint32_t GetRecordKey(int32_t record) const { return keys_[static_cast<size_t>(record)]; }
    // The first record with the key, or -1.
    int32_t FindKey(uint32_t key) const;
    // Finds the key's strips and checks them all: equal widths, each strip's entry exactly its
    // width x height x 2 bytes and at most maxStripBytes, the whole picture of a sane size. False
    // (and nothing to draw) for a missing key or any bad strip.
    bool MeasureKey(uint32_t key, uint32_t maxStripBytes, PictureRun& run) const;
    // Reads strip s of a measured run into the buffer; its height goes to *stripHeight. 0 when the
    // strip cannot be read whole.
    uint32_t ReadStrip(const PictureRun& run, int32_t s, void* buffer, uint32_t bufferSize,
                       int32_t* stripHeight);
    // A key the index holds whose picture could not be read: named on stderr, once per key while
    // the index stays read. A key the index does not hold is not reported.
    void ReportUnreadable(uint32_t key) const;

private:
    // MeasureKey from the key's first record.
    bool MeasureRun(int32_t first, uint32_t maxStripBytes, PictureRun& run) const;

    std::string name_;
    mutable std::vector<uint32_t> reported_;
    std::vector<uint32_t> keys_;
    std::vector<uint32_t> widths_;
    std::vector<uint32_t> heights_;
};

// The thirteen keyed picture archives, in the order start-up opens them.
enum KeyedArchiveIndex : int {
    kSceneArchive = 0,        // RZQDATA6.RZQ: backgrounds of scenes, events, lists and screens
    kTitleArchive,            // RZQDATAZ.RZQ: title, menu, new-game, editor and owner-versus screens
    kFacilityArchiveType1,    // RZQDATAK.RZQ: ranch buildings of facility type 1
    kFacilityArchiveType2,    // RZQDATAL.RZQ
    kFacilityArchiveType6,    // RZQDATAM.RZQ
    kFacilityArchiveType7,    // RZQDATAN.RZQ
    kFacilityArchiveType8,    // RZQDATAO.RZQ
    kFacilityArchiveType9,    // RZQDATAP.RZQ
    kFacilityArchiveType10,   // RZQDATAQ.RZQ
    kFacilityArchiveType11,   // RZQDATAR.RZQ
    kFacilityArchiveOther,    // RZQDATAS.RZQ: the other facility types
    kHorsePictureArchive,     // RZQDATAT.RZQ: horse pictures (racehorses, stallions)
    kHorseFigureArchive,      // RZQDATAY.RZQ: small horse figures
    kKeyedArchiveCount
};

extern KeyedPictureArchive g_KeyedArchives[kKeyedArchiveCount];

// The file name of a keyed archive ("RZQDATA6.RZQ", ...); null outside the table.
const char* GetKeyedArchiveFileName(int index);
// The letter that ends a keyed archive's name ('6' for RZQDATA6.RZQ), by which the layout check
// and the data set's description name it; '?' outside the table.
char GetKeyedArchiveLetter(int index);

// Opens the file and reads its index; a file that cannot be opened leaves the archive empty.
void OpenKeyedArchive(KeyedPictureArchive& archive, const char* fileName);
// Start-up: all thirteen in table order. Shutdown: K to T and Y, then 6, then Z.
void OpenKeyedArchives();
void CloseKeyedArchives();

// Draws the strips of the key stacked downwards from (x, y) with the raster mode, inside one held
// display update, through one 65,552-byte buffer from the scratch sub-heap. Nothing is drawn for a
// missing key, a bad picture or when the buffer cannot be had; a picture whose strip cannot be read
// is named once on stderr and none of it reaches the window: its rectangle is left in the ground
// colour 0 when it was to be copied over what lies under it, and as it was when drawn see-through
// (whose strips are read once before any is drawn).
void DrawPictureByKey(KeyedPictureArchive& archive, int32_t key, int32_t x, int32_t y, int mode, Panel& panel);

// One picture of a scene: what KeyedPictureMemo::Draw is given.
struct SceneDraw {
    KeyedPictureArchive* archive = nullptr;
    int32_t key = -1;
    int32_t x = 0, y = 0;
    int mode = 0;
    bool operator==(const SceneDraw&) const = default;
};

// Keyed pictures kept decoded for a scene that is painted again and again with the same pictures
// (the ranch behind the main screen is rebuilt every week): a picture is read from its archive
// once and drawn from memory after that, exactly as DrawPictureByKey draws it.
class KeyedPictureMemo {
public:
    // Draws like DrawPictureByKey, through the kept pixels when the archive and key were drawn
    // before; a picture that cannot be read whole is not kept and not drawn, as DrawPictureByKey
    // leaves it.
    void Draw(KeyedPictureArchive& archive, int32_t key, int32_t x, int32_t y, int mode, Panel& panel);
    // Draws a whole scene in order, then frees the pictures it did not use (DropUndrawn). When the
    // first picture is copied whole and every other one lies inside it, what the scene leaves on
    // the panel depends on nothing else: the composed pixels are kept with the list, and the same
    // list drawn again onto a panel placed the same way gets them back in one copy.
    void DrawScene(const std::vector<SceneDraw>& draws, Panel& panel);
    // True when DrawScene of these draws onto the panel, called now, would be that one copy and
    // it would write every pixel of the panel's image.
    bool CoversPanel(const std::vector<SceneDraw>& draws, const Panel& panel) const;
    // Frees the pictures not drawn since the last call, so that only the current scene's stay.
    void DropUndrawn();
    void Clear();
    size_t GetCount() const { return pictures_.size(); }
    bool HasScene() const { return !sceneDraws_.empty(); }

private:
    struct Kept {
        const KeyedPictureArchive* archive = nullptr;
        int32_t key = -1;
        int32_t width = 0;
        int32_t height = 0;
        std::vector<int32_t> stripHeights;
        // Filled strip by strip by the decoder, so not cleared first.
        std::unique_ptr<uint16_t[]> pixels;
        size_t pixelCount = 0;
        bool drawn = false;
    };
    // Draw, telling what was drawn: null for nothing kept; drewPlain when what a picture that
    // cannot be read leaves was drawn without being kept.
    const Kept* DrawKept(KeyedPictureArchive& archive, int32_t key, int32_t x, int32_t y, int mode, Panel& panel,
                         bool& drewPlain);
    void ForgetScene();
    // The kept scene stands for these draws onto the panel placed so (see DrawScene).
    bool KeepsScene(const std::vector<SceneDraw>& draws, const Panel& panel, const PanelPlace& place) const;

    std::vector<Kept> pictures_;
    // The last scene kept whole: its draws, the panel's place and the first picture's rectangle
    // with what the scene left there. Clear (the archives reopening, a game loaded) forgets it.
    std::vector<SceneDraw> sceneDraws_;
    PanelPlace scenePlace_;
    Rect sceneRect_{0, 0, 0, 0};
    std::vector<uint16_t> scenePixels_;
    // The name of what an image the kept scene covers holds (see Display::TagImage).
    uint64_t sceneTag_ = 0;
};

// The pictures of the ranch scene; cleared when the archives close and when a game starts or is
// loaded.
extern KeyedPictureMemo g_RanchPictureMemo;
