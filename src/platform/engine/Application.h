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
    static std::string assetsPath();
    static bool isHeadless();
    // Ends the main loop after the current frame.
    static void Quit();
    static bool quitRequested();
};
