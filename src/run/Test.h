#pragma once
#include "platform/engine/Component.h"

// A debugging aid put on objects whose lifetime is in question: logs their creation and destruction.
class Test : public Component {
public:
    void OnEnable() override;
    void OnDestroy() override;
};
