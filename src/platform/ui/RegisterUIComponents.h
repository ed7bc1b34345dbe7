#pragma once

class ComponentRegistry;

// Registers the interface components under their type names ("Canvas", "Image", "Text", "Button"
// ...) and the object key "rect" that gives an object its RectTransform. The app calls it at start.
void RegisterUIComponents(ComponentRegistry& registry);
