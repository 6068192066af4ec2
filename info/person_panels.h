// The panels the jockey, owner, trainer and ranch windows share: the portrait panel (the face in its
// frame, a badge, the relation gauge and the window's arrows), which the pickers also show, and the
// rank history panel with its line graph of the last five yearly ranks.
#pragma once

#include <cstdint>

#include "info/info_panels.h"
#include "info/line_graph.h"

class SpriteButton;

// ---- Shared drawing ---------------------------------------------------------------------------------
// The name plate of the people's windows with the name in the large font.
void PaintPersonName(Panel& panel, int32_t plate, const char* name);
// A white text with the ink edge and a drop shadow, as the record panels write.
void DrawWhiteText(Panel& panel, int32_t x, int32_t y, const char* text);

// ---- Ranks ----------------------------------------------------------------------------------------------
// A yearly rank byte: 0 first place; 255 no rank that year.
constexpr uint32_t kNoRankByte = 255;
constexpr int32_t kRankYears = 5;

// The colour of a rank text by the 0-based rank: the top ten, the places to 30, the rest.
uint16_t GetRankColour(int32_t rank);
// The label under a year: "--位" without a rank, else the 1-based rank in two places and "位".
void FormatRankLabel(char (&out)[16], uint32_t rankByte);
// The rank byte of year `index` (0 last year, 4 the oldest) of a kind's table.
using RankHistoryFn = uint32_t (*)(uint32_t id, uint32_t index);

// ---- The portrait panel -----------------------------------------------------------------------------
// The flag-word bits the portrait panel reads: the previous and the next arrow shown.
constexpr uint32_t kPortraitPrevious = 0x2, kPortraitNext = 0x4;

// 280 x 317 at the top right, sliding in from the right. `second` holds the badge, whose meaning is
// the kind's; a window passes its flag word, a picker 0 (no arrows).
class PortraitPanel : public MarkedInfoPanel {
public:
    PortraitPanel(uint16_t windowId, uint32_t entity, uint32_t flagWord, uint32_t badge);
    ~PortraitPanel() override;

    void SetPerson(uint32_t entity, uint32_t badge) { SetMarked(entity, badge); }
    // The panel's image released, the arrows taken out and deleted.
    void CloseButtons() override;
    // Frame, face, border, the kind's badge and gauge, then the arrows on top.
    void Paint() override;

    SpriteButton* previous = nullptr;
    SpriteButton* next = nullptr;
    uint32_t flagWord;

protected:
    // The kind's face at (20, 16) (its frame and the face), drawn under the border.
    virtual void PaintFace() = 0;
    // The kind's badge and relation gauge, drawn over the border.
    virtual void PaintBadgeAndGauge() = 0;
};

// Badge 0-2 the status pictures (free, retired, rookie), 3 the mark, 4 and above none; the gauge
// is the affinity of a jockey with a record of its own.
class JockeyPortraitPanel : public PortraitPanel {
public:
    JockeyPortraitPanel(uint32_t jockey, uint32_t flagWord, uint32_t badge);

protected:
    void PaintFace() override;
    void PaintBadgeAndGauge() override;
};
// The player's owner shows no badge and no gauge; an owner without acquaintance who is not a
// registered owner shows a silhouette. The basic page shows the relation gauge, the profile page
// (and the owner-versus mode) the owner's number in its place.
class OwnerPortraitPanel : public PortraitPanel {
public:
    OwnerPortraitPanel(uint32_t owner, uint32_t flagWord, uint32_t badge);
    // 1 while the owner window shows its basic page, 0 on the profile page.
    uint32_t pageFlag = 1;

protected:
    void PaintFace() override;
    void PaintBadgeAndGauge() override;
};
class TrainerPortraitPanel : public PortraitPanel {
public:
    TrainerPortraitPanel(uint32_t trainer, uint32_t flagWord, uint32_t badge);

protected:
    void PaintFace() override;
    void PaintBadgeAndGauge() override;
};
// The entity is the ranch: a domestic ranch shows its person's face, any other only the border;
// the player's own ranch shows no gauge.
class RanchPortraitPanel : public PortraitPanel {
public:
    RanchPortraitPanel(uint32_t ranch, uint32_t flagWord, uint32_t badge);

protected:
    void PaintFace() override;
    void PaintBadgeAndGauge() override;
};

// ---- The rank history --------------------------------------------------------------------------------
// The graph's rectangle inside its 308 x 228 widget and the distance of its five points.
constexpr Rect kRankGraphArea{39, 43, 224, 120};
constexpr int32_t kRankGraphStep = 56;
constexpr uint16_t kRankLineColour = 0x1979;
constexpr uint16_t kNoRankColour = 0x0421;

