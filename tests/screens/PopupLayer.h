#pragma once
// The screen service's popup layer as tests read it: closing everything shown on it, and the popups
// of one kind on it, oldest first.
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "services/UISupport.h"

namespace popuplayer {

// Destroys every popup on the layer (they go at the end of the frame).
inline void ClearPopups() {
    Transform& layer = UISupport::Instance->popupParent->transform();
    for (int k = 0; k < layer.childCount(); ++k) GameObject::Destroy(layer.GetChild(k).gameObject());
}

// The popups on the layer that carry a T, oldest first.
template <class T>
std::vector<T*> PopupsOf() {
    std::vector<T*> found;
    Transform& layer = UISupport::Instance->popupParent->transform();
    for (int k = 0; k < layer.childCount(); ++k) {
        if (T* popup = layer.GetChild(k).gameObject().GetComponent<T>()) found.push_back(popup);
    }
    return found;
}

} // namespace popuplayer
