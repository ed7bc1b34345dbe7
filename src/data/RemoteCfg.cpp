/*
 * Serves typed configuration reads to the rest of the program from a table held by one component.
 * Awake registers the component and fills the table in two steps, defaults and then stored
 * overrides, so values can be read before `loaded` turns true. Update turns the scene's request
 * into a single EndLoad call, which marks the table as loaded and sends the notification. The
 * static getters all pass through ReadThroughInstance, so the case of a missing instance is
 * handled in one place.
 */
#include "data/RemoteCfg.h"

#include "data/DataLinks.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"

#include <fstream>
#include <sstream>

namespace {

// A packaged text by resource name: "SongConfig" is assets/SongConfig.json.
std::optional<std::string> LoadPackagedText(const std::string& name) {
    Engine* engine = Engine::Current();
    const std::string root = engine ? engine->resources().root() : std::string("assets");
    std::ifstream in(root + "/" + name + ".json", std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// R is deduced from `empty`, and the result of `read` is converted to it. GetFloat therefore
// passes 0.0f: a plain 0 would make R an int and cut a value of 1.5 to 1.
template <class R, class Read>
R ReadThroughInstance(RemoteKey key, R empty, Read read) {
    if (RemoteCfg* cfg = RemoteCfg::instance.get()) return read(cfg->RemoteDict);
    Debug::LogError("RemoteCfg: " + ToName(key) + " was read before the configuration table exists");
    return empty;
}

} // namespace

void RemoteCfg::Awake() {
    if (!instance) {
        instance = this;
        // A new table has not reported yet, whatever an earlier one did.
        loaded = false;
        DontDestroyOnLoad(gameObject());
        InitRemoteConfig();
        // Must follow InitRemoteConfig, which replaces the whole table: run earlier, the overrides
        // would be lost.
        LoadFromPrefs();
    } else if (instance.get() != this) {
        Destroy(gameObject());
    }
}

void RemoteCfg::Update() {
    if (!isEndLoad) return;
    // Cleared before the call, so a request made while EndLoad runs is kept for the next frame.
    isEndLoad = false;
    EndLoad();
}

void RemoteCfg::InitRemoteConfig() { RemoteDict = RemoteTable::Build(servers, LoadPackagedText); }

void RemoteCfg::LoadFromPrefs() { RemoteDict.LoadFromPrefs(prefix); }

void RemoteCfg::EndLoad() {
    // Set before the notification, so code reached by it already sees the table as loaded.
    loaded = true;
    RunConfigurationGameLoaded();
}

void RemoteCfg::RunConfigurationGameLoaded() { DataLinks::Call(DataLinks::ConfigurationGameLoaded); }

int RemoteCfg::GetInt(RemoteKey key) {
    return ReadThroughInstance(key, 0, [&](const RemoteTable& t) { return t.GetInt(key); });
}

float RemoteCfg::GetFloat(RemoteKey key) {
    return ReadThroughInstance(key, 0.0f, [&](const RemoteTable& t) { return t.GetFloat(key); });
}

bool RemoteCfg::GetBool(RemoteKey key) {
    return ReadThroughInstance(key, false, [&](const RemoteTable& t) { return t.GetBool(key); });
}

std::optional<std::string> RemoteCfg::GetString(RemoteKey key) {
    return ReadThroughInstance(key, std::optional<std::string>(), [&](const RemoteTable& t) { return t.GetString(key); });
}

nlohmann::json RemoteCfg::GetJson(RemoteKey key) {
    return ReadThroughInstance(key, nlohmann::json(), [&](const RemoteTable& t) { return t.GetJson(key); });
}

std::vector<int> RemoteCfg::GetIntArray(RemoteKey key, char separator, std::vector<int> fallback) {
    // The fallback serves both failures: no instance, and a value that the table cannot read as a
    // list.
    return ReadThroughInstance(key, fallback, [&](const RemoteTable& t) { return t.GetIntArray(key, separator, fallback); });
}

std::vector<float> RemoteCfg::GetFloatArray(RemoteKey key, char separator) {
    return ReadThroughInstance(key, std::vector<float>(), [&](const RemoteTable& t) { return t.GetFloatArray(key, separator); });
}

std::vector<std::string> RemoteCfg::GetStringArray(RemoteKey key) {
    return ReadThroughInstance(key, std::vector<std::string>(), [&](const RemoteTable& t) { return t.GetStringArray(key); });
}
