/*
 * Runs the game inside a test: the constructor makes a headless App on the chosen data folder,
 * calls setup, then loads the start scene. After that, frames run only when a method here, or the
 * test itself, calls App::Step. PointerDown, PointerMove and PointerUp just queue an event, so a
 * test using them directly must step a frame before looking at the result.
 */
#include "platform/app/TestDriver.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/ui/UIRaycaster.h"

namespace fs = std::filesystem;

namespace {

std::string MakeTempDataDir() {
    std::string pattern = (fs::temp_directory_path() / "driver_data_XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkdtemp writes the chosen name over the X's, hence the writable, null-terminated copy; on
    // failure the result is empty.
    if (!mkdtemp(buffer.data())) return {};
    return std::string(buffer.data());
}

constexpr float kReferenceWidth = 1080.0f;
constexpr float kReferenceHeight = 1920.0f;

} // namespace

TestDriver::TestDriver() : TestDriver(Options{}) {}

TestDriver::TestDriver(Options options) : options_(std::move(options)) {
    dataDir_ = options_.dataDir;
    if (dataDir_.empty()) {
        dataDir_ = MakeTempDataDir();
        ownsDataDir_ = true;
    }
    AppOptions app;
    app.headless = true;
    app.quiet = options_.quiet;
    app.dataDir = dataDir_;
    app.assetsDir = options_.assetsDir.empty() ? (fs::path(App::ExecutableDir()) / "assets").string() : options_.assetsDir;
    app.startScene = options_.startScene;
    app_ = std::make_unique<App>(app);
    // Objects are pressed where the interface's hit-testing would deliver a real tap to them.
    locator_ = [this](GameObject& object) { return UIRaycaster::Locate(app_->engine(), object); };
    if (!app_->Init()) Debug::LogError("TestDriver: the app could not start");
    // A test sees a background job's result in the frame after the one that asked, on any machine.
    app_->engine().SetWorkerWait(-1.0);
    // Runs between Init and Start, so setup finds the engine ready and what it registers is there
    // when the start scene loads.
    if (options_.setup) options_.setup(*app_);
    app_->Start();
}

TestDriver::~TestDriver() {
    // The app goes before its folder does, since it holds the log file and the lock in there until
    // its destructor runs.
    app_.reset();
    Debug::SetEchoToStderr(true);
    if (ownsDataDir_ && !options_.keepDataDir && !dataDir_.empty()) {
        std::error_code ec;
        fs::remove_all(dataDir_, ec);
    }
}

void TestDriver::Frames(int count) {
    for (int i = 0; i < count; ++i) app_->Step();
}

void TestDriver::Seconds(double seconds) {
    // The small allowance absorbs rounding in the summed frame times: sixty steps of 1/60 may land
    // just under 1.0, which would otherwise cost an extra frame.
    const double end = engine().time().realtimeSinceStartup + seconds - 1e-9;
    while (engine().time().realtimeSinceStartup < end) app_->Step();
}

bool TestDriver::StepUntil(const std::function<bool()>& condition, double maxSeconds) {
    const double end = engine().time().realtimeSinceStartup + maxSeconds;
    // The condition is tested before the time limit, so one that already holds steps no frame, and
    // one met by the very last step still counts.
    while (!condition()) {
        if (engine().time().realtimeSinceStartup >= end) return false;
        app_->Step();
    }
    return true;
}

void TestDriver::LoadScene(const std::string& name) {
    SceneManager::LoadScene(name);
    Frames(1);
}

void TestDriver::PointerDown(glm::vec2 screen) { Input::Push({Input::Event::Type::PointerDown, screen}); }
void TestDriver::PointerMove(glm::vec2 screen) { Input::Push({Input::Event::Type::PointerMove, screen}); }
void TestDriver::PointerUp(glm::vec2 screen) { Input::Push({Input::Event::Type::PointerUp, screen}); }

void TestDriver::Tap(glm::vec2 screen) {
    PointerDown(screen);
    Frames(1);
    PointerUp(screen);
    Frames(1);
}

void TestDriver::Drag(glm::vec2 from, glm::vec2 to, int frames) {
    PointerDown(from);
    Frames(1);
    // Zero or negative counts become one step, which also keeps the division below from dividing
    // by zero.
    const int steps = frames > 0 ? frames : 1;
    for (int i = 1; i <= steps; ++i) {
        // From x 0 to 100 in 10 steps, i = 1 gives 10 and i = 10 gives 100, so the last move
        // already reaches the end point.
        PointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        Frames(1);
    }
    PointerUp(to);
    Frames(1);
}

void TestDriver::Back() {
    Input::Push({Input::Event::Type::Back, {}});
    Frames(1);
}

glm::vec2 TestDriver::CanvasToScreen(glm::vec2 canvas) const {
    // The canvas matches the screen's height: one reference unit is height / 1920 pixels.
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    const float scale = h / kReferenceHeight;
    (void)kReferenceWidth;
    // On a 1080 x 1920 screen the scale is 1, so canvas (100, -200) becomes (640, 760).
    return {w * 0.5f + canvas.x * scale, h * 0.5f + canvas.y * scale};
}

bool TestDriver::Tap(const std::string& path) {
    GameObject* o = Find(path, false);
    if (!o) {
        Debug::LogError("TestDriver: no active object at " + path);
        return false;
    }
    if (!locator_) {
        Debug::LogError("TestDriver: cannot locate " + path + " on screen (no UI locator yet)");
        return false;
    }
    auto at = locator_(*o);
    if (!at) {
        Debug::LogError("TestDriver: " + path + " is not on screen");
        return false;
    }
    Tap(*at);
    return true;
}

GameObject* TestDriver::Find(const std::string& path, bool includeInactive) const {
    return app_->engine().Find(path, includeInactive);
}

bool TestDriver::IsActive(const std::string& path) const {
    // Inactive objects are searched too, but a missing object and an inactive one both give false.
    GameObject* o = Find(path, true);
    return o && o->activeInHierarchy();
}

std::string TestDriver::activeScene() const { return SceneManager::activeSceneName(); }
