// libFuzzer target for the JSON scene and template loader: any text is refused with a log line or
// built into objects (with every component type the game registers, their settings read and their
// references resolved), as a template instance and as a scene, and the objects live through a
// frame and are destroyed. Templates it places by path come from the packaged assets.
// Built and run by tests/extra/fuzz.sh.
#include "FuzzSupport.h"
#include "core/CoreComponents.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Resources.h"
#include "platform/render/RegisterRenderComponents.h"
#include "platform/spline/RegisterSplineComponents.h"
#include "platform/ui/RegisterUIComponents.h"
#include "run/RunComponents.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto prefab = Prefab::Parse(text, "Fuzz");
    if (!prefab) return 0;
    Engine engine;
    engine.resources().SetRoot(std::string(SONGROAD_SOURCE_DIR) + "/assets");
    ComponentRegistry& registry = engine.registry();
    RegisterUIComponents(registry);
    RegisterRenderComponents(registry);
    RegisterSplineComponents(registry);
    RegisterCoreComponents(registry);
    RegisterRunComponents(registry);
    prefab->Instantiate();
    prefab->BuildScene();
    engine.Frame(1.0 / 60.0);
    return 0;
}
