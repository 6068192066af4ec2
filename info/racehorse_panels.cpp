// The racehorse window's small panels, its view switches, command ring and commentator.
#include "info/racehorse_panels.h"

#include <cstring>

#include "database/entities/broodmare.h"
#include "database/entities/owner.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "database/storage/display_names.h"
#include "database/entities/jockey.h"
#include "database/entities/ranch.h"
#include "database/entities/trainer.h"
#include "database/rules/horse_results.h"
#include "framework/display.h"
#include "framework/raster.h"
#include "framework/strings.h"
#include "framework/text_format.h"
#include "gamekit/buttons.h"
#include "gamekit/draw_helpers.h"
#include "info/horse_display.h"
#include "info/info_window.h"
#include "info/stallion_panels.h"
#include "media/message_context.h"
#include "media/message_text.h"
#include "media/picture_cache.h"

namespace {

// Ids below this are jockeys. The connections panel tests against it before asking for a name, so
// 400 and above show dashes.
constexpr uint32_t kJockeyNone = 400;
constexpr uint16_t kWhite = 0x7FFF;
constexpr uint16_t kInk = 0x0421;
constexpr char kDashes[] = "－－－－－－";
constexpr char kNoJockey[] = "－－－－－－－－";

// Pictures.
constexpr int32_t kNamePlate = 1665, kHomeNameStrip = 1687;
constexpr int32_t kRecordPlate = 1667, kConnectionsPlate = 1668;
constexpr int32_t kTwoSwitchPlate = 1754, kThreeSwitchPlate = 1751;
constexpr int32_t kRingPlate = 1695;
constexpr int32_t kHandleUnlitPicture = 3428, kHandleLitPicture = 3429;
constexpr int32_t kHandleOpening[2] = {3430, 3431};

// Messages of the commentator's lines.
constexpr uint32_t kDirtPlacingMessage = 39001, kHeavyGoingMessage = 39002;
constexpr uint32_t kManyRightsMessage = 39003, kTwoRightsMessage = 39004, kOneRightMessage = 39005;
constexpr uint32_t kHomeBredMessage = 39011, kPrivatePurchaseMessage = 39012;
constexpr uint32_t kDomesticAuctionMessage = 39013, kOverseasAuctionMessage = 39014;

constexpr uint16_t kHeaderId = 195, kNameId = 196, kRecordId = 200, kConnectionsId = 201, kRingId = 202;
// Both view switches below are created under this one id.
constexpr uint16_t kSwitchId = 205;

const int32_t kPlanFrames[] = {4313, 4312, 4313, 4314, 4315, 4316, 4317, 4318,
                               4319, 4320, 4321, 4322, 4312, kFrameListEnd};
constexpr int32_t kPlanHover = 4312;

// The view switch buttons: pedigree, race list and history.
const SwitchButtonLook kPedigreeLook{
    kPedigreeViewCommand, {3755, 3616, 3617, 3618, 3619, 3620, 3746, kFrameListEnd},
    {3746, 3621, 3622, 3623, 3624, 3625, 3755, kFrameListEnd}, 3813, 3814, {23, 30}};
const SwitchButtonLook kRaceListLook{
    kRaceListViewCommand, {3757, 3636, 3637, 3638, 3639, 3640, 3748, kFrameListEnd},
    {3748, 3641, 3642, 3643, 3644, 3645, 3757, kFrameListEnd}, 3817, 3818, {23, 142}};
const SwitchButtonLook kHistoryLook{
    kHistoryViewCommand, {3756, 3626, 3627, 3628, 3629, 3630, 3747, kFrameListEnd},
    {3747, 3631, 3632, 3633, 3634, 3635, 3756, kFrameListEnd}, 3815, 3816, {23, 86}};

// Takes the look by value and moves only the copy, so the shared constant passed in keeps its own
// place.
SwitchButtonLook At(SwitchButtonLook look, Point at) {
    look.at = at;
    return look;
}
const SwitchButtonLook kThreeLooks[3] = {kPedigreeLook, kRaceListLook, kHistoryLook};
// Without the history button the pedigree button moves down from y 30 to y 86, the place history
// has in the three-button set, so the two remaining buttons stand next to each other. The looks
// copied here must be defined above, because constants in one file are initialised in order of
// definition.
const SwitchButtonLook kTwoLooks[2] = {At(kPedigreeLook, {23, 86}), kRaceListLook};

// The ring's buttons: the command, where it stands, its frames (the resting face first).
struct RingButton {
    uint16_t command;
    Point at;
    // Room for eight pictures and the closing kFrameListEnd. A longer sequence needs a larger
    // array.
    int32_t frames[9];
};
// Two rows of three on a 56-pixel grid, matching the 56 by 56 buttons the ring's constructor
// makes. The y values count from the window's top, so they include the 72 pixels the handle takes
// above the plate. The constructor loops over exactly six entries.
const RingButton kRingButtons[6] = {
    {kRestOrderCommand, {13, 93}, {3808, 3766, 3686, 3687, 3688, 3689, 3690, 3766, kFrameListEnd}},
    {kTrainingCommand, {69, 93}, {3804, 3762, 3666, 3667, 3668, 3669, 3670, 3762, kFrameListEnd}},
    {kRaceOptionsCommand, {125, 93}, {3807, 3765, 3681, 3682, 3683, 3684, 3685, 3765, kFrameListEnd}},
    {kJockeyChangeCommand, {13, 149}, {3806, 3764, 3676, 3677, 3678, 3679, 3680, 3764, kFrameListEnd}},
    {kRegularJockeyCommand, {69, 149}, {3805, 3763, 3671, 3672, 3673, 3674, 3675, 3763, kFrameListEnd}},
    {kRetireCommand, {125, 149}, {3809, 3767, 3691, 3692, 3693, 3694, 3695, 3767, kFrameListEnd}},
};

void Draw(Panel& panel, int32_t picture, int32_t x, int32_t y, int mode = kRasterCopyNonZero) {
    DrawPicture(g_PackPictureCache, picture, x, y, mode, panel, 1);
}

// Guards the lookups by horse id: kRacehorseNone and anything above it is no horse, and the panels
// then stop after their empty plate.
bool IsHorseId(uint32_t id) { return id < kRacehorseNone; }

// The hidden position for a panel that slides in from the left: moved out by its own width at the
// same height. The record panel, 360 wide at y 56, starts at (-360, 56).
Point FromLeft(const Rect& r) { return Point{-r.w, r.y}; }

// A message's text with the four placing counts in registers 0-3.
const char* PlacingLine(const uint16_t (&counts)[4], uint32_t message, char* out, size_t size) {
    // The registers are filled before the message is fetched, since its text is built from them.
    // The size must be at least 1, because size - 1 would wrap round at 0; GetRacehorseCommentLine
    // turns that case away.
    for (uint32_t i = 0; i < 4; ++i) SetMsgRegister(counts[i], i);
    StrCopyN(out, GetMessageText(message), static_cast<uint32_t>(size - 1));
    return out;
}

}  // namespace


