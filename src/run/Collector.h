#pragma once
#include "platform/engine/Component.h"

// The trigger that follows behind the ball and gives every road object it meets back to its pool
// (and off its list in the road builder); event notes it meets are destroyed. It carries a swept
// sensor box, so it meets what the ball has passed whatever the round's speed.
class Collector : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
};
