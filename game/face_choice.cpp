// The face choice screen, its overlay panels, the imported face's preview, the bitmap reader and the
// conversation around them.
#include "game/face_choice.h"

#include "info/file_chooser.h"

#include <algorithm>
#include <cstring>

#include "database/entities/owner.h"
#include "database/entities/racehorse.h"
#include "database/storage/static_objects.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/file.h"
#include "framework/raster.h"
#include "framework/strings.h"
#include "framework/wait.h"
#include "gamekit/buttons.h"
#include "gamekit/dialog_window.h"
#include "gamekit/frames.h"
#include "gamekit/modal.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/picture_cache.h"
#include "platform/platform.h"

// Lets the player choose his face, from pages of stock portraits or from a bitmap file.
// RunFaceChoice runs the modal screen, which ends with g_ModalResult 0 once a stock face is stored
// or 1 when the import is wanted; an import that is not accepted leads back to a new screen.
// ImportFaceBitmap reads and converts a file into the caller's buffer and leaves the black pixel
// flags in g_FaceBlackPixels, which RunFaceBitmapImport needs to decide whether to ask about black
// before it stores the picture.
BlackPixelFlags g_FaceBlackPixels;

namespace {

constexpr int32_t kFaceSize = 240;
constexpr int32_t kBmpStride = 720;   // 240 pixels of 3 bytes, already a multiple of 4
constexpr uint32_t kBmpPixelBytes = kBmpStride * kFaceSize;
constexpr uint32_t kBmpHeadersBytes = 54;
// The lowest bit of each five-bit channel (1 << 10 | 1 << 5 | 1): almost black, but not 0, so a
// copy that skips zero pixels still draws it.
constexpr uint16_t kBlackStandIn = 0x0421;

constexpr int32_t kScreenBackdrop = 1840;
constexpr int32_t kPreviewBackdrop = 1706;
constexpr int32_t kFirstCellFrame = 384;
constexpr int32_t kFaceOverlay = 49;
constexpr uint16_t kFaceChoiceFrameColour = 0x6800;
constexpr Point kPreviewAt{548, 20};
constexpr int32_t kPanelY = 272;
constexpr int32_t kCellSize = 120;

constexpr const char kFaceFolder[] = "Facecg";
constexpr const char kBmpFilter[] = "ＢＭＰﾌｧｲﾙ(*.bmp)";
constexpr const char kAllFilter[] = "すべてのﾌｧｲﾙ(*.*)";
constexpr const char kChoiceTitle[] = "ＢＭＰファイルの選択";

// Sprite-button pictures: resting face, pressed face.
const int32_t kPreviousFrames[] = {4561, 4562, 4562, 4561, kFrameListEnd};
const int32_t kNextFrames[] = {4563, 4564, 4564, 4563, kFrameListEnd};
const int32_t kImportFrames[] = {4565, 4566, 4566, 4565, kFrameListEnd};

// The messages of the guide's talk around the faces and the import of one.
constexpr uint32_t kMessageFaceRefused = 7003;
constexpr uint32_t kMessageTakeThisFace = 7004;
constexpr uint32_t kMessageBeforeFaces = 7010;
constexpr uint32_t kMessageChooseAFace = 7011;
constexpr uint32_t kMessageOfferImport = 7118;
constexpr uint32_t kMessageHearTheRules = 7119;
constexpr uint32_t kMessageCannotRead = 7120;
constexpr uint32_t kMessageWrongSize = 7121;
constexpr uint32_t kMessageTakeThisPicture = 7122;
constexpr uint32_t kMessageFirstRule = 7123;   // the rules, 7123-7126
constexpr uint32_t kMessageLastRule = 7126;
constexpr uint32_t kMessageNotTaken = 7126;
constexpr uint32_t kMessageKeepBlack = 7127;

uint32_t FaceChoiceGuide() { return SpecialSpeaker(0); }

// Built byte by byte, so the address needs no alignment. The casts come before the shifts because
// a top byte of 0x80 or more would not fit a signed int.
uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// A cell's rectangle in the overlay panels' coordinates.
Rect CellInPanel(int32_t cell) {
    // Two rows of six cells, 128 apart, which leaves 8 pixels between neighbours. Cell 7 is the
    // second of the lower row: x = 20 + 128 = 148, y = 132.
    return Rect{20 + 128 * (cell % 6), cell < 6 ? 4 : 132, kCellSize, kCellSize};
}

// The file choice of "Facecg": the bitmaps, or every file after the row that switches the filter.
std::string ChooseFaceFile() {
    static const FileFilter kFilters[2] = {{kBmpFilter, "*.bmp"}, {kAllFilter, "*"}};
    FileChoice choice;
    choice.title = kChoiceTitle;
    choice.folder = kFaceFolder;
    choice.filters = kFilters;
    choice.filterCount = 2;
    return ChooseFile(choice);
}

}  // namespace

