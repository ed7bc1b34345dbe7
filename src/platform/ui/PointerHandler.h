#pragma once
#include "platform/ui/PointerEvent.h"

// Implemented by the components that take the pointer (buttons, toggles, scroll views). The
// event system gives a press to the nearest object at or above the one hit that wants presses,
// and a drag to the nearest that wants drags; a drag that starts cancels the press of another.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool WantsPress() const { return false; }
    virtual bool WantsDrag() const { return false; }
    virtual void OnPointerDown(const PointerEvent& e) { (void)e; }
    // The press ended, on the control or elsewhere, or a drag took it over.
    virtual void OnPointerUp(const PointerEvent& e) { (void)e; }
    // Released over the control it was pressed on, with no drag in between.
    virtual void OnPointerClick(const PointerEvent& e) { (void)e; }
    virtual void OnBeginDrag(const PointerEvent& e) { (void)e; }
    virtual void OnDrag(const PointerEvent& e) { (void)e; }
    virtual void OnEndDrag(const PointerEvent& e) { (void)e; }
};
