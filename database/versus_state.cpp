// The owner-versus mode flag and the participants' ranking, and the guarded read of a
// participant's display name.
#include "database/versus_state.h"

#include "framework/strings.h"

int g_OwnerVersusMode = 0;
VersusRanking g_VersusRanking = {};

namespace {

constexpr uint32_t kNameRing = 8;
char g_NameRing[kNameRing][kVersusNameBytes];
uint32_t g_NameRingCounter = 0;

}  // namespace

const char* GetVersusParticipantName(uint32_t slot) {
    static const char kEmpty[1] = {0};
    if (slot >= kVersusParticipants) return kEmpty;
    if (g_NameRingCounter >= kNameRing) g_NameRingCounter = 0;
    char* out = g_NameRing[g_NameRingCounter++];
    // A name that fills all 20 bytes without its terminator is cut, never read past the entry.
    StrCopyN(out, g_VersusRanking.entries[slot].name, kVersusNameBytes - 1);
    return out;
}
