// libFuzzer target for the texts the configuration and the downloads bring: the user properties
// JSON kept in the store, the configuration overrides ("rc_" + key) read through every typed
// getter, the online song table in its JSON form merged into the catalogue, and the translation
// table. The first byte picks the reading; the rest is the text.
// Built and run by tests/extra/fuzz.sh.
#include "FuzzSupport.h"
#include "core/GSetting.h"
#include "data/LocalizationManager.h"
#include "data/RemoteKey.h"
#include "data/RemoteTable.h"
#include "data/ServerSettings.h"
#include "data/SongContainer.h"
#include "data/SongItemData.h"
#include "data/UserProperties.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/store/PlayerPrefs.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

using fuzz::Check;

Engine& TheEngine() {
    static Engine engine;
    static const bool ready = [] {
        const auto folder = std::filesystem::temp_directory_path() / ("songroad_fuzz_config_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        engine.application().persistentDataPath = folder.string();
        engine.resources().SetRoot(std::string(SONGROAD_SOURCE_DIR) + "/assets");
        return true;
    }();
    (void)ready;
    return engine;
}

void Properties(const std::string& text) {
    bool ok = false;
    const UserProperties read = UserProperties::FromJson(text, ok);
    if (!ok) return;
    bool again = false;
    const std::string json = read.ToJson();
    Check(UserProperties::FromJson(json, again).ToJson() == json && again);
}

// The text is cut into overrides: a byte for the key, then the value up to the next newline.
void Overrides(std::string_view text) {
    PlayerPrefs::Close();
    const int keys = static_cast<int>(RemoteKey::ActiveBall3DFake) + 1;
    while (!text.empty()) {
        const auto key = static_cast<RemoteKey>(static_cast<unsigned char>(text[0]) % keys);
        text.remove_prefix(1);
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string value(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        const std::string pref = "rc_" + std::string(ToName(key));
        if (!value.empty() && value[0] == '#') {
            PlayerPrefs::SetInt(pref, static_cast<int>(value.size()) - 1);
        } else {
            PlayerPrefs::SetString(pref, value);
        }
    }
    RemoteTable table = RemoteTable::Build(ServerSettings{}, [](const std::string&) { return std::nullopt; });
    table.LoadFromPrefs("rc_");
    for (int k = 0; k < keys; ++k) {
        const auto key = static_cast<RemoteKey>(k);
        (void)table.GetInt(key);
        (void)table.GetBool(key);
        (void)table.GetFloat(key);
        (void)table.GetString(key);
        (void)table.GetJson(key);
        (void)table.GetIntArray(key, ',', {});
        (void)table.GetFloatArray(key, ',');
        (void)table.GetStringArray(key);
    }
}

void OnlineSongs(const std::string& text) {
    const auto songs = SongContainer::JsonDecode(text);
    if (!songs) return;
    TheEngine();
    GSetting::ListSong.clear();
    GameObject& object = GameObject::Create("Songs");
    SongItemData& data = object.AddComponent<SongItemData>();
    data.MergeOnline(*songs);
    // Every song the catalogue took is one the path gate lets through.
    for (const Song& song : GSetting::ListSong) Check(song.Refusal().empty());
    GameObject::Destroy(object);
    TheEngine().Frame(1.0 / 60.0);
    GSetting::ListSong.clear();
}

void Translations(const std::string& text) {
    TheEngine();
    GameObject& object = GameObject::Create("Localization");
    LocalizationManager& manager = object.AddComponent<LocalizationManager>();
    for (const char* language : {"English", "Thai", "Nowhere"}) {
        manager.GetDictionary(text, language);
        (void)LocalizationManager::GetString("NOTICE");
        (void)LocalizationManager::GetString("");
    }
    GameObject::Destroy(object);
    TheEngine().Frame(1.0 / 60.0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 4) {
    case 0: Properties(text); break;
    case 1: Overrides(text); break;
    case 2: OnlineSongs(text); break;
    default: Translations(text); break;
    }
    return 0;
}
