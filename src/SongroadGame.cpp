#include "SongroadGame.h"

#include "StartUpStandIn.h"
#include "economy/EconomyComponents.h"

#include "core/CoreComponents.h"
#include "core/GSetting.h"
#include "platform/app/App.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/RegisterRenderComponents.h"
#include "platform/services/AnalyticsService.h"
#include "platform/spline/RegisterSplineComponents.h"
#include "platform/store/PlayerPrefs.h"
#include "run/EndGame.h"
#include "run/GameController.h"
#include "run/InfiniteRun.h"
#include "run/RunComponents.h"
#include "screens/DamagedSaveNotice.h"
#include "screens/ScreenComponents.h"

#include <string>

namespace {

// What a run reached, for the status line of a headless run: the result screen's record once it
// opened, else the run as it stands.
void AddRunStatus(nlohmann::json& status) {
    const GameController* game = GameController::Instance.get();
    if (!game) return;
    EndGame::Result r;
    if (const EndGame* end = EndGame::Instance.get(); end && end->lastResult) {
        r = *end->lastResult;
    } else {
        r.song = GSetting::SelectedPath;
        r.won = game->isWin;
        r.score = game->totalScore;
        r.comboMax = game->comboMax;
        r.gold = game->totalGold;
        r.stars = game->GetStar();
        if (const InfiniteRun* run = InfiniteRun::Instance.get()) r.playTime = run->positionTimer;
    }
    status["song"] = r.song;
    status["won"] = r.won;
    status["playTime"] = r.playTime;
    status["score"] = r.score;
    status["comboMax"] = r.comboMax;
    status["gold"] = r.gold;
    status["stars"] = r.stars;
    if (const std::string failure = game->LoadFailure(); !failure.empty()) status["failure"] = failure;
}

} // namespace

void SetUpGame(App& app) {
    PlayerPrefs::Open(app.dataDir() + "/" + std::string(PlayerPrefs::FileName));
    if (!PlayerPrefs::SetAsidePath().empty()) {
        GameObject& notice = GameObject::Create("DamagedSaveNotice");
        app.engine().DontDestroyOnLoad(notice);
        notice.AddComponent<DamagedSaveNotice>();
    }
    AnalyticsService::Open(app.dataDir() + "/" + std::string(AnalyticsService::FileName));
    ComponentRegistry& registry = app.engine().registry();
    RegisterRenderComponents(registry);
    RegisterSplineComponents(registry);
    RegisterCoreComponents(registry);
    RegisterRunComponents(registry);
    RegisterScreenComponents(registry);
    RegisterEconomyComponents(registry);
    if (!StartUpStandIn::HasStartUpScene(app)) StartUpStandIn::MakeServices(app);
    app.AddStatus(AddRunStatus);
}

void TearDownGame() {
    AnalyticsService::Close();
    PlayerPrefs::Close();
}
