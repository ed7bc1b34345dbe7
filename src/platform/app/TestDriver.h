#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "platform/app/App.h"
#include "platform/engine/GameObject.h"

// The one API tests drive the game through: it makes the app headless on the virtual clock with
// a fresh data folder (removed afterwards), steps frames or seconds, presses, drags and releases
// the pointer at screen pixels, canvas coordinates (the 1080 x 1920 reference, centre origin, y
// up) or on a named object, presses back, and finds objects by path to read their state.
// Background work (a song's decode) always lands in the frame after the one that asked for it,
// so that a test steps the same frames on any machine.
class TestDriver {
public:
    struct Options {
        std::string assetsDir;     // default: assets/ beside the test executable
        std::string startScene;    // default: none
        std::string dataDir;       // default: a fresh temporary folder
        bool keepDataDir = false;  // leave the folder for inspection
        bool quiet = true;         // debug log to the file only
        // Registers rooms on the engine before the start scene loads.
        std::function<void(App&)> setup;
    };
    // Where a named object sits on the screen, for pressing it; the UI supplies it.
    using Locator = std::function<std::optional<glm::vec2>(GameObject&)>;

    TestDriver();
    explicit TestDriver(Options options);
    ~TestDriver();
    TestDriver(const TestDriver&) = delete;
    TestDriver& operator=(const TestDriver&) = delete;

    App& app() { return *app_; }
    Engine& engine() { return app_->engine(); }
    const std::string& dataDir() const { return dataDir_; }

    // Stepping
    void Frames(int count = 1);
    void Seconds(double seconds);
    // Steps until the condition holds or the game time runs out; true when it held.
    bool StepUntil(const std::function<bool()>& condition, double maxSeconds = 10.0);
    // Asks for a scene and steps the frame that loads it.
    void LoadScene(const std::string& name);

    // The pointer, in screen pixels (origin bottom left, y up). Each call is applied on the next frame.
    void PointerDown(glm::vec2 screen);
    void PointerMove(glm::vec2 screen);
    void PointerUp(glm::vec2 screen);
    // Down, one frame, up, one frame.
    void Tap(glm::vec2 screen);
    // Down at from, moves over the given frames to to, up; a frame after each event.
    void Drag(glm::vec2 from, glm::vec2 to, int frames = 10);
    void Back();

    glm::vec2 CanvasToScreen(glm::vec2 canvas) const;
    void TapCanvas(glm::vec2 canvas) { Tap(CanvasToScreen(canvas)); }
    void PointerDownCanvas(glm::vec2 canvas) { PointerDown(CanvasToScreen(canvas)); }
    void PointerMoveCanvas(glm::vec2 canvas) { PointerMove(CanvasToScreen(canvas)); }
    void PointerUpCanvas(glm::vec2 canvas) { PointerUp(CanvasToScreen(canvas)); }
    void DragCanvas(glm::vec2 from, glm::vec2 to, int frames = 10) { Drag(CanvasToScreen(from), CanvasToScreen(to), frames); }
    // Taps the object at path; false (logged) when it is missing, inactive or cannot be located.
    bool Tap(const std::string& path);
    void SetLocator(Locator locator) { locator_ = std::move(locator); }

    // The world
    GameObject* Find(const std::string& path, bool includeInactive = true) const;
    bool IsActive(const std::string& path) const;
    template <class T>
    T* Get(const std::string& path) const {
        GameObject* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    std::string activeScene() const;

private:
    Options options_;
    std::string dataDir_;
    bool ownsDataDir_ = false;
    std::unique_ptr<App> app_;
    Locator locator_;
};
