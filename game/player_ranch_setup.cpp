// The player's ranch set-up: the talk with the secretary and the uncle, the town and layout
// screens, the name entries and the founding of ranch 41.
#include "game/player_ranch_setup.h"

#include <cstring>
#include <initializer_list>
#include <iterator>

#include "breeding/ranch_layout.h"
#include "database/storage/chronicle.h"
#include "database/storage/display_names.h"
#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/storage/static_objects.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/raster.h"
#include "framework/text_format.h"
#include "framework/wait.h"
#include "gamekit/frames.h"
#include "gamekit/modal.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/message_context.h"
#include "media/message_text.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"

namespace {

constexpr uint16_t kScreenId = 240;
constexpr uint16_t kLayoutPanelId = 241;
// The panels are copied with zero pixels left out, so whatever a panel leaves at 0 shows the
// screen beneath it. Both choice screens depend on this: the map and the thumbnails lie on the
// screen, and only the changing parts are drawn on the panel.
constexpr uint16_t kScreenFlags = kWidgetModal | kWidgetNoRaise | WidgetModeFlags(kRasterCopyNonZero);
constexpr uint16_t kPanelFlags = kScreenFlags | kWidgetStopTicks;
constexpr uint16_t kInk = 0x0421;
constexpr uint16_t kPlayerRanchSetupFrameColour = 0x6800;

// ---- Towns ----
struct Town {
    uint32_t price;
    // Top left corner, in panel coordinates, of both the town's picture and its click area.
    Point button;   // 56 x 84
    // Where the marker goes once the town is clicked; in each row it is the button's corner plus
    // (16, 52).
    Point dot;      // 24 x 24
};
// The row number is the town number used everywhere else: it picks the picture, the four text
// lines and the area stored for the ranch, so the rows cannot be reordered alone.
constexpr Town kTowns[kRanchTownCount] = {
    {150000, {368, 244}, {384, 296}}, {140000, {472, 372}, {488, 424}}, {140000, {488, 392}, {504, 444}},
    {130000, {572, 444}, {588, 496}}, {130000, {416, 332}, {432, 384}}, {120000, {524, 420}, {540, 472}},
    {120000, {136, 316}, {152, 368}},
};
constexpr int32_t kTownButtonW = 56;
constexpr int32_t kTownButtonH = 84;

// Vertical strips of the map, so the town nearest along the coast is described as the pointer
// moves; tested in this order.
struct HoverZone {
    // In panel coordinates, with the right and bottom edges outside the zone.
    Rect rect;
    int32_t town;
};
// The first match wins where zones overlap: (505, 100) lies in both of the last two rows and gives
// town 1, so town 2 gets only x 514 to 533 up there. Some columns, such as x 417, belong to no
// zone, and there the town shown last stays.
constexpr HoverZone kHoverZones[] = {
    {{268, 0, 149, 552}, 0}, {{472, 448, 26, 104}, 1}, {{515, 448, 6, 104}, 2},
    {{575, 0, 196, 552}, 3}, {{418, 0, 53, 552}, 4},   {{535, 0, 39, 552}, 5},
    {{0, 0, 267, 552}, 6},   {{472, 0, 42, 447}, 1},   {{499, 0, 35, 447}, 2},
};

// Four lines for each town, so town 6 ends at 7070 + 4 * 6 + 3 = 7097, just before the confirming
// question.
constexpr uint32_t kFirstTownText = 7070;
constexpr int32_t kFirstTownPicture = 1334;
constexpr int32_t kTownMarker = 1341;

constexpr Rect kLocationRect{20, 24, 760, 552};
// In panel coordinates, unlike kLocationRect, which is in the main window's. It reaches the
// panel's right and bottom edges (128 + 632 = 760, 80 + 472 = 552) and holds every town picture
// and marker, so clearing it removes those along with the text.
constexpr Rect kTextArea{128, 80, 632, 472};

// ---- Layouts ----
constexpr int32_t kFirstLargeView = 361;
constexpr int32_t kFirstThumbnail = 369;
constexpr int32_t kThumbnailsPanel = 1844;
constexpr Point kLargeViewAt{200, 90};
constexpr int32_t kViewW = 400;
constexpr int32_t kViewH = 300;
constexpr int32_t kThumbW = 80;
constexpr int32_t kThumbH = 60;
constexpr int32_t kFrameW = 84;
constexpr int32_t kFrameH = 64;

// Thumbnails stand 88 pixels apart, so layout 2 starts at x 228. The 84 pixel frames therefore
// keep 4 pixels between them, and erasing one cannot touch its neighbour.
Rect ThumbnailRect(int32_t layout) { return Rect{52 + 88 * layout, 508, kThumbW, kThumbH}; }
// The frame around a thumbnail reaches 2 pixels beyond it.
Point FrameOrigin(int32_t layout) { return Point{50 + 88 * layout, 506}; }

// The right and bottom edges are outside, so rectangles that touch never both claim a point.
bool PlayerRanchSetupContains(const Rect& r, Point p) { return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h; }

// The messages of the step's talks.
constexpr uint32_t kMessageConfirmTown = 7098;
constexpr uint32_t kMessageAfterTown = 7099;
constexpr uint32_t kMessageConfirmLayout = 7101;
constexpr uint32_t kMessageBeforeName = 7102;
constexpr uint32_t kMessageBeforeSuffix = 7103;
constexpr uint32_t kMessageConfirmName = 7104;
constexpr uint32_t kMessageBeforeReading = 7105;
constexpr uint32_t kMessageRanchFounded = 7106;
constexpr uint32_t kMessageRanchTalk = 7128;   // 7128-7135: the secretary and the uncle in turn
constexpr uint32_t kMessageNameEntry = 7136;
constexpr uint32_t kMessageUncleAtTheEnd = 7137;
constexpr uint32_t kMessageSecretaryAtTheEnd = 7138;


// Menu choices count from 0 but stored suffixes from 1; FoundPlayerRanch adds the same 1 when it
// stores the choice.
const char* SuffixText(int32_t choice) { return GetRanchSuffixName(1 + choice); }

// The reading shown over the entry: the ranch's name with its suffix in a framed panel.
class RanchNamePanel : public Widget {
public:
    // Only the pointers are kept, so both texts must outlive the panel.
    RanchNamePanel(const char* name, const char* suffix) : name_(name), suffix_(suffix) {}
    ~RanchNamePanel() override { Hide(); }
    void Paint() override {
        // The frame's side pieces leave the outer four pixels of each side to what lies under
        // them: the paper goes under the whole panel, so no side shows the image's clear pixels.
        TileFrameBackground(*this, 0, 0, sharedGeom.w, sharedGeom.h, 0);
        DrawFramedPanel(*this, 0, 0, sharedGeom.w, sharedGeom.h, 0);
        SetTextColor(kRasterCopyNonZero, kInk, 0);
        PrintAt(24, 20, "牧場名　%s%s", name_, suffix_);
    }

private:
    const char* name_;
    const char* suffix_;
};

// The ranch's name, typed into a cleared buffer with the secretary speaking: at most 12 bytes.
void InputRanchName(char* name) {
    EntryRequest entry;
    entry.buffer = name;
    // Twelve bytes of text and the terminator.
    entry.size = 13;
    entry.speaker = CurrentSecretarySpeaker();
    entry.cancellable = false;
    // Clears 17 bytes, not just the 13 the entry may use, so the caller's buffer must be at least
    // that long. A name refused in AskRanchName is gone before the next entry.
    std::memset(name, 0, 17);
    GetDialogue().Enter(entry);
}

// The suffix after the ranch's name: 0 for "牧場" (also for anything but an item), 1 for "ファーム".
int32_t ShowRanchSuffixMenu() {
    // The order is tied to SuffixText and to the value FoundPlayerRanch stores: item 0 becomes
    // suffix 1, item 1 becomes suffix 2.
    static const char* const kSuffixItems[kRanchSuffixChoices] = {"牧場", "ファーム"};
    MenuRequest menu;
    menu.count = kRanchSuffixChoices;
    menu.labels = kSuffixItems;
    menu.cancelRow = false;
    const int32_t s = GetDialogue().Menu(menu);
    return s < 0 || s >= kRanchSuffixChoices ? 0 : s;
}

// The ranch's name and suffix, asked until the player confirms them.
void AskRanchName(char* name, int32_t* suffix) {
    // A no starts over with both the name and the suffix. `*suffix` is written only after a yes,
    // while `name` changes with each round and must have room for 17 bytes.
    Dialogue& d = GetDialogue();
    for (;;) {
        d.Say(CurrentSecretarySpeaker(), kMessageNameEntry);
        InputRanchName(name);
        d.Say(CurrentSecretarySpeaker(), kMessageBeforeSuffix);
        const int32_t s = ShowRanchSuffixMenu();
        if (d.Ask(CurrentSecretarySpeaker(), kMessageConfirmName, name, SuffixText(s))) {
            *suffix = s;
            return;
        }
    }
}

// Keeps the first bytes of the reading that make whole characters.
void CutReading(const char* reading, char* kept) {
    // `kept` needs kRanchReadingKeptBytes + 1 bytes. The text is walked from the start because a
    // byte in Shift-JIS can only be told as a first or second half by what comes before it.
    uint32_t n = 0;
    const size_t length = std::strlen(reading);
    while (n < length) {
        const auto lead = static_cast<uint8_t>(reading[n]);
        const uint32_t step = ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) ? 2 : 1;
        // Stops before a two-byte character that has just one byte of room left, and before a
        // first half at the very end of the text: "A" followed by a lone 0x83 keeps only "A".
        if (n + step > kRanchReadingKeptBytes || n + step > length) break;
        n += step;
    }
    std::memcpy(kept, reading, n);
    kept[n] = '\0';
}

}  // namespace

