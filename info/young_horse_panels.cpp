// The young-horse window's content panels and the commentator on its acquisition.
#include "info/young_horse_panels.h"

#include <cstring>

#include "database/entities/broodmare.h"
#include "database/entities/owner.h"
#include "database/entities/ranch.h"
#include "database/entities/stallion.h"
#include "database/entities/young_horse.h"
#include "framework/display.h"
#include "framework/raster.h"
#include "framework/text_format.h"
#include "gamekit/buttons.h"
#include "gamekit/draw_helpers.h"
#include "info/broodmare_panels.h"
#include "info/info_window.h"
#include "info/stallion_panels.h"
#include "media/message_context.h"
#include "media/message_text.h"
#include "media/picture_cache.h"

namespace {

// Each panel here paints one young horse's record onto a fixed picture plate and slides in from
// outside the screen. The panels keep the horse's id in entityId, and their Paint methods draw the
// plate first, then stop if the id is out of range, so an empty page still shows its plates. The
// header also owns the trade buttons, whose visibility follows the window's flags and who owns the
// horse. The commentator turns the way the horse was acquired into a message number, fills the
// message registers and fetches the text.
constexpr uint16_t kYoungInk = 0x7FFF;
constexpr uint16_t kYoungShadow = 0x0421;
constexpr char kYoungNoName[] = "－－－－－－－－";

// Pictures.
constexpr int32_t kYoungValuePlate = 1683, kYoungNamePlate = 1665, kYoungOriginPlate = 1685, kYoungLinesPlate = 1741;

// Parent ids from these bounds up mean no parent: sire 449 is looked up, 450 is not.
constexpr uint32_t kNoSire = 450, kNoDam = 2310;

bool IsYoungHorse(uint32_t id) { return id < kYoungHorseNone; }

// The name panel uses the default mode and clears itself first. The panels that pass kRasterCopy
// paint without clearing.
void DrawYoung(Panel& panel, int32_t picture, int32_t x, int32_t y, int mode = kRasterCopyNonZero) {
    DrawPicture(g_PackPictureCache, picture, x, y, mode, panel, 1);
}

// The name, age, sex and coat over the name plate.
void PaintYoungName(Panel& panel, uint32_t id) {
    if (!IsYoungHorse(id)) return;
    DrawShinyHorseName(panel, 16, 8, GetYoungHorseDisplayName(id));
    DrawAgeAndSexMark(panel, 392, 12, static_cast<int32_t>(GetYoungHorseAge(id)),
                      static_cast<int32_t>(GetYoungHorseSex(id)));
    DrawCoatIcon(panel, 456, 12, GetYoungHorseCoatColour(id));
}

}  // namespace

// ---- Header ------------------------------------------------------------------------------------------------

YoungHorseHeaderPanel::YoungHorseHeaderPanel(uint32_t horse, uint32_t flags, uint32_t marked)
    : TradeHeaderPanel(horse, flags, marked, kYoungHorseNone, kYoungWindowValue) {
    markX = 184;
    CreateHeader(226, 356, true, true);
    // Only three buttons are made here, as previous and next belong to the base class. Buy and
    // offer share the same frames.
    sell = NewOwnButton(kSellYoungHorseCommand, kSellButtonFrames, kSellButtonHover);
    buy = NewOwnButton(kBuyYoungHorseCommand, kBuyButtonFrames, kBuyButtonHover);
    offer = NewOwnButton(kOfferYoungHorseCommand, kBuyButtonFrames, kBuyButtonHover);
    for (SpriteButton* b : {previous, next, sell, buy, offer}) AddChild(b);
    // This comes last because it sets all five buttons. A virtual call from the base constructor
    // would not reach this override.
    UpdateOwnButtons();
}

// The call has to be made in this destructor: once the base destructor runs, this class's
// override, the one that knows offer, is out of reach.
YoungHorseHeaderPanel::~YoungHorseHeaderPanel() { CloseButtons(); }