// Foreign-bred horses take the marked name wherever they are now. For the others the name form
// follows the id: form 0 for domestic ids, form 1 for the rest.
const char* RacehorseDisplayName(uint32_t id) {
    if (IsForeignBredHorse(id)) return GetHorseMarkedName(id, 0);
    return GetHorseName(id, IsDomesticId(id) ? 0 : 1);
}

// Builds a name from the dam's name and a number taken from the horse's age. The result lives in
// one static buffer that the next call overwrites, so copy it before asking for a second horse.
const char* HorseProvisionalName(uint32_t id) {
    static char name[48];
    const uint32_t dam = GetHorseDam(id);
    // The range test comes first so that IsBroodmareInJapan is not asked about an id that is no
    // broodmare. A dam outside Japan and a missing dam both get form 1.
    const uint32_t form = dam < kBroodmareNone && IsBroodmareInJapan(dam) ? 0 : 1;
    const uint32_t age = GetHorseAge(id);
    // The number counts down to age three: age 1 gives 2, age 2 gives 1, and from age 3 on it
    // stays 0 rather than going negative.
    FormatString(name, "%s%02w", GetHorseDamNameForm(id, form), static_cast<int32_t>(age < 3 ? 3 - age : 0));
    return name;
}

// ---- Header ------------------------------------------------------------------------------------------------

