// The content panels of the information windows, which the list screens and pickers also show above
// their lists: the slide-in panel base and the header panels' base. Each panel is built with an
// entity id and repainted through its setter.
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