// ---- Conversion and reading --------------------------------------------------------------------

void ConvertBmpRowToRgb555(int32_t count, const uint8_t* source, uint16_t* destination, BlackPixelFlags& flags) {
    for (int32_t i = 0; i < count; ++i, source += 3) {
        const uint8_t b = source[0], g = source[1], r = source[2];
        if (b == 0 && g == 0 && r == 0) {
            if (flags.firstBlack) {
                flags.firstBlack = 0;
                flags.transparentBlack = 1;
                destination[i] = 0;
                continue;
            }
            if (flags.transparentBlack) {
                destination[i] = 0;
                continue;
            }
        }
        const uint16_t v = static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
        destination[i] = v == 0 ? kBlackStandIn : v;
    }
}

// The rows go into a buffer of their own first, so on every failure `picture` and `flags` are left
// as they were.
int ReadFaceBitmapFile(const char* gamePath, uint16_t* picture, BlackPixelFlags& flags) {
    File file;
    if (!gamePath || !file.Open(gamePath, File::kReadOnly)) return kFaceBitmapCannotOpen;
    // The size the file really has bounds every read; the header's own size field is not used.
    const uint32_t fileSize = file.GetSize();
    uint8_t header[kBmpHeadersBytes] = {};
    if (fileSize < kBmpHeadersBytes || file.ReadAt(0, header, kBmpHeadersBytes) != kBmpHeadersBytes)
        return kFaceBitmapNotUsable;
    const uint16_t bits = Le16(header + 28);
    if (bits == 8) return kFaceBitmapEightBits;
    if (bits != 24) return kFaceBitmapNotUsable;
    // Read as signed: a bitmap stored top row first has a height of -240 and is refused here,
    // which the bottom-up copy below relies on.
    if (static_cast<int32_t>(Le32(header + 22)) != kFaceSize) return kFaceBitmapWrongHeight;
    if (static_cast<int32_t>(Le32(header + 18)) != kFaceSize) return kFaceBitmapWrongWidth;
    if (header[0] != 'B' || header[1] != 'M') return kFaceBitmapNotUsable;
    // The rows start where the header says (headers longer than 40 bytes put them further on) and
    // must lie whole inside the file.
    const uint32_t offset = Le32(header + 10);
    // The sum is made in 64 bits because an offset near the 32-bit limit would wrap round and pass
    // the test. With 172,800 bytes of pixels and the smallest offset, 54, a file needs at least
    // 172,854 bytes.
    if (offset < kBmpHeadersBytes || static_cast<uint64_t>(offset) + kBmpPixelBytes > fileSize)
        return kFaceBitmapNotUsable;
    SubHeapBuffer rows(g_WorkHeap, kBmpPixelBytes);
    if (!rows.Data() || file.ReadAt(offset, rows.Data(), kBmpPixelBytes) != kBmpPixelBytes) return kFaceBitmapNotUsable;
    file.Close();
    flags = BlackPixelFlags{};
    // Rows are stored bottom-up; the picture comes out top row first.
    for (int32_t i = 0; i < kFaceSize; ++i) {
        // Picture row 0 comes from stored row 239, at byte 172,080 of the buffer.
        const uint8_t* source = rows.Data() + kBmpStride * (kFaceSize - 1 - i);
        ConvertBmpRowToRgb555(kFaceSize, source, picture + kFaceSize * i, flags);
    }
    return kFaceBitmapRead;
}

