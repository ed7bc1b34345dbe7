#pragma once
#include <string_view>

class GameObject;
class Transform;

// The helpers of the full windows that are made on their first opening in a scene (the day's
// challenge, the achievement list) rather than built with it: the window's object from its
// template, and the falling-snow effect that such a window hides while it stands over the screen.
namespace SceneWindow {

// The template instantiated under parent (at the root when there is none), stretched over it;
// nullptr (logged) when the template is missing. Every window made from a template comes here.
GameObject* Make(std::string_view prefab, Transform* parent);
// The template instantiated in the scene's "Canvas" (in the screen service's popup layer when the
// scene has none), stretched over it; nullptr (logged) when the template is missing.
GameObject* Make(std::string_view prefab);
// Hides the falling snow; true when it was showing (and should come back with ShowSnow).
bool HideSnow();
void ShowSnow();

} // namespace SceneWindow
