/*
 * Plays effects and sets label texts for the windows, doing nothing when the sound player or the
 * label is missing.
 */
#include "services/UIParts.h"

#include "data/LocalizationManager.h"
#include "data/LocalizedText.h"
#include "services/SoundManager.h"

void UIParts::ClickSound(SoundKey key) {
    if (SoundManager* sound = SoundManager::instance.get()) sound->Play(key);
}

void UIParts::SetKey(Text* text, const std::string& key) {
    if (!text) return;
    if (LocalizedText* bound = text->GetComponent<LocalizedText>()) {
        // The bound component keeps the new key.
        bound->ChangeKey(key);
    } else {
        text->SetText(LocalizationManager::GetString(key));
    }
}
