/*
 * Plays a key through the sound service, or nothing without one.
 */
#include "screens/UIParts.h"

#include "run/SoundManager.h"

void UIParts::ClickSound(SoundKey key) {
    if (SoundManager* sound = SoundManager::instance.get()) sound->Play(key);
}
