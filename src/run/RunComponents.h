#pragma once
class ComponentRegistry;

// The run room's component types, by the names scenes and templates use.
void RegisterRunComponents(ComponentRegistry& registry);
