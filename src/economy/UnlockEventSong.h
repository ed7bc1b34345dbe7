#pragma once
#include "economy/EventSongPopup.h"

// Announces the event song won at the event's third step, under falling snow: its play button
// starts it from the home screen (and closes the event window), its close button just closes.
class UnlockEventSong : public EventSongPopup {
public:
    void Init();
    void BtnPlay_Click();
    void BtnCloseSub_Click();
};
