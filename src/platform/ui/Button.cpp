/*
 * Passes a pointer click to the listeners, unless the button is inactive, disabled or not
 * interactable.
 */
#include "platform/ui/Button.h"

void Button::Press() {
    if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(const PointerEvent& e) {
    (void)e;
    Press();
}
