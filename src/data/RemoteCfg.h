#pragma once
#include "data/RemoteKey.h"
#include "data/RemoteTable.h"
#include "data/ServerSettings.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

// The configuration table as every screen and the run read it: `RemoteCfg::GetInt(RemoteKey::MaxLive)`.
// One component, created in the start-up scene and kept across scene loads; a later copy destroys
// its object. On creation it builds every default and takes the "rc_" preference overrides once;
// start-up waits for `loaded`, which EndLoad sets when the scene asks for it through `isEndLoad`.
class RemoteCfg : public Component {
public:
    // The single instance every getter reads; empty before start-up and after it was destroyed.
    static inline Handle<RemoteCfg> instance;
    // False until EndLoad has run; start-up polls it.
    static inline bool loaded = false;

    // The table of values, complete from creation on.
    RemoteTable RemoteDict;
    // Preference-name prefix of the overrides.
    std::string prefix = "rc_";
    // Scene setting: when set, the next frame runs EndLoad once.
    bool isEndLoad = false;
    // Scene setting: the addresses the defaults are made from (read at creation).
    ServerSettings servers;

    void Awake() override;
    void Update() override;

    // Builds the table of defaults (the packaged texts are read now) and makes it RemoteDict.
    void InitRemoteConfig();
    // Replaces defaults by the prefix + key-name preferences of the same type; writes nothing.
    void LoadFromPrefs();
    // Marks the table loaded, then runs the game-loaded step of the notification scheduler.
    void EndLoad();

    // The typed reads of RemoteTable, through the instance. Without one the read is logged and
    // gives the empty value (0, false, null).
    static int GetInt(RemoteKey key);
    static float GetFloat(RemoteKey key);
    static bool GetBool(RemoteKey key);
    static std::optional<std::string> GetString(RemoteKey key);
    static nlohmann::json GetJson(RemoteKey key);
    static std::vector<int> GetIntArray(RemoteKey key, char separator, std::vector<int> fallback);
    static std::vector<float> GetFloatArray(RemoteKey key, char separator);
    static std::vector<std::string> GetStringArray(RemoteKey key);

private:
    // Tells the configuration service (Configuration.GameLoaded).
    void RunConfigurationGameLoaded();
};
