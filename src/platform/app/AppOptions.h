#pragma once
#include <optional>
#include <string>
#include <vector>

// How the app runs, from the command line or set by the test driver.
//   --headless            no window; a virtual clock (each frame exactly 1 / target frame rate)
//   --data-dir DIR        the persistent data folder (default $XDG_DATA_HOME/songroad or ~/.local/share/songroad)
//   --assets-dir DIR      the packaged assets (default: assets/ beside the executable)
//   --frames N            stop after N frames (headless by default after 300; in a window too)
//   --seconds S           stop after S seconds of game time (headless or in a window)
//   --scene NAME          the first scene (default "0.Init")
//   --quiet               the debug log goes only to its file
//   --server URL          the content server every download address is made from (its files laid
//                         out as the mirror/ folder); default: the addresses built into the game
//   --verbose             standard error shows every line of the debug log, not only warnings and errors
//   --help                the usage (main prints it and exits)
struct AppOptions {
    // Set by main: the data folder's name under the user's data home, and the window title.
    std::string folderName = "app";
    std::string title = "App";
    bool headless = false;
    std::string dataDir;
    std::string assetsDir;
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::string startScene = "0.Init";
    bool quiet = false;
    std::string server;
    bool verbose = false;
    bool help = false;
    bool logToFile = true;
    // A window on the virtual clock, with virtual sound: every frame is exactly 1 / target frame rate
    // of game time however long it takes to draw, so render tests see the same frames on a loaded
    // machine as on an idle one. Not a command-line option.
    bool virtualClock = false;

    // nullopt (and the reason in error) when the arguments are not understood.
    static std::optional<AppOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static constexpr long long kDefaultHeadlessFrames = 300;
};
