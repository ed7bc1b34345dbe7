/*
 * Registers the pool type under the name used to look it up.
 */
#include "core/CoreComponents.h"

#include "core/ObjectPool.h"
#include "platform/engine/ComponentRegistry.h"

void RegisterCoreComponents(ComponentRegistry& registry) {
    registry.Register<ObjectPool>("ObjectPool");
}
