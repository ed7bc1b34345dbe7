#pragma once
class ComponentRegistry;

// The screens room's component types, by the names scenes and templates use; then, through
// RegisterScreenLinks, what its windows give the services below them (popups by name, back-key answers, links).
void RegisterScreenComponents(ComponentRegistry& registry);
