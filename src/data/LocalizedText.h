#pragma once
#include "platform/engine/Component.h"

#include <functional>
#include <optional>
#include <string>

// Keeps one on-screen text bound to a localization key and refreshes it whenever the language
// changes. Sits on a text element (templates name it "LocalizedText" with a "key"); song rows,
// the settings page and the music-event window change the key through ChangeKey.
class LocalizedText : public Component {
public:
    // The text element it writes: whether it holds a text now, and how to set one. The text
    // component of the same object fills it in (BindText) until the interface toolkit's text
    // binds itself when this component wakes.
    struct TextSlot {
        std::function<bool()> holdsText;
        std::function<void(const std::string&)> setText;
        explicit operator bool() const { return holdsText && setText; }
    };

    LocalizedText() = default;
    // A copy keeps the key only: its text element and subscription are its own.
    LocalizedText(const LocalizedText& other) : Component(other), key(other.key) {}

    std::optional<std::string> key;
    TextSlot text;
    // Its subscription to the manager's OnLanguageChange (0: none).
    int handler = 0;

    void Load(const PrefabNode& node, Resolver& resolver) override;
    void Awake() override;
    void OnDestroy() override;

    // Binds the text element and shows the key's text in it at once.
    void BindText(TextSlot slot);
    // Stores the key; a key that is not null is shown at once.
    void ChangeKey(std::optional<std::string> newKey);
    // The key's text into the element, when the element holds a text and there is a key.
    void Refresh();
};
