/*
 * Answers game code's pointer and back-key questions from the current engine's input state, and
 * queues events into that same state; nothing here drains the queue or changes the press flags.
 */
#include "platform/engine/Input.h"

#include "platform/engine/Engine.h"

namespace {

// Without an engine, calls share one static state, so they stay valid, but what they set never
// reaches an engine made later.
Input::State& Current() {
    static Input::State fallback;
    Engine* engine = Engine::Current();
    return engine ? engine->input() : fallback;
}

} // namespace

bool Input::GetMouseButtonDown(int button) {
    const auto& s = Current();
    return button == 0 && (s.inFixedStep ? s.downForFixed : s.downThisFrame);
}

bool Input::GetMouseButton(int button) { return button == 0 && Current().held; }

bool Input::GetMouseButtonUp(int button) {
    const auto& s = Current();
    return button == 0 && (s.inFixedStep ? s.upForFixed : s.upThisFrame);
}

glm::vec2 Input::mousePosition() { return Current().position; }
int Input::touchCount() { return Current().held ? 1 : 0; }
bool Input::GetBackDown() { return Current().backThisFrame; }
bool Input::multiTouchEnabled() { return Current().multiTouchEnabled; }
void Input::SetMultiTouchEnabled(bool enabled) { Current().multiTouchEnabled = enabled; }
void Input::Push(const Event& event) { Current().queue.push_back(event); }

void Input::SetBackTaker(const void* owner, std::function<bool()> taker) {
    State& s = Current();
    s.backTakerOwner = owner;
    s.backTaker = std::move(taker);
}

void Input::ClearBackTaker(const void* owner) {
    State& s = Current();
    // If A sets a taker, then B does, A's late clear stops here and B's stays.
    if (s.backTakerOwner != owner) return;
    s.backTakerOwner = nullptr;
    s.backTaker = nullptr;
}
