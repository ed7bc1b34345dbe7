#include "platform/app/App.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/app/FolderLock.h"
#include "platform/app/RealClock.h"
#include "platform/app/SdlShell.h"
#include "platform/app/VirtualClock.h"
#include "platform/app/Window.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/audio/VirtualAudioDevice.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/net/WebClient.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/services/SystemLinks.h"
#include "platform/ui/RegisterUIComponents.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/TextRasterizer.h"
#include "platform/ui/UIRenderer.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kLogFile = "debug.log";
// A portrait 9:16 window that fits a desktop screen.
constexpr int kWindowWidth = 540;
constexpr int kWindowHeight = 960;
// Headless, a frame gives background work (a song's decode) up to half a frame of real time:
// a load then takes about as many frames as it would on a device, and no frame stalls on it.
constexpr double kHeadlessWorkerWait = 0.5 / 60.0;
// Blocks from this size on are mapped on their own.
constexpr int kMapThresholdBytes = 128 * 1024;
// Frames longer than this are logged.
constexpr double kLongFrameMs = 50.0;

} // namespace

App::App(AppOptions options)
    : options_(std::move(options)), web_(std::make_unique<WebClient>()), engine_(std::make_unique<Engine>()),
      renderAssets_(std::make_unique<RenderAssets>()), screenCapture_(std::make_unique<ScreenCapture>()) {
    // The engine layer's own interface components are there for every room's templates.
    RegisterUIComponents(engine_->registry());
}

App::~App() {
    // The objects go (with their OnDestroy) while the window, sound and log are still there.
    engine_.reset();
    screenCapture_.reset();
    ui_.reset();
    renderAssets_.reset();
    renderer_.reset();
    // The interface's pictures and texts gave up their pixels to this window's GL: a later window
    // makes them again.
    if (window_) {
        SpriteAtlas::ClearCache();
        TextRasterizer::Shared().ClearCache();
    }
    audio_.reset();
    if (window_) SystemLinks::SetShell(nullptr);
    window_.reset();
    Debug::SetLogFile("");
    folderLock_.reset();
}

std::string App::DefaultDataDir(const std::string& folder) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return (fs::path(xdg) / folder).string();
    const char* home = std::getenv("HOME");
    return (fs::path(home && *home ? home : ".") / ".local" / "share" / folder).string();
}

std::string App::ExecutableDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path(ec).string() : exe.parent_path().string();
}

bool App::Init() {
#ifdef __GLIBC__
    // Large blocks (a song's window, pictures, meshes) are mapped on their own and go back to the
    // system when freed, rather than staying with the allocator after the scene that used them:
    // without a fixed threshold it rises to the largest block freed, and a session's memory grows.
    mallopt(M_MMAP_THRESHOLD, kMapThresholdBytes);
#endif
    Debug::SetEchoToStderr(!options_.quiet);
    Debug::SetStderrLevel(options_.verbose ? Debug::Level::Info : Debug::Level::Warning);
    dataDir_ = options_.dataDir.empty() ? DefaultDataDir(options_.folderName) : options_.dataDir;
    std::error_code ec;
    fs::create_directories(dataDir_, ec);
    if (ec || !fs::is_directory(dataDir_, ec)) {
        Debug::LogError("Cannot create the data folder " + dataDir_ + ": " + ec.message());
        return false;
    }
    folderLock_ = std::make_unique<FolderLock>(dataDir_);
    if (folderLock_->state() == FolderLock::State::InUse) {
        const std::string message = "The data folder " + dataDir_ + " is in use by another copy of " +
                                    options_.title + "; close it, or give another --data-dir";
        Debug::LogError(message);
        // Said even when quiet: this start ends here, and nothing else would say why.
        if (options_.quiet) std::fprintf(stderr, "%s\n", message.c_str());
        return false;
    }
    if (folderLock_->state() == FolderLock::State::Unavailable) {
        Debug::LogWarning("The data folder is not locked (" + folderLock_->error() + ")");
    }
    if (options_.logToFile && !Debug::SetLogFile((fs::path(dataDir_) / kLogFile).string())) {
        Debug::LogWarning("Cannot open the log file in " + dataDir_ + "; logging to standard error only");
    }
    assetsDir_ = options_.assetsDir.empty() ? (fs::path(ExecutableDir()) / "assets").string() : options_.assetsDir;
    if (!fs::is_directory(assetsDir_, ec)) Debug::LogWarning("No packaged assets at " + assetsDir_);

    Application::State& app = engine_->application();
    app.persistentDataPath = dataDir_;
    app.assetsPath = assetsDir_;
    engine_->resources().SetRoot(assetsDir_);

    if (!options_.headless) {
        window_ = Window::Open(options_.title, kWindowWidth, kWindowHeight);
        if (!window_) Debug::LogWarning("No window could be opened; running headless");
    }
    app.headless = !window_;
    const bool realTime = window_ && !options_.virtualClock;
    if (realTime) {
        clock_ = std::make_unique<RealClock>();
        engine_->SetWorkerWait(0.0);
    } else {
        clock_ = std::make_unique<VirtualClock>();
        engine_->SetWorkerWait(kHeadlessWorkerWait);
        if (!window_) Screen::SetSize(1080, 1920);
    }
    if (window_) {
        SystemLinks::SetShell(std::make_unique<SdlShell>());
        renderer_ = Renderer::CreateGles();
        if (realTime) {
            if (auto sdl = SdlAudioDevice::Open()) audio_ = std::move(sdl);
        }
    }
    if (!renderer_) renderer_ = Renderer::CreateNull();
    ui_ = std::make_unique<UIRenderer>();
    // Without a window the clock is virtual, and so is the sound that keeps pace with it.
    if (!audio_) audio_ = std::make_unique<VirtualAudioDevice>();
    // Images decode on the engine's workers; their pixels are handed over just before a frame draws.
    renderAssets_->SetWorkers(&engine_->workers());
    renderAssets_->SetMipLevels(!renderer_->IsNull());
    // The window's GL holds what it was given: the decoded pictures need not stay here too.
    renderAssets_->SetReleaseAfterUpload(!renderer_->IsNull());
    engine_->SetRenderHook([this] {
        // A screenshot (to share, or a test's) shows the scene whole: it waits for its pictures.
        if (screenCapture_->HasPending()) {
            renderAssets_->FinishDecoding();
        } else {
            renderAssets_->TakeDecoded();
        }
        if (window_) window_->Clear();
        const int width = window_ ? window_->width() : Screen::width();
        const int height = window_ ? window_->height() : Screen::height();
        // The canvases over the scene (headless runs lay them out and hit-test them without
        // drawing), then any extra drawing, all before the frame ends and a screenshot is taken.
        SceneRenderer::RenderFrame(*engine_, *renderer_, width, height, [&] {
            if (!renderer_->IsNull()) ui_->Render(*engine_, *renderer_, width, height);
            if (draw_) draw_();
        });
        if (window_) window_->Present();
    });
    Debug::Log(options_.title + " starts " + (window_ ? "windowed" : "headless") + "; data in " + dataDir_ +
               ", assets in " + assetsDir_);
    return true;
}

