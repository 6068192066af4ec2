// The CD-audio library over the platform's CD-audio service. One disc at a time, handle 0.
#include "media/orvenda.h"

#include <string>

#include "platform/platform.h"

namespace {

// The service the library was started on; a backend installed afterwards starts it afresh.
plat::CdAudio* g_Cd = nullptr;
bool g_DiscOpen = false;
std::string g_DiscRoot;

bool IsReady() { return g_Cd && g_Cd == plat::Get().cd; }
plat::CdAudio* Cd() { return g_Cd; }
bool IsDisc(int disc) { return IsReady() && g_DiscOpen && disc == 0; }

}  // namespace

int CDAudioInitialize() {
    // Always asks the service: starting an already started one is harmless, and a remembered
    // service may be one of an earlier backend.
    g_Cd = nullptr;
    g_DiscOpen = false;
    g_DiscRoot.clear();
    plat::CdAudio* cd = plat::Get().cd;
    if (!cd || !cd->Init()) return 0;
    g_Cd = cd;
    return 1;
}

void CDAudioTerminate() {
    if (!IsReady()) return;
    if (g_DiscOpen) CDAudioClose(0);
    g_Cd->Shutdown();
    g_Cd = nullptr;
}

int CDAudioOpen(const char* volumeLabel) {
    if (!IsReady() || !volumeLabel) return -1;
    if (g_DiscOpen) return 0;
    if (!Cd()->Open(volumeLabel)) return -1;
    g_DiscOpen = true;
    g_DiscRoot = Cd()->RootPath();
    return 0;
}

void CDAudioClose(int disc) {
    if (!IsDisc(disc)) return;
    Cd()->Stop(0);
    Cd()->Close();
    g_DiscOpen = false;
    g_DiscRoot.clear();
}

int CDAudioPlayTrack(int disc, int track, int mode, const uint8_t* startPos) {
    if (!IsDisc(disc)) return 0;
    uint32_t startMs = 0;
    if (startPos) startMs = startPos[0] * 60000u + startPos[1] * 1000u + startPos[2] * 1000u / 75;
    return Cd()->PlayTrack(track, startMs, (mode & 1) != 0) ? 1 : 0;
}

int CDAudioNextPlayTrack(int disc, int track, int mode) {
    if (!IsDisc(disc)) return 0;
    return Cd()->QueueTrack(track, (mode & 1) != 0) ? 1 : 0;
}

int CDAudioStop(int disc, int flag) {
    if (!IsDisc(disc)) return 0;
    Cd()->Stop(flag > 0 ? static_cast<uint32_t>(flag) * 100 : 0);
    return 1;
}

int CDAudioIsPlaying(int disc) { return IsDisc(disc) && Cd()->PlayingTrack() != 0 ? 1 : 0; }

int CDAudioGetPlayingPos(int disc, uint8_t pos[4]) {
    if (!IsDisc(disc) || !pos) return 0;
    int track = Cd()->PlayingTrack();
    if (track <= 0 || track > 255) return 0;
    uint32_t ms = Cd()->PositionMs();
    uint32_t minutes = ms / 60000;
    pos[0] = static_cast<uint8_t>(track);
    pos[1] = static_cast<uint8_t>(minutes > 255 ? 255 : minutes);
    pos[2] = static_cast<uint8_t>(ms / 1000 % 60);
    pos[3] = static_cast<uint8_t>(ms % 1000 * 75 / 1000);
    return 1;
}

const char* CDAudioGetDriveLetter(int disc) { return IsDisc(disc) ? g_DiscRoot.c_str() : ""; }