std::vector<std::string> ListFaceFiles(bool allFiles) { return ListGameFiles(kFaceFolder, allFiles ? "*" : "*.bmp"); }

int ImportFaceBitmap(uint16_t* picture) {
    plat::Files* files = plat::Get().files;
    const std::string path = ChooseFaceFile();
    // Done before the cancel test, so the current folder is reset whether or not a file was
    // picked.
    if (files) files->ResetCurrentFolder();
    if (path.empty()) return kFaceBitmapCancelled;
    return ReadFaceBitmapFile(path.c_str(), picture, g_FaceBlackPixels);
}

// ---- Preview of an imported face ---------------------------------------------------------------

FacePreviewPanel::~FacePreviewPanel() { Hide(); }

// Only the pointer is kept: the pixels must outlive the panel's use of them. If the panel is
// already up, it is just redrawn with the new picture.
void FacePreviewPanel::ShowPicture(const uint16_t* face) {
    picture = face;
    if (flags & kWidgetShown) {
        Redraw();
        return;
    }
    Create(g_MainWindowId, 240, 0xA080, 519, 3, 280, 272, 0xFFFF);
    Show();
}

void FacePreviewPanel::Hide() {
    Widget::Hide();
    // Forgets the caller's buffer, so a later paint cannot read pixels that may be gone.
    picture = nullptr;
}

void FacePreviewPanel::Paint() {
    ScopedUpdateHold hold;
    DrawPicture(g_PackPictureCache, kPreviewBackdrop, 0, 0, kRasterCopy, *this, 1);
    // Pixels of 0 are not copied, so the backdrop shows through where the picture is transparent.
    if (picture) BlitImage(20, 16, kFaceSize, kFaceSize, kRasterCopyNonZero, picture, 1);
}

// ---- Face choice screen ------------------------------------------------------------------------

int32_t FaceCellAt(Point p) {
    // The right and lower edges do not belong to a cell, and the gaps between cells give -1. Cell
    // 0 takes x 20 to 139 and y 276 to 395; the lower row begins at y 404.
    for (int32_t cell = 0; cell < kFacesPerPage; ++cell) {
        const Rect r = FaceCellRect(cell);
        if (p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h) return cell;
    }
    return -1;
}

Rect FaceCellRect(int32_t cell) {
    Rect r = CellInPanel(cell);
    // The panels stand at x = 0, so only y differs between panel and screen coordinates.
    r.y += kPanelY;
    return r;
}

void FaceBackgroundPanel::Paint() {
    ScopedUpdateHold hold;
    Clear();
    for (int32_t cell = 0; cell < kFacesPerPage; ++cell) {
        const Rect r = CellInPanel(cell);
        // Five frames serve twelve cells: cells 0, 5 and 10 share picture 384. DrawPreview uses
        // the same formula, so the large face gets the frame of its cell.
        DrawPictureClipped(g_PackPictureCache, kFirstCellFrame + cell % 5, r.x, r.y, r.w, r.h, kRasterCopy, *this);
    }
}

void FaceThumbnailPanel::Paint() {
    ScopedUpdateHold hold;
    Clear();
    for (int32_t cell = 0; cell < kFacesPerPage; ++cell) {
        const Rect r = CellInPanel(cell);
        // With firstFace 12, cell 3 shows portrait 538 + 12 + 3 = 553. The overlay picture has to
        // follow, since it lies over the portrait.
        DrawPortraitScaled(*this, r.x, r.y, r.w, r.h, kFirstStockFace + firstFace + cell, kRasterCopyNonZero);
        DrawPictureClipped(g_PackPictureCache, kFaceOverlay, r.x, r.y, r.w, r.h, kRasterCopyNonZero, *this);
    }
}

void FaceFramePanel::Paint() {
    ScopedUpdateHold hold;
    Clear();
    const Rect r = CellInPanel(currentCell);
    DrawBox(r.x, r.y, r.w, r.h, 1, kRasterCopy, kFaceChoiceFrameColour);
    // One pixel larger on each side, 122 by 122 round 120 by 120. It reaches into the 8-pixel gap
    // without touching the next cell.
    DrawBox(r.x - 1, r.y - 1, r.w + 2, r.h + 2, 1, kRasterCopy, kFaceChoiceFrameColour);
}

