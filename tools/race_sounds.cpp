// Synthesis of the race's sounds. A loop is made in a ring buffer: every hoofbeat, voice or drop
// that runs past the end goes on from the start, and noise is filtered twice round the ring, so the
// last sample leads into the first as any sample leads into the next.
#include "tools/race_sounds.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tools {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The sound's own random numbers, the same at every build.
struct Random {
    uint32_t state;
    double Unit() {   // [0, 1)
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / 16777216.0;
    }
    double Signed() { return Unit() * 2.0 - 1.0; }
    double Between(double a, double b) { return a + (b - a) * Unit(); }
};

// Samples being made: a ring for the loops, a plain run for the single sounds.
struct Sound {
    std::vector<double> s;
    bool ring;
    uint32_t rate;
    Sound(double seconds, bool isRing, uint32_t sampleRate)
        : s(static_cast<size_t>(seconds * sampleRate), 0.0), ring(isRing), rate(sampleRate) {}
    size_t Size() const { return s.size(); }
    void Add(double at, const std::vector<double>& grain, double level) {
        size_t start = static_cast<size_t>(std::max(0.0, at));
        for (size_t i = 0; i < grain.size(); ++i) {
            size_t k = start + i;
            if (k >= s.size()) {
                if (!ring) break;
                k %= s.size();
            }
            s[k] += grain[i] * level;
        }
    }
};

// White noise through a one-pole low pass and, when `low` is not 0, less its part below `low`:
// run twice round the ring so that its end leads into its start.
std::vector<double> BandNoise(size_t n, uint32_t rate, double high, double low, Random& r) {
    std::vector<double> white(n);
    for (double& w : white) w = r.Signed();
    const double a = 1.0 - std::exp(-2.0 * kPi * high / rate);
    const double b = low > 0 ? 1.0 - std::exp(-2.0 * kPi * low / rate) : 0.0;
    std::vector<double> out(n);
    double y1 = 0, y2 = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < n; ++i) {
            y1 += a * (white[i] - y1);
            y2 += b * (y1 - y2);
            out[i] = y1 - y2;
        }
    return out;
}

// One hoofbeat: a low thud and the crunch of the ground.
std::vector<double> Hoofbeat(uint32_t rate, double pitch, double thudDecay, double crunch, double crunchDecay,
                             Random& r) {
    std::vector<double> g(static_cast<size_t>(0.14 * rate));
    for (size_t i = 0; i < g.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        double attack = std::min(1.0, t / 0.002);
        g[i] = attack * (std::sin(2 * kPi * pitch * t) * std::exp(-t / thudDecay) +
                         crunch * r.Signed() * std::exp(-t / crunchDecay));
    }
    return g;
}

// A voice of the crowd: a short vowel on a pitch that rises or falls a little.
std::vector<double> Voice(uint32_t rate, double pitch, double seconds, Random& r) {
    std::vector<double> g(static_cast<size_t>(seconds * rate));
    const double glide = r.Between(-0.15, 0.25), formant = r.Between(2.0, 4.0);
    double phase = 0;
    for (size_t i = 0; i < g.size(); ++i) {
        double t = static_cast<double>(i) / rate, u = t / seconds;
        double env = std::min(1.0, t / 0.05) * std::min(1.0, (seconds - t) / 0.08);
        phase += 2 * kPi * pitch * (1.0 + glide * u) / rate;
        g[i] = env * (std::sin(phase) + 0.6 * std::sin(2 * phase) + 0.4 * std::sin(formant * phase) +
                      0.2 * std::sin(5 * phase));
    }
    return g;
}

// Hands clapping: a tight burst of noise.
std::vector<double> Clap(uint32_t rate, Random& r) {
    std::vector<double> g(static_cast<size_t>(0.02 * rate));
    for (size_t i = 0; i < g.size(); ++i) g[i] = r.Signed() * std::exp(-static_cast<double>(i) / rate / 0.004);
    return g;
}

// A whistle gliding upwards.
std::vector<double> Whistle(uint32_t rate, double from, double to, double seconds) {
    std::vector<double> g(static_cast<size_t>(seconds * rate));
    double phase = 0;
    for (size_t i = 0; i < g.size(); ++i) {
        double t = static_cast<double>(i) / rate, u = t / seconds;
        phase += 2 * kPi * (from + (to - from) * u) / rate;
        g[i] = std::sin(phase) * std::min(1.0, t / 0.03) * std::min(1.0, (seconds - t) / 0.05);
    }
    return g;
}

