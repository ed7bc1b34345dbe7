#pragma once
#include "services/PopupUI.h"

class Image;

// What the two popups about the event song share (the one after a try-play, NoteEventTry, and the
// one announcing the won song, UnlockEventSong): the song's name, shadow and author, and its
// picture on the popup's "Background" when the event song has one of its own.
class EventSongPopup : public PopupUI {
protected:
    EventSongPopup() = default;
    EventSongPopup(const EventSongPopup&) = default;

    // The popup's own image and the shadow text stay out of the window's fade; the background and
    // the three texts show the event song (the song of GSetting::EventSongUnlocking).
    void ShowSong();
    // The popup's own (full-screen) image; nullptr when it has none.
    Image* Backdrop();
};