FaceChoiceScreen::~FaceChoiceScreen() {
    Hide();
    FreeParts();
}

// Runs from Hide and again from the destructor, so every pointer is set to null once released. A
// button is taken out of the children before it is deleted, so that the screen keeps no pointer to
// it.
void FaceChoiceScreen::FreeParts() {
    for (SpriteButton*& b : buttons) {
        if (!b) continue;
        RemoveChild(b);
        delete b;
        b = nullptr;
    }
    for (int32_t i = 0; i < kStockFaceCount; ++i) {
        if (cache[i]) g_WorkHeap.Free(cache[i]);
        cache[i] = nullptr;
        cached[i] = 0;
    }
}

void FaceChoiceScreen::Show() {
    // A second Show would overwrite the cache and button pointers and lose what they own.
    if (flags & kWidgetShown) return;
    ScopedUpdateHold hold;
    Create(g_MainWindowId, 240, 0xA088, 0, 0, 800, 600, 0xFFFF);
    for (int32_t i = 0; i < kStockFaceCount; ++i) {
        // 48 caches of 115,200 bytes, about 5.5 million in all. A null result is allowed:
        // DrawPreview then composes that face afresh each time.
        cache[i] = static_cast<uint16_t*>(g_WorkHeap.Alloc(kFaceImageBytes));
        cached[i] = 0;
    }
    buttons[0] = new SpriteButton(static_cast<uint16_t>(kFacePreviousPageCommand), Rect{704, 527, 40, 64},
                                  Rect{0, 0, 40, 64}, 0xFFFF, 1, kPreviousFrames);
    buttons[1] = new SpriteButton(static_cast<uint16_t>(kFaceNextPageCommand), Rect{744, 527, 40, 64},
                                  Rect{0, 0, 40, 64}, 0xFFFF, 1, kNextFrames);
    buttons[2] = new SpriteButton(static_cast<uint16_t>(kFaceImportCommand), Rect{624, 527, 64, 64},
                                  Rect{0, 0, 64, 64}, 0xFFFF, 1, kImportFrames);
    for (SpriteButton* b : buttons) AddChild(b);
    // The buttons are new, so the next paint must save their backgrounds and draw them again.
    buttonsDrawn = 0;
    Widget::Show();
    // The panels paint from their own copies of the page and cell, which must be set before they
    // are shown.
    thumbnails.firstFace = firstFace;
    frame.currentCell = currentCell;
    FaceOverlayPanel* panels[3] = {&background, &thumbnails, &frame};
    for (int32_t i = 0; i < 3; ++i) {
        panels[i]->Create(g_MainWindowId, static_cast<uint16_t>(241 + i), 0x8080, 0, kPanelY, 800, 255, 0xFFFF);
        panels[i]->Show();
    }
}

void FaceChoiceScreen::Hide() {
    {
        // The hold covers the hiding of all four widgets and ends with this block, before the
        // parts are freed.
        ScopedUpdateHold hold;
        frame.Hide();
        thumbnails.Hide();
        background.Hide();
        Widget::Hide();
    }
    FreeParts();
}

void FaceChoiceScreen::DrawPreview() {
    // The cache goes by face alone, although the frame depends on the cell. That works because
    // firstFace moves in steps of 12, so a face always falls in the same cell.
    const int32_t face = firstFace + currentCell;
    ScopedUpdateHold hold;
    if (cache[face] && cached[face]) {
        BlitImage(kPreviewAt.x, kPreviewAt.y, kFaceSize, kFaceSize, kRasterCopy, cache[face], 1);
        return;
    }
    DrawBox(kPreviewAt.x, kPreviewAt.y, kFaceSize, kFaceSize, 0, kRasterCopy, 0);
    DrawPicture(g_PackPictureCache, kFirstCellFrame + currentCell % 5, kPreviewAt.x, kPreviewAt.y, kRasterCopy, *this,
                1);
    DrawPortrait(*this, kPreviewAt.x, kPreviewAt.y, kFirstStockFace + face, kRasterCopyNonZero);
    DrawPicture(g_PackPictureCache, kFaceOverlay, kPreviewAt.x, kPreviewAt.y, kRasterCopyNonZero, *this, 1);
    if (cache[face]) {
        // Reads the finished preview back from the screen, so it must follow every layer above.
        // The next visit to this face is then a single copy.
        ReadPixels(kPreviewAt.x, kPreviewAt.y, kFaceSize, kFaceSize, cache[face]);
        cached[face] = 1;
    }
}

