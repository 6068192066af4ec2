// The slide-in panel base of the information windows, and the least forms of the kinds whose
// windows are still to come: a framed area with the entry's name, and the mark or badge of the
// header panels.
#include "info/info_panels.h"

#include <cstdlib>

#include "database/broodmare.h"
#include "database/jockey.h"
#include "database/owner.h"
#include "database/racehorse.h"
#include "database/ranch.h"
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
    case InfoKind::Broodmare: return id < 2310 ? GetBroodmareName(id) : kNoEntry;
    case InfoKind::YoungHorse: return id < 2400 ? GetYoungHorseDisplayName(id) : kNoEntry;
    case InfoKind::Jockey: return id < 400 ? GetJockeyFullName(id) : kNoEntry;
    case InfoKind::Owner: return id < 238 ? GetOwnerDisplayName(id) : kNoEntry;
    case InfoKind::Ranch: return id < 98 ? GetRanchFullNameHalfWidth(id) : kNoEntry;
    case InfoKind::Trainer: return id < 222 ? GetTrainerFullName(id) : kNoEntry;
    }
    return kNoEntry;
}

// Paints the least form of a panel: the frame, the name and, on a header, its mark or badge.
void PaintLeastForm(Panel& panel, InfoKind kind, uint32_t id, bool header, uint32_t second) {
    const SharedGeometry& g = *panel.geom;
    panel.DrawBox(0, 0, g.w, g.h, 0, 0, kPanelFill);
    panel.DrawBox(0, 0, g.w, g.h, 1, 0, kPanelEdge);
    panel.SetTextColor(4, kPanelInk, 0);
    panel.DrawTextFitAt(8, 8, EntityName(kind, id), static_cast<uint32_t>((g.w - 16) / 8));
    if (!header) return;
    // The header panels: the jockey's badge, or the mark of a marked entry.
    int32_t picture = -1;
    if (kind == InfoKind::Jockey) {
        static const int32_t kBadges[] = {802, 801, 803, 804};
        if (second < 4) picture = kBadges[second];
    } else if (second) {
        picture = 804;
    }
    if (picture >= 0) DrawPicture(g_PackPictureCache, picture, 8, g.h - 32, 4, panel, 1);
}

}  // namespace

// ---- The slide-in panel ----------------------------------------------------------------------------

void InfoPanel::CreatePanel(uint16_t windowId, const Rect& shown, Point from) {
    DialogPositions p;
    p.hiddenA = from;
    p.shown = Point{shown.x, shown.y};
    p.hiddenB = from;
    const int32_t distance = from.x != shown.x ? std::abs(from.x - shown.x) : std::abs(from.y - shown.y);
    p.stepA = p.stepB = distance / 4;
    DialogWindow::Create(windowId, 0x8080, from.x, from.y, shown.w, shown.h, p, 0);
}

void InfoPanel::SetId(uint32_t newId) {
    entityId = newId;
    // A panel has an image only once created; the pickers set ids on panels not yet shown too.
    if (HasImage()) Redraw();
}

void InfoPanel::SetIdIfChanged(uint32_t newId) {
    if (newId != entityId) SetId(newId);
}

// ---- Least forms ----------------------------------------------------------------------------------------

LeastFormPanel::LeastFormPanel(InfoKind panelKind, uint32_t id, const Rect& rect) : InfoPanel(id), kind(panelKind) {
    DialogWindow::Create(300, kPanelFlags, rect.x, rect.y, rect.w, rect.h, FixedPositions(rect.x, rect.y), 0xFFFF);
}

void LeastFormPanel::Paint() { PaintLeastForm(*this, kind, entityId, false, 0); }

LeastFormHeaderPanel::LeastFormHeaderPanel(InfoKind panelKind, uint32_t id, const Rect& rect)
    : MarkedInfoPanel(id), kind(panelKind) {
    DialogWindow::Create(300, kPanelFlags, rect.x, rect.y, rect.w, rect.h, FixedPositions(rect.x, rect.y), 0xFFFF);
}

void LeastFormHeaderPanel::Paint() { PaintLeastForm(*this, kind, entityId, true, second); }

OwnerNamePanel::OwnerNamePanel(uint32_t o) : LeastFormPanel(InfoKind::Owner, o, kNameRect) {}
OwnerRecordPanel::OwnerRecordPanel(uint32_t o) : LeastFormPanel(InfoKind::Owner, o, LeftRect(60)) {}
OwnerScorePanel::OwnerScorePanel(uint32_t o) : LeastFormPanel(InfoKind::Owner, o, kRightRect) {}
