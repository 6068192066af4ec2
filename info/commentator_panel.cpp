// The commentator strip: its lines, the walk of its character and the reveal of the speech line.
#include "info/commentator_panel.h"

#include <algorithm>
#include <cstring>

#include "database/storage/calendar.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/raster.h"
#include "media/picture_cache.h"

namespace {

constexpr uint16_t kLineId = 189, kBufferId = 190, kWalkerId = 191;
constexpr uint16_t kPartFlags = 0xC080;
constexpr int32_t kLineX = 18, kLineY = 52, kLineWidth = 432, kLineHeight = 16;
constexpr int32_t kWalkerWidth = 136, kWalkerHeight = 40, kWalkerY = 38;
constexpr int32_t kStripWidth = 6;
constexpr int32_t kWalkerStart = -136, kWalkerRestart = -376;
// The figure stands at the latest at x 326, where its frame (figure to x 88) ends left of the news
// panel's magazine icon at 416.
constexpr int32_t kTalkingFrom = -40, kStandAfter = 326, kStandTicks = 5;
// The figure's columns in its 136-pixel frame; the reveal runs just behind it.
constexpr int32_t kFigureLeft = 62, kFigureRight = 88;
// A character takes 8 pixels a byte; the figure stands this far past the end of the text.
constexpr int32_t kByteWidth = 8, kFigureGap = 4;
// Standing, the figure talks for at least this many steps of the reveal.
constexpr int32_t kTalkSteps = 3;
constexpr int32_t kStripPicture = 1728;
constexpr uint16_t kLineInk = 0x0421;
// The first walking and standing frames of characters 0-3 (six walking frames, four standing).
constexpr int32_t kWalkBase[4] = {707, 717, 687, 697};
constexpr int32_t kStandBase[4] = {713, 723, 693, 703};

// The parts draw only what is put into them.
class CommentatorPart : public Widget {
public:
    void Paint() override {}
};

}  // namespace

CommentatorPanel::~CommentatorPanel() { CloseParts(); }

void CommentatorPanel::SetCharacter(int32_t newCharacter) {
    character = newCharacter >= 0 && newCharacter <= 3 ? newCharacter : (GetCurrentSeason() == 3 ? 1 : 0);
}

void CommentatorPanel::Create(int32_t newCharacter) {
    SetCharacter(newCharacter);
    DialogPositions p;
    p.hiddenA = Point{0, 522};
    p.shown = Point{0, 522};
    p.hiddenB = Point{0, 600};
    p.stepA = 100;
    p.stepB = 19;
    p.raise = 1;
    DialogWindow::Create(kCommentatorPanelId, 0x8080, 0, 600, 504, 98, p, 109);
    auto* l = new CommentatorPart;
    l->Create(g_MainWindowId, kLineId, kPartFlags, kLineX, kLineY, kLineWidth, kLineHeight, 0);
    auto* b = new CommentatorPart;
    b->Create(g_MainWindowId, kBufferId, kPartFlags, 0, 0, kLineWidth, kLineHeight, 0);
    auto* w = new CommentatorPart;
    w->Create(g_MainWindowId, kWalkerId, kPartFlags, kWalkerStart, kWalkerY, kWalkerWidth, kWalkerHeight, 0);
    line = l;
    buffer = b;
    walker = w;
    AddChild(line);
    AddChild(walker);
    ResetText();
}

void CommentatorPanel::CloseParts() {
    g_Display.ReleaseRegion(&region);
    for (Widget** part : {&line, &buffer, &walker}) {
        if (!*part) continue;
        RemoveChild(*part);
        g_Display.ReleaseRegion(&(*part)->region);
        (*part)->Delete(1);
        *part = nullptr;
    }
}

// ---- Lines ------------------------------------------------------------------------------------------------

void CommentatorPanel::ResetText() {
    reveal = 0;
    lineCount = 1;
    lineIndex = 0;
    ticks = 0;
    standing = 0;
    walkState = kWalkingIn;
    MoveWalker(kWalkerStart);
}

void CommentatorPanel::SetText(const char* text) {
    if (text && std::strlen(text) <= static_cast<size_t>(kCommentatorLineBytes)) {
        ResetText();
        std::strcpy(lines[0], text);
        return;
    }
    lines[0][0] = '\0';
}

void CommentatorPanel::SetLine(int32_t i, const char* text) {
    if (i < 0 || i >= kCommentatorLines || !text || std::strlen(text) > static_cast<size_t>(kCommentatorLineBytes))
        return;
    std::strcpy(lines[i], text);
}

void CommentatorPanel::SetLines(int32_t count, const char* const* texts) {
    if (count < 0 || count > kCommentatorLines) return;
    ResetText();
    lineCount = count;
    for (int32_t i = 0; i < count; ++i) {
        const char* t = texts ? texts[i] : nullptr;
        if (t && std::strlen(t) <= static_cast<size_t>(kCommentatorLineBytes))
            std::strcpy(lines[i], t);
        else
            lines[i][0] = '\0';
    }
}

void CommentatorPanel::SetLineCount(int32_t n) {
    if (n >= 0 && n < 10) {
        lineCount = n;
        lineIndex = 0;
    } else {
        lineCount = 1;
    }
}

