#pragma once
#include <optional>

#include <glm/vec2.hpp>

class Engine;
class GameObject;

// Finds what the pointer lands on: the topmost raycast-target graphic under a screen point, over
// every canvas (the last drawn first), honouring masks and canvas groups that let the pointer
// through. The event system asks it on every press; the test driver uses Locate to tap an object
// by its path.
class UIRaycaster {
public:
    // The object of the topmost graphic under the point, or nullptr.
    static GameObject* Raycast(const Engine& engine, glm::vec2 screen);
    // The screen point at the centre of the object's rectangle when a press there would reach the
    // object (it or something below it is the topmost target there); nothing otherwise (logged,
    // unless the caller only waits for the object to come free).
    static std::optional<glm::vec2> Locate(const Engine& engine, GameObject& object, bool logMiss = true);
};
