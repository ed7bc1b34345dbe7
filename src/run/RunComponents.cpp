/*
 * Fills the registry it is given with the run's component types, pairing each class with a string
 * equal to its class name, and then sets up the run's links to the services. It keeps no state of
 * its own: the results sit in the registry and in the static tables that RegisterRunLinks fills.
 */
#include "run/RunComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "run/BallBasic.h"
#include "run/BallController.h"
#include "run/BallSpriteChange.h"
#include "run/BallExplore.h"
#include "run/ColorBallTrap.h"
#include "run/ColorGate.h"
#include "run/ContinuePlay.h"
#include "run/Collector.h"
#include "run/EarnGoldEffect.h"
#include "run/GoldItem.h"
#include "run/MisteryBox.h"
#include "run/MoveBall.h"
#include "run/PauseGame.h"
#include "run/StaticBall.h"
#include "run/WhiteGate.h"
#include "run/EndGame.h"
#include "run/GameCam.h"
#include "run/GameController.h"
#include "run/GameSupport.h"
#include "services/GameTime.h"
#include "run/InfiniteRun.h"
#include "run/PrefabSupport.h"
#include "run/Rotate.h"
#include "run/RotateObject.h"
#include "run/RunLinks.h"
#include "run/RunnerController.h"
#include "run/SongController.h"
#include "run/Test.h"
#include "run/View3DBall.h"

// A new run component that scenes or templates name needs its include above and a line here. The
// string is independent of the C++ type: renaming a class does not rename its entry, and changing
// the string breaks the scenes and templates that still use the old one.
void RegisterRunComponents(ComponentRegistry& registry) {
    registry.Register<GameTime>("GameTime");
    registry.Register<GameSupport>("GameSupport");
    registry.Register<Rotate>("Rotate");
    registry.Register<EarnGoldEffect>("EarnGoldEffect");
    registry.Register<Test>("Test");
    registry.Register<BallSpriteChange>("BallSpriteChange");
    registry.Register<View3DBall>("View3DBall");
    // The music and effect players are not here: they need the app's audio device, so start-up
    // makes them in code.
    registry.Register<SongController>("SongController");
    registry.Register<InfiniteRun>("InfiniteRun");
    registry.Register<PrefabSupport>("PrefabSupport");
    registry.Register<RunnerController>("RunnerController");
    registry.Register<GameController>("GameController");
    registry.Register<BallController>("BallController");
    registry.Register<BallBasic>("BallBasic");
    registry.Register<GameCam>("GameCam");
    registry.Register<RotateObject>("RotateObject");
    registry.Register<EndGame>("EndGame");
    registry.Register<StaticBall>("StaticBall");
    registry.Register<MoveBall>("MoveBall");
    registry.Register<ColorBallTrap>("ColorBallTrap");
    registry.Register<ColorGate>("ColorGate");
    registry.Register<WhiteGate>("WhiteGate");
    registry.Register<GoldItem>("GoldItem");
    registry.Register<MisteryBox>("MisteryBox");
    registry.Register<BallExplore>("BallExplore");
    registry.Register<Collector>("Collector");
    registry.Register<PauseGame>("PauseGame");
    registry.Register<ContinuePlay>("ContinuePlay");
    // Takes no registry, because it works through the statics of UISupport and WindowLinks: the
    // two popups, the Run slot of the back key and the functions other windows call.
    RegisterRunLinks();
}
