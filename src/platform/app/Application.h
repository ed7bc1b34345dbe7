#pragma once
#include <string>
#include <string_view>

// The process's folders as the phone engine names them: the persistent data folder (player
// tables, song files, logs) and the packaged read-only assets. The app sets them from the command
// line or the platform's defaults before the first scene; tests point them at a fresh folder.
class Application {
public:
    Application() = delete;

    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string path);

    // persistentDataPath + "/" + name.
    static std::string DataFile(std::string_view name);
};