// The line graph of five yearly ranks (oldest first), drawn over the panel's picture with colour 0
// left out. A rank r is the point max - r + 1; every stored rank is a point, also one below the
// rectangle, and drawing stays inside the widget.
class RankHistoryGraph : public Widget {
public:
    RankHistoryGraph(int32_t x, int32_t y, const uint8_t (&ranks)[kRankYears], int32_t maxRank, int32_t scale);

    // New ranks, oldest first; repaints.
    void SetRanks(const uint8_t (&newRanks)[kRankYears]);
    // Where point i stands.
    Point PointAt(int32_t i) const { return LineGraphPoint(kRankGraphArea, kRankGraphStep, graph, i); }
    void Paint() override;
    void OnNotify(InputEvent&) override {}
    void OnTick(InputEvent&) override {}

    uint8_t ranks[kRankYears] = {};
    LineGraph graph;
    int32_t maxRank;

private:
    void FillPoints();
};

// 308 x 228 at the bottom left, sliding in from the left: the kind's picture with the graph on it.
class RankHistoryPanel : public InfoPanel {
public:
    RankHistoryPanel(uint16_t windowId, int32_t picture, RankHistoryFn source, uint32_t entity, int32_t maxRank,
                     int32_t scale);
    ~RankHistoryPanel() override;

    // A new entity: its ranks read again and only the graph repainted.
    void SetId(uint32_t newId);
    // For the window's hide: the panel's image and the graph released, the graph deleted.
    void ReleaseGraph();
    void Paint() override;

    RankHistoryGraph* graph = nullptr;

private:
    void ReadRanks(uint8_t (&out)[kRankYears]) const;
    int32_t picture_;
    RankHistoryFn source_;
};

class JockeyRankPanel : public RankHistoryPanel {
public:
    explicit JockeyRankPanel(uint32_t jockey);
};
class OwnerRankPanel : public RankHistoryPanel {
public:
    explicit OwnerRankPanel(uint32_t owner);
};
class TrainerRankPanel : public RankHistoryPanel {
public:
    explicit TrainerRankPanel(uint32_t trainer);
};
class RanchRankPanel : public RankHistoryPanel {
public:
    explicit RanchRankPanel(uint32_t ranch);
};

// ---- The content panels of the jockey, trainer and ranch windows --------------------------------
// Name, age badge and last year's rank (a rank only for jockeys with a record of their own).
class JockeyNamePanel : public InfoPanel {
public:
    explicit JockeyNamePanel(uint32_t jockey);
    void Paint() override;
};
// Affiliation, stable or "フリー", and for jockeys with a record of their own money and wins with
// their standing.
class JockeyRecordPanel : public InfoPanel {
public:
    explicit JockeyRecordPanel(uint32_t jockey);
    void Paint() override;
};
// The three riding grades, one marker a row placed by its grade.
class JockeySkillPanel : public InfoPanel {
public:
    explicit JockeySkillPanel(uint32_t jockey);
    void Paint() override;
};
// Name, sex mark and (ordinary trainers) last year's rank.
class TrainerNamePanel : public InfoPanel {
public:
    explicit TrainerNamePanel(uint32_t trainer);
    void Paint() override;
};
// Stable location, prize money and the three jockeys.
class TrainerStablePanel : public InfoPanel {
public:
    explicit TrainerStablePanel(uint32_t trainer);
    void Paint() override;
};
// Speciality and three star rows, the last the conditioning grade.
class TrainerSkillPanel : public InfoPanel {
public:
    explicit TrainerSkillPanel(uint32_t trainer);
    void Paint() override;
};
class RanchNamePanel : public InfoPanel {
public:
    explicit RanchNamePanel(uint32_t ranch);
    void Paint() override;
};
// Area, this year's prize money of its bred horses and the ranch's person.
class RanchSummaryPanel : public InfoPanel {
public:
    explicit RanchSummaryPanel(uint32_t ranch);
    void Paint() override;
};
// Stallions, broodmares, young horses and (domestic ranches) resting racehorses kept there.
class RanchHorseCountPanel : public InfoPanel {
public:
    explicit RanchHorseCountPanel(uint32_t ranch);
    void Paint() override;
};
// The person's policy and three star rows.
class RanchPersonSkillPanel : public InfoPanel {
public:
    explicit RanchPersonSkillPanel(uint32_t ranch);
    void Paint() override;
};

// The grades the skill panels show (0-5).
uint32_t TrainerConditioningGrade(uint32_t trainer);
uint32_t RanchPersonMiddleGrade(uint32_t person);
// The speciality picture of a trainer speciality 1-6; -1 for none.
int32_t TrainerSpecialityPicture(uint32_t speciality);