// ---- Rules ------------------------------------------------------------------------------------------

uint32_t GetTownLandPrice(int32_t town) { return town >= 0 && town < kRanchTownCount ? kTowns[town].price : 0; }

// Some buttons overlap and the lowest town number wins: (500, 400) is inside both town 1 and town
// 2 and gives 1.
int32_t FindTownButtonAt(Point at) {
    for (int32_t t = 0; t < kRanchTownCount; ++t)
        if (PlayerRanchSetupContains(Rect{kTowns[t].button.x, kTowns[t].button.y, kTownButtonW, kTownButtonH}, at)) return t;
    return -1;
}

int32_t FindTownHoverZoneAt(Point at) {
    for (const HoverZone& z : kHoverZones)
        if (PlayerRanchSetupContains(z.rect, at)) return z.town;
    return -1;
}

// The 8 pixel gaps between thumbnails give -1, which the callers take as no choice.
int32_t FindLayoutThumbnailAt(Point at) {
    for (int32_t l = 0; l < kRanchLayoutChoices; ++l)
        if (PlayerRanchSetupContains(ThumbnailRect(l), at)) return l;
    return -1;
}

// Writes all the choices into the ranch's record and charges the land. A town out of range becomes
// town 0, but the layout is stored as given, so the caller must pass a valid one;
// RunRanchLayoutScreen returns nothing else.
void FoundPlayerRanch(const PlayerRanchChoices& c) {
    const int32_t town = c.town >= 0 && c.town < kRanchTownCount ? c.town : 0;
    AssignLayoutFacilitySlots(kRanchPlayer, c.layout);
    SetRanchLayout(kRanchPlayer, static_cast<uint32_t>(c.layout));
    SetRanchName(kRanchPlayer, c.name);
    char reading[kRanchReadingKeptBytes + 1];
    CutReading(c.reading, reading);
    SetRanchReading(kRanchPlayer, reading);
    SetRanchSuffix(kRanchPlayer, static_cast<uint32_t>(1 + (c.suffix == 1 ? 1 : 0)));
    // Comes after the name and suffix are stored, because the full name is fetched by ranch
    // number. The area is not stored yet, so its name is looked up from `town` itself.
    LogChronicle34043(GetRanchAreaName(town), GetRanchFullNameHalfWidth(kRanchPlayer));
    SetChronicleFlag(13);
    SetRanchArea(kRanchPlayer, static_cast<uint32_t>(town));
    // The same amount leaves the funds and enters the month's expenses, so the two agree: town 3
    // costs 130000 in both.
    const uint32_t price = GetTownLandPrice(town);
    SubPlayerFunds(price);
    AddMonthExpense5(price);
    for (void (*clear)(uint32_t, uint32_t) :
         {SetRanchFacilityA, SetRanchFacilityB, SetRanchFacilityC, SetRanchFacilityD, SetRanchFacilityE,
          SetRanchFacilityF, SetRanchFacilityG, SetRanchFacilityH, SetRanchFacilityI, SetRanchFacilityJ}) {
        clear(kRanchPlayer, 0);
    }
    SetFacilityUnderWork(1);
    SetFacilityWorkWeeks(4);
}

