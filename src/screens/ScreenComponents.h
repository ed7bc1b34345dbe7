#pragma once
class ComponentRegistry;

// The screens room's component types, by the names scenes and templates use.
void RegisterScreenComponents(ComponentRegistry& registry);
