// The windows' hook table and its answers before the layers above install theirs.
#include "info/window_hooks.h"

namespace {

void NoRemark(uint32_t) {}
int MatingAllowed(uint32_t, uint32_t) { return 1; }
int NoComment(uint32_t, uint32_t, int) { return 0; }
int NoMating(uint32_t) { return 0; }
void NoResults(uint16_t*) {}
void NoNotes(uint32_t, int) {}
int NoPlanner(uint32_t) { return 0; }
// Callers read both values after the call, so they are written even here; a null pointer means
// that value is not wanted.
void NoPreview(uint32_t, uint32_t, uint32_t* fourth, uint32_t* fifth) {
    if (fourth) *fourth = 0;
    if (fifth) *fifth = 0;
}
void NothingLearnt(uint32_t, uint32_t) {}
void NoTasteLearnt(uint32_t, int32_t) {}
int NotHappened(int, uint32_t) { return 0; }
int NoProposal(uint16_t) { return 0; }
void NoExplanation() {}
void NoRanchView(Panel&, uint32_t) {}
void NoVisitor(int, uint32_t) {}
void NoVisitEvents(int) {}
void NoList(uint32_t, uint16_t*, uint32_t) {}
void NoFeatureExplanation(uint32_t) {}
int NoPlannedRace(uint32_t, uint32_t) { return 0; }
void NoPlanChange(uint32_t, uint32_t) {}
uint32_t PriceAsItIs(uint32_t, uint32_t, uint32_t price) { return price; }
void NothingCovered(int) {}

// The entries are matched to the fields of WindowHooks by position. Two neighbours of the same
// signature can be swapped without a compile error, and a field added at the end without an entry
// here would be a null pointer.
constexpr WindowHooks kNobody{NoRemark,      NoRemark,      NoRemark,  MatingAllowed, NoComment,     NoMating,
                              NoResults,     NoNotes,       NoPlanner, NoRemark,      NoRemark,      NoRemark,
                              NoRemark,      NoPreview,     NothingLearnt, NoTasteLearnt, NoRemark, NotHappened,
                              NoRemark,      NoProposal,    NoExplanation, NoRemark, NoRemark,
                              NoRemark,      NoRanchView,   NoVisitor, NoVisitEvents, NoList, NoList, NoList, NoList,
                              NoFeatureExplanation, NoPlannedRace, NoPlanChange, PriceAsItIs,
                              NothingCovered};

}  // namespace

// The constexpr source makes this a constant initialisation, so the table is already filled when
// other files' static constructors run.
WindowHooks g_WindowHooks = kNobody;

void ResetWindowHooks() { g_WindowHooks = kNobody; }
