/*
 * Binds each spline component type to the name by which the registry will know it.
 */
#include "platform/spline/RegisterSplineComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/spline/SplineComponent.h"
#include "platform/spline/SplineController.h"

void RegisterSplineComponents(ComponentRegistry& registry) {
    registry.Register<SplineComponent>("SplineComponent");
    registry.Register<SplineController>("SplineController");
}
