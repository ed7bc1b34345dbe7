/*
 * Turns mouse button 0 into press, drag and click calls on interface components. Update runs Down,
 * Move and Up in that order, so a press and release within one frame still make a click. Down
 * picks the press and drag targets by raycast; Move and Up work from those stored handles and look
 * the handler up before each call, since a callback may have disabled or destroyed it. Only the
 * object held in Instance reacts to input.
 */
#include "platform/ui/EventSystem.h"

#include <glm/geometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UIRaycaster.h"

Handle<EventSystem> EventSystem::Instance;

namespace {

// The nearest object at or above `from` with an active handler of the kind asked for.
GameObject* FindHandlerObject(GameObject* from, bool drag) {
    // Press and drag are searched for separately, so a press can go to a child while the drag goes
    // to one of its ancestors.
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) {
        GameObject& o = t->gameObject();
        for (int i = 0; i < o.componentCount(); ++i) {
            Component& c = o.GetComponentAt(i);
            if (!c.isActiveAndEnabled() || c.isDestroying()) continue;
            auto* h = dynamic_cast<PointerHandler*>(&c);
            if (h && (drag ? h->WantsDrag() : h->WantsPress())) return &o;
        }
    }
    return nullptr;
}

} // namespace

// Adopts a system already in the scene before creating one, so repeated calls from waking canvases
// end up with the same object.
EventSystem& EventSystem::Ensure() {
    if (Instance) return *Instance;
    if (auto* existing = GameObject::FindObjectOfType<EventSystem>(true)) {
        Instance = existing;
        return *existing;
    }
    GameObject& o = GameObject::Create("EventSystem");
    EngineObject::DontDestroyOnLoad(o);
    auto& system = o.AddComponent<EventSystem>();
    Instance = &system;
    return system;
}

// Ten canvas units in pixels, so the travel needed is the same share of any screen's height: 5
// pixels at a height of 960.
float EventSystem::DragThreshold() { return 10.0f * Canvas::ScaleFactor(); }

void EventSystem::Awake() {
    if (!Instance) Instance = this;
}

void EventSystem::OnDestroy() {
    // A spare system being destroyed must not clear the handle of the one in use.
    if (Instance == this) Instance.reset();
}

PointerHandler* EventSystem::HandlerOf(const Handle<GameObject>& object) const {
    GameObject* o = object.get();
    if (!o || !o->activeInHierarchy()) return nullptr;
    for (int i = 0; i < o->componentCount(); ++i) {
        Component& c = o->GetComponentAt(i);
        if (!c.isActiveAndEnabled() || c.isDestroying()) continue;
        if (auto* h = dynamic_cast<PointerHandler*>(&c)) return h;
    }
    return nullptr;
}

void EventSystem::Update() {
    if (Instance != this) return;
    const bool down = Input::GetMouseButtonDown(0);
    const bool up = Input::GetMouseButtonUp(0);
    // With no button change and nothing held, the layout pass and raycast are not needed.
    if (!down && !up && !held_) return;
    Canvas::UpdateLayout(gameObject().engine());
    const glm::vec2 position = Input::mousePosition();
    if (down && !held_) Down(position);
    if (held_) Move(position);
    if (up && held_) Up(position);
}

void EventSystem::Down(glm::vec2 position) {
    held_ = true;
    dragging_ = false;
    event_ = {position, position, glm::vec2(0.0f)};
    GameObject* hit = UIRaycaster::Raycast(gameObject().engine(), position);
    press_ = FindHandlerObject(hit, false);
    drag_ = FindHandlerObject(hit, true);
    // A press that found no handler can never become a click.
    eligibleForClick_ = press_.alive();
    if (auto* h = HandlerOf(press_)) h->OnPointerDown(event_);
}

void EventSystem::Move(glm::vec2 position) {
    event_.delta = position - event_.position;
    event_.position = position;
    if (!drag_) return;
    if (!dragging_) {
        // Distance is measured from the press point, not from the last frame, so a slow drag still
        // adds up to the threshold.
        if (glm::length(position - event_.pressPosition) < DragThreshold()) return;
        dragging_ = true;
        if (auto* h = HandlerOf(drag_)) h->OnBeginDrag(event_);
        // When the drag belongs to another object, the pressed one gets its release now and loses
        // the click, so dragging a list by one of its buttons does not click the button. An object
        // that is both targets keeps its press.
        if (press_ && press_ != drag_) {
            if (auto* p = HandlerOf(press_)) p->OnPointerUp(event_);
            press_.reset();
            eligibleForClick_ = false;
        }
    } else if (event_.delta != glm::vec2(0.0f)) {
        if (auto* h = HandlerOf(drag_)) h->OnDrag(event_);
    }
}

void EventSystem::Up(glm::vec2 position) {
    held_ = false;
    event_.position = position;
    if (auto* h = HandlerOf(press_)) {
        h->OnPointerUp(event_);
        GameObject* hit = UIRaycaster::Raycast(gameObject().engine(), position);
        // The handler objects are compared, not the raw hits, so pressing on a button's label and
        // releasing on its background is still a click.
        if (eligibleForClick_ && FindHandlerObject(hit, false) == press_.get()) {
            // The handler is looked up again because OnPointerUp may have disabled or destroyed
            // it.
            if (auto* again = HandlerOf(press_)) again->OnPointerClick(event_);
        }
    }
    // A started drag is ended wherever the pointer is released, even when the press target is
    // gone.
    if (dragging_) {
        if (auto* h = HandlerOf(drag_)) h->OnEndDrag(event_);
    }
    press_.reset();
    drag_.reset();
    dragging_ = false;
    eligibleForClick_ = false;
}