RacehorseHeaderPanel::RacehorseHeaderPanel(uint32_t horse, uint32_t flags, uint32_t marked)
    : HorseHeaderPanel(horse, flags, marked, kRacehorseNone) {
    CreateHeader(kHeaderId, 360, flags & kHorseWindowPrevious, flags & kHorseWindowNext);
    plan = NewOwnButton(static_cast<uint16_t>(kPlanCommand), kPlanFrames, kPlanHover);
    AddChild(previous);
    AddChild(next);
    AddChild(plan);
    UpdateOwnButtons();
}

RacehorseHeaderPanel::~RacehorseHeaderPanel() { CloseButtons(); }

// Can run more than once: an explicit call clears the three pointers, and the destructor's later
// call then finds them null and returns at once.
void RacehorseHeaderPanel::CloseButtons() {
    Button* p = previous;
    Button* n = next;
    Button* o = plan;
    if (!p && !n && !o) return;
    CloseHeaderPanelButtons(*this, p, n, o);
    previous = next = plan = nullptr;
}

void RacehorseHeaderPanel::UpdateOwnButtons() {
    // The plan button needs the window's flag, a real horse and the player's ownership. The id
    // test stands before IsPlayerHorse so that no lookup is made for an empty entry.
    ShowSpriteButton(plan, (flagWord & kHorseWindowPlan) && IsHorseId(entityId) && IsPlayerHorse(entityId));
}

void RacehorseHeaderPanel::DrawEntryPicture(int32_t x, int32_t y) {
    // The picture is drawn from the horse's stored place, so a pasture view sets that place to 1
    // for the length of the draw and puts the old one back. This changes the horse's own record:
    // nothing may return between the two SetHorsePlace calls, or the horse would stay at pasture.
    const uint32_t place = GetHorsePlace(entityId);
    if (atPasture) SetHorsePlace(entityId, 1);
    DrawRacehorsePicture(*this, x, y, entityId, 0);
    if (atPasture) SetHorsePlace(entityId, place);
}

void RacehorseHeaderPanel::DrawEntryFigure(int32_t x, int32_t y) { DrawRacehorseFigure(*this, x, y, entityId); }

// ---- Name ---------------------------------------------------------------------------------------------------

RacehorseNamePanel::RacehorseNamePanel(uint32_t horse) : InfoPanel(horse) {
    // Hidden, the panel sits its own height of 52 above the window's top edge, so it slides down
    // into view.
    CreatePanel(kNameId, Rect{8, 0, 528, 52}, Point{8, -52});
}

void RacehorseNamePanel::Paint() {
    ScopedUpdateHold hold;
    Clear();
    Draw(*this, kNamePlate, 0, 8);
    if (!IsHorseId(entityId)) return;
    DrawShinyHorseName(*this, 24, 16, ShownName());
    if (!provisional && IsOverseasId(entityId)) {   // the overseas horses' home name, on a strip
        Draw(*this, kHomeNameStrip, 4, 0);
        DrawTextScaled(*this, 12, 4, GetHorseName(entityId, 0), 18, kWhite, kInk);
    }
    DrawAgeAndSexMark(*this, 388, 20, static_cast<int32_t>(GetHorseAge(entityId)),
                      static_cast<int32_t>(GetHorseSex(entityId)));
    DrawCoatIcon(*this, 452, 20, GetHorseCoatColour(entityId));
}

void RacehorseNamePanel::OnTick(InputEvent& event) {
    SlideStep(event);
    // The shine moves on: the name is drawn again over itself.
    if (HasImage() && IsHorseId(entityId)) DrawShinyHorseName(*this, 24, 16, ShownName());
}

// Shared by Paint and OnTick so that both draw the same name, provisional or real.
const char* RacehorseNamePanel::ShownName() const {
    return provisional ? HorseProvisionalName(entityId) : RacehorseDisplayName(entityId);
}

// ---- Record -------------------------------------------------------------------------------------------------

RacehorseRecordPanel::RacehorseRecordPanel(uint32_t horse) : InfoPanel(horse) {
    const Rect shown{16, 56, 360, 112};
    CreatePanel(kRecordId, shown, FromLeft(shown));
}

