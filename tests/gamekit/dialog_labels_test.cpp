// Text labels, hover help (which rectangle wins, where the popup goes, how its text is measured,
// the held button) and the row highlighter (first row before the pointer came, the changed flag,
// a larger row after attaching again, no frame without saved pixels); the player's faces.
#include <cstring>
#include <string>
#include <vector>

#include "database/storage/static_objects.h"
#include "gamekit/frames.h"
#include "gamekit/labels.h"
#include "framework/raster.h"
#include "tests/gamekit/dialog_fixture.h"

namespace {

class LabelsTest : public ui_test::UiTest {};

// A shown window filled with a pattern that tells every pixel apart.
class Board : public Widget {
public:
    Board() : Widget(kMainWindowId, 0x70, 0x8000, 0, 0, 800, 600, 0) {}
    void Paint() override {
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) SetPixel(x, y, static_cast<uint32_t>(1 + (x * 7 + y * 13) % 0x7FFE));
    }
    std::vector<uint16_t> Pixels(const Rect& r) const {
        std::vector<uint16_t> out;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                out.push_back(*ImagePixel(region.pixels, region.imageW, region.imageH, region.rowDirection, x, y));
        return out;
    }
};

TEST_F(LabelsTest, ATextLabelGivesItsStringOrItsMessage) {
    TextRef label;
    EXPECT_STREQ(label.Get(), "");
    label.SetText("Hello");
    EXPECT_STREQ(label.Get(), "Hello");
    label.SetMessageId(35005);   // no message database open: the empty text
    EXPECT_EQ(label.text, nullptr);
    EXPECT_STREQ(label.Get(), "");
    label.SetColour(0x1234);
    EXPECT_EQ(label.GetColour(), 0x1234);
}

TEST_F(LabelsTest, HoverHelpPlacesItsPopupAndFollowsTheFirstHotRectangle) {
    Board board;
    board.Show();
    HoverHelp help;
    EXPECT_EQ(help.Attach(&board), 0);   // nothing to show yet
    const std::string longText(50, 'w');
    help.AddHotRect(100, 100, 80, 40, "First", -1, 0x0421);
    help.AddHotRect(120, 110, 80, 40, "Second", -1, 0x0421);           // overlaps the first
    help.AddHotRect(760, 300, 40, 40, longText.c_str(), -1, 0x0421);   // at the right edge
    help.AddHotRect(300, 570, 40, 30, "Bottom", -1, 0x0421);
    ASSERT_EQ(help.Attach(&board), 1);
    // Measured wrapped as the popup writes it: lines as long as the text, at most 40 bytes.
    HotRect* first = help.first;
    HotRect* wide = first->next->next;
    EXPECT_EQ(first->popup.w, 16 + 8 * 5);
    EXPECT_EQ(first->popup.h, 4 + 20);
    EXPECT_EQ(wide->popup.w, 16 + 8 * 40);
    EXPECT_EQ(wide->popup.h, 4 + 40);
    EXPECT_EQ(help.popup.sharedGeom.w, 336);

    help.OnMouseMove(Point{130, 120});   // inside both: the one added first wins
    EXPECT_EQ(help.current, 0);
    EXPECT_EQ(help.popup.place.x, 130);
    EXPECT_EQ(help.popup.place.y, 140);   // just below the hot rectangle
    EXPECT_EQ(help.popup.sharedGeom.w, first->popup.w);

    help.OnMouseMove(Point{770, 310});   // the right edge: to the left of the pointer
    EXPECT_EQ(help.current, 2);
    EXPECT_EQ(help.popup.place.x, 770 - wide->popup.w);
    help.OnMouseMove(Point{310, 580});   // the bottom: above the hot rectangle
    EXPECT_EQ(help.popup.place.y, 570 - help.popup.sharedGeom.h);

    // A held left button freezes the help where it is.
    plat::Event down{plat::EventKind::LeftDown};
    down.x = 50;
    down.y = 50;
    platform_->input.Push(down, Now());
    RunFor(2);
    help.OnMouseMove(Point{5, 5});
    EXPECT_EQ(help.current, 3);
    platform_->input.Push(plat::Event{plat::EventKind::LeftUp}, Now());
    RunFor(2);
    help.OnMouseMove(Point{5, 5});   // over nothing: the popup goes away
    EXPECT_EQ(help.current, 0xFFFF);
    EXPECT_EQ(help.popup.place.x, 800);
    help.enabled = 0;
    help.OnMouseMove(Point{130, 120});
    EXPECT_EQ(help.current, 0xFFFF);
    help.Detach();
    EXPECT_EQ(help.first, nullptr);
    EXPECT_EQ(help.popup.owner, nullptr);
    board.Hide();
}

