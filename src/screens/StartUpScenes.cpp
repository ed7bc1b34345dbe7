#include "screens/StartUpScenes.h"

#include <memory>

#include "data/AchievementData.h"
#include "data/AnalyticHelper.h"
#include "data/CoreUser.h"
#include "data/FileDownloader.h"
#include "data/FirebaseSDK.h"
#include "data/LocalizationManager.h"
#include "data/PlayerData.h"
#include "data/RemoteCfg.h"
#include "data/ShopData.h"
#include "data/SongItemData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/RenderAssets.h"
#include "economy/EconomyComponents.h"
#include "run/GameController.h"
#include "run/GameSupport.h"
#include "run/SongFileCheck.h"
#include "services/GameTime.h"
#include "services/SoundManager.h"
#include "services/SuperpoweredSDK.h"
#include "screens/Configuration.h"
#include "services/UISupport.h"

namespace {

// One kept object carrying one service, unless the service is there already (it lives on from an
// earlier "0.Init").
template <class T, class... Args>
void MakeKept(const Handle<T>& existing, const char* name, Args&&... args) {
    if (existing) return;
    GameObject& object = GameObject::Create(name);
    object.engine().DontDestroyOnLoad(object);
    object.AddComponent<T>(std::forward<Args>(args)...);
}

void Place(const char* prefab) {
    // A template that cannot be loaded is logged and skipped; the builder carries on and the scene
    // simply lacks that object.
    if (auto p = Resources::LoadPrefab(prefab)) {
        GameObject::Instantiate(p.get());
    } else {
        Debug::LogError(std::string("Scene template ") + prefab + " is missing");
    }
}

} // namespace

void MakeKeptServices(Engine& engine, AudioDevice& audio, const ServerSettings& servers) {
    // First: the configuration table reports to it, and the player data's load plans the notifications.
    MakeKept(Configuration::instance, "Configuration");
    if (!RemoteCfg::instance) {
        // The addresses are set before the table is built from them. The table is complete once
        // built (the defaults and the "rc_" overrides; nothing is fetched), so it reports loaded on
        // its first frame and start-up goes on at once.
        engine.BeginBuild();
        GameObject& object = GameObject::Create("RemoteCfg");
        RemoteCfg& cfg = object.AddComponent<RemoteCfg>();
        cfg.servers = servers;
        cfg.isEndLoad = true;
        engine.EndBuild();
    }
    if (!LocalizationManager::instance) {
        GameObject& object = GameObject::Create("LocalizationManager");
        object.AddComponent<LocalizationManager>().languageData = &FileDownloader::LoadLanguageData;
    }
    if (!AnalyticHelper::instance) {
        GameObject& object = GameObject::Create("AnalyticHelper");
        AnalyticHelper& analytics = object.AddComponent<AnalyticHelper>();
        analytics.readings.playTime = [] { return GameTime::GetTime(); };
        analytics.readings.isInRun = [] { return GameController::Instance && GameController::Instance->isPlaying; };
    }
    MakeKept(SongItemData::Instance, "SongItemData");
    MakeKept(ShopData::Instance, "ShopData");
    MakeKept(AchievementData::Instance, "AchievementData");
    MakeKept(CoreUser::instance, "CoreUser");
    MakeKept(FirebaseSDK::instance, "FirebaseSDK");
    MakeKept(PlayerData::Instance, "PlayerData");
    MakeKept(FileDownloader::Instance, "FileDownloader");
    // A fetched song file is kept only when the song loader will read it.
    if (FileDownloader* downloader = FileDownloader::Instance.get()) downloader->checkFile = &SongFileCheck::Problem;
    MakeKept(SuperpoweredSDK::Instance, "SuperpoweredSDK", &audio);
    MakeKept(SoundManager::instance, "SoundManager", &audio);
    MakeKept(GameTime::Instance, "GameTime");
    if (!GameSupport::Instance) {
        GameObject& object = GameObject::Create("GameSupport");
        object.AddComponent<GameSupport>().matSkyBox = RenderAssets::LoadMaterial("Materials/Sky/SkyBox");
    }
    // The advertising policy and its stand-in network.
    MakeAdvertising();
    if (!UISupport::Instance) {
        // The screen service with its canvas: loading screens, popups, header, effect layer, overlay.
        if (auto canvas = Resources::LoadPrefab("Prefabs/UI/UISupport")) {
            if (GameObject* service = canvas->Instantiate()) {
                service->SetName("UISupport");
                service->engine().DontDestroyOnLoad(*service);
            }
        } else {
            Debug::LogError("The screen service's canvas Prefabs/UI/UISupport is missing");
        }
    }
}

void RegisterStartUpScenes(Engine& engine, AudioDevice& audio, const ServerSettings& servers) {
    SceneManager& scenes = engine.scenes();
    scenes.RegisterBuilder("Splash", [] { Place("Prefabs/UI/Splash"); });
    // The builder runs later than this function, so the engine and the audio device, captured by
    // reference, must outlive the registration. The server settings are copied into it and may be
    // a temporary of the caller.
    scenes.RegisterBuilder("0.Init", [&engine, &audio, servers] {
        MakeKeptServices(engine, audio, servers);
        Place("Prefabs/UI/InitScreen");
    });
}
