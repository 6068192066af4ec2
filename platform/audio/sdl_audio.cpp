// CD music and wave channels over SDL2_mixer. The disc is the folder DISC\<volume label> of the
// installation folder, holding TRACK02.WAV ... TRACK22.WAV (or .OGG); a track that ends is
// followed by the queued one or started again by a small worker thread, because the mixer's
// end-of-music hook runs on the audio thread where the mixer may not be called.
#include "platform/audio/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/wave_file.h"
#include "platform/movie/movie_player.h"

namespace plat::sdl {

namespace {

constexpr size_t kMaxWaveBytes = 64u << 20;
// Discs stand in as folders named by their volume labels in this folder beside the program (the
// program itself is called RZQQV, so the disc cannot lie beside it under its own label).
constexpr char kDiscFolder[] = "DISC\\";

// The mixer opens with the first of music and waves and closes after the last.
int g_MixerUsers = 0;
// Once the output has failed, the game plays silently: no second try, no second report.
bool g_OutputMissing = false;

// The sound library below SDL prints its own lines for every device it fails to open. Its error
// hook is set through the copy SDL loads (the same library, so the same hook); without it
// nothing is done.
void IgnoreAlsaDiagnostic(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsaDiagnostics() {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!alsa) alsa = dlopen("libasound.so.2", RTLD_LAZY);
    if (!alsa) return;
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(ErrorHandler);
    auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set) set(&IgnoreAlsaDiagnostic);
    // The library stays loaded: the hook must outlive this call.
}

bool AcquireMixer() {
    if (g_MixerUsers > 0) {
        ++g_MixerUsers;
        return true;
    }
    if (g_OutputMissing) return false;
    SilenceAlsaDiagnostics();
    bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    std::string why = ok ? std::string() : SDL_GetError();
    if (ok) {
        Mix_Init(MIX_INIT_OGG);   // wave files need no decoder library; Ogg tracks do
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            why = Mix_GetError();
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            ok = false;
        }
    }
    if (!ok) {
        g_OutputMissing = true;
        std::fprintf(stderr, "RZQQV: no sound output (%s); the game plays silently\n", why.c_str());
        return false;
    }
    ++g_MixerUsers;
    return true;
}

