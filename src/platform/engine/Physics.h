#pragma once

class Engine;

// Trigger contacts between box colliders, run by the engine after each fixed step.
class Physics {
public:
    explicit Physics(Engine& engine) : engine_(engine) {}
    void Step();

private:
    Engine& engine_;
};