// Scales the sound to a peak, and for a single sound fades its very ends so it starts and stops
// in silence.
std::vector<int16_t> Finish(Sound& sound, double peak) {
    double top = 1e-9;
    for (double v : sound.s) top = std::max(top, std::abs(v));
    if (!sound.ring) {
        const size_t fade = sound.rate / 20;
        for (size_t i = 0; i < fade && i < sound.Size(); ++i) {
            sound.s[i] *= static_cast<double>(i) / fade;
            sound.s[sound.Size() - 1 - i] *= static_cast<double>(i) / fade;
        }
    }
    std::vector<int16_t> out(sound.Size());
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<int16_t>(std::lround(sound.s[i] / top * peak * 32000.0));
    return out;
}

// Hoofbeat loops: waves 97-111 (the side view, a little away) and 112-126 (near by). Within each,
// the field band (up to 7, 8-12, 13 and more runners) moves on by 5 and the ground by 1: firm turf,
// soft turf, fast dirt, good dirt, heavy dirt. More runners make a thicker, quicker drumming.
std::vector<int16_t> Gallop(int wave, uint32_t rate) {
    const bool near = wave >= 112;
    const int index = (wave - (near ? 112 : 97)) % 15, band = index / 5, ground = index % 5;
    Random r{static_cast<uint32_t>(wave) * 7919u};
    Sound sound(2.4, true, rate);   // 2.4 s: five strides of 0.48 s or six of 0.4 s
    const int horses[3] = {4, 8, 13};
    const double pitch[5] = {78, 66, 112, 100, 88};
    const double thud[5] = {0.022, 0.03, 0.018, 0.022, 0.03};
    const double crunch[5] = {0.25, 0.12, 0.55, 0.45, 0.3};
    const double crunchDecay[5] = {0.004, 0.003, 0.009, 0.011, 0.016};
    const double beatAt[4] = {0.0, 0.09, 0.2, 0.29}, beatLevel[4] = {0.8, 0.9, 0.7, 1.0};
    for (int h = 0; h < horses[band]; ++h) {
        const int strides = band == 0 ? 5 : (r.Unit() < 0.5 ? 5 : 6);
        const double period = static_cast<double>(sound.Size()) / strides;
        const double offset = r.Unit() * period, level = r.Between(0.55, 1.0);
        for (int s = 0; s < strides; ++s)
            for (int b = 0; b < 4; ++b) {
                std::vector<double> g = Hoofbeat(rate, pitch[ground] * r.Between(0.9, 1.1), thud[ground],
                                                 crunch[ground] * (near ? 1.4 : 0.8), crunchDecay[ground], r);
                sound.Add(offset + (s + beatAt[b]) * period, g, level * beatLevel[b] * r.Between(0.7, 1.0));
            }
    }
    return Finish(sound, near ? 0.8 : 0.65);
}

// A crowd: the murmur of many, and voices rising out of it.
void AddCrowd(Sound& sound, double high, double low, int voices, double pitchLow, double pitchHigh, Random& r,
              const std::vector<double>& envelope) {
    std::vector<double> murmur = BandNoise(sound.Size(), sound.rate, high, low, r);
    const double n = static_cast<double>(sound.Size());
    for (size_t i = 0; i < sound.Size(); ++i) {
        double u = static_cast<double>(i) / n;   // whole cycles over the loop: the swell repeats with it
        double swell = 1.0 + 0.18 * std::sin(2 * kPi * 2 * u) + 0.1 * std::sin(2 * kPi * 5 * u + 1.0);
        sound.s[i] += 1.6 * murmur[i] * swell * (envelope.empty() ? 1.0 : envelope[i]);
    }
    for (int v = 0; v < voices; ++v) {
        double at = r.Unit() * n;
        std::vector<double> g = Voice(sound.rate, r.Between(pitchLow, pitchHigh), r.Between(0.2, 0.6), r);
        double level = r.Between(0.05, 0.14) * (envelope.empty() ? 1.0 : envelope[static_cast<size_t>(at)]);
        sound.Add(at, g, level);
    }
}

