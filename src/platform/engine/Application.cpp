/*
 * Answers from the running engine's state, or from one process-wide fallback when there is no
 * engine. Current returns a reference, so Quit sets its flag in whichever state is current at that
 * moment.
 */
#include "platform/engine/Application.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"

namespace {

Application::State& Current() {
    static Application::State fallback;
    Engine* engine = Engine::Current();
    return engine ? engine->application() : fallback;
}

} // namespace

std::string Application::persistentDataPath() { return Current().persistentDataPath; }
std::string Application::temporaryCachePath() {
    const std::string& data = Current().persistentDataPath;
    // An empty data path stays empty instead of becoming "/cache" at the filesystem root.
    return data.empty() ? std::string() : data + "/cache";
}
std::string Application::assetsPath() { return Current().assetsPath; }
bool Application::isHeadless() { return Current().headless; }
void Application::Quit() {
    Debug::Log("Application quit requested");
    Current().quitRequested = true;
}
bool Application::quitRequested() { return Current().quitRequested; }
