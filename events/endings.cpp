// The three ending sequences and the frame they share: a dark bottom layer, the ending's pictures,
// the old screen dissolving away at the start and the music.
#include "events/endings.h"

#include <memory>
#include <vector>

#include "events/ending_effects.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/raster.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "media/sound.h"

// Rectangles are (x, y, width, height) on the screen.
const AlbumEntry kAlbumEntries[kAlbumEntryCount] = {
    {{440, 108, 292, 112}, {444, 112}}, {{544, 112, 192, 108}, {548, 112}}, {{568, 112, 164, 108}, {572, 112}},
    {{520, 112, 208, 108}, {520, 112}}, {{468, 112, 260, 108}, {468, 112}}, {{468, 112, 264, 108}, {468, 112}},
    {{}, {500, 0}},
    {{92, 364, 164, 192}, {90, 368}},   {{92, 364, 164, 196}, {90, 368}},   {{96, 368, 160, 192}, {90, 368}},
    {{56, 368, 204, 188}, {54, 368}},
    {{}, {0, 0}},
    {{536, 112, 160, 108}, {536, 112}}, {{532, 88, 200, 192}, {536, 88}},   {{536, 112, 160, 108}, {536, 112}},
    {{532, 88, 168, 192}, {536, 88}},   {{492, 88, 240, 148}, {496, 88}},   {{532, 88, 164, 148}, {532, 88}},
    {{}, {500, 0}},
    {{64, 400, 316, 152}, {66, 404}},   {{72, 400, 264, 108}, {76, 400}},   {{68, 400, 236, 108}, {62, 404}},
    {{104, 404, 200, 104}, {104, 404}}, {{140, 400, 164, 152}, {144, 404}}, {{8, 400, 368, 152}, {10, 404}},
    {{}, {0, 0}},
};

// Indexed by page: panels 2p and 2p + 1 of PlayEndingA both take rectangle p, so one can replace
// the other in place.
const Rect kAlbumPages[4] = {{8, 216, 428, 364}, {332, 28, 424, 312}, {20, 244, 416, 328}, {336, 28, 424, 332}};

// The kind drives PlayEndingB. 0 is a full-screen card; 1 is a caption that fades in and out by
// itself; 2 fades in and stays; 3 cross-fades over the entry before it and stays; 4 does the same
// and then fades out. A 3 or 4 must therefore directly follow a 2 or 3, because entry j - 1 has to
// be a caption still on screen. Entries 8 to 11, with kinds 2, 3, 3, 4, make one such run.
const EndingCard kTitleCards[kTitleCardCount] = {
    {0, {0, 0, 800, 600}},     {1, {456, 448, 296, 116}}, {1, {44, 448, 196, 116}},  {1, {584, 448, 168, 116}},
    {1, {44, 448, 220, 116}},  {1, {480, 448, 272, 116}}, {1, {44, 448, 276, 116}},  {0, {0, 0, 800, 600}},
    {2, {52, 452, 504, 108}},  {3, {52, 452, 544, 108}},  {3, {52, 452, 484, 108}},  {4, {52, 452, 544, 108}},
    {0, {0, 0, 800, 600}},     {2, {588, 452, 164, 108}}, {3, {52, 452, 580, 108}},  {3, {588, 452, 164, 108}},
    {3, {52, 452, 548, 108}},  {4, {352, 452, 400, 108}}, {0, {0, 0, 800, 600}},     {2, {52, 452, 316, 108}},
    {3, {388, 452, 364, 108}}, {3, {52, 452, 264, 108}},  {3, {512, 452, 240, 108}}, {4, {52, 452, 204, 108}},
    {0, {0, 0, 800, 600}},     {2, {48, 448, 328, 116}},  {4, {380, 408, 376, 160}}, {1, {240, 496, 320, 80}},
};