TEST_F(LabelsTest, TheRowHighlighterFramesTheRowUnderThePointerAndPutsItBack) {
    Board board;
    board.Show();
    const Rect area{20, 40, 200, 240};
    std::vector<uint16_t> before = board.Pixels(Rect{0, 0, 400, 300});
    RowHighlighter rows;
    rows.Attach(&board, Point{200, 24}, area, 0);
    EXPECT_EQ(rows.rowHeight, 24u);
    rows.TrackPoint(Point{500, 500});   // never over the list yet: the first row
    EXPECT_EQ(rows.currentRow, 0);
    EXPECT_EQ(rows.TakeChanged(), 1);
    EXPECT_EQ(rows.TakeChanged(), 0);
    EXPECT_EQ(board.Pixels(Rect{20, 40, 1, 1})[0], 0x6800);
    rows.TrackPoint(Point{30, 40 + 24 * 3 + 5});
    EXPECT_EQ(rows.currentRow, 3);
    rows.TrackPoint(Point{500, 500});   // off the list: the last row stays
    EXPECT_EQ(rows.currentRow, 3);
    EXPECT_EQ(rows.TakeChanged(), 1);
    // A click chooses the row it falls on, never the one left framed: off the list none (the
    // frame stays), on the list its row, framed at once.
    EXPECT_EQ(rows.ClickedRow(Point{500, 500}), -1);
    EXPECT_EQ(rows.currentRow, 3);
    EXPECT_EQ(rows.ClickedRow(Point{30, 40 + 24 * 5 + 5}), 5);
    EXPECT_EQ(rows.currentRow, 5);
    EXPECT_EQ(board.Pixels(Rect{20, 40 + 24 * 5, 1, 1})[0], 0x6800);
    rows.TrackPoint(Point{30, 40 + 24 * 3 + 5});
    rows.TakeChanged();
    rows.RestoreBackground();
    rows.SelectRow(-1);
    EXPECT_EQ(rows.TakeChanged(), 1);   // set even without a row
    EXPECT_EQ(board.Pixels(Rect{0, 0, 400, 300}), before);

    // Attached again to a wider row without a detach: the saved block grows with it.
    const Rect wider{20, 40, 360, 240};
    rows.Attach(&board, Point{360, 24}, wider, 24);
    EXPECT_GE(rows.background.GetSize(), 360u * 24 * 2);
    rows.SelectRow(2);
    EXPECT_EQ(board.Pixels(Rect{379, 40 + 48, 1, 1})[0], 0x6800);
    rows.RestoreBackground();
    EXPECT_EQ(board.Pixels(Rect{0, 0, 400, 300}), before);
    rows.Detach();
    EXPECT_EQ(rows.active, 0);
    EXPECT_EQ(rows.background.GetData(), nullptr);

    // Without the pixels under it no frame is drawn, so none can be left behind.
    RowHighlighter huge;
    huge.Attach(&board, Point{0, 0}, Rect{0, 0, 0x40000000, 240}, 24);
    huge.SelectRow(0);
    EXPECT_EQ(board.Pixels(Rect{0, 0, 400, 300}), before);
    huge.Detach();
    board.Hide();
}

TEST_F(LabelsTest, OnlyThePlayersFacesAreStoredAndCopied) {
    ASSERT_TRUE(g_FacePictureBlock.bAlloc(kFacePictureBytes));
    std::memset(g_FacePictureBlock.GetData(), 0, kFacePictureBytes);
    std::vector<uint16_t> face(240 * 240, 0x0123);
    StoreUserFace(600, face.data());
    StoreUserFace(593, face.data());   // not one of the player's
    DuplicateUserFace(600, 601);
    DuplicateUserFace(600, 610);
    auto firstPixel = [](int32_t portrait) {
        uint16_t v = 0;
        std::memcpy(&v, g_FacePictureBlock.GetPtr(static_cast<uint32_t>(portrait - 593) * 115200), 2);
        return v;
    };
    EXPECT_EQ(firstPixel(600), 0x0123);
    EXPECT_EQ(firstPixel(601), 0x0123);
    EXPECT_EQ(firstPixel(593), 0);
    EXPECT_EQ(firstPixel(602), 0);
    // Drawn from the block, at full size and scaled.
    Widget w(kMainWindowId, 0x71, 0, 0, 0, 240, 240, 0);
    DrawPortrait(w, 0, 0, 600, kRasterCopy);
    EXPECT_EQ(*ImagePixel(w.region.pixels, 240, 240, w.region.rowDirection, 100, 100), 0x0123);
    w.Clear();
    DrawPortraitScaled(w, 10, 10, 60, 60, 601, kRasterCopy);
    EXPECT_EQ(*ImagePixel(w.region.pixels, 240, 240, w.region.rowDirection, 20, 20), 0x0123);
    EXPECT_EQ(*ImagePixel(w.region.pixels, 240, 240, w.region.rowDirection, 100, 100), 0);
    g_FacePictureBlock.Free();
}

}  // namespace
