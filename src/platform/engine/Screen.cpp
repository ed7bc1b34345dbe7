/*
 * Reads and writes the running engine's screen state, or a shared static default when no engine
 * runs, so values set before an engine exists are not copied into it.
 */
#include "platform/engine/Screen.h"

#include "platform/engine/Engine.h"

namespace {

Screen::State& Current() {
    static Screen::State fallback;
    Engine* engine = Engine::Current();
    return engine ? engine->screen() : fallback;
}

} // namespace

int Screen::width() { return Current().width; }
int Screen::height() { return Current().height; }
void Screen::SetSize(int width, int height) {
    Current().width = width;
    Current().height = height;
}

glm::vec4 Screen::safeArea() {
    const State& s = Current();
    // Either side at zero or below selects the whole screen, (0, 0, 1080, 1920) at the default
    // size.
    if (s.safeArea.z <= 0.0f || s.safeArea.w <= 0.0f) {
        return glm::vec4(0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height));
    }
    return s.safeArea;
}

void Screen::SetSafeArea(glm::vec4 area) { Current().safeArea = area; }