// Runs the whole step in order: the talk, the town, the layout, the name with its suffix, the
// reading, and then the founding. Apart from the owner's link to the ranch, set right after the
// town is chosen, the answers are only collected in `choices` and are stored together by
// FoundPlayerRanch.
void SetUpPlayerRanch() {
    const uint32_t s = CurrentSecretarySpeaker();
    Dialogue& d = GetDialogue();
    if (!d.IsTalking()) d.Open(s);
    // The talk goes on in whatever talk the step before left open, with the secretary speaking.
    const uint32_t ranchTalk[] = {kTalkSpeaker, kUncleSpeaker, s, kUncleSpeaker, kUncleSpeaker, s, kUncleSpeaker, s};
    // Speaker and message advance together, from 7128 for the first entry to 7135 for the eighth,
    // so a change to the list must match the messages.
    for (uint32_t i = 0; i < std::size(ranchTalk); ++i) d.Say(ranchTalk[i], kMessageRanchTalk + i);
    d.Close();

    PlayerRanchChoices choices;
    choices.town = RunRanchLocationScreen();
    SetOwnerRanch(kPlayerOwner, kRanchPlayer);
    d.Say(s, kMessageAfterTown);
    choices.layout = RunRanchLayoutScreen();

    d.Open(s);
    d.Say(s, kMessageBeforeName);
    // The size InputRanchName clears.
    char name[17];
    AskRanchName(name, &choices.suffix);
    d.Say(s, kMessageBeforeReading, name, SuffixText(choices.suffix));

    // The entry takes as much of the reading as the ranch keeps, so none of it is lost unseen.
    char reading[kRanchReadingKeptBytes + 1] = {};
    {
        // The panel points into `name`, which is declared outside this block and so outlives it.
        // It stays up while the reading is typed, and the block removes it before the founding.
        RanchNamePanel panel(name, SuffixText(choices.suffix));
        panel.Create(g_MainWindowId, kScreenId, kWidgetNoRaise, 223, 176, 300, 56, 0);
        panel.Show();
        EntryRequest entry;
        entry.kind = EntryKind::Reading;
        entry.buffer = reading;
        entry.size = sizeof reading;
        entry.speaker = s;
        entry.cancellable = false;
        d.Enter(entry);
        panel.Hide();
    }
    // `choices` holds pointers to these local buffers, so it is good only until this method
    // returns.
    choices.name = name;
    choices.reading = reading;
    FoundPlayerRanch(choices);

    SetMsgRanch(static_cast<uint16_t>(kRanchPlayer), 0);
    d.Say(s, kMessageRanchFounded);
    d.Say(kUncleSpeaker, kMessageUncleAtTheEnd);
    d.Say(s, kMessageSecretaryAtTheEnd);
    d.Close();
}

