// The pedigree panels of the information windows: a horse's ancestors by name, by sire line or by
// parent line (the page switch), ancestors standing twice marked, their pedigree factors shown
// while the commentator is away, and a click on a named ancestor opening its record window. The
// three-generation panel serves the stallion and broodmare windows, the four-generation one the
// horse windows and the stallion's mating view.
#pragma once

#include <cstdint>

#include "gamekit/dialog_window.h"

class Panel;

constexpr uint16_t kPedigreePanelId = 183;
constexpr int32_t kPedigreeNameHeight = 18;

// The width of an ancestor's name box: 8 pixels a byte, for names of more than 18 bytes 8 pixels
// every two bytes; plus 2.
int32_t NameBoxWidth(const char* name);
// 1 when the id at `position` also stands at another position below n, else 0 (0 for n of 0 or a
// position outside the list).
int IsDuplicateInList(const uint16_t* ids, uint32_t position, uint32_t n);

// One ancestor at (x, y): its name (page 0), its sire line's name (page 1) or its line's parent
// line's name (page 2) with "系", white on the edge colour (red for a duplicate), over a link band
// when links are on and it has a record; its factor pictures when they are shown. The names are
// `height` pixels high.
void DrawPedigreeEntry(Panel& panel, int32_t x, int32_t y, uint32_t registry, int32_t page, bool showFactors,
                       bool duplicate, bool links, int32_t height = kPedigreeNameHeight);
// The same for a horse whose sire line is given (the stallion editor's).
void DrawPedigreeLines(Panel& panel, int32_t x, int32_t y, uint32_t registry, uint32_t line, int32_t page,
                       bool showFactors, bool duplicate, bool links, int32_t height = kPedigreeNameHeight);
// The whole pedigree of an ancestor list of 14 (large: 30) entries with its title.
void DrawPedigree(Panel& panel, int32_t x, int32_t y, uint32_t line, const uint16_t* list, bool large, int32_t page,
                  bool showFactors, bool links);

// What a pedigree panel is built with for a horse of a sire line, by its sire's stallion id and its
// dam's broodmare id: the parents' registry ids, kRegistryNone for a parent outside its table.
struct PedigreeIds {
    uint32_t line, sire, dam;
};
PedigreeIds PedigreeIdsOf(uint32_t line, uint32_t sireStallion, uint32_t damMare);

// Where each ancestor of a panel stands and where its hot rectangles lie.
struct PedigreeLayout {
    int32_t width, height;
    Point shown;
    Rect pages[3];
    Rect factorSwitch;
    const Point* entries;
    uint32_t entryCount;
    int32_t picture;
    Point pageMarker;     // the marker of page 0; each further page 32 pixels lower
    Point factorMarker;
};

class PedigreePanel : public DialogWindow {
public:
    // The three-generation panel: 660 x 204 at (44, 352), sliding in from the right.
    PedigreePanel(uint32_t line, uint32_t sire, uint32_t dam, int32_t ancestorMode);
    ~PedigreePanel() override = default;

    // Stores the three and rebuilds the list and repaints when any of them changed.
    void SetHorses(uint32_t line, uint32_t sire, uint32_t dam);

    // The page rectangles and the factor switch; then a click on an ancestor's name.
    void OnNotify(InputEvent& event) override;
    void Paint() override;

    // The ancestor whose name box holds the point (list order), or the none id.
    uint32_t AncestorAt(Point p) const;

    uint32_t line;
    uint32_t sire;
    uint32_t dam;
    int32_t ancestorMode;
    uint16_t list[30];

protected:
    PedigreePanel(const PedigreeLayout& layout, uint32_t line, uint32_t sire, uint32_t dam, int32_t ancestorMode);
    // The list of none ids, then the ancestors of sire and dam where both are registered.
    void BuildList();
    // The rectangles: true when the click changed the page or the factor switch.
    bool OnHotRectangle(InputEvent& event);
    void OnClick(InputEvent& event);

    const PedigreeLayout& layout_;
};

class LargePedigreePanel : public PedigreePanel {
public:
    // The four-generation panel: 696 x 300 at (8, 256), sliding in from the right; `unused` is
    // kept as the callers give it.
    LargePedigreePanel(uint32_t line, uint32_t sire, uint32_t dam, int32_t ancestorMode, uint32_t unused = 0);
    void Paint() override;

    uint32_t unused;
};
