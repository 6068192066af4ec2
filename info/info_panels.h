// The content panels of the information windows, which the list screens and pickers also show above
// their lists: the slide-in panel base and the header panels' base, and the least forms of the
// kinds whose windows are still to come. Each panel is built with an entity id and repainted
// through its setter.
#pragma once

#include <cstdint>

#include "gamekit/dialog_window.h"

// The slide-in content panel of the information windows: a dialog window that stands at the side
// it comes from until its window slides it in, holding the id of the entity it shows.
class InfoPanel : public DialogWindow {
public:
    explicit InfoPanel(uint32_t id = 0) : entityId(id) {}

    // Stores a new entity id and repaints.
    void SetId(uint32_t newId);
    // The same, repainting only when the id differs.
    void SetIdIfChanged(uint32_t newId);

    uint32_t entityId;

protected:
    // Creates the panel (flags 0x8080) at `from`, the place beside the screen it slides in from, to
    // be shown at shown's place; it slides in and out in four steps.
    void CreatePanel(uint16_t windowId, const Rect& shown, Point from);
};

// The header panels: an entity and a second value beside it (its mark, or a jockey's badge).
class MarkedInfoPanel : public InfoPanel {
public:
    using InfoPanel::InfoPanel;
    virtual void SetMarked(uint32_t newId, uint32_t mark) {
        second = mark;
        SetId(newId);
    }
    // Releases the buttons the header owns (none unless the kind's header has some).
    virtual void CloseButtons() {}

    uint32_t second = 0;
};

// ---- Least forms of the kinds still to come ------------------------------------------------------------
// The entity kind a least-form panel names.
enum class InfoKind : uint8_t { Racehorse, Broodmare, YoungHorse, Jockey, Owner, Ranch, Trainer };

// Least form: a framed area with the entity's name, standing where its list screen puts it; the
// kind's own panels replace it with its information window.
class LeastFormPanel : public InfoPanel {
public:
    LeastFormPanel(InfoKind kind, uint32_t entity, const Rect& rect);
    void Paint() override;
    InfoKind kind;
};
// Least form: a header panel: the name, and the mark or badge in its lower left corner.
class LeastFormHeaderPanel : public MarkedInfoPanel {
public:
    LeastFormHeaderPanel(InfoKind kind, uint32_t entity, const Rect& rect);
    void Paint() override;
    InfoKind kind;
};

// ---- Owners --------------------------------------------------------------------------------------------
// (The portrait panels and the jockey, trainer and ranch panels are in info/person_panels.h.)
class OwnerNamePanel : public LeastFormPanel {
public:
    explicit OwnerNamePanel(uint32_t owner);
};
class OwnerRecordPanel : public LeastFormPanel {
public:
    explicit OwnerRecordPanel(uint32_t owner);
};
class OwnerScorePanel : public LeastFormPanel {
public:
    explicit OwnerScorePanel(uint32_t owner);
};