// ---- Choice screens --------------------------------------------------------------------------------

void ChoiceOverlay::OnNotify(InputEvent& event) {
    // Clicks arrive in the panel's own coordinates and are passed on unchanged, unlike the
    // positions of ticks.
    if (event.type == kEventLeftButton) OnClick(event.pos);
}

// Ticks carry a window position, so the panel's place is taken off: on the location panel at (20,
// 24), a pointer at (388, 268) becomes (368, 244). OnHover is thus called on each tick, and the
// panels must ignore an unchanged choice themselves.
void ChoiceOverlay::OnTick(InputEvent& event) { OnHover(SubtractPoints(event.pos, place)); }

OverlaidScreen::~OverlaidScreen() { OverlaidScreen::Hide(); }

// Takes ownership of `content` in every case: a screen already shown deletes it at once, otherwise
// it is kept as the overlay until Hide. The screen is shown first so that the overlay comes up
// above it.
void OverlaidScreen::ShowWith(const Rect& rect, ChoiceOverlay* content) {
    if (flags & kWidgetShown) {
        delete content;
        return;
    }
    Create(g_MainWindowId, kScreenId, kScreenFlags, rect.x, rect.y, rect.w, rect.h, 0);
    Widget::Show();
    ScopedUpdateHold hold;
    overlay = content;
    overlay->Show();
}

