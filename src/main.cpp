#include <cstdio>
#include <string>
#include <vector>

#include "SongroadGame.h"
#include "platform/app/App.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"

namespace {

// Until the start-up scene is built, "0.Init" is an empty scene that says so.
void RegisterPlaceholderScenes(App& app) {
    SceneManager& scenes = app.engine().scenes();
    if (scenes.HasBuilder("0.Init") || !app.engine().resources().Resolve("Scenes/0.Init", Resources::Type::Prefab).empty()) {
        return;
    }
    scenes.RegisterBuilder("0.Init", [] {
        GameObject::Create("Init");
        Debug::Log("Scene 0.Init: placeholder, no start-up yet");
    });
}

void PrintUsage() {
    std::fprintf(stderr,
                 "usage: songroad [--headless] [--data-dir DIR] [--assets-dir DIR] [--frames N] [--seconds S]\n"
                 "                [--scene NAME] [--quiet]\n");
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = AppOptions::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "songroad: %s\n", error.c_str());
        PrintUsage();
        return 2;
    }
    options->folderName = "songroad";
    options->title = "Songroad";
    int rc = 1;
    std::string status;
    {
        App app(*options);
        if (!app.Init()) return 1;
        SetUpGame(app);
        RegisterPlaceholderScenes(app);
        rc = app.Run();
        status = app.Status().dump();
    }
    TearDownGame();
    // The last line says what the run reached (read by scripts and CI).
    std::printf("%s\n", status.c_str());
    return rc;
}
