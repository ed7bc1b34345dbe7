/*
 * Fills an event popup with the texts and picture of the song in GSetting::EventSongUnlocking.
 * ShowSong first sets a neutral state, blank texts and the normal background, and then overwrites
 * it with what MusicEvent holds for the song's path. Leaving early therefore never shows the texts
 * of an earlier song.
 */
#include "economy/EventSongPopup.h"

#include "core/GSetting.h"
#include "data/MusicEvent.h"
#include "economy/ShopUI.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "services/AniFade.h"

namespace {

// A picture of the event atlas, when it has one by that name.
void SetEventSprite(Image* image, const std::string& name) {
    // When the atlas lacks the picture the image keeps its sprite, so the normal background set
    // first stays on screen.
    if (!image) return;
    if (auto sprite = SpriteAtlas::Get("event/" + name)) {
        image->SetSprite(std::move(sprite));
    } else {
        Debug::LogWarning("No event picture " + name);
    }
}

} // namespace

Image* EventSongPopup::Backdrop() { return gameObject().GetComponent<Image>(); }

void EventSongPopup::ShowSong() {
    const Transform& root = window ? window->transform() : transform();
    if (AniFade* fade = aniFade.get()) {
        fade->Keep(Backdrop());
        fade->Keep(ShopUI::TextAt(root, "SongNameShadow"));
    }
    Image* background = ShopUI::ImageAt(root, "Background");
    SetEventSprite(background, "bg_popup_note_event_normal");
    for (const char* text : {"SongName", "SongNameShadow", "SongAuthor"}) ShopUI::SetText(root, text, "");
    const std::string path = GSetting::EventSongUnlocking ? GSetting::EventSongUnlocking->Path : std::string();
    const nlohmann::json entry = MusicEvent::SongEntry(path);
    // Anything but a JSON object ends here, with blank texts over the normal background.
    if (!entry.is_object()) return;
    const std::string name = MusicEvent::TextOf(entry, "name");
    ShopUI::SetText(root, "SongName", name);
    ShopUI::SetText(root, "SongNameShadow", name);
    ShopUI::SetText(root, "SongAuthor", MusicEvent::TextOf(entry, "author"));
    const std::string picture = MusicEvent::TextOf(entry, "background");
    // A picture name containing "theme_" keeps the normal background; "rock", for example, would
    // ask the atlas for "event/bg_popup_note_event_rock".
    if (picture.find("theme_") == std::string::npos) {
        Debug::Log("bg_popup_note_event_" + picture);
        SetEventSprite(background, "bg_popup_note_event_" + picture);
    }
}
