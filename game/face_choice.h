// The player's face: one of the 48 stock faces chosen on a paged thumbnail screen, or a picture of
// his own imported from a 24-bit bitmap file of 240 x 240 pixels in the folder "Facecg".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/widget.h"

class SpriteButton;

constexpr int32_t kFirstStockFace = 538;
constexpr int32_t kStockFaceCount = 48;
constexpr int32_t kFacesPerPage = 12;
constexpr int32_t kImportedFace = 593;
constexpr uint32_t kFaceImageBytes = 240 * 240 * 2;

// Commands of the face choice screen's buttons.
constexpr uint32_t kFacePreviousPageCommand = 1793;
constexpr uint32_t kFaceNextPageCommand = 1794;
constexpr uint32_t kFaceImportCommand = 1795;

// Results of ImportFaceBitmap and ReadFaceBitmapFile.
enum FaceBitmapResult : int {
    kFaceBitmapCancelled = 0,
    kFaceBitmapCannotOpen = 1,
    kFaceBitmapEightBits = 2,
    kFaceBitmapNotUsable = 3,   // another depth, no "BM", or anything else wrong with the file
    kFaceBitmapWrongHeight = 4,
    kFaceBitmapWrongWidth = 5,
    kFaceBitmapRead = 6,
};

// The two flags of the pixel conversion, both 1 before a picture is converted: the first pure black
// pixel clears firstBlack and sets transparentBlack, after which every pure black pixel becomes 0.
struct BlackPixelFlags {
    int firstBlack = 1;
    int transparentBlack = 1;
};
// The flags of the last picture ImportFaceBitmap read.
extern BlackPixelFlags g_FaceBlackPixels;

// Converts `count` pixels of blue, green and red bytes into RGB555. Pure black follows the flags;
// any other colour that rounds to 0 becomes 0x0421, so it never turns transparent.
void ConvertBmpRowToRgb555(int32_t count, const uint8_t* source, uint16_t* destination, BlackPixelFlags& flags);

// Reads the bitmap at a game path into `picture` (at least 115,200 bytes, top row first); the
// result code, 6 on success. Checks in order: 8 bits (2), not 24 bits (3), height (4), width (5),
// the file type (3); then the pixel rows must lie whole inside the file at the header's offset (3).
int ReadFaceBitmapFile(const char* gamePath, uint16_t* picture, BlackPixelFlags& flags);

// The names the file chooser offers in "Facecg": "*.bmp" or, with allFiles, every file.
std::vector<std::string> ListFaceFiles(bool allFiles);

// Lets the player pick a file of "Facecg" and reads it into `picture`; 0 when the choice was
// cancelled, else the code of ReadFaceBitmapFile.
int ImportFaceBitmap(uint16_t* picture);

// The large picture beside the face choice while an imported face is looked at.
class FacePreviewPanel : public Widget {
public:
    ~FacePreviewPanel() override;
    void ShowPicture(const uint16_t* face);
    void Hide() override;
    void Paint() override;

    const uint16_t* picture = nullptr;
};

// The overlay panels of the face choice screen (they take no clicks).
class FaceOverlayPanel : public Widget {
public:
    int OnLeftButton(InputEvent&) override { return 0; }
};
class FaceBackgroundPanel : public FaceOverlayPanel {
public:
    void Paint() override;
};
class FaceThumbnailPanel : public FaceOverlayPanel {
public:
    void Paint() override;
    int32_t firstFace = 0;
};
class FaceFramePanel : public FaceOverlayPanel {
public:
    void Paint() override;
    int32_t currentCell = 0;
};

// The cell of a page under a point of the screen, -1 for none; and a cell's place on the screen.
int32_t FaceCellAt(Point screenPoint);
Rect FaceCellRect(int32_t cell);

class FaceChoiceScreen : public Widget {
public:
    ~FaceChoiceScreen() override;

    void Show() override;
    void Hide() override;
    void OnNotify(InputEvent& event) override;
    void OnTick(InputEvent& event) override;
    void Paint() override;
    int OnRightButton(InputEvent& event) override { return SwallowEvent(event); }

    // Turns to the page before or after the current one (wrapping round the four pages).
    void TurnPage(int32_t step);
    void SelectCell(int32_t cell);
    int32_t CurrentFace() const { return kFirstStockFace + firstFace + currentCell; }

    int32_t firstFace = 0;
    int32_t currentCell = 0;
    int buttonsDrawn = 0;
    // Preview caches from the work heap; a face without one is drawn from the pictures each time.
    uint16_t* cache[kStockFaceCount] = {};
    uint8_t cached[kStockFaceCount] = {};
    FaceBackgroundPanel background;
    FaceThumbnailPanel thumbnails;
    FaceFramePanel frame;
    SpriteButton* buttons[3] = {};

private:
    void DrawPreview();
    void FreeParts();
};

// The face choice: 0 when a stock face was chosen, 1 when the player imported a picture.
int RunFaceChoice();
// The guide's offer of an imported face; 1 when one was accepted.
int OfferFaceBitmapImport();
// The file choice, the checks and the preview of an imported face (the talk window is open);
// 1 when the player accepted a picture as his face 593.
int RunFaceBitmapImport();
// Shows the guide's word on the faces, closes the talk window and runs the face choice.
void ChooseOwnerFace();
