#include "SongroadGame.h"

#include "core/CoreComponents.h"
#include "platform/app/App.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/render/RegisterRenderComponents.h"
#include "platform/spline/RegisterSplineComponents.h"
#include "platform/store/PlayerPrefs.h"
#include "run/RunComponents.h"

#include <string>

void SetUpGame(App& app) {
    PlayerPrefs::Open(app.dataDir() + "/" + std::string(PlayerPrefs::FileName));
    ComponentRegistry& registry = app.engine().registry();
    RegisterRenderComponents(registry);
    RegisterSplineComponents(registry);
    RegisterCoreComponents(registry);
    RegisterRunComponents(registry);
}

void TearDownGame() { PlayerPrefs::Close(); }
