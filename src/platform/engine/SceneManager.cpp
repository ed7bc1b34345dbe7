#include "platform/engine/SceneManager.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"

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
    hasPending_ = false;
    std::string name = std::move(pending_);
    pending_.clear();
    engine_.DestroySceneObjects();
    active_ = name;
    ++loads_;
    if (!Build(name)) Debug::LogError("Scene not found: " + name);
}

bool SceneManager::Build(const std::string& name) {
    auto it = builders_.find(name);
    if (it == builders_.end()) return false;
    engine_.BeginBuild();
    try {
        it->second();
    } catch (const std::exception& e) {
        Debug::LogError("Building scene " + name + " failed: " + e.what());
    }
    engine_.EndBuild();
    return true;
}