// In PlayEndingC a layer of kind 0 is wiped away after 2000 ms and one of kind 1 fades out after
// 6000 ms. The order is the order of removal, with entry 0 on top.
const EndingCard kLayers[kLayerCount] = {
    {0, {176, 120, 432, 328}}, {1, {248, 224, 312, 120}}, {1, {248, 224, 312, 120}}, {0, {360, 104, 440, 368}},
    {1, {444, 232, 312, 120}}, {1, {444, 232, 312, 120}}, {0, {0, 152, 512, 312}},   {1, {64, 232, 312, 124}},
    {1, {64, 232, 312, 124}},  {0, {256, 368, 544, 232}}, {1, {288, 384, 280, 204}}, {1, {288, 384, 280, 204}},
    {0, {128, 120, 672, 480}}, {1, {316, 184, 280, 204}}, {1, {316, 184, 280, 204}}, {0, {0, 0, 384, 408}},
    {1, {36, 28, 276, 204}},   {1, {36, 28, 276, 204}},   {1, {36, 28, 276, 204}},   {0, {0, 200, 440, 400}},
    {1, {40, 304, 280, 204}},  {1, {40, 304, 280, 204}},  {1, {40, 304, 280, 204}},  {0, {232, 0, 568, 520}},
    {1, {384, 196, 328, 204}}, {1, {384, 196, 328, 204}}, {1, {384, 196, 328, 204}}, {1, {384, 196, 328, 204}},
    {0, {320, 0, 480, 312}},   {1, {356, 56, 400, 180}},  {1, {256, 252, 296, 76}},  {0, {0, 0, 800, 600}},
};

namespace {

constexpr int kEndingTune = 20;
constexpr uint32_t kEndingGround = 1057;   // the dark colour every ending stands on
constexpr Rect kFullScreen{0, 0, 800, 600};
constexpr int32_t kOutOfView = 600;        // photos and strips wait this far below their place
constexpr Rect kClosingRect{248, 232, 304, 136};

// The panels of one run of an ending, destroyed together at its end, last made first.
class EndingStage {
public:
    explicit EndingStage(int fromGame) : fromGame_(fromGame) {}
    // Popped one by one because std::vector does not promise in which order it destroys its
    // elements.
    ~EndingStage() {
        while (!panels_.empty()) panels_.pop_back();
    }

    // The returned reference stays good until the stage is destroyed: the vector may move its
    // pointers as it grows, but not the panels they own. Later panels lie above earlier ones, so
    // the order of the calls is the stacking order.
    EndingPanel& Add(const char* name, int32_t index, const Rect& rect, bool shown) {
        panels_.push_back(std::make_unique<EndingPanel>(name, index, rect));
        EndingPanel& p = *panels_.back();
        if (shown) p.Show();
        return p;
    }

    // Step 1 of the frame up to the pictures: the held update and the bottom layer.
    void Begin() {
        // Held before the first panel is made, so the old screen is still there for Open to copy.
        // Open releases this hold, so each Begin needs its Open.
        g_App.HoldUpdates(g_MainWindowId);
        bottom_ = &Add("bottom", 0, kFullScreen, true);
    }

    // The rest of step 1 and steps 2-3: the old screen on top, dissolved once the music starts.
    void Open() {
        // Added last to cover every picture laid before it, so a sequence adds all its panels
        // between Begin and Open.
        top_ = &Add("top", 0, kFullScreen, true);
        g_Display.CopyArea(nullptr, kFullScreen, top_, kFullScreen, 0);
        bottom_->DrawBox(0, 0, kFullScreen.w, kFullScreen.h, 0, kRasterCopy, kEndingGround);
        g_App.ReleaseUpdates(g_MainWindowId);
        QueueMusic(kEndingTune);
        // Sixteen steps of 10 x 5 ms, so the old screen takes about 800 ms to go. Each cleared
        // pixel lets the panels below show through.
        WipePanel(*top_, 10);
        top_->Hide();
    }

    // Step 5: from the game the updates stay held for the caller; a replay gives the screen back.
    void Close() {
        if (fromGame_)
            g_App.HoldUpdates(g_MainWindowId);
        else
            WipePanel(*bottom_, 10);
        bottom_->Hide();
    }

private:
    int fromGame_;
    std::vector<std::unique_ptr<EndingPanel>> panels_;
    EndingPanel* bottom_ = nullptr;
    EndingPanel* top_ = nullptr;
};

void DrawPackPicture(EndingPanel& panel, int32_t id) { DrawPicture(g_PackPictureCache, id, 0, 0, kRasterCopy, panel, 1); }

// An entry without a photo area closes a page; in the table these are entries 6, 11, 18 and 25.
bool IsPageEnd(const AlbumEntry& e) { return e.photo.w == 0 || e.photo.h == 0; }

}  // namespace

