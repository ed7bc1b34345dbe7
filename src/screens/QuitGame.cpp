/*
 * Registers the first quit popup and unregisters it when destroyed.
 */
#include "screens/QuitGame.h"

void QuitGame::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void QuitGame::Init() {
    if (!instance) instance = this;
}