void ReleaseMixer() {
    if (g_MixerUsers == 0 || --g_MixerUsers > 0) return;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool ReadWholeFile(Files& files, const char* gamePath, std::vector<uint8_t>& out) {
    media::FileSource src(files, gamePath);
    if (!src.IsOpen() || src.Size() == 0 || src.Size() > kMaxWaveBytes) return false;
    out.resize(static_cast<size_t>(src.Size()));
    return src.ReadAt(0, out.data(), out.size());
}

// ---- CD music ----------------------------------------------------------------------------------
class SdlCdAudio : public CdAudio {
public:
    explicit SdlCdAudio(Files& files) : files_(files) {}
    ~SdlCdAudio() override { Shutdown(); }

    bool Init() override {
        if (ready_) return true;
        if (!AcquireMixer()) return false;
        ready_ = true;
        s_Instance = this;
        Mix_HookMusicFinished(&SdlCdAudio::OnMusicFinished);
        quit_ = false;
        worker_ = std::thread([this] { RunWorker(); });
        return true;
    }

    void Shutdown() override {
        if (!ready_) return;
        {
            std::lock_guard<std::mutex> lock(state_);
            HaltLocked();
        }
        Mix_HookMusicFinished(nullptr);
        {
            std::lock_guard<std::mutex> lock(signal_);
            quit_ = true;
        }
        wake_.notify_all();
        worker_.join();
        s_Instance = nullptr;
        ready_ = false;
        open_ = false;
        ReleaseMixer();
    }

    bool Open(const char* volumeLabel) override {
        if (!volumeLabel || !*volumeLabel) return false;
        // The label is one folder name: nothing that could lead out of the installation folder.
        for (const char* p = volumeLabel; *p; ++p)
            if (*p == '\\' || *p == '/' || *p == ':' || *p == '.') return false;
        std::string root = std::string(kDiscFolder) + volumeLabel;
        if (!files_.Exists(root.c_str())) return false;
        std::lock_guard<std::mutex> lock(state_);
        root_ = root + "\\";
        open_ = true;
        return true;
    }

    void Close() override {
        std::lock_guard<std::mutex> lock(state_);
        HaltLocked();
        open_ = false;
        root_.clear();
    }

    std::string RootPath() override {
        std::lock_guard<std::mutex> lock(state_);
        return open_ ? root_ : std::string();
    }

    bool PlayTrack(int track, uint32_t startMs, bool repeat) override {
        std::lock_guard<std::mutex> lock(state_);
        return PlayLocked(track, startMs, repeat);
    }

    bool QueueTrack(int track, bool repeat) override {
        std::lock_guard<std::mutex> lock(state_);
        if (!open_ || !ready_) return false;
        if (!playing_) return PlayLocked(track, 0, repeat);
        Mix_Music* m = LoadTrack(track);
        if (!m) return false;
        if (queuedMusic_) Mix_FreeMusic(queuedMusic_);
        queuedMusic_ = m;
        queued_ = track;
        queuedRepeat_ = repeat;
        return true;
    }

    void Stop(uint32_t fadeMs) override {
        std::lock_guard<std::mutex> lock(state_);
        if (!ready_) return;
        if (playing_ && fadeMs > 0 && Mix_PlayingMusic()) {
            // The fading music is freed at the next start: freeing it now would wait for the fade.
            playing_ = false;
            DropQueuedLocked();
            Mix_FadeOutMusic(static_cast<int>(fadeMs));
            return;
        }
        HaltLocked();
    }

    int PlayingTrack() override {
        std::lock_guard<std::mutex> lock(state_);
        return playing_ ? track_ : 0;
    }

    uint32_t PositionMs() override {
        std::lock_guard<std::mutex> lock(state_);
        if (!playing_) return 0;
        return startMs_ + static_cast<uint32_t>(SDL_GetTicks64() - startedAt_);
    }

private:
    static void OnMusicFinished() {
        SdlCdAudio* self = s_Instance;
        if (!self) return;
        {
            std::lock_guard<std::mutex> lock(self->signal_);
            self->finished_ = true;
        }
        self->wake_.notify_one();
    }

    void RunWorker() {
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(signal_);
                wake_.wait(lock, [this] { return finished_ || quit_; });
                if (quit_) return;
                finished_ = false;
            }
            std::lock_guard<std::mutex> lock(state_);
            // A stop, or a new track started meanwhile, is no end of the music.
            if (!playing_ || Mix_PlayingMusic()) continue;
            if (queuedMusic_) {
                if (music_) Mix_FreeMusic(music_);
                music_ = queuedMusic_;
                queuedMusic_ = nullptr;
                track_ = queued_;
                repeat_ = queuedRepeat_;
                queued_ = 0;
            } else if (!repeat_) {
                playing_ = false;
                continue;
            }
            startMs_ = 0;
            startedAt_ = SDL_GetTicks64();
            if (Mix_PlayMusic(music_, 0) != 0) playing_ = false;
        }
    }

    std::string TrackPath(int track) {
        char name[16];
        for (const char* ext : {"WAV", "OGG"}) {
            std::snprintf(name, sizeof name, "TRACK%02d.%s", track, ext);
            std::string path = root_ + name;
            if (files_.Exists(path.c_str())) return path;
        }
        return {};
    }

    Mix_Music* LoadTrack(int track) {
        if (track < 1 || track > 99) return nullptr;
        std::string path = TrackPath(track);
        if (path.empty()) return nullptr;
        // Wave tracks are checked by our own reader before the mixer sees them.
        if (path.size() > 4 && path.compare(path.size() - 4, 4, ".WAV") == 0) {
            media::FileSource src(files_, path.c_str());
            media::WaveInfo info;
            if (!src.IsOpen() || !media::ReadWaveInfo(src, info)) return nullptr;
        }
        Mix_Music* m = Mix_LoadMUS(files_.HostPath(path.c_str()).c_str());
        if (!m) std::fprintf(stderr, "SDL_mixer: %s\n", Mix_GetError());
        return m;
    }

    bool PlayLocked(int track, uint32_t startMs, bool repeat) {
        if (!open_ || !ready_) return false;
        Mix_Music* m = LoadTrack(track);
        if (!m) return false;
        HaltLocked();
        music_ = m;
        track_ = track;
        repeat_ = repeat;
        if (Mix_PlayMusic(m, 0) != 0) {
            Mix_FreeMusic(music_);
            music_ = nullptr;
            return false;
        }
        if (startMs > 0 && Mix_SetMusicPosition(startMs / 1000.0) != 0) startMs = 0;
        startMs_ = startMs;
        startedAt_ = SDL_GetTicks64();
        playing_ = true;
        return true;
    }

    void DropQueuedLocked() {
        if (queuedMusic_) Mix_FreeMusic(queuedMusic_);
        queuedMusic_ = nullptr;
        queued_ = 0;
    }

    void HaltLocked() {
        playing_ = false;
        DropQueuedLocked();
        if (!ready_) return;
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        music_ = nullptr;
    }

    static inline SdlCdAudio* s_Instance = nullptr;

    Files& files_;
    bool ready_ = false, open_ = false;
    std::string root_;
    std::mutex state_;   // everything below, and every mixer call about music
    Mix_Music* music_ = nullptr;
    Mix_Music* queuedMusic_ = nullptr;
    bool playing_ = false, repeat_ = false, queuedRepeat_ = false;
    int track_ = 0, queued_ = 0;
    uint32_t startMs_ = 0;
    uint64_t startedAt_ = 0;
    std::mutex signal_;
    std::condition_variable wake_;
    bool finished_ = false, quit_ = false;
    std::thread worker_;
};

