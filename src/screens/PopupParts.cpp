/*
 * Plays the click sound, or nothing without a sound manager.
 */
#include "screens/PopupParts.h"

#include "core/SoundKey.h"
#include "run/SoundManager.h"

void PopupParts::ClickSound() {
    if (SoundManager* sound = SoundManager::instance.get()) sound->Play(SoundKey::CLICK);
}
