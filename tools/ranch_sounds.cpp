// The ranch's ambient sounds, synthesised.
#include "tools/ranch_sounds.h"

#include <algorithm>
#include <cmath>

namespace tools {

namespace {

// Builds the ranch's sounds as 16-bit samples from a wave number and a sample rate, with no
// recorded input. MakeRanchSoundSamples picks a recipe by wave range and allocates a silent buffer
// of doubles. The Add helpers then mix their tones or noise into it by addition, so layers can
// overlap in any order. ToSamples comes last, because only the finished mix shows the peak that
// the gain must tame. Noise is seeded from the wave number, so a given wave and rate give the same
// result on each run.
constexpr double kPi = 3.14159265358979323846;

// The state wraps modulo 2^32 by unsigned arithmetic; reading it as signed and dividing by 2^31
// gives values from -1 up to just below 1.
struct Noise {
    uint32_t state;
    double Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(static_cast<int32_t>(state)) / 2147483648.0;
    }
};

// Wind: low-passed noise swelling slowly.
void AddWind(std::vector<double>& s, uint32_t rate, uint32_t seed, double level) {
    Noise n{seed};
    double lp = 0, lp2 = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Two one-pole filters in series dull the hiss. Their coefficients are per sample, so the
        // tone of the wind shifts with the rate.
        lp += (n.Next() - lp) * 0.03;
        lp2 += (lp - lp2) * 0.05;
        s[i] += lp2 * level * (0.6 + 0.4 * std::sin(2 * kPi * t / 2.7 + seed % 7));
    }
}

// A bird's chirp: a short tone sweeping between two pitches.
void AddChirp(std::vector<double>& s, uint32_t rate, double at, double length, double f0, double f1, double level) {
    const size_t start = static_cast<size_t>(at * rate), count = static_cast<size_t>(length * rate);
    double phase = 0;
    for (size_t i = 0; i < count && start + i < s.size(); ++i) {
        const double u = static_cast<double>(i) / count;
        // The phase is accumulated because the pitch moves; computing sin(2 * pi * f * t) with a
        // changing f would sweep too far.
        phase += 2 * kPi * (f0 + (f1 - f0) * u) / rate;
        s[start + i] += std::sin(phase) * std::sin(kPi * u) * level;
    }
}

// An insect's song: a high tone pulsed at the insect's rate.
void AddInsect(std::vector<double>& s, uint32_t rate, double at, double length, double f, double pulse, double level) {
    const size_t start = static_cast<size_t>(at * rate), count = static_cast<size_t>(length * rate);
    for (size_t i = 0; i < count && start + i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Negative half-waves are cut to zero, so each pulse sounds for half its period and is
        // silent for the other half.
        const double gate = std::max(0.0, std::sin(2 * kPi * pulse * t));
        // Ramps of an eighth of a second at both ends: a 0.5 s song is at full level from 0.125 s
        // to 0.375 s.
        const double fade = std::min(1.0, std::min(t, length - t) * 8);
        s[start + i] += std::sin(2 * kPi * f * t) * gate * fade * level;
    }
}

// A horse's neigh or snort: a buzzing tone falling in pitch with a shake.
void AddNeigh(std::vector<double>& s, uint32_t rate, double at, double length, double f0, double f1, double level) {
    const size_t start = static_cast<size_t>(at * rate), count = static_cast<size_t>(length * rate);
    double phase = 0;
    for (size_t i = 0; i < count && start + i < s.size(); ++i) {
        const double u = static_cast<double>(i) / count, t = static_cast<double>(i) / rate;
        // The shake swings the pitch 6 percent either way, nine times a second.
        const double f = (f0 + (f1 - f0) * u) * (1 + 0.06 * std::sin(2 * kPi * 9 * t));
        phase += 2 * kPi * f / rate;
        const double v = std::sin(phase) + 0.5 * std::sin(2 * phase) + 0.3 * std::sin(3 * phase);
        s[start + i] += v * std::sin(kPi * u) * level * 0.5;
    }
}