void CommentatorPanel::ShowNextLine() {
    const int32_t count = lineCount < 1 ? 1 : lineCount;
    if (lineIndex < 0 || lineIndex >= count) lineIndex = 0;
    if (buffer && buffer->HasImage()) {
        buffer->DrawBox(0, 0, kLineWidth, kLineHeight, 0, kRasterCopy, 0);
        buffer->SetTextColor(kRasterCopyNonZero, kLineInk, 0);
        buffer->DrawTextAt(0, 0, lines[lineIndex]);
    }
    textEnd = std::min(kLineWidth, static_cast<int32_t>(std::strlen(lines[lineIndex])) * kByteWidth);
    lineIndex = (lineIndex + 1) % count;
}

void CommentatorPanel::RevealStep() {
    if (reveal < 0 || reveal >= kLineWidth || !buffer || !line || !buffer->HasImage() || !line->HasImage()) return;
    uint16_t strip[kStripWidth * kLineHeight];
    const int32_t w = reveal + kStripWidth <= kLineWidth ? kStripWidth : kLineWidth - reveal;
    ScopedUpdateHold hold;
    buffer->ReadPixels(reveal, 0, w, kLineHeight, strip);
    line->BlitImage(reveal, 0, w, kLineHeight, kRasterCopy, strip, 1);
}

// ---- The walk -------------------------------------------------------------------------------------------

void CommentatorPanel::MoveWalker(int32_t x) {
    walkerX = x;
    if (walker) walker->MoveBy(Point{x - walker->place.x, 0});
}

void CommentatorPanel::DrawWalker(int32_t picture) {
    if (!walker || !walker->HasImage()) return;
    ScopedUpdateHold hold;
    walker->DrawBox(0, 0, kWalkerWidth, kWalkerHeight, 0, kRasterCopy, 0);
    DrawPicture(g_PackPictureCache, picture, 0, 0, kRasterCopy, *walker, 1);
}

void CommentatorPanel::ClearWalker() {
    if (walker && walker->HasImage()) walker->DrawBox(0, 0, kWalkerWidth, kWalkerHeight, 0, kRasterCopy, 0);
}

void CommentatorPanel::ResetWalker() {
    MoveWalker(kWalkerRestart);
    frame = 0;
}

void CommentatorPanel::OnTick(InputEvent& event) {
    SlideStep(event);
    if (++ticks % 2 != 0) return;
    const int32_t who = character >= 0 && character <= 3 ? character : 0;
    switch (walkState) {
    case kWalkingIn:
    case kWalkingAndTalking:
        DrawWalker(kWalkBase[who] + frame % 6);
        MoveWalker(walkerX + kStripWidth);
        ++frame;
        if (walkState == kWalkingIn) {
            // The old line goes as the figure comes to it: the figure walks over no text.
            if (walkerX + kFigureRight >= kLineX && walkerX - kStripWidth + kFigureRight < kLineX && line &&
                line->HasImage())
                line->DrawBox(0, 0, kLineWidth, kLineHeight, 0, kRasterCopy, 0);
            if (walkerX >= kTalkingFrom) walkState = kWalkingAndTalking;
            break;
        }
        RevealStep();
        reveal += kStripWidth;
        if (walkerX + kFigureLeft - kLineX >= textEnd + kFigureGap) {
            // Past the end of the text: the figure stands there and talks.
            walkState = kStanding;
            standing = 0;
            talkUntil = std::min(kLineWidth, std::max(textEnd, reveal + kTalkSteps * kStripWidth));
        } else if (walkerX > kStandAfter) {
            // A line too long to stand beside before the strip's end: the figure leaves it, so
            // that it hides none of it, and the rest is revealed without it.
            ClearWalker();
            walkState = kTalkingStanding;
            frame = kTalkSteps;
            talkUntil = kLineWidth;
        }
        break;
    case kStanding:
        DrawWalker(kStandBase[who]);
        if (++standing >= kStandTicks) {
            walkState = kTalkingStanding;
            frame = 0;
        }
        break;
    case kTalkingStanding:
        if (reveal < talkUntil) {
            RevealStep();
            reveal += kStripWidth;
            if (frame < 3) DrawWalker(kStandBase[who] + 1 + frame);
            ++frame;
            break;
        }
        ClearWalker();
        ResetWalker();
        ShowNextLine();
        walkState = kWalkingIn;
        reveal = 0;
        break;
    default: break;
    }
}

void CommentatorPanel::Paint() {
    ScopedUpdateHold hold;
    Clear();
    DrawPicture(g_PackPictureCache, kStripPicture, 0, 42, kRasterCopy, *this, 1);
    ShowNextLine();
}

void CommentatorPanel::ReplaceLines(int32_t count, const char* const* texts) {
    SetLines(count, texts);
    if (line && line->HasImage()) line->DrawBox(0, 0, 432, 16, 0, kRasterCopy, 0);
    if (walker && walker->HasImage()) walker->DrawBox(0, 0, 136, 40, 0, kRasterCopy, 0);
    if (HasImage()) Redraw();
}
