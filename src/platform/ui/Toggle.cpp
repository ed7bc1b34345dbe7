/*
 * The state changes through a call, a click or a prefab load, and these paths end in ShowState,
 * which copies it onto the check graphic.
 */
#include "platform/ui/Toggle.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
#include "platform/engine/Resolver.h"
#include "platform/ui/Graphic.h"

void Toggle::SetIsOn(bool on, bool notify) {
    const bool changed = on != isOn_;
    isOn_ = on;
    ShowState();
    // Listeners run last, so a callback that reads isOn or sets the toggle again finds the new
    // state already stored and shown.
    if (changed && notify) onValueChanged.Invoke(on);
}

void Toggle::SetGraphic(Graphic* graphic) {
    graphic_ = graphic;
    ShowState();
}

void Toggle::ShowState() {
    if (Graphic* g = graphic_.get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(const PointerEvent& e) {
    (void)e;
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::Load(const PrefabNode& node, Resolver& resolver) {
    Selectable::Load(node, resolver);
    isOn_ = node.GetBool("isOn", isOn_);
    if (node.Has("graphic")) graphic_ = resolver.Get<Graphic>(node, "graphic");
    ShowState();
}

void Toggle::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    graphic_ = map.Remap(graphic_);
}
