// The registry of platform services: the backend chosen at start installs itself here.
#include "platform/platform.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace plat {

namespace {
Services g_Services;

// The C heap keeps what the program frees for its next allocations. By default it hands every
// block above a few hundred kilobytes to the system on its own and gives it back when freed, and
// trims the heap's free top soon after: the images, pictures and tables that come and go then
// reach fresh pages each time, and the first week of a game paid for some two thousand page
// faults on memory the new game's setup had just freed. The game lives in a few tens of
// megabytes, so keeping freed memory costs nothing it would miss.
void KeepFreedMemory() {
#if defined(__GLIBC__)
    static const bool kept = [] {
        constexpr int kBytes = 32 << 20;   // the largest threshold the C heap accepts
        mallopt(M_MMAP_THRESHOLD, kBytes);
        mallopt(M_TRIM_THRESHOLD, kBytes);
        return true;
    }();
    (void)kept;
#endif
}
}  // namespace

Services& Get() { return g_Services; }

void Install(const Services& services) {
    KeepFreedMemory();
    g_Services = services;
}

}  // namespace plat