// Walks the album entries with two caption strips that swap roles each turn and a pair of panels
// for each page. A turn slides the new caption in as the old one leaves, puts the photo in its
// place, changes the page picture when due, and prepares the next caption while the photo is still
// up. Page-end entries have no photo; they fade the page out with the last caption and bring in
// the next page.
void PlayEndingA(int fromGame) {
    EndingStage stage(fromGame);
    stage.Begin();
    EndingPanel& backdrop = stage.Add("backdrop", 0, kFullScreen, true);
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], kAlbumBackdropKey, 0, 0, kRasterCopy, backdrop);
    // Two panels a page: the page shown and the one the next picture is laid into.
    EndingPanel* pages[8];
    for (int32_t i = 0; i < 8; ++i) pages[i] = &stage.Add("page", i, kAlbumPages[i / 2], false);
    EndingPanel* strips[2] = {&stage.Add("strip", 0, Rect{0, kOutOfView, kAlbumStripWidth, kAlbumStripHeight}, false),
                              &stage.Add("strip", 1, Rect{800, 112, kAlbumStripWidth, kAlbumStripHeight}, false)};
    std::vector<EndingPanel*> photos;
    // Photos and captions alternate in the pack: photo n is kAlbumFirstPhoto + 2n and its caption
    // the number after it. Page ends use up no number, since the loop skips them before the count
    // moves on.
    int32_t photoPicture = kAlbumFirstPhoto;
    for (int32_t k = 0; k < kAlbumEntryCount; ++k) {
        const Rect& r = kAlbumEntries[k].photo;
        if (IsPageEnd(kAlbumEntries[k])) continue;
        EndingPanel& photo = stage.Add("photo", k, Rect{r.x, r.y + kOutOfView, r.w, r.h}, true);
        DrawPackPicture(photo, photoPicture);
        photoPicture += 2;
        photos.push_back(&photo);
    }
    EndingPanel& closing = stage.Add("closing", 0, kClosingRect, false);
    DrawPackPicture(closing, kAlbumClosingPicture);
    DrawPackPicture(*strips[1], kAlbumFirstPhoto + 1);
    int32_t page = 0;
    // The odd panel of a pair is the one normally seen. The even one was added earlier, so it lies
    // beneath and serves only while the picture changes.
    DrawPackPicture(*pages[1], kAlbumFirstPage);
    int32_t nextPage = kAlbumFirstPage + 1;
    int32_t nextCaption = kAlbumFirstPhoto + 3;
    stage.Open();

    WaitUntilTick(GetTickCount() + 1000);
    FadePanel(*pages[1], true, 10);

    // Marks the start of the current entry. The hold runs from here, so the slide (18 x 50 ms =
    // 900 ms) and any page fade are part of the 6000 or 2800 ms, not added to it.
    uint32_t t = GetTickCount();
    EndingPanel* incoming = strips[1];
    EndingPanel* outgoing = strips[0];
    size_t photo = 0;
    // Counts the entries since the page came up; the page picture changes at 2, 4 and so on, that
    // is after every second photo. On the first page this happens at entries 2 and 4, and entry 6
    // ends the page.
    int32_t pageCounter = 0;
    for (int32_t k = 0; k < kAlbumEntryCount; ++k) {
        const AlbumEntry& entry = kAlbumEntries[k];
        const bool pageEnd = IsPageEnd(entry);
        const uint32_t hold = pageEnd ? 2800 : 6000;
        EndingPanel* shownPage = pages[page * 2 + 1];
        // The distance is split into 18 equal whole steps, and the division drops the remainder.
        // From 800 to 548 it is -252 / 18 = -14 and the strip lands exactly; from 800 to 444 it is
        // -356 / 18 = -19, which stops 14 pixels short.
        SlideCrossFade(*outgoing, *incoming, (entry.caption.x - incoming->place.x) / 18, 10,
                       pageEnd ? shownPage : nullptr);
        if (pageEnd) {
            // With its image cleared and zero pixels skipped, the faded page draws nothing,
            // whatever blend level the slide left in it.
            SetPanelMode(*shownPage, kRasterCopyNonZero);
            shownPage->Clear();
        }
        // The last entry must leave here: going on would step to a fifth page, past the eight page
        // panels, and read the entry after the end of the table.
        if (k == kAlbumEntryCount - 1) break;

        outgoing->Clear();
        g_App.HoldUpdates(g_MainWindowId);
        // The caption strip drops below the screen as the photo rises into view, both under one
        // hold so that they change places in a single repaint.
        incoming->MoveBy(Point{0, kOutOfView});
        if (!pageEnd) photos[photo]->MoveBy(Point{0, -kOutOfView});
        g_App.ReleaseUpdates(g_MainWindowId);

        if (pageEnd) {
            MarkPanelHidden(*pages[page * 2]);
            MarkPanelHidden(*pages[page * 2 + 1]);
            ++page;
            EndingPanel& fresh = *pages[page * 2 + 1];
            DrawPackPicture(fresh, nextPage++);
            FadePanel(fresh, true, 10);
            // The mode call only changes flags, so the redraw after it is what puts the page on
            // screen as a plain copy instead of a blend.
            SetPanelMode(fresh, kRasterCopy);
            RedrawPanel(fresh);
            // The increment at the end of the turn makes this 0, so the new page also keeps its
            // first picture for two photos.
            pageCounter = -1;
        } else if (pageCounter != 0 && pageCounter % 2 == 0) {
            // The next state of the page shows from under the current one as that fades out.
            EndingPanel& under = *pages[page * 2];
            EndingPanel& over = *pages[page * 2 + 1];
            MarkPanelShown(under);
            DrawPackPicture(under, nextPage++);
            FadePanel(over, false, 10);
            SetPanelMode(over, kRasterCopy);
            // The upper panel takes over the new picture before the lower one is hidden, so the
            // page does not vanish in between, and the pair is ready for the next change.
            g_Display.CopyArea(&under, Rect{0, 0, under.sharedGeom.w, under.sharedGeom.h}, &over,
                               Rect{0, 0, over.sharedGeom.w, over.sharedGeom.h}, 0);
            MarkPanelHidden(under);
            RedrawPanel(over);
        }

        g_App.HoldUpdates(g_MainWindowId);
        incoming->MoveBy(Point{-10, -kOutOfView});
        if (!pageEnd) {
            // The photo stays where it lies under its caption until a page or the next photo covers
            // it: our display repaints from the shown panels only, so it is laid onto the backdrop
            // before its own panel goes.
            EndingPanel& done = *photos[photo++];
            g_Display.CopyArea(&done, Rect{0, 0, done.sharedGeom.w, done.sharedGeom.h}, &backdrop,
                               Rect{done.place.x, done.place.y, done.sharedGeom.w, done.sharedGeom.h}, 0);
            done.Hide();
        }
        const AlbumEntry& next = kAlbumEntries[k + 1];
        MarkPanelHidden(*outgoing);
        // The strip that has just left becomes the next caption. It starts at x = 800 for captions
        // on the right half and at 400 for those on the left, so it always slides leftwards.
        outgoing->MoveResize(next.caption.x >= 400 ? 800 : 400, next.caption.y, kAlbumStripWidth, kAlbumStripHeight);
        // A page end has caption y 0 and gets no picture; its strip slides in empty, as it was
        // cleared after the last slide.
        if (next.caption.y != 0) {
            DrawPackPicture(*outgoing, nextCaption);
            nextCaption += 2;
        }
        // Waited out with the updates still held: the returned caption strip shows only at the
        // release, just before the next slide carries it off.
        WaitUntilTick(t + hold);
        t = GetTickCount();
        g_App.ReleaseUpdates(g_MainWindowId);
        std::swap(incoming, outgoing);
        ++pageCounter;
    }

    MarkPanelHidden(*strips[0]);
    MarkPanelHidden(*strips[1]);
    MarkPanelHidden(*pages[page * 2]);
    MarkPanelHidden(*pages[page * 2 + 1]);
    // The loop left before renewing t, so this completes the 2800 ms of the last page end, counted
    // from its start.
    WaitUntilTick(t + 2800);

    uint32_t noted = GetTickCount();
    FadePanel(closing, true, 15);
    // Counted from the start of the fade-in, which takes 9 x 75 = 675 ms, so the closing picture
    // stands in full for about 3.8 seconds.
    WaitUntilTick(noted + 4500);
    noted = GetTickCount();
    FadePanel(closing, false, 15);
    closing.Hide();
    WaitUntilTick(noted + 2000);

    WipePanel(backdrop, 10);
    backdrop.Hide();
    stage.Close();
}

