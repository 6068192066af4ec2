// The wave-sound library over the platform's wave service: each open sound holds one of the
// service's eight mixing channels.
#include "media/siltrane.h"

#include <cmath>
#include <cstdint>

#include "platform/platform.h"

namespace {

constexpr int kSlots = 8;
constexpr int kLibraryHandle = 1;

struct Slot {
    bool open = false;
    uint32_t serial = 0;       // makes a closed sound's handle useless once the slot is reused
    int attenuation = 0;
};

// The service the library was started on; a backend installed afterwards starts it afresh.
plat::WaveSound* g_Wave = nullptr;
Slot g_Slots[kSlots];

bool IsWaveReady() { return g_Wave && g_Wave == plat::Get().wave; }
plat::WaveSound* Wave() { return g_Wave; }

// Handle = serial * 16 + slot + 1.
int SlotOf(int sound) {
    if (!IsWaveReady() || sound <= 0) return -1;
    int slot = (sound & 15) - 1;
    if (slot < 0 || slot >= kSlots || !g_Slots[slot].open) return -1;
    if (static_cast<uint32_t>(sound >> 4) != g_Slots[slot].serial) return -1;
    return slot;
}

// Attenuation in hundredths of a decibel to a linear volume 0-100.
int LinearVolume(int attenuation) {
    if (attenuation <= kSilentAttenuation) return 0;
    if (attenuation >= 0) return 100;
    return static_cast<int>(std::lround(100.0 * std::pow(10.0, attenuation / 2000.0)));
}

}  // namespace

int DSoundInitialize(WindowId, int) {
    // Starting the service again closes whatever it held; a remembered service may be one of an
    // earlier backend, so it is not called to end first.
    g_Wave = nullptr;
    for (Slot& s : g_Slots) s.open = false;
    plat::WaveSound* wave = plat::Get().wave;
    if (!wave || !wave->Init(kSlots)) return 0;
    g_Wave = wave;
    return kLibraryHandle;
}

void DSoundTerminate(int library) {
    if (!IsWaveReady() || library != kLibraryHandle) return;
    for (int i = 0; i < kSlots; ++i)
        if (g_Slots[i].open) {
            Wave()->Unload(i);
            g_Slots[i].open = false;
        }
    Wave()->Shutdown();
    g_Wave = nullptr;
}

int DSoundOpen(int library, const char* fileName) {
    if (!IsWaveReady() || library != kLibraryHandle || !fileName || !*fileName) return 0;
    for (int i = 0; i < kSlots; ++i) {
        if (g_Slots[i].open) continue;
        if (!Wave()->Load(i, fileName)) return 0;
        Slot& s = g_Slots[i];
        s.open = true;
        s.serial = (s.serial + 1) & 0x7FFFFF;
        s.attenuation = 0;
        return static_cast<int>(s.serial << 4) + i + 1;
    }
    return 0;
}

void DSoundClose(int sound) {
    int slot = SlotOf(sound);
    if (slot < 0) return;
    Wave()->Unload(slot);
    g_Slots[slot].open = false;
}

int DSoundPlay(int sound, int loop) {
    int slot = SlotOf(sound);
    return slot >= 0 && Wave()->Play(slot, loop != 0) ? 1 : 0;
}

int DSoundStop(int sound, int flag) {
    int slot = SlotOf(sound);
    if (slot < 0) return 0;
    Wave()->Stop(slot, flag > 0 ? static_cast<uint32_t>(flag) : 0);
    return 1;
}

int DSoundIsPlaying(int sound) {
    int slot = SlotOf(sound);
    return slot >= 0 && Wave()->IsPlaying(slot) ? 1 : 0;
}

int DSoundSetVolume(int sound, int attenuation) {
    int slot = SlotOf(sound);
    if (slot < 0) return 0;
    if (attenuation > 0) attenuation = 0;
    if (attenuation < kSilentAttenuation) attenuation = kSilentAttenuation;
    g_Slots[slot].attenuation = attenuation;
    Wave()->SetVolume(slot, LinearVolume(attenuation));
    return 1;
}

int DSoundGetVolume(int sound) {
    int slot = SlotOf(sound);
    return slot >= 0 ? g_Slots[slot].attenuation : 0;
}
