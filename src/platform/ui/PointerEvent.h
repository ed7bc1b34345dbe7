#pragma once
#include <glm/vec2.hpp>

// What a control is told about the pointer: where it is and where it went down (screen pixels,
// origin bottom left) and how far it moved since the last event.
struct PointerEvent {
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    glm::vec2 delta{0.0f};
};
