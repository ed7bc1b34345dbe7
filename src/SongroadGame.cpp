#include "SongroadGame.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include "economy/EconomyComponents.h"

#include "core/CoreComponents.h"
#include "core/GSetting.h"
#include "data/AnalyticHelper.h"
#include "data/CoreUser.h"
#include "data/FileDownloader.h"
#include "core/SongPath.h"
#include "data/PlayerData.h"
#include "data/SongItemData.h"
#include "platform/engine/Debug.h"
#include "data/ServerSettings.h"
#include "platform/app/App.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/GameObject.h"
#include "platform/render/RegisterRenderComponents.h"
#include "platform/services/AnalyticsService.h"
#include "platform/spline/RegisterSplineComponents.h"
#include "platform/store/PlayerPrefs.h"
#include "run/EndGame.h"
#include "run/GameController.h"
#include "run/InfiniteRun.h"
#include "run/RunComponents.h"
#include "screens/InitController.h"
#include "services/UISupport.h"
#include "screens/DamagedSaveNotice.h"
#include "screens/ScreenComponents.h"
#include "screens/StartUpScenes.h"
#include "screens/loading.h"

namespace {

// What a session went through, for the status line: the scenes entered in order and each song's
// result as its result screen showed it.
struct Journal {
    // Appended on each load, so a scene entered twice is listed twice.
    std::vector<std::string> scenes;
    // Starts as an array because a default json value is null, and a session without results
    // should report an empty list.
    nlohmann::json songs = nlohmann::json::array();
};

ServerSettings ServersOf(const App& app) {
    return app.options().server.empty() ? ServerSettings() : ServerSettings::Local(app.options().server);
}

void RegisterStartUpComponents(ComponentRegistry& registry) {
    registry.Register<loading>("loading");
    registry.Register<InitController>("InitController");
}

// Why the selected song could not be played (the key of the notice shown: its download or its
// load failed); empty when nothing failed.
std::string SongFailure() {
    if (const GameController* game = GameController::Instance.get()) {
        if (std::string failure = game->LoadFailure(); !failure.empty()) return failure;
    }
    const FileDownloader* downloader = FileDownloader::Instance.get();
    return downloader ? downloader->failedNotice : std::string();
}

// The last result, or the run as it stands when no result was shown yet (a headless run cut
// short); a song that failed to come or to load after it is named with its failure instead.
void AddRunStatus(nlohmann::json& status, const Journal& journal) {
    status["scenes"] = journal.scenes;
    status["songs"] = journal.songs;
    if (const std::string failure = SongFailure(); !failure.empty()) {
        status["song"] = GSetting::SelectedPath;
        status["failure"] = failure;
        return;
    }
    if (!journal.songs.empty()) {
        const nlohmann::json& last = journal.songs.back();
        for (const char* key : {"song", "won", "playTime", "score", "comboMax", "gold", "stars"}) status[key] = last[key];
        return;
    }
    const GameController* game = GameController::Instance.get();
    if (!game) return;
    status["song"] = GSetting::SelectedPath;
    status["won"] = game->isWin;
    if (const InfiniteRun* run = InfiniteRun::Instance.get()) status["playTime"] = run->positionTimer;
    status["score"] = game->totalScore;
    status["comboMax"] = game->comboMax;
    status["gold"] = game->totalGold;
    status["stars"] = game->GetStar();
}

// Start-up has loaded the configuration, the player's data and the three tables and opened its
// table gate (its loading animation runs from here).
bool StartUpPastTableGate() {
    const InitController* init = InitController::Instance.get();
    return init && !init->isCheckRemoteConfig && init->loadedShopData && init->loadedAchievementData && !init->loadedSongData;
}

// Game time start-up takes at most to get past its table gate (a few frames when it goes well).
constexpr double kStartUpGateSeconds = 2.0;

} // namespace