void FaceChoiceScreen::SelectCell(int32_t cell) {
    if (cell < 0 || cell >= kFacesPerPage) return;
    ScopedUpdateHold hold;
    currentCell = cell;
    // The frame panel has its own copy of the cell, so both must change together.
    frame.currentCell = cell;
    frame.Redraw();
    DrawPreview();
}

void FaceChoiceScreen::TurnPage(int32_t step) {
    // The second addition is needed because a remainder keeps the sign: one page back from 0 gives
    // -12, then 36. One page on from 36 gives 48, then 0.
    firstFace = ((firstFace + step * kFacesPerPage) % kStockFaceCount + kStockFaceCount) % kStockFaceCount;
    ScopedUpdateHold hold;
    thumbnails.firstFace = firstFace;
    thumbnails.Redraw();
    // Comes after firstFace has changed, since it draws the preview of the new page's first face.
    SelectCell(0);
}

void FaceChoiceScreen::Paint() {
    ScopedUpdateHold hold;
    Clear();
    DrawPicture(g_PackPictureCache, kScreenBackdrop, 0, 260, kRasterCopy, *this, 1);
    DrawPreview();
    if (!buttonsDrawn) {
        // Saved after the backdrop is drawn and before the buttons are, so that the backgrounds
        // hold no button.
        SaveButtonBackgrounds(*this);
        for (SpriteButton* b : buttons)
            if (b) b->Redraw();
        buttonsDrawn = 1;
    }
}

void FaceChoiceScreen::OnTick(InputEvent& event) {
    const int32_t cell = FaceCellAt(event.pos);
    if (cell < 0) {
        AnimateChildButtons(*this, event);
        return;
    }
    // Moving the pointer onto a cell selects it without a click. The test keeps the preview from
    // being redrawn on every tick while the pointer rests there.
    if (cell != currentCell) SelectCell(cell);
}

void FaceChoiceScreen::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    switch (event.code) {
        case kFacePreviousPageCommand: TurnPage(-1); return;
        case kFaceNextPageCommand: TurnPage(1); return;
        case kFaceImportCommand: g_ModalResult = 1; return;
        default: break;
    }
    const int32_t cell = FaceCellAt(event.pos);
    WaitForRelease(g_MainWindowId);
    if (cell < 0) return;
    SelectCell(cell);
    // The portrait number, not the index: page start 24 and cell 5 give 538 + 29 = 567.
    const int32_t face = CurrentFace();
    Dialogue& d = GetDialogue();
    d.Open(FaceChoiceGuide());
    if (d.Ask(FaceChoiceGuide(), kMessageTakeThisFace)) {
        d.Close();
        // Ends the modal loop with the result for a stock face. After a no the result is left
        // alone and the screen stays up.
        g_ModalResult = 0;
        SetOwnerFace(kPlayerOwner, static_cast<uint32_t>(face));
        return;
    }
    d.Say(FaceChoiceGuide(), kMessageFaceRefused);
    d.Close();
}

// ---- The conversation --------------------------------------------------------------------------

int RunFaceChoice() {
    // The first screen has a block of its own, so its caches are back in the work heap before the
    // import takes buffers from that heap.
    int32_t result = 0;
    {
        FaceChoiceScreen screen;
        screen.Show();
        result = RunModal(g_MainWindowId);
        screen.Hide();
    }
    while (result == 1) {
        // A cancelled import returns 0 and a new screen opens at the first page. Result 1
        // therefore leaves the loop only through an accepted picture.
        if (OfferFaceBitmapImport() == 1) break;
        FaceChoiceScreen screen;
        screen.Show();
        result = RunModal(g_MainWindowId);
        screen.Hide();
    }
    return result == 1 ? 1 : 0;
}

