// The detail panels of the information windows that list screens and pickers show above their
// lists: one class per panel, each built with an entity id and repainted through its setter.
#pragma once

#include <cstdint>

#include "framework/widget.h"

// The entity kind a detail panel names.
enum class InfoKind : uint8_t { Racehorse, Stallion, Broodmare, YoungHorse, Jockey, Owner, Ranch, Trainer };

// Least form: each panel paints a frame with the name of its entry (and the header panels their
// mark or badge); the pictures, values and gauges come with the information windows.
class InfoPanel : public Widget {
public:
    InfoPanel(InfoKind kind, uint32_t entityId, const Rect& rect);

    // Stores a new entity id and repaints.
    void SetId(uint32_t newId);
    // The same, repainting only when the id differs.
    void SetIdIfChanged(uint32_t newId);
    void Paint() override;

    InfoKind kind;
    uint32_t entityId;
    // The header panels' second value: the mark, or the jockey portrait's badge.
    uint32_t second = 0;
    // Header panels show the mark or badge.
    bool header = false;
};

// Panels with a mark (or a badge) beside the entity id.
class MarkedInfoPanel : public InfoPanel {
public:
    MarkedInfoPanel(InfoKind panelKind, uint32_t entity, const Rect& rect) : InfoPanel(panelKind, entity, rect) {
        header = true;
    }
    void SetMarked(uint32_t newId, uint32_t mark) {
        second = mark;
        SetId(newId);
    }
    // The header panels' own buttons (previous and next); the least form has none.
    void CloseButtons() {}
};

// ---- Racehorses and stallions ----------------------------------------------------------------------
class RacehorseHeaderPanel : public MarkedInfoPanel {
public:
    explicit RacehorseHeaderPanel(uint32_t horse);
    void SetHorse(uint32_t horse, uint32_t mark) { SetMarked(horse, mark); }
};
class RacehorseNamePanel : public InfoPanel {
public:
    explicit RacehorseNamePanel(uint32_t horse);
};
class RacehorseRecordPanel : public InfoPanel {
public:
    explicit RacehorseRecordPanel(uint32_t horse);
};
class StallionHeaderPanel : public MarkedInfoPanel {
public:
    explicit StallionHeaderPanel(uint32_t stallion);
    void SetStallion(uint32_t stallion, uint32_t mark) { SetMarked(stallion, mark); }
};
class StallionNamePanel : public InfoPanel {
public:
    explicit StallionNamePanel(uint32_t stallion);
};
class StallionAptitudePanel : public InfoPanel {
public:
    explicit StallionAptitudePanel(uint32_t stallion);
};
class StallionFeePanel : public InfoPanel {
public:
    explicit StallionFeePanel(uint32_t stallion);
};
class StallionLinePanel : public InfoPanel {
public:
    explicit StallionLinePanel(uint32_t stallion);
};
class StallionRankPanel : public InfoPanel {
public:
    explicit StallionRankPanel(uint32_t stallion);
};

// ---- Broodmares ------------------------------------------------------------------------------------
class BroodmareHeaderPanel : public MarkedInfoPanel {
public:
    explicit BroodmareHeaderPanel(uint32_t mare);
    void SetMare(uint32_t mare, uint32_t mark) { SetMarked(mare, mark); }
};
class BroodmareNamePanel : public InfoPanel {
public:
    explicit BroodmareNamePanel(uint32_t mare);
};
class BroodmareAptitudePanel : public InfoPanel {
public:
    BroodmareAptitudePanel(uint32_t mare, int32_t y);
};
class BroodmareValuePanel : public InfoPanel {
public:
    BroodmareValuePanel(uint32_t mare, int32_t x, int32_t y);
};
class BroodmareLinePanel : public InfoPanel {
public:
    explicit BroodmareLinePanel(uint32_t mare);
};

// ---- Young horses ----------------------------------------------------------------------------------
class YoungHorseHeaderPanel : public MarkedInfoPanel {
public:
    explicit YoungHorseHeaderPanel(uint32_t horse);
    void SetHorse(uint32_t horse, uint32_t mark) { SetMarked(horse, mark); }
};
class YoungHorseNamePanel : public InfoPanel {
public:
    explicit YoungHorseNamePanel(uint32_t horse);
};
class YoungHorseOriginPanel : public InfoPanel {
public:
    YoungHorseOriginPanel(uint32_t horse, int32_t y);
};
class YoungHorseValuePanel : public InfoPanel {
public:
    explicit YoungHorseValuePanel(uint32_t horse);
};
class YoungHorseLinesPanel : public InfoPanel {
public:
    explicit YoungHorseLinesPanel(uint32_t horse);
};

// ---- People and ranches ----------------------------------------------------------------------------
// The portrait panels: the second value is a mark (owners, ranches, trainers) or the jockey's
// badge (0-2 the status pictures 802, 801, 803, 3 the mark 804, 4 nothing).
class PortraitPanel : public MarkedInfoPanel {
public:
    using MarkedInfoPanel::MarkedInfoPanel;
    void SetPerson(uint32_t person, uint32_t badge) { SetMarked(person, badge); }
};
class JockeyPortraitPanel : public PortraitPanel {
public:
    JockeyPortraitPanel(uint32_t jockey, uint32_t badge);
};
class JockeyNamePanel : public InfoPanel {
public:
    explicit JockeyNamePanel(uint32_t jockey);
};
class JockeyRecordPanel : public InfoPanel {
public:
    explicit JockeyRecordPanel(uint32_t jockey);
};
class OwnerPortraitPanel : public PortraitPanel {
public:
    OwnerPortraitPanel(uint32_t owner, uint32_t mark);
};
class OwnerNamePanel : public InfoPanel {
public:
    explicit OwnerNamePanel(uint32_t owner);
};
class OwnerRecordPanel : public InfoPanel {
public:
    explicit OwnerRecordPanel(uint32_t owner);
};
class OwnerScorePanel : public InfoPanel {
public:
    explicit OwnerScorePanel(uint32_t owner);
};
class RanchPortraitPanel : public PortraitPanel {
public:
    RanchPortraitPanel(uint32_t ranch, uint32_t mark);
};
class RanchNamePanel : public InfoPanel {
public:
    explicit RanchNamePanel(uint32_t ranch);
};
class RanchSummaryPanel : public InfoPanel {
public:
    explicit RanchSummaryPanel(uint32_t ranch);
};
class RanchHorseCountPanel : public InfoPanel {
public:
    explicit RanchHorseCountPanel(uint32_t ranch);
};
class TrainerPortraitPanel : public PortraitPanel {
public:
    TrainerPortraitPanel(uint32_t trainer, uint32_t mark);
};
class TrainerNamePanel : public InfoPanel {
public:
    explicit TrainerNamePanel(uint32_t trainer);
};
class TrainerStablePanel : public InfoPanel {
public:
    explicit TrainerStablePanel(uint32_t trainer);
};
