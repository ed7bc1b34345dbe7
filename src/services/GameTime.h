#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

// Counts play time in whole seconds for the analytics events and the scene loader. Start-up
// starts it once; a rewarded video pauses it and the screen service lets it go on.
class GameTime : public Component {
public:
    static inline Handle<GameTime> Instance;

    float timer = 0.0f;  // seconds since the last whole second was counted
    int CountTime = 0;
    bool isCount = false;

    static void StartTimer();
    static void PauseTimer();
    static void ContinueTimer();
    // The play time in whole seconds; 0 before the clock exists.
    static int GetTime();

    void Awake() override;
    void Update() override;
};