namespace {

// What a picture must be before it can be read as a face.
void ExplainFaceBitmapRules(Dialogue& d) {
    for (uint32_t id = kMessageFirstRule; id <= kMessageLastRule; ++id) d.Say(FaceChoiceGuide(), id);
}

}  // namespace

int OfferFaceBitmapImport() {
    Dialogue& d = GetDialogue();
    d.Open(FaceChoiceGuide());
    d.Say(FaceChoiceGuide(), kMessageOfferImport);
    if (d.Ask(FaceChoiceGuide(), kMessageHearTheRules)) ExplainFaceBitmapRules(d);
    // The talk window stays open here; RunFaceBitmapImport expects that and closes it on every way
    // out.
    return RunFaceBitmapImport();
}

int RunFaceBitmapImport() {
    SubHeapBuffer buffer(g_WorkHeap, kFaceImageBytes + 2);
    uint16_t* picture = buffer.As<uint16_t>();
    Dialogue& d = GetDialogue();
    if (!picture) {
        // Nothing can be read without the buffer: the same way back as a cancelled choice.
        d.Say(FaceChoiceGuide(), kMessageChooseAFace);
        d.Close();
        return 0;
    }
    std::memset(picture, 0, kFaceImageBytes + 2);
    // Declared after the buffer, so it is destroyed first and never outlives the pixels it points
    // to.
    FacePreviewPanel preview;
    // The preview is modal: the talk window is opened again above it so that it can ask.
    auto showPreview = [&] {
        // Holds the updates so that closing, changing the preview and opening again appear as one
        // step.
        ScopedUpdateHold hold;
        d.Close();
        preview.Hide();
        preview.ShowPicture(picture);
        d.Open(FaceChoiceGuide());
    };
    int r = ImportFaceBitmap(picture);
    while (r != kFaceBitmapCancelled) {
        // Codes 1 to 3 share one message: a file that will not open, one of 8 bits and one that is
        // otherwise not usable.
        if (r >= kFaceBitmapCannotOpen && r <= kFaceBitmapNotUsable) {
            d.Say(FaceChoiceGuide(), kMessageCannotRead);
        } else if (r == kFaceBitmapWrongHeight || r == kFaceBitmapWrongWidth) {
            d.Say(FaceChoiceGuide(), kMessageWrongSize);
        } else if (r == kFaceBitmapRead) {
            showPreview();
            if (g_FaceBlackPixels.firstBlack == 0 && d.Ask(FaceChoiceGuide(), kMessageKeepBlack)) {
                for (uint32_t i = 0; i < kFaceImageBytes / 2; ++i)
                    if (picture[i] == 0) picture[i] = kBlackStandIn;
                showPreview();
            }
            if (d.Ask(FaceChoiceGuide(), kMessageTakeThisPicture)) {
                // The pixels are handed over before the owner is given face 593, so the number is
                // not set ahead of its picture.
                g_FacePictureBlock.Transfer(0, 0, picture, kFaceImageBytes);
                SetOwnerFace(kPlayerOwner, kImportedFace);
                d.Close();
                preview.Hide();
                return 1;
            }
            {
                // After a no the preview goes and the talk window is opened again, because the
                // reply and the next round speak through it.
                ScopedUpdateHold hold;
                d.Close();
                preview.Hide();
                d.Open(FaceChoiceGuide());
            }
            d.Say(FaceChoiceGuide(), kMessageNotTaken);
        }
        // A failed read does not write to the buffer, so it is cleared here to keep nothing of the
        // declined picture.
        std::memset(picture, 0, kFaceImageBytes + 2);
        r = ImportFaceBitmap(picture);
    }
    // Reached only when the file choice is cancelled; an accepted picture has already returned.
    d.Say(FaceChoiceGuide(), kMessageChooseAFace);
    d.Close();
    return 0;
}

void ChooseOwnerFace() {
    Dialogue& d = GetDialogue();
    // Speaks without opening the talk window, so the caller must have it open.
    d.Say(FaceChoiceGuide(), kMessageBeforeFaces);
    d.Say(FaceChoiceGuide(), kMessageChooseAFace);
    d.Close();
    // The result can be dropped because the face is stored at the moment it is accepted, on the
    // screen or in the import.
    RunFaceChoice();
}
