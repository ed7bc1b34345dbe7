/*
 * Makes the kept services and selects the first song directly, without running the "0.Init" scene.
 * MakeServices creates a service only where its instance is absent, so a second call fills gaps
 * and leaves existing ones in place. SelectFirstSong belongs after it, because it looks the song
 * up in the catalogue and then updates the player, achievement and screen services. The song's
 * files are copied before any selection is changed, so a failed copy leaves the earlier state
 * standing.
 */
#include "StartUpStandIn.h"
#include "economy/EconomyComponents.h"

#include <filesystem>
#include <string>

#include "core/AchievementType.h"
#include "core/GSetting.h"
#include "core/SongPath.h"
#include "data/AchievementData.h"
#include "data/AnalyticHelper.h"
#include "data/LocalizationManager.h"
#include "data/PlayerData.h"
#include "data/RemoteCfg.h"
#include "data/ShopData.h"
#include "data/SongItemData.h"
#include "platform/app/App.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/render/RenderAssets.h"
#include "run/GameSupport.h"
#include "run/GameTime.h"
#include "run/SoundManager.h"
#include "run/SuperpoweredSDK.h"
#include "screens/UISupport.h"

namespace fs = std::filesystem;

namespace {

// One kept object carrying one service.
template <class T, class... Args>
T& MakeKept(const char* name, Args&&... args) {
    // The object is marked as kept before the component is added, so the service never sits on an
    // object that a scene load could remove. Extra arguments go on to the component, as the audio
    // address does for the two sound services.
    GameObject& object = GameObject::Create(name);
    object.engine().DontDestroyOnLoad(object);
    return object.AddComponent<T>(std::forward<Args>(args)...);
}

// The downloader's first try for the built-in song: the packaged copy, into the data folder.
bool CopyPackagedSong(App& app, const std::string& path) {
    // This test also guards the subtraction below, which would wrap around for a path shorter than
    // the extension.
    if (!path.ends_with(SongPath::Extension)) {
        Debug::LogError("First song: " + path + " is not a song file");
        return false;
    }
    // A 12-character path with a 4-character extension keeps its first 8 characters, to which each
    // file's own ending is added.
    const std::string stem = path.substr(0, path.size() - SongPath::Extension.size());
    const fs::path songs = fs::path(app.dataDir()) / "Songs";
    std::error_code ec;
    fs::create_directories(songs, ec);
    for (const char* ext : {".mp3", ".bin"}) {
        const fs::path to = songs / (stem + ext);
        // Files already there are left alone, so after a failure on the second file a new call
        // copies just the missing one.
        if (fs::exists(to, ec)) continue;
        const fs::path from = fs::path(app.assetsDir()) / "Songs" / (stem + ext);
        // Failures come back through ec, not as exceptions. A song folder that could not be
        // created above is reported here too.
        if (!fs::copy_file(from, to, ec) || ec) {
            Debug::LogError("First song: cannot copy " + from.string() + " to " + to.string() + ": " + ec.message());
            return false;
        }
    }
    return true;
}

} // namespace

bool StartUpStandIn::HasStartUpScene(App& app) {
    // A builder registered in code is enough. The resources are searched only when there is none,
    // and an empty result means no such prefab.
    return app.engine().scenes().HasBuilder("0.Init") ||
           !app.engine().resources().Resolve("Scenes/0.Init", Resources::Type::Prefab).empty();
}

