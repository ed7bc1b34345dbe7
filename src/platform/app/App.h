#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/app/AppOptions.h"

class AudioDevice;
class Engine;
class FolderLock;
class FrameClock;
class RenderAssets;
class ScreenCapture;
class Renderer;
class UIRenderer;
class WebClient;
class Window;

// The application: it makes the engine, finds the persistent data folder (creating it, and
// refusing to start when another copy uses it) and the packaged assets, opens the debug log
// file, opens the window (or runs headless on the virtual clock) and runs the main loop: window
// events, one engine frame, present. main() and the test driver make one; rooms register their
// components and scenes on engine() before Start.
class App {
public:
    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Prepares folders, log and window; false (logged) when the app cannot run at all.
    bool Init();
    // Loads the start scene now, so the first frame already has it.
    void Start();
    // One frame: events, clock, engine frame (which ends with the draw hook and present).
    void Step();
    // Steps until the window closes, the game quits, or (headless by default) the frame or time
    // limit is reached. Returns the exit code.
    int Run();

    Engine& engine() { return *engine_; }
    const AppOptions& options() const { return options_; }
    // The start scene and the run limits may still change between Init and Run (main does, once
    // the rooms have said which scenes there are).
    AppOptions& options() { return options_; }
    const std::string& dataDir() const { return dataDir_; }
    const std::string& assetsDir() const { return assetsDir_; }
    bool headless() const { return !window_; }
    // The window the renderer draws into; nullptr when headless.
    Window* window() { return window_.get(); }
    // The sound output: the sound card when windowed, the virtual device (paced by the virtual
    // clock) when headless. Advanced once a frame before the frame's logic.
    AudioDevice& audio() { return *audio_; }
    // Draws the scene's cameras each frame (GLES in a window, nothing headless).
    Renderer& renderer() { return *renderer_; }
    long long framesRun() const { return frames_; }
    // The HTTP client: its transfers run on their own thread, and what ended is handed over once a
    // frame before the frame's logic.
    WebClient& web() { return *web_; }
    // The longest frame so far in wall time (milliseconds) and its number (1 = the first frame).
    double longestFrameMs() const { return longestFrameMs_; }
    long long longestFrame() const { return longestFrame_; }
    // The last frame's time, counted as the longest is (benchmarks read it frame by frame).
    double lastFrameMs() const { return lastFrameMs_; }

    // Extra drawing after the scene's cameras (the interface), each frame before presenting.
    void SetDrawHook(std::function<void()> draw) { draw_ = std::move(draw); }
    // The status line printed at the end of a headless run; rooms add what they reached.
    nlohmann::json Status() const;
    void AddStatus(std::function<void(nlohmann::json&)> add) { statusAdders_.push_back(std::move(add)); }
    // Told when the window loses (false) or regains (true) the input focus, as a phone app is told
    // it goes to the background and comes back. The test driver calls SetFocus itself.
    void AddFocusHandler(std::function<void(bool focused)> handler) { focusHandlers_.push_back(std::move(handler)); }
    void SetFocus(bool focused);

    // $XDG_DATA_HOME/<folder>, else ~/.local/share/<folder>.
    static std::string DefaultDataDir(const std::string& folder);
    // The folder holding the running executable.
    static std::string ExecutableDir();

private:
    bool Finished() const;

    AppOptions options_;
    // Made before the engine and gone after it: the objects' requests end before the client.
    std::unique_ptr<WebClient> web_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<FolderLock> folderLock_; // held from Init until the app is gone
    std::unique_ptr<Window> window_;
    std::unique_ptr<FrameClock> clock_;
    std::unique_ptr<UIRenderer> ui_;
    std::unique_ptr<AudioDevice> audio_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<RenderAssets> renderAssets_;  // textures and materials shared while in use
    std::unique_ptr<ScreenCapture> screenCapture_;
    std::function<void()> draw_;
    std::vector<std::function<void(nlohmann::json&)>> statusAdders_;
    std::vector<std::function<void(bool)>> focusHandlers_;
    bool focused_ = true;
    std::string dataDir_;
    std::string assetsDir_;
    long long frames_ = 0;
    double longestFrameMs_ = 0.0;
    double lastFrameMs_ = 0.0;
    long long longestFrame_ = 0;
    bool windowClosed_ = false;
};
