// The movie service over the AVI reader: frames are read from the file one at a time when they
// are due, scaled into the placed rectangle and presented through the window.
#include "platform/movie/movie_player.h"

#include <algorithm>

#include "platform/sjis.h"

namespace plat::media {

// No frame has been looked at yet (distinct from -1, "before the first stored frame").
constexpr int kNothingDecoded = -2;

struct MoviePlayer::Device {
    std::unique_ptr<FileSource> file;
    AviInfo info;
    bool playing = false;
    bool visible = false;
    bool ended = false;           // reached its end; the notification is still owed
    uint64_t startedAt = 0;       // clock time (ms) at which positionUs held
    uint64_t positionUs = 0;
    int x = 0, y = 0, w = 0, h = 0;
    int shown = -1;               // frame on screen
    int decoded = kNothingDecoded;   // frame in `picture`; -1: no stored frame yet (empty picture)
    std::vector<uint8_t> raw;
    std::vector<uint16_t> picture;
};

MoviePlayer::MoviePlayer(Files& files, Window& window, Clock& clock, LogFn log)
    : files_(files), window_(window), clock_(clock), log_(std::move(log)) {}

MoviePlayer::~MoviePlayer() = default;

MoviePlayer::Device* MoviePlayer::Find(int device) const {
    auto it = devices_.find(device);
    return it == devices_.end() ? nullptr : it->second.get();
}

int MoviePlayer::Open(const char* gamePath) {
    std::string name = SjisToUtf8(gamePath ? gamePath : "");
    auto d = std::make_unique<Device>();
    d->file = std::make_unique<FileSource>(files_, gamePath ? gamePath : "");
    if (!d->file->IsOpen()) {
        Log("movie|missing|" + name);
        return 0;
    }
    std::string why;
    if (!ReadAviInfo(*d->file, d->info, &why)) {
        Log("movie|bad|" + name + "|" + why);
        return 0;
    }
    d->w = d->info.width;
    d->h = d->info.height;
    int id = next_++;
    Log("movie|open|" + name + "|" + std::to_string(id));
    devices_[id] = std::move(d);
    return id;
}

uint64_t MoviePlayer::PositionUs(const Device& d) const {
    if (!d.playing) return d.positionUs;
    return d.positionUs + (clock_.NowMs() - d.startedAt) * 1000;
}

bool MoviePlayer::Play(int device, bool fromStart) {
    Device* d = Find(device);
    if (!d) return false;
    Log("movie|play|" + std::to_string(device) + "|" + (fromStart ? "start" : "resume"));
    if (fromStart || d->positionUs >= d->info.DurationUs()) d->positionUs = 0;
    d->startedAt = clock_.NowMs();
    d->playing = true;
    d->ended = false;
    ShowFrame(*d, static_cast<int>(d->positionUs / d->info.frameUs));
    return true;
}

void MoviePlayer::Stop(int device) {
    Device* d = Find(device);
    if (!d) return;
    Log("movie|stop|" + std::to_string(device));
    if (d->playing) d->positionUs = std::min<uint64_t>(PositionUs(*d), d->info.DurationUs());
    d->playing = false;
    d->ended = false;
}

void MoviePlayer::Close(int device) {
    if (!Find(device)) return;
    Log("movie|close|" + std::to_string(device));
    devices_.erase(device);
    // A film is over: the window's picture need not be held until the next one (a whole screen
    // of it would stay beside everything the screens after it take).
    if (devices_.empty()) std::vector<uint16_t>().swap(canvas_);
}

void MoviePlayer::Place(int device, int x, int y, int w, int h) {
    Device* d = Find(device);
    if (!d) return;
    Log("movie|place|" + std::to_string(device) + "|" + std::to_string(x) + "|" + std::to_string(y) + "|" +
        std::to_string(w) + "|" + std::to_string(h));
    d->x = x;
    d->y = y;
    d->w = std::max(0, w);
    d->h = std::max(0, h);
    if (d->shown >= 0) ShowFrame(*d, d->shown);   // draw it again in its new place
}

void MoviePlayer::SetVisible(int device, bool visible) {
    Device* d = Find(device);
    if (!d || d->visible == visible) return;
    Log(std::string("movie|") + (visible ? "show|" : "hide|") + std::to_string(device));
    d->visible = visible;
    if (visible && d->shown >= 0) ShowFrame(*d, d->shown);
}

void MoviePlayer::GetSize(int device, int& w, int& h) {
    Device* d = Find(device);
    w = d ? d->info.width : 0;
    h = d ? d->info.height : 0;
}

int MoviePlayer::ShownFrame(int device) const {
    Device* d = Find(device);
    return d ? d->shown : -1;
}

bool MoviePlayer::Poll(Event& ev) {
    for (auto& [id, dp] : devices_) {
        Device& d = *dp;
        if (d.playing) {
            uint64_t pos = PositionUs(d);
            uint64_t total = d.info.DurationUs();
            if (pos >= total) {
                d.playing = false;
                d.positionUs = total;
                d.ended = true;
                ShowFrame(d, static_cast<int>(d.info.frames.size()) - 1);
            } else {
                int frame = static_cast<int>(pos / d.info.frameUs);
                if (frame != d.shown) ShowFrame(d, frame);
            }
        }
        if (d.ended) {
            d.ended = false;
            Log("movie|end|" + std::to_string(id));
            ev = Event{};
            ev.kind = EventKind::MovieNotify;
            ev.code = kMovieNotifySuccessful;
            ev.device = id;
            return true;
        }
    }
    return false;
}

void MoviePlayer::ShowFrame(Device& d, int frame) {
    const std::vector<AviFrame>& frames = d.info.frames;
    if (frame < 0 || frames.empty()) return;
    frame = std::min(frame, static_cast<int>(frames.size()) - 1);
    d.shown = frame;
    // A dropped frame keeps the picture of the last stored one before it.
    int stored = frame;
    while (stored >= 0 && frames[stored].size == 0) --stored;
    if (stored != d.decoded) {
        if (stored < 0) {
            d.picture.clear();   // no stored frame yet: nothing to show
        } else {
            d.raw.resize(frames[stored].size);
            if (!d.file->ReadAt(frames[stored].offset, d.raw.data(), d.raw.size()) ||
                !DecodeAviFrame(d.info, d.raw.data(), d.raw.size(), d.picture))
                d.picture.assign(static_cast<size_t>(d.info.width) * d.info.height, 0);
        }
        d.decoded = stored;
    }
    if (!d.visible || d.w <= 0 || d.h <= 0) return;
    const int sw = d.info.width, sh = d.info.height;
    // Only a whole picture is drawn: before the first stored frame the window shows what it had.
    if (d.picture.size() != static_cast<size_t>(sw) * sh) return;
    int cw = 0, ch = 0;
    window_.GetClientSize(cw, ch);
    if (cw <= 0 || ch <= 0) return;
    if (canvas_.size() != static_cast<size_t>(cw) * ch) canvas_.assign(static_cast<size_t>(cw) * ch, 0);
    int x0 = std::max(0, d.x), y0 = std::max(0, d.y);
    int x1 = static_cast<int>(std::min<int64_t>(cw, static_cast<int64_t>(d.x) + d.w));
    int y1 = static_cast<int>(std::min<int64_t>(ch, static_cast<int64_t>(d.y) + d.h));
    if (x0 >= x1 || y0 >= y1) return;
    for (int y = y0; y < y1; ++y) {
        int sy = static_cast<int>(static_cast<int64_t>(y - d.y) * sh / d.h);
        const uint16_t* src = d.picture.data() + static_cast<size_t>(sy) * sw;
        uint16_t* dst = canvas_.data() + static_cast<size_t>(y) * cw;
        for (int x = x0; x < x1; ++x) dst[x] = src[static_cast<int64_t>(x - d.x) * sw / d.w];
    }
    window_.Present(canvas_.data(), cw, x0, y0, x1 - x0, y1 - y0);
}

}  // namespace plat::media
