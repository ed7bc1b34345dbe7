#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/ui/PointerEvent.h"

class PointerHandler;

// Turns the pointer into interface events once a frame: a press goes to the topmost raycast
// target (through UIRaycaster) and from there to the nearest control that wants it; moving past
// the drag threshold starts a drag on the nearest control that drags (a scroll view), which takes
// the press from a button under the finger; a release over the pressed control clicks it. One
// instance, made by the first canvas and kept across scene loads.
class EventSystem : public Component {
public:
    static Handle<EventSystem> Instance;
    // The instance, made on a new persistent object "EventSystem" when there is none.
    static EventSystem& Ensure();

    // Screen pixels the pointer must move before a press becomes a drag (scaled with the screen).
    static float DragThreshold();
    // The object whose control holds the present press, or nullptr.
    GameObject* pressed() const { return press_.get(); }
    bool dragging() const { return dragging_; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Down(glm::vec2 position);
    void Move(glm::vec2 position);
    void Up(glm::vec2 position);
    PointerHandler* HandlerOf(const Handle<GameObject>& object) const;

    Handle<GameObject> press_;
    Handle<GameObject> drag_;
    PointerEvent event_;
    bool held_ = false;
    bool dragging_ = false;
    bool eligibleForClick_ = false;
};
