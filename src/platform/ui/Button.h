#pragma once
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

// A control that calls its listeners when it is clicked (pressed and released over it, with no
// drag in between) while interactable. Windows wire their Btn..._Click handlers to onClick.
class Button : public Selectable {
public:
    UIEvent<> onClick;

    // Clicks as the pointer would (for keyboard-free tests and code that forwards a click).
    void Press();
    void OnPointerClick(const PointerEvent& e) override;
};
