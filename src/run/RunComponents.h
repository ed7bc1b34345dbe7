#pragma once
class ComponentRegistry;

// The run room's component types, by the names scenes and templates use; then, through
// RegisterRunLinks, what its windows give the services below them (popups by name, back-key answers, links).
void RegisterRunComponents(ComponentRegistry& registry);
