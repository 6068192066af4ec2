// The stallion comment selector: every active stallion at a home ranch gets the first comment, in
// the order of preference, whose rule holds for it, whose text fits the panel with its name put in
// and that no other stallion has received in the same run.
#include "honours/stallion_comments.h"

#include <cstring>

#include "database/entities/broodmare.h"
#include "database/queries/find_queries.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/rules/sire_line_shares.h"
#include "framework/numbers.h"
#include "framework/strings.h"
#include "media/message_context.h"
#include "media/message_text.h"

namespace {

constexpr uint32_t kFirstCommentMessage = 40000;
// Comments from 575 are in block 41: 575 is message 41000.
constexpr uint32_t kFirstCommentOfBlock41 = 575;
constexpr uint32_t kBlock41CommentMessage = 40425;
// FindStallions: the stallions at ranches of the home areas 0-6.
constexpr uint32_t kHomeAreaStallions = 0x80000000u;
// At most one ordinary comment, or the eleven catch-alls.
constexpr uint32_t kMostCandidates = kCommentRuleCount - kFirstReusableComment;

// The three per-stallion arrays. They are plain buffers for the most stallions a list can hold;
// the counts say how many entries were built, and a freed array has a count of 0.
uint16_t g_CommentDamIndex[kStallionNone];
uint16_t g_CommentSireIndex[kStallionNone];
int32_t g_CommentPedigreeValues[kStallionNone];
uint32_t g_DamIndexCount = 0;
uint32_t g_SireIndexCount = 0;
uint32_t g_PedigreeValueCount = 0;
// The broodmares in breeding, for the dam index.
uint16_t g_BreedingMares[kBroodmareNone + 1];

uint32_t ListedCount(uint32_t n) { return n < kStallionNone ? n : kStallionNone; }

// For each of the first n listed stallions, the first id of a found list whose registry horse is
// the stallion's parent (as `parentOf` gives it); `none` where no id has it, and for a stallion
// without that parent in the registry. Returns n.
uint32_t BuildParentIndex(uint32_t n, uint32_t (*parentOf)(uint32_t), const uint16_t* ids, uint32_t count,
                          uint32_t (*registryOf)(uint32_t), uint16_t none, uint16_t* out) {
    n = ListedCount(n);
    for (uint32_t p = 0; p < n; ++p) {
        const uint32_t parent = parentOf(g_CommentStallions[p]);
        out[p] = none;
        for (uint32_t k = 0; k < count && parent < kRegistryNone; ++k) {
            if (registryOf(ids[k]) == parent) {
                out[p] = ids[k];
                break;
            }
        }
    }
    return n;
}

}  // namespace

uint16_t g_CommentStallions[kStallionNone + 1] = {kStallionNone};
uint32_t g_CommentListPos = 0;
uint16_t g_CommentStallion = 0;
int32_t g_CommentPriority = kNoCommentPriority;
uint32_t g_CommentUsed[kCommentRuleCount] = {};

uint32_t GetStallionCommentMessage(uint32_t comment) {
    if (comment > kLastFixedComment) return 0xFFFFFFFFu;
    return comment < kFirstCommentOfBlock41 ? kFirstCommentMessage + comment : kBlock41CommentMessage + comment;
}

uint16_t GetCommentSireIndex(uint32_t pos) {
    return pos < g_SireIndexCount ? g_CommentSireIndex[pos] : kCommentSireNone;
}
uint16_t GetCommentDamIndex(uint32_t pos) { return pos < g_DamIndexCount ? g_CommentDamIndex[pos] : kCommentDamNone; }
int32_t GetCommentPedigreeValue(uint32_t pos) { return pos < g_PedigreeValueCount ? g_CommentPedigreeValues[pos] : 0; }

// ---- The tests of one comment --------------------------------------------------------------------------

int TestCommentRule(uint32_t i) { return i < kCommentRuleCount ? g_CommentRuleTable[i]() : 0; }

int IsReusableCommentRule(uint32_t i) { return i >= kFirstReusableComment && i < kCommentRuleCount ? 1 : 0; }

int CommentTextFits(uint32_t i) {
    if (i >= kCommentRuleCount) return 0;
    SetMsgStallion(g_CommentStallion, 0);
    char text[512];
    StrCopyN(text, GetMessageText(kFirstCommentMessage + i), sizeof text - 1);
    text[sizeof text - 1] = '\0';
    // Bytes per line; the byte after a lead byte is that character's, even when it is a line feed.
    uint32_t line = 0, bytes = 0;
    for (uint32_t at = 0; text[at] != '\0' && line < 2;) {
        const uint8_t b = static_cast<uint8_t>(text[at]);
        if (b == '\n') {
            ++line;
            bytes = 0;
            ++at;
            continue;
        }
        const uint32_t width = IsSjisLeadByte(b) && text[at + 1] != '\0' ? 2 : 1;
        bytes += width;
        at += width;
        if (bytes > kCommentLineBytes) return 0;
    }
    return 1;
}