// Runs through the title entries in table order. The full-screen cards lie stacked, and each new
// kind 0 entry wipes the card before it to uncover its own; the captions in between fade in,
// replace one another or fade out above the current card.
void PlayEndingB(int fromGame) {
    EndingStage stage(fromGame);
    stage.Begin();
    EndingPanel* panels[kTitleCardCount] = {};
    // The cards from the last to the first, so that the first lies on top; the captions above them.
    for (int32_t j = kTitleCardCount - 1; j >= 0; --j) {
        if (kTitleCards[j].kind != 0) continue;
        panels[j] = &stage.Add("card", j, kTitleCards[j].rect, true);
        DrawPackPicture(*panels[j], kTitleCardFirstPicture + j);
    }
    for (int32_t j = 0; j < kTitleCardCount; ++j) {
        if (kTitleCards[j].kind == 0) continue;
        panels[j] = &stage.Add("caption", j, kTitleCards[j].rect, false);
        DrawPackPicture(*panels[j], kTitleCardFirstPicture + j);
    }
    stage.Open();

    uint32_t t = GetTickCount();
    uint32_t extra = 0;
    EndingPanel* card = nullptr;
    for (int32_t j = 0; j < kTitleCardCount; ++j) {
        const int32_t kind = kTitleCards[j].kind;
        // The pause after a wipe lies between t and this entry's fade, so it is added to the hold.
        // After a card change that gives 2000 + 5700 = 7700 ms from t, leaving 5700 ms from the
        // end of the pause. Kinds 0 and 1 set fixed holds instead.
        uint32_t hold = extra + 5700;
        switch (kind) {
        case 0: hold = 1500; break;
        case 1:
            FadePanel(*panels[j], true, 20);
            hold = 6000;
            break;
        case 2: FadePanel(*panels[j], true, 20); break;
        default:
            // Kinds 3 and 4. The outgoing caption has reached the end of its fade when it is
            // hidden, and its panel is not used again.
            CrossFadePanels(*panels[j], *panels[j - 1], 20);
            panels[j - 1]->Hide();
            break;
        }
        WaitUntilTick(t + hold);
        t = GetTickCount();
        extra = 0;
        if (kind == 0) {
            t = GetTickCount();
            // The first card has nothing above it to wipe. The last one is still up when the loop
            // ends and is wiped after it.
            if (card) {
                WipePanel(*card, 10);
                card->Hide();
                extra = 2000;
            }
            card = panels[j];
        } else if (kind == 1 || kind == 4) {
            FadePanel(*panels[j], false, 20);
            panels[j]->Hide();
        }
        // Entry 26 ends a caption run with no card change after it, so the pause before the last
        // caption is set here.
        if (j == 26) extra = 2000;
        WaitUntilTick(t + extra);
    }
    if (card) {
        WipePanel(*card, 10);
        card->Hide();
    }
    stage.Close();
}

