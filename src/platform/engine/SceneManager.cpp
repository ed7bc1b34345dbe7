/*
 * Takes a scene change from request to finished scene. A request is only stored; ProcessPending
 * later destroys the old objects, calls Build and then tells the listeners. Build prefers a
 * registered builder and falls back to a scene file.
 */
#include "platform/engine/SceneManager.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Resources.h"

void SceneManager::LoadScene(std::string name) {
    if (Engine* engine = Engine::Current()) engine->scenes().RequestLoad(std::move(name));
}

std::string SceneManager::activeSceneName() {
    Engine* engine = Engine::Current();
    return engine ? engine->scenes().activeScene() : std::string();
}

void SceneManager::RegisterBuilder(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

void SceneManager::ProcessPending() {
    if (!hasPending_) return;
    // The request is taken before anything is built, so a LoadScene made by a builder or listener
    // is stored as a new request for the next call.
    hasPending_ = false;
    std::string name = std::move(pending_);
    pending_.clear();
    engine_.DestroySceneObjects();
    active_ = name;
    ++loads_;
    // A failed build still leaves active_ set to the new name and the listeners still run.
    if (!Build(name)) Debug::LogError("Scene not found: " + name);
    for (const auto& listener : listeners_) listener(name);
}

void SceneManager::AddLoadedListener(Listener listener) { listeners_.push_back(std::move(listener)); }

bool SceneManager::Build(const std::string& name) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        const std::string file = engine_.resources().Resolve("Scenes/" + name, Resources::Type::Prefab);
        if (file.empty()) return false;
        auto scene = Resources::LoadPrefab("Scenes/" + name);
        if (!scene) return true;  // found but unreadable: already logged
        scene->BuildScene();
        return true;
    }
    engine_.BeginBuild();
    try {
        it->second();
    } catch (const std::exception& e) {
        Debug::LogError("Building scene " + name + " failed: " + e.what());
    }
    engine_.EndBuild();
    return true;
}