// ---- Wave channels -----------------------------------------------------------------------------
class SdlWaveSound : public WaveSound {
public:
    explicit SdlWaveSound(Files& files) : files_(files) {}
    ~SdlWaveSound() override { Shutdown(); }

    bool Init(int channels) override {
        if (ready_) Shutdown();
        if (channels < 1 || channels > 64 || !AcquireMixer()) return false;
        Mix_AllocateChannels(channels);
        chunks_.assign(static_cast<size_t>(channels), nullptr);
        ready_ = true;
        return true;
    }

    void Shutdown() override {
        if (!ready_) return;
        for (int c = 0; c < static_cast<int>(chunks_.size()); ++c) Unload(c);
        chunks_.clear();
        ready_ = false;
        ReleaseMixer();
    }

    bool Load(int channel, const char* gamePath) override {
        if (!Valid(channel) || !gamePath) return false;
        Unload(channel);
        std::vector<uint8_t> bytes;
        if (!ReadWholeFile(files_, gamePath, bytes)) return false;
        media::MemorySource src(bytes);
        media::WaveInfo info;
        if (!media::ReadWaveInfo(src, info)) return false;
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        if (!chunk) {
            std::fprintf(stderr, "SDL_mixer: %s\n", Mix_GetError());
            return false;
        }
        chunks_[channel] = chunk;
        Mix_Volume(channel, MIX_MAX_VOLUME);
        return true;
    }

    void Unload(int channel) override {
        if (!Valid(channel) || !chunks_[channel]) return;
        Mix_HaltChannel(channel);
        Mix_FreeChunk(chunks_[channel]);
        chunks_[channel] = nullptr;
    }

    bool Play(int channel, bool loop) override {
        if (!Valid(channel) || !chunks_[channel]) return false;
        return Mix_PlayChannel(channel, chunks_[channel], loop ? -1 : 0) == channel;
    }

    void Stop(int channel, uint32_t fadeMs) override {
        if (!Valid(channel)) return;
        if (fadeMs > 0)
            Mix_FadeOutChannel(channel, static_cast<int>(fadeMs));
        else
            Mix_HaltChannel(channel);
    }

    bool IsPlaying(int channel) override { return Valid(channel) && Mix_Playing(channel) != 0; }

    void SetVolume(int channel, int volume) override {
        if (!Valid(channel)) return;
        volume = volume < 0 ? 0 : volume > 100 ? 100 : volume;
        Mix_Volume(channel, volume * MIX_MAX_VOLUME / 100);
    }

private:
    bool Valid(int channel) const { return ready_ && channel >= 0 && channel < static_cast<int>(chunks_.size()); }

    Files& files_;
    bool ready_ = false;
    std::vector<Mix_Chunk*> chunks_;
};

struct SdlMedia {
    SdlMedia(Files& files, Window& window, Clock& clock) : cd(files), wave(files), movies(files, window, clock) {}
    SdlCdAudio cd;
    SdlWaveSound wave;
    media::MoviePlayer movies;
};

std::unique_ptr<SdlMedia> g_Media;

}  // namespace

void InstallSdlMedia(Services& services, Files& files, Window& window, Clock& clock) {
    g_Media = std::make_unique<SdlMedia>(files, window, clock);
    services.cd = &g_Media->cd;
    services.wave = &g_Media->wave;
    services.movies = &g_Media->movies;
}

}  // namespace plat::sdl