// Stacks all the layers at the start and takes them off one by one from the top, so each removal
// uncovers what lies below. Nothing is drawn during the run except layer 30, which fades in.
void PlayEndingC(int fromGame) {
    EndingStage stage(fromGame);
    stage.Begin();
    EndingPanel* panels[kLayerCount] = {};
    for (int32_t i = kLayerCount - 1; i >= 0; --i) {
        // Layer 30 stays hidden, since it would otherwise show beside layer 29, whose rectangle
        // does not cover it.
        panels[i] = &stage.Add("layer", i, kLayers[i].rect, i != 30);
        DrawPackPicture(*panels[i], kLayerFirstPicture + i);
    }
    stage.Open();

    uint32_t v = GetTickCount();
    for (int32_t i = 0; i < kLayerCount; ++i) {
        if (kLayers[i].kind == 0) {
            WaitUntilTick(v + 2000);
            // Taken before the effect, so the time the effect needs counts towards the next
            // layer's wait.
            v = GetTickCount();
            WipePanel(*panels[i], 10);
        } else {
            WaitUntilTick(v + 6000);
            v = GetTickCount();
            FadePanel(*panels[i], false, 10);
        }
        panels[i]->Hide();
        // Layer 30 takes the place of 29 once that has gone. Both fades, 450 ms each, fall within
        // its 6000 ms wait, so it stands in full for about 5.1 seconds.
        if (i == 29) FadePanel(*panels[30], true, 10);
    }
    stage.Close();
}
