#pragma once
#include <string>

// What game code asks of the application: where its persistent data folder and packaged assets
// are, whether it runs headless, and to quit. The app fills the values in at start; the running
// Engine keeps them.
class Application {
public:
    struct State {
        std::string persistentDataPath;
        std::string assetsPath;
        bool headless = false;
        bool quitRequested = false;
    };

    static std::string persistentDataPath();
    // A folder for files that may be thrown away (a capture made to be shared): "cache" in the
    // persistent data folder, so a run with its own data folder keeps to it. Not created here.
    static std::string temporaryCachePath();
    static std::string assetsPath();
    static bool isHeadless();
    // Ends the main loop after the current frame.
    static void Quit();
    static bool quitRequested();
};