// The shape of a single crowd sound: up in `rise` seconds, full until `hold`, down to nothing.
std::vector<double> Swell(const Sound& sound, double rise, double hold) {
    std::vector<double> e(sound.Size());
    const double end = static_cast<double>(sound.Size()) / sound.rate;
    for (size_t i = 0; i < e.size(); ++i) {
        double t = static_cast<double>(i) / sound.rate;
        e[i] = t < rise ? t / rise : (t < hold ? 1.0 : std::max(0.0, (end - t) / (end - hold)));
    }
    return e;
}

std::vector<int16_t> Crowd(int wave, uint32_t rate) {
    Random r{static_cast<uint32_t>(wave) * 104729u};
    Sound sound(4.0, true, rate);
    switch (wave) {
    case 127: AddCrowd(sound, 1900, 220, 70, 170, 420, r, {}); return Finish(sound, 0.7);   // grade one
    case 128: AddCrowd(sound, 1700, 220, 40, 170, 400, r, {}); return Finish(sound, 0.6);   // a larger race
    case 129: AddCrowd(sound, 1500, 220, 18, 160, 380, r, {}); return Finish(sound, 0.5);   // an ordinary race
    default: {   // the stands close by: brighter, more voices and hands
        AddCrowd(sound, 2800, 300, 90, 200, 480, r, {});
        for (int c = 0; c < 220; ++c) sound.Add(r.Unit() * sound.Size(), Clap(rate, r), r.Between(0.1, 0.3));
        return Finish(sound, 0.65);
    }
    }
}

std::vector<int16_t> Rain(bool heavy, uint32_t rate) {
    Random r{heavy ? 6007u : 6001u};
    Sound sound(3.0, true, rate);
    std::vector<double> hiss = BandNoise(sound.Size(), rate, 9000, 2500, r);
    for (size_t i = 0; i < sound.Size(); ++i) sound.s[i] += hiss[i] * (heavy ? 1.2 : 0.6);
    if (heavy) {
        std::vector<double> rumble = BandNoise(sound.Size(), rate, 300, 60, r);
        for (size_t i = 0; i < sound.Size(); ++i) sound.s[i] += rumble[i] * 2.5;
    }
    const int drops = heavy ? 450 : 90;
    for (int d = 0; d < drops; ++d) {
        std::vector<double> g(static_cast<size_t>(0.012 * rate));
        const double ping = r.Between(2500, 4500);
        for (size_t i = 0; i < g.size(); ++i) {
            double t = static_cast<double>(i) / rate;
            g[i] = (r.Signed() * 0.6 + std::sin(2 * kPi * ping * t)) * std::exp(-t / 0.002);
        }
        sound.Add(r.Unit() * sound.Size(), g, r.Between(0.2, 0.6));
    }
    return Finish(sound, heavy ? 0.6 : 0.35);
}

// The starting gate: the latches spring and the doors clang open along the row.
std::vector<int16_t> Gate(uint32_t rate) {
    Random r{605u};
    Sound sound(1.6, false, rate);
    const double partials[5] = {190, 453, 781, 1187, 1664}, levels[5] = {1.0, 0.7, 0.5, 0.35, 0.25},
                 decays[5] = {0.7, 0.5, 0.35, 0.25, 0.2};
    for (int door = 0; door < 4; ++door) {
        std::vector<double> g(static_cast<size_t>(1.3 * rate));
        const double detune = r.Between(0.97, 1.03);
        for (size_t i = 0; i < g.size(); ++i) {
            double t = static_cast<double>(i) / rate, v = r.Signed() * 0.8 * std::exp(-t / 0.012);
            for (int p = 0; p < 5; ++p) v += levels[p] * std::sin(2 * kPi * partials[p] * detune * t) * std::exp(-t / decays[p]);
            g[i] = v * std::min(1.0, t / 0.001);
        }
        sound.Add((0.03 + 0.025 * door) * rate, g, 1.0 - 0.15 * door);
    }
    for (int k = 0; k < 5; ++k) sound.Add((0.12 + 0.06 * k) * rate, Clap(rate, r), 0.5 / (k + 1));
    return Finish(sound, 0.8);
}

