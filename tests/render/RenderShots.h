#pragma once
// Windowed sessions of the game for render tests: the options of a test window on the offscreen
// video driver (on the virtual clock, so that a loaded machine draws the same frames, only more
// slowly), waits in game time, and captures taken by the engine's screen capture, copied
// into the build tree (build/.../bin/<prefix><name>.png) for a person to look at and checked to
// hold a picture (many colours, neither blank nor flat).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include <unistd.h>

#include "SongroadGame.h"
#include "core/GSetting.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/render/ImageFile.h"
#include "platform/render/ScreenCapture.h"

namespace rendertest {

namespace fs = std::filesystem;

// A test window over the built assets, writing into `data`; `startScene` empty starts nowhere.
inline AppOptions WindowOptions(const fs::path& data, const std::string& startScene) {
    AppOptions options;
    options.folderName = "songroad";
    options.title = "Songroad";
    options.dataDir = data.string();
    options.assetsDir = (fs::path(SONGROAD_BIN_DIR) / "assets").string();
    options.startScene = startScene;
    options.quiet = true;
    options.virtualClock = true;
    return options;
}

// Fails the test unless `file` holds a picture: more than `minColours` distinct colours (5 bits a
// channel) among every `stride`-th pixel.
inline void ExpectPicture(const fs::path& file, std::size_t minColours = 20, std::size_t stride = 5) {
    ImageFile::Image image;
    std::string error;
    ASSERT_TRUE(ImageFile::Load(file, false, image, error)) << error;
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4 * stride) {
        colours.insert((image.rgba[i] >> 3) << 10 | (image.rgba[i + 1] >> 3) << 5 | (image.rgba[i + 2] >> 3));
    }
    EXPECT_GT(colours.size(), minColours) << file << " looks blank or flat";
}

// Steps the app until `done` holds or `seconds` of game time have gone (the window's clock is
// virtual: the bound is the same frames however slowly they are drawn); whether it holds.
inline bool StepSecondsUntil(App& app, const std::function<bool()>& done, double seconds) {
    const double end = Time::unscaledTime() + seconds;
    while (!done() && Time::unscaledTime() < end) app.Step();
    return done();
}
inline void StepSeconds(App& app, double seconds) { StepSecondsUntil(app, [] { return false; }, seconds); }

class RenderShots {
public:
    // Captures go to <prefix><name>.png; `data` is the session's data folder, where the engine
    // writes them first.
    RenderShots(App& app, fs::path data, std::string prefix)
        : app_(app), data_(std::move(data)), prefix_(std::move(prefix)) {}

    void Steps(int frames) {
        for (int k = 0; k < frames; ++k) app_.Step();
    }
    // Seconds of game time.
    void Seconds(double seconds) { StepSeconds(app_, seconds); }
    // Steps until `done` holds or `seconds` of game time have gone; whether it holds.
    bool StepUntil(const std::function<bool()>& done, double seconds = 30.0) { return StepSecondsUntil(app_, done, seconds); }
    // Captures the next drawn frame into the build tree and returns its path there. The capture is
    // written at the end of a drawn frame, its file a frame or two later.
    fs::path Capture(const std::string& name) {
        const std::string file = prefix_ + name + ".png";
        const fs::path shot = data_ / file;
        std::error_code ec;
        fs::remove(shot, ec);
        EXPECT_TRUE(ScreenCapture::CaptureScreenshot(file));
        int frames = 0;
        do app_.Step();
        while (!fs::exists(shot) && ++frames < kCaptureFrames);
        const fs::path out = fs::path(SONGROAD_BIN_DIR) / file;
        fs::copy_file(shot, out, fs::copy_options::overwrite_existing, ec);
        EXPECT_FALSE(ec) << shot << ": " << ec.message();
        return out;
    }
    // Captures and checks the capture holds a picture.
    fs::path CapturePicture(const std::string& name) {
        fs::path out = Capture(name);
        ExpectPicture(out);
        return out;
    }

private:
    static constexpr int kCaptureFrames = 600;
    App& app_;
    fs::path data_;
    std::string prefix_;
};

// The game in a test window over a data folder of its own, named after the test and the process so
// that checkouts running the same test at once do not meet. When it goes, the app closes first,
// then the game's set-up, and the folder is removed.
class GameWindow {
public:
    GameWindow(const std::string& name, const std::string& startScene,
               const std::function<void(AppOptions&)>& adjust = {})
        : data_(fs::temp_directory_path() / ("songroad-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(data_);
        AppOptions options = WindowOptions(data_, startScene);
        if (adjust) adjust(options);
        app_ = std::make_unique<App>(options);
        if (!app_->Init()) {
            ADD_FAILURE() << "the app did not start";
            return;
        }
        if (!app_->window()) return;
        SetUpGame(*app_);
        open_ = true;
    }
    ~GameWindow() {
        app_.reset();
        if (open_) TearDownGame();
        GSetting::ListSong.clear();
        std::error_code ec;
        fs::remove_all(data_, ec);
    }
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // A window was opened and the game set up in it; otherwise the test skips.
    bool open() const { return open_; }
    App& app() { return *app_; }
    const fs::path& data() const { return data_; }
    RenderShots Shots(const std::string& prefix) { return RenderShots(*app_, data_, prefix); }

    // Starts on an empty scene with the first song's files in place, for windows drawn over nothing
    // but the screen service's canvas.
    bool StartEmpty() {
        app_->engine().scenes().RegisterBuilder("Empty", [] { GameObject::Create("Empty"); });
        if (!PrepareFirstSong(*app_)) return false;
        app_->Start();
        return true;
    }

private:
    fs::path data_;
    std::unique_ptr<App> app_;
    bool open_ = false;
};

} // namespace rendertest