void OverlaidScreen::Hide() {
    Widget* content = overlay;
    // Cleared before the content is deleted, so the second Hide, from the destructor after Run,
    // finds nothing left to do.
    overlay = nullptr;
    if (content || (flags & kWidgetShown)) HideAndDeleteContent(this, content);
}

// RunModal holds control until a panel's OnClick puts a confirmed choice in g_ModalResult. The
// result is not checked here; the two Run...Screen functions do that.
int32_t OverlaidScreen::Run() {
    Show();
    const int32_t result = RunModal(g_MainWindowId);
    Hide();
    return result;
}

// ---- Location screen ------------------------------------------------------------------------------

void RanchLocationScreen::Show() { ShowWith(kLocationRect, new RanchLocationPanel); }

void RanchLocationScreen::Paint() { DrawPictureByKey(g_KeyedArchives[kSceneArchive], 90, 0, 0, 0, *this); }

RanchLocationPanel::~RanchLocationPanel() {
    Widget::Hide();
    FreeBuffer();
}

void RanchLocationPanel::FreeBuffer() {
    if (clearingBuffer) g_WorkHeap.Free(clearingBuffer);
    // Reset so that Hide and the destructor can both call this without freeing the buffer twice.
    clearingBuffer = nullptr;
}

void RanchLocationPanel::Show() {
    // A second call would otherwise allocate a new buffer over the one still held.
    if (flags & kWidgetShown) return;
    Create(g_MainWindowId, kScreenId, kPanelFlags, kLocationRect.x, kLocationRect.y, kLocationRect.w,
           kLocationRect.h, 0);
    // Two bytes a pixel: 632 * 472 * 2 = 596608. A failed allocation is allowed for, as
    // ClearTextArea then fills the area another way.
    const uint32_t bytes = static_cast<uint32_t>(kTextArea.w * kTextArea.h * 2);
    clearingBuffer = static_cast<uint16_t*>(g_WorkHeap.Alloc(bytes));
    if (clearingBuffer) std::memset(clearingBuffer, 0, bytes);
    // Set before the panel is shown, because Paint draws whichever town this names.
    currentTown = 0;
    Widget::Show();
}

void RanchLocationPanel::Hide() {
    Widget::Hide();
    FreeBuffer();
}

void RanchLocationPanel::ClearTextArea() {
    // Without the buffer of zeros the area is filled with the see-through value directly.
    if (clearingBuffer)
        BlitImage(kTextArea.x, kTextArea.y, kTextArea.w, kTextArea.h, kRasterCopy, clearingBuffer, 0);
    else
        DrawBox(kTextArea.x, kTextArea.y, kTextArea.w, kTextArea.h, 0, kRasterCopy, 0);
}

