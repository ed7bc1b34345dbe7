#pragma once
// Windowed sessions of the game for render tests: the options of a test window on the offscreen
// video driver, waits on the real clock, and captures taken by the engine's screen capture, copied
// into the build tree (build/.../bin/<prefix><name>.png) for a person to look at and checked to
// hold a picture (many colours, neither blank nor flat).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>

#include "platform/app/App.h"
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

class RenderShots {
public:
    // Captures go to <prefix><name>.png; `data` is the session's data folder, where the engine
    // writes them first.
    RenderShots(App& app, fs::path data, std::string prefix)
        : app_(app), data_(std::move(data)), prefix_(std::move(prefix)) {}

    void Steps(int frames) {
        for (int k = 0; k < frames; ++k) app_.Step();
    }
    void Seconds(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) app_.Step();
    }
    // Steps until `done` holds or the wall clock runs out; whether it holds.
    bool StepUntil(const std::function<bool()>& done, double seconds = 30.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < end) app_.Step();
        return done();
    }
    // Captures the next drawn frame into the build tree and returns its path there. The capture is
    // written at the end of a drawn frame; a loaded machine may need a few.
    fs::path Capture(const std::string& name) {
        const std::string file = prefix_ + name + ".png";
        const fs::path shot = data_ / file;
        std::error_code ec;
        fs::remove(shot, ec);
        EXPECT_TRUE(ScreenCapture::CaptureScreenshot(file));
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        do app_.Step();
        while (!fs::exists(shot) && std::chrono::steady_clock::now() < end);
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
    App& app_;
    fs::path data_;
    std::string prefix_;
};

} // namespace rendertest
