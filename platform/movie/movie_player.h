// The movie service: plays uncompressed AVI movies into a rectangle of the main window by handing
// each frame to the window like any other picture, timed by the platform's clock. Both backends
// use it; the headless one adds a log.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/movie/avi_reader.h"
#include "platform/platform.h"

namespace plat::media {

class MoviePlayer : public Movies {
public:
    using LogFn = std::function<void(const std::string&)>;

    MoviePlayer(Files& files, Window& window, Clock& clock, LogFn log = nullptr);
    ~MoviePlayer() override;

    int Open(const char* gamePath) override;
    bool Play(int device, bool fromStart) override;
    void Stop(int device) override;
    void Close(int device) override;
    void Place(int device, int x, int y, int w, int h) override;
    void SetVisible(int device, bool visible) override;
    void GetSize(int device, int& w, int& h) override;
    bool Poll(Event& ev) override;

    // The frame a device shows now (-1 before the first); for tests.
    int ShownFrame(int device) const;

private:
    struct Device;
    Device* Find(int device) const;
    uint64_t PositionUs(const Device& d) const;
    void ShowFrame(Device& d, int frame);
    void Log(const std::string& line) const {
        if (log_) log_(line);
    }

    Files& files_;
    Window& window_;
    Clock& clock_;
    LogFn log_;
    std::map<int, std::unique_ptr<Device>> devices_;
    int next_ = 1;
    std::vector<uint16_t> canvas_;   // a client-sized picture the frames are drawn into
};

}  // namespace plat::media
