/*
 * Checks requests, records them in one process-wide State and then forwards them to the installed
 * shell. OpenAddress records only what IsWebAddress accepts, while CopyToClipboard takes any text.
 * Recording comes before the shell call, so a request that the shell fails still shows in the
 * records. Without a shell, an accepted request counts as a success.
 */
#include "platform/services/SystemLinks.h"

#include <cctype>

#include "platform/engine/Debug.h"

namespace {

struct State {
    std::unique_ptr<SystemLinks::Shell> shell;
    std::vector<std::string> opened;
    std::string clipboard;
};

State& TheState() {
    static State state;
    return state;
}

// Only text is lowered, so the prefix must already be in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

} // namespace

bool SystemLinks::IsWebAddress(std::string_view address) {
    std::size_t rest = 0;
    if (StartsWithNoCase(address, "https://")) {
        rest = 8;
    } else if (StartsWithNoCase(address, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    // A bare scheme has no host, and reading address[rest] below needs at least one character
    // after it.
    if (rest >= address.size()) return false;
    for (char c : address) {
        // No spaces or control characters: the opener must not read it as more than one argument.
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    }
    const char first = address[rest];
    // One of these right after the scheme would begin a path, query or fragment, leaving the host
    // empty.
    return first != '/' && first != '?' && first != '#';
}

bool SystemLinks::OpenAddress(const std::string& address) {
    if (!IsWebAddress(address)) {
        Debug::LogWarning("Open address refused (not http or https): " + address);
        return false;
    }
    State& state = TheState();
    state.opened.push_back(address);
    Debug::Log("Open address " + address);
    if (!state.shell) return true;
    if (!state.shell->OpenURL(address)) {
        Debug::LogWarning("Open address failed: " + address);
        return false;
    }
    return true;
}

bool SystemLinks::CopyToClipboard(const std::string& text) {
    State& state = TheState();
    state.clipboard = text;
    if (!state.shell) return true;
    if (!state.shell->SetClipboardText(text)) {
        Debug::LogWarning("Clipboard: the text could not be copied");
        return false;
    }
    return true;
}

// The previous shell is destroyed here; the recorded addresses and clipboard text stay.
void SystemLinks::SetShell(std::unique_ptr<Shell> shell) { TheState().shell = std::move(shell); }

const std::vector<std::string>& SystemLinks::OpenedAddresses() { return TheState().opened; }

const std::string& SystemLinks::ClipboardText() { return TheState().clipboard; }

void SystemLinks::ClearRecorded() {
    TheState().opened.clear();
    TheState().clipboard.clear();
}
