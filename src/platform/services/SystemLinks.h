#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The two services of the device's shell that screens use: opening a web address in the system's
// browser (the store page, policies) and putting a text on the clipboard. Only http and https
// addresses are opened, whoever asks, since addresses come from tables and configuration. Every
// request is recorded (tests read it); the app installs the desktop shell at start, and without
// one nothing leaves the process.
class SystemLinks {
public:
    class Shell {
    public:
        virtual ~Shell() = default;
        virtual bool OpenURL(const std::string& address) = 0;
        virtual bool SetClipboardText(const std::string& text) = 0;
    };

    SystemLinks() = delete;

    // An address that starts with "http://" or "https://" (any case) and has a host after it.
    static bool IsWebAddress(std::string_view address);
    // False (logged) for any other address, or when the shell cannot open it.
    static bool OpenAddress(const std::string& address);
    static bool CopyToClipboard(const std::string& text);

    // nullptr: requests are only recorded.
    static void SetShell(std::unique_ptr<Shell> shell);

    static const std::vector<std::string>& OpenedAddresses();
    static const std::string& ClipboardText();
    static void ClearRecorded();
};
