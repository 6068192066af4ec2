// The content panels of the information windows, which the list screens and pickers also show above
// their lists: the slide-in panel base and the header panels' base. Each panel is built with an
// entity id and repainted through its setter.
#pragma once

#include <cstdint>

#include "gamekit/dialog_window.h"

class SpriteButton;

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

// The header panels of the horse windows: 428 x 292 at (x, 4), sliding in from the right, with the
// paging buttons previous (257) and next (258) at its lower right and the kind's own buttons at
// (276, 228). It paints the frame and, for an entry of the kind, the picture and the figure in
// theirs, the mark at (markX, 96) and the kind's plate.
class HorseHeaderPanel : public MarkedInfoPanel {
public:
    // `entryBound`: the ids of the kind's entries lie below it.
    HorseHeaderPanel(uint32_t id, uint32_t flags, uint32_t marked, uint32_t entryBound)
        : MarkedInfoPanel(id), flagWord(flags), entryBound_(entryBound) {
        second = marked;
    }
    void SetMarked(uint32_t id, uint32_t marked) override { SetShown(id, marked); }
    void Paint() override;

    uint32_t flagWord;
    SpriteButton* previous = nullptr;
    SpriteButton* next = nullptr;

protected:
    // Creates the panel and the paging buttons, each shown by its flag.
    void CreateHeader(uint16_t windowId, int32_t x, bool previousShown, bool nextShown);
    // One of the kind's buttons (64 x 64) at (276, 228).
    static SpriteButton* NewOwnButton(uint16_t command, const int32_t* frames, int32_t hover);
    // Stores the entry and its mark, sets the kind's buttons and repaints.
    void SetShown(uint32_t id, uint32_t marked);
    virtual void UpdateOwnButtons() {}
    bool HasEntry() const { return entityId < entryBound_; }
    // The entry's picture, figure and plate.
    virtual void DrawEntryPicture(int32_t x, int32_t y) = 0;
    virtual void DrawEntryFigure(int32_t x, int32_t y) = 0;
    virtual void DrawPlate() {}

    int32_t markX = 180;

private:
    uint32_t entryBound_;
};

// Shows or hides a button (a missing one is passed over).
void ShowSpriteButton(SpriteButton* button, bool shown);
