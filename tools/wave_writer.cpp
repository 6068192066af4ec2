// The wave writer and the sample sounds. The tunes are plain synthesis: enough that every sound
// the game names plays something one can hear and tell from the others.
#include "tools/wave_writer.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "media/media_names.h"
#include "tools/race_sounds.h"
#include "tools/ranch_sounds.h"
#include "tools/byte_writer.h"

namespace tools {

namespace {

// Game path to host path below `folder`.
std::string HostPathOf(const std::string& folder, const char* gamePath) {
    std::string p = folder;
    p += '/';
    // Backslashes of the game path become slashes, so "WAVE\MAIN\301_01_1.WAV" under "out" gives
    // "out/WAVE/MAIN/301_01_1.WAV". The path is read up to its terminating zero, so it must not be
    // null.
    for (const char* c = gamePath; *c; ++c) p += (*c == '\\') ? '/' : *c;
    return p;
}

}  // namespace

// Both sizes in the header are worked out from the sample count before anything is written, so the
// file is built in one pass with nothing patched afterwards.
std::vector<uint8_t> WriteWaveFile(const std::vector<int16_t>& samples, int channels, uint32_t sampleRate) {
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    uint32_t blockAlign = static_cast<uint32_t>(channels) * 2;
    std::vector<uint8_t> b;
    b.reserve(44 + dataBytes);
    PutTag(b, "RIFF");
    // The RIFF size leaves out its own tag and length field: 44 header bytes less 8 is 36, plus
    // the data.
    Put32(b, 36 + dataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);   // PCM
    Put16(b, static_cast<uint32_t>(channels));
    Put32(b, sampleRate);
    // Bytes per second: 22050 mono samples of 2 bytes make 44100.
    Put32(b, sampleRate * blockAlign);
    Put16(b, blockAlign);
    Put16(b, 16);
    PutTag(b, "data");
    Put32(b, dataBytes);
    // The cast keeps the two's complement bits, so -1 goes out as 0xFFFF.
    for (int16_t s : samples) Put16(b, static_cast<uint16_t>(s));
    return b;
}

std::vector<int16_t> SynthesizeNotes(const std::vector<Note>& notes, uint32_t sampleRate) {
    std::vector<int16_t> out;
    // A fixed start value, carried on from note to note: the same notes give the same samples on
    // each run, while two noise notes in one sound still differ.
    uint32_t noise = 0x12345678;
    const double pi = 3.14159265358979323846;
    for (const Note& n : notes) {
        size_t count = static_cast<size_t>(n.ms) * sampleRate / 1000;
        // The fade keeps a note from starting or stopping with a click. It is 5 ms (110 samples at
        // 22050), or a quarter of a shorter note, so the two fades cannot overlap. A note under
        // four samples gets a fade of 0, which the checks below must skip before dividing.
        size_t fade = std::min<size_t>(count / 4, sampleRate / 200);
        // Twelve semitones double the frequency: 12 gives 880 Hz, -12 gives 220 Hz.
        double freq = 440.0 * std::pow(2.0, n.semitone / 12.0);
        for (size_t i = 0; i < count; ++i) {
            double t = static_cast<double>(i) / sampleRate;
            double v = 0;
            // A rest leaves v at 0 but still appends its samples, so it takes up its full time as
            // silence.
            if (n.semitone > -100) {
                switch (n.tone) {
                // The three weights add up to 1, so the mix stays within -1 to 1 like the plain
                // sine.
                case 1:   // brass: a few odd and even harmonics
                    v = 0.6 * std::sin(2 * pi * freq * t) + 0.25 * std::sin(4 * pi * freq * t) +
                        0.15 * std::sin(6 * pi * freq * t);
                    break;
                case 2:
                    // The multiplication wraps at 32 bits by design; read as signed and divided by
                    // 2^31, the state becomes a value from -1 to just under 1.
                    noise = noise * 1664525u + 1013904223u;
                    v = static_cast<double>(static_cast<int32_t>(noise)) / 2147483648.0 * 0.7;
                    break;
                default: v = std::sin(2 * pi * freq * t); break;
                }
            }
            double env = 1.0;
            if (fade && i < fade) env = static_cast<double>(i) / fade;
            if (fade && count - i <= fade) env = static_cast<double>(count - i) / fade;
            // 32000 stays below the 16-bit limit of 32767 for volumes up to 1; a volume of 0.55
            // peaks at 17600.
            out.push_back(static_cast<int16_t>(std::lround(v * env * n.volume * 32000.0)));
        }
    }
    return out;
}

// The race and ranch tests come first, so an id they claim gets its sound there and reaches
// neither the fanfares nor the groups.
std::vector<uint8_t> MakeSoundEffect(int wave) {
    constexpr int kLongFanfare = 2;
    if (IsRaceSound(wave)) return WriteWaveFile(MakeRaceSoundSamples(wave, kSampleRate), 1, kSampleRate);
    if (IsRanchSound(wave)) return WriteWaveFile(MakeRanchSoundSamples(wave, kSampleRate), 1, kSampleRate);
    std::vector<Note> notes;
    if (wave >= 0 && wave < 22) {
        // A fanfare: a rising call on a triad whose root moves with the race kind, played through
        // once or twice (2 or 4 s); the grade-one fanfare of racecourses 51-67 (2) is a long one of
        // about 12 s, longer than the race header stays up by itself.
        int root = -12 + wave % 12;
        // Semitones above the root. Six notes of 160 ms, one of 560 and a rest of 400 make a round
        // of 1920 ms, so six rounds last 11.52 s.
        const int steps[] = {0, 4, 7, 12, 7, 12, 16};
        const int rounds = wave == kLongFanfare ? 6 : 1 + wave % 2;
        for (int round = 0; round < rounds; ++round) {
            const int lift = round % 2 == 0 ? 0 : 5;
            for (int i = 0; i < 7; ++i) notes.push_back({root + lift + steps[i], i == 6 ? 560u : 160u, 1, 0.55});
            notes.push_back({-200, 400, 0, 0});
        }
    } else {
        // Other sounds: their group's hundreds pick the tone, the rest the pitch and rhythm.
        const char* name = WaveFileName(wave);   // "WAVE\MAIN\301_01_1.WAV": group 3
        // "WAVE\MAIN\" is ten characters long, so index 10 is the first digit of the number. A
        // null or shorter name counts as group 1.
        int group = name && std::strlen(name) > 10 ? name[10] - '0' : 1;
        // For ids from 0 up this lies between -6 and 17; id 30 gives 150 % 24 - 6 = 0.
        int pitch = (wave * 5) % 24 - 6;
        switch (group) {
        case 1: notes = {{pitch + 12, 70, 0, 0.5}, {pitch + 19, 90, 0, 0.5}}; break;
        case 2: notes = {{pitch, 120, 0, 0.5}, {pitch + 4, 120, 0, 0.5}, {pitch + 7, 200, 0, 0.5}}; break;
        // For tone 2 the semitone only has to be above -100, since noise ignores pitch.
        case 3: notes = {{0, 60, 2, 0.4}, {-200, 40, 0, 0}, {0, 60, 2, 0.4}, {pitch, 120, 1, 0.4}}; break;
        case 4: notes = {{0, 350, 2, 0.3}, {pitch, 150, 0, 0.4}}; break;
        case 5: notes = {{pitch + 7, 150, 1, 0.5}, {pitch, 250, 1, 0.5}}; break;
        default: notes = {{pitch, 90, 0, 0.5}, {-200, 30, 0, 0}, {pitch + 5, 90, 0, 0.5}, {pitch + 9, 160, 0, 0.5}}; break;
        }
    }
    return WriteWaveFile(SynthesizeNotes(notes, kSampleRate), 1, kSampleRate);
}

std::vector<uint8_t> MakeCdTrack(int track, uint32_t seconds) {
    // A major-scale melody in the track's key: eighth notes at 120 beats a minute.
    const int scale[] = {0, 2, 4, 5, 7, 9, 11, 12};
    // These are indexes into the scale, so each must stay between 0 and 7.
    const int phrase[] = {0, 2, 4, 2, 5, 4, 2, 1, 0, 4, 7, 4, 5, 3, 1, 0};
    // Keys run from -9 to 2. As 5 and 12 share no factor, twelve tracks in a row get twelve
    // different keys; track 2 gives 1.
    int key = -9 + (track * 5) % 12;
    std::vector<Note> notes;
    uint32_t ms = 0;
    for (int i = 0; ms < seconds * 1000; ++i) {
        // The track number also shifts the starting point in the phrase. The default 8 seconds
        // take 32 notes, twice through it.
        int step = phrase[(i + track) % 16];
        notes.push_back({key + scale[step], 250, track % 2, 0.45});
        ms += 250;
    }
    return WriteWaveFile(SynthesizeNotes(notes, kSampleRate), 1, kSampleRate);
}

bool WriteMediaFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    // The error code is not looked at: if the folder could not be made, opening the file fails and
    // returns false.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Stops at the first file that fails and names its path in the error; files written before it stay
// on disk.
bool WriteSampleSounds(const std::string& folder, std::string& error) {
    for (int wave = 0; wave < kWaveCount; ++wave) {
        std::string path = HostPathOf(folder, WaveFileName(wave));
        if (!WriteMediaFile(path, MakeSoundEffect(wave))) {
            error = "cannot write " + path;
            return false;
        }
    }
    for (int tune = 0; tune < kMusicCount; ++tune) {
        char name[32];
        // Written as a game path with backslashes, which HostPathOf turns into host folders.
        std::snprintf(name, sizeof name, "DISC\\RZQQV\\TRACK%02d.WAV", MusicTrack(tune));
        std::string path = HostPathOf(folder, name);
        if (!WriteMediaFile(path, MakeCdTrack(MusicTrack(tune)))) {
            error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

}  // namespace tools
