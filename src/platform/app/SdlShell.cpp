/*
 * Passes addresses and text on to SDL, turning a non-zero result into false and a logged warning
 * that carries SDL's own error text.
 */
#include "platform/app/SdlShell.h"

#include <SDL.h>

#include "platform/engine/Debug.h"

bool SdlShell::OpenURL(const std::string& address) {
    if (SDL_OpenURL(address.c_str()) != 0) {
        Debug::LogWarning(std::string("SDL_OpenURL: ") + SDL_GetError());
        return false;
    }
    return true;
}

bool SdlShell::SetClipboardText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Debug::LogWarning(std::string("SDL_SetClipboardText: ") + SDL_GetError());
        return false;
    }
    return true;
}