void App::Start() {
    if (options_.startScene.empty()) return;
    engine_->scenes().RequestLoad(options_.startScene);
    engine_->scenes().ProcessPending();
}

void App::SetFocus(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    for (const auto& handler : focusHandlers_) handler(focused);
}

void App::Step() {
    // Everything the main thread does between two frames counts, in wall time, except the clock's
    // pacing wait: a stall in the events, the sound or the network is a frame a player sees too.
    using Ms = std::chrono::duration<double, std::milli>;
    const auto began = std::chrono::steady_clock::now();
    if (window_) {
        if (!window_->PollEvents()) windowClosed_ = true;
        for (const bool focused : window_->TakeFocusChanges()) SetFocus(focused);
    }
    const auto paced = std::chrono::steady_clock::now();
    const double delta = clock_ ? clock_->NextFrame(Time::targetFrameRate()) : 1.0 / 60.0;
    const auto resumed = std::chrono::steady_clock::now();
    audio_->Advance(delta);
    // On the virtual clock a frame waits for the network as long as it lasts, so that time spent
    // waiting for a transfer is as long as it would be in a window.
    // That wait stands in for the wall clock's time passing, so it is pacing, not the frame's work.
    const double waited = web_->Poll(headless() || options_.virtualClock ? delta : 0.0);
    engine_->Frame(delta);
    const double ms = Ms(paced - began).count() + Ms(std::chrono::steady_clock::now() - resumed).count() - waited * 1000.0;
    lastFrameMs_ = ms;
    ++frames_;
    // A frame of several frames' time is a stall a player sees: the log says when and where.
    if (ms > kLongFrameMs) {
        Debug::Log("Long frame " + std::to_string(frames_) + ": " + std::to_string(static_cast<int>(ms)) + " ms in " +
                   engine_->scenes().activeScene());
    }
    if (ms > longestFrameMs_) {
        longestFrameMs_ = ms;
        longestFrame_ = frames_;
    }
}

bool App::Finished() const {
    if (windowClosed_ || engine_->application().quitRequested) return true;
    if (options_.frames && frames_ >= *options_.frames) return true;
    if (options_.seconds && engine_->time().realtimeSinceStartup + 1e-9 >= *options_.seconds) return true;
    if (headless() && !options_.frames && !options_.seconds && frames_ >= AppOptions::kDefaultHeadlessFrames) return true;
    return false;
}

int App::Run() {
    Start();
    while (!Finished()) Step();
    Debug::Log(options_.title + " stops after " + std::to_string(frames_) + " frames in scene " + engine_->scenes().activeScene());
    return 0;
}

nlohmann::json App::Status() const {
    nlohmann::json status = {
        {"scene", engine_->scenes().activeScene()},
        {"frames", frames_},
        {"seconds", std::round(engine_->time().realtimeSinceStartup * 1000.0) / 1000.0},
        {"headless", !window_},
        {"longestFrameMs", std::round(longestFrameMs_ * 100.0) / 100.0},
        {"longestFrame", longestFrame_},
    };
    for (const auto& add : statusAdders_) add(status);
    return status;
}
