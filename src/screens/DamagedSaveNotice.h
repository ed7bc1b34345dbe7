#pragma once
#include "platform/engine/Component.h"

// Tells the player, once each, that the saved progress was damaged and a new profile started
// ("SAVE_DAMAGED"), and that progress cannot be saved now ("SAVE_FAILED": a full disk, a
// read-only store, a store that cannot be opened). The preference store finds either before any
// screen exists, or later in the run, so this sits on a kept object made by the game's set-up and
// speaks once start-up has made the screen service and the language table. While the store cannot
// save, it has the store try again every few seconds, so the run's changes are written as soon
// as they can be.
class DamagedSaveNotice : public Component {
public:
    void Update() override;

private:
    bool toldDamaged_ = false;
    bool toldCannotSave_ = false;
    float retryTimer_ = 0.0f;
};