// A crowd that rises and falls once: the roar as the leader draws clear, the cheers.
std::vector<int16_t> Cheer(int wave, uint32_t rate) {
    Random r{static_cast<uint32_t>(wave) * 31337u};
    const double seconds = wave == 134 ? 2.6 : (wave == 135 ? 4.0 : 3.6);
    Sound sound(seconds, false, rate);
    const std::vector<double> env = Swell(sound, wave == 134 ? 0.35 : 0.25, wave == 134 ? 1.3 : seconds * 0.5);
    AddCrowd(sound, 2600, 300, wave == 134 ? 50 : (wave == 135 ? 90 : 130), 250, 520, r, env);
    if (wave != 134) {
        for (int w = 0; w < (wave == 135 ? 6 : 10); ++w)
            sound.Add(r.Between(0.3, seconds * 0.5) * rate, Whistle(rate, r.Between(1600, 2000), r.Between(2300, 2800), r.Between(0.25, 0.5)),
                      0.12);
        const double from = wave == 135 ? 1.0 : 0.3;
        const int claps = static_cast<int>((seconds - from) * (wave == 135 ? 250 : 400));
        for (int c = 0; c < claps; ++c) {
            double t = r.Between(from, seconds);
            sound.Add(t * rate, Clap(rate, r), 0.25 * env[std::min(sound.Size() - 1, static_cast<size_t>(t * rate))]);
        }
    }
    return Finish(sound, 0.8);
}

// The paddock: the murmur round the ring (94 a calm horse, 95 a lively one, 96 a restless one, the
// onlookers busier each time), a hoof put down on the path (85), a snort (90) and a whinny (92).
std::vector<int16_t> Paddock(int wave, uint32_t rate) {
    Random r{static_cast<uint32_t>(wave) * 7919u};
    if (wave >= 94) {
        Sound sound(4.0, true, rate);
        AddCrowd(sound, 1300, 200, wave == 94 ? 8 : (wave == 95 ? 16 : 26), 150, 360, r, {});
        return Finish(sound, wave == 94 ? 0.4 : 0.45);
    }
    Sound sound(1.2, false, rate);
    if (wave == 85) {
        for (int k = 0; k < 2; ++k) sound.Add((0.05 + 0.45 * k) * rate, Hoofbeat(rate, 85, 0.03, 0.5, 0.012, r), 1.0 - 0.3 * k);
        return Finish(sound, 0.6);
    }
    if (wave == 90) {   // air blown out through the nostrils, fluttering
        std::vector<double> blow = BandNoise(static_cast<size_t>(0.7 * rate), rate, 1800, 250, r);
        for (size_t i = 0; i < blow.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            blow[i] *= std::min(1.0, t / 0.03) * std::exp(-t / 0.25) * (1.0 + 0.6 * std::sin(2 * kPi * 32 * t));
        }
        sound.Add(0.05 * rate, blow, 3.0);
        return Finish(sound, 0.6);
    }
    // The whinny: a high voice that falls in steps, shaking.
    std::vector<double> call(static_cast<size_t>(1.0 * rate));
    double phase = 0;
    for (size_t i = 0; i < call.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double pitch = 900 - 420 * t + 60 * std::sin(2 * kPi * 11 * t);
        phase += 2 * kPi * pitch / rate;
        call[i] = std::min(1.0, t / 0.04) * std::min(1.0, (1.0 - t) / 0.2) *
                  (std::sin(phase) + 0.5 * std::sin(2 * phase) + 0.25 * std::sin(3 * phase));
    }
    sound.Add(0.05 * rate, call, 1.0);
    return Finish(sound, 0.6);
}

}  // namespace

bool IsRaceSound(int wave) {
    return wave == 85 || wave == 90 || wave == 92 || (wave >= 94 && wave <= 96) || (wave >= 97 && wave <= 135) ||
           wave == 138;
}

bool IsRaceLoop(int wave) {
    return IsRaceSound(wave) && wave != 85 && wave != 90 && wave != 92 && wave != 131 && wave != 134 && wave != 135 &&
           wave != 138;
}

std::vector<int16_t> MakeRaceSoundSamples(int wave, uint32_t rate) {
    if (!IsRaceSound(wave)) return {};
    if (wave < 97) return Paddock(wave, rate);
    if (wave <= 126) return Gallop(wave, rate);
    if (wave <= 130) return Crowd(wave, rate);
    if (wave == 131) return Gate(rate);
    if (wave == 132 || wave == 133) return Rain(wave == 133, rate);
    return Cheer(wave, rate);
}

}  // namespace tools
