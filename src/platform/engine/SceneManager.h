#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class Engine;

// Scenes by name. LoadScene asks for a scene; at the end of the frame every object not kept
// across scene loads is destroyed and the scene is built: by the builder function registered
// under its name, else from the scene file assets/Scenes/<name>.json. Game code calls the static
// helpers; the engine owns the instance.
class SceneManager {
public:
    using Builder = std::function<void()>;
    using Listener = std::function<void(const std::string& scene)>;

    explicit SceneManager(Engine& engine) : engine_(engine) {}

    static void LoadScene(std::string name);
    static std::string activeSceneName();

    void RegisterBuilder(std::string name, Builder builder);
    bool HasBuilder(std::string_view name) const { return builders_.find(name) != builders_.end(); }
    void RequestLoad(std::string name) { pending_ = std::move(name); hasPending_ = true; }
    bool hasPending() const { return hasPending_; }
    const std::string& activeScene() const { return active_; }
    int loadCount() const { return loads_; }
    // Told after each scene is built (the app's status line, tests).
    void AddLoadedListener(Listener listener);
    // The engine's end-of-frame step.
    void ProcessPending();

private:
    bool Build(const std::string& name);

    Engine& engine_;
    std::map<std::string, Builder, std::less<>> builders_;
    std::vector<Listener> listeners_;
    std::string active_;
    std::string pending_;
    bool hasPending_ = false;
    int loads_ = 0;
};
