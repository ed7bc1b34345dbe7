#include "run/RunComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "run/EarnGoldEffect.h"
#include "run/GameTime.h"
#include "run/InfiniteRun.h"
#include "run/PrefabSupport.h"
#include "run/Rotate.h"
#include "run/RunnerController.h"
#include "run/Test.h"

void RegisterRunComponents(ComponentRegistry& registry) {
    registry.Register<GameTime>("GameTime");
    registry.Register<Rotate>("Rotate");
    registry.Register<EarnGoldEffect>("EarnGoldEffect");
    registry.Register<Test>("Test");
    registry.Register<InfiniteRun>("InfiniteRun");
    registry.Register<PrefabSupport>("PrefabSupport");
    registry.Register<RunnerController>("RunnerController");
}
