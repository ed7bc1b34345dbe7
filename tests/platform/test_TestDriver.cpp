/*
 * Runs the app headless through a TestDriver and checks what other tests can rely on: a throwaway
 * data folder, a clock stepped in exact frames, pointer and Back input that components see, and
 * objects pressed by path. WithScene supplies a small scene whose button carries a PointerLog; a
 * test sends input through the driver, which steps the frames, then reads the log back. The App
 * and AppOptions tests cover how long a frame is counted as, command line parsing, the default
 * data folder and the hold an app keeps on its folder while it runs.
 */
#include "platform/app/TestDriver.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include <filesystem>

#include "platform/app/AppOptions.h"
#include "platform/engine/Application.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/net/WebClient.h"
#include "platform/net/WebRequest.h"

namespace {

// Records what the pointer did, as game code would see it in Update.
class PointerLog : public Component {
public:
    void Update() override {
        if (Input::GetMouseButtonDown(0)) events.push_back("down " + Where());
        if (Input::GetMouseButtonUp(0)) events.push_back("up " + Where());
        // The frame of the press is left out, so the tap and the four-step drag in the pointer
        // test add up to 4 held frames, not more.
        if (Input::GetMouseButton(0) && !Input::GetMouseButtonDown(0)) ++heldFrames;
        if (Input::GetBackDown()) events.push_back("back");
    }
    // The position is cut to whole pixels so that an event can be compared as plain text, such as
    // "down 640,760".
    std::string Where() const {
        const glm::vec2 p = Input::mousePosition();
        return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
    }
    std::vector<std::string> events;
    int heldFrames = 0;
};

// The builder is registered under the same name that startScene asks for; change both together.
// Hidden starts inactive so that tests can tell finding an object from being able to press it.
TestDriver::Options WithScene() {
    TestDriver::Options o;
    o.startScene = "Test";
    o.setup = [](App& app) {
        app.engine().scenes().RegisterBuilder("Test", [] {
            GameObject& root = GameObject::Create("Screen");
            GameObject::Create("Button", &root.transform()).AddComponent<PointerLog>();
            GameObject::Create("Hidden", &root.transform()).SetActive(false);
        });
    };
    return o;
}

TEST(TestDriver, StartsHeadlessWithAFreshDataFolderAndRemovesIt) {
    // Declared outside the block because the path is needed once the driver, whose destructor
    // removes the folder, is gone.
    std::string dir;
    {
        TestDriver driver(WithScene());
        dir = driver.dataDir();
        EXPECT_TRUE(std::filesystem::is_directory(dir));
        EXPECT_TRUE(driver.app().headless());
        EXPECT_EQ(Application::persistentDataPath(), dir);
        EXPECT_EQ(driver.activeScene(), "Test") << "the start scene is there before the first frame";
        EXPECT_NE(driver.Find("Screen/Button"), nullptr);
        driver.Frames(1);
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir) / "debug.log"));
    }
    EXPECT_FALSE(std::filesystem::exists(dir));
}

TEST(TestDriver, VirtualClockStepsExactFrames) {
    TestDriver driver;
    driver.Seconds(2.0);
    // The clock starts at 60 frames a second, so 2 seconds make 120 frames. At 45 a second, one
    // more second adds 45 and brings the count to 165.
    EXPECT_EQ(Time::frameCount(), 120);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 2.0, 1e-9);
    Time::SetTargetFrameRate(45);
    driver.Seconds(1.0);
    EXPECT_EQ(Time::frameCount(), 165);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0f / 45.0f, 1e-6f);
    int frames = 0;
    // The condition counts its own calls and holds on the tenth. The next one never holds, so
    // StepUntil has to give up at its limit and return false.
    EXPECT_TRUE(driver.StepUntil([&] { return ++frames == 10; }));
    EXPECT_FALSE(driver.StepUntil([] { return false; }, 0.5));
}

