#pragma once
#include "platform/services/SystemLinks.h"

// The desktop shell behind SystemLinks: SDL's URL opener (the system's browser) and clipboard.
// Needs SDL's video subsystem, so the app installs it only with a window.
class SdlShell : public SystemLinks::Shell {
public:
    bool OpenURL(const std::string& address) override;
    bool SetClipboardText(const std::string& text) override;
};