std::vector<int16_t> ToSamples(const std::vector<double>& s) {
    // The tiny starting peak keeps the division below defined for a silent buffer.
    double peak = 1e-9;
    for (double v : s) peak = std::max(peak, std::fabs(v));
    // Loud mixes are scaled down but quiet ones are never raised: a peak of 1.4 is halved and
    // lands at 22400, within int16_t.
    const double gain = std::min(1.0, 0.7 / peak) * 32000.0;
    std::vector<int16_t> out(s.size());
    // Ends fade so that a loop joins without a click.
    const size_t fade = std::min<size_t>(s.size() / 4, 600);
    for (size_t i = 0; i < s.size(); ++i) {
        double env = 1.0;
        if (i < fade) env = static_cast<double>(i) / fade;
        if (s.size() - i <= fade) env = static_cast<double>(s.size() - i) / fade;
        out[i] = static_cast<int16_t>(std::lround(s[i] * env * gain));
    }
    return out;
}

}  // namespace

bool IsRanchSound(int wave) { return wave >= 49 && wave <= 84; }

std::vector<int16_t> MakeRanchSoundSamples(int wave, uint32_t rate) {
    if (!IsRanchSound(wave)) return {};
    const uint32_t seed = static_cast<uint32_t>(wave) * 2654435761u;
    if (wave <= 56) {
        // The loops: four seconds of the season's background, a little different on each channel.
        std::vector<double> s(rate * 4, 0.0);
        // Waves go in pairs per season, one per channel: 54 gives season 2, side 1.
        const int season = (wave - 49) / 2, side = (wave - 49) % 2;
        AddWind(s, rate, seed, season == 3 ? 0.9 : 0.25);
        if (season == 0)
            for (int i = 0; i < 6; ++i) AddChirp(s, rate, 0.3 + i * 0.6 + side * 0.2, 0.12, 2600 + i * 150, 3400 - side * 300, 0.35);
        if (season == 1) AddInsect(s, rate, 0.1, 3.8, 4200 + side * 500, 45, 0.25);
        if (season == 2)
            for (int i = 0; i < 4; ++i) AddInsect(s, rate, 0.2 + i * 0.95, 0.5, 3800 + side * 400, 14, 0.3);
        return ToSamples(s);
    }
    std::vector<double> s(rate * 3 / 2, 0.0);
    const int k = wave - 57;
    if (wave >= 81) {
        // The horses: two neighs and two snorts.
        if (wave <= 82) {
            AddNeigh(s, rate, 0.05, 1.1, 700 - (wave - 81) * 120, 380, 0.6);
        } else {
            Noise n{seed};
            const size_t count = rate / 3;
            // The burst ends by about 0.43 s, inside the 1.5 s buffer, so this direct write needs
            // no bounds check.
            for (size_t i = 0; i < count; ++i) s[i + rate / 10] += n.Next() * std::sin(kPi * i / count) * 0.4;
            AddNeigh(s, rate, 0.1, 0.3, 160, 120, 0.3);
        }
        return ToSamples(s);
    }
    // Waves 57 to 80 repeat a cycle of six kinds: wave 65 has k = 8, hence case 2 and four notes
    // sweeping from 3184 to 3128 Hz.
    switch (k % 6) {
        case 0: case 1: case 2:
            // Birds: calls of two to four notes.
            for (int i = 0; i < 2 + k % 3; ++i)
                AddChirp(s, rate, 0.1 + i * 0.22, 0.14, 1800 + (k * 173) % 1600, 2400 + (k * 91) % 1500, 0.5);
            break;
        case 3:
            // Of the waves that reach this case (60, 66, 72 and 78), only 78 takes this branch.
            if (wave >= 75) {
                // A crow over the winter fields.
                for (int i = 0; i < 2; ++i) AddNeigh(s, rate, 0.1 + i * 0.45, 0.3, 520, 470, 0.5);
            } else {
                AddInsect(s, rate, 0.1, 1.2, 3000 + k * 40, 20, 0.4);
            }
            break;
        case 4:
            // A woodpecker.
            for (int i = 0; i < 8; ++i) AddNeigh(s, rate, 0.1 + i * 0.07, 0.03, 900, 800, 0.5);
            break;
        default: AddWind(s, rate, seed, 1.0); break;
    }
    return ToSamples(s);
}

}  // namespace tools