TEST(TestDriver, PointerAndBackReachTheGame) {
    TestDriver driver(WithScene());
    driver.Frames(1);
    auto* log = driver.Get<PointerLog>("Screen/Button");
    ASSERT_NE(log, nullptr);
    // Canvas coordinates start at the centre of a 1080 x 1920 screen with y upwards, while screen
    // coordinates start at the bottom left. The canvas tap at 100,-200 therefore lands at 540 +
    // 100, 960 - 200, which is 640,760.
    EXPECT_EQ(driver.CanvasToScreen({0, 0}), glm::vec2(540, 960));
    EXPECT_EQ(driver.CanvasToScreen({-540, 960}), glm::vec2(0, 1920));
    driver.TapCanvas({100, -200});
    // Drag takes screen pixels, unlike TapCanvas, so its ends appear in the log unchanged.
    driver.Drag({10, 10}, {110, 10}, 4);
    driver.Back();
    EXPECT_EQ(log->events, (std::vector<std::string>{"down 640,760", "up 640,760", "down 10,10", "up 110,10", "back"}));
    EXPECT_EQ(log->heldFrames, 4);
}

TEST(TestDriver, TapsNamedObjectsThroughTheLocator) {
    TestDriver driver(WithScene());
    driver.Frames(1);
    EXPECT_FALSE(driver.Tap("Screen/Button")) << "no locator yet";
    // A locator turns an object into the screen point to press, or nullopt when it has none. The
    // point 7,8 is what the log must show.
    driver.SetLocator([](GameObject& o) -> std::optional<glm::vec2> {
        if (o.name() == "Button") return glm::vec2(7, 8);
        return std::nullopt;
    });
    EXPECT_TRUE(driver.Tap("Screen/Button"));
    EXPECT_FALSE(driver.Tap("Screen/Hidden")) << "inactive objects cannot be pressed";
    EXPECT_FALSE(driver.Tap("Screen/Missing"));
    // A single press and release also shows that the refused taps sent no pointer events.
    EXPECT_EQ(driver.Get<PointerLog>("Screen/Button")->events, (std::vector<std::string>{"down 7,8", "up 7,8"}));
    EXPECT_FALSE(driver.IsActive("Screen/Hidden"));
    EXPECT_NE(driver.Find("Screen/Hidden"), nullptr);
}

// A quit asked for before Run is kept and honoured before the first frame, so the loop ends with
// nothing run.
TEST(TestDriver, QuitEndsTheRun) {
    TestDriver driver;
    Application::Quit();
    EXPECT_EQ(driver.app().Run(), 0);
    EXPECT_EQ(driver.app().framesRun(), 0);
}

// The status line's longest frame is the frame a player sees: the whole step, the network's poll
// and the sound's advance as well as the engine's frame, but not the clock's pacing. A headless
// frame that waits for a transfer to a server that never answers stands in for the wall clock's
// time passing, so that wait is pacing too: the frame is not long for it.
TEST(App, LongestFrameCountsTheStepsWorkNotItsWaits) {
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(server, 0);
    sockaddr_in address{};
    // The zeroed port lets the kernel pick a free one, which getsockname reads back for the
    // address. The test never accepts: the kernel completes connections from the listen backlog,
    // so the client connects and then hears nothing.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(server, 4), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(server, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/silent";
    {
        TestDriver driver;
        // The handle is held through the loop because dropping it would cancel the transfer,
        // leaving the frames nothing to wait for.
        auto request = driver.app().web().Get(url);
        double shortestStep = 1e9;
        for (int i = 0; i < 6; ++i) {
            const auto began = std::chrono::steady_clock::now();
            driver.Frames(1);
            const auto took = std::chrono::steady_clock::now() - began;
            shortestStep = std::min(shortestStep, std::chrono::duration<double, std::milli>(took).count());
        }
        // This must hold first: if the steps did not really wait, comparing against them would
        // prove nothing.
        ASSERT_GE(shortestStep, 10.0) << "each headless frame waits for the silent transfer";
        // The longest counted frame is set against the shortest measured step, so the bound holds
        // for each of the six. With a shortest step of 16 ms, the count has to stay below 12 ms.
        EXPECT_LT(driver.app().longestFrameMs(), shortestStep * 0.75);
        EXPECT_GT(driver.app().longestFrameMs(), 0.0);
    }
    ::close(server);
}

