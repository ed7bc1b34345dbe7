#pragma once
#include "platform/engine/Component.h"

// Tells the player, once, that the saved progress was damaged and a new profile started: the
// preference store moved the damaged file aside at open, before any screen existed, so this sits
// on a kept object until start-up has made the screen service and the language table, then
// shows the "SAVE_DAMAGED" notice and goes. Made by the
// game's set-up only when the store replaced a damaged file.
class DamagedSaveNotice : public Component {
public:
    void Update() override;
};
