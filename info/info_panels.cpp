// Least form: the detail panels of the information windows, each a framed area with the
// entry's name, and the mark or badge of the header panels.
#include "info/info_panels.h"

#include "database/broodmare.h"
#include "database/jockey.h"
#include "database/owner.h"
#include "database/racehorse.h"
#include "database/ranch.h"
#include "database/stallion.h"
#include "database/trainer.h"
#include "database/young_horse.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/input_event.h"
#include "media/picture_cache.h"

namespace {

constexpr uint16_t kPanelFlags = 0xA080;
constexpr uint16_t kPanelFill = 0x6F7B;
constexpr uint16_t kPanelEdge = 0x2108;
constexpr uint16_t kPanelInk = 0x0421;
constexpr char kNoEntry[] = "－－－－－－－－";

// The upper part of a picker screen: the header panel on the left, the name across the top, two
// rows of further panels beside the header.
constexpr Rect kHeaderRect{16, 8, 140, 232};
constexpr Rect kNameRect{172, 8, 612, 44};
Rect LeftRect(int32_t y) { return Rect{172, y, 300, 76}; }
constexpr Rect kRightRect{484, 60, 300, 76};
constexpr Rect kLowRect{484, 148, 300, 40};

const char* EntityName(InfoKind kind, uint32_t id) {
    switch (kind) {
    case InfoKind::Racehorse: return id < 10000 ? GetHorseName(id, 0) : kNoEntry;
    case InfoKind::Stallion: return id < 450 ? GetStallionName(id) : kNoEntry;
    case InfoKind::Broodmare: return id < 2310 ? GetBroodmareName(id) : kNoEntry;
    case InfoKind::YoungHorse: return id < 2400 ? GetYoungHorseDisplayName(id) : kNoEntry;
    case InfoKind::Jockey: return id < 400 ? GetJockeyFullName(id) : kNoEntry;
    case InfoKind::Owner: return id < 238 ? GetOwnerDisplayName(id) : kNoEntry;
    case InfoKind::Ranch: return id < 98 ? GetRanchFullNameHalfWidth(id) : kNoEntry;
    case InfoKind::Trainer: return id < 222 ? GetTrainerFullName(id) : kNoEntry;
    }
    return kNoEntry;
}

}  // namespace

InfoPanel::InfoPanel(InfoKind panelKind, uint32_t id, const Rect& rect)
    : Widget(g_MainWindowId, 300, kPanelFlags, rect, 0xFFFF), kind(panelKind), entityId(id) {}

void InfoPanel::SetId(uint32_t newId) {
    entityId = newId;
    // Panels are children of their screen, never shown on their own: repaint whenever they have
    // an image to paint into.
    if (HasImage()) Redraw();
}

void InfoPanel::SetIdIfChanged(uint32_t newId) {
    if (newId != entityId) SetId(newId);
}

void InfoPanel::Paint() {
    const SharedGeometry& g = *Panel::geom;
    DrawBox(0, 0, g.w, g.h, 0, 0, kPanelFill);
    DrawBox(0, 0, g.w, g.h, 1, 0, kPanelEdge);
    SetTextColor(4, kPanelInk, 0);
    DrawTextFitAt(8, 8, EntityName(kind, entityId), static_cast<uint32_t>((g.w - 16) / 8));
    if (!header) return;
    // The header panels: the jockey's badge, or the mark of a marked entry.
    int32_t picture = -1;
    if (kind == InfoKind::Jockey) {
        static const int32_t kBadges[] = {802, 801, 803, 804};
        if (second < 4) picture = kBadges[second];
    } else if (second) {
        picture = 804;
    }
    if (picture >= 0) DrawPicture(g_PackPictureCache, picture, 8, g.h - 32, 4, *this, 1);
}

RacehorseHeaderPanel::RacehorseHeaderPanel(uint32_t h) : MarkedInfoPanel(InfoKind::Racehorse, h, kHeaderRect) {}
RacehorseNamePanel::RacehorseNamePanel(uint32_t h) : InfoPanel(InfoKind::Racehorse, h, kNameRect) {}
RacehorseRecordPanel::RacehorseRecordPanel(uint32_t h) : InfoPanel(InfoKind::Racehorse, h, LeftRect(60)) {}
StallionHeaderPanel::StallionHeaderPanel(uint32_t s) : MarkedInfoPanel(InfoKind::Stallion, s, kHeaderRect) {}
StallionNamePanel::StallionNamePanel(uint32_t s) : InfoPanel(InfoKind::Stallion, s, kNameRect) {}
StallionAptitudePanel::StallionAptitudePanel(uint32_t s) : InfoPanel(InfoKind::Stallion, s, LeftRect(60)) {}
StallionFeePanel::StallionFeePanel(uint32_t s) : InfoPanel(InfoKind::Stallion, s, Rect{172, 148, 300, 40}) {}
StallionLinePanel::StallionLinePanel(uint32_t s) : InfoPanel(InfoKind::Stallion, s, kRightRect) {}
StallionRankPanel::StallionRankPanel(uint32_t s) : InfoPanel(InfoKind::Stallion, s, kLowRect) {}