TEST(AppOptions, ParsesTheCommandLine) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        std::string error;
    };
    const Case cases[] = {
        {{}, true, ""},
        {{"--headless", "--data-dir", "/tmp/x", "--frames", "10", "--seconds", "2.5", "--scene", "1.Home", "--quiet"}, true, ""},
        {{"--frames"}, false, "--frames needs a value"},
        {{"--frames", "-3"}, false, "--frames needs a whole number, not \"-3\""},
        {{"--seconds", "soon"}, false, "--seconds needs a number of seconds, not \"soon\""},
        {{"--seconds", "nan"}, false, "--seconds needs a number of seconds, not \"nan\""},
        {{"--fullscreen"}, false, "unknown option \"--fullscreen\""},
    };
    for (const auto& c : cases) {
        std::string error;
        auto o = AppOptions::Parse(c.args, error);
        EXPECT_EQ(o.has_value(), c.ok) << testing::PrintToString(c.args);
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    // Parses the second case again to look at the values, so the full command line has to stay at
    // index 1 of the table.
    auto o = AppOptions::Parse(cases[1].args, error);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->dataDir, "/tmp/x");
    EXPECT_EQ(o->frames, 10);
    EXPECT_DOUBLE_EQ(*o->seconds, 2.5);
    EXPECT_EQ(o->startScene, "1.Home");
    EXPECT_TRUE(o->quiet);
}

TEST(App, DataFolderFollowsXdgThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied because the pointer from getenv may no longer be valid once setenv changes the
    // variable.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(App::DefaultDataDir("songroad"), "/data/xdg/songroad");
    unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    EXPECT_EQ(App::DefaultDataDir("songroad"), std::string(home ? home : ".") + "/.local/share/songroad");
    // If the variable was not set at the start, the unsetenv above has already put that state
    // back.
    if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
}

// Two copies on one data folder would each save over the other's changes; the second is refused
// while the first runs, and the folder is free again once it has gone. Other folders are not held.
TEST(App, ASecondAppOnADataFolderInUseIsRefused) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folders.
    const fs::path dir = fs::temp_directory_path() / ("songroad_lock_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    AppOptions o;
    o.headless = true;
    o.quiet = true;
    o.logToFile = false;
    o.dataDir = (dir / "a").string();
    AppOptions other = o;
    other.dataDir = (dir / "b").string();
    {
        App first(o);
        ASSERT_TRUE(first.Init());
        App second(o);
        EXPECT_FALSE(second.Init());
        App elsewhere(other);
        EXPECT_TRUE(elsewhere.Init());
        // Another process is refused the same way.
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        // The child reports through its exit code, 0 for refused. It leaves with _exit so that the
        // apps it inherited by fork are not destroyed in it and it does not carry on with the
        // remaining tests.
        if (child == 0) {
            App third(o);
            ::_exit(third.Init() ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // WIFEXITED is checked first, so a child killed by a signal does not pass for a refusal.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "another process started on the folder";
    }
    App again(o);
    EXPECT_TRUE(again.Init());
    fs::remove_all(dir);
}

TEST(App, AnUncreatableDataFolderIsRefused) {
    AppOptions o;
    o.headless = true;
    o.quiet = true;
    // The kernel does not let ordinary folders be made in /proc, even by root, so this fails
    // whatever rights the tests run with.
    o.dataDir = "/proc/songroad_cannot_be_here";
    App app(o);
    EXPECT_FALSE(app.Init());
}

} // namespace