// The helper takes three buttons at a time, so five need two calls, with a null to fill the last
// place. Clearing the members afterwards makes a second call do nothing, which matters because the
// window calls this before it deletes the header and the destructor calls it again.
void YoungHorseHeaderPanel::CloseButtons() {
    Button* p = previous;
    Button* n = next;
    Button* s = sell;
    Button* b = buy;
    Button* o = offer;
    Button* none = nullptr;
    if (p || n || s) CloseHeaderPanelButtons(*this, p, n, s);
    if (b || o) CloseHeaderPanelButtons(*this, b, o, none);
    previous = next = sell = buy = offer = nullptr;
}

// A button needs both its flag and the right owner. With the sell and buy flags both set (0x030),
// the player's horse shows sell alone and another's shows buy alone. The range test comes first,
// so IsPlayerYoungHorse is not asked about an id that means no horse.
void YoungHorseHeaderPanel::UpdateOwnButtons() {
    const bool known = IsYoungHorse(entityId);
    const bool players = known && IsPlayerYoungHorse(entityId);
    ShowSpriteButton(previous, flagWord & kYoungWindowPrevious);
    ShowSpriteButton(next, flagWord & kYoungWindowNext);
    ShowSpriteButton(sell, (flagWord & kYoungWindowSell) && players);
    ShowSpriteButton(buy, (flagWord & kYoungWindowBuy) && known && !players);
    ShowSpriteButton(offer, (flagWord & kYoungWindowOffer) && known && !players);
}

void YoungHorseHeaderPanel::DrawEntryPicture(int32_t x, int32_t y) { DrawYoungHorsePicture(*this, x, y, entityId, 0); }

void YoungHorseHeaderPanel::DrawEntryFigure(int32_t x, int32_t y) { DrawYoungHorseFigure(*this, x, y, entityId); }

uint32_t YoungHorseHeaderPanel::EntryValue() const { return GetYoungHorseValue(entityId); }

// ---- Name --------------------------------------------------------------------------------------------------

YoungHorseNamePanel::YoungHorseNamePanel(uint32_t horse) : InfoPanel(horse) {
    // The start point is minus the height, so the strip begins just above the screen and OnTick
    // brings it down.
    CreatePanel(227, Rect{8, 8, 528, 44}, Point{8, -44});
}

void YoungHorseNamePanel::Paint() {
    // The hold lasts until the function returns, by the early exit too, so the cleared plate and
    // the texts count as one update.
    ScopedUpdateHold hold;
    Clear();
    DrawYoung(*this, kYoungNamePlate, 0, 0);
    if (!IsYoungHorse(entityId)) {
        DrawShinyHorseName(*this, 16, 8, kYoungNoName);
        return;
    }
    PaintYoungName(*this, entityId);
}

void YoungHorseNamePanel::OnTick(InputEvent& event) {
    SlideStep(event);
    // The shine moves on: the name is drawn again over itself.
    if (HasImage() && IsYoungHorse(entityId)) DrawShinyHorseName(*this, 16, 8, GetYoungHorseDisplayName(entityId));
}

// ---- Origin ------------------------------------------------------------------------------------------------

YoungHorseOriginPanel::YoungHorseOriginPanel(uint32_t horse, int32_t y) : InfoPanel(horse) {
    // The caller picks the row; the panel starts one full width (304) to the left of the screen at
    // that same height.
    CreatePanel(228, Rect{16, y, 304, 112}, Point{-304, y});
}

void YoungHorseOriginPanel::Paint() {
    ScopedUpdateHold hold;
    DrawYoung(*this, kYoungOriginPlate, 0, 0, kRasterCopy);
    if (!IsYoungHorse(entityId)) return;
    const uint32_t owner = GetYoungHorseOwner(entityId);
    // The holding owner is inside the owner table but counts as no owner, so its name is replaced
    // by dashes.
    const bool owned = owner < kOwnerCount && owner != kOwnerHolding;
    DrawEdgedShadowText(*this, 96, 12, GetRanchFullName(GetYoungHorseRanch(entityId)), kYoungInk, kYoungShadow);
    DrawEdgedShadowText(*this, 96, 36, owned ? GetOwnerDisplayName(owner) : kYoungNoName, kYoungInk, kYoungShadow);
    DrawEdgedShadowText(*this, 96, 60, GetRanchFullName(GetYoungHorseKeptRanch(entityId)), kYoungInk, kYoungShadow);
    DrawOriginCountryIcon(*this, 96, 80, GetYoungHorseCountry(entityId));
}

