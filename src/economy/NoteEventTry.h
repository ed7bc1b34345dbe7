#pragma once
#include "economy/EventSongPopup.h"
#include "platform/engine/Handle.h"

// Shown when a try-play of the event song ends (the run turns god mode on and fades the music out
// first): the song's name and picture over a darkening screen, a button to join the event (opens
// the event window) and a close button (back to the home screen from a run).
class NoteEventTry : public EventSongPopup {
public:
    static inline Handle<NoteEventTry> instance;

    void Init();
    void BtnJoinEvent_Click();
    void BtnCloseSub_Click();
    // The popup's own image from clear to black at 0.9 over timer; at its end, in a run, god mode
    // goes off again.
    Sequence ShowBackground(float timer);
    Sequence HideBackground(float timer);

    void OnDestroy() override;

private:
    SequenceHandle background_;
};