// Clears first, since the cleared area also covers the pictures and markers; anything drawn
// earlier would be lost. Town 2 then gets messages 7078 to 7081 at y 88, 112, 136 and 160, and
// picture 1336. A town out of range leaves the panel as it was.
void RanchLocationPanel::ShowTown(int32_t town) {
    if (town < 0 || town >= kRanchTownCount) return;
    ScopedUpdateHold hold;
    ClearTextArea();
    currentTown = town;
    SetTextColor(kRasterCopyNonZero, kInk, 0);
    for (uint32_t line = 0; line < 4; ++line) {
        DrawTextAt(kTextArea.x, 88 + 24 * static_cast<int32_t>(line),
                   GetMessageText(kFirstTownText + 4 * static_cast<uint32_t>(town) + line));
    }
    DrawPicture(g_PackPictureCache, kFirstTownPicture + town, kTowns[town].button.x, kTowns[town].button.y,
                kRasterCopyNonZero, *this, 1);
}

void RanchLocationPanel::Paint() { ShowTown(currentTown); }

void RanchLocationPanel::OnHover(Point at) {
    const int32_t town = FindTownHoverZoneAt(at);
    // Without the second test the same town would be cleared and drawn again on every tick.
    if (town >= 0 && town != currentTown) ShowTown(town);
}

// Only a town's button counts here, while hovering reacts to the much wider zones, so a click
// elsewhere in a zone does nothing.
void RanchLocationPanel::OnClick(Point at) {
    const int32_t town = FindTownButtonAt(at);
    if (town < 0) return;
    WaitForRelease(screenId);
    {
        // The marker must follow ShowTown, which would wipe it. The inner block ends the hold
        // before the question opens, so the marked town is on screen while the player answers.
        ScopedUpdateHold hold;
        ShowTown(town);
        DrawPicture(g_PackPictureCache, kTownMarker, kTowns[town].dot.x, kTowns[town].dot.y, kRasterCopyNonZero,
                    *this, 1);
    }
    if (GetDialogue().AskOver(screenId, CurrentSecretarySpeaker(), kMessageConfirmTown, GetRanchAreaName(town))) {
        // Ends the modal loop in OverlaidScreen::Run, with the town as its result.
        g_ModalResult = town;
        return;
    }
    // After a no, drawing the town again removes the marker.
    ShowTown(town);
}

int32_t RunRanchLocationScreen() {
    RanchLocationScreen screen;
    const int32_t town = screen.Run();
    // Any result that is not a town, such as a loop ended from elsewhere, counts as town 0.
    return town >= 0 && town < kRanchTownCount ? town : 0;
}

// ---- Layout screen -------------------------------------------------------------------------------

void RanchLayoutScreen::Show() { ShowWith(Rect{0, 0, 800, 600}, new RanchLayoutPanel); }

// Draws only what never changes. The large view and the frame belong to the panel above, whose
// zero pixels let these thumbnails show through.
void RanchLayoutScreen::Paint() {
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], 91, 100, 24, 0, *this);
    DrawPicture(g_PackPictureCache, kThumbnailsPanel, 32, 492, kRasterCopy, *this, 1);
    for (int32_t l = 0; l < kRanchLayoutChoices; ++l) {
        const Rect r = ThumbnailRect(l);
        DrawPicture(g_PackPictureCache, kFirstThumbnail + l, r.x, r.y, kRasterCopy, *this, 1);
    }
}

RanchLayoutPanel::~RanchLayoutPanel() {
    Widget::Hide();
    FreeBuffers();
}

void RanchLayoutPanel::FreeBuffers() {
    for (int32_t l = 0; l < kRanchLayoutChoices; ++l) {
        if (views[l]) g_WorkHeap.Free(views[l]);
        // Reset together with the flag, so a second call frees nothing and no freed view is taken
        // for a loaded one.
        views[l] = nullptr;
        viewLoaded[l] = false;
    }
}

void RanchLayoutPanel::Show() {
    if (flags & kWidgetShown) return;
    Create(g_MainWindowId, kLayoutPanelId, kPanelFlags, 0, 0, 800, 600, 0);
    for (int32_t l = 0; l < kRanchLayoutChoices; ++l) {
        // One view takes 400 * 300 * 2 = 240000 bytes. Each may fail by itself, and DrawLargeView
        // then does without the cache for that layout only.
        views[l] = static_cast<uint16_t*>(g_WorkHeap.Alloc(kViewW * kViewH * 2));
        viewLoaded[l] = false;
    }
    currentLayout = 0;
    // Makes the first Paint build the frame. That frame is drawn around layout 0, so currentLayout
    // has to be 0 at this point too.
    frameCaptured = false;
    Widget::Show();
}

