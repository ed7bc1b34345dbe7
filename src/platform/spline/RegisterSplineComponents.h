#pragma once

class ComponentRegistry;

// Makes the spline kit's components nameable in templates and scenes: "SplineComponent" and
// "SplineController". The app calls it once at start, beside the other rooms' registrations.
void RegisterSplineComponents(ComponentRegistry& registry);