void RacehorseRecordPanel::Paint() {
    ScopedUpdateHold hold;
    Draw(*this, kRecordPlate, 0, 0, kRasterCopy);
    if (!IsHorseId(entityId)) return;
    const uint32_t id = entityId;
    uint16_t placings[4] = {};
    // One call gives both numbers of the line: the starts as its result and the placing counts in
    // the array, whose first entry is the wins.
    const uint32_t starts = GetHorseRaceRecord(id, placings);
    char text[32];
    FormatString(text, "%2d戦%2d勝", static_cast<int32_t>(starts), static_cast<int32_t>(placings[0]));
    DrawLargeDigits(*this, 16, 8, text);
    // Governs both the class icon and the class earnings further down. With alwaysClass set, an
    // overseas horse shows them too instead of dashes.
    const bool domestic = alwaysClass || IsDomesticId(id);
    if (domestic)
        DrawClassIcon(*this, 76, 36, GetHorseClass(id));
    else
        DrawEdgedShadowText(*this, 76, 36, kDashes, kWhite, kInk);
    DrawMoney(*this, 76, 60, 96, GetHorseTotalEarnings(id));
    if (domestic)
        DrawMoney(*this, 76, 84, 96, GetHorseClassEarnings(id));
    else
        DrawEdgedShadowText(*this, 76, 84, kDashes, kWhite, kInk);
    // Asked once and used for two icons, distance and trait rating, so they appear or stay hidden
    // together. Weight and condition are shown either way.
    const bool aptitudes = CanShowHorseAptitudes(id);
    if (aptitudes) DrawDistanceIcon(*this, 268, 6, GetHorseDistanceCategory(id));
    FormatString(text, "%3d", static_cast<int32_t>(GetHorseWeight(id)));
    DrawSignedDigits(*this, 272, 36, text);
    char change[16];
    FormatWeightChange(GetHorseWeightChange(id), change);
    // An empty text means there is no change to show, and the space beside the weight stays blank.
    if (change[0]) DrawSignedDigits(*this, 296, 36, change);
    if (aptitudes) DrawTraitRatingIcon(*this, 272, 56, GetHorseTraitRating(id));
    DrawConditionIcon(*this, 288, 84, GetHorseConditionLevel(id));
}

// ---- Connections --------------------------------------------------------------------------------------------

RacehorseConnectionsPanel::RacehorseConnectionsPanel(uint32_t horse) : InfoPanel(horse) {
    const Rect shown{16, 176, 304, 112};
    CreatePanel(kConnectionsId, shown, FromLeft(shown));
}

void RacehorseConnectionsPanel::Paint() {
    ScopedUpdateHold hold;
    Draw(*this, kConnectionsPlate, 0, 0, kRasterCopy);
    if (!IsHorseId(entityId)) return;
    const uint32_t id = entityId;
    char text[96];
    // The names are copied first: each name comes from a buffer the next call may reuse.
    if (beforeStable) {
        // Before the horse has a stable, an owner is named only if it is the player's horse;
        // otherwise that row gets dashes as well.
        if (IsPlayerHorse(id))
            FormatString(text, "%s氏", GetOwnerName(GetHorseOwner(id)));
        else
            StrCopy(text, kNoJockey);
        // Rows 12, 36 and 84 are trainer, owner and jockey. Only the owner's row can hold a name
        // here; the birth ranch at 60 is known already and is drawn separately.
        for (int32_t y : {12, 36, 84}) DrawEdgedShadowText(*this, 96, y, y == 36 ? text : kNoJockey, kWhite, kInk);
        DrawEdgedShadowText(*this, 96, 60, GetRanchFullName(GetHorseBirthRanch(id)), kWhite, kInk);
        return;
    }
    char location[32];
    StrCopyN(location, GetStableLocationName(static_cast<int32_t>(GetHorseStableLocation(id))), sizeof location - 1);
    FormatString(text, "%s・%s厩舎", location, GetTrainerDisplayName(GetHorseTrainer(id)));
    DrawEdgedShadowText(*this, 96, 12, text, kWhite, kInk);
    const uint32_t owner = GetHorseOwner(id);
    // An alias is shown just as it is, while a plain owner's name gets the honorific added.
    if (HasOwnerAlias(owner))
        StrCopyN(text, GetOwnerAlias(owner), sizeof text - 1);
    else
        FormatString(text, "%s氏", GetOwnerName(owner));
    DrawEdgedShadowText(*this, 96, 36, text, kWhite, kInk);
    DrawEdgedShadowText(*this, 96, 60, GetRanchFullName(GetHorseBirthRanch(id)), kWhite, kInk);
    const uint32_t jockey = GetHorseJockey(id);
    // A jockey may be set before the horse has run, but the name is held back until there is at
    // least one start. Only the number of starts matters here, so no array is passed for the
    // placings.
    if (jockey < kJockeyNone && GetHorseRaceRecord(id, nullptr) > 0)
        FormatString(text, "%s騎手", GetJockeyFullName(jockey));
    else
        StrCopy(text, kNoJockey);
    DrawEdgedShadowText(*this, 96, 84, text, kWhite, kInk);
}