void StartUpStandIn::MakeServices(App& app) {
    // An empty colour list is taken to mean that the shared state was never initialised. Later
    // calls skip this and keep settings changed since.
    if (GSetting::Colors.empty()) GSetting::Init();
    GSetting::SetScreenMetrics(Screen::width(), Screen::height());
    std::error_code ec;
    fs::create_directories(fs::path(app.dataDir()) / "Songs", ec);
    fs::create_directories(fs::path(app.dataDir()) / "bin", ec);

    // The configuration table reports loaded at once: there is no online table to wait for.
    if (!RemoteCfg::instance) MakeKept<RemoteCfg>("RemoteCfg").EndLoad();
    // Read after the configuration service exists, so that its values count. The first flag is
    // inverted: an active endless mode gives IsDisableEndlessMode false.
    GSetting::IsDisableEndlessMode = !RemoteCfg::GetBool(RemoteKey::ActiveEndlessMode);
    GSetting::IsActiveNoteEvent = RemoteCfg::GetBool(RemoteKey::ActiveMusicEvent);

    if (!LocalizationManager::instance) MakeKept<LocalizationManager>("LocalizationManager");
    if (!AnalyticHelper::instance) MakeKept<AnalyticHelper>("AnalyticHelper");
    if (!SongItemData::Instance) MakeKept<SongItemData>("SongItemData");
    if (!ShopData::Instance) MakeKept<ShopData>("ShopData");
    if (!AchievementData::Instance) MakeKept<AchievementData>("AchievementData");
    // Loading is tied to creation: an existing instance may hold progress newer than the store,
    // and reading it again would overwrite that. The upgrade follows the load because it works on
    // the loaded values.
    if (!PlayerData::Instance) {
        PlayerData& data = MakeKept<PlayerData>("PlayerData");
        data.LoadAllValue();
        data.UpgradeToCurrentVersion();
    }
    if (!SuperpoweredSDK::Instance) MakeKept<SuperpoweredSDK>("SuperpoweredSDK", &app.audio());
    if (!SoundManager::instance) MakeKept<SoundManager>("SoundManager", &app.audio());
    if (!GameTime::Instance) {
        MakeKept<GameTime>("GameTime");
        // Started together with the service, so a repeated call does not restart the timer.
        GameTime::StartTimer();
    }
    if (!GameSupport::Instance) {
        GameSupport& sky = MakeKept<GameSupport>("GameSupport");
        // The object is built in code and has no prefab to fill this field, so the material is set
        // by hand.
        sky.matSkyBox = RenderAssets::LoadMaterial("Materials/Sky/SkyBox");
    }
    if (!UISupport::Instance) {
        // The screen service with its canvas (loading screens, popups, header, effect layer, overlay).
        if (auto canvas = Resources::LoadPrefab("Prefabs/UI/UISupport")) {
            // Loading and instantiating can each yield null. The screen service is then absent,
            // which is why its later uses test the instance.
            if (GameObject* service = canvas->Instantiate()) {
                service->SetName("UISupport");
                service->engine().DontDestroyOnLoad(*service);
            }
        }
    }
    MakeAdvertising();
    if (UISupport* ui = UISupport::Instance.get()) {
        ui->ReloadHeader();
        ui->ShowCurrency();
    }
    Debug::Log("Start-up stand-in: services made");
}

bool StartUpStandIn::SelectFirstSong(App& app) {
    // An empty configured song falls back to the built-in one, and this local value is used from
    // here on instead of the setting.
    const std::string path = GSetting::FirstSong.empty() ? std::string(GSetting::BuiltInFirstSong) : GSetting::FirstSong;
    const int index = SongItemData::GetIndexByPath(path);
    if (index < 0) {
        Debug::LogError("First song " + path + " is not in the song list");
        return false;
    }
    // Copying comes before the changes below, so on failure the selection, the unlocked songs and
    // the start count stay as they were.
    if (!CopyPackagedSong(app, path)) return false;
    GSetting::IsFirstPlay = false;
    GSetting::GameMode = GameMode::NORMAL;
    GSetting::LineMode = LineMode::THREE;
    GSetting::SelectedId = index;
    GSetting::SelectedPath = path;
    if (PlayerData* data = PlayerData::Instance.get()) {
        data->UnlockLevel(path);
        data->SetLastSongId(path);
    }
    if (AchievementData::Instance) {
        // Each successful call counts as one more start: a stored 4 becomes 5, and selecting again
        // makes it 6.
        AchievementData::SetInt(AchievementType::SONG_START, AchievementData::GetInt(AchievementType::SONG_START) + 1);
    }
    // The game scene opens without the screen service's switch, so the header goes as that switch
    // would take it away.
    if (UISupport* ui = UISupport::Instance.get(); ui && ui->header) ui->header->SetActive(false);
        // Runs whether or not there was a header to hide, as it is not part of the condition
        // above.
        Debug::Log("SelectedId " + std::to_string(index));
    return true;
}