// ---- Value and lines ---------------------------------------------------------------------------------------

YoungHorseValuePanel::YoungHorseValuePanel(uint32_t horse) : InfoPanel(horse) {
    CreatePanel(228, Rect{164, 172, 212, 44}, Point{164, -212});
}

void YoungHorseValuePanel::Paint() {
    ScopedUpdateHold hold;
    DrawYoung(*this, kYoungValuePlate, 0, 0, kRasterCopy);
    if (IsYoungHorse(entityId)) DrawValueInOku(*this, 0, 0, GetYoungHorseValue(entityId));
}

YoungHorseLinesPanel::YoungHorseLinesPanel(uint32_t horse) : InfoPanel(horse) {
    CreatePanel(228, Rect{8, 220, 388, 40}, Point{8, -388});
}

void YoungHorseLinesPanel::Paint() {
    // The list below the bar covers its last 12 rows: the texts stand in the 28 rows left.
    constexpr int32_t kTextY = 5;
    ScopedUpdateHold hold;
    DrawYoung(*this, kYoungLinesPlate, 0, 0, kRasterCopy);
    if (!IsYoungHorse(entityId)) return;
    const uint32_t sire = GetYoungHorseSire(entityId), dam = GetYoungHorseDam(entityId);
    char text[64];
    FormatString(text, sizeof text, "%s系", sire < kNoSire ? GetStallionLineName(sire) : "");
    // A long sire line steps down in size (a byte is half the height wide) to end before the cross.
    int height = 18;
    while (height > 10 && static_cast<int32_t>(std::strlen(text)) * height / 2 > 146) height -= 2;
    DrawEdgedTextSized(*this, 20, kTextY, text, height, kYoungInk, kYoungShadow);
    DrawEdgedTextSized(*this, 168, kTextY, "×", 18, kYoungInk, kYoungShadow);
    // The dam's line has nothing to its right to run into, so it keeps size 18.
    FormatString(text, sizeof text, "%s系", dam < kNoDam ? GetBroodmareLineName(dam) : "");
    DrawEdgedTextSized(*this, 188, kTextY, text, 18, kYoungInk, kYoungShadow);
}

// ---- Commentator -------------------------------------------------------------------------------------------

uint32_t YoungHorseAcquisitionMessage(uint32_t horse) {
    // Kind 1 has no amount and leaves register 0 as it was. Kinds 2 to 4 give 39016 to 39018 with
    // the price, so kind 3 gives 39017. Every other kind, 0 included, falls through to 39019 with
    // the value.
    const uint32_t kind = GetYoungHorseAcquisition(horse);
    if (kind == 1) return 39015;
    if (kind >= 2 && kind <= 4) {
        SetMsgRegister(static_cast<int32_t>(GetYoungHorsePrice(horse)), 0);
        return 39014 + kind;
    }
    SetMsgRegister(static_cast<int32_t>(GetYoungHorseValue(horse)), 0);
    return 39019;
}

YoungHorseCommentatorPanel::YoungHorseCommentatorPanel(uint32_t horse) {
    // The strip has to exist before SetHorse replaces its line.
    Create(kSeasonCharacter);
    SetHorse(horse);
}

void YoungHorseCommentatorPanel::SetHorse(uint32_t horse) {
    if (!IsYoungHorse(horse)) return;
    // The registers must be filled before the text is fetched. The horse goes in here, and the
    // amount goes in while the argument of GetMessageText is worked out, so it is in place when
    // that call starts.
    SetMsgYoungHorse(static_cast<uint16_t>(horse), 0);
    const char* text = GetMessageText(YoungHorseAcquisitionMessage(horse));
    // A line too long for the strip leaves the one shown.
    if (std::strlen(text) > static_cast<size_t>(kCommentatorLineBytes)) return;
    ReplaceLines(1, &text);
}