BroodmareHeaderPanel::BroodmareHeaderPanel(uint32_t m) : MarkedInfoPanel(InfoKind::Broodmare, m, kHeaderRect) {}
BroodmareNamePanel::BroodmareNamePanel(uint32_t m) : InfoPanel(InfoKind::Broodmare, m, kNameRect) {}
BroodmareAptitudePanel::BroodmareAptitudePanel(uint32_t m, int32_t y)
    : InfoPanel(InfoKind::Broodmare, m, LeftRect(y)) {}
BroodmareValuePanel::BroodmareValuePanel(uint32_t m, int32_t x, int32_t y)
    : InfoPanel(InfoKind::Broodmare, m, Rect{x + 8, y, 300, 40}) {}
BroodmareLinePanel::BroodmareLinePanel(uint32_t m) : InfoPanel(InfoKind::Broodmare, m, kRightRect) {}

YoungHorseHeaderPanel::YoungHorseHeaderPanel(uint32_t h) : MarkedInfoPanel(InfoKind::YoungHorse, h, kHeaderRect) {}
YoungHorseNamePanel::YoungHorseNamePanel(uint32_t h) : InfoPanel(InfoKind::YoungHorse, h, kNameRect) {}
YoungHorseOriginPanel::YoungHorseOriginPanel(uint32_t h, int32_t y)
    : InfoPanel(InfoKind::YoungHorse, h, LeftRect(y + 8)) {}
YoungHorseValuePanel::YoungHorseValuePanel(uint32_t h)
    : InfoPanel(InfoKind::YoungHorse, h, Rect{172, 148, 300, 40}) {}
YoungHorseLinesPanel::YoungHorseLinesPanel(uint32_t h) : InfoPanel(InfoKind::YoungHorse, h, kRightRect) {}

JockeyPortraitPanel::JockeyPortraitPanel(uint32_t j, uint32_t badge)
    : PortraitPanel(InfoKind::Jockey, j, kHeaderRect) {
    second = badge;
}
JockeyNamePanel::JockeyNamePanel(uint32_t j) : InfoPanel(InfoKind::Jockey, j, kNameRect) {}
JockeyRecordPanel::JockeyRecordPanel(uint32_t j) : InfoPanel(InfoKind::Jockey, j, LeftRect(60)) {}
OwnerPortraitPanel::OwnerPortraitPanel(uint32_t o, uint32_t mark) : PortraitPanel(InfoKind::Owner, o, kHeaderRect) {
    second = mark;
}
OwnerNamePanel::OwnerNamePanel(uint32_t o) : InfoPanel(InfoKind::Owner, o, kNameRect) {}
OwnerRecordPanel::OwnerRecordPanel(uint32_t o) : InfoPanel(InfoKind::Owner, o, LeftRect(60)) {}
OwnerScorePanel::OwnerScorePanel(uint32_t o) : InfoPanel(InfoKind::Owner, o, kRightRect) {}
RanchPortraitPanel::RanchPortraitPanel(uint32_t r, uint32_t mark) : PortraitPanel(InfoKind::Ranch, r, kHeaderRect) {
    second = mark;
}
RanchNamePanel::RanchNamePanel(uint32_t r) : InfoPanel(InfoKind::Ranch, r, kNameRect) {}
RanchSummaryPanel::RanchSummaryPanel(uint32_t r) : InfoPanel(InfoKind::Ranch, r, LeftRect(60)) {}
RanchHorseCountPanel::RanchHorseCountPanel(uint32_t r) : InfoPanel(InfoKind::Ranch, r, kRightRect) {}
TrainerPortraitPanel::TrainerPortraitPanel(uint32_t t, uint32_t mark)
    : PortraitPanel(InfoKind::Trainer, t, kHeaderRect) {
    second = mark;
}
TrainerNamePanel::TrainerNamePanel(uint32_t t) : InfoPanel(InfoKind::Trainer, t, kNameRect) {}
TrainerStablePanel::TrainerStablePanel(uint32_t t) : InfoPanel(InfoKind::Trainer, t, LeftRect(60)) {}
