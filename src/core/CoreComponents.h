#pragma once
class ComponentRegistry;

// The core room's component types, by the names scenes and templates use.
void RegisterCoreComponents(ComponentRegistry& registry);