void RanchLayoutPanel::Hide() {
    Widget::Hide();
    FreeBuffers();
}

void RanchLayoutPanel::DrawLargeView() {
    const int32_t l = currentLayout;
    if (views[l] && viewLoaded[l]) {
        BlitImage(kLargeViewAt.x, kLargeViewAt.y, kViewW, kViewH, kRasterCopy, views[l], 0);
        return;
    }
    // A view is drawn from the pack the first time and kept; without a cache buffer it is drawn
    // from the pack every time.
    DrawPicture(g_PackPictureCache, kFirstLargeView + l, kLargeViewAt.x, kLargeViewAt.y, kRasterCopy, *this, 1);
    if (views[l]) {
        // Reads back the pixels just drawn, so nothing else may be drawn over that area in
        // between.
        ReadPixels(kLargeViewAt.x, kLargeViewAt.y, kViewW, kViewH, views[l]);
        viewLoaded[l] = true;
    }
}

void RanchLayoutPanel::Paint() {
    ScopedUpdateHold hold;
    DrawLargeView();
    // Later paints leave the frame alone, because by then SelectLayout may have moved it away from
    // layout 0.
    if (frameCaptured) return;
    const Point f = FrameOrigin(0);
    // Zeros go in first so that the middle of the captured image is see-through and the thumbnail
    // stays visible inside the frame.
    BlitImage(f.x, f.y, kFrameW, kFrameH, kRasterCopy, zeroBlock, 0);
    DrawBox(f.x + 1, f.y + 1, kFrameW - 2, kFrameH - 2, 1, kRasterCopy, kPlayerRanchSetupFrameColour);
    DrawBox(f.x, f.y, kFrameW, kFrameH, 1, kRasterCopy, kPlayerRanchSetupFrameColour);
    // Kept as an image so that SelectLayout can put the same frame around any layout with a single
    // copy.
    ReadPixels(f.x, f.y, kFrameW, kFrameH, frameImage);
    frameCaptured = true;
}

// The old frame must be erased before the new one is drawn: a click on the current layout makes
// both places the same, and the other order would leave no frame. Going from 0 to 3 clears at (50,
// 506) and draws at (314, 506).
void RanchLayoutPanel::SelectLayout(int32_t layout) {
    if (layout < 0 || layout >= kRanchLayoutChoices) return;
    ScopedUpdateHold hold;
    const int32_t old = currentLayout;
    currentLayout = layout;
    DrawLargeView();
    const Point from = FrameOrigin(old);
    const Point to = FrameOrigin(layout);
    BlitImage(from.x, from.y, kFrameW, kFrameH, kRasterCopy, zeroBlock, 0);
    BlitImage(to.x, to.y, kFrameW, kFrameH, kRasterCopy, frameImage, 0);
}

void RanchLayoutPanel::OnHover(Point at) {
    const int32_t layout = FindLayoutThumbnailAt(at);
    if (layout >= 0 && layout != currentLayout) SelectLayout(layout);
}

void RanchLayoutPanel::OnClick(Point at) {
    const int32_t layout = FindLayoutThumbnailAt(at);
    if (layout < 0) return;
    WaitForRelease(screenId);
    // Selected before the question so that the large view shows the layout being asked about.
    // After a no it simply stays selected and the screen goes on.
    SelectLayout(layout);
    if (GetDialogue().AskOver(screenId, CurrentSecretarySpeaker(), kMessageConfirmLayout)) g_ModalResult = layout;
}

int32_t RunRanchLayoutScreen() {
    RanchLayoutScreen screen;
    const int32_t layout = screen.Run();
    // Falls back to layout 0, so the caller always gets an index FoundPlayerRanch can store.
    return layout >= 0 && layout < kRanchLayoutChoices ? layout : 0;
}