void SetUpGame(App& app) {
    PlayerPrefs::Open(app.dataDir() + "/" + std::string(PlayerPrefs::FileName));
    // Watches the store for the whole run: a damaged or unsavable store is told to the player.
    GameObject& notice = GameObject::Create("DamagedSaveNotice");
    app.engine().DontDestroyOnLoad(notice);
    notice.AddComponent<DamagedSaveNotice>();
    AnalyticsService::Open(app.dataDir() + "/" + std::string(AnalyticsService::FileName));
    ComponentRegistry& registry = app.engine().registry();
    RegisterRenderComponents(registry);
    RegisterSplineComponents(registry);
    RegisterCoreComponents(registry);
    RegisterRunComponents(registry);
    RegisterScreenComponents(registry);
    RegisterEconomyComponents(registry);
    RegisterStartUpComponents(registry);
    RegisterStartUpScenes(app.engine(), app.audio(), ServersOf(app));

    auto journal = std::make_shared<Journal>();
    app.engine().scenes().AddLoadedListener([journal](const std::string& scene) { journal->scenes.push_back(scene); });
    EndGame::OnResult = [journal](const EndGame::Result& r) {
        nlohmann::json song = {{"song", r.song},   {"won", r.won},   {"playTime", std::round(r.playTime * 1000.0) / 1000.0},
                                       {"score", r.score}, {"comboMax", r.comboMax}, {"gold", r.gold},
                                       {"stars", r.stars}, {"goldCredited", r.goldCredited}};
        journal->songs.push_back(song);
    };
    app.AddStatus([journal](nlohmann::json& status) { AddRunStatus(status, *journal); });
    // A window that loses the focus is a phone app sent to the background.
    app.AddFocusHandler([](bool focused) {
        if (AnalyticHelper* analytics = AnalyticHelper::instance.get()) analytics->OnApplicationPause(!focused);
        if (CoreUser* user = CoreUser::instance.get()) user->OnApplicationPause(!focused);
    });
}

void TearDownGame() {
    // Clearing the handler also drops its share of the journal, which static state would otherwise
    // keep after the app is gone.
    EndGame::OnResult = nullptr;
    AnalyticsService::Close();
    PlayerPrefs::Close();
}

void MakeKeptServices(App& app) {
    // Start-up ran in this app already: its services and the player's data live on.
    if (PlayerData::Instance && PlayerData::Instance->isLoadPlayerDataDone) return;
    Engine& engine = app.engine();
    engine.scenes().RequestLoad("0.Init");
    engine.scenes().ProcessPending();
    const double end = engine.time().realtimeSinceStartup + kStartUpGateSeconds;
    while (!StartUpPastTableGate() && engine.time().realtimeSinceStartup < end) app.Step();
    if (!StartUpPastTableGate()) Debug::LogError("Start-up did not load the player's data in time");
}

bool PrepareFirstSong(App& app) {
    MakeKeptServices(app);
    const int index = SongItemData::GetIndexByPath(GSetting::FirstSong);
    if (index < 0) {
        Debug::LogError("The first song " + GSetting::FirstSong + " is not in the catalogue");
        return false;
    }
    GSetting::SelectedId = index;
    GSetting::SelectedPath = GSetting::FirstSong;
    GSetting::GameMode = GameMode::NORMAL;
    GSetting::LineMode = LineMode::THREE;
    for (const char* ext : {".mp3", ".bin"}) {
        const auto to = SongPath::FileIn(app.dataDir(), GSetting::FirstSong, ext);
        if (!to) return false;
        std::error_code ec;
        if (std::filesystem::exists(*to, ec)) continue;
        std::filesystem::create_directories(std::filesystem::path(*to).parent_path(), ec);
        const auto from = std::filesystem::path(app.assetsDir()) / "Songs" / (SongPath::Stem(GSetting::FirstSong) + ext);
        if (!std::filesystem::copy_file(from, *to, ec) || ec) {
            Debug::LogError("Cannot copy " + from.string() + ": " + ec.message());
            return false;
        }
    }
    return true;
}

bool StepToFirstSong(App& app, double maxSeconds) {
    Engine& engine = app.engine();
    engine.scenes().RequestLoad("0.Init");
    engine.scenes().ProcessPending();
    const double end = engine.time().realtimeSinceStartup + maxSeconds;
    while (engine.time().realtimeSinceStartup < end) {
        if (engine.scenes().activeScene() == "2.Game" && GameController::Instance) return true;
        app.Step();
    }
    return false;
}
