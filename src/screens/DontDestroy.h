#pragma once
#include "platform/engine/Component.h"

// Keeps its object, with the whole tree it stands in, across scene changes.
class DontDestroy : public Component {
public:
    void Awake() override;
};