// ---- View switches ------------------------------------------------------------------------------------------

RacehorseViewSwitch::RacehorseViewSwitch(uint32_t, int32_t view)
    : LatchingSwitchPanel(kSwitchId, kTwoSwitchPlate, kTwoLooks, 2, view) {}

// The horse id is not used, since the buttons look the same for every horse. The count of 3 must
// match the length of kThreeLooks, as the 2 above must match kTwoLooks.
RacehorseThreeViewSwitch::RacehorseThreeViewSwitch(uint32_t, int32_t view)
    : LatchingSwitchPanel(kSwitchId, kThreeSwitchPlate, kThreeLooks, 3, view) {}

// ---- Command ring -------------------------------------------------------------------------------------------

RacehorseCommandRing::RacehorseCommandRing(uint32_t id, uint32_t flags, int32_t ringPlace) : horse(id), flagWord(flags) {
    // The handle is drawn 66 pixels into the window, so this puts the handle's left edge, not the
    // window's, at ringPlace. A ringPlace of 300 gives a window at 234 and a handle at 300.
    const int32_t x = ringPlace - 66;
    DialogPositions p;
    p.hiddenA = Point{x, kOpenY};
    p.shown = Point{x, kRestY};
    p.hiddenB = Point{x, kAwayY};
    p.stepA = 34;
    p.stepB = 18;
    // The window starts at the same spot as hiddenB. Its 208 by 208 pixels hold the handle in the
    // top 72 rows and the plate with the orders below; the lowest button row ends at 149 + 56 =
    // 205.
    DialogWindow::Create(kRingId, 0x8080, x, kAwayY, 208, 208, p, 0);
    for (int32_t i = 0; i < 6; ++i) {
        const RingButton& b = kRingButtons[i];
        buttons[i] = new SpriteButton(b.command, Rect{b.at.x, b.at.y, 56, 56}, Rect{0, 0, 56, 56}, 0xFFFF, 1, b.frames,
                                      -1, kButtonHoverByImage);
        AddChild(buttons[i]);
    }
}

RacehorseCommandRing::~RacehorseCommandRing() { Close(); }

void RacehorseCommandRing::Close() {
    ReleasePanelButtons(*this, buttons);
}

void RacehorseCommandRing::SetEnabled(bool on) {
    // The flag is stored even when there is no image yet, so a later Paint still follows it.
    enabled = on;
    if (!HasImage()) return;
    ScopedUpdateHold hold;
    Redraw();
}

void RacehorseCommandRing::DrawHandle(int32_t picture) {
    if (!HasImage()) return;
    ScopedUpdateHold hold;
    // The handle's box is wiped to 0 first. The picture is copied without its zero pixels, so the
    // previous frame would otherwise show through the gaps, and OnTick's hover test would read
    // those leftovers as part of the ring.
    DrawBox(66, 0, 64, 72, 0, kRasterCopy, 0);
    Draw(*this, picture, 66, 0);
}

void RacehorseCommandRing::SlideIn(int raise) {
    // The handle is reset only when the slide starts from one of the two hidden positions; a call
    // in mid-slide leaves it alone. This is also what ends kHandleOpened, which blocks hover and
    // further clicks on the handle.
    if (slideState == kSlideAtA || slideState == kSlideAtB) {
        hover = kHandleUnlit;
        openingTicks = 0;
        if (enabled) DrawHandle(kHandleUnlitPicture);
    }
    DialogWindow::SlideIn(raise);
}

