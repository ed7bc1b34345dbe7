/*
 * Each helper reaches the engine through the object it is given, not through Engine::Current, so
 * with several engines alive the request goes to the one that owns the object. The template
 * overload instead leaves the work to the Prefab.
 */
#include "platform/engine/EngineObject.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"

void EngineObject::Destroy(GameObject* object) {
    if (object) object->engine().Destroy(*object);
}

void EngineObject::Destroy(Component* component) {
    // The component must already be attached, since its engine is found through its object.
    if (component) component->gameObject().engine().Destroy(*component);
}

void EngineObject::DontDestroyOnLoad(GameObject& object) { object.engine().DontDestroyOnLoad(object); }

GameObject& EngineObject::Instantiate(const GameObject& original, Transform* parent) {
    return original.engine().Clone(original, parent);
}

GameObject* EngineObject::Instantiate(const Prefab* prefab, Transform* parent) {
    if (!prefab) {
        Debug::LogWarning("Instantiate: no template");
        return nullptr;
    }
    return prefab->Instantiate(parent);
}