uint32_t IsCommentCandidateStallion(uint32_t id) { return IsStallionRetired(id) ? 0 : 1; }
uint32_t IsCommentCandidateBroodmare(uint32_t id) { return IsBroodmareOutOfBreeding(id) ? 0 : 1; }

// ---- The per-stallion arrays ----------------------------------------------------------------------------

void BuildCommentDamIndex(uint32_t n) {
    const uint32_t mares = FindBroodmares(0, IsCommentCandidateBroodmare, g_BreedingMares);
    g_DamIndexCount = BuildParentIndex(n, GetStallionDamRegistryId, g_BreedingMares, mares, GetBroodmareRegistryId,
                                       kCommentDamNone, g_CommentDamIndex);
}

void BuildCommentSireIndex(uint32_t n) {
    uint16_t active[kStallionNone + 1];
    const uint32_t stallions = FindStallions(0, IsCommentCandidateStallion, active);
    g_SireIndexCount = BuildParentIndex(n, GetStallionSireRegistryId, active, stallions, GetStallionRegistryId,
                                        kCommentSireNone, g_CommentSireIndex);
}

void BuildCommentPedigreeValues(uint32_t n) {
    n = ListedCount(n);
    for (uint32_t p = 0; p < n; ++p) {
        const uint32_t s = g_CommentStallions[p];
        // The stallion's own share among the sires of its three generations: 0 in consistent data,
        // and 0 when a parent is missing and there is no list.
        uint16_t ancestors[kShortAncestorList];
        g_CommentPedigreeValues[p] = 0;
        if (BuildAncestorList(GetStallionSireRegistryId(s), GetStallionDamRegistryId(s), ancestors, 0) != 0) {
            g_CommentPedigreeValues[p] =
                static_cast<int32_t>(GetAncestorBloodShare(ancestors, GetStallionRegistryId(s), 0, 0));
        }
    }
    g_PedigreeValueCount = n;
}

void FreeCommentDamIndex() { g_DamIndexCount = 0; }
void FreeCommentSireIndex() { g_SireIndexCount = 0; }
void FreeCommentPedigreeValues() { g_PedigreeValueCount = 0; }

// ---- A run ---------------------------------------------------------------------------------------------------

uint32_t BeginCommentRun() {
    RefreshSireLineShares();
    const uint32_t n = ListedCount(FindStallions(kHomeAreaStallions, IsCommentCandidateStallion, g_CommentStallions));
    std::memset(g_CommentUsed, 0, sizeof g_CommentUsed);
    BuildCommentDamIndex(n);
    BuildCommentSireIndex(n);
    BuildCommentPedigreeValues(n);
    return n;
}

void ChooseStallionComment(uint32_t pos) {
    g_CommentListPos = pos;
    g_CommentStallion = g_CommentStallions[pos];
    const uint32_t present = GetStallionComment(g_CommentStallion);
    if (present >= kFirstFixedComment && present <= kLastFixedComment) return;
    const int32_t presentPriority = present < kCommentRuleCount ? g_CommentRulePriority[present] : kNoCommentPriority;

    // The first free ordinary comment that holds and fits ends the scan; without one, the
    // catch-alls that hold and fit are gathered while their priority gets no worse.
    uint16_t candidates[kMostCandidates];
    uint32_t count = 0;
    int32_t best = kNoCommentPriority;
    for (uint32_t i = 0; i < kCommentRuleCount && count < kMostCandidates; ++i) {
        const bool reusable = IsReusableCommentRule(i) != 0;
        if (g_CommentUsed[i] != 0 && !reusable) continue;
        if (!TestCommentRule(i)) continue;
        if (!CommentTextFits(i)) continue;
        if (g_CommentPriority > best) break;
        candidates[count++] = static_cast<uint16_t>(i);
        best = g_CommentPriority;
        if (!reusable) break;
    }
    // Nothing holds and fits (only when no catch-all text fits this stallion): the comment stays.
    if (count == 0) return;

    // The present comment stays when the best comment is the first of its group, unless it is an
    // ordinary one that another stallion has received in this run already.
    const bool presentFree = present < kCommentRuleCount && (IsReusableCommentRule(present) || g_CommentUsed[present] == 0);
    if (presentPriority == static_cast<int32_t>(candidates[0]) && presentFree) {
        g_CommentUsed[present] = 1;
        return;
    }
    const uint32_t k = count > 1 ? RandomBelow(static_cast<uint16_t>(count)) : 0;
    SetStallionComment(g_CommentStallion, candidates[k]);
    g_CommentUsed[candidates[k]] = 1;
}

void EndCommentRun() {
    FreeCommentDamIndex();
    FreeCommentSireIndex();
    FreeCommentPedigreeValues();
    ClearSireLineShares();
}

void SelectComments() {
    const uint32_t n = BeginCommentRun();
    for (uint32_t p = 0; p < n; ++p) ChooseStallionComment(p);
    EndCommentRun();
}