void RacehorseCommandRing::OnSlideDone(int32_t state) {
    if (state != kSlideShown || !HasImage()) return;
    // At rest the orders show their resting faces again.
    for (SpriteButton* b : buttons) {
        if (!b) continue;
        b->frame = -1;
        b->DrawFace(0);
    }
}

void RacehorseCommandRing::OnNotify(InputEvent& event) {
    // The ring's own clicks come with its window id joined to 0xF000: id 202 is 0xCA, so the code
    // is 0xF0CA. Changing kRingId changes the code with it.
    if (event.type != kEventLeftButton || event.code != (0xF000u | kRingId)) return;
    // A click counts only on an enabled ring at rest whose handle has not been opened yet, so a
    // second click cannot restart the animation.
    if (!enabled || slideState == kSlideMoving || hover == kHandleOpened) return;
    hover = kHandleOpened;
    // The first opening frame is drawn right away and stands until the counter falls to 6; the
    // second stands until 3, and the last three ticks show the unlit handle.
    openingTicks = 9;
    DrawHandle(kHandleOpening[0]);
}

void RacehorseCommandRing::OnTick(InputEvent& event) {
    // A disabled ring stands still: no slide step, no opening frame and no hover change.
    if (!enabled) return;
    SlideStep(event);
    if (openingTicks > 0) {
        // The opening animation: a frame every three ticks, ending on the unlit handle.
        --openingTicks;
        if (openingTicks == 6) DrawHandle(kHandleOpening[1]);
        if (openingTicks == 3) DrawHandle(kHandleUnlitPicture);
        return;
    }
    // After the opening animation the state stays kHandleOpened, so the pointer does not light the
    // handle again until SlideIn resets it.
    if (hover == kHandleOpened || !HasImage()) return;
    const Rect r = GetWindowRect();
    const Point p{event.pos.x - r.x, event.pos.y - r.y};
    bool over = false;
    // The bounds are checked before the pixel is read, since the pointer may be anywhere on the
    // screen.
    if (p.x >= 0 && p.y >= 0 && p.x < r.w && p.y < r.h) {
        uint16_t pixel = 0;
        ReadPixels(p.x, p.y, 1, 1, &pixel);
        // The ring's drawn shape decides, not its rectangle: a pointer over a clear corner reads 0
        // and counts as outside, while one on the plate lights the handle just as one on the
        // handle does.
        over = pixel != 0;
    }
    const int32_t want = over ? kHandleLit : kHandleUnlit;
    // Redraws only when the state changes, not on every tick.
    if (want == hover) return;
    hover = want;
    DrawHandle(over ? kHandleLitPicture : kHandleUnlitPicture);
}

void RacehorseCommandRing::Paint() {
    ScopedUpdateHold hold;
    Clear();
    Draw(*this, kRingPlate, 0, 72);
    // Disabled, the handle's area stays clear: a ring at rest shows nothing.
    if (enabled) Draw(*this, hover == kHandleLit ? kHandleLitPicture : kHandleUnlitPicture, 66, 0);
    // Comes last because the buttons' backgrounds are taken from what has just been painted; saved
    // earlier, they would lack the plate.
    SaveButtonBackgrounds(*this);
}

// ---- Commentator --------------------------------------------------------------------------------------------

const char* RacehorsePriceLine(uint32_t horse, char* out, size_t size) {
    // Every line function here empties the buffer first, and an empty result means the commentator
    // has nothing to say on that subject.
    out[0] = '\0';
    const uint32_t how = GetHorseAcquisition(horse);
    // Only the acquisition kinds 1 to 4 have a message; any other value leaves the line empty.
    if (how < 1 || how > 4) return out;
    // The price has to be in register 0 before either branch fetches its message.
    SetMsgRegister(static_cast<int32_t>(GetHorsePrice(horse)), 0);
    if (how == 1 || how == 2) {
        StrCopyN(out, GetMessageText(how == 1 ? kHomeBredMessage : kPrivatePurchaseMessage),
                 static_cast<uint32_t>(size - 1));
        return out;
    }
    char format[256];
    // The auction messages serve as a format, so the text is copied to a local buffer and then
    // written to the caller's through FormatString.
    StrCopyN(format, GetMessageText(how == 3 ? kDomesticAuctionMessage : kOverseasAuctionMessage), sizeof format - 1);
    FormatString(out, size, format);
    return out;
}

