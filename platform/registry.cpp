// The registry of platform services: the backend chosen at start installs itself here.
#include "platform/platform.h"

namespace plat {

namespace {
Services g_Services;
}

Services& Get() { return g_Services; }

void Install(const Services& services) { g_Services = services; }

}  // namespace plat
