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