const char* RacehorseDirtPlacingLine(uint32_t horse, char* out, size_t size) {
    out[0] = '\0';
    uint16_t counts[4] = {};
    // With no placings to count there is no line, rather than a row of zeros.
    if (SumHorseDirtPlacings(horse, counts) == 0) return out;
    return PlacingLine(counts, kDirtPlacingMessage, out, size);
}

const char* RacehorseHeavyGoingLine(uint32_t horse, char* out, size_t size) {
    out[0] = '\0';
    uint16_t counts[4] = {};
    if (CountHorseHeavyGoingPlacings(horse, counts) == 0) return out;
    return PlacingLine(counts, kHeavyGoingMessage, out, size);
}

const char* RacehorseRaceRightLine(uint32_t horse, char* out, size_t size) {
    out[0] = '\0';
    // The position in this table is also the number given to GetRaceRightTargetRace, so the order
    // of the five tests must match that numbering.
    int (*const lists[5])(uint32_t) = {HasRaceRight0, HasRaceRight1, HasRaceRight2, HasRaceRight3, HasRaceRight4};
    char names[2][64] = {};
    int32_t n = 0;
    for (uint32_t list = 0; list < 5; ++list) {
        if (!lists[list](horse)) continue;
        // Only the first two races found are named, but the count goes on. Rights 0, 2 and 4 store
        // the names for 0 and 2 and end with n = 3, which picks the message that takes no names.
        if (n < 2) StrCopyN(names[n], GetRaceName(GetRaceRightTargetRace(list)), sizeof names[n] - 1);
        ++n;
    }
    if (n == 0) return out;
    char format[256];
    StrCopyN(format, GetMessageText(n == 1 ? kOneRightMessage : n == 2 ? kTwoRightsMessage : kManyRightsMessage),
             sizeof format - 1);
    if (n == 1)
        FormatString(out, size, format, names[0]);
    else if (n == 2)
        FormatString(out, size, format, names[0], names[1]);
    else
        FormatString(out, size, format);
    return out;
}

const char* GetRacehorseCommentLine(int32_t i, uint32_t horse, char* out, size_t size) {
    // Besides a missing buffer this keeps out a size of 0, for which the size - 1 in the line
    // functions would wrap to a huge length.
    if (!out || size == 0) return out;
    out[0] = '\0';
    // Set before the line is built, so that the message can refer to the horse in slot 0.
    SetMsgRacehorse(static_cast<uint16_t>(horse), 0);
    switch (i) {
    case 0: return RacehorsePriceLine(horse, out, size);
    case 1: return FormatRaceRecordLine(horse, out, size);
    case 2: return RacehorseDirtPlacingLine(horse, out, size);
    case 3: return RacehorseHeavyGoingLine(horse, out, size);
    case 4: return RacehorseRaceRightLine(horse, out, size);
    default: return out;
    }
}

RacehorseCommentatorPanel::RacehorseCommentatorPanel(uint32_t id, bool stableless) : beforeStable(stableless) {
    Create(kSeasonCharacter);
    FillLines(id);
}

void RacehorseCommentatorPanel::FillLines(uint32_t id) {
    horse = id;
    // A horse without a stable gets one fixed line, and its id is not looked up at all.
    if (beforeStable) {
        const char* deal = "取引形態　なし";
        ReplaceLines(1, &deal);
        return;
    }
    char lines[5][kCommentatorLineBytes + 1] = {};
    const char* texts[5];
    int32_t n = 0;
    // The id test sits in the loop condition, so an id that is no horse runs no step and the panel
    // is given zero lines.
    for (int32_t i = 0; i < 5 && IsHorseId(id); ++i) {
        GetRacehorseCommentLine(i, id, lines[n], sizeof lines[n]);
        // The slot advances only when something was written, so an empty line's place is reused
        // and the texts stay together. If the price line is empty and the record line is not, the
        // record line lands in slot 0.
        if (lines[n][0]) texts[n] = lines[n], ++n;
    }
    ReplaceLines(n, texts);
}
