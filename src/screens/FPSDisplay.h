#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class Text;

// The frame-time label of builds that are not release builds: the smoothed frame time and the
// frame rate in white at the top left of the screen, over everything. Its object carries a canvas
// of its own, made when the component wakes. Start-up puts one on a kept object once it knows the
// build (ShowForBuild).
class FPSDisplay : public Component {
public:
    static inline Handle<FPSDisplay> Instance;
    static constexpr int sortOrder = 100;

    float deltaTime = 0.0f;
    Handle<Text> label;

    // A kept label for a windowed build that is not a release build (none for headless runs).
    static void ShowForBuild();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // "16.7 ms (60 fps)" for a frame time of 1/60 s.
    static std::string Format(float deltaTime);
};
